/*
 * Lays out HTML as a text document and paints it as a graphic that can be split between lines.
 * setRichText does the layout once, for the width of the item; after that each RichText shares the
 * document and knows only its own top and bottom, so a split needs no new layout. Positions inside
 * the document are in pixels, while the heights exchanged with the outside are in millimetres.
 * htmlOf prepares stored texts of other kinds as HTML.
 */
#include "platform/office/conversion.h"
#include "platform/report/graphics/graphics.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace quenley::report {
namespace {

// The layout keeps a pointer to the device, which is therefore a member and lives as long as the
// document.
class SealedDocument : public QTextDocument
{
public:
    SealedDocument()
    {
        // Point sizes become pixels by this device, whatever the screen is.
        m_device.setDotsPerMeterX(qRound(Graphic::kPixelsPerMillimetre * 1000));
        m_device.setDotsPerMeterY(m_device.dotsPerMeterX());
        documentLayout()->setPaintDevice(&m_device);
        // Design metrics keep the line widths free of hinting, so that lines do not break
        // differently from one output to another.
        setUseDesignMetrics(true);
    }

protected:
    /// Never empty, or the document would go on to look for a file of that name itself.
    QVariant loadResource(int type, const QUrl& name) override
    {
        // A data URL carries its content in itself, so the base class has nothing to fetch.
        if (name.scheme() == "data")
            return QTextDocument::loadResource(type, name);
        QImage nothing(1, 1, QImage::Format_ARGB32);
        nothing.fill(Qt::transparent);
        // An image becomes one transparent pixel, and any other resource, such as a style sheet, a
        // single space.
        return type == ImageResource ? QVariant(nothing) : QVariant(" ");
    }

private:
    QImage m_device{1, 1, QImage::Format_RGB32};
};

/// The stretch of a document between two heights, in pixels.
class RichText : public Graphic
{
public:
    RichText(std::shared_ptr<const QTextDocument> document, const Lettering& base, double top, double bottom)
        : Graphic((bottom - top) / kPixelsPerMillimetre),
          m_document(std::move(document)),
          m_base(base),
          m_top(top),
          m_bottom(bottom)
    {
    }

    void paint(QPainter& painter, const QSizeF& size) const override
    {
        const QRectF shown(QPointF(0, m_top), size);
        QAbstractTextDocumentLayout::PaintContext context;
        // The layout skips lines outside this clip. It is a pixel smaller at the top and the
        // bottom, so a line that merely touches the cut is not drawn with the wrong stretch: for
        // 100 to 150 it covers 101 to 149.
        context.clip = shown.adjusted(0, 1, 0, -1);
        context.palette.setColor(QPalette::Text, m_base.color);
        painter.translate(0, -m_top);
        // Set after the translation, because the rectangle is in the coordinates of the document.
        painter.setClipRect(shown, Qt::IntersectClip);
        m_document->documentLayout()->draw(&painter, context);
    }

    /// The first stretch stands for the whole text.
    std::optional<std::vector<Paragraph>> paragraphs() const override
    {
        std::vector<Paragraph> paragraphs;
        // A stretch with a top other than 0 ends the loop at once and returns an empty list, so
        // the text is not repeated after a split.
        for (QTextBlock block = m_document->begin(); block.isValid() && m_top == 0; block = block.next())
            paragraphs.push_back(paragraphOf(block));
        return paragraphs;
    }

