#pragma once

#include <QCoreApplication>
#include <QWidget>

namespace quenley {

/// What the main window shows while no window is open in it.
class TEmptyWorkspace : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(TEmptyWorkspace)

public:
    explicit TEmptyWorkspace(const QString& connectionName);
};

} // namespace quenley
