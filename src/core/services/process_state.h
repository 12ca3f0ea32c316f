#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace quenley {

/// The main window, once it exists.
inline QPointer<QWidget> VelMainForm;

/// The program starts again after it has stopped.
inline bool RestartRequested = false;

/// The database chosen at logon is an offline copy.
inline bool OfflineDatabase = false;

/// The version that the database check has read; empty before the check.
inline QString DatabaseVersion;

/// The database check or an update is running, so the user's settings must not be touched.
inline bool DatabaseCheckRunning = false;

} // namespace quenley
