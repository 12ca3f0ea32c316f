#pragma once

#include <QString>

namespace quenley {

/// Newer versions of the program, from the publisher's download server.
class IVelUpdate
{
public:
    virtual ~IVelUpdate() = default;

    /// Shows the window in which the user looks for a newer version and installs it.
    virtual void CheckForUpdate() = 0;
    /// Downloads and starts the installer of a version such as 2.5.4.10, if the server lists one.
    virtual void UpdateVersion(const QString& version) = 0;
};

} // namespace quenley
