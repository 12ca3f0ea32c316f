#pragma once

#include "platform/data/data_set.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace quenley {

/// A record's panel below its row, which the user opens and closes with the expander at the start of the row, with +
/// and -, or with a double click where that does nothing else:
///
///     Grid{"dgPapers", DM.Papers}.detail({.text = [](const Row& row) { return row["ITEM_DESC"].toString(); }})
///     Grid{"dgControls", DM.Controls}.detail({.make = [](const Row& row) { return makeTestsOf(row["ACTION_ID"]); }})
///
/// Only an open panel of a record in sight is built, and it is dropped when it closes or the rows are read again, so
/// that a widget is always bound to the record it stands under. Sorting and filtering move a panel with its record. A
/// tree has no panels.
struct GridDetail
{
    /// Which records have a panel. Without it, those whose text is not blank, or every record for a widget.
    std::function<bool(const Row&)> has;
    /// A read-only text, as high as its lines, up to `lines`; it scrolls beyond.
    std::function<QString(const Row&)> text;
    /// Or a widget bound to the record; the grid owns it.
    std::function<std::unique_ptr<QWidget>(const Row&)> make;
    /// The most lines of a text; the height of a widget, in rows of the grid.
    int lines = 6;

    explicit operator bool() const { return text || make; }
};

} // namespace quenley
