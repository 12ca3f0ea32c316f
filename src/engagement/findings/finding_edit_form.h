#pragma once

#include "platform/widgets/actions/action.h"
#include "ui/templates/data/data_modules.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

class IAuditDataItem;

/// One finding of a working paper with its details, read in one transaction and written in another: each is written
/// through the server's procedures as it is posted, and Save commits them together; leaving without saving rolls them
/// back. A detail needs its finding stored first, so a new one posts the finding before it starts. The server draws the
/// keys and stamps who identified the finding.
class TAuditDataAscertainmentsEditDM : public TTemplateDBDataModuleUT
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAscertainmentsEditForm)

public:
    /// An ID below 1 is a new finding.
    TAuditDataAscertainmentsEditDM(IAuditDataItem& item, qint64 findingID, bool readOnly);

    qint64 AuditID() const { return FAuditID; }
    /// Asked so, or the engagement is completed: the data sets refuse every change.
    bool ReadOnly() const { return FReadOnly; }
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

protected:
    void DoLoadData() override;
    void DoSaveData() override;

private:
    IAuditDataItem& FItem;
    qint64 FAuditID;
    qint64 FFindingID;
    bool FReadOnly;
    qint64 FLastID = -1;
    bool FAllClients = false;
};

/// "Findings and recommendations": the editor of one finding. Save stores it with its details and closes, Cancel
/// leaves nothing of them, and closing otherwise asks while something waits to be saved.
class TAuditDataAscertainmentsEditForm : public TTemplatePDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAscertainmentsEditForm)

public:
    /// An ID below 1 is a new finding. Read-only shows it, and offers Close alone.
    TAuditDataAscertainmentsEditForm(IAuditDataItem& item, qint64 findingID, bool readOnly);

    qint64 LastID() const { return DM.LastID(); }
    bool ResponsibleFromAllClients() const { return DM.ResponsibleFromAllClients(); }
    void SetResponsibleFromAllClients(bool all) { DM.SetResponsibleFromAllClients(all); }

    TAuditDataAscertainmentsEditDM DM;
    DataSet& qryFinding = DM.qryFinding;
    DataSet& qryDetails = DM.qryDetails;

    Action acCurrentClient, acAllClients;

    /// The details' column captions, which users rename.
    TGridList GetGridList() override;

protected:
    Layout BuildLayout() override;
};

} // namespace quenley
