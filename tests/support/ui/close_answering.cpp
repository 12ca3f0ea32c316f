/*
 * Closes the window once per answer, so that "Cancel" followed by another answer tries both on the
 * same window.
 */
#include "support/ui/close_answering.h"

#include <gtest/gtest.h>

namespace quenley::test {

void CloseAnswering(UiDriver& ui, QWidget& window, const QStringList& answers, const std::function<void()>& kept)
{
    if (answers.isEmpty())
        window.close();
    for (const QString& answer : answers) {
        // Must precede close(), during which the question comes up.
        ui.expectMessage("Apply updates?", answer);
        window.close();
        // For other answers, whether the window closed is left to the caller to check.
        if (answer != "Cancel")
            continue;
        if (!window.isVisible()) {
            ADD_FAILURE() << "Cancel closed " << qPrintable(window.windowTitle());
            return;
        }
        if (kept)
            kept();
    }
}

} // namespace quenley::test
