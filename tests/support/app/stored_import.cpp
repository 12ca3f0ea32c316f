/*
 * Prepares the answers to a stored import's chain of dialogs; nothing happens until the caller's
 * next command opens the list.
 */
#include "support/app/stored_import.h"

#include "services/import/data_import_form.h"
#include "services/import/import_wizard.h"
#include "support/grid/grid_driver.h"

#include <QAbstractButton>

namespace quenley::test {

void ExpectStoredImport(UiDriver& ui, const QString& specification, const QString& file)
{
    // The strings are captured by value because the handlers run after this function has returned;
    // only the driver is held by reference.
    ui.expectDialog<TVelDataImportForm>([&ui, specification, file](TVelDataImportForm& list) {
        GridDriver(list, "grImports").select("SPECIFICATION_NAME", specification);
        ui.expectDialog<TImportWizard>([&ui, file](TImportWizard& wizard) {
            ui.expectFile(file);
            ui.click(wizard, "btBrowse");
            wizard.button(QWizard::FinishButton)->click();
        });
        ui.trigger(list, "acImport");
        ui.trigger(list, "acClose");
    });
}

} // namespace quenley::test
