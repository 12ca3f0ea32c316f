/*
 * Keeps the one table of item kinds and makes items from it. The constructor fixes the kinds, and
 * registration later only attaches a creator to an existing entry. Lookups by identifier or index
 * fall back to the kind "Unknown", and an item whose kind has no creator becomes a placeholder, so
 * creators must be registered before items of their kind are made.
 */
#include "methodology/model/item_kinds.h"

#include "platform/data/field.h"

#include "platform/widgets/theme/icons.h"

#include <QCoreApplication>

namespace quenley {

TStepItemType::TStepItemType(const char* id, const char* name, const char* iconName, bool userCreateable)
    : FID(id), FName(name), FIconName(iconName), FUserCreateable(userCreateable)
{
}

QString TStepItemType::Name() const
{
    return QCoreApplication::translate("TStepItemType", FName);
}

QIcon TStepItemType::Icon() const
{
    return icon(FIconName);
}

// The entry for sitUnknown must stay: IndexOfID looks it up as its own fallback and would call
// itself without end if it were gone.
TStepItemsFactory::TStepItemsFactory()
    : FTypes{{sitChecklist, QT_TRANSLATE_NOOP("TStepItemType", "Checklist"), "checklist", true},
             {sitSettings, QT_TRANSLATE_NOOP("TStepItemType", "Settings"), "settings", false},
             {sitProgram, QT_TRANSLATE_NOOP("TStepItemType", "Program"), "list-numbered", true},
             {sitDocument, QT_TRANSLATE_NOOP("TStepItemType", "Document"), "file-document", true},
             {sitSpreadSheet, QT_TRANSLATE_NOOP("TStepItemType", "Spreadsheet"), "file-spreadsheet", true},
             {sitLink, QT_TRANSLATE_NOOP("TStepItemType", "Link"), "link", true},
             {sitHTML, QT_TRANSLATE_NOOP("TStepItemType", "HTML"), "file-html", false},
             {sitQuestionnaire, QT_TRANSLATE_NOOP("TStepItemType", "Questionnaire"), "question", true},
             {sitUnknown, QT_TRANSLATE_NOOP("TStepItemType", "Unknown"), "file-unknown", false},
             {sitFile, QT_TRANSLATE_NOOP("TStepItemType", "File"), "file", true},
             {sitLeadSchedule, QT_TRANSLATE_NOOP("TStepItemType", "Lead Schedule"), "table", true},
             {sitReport, QT_TRANSLATE_NOOP("TStepItemType", "Report"), "report", false},
             {sitStatement, QT_TRANSLATE_NOOP("TStepItemType", "Statement"), "statistics", false}}
{
}

const TStepItemType& TStepItemsFactory::TypeByIndex(int index) const
{
    // With thirteen kinds, -1 and 13 both give "Unknown", while 0 gives "Checklist".
    return FTypes[index >= 0 && index < Count() ? index : IndexOfID(sitUnknown)];
}

int TStepItemsFactory::IndexOfID(const QString& id) const
{
    const auto found = std::ranges::find(FTypes, id, &TStepItemType::ID);
    return found == FTypes.end() ? IndexOfID(sitUnknown) : int(found - FTypes.begin());
}

void TStepItemsFactory::RegisterCreator(const QString& id, TStepItemType::TCreator creator)
{
    // An unknown identifier leads to the entry of "Unknown". Comparing the ID keeps a creator from
    // landing there by mistake; the call then does nothing.
    TStepItemType& type = FTypes[IndexOfID(id)];
    if (type.ID() == id && !type.FCreator)
        type.FCreator = std::move(creator);
}

void TStepItemsFactory::ReplaceCreator(const QString& id, TStepItemType::TCreator creator)
{
    if (TStepItemType& type = FTypes[IndexOfID(id)]; type.ID() == id)
        type.FCreator = std::move(creator);
}

std::unique_ptr<TBasicStepItem> TStepItemsFactory::CreateStructItem(const TStepItemPlace& place,
                                                                    const QString& id) const
{
    const TStepItemType& type = TypeByID(id);
    if (type.FCreator)
        return type.FCreator(place);
    // An unknown identifier such as "abc" stays on the placeholder, whereas an empty one is
    // replaced by "sitUnknown".
    return std::make_unique<TAuditStructUnknown>(place, id.isEmpty() ? type.ID() : id);
}

TStepItemsFactory& StepItemsFactory()
{
    static TStepItemsFactory factory;
    return factory;
}

std::vector<Choice> StepItemKindChoices()
{
    std::vector<Choice> choices;
    // The names are translated at the time of the call, so a list that is kept does not follow a
    // later change of language.
    for (const TStepItemType& kind : StepItemsFactory().Types())
        choices.push_back({kind.ID(), kind.Name()});
    return choices;
}

} // namespace quenley
