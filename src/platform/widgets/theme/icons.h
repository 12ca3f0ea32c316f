#pragma once

#include <QIcon>
#include <QStringList>

namespace quenley {

enum class Tone;

/// The icon that resources/icons/icons.txt lists under `name`. It is drawn from vectors in the colours
/// of the palette in force when it is painted. An empty name gives no icon; an unknown one also warns.
QIcon icon(const QString& name);

/// The same icon in another colour.
QIcon icon(const QString& name, Tone tone);

/// A rounded square filled with `color`.
QIcon colorSwatch(const QColor& color);

/// The icon for a file's type, judged by its name.
QIcon fileIcon(const QString& fileName);

QStringList iconNames();

} // namespace quenley
