/*
 * Moves engagements out to an offline copy and back by answering the program's own windows and
 * restarting it in between. The value of app.offlineCopy carries the state: a package's key before
 * the restart onto the copy, zero before the restart onto the server. The three functions are
 * meant to run in the order they stand, with the test's offline work between the first two.
 */
#include "support/app/offline_copy.h"

#include "engagement/offline/windows/fetch_form.h"
#include "support/grid/grid_driver.h"

namespace quenley::test {

int WorkOffline(TestApp& app, const QString& login, std::initializer_list<int> rows, const QString& name)
{
    UiDriver& ui = app.ui;
    ui.expectDialog<TAuditDataMethodsOfflineDataExportForm>([&](TAuditDataMethodsOfflineDataExportForm& window) {
        GridDriver audits(window.tlAudits);
        // Starts out empty, so the first click selects its row alone and each later one adds to it
        // with Ctrl. For rows {0, 2} that is a plain click on 0, then Ctrl and a click on 2.
        Qt::KeyboardModifiers modifiers;
        for (const int row : rows) {
            audits.clickIndicator(row, modifiers);
            modifiers = Qt::ControlModifier;
        }
        ui.expectDialog<TAuditDataMethodsOfflineDataExportParametersForm>(
            [&](TAuditDataMethodsOfflineDataExportParametersForm& parameters) {
                ui.type(parameters, "edName", name);
                ui.trigger(parameters, "acFetch");
            });
        ui.expectMessage("Please restart the program to complete the operation.");
        ui.trigger(window, "acFetch");
        ui.trigger(window, "acClose");
    });
    app.trigger("acExportOfflineData");
    // The package just fetched has the highest key. It is read before app.offlineCopy changes and
    // the program restarts.
    const int package = app.database().scalar("select max(DATA_ID) from CORE_OFFLINE_DATA").toInt();
    app.offlineCopy = package;
    app.restart(login, [&] { ui.expectMessage("Restart the program."); });
    return package;
}

void PrepareReturn(TestApp& app, std::initializer_list<int> rows)
{
    UiDriver& ui = app.ui;
    ui.expectDialog<TAuditDataMethodsOfflineDataExportForm>([&](TAuditDataMethodsOfflineDataExportForm& window) {
        // The same command and window class serve both fetching and returning, so the title is
        // what shows that the program really runs on the offline copy.
        if (window.windowTitle() != "Prepare for return data")
            throw Error("The offline copy's window is \"" + window.windowTitle() + "\"");
        GridDriver audits(window.tlAudits);
        Qt::KeyboardModifiers modifiers;
        for (const int row : rows) {
            audits.clickIndicator(row, modifiers);
            modifiers = Qt::ControlModifier;
        }
        ui.expectMessage("Prepare data for returning to the database?", "Yes");
        ui.expectMessage("Please restart the program to complete the operation.");
        ui.trigger(window, "acPrepare");
        ui.trigger(window, "acClose");
    });
    app.trigger("acExportOfflineData");
}

void ReturnOnTheServer(TestApp& app, const QString& login,
                       const std::function<void(TAuditDataMethodsOfflineDataImportForm&)>& told)
{
    UiDriver& ui = app.ui;
    app.offlineCopy = 0;
    app.restart(login, [&] {
        ui.expectMessage("Offline data is prepared for return.\nDo you want to merge data?", "Yes");
        ui.expectDialog<TAuditDataMethodsOfflineDataImportForm>([&](TAuditDataMethodsOfflineDataImportForm& window) {
            // Agreed to in advance, so anything that `told` registers comes after this question
            // and before acReturn.
            ui.expectMessage("Return selected offline data?", "Yes");
            if (told)
                told(window);
            ui.trigger(window, "acReturn");
        });
    });
}

} // namespace quenley::test
