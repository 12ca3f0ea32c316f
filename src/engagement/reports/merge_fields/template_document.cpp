/*
 * Serves one paper's texts, review marks, adjustments and risk scores as named merge fields, and
 * takes edited texts back into the paper. describe binds each name to a getter, and an editable
 * field to a setter as well; the getters run when a field is read, while the adjustments are
 * fetched at construction. Most texts go through Info(), which picks the object that holds them.
 * An empty editable text is given out as a space and the setters trim, so it is still empty after
 * the round trip.
 */
#include "engagement/reports/merge_fields/template_document.h"

#include "core/modules/common_datasets.h"
#include "core/modules/engagement_parts.h"
#include "engagement/common/audit_data_info.h"
#include "engagement/model/audit_data_item.h"
#include "engagement/reports/merge_fields/template_sections.h"
#include "methodology/office/office_serializers.h"
#include "platform/data/data_set.h"
#include "platform/data/value_format.h"

#include <QLocale>

namespace quenley {

using namespace merge_fields;

namespace {

const QString kLineEnd = "\r\n";

// A type outside 0 to 2 is shown as its number, 3 as "3", so the array is never read past its end.
// A new caption needs the bound raised with it.
QString AdjustmentTypeCaption(int type)
{
    static const char* const captions[] = {QT_TRANSLATE_NOOP("TAuditDataTemplateDocument", "Misstatement"),
                                           QT_TRANSLATE_NOOP("TAuditDataTemplateDocument", "Reclassification"),
                                           QT_TRANSLATE_NOOP("TAuditDataTemplateDocument", "Elimination")};
    return type >= 0 && type < 3 ? TAuditDataTemplateDocument::tr(captions[type]) : QString::number(type);
}

} // namespace

// Puts the decimal sign of the display formats in place of the point, or the locale's when they
// set none: with a comma, 1250.5 becomes 1250,5.
QString GeneralNumberText(const Decimal& amount)
{
    QString text = amount.normalized().toString();
    const QString point = displayFormats().decimalPoint.value_or(QLocale().decimalPoint());
    return text.replace('.', point);
}

TAuditDataTemplateDocument::TAuditDataTemplateDocument(IAuditDataItem& item) : FItem(item)
{
    // Fetched once; ValueError goes over FNumErrors later and does not ask the part again.
    if (HasItemPart<IAuditDataErrors>())
        FNumErrors = FItem.Part<IAuditDataErrors>().Adjustments();
}

TAuditDataTemplateDocument::~TAuditDataTemplateDocument() = default;

// The paper's own texts when it keeps them, so that an open editor of the paper sees what a document wrote back.
TAuditDataInfo& TAuditDataTemplateDocument::Info()
{
    // Checked anew on each call, so texts that the paper comes to keep later take over from FInfo.
    // The fallback is made when first needed and then reused.
    if (auto* paper = dynamic_cast<TAuditDataItem*>(&FItem))
        if (auto* own = dynamic_cast<TAuditDataInfo*>(paper->Info()))
            return *own;
    if (!FInfo)
        FInfo = std::make_unique<TAuditDataInfo>(FItem);
    return *FInfo;
}

QString TAuditDataTemplateDocument::Simple(TAuditDataInfoSimpleItem& (TAuditDataInfo::*entry)())
{
    return SpaceIfEmpty((Info().*entry)().Value());
}

// Trimming turns the lone space that stands for an empty text back into nothing; it also takes
// blanks and line breaks off both ends of a real text.
void TAuditDataTemplateDocument::SetSimple(TAuditDataInfoSimpleItem& (TAuditDataInfo::*entry)(), const QString& text)
{
    (Info().*entry)().SetValue(text.trimmed());
}

// The counterpart of Simple for question texts: their items have a type of their own, so their
// accessors do not fit its parameter.
QString TAuditDataTemplateDocument::Questions(TAuditDataInfoQuestionsItem& (TAuditDataInfo::*entry)())
{
    return SpaceIfEmpty((Info().*entry)().Value());
}

void TAuditDataTemplateDocument::SetQuestions(TAuditDataInfoQuestionsItem& (TAuditDataInfo::*entry)(),
                                              const QString& text)
{
    (Info().*entry)().SetValue(text.trimmed());
}

// Also records the text in last as the baseline for WriteConclusion. It is taken before
// SpaceIfEmpty, so an empty text is remembered as empty and matches a space that comes back.
QString TAuditDataTemplateDocument::ReadConclusion(QString& last)
{
    last = Info().Conclusion().Value().trimmed();
    return SpaceIfEmpty(last);
}

// A document that still shows what it was given writes nothing, so a change made meanwhile in the program stays.
void TAuditDataTemplateDocument::WriteConclusion(const QString& last, const QString& text)
{
    // Both sides are trimmed, so a difference in the surrounding blanks alone is not an edit. Only
    // a read moves the baseline; a write leaves it as it was.
    const QString trimmed = text.trimmed();
    if (trimmed != last)
        Info().Conclusion().SetValue(trimmed);
}

QString TAuditDataTemplateDocument::Conclusion()
{
    return ReadConclusion(FLastConclusion);
}

void TAuditDataTemplateDocument::SetConclusion(const QString& text)
{
    WriteConclusion(FLastConclusion, text);
}

// The same text as Conclusion under a second name, with a baseline of its own. Say Conclusion was
// read as A, the program then changed it to B, and Ascertainments was read as B: writing both back
// unedited changes nothing, while a shared baseline of B would make A look like an edit.
QString TAuditDataTemplateDocument::Ascertainments()
{
    return ReadConclusion(FLastAscertainment);
}

void TAuditDataTemplateDocument::SetAscertainments(const QString& text)
{
    WriteConclusion(FLastAscertainment, text);
}

QString TAuditDataTemplateDocument::Note()
{
    return Simple(&TAuditDataInfo::Note);
}

void TAuditDataTemplateDocument::SetNote(const QString& text)
{
    SetSimple(&TAuditDataInfo::Note, text);
}

QString TAuditDataTemplateDocument::CustomerQuestions()
{
    return Questions(&TAuditDataInfo::CustomerQuestions);
}

void TAuditDataTemplateDocument::SetCustomerQuestions(const QString& text)
{
    SetQuestions(&TAuditDataInfo::CustomerQuestions, text);
}

QString TAuditDataTemplateDocument::TeamQuestions()
{
    return Questions(&TAuditDataInfo::TeamQuestions);
}

void TAuditDataTemplateDocument::SetTeamQuestions(const QString& text)
{
    SetQuestions(&TAuditDataInfo::TeamQuestions, text);
}

QString TAuditDataTemplateDocument::NextAuditNotes()
{
    return Simple(&TAuditDataInfo::NextAuditNotes);
}

void TAuditDataTemplateDocument::SetNextAuditNotes(const QString& text)
{
    SetSimple(&TAuditDataInfo::NextAuditNotes, text);
}

QString TAuditDataTemplateDocument::ControllerComment()
{
    return Simple(&TAuditDataInfo::ControllerComment);
}

void TAuditDataTemplateDocument::SetControllerComment(const QString& text)
{
    SetSimple(&TAuditDataInfo::ControllerComment, text);
}

QString TAuditDataTemplateDocument::InfoError()
{
    if (!HasItemPart<IAuditDataErrors>())
        return " ";
    return SpaceIfEmpty(FItem.Part<IAuditDataErrors>().InfoErrorText());
}

void TAuditDataTemplateDocument::SetInfoError(const QString& text)
{
    // Without the errors part there is nowhere to keep the text, so it is dropped silently.
    if (HasItemPart<IAuditDataErrors>())
        FItem.Part<IAuditDataErrors>().SetInfoErrorText(text.trimmed());
}

QString TAuditDataTemplateDocument::MoreInfo()
{
    return Simple(&TAuditDataInfo::MoreInfo);
}

void TAuditDataTemplateDocument::SetMoreInfo(const QString& text)
{
    SetSimple(&TAuditDataInfo::MoreInfo, text);
}

QString TAuditDataTemplateDocument::DocumentTypeInfo()
{
    return Simple(&TAuditDataInfo::DocumentTypeInfo);
}

void TAuditDataTemplateDocument::SetDocumentTypeInfo(const QString& text)
{
    SetSimple(&TAuditDataInfo::DocumentTypeInfo, text);
}

QString TAuditDataTemplateDocument::References()
{
    return Simple(&TAuditDataInfo::References);
}

void TAuditDataTemplateDocument::SetReferences(const QString& text)
{
    SetSimple(&TAuditDataInfo::References, text);
}

QString TAuditDataTemplateDocument::PreviousAuditQuestions()
{
    return Questions(&TAuditDataInfo::PreviousAuditQuestions);
}

void TAuditDataTemplateDocument::SetPreviousAuditQuestions(const QString& text)
{
    SetQuestions(&TAuditDataInfo::PreviousAuditQuestions, text);
}

QString TAuditDataTemplateDocument::Procedures()
{
    return Simple(&TAuditDataInfo::Procedures);
}

void TAuditDataTemplateDocument::SetProcedures(const QString& text)
{
    SetSimple(&TAuditDataInfo::Procedures, text);
}

QString TAuditDataTemplateDocument::Number() const
{
    return SpaceIfEmpty(FItem.Number());
}

void TAuditDataTemplateDocument::SetNumber(const QString& text)
{
    FItem.SetNumber(text.trimmed());
}

int TAuditDataTemplateDocument::DocumentScore() const
{
    return FItem.DocumentScore();
}

void TAuditDataTemplateDocument::SetDocumentScore(int score)
{
    FItem.SetDocumentScore(score);
}

const DataSet& TAuditDataTemplateDocument::Team() const
{
    return FItem.Method().Part<IAuditDataCommonDatasets>().Team();
}

// Gives one column of the team member who set the mark, or a null value when the mark is not set
// or that member is not in the team data; the callers have to allow for null.
Value TAuditDataTemplateDocument::MemberColumn(TReviewMarkKind kind, const char* column) const
{
    const DataSet& team = Team();
    // The result is dropped: the column is looked up for its own sake, ahead of the early return,
    // so this happens whether or not the mark is set.
    team.field(column);
    const TReviewMark& mark = FItem.Marks()[kind];
    if (!mark.Set)
        return {};
    const Row member = team.find("EMPLOYEE_ID", mark.By);
    return member ? member[column] : Value();
}

QString TAuditDataTemplateDocument::MarkDate(TReviewMarkKind kind) const
{
    const TReviewMark& mark = FItem.Marks()[kind];
    // Only the date of the mark is shown, without its time.
    return mark.Set ? SpaceIfEmpty(formatValue(Value(mark.On.date()))) : QStringLiteral(" ");
}

QString TAuditDataTemplateDocument::MarkInitials(TReviewMarkKind kind) const
{
    const Value initials = MemberColumn(kind, "SIGN_INITIALS");
    return initials.isNull() ? QStringLiteral(" ") : initials.toString();
}

// Each name that is found, followed by a space.
QString TAuditDataTemplateDocument::MarkName(TReviewMarkKind kind) const
{
    // A null part is skipped together with its space, so a missing middle name leaves no gap
    // between the other two. The last part found keeps its trailing space.
    QString name;
    for (const char* part : {"EMPLOYEE_FIRSTNAME", "EMPLOYEE_MIDDLENAME", "EMPLOYEE_LASTNAME"})
        if (const Value value = MemberColumn(kind, part); !value.isNull())
            name += value.toString() + ' ';
    return SpaceIfEmpty(name);
}

QString TAuditDataTemplateDocument::MarkPosition(TReviewMarkKind kind) const
{
    return SpaceIfEmpty(MemberColumn(kind, "POSITION_NAME").toString());
}

// Writes one block per adjustment. A fixed one of type 0, with account 62 and an opening debit of
// 100, gives the untranslated lines "Misstatement", "Adjusted error" and "Account:62 OB Dr:100",
// then the note and the effects if there are any, then two line ends to close the block. With no
// adjustments the text is empty, not a space.
QString TAuditDataTemplateDocument::ValueError() const
{
    QString text;
    for (const TAuditDataAdjustment& adjustment : FNumErrors) {
        text += AdjustmentTypeCaption(adjustment.AdjustmentType) + kLineEnd;
        // This line is written either way, blank when the adjustment is not fixed, so the accounts
        // start on the third line of the block.
        text += adjustment.Fixed ? tr("Adjusted error") + kLineEnd : kLineEnd;
        for (const TAuditDataAdjustmentEntry& entry : adjustment.Entries) {
            text += tr("Account:") + entry.AccountShif;
            // The labels start with a space because the first amount goes on the account's own
            // line; those after it get a line each. QT_TR_NOOP only marks the labels, and tr
            // translates them in the loop.
            const std::pair<const char*, Decimal> amounts[] = {
                {QT_TR_NOOP(" OB Dr:"), entry.OpeningDebit},  {QT_TR_NOOP(" OB Cr:"), entry.OpeningCredit},
                {QT_TR_NOOP(" TO Dr:"), entry.TurnoverDebit}, {QT_TR_NOOP(" TO Cr:"), entry.TurnoverCredit},
                {QT_TR_NOOP(" CB Dr:"), entry.ClosingDebit},  {QT_TR_NOOP(" CB Cr:"), entry.ClosingCredit}};
            for (const auto& [label, amount] : amounts)
                if (!amount.isZero())
                    text += tr(label) + GeneralNumberText(amount) + kLineEnd;
            if (!entry.ClosingCredit.isZero())
                text += kLineEnd;
        }
        if (!adjustment.Note.isEmpty())
            text += tr(" Note:") + adjustment.Note + kLineEnd;
        if (!adjustment.FinancialResult.isZero())
            text += tr(" Financial effect:") + GeneralNumberText(adjustment.FinancialResult) + kLineEnd;
        if (!adjustment.TaxResult.isZero())
            text += tr(" Tax effect:") + GeneralNumberText(adjustment.TaxResult) + kLineEnd;
        text += kLineEnd + kLineEnd;
    }
    return text;
}

int TAuditDataTemplateDocument::RiskScore()
{
    return HasItemPart<IAuditDataItemIdentifiedRisks>() ? FItem.Part<IAuditDataItemIdentifiedRisks>().RiskScore() : 0;
}

int TAuditDataTemplateDocument::MaxRiskScore()
{
    return HasItemPart<IAuditDataItemIdentifiedRisks>() ? FItem.Part<IAuditDataItemIdentifiedRisks>().MaxRiskScore()
                                                        : 0;
}

// Without the risk assessment a paper has no risks, and so no level.
QString TAuditDataTemplateDocument::RiskScoreName(int score)
{
    if (!HasEngagementPart<IAuditDataRisks>())
        return tr("Undefined");
    return FItem.Method().Part<IAuditDataRisks>().GetRiskScoreName(score);
}

// A paper without the identified risks part scores 0, and where the engagement has the risk
// assessment the name of 0 is asked for like any other.
QString TAuditDataTemplateDocument::RiskLevel()
{
    return RiskScoreName(RiskScore());
}

QString TAuditDataTemplateDocument::MaxRiskLevel()
{
    return RiskScoreName(MaxRiskScore());
}

// Copies through the getters and setters, so the space for an empty text is trimmed away and the
// conclusion is written only if it differs from this object's own baseline. Ascertainments needs
// no copy, being the same text as Conclusion.
void TAuditDataTemplateDocument::Assign(TAuditDataTemplateDocument& source)
{
    SetConclusion(source.Conclusion());
    SetNote(source.Note());
    SetCustomerQuestions(source.CustomerQuestions());
    SetTeamQuestions(source.TeamQuestions());
    SetNextAuditNotes(source.NextAuditNotes());
    SetControllerComment(source.ControllerComment());
    SetInfoError(source.InfoError());
    SetMoreInfo(source.MoreInfo());
    SetDocumentTypeInfo(source.DocumentTypeInfo());
    SetReferences(source.References());
    SetPreviousAuditQuestions(source.PreviousAuditQuestions());
    SetNumber(source.Number());
    SetNumErrors(source.eNumErrors());
}

// Documents refer to fields by these names, so they must stay stable. A field given only a getter
// is offered for reading. The entries hold this, so they must not be used once the object is gone.
void TAuditDataTemplateDocument::describe(reflect::Properties& p)
{
    using Self = TAuditDataTemplateDocument;
    using K = TReviewMarkKind;
    p.add("Header", std::as_const(FHeader));
    p.add("Footer", std::as_const(FFooter));
    p.add("Conclusion", this, &Self::Conclusion, &Self::SetConclusion);
    p.add("Ascertainments", this, &Self::Ascertainments, &Self::SetAscertainments);
    p.add("Note", this, &Self::Note, &Self::SetNote);
    p.add("CustomerQuestions", this, &Self::CustomerQuestions, &Self::SetCustomerQuestions);
    p.add("TeamQuestions", this, &Self::TeamQuestions, &Self::SetTeamQuestions);
    p.add("NextAuditNotes", this, &Self::NextAuditNotes, &Self::SetNextAuditNotes);
    p.add("Name", [this] { return FItem.ShifName(); });
    p.add("Shif", [this] { return SpaceIfEmpty(FItem.Shif()); });
    p.add("Title", [this] { return SpaceIfEmpty(FItem.Name()); });
    p.add("Description", [this] { return SpaceIfEmpty(FItem.Description()); });
    // The creator's fields come from the Completed mark: the date is the one on which the paper
    // was marked completed, not the one on which it was made.
    p.add("DateCreate", [this] { return MarkDate(K::Completed); });
    p.add("InitialsCreator", [this] { return MarkInitials(K::Completed); });
    p.add("CreatorName", [this] { return MarkName(K::Completed); });
    p.add("CreatorPosition", [this] { return MarkPosition(K::Completed); });
    p.add("DateCheck", [this] { return MarkDate(K::Checked); });
    p.add("InitialsController", [this] { return MarkInitials(K::Checked); });
    p.add("ControllerName", [this] { return MarkName(K::Checked); });
    p.add("ControllerPosition", [this] { return MarkPosition(K::Checked); });
    p.add("DateManagerCheck", [this] { return MarkDate(K::CheckedByManager); });
    p.add("ManagerName", [this] { return MarkName(K::CheckedByManager); });
    p.add("ManagerPosition", [this] { return MarkPosition(K::CheckedByManager); });
    p.add("InitialsManager", [this] { return MarkInitials(K::CheckedByManager); });
    p.add("DatePartnerCheck", [this] { return MarkDate(K::CheckedByPartner); });
    p.add("InitialsPartner", [this] { return MarkInitials(K::CheckedByPartner); });
    p.add("PartnerName", [this] { return MarkName(K::CheckedByPartner); });
    p.add("PartnerPosition", [this] { return MarkPosition(K::CheckedByPartner); });
    p.add("ControllerComment", this, &Self::ControllerComment, &Self::SetControllerComment);
    p.add("InfoError", this, &Self::InfoError, &Self::SetInfoError);
    p.add("InherentRiskLevel", std::as_const(FInherentRiskLevel));
    p.add("ControlRiskLevel", std::as_const(FControlRiskLevel));
    p.add("ValueError", this, &Self::ValueError);
    p.add("MoreInfo", this, &Self::MoreInfo, &Self::SetMoreInfo);
    p.add("DocumentTypeInfo", this, &Self::DocumentTypeInfo, &Self::SetDocumentTypeInfo);
    p.add("References", this, &Self::References, &Self::SetReferences);
    p.add("PreviousAuditQuestions", this, &Self::PreviousAuditQuestions, &Self::SetPreviousAuditQuestions);
    p.add("Number", this, &Self::Number, &Self::SetNumber);
    p.add("DocumentScore", this, &Self::DocumentScore, &Self::SetDocumentScore);
    p.add("Procedures", this, &Self::Procedures, &Self::SetProcedures);
    p.add("RiskScore", this, &Self::RiskScore);
    p.add("RiskLevel", this, &Self::RiskLevel);
    p.add("MaxRiskScore", this, &Self::MaxRiskScore);
    p.add("MaxRiskLevel", this, &Self::MaxRiskLevel);
    // Handed on as it is: a serializer that knows the tickmarks lets them write themselves.
    IAuditDataTickmarks* tickmarks = HasItemPart<IAuditDataTickmarks>() ? &FItem.Part<IAuditDataTickmarks>() : nullptr;
    // Casting a null pointer gives null, so a paper without tickmarks takes the else branch and
    // the field still exists, with a null object behind it.
    if (auto* ranges = dynamic_cast<IExcelNamedRangeSerializable*>(tickmarks))
        p.add("Tickmarks", ranges);
    else
        p.add("Tickmarks", tickmarks);
}

} // namespace quenley
