#pragma once

#include <QStringList>

#include <vector>

namespace quenley {

/// One box of a title with several levels, in units of columns and levels.
struct TitleCell
{
    QString text;
    int column = 0;
    int columnSpan = 1;
    int level = 0;
    int levelSpan = 1;
    bool isLeaf = true; ///< the title of one column, as opposed to a band above columns

    int lastColumn() const { return column + columnSpan - 1; }
    bool operator==(const TitleCell&) const = default;
};

struct TitleBands
{
    int levels = 1;
    std::vector<TitleCell> cells; ///< column by column, from the top
};

/// Splits titles such as "Turnover|Debit" into levels. Neighbours share a band while its text and
/// all the bands above it are the same, unless one of `breaks` is the index of the second of them.
/// A column's own title reaches down to the last level.
TitleBands titleBands(const QStringList& titles, const QList<int>& breaks = {});

} // namespace quenley
