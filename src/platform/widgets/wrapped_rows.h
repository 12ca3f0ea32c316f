#pragma once

class QTreeView;

namespace quenley {

/// Lets the cells of a tree wrap their text onto as many lines as their column's width needs (`wrap`), or keep one
/// line a row and end a long text with an ellipsis. Qt's own word wrap breaks the lines but leaves every row one line
/// high, so that a long name shows cut short; here a row is as high as its widest cell needs at the width its column
/// has, and the rows are measured again when a column's width changes.
void setWrappedRows(QTreeView& view, bool wrap);

} // namespace quenley
