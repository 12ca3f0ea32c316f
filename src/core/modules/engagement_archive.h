#pragma once

#include <QString>

namespace quenley {

/// One run that writes an engagement file: where it goes, and the list of files that its viewer offers.
class IAuditDataArchiveSettings
{
public:
    virtual ~IAuditDataArchiveSettings() = default;

    /// Ends with "/".
    virtual QString DestFolder() const = 0;
    /// Whether documents get a PDF copy beside them.
    virtual bool SaveFileAsPDF() const = 0;
    /// Registers one file for the viewer. `file` is relative to the folder "items", `fileType` the extension without
    /// its dot.
    virtual void AddFile(const QString& fileID, const QString& code, const QString& name, const QString& kind,
                         const QString& file, const QString& fileType, const QString& description) = 0;
};

} // namespace quenley
