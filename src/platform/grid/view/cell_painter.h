#pragma once

#include "platform/grid/view/grid_geometry.h"

class QPainter;
class QWidget;

namespace quenley {

/// A text wrapped at `width` as its lines fit `height`: those that fit whole, the last of them ending in an ellipsis
/// where more follows; at least one line.
QString wholeLinesWithin(const QString& text, const QFont& font, int width, int height);

/// Draws the small things that cells are made of. It takes left-to-right rectangles and mirrors them
/// for a widget that is laid out the other way.
class CellPainter
{
public:
    struct Text
    {
        QString text;
        QFont font;
        QColor color;
        Qt::Alignment alignment = Qt::AlignLeft;
        bool wrap = false;
        bool elide = true;
        QStringList highlights = {};
    };

    CellPainter(QPainter& painter, const QWidget& widget) : m_painter(painter), m_widget(widget) {}

    QPainter& painter() const { return m_painter; }
    QRect visual(const QRect& rect) const;

    void clipTo(const QRect& rect) const;
    void fill(const QRect& rect, const QColor& color) const;
    void roundedFill(const QRect& rect, const QColor& color) const;
    void bottomLine(const QRect& rect, const QColor& color) const;
    void endLine(const QRect& rect, const QColor& color) const;
    void outline(const QRect& rect, const QColor& color) const;

    /// Centred vertically, unless the alignment says otherwise.
    void text(const QRect& rect, const Text& text) const;
    void verticalText(const QRect& rect, const Text& text) const;
    void icon(const QRect& rect, const QIcon& icon, bool enabled = true) const;
    /// A locked one is drawn as a form's check box that cannot be changed.
    void checkBox(const QRect& rect, Qt::CheckState state, bool enabled = true, bool locked = false) const;
    void chevron(const QRect& rect, Qt::ArrowType direction, const QColor& color) const;
    void triangle(const QRect& rect, Qt::ArrowType direction, const QColor& color) const;
    void cornerMark(const QRect& cell, const QColor& color, Qt::Corner corner = Qt::TopRightCorner) const;
    void picture(const QRect& rect, const QByteArray& image) const;
    void progress(const QRect& rect, double percent) const;

private:
    void highlightedText(const QRect& rect, const QString& shown, const Text& text, Qt::Alignment alignment) const;
    QPolygonF arrow(const QRect& rect, Qt::ArrowType direction, double reach, double depth) const;

    QPainter& m_painter;
    const QWidget& m_widget;
};

} // namespace quenley
