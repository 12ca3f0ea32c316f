/*
 * Turns the user's choice of display tokens, a text such as "code;name", into SQL, a field size
 * and the text of a row for clients and activities, and holds the option page that edits that
 * choice. Each getter resolves the stored text through Tokens, which looks its keys up in a fixed
 * list and rewrites a setting without a known key, so reading can change the setting. The SQL and
 * the row text join the same tokens in the same order, so that both show a client alike.
 */
#include "practice/timesheet/timesheet_properties.h"

#include "platform/data/data_set.h"
#include "platform/widgets/help_context.h"
#include "practice/timesheet/token_edit.h"
#include "ui/options/properties_frame.h"
#include "ui/settings/vel_properties.h"

#include <QStringList>

namespace quenley {
namespace {

// Compares keys exactly, case included, and gives null for an unknown one. The pointer leads into
// the caller's list, so that list must outlive it, as the static lists below do.
const TTimesheetDisplayTokenItem* FindToken(const TTimesheetDisplayTokens& tokens, const QString& key)
{
    // Bound by reference, because the address of a copy would be dead after the loop.
    for (const auto& [name, item] : tokens)
        if (name == key)
            return &item;
    return nullptr;
}

/// The tokens that a setting names, in its order; a key given twice counts twice.
std::vector<const TTimesheetDisplayTokenItem*> Matched(const TTimesheetDisplayTokens& tokens, const QString& setting)
{
    std::vector<const TTimesheetDisplayTokenItem*> matched;
    // Empty pieces, spaces around a key and unknown keys drop out: "code; foo;;name" gives code
    // and name.
    for (const QString& key : setting.split(';', Qt::SkipEmptyParts))
        if (const TTimesheetDisplayTokenItem* item = FindToken(tokens, key.trimmed()))
            matched.push_back(item);
    return matched;
}

/// The setting's tokens, healing a setting without any known key to "name".
std::vector<const TTimesheetDisplayTokenItem*> Tokens(const TTimesheetDisplayTokens& tokens, QString& setting)
{
    std::vector<const TTimesheetDisplayTokenItem*> matched = Matched(tokens, setting);
    // The caller's own setting is overwritten, so the healed value is what the option page shows
    // next. Both token lists hold "name", so the result is never empty, which FieldSize relies on.
    if (matched.empty()) {
        setting = QStringLiteral("name");
        matched = Matched(tokens, setting);
    }
    return matched;
}

// Builds one SQL column from the tokens. For "code;name" and the alias "C" it gives
// Trim(COALESCE(C.CONTRACTOR_CODE, '')||' '|| COALESCE(C.CONTRACTOR_NAME, '')) "CONTRACTOR_NAME".
QString SelectExpression(const std::vector<const TTimesheetDisplayTokenItem*>& tokens, const QString& alias,
                         const QString& name)
{
    QString prefix = alias;
    // The alias may come with or without its dot; an empty one leaves the columns unqualified.
    if (!prefix.isEmpty() && !prefix.endsWith('.'))
        prefix += '.';
    QStringList parts;
    // Without COALESCE a single null column would make the whole joined text null.
    for (const TTimesheetDisplayTokenItem* token : tokens)
        parts << QStringLiteral("COALESCE(%1%2, '')").arg(prefix, token->SelectField);
    // Trim takes off the blanks that an empty first or last token leaves; an empty one in the
    // middle still leaves two blanks.
    return QStringLiteral("Trim(%1) \"%2\"").arg(parts.join(QStringLiteral("||' '|| ")), name);
}

int FieldSize(const std::vector<const TTimesheetDisplayTokenItem*>& tokens)
{
    int size = 0;
    for (const TTimesheetDisplayTokenItem* token : tokens)
        size += token->FieldSize;
    // One blank stands between two tokens, so a client's "code;name" needs 20 + 150 + 1 = 171
    // characters. The list must not be empty, or the size would be -1.
    return size + int(tokens.size()) - 1;
}

// Replaces only blank text. Text made of unknown keys is stored as it is, and Tokens heals it on
// first use.
QString Normalised(const QString& value)
{
    return value.trimmed().isEmpty() ? QStringLiteral("name") : value;
}

/// The page "Timesheet / General" of the settings.
class TTimesheetPropertiesFrameSettings : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TTimesheetPropertiesFrameSettings)

public:
    TTimesheetPropertiesFrameSettings() { setHelpContext(*this, 702901); }

