#pragma once

#include "util/databases/dialogs/tools_dialog.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

namespace quenley {

/// What the backup tool prints. A verbose tool prints lines faster than anyone reads them: they are shown a tenth of a
/// second's worth at a time, so that the window lays out and paints once for each batch rather than once a line.
class TFDLogResult : public TFDToolsDialog
{
    Q_DECLARE_TR_FUNCTIONS(TFDLogResult)

public:
    /// `helpContext` is the topic of the run that the log follows.
    explicit TFDLogResult(int helpContext);

    void AppendString(const QString& line);
    /// Shows the lines that wait at once.
    void Flush();
    QString Text();

private:
    QPlainTextEdit memLog;
    QStringList FPending;
    QTimer FFlushTimer;
};

} // namespace quenley
