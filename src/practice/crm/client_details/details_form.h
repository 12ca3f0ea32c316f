#pragma once

#include "core/modules/contractor_actions.h"
#include "practice/crm/client_details/details_dm.h"
#include "ui/templates/data/contractor_tab.h"
#include "ui/templates/data/load_save_form.h"

#include <QPointer>

namespace quenley {

struct TComposedEmail;

/// Everything about one client, read-only, with the tabs that the modules register and the user switches on.
class TCRMContractorsFormDetails : public TVelTemplatePDBFormRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFormDetails)

public:
    explicit TCRMContractorsFormDetails(qint64 contractorID);

    void LoadData() override;

    /// Creates the tabs that are switched on and removes those that are not.
    void UpdateDetails();
    /// Stores the message in the queue, linked to the client, with its attachments; all of it or none.
    qint64 AddToQueue(const TComposedEmail& email);

    /// The tabs on show, by class name.
    std::map<QString, QPointer<TCRMContractorsFrameDetailsTemplate>> DetailFrames;

    TCRMContractorsDMContractors FDM;
    Action acActions;
    Action acEdit;
    Action acSendEmail;
    Action acDetails;
    Action acRefresh;
    Action acLayout;
    Action acShowRegMap;
    Action acShowMap;
    /// One for each tab offered, named "acDetail" and the tab's class name.
    std::vector<std::unique_ptr<Action>> DetailActions;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void DoCreate() override;

private:
    Layout AddressPage(const QString& title, const QString& prefix, Action& showMap, Layout above);
    void ShowActions();
    void Edit();
    void SendEmail();

    const qint64 FContractorID;
    TCRMContractorActionsPopupMenu FActionsMenu{CRMContractorActions()};
    bool FInUpdate = false;
};

/// Opens the details window of the client; several clients may have one each.
void ShowContractorDetails(qint64 contractorID);

} // namespace quenley
