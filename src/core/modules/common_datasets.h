#pragma once

#include "core/modules/engagement.h"

#include <QString>

namespace quenley {

class DataSet;
class TReportDatasetList;

/// The common data of an open engagement: its own row, the firm and its head office, the client and its subsidiaries,
/// the team with its roles and the current user. They stay open and follow the database's changes.
class IAuditDataCommonDatasets : public IModule
{
public:
    virtual DataSet& Organisation() = 0;
    virtual DataSet& Contractor() = 0;
    virtual DataSet& Audit() = 0;
    virtual DataSet& Team() = 0;
    virtual DataSet& TeamLeader() = 0;
    virtual DataSet& Manager() = 0;
    virtual DataSet& Partner() = 0;
    virtual DataSet& CurrentUser() = 0;
    virtual DataSet& HeadOffice() = 0;
    virtual DataSet& ContractorSubsidiaries() = 0;
    /// The units of the engagement's auditee structure, the client's contact persons, the processes of the
    /// engagement's process list and the contract terms.
    virtual DataSet& ContractorStructure() = 0;
    virtual DataSet& ContractorEmployees() = 0;
    virtual DataSet& ContractorProcesses() = 0;
    virtual DataSet& ContractParameters() = 0;

    virtual void LoadOrganisation() = 0;
    virtual void LoadContractor() = 0;
    virtual void LoadMethod() = 0;
    virtual void LoadTeam() = 0;
    virtual void LoadTeamLeader() = 0;
    virtual void LoadCurrentUser() = 0;
    virtual void LoadHeadOffice() = 0;
    virtual void LoadAll() = 0;

    /// The mask with its {{Object.FIELD}} placeholders filled from these data sets.
    virtual QString GetCaption(const QString& mask) = 0;
    /// The data set of that name, such as "qryAudit"; null when there is none.
    virtual DataSet* GetDataset(const QString& name) = 0;
    /// Hands a report the data sets under the names its templates use ("Audit", "Client", "Team" ...).
    virtual void AddDatasetsToReport(TReportDatasetList& report) = 0;
    virtual void SaveToXML(const QString& fileName) = 0;
    /// The report templates of the common data, to preview, print, mail or edit.
    virtual void ShowReports() = 0;
};

} // namespace quenley
