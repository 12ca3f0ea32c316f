#pragma once

#include "support/database/test_database.h"

namespace quenley::test {

/// Brings the engagement's copy of its methodology (the rows of the engagement in every table of the copy) from
/// `from` into `to` under the same keys, as the methodology's package brings it to an offline copy. `to` holds the
/// engagement's row and has its installation triggers switched off.
void copyMethodologyCopy(TestDatabase& from, TestDatabase& to, qint64 auditID);

/// What the installation switches off on an offline copy before anything comes in, and on again afterwards.
void switchOfflineTriggers(TestDatabase& copy, bool on);

} // namespace quenley::test
