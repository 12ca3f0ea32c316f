#pragma once

#include "support/report/printed_pdf.h"

namespace quenley::test {

/// Prints a paper from its window as a user does: Print, the chooser's default report, Save as PDF. The text of the
/// PDF as an independent reader finds it.
inline QString PrintedFromWindow(UiDriver& ui, QWidget& window, const QString& pdfPath)
{
    return PrintedToPdf(ui, window, "acPrint", pdfPath);
}

} // namespace quenley::test
