#pragma once

#include "core/modules/engagement_manager.h"
#include "engagement/model/audit_data_method.h"

#include <QTimer>

#include <map>

namespace quenley {

/// The engagement manager: the user's current engagement, kept per employee in the database from one run to the
/// next and opened on demand; the namespaces of the database; and whether the user sees any engagement at all.
class TAuditDataMethods : public IAuditDataMethods
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethods)

public:
    TAuditDataMethods();
    ~TAuditDataMethods() override;

    void Load() override;
    void Save() override;
    bool HasProjects() const override { return FHasProjects; }

    IAuditDataMethod* CurrentAudit() override;
    qint64 CurrentAuditID() const override { return FCurrentAuditID; }
    QString CurrentAuditCaption() override;
    void CloseCurrent() override;
    void SetOnChangeAudit(std::function<void(IAuditDataMethod*)> handler) override;

    void Show() override;
    void ChooseAudit(bool modal) override;
    void ShowContractorAudits(qint64 contractorID) override;
    void ContractorAudits(qint64 contractorID) override;
    void New(qint64 contractorID) override;
    void Edit(qint64 auditID) override;
    void EditAuditMethod(qint64 auditID) override;
    bool CompleteAudit(qint64 auditID) override;
    bool UnCompleteAudit(qint64 auditID) override;
    bool CopyAudit(qint64 auditID) override;
    bool DeleteAudit(qint64 auditID) override;

    IAuditDataMethod& OpenAudit(qint64 auditID) override;
    void EditAudit(qint64 auditID) override;
    QList<TRecentAudit> RecentAudits() override;
    void SetCurrentAuditID(qint64 auditID) override;
    void UnloadCurrent() override;
    void Refresh() override;
    void OpenFirst() override;
    bool IsNamespaceRegistered(qint64 namespaceID) const override { return FNamespaces.contains(namespaceID); }
    bool IsCurrentTeamleader() override;
    bool CanEditCurrentMethod() override;

    const std::map<qint64, QString>& NamespaceList() const { return FNamespaces; }

private:
    void DoChangeAudit();
    /// Puts the engagement first among the recent ones and drops those that the user no longer sees.
    void RememberOpened(qint64 auditID);
    void ReadNamespacesAndCount(Transaction& read);
    IAuditDataLifecycle& Lifecycle();
    bool RefreshingAfter(bool ran);
    /// Listens for the announcements of the current user's engagements, again when the user has changed.
    void ListenToOwnAudits();

    std::unique_ptr<TAuditDataMethod> FCurrentAudit;
    qint64 FCurrentAuditID = -1;
    std::function<void(IAuditDataMethod*)> FOnChangeAudit;
    std::map<qint64, QString> FNamespaces;
    bool FHasProjects = false;
    /// Gathers the announcements of a burst of engagement changes into one refresh.
    QTimer FEventRefresh;
    int FEvents = -1;
    qint64 FEventsEmployee = -1;
};

/// Registers the engagement manager, which brings the main window's engagement commands.
void RegisterEngagementModel();

} // namespace quenley
