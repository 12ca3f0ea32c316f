#pragma once

#include <QIcon>
#include <QStringList>

#include <functional>

namespace quenley {

enum class Tone;

/// The icon that resources/icons/icons.txt lists under `name`. It is drawn from vectors in the colours
/// of the palette in force when it is painted. An empty name gives no icon; an unknown one also warns.
QIcon icon(const QString& name);

/// The same icon in another colour.
QIcon icon(const QString& name, Tone tone);

/// Draws a square picture `extent` logical pixels a side at `scale` device pixels each, for an icon in `mode`.
using SquareDrawing = std::function<QPixmap(int extent, qreal scale, QIcon::Mode mode)>;

/// A square icon that `draw` paints afresh at each size and scale it is shown, centred where it is painted.
QIcon drawnIcon(SquareDrawing draw);

/// A rounded square filled with `color`.
QIcon colorSwatch(const QColor& color);

/// The icon for a file's type, judged by its name.
QIcon fileIcon(const QString& fileName);

QStringList iconNames();

} // namespace quenley
