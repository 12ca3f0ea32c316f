#pragma once

#include <QKeyEvent>

#include <optional>

namespace quenley {

struct OfficeKey
{
    int character;
    int code; ///< With the modifiers.
};

/// Nothing for the keys that would open the office's own windows, files or help, or that belong to our window.
std::optional<OfficeKey> toOfficeKey(const QKeyEvent& event, bool inDialog);
/// Whether the key only moves the caret or selects.
bool onlyNavigates(const QKeyEvent& event, bool inWorkbook);

int toOfficeModifiers(Qt::KeyboardModifiers modifiers);
int toOfficeButtons(Qt::MouseButtons buttons);

} // namespace quenley
