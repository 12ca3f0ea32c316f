/*
 * Makes the graphics for pictures, shapes, check boxes and gradients. Apart from the check box,
 * which can also present itself as text, they are drawings around a lambda that holds copies of
 * all it paints with, so they stay valid when the item or its look changes. The size arrives only
 * at painting, and positions are worked out from it each time. setShape differs from the others in
 * that it changes the item itself, its look included.
 */
#include "platform/report/graphics/drawing.h"
#include "platform/report/graphics/graphics.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace quenley::report {
namespace {

// A line runs through the middle along the longer side, and horizontally in a square. A type that
// is not listed here is drawn as a rectangle.
void drawShape(QPainter& painter, const QString& type, const QRectF& r)
{
    const QPointF centre = r.center();
    if (type == "ellipse")
        painter.drawEllipse(r);
    else if (type == "rounded")
        painter.drawRoundedRect(r, 8, 8);
    else if (type == "triangle")
        painter.drawPolygon(QPolygonF{{centre.x(), r.top()}, r.bottomRight(), r.bottomLeft()});
    else if (type == "diamond")
        painter.drawPolygon(QPolygonF{
            {centre.x(), r.top()}, {r.right(), centre.y()}, {centre.x(), r.bottom()}, {r.left(), centre.y()}});
    else if (type == "line" && r.width() >= r.height())
        painter.drawLine(QLineF(r.left(), centre.y(), r.right(), centre.y()));
    else if (type == "line")
        painter.drawLine(QLineF(centre.x(), r.top(), centre.x(), r.bottom()));
    else
        painter.drawRect(r);
}

class CheckBox : public Graphic
{
public:
    CheckBox(bool checked, double height, const Lettering& lettering)
        : Graphic(height), m_checked(checked), m_lettering(lettering)
    {
    }

    void paint(QPainter& painter, const QSizeF& size) const override
    {
        const double side = std::min(size.width(), size.height()) * 0.58;
        // From here on the box is the unit square, and pen widths and tick points are fractions of
        // its side. In an area of 20 by 30 the side is 11.6 pixels, the box starts at 4.2 and 9.2,
        // and its outline is about 0.8 pixels wide.
        painter.translate((size.width() - side) / 2, (size.height() - side) / 2);
        painter.scale(side, side);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_lettering.color, 0.07));
        painter.drawRect(QRectF(0, 0, 1, 1));
        painter.setPen(QPen(m_lettering.color, 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (m_checked)
            painter.drawPolyline(QPolygonF{{0.22, 0.52}, {0.43, 0.74}, {0.79, 0.27}});
    }

    // Offers the box as one centred character in the item's lettering, for use where text is
    // wanted instead of a painting.
    std::optional<std::vector<Paragraph>> paragraphs() const override
    {
        return std::vector<Paragraph>{{Qt::AlignHCenter, {{m_checked ? "☑" : "☐", m_lettering}}}};
    }

private:
    bool m_checked;
    Lettering m_lettering;
};

} // namespace

Graphic::Pointer makePicture(const QByteArray& file, double height, const Look& look, bool stretch)
{
    QBuffer buffer;
    buffer.setData(file);
    // Checks that the format is readable without decoding the whole picture.
    if (!QImageReader(&buffer).canRead())
        return {};
    // Decoded for each painting, since a long report would not fit in memory with all its pictures.
    return makeDrawing(height, [file, stretch, alignment = look.horizontal](QPainter& painter, const QRectF& area) {
        const QImage image = QImage::fromData(file);
        const QSizeF size = stretch ? area.size() : QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatio);
        const double spare = area.width() - size.width();
        // The picture stays at the top, and only the width left over is shared out. One of 200 by
        // 400 in an area of 100 by 100 becomes 50 by 100, so it starts at 50 if aligned right and
        // at 25 if centred.
        const double left = alignment == Qt::AlignRight ? spare : alignment == Qt::AlignHCenter ? spare / 2 : 0;
        painter.drawImage(QRectF({left, 0}, size), image);
    });
}

void setShape(Item& item, const QString& type)
{
    // A copy, because the item's look is replaced below while its old fill and border are still
    // needed.
    const Look outline = *item.look;
    // Other items may share the look, so the change is made in a new one. Without it the item's
    // own fill and borders would show as a rectangle around the shape.
    const auto bare = std::make_shared<Look>(outline);
    bare->fill = {};
    bare->borders = {};
    item.look = bare;

    const double width = outline.borderWidth * Graphic::kPixelsPerMillimetre;
    // Without a valid colour or a positive width the shape has no outline.
    const QPen pen = outline.borderColor.isValid() && width > 0 ? QPen(outline.borderColor, width) : QPen(Qt::NoPen);
    item.graphic = makeDrawing(item.rect.height(), [=, fill = outline.fill](QPainter& painter, const QRectF& area) {
        painter.setPen(pen);
        painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush());
        // A pen covers half its width on each side of the path, so the shape is drawn that much
        // smaller: a line of 4 pixels moves each edge in by 2.
        drawShape(painter, type, area.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    });
}

Graphic::Pointer makeCheckBox(bool checked, double height, const Look& look)
{
    return std::make_shared<CheckBox>(checked, height, look.lettering);
}

Graphic::Pointer makeGradient(const QString& type, double height, const QColor& from, const QColor& to)
{
    return makeDrawing(height, [=](QPainter& painter, const QRectF& area) {
        // Any type other than vertical and radial runs from left to right.
        QGradient gradient = QLinearGradient(area.topLeft(), type == "vertical" ? area.bottomLeft() : area.topRight());
        // The radius is half the longer side, 100 for an area of 200 by 100. The corners lie
        // outside the circle and take the last colour.
        if (type == "radial")
            gradient = QRadialGradient(area.center(), std::max(area.width(), area.height()) / 2);
        gradient.setStops({{0, from}, {1, to}});
        painter.fillRect(area, gradient);
    });
}

} // namespace quenley::report
