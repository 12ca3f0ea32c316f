/*
 * Paints a range of pages onto a paged device, for the PDF writer as well as the printer.
 * paintPages sets the paper of each page before the painter begins or the device turns to a new
 * page, because a layout counts from the next page on. print lets the user choose printer and
 * range and then hands over to it.
 */
#include "platform/report/exports/printing.h"

#include "platform/report/document/painting.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"

#include <QCoreApplication>
#include <QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

namespace quenley::report {
namespace {

void usePaper(QPagedPaintDevice& device, const PageSetup& setup)
{
    // A page size is given upright with the orientation beside it: 297 x 210 becomes 210 x 297 in
    // landscape. Full page mode puts the origin at the corner of the paper, since the pages carry
    // their own margins.
    const bool landscape = setup.size.width() > setup.size.height();
    QPageLayout layout(QPageSize(landscape ? setup.size.transposed() : setup.size, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, {});
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

void check(bool succeeded)
{
    if (!succeeded)
        throw Error(QCoreApplication::translate("report::Printing", "The report could not be printed."));
}

} // namespace

void paintPages(const Document& document, QPagedPaintDevice& device, int first, int last)
{
    QPainter painter;
    for (int number = first; number <= last; ++number) {
        const Page& page = document.pages.at(number - 1);
        usePaper(device, page.setup);
        check(number == first ? painter.begin(&device) : device.newPage());
        const double scale = double(device.logicalDpiX()) / kDotsPerInch;
        painter.setTransform(QTransform::fromScale(scale, scale));
        paintPage(painter, page);
    }
    // With `first` above `last` the painter never begins, so end answers false and this throws.
    check(painter.end());
}

void print(const Document& document)
{
    const int count = int(document.pages.size());
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    printer.setFullPage(true);
    // The first page presets the paper for the dialog, so the document must have at least one.
    usePaper(printer, document.pages.front().setup);

    QPrintDialog dialog(&printer, dialogParent());
    dialog.setMinMax(1, count);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const WaitCursor wait;
    // With 5 pages, a range of 3 to 9 prints 3 to 5. Any choice other than a page range prints the
    // whole document.
    const bool ranged = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    paintPages(document, printer, ranged ? std::min(printer.fromPage(), count) : 1,
               ranged ? std::min(printer.toPage(), count) : count);
}

} // namespace quenley::report
