#pragma once

#include "core/modules/engagement.h"
#include "core/modules/engagement_reports.h"

#include <functional>

namespace quenley {

/// The database event that announces a change of one of the employee's engagements or of his place on a team.
inline QString OwnAuditsEvent(qint64 employeeID)
{
    return "AUDITS_OF_" + QString::number(employeeID);
}

/// One of the engagements that the user opened last, as the program names it.
struct TRecentAudit
{
    qint64 AuditID;
    /// Client, period and code.
    QString Caption;
    QString Name;
};

/// The engagement manager: all engagements, and the one on which the user works.
class IAuditDataMethods : public IModule
{
public:
    /// Reads whether the user has engagements and which one is current.
    virtual void Load() = 0;
    /// Stores which one is current.
    virtual void Save() = 0;
    virtual bool HasProjects() const = 0;

    /// Null when there is none.
    virtual IAuditDataMethod* CurrentAudit() = 0;
    /// -1 when there is none.
    virtual qint64 CurrentAuditID() const = 0;
    virtual QString CurrentAuditCaption() = 0;
    virtual void CloseCurrent() = 0;
    /// The handler is called after every change of the current engagement.
    virtual void SetOnChangeAudit(std::function<void(IAuditDataMethod*)> handler) = 0;

    /// Shows the list of all engagements.
    virtual void Show() = 0;
    /// Shows the user's engagements to choose from; raises an error when there are none.
    virtual void ChooseAudit(bool modal) = 0;
    /// All engagements of one client, modally.
    virtual void ShowContractorAudits(qint64 contractorID) = 0;
    /// The user's engagements of one client to choose from, modally; raises an error when the user has none.
    virtual void ContractorAudits(qint64 contractorID) = 0;
    /// The new-engagement dialog for the client.
    virtual void New(qint64 contractorID) = 0;
    virtual void Edit(qint64 auditID) = 0;
    /// Opens the engagement's copy of its methodology for editing.
    virtual void EditAuditMethod(qint64 auditID) = 0;
    /// Each is true when it ran; then the manager has read the engagements again.
    virtual bool CompleteAudit(qint64 auditID) = 0;
    virtual bool UnCompleteAudit(qint64 auditID) = 0;
    virtual bool CopyAudit(qint64 auditID) = 0;
    virtual bool DeleteAudit(qint64 auditID) = 0;

    /// Makes the engagement current and returns it. Raises "You have no permission to perform this action." for one
    /// that the user does not see, and then there is no current engagement.
    virtual IAuditDataMethod& OpenAudit(qint64 auditID) = 0;
    /// Makes it current and opens its window, and puts it first among the recent ones.
    virtual void EditAudit(qint64 auditID) = 0;
    /// The engagements that the user opened last, newest first, as far as the user still sees them and may work on
    /// them: kept with the user's settings, and read afresh from the database at every call.
    virtual QList<TRecentAudit> RecentAudits() = 0;
    /// Closes the open one, and the next request opens the engagement of that ID; -1 for none.
    virtual void SetCurrentAuditID(qint64 auditID) = 0;
    /// Frees the open engagement; it stays current, and the next request opens it afresh.
    virtual void UnloadCurrent() = 0;
    /// Load, then tells the listeners. Callers that change engagements call it where no database event arrives.
    virtual void Refresh() = 0;
    virtual void OpenFirst() = 0;
    virtual bool IsNamespaceRegistered(qint64 namespaceID) const = 0;
    virtual bool IsCurrentTeamleader() = 0;
    virtual bool CanEditCurrentMethod() = 0;
};

/// The engagements' own windows and the commands that create, change, complete, copy and delete them. The
/// engagement manager hands these over when a feature has registered them.
class IAuditDataLifecycle : public IModule
{
public:
    /// The new-engagement dialog, for the client when one is given (else -1).
    virtual bool New(qint64 contractorID) = 0;
    /// The engagement's data. True when it was saved.
    virtual bool Edit(qint64 auditID) = 0;
    virtual void EditAuditMethod(qint64 auditID) = 0;
    virtual bool CompleteAudit(qint64 auditID) = 0;
    virtual bool UnCompleteAudit(qint64 auditID) = 0;
    virtual bool CopyAudit(qint64 auditID) = 0;
    virtual bool DeleteAudit(qint64 auditID) = 0;
    /// All engagements; with a client, only that client's, modally.
    virtual void Show(qint64 contractorID) = 0;
    /// The user's engagements to choose from; with a client, only that client's, modally.
    virtual void ChooseAudit(bool modal, qint64 contractorID) = 0;
};

/// Takes engagements to an offline copy and back.
class IAuditDataMethodsOfflineData : public IModule
{
public:
    /// On an offline copy, installs the engagements that wait there. True when it did and asked for a restart.
    virtual bool CheckDataInit() = 0;
    /// Whether returned data wait to be merged.
    virtual bool CheckForReturningData() = 0;
    virtual void ExportOfflineData() = 0;
    virtual void ImportOfflineData() = 0;
};

/// The reports across all engagements, each made on its first request and kept while the program runs. A report
/// exists once its feature has registered it with RegisterAuditsReport.
class IAuditsReports : public IModule
{
public:
    /// Raises an error for a report that no feature has registered.
    virtual IAuditsReportBase& Report(TAuditsReport report) = 0;
    /// The report as its own interface; a report registered with another class is a programming error.
    template <class Interface>
    Interface& ReportAs(TAuditsReport report)
    {
        return dynamic_cast<Interface&>(Report(report));
    }
    void ShowAuditsList() { Report(TAuditsReport::AuditsList).Show(); }
};

/// The findings register: the findings of every engagement, live and archived, with the commands that change several
/// of them at once.
class IAuditCommonReportsFindings : public IModule
{
public:
    virtual void Show() = 0;
};

} // namespace quenley
