/*
 * Ties the questionnaire kind to its item class and to the two menus, one for the paper and one
 * for references to it.
 */
#include "engagement/questionnaires/questionnaires.h"

#include "engagement/model/item_classes.h"
#include "engagement/questionnaires/questionnaire_item.h"
#include "engagement/questionnaires/questionnaire_menu.h"
#include "methodology/model/item_kinds.h"

namespace quenley {

void RegisterEngagementQuestionnaires()
{
    // Class and menus are registered under the same kind, sitQuestionnaire; both menus cast their
    // item to this class, so the registrations must change together.
    RegisterAuditDataItemClass<TAuditDataItemQuestionnaire>(sitQuestionnaire);
    TAuditDataItemClasses::RegisterPopupMenus(
        sitQuestionnaire,
        [](IAuditDataItem& item) -> std::unique_ptr<QMenu> {
            return std::make_unique<TAuditDataItemPopupMenuQuestionnaire>(item);
        },
        [](IAuditDataItem& item) -> std::unique_ptr<QMenu> {
            return std::make_unique<TAuditDataRefItemPopupMenuQuestionnaire>(item);
        });
}

} // namespace quenley
