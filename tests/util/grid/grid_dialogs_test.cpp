/*
 * Checks two dialogs of the grid, the choice of visible columns and the rules of conditional
 * formatting, on the sample ledger. Each handler is given to ui.expectDialog before the call that
 * opens the dialog, and works on the dialog while that call waits. The grid is read afterwards to
 * tell whether the work was applied or dropped.
 */
#include "platform/grid/model/grid_model.h"
#include "support/grid/sample_ledger.h"
#include "util/grid/dialogs/columns_visibility_dialog.h"
#include "util/grid/dialogs/format_rules_dialog.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace quenley::test {
namespace {

using GridDialogs = LedgerTest;

TEST_F(GridDialogs, ColumnVisibilityListsTheColumnsByCaptionAndOnlyOkAppliesTheTicks)
{
    GridDriver grid = show(ledgerGrid());
    grid->column("CHECKED").hidden();
    const auto shown = [&] {
        QStringList names;
        for (const GridColumn* column : grid->columns().visible())
            names << column->name();
        return names;
    };
    const QStringList before = shown();

    ui.expectDialog<TDBGridEhCoumnsVisibility>([&](TDBGridEhCoumnsVisibility& dialog) {
        QTreeWidget& fields = dialog.Fields();
        QStringList captions;
        for (int index = 0; index < fields.topLevelItemCount(); ++index) {
            captions << fields.topLevelItem(index)->text(0);
            fields.topLevelItem(index)->setCheckState(0, Qt::Unchecked);
        }
        // The captions come sorted, with the hidden CHECKED among them, and a band is joined to
        // its title by a slash.
        EXPECT_EQ(captions,
                  (QStringList{"Checked", "Code", "Kind", "Name", "Posted", "Turnover / Credit", "Turnover / Debit"}));
        dialog.reject();
    });
    EXPECT_FALSE(ShowColumnsVisibilityDialog(*grid));
    EXPECT_EQ(shown(), before);

    ui.expectDialog<TDBGridEhCoumnsVisibility>([&](TDBGridEhCoumnsVisibility& dialog) {
        ui.screenshot(dialog, "column_visibility");
        for (int index = 0; index < dialog.Fields().topLevelItemCount(); ++index)
            dialog.Fields().topLevelItem(index)->setCheckState(0, Qt::Unchecked);
        // Item 0 is "Checked", the column hidden above, so OK has to show it and hide all the
        // others.
        dialog.Fields().topLevelItem(0)->setCheckState(0, Qt::Checked);
        dialog.accept();
    });
    EXPECT_TRUE(ShowColumnsVisibilityDialog(*grid));
    EXPECT_EQ(shown(), QStringList{"CHECKED"});
}

TEST_F(GridDialogs, TheRulesDialogRefusesAConditionThatDoesNotSuitItsColumn)
{
    GridDriver grid = show(ledgerGrid());
    ui.expectDialog<TGridFormatRulesDialog>([&](TGridFormatRulesDialog& dialog) {
        dialog.AddRule({"DEBIT", "> 100", false, Qt::yellow});
        dialog.AddRule({"POSTED", ">= 45.45.2025"});
        // The message comes up inside accept(), so it must be expected first. The faulty rule
        // holds back the good one too: the model gets neither.
        ui.expectMessage("45.45.2025");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(grid->model().formatRules().empty());
        UiDriver::find<QLineEdit>(dialog, "edCondition").setText(">= 01.02.2025");
        // QLineEdit emits textEdited for typing but not for setText, so the signal is sent by
        // hand.
        UiDriver::find<QLineEdit>(dialog, "edCondition").textEdited(">= 01.02.2025");
        ui.screenshot(dialog, "conditional_formatting");
        dialog.accept();
    });
    EXPECT_TRUE(EditFormatRules(*grid));
    ASSERT_EQ(grid->model().formatRules().size(), 2u);
    EXPECT_EQ(grid->model().formatRules()[1].condition, ">= 01.02.2025");
}

} // namespace
} // namespace quenley::test
