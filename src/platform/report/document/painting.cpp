/*
 * Paints laid-out blocks, measured in millimetres, through a QPainter whose unit is the dot.
 * Pages, single blocks and page images go through one item painter, which walks the items in three
 * passes: fills, contents, borders. Between items it keeps a batch of border lines that share a
 * pen, and draws them when the pen changes or the passes end. Graphics are painted in their own
 * pixel units under a temporary scale; exporting one as PNG uses that routine directly and skips
 * the passes.
 */
#include "platform/report/document/painting.h"

#include <QBuffer>
#include <QPainter>

namespace quenley::report {
namespace {

// The painter's origin must already be at the item's corner. The height painted is the smaller of
// the rectangle's and the graphic's own. The scaling stays in force afterwards, so a caller that
// goes on painting has to save and restore the painter around this call.
void paintGraphic(QPainter& painter, const Item& item, double scale)
{
    const QSizeF size(item.rect.width(), std::min(item.rect.height(), item.graphic->height()));
    painter.scale(scale, scale);
    item.graphic->paint(painter, size * Graphic::kPixelsPerMillimetre);
}

/// Remembers the pen and the font, because setting them again is most of the cost of a PDF page.
class ItemPainter
{
public:
    explicit ItemPainter(QPainter& painter) : m_painter(painter) {}

    /// Fills go first and lines last, so that an item does not cover the line of the one above it.
    void paint(std::span<const Block> blocks, bool atTheirPositions)
    {
        for (const auto layer : {&ItemPainter::paintFill, &ItemPainter::paintContent, &ItemPainter::paintBorders}) {
            for (const Block& block : blocks) {
                // With a zero origin a lone block is drawn from its own corner, wherever it stands
                // on its page.
                m_origin = atTheirPositions ? block.position : QPointF();
                for (const Item& item : block.items)
                    (this->*layer)(item);
            }
        }
        // The last pass only collects lines, so without this call the final batch would never be
        // drawn.
        flushLines();
    }

private:
    // Item rectangles are relative to their block, so the origin is added while both are still in
    // millimetres.
    QRectF placed(const QRectF& rect) const { return toDots(rect.translated(m_origin)); }

    void paintFill(const Item& item)
    {
        if (!item.look->fill.isValid())
            return;
        // Smoothed edges would leave a seam between the cells of a row.
        const bool wasSmooth = m_painter.testRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.fillRect(placed(item.rect), item.look->fill);
        m_painter.setRenderHint(QPainter::Antialiasing, wasSmooth);
    }

    void paintContent(const Item& item)
    {
        if (item.graphic) {
            m_painter.save();
            m_painter.translate(placed(item.rect).topLeft());
            // The factor is the number of dots to one pixel of the graphic, so its millimetres
            // come out as dots once paintGraphic has multiplied by pixels per millimetre.
            paintGraphic(m_painter, item, kDotsPerMillimetre / Graphic::kPixelsPerMillimetre);
            m_painter.restore();
        } else if (!item.text.isEmpty()) {
            // Set before save(), so that restore() does not take the font and pen back and the
            // next item with the same lettering can reuse them.
            useLettering(*item.look);
            const QRectF room = placed(item.textRect());
            if (!item.look->readsUpwards)
                return paintLines(item, room);
            m_painter.save();
            m_painter.translate(room.bottomLeft());
            // From the bottom left corner, the x axis now runs up the page and the y axis to the
            // right. The room therefore swaps its sides: 20 wide by 50 high becomes 50 by 20.
            m_painter.rotate(-90);
            paintLines(item, QRectF({}, room.size().transposed()));
            m_painter.restore();
        }
    }

    void useLettering(const Look& look)
    {
        if (m_painter.font() != look.typeface.font())
            m_painter.setFont(look.typeface.font());
        if (m_painter.pen().color() != look.lettering.color)
            m_painter.setPen(look.lettering.color);
    }

    void paintLines(const Item& item, const QRectF& room)
    {
        const Look& look = *item.look;
        const double lineHeight = look.typeface.lineHeight() * kDotsPerMillimetre;
        const QList<QStringView> lines = item.lines();
        // The 0.1 forgives rounding: room for 2.95 lines shows 3, room for 2.85 shows 2. The first
        // line is shown however low the room is.
        const qsizetype shown = std::clamp<qsizetype>(room.height() / lineHeight + 0.1, 1, lines.size());
        double baseline = room.top() + look.typeface.ascent() * kDotsPerMillimetre +
                          offset(look.vertical, room.height() - shown * lineHeight);
        for (QStringView line : std::span(lines).first(shown)) {
            // The lines are views into item.text, so the character behind a line tells what ended
            // it. This has to be read before the trailing spaces are chopped, which moves the end.
            // The last line of a paragraph has no soft break behind it and is not stretched.
            const bool wrapped = line.end() != item.text.cend() && *line.end() == kSoftBreak;
            while (line.endsWith(' '))
                line.chop(1);
            const double spare = room.width() - look.typeface.widthOf(line) * kDotsPerMillimetre;
            if (look.horizontal == Qt::AlignJustify && wrapped)
                paintJustified(look, line, {room.left(), baseline}, spare);
            else
                m_painter.drawText(QPointF(room.left() + offset(look.horizontal, spare), baseline), line.toString());
            baseline += lineHeight;
        }
    }

