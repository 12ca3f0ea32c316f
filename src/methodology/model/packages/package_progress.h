#pragma once

#include "platform/widgets/busy.h"
#include "util/progress/progress_dialog.h"

#include <QElapsedTimer>

namespace quenley {

/// Counts the items of an export or an import. Its window appears only once the work has taken a while.
class TPackageProgress
{
public:
    TPackageProgress(const QString& text, int count);

    void Step();

private:
    WaitCursor FWait;
    TryProgressDialog FDialog;
    QElapsedTimer FSinceShown;
    int FDone = 0;
};

} // namespace quenley
