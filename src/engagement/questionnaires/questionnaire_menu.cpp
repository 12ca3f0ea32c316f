#include "engagement/questionnaires/questionnaire_menu.h"

#include "engagement/model/reference_item.h"
#include "engagement/questionnaires/questionnaire_item.h"
#include "platform/system/error.h"

namespace quenley {
namespace {

/// The paper itself, also behind a reference.
TAuditDataItemQuestionnaire& QuestionnaireOf(IAuditDataItem& item)
{
    if (auto* reference = dynamic_cast<TAuditDataRefItem*>(&item))
        return dynamic_cast<TAuditDataItemQuestionnaire&>(reference->Item());
    return dynamic_cast<TAuditDataItemQuestionnaire&>(item);
}

} // namespace

TAuditDataItemPopupMenuQuestionnaire::TAuditDataItemPopupMenuQuestionnaire(IAuditDataItem& item)
    : TAuditDataItemPopupMenu(item)
{
    Action& save = AddEntry(
        "miItemSaveToFile", tr("Save to file"), "save", TMenuTag::View,
        [&item] {
            if (!item.ACL().CanSave)
                throw Error(tr("You have no permission to perform this action."));
            QuestionnaireOf(item).SaveToFile({});
            return false;
        },
        // As Preview is.
        [&item] { return CanViewAt(item.AccessLevel()); });
    removeAction(&save);
    const QList<QAction*> entries = actions();
    insertAction(entries.size() > 2 ? entries[2] : nullptr, &save);
}

} // namespace quenley
