#pragma once

#include "platform/grid/grid.h"
#include "platform/widgets/layout/layout_view.h"
#include "support/grid/grid_driver.h"

#include <gtest/gtest.h>

namespace quenley::test {

/// Six accounts in memory, and a window to show a grid of them in.
///
///     CODE  NAME             KIND        DEBIT    CREDIT  POSTED      CHECKED
///     501   Cash             Assets    1200.50      0.00  2025-03-01  yes
///     401   Suppliers        Debts       10.00    900.00  2025-01-15  no
///     411   customers        Assets     300.00    -20.00  2025-03-01  no
///     702   Sales <R&D>      Income       null   5000.25  null        yes
///     151   Équipement       Assets      75.00      5.00  2024-12-31  no
///     498   O'Brien and Co   Debts       10.00     40.00  2025-02-02  no
class LedgerTest : public testing::Test
{
protected:
    LedgerTest();

    /// The grid "grLedger" with a column for each field.
    Grid ledgerGrid() { return Grid{"grLedger", ledger}; }
    /// In place of the window before.
    GridDriver show(const Layout& layout, QSize size = {900, 420});
    void press(const QString& keys) { ui.press(*window, keys); }

    UiDriver ui;
    DataSet kinds;
    DataSet ledger;
    std::unique_ptr<LayoutView> window;
};

} // namespace quenley::test
