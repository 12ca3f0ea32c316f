#pragma once

#include "platform/report/document/document.h"

#include <functional>

namespace quenley::report {

/// A graphic that is no more than the way to paint it.
class Drawing : public Graphic
{
public:
    using Paint = std::function<void(QPainter& painter, const QRectF& area)>;

    Drawing(double height, Paint paint) : Graphic(height), m_paint(std::move(paint)) {}

    void paint(QPainter& painter, const QSizeF& size) const override { m_paint(painter, QRectF({}, size)); }

private:
    Paint m_paint;
};

inline Graphic::Pointer makeDrawing(double height, Drawing::Paint paint)
{
    return std::make_shared<Drawing>(height, std::move(paint));
}

/// A font for the texts of a graphic, sized in its pixels.
inline QFont graphicFont(int pixels)
{
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace quenley::report
