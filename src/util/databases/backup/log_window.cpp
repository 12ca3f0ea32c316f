/*
 * Gathers log lines in memory and moves them to a read-only view in batches, when a timer fires or
 * the text is asked for.
 */
#include "util/databases/backup/log_window.h"

#include <QFontDatabase>

namespace quenley {

namespace {

constexpr int kBatchMs = 100;

} // namespace

TFDLogResult::TFDLogResult(int helpContext) : TFDToolsDialog(tr("Log"), helpContext)
{
    memLog.setObjectName("memLog");
    memLog.setReadOnly(true);
    memLog.setLineWrapMode(QPlainTextEdit::NoWrap);
    memLog.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FFlushTimer.setSingleShot(true);
    FFlushTimer.setInterval(kBatchMs);
    QObject::connect(&FFlushTimer, &QTimer::timeout, this, [this] { Flush(); });
    Build(Column{memLog, Buttons{Button{acClose}.primary()}}, {110, 26});
}

void TFDLogResult::AppendString(const QString& line)
{
    FPending << line;
    // A running timer is not restarted, or steady output would keep postponing the flush: lines at
    // 0 and 60 ms both appear at about 100 ms.
    if (!FFlushTimer.isActive())
        FFlushTimer.start();
}

void TFDLogResult::Flush()
{
    FFlushTimer.stop();
    if (FPending.isEmpty())
        return;
    memLog.appendPlainText(FPending.join(u'\n'));
    FPending.clear();
}

QString TFDLogResult::Text()
{
    // Without this, lines still waiting for the timer would be missing.
    Flush();
    return memLog.toPlainText();
}

} // namespace quenley
