#pragma once

#include "app/sample/sample_rows.h"
#include "support/database/test_database.h"

namespace quenley::test {

/// Inserts through one of the views that the windows write to, and returns the new row's `key` column.
Value insertRow(TestDatabase& db, const QString& view, const Record& values, const QString& key);

} // namespace quenley::test
