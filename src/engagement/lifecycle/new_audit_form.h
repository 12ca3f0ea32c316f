#pragma once

#include "engagement/files/attachments_frame.h"
#include "engagement/lifecycle/new_audit_dm.h"
#include "platform/grid/data_grid.h"

#include "ui/templates/data/load_save_form.h"
#include <QCheckBox>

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
    DataGrid grWorkflows{"grWorkflows"};
    /// While ticked, the auditee structure is that of the entity's assessment and is not chosen by hand.
    QCheckBox chUseStructureFromPlan;

    /// The engagement's own files, in the dialog's transaction; none for a new engagement.
    TAuditDataAttachmentsTemplateDM* Attachments() const { return FAttachments.get(); }

protected:
    TAuditDataMethodsNewAuditForm(qint64 auditID, qint64 contractorID, bool isNew);

    Layout BuildLayout() override;
    /// The contract's grids, whose captions an administrator may rename for everyone.
    TGridList GetGridList() override;
    void DoLoadData() override;
    void UnloadData() override;

private:
    Layout GeneralPage();
    Layout TeamPage();
    Layout ContractPage();
    Layout PreviousPage();
    Layout AdvancedPage();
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
    /// An administrator arranges the dialog and names its contract's lists for everyone.
    Action acLayoutDesign;

    std::unique_ptr<TAuditDataAttachmentsTemplateDM> FAttachments;
    TAuditDataAttachmentsFrameTemplate* frAttachments = nullptr;
};

} // namespace quenley
