#pragma once

#include <QString>

// Where things are kept. Folders are returned without a trailing "/" and are not created, unless stated otherwise.

namespace quenley {

/// The roots under which programs keep their files.
enum class StandardFolder {
    UserConfig,     ///< Follows the user from machine to machine: $XDG_CONFIG_HOME.
    UserData,       ///< The user's larger files on this machine: $XDG_DATA_HOME.
    AllUsersConfig, ///< Shared by everybody on this machine: the first of $XDG_CONFIG_DIRS.
};

QString standardFolder(StandardFolder root);

/// Quenley's own folder under a root: <root>/Morvell/Quenley.
QString productFolder(StandardFolder root);

/// A folder under the system's temporary folder that only this user can enter. It exists on return.
/// Throws when somebody else has taken its name.
QString privateTempFolder();

/// The folder of the running executable.
QString programFolder();

/// The path of a shipped file or folder, such as "help/9100.html", in the build tree or in the installation.
/// For a resource that does not exist, the path it would have.
QString resourcePath(const QString& relativePath);

/// The path of a companion program: beside the running executable, or else on the search path. Empty when missing.
QString findProgram(const QString& name);

} // namespace quenley
