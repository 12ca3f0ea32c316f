#pragma once

#include <QByteArray>

namespace quenley {

/// Converts text in the Bulgarian DOS code page MIK to code page 1251. Box-drawing characters become ASCII.
QByteArray MIKToWindows1251(QByteArray text);

} // namespace quenley
