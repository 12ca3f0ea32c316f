/*
 * Turns PDF bytes into a document the caller owns, through a plugin's function.
 */
#include "platform/office/view/pdf_document.h"

#include "platform/system/on_demand_library.h"

namespace quenley {

std::unique_ptr<PdfDocument> openPdf(const QByteArray& content)
{
    // Static, so later calls reuse this object.
    static OnDemandLibrary plugin(pluginPath("pdf"));
    return std::unique_ptr<PdfDocument>(QUENLEY_ON_DEMAND(plugin, quenley_pdf_document)(content));
}

} // namespace quenley
