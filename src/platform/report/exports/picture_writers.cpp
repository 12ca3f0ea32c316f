/*
 * Turns a laid-out document into a PDF, or into a single PNG, JPEG or SVG picture with its pages
 * stacked downwards. The PDF goes through paintPages, which changes the paper from page to page,
 * while the pictures take their whole size from stackedSize first. The bytes collect in a QBuffer,
 * which is read only once painting or saving has ended.
 */
#include "platform/report/document/painting.h"
#include "platform/report/exports/printing.h"
#include "platform/report/exports/writers.h"
#include "platform/system/error.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QtSvg/QSvgGenerator>

#include <cstring>

namespace quenley::report {
namespace {

constexpr int pictureResolution = 120;
constexpr int tallestPicture = 65'000;

/// Of all pages below each other, in millimetres.
QSizeF stackedSize(const Document& document)
{
    // Widths take the largest and heights add up: pages of 210 x 297 and 297 x 210 give 297 x 507.
    QSizeF size(0, 0);
    for (const Page& page : document.pages)
        size = {std::max(size.width(), page.setup.size.width()), size.height() + page.setup.size.height()};
    return size;
}

QByteArray writePicture(const Document& document, const char* format, int quality)
{
    const QSize size = (stackedSize(document) * pictureResolution / kMillimetresPerInch).toSize();
    // A stack above the limit gets an empty size and hence a null image, so it ends in the same
    // error as an image that could not be allocated.
    QImage whole(size.height() <= tallestPicture ? size : QSize(), QImage::Format_RGB32);
    if (whole.isNull())
        throw Error(QCoreApplication::translate("report::Exports", "The report is too long for one picture."));
    whole.fill(Qt::white);
    whole.setDotsPerMeterX(qRound(pictureResolution * 1000 / kMillimetresPerInch));
    whole.setDotsPerMeterY(whole.dotsPerMeterX());

    // Copied by lines, since a painter does not reach that far down.
    int top = 0;
    for (const Page& page : document.pages) {
        const QImage image = renderPage(page, pictureResolution);
        // A narrower page fills only the left of a line and leaves the rest white. The bound on
        // `top` holds the copy inside `whole` if the rendered pages add up to more lines than the
        // rounded total.
        for (int y = 0; y < image.height() && top < whole.height(); ++y)
            std::memcpy(whole.scanLine(top++), image.constScanLine(y),
                        std::min(image.bytesPerLine(), whole.bytesPerLine()));
    }
    QBuffer file;
    whole.save(&file, format, quality);
    return file.data();
}

} // namespace

QByteArray writePdf(const Document& document)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    // At this resolution the scale in paintPages comes out as 1.
    writer.setResolution(kDotsPerInch);
    writer.setTitle(document.title);
    writer.setCreator(document.author);
    paintPages(document, writer, 1, int(document.pages.size()));
    return file.data();
}

QByteArray writePng(const Document& document)
{
    return writePicture(document, "PNG", -1);
}

QByteArray writeJpeg(const Document& document)
{
    return writePicture(document, "JPEG", 90);
}

QByteArray writeSvg(const Document& document)
{
    const QRectF whole = toDots({{}, stackedSize(document)});
    QBuffer file;
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setResolution(kDotsPerInch);
    generator.setSize(whole.size().toSize());
    generator.setViewBox(whole);
    generator.setTitle(document.title.toHtmlEscaped());
    generator.setDescription(document.author.toHtmlEscaped());

    QPainter painter(&generator);
    painter.fillRect(whole, Qt::white);
    for (const Page& page : document.pages) {
        paintPage(painter, page);
        painter.translate(0, page.setup.size.height() * kDotsPerMillimetre);
    }
    // The generator completes the SVG when the painter ends, so the buffer is read after this.
    painter.end();
    return file.data();
}

} // namespace quenley::report
