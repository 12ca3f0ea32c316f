#pragma once

#include "util/databases/dialogs/tools_dialog.h"

#include <QPlainTextEdit>

namespace quenley {

/// What the backup tool prints.
class TFDLogResult : public TFDToolsDialog
{
    Q_DECLARE_TR_FUNCTIONS(TFDLogResult)

public:
    TFDLogResult();

    void AppendString(const QString& line) { memLog.appendPlainText(line); }
    QString Text() const { return memLog.toPlainText(); }

private:
    QPlainTextEdit memLog;
};

} // namespace quenley
