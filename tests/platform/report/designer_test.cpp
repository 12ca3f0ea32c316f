/*
 * Drives the report designer window with simulated mouse, keys and menu actions, then checks the
 * edited template by printing it. A fixture holds a ledger of three invoices, a small starting
 * template and the window that edits it; the tests act on whatever the previous step left
 * selected, so their order matters. What a report prints is compared as one string per block, with
 * the texts of a block joined by a bar.
 */
#include "platform/report/designer/canvas.h"
#include "platform/report/designer/expression_dialog.h"
#include "platform/report/model/template_xml.h"
#include "platform/report/preview/preview_window.h"
#include "support/report/designer_driver.h"
#include "support/report/sample_ledger.h"

#include <QPlainTextEdit>

namespace quenley::report {
namespace {

using testing::ElementsAre;

class ReportDesigner : public testing::Test
{
protected:
    ReportDesigner()
    {
        window.resize(1340, 720);
        ui.show(window);
    }

    /// What the template prints after it was saved and read again.
    QStringList printed()
    {
        // Going through the XML makes each printed expectation also prove that the edit survives
        // saving. Just the first page is compared.
        return test::textsOf(prepare(readTemplate(writeTemplate(window.report())), ledger.environment()).pages[0]);
    }

    // Declaration order counts: the window is built from the ledger and the original, and the
    // designer driver from the window, so each must exist before the next.
    test::UiDriver ui;
    test::SampleLedger ledger{3};
    const Node original = test::houseTemplate(R"(<page>
        <title><text style='title'>Invoices</text></title>
        <data source='Invoices'><row><text w='40' field='NUMBER'/><text w='30' field='AMOUNT'/></row></data></page>)");
    DesignerWindow window{original, ledger.environment(), "Invoices"};
    test::DesignerDriver designer{window};
};

TEST_F(ReportDesigner, MovesAndResizesWithTheMouseAndUndoesIt)
{
    // The text starts at 40, after the 40 wide number, so 60.3 would take it to 100.3; the
    // expected 100 and 0 show that a drag snaps.
    designer.drag("[AMOUNT]", {60.3, 0.4});
    EXPECT_EQ(designer.properties("[AMOUNT]").rect(), QRectF(100, 0, 30, 5));
    designer.drag("[AMOUNT]", {10, 0}, Qt::AlignRight);
    // Two steps left take x from 100 to 98, and Shift with Down makes the height 6 instead of 5.
    ui.press(window, "Left, Left, Shift+Down");
    EXPECT_EQ(designer.properties("[AMOUNT]").rect(), QRectF(98, 0, 40, 6));
    designer.drag("Data1", {0, 4}, Qt::AlignBottom);
    EXPECT_EQ(designer.properties("Data1").number("h"), 10);

    designer.drag("[NUMBER]", {0, -10});
    EXPECT_EQ(parentOf(designer.pathOf("[NUMBER]")), designer.pathOf("Title1"));
    EXPECT_THAT(printed(), ElementsAre("Invoices|INV-1", "100.25", "200.50", "300.75"));

    const Node changed = window.report();
    // Four drags and one run of arrow keys make five steps, so the three key presses have to be
    // undone together.
    for (int step = 0; step < 5; ++step)
        ui.trigger(window, "acUndo");
    EXPECT_EQ(window.report(), original);
    while (ui.isEnabled(window, "acRedo"))
        ui.trigger(window, "acRedo");
    EXPECT_EQ(window.report(), changed);
}

TEST_F(ReportDesigner, BuildsGroupsDetailsAndTotals)
{
    designer.click("[AMOUNT]");
    ui.trigger(window, "acTotal:SUM");
    // This reaches the new total, not the amount clicked before: 601.50 prints as 601.5 while the
    // rows keep two decimals.
    designer.setProperty("Format", "0.0");

    designer.click("Data1");
    ui.trigger(window, "acAdd:groupHeader");
    // The condition is false for invoices 1 and 2 and true for 3, which gives two groups, each
    // headed by the city of its first record.
    designer.setProperty("Group by", "ID > 2");
    designer.drop("Invoices.CITY", "GroupHeader1");
    designer.click("Data1");
    ui.trigger(window, "acAdd:detail");
    designer.setProperty("Data set", "Lines");
    designer.setProperty("Filter", "QUANTITY = 3");
    ui.trigger(window, "acAdd:text");
    // The handler is registered before the action that opens the dialog, because it has to run
    // while the dialog is open.
    ui.expectDialog<ExpressionDialog>([&](ExpressionDialog& dialog) {
        ui.find<QPlainTextEdit>(dialog).setPlainText("[PRODUCT] × [QUANTITY]");
        ui.screenshot(dialog, "report_designer_text");
        ui.click(dialog, "OK");
    });
    ui.trigger(window, "acEdit");
    ui.trigger(window, "ac:bold");
    ui.screenshot(window, "report_designer");

    EXPECT_THAT(printed(), ElementsAre("Invoices", "Варна", "INV-1|100.25", "INV-2|200.50", "София", "INV-3|300.75",
                                       "Преглед × 3", "601.5"));
    EXPECT_TRUE(designer.properties("[PRODUCT] × [QUANTITY]").flag("bold"));
    ui.expectDialog<PreviewWindow>([&](PreviewWindow& preview) { ui.trigger(preview, "acClose"); });
    ui.trigger(window, "acPreview");
}

TEST_F(ReportDesigner, CopiesDeletesAndChangesSeveralObjectsAtOnce)
{
    designer.click("[NUMBER]");
    designer.click("[AMOUNT]", Qt::ShiftModifier);
    designer.setProperty("Size", "12");
    // Both texts take the width of the one selected first, so the amount goes from 30 to 40.
    ui.trigger(window, "acAlign:w");
    EXPECT_EQ(designer.properties("[NUMBER]").number("size"), 12);
    EXPECT_EQ(designer.properties("[AMOUNT]").number("w"), 40);

    ui.trigger(window, "acCut");
    designer.click("Title1");
    ui.trigger(window, "acPaste");
    EXPECT_THAT(printed(), ElementsAre("Invoices|INV-1|100.25"));

    designer.click("Data1");
    // The name clashes with Title1 although the case differs.
    ui.expectError("is in use");
    designer.setProperty("Name", "title1");
    ui.press(window, "Esc");
    window.draft().select({designer.pathOf("Page1")});
    EXPECT_FALSE(ui.isEnabled(window, "acDelete")) << "the last page stays";
}

TEST_F(ReportDesigner, EverythingThatCanBeInsertedStillPrints)
{
    for (const Kind& kind : kinds()) {
        if (kind.role == Role::Band || kind.role == Role::Object)
            ui.trigger(window, "acAdd:" + kind.name);
        if (kind.role == Role::Object)
            ui.trigger(window, "acAdd:when");
    }
    EXPECT_THAT(printed(), testing::Contains("INV-3|300.75"));
    ui.click(window, "Insert");
    ui.click(window, "Structure");
    ui.screenshot(window, "report_designer_objects");

    for (const char* kind : {"style", "dialog", "edit", "dateEdit", "checkBox"})
        ui.trigger(window, QString("acAdd:") + kind);
    ui.screenshot(window, "report_designer_dialog");
    ui.expectMessage("No errors were found.");
    ui.trigger(window, "acCheck");
}

TEST_F(ReportDesigner, ChecksTheScript)
{
    ui.click(window, "Script");
    ui.press(window, "Ctrl+A");
    ui.typeKeys(window, "begin Text1.Visible := False; Oops end.");
    ui.screenshot(window, "report_designer_script");
    // Column 31 counts from one: the 30 characters up to and including the space after "False;"
    // come first.
    ui.expectError("Undeclared identifier: 'Oops' (line 1, column 31)");
    ui.trigger(window, "acCheck");

    ui.press(window, "Ctrl+A");
    ui.typeKeys(window, "begin Text1.Visible := False end.");
    // Text1 is the title's text; once hidden, its band leaves no empty block behind.
    EXPECT_EQ(printed().first(), "INV-1|100.25");
}

} // namespace
} // namespace quenley::report
