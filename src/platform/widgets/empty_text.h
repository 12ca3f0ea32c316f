#pragma once

#include <QString>

class QAbstractItemView;

namespace quenley {

/// "No data to display": what a list says in the room of its rows while it has none.
QString noDataText();

/// Lets a list of Qt's own (a `QTreeWidget`, say) say so in muted words while it has no rows, as the product's grid
/// does: `text`, or "No data to display". The words stand in the middle of the rows' room and take no mouse.
void showEmptyText(QAbstractItemView& view, const QString& text = {});

/// The words that the list shows now for having no rows; empty while it has rows, or when it never says so.
QString shownEmptyText(const QAbstractItemView& view);

} // namespace quenley
