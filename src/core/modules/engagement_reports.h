#pragma once

#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"

#include <QString>

namespace quenley {

/// The window of a report holder. It lets go of its holder as it is destroyed: it calls ReleaseEditForm or
/// ReleaseReportForm, then Unload.
class IReportForm
{
public:
    virtual ~IReportForm() = default;

    /// Shows the window and brings it to the front.
    virtual void ShowIt() = 0;
    virtual void Close() = 0;
};

/// One kind of report data of an engagement (a trial balance, a statement): data of its own that the user edits. Made
/// cheaply by the engagement's report list, it loads on first use, keeps at most one window, and unloads again.
class IAuditReportDataBase
{
public:
    virtual ~IAuditReportDataBase() = default;

    virtual IAuditDataMethod& Method() = 0;
    virtual void Unload() = 0;
    virtual void Load() = 0;
    /// Loads when it is not loaded.
    virtual void CheckLoaded() = 0;
    /// Forgets the window without closing it.
    virtual void ReleaseEditForm() = 0;
    /// The window on the data; one that is open comes to the front.
    virtual void Edit() = 0;
    /// The report chooser over the data.
    virtual void ShowReport() = 0;
    /// Writes its part of the engagement file.
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& settings) = 0;
    virtual void SaveToXML(const QString& fileName) = 0;
};

/// One read-only report of an engagement, or of one of its sections.
class IAuditReportBase
{
public:
    virtual ~IAuditReportBase() = default;

    virtual IAuditDataMethod& Method() = 0;
    /// The section that the report is made for; 0 for the whole engagement.
    virtual qint64 StepID() const = 0;
    /// The report's window; one that is open comes to the front.
    virtual void Show() = 0;
    /// Closes the window, if one is open, and frees the data.
    virtual void Unload() = 0;
    virtual void Load() = 0;
    virtual void CheckLoaded() = 0;
    /// Forgets the window without closing it.
    virtual void ReleaseReportForm() = 0;
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& settings) = 0;
};

} // namespace quenley
