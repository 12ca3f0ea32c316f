#pragma once

#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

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

class Transaction;

/// The findings report, which also carries the engagement's findings and their details to an offline copy and back.
/// Each section is the file `base` followed by its suffix; the return's three steps write in the caller's transaction.
/// The registry's report of the kind implements it beside IAuditReportBase (ReportAs).
class IAuditReportAscertainments
{
public:
    virtual ~IAuditReportAscertainments() = default;
    virtual void ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base) = 0;
    virtual void ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base) = 0;
    virtual void ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base) = 0;
    virtual void ExportOfflineDataToRawFile(Transaction& read, const QString& base) = 0;
    virtual void ExportToRawFile(Transaction& read, const QString& base) = 0;
    virtual void ImportFromRawFile(Transaction& write, const QString& base) = 0;
};

/// The documents reports, which have no window: showing one opens the chooser of its templates.
class IAuditReportAuditDocuments
{
public:
    virtual ~IAuditReportAuditDocuments() = default;
    virtual void ShowReport() = 0;
};

/// The reports on one engagement, in the order in which the engagement file writes those it holds.
enum class TAuditReport {
    TeamQuestions,
    PrevAuditQuestions,
    CustomerQuestions,
    ControllerComents,
    Conclusion,
    Notes,
    Procedures,
    NextAuditNotes,
    CheckedDocuments,
    UnCheckedDocuments,
    CompletedDocuments,
    UncompletedDocuments,
    Ascertainments,
    Errors,
    AuditData,
    AuditDocuments,
    AuditDocumentsExt,
    Tickmarks,
};

/// The engagement's reports, each made for the whole engagement on its first request and kept until Unload. A kind
/// exists once its feature has registered it with RegisterAuditReport.
class IAuditReportItems : public IModule
{
public:
    /// Raises an error for a kind that no feature has registered.
    virtual IAuditReportBase& Report(TAuditReport report) = 0;
    void Show(TAuditReport report) { Report(report).Show(); }
    /// The report of that kind as its own interface; a kind registered with another class is a programming error.
    template <class Interface>
    Interface& ReportAs(TAuditReport report)
    {
        return dynamic_cast<Interface&>(Report(report));
    }
    /// Writes the PDF of every registered report that the engagement file holds, making those not yet made, and
    /// leaves each unloaded afterwards.
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& settings) = 0;
    /// Unloads and forgets every report made, closing their windows; a later request makes a new one.
    virtual void Unload() = 0;
};

/// How a feature makes its report, for the whole engagement (0) or for a section and the sections below it.
using TAuditReportFactory = std::function<std::shared_ptr<IAuditReportBase>(IAuditDataMethod&, qint64 stepID)>;
/// Call from the feature's Register function.
void RegisterAuditReport(TAuditReport report, TAuditReportFactory factory);
bool HasAuditReport(TAuditReport report);
/// Null when none is registered.
const TAuditReportFactory* AuditReportFactory(TAuditReport report);
/// Every registered kind with its factory; what a caller takes it puts back with RestoreAuditReports.
using TAuditReportFactories = std::map<TAuditReport, TAuditReportFactory>;
TAuditReportFactories AuditReports();
void RestoreAuditReports(TAuditReportFactories factories);

/// A report across engagements.
class IAuditsReportBase
{
public:
    virtual ~IAuditsReportBase() = default;
    /// Its window; one that is open comes to the front.
    virtual void Show() = 0;
};

enum class TAuditsReport { AuditsList };

/// Made on its first request and kept while the program runs.
using TAuditsReportFactory = std::function<std::unique_ptr<IAuditsReportBase>()>;
/// Call from the feature's Register function; the main window's command for the report then appears.
void RegisterAuditsReport(TAuditsReport report, TAuditsReportFactory factory);
bool HasAuditsReport(TAuditsReport report);
const TAuditsReportFactory* AuditsReportFactory(TAuditsReport report);

} // namespace quenley
