#pragma once

#include "core/modules/engagement_elements.h"
#include "platform/data/sql.h"
#include "platform/xml/xml.h"

#include <QString>

#include <functional>
#include <vector>

namespace quenley {

/// The working papers already written in one engagement-file run, with the element written for each, so that a
/// paper listed under two sections is written once.
class IAuditDataSavedItems
{
public:
    virtual ~IAuditDataSavedItems() = default;

    /// Both raise an error for an ID that is not there.
    virtual xml::Element GetItem(qint64 id) const = 0;
    virtual void SetItem(qint64 id, const xml::Element& element) = 0;
    /// Raises an error for an ID that is there already.
    virtual void Add(qint64 id, const xml::Element& element) = 0;
    virtual bool Contains(qint64 id) const = 0;
    virtual void Clear() = 0;
};

/// One run that writes an engagement file: where it goes, and the list of files that its viewer offers.
class IAuditDataArchiveSettings
{
public:
    virtual ~IAuditDataArchiveSettings() = default;

    /// Ends with "/".
    virtual QString DestFolder() const = 0;
    /// Whether documents get a PDF copy beside them.
    virtual bool SaveFileAsPDF() const = 0;
    /// Whether writers turn their XML into HTML pages with the style sheets of the file's templates.
    virtual bool CreateHTMLFiles() const { return false; }
    /// Registers one file for the viewer, in the row of `fileID`; the row is made by its first file and keeps that
    /// file's code, name, kind and description. `file` is relative to the folder "items", `fileType` the extension
    /// without its dot.
    virtual void AddFile(const QString& fileID, const QString& code, const QString& name, const QString& kind,
                         const QString& file, const QString& fileType, const QString& description) = 0;
    /// Records a problem that leaves the engagement file whole, such as a document that could not be converted to
    /// PDF, for the user to read at the end of the run.
    virtual void AddWarning(const QString& /*text*/) {}
};

/// What other features keep of a working paper and write into its documents: its errors, timesheet and findings.
/// Each registers its writer once; a part that no feature has registered is left out.
enum class TItemOutputPart { Errors, Timesheet, Findings };

struct TItemOutputWriter
{
    /// Appends the part's elements to the paper's element (for findings, to its "Info" element).
    std::function<void(IAuditDataItem& item, const xml::Element& node)> WriteXML;
    /// Writes the part's own files into an engagement-file run; may be empty.
    std::function<void(IAuditDataItem& item, IAuditDataArchiveSettings& settings)> SaveArchiveFile = {};
};

void RegisterItemOutputWriter(TItemOutputPart part, TItemOutputWriter writer);
/// Null when no feature has registered the part.
const TItemOutputWriter* ItemOutputWriter(TItemOutputPart part);

/// A statement that each paper runs as the engagement file is written, read instead for the whole engagement by one
/// statement through the same views (`PrefetchedRows`): `Engagement` has the parameter `AUDIT_ID` and gives `Key`
/// among its columns; `Paper` has `Key` and may have `AUDIT_ID`. Without `Engagement`, only a null `Key`, which finds
/// no rows, is answered without a statement. Without a `Key`, `Paper` itself, which then has only `AUDIT_ID`, is read
/// once for the run. Each feature registers its own; the same `Paper` twice is one.
struct TArchiveReading
{
    SqlText Paper;
    SqlText Engagement = {};
    QString Key = QStringLiteral("ITEM_ID");
};

void RegisterArchiveReading(TArchiveReading reading);
const std::vector<TArchiveReading>& ArchiveReadings();

} // namespace quenley
