/*
 * Draws the parts of a grid cell: fills, lines, texts, icons, check boxes, arrows, pictures and
 * bars. Callers pass left-to-right rectangles, and each is mirrored once, just before it reaches
 * Qt; methods that build on others, as bottomLine does on fill, hand on the unmirrored one. Plain
 * text takes one of two ways: drawText, or a text layout of its own when a word to highlight
 * occurs in what is shown.
 */
#include "platform/grid/view/cell_painter.h"

#include "platform/widgets/theme/theme.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTextLayout>
#include <QWidget>

namespace quenley {
namespace {

/// More than any cell shows in one line; spares measuring a whole memo.
constexpr int kLongestLine = 500;

/// Draws smooth shapes, and leaves the painter as it was.
class Smoothly
{
public:
    explicit Smoothly(QPainter& painter) : m_painter(painter)
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a pen, shapes are only filled; a method that strokes must set its pen after
        // creating this object.
        painter.setPen(Qt::NoPen);
    }
    ~Smoothly() { m_painter.restore(); }
    Q_DISABLE_COPY_MOVE(Smoothly)

private:
    QPainter& m_painter;
};

QList<QTextLayout::FormatRange> highlightRanges(const QString& text, const QStringList& words)
{
    QTextCharFormat marked;
    marked.setBackground(QColor(0xff, 0xdf, 0x6b));
    marked.setForeground(QColor(0x20, 0x20, 0x20));
    QList<QTextLayout::FormatRange> ranges;
    for (const QString& word : words) {
        // The search goes on behind each match, so ranges never overlap: "an" in "Banana" is
        // marked at 1 and 3, "aa" in "aaa" only at 0.
        for (qsizetype at = 0; (at = text.indexOf(word, at, Qt::CaseInsensitive)) >= 0; at += word.size())
            ranges.append({static_cast<int>(at), static_cast<int>(word.size()), marked});
    }
    return ranges;
}

} // namespace