    void LoadSettings() override
    {
        // The two token edits are filled and read by hand here and in SaveSettings, while the
        // check boxes are given their setting in BuildLayout.
        edContractorDisplay.setText(TimesheetProperties().ContractorDisplay());
        edActivityDisplay.setText(TimesheetProperties().ActivityDisplay());
        TTemplatePropertiesFrame::LoadSettings();
    }

    void SaveSettings() override
    {
        TTemplatePropertiesFrame::SaveSettings();
        // The keys in the token lists are lower case and FindToken compares exactly, so "Name"
        // typed by the user would otherwise not be found.
        TimesheetProperties().SetContractorDisplay(edContractorDisplay.text().toLower());
        TimesheetProperties().SetActivityDisplay(edActivityDisplay.text().toLower());
    }

    TTimesheetTokenEdit edContractorDisplay{"edContractorDisplay", ContractorDisplayTokens()};
    TTimesheetTokenEdit edActivityDisplay{"edActivityDisplay", ActivityDisplayTokens()};

protected:
    Layout BuildLayout() override
    {
        TTimesheetProperties& settings = TimesheetProperties();
        return Column{
            Group{tr("Field display format"), Item{edContractorDisplay}.caption(tr("Client")),
                  Item{edActivityDisplay}.caption(tr("Activity"))},
            Group{tr("Default values"),
                  Check("cbDefaultToBeInvoiced", tr("\"To be invoiced\" in new records"), settings.DefaultToBeInvoiced),
                  Check("cbDefaultUseFirstProject", tr("Use first available engagement"),
                        settings.DefaultUseFirstProject)},
            Group{tr("Time to be invoiced"),
                  Check("cbTimeToInvoiceAskForUpdate", tr("Ask for update when duration/activity is changed"),
                        settings.TimeToInvoiceAskForUpdate),
                  Check("cbTimeToInvoiceAutoSet", tr("Auto set rounded time on empty value"),
                        settings.TimeToInvoiceAutoSet)},
            Stretch{}};
    }
};

} // namespace

// Built once, at the first call, so the captions keep the language of that moment and pointers to
// the items stay valid. A new SelectField must also be in the select of the records windows'
// client list, or RowText shows nothing for it.
const TTimesheetDisplayTokens& ContractorDisplayTokens()
{
    static const TTimesheetDisplayTokens tokens{
        {"code", {"CONTRACTOR_CODE", "CONTRACTOR_CODE", 20, TTimesheetProperties::tr("Code")}},
        {"extcode", {"CONTRACTOR_EXT_CODE", "CONTRACTOR_EXT_CODE", 40, TTimesheetProperties::tr("External code")}},
        {"extcode2", {"CONTRACTOR_EXT_CODE2", "CONTRACTOR_EXT_CODE2", 40, TTimesheetProperties::tr("External code 2")}},
        {"name", {"CONTRACTOR_NAME", "CONTRACTOR_NAME", 150, TTimesheetProperties::tr("Name")}},
        {"shortname", {"CONTRACTOR_SHORTNAME", "CONTRACTOR_SHORTNAME", 150, TTimesheetProperties::tr("Short name")}},
        {"city", {"ADDRESS_CITY_NAME", "ADDRESS_CITY_NAME", 60, TTimesheetProperties::tr("City")}},
        {"regcity",
         {"REG_ADDRESS_CITY_NAME", "REG_ADDRESS_CITY_NAME", 60, TTimesheetProperties::tr("Registration city")}},
    };
    return tokens;
}

const TTimesheetDisplayTokens& ActivityDisplayTokens()
{
    static const TTimesheetDisplayTokens tokens{
        {"code", {"ACTIVITY_CODE", "ACTIVITY_CODE", 20, TTimesheetProperties::tr("Code")}},
        {"name", {"ACTIVITY_NAME", "ACTIVITY_NAME", 60, TTimesheetProperties::tr("Name")}},
    };
    return tokens;
}

void TTimesheetProperties::SetContractorDisplay(const QString& value)
{
    FContractorDisplay = Normalised(value);
}

void TTimesheetProperties::SetActivityDisplay(const QString& value)
{
    FActivityDisplay = Normalised(value);
}

