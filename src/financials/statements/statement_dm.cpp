/*
 * Reads a statement's initial and final version from the server into two data sets. Both run the
 * query that kVersion gives for the kind's variant and are told apart by the RDTYPE parameter
 * alone. They share one read-only transaction, which OpenDatasets starts when it is idle and
 * CloseDatasets commits once both sets are closed. The destructor closes whatever is still open.
 */
#include "financials/statements/statement_dm.h"

#include "core/database/vel_dm.h"

namespace quenley {

namespace {

// Variances in whole percents, truncated, as the server divides integers. A variance against a period that has no
// value is empty, as the amount beside it is: the final version keeps an empty period empty.
const Sql kVersion{
    "select P.ITEM_ID, L.ITEM_SHIF, L.ITEM_NAME, P.CURRENT_VALUE, P.PREVIOUS_VALUE, P.PREPREVIOUS_VALUE, "
    "P.CURRENT_VALUE - P.PREVIOUS_VALUE as CURRENT_VARIANCE_V, "
    "iif(P.CURRENT_VALUE = 0, 0, 100 * (P.CURRENT_VALUE - P.PREVIOUS_VALUE) / P.CURRENT_VALUE) "
    "as CURRENT_VARIANCE_P, "
    "P.PREVIOUS_VALUE - P.PREPREVIOUS_VALUE as PREVOIUS_VARIANCE_V, "
    "iif(P.PREVIOUS_VALUE = 0, 0, 100 * (P.PREVIOUS_VALUE - P.PREPREVIOUS_VALUE) / P.PREVIOUS_VALUE) "
    "as PREVIOUS_VARIANCE_P, P.ITEM_LEVEL, P.PARENT_ID, "
    // A line that its parent adds to its own value is counted there; the statement's total counts the others.
    "iif(S.ITEM_CALC_TYPE in (1, 3), 0, 1) as ITEM_COUNTED "
    "from GET_RD_&short(:AUDIT_ID, :RDTYPE) P "
    "join &lines L on L.ITEM_ID = P.ITEM_ID and L.AUDIT_ID = :AUDIT_ID "
    "left join &lines S on S.ITEM_ID = P.PARENT_ID and S.AUDIT_ID = :AUDIT_ID "
    "order by P.ITEM_NO, L.ITEM_SHIF, L.ITEM_NAME",
    kStatementVariants};

// Gives `table` the query of the statement's variant and its columns. Each field name has to match
// a column of kVersion letter for letter, PREVOIUS_VARIANCE_V included, and the form's grid
// columns use the same names.
void Define(DataSet& table, const TRDStatementKind& kind)
{
    // Amounts and percents alike are whole numbers, shown with digit grouping and no decimals:
    // 1234567 reads as 1,234,567 where the separator is a comma.
    const auto value = [](const char* name, const QString& label) {
        return Field{name, label, FieldType::BigInt}.format(",0");
    };
    table.define({.select = kVersion.variant(kind.Variant)},
                 {Field{"ITEM_ID", FieldType::BigInt}.hidden(),
                  Field{"ITEM_SHIF", TAuditReportDataStatementDM::tr("Code")},
                  Field{"ITEM_NAME", TAuditReportDataStatementDM::tr("Name")},
                  value("CURRENT_VALUE", TAuditReportDataStatementDM::tr("Current period")),
                  value("PREVIOUS_VALUE", TAuditReportDataStatementDM::tr("Period -1|Value")),
                  value("PREPREVIOUS_VALUE", TAuditReportDataStatementDM::tr("Period -2|Value")),
                  value("CURRENT_VARIANCE_V", TAuditReportDataStatementDM::tr("Period -1|Variance")),
                  value("CURRENT_VARIANCE_P", TAuditReportDataStatementDM::tr("Period -1|Variance %")),
                  value("PREVOIUS_VARIANCE_V", TAuditReportDataStatementDM::tr("Period -2|Variance")),
                  value("PREVIOUS_VARIANCE_P", TAuditReportDataStatementDM::tr("Period -2|Variance %")),
                  Field{"ITEM_LEVEL", FieldType::Integer}.hidden(), Field{"PARENT_ID", FieldType::BigInt}.hidden(),
                  Field{"ITEM_COUNTED", FieldType::Integer}.hidden()});
}

} // namespace

// Only defines the two sets; no figures are read before OpenDatasets.
TAuditReportDataStatementDM::TAuditReportDataStatementDM(const TRDStatementKind& kind, qint64 auditID)
    : Kind(kind),
      AuditID(auditID),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtFinal(ReadTransaction),
      mtInitial(ReadTransaction)
{
    Define(mtFinal, kind);
    Define(mtInitial, kind);
}

TAuditReportDataStatementDM::~TAuditReportDataStatementDM()
{
    CloseDatasets();
}

void TAuditReportDataStatementDM::OpenDatasets()
{
    // Each step is skipped when it is already done, so a repeated call reads nothing again.
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    if (!mtInitial.isOpen())
        mtInitial.open({{"AUDIT_ID", AuditID}, {"RDTYPE", int(TRDType::rdtInitial)}});
    if (!mtFinal.isOpen())
        mtFinal.open({{"AUDIT_ID", AuditID}, {"RDTYPE", int(TRDType::rdtFinal)}});
}

void TAuditReportDataStatementDM::CloseDatasets()
{
    // The sets close before the transaction that they read on ends.
    mtInitial.close();
    mtFinal.close();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

void TAuditReportDataStatementDM::Refresh()
{
    // OpenDatasets leaves open sets as they are, so without closing them first the old figures
    // would stay.
    CloseDatasets();
    OpenDatasets();
}

} // namespace quenley
