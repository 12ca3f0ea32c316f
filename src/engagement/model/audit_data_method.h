#pragma once

#include "engagement/model/audit_data_step.h"
#include "ui/settings/app_properties.h"
#include "util/listeners/gui_updater.h"

#include <QPointer>
#include <QWidget>

namespace quenley {

/// How the program names an engagement where the user's caption format is not at hand: client, period and code.
QString AuditCaption(const QString& client, int period, const QString& code);

/// One opened engagement: its header as the current user sees it, the user's place in the team, its window and its
/// tree. Only the engagement manager makes and frees it. It follows its own row and its client through database
/// events, and tells the manager's listeners.
class TAuditDataMethod : public IAuditDataMethod, public IScriptObject, public IVelGUIUpdaterHost
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethod)

public:
    /// Raises "You have no permission to perform this action." for an engagement that the user does not see.
    /// `onChanged` is called after the header was read again on an event.
    TAuditDataMethod(qint64 auditID, std::function<void(IAuditDataMethod*)> onChanged);
    ~TAuditDataMethod() override;

    TEngagementKind EngagementKind() override { return FEngagementKind; }
    bool IsProject() override { return FIsProject; }
    bool Completed() override { return FCompleted; }
    bool CanEditMethod() override;

    void Edit() override;
    void EditAsTreeList() override { EditAs(metTreeList); }
    void EditAsTree() override { EditAs(metTreeOnly); }
    void EditAsGrid() override { EditAs(metGrid); }
    void EditOrganisation() override;
    void EditContractor() override;
    void PrintCommonTemplates() override;
    void SearchItems() override;
    void OpenItemMatching(const QString& criteria) override;

    qint64 AuditID() override { return FAuditID; }
    qint64 RootStepID() override { return FRootStepID; }
    QString Caption() override { return FCaption; }
    QString Code() override { return FCode; }
    QString Name() override { return FName; }
    QString Note() const { return FNote; }
    QString MethodName() const { return FMethodName; }
    int Period() override { return FPeriod; }
    qint64 ContractorID() override { return FContractorID; }
    QString ContractorName() override { return FContractorName; }
    QString ContractorEmail() override { return FContractorEmail; }
    qint64 NameSpaceID() const { return FNameSpaceID; }
    TAuditType AuditType() const { return FAuditType; }
    TAuditAccountingType AuditAccountingType() const { return FAuditAccountingType; }
    bool AuditAccountingUseControlTB() const { return FAuditAccountingUseControlTB; }
    bool DisabledStatementAutoCalculation() const { return FDisabledStatementAutoCalculation; }

    bool IsTeamLeader() override { return FIsTeamLeader; }
    bool IsManager() override { return FIsManager; }
    bool IsPartner() override { return FIsPartner; }
    bool IsSmallTeam() override { return FIsSmallTeam; }

    void CheckEditCompleted() override;
    bool DisabledActivators() override { return FDisabledActivators; }

    IAuditDataStep& RootStep() override { return LoadRootStep(); }
    TAuditDataStep& LoadRootStep();
    /// A new object for the section, read at once; the caller owns it.
    std::unique_ptr<TAuditDataStep> GetStep(qint64 stepID);
    std::unique_ptr<IAuditDataItem> GetItem(qint64 itemID) override;
    /// The first paper with that identifier: in the engagement's namespace first (among those without one when it has
    /// none), then among all, or at once among all with `skipNamespace`. Null when none has it; the caller owns it.
    std::unique_ptr<IAuditDataItem> GetItemByUID(qint64 uid, bool skipNamespace);
    /// The paper or section with that identifier in the namespace of that ID: 0 for those without one, -1 for the
    /// engagement's own; a namespace given that has none falls back on the engagement's own. -1 when none has it.
    qint64 FindItemID(qint64 uid, qint64 namespaceID);
    qint64 FindStepID(qint64 uid, qint64 namespaceID);
    /// The same by the namespace's name, compared exactly; a name that has none falls back on those without one.
    qint64 FindItemIDNS(qint64 uid, const QString& namespaceName);
    qint64 FindStepIDNS(qint64 uid, const QString& namespaceName);

    void Unload() override;
    /// Reads the header and the options again; the root section and the namespace stay.
    void UpdateData();

    /// The open window, if any.
    QWidget* EditForm() const { return FEditForm; }
    /// The layout of the open window; -1 while none is open.
    int EditLayout() const { return FEditForm ? int(FEditLayout) : -1; }
    /// The windows of this engagement that refresh when another user changed its header or its client.
    TVelGUIUpdater& GUIUpdater() override;

private:
    void Read(const Query& row);
    void ReadOptions(Transaction& transaction);
    void EditAs(TMethodEditType layout);
    void CloseEditForm();
    void OnEvent();
    void Listen();
    QString MakeCaption();

    qint64 FAuditID;
    qint64 FRootStepID = -1;
    qint64 FNameSpaceID = 0;
    QString FCode, FName, FNote, FMethodName, FCaption, FContractorName, FContractorEmail;
    qint64 FContractorID = -1;
    int FPeriod = 0;
    TAuditType FAuditType = atInitial;
    TAuditAccountingType FAuditAccountingType = aatTB6Cols;
    bool FAuditAccountingUseControlTB = true;
    TEngagementKind FEngagementKind = ekAudit;
    bool FIsProject = false, FCompleted = false, FCanEditMethod = false;
    bool FIsTeamLeader = false, FIsManager = false, FIsPartner = false, FIsSmallTeam = false;
    bool FDisabledActivators = false, FDisabledStatementAutoCalculation = false;
    std::unique_ptr<TAuditDataStep> FRootStep;
    QPointer<QWidget> FEditForm;
    TMethodEditType FEditLayout = metTreeList;
    std::function<void(IAuditDataMethod*)> FOnChanged;
    std::unique_ptr<TVelGUIUpdater> FGUIUpdater;
    int FEvents = -1;
    qint64 FEventsContractorID = -1;
};

} // namespace quenley