// The column is named CONTRACTOR_NAME whichever tokens it is made of, so readers of the result
// need not know the setting.
QString TTimesheetProperties::GetContractorSelectFields(const QString& alias)
{
    return SelectExpression(Tokens(ContractorDisplayTokens(), FContractorDisplay), alias,
                            QStringLiteral("CONTRACTOR_NAME"));
}

// Lists the bare columns behind the select expression, without an alias: "code;name" gives
// CONTRACTOR_CODE,CONTRACTOR_NAME.
QString TTimesheetProperties::GetContractorGroupByFields()
{
    QStringList fields;
    for (const TTimesheetDisplayTokenItem* token : Tokens(ContractorDisplayTokens(), FContractorDisplay))
        fields << token->GroupByField;
    return fields.join(',');
}

int TTimesheetProperties::GetContractorFieldSize()
{
    return FieldSize(Tokens(ContractorDisplayTokens(), FContractorDisplay));
}

QString TTimesheetProperties::GetActivitySelectFields()
{
    return SelectExpression(Tokens(ActivityDisplayTokens(), FActivityDisplay), {}, QStringLiteral("ACTIVITY_NAME"));
}

int TTimesheetProperties::GetActivityFieldSize()
{
    return FieldSize(Tokens(ActivityDisplayTokens(), FActivityDisplay));
}

namespace {

QString RowText(const std::vector<const TTimesheetDisplayTokenItem*>& tokens, const Row& row)
{
    QStringList parts;
    // A column that the row's data set lacks counts as empty text instead of being read.
    for (const TTimesheetDisplayTokenItem* token : tokens)
        parts << (row.dataSet().hasField(token->SelectField) ? row[token->SelectField].toString() : QString());
    return parts.join(' ').trimmed();
}

} // namespace

// The setting is read at each call, so the text follows a changed setting without a new query.
QString TTimesheetProperties::ContractorText(const Row& row)
{
    return RowText(Tokens(ContractorDisplayTokens(), FContractorDisplay), row);
}

QString TTimesheetProperties::ActivityText(const Row& row)
{
    return RowText(Tokens(ActivityDisplayTokens(), FActivityDisplay), row);
}

// Copies the stored texts directly, since the other object's setters have already normalised them.
// A new setting has to be added both here and in describe.
void TTimesheetProperties::Assign(const TTimesheetProperties& other)
{
    FContractorDisplay = other.FContractorDisplay;
    FActivityDisplay = other.FActivityDisplay;
    DefaultToBeInvoiced = other.DefaultToBeInvoiced;
    DefaultUseFirstProject = other.DefaultUseFirstProject;
    TimeToInvoiceAskForUpdate = other.TimeToInvoiceAskForUpdate;
    TimeToInvoiceAutoSet = other.TimeToInvoiceAutoSet;
}

// The two display texts are written through their setters, so a blank stored value becomes "name";
// the flags need no such check and are bound directly.
void TTimesheetProperties::describe(reflect::Properties& p)
{
    p.add(
        "ContractorDisplay", [this] { return FContractorDisplay; },
        [this](const QString& value) { SetContractorDisplay(value); });
    p.add(
        "ActivityDisplay", [this] { return FActivityDisplay; },
        [this](const QString& value) { SetActivityDisplay(value); });
    p.add("DefaultToBeInvoiced", DefaultToBeInvoiced);
    p.add("DefaultUseFirstProject", DefaultUseFirstProject);
    p.add("TimeToInvoiceAskForUpdate", TimeToInvoiceAskForUpdate);
    p.add("TimeToInvoiceAutoSet", TimeToInvoiceAutoSet);
}

// Gives the shared section itself, not a copy, so a change made through it is seen by all who ask
// for it. VelProperties must exist before the first call.
TTimesheetProperties& TimesheetProperties()
{
    return VelProperties->Section<TTimesheetProperties>();
}

void RegisterTimesheetProperties()
{
    TVelProperties::RegisterSection<TTimesheetProperties>("TimesheetProperties");
    // QT_TRANSLATE_NOOP only marks the titles for translation and passes them on untranslated.
    RegisterPropFrame<TTimesheetPropertiesFrameSettings>(
        "TTimesheetPropertiesFrameSettings", QT_TRANSLATE_NOOP("TTimesheetPropertiesFrameSettings", "Timesheet"),
        QT_TRANSLATE_NOOP("TTimesheetPropertiesFrameSettings", "General"));
}

} // namespace quenley
