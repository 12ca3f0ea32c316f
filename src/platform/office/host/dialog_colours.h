#pragma once

#include <QVariantMap>

namespace quenley::office {

/// The office draws its own dialogs in colours of its own, a light grey, whatever the program's palette. This makes
/// the office draw every dialog that it opens from now on in the colours given, by the names of the office's style
/// settings ("DialogColor", "FieldTextColor"...) as 0xRRGGBB. The windows open already keep theirs, so that a
/// document's own window is drawn as it was.
void colourDialogs(const QVariantMap& colours);

} // namespace quenley::office
