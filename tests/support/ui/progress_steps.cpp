/*
 * Flattens a tree of steps into one line by recursion, so that a test can compare order, nesting
 * and images in a single string.
 */
#include "support/ui/progress_steps.h"

#include "util/progress/progress_steps_dialog.h"

#include <QStringList>

namespace quenley::test {

QString stepsOutline(const QTreeWidgetItem& parent)
{
    QStringList steps;
    for (int i = 0; i < parent.childCount(); ++i) {
        const QTreeWidgetItem& step = *parent.child(i);
        steps << QString("%1:%2").arg(step.text(0)).arg(TProgressStepsDialog::ImageOf(step)) +
                     (step.childCount() > 0 ? '(' + stepsOutline(step) + ')' : QString());
    }
    return steps.join(' ');
}

} // namespace quenley::test
