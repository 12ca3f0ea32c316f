/*
 * Reads the risks identified in one working paper, with their details and scores, and serves them
 * to the paper's dialog, its report and its score queries. DM() makes the tables on first use and
 * opens them under the paper's ITEM_ID and AUDIT_ID; the list is the master, and the assertions
 * and statement lines follow its current row. Reload closes and opens the same tables, so whoever
 * holds a reference to them sees the new rows. Score goes round them with a short transaction of
 * its own. Nothing here writes to the register.
 */
#include "risk/register/identified_risks.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"
#include "engagement/reports/audit_report_template.h"
#include "platform/data/prefetched_rows.h"
#include "risk/register/identified_risks_frame.h"
#include "risk/register/risk_fields.h"

namespace quenley {
namespace {

const Sql kIdentifiedRisks{"select ITEM_ID, AUDIT_ID, RISK_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, "
                           "RISK_DESCRIPTION, IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, IS_SIGNIFICANT "
                           "from VIEW_USER_AUDIT_STEPITEM_RISKS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID "
                           "order by RISK_NAME"};
// The product of two small integers averages as a whole number.
const Sql kRiskScores{"select round(avg(RISK_LIKELIHOOD * RISK_IMPACT)) as RISK_SCORE, "
                      "max(RISK_LIKELIHOOD * RISK_IMPACT) as MAX_RISK_SCORE "
                      "from VIEW_USER_AUDIT_STEPITEM_RISKS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
// Those of every paper the member reads, for a run that writes them all: a paper without risks has its row of nulls.
const Sql kEngagementRiskScores{
    "select P.ITEM_ID, round(avg(R.RISK_LIKELIHOOD * R.RISK_IMPACT)) as RISK_SCORE, "
    "max(R.RISK_LIKELIHOOD * R.RISK_IMPACT) as MAX_RISK_SCORE from VIEW_USER_AUDIT_STEP_ITEMS_NC P "
    "left join VIEW_USER_AUDIT_STEPITEM_RISKS R on R.ITEM_ID = P.ITEM_ID and R.AUDIT_ID = P.AUDIT_ID "
    "where P.AUDIT_ID = :AUDIT_ID group by P.ITEM_ID"};

} // namespace

// Ties the tables to one read-only transaction and describes them; they are opened later, by
// OpenDatasets.
TAuditDataRiskItemIdentifiedDM::TAuditDataRiskItemIdentifiedDM(IAuditDataItem& item)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      qryIdentifiedRisks(ReadTransaction),
      qryAssertions(ReadTransaction),
      qrySFPItems(ReadTransaction),
      qryISItems(ReadTransaction),
      qryRiskScores(ReadTransaction),
      FItem(item)
{
    IAuditDataRisks& risks = item.Method().Part<IAuditDataRisks>();
    // RISK_SCORE and RISK_SCORE_LEVEL are not in the select: both fields are built from the names
    // of the likelihood and impact columns, so those two have to stay in the list for them.
    qryIdentifiedRisks.define(
        {.select = kIdentifiedRisks, .key = {"RISK_ID"}},
        {Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"RISK_ID", tr("Risk ID"), FieldType::BigInt}.hidden(), Field{"RISK_CODE", tr("Code")},
         Field{"RISK_NAME", tr("Risk")}, TRiskFields::Likelihood("RISK_LIKELIHOOD", tr("Likelihood")),
         TRiskFields::Impact("RISK_IMPACT", tr("Impact")),
         Field{"RISK_DESCRIPTION", tr("Description"), FieldType::String, 4096}.hidden(),
         Field{"IS_FRAUD_RISK", tr("Fraud risk"), FieldType::Integer}.boolean(),
         Field{"AFFECT_STATEMENTS", tr("Affect statements"), FieldType::Integer}.boolean(),
         Field{"AFFECT_MATERIALITY", tr("Affect materiality"), FieldType::Integer}.boolean(),
         Field{"IS_SIGNIFICANT", tr("Significant"), FieldType::Integer}.boolean(),
         TRiskFields::Score("RISK_SCORE", tr("Score"), "RISK_LIKELIHOOD", "RISK_IMPACT"),
         TRiskFields::Level("RISK_SCORE_LEVEL", tr("Risk level"), "RISK_LIKELIHOOD", "RISK_IMPACT", risks)});
    qryAssertions.define({.select = kRiskAssertions}, TRiskFields::Assertions());
    qrySFPItems.define({.select = kRiskSFPItems}, TRiskFields::StatementLines());
    qryISItems.define({.select = kRiskISItems}, TRiskFields::StatementLines());
    // The details take RISK_ID and AUDIT_ID from the current row of the list, so both stay among
    // its fields though they are hidden.
    for (DataSet* detail : {&qryAssertions, &qrySFPItems, &qryISItems})
        detail->setMaster(&qryIdentifiedRisks, "RISK_ID;AUDIT_ID");
    qryRiskScores.define({.select = kRiskScores}, {Field{"RISK_SCORE", tr("Score"), FieldType::Integer},
                                                   Field{"MAX_RISK_SCORE", tr("Max score"), FieldType::Integer}});
    for (DataSet* table : {&qryIdentifiedRisks, &qryAssertions, &qrySFPItems, &qryISItems, &qryRiskScores})
        table->setReadOnly(true);
}

// Does nothing when the list is open, which is what IsOpen goes by. The details are opened last
// and without parameters, as they take theirs from the list.
void TAuditDataRiskItemIdentifiedDM::OpenDatasets()
{
    if (IsOpen())
        return;
    // If opening the list failed before, the transaction may still be active, and a second try
    // goes on with it.
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    const Params paper{{"ITEM_ID", FItem.ID()}, {"AUDIT_ID", FItem.Method().AuditID()}};
    qryIdentifiedRisks.open(paper);
    qryRiskScores.open(paper);
    for (DataSet* detail : {&qryAssertions, &qrySFPItems, &qryISItems})
        detail->open();
}

// Closes the details before the list they follow, then ends the transaction, so that the next
// OpenDatasets starts a new one.
void TAuditDataRiskItemIdentifiedDM::CloseDatasets()
{
    for (DataSet* table : {&qryISItems, &qrySFPItems, &qryAssertions, &qryRiskScores, &qryIdentifiedRisks})
        table->close();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

TAuditDataItemIdentifiedRisks::~TAuditDataItemIdentifiedRisks() = default;

// Asks the database on each call, in a transaction of its own, and leaves the open tables as they
// were read. Two risks rated 2 by 3 and 3 by 3 have the products 6 and 9: RISK_SCORE is their
// average 7.5 cut to 7, MAX_RISK_SCORE is 9.
int TAuditDataItemIdentifiedRisks::Score(const char* field)
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const std::vector<Record> scores =
        readRecords(read, kRiskScores, {{"ITEM_ID", FItem.ID()}, {"AUDIT_ID", FItem.Method().AuditID()}});
    // An aggregate without grouping gives one row even when the paper has no risks, with nulls in
    // it; such a null is read as 0.
    return scores.empty() ? 0 : scores.front()[field].toInt();
}

// The object is made once and then kept, so a reference to it stays good through Unload and
// Reload; TAuditDataFrameIdentifiedRisks holds one.
TAuditDataRiskItemIdentifiedDM& TAuditDataItemIdentifiedRisks::DM()
{
    if (!FDM)
        FDM = std::make_unique<TAuditDataRiskItemIdentifiedDM>(FItem);
    FDM->OpenDatasets();
    return *FDM;
}

void TAuditDataItemIdentifiedRisks::Reload()
{
    if (FDM)
        FDM->CloseDatasets();
    DM();
}

void TAuditDataItemIdentifiedRisks::Unload()
{
    if (FDM)
        FDM->CloseDatasets();
}

void TAuditDataItemIdentifiedRisks::Edit()
{
    // DM(), which the dialog's frame calls, leaves open tables as they were read, so they are read
    // again before the dialog is built.
    Reload();
    TInstance<TAuditDataRiskItemIdentifiedEdit>(*this).ShowModal();
}

std::unique_ptr<TReportTemplate> TAuditDataItemIdentifiedRisks::GetReportTemplate()
{
    // The report shows what is stored now, other users' work included; the list read again stays on the risk that the
    // user chose. The engagement's own data give its pages their heading.
    const DataSet* shown = FDM ? &FDM->qryIdentifiedRisks : nullptr;
    // Taken before Reload closes the list. With no list made, open or filled it stays null, and no
    // risk is looked for afterwards.
    const Value current = shown && shown->isOpen() && !shown->isEmpty() ? (*shown)["RISK_ID"] : Value();
    Reload();
    TAuditDataRiskItemIdentifiedDM& dm = *FDM;
    if (!current.isNull())
        dm.qryIdentifiedRisks.locate("RISK_ID", current);
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", "IdentifiedRisks");
    // The heading data are optional: without that part the report has the paper's own tables
    // alone.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FItem.Method().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    report->DatasetList.AddDataSet(dm.qryIdentifiedRisks, tr("Identified risks"), "IdentifiedRisks");
    report->DatasetList.AddDataSet(dm.qrySFPItems, tr("SFP Items"), "SFPItems");
    report->DatasetList.AddDataSet(dm.qryISItems, tr("IS Items"), "ISItems");
    report->DatasetList.AddDataSet(dm.qryAssertions, tr("Assertions"), "Assertions");
    return report;
}

// Gives the archive two statements for the same scores, one for a single paper and one for the
// whole engagement. They have to name the same score columns and agree on a paper without risks,
// which has a row of nulls in both; ITEM_ID in the second tells whose row it is.
void RegisterRiskScoresArchiveReading()
{
    RegisterArchiveReading({.Paper = kRiskScores, .Engagement = kEngagementRiskScores});
}

} // namespace quenley