QString wholeLinesWithin(const QString& text, const QFont& font, int width, int height)
{
    // QTextLayout breaks lines at the line separator, not at a newline.
    QTextLayout layout(QString(text).remove(u'\r').replace(u'\n', QChar::LineSeparator), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    int rest = -1;
    qreal bottom = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (!lines.isEmpty() && bottom + line.height() > height) {
            rest = line.textStart();
            break;
        }
        bottom += line.height();
        lines << layout.text().mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    layout.endLayout();
    if (rest < 0)
        return text;
    // The last line that fits says that the text goes on.
    const QFontMetrics metrics(font);
    // The whole rest is appended so that the elision has something to cut. Where both fit the
    // width, as after a short line that a hard break ended, they stand side by side with nothing
    // cut.
    lines.last() = metrics.elidedText(lines.last() + ' ' + layout.text().mid(rest).simplified(), Qt::ElideRight, width);
    return lines.join(u'\n');
}

QRect CellPainter::visual(const QRect& rect) const
{
    // In a right-to-left widget 100 wide, a rectangle at 10 that is 20 wide moves to 70. Mirroring
    // it twice would move it back.
    return QStyle::visualRect(m_widget.layoutDirection(), m_widget.rect(), rect);
}

void CellPainter::clipTo(const QRect& rect) const
{
    // Replaces the painter's clip and leaves it set after the call.
    m_painter.setClipRect(visual(rect));
}

void CellPainter::fill(const QRect& rect, const QColor& color) const
{
    // An invalid colour means that nothing is filled, so a colour that was never set may be
    // passed.
    if (color.isValid() && !rect.isEmpty())
        m_painter.fillRect(visual(rect), color);
}

void CellPainter::roundedFill(const QRect& rect, const QColor& color) const
{
    const Smoothly smoothly(m_painter);
    m_painter.setBrush(color);
    m_painter.drawRoundedRect(visual(rect), 3, 3);
}

void CellPainter::bottomLine(const QRect& rect, const QColor& color) const
{
    // QRect::bottom() is the last row inside: with top 10 and height 20 the line lies at 29, not
    // below the rectangle.
    fill({rect.left(), rect.bottom(), rect.width(), 1}, color);
}

void CellPainter::endLine(const QRect& rect, const QColor& color) const
{
    // The fill mirrors this, so the line stands at the left edge in a right-to-left widget.
    fill({rect.right(), rect.top(), 1, rect.height()}, color);
}

void CellPainter::outline(const QRect& rect, const QColor& color) const
{
    const Smoothly smoothly(m_painter);
    m_painter.setPen(QPen(color, 1));
    // A pen one wide is centred on its path. Half a pixel inwards, a rectangle from 0 that is 10
    // wide is stroked along 0.5 and 9.5, which fills whole pixels inside it.
    m_painter.drawRoundedRect(QRectF(visual(rect)).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

void CellPainter::text(const QRect& rect, const Text& text) const
{
    if (text.text.isEmpty() || rect.width() <= 0)
        return;
    QString shown = text.text;
    if (!text.wrap) {
        // The pair "\r\n" goes first, or it would leave a stray "\r" behind.
        shown = shown.left(kLongestLine).replace("\r\n", " ").replace(u'\n', u' ').replace(u'\t', u' ');
        if (text.elide)
            shown = QFontMetrics(text.font, m_painter.device()).elidedText(shown, Qt::ElideRight, rect.width());
    } else if (text.elide) {
        // A row lower than its text shows the lines that fit whole, not the top half of the next.
        shown = wholeLinesWithin(shown, text.font, rect.width(), rect.height());
    }
    Qt::Alignment alignment = QStyle::visualAlignment(m_widget.layoutDirection(), text.alignment);
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;

    m_painter.setPen(text.color);
    m_painter.setFont(text.font);
    // Tested on the shortened text: a word that was cut away needs no marks.
    if (std::ranges::any_of(text.highlights, [&](auto& word) { return shown.contains(word, Qt::CaseInsensitive); }))
        highlightedText(visual(rect), shown, text, alignment);
    else
        m_painter.drawText(visual(rect), alignment.toInt() | (text.wrap ? Qt::TextWordWrap : Qt::TextSingleLine),
                           shown);
}

// Expects a rectangle that is mirrored already, and an alignment that is resolved for the widget's
// direction.
void CellPainter::highlightedText(const QRect& rect, const QString& shown, const Text& text,
                                  Qt::Alignment alignment) const
{
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(text.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    QTextLayout layout(QString(shown).remove(u'\r').replace(u'\n', QChar::LineSeparator), text.font);
    layout.setTextOption(option);
    layout.setFormats(highlightRanges(layout.text(), text.highlights));

    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        line.setPosition({0, height});
        height += std::ceil(line.height());
    }
    layout.endLayout();

    m_painter.save();
    // Intersected, so that a narrower clip set by clipTo still holds.
    m_painter.setClipRect(rect, Qt::IntersectClip);
    // Text higher than its cell gives a negative offset, (20 - 30) / 2 = -5, and the clip cuts it
    // evenly at top and bottom.
    const qreal top = alignment & Qt::AlignVCenter ? std::ceil((rect.height() - height) / 2) : 0;
    layout.draw(&m_painter, QPointF(rect.left(), rect.top() + top));
    m_painter.restore();
}

void CellPainter::verticalText(const QRect& rect, const Text& text) const
{
    const QRect place = visual(rect);
    m_painter.save();
    m_painter.setPen(text.color);
    m_painter.setFont(text.font);
    // From the bottom left corner, turned by -90 degrees, x runs up the cell and y to the right. A
    // place 20 wide and 100 high is thus written on as one 100 wide and 20 high.
    m_painter.translate(place.bottomLeft());
    m_painter.rotate(-90);
    const QRect turned({}, place.size().transposed());
    // AlignAbsolute keeps the text starting at the bottom in a right-to-left widget too.
    constexpr int flags = Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;
    // Broken between words where the lines fit side by side, else on one line that ends in an ellipsis if it must.
    const QRect wrapped = m_painter.fontMetrics().boundingRect(turned, flags | Qt::TextWordWrap, text.text);
    if (text.wrap && wrapped.width() <= turned.width() && wrapped.height() <= turned.height())
        m_painter.drawText(turned, flags | Qt::TextWordWrap, text.text);
    else
        m_painter.drawText(turned, flags,
                           m_painter.fontMetrics().elidedText(text.text, Qt::ElideRight, place.height()));
    m_painter.restore();
}

void CellPainter::icon(const QRect& rect, const QIcon& icon, bool enabled) const
{
    const QSize size(grid_metrics::kIcon, grid_metrics::kIcon);
    // Aligned left to right, as the rectangle is mirrored already.
    if (!rect.isEmpty())
        icon.paint(&m_painter, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, visual(rect)),
                   Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
}

void CellPainter::checkBox(const QRect& rect, Qt::CheckState state, bool enabled, bool locked) const
{
    QStyleOptionButton option;
    option.initFrom(&m_widget);
    option.rect = visual(rect);
    // Replaces every state flag that initFrom took from the widget, its focus and hover among
    // them, so whether the box is enabled must be set again below.
    option.state = state == Qt::Checked     ? QStyle::State_On
                   : state == Qt::Unchecked ? QStyle::State_Off
                                            : QStyle::State_NoChange;
    option.state.setFlag(QStyle::State_Enabled, enabled && m_widget.isEnabled());
    option.state.setFlag(QStyle::State_ReadOnly, locked);
    m_widget.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &m_painter, &m_widget);
}

QPolygonF CellPainter::arrow(const QRect& rect, Qt::ArrowType direction, double reach, double depth) const
{
    // Every direction other than down and up means forward: right, or left in a right-to-left
    // widget.
    const int forward = m_widget.isRightToLeft() ? 90 : -90;
    const int angle = direction == Qt::DownArrow ? 0 : direction == Qt::UpArrow ? 180 : forward;
    const QPointF centre = QRectF(visual(rect)).center();
    // The points form an arrow that points down around the origin. The rotation applies to them
    // first and the move to the centre second, though the calls read the other way.
    return QTransform::fromTranslate(centre.x(), centre.y())
        .rotate(angle)
        .map(QPolygonF({{-reach, -depth}, {0, depth}, {reach, -depth}}));
}

void CellPainter::chevron(const QRect& rect, Qt::ArrowType direction, const QColor& color) const
{
    const Smoothly smoothly(m_painter);
    // Takes the place of the empty pen that Smoothly set, without which the open line would not
    // show.
    m_painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_painter.drawPolyline(arrow(rect, direction, 3.8, 1.9));
}

void CellPainter::triangle(const QRect& rect, Qt::ArrowType direction, const QColor& color) const
{
    const Smoothly smoothly(m_painter);
    m_painter.setBrush(color);
    m_painter.drawPolygon(arrow(rect, direction, 4, 2.5));
}

void CellPainter::cornerMark(const QRect& cell, const QColor& color, Qt::Corner corner) const
{
    constexpr int kLeg = 5;
    const bool right = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
    const bool bottom = corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
    // The corner is meant for left to right, and visual() moves the box to the other side where
    // needed. In a cell from 0 that is 100 wide, right() is 99 and the box runs from 94 to 99.
    const QRectF box =
        visual({right ? cell.right() - kLeg : cell.left(), bottom ? cell.bottom() - kLeg : cell.top(), kLeg, kLeg});
    // The right angle sits in the corner itself.
    const bool atRight = right != m_widget.isRightToLeft();
    const QPointF tip{atRight ? box.right() : box.left(), bottom ? box.bottom() : box.top()};
    const Smoothly smoothly(m_painter);
    m_painter.setBrush(color);
    m_painter.drawPolygon(
        QPolygonF({tip, {atRight ? box.left() : box.right(), tip.y()}, {tip.x(), bottom ? box.top() : box.bottom()}}));
}

void CellPainter::picture(const QRect& rect, const QByteArray& image) const
{
    // Device pixels, so that the picture stays sharp on a scaled screen. The size is part of the
    // key, as the cached pixmap is already scaled to it.
    const QSize room = rect.size() * m_widget.devicePixelRatio();
    const QString key = QString("grid %1 %2 %3").arg(qHash(image)).arg(room.width()).arg(room.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // Nothing is cached for bytes that do not load, so they are tried again at the next
        // painting.
        if (image.isEmpty() || !pixmap.loadFromData(image))
            return;
        // Shrinks but never enlarges: in a room of 200 by 100, a picture of 400 by 400 becomes 100
        // by 100, and one of 50 by 40 stays as it is.
        pixmap = pixmap.scaled(room.boundedTo(pixmap.size()), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(m_widget.devicePixelRatio());
        QPixmapCache::insert(key, pixmap);
    }
    m_widget.style()->drawItemPixmap(&m_painter, visual(rect), Qt::AlignCenter, pixmap);
}

void CellPainter::progress(const QRect& rect, double percent) const
{
    const QColor surface = themeColor(Tone::Surface);
    roundedFill(rect, mixColors(surface, themeColor(Tone::Text), 0.08));
    // A percentage outside 0 to 100 is held at the nearer end, so the bar never leaves its track.
    // At 30 percent of 80 pixels it is 24 long; at 0.5 percent it rounds to 0 and is left out.
    const int done = qRound(rect.width() * std::clamp(percent, 0.0, 100.0) / 100);
    if (done > 0)
        roundedFill({rect.topLeft(), QSize(done, rect.height())}, mixColors(surface, themeColor(Tone::Accent), 0.4));
}

} // namespace quenley