    static double offset(Qt::Alignment alignment, double spare)
    {
        // AlignCenter holds both the horizontal and the vertical flag, so one test serves both
        // axes. With 10 to spare the offset is 10 for right or bottom, 5 for centre, and 0 for the
        // rest, justified text included.
        return alignment & (Qt::AlignRight | Qt::AlignBottom) ? spare : alignment & Qt::AlignCenter ? spare / 2 : 0;
    }

    void paintJustified(const Look& look, QStringView line, QPointF start, double spare)
    {
        const QList<QStringView> words = line.split(' ');
        // Three words with 30 dots to spare have two gaps, each 15 wider than a space. The lower
        // bound of 1 avoids dividing by zero for a single word.
        const double gap =
            look.typeface.widthOf(u" ") * kDotsPerMillimetre + spare / std::max<qsizetype>(words.size() - 1, 1);
        for (const QStringView word : words) {
            m_painter.drawText(start, word.toString());
            start.rx() += look.typeface.widthOf(word) * kDotsPerMillimetre + gap;
        }
    }

    void paintBorders(const Item& item)
    {
        const Look& look = *item.look;
        if (!look.borders)
            return;
        // The batch has to be drawn while the members still hold its own colour and width.
        if (look.borderColor != m_lineColor || look.borderWidth != m_lineWidth)
            flushLines();
        m_lineColor = look.borderColor;
        m_lineWidth = look.borderWidth;
        for (const QLineF& line : look.borderLines(placed(item.rect)))
            addLine(line);
    }

    /// The lines under the cells of a row become one.
    void addLine(const QLineF& line)
    {
        // Only the latest line can be extended, by a horizontal one that starts less than a dot
        // from its end: 0 to 100 and 100.4 to 200 become 0 to 200. The old y is kept, so the
        // joined line stays exactly level and can be extended again.
        const bool continues = !m_lines.isEmpty() && line.dy() == 0 && m_lines.last().dy() == 0 &&
                               (m_lines.last().p2() - line.p1()).manhattanLength() < 1;
        if (continues)
            m_lines.last().setP2({line.x2(), m_lines.last().y2()});
        else
            m_lines << line;
    }

    void flushLines()
    {
        if (m_lines.isEmpty())
            return;
        m_painter.setPen(QPen(m_lineColor, m_lineWidth * kDotsPerMillimetre));
        m_painter.drawLines(std::exchange(m_lines, {}));
    }

    QPainter& m_painter;
    QPointF m_origin;
    QList<QLineF> m_lines;
    QColor m_lineColor;
    double m_lineWidth = 0;
};

QImage blankImage(const QSizeF& millimetres, int dotsPerInch, const QColor& background)
{
    // 210 mm at 96 dots per inch is 793.7, rounded to 794 pixels. At least one pixel is kept each
    // way, because an empty image cannot be painted on.
    QImage image((millimetres * dotsPerInch / kMillimetresPerInch).toSize().expandedTo({1, 1}),
                 background.alpha() < 255 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(background);
    return image;
}

} // namespace

QRectF toDots(const QRectF& millimetres)
{
    return {millimetres.topLeft() * kDotsPerMillimetre, millimetres.size() * kDotsPerMillimetre};
}

void paintPage(QPainter& painter, const Page& page)
{
    ItemPainter(painter).paint(page.blocks, true);
}

void paintBlock(QPainter& painter, const Block& block)
{
    ItemPainter(painter).paint({&block, 1}, false);
}

QImage renderPage(const Page& page, int dotsPerInch)
{
    QImage image = blankImage(page.setup.size, dotsPerInch, Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(kSmoothPainting);
    // One dot is 96 / 720 = 0.133 pixels at 96 dots per inch; in whole numbers the division would
    // give 0.
    painter.scale(double(dotsPerInch) / kDotsPerInch, double(dotsPerInch) / kDotsPerInch);
    paintPage(painter, page);
    painter.end();
    return image;
}

QByteArray renderGraphic(const Item& item)
{
    // The item must have a graphic. At a scale of 2 an item 25.4 mm wide gives 192 pixels,
    // matching the scale handed to paintGraphic below.
    QImage image = blankImage({item.rect.width(), item.graphic->height()}, 96 * kGraphicScale, Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(kSmoothPainting);
    paintGraphic(painter, item, kGraphicScale);
    painter.end();

    QBuffer file;
    image.save(&file, "PNG");
    return file.data();
}

} // namespace quenley::report
