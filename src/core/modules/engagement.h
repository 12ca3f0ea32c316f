#pragma once

#include "core/modules/audit_app.h"
#include "core/modules/engagement_elements.h"
#include "core/types/audit_types.h"

#include <QString>

class QWidget;

#include <functional>
#include <map>
#include <memory>
#include <typeindex>

namespace quenley {

class IAuditDataMethod;

/// The objects that other features keep for one engagement, each made on its first request.
class TEngagementParts
{
public:
    using TFactory = std::function<std::unique_ptr<IModule>(IAuditDataMethod&)>;

    static void Register(std::type_index type, TFactory factory);
    static bool Has(std::type_index type);

    /// Raises an error when no feature has registered the type.
    IModule& Get(std::type_index type, IAuditDataMethod& engagement);
    void Release() { FParts.clear(); }

private:
    std::map<std::type_index, std::unique_ptr<IModule>> FParts;
};

/// An open engagement.
class IAuditDataMethod : public IModule
{
public:
    virtual TEngagementKind EngagementKind() = 0;
    virtual bool IsProject() = 0;
    virtual bool Completed() = 0;
    virtual bool CanEditMethod() = 0;

    /// Shows the working papers, in the layout that the user prefers or in the one named.
    virtual void Edit() = 0;
    virtual void EditAsTreeList() = 0;
    virtual void EditAsTree() = 0;
    virtual void EditAsGrid() = 0;

    virtual void EditOrganisation() = 0;
    virtual void EditContractor() = 0;
    virtual void PrintCommonTemplates() = 0;

    /// Shows the search window.
    virtual void SearchItems() = 0;
    /// Opens the working paper that matches, if there is one, as a double click would.
    virtual void OpenItemMatching(const QString& criteria) = 0;

    virtual qint64 AuditID() = 0;
    /// -1 for a planned engagement, which has no copy of a methodology yet.
    virtual qint64 RootStepID() = 0;
    bool IsPlanned() { return RootStepID() < 0; }
    virtual QString Caption() = 0;
    virtual QString Code() = 0;
    virtual QString Name() = 0;
    virtual int Period() = 0;
    virtual qint64 ContractorID() = 0;
    virtual QString ContractorName() = 0;
    /// The client's e-mail address, as read with the engagement.
    virtual QString ContractorEmail() = 0;

    /// The current user's place in the team.
    virtual bool IsTeamLeader() = 0;
    virtual bool IsManager() = 0;
    virtual bool IsPartner() = 0;
    virtual bool IsSmallTeam() = 0;
    bool HasManagementRights() { return IsTeamLeader() || IsManager() || IsPartner(); }

    /// Raises "The audit is completed" when it is.
    virtual void CheckEditCompleted() = 0;
    /// The activation rules are switched off: what they hide counts as active and visible.
    virtual bool DisabledActivators() = 0;

    /// Made on first use; raises "No method is attached" for a planned engagement.
    virtual IAuditDataStep& RootStep() = 0;
    /// A working paper by its ID, made for the caller; null when the engagement has none of that ID.
    virtual std::unique_ptr<IAuditDataItem> GetItem(qint64 itemID) = 0;
    /// Drops the loaded sections and papers.
    virtual void Unload() = 0;

    template <class Interface>
    Interface& Part()
    {
        return static_cast<Interface&>(FParts.Get(typeid(Interface), *this));
    }

protected:
    /// To be called first in the destructor, while the parts can still use the engagement.
    void ReleaseParts() { FParts.Release(); }

private:
    TEngagementParts FParts;
};

/// The implementation is constructed from the engagement.
template <class Interface, std::derived_from<Interface> Implementation>
void RegisterEngagementPart()
{
    TEngagementParts::Register(typeid(Interface),
                               [](IAuditDataMethod& owner) { return std::make_unique<Implementation>(owner); });
}

/// The window of an open engagement in each layout (the values of TMethodEditType), registered by the feature that
/// shows it. The window belongs to the application; the engagement closes it before it is freed.
using TEngagementWindowFactory = std::function<QWidget*(IAuditDataMethod&)>;
void RegisterEngagementWindow(int layout, TEngagementWindowFactory factory);
bool HasEngagementWindow(int layout);
/// Raises an error when no feature has registered the layout.
QWidget* CreateEngagementWindow(int layout, IAuditDataMethod& engagement);

template <class Interface>
bool HasEngagementPart()
{
    return TEngagementParts::Has(typeid(Interface));
}

} // namespace quenley
