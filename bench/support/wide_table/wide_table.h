#pragma once

#include "support/database/test_database.h"

namespace quenley::bench {

/// A table SOURCE of twenty mixed columns C0 to C19, and an empty TARGET like it.
class WideTable : public test::TestDatabase
{
public:
    explicit WideTable(int rows);
};

} // namespace quenley::bench
