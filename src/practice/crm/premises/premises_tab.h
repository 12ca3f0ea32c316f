#pragma once

#include "practice/crm/client_lists/client_list_tab.h"
#include "practice/crm/premises/premises_dm.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class TCRMContractorsFrameDetailsOffices : public TCRMContractorsFrameDetailsClientList
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFrameDetailsOffices)

public:
    TCRMContractorsFrameDetailsOffices();

    TCRMContractorsDMOffices FDataModule;
};

/// "Contractor premises": the premises of a client, to look at and change, or to tick some of them.
class TCRMContractorsFormOffices : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFormOffices)

public:
    explicit TCRMContractorsFormOffices(qint64 contractorID);

    /// Shows the window modally with a check box in each row; the premises ticked when it closes with Select.
    QList<qint64> GetOffices();

    TInstance<TCRMContractorsFrameDetailsOffices> FOffices;

protected:
    Layout BuildLayout() override;

private:
    bool FSelecting = false;
    Action acSelect;
    Action acClose;
};

} // namespace quenley
