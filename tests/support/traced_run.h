#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace quenley::test {

/// Runs the test that is running now once more, in a program of its own under strace with `options`, and returns
/// what strace saw of it: one system call a line, each descriptor with the path it stands for. strace writes to the
/// file `trace`. The run sees IsTracedRun() and `environment`; the test fails where strace is missing, or the run
/// fails where it `mustPass` (one that strace ends with a signal does not).
QStringList RunThisTestTraced(const QStringList& options, const QString& trace,
                              const QMap<QString, QString>& environment = {}, bool mustPass = true);

/// Whether this program is the run of a test that RunThisTestTraced started.
bool IsTracedRun();

} // namespace quenley::test
