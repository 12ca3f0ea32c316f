/*
 * Wraps a Qt PDF document in the PdfDocument interface, reading from a buffer that the object
 * itself holds, and hands it out through one C function.
 */
#include "platform/office/view/pdf_document.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfSelection>

// PDF documents read by Qt PDF. The program opens this plugin when it first opens a PDF document.

namespace quenley {
namespace {

PdfText textOf(const QPdfSelection& selection)
{
    return {selection.text(), selection.bounds()};
}

class QtPdfDocument final : public PdfDocument
{
public:
    explicit QtPdfDocument(const QByteArray& content)
    {
        m_buffer.setData(content);
        m_buffer.open(QIODevice::ReadOnly);
        // The buffer must be open by now. A failed load raises nothing here; PdfView notices it by
        // the page count of 0.
        m_document.load(&m_buffer);
    }

    int pageCount() const override { return m_document.pageCount(); }
    QSizeF pagePointSize(int page) const override { return m_document.pagePointSize(page); }
    QImage render(int page, QSize pixels) override { return m_document.render(page, pixels); }
    PdfText allText(int page) override { return textOf(m_document.getAllText(page)); }

    std::optional<PdfText> textBetween(int page, QPointF from, QPointF to) override
    {
        const QPdfSelection selection = m_document.getSelection(page, from, to);
        return selection.isValid() ? std::optional(textOf(selection)) : std::nullopt;
    }

private:
    // Declared before m_document and so destroyed after it, because the document was given this
    // buffer's address.
    QBuffer m_buffer;
    QPdfDocument m_document;
};

} // namespace
} // namespace quenley

extern "C" {

// C linkage keeps the name plain for a lookup at run time. The caller owns the returned object.
quenley::PdfDocument* quenley_pdf_document(const QByteArray& content)
{
    return new quenley::QtPdfDocument(content);
}
}
