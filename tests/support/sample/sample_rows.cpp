#include "support/sample/sample_rows.h"

namespace quenley::test {

Value insertRow(TestDatabase& db, const QString& view, const Record& values, const QString& key)
{
    SampleDatabase sample(db.admin());
    return quenley::insertRow(sample, view, values, key);
}

} // namespace quenley::test
