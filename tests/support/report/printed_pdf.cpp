/*
 * Carries a report from a print command through the template chooser and the preview into a PDF,
 * and returns the text in it.
 */
#include "support/report/printed_pdf.h"

#include "platform/report/preview/preview_window.h"
#include "platform/system/files.h"
#include "services/reports/choose_report_form.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"

namespace quenley::test {

QString PrintedToPdf(UiDriver& ui, QObject& owner, const QString& command, const QString& pdfPath)
{
    // Each handler is set up before the step that opens its dialog: this one before the command,
    // the inner one before the double click.
    ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
        GridDriver list(chooser);
        ui.expectDialog<report::PreviewWindow>([&](report::PreviewWindow& preview) {
            ui.expectFile(pdfPath);
            ui.trigger(preview, "acSavePdf");
            ui.trigger(preview, "acClose");
        });
        list.doubleClick(list->currentRow());
        ui.trigger(chooser, "acClose");
    });
    ui.trigger(owner, command);
    ui.verify();
    return pdfText(readFile(pdfPath)).simplified();
}

} // namespace quenley::test
