#pragma once

#include "platform/widgets/ribbon/ribbon_item.h"

namespace quenley::ribbon {

/// An arrangement as INI text. Captions are written only where they differ from the built-in ones, so the text
/// serves every language.
QByteArray writeArrangement(const RibbonArrangement& arrangement, const RibbonArrangement& builtIn);

/// Items that no longer exist are dropped; those that did not exist when the text was written take their built-in
/// places. Throws Error when the text is no arrangement.
RibbonArrangement readArrangement(const QByteArray& text, const RibbonArrangement& builtIn,
                                  const RibbonItems& available);

} // namespace quenley::ribbon
