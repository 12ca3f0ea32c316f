#pragma once

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QString>

#include <memory>
#include <optional>

// A PDF document's pages, to paint and to select text on. They come from the program's plugin of PDF documents,
// which is opened when the first document is, not at the program's start; this header is all that the plugin and the
// program share. Pages count from 0, and their places are in points.

namespace quenley {

struct PdfText
{
    QString text;
    /// Where it stands on its page.
    QList<QPolygonF> bounds;
};

class PdfDocument
{
public:
    virtual ~PdfDocument() = default;

    /// 0 for content that cannot be read.
    virtual int pageCount() const = 0;
    virtual QSizeF pagePointSize(int page) const = 0;
    virtual QImage render(int page, QSize pixels) = 0;
    virtual PdfText allText(int page) = 0;
    /// The text between two places of a page; none where no character lies between them.
    virtual std::optional<PdfText> textBetween(int page, QPointF from, QPointF to) = 0;
};

/// The document of those bytes, through the plugin.
std::unique_ptr<PdfDocument> openPdf(const QByteArray& content);

} // namespace quenley

extern "C" {
/// The plugin's document of those bytes, which it keeps a copy of.
quenley::PdfDocument* quenley_pdf_document(const QByteArray& content);
}
