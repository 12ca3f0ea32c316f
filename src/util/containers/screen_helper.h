#pragma once

#include <Qt>

namespace quenley {

/// The mouse cursor of the whole program. To show the hourglass during some work, declare a WaitCursor instead.
struct TScreenHelper
{
    /// Shows a cursor until the matching PopCursor. More pops than pushes are harmless.
    static void PushCursor(Qt::CursorShape cursor);
    static void PopCursor();

    /// These two leave the stack as it is.
    static void SetCursorIfChanged(Qt::CursorShape cursor);
    static void ResetCursor();
};

} // namespace quenley
