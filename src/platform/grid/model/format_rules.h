#pragma once

#include <QColor>
#include <QString>

#include <vector>

namespace quenley {

/// A rule of the user's: the cells of a column, or whole records, whose value in that column passes a condition
/// take a look of their own. The screen, print and files show it alike.
struct GridFormatRule
{
    QString column;    ///< the column whose value is tested
    QString condition; ///< as typed into the filter row: "> 1000", "like Sofia%", "null"
    bool wholeRecord = false;
    QColor background;
    QColor color;
    bool bold = false;
    bool italic = false;

    bool operator==(const GridFormatRule&) const = default;
};

using GridFormatRules = std::vector<GridFormatRule>;

/// As stored with a grid's layout: JSON, colours by name. Unreadable text gives no rules.
QString formatRulesText(const GridFormatRules& rules);
GridFormatRules formatRulesFromText(const QString& text);

} // namespace quenley
