#pragma once

namespace quenley::office {

/// How many pixels wider the office's window of that number has to be for the columns of its lists to show whole.
/// The office lays a list out as wide as the controls around it, whatever the widths it gives the list's columns, and
/// cuts the titles beyond its edge (the bookmarks' "Hidden" shows as "Hidde…"). 0 where they show, where the window
/// is unknown, or where this build of the office lacks the accessors.
int columnsOverflow(unsigned window);

} // namespace quenley::office
