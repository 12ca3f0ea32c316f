#pragma once

#include "platform/report/model/node.h"

namespace quenley::report {

/// What a table needs to know of a field to make a column for it.
struct FieldSummary
{
    QString name;
    QString caption;
    int width = 10; ///< In characters.
    bool isNumber = false;
};

/// The fields to list for a table that names no columns, by the name of its data source.
using FieldCatalog = std::function<QList<FieldSummary>(const QString& source)>;

/// Replaces `table`, `row`, `field`, `memo` and `space`, which make a template quick to write by hand, by the bands and
/// the placed objects that they stand for. See docs/reports.md.
void expandShorthands(Node& report, const FieldCatalog& catalog);

/// A name as an expression must write it: as it is, or in double quotes.
QString quotedName(const QString& name);

} // namespace quenley::report
