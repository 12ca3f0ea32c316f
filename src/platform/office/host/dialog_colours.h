#pragma once

#include <QVariantMap>

namespace quenley::office {

/// The office draws its own dialogs in colours of its own, a light grey, whatever the program's palette. This makes
/// the office draw its dialogs in the colours given, by the names of the office's style settings ("DialogColor",
/// "FieldTextColor"...) as 0xRRGGBB, and with "DarkIcons" true in the dark twin of its icon theme: those that it
/// opens from now on and those open now. A document's own window is drawn as it was.
void colourDialogs(const QVariantMap& colours);

} // namespace quenley::office
