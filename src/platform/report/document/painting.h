#pragma once

#include "platform/report/document/document.h"

#include <QImage>
#include <QPainter>

namespace quenley::report {

inline constexpr QPainter::RenderHints kSmoothPainting =
    QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;

QRectF toDots(const QRectF& millimetres);

/// The painter's unit must be the dot, and its origin the corner of the paper.
void paintPage(QPainter& painter, const Page& page);
/// The origin is the corner of the block.
void paintBlock(QPainter& painter, const Block& block);

QImage renderPage(const Page& page, int dotsPerInch);
/// The pixels of a rendered graphic to each of its own, which makes it sharp enough to print.
inline constexpr int kGraphicScale = 2;
/// The item's graphic alone, as a PNG file.
QByteArray renderGraphic(const Item& item);

} // namespace quenley::report
