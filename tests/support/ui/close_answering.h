#pragma once

#include "support/ui/ui_driver.h"

#include <functional>

namespace quenley::test {

/// Closes `window` as its frame does and answers its "Apply updates?" with each of `answers` in turn; with none the
/// window must close unasked. After Cancel the window must still be open, and `kept` checks what it holds then.
void CloseAnswering(UiDriver& ui, QWidget& window, const QStringList& answers, const std::function<void()>& kept = {});

} // namespace quenley::test
