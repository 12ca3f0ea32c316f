#pragma once

#include "platform/grid/data_grid.h"
#include "ui/templates/data/db_form.h"

#include <optional>

namespace quenley {

/// "All engagements": the clients, the chosen client's engagements with their details and team, and the commands that
/// create, change, complete, copy and delete them. The engagement manager runs every command, with its own questions
/// and checks; the window offers each by the rules that the database applies, and only lists and reloads. Opened for
/// one client, it shows that client alone, modally.
class TAuditDataMethodsAllAudits : public TTemplateDBForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsAllAudits)

public:
    static constexpr bool MultipleInstances = false;

    DataSet& fbdsContractors = AddDataSet();
    DataSet& fbdsAudits = AddDataSet();
    DataSet& fbdsTeam = AddDataSet();

    DataGrid grContractors{"grContractors"};
    DataGrid grAudits{"grAudits"};
    DataGrid grTeam{"grTeam"};

protected:
    /// A client ID of -1 lists every client.
    explicit TAuditDataMethodsAllAudits(qint64 contractorID);

    Layout BuildLayout() override;
    void AfterConstruction() override;
    /// Whatever is read afresh is asked afresh.
    void BeforeOpenDatasets() override { FMayDelete.reset(); }

private:
    /// At the current engagement, or else at the first client that has engagements, rather than at a client with none.
    void OpenWhereTheUserWorks();
    bool HasAudit() const { return !fbdsAudits.isEmpty(); }
    bool Completed() const { return !fbdsAudits["AUDIT_FINISHED"].isNull(); }
    bool HasMethod() const { return fbdsAudits["AUDIT_HAS_METHOD"].toInt() == 1; }
    qint64 AuditID() const { return fbdsAudits["AUDIT_ID"].toId(); }
    /// The server's answers for the selected engagement: whether the user may complete, copy or delete it, unlock it,
    /// and read every paper of it, which a copy carries along.
    bool MayAct() const;
    /// Complete and Delete, which a member denied the whole engagement may not run.
    bool MayChange() const;
    /// Delete: as MayChange, and the server's answer whether the deletion would take work signed off for the user,
    /// asked for the selected engagement once it is selected.
    bool MayDelete();
    bool MayReadAll() const { return fbdsAudits["CAN_READ_ALL"].toInt() == 1; }
    bool MayComplete() const;
    bool MayUnlock() const;
    /// After New and Edit: the same engagement and team member again.
    void ReloadKeepingSelection();
    /// After Delete, Copy, Complete and Unlock: everything read again, at the same client and engagement.
    void ReopenKeepingSelection();
    /// Where no database event arrives, the manager is told.
    void AfterCommand();
    void SelectAudit();

    qint64 FContractorID;
    /// The engagement that MayDelete last asked about, and the answer.
    std::optional<std::pair<qint64, bool>> FMayDelete;

    Action acNewAudit;
    Action acEditAudit;
    Action acDeleteAudit;
    Action acCopyAudit;
    Action acCompleteAudit;
    Action acUncompleteAudit;
    Action acSelectAudit;
    Action acClose;
};

} // namespace quenley
