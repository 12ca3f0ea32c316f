#pragma once

#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/engagement_reports.h"
#include "core/modules/risks.h"
#include "platform/data/decimal.h"
#include "platform/reflect/reflect.h"

#include <vector>

namespace quenley {

class IAuditDataArchiveSettings;
class Transaction;

// What other features add to an open engagement; each is registered with RegisterEngagementPart.

/// Finding the engagement's working papers by their texts, the questions of their checklists and their files.
class IAuditDataSearch : public IModule
{
public:
    /// The search window; one that is open comes to the front.
    virtual void SearchItems() = 0;
    /// The search window, modally, with the criteria searched already. The working paper chosen, or -1.
    virtual qint64 SearchForItem(const QString& criteria) = 0;
    /// A spreadsheet paper that may be changed, chosen from a list; -1 for none.
    virtual qint64 SearchForSpreadsheetItem() = 0;
    /// A paper chosen in the engagement's tree, hidden ones included; -1 for none. Papers are held by their ID, as
    /// the engagement's objects go with a reload.
    virtual qint64 SelectItem() = 0;

    /// The engagement's sections and papers in a grid, hidden and inactive ones too, to choose from: one paper or
    /// section (-1 for none), or several in the order they were marked (none when cancelled).
    virtual qint64 SelectItemID() = 0;
    virtual std::vector<qint64> SelectItemIDs() = 0;
    virtual qint64 SelectStepID() = 0;
    virtual std::vector<qint64> SelectStepIDs() = 0;
    /// One section to put a new paper in, among those the member may add to (-1 for none).
    virtual qint64 SelectTargetStepID() = 0;
};

/// The engagement's project plan.
class IAuditDataProjectPlan : public IModule
{
public:
    /// The engagement whose plan it is; null when it stands for none.
    virtual IAuditDataMethod* Engagement() { return nullptr; }
    virtual void Edit() = 0;
    /// A new task, with these working papers and sections attached; `addToPlan` also places it in the plan.
    virtual void NewTask(const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs, bool addToPlan) = 0;
    /// The task's own links to these papers and sections.
    virtual void AddLinkToTask(qint64 /*taskID*/, const std::vector<qint64>& /*itemIDs*/,
                               const std::vector<qint64>& /*stepIDs*/)
    {
    }
    /// Whether the server lets the current user create the plan and place tasks in it.
    virtual bool MayCreatePlan() const { return false; }
    /// The task joins the plan with these papers and sections, each section with its subtree.
    virtual void AddTaskToPlan(qint64 /*taskID*/, const std::vector<qint64>& /*itemIDs*/,
                               const std::vector<qint64>& /*stepIDs*/)
    {
    }
    /// Its assignee gets full access and its reviewer control down its papers and sections.
    virtual void UpdateTaskACL(const std::vector<qint64>& /*taskIDs*/) {}
    /// Writes its report into the engagement file.
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& /*settings*/) {}
    /// The plan as full raw-file sections named `base` and on, for an engagement transfer and for taking the
    /// engagement offline, in the transaction given, which the caller ends. Importing skips what the user may no
    /// longer change; a missing file means nothing to do.
    virtual void ExportToRawFile(Transaction& /*read*/, const QString& /*base*/) {}
    virtual void ImportFromRawFile(Transaction& /*write*/, const QString& /*base*/) {}
    /// The return of an offline copy: what the copy made ("-i"), changed ("-u") and deleted ("-d") of the plan, read
    /// as the copy's owner into sections named `base` and on; and, on the server, applied inside the return's
    /// transaction, the new rows of every part first, then the changed, then the deleted ones.
    virtual void ExportOfflineDataToRawFile(Transaction& /*read*/, const QString& /*base*/) {}
    virtual void ImportOfflineDataFromRawFileNew(Transaction& /*write*/, const QString& /*base*/) {}
    virtual void ImportOfflineDataFromRawFileUpdated(Transaction& /*write*/, const QString& /*base*/) {}
    virtual void ImportOfflineDataFromRawFileDeleted(Transaction& /*write*/, const QString& /*base*/) {}
};

/// The engagement written out as a folder that a web browser shows without the program: its papers, files and
/// reports.
class IAuditDataArchive : public IModule
{
public:
    /// Asks where and what to write, then writes it.
    virtual void CreateAuditArchive() = 0;
};

/// The hours spent on the engagement.
class IAuditDataMethodTimesheet : public IModule
{
public:
    virtual void Edit() = 0;
};

/// The client's units that the engagement covers.
class IAuditDataAuditees : public IModule
{
public:
    virtual void Edit() = 0;
};

/// The engagement's decision on materiality. Its amounts are whole thousands, the unit of the statements; an absent
/// decision reads as zeros and empty texts. Document templates name the same values under "Audit.Materiality".
class IAuditDataGlobalParamMateriality : public reflect::Object
{
public:
    virtual qint64 Value() = 0; ///< Overall materiality.
    virtual qint64 PrevValue() = 0;
    virtual QString Reason() = 0;
    virtual QString BasedOn() = 0; ///< The name of the chosen benchmark.
    virtual int ImplementationPercent() = 0;
    /// Performance materiality, as the database rounds it from the overall one.
    virtual qint64 ImplementationMateriality() = 0;
    virtual Decimal BasedOnPercent() = 0;
    /// The threshold of uncorrected misstatements.
    virtual Decimal MaterialMisstatements() = 0;
    virtual QString SignifficantDisclosures() = 0;

    /// The window "Determine materiality"; true when the decision was saved.
    virtual bool Edit() = 0;
    virtual void Print() = 0;
    /// The next reader sees what is stored.
    virtual void Unload() = 0;

    /// The decision as the raw-file section `base` and the benchmarks' percents as `base` + "-indicators", for an
    /// engagement transfer and for taking the engagement offline, in the transaction given, which the caller ends.
    /// Importing skips what the user may no longer change; a missing file means nothing to do.
    virtual void ExportToRawFile(Transaction& /*read*/, const QString& /*base*/) {}
    virtual void ImportFromRawFile(Transaction& /*write*/, const QString& /*base*/) {}
};

/// The figures that hold for the whole engagement.
class IAuditDataGlobalParameters : public IModule
{
public:
    virtual void EditMateriality() = 0;
    virtual void ShowFinancialIndicators() = 0;
    /// Made on the first request and kept until Unload.
    virtual IAuditDataGlobalParamMateriality& Materiality() = 0;
    /// Frees the materiality and the financial indicators; the next request reads them afresh.
    virtual void Unload() = 0;
    /// Writes their reports into the engagement file.
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& settings) = 0;
};

/// The analysis of the financial statements for risks.
class IAuditDataAssessments : public IModule
{
public:
    virtual void EditIncomeStatement() = 0;
    virtual void EditStatementFP() = 0;
    /// Writes the reports of both analyses into the engagement file.
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& settings) = 0;
    /// The lines' stored rows as the raw-file sections `base` + "SFP" and `base` + "IS", for
    /// an engagement transfer and for taking the engagement offline, in the transaction given, which the caller ends.
    /// Importing skips what the user may no longer change and lines the engagement lacks; a missing file means
    /// nothing to do.
    virtual void ExportToRawFile(Transaction& read, const QString& base) = 0;
    virtual void ImportFromRawFile(Transaction& write, const QString& base) = 0;
};

} // namespace quenley
