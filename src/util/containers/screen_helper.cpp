/*
 * Keeps one cursor for the whole program, with a stack of earlier ones for nested work.
 * SetCursorIfChanged alone talks to Qt and keeps at most one override in force.
 */
#include "util/containers/screen_helper.h"

#include <QCursor>
#include <QGuiApplication>
#include <QList>

namespace quenley {

namespace {

/// The arrow stands for "no override": each widget then shows its own cursor.
Qt::CursorShape currentCursor = Qt::ArrowCursor;
QList<Qt::CursorShape> previousCursors;

} // namespace

void TScreenHelper::PushCursor(Qt::CursorShape cursor)
{
    // Saved even if the cursor stays the same, so that each push has an entry to pop.
    previousCursors << currentCursor;
    SetCursorIfChanged(cursor);
}

void TScreenHelper::PopCursor()
{
    if (!previousCursors.isEmpty())
        SetCursorIfChanged(previousCursors.takeLast());
}

void TScreenHelper::SetCursorIfChanged(Qt::CursorShape cursor)
{
    if (cursor == currentCursor)
        return;
    // Qt stacks overrides; the old one goes first, or it would come back at the next restore.
    if (currentCursor != Qt::ArrowCursor)
        QGuiApplication::restoreOverrideCursor();
    if (cursor != Qt::ArrowCursor)
        QGuiApplication::setOverrideCursor(cursor);
    currentCursor = cursor;
}

void TScreenHelper::ResetCursor()
{
    SetCursorIfChanged(Qt::ArrowCursor);
}

} // namespace quenley
