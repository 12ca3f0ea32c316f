#pragma once

#include "platform/report/preview/preview_window.h"
#include "platform/system/files.h"
#include "services/reports/choose_report_form.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "support/ui/ui_driver.h"

namespace quenley::test {

/// Prints a paper from its window as a user does: Print, the chooser's default report, Save as PDF. The text of the
/// PDF as an independent reader finds it.
inline QString PrintedFromWindow(UiDriver& ui, QWidget& window, const QString& pdfPath)
{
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
    ui.trigger(window, "acPrint");
    ui.verify();
    return pdfText(readFile(pdfPath)).simplified();
}

} // namespace quenley::test
