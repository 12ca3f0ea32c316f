#pragma once

#include <QString>

namespace quenley {

/// Where temporary files go. The choice belongs to this computer, not to the database, and is stored at once.
class TTempFolderSettings
{
public:
    static bool UseCustomTempFolder();
    static void SetUseCustomTempFolder(bool use);

    /// Ends in "/" unless it is empty.
    static QString CustomTempFolder();
    /// An empty text leaves the folder as it was.
    static void SetCustomTempFolder(const QString& folder);

    /// The custom folder when one is chosen and in use, else the user's private one. Ends in "/".
    static QString GetTempFolder();
};

/// The folder of the settings, created if that is possible.
QString GetTempFolder();

} // namespace quenley
