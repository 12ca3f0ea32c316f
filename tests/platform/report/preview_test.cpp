#include "platform/report/preview/page_view.h"
#include "platform/report/preview/preview_window.h"
#include "platform/system/files.h"
#include "support/office/office_samples.h"
#include "support/report/sample_ledger.h"
#include "support/ui/ui_driver.h"

#include <QTemporaryDir>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

namespace quenley::report {
namespace {

class ReportPreview : public testing::Test
{
protected:
    ReportPreview() { ui.show(window); }

    test::UiDriver ui;
    test::SampleLedger ledger{200};
    const Document document = prepare(test::houseTemplate(R"(<page>
        <table source='Invoices' caption='Invoices'>
          <group by='CITY' total='Subtotal'/>
          <column caption='Number' field='NUMBER'/><column caption='Amount' field='AMOUNT' style='money' total='sum'/>
        </table></page>)"),
                                      ledger.environment());
    PreviewWindow window{document};
    QTemporaryDir folder;
};

TEST_F(ReportPreview, LeafsZoomsAndFinds)
{
    EXPECT_FALSE(ui.isEnabled(window, "acPreviousPage"));
    ui.trigger(window, "acLastPage");
    EXPECT_EQ(ui.text(window, "Page"), "4 of 4");
    ui.trigger(window, "acPreviousPage");
    ui.trigger(window, "acZoomIn");
    EXPECT_EQ(ui.text(window, "Zoom"), "125 %");
    EXPECT_EQ(window.view().currentPage(), 3);
    ui.trigger(window, "acWholePage");
    EXPECT_LT(window.view().zoom(), 1);
    ui.trigger(window, "acPageWidth");

    ui.type(window, "Search", "inv-6");
    ui.trigger(window, "acFindNext");
    EXPECT_EQ(window.view().currentPage(), 1) << "the search goes round at the end";
    ui.trigger(window, "acFindNext");
    EXPECT_EQ(window.view().currentPage(), 2);
    ui.screenshot(window, "report_preview");

    ui.type(window, "Search", "nowhere");
    ui.expectMessage("\"nowhere\" was not found.");
    ui.trigger(window, "acFindNext");
}

TEST_F(ReportPreview, ExportsAndPrintsTheChosenPages)
{
    ui.expectFile(folder.filePath("list"));
    ui.trigger(window, "acExport:csv");
    EXPECT_TRUE(readFile(folder.filePath("list.csv")).contains("INV-200;20,050.00"));

    ui.expectDialog<QPrintDialog>([&](QPrintDialog& dialog) {
        dialog.printer()->setOutputFileName(folder.filePath("printed.pdf"));
        dialog.printer()->setPrintRange(QPrinter::PageRange);
        dialog.printer()->setFromTo(2, 2);
        dialog.QDialog::done(QDialog::Accepted);
    });
    ui.trigger(window, "acPrint");
    const QString printed = test::pdfText(readFile(folder.filePath("printed.pdf")));
    EXPECT_TRUE(printed.contains("INV-60") && !printed.contains("INV-20") && !printed.contains("INV-150"));
}

} // namespace
} // namespace quenley::report
