#pragma once

#include "platform/grid/grid_column.h"
#include "platform/grid/grid_options.h"

#include <QCoreApplication>

namespace quenley {

/// The condition that the user typed into one cell of the filter row.
///
///     smith                  the text contains it; a number or a date equals it
///     >= 100 and < 200       also =, <>, >, <=; "and" binds closer than "or"
///     like a%b_   ~a%        also "not like" and "!~"
///     in ('a'; 'b'; null)    also "not in"
///     null   not null        an empty cell, or any other
///
/// Quotes keep blanks and key words in a value. Case never matters. A column with a text of its own,
/// such as a lookup, is compared by that text.
class ColumnFilter
{
    Q_DECLARE_TR_FUNCTIONS(ColumnFilter)

public:
    /// Throws Error for an expression that makes no sense for the column.
    ColumnFilter(const GridColumn& column, const QString& expression);

    bool accepts(RowId id) const;

    /// The expression that lets exactly these texts through; an empty text stands for empty cells.
    static QString oneOf(const QStringList& texts);
    /// One of those texts as it stands in the expression.
    static QString quoted(QString text);

private:
    using Test = std::function<bool(RowId)>;

    Test parseTerm(const QString& term) const;
    Test contains(const QString& operand) const;
    Test comparison(const QString& operand, bool (*holds)(std::partial_ordering)) const;
    Test like(const QString& pattern) const;
    Test among(const QString& list) const;
    bool comparesText() const;
    std::optional<Value> parseOperand(const QString& operand) const;

    const GridColumn* m_column;
    std::vector<std::vector<Test>> m_alternatives;
};

bool matchesText(QStringView text, QStringView wanted, TextMatch match,
                 Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive);

} // namespace quenley
