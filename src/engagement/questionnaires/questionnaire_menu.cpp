/*
 * Adds "Save to file" to the popup menu of a questionnaire and to that of a reference to one,
 * through one template over both base menus. The access checks are made on the item whose menu it
 * is, while the export runs on the questionnaire that QuestionnaireOf finds behind it.
 */
#include "engagement/questionnaires/questionnaire_menu.h"

#include "engagement/model/reference_item.h"
#include "engagement/questionnaires/questionnaire_item.h"
#include "platform/system/error.h"

namespace quenley {
namespace {

/// The paper itself, also behind a reference.
TAuditDataItemQuestionnaire& QuestionnaireOf(IAuditDataItem& item)
{
    // A reference is resolved before the cast to the paper's class. An item that is neither ends
    // in std::bad_cast, since the casts are to references.
    if (auto* reference = dynamic_cast<TAuditDataRefItem*>(&item))
        return dynamic_cast<TAuditDataItemQuestionnaire&>(reference->Item());
    return dynamic_cast<TAuditDataItemQuestionnaire&>(item);
}

} // namespace

template <class Base>
TQuestionnaireMenu<Base>::TQuestionnaireMenu(IAuditDataItem& item) : Base(item)
{
    // Both lambdas keep item by reference, so the item has to outlive the menu.
    Action& save = this->AddEntry(
        "miItemSaveToFile", QCoreApplication::translate("TAuditDataItemPopupMenuQuestionnaire", "Save to file"), "save",
        TMenuTag::View,
        [&item] {
            if (!item.ACL().CanSave)
                throw Error(QCoreApplication::translate("TAuditDataItemPopupMenuQuestionnaire",
                                                        "You have no permission to perform this action."));
            QuestionnaireOf(item).SaveToFile({});
            return false;
        },
        // As Preview is.
        [&item] { return CanViewAt(item.AccessLevel()); });
    // The entry is taken out before the others are listed, so that it doesn't count itself. Of
    // entries A, B and C, entries[2] is C and the order becomes A, B, Save, C; with two or fewer
    // the null makes insertAction append it.
    this->removeAction(&save);
    const QList<QAction*> entries = this->actions();
    this->insertAction(entries.size() > 2 ? entries[2] : nullptr, &save);
}

// The constructor's body is only in this file and the header declares both instantiations extern,
// so a further base menu needs its own line here to link.
template class TQuestionnaireMenu<TAuditDataItemPopupMenu>;
template class TQuestionnaireMenu<TAuditDataRefItemPopupMenu>;

} // namespace quenley
