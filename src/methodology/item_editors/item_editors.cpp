/*
 * Tells the step item factory which class stands for each item kind, and registers the standard
 * file plugins. It has to run before items of these kinds are created through the factory or file
 * types are looked up.
 */
#include "methodology/item_editors/item_editors.h"

#include "core/modules/file_plugins.h"
#include "methodology/item_editors/checklist/checklist_item.h"
#include "methodology/item_editors/file_items/document_items.h"
#include "methodology/item_editors/file_items/file_item.h"
#include "methodology/item_editors/lead_schedule/lead_schedule_item.h"
#include "methodology/item_editors/link_items/link_item.h"
#include "methodology/item_editors/program/program_item.h"
#include "methodology/item_editors/questionnaire/questionnaire_item.h"
#include "methodology/model/item_kinds.h"

namespace quenley {

void RegisterItemEditors()
{
    StepItemsFactory().RegisterStructItem<TAuditStructChecklist>(sitChecklist);
    StepItemsFactory().RegisterStructItem<TAuditStructProgram>(sitProgram);
    StepItemsFactory().RegisterStructItem<TAuditStructQuestionnaire>(sitQuestionnaire);
    StepItemsFactory().RegisterStructItem<TAuditStructLeadSchedule>(sitLeadSchedule);
    StepItemsFactory().RegisterStructItem<TAuditStructFile>(sitFile);
    // This class and the next two share TAuditStructTextDocument, but are registered one by one
    // because each supplies its own editor.
    StepItemsFactory().RegisterStructItem<TAuditStructDocument>(sitDocument);
    StepItemsFactory().RegisterStructItem<TAuditStructSpreadsheet>(sitSpreadSheet);
    StepItemsFactory().RegisterStructItem<TAuditStructHTML>(sitHTML);
    StepItemsFactory().RegisterStructItem<TAuditStructLink>(sitLink);
    StepItemsFactory().RegisterStructItem<TAuditStructReport>(sitReport);
    // File items use these plugins for dialog filters, default extensions, automatic types and
    // template support.
    TAuditDataFilePlugins::RegisterStandardPlugins();
}

} // namespace quenley
