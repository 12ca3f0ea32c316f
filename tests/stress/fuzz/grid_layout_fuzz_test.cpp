#include "stress/fuzz/fuzzer.h"
#include "support/grid/sample_ledger.h"
#include "util/grid/grid_persistence.h"
#include "util/settings/app_storage.h"

namespace quenley::test {
namespace {

using GridLayoutFuzz = LedgerTest;

/// A window's stored grid: its columns, their order, widths, sort and filter, and its groups, as the next start reads
/// them into the grid on the screen.
TEST_F(GridLayoutFuzz, StoredLayoutsAreTakenOrPassedOver)
{
    ui.allowWarning("");
    const Grid declared = ledgerGrid().columns({"CODE", "NAME", "KIND", "DEBIT", "CHECKED"}).filterRow();
    GridDriver grid = show(declared);
    grid.dragTitle("DEBIT", "CODE");
    grid.dragTitleEdge("CODE", 30);
    grid->column("CHECKED").hidden();
    grid.clickTitle("NAME");
    grid.filter("DEBIT", "> 20");
    grid.rightClickTitle("KIND");
    ui.chooseFromMenu("Group by this column");
    TAppStorage stored;
    TGridPersistence::Of(*grid).SaveToIni(stored, "Form/");
    const QByteArray layout = stored.SaveToXml();

    Fuzzer fuzzer("grid layouts", {layout});
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        TAppStorage storage;
        storage.LoadFromXml(input);
        TGridPersistence::Of(*grid).LoadFromIni(storage, "Form/");
        grid.rows();
        TGridPersistence::Of(*grid).SaveToIni(storage, "Form/");
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
