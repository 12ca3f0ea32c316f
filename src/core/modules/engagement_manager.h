#pragma once

#include "core/modules/engagement.h"

#include <functional>

namespace quenley {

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
    virtual void Edit(qint64 auditID) = 0;
    /// Opens the engagement's copy of its methodology for editing.
    virtual void EditAuditMethod(qint64 auditID) = 0;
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

/// The reports across all engagements.
class IAuditsReports : public IModule
{
public:
    virtual void ShowAuditsList() = 0;
    virtual void ShowFindings() = 0;
};

} // namespace quenley
