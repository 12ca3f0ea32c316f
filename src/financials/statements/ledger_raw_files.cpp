/*
 * Copies one engagement's rows of a single log between the database and a table file. The entries
 * of kLogs fill two statement templates, one select and one insert, and the log number given to
 * the constructor picks the same entry for both. Export runs the select and writes its rows to the
 * file; import reads the file record by record and runs the insert for each. Both work in a
 * transaction that the caller passes in, and neither commits it.
 */
#include "financials/statements/ledger_raw_files.h"

#include "platform/data/query.h"
#include "platform/data/table_file.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace quenley {

namespace {

// In the order of TAuditLedger's files: the journal, the VAT documents, purchases and sales.
const std::vector<Macros> kLogs{
    {{"view", "VIEW_USER_AD_DOC_DIARY"},
     {"columns", "DIARY_ID, AUDIT_ID, DOC_NUMBER, DOC_DATE, DOC_DATE_ACCOUNT, DOC_DESC, "
                 "DOC_CONTRACTOR, DOC_CONTRACTOR_VAT, DOC_TYPE, KONT_SMETKA, KONT_DT_SMETKA, "
                 "KONT_KT_SMETKA, KONT_DT_PARTIDA_SHIF, KONT_DT_PARTIDA, KONT_KT_PARTIDA_SHIF, "
                 "KONT_KT_PARTIDA, KONT_DT_PARTIDA_SHIF2, KONT_DT_PARTIDA2, "
                 "KONT_KT_PARTIDA_SHIF2, KONT_KT_PARTIDA2, KONT_SUM, KONT_SUM_DT, KONT_SUM_KT, "
                 "KONT_QTY, KONT_MEASURE, KONT_VPA, USER_FIELD_V1, USER_FIELD_V2, USER_FIELD_V3, "
                 "USER_FIELD_N1, USER_FIELD_N2, USER_FIELD_N3, USER_FIELD_I1, USER_FIELD_I2, "
                 "USER_FIELD_I3, FILE_NUMBER, POSITION_IN_FILE, KONT_SMETKA_NAME, "
                 "KONT_DT_SMETKA_NAME, KONT_KT_SMETKA_NAME, TRANSACTION_NUM, KONT_ROW, DATA_ROW"},
     {"values", ":DIARY_ID, :AUDIT_ID, :DOC_NUMBER, :DOC_DATE, :DOC_DATE_ACCOUNT, :DOC_DESC, "
                ":DOC_CONTRACTOR, :DOC_CONTRACTOR_VAT, :DOC_TYPE, :KONT_SMETKA, :KONT_DT_SMETKA, "
                ":KONT_KT_SMETKA, :KONT_DT_PARTIDA_SHIF, :KONT_DT_PARTIDA, "
                ":KONT_KT_PARTIDA_SHIF, :KONT_KT_PARTIDA, :KONT_DT_PARTIDA_SHIF2, "
                ":KONT_DT_PARTIDA2, :KONT_KT_PARTIDA_SHIF2, :KONT_KT_PARTIDA2, :KONT_SUM, "
                ":KONT_SUM_DT, :KONT_SUM_KT, :KONT_QTY, :KONT_MEASURE, :KONT_VPA, "
                ":USER_FIELD_V1, :USER_FIELD_V2, :USER_FIELD_V3, :USER_FIELD_N1, :USER_FIELD_N2, "
                ":USER_FIELD_N3, :USER_FIELD_I1, :USER_FIELD_I2, :USER_FIELD_I3, :FILE_NUMBER, "
                ":POSITION_IN_FILE, :KONT_SMETKA_NAME, :KONT_DT_SMETKA_NAME, "
                ":KONT_KT_SMETKA_NAME, :TRANSACTION_NUM, :KONT_ROW, :DATA_ROW"}},
    {{"view", "VIEW_USER_AD_RD_VAT_DOCUMENTS"},
     {"columns", "ROW_ID, AUDIT_ID, VATID, PERIOD, DIVISION_CODE, SEQUENTAL_NUMBER, "
                 "DOCUMENT_TYPE, DOCUMENT_KIND, DOCUMENT_NUMBER, DOCUMENT_DATE, CONTRACTOR_VATID, "
                 "CONTRACTOR_NAME, ITEMS_DESC, DOCUMENT_SUM_BASE, DOCUMENT_SUM_TAX, DOCUMENT_SUM"},
     {"values", ":ROW_ID, :AUDIT_ID, :VATID, :PERIOD, :DIVISION_CODE, :SEQUENTAL_NUMBER, "
                ":DOCUMENT_TYPE, :DOCUMENT_KIND, :DOCUMENT_NUMBER, :DOCUMENT_DATE, "
                ":CONTRACTOR_VATID, :CONTRACTOR_NAME, :ITEMS_DESC, :DOCUMENT_SUM_BASE, "
                ":DOCUMENT_SUM_TAX, :DOCUMENT_SUM"}},
    {{"view", "VIEW_USER_AD_RD_DDS_POKUPKI"},
     {"columns", "ROW_ID, AUDIT_ID, VATID, PERIOD, DIVISION_CODE, SEQUENTAL_NUMBER, "
                 "DOCUMENT_TYPE, DOCUMENT_NUMBER, DOCUMENT_DATE, CONTRACTOR_VATID, "
                 "CONTRACTOR_NAME, ITEMS_DESC, FIELD_03_30, FIELD_03_31, FIELD_03_41, "
                 "FIELD_03_32, FIELD_03_42, FIELD_03_43, FIELD_03_44, FIELD_03_45"},
     {"values", ":ROW_ID, :AUDIT_ID, :VATID, :PERIOD, :DIVISION_CODE, :SEQUENTAL_NUMBER, "
                ":DOCUMENT_TYPE, :DOCUMENT_NUMBER, :DOCUMENT_DATE, :CONTRACTOR_VATID, "
                ":CONTRACTOR_NAME, :ITEMS_DESC, :FIELD_03_30, :FIELD_03_31, :FIELD_03_41, "
                ":FIELD_03_32, :FIELD_03_42, :FIELD_03_43, :FIELD_03_44, :FIELD_03_45"}},
    {{"view", "VIEW_USER_AD_RD_DDS_PRODAGBI"},
     {"columns", "ROW_ID, AUDIT_ID, VATID, PERIOD, DIVISION_CODE, SEQUENTAL_NUMBER, "
                 "DOCUMENT_TYPE, DOCUMENT_NUMBER, DOCUMENT_DATE, CONTRACTOR_VATID, "
                 "CONTRACTOR_NAME, ITEMS_DESC, FIELD_02_10, FIELD_02_20, FIELD_02_11, "
                 "FIELD_02_21, FIELD_02_12, FIELD_02_26, FIELD_02_22, FIELD_02_23, FIELD_02_13, "
                 "FIELD_02_24, FIELD_02_14, FIELD_02_15, FIELD_02_16, FIELD_02_17, FIELD_02_18, "
                 "FIELD_02_19, FIELD_02_25, FIELD_02_27"},
     {"values", ":ROW_ID, :AUDIT_ID, :VATID, :PERIOD, :DIVISION_CODE, :SEQUENTAL_NUMBER, "
                ":DOCUMENT_TYPE, :DOCUMENT_NUMBER, :DOCUMENT_DATE, :CONTRACTOR_VATID, "
                ":CONTRACTOR_NAME, :ITEMS_DESC, :FIELD_02_10, :FIELD_02_20, :FIELD_02_11, "
                ":FIELD_02_21, :FIELD_02_12, :FIELD_02_26, :FIELD_02_22, :FIELD_02_23, "
                ":FIELD_02_13, :FIELD_02_24, :FIELD_02_14, :FIELD_02_15, :FIELD_02_16, "
                ":FIELD_02_17, :FIELD_02_18, :FIELD_02_19, :FIELD_02_25, :FIELD_02_27"}},
};
// Column 1 is the row's key in each list, DIARY_ID for the journal and ROW_ID for the three VAT
// logs, so the file comes out in key order.
const Sql kLogRows{"select &columns from &view where AUDIT_ID = :AUDIT_ID order by 1", kLogs};
// The parameters carry the column names, so a column added to a log belongs in both its "columns"
// and its "values". The key and AUDIT_ID are inserted as the file holds them.
const Sql kInsertLogRow{"insert into &view (&columns) values (&values)", kLogs};

// The texts are looked up under the context of TAuditReportDataItems, so their translations must
// be filed there and not under this class.
QString Tr(const char* text)
{
    return QCoreApplication::translate("TAuditReportDataItems", text);
}

} // namespace

