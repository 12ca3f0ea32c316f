#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QPalette>

#include <algorithm>

/// The measures and colours that the pieces of a ribbon share. They follow the font and the palette.
namespace quenley::ribbon::look {

constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;
constexpr int kRows = 3;
constexpr int kPadding = 6;
constexpr qreal kRadius = 4;

inline int rowHeight(const QFontMetrics& metrics)
{
    return std::max(24, metrics.height() + 7);
}

inline QColor faded(QColor color, float opacity)
{
    color.setAlphaF(opacity);
    return color;
}

inline QColor line(const QPalette& palette)
{
    return faded(palette.color(QPalette::Active, QPalette::WindowText), 0.14F);
}

inline QColor quietText(const QPalette& palette)
{
    return faded(palette.color(QPalette::Active, QPalette::WindowText), 0.62F);
}

inline QColor accent(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Highlight);
}

} // namespace quenley::ribbon::look
