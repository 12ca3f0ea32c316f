#pragma once

#include "platform/data/sql.h"

#include <QStringList>

namespace quenley {

/// A statement as the server takes it, with "?" for each parameter.
struct ParsedSql
{
    QString text;
    QStringList names;             ///< upper case, each once
    std::vector<int> nameOfMarker; ///< for each "?", its index in `names`
    bool isDefinition = false;
};

/// Finds the `:NAME` parameters. Literals, comments, the body of an EXECUTE BLOCK and the whole of a DDL statement
/// have none.
ParsedSql parseSql(const QString& sql);

/// Leaves literals, comments and unknown macros as they are.
QString expandMacros(const QString& sql, const Macros& macros);

} // namespace quenley
