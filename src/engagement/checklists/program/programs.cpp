/*
 * Makes the audit program available to the application by registering its paper first and then its
 * script object under a translated name.
 */
#include "engagement/checklists/program/programs.h"

#include "engagement/checklists/program/program_item.h"
#include "engagement/model/script_objects.h"

#include <QCoreApplication>

namespace quenley {

void RegisterEngagementPrograms()
{
    RegisterProgramItem();
    RegisterItemScriptProc("Audit.Documents.Program", "Audit.Program",
                           QCoreApplication::translate("TAuditDataItemProgram", "Program"));
}

} // namespace quenley
