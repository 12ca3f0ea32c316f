#pragma once

#include "platform/report/model/shorthands.h"

namespace quenley::report {

/// The bands of a page, with every `table` replaced by its header, group, data and footer bands. Their contents are
/// still rows.
QList<Node> expandTables(const Node& report, const QList<Node>& bands, const FieldCatalog& catalog);

/// The width of a cell in a row: millimetres ("20"), shares of what the millimetres of all cells leave ("2*"), or both
/// ("20+2*"). A cell that says nothing takes one share.
struct CellWidth
{
    double millimetres = 0;
    double shares = 0;

    static CellWidth of(const Node& report, const Node& cell);
    CellWidth& operator+=(const CellWidth& other);
    QString toString() const;
};

/// Puts a style before those that the node names, so that these win.
void prependStyle(Node& node, const QString& style);

} // namespace quenley::report
