#pragma once

#include "support/ui/ui_driver.h"

namespace quenley::test {

/// Prints as a user does: the command opens the report chooser, whose default report goes to the preview and from
/// there to a PDF file. Returns the text of the PDF as an independent reader finds it, on one line.
QString PrintedToPdf(UiDriver& ui, QObject& owner, const QString& command, const QString& pdfPath);

} // namespace quenley::test
