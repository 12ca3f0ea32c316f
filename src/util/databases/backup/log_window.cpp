#include "util/databases/backup/log_window.h"

#include <QFontDatabase>

namespace quenley {

TFDLogResult::TFDLogResult() : TFDToolsDialog(tr("Log"), 0)
{
    memLog.setObjectName("memLog");
    memLog.setReadOnly(true);
    memLog.setLineWrapMode(QPlainTextEdit::NoWrap);
    memLog.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Build(Column{memLog, Buttons{Button{acClose}.primary()}}, {110, 26});
}

} // namespace quenley
