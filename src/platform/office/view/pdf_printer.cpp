#include "platform/office/view/pdf_printer.h"

#include "platform/system/error.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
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

void paintPage(QPainter& painter, const QPrinter& printer, QPdfDocument& document, int page)
{
    const QSizeF points = document.pagePointSize(page);
    const QRectF paper(QPointF(), printer.paperRect(QPrinter::DevicePixel).size());
    QRectF target(QPointF(), points * printer.resolution() / kPointsPerInch);
    if (target.width() > paper.width() || target.height() > paper.height())
        target.setSize(target.size().scaled(paper.size(), Qt::KeepAspectRatio));
    target.moveCenter(paper.center());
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

void PdfPrinter::print(const QByteArray& pdf)
{
    const WaitCursor wait;
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const QList<int> pages = pagesToPrint(printer(), document.pageCount());
    if (pages.isEmpty())
        throw Error(tr("There is nothing to print."));
    QPainter painter;
    for (const int page : pages) {
        const QSizeF size = document.pagePointSize(page);
        printer().setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (!(painter.isActive() ? printer().newPage() : painter.begin(&printer())))
            throw Error(tr("The printer does not accept the document."));
        paintPage(painter, printer(), document, page);
    }
}

void PdfPrinter::preview(const QByteArray& pdf)
{
    QPrintPreviewDialog dialog(&printer(), m_parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, guarded([&] { print(pdf); }));
    dialog.exec();
}

} // namespace quenley
