#pragma once

#include "engagement/lifecycle/new_audit_dm.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

/// The engagement's data: "New engagement" for a client, or "Edit engagement". Save commits everything the dialog
/// wrote, Cancel takes all of it back.
class TAuditDataMethodsNewAuditForm : public TTemplatePDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsNewAuditForm)

public:
    TAuditDataMethodsNewAuditDM DM;

    DataGrid grTeam{"grTeam"};
    DataGrid grPremises{"grPremises"};
    DataGrid grProducts{"grProducts"};
    DataGrid grStages{"grStages"};

protected:
    TAuditDataMethodsNewAuditForm(qint64 auditID, qint64 contractorID, bool isNew);

    Layout BuildLayout() override;

private:
    Layout GeneralPage();
    Layout TeamPage();
    Layout ContractPage();
    Layout PreviousPage();
    void TeamAction(const QString& question, void (TAuditDataMethodsNewAuditDM::*change)());
    void AddPremises();
    void AddProductsForOffices();
    bool IsRoleRow(const Row& row) const;

    Action acTeamMembersAddAll{
        this, "acTeamMembersAddAll", tr("Add all"), "add",
        [this] { TeamAction(tr("Add all employees to the team?"), &TAuditDataMethodsNewAuditDM::TeamMembersAddAll); }};
    Action acTeamMembersAddAllAvailable{this, "acTeamMembersAddAllAvailable", tr("Add all available"), "add-child",
                                        [this] {
                                            TeamAction(tr("Add all available employees to the team?"),
                                                       &TAuditDataMethodsNewAuditDM::TeamMembersAddAllAvailable);
                                        }};
    Action acTeamMembersClearAll{this, "acTeamMembersClearAll", tr("Remove all"), "remove", [this] {
                                     TeamAction(tr("Remove all employees from the team?"),
                                                &TAuditDataMethodsNewAuditDM::TeamMembersClearAll);
                                 }};
    Action acTeamMembersRemoveAllReleased{this, "acTeamMembersRemoveAllReleased", tr("Remove all released"), "clear",
                                          [this] {
                                              TeamAction(tr("Remove all released employees from the team?"),
                                                         &TAuditDataMethodsNewAuditDM::TeamMembersRemoveAllReleased);
                                          }};
    Action acAddPremises;
    Action acAddProductsForOffices;
};

} // namespace quenley
