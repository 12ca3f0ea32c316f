#pragma once

#include "platform/data/hook.h"
#include "platform/data/sql.h"

namespace quenley {

/// Runs as each statement of this thread is about to run, its transaction begun, with the statement's text: a test
/// makes a fault, such as the server going away, come at a given statement of the program. The program adds none.
Hook<const SqlText&>& beforeEachStatement();

} // namespace quenley