// The log number is an index into kLogs, from 0 to 3; 2, for example, selects the purchases view.
TLedgerRawFiles::TLedgerRawFiles(int log, qint64 auditID) : FLog(log), FAuditID(auditID) {}

// QSaveFile writes to a temporary file beside the target. An exception before the commit therefore
// leaves an earlier file of that name as it was, with no half-written one in its place.
void TLedgerRawFiles::ExportToRawFile(Transaction& read, const QString& base)
{
    QSaveFile file(base);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(Tr("%1 cannot be written: %2").arg(base, file.errorString()));
    // The variant fixes the view and the columns; the engagement is bound as a parameter. A log
    // without rows still gets its file.
    Query rows = read.query(kLogRows.variant(FLog), {{"AUDIT_ID", FAuditID}});
    writeTableFile(rows, file);
    // The target name is not touched before this step, so it has to come after the last row is
    // written.
    commitFile(file);
}

// Rows inserted before a failure stay in the caller's transaction, so it is the caller's rollback
// that takes them out again.
void TLedgerRawFiles::ImportFromRawFile(Transaction& write, const QString& base)
{
    QFile file(base);
    // A missing file means that there is nothing to bring in for this log, and the caller gets no
    // error.
    if (!file.exists())
        return;
    // A file that exists but cannot be opened is an error, for returning here would pass for a log
    // without rows.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(Tr("%1 cannot be read: %2").arg(base, file.errorString()));
    TableFileReader reader(file);
    // One query serves the whole file; each record only supplies new parameter values.
    Query insert(write, kInsertLogRow.variant(FLog));
    while (reader.next())
        insert.execute(reader.record());
}

} // namespace quenley
