#pragma once

#include "platform/widgets/actions/action.h"
#include "ui/templates/data/db_form.h"

namespace quenley {

class IAuditDataItem;

/// "Findings and recommendations": one finding of a working paper with its details, written through the server's
/// procedures in the window's transaction as each is posted, and committed by Save; Cancel leaves nothing of them.
/// A detail needs its finding stored first, so a new one posts the finding before it starts. The server draws the
/// keys and stamps who identified the finding.
class TAuditDataAscertainmentsEditForm : public TTemplateDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAscertainmentsEditForm)

public:
    /// An ID below 1 is a new finding. Read-only shows it, and offers Close alone.
    TAuditDataAscertainmentsEditForm(IAuditDataItem& item, qint64 findingID, bool readOnly);

    /// The finding last posted; -1 before.
    qint64 LastID() const { return FLastID; }
    /// The contact persons of every client, in place of the engagement's client's.
    bool ResponsibleFromAllClients() const { return FAllClients; }
    void SetResponsibleFromAllClients(bool all);

    DataSet& qryProcesses = AddDataSet();
    DataSet& qrySubsidiaries = AddDataSet();
    DataSet& qryStructure = AddDataSet();
    DataSet& qryPersons = AddDataSet();
    DataSet& qryFinding = AddDataSet();
    DataSet& qryDetails = AddDataSet();

    Action acCurrentClient, acAllClients;

protected:
    Layout BuildLayout() override;
    void BeforeOpenDatasets() override;
    void AfterOpenDatasets() override;
    void BeforeApplyUpdates() override;

private:
    IAuditDataItem& FItem;
    qint64 FAuditID;
    qint64 FFindingID;
    qint64 FLastID = -1;
    bool FAllClients = false;
};

} // namespace quenley
