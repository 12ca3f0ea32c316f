#include "methodology/item_editors/item_editors.h"

#include "methodology/item_editors/checklist/checklist_item.h"
#include "methodology/item_editors/program/program_item.h"
#include "methodology/item_editors/questionnaire/questionnaire_item.h"
#include "methodology/model/item_kinds.h"

namespace quenley {

void RegisterItemEditors()
{
    StepItemsFactory().RegisterStructItem<TAuditStructChecklist>(sitChecklist);
    StepItemsFactory().RegisterStructItem<TAuditStructProgram>(sitProgram);
    StepItemsFactory().RegisterStructItem<TAuditStructQuestionnaire>(sitQuestionnaire);
}

} // namespace quenley