    std::optional<std::pair<Pointer, Pointer>> split(double height) const override
    {
        const double cut = lineStartAbove(m_top + height * kPixelsPerMillimetre);
        // If nothing but the margin would fit above the cut, there is no split. This also keeps a
        // first part from being empty.
        if (cut <= m_top + m_document->documentMargin() + 1)
            return std::nullopt;
        return std::pair{std::make_shared<RichText>(m_document, m_base, m_top, cut),
                         std::make_shared<RichText>(m_document, m_base, cut, m_bottom)};
    }

private:
    // Moves y up to the top of a line that it would cut through. With y at 100, a line from 90 to
    // 110 gives 90, while a line that ends or starts exactly at y leaves it alone.
    double lineStartAbove(double y) const
    {
        for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
            const double blockTop = m_document->documentLayout()->blockBoundingRect(block).top();
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                // Line rectangles are relative to their block, so the top of the block is added to
                // compare them with y.
                const QRectF line = block.layout()->lineAt(i).rect().translated(0, blockTop);
                if (line.top() < y && line.bottom() > y)
                    y = line.top();
            }
        }
        return y;
    }

    Paragraph paragraphOf(const QTextBlock& block) const
    {
        // Keeps only the horizontal bits of the alignment, without the flag for absolute left and
        // right.
        Paragraph paragraph{block.blockFormat().alignment() & ~Qt::AlignAbsolute & Qt::AlignHorizontal_Mask};
        if (const QTextList* list = block.textList()) {
            // Qt numbers its list styles downwards from disc at -1 through circle to square at -3,
            // and the numbered styles lie below that.
            const bool bulleted = list->format().style() >= QTextListFormat::ListSquare;
            paragraph.runs.push_back({bulleted ? "• " : list->itemText(block) + ' ', m_base});
        }
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QTextCharFormat format = part.fragment().charFormat();
            // Fills in from the default font whatever the fragment does not set itself.
            const QFont font = format.font().resolve(m_document->defaultFont());
            const bool coloured = format.hasProperty(QTextFormat::ForegroundBrush);
            // The object replacement character stands for an embedded picture and has no text
            // form; the line separator is a break within the paragraph. A font sized in pixels
            // reports no point size, so it is converted at 96 pixels to 72 points: 16 pixels are
            // 12 points.
            paragraph.runs.push_back(
                {part.fragment().text().remove(QChar::ObjectReplacementCharacter).replace(QChar::LineSeparator, '\n'),
                 {font.family(), font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75, font.bold(),
                  font.italic(), font.underline(), coloured ? format.foreground().color() : m_base.color}});
        }
        return paragraph;
    }

    std::shared_ptr<const QTextDocument> m_document;
    Lettering m_base;
    double m_top;
    double m_bottom;
};

} // namespace

void setRichText(Item& item, const QString& html)
{
    const Look& look = *item.look;
    QFont font = look.typeface.font();
    font.setPointSizeF(look.lettering.size);

    const auto document = std::make_shared<SealedDocument>();
    document->setDefaultFont(font);
    document->setDefaultTextOption(QTextOption(look.horizontal));
    document->setDocumentMargin(look.padding * Graphic::kPixelsPerMillimetre);
    document->setHtml(html);
    // The document margin is the same on all sides. The vertical padding is therefore set on the
    // root frame, and only after setHtml, which builds the content anew.
    QTextFrameFormat margins = document->rootFrame()->frameFormat();
    margins.setTopMargin(look.verticalPadding() * Graphic::kPixelsPerMillimetre);
    margins.setBottomMargin(margins.topMargin());
    document->rootFrame()->setFrameFormat(margins);
    // The width decides where lines break, so it has to be set before the height of the document
    // is read below.
    document->setTextWidth(item.rect.width() * Graphic::kPixelsPerMillimetre);

    item.text = document->toPlainText().remove(QChar::ObjectReplacementCharacter);
    item.graphic = std::make_shared<RichText>(document, look.lettering, 0, document->size().height());
}

QString htmlOf(const QString& stored)
{
    if (stored.startsWith("{\\rtf"))
        return QString::fromUtf8(convertDocument(stored.toUtf8(), OfficeFormat::Rtf, OfficeFormat::Html));
    // Plain text is escaped before its line breaks are replaced, or the inserted break tags would
    // be escaped too.
    return Qt::mightBeRichText(stored) ? stored : stored.toHtmlEscaped().replace('\n', "<br>");
}

} // namespace quenley::report
