#pragma once

#include "core/modules/common_datasets.h"
#include "core/scripts/script_objects.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/xml/xml.h"
#include "services/reports/report_template.h"

#include <QCoreApplication>

class QMenu;

#include <memory>
#include <vector>

namespace quenley {

class TAuditDataArchiveSettings;
class TMustacheObjectList;
class TMustacheParser;
class TReportDatasetList;

/// The common data sets of one engagement, read in a transaction of their own and reopened on the database events
/// of the rows they show. Without an engagement nothing is read; the data sets still describe their fields, so that
/// a template's fields can be offered.
class TAuditDataCommonDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataCommonDM)

public:
    /// `method` may be null.
    explicit TAuditDataCommonDM(IAuditDataMethod* method);
    ~TAuditDataCommonDM();
    Q_DISABLE_COPY_MOVE(TAuditDataCommonDM)

    DataSet qryOrganisation, qryContractor, qryContractorSubsidiaries, qryAudit, qryTeam, qryTeamLeader, qryManager,
        qryPartner, qryCurrentUser, qryHeadOffice, qryContractorProcesses, qryContractorEmployees,
        qryContractorStructure, qryContractParameters, qryContractContractorOffices, qryContractProducts,
        qryContractStages;

    void LoadAll();
    void LoadContractor();
    void LoadCurrentUser();
    void LoadHeadOffice();
    void LoadManager();
    void LoadMethod();
    void LoadOrganisation();
    void LoadPartner();
    void LoadTeam();
    void LoadTeamLeader();

    /// Fills the placeholders of the mask, such as {{qryAudit.AUDIT_NAME}}; every object also answers to the name
    /// that starts "cds" in place of "qry".
    QString GetCaption(const QString& mask);
    /// The template objects, made on first use; they live as long as this module.
    TMustacheObjectList& Objects();

    /// A menu of every placeholder, which hands the chosen one to `addItem`; the caller owns it, and this module must
    /// outlive it.
    std::unique_ptr<QMenu> GetParamsPopupMenu(std::function<void(const QString&)> addItem);
    /// Adds the data sets under the names that report templates use: "Organisation", "Client", "Audit" and so on.
    void AddDatasetsToReport(TReportDatasetList& report);

    /// Null for a name that no data set has.
    DataSet* GetDataset(const QString& name);
    QString GetDatasetDesc(const QString& name) const;

    /// The common page of the engagement file: "common.html", or "common.xml" without pages, in its "items" folder,
    /// listed among the files; the firm's logo beside it.
    void SaveToAuditArchive(TAuditDataArchiveSettings& settings);
    /// The common XML, with the logo inside, into the file.
    void SaveToXML(const QString& fileName);

    /// Reopens what an event of this name concerns; any other name is ignored. Letter case does not matter.
    void HandleEvent(const QString& name);
    /// The events registered, joined with ","; empty when none are.
    const QString& EventNames() const { return FEventNames; }
    int EventsID() const { return FEventsID; }

private:
    struct TNamed
    {
        DataSet* dataSet;
        const char* name;
    };
    const std::vector<TNamed>& Named();
    void Define();
    QString BuildEventNames() const;
    xml::Document BuildXML(bool withLogo);
    /// Reopens the data sets in one read. A call made while another runs is done once that one returns.
    void Reopen(const std::vector<DataSet*>& dataSets);
    void FollowParties();

    IAuditDataMethod* FMethod;
    qint64 FAuditID = -1;
    Transaction ReadTransaction;
    bool FInUpdate = false;
    std::vector<DataSet*> FPending;
    int FEventsID = -1;
    QString FEventNames;
    std::vector<TNamed> FNamed;
    std::unique_ptr<TMustacheParser> FMustacheParser;
};

/// What an engagement keeps of its common data, made on first use.
class TAuditDataCommonDatasets : public IAuditDataCommonDatasets, public IVelReportTemplateOwner, public IScriptObject
{
public:
    explicit TAuditDataCommonDatasets(IAuditDataMethod& method) : FMethod(method) {}

    TAuditDataCommonDM& DM();

    DataSet& Organisation() override { return DM().qryOrganisation; }
    DataSet& Contractor() override { return DM().qryContractor; }
    DataSet& Audit() override { return DM().qryAudit; }
    DataSet& Team() override { return DM().qryTeam; }
    DataSet& TeamLeader() override { return DM().qryTeamLeader; }
    DataSet& Manager() override { return DM().qryManager; }
    DataSet& Partner() override { return DM().qryPartner; }
    DataSet& CurrentUser() override { return DM().qryCurrentUser; }
    DataSet& HeadOffice() override { return DM().qryHeadOffice; }
    DataSet& ContractorSubsidiaries() override { return DM().qryContractorSubsidiaries; }
    DataSet& ContractorStructure() override { return DM().qryContractorStructure; }
    DataSet& ContractorEmployees() override { return DM().qryContractorEmployees; }
    DataSet& ContractorProcesses() override { return DM().qryContractorProcesses; }
    DataSet& ContractParameters() override { return DM().qryContractParameters; }

    void LoadOrganisation() override { DM().LoadOrganisation(); }
    void LoadContractor() override { DM().LoadContractor(); }
    void LoadMethod() override { DM().LoadMethod(); }
    void LoadTeam() override { DM().LoadTeam(); }
    void LoadTeamLeader() override { DM().LoadTeamLeader(); }
    void LoadCurrentUser() override { DM().LoadCurrentUser(); }
    void LoadHeadOffice() override { DM().LoadHeadOffice(); }
    void LoadAll() override { DM().LoadAll(); }

    QString GetCaption(const QString& mask) override { return DM().GetCaption(mask); }
    DataSet* GetDataset(const QString& name) override { return DM().GetDataset(name); }
    void AddDatasetsToReport(TReportDatasetList& report) override { DM().AddDatasetsToReport(report); }
    void SaveToAuditArchive(TAuditDataArchiveSettings& settings) { DM().SaveToAuditArchive(settings); }
    void SaveToXML(const QString& fileName) override { DM().SaveToXML(fileName); }
    /// The client's contact persons as one XML text, for a workbook's XML map or a report; a new object each time.
    TScriptObjectPtr GetContractorEmployees();
    /// The templates of the type "Audit.Common", with every data set of the common data.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;
    void ShowReports() override { GetReportTemplate()->ShowReports(); }

private:
    IAuditDataMethod& FMethod;
    std::unique_ptr<TAuditDataCommonDM> FDM;
};

/// Registers the engagements' common data and the objects that an engagement's caption can name.
void RegisterEngagementCommonData();

} // namespace quenley
