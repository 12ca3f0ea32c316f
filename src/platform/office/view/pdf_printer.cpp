#include "platform/office/view/pdf_printer.h"

#include "platform/office/view/pdf_document.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/theme.h"

#include <cmath>

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace quenley {

namespace {

constexpr qreal kPointsPerInch = 72;
constexpr qreal kRenderDotsPerInch = 300;

QList<int> pagesToPrint(const QPrinter& printer, int pageCount)
{
    QList<int> pages;
    for (int page = 0; page < pageCount; ++page) {
        if (printer.printRange() != QPrinter::PageRange || printer.pageRanges().contains(page + 1))
            pages << page;
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::ranges::reverse(pages);
    return pages;
}

QRectF centredOnPaper(const QPrinter& printer, const QSizeF& size, qreal margin)
{
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel).adjusted(margin, margin, -margin, -margin);
    QRectF target(QPointF(), size.scaled(size.boundedTo(paper.size()), Qt::KeepAspectRatio));
    target.moveCenter(paper.center());
    return target;
}

/// A print of every page, once and in order, in colour, into a PDF file on the document's own paper is the document
/// itself: drawn through the painter, each page became a picture of itself, and its text could no longer be searched,
/// selected or copied. Grey, or another paper, is drawn as on a printer. Each page is turned to the paper either way.
bool isWholeToFile(const QPrinter& printer, const PdfDocument& document)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty() ||
        printer.printRange() != QPrinter::AllPages || printer.copyCount() != 1 ||
        printer.pageOrder() != QPrinter::FirstPageFirst || printer.colorMode() != QPrinter::Color ||
        document.pageCount() == 0)
        return false;
    constexpr qreal kPointsOff = 2;
    const QSizeF paper = printer.pageLayout().pageSize().size(QPageSize::Point);
    const auto onPaper = [&](const QSizeF& page) {
        return std::abs(page.width() - paper.width()) <= kPointsOff &&
               std::abs(page.height() - paper.height()) <= kPointsOff;
    };
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSizeF size = document.pagePointSize(page);
        if (!onPaper(size) && !onPaper(size.transposed()))
            return false;
    }
    return true;
}

void paintPage(QPainter& painter, const QPrinter& printer, PdfDocument& document, int page)
{
    const QRectF target =
        centredOnPaper(printer, document.pagePointSize(page) * printer.resolution() / kPointsPerInch, 0);
    const QSizeF inches = target.size() / printer.resolution();
    painter.drawImage(target, document.render(page, (inches * kRenderDotsPerInch).toSize()));
}

} // namespace

PdfPrinter::PdfPrinter(QWidget* dialogParent) : m_parent(dialogParent) {}

PdfPrinter::~PdfPrinter() = default;

/// Made late, since finding the printers can take a while.
QPrinter& PdfPrinter::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setFullPage(true);
    }
    return *m_printer;
}

bool PdfPrinter::setUp()
{
    return QPrintDialog(&printer(), m_parent).exec() == QDialog::Accepted;
}

bool PdfPrinter::setUp(const QByteArray& pdf)
{
    if (!m_printer) {
        const std::unique_ptr<PdfDocument> document = openPdf(pdf);
        if (document->pageCount() > 0) {
            const QSizeF page = document->pagePointSize(0);
            printer().setPageSize(QPageSize(page.width() > page.height() ? page.transposed() : page, QPageSize::Point));
        }
    }
    return setUp();
}

void PdfPrinter::print(const QByteArray& pdf)
{
    const WaitCursor wait;
    if (isWholeToFile(printer(), *openPdf(pdf)))
        replaceFile(printer().outputFileName(), pdf);
    else
        paint(pdf);
}

/// The preview paints too, on the printer whatever its output was set to.
void PdfPrinter::paint(const QByteArray& pdf)
{
    const std::unique_ptr<PdfDocument> document = openPdf(pdf);
    const QList<int> pages = pagesToPrint(printer(), document->pageCount());
    if (pages.isEmpty())
        throw Error(tr("There is nothing to print."));
    QPainter painter;
    for (const int page : pages) {
        beginPage(painter, document->pagePointSize(page));
        paintPage(painter, printer(), *document, page);
    }
}

void PdfPrinter::print(const QImage& picture)
{
    QPainter painter;
    beginPage(painter, picture.size());
    const QSizeF actual = QSizeF(picture.size()) * printer().resolution() / picture.logicalDpiX();
    painter.drawImage(centredOnPaper(printer(), actual, printer().resolution() / 2.0), picture);
}

void PdfPrinter::beginPage(QPainter& painter, const QSizeF& content)
{
    printer().setPageOrientation(content.width() > content.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!(painter.isActive() ? printer().newPage() : painter.begin(&printer())))
        throw Error(tr("The printer does not accept the document."));
}

void PdfPrinter::preview(const QByteArray& pdf)
{
    QPrintPreviewDialog dialog(&printer(), m_parent);
    // Its pages are paper, white in a dark palette too.
    for (QPrintPreviewWidget* pages : dialog.findChildren<QPrintPreviewWidget*>())
        pages->setProperty(kPaperProperty, true);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, guarded([&] { paint(pdf); }));
    dialog.exec();
}

} // namespace quenley
