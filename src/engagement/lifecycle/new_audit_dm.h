#pragma once

#include "ui/templates/data/data_modules.h"

namespace quenley {

/// The data of one engagement as its dialog edits them: the row, the options, the team and the contract terms.
///
/// Everything is written in the module's update transaction. A new engagement is inserted the moment the module
/// loads, so that the team and the contract rows can refer to it; saving copies the methodology when the engagement
/// is not planned and has none yet, turns the roles into team rows and levels, and commits. Unloading without a save
/// rolls all of it back, the new row included.
class TAuditDataMethodsNewAuditDM : public TTemplateDBDataModuleUT
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsNewAuditDM)

public:
    /// For a new engagement the client is the caller's and the ID is -1; for an existing one the client comes from
    /// its row.
    TAuditDataMethodsNewAuditDM(qint64 auditID, qint64 contractorID, bool isNew);

    // Lists to choose from.
    DataSet& fbqMethods = AddDataSet();
    DataSet& fbqEmployees = AddDataSet();
    DataSet& fbqContractors = AddDataSet();
    DataSet& fbqCurrencies = AddDataSet();
    DataSet& fbqCalendars = AddDataSet();
    DataSet& fbqDepartments = AddDataSet();
    DataSet& fbqOffices = AddDataSet();
    DataSet& fbqPricelists = AddDataSet();
    DataSet& fbqPricelistVersions = AddDataSet();
    /// The products of the contract's price list, with their prices; they follow its version, the engagement's start
    /// date and its department.
    DataSet& fbqProducts = AddDataSet();
    DataSet& fbqPositions = AddDataSet();
    DataSet& fbqAnnualPlans = AddDataSet();
    DataSet& fbqAuditedEntities = AddDataSet();
    DataSet& fbqStructures = AddDataSet();
    DataSet& fbqProcessLists = AddDataSet();

    // The engagement and what hangs on it, in the update transaction.
    DataSet& fbdsAudit = AddDataSet();
    DataSet& fbqAuditTypes = AddDataSet();
    DataSet& fbqSectors = AddDataSet();
    DataSet& fbqPreviousAudits = AddDataSet();
    DataSet& fbqContractorOffices = AddDataSet();
    DataSet& fbdsOptions = AddDataSet();
    DataSet& fbdsTeam = AddDataSet();
    DataSet& fbdsContractParams = AddDataSet();
    DataSet& fbdsPremises = AddDataSet();
    DataSet& fbdsProducts = AddDataSet();
    DataSet& fbdsStages = AddDataSet();
    /// The workflow groups with the workflows that the engagement may use; a change is written at once.
    DataSet& fbdsWorkflows = AddDataSet();

    qint64 AuditID() const { return FAuditID; }
    qint64 ContractorID() const { return FContractorID; }
    bool IsNew() const { return FIsNew; }
    /// As the engagement's row was last read.
    bool HasMethod() const { return FHasMethod; }

    /// Each asks nothing: the window asks first. Every change is written at once.
    void TeamMembersAddAll() { SetMembers(true, false); }
    void TeamMembersAddAllAvailable() { SetMembers(true, true); }
    void TeamMembersClearAll() { SetMembers(false, false); }
    void TeamMembersRemoveAllReleased() { SetMembers(false, true); }

    /// Posts the engagement's row when it is being edited.
    void PostMainDataset();
    /// The engagement types and sectors follow the approach chosen.
    void RefreshMethodOptionDatasets();
    /// The entities of the universe that the chosen year plan assesses, or every entity without a plan.
    void RefreshAuditedEntities();
    /// The entity's hours in the year plan: those of follow-up for a follow-up engagement. Nothing without a plan,
    /// an entity or their row.
    void GetHoursFromPlan();
    /// The price of the product in the contract's price list, which applies while no price is contracted; null
    /// when the list has none.
    Value PricelistPrice(const Value& productID) const;
    void RefreshProductPrices();
    /// The engagement's attachment folder, made in the dialog's transaction when it has none yet.
    Value EnsureFolder();
    /// Premises for the client's offices not listed yet, served from the firm's office; the first firm office when
    /// none is given.
    void AddPremises(const QList<qint64>& contractorOffices, Value office);
    /// A product row for each of the client's offices; the first product when none is given.
    void AddProductsForOffices(const QList<qint64>& contractorOffices, Value product);

protected:
    void DoLoadData() override;
    void DoSaveData() override;
    void DoUnloadData() override;

private:
    void DefineLists();
    void DefineAudit();
    void DefineDetails();
    void AppendNewAudit();
    void TakeAuditRow();
    void OpenDetails();
    void SetMembers(bool member, bool byRelease);
    /// Which products a department sees, as the firm has it set: an index into the variants of the product list.
    static int DepartmentFilter();

    qint64 FAuditID;
    qint64 FContractorID;
    bool FIsNew;
    qint64 FMethodID = -1;
    bool FHasMethod = false;
    /// While the dialog gives the engagement its first, unset terms.
    bool FAppendingTerms = false;
};

} // namespace quenley
