#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/views/steps_form.h"
#include "financials/benford/benford.h"
#include "financials/benford/benford_form.h"
#include "financials/ledgers/ledger_form.h"
#include "financials/ledgers/ledgers.h"
#include "financials/sampling/sample_form.h"
#include "financials/sampling/sample_kinds.h"
#include "financials/sampling/samples_dm.h"
#include "financials/sampling/samples_pane.h"
#include "platform/data/data_set.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "services/import/data_import.h"
#include "support/benchmark.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"
#include "ui/templates/base/form_utils.h"

#include <QFile>
#include <QTemporaryDir>

namespace quenley::bench {
namespace {

constexpr int kRows = 1'000'000;
const QString kPreset = "Journal in the window's column order (CSV, UTF-8)";

/// The 41 columns of a journal line, in the window's order.
QStringList JournalColumns()
{
    QStringList names;
    for (const TLedgerColumn& column : LedgerInfo(TLedgerKind::OperationsLog).Columns)
        names << column.Name;
    return names;
}

/// The cells of line i of the journal file, every column filled.
QStringList JournalLine(int i)
{
    const QString day = QString("%1.%2.2025").arg(i % 28 + 1, 2, 10, QChar('0')).arg(i % 12 + 1, 2, 10, QChar('0'));
    const QString sum = QString("%1.%2").arg(qint64(i) * 7919 % 1000000).arg(i % 100, 2, 10, QChar('0'));
    QStringList cells;
    for (const TLedgerColumn& column : LedgerInfo(TLedgerKind::OperationsLog).Columns) {
        switch (column.Type) {
        case FieldType::Date:
            cells << day;
            break;
        case FieldType::Decimal:
            cells << sum;
            break;
        case FieldType::BigInt:
        case FieldType::Integer:
            cells << QString::number(i % 30000);
            break;
        default:
            cells << QString("%1 %2").arg(QString(column.Name).left(6)).arg(i % 977);
        }
    }
    return cells;
}

/// The same rows, written on the server into an engagement's journal.
const char* const kFill = R"(execute block (A bigint = :A, N integer = :N)
as
declare I integer = 0;
begin
    while (I < N) do
    begin
        insert into AD_DOC_DIARY (AUDIT_ID, DATA_ROW, TRANSACTION_NUM, DOC_NUMBER, DOC_DATE, DOC_DATE_ACCOUNT, DOC_DESC,
            DOC_CONTRACTOR, DOC_CONTRACTOR_VAT, DOC_TYPE, KONT_ROW, KONT_SMETKA, KONT_SMETKA_NAME, KONT_DT_SMETKA,
            KONT_DT_SMETKA_NAME, KONT_DT_PARTIDA_SHIF, KONT_DT_PARTIDA, KONT_DT_PARTIDA_SHIF2, KONT_DT_PARTIDA2,
            KONT_SUM_DT, KONT_KT_SMETKA, KONT_KT_SMETKA_NAME, KONT_KT_PARTIDA_SHIF, KONT_KT_PARTIDA,
            KONT_KT_PARTIDA_SHIF2, KONT_KT_PARTIDA2, KONT_SUM_KT, KONT_SUM, KONT_QTY, KONT_MEASURE, KONT_VPA,
            FILE_NUMBER, POSITION_IN_FILE, USER_FIELD_V1, USER_FIELD_V2, USER_FIELD_V3, USER_FIELD_N1, USER_FIELD_N2,
            USER_FIELD_N3, USER_FIELD_I1, USER_FIELD_I2, USER_FIELD_I3)
        values (:A, :I, mod(:I, 30000), 'DOC ' || mod(:I, 977), dateadd(mod(:I, 365) day to date '2025-01-01'),
            date '2025-01-02', 'Description ' || mod(:I, 977), 'Client ' || mod(:I, 977), 'BG' || mod(:I, 977),
            'Invoice', mod(:I, 9), '601', 'Materials', '601', 'Materials', 'P1', 'Batch', 'P2', 'Batch 2',
            mod(:I * 7919, 1000000) + 0.25, '401', 'Suppliers', 'S1', 'Supplier', 'S2', 'Supplier 2',
            mod(:I * 7919, 1000000) + 0.25, mod(:I * 7919, 1000000) + 0.25, 1.5, 'pcs', 3.25, 'F1', :I, 'one',
            'two', 'three', 1.25, 2.5, 3.75, 1, 2, 3);
        I = I + 1;
    end
end)";

const Sql kBareInsert{
    "insert into AD_DOC_DIARY (DIARY_ID, AUDIT_ID, DATA_ROW, TRANSACTION_NUM, DOC_NUMBER, DOC_DATE, DOC_DATE_ACCOUNT, "
    "DOC_DESC, DOC_CONTRACTOR, DOC_CONTRACTOR_VAT, DOC_TYPE, KONT_ROW, KONT_SMETKA, KONT_SMETKA_NAME, KONT_DT_SMETKA, "
    "KONT_DT_SMETKA_NAME, KONT_DT_PARTIDA_SHIF, KONT_DT_PARTIDA, KONT_DT_PARTIDA_SHIF2, KONT_DT_PARTIDA2, KONT_SUM_DT, "
    "KONT_KT_SMETKA, KONT_KT_SMETKA_NAME, KONT_KT_PARTIDA_SHIF, KONT_KT_PARTIDA, KONT_KT_PARTIDA_SHIF2, "
    "KONT_KT_PARTIDA2, KONT_SUM_KT, KONT_SUM, KONT_QTY, KONT_MEASURE, KONT_VPA, FILE_NUMBER, POSITION_IN_FILE, "
    "USER_FIELD_V1, USER_FIELD_V2, USER_FIELD_V3, USER_FIELD_N1, USER_FIELD_N2, USER_FIELD_N3, USER_FIELD_I1, "
    "USER_FIELD_I2, USER_FIELD_I3) values (next value for GEN_AD_DOC_DIARY_ID, :AUDIT_ID, :DATA_ROW, "
    ":TRANSACTION_NUM, :DOC_NUMBER, :DOC_DATE, :DOC_DATE_ACCOUNT, :DOC_DESC, :DOC_CONTRACTOR, :DOC_CONTRACTOR_VAT, "
    ":DOC_TYPE, :KONT_ROW, :KONT_SMETKA, :KONT_SMETKA_NAME, :KONT_DT_SMETKA, :KONT_DT_SMETKA_NAME, "
    ":KONT_DT_PARTIDA_SHIF, :KONT_DT_PARTIDA, :KONT_DT_PARTIDA_SHIF2, :KONT_DT_PARTIDA2, :KONT_SUM_DT, "
    ":KONT_KT_SMETKA, :KONT_KT_SMETKA_NAME, :KONT_KT_PARTIDA_SHIF, :KONT_KT_PARTIDA, :KONT_KT_PARTIDA_SHIF2, "
    ":KONT_KT_PARTIDA2, :KONT_SUM_KT, :KONT_SUM, :KONT_QTY, :KONT_MEASURE, :KONT_VPA, :FILE_NUMBER, "
    ":POSITION_IN_FILE, :USER_FIELD_V1, :USER_FIELD_V2, :USER_FIELD_V3, :USER_FIELD_N1, :USER_FIELD_N2, "
    ":USER_FIELD_N3, :USER_FIELD_I1, :USER_FIELD_I2, :USER_FIELD_I3)"};
const Sql kAllRows{"select DIARY_ID, AUDIT_ID, DATA_ROW, TRANSACTION_NUM, DOC_NUMBER, DOC_DATE, DOC_DATE_ACCOUNT, "
                   "DOC_DESC, DOC_CONTRACTOR, DOC_CONTRACTOR_VAT, DOC_TYPE, KONT_ROW, KONT_SMETKA, KONT_SMETKA_NAME, "
                   "KONT_DT_SMETKA, KONT_DT_SMETKA_NAME, KONT_DT_PARTIDA_SHIF, KONT_DT_PARTIDA, KONT_DT_PARTIDA_SHIF2, "
                   "KONT_DT_PARTIDA2, KONT_SUM_DT, KONT_KT_SMETKA, KONT_KT_SMETKA_NAME, KONT_KT_PARTIDA_SHIF, "
                   "KONT_KT_PARTIDA, KONT_KT_PARTIDA_SHIF2, KONT_KT_PARTIDA2, KONT_SUM_KT, KONT_SUM, KONT_QTY, "
                   "KONT_MEASURE, KONT_VPA, FILE_NUMBER, POSITION_IN_FILE, USER_FIELD_V1, USER_FIELD_V2, "
                   "USER_FIELD_V3, USER_FIELD_N1, USER_FIELD_N2, USER_FIELD_N3, USER_FIELD_I1, USER_FIELD_I2, "
                   "USER_FIELD_I3 from AD_DOC_DIARY where AUDIT_ID = :AUDIT_ID"};
const Sql kAmounts{"select KONT_SUM from AD_DOC_DIARY where AUDIT_ID = :AUDIT_ID"};
const Sql kClear{"delete from AD_DOC_DIARY where AUDIT_ID = :AUDIT_ID"};
const Sql kClearMarks{"delete from AD_SAMPLES_RECORDS where AUDIT_ID = :AUDIT_ID"};
const Sql kCountMarks{"select count(*) from AD_SAMPLES_RECORDS where SAMPLE_ID = :SAMPLE_ID and IN_SAMPLE = 1"};
const Sql kAddSample{"select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :AUDIT_ID, null, null, 'MUS', null, "
                     "'AD_DOC_DIARY', 'TMonetarySample')"};

/// An engagement with a journal of a million rows, one to import into, and the file to import.
struct Journals
{
    Journals()
    {
        RegisterEngagementModel();
        RegisterEngagementCommonData();
        RegisterEngagementViews();
        RegisterLedgers();
        RegisterSampling();
        RegisterDataImport();
        const qint64 method = test::addSampleMethodology();
        filled = test::addBareEngagement(services.database(), method);
        imported = test::addBareEngagement(services.database(), method);
        Transaction write(services.database().admin());
        write.start();
        write.execute(SqlText::dynamic(kFill), {{"A", filled}, {"N", kRows}});
        write.commit();

        file = folder.filePath("journal.csv");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(JournalColumns().join(';').toUtf8() + '\n');
        for (int i = 0; i < kRows; ++i)
            out.write(JournalLine(i).join(';').toUtf8() + '\n');
    }

    test::TestServices services;
    QTemporaryDir folder;
    QString file;
    qint64 filled = -1, imported = -1;
};

Journals& journals()
{
    return shared<Journals>();
}

const Sql kCountStored{"select count(*) from AD_DOC_DIARY where AUDIT_ID = :AUDIT_ID"};

qint64 storedLines(qint64 audit)
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    return read.scalar(kCountStored, {{"AUDIT_ID", audit}}).toInt64();
}

void clear(qint64 audit)
{
    Transaction write(VelDM->cnVel);
    write.start();
    write.execute(kClear, {{"AUDIT_ID", audit}});
    write.commit();
}

/// Untimed, after each run of either side: the run must have stored every line of the file; they go again, so that
/// every run starts from an engagement without journal lines.
void storedThenCleared(qint64 audit)
{
    if (const qint64 stored = storedLines(audit); stored != kRows)
        throw Error(QString("The run stored %1 journal lines").arg(stored));
    clear(audit);
}

/// The journal read bare, every column, into a data set.
void fetchBare(qint64 audit, const Sql& select = kAllRows)
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    DataSet rows(read);
    rows.define({.select = select});
    rows.open({{"AUDIT_ID", audit}});
    if (rows.rowCount() != kRows)
        throw Error(QString("The journal has %1 rows").arg(rows.rowCount()));
}

/// A million rows imported into the journal window from the file through its preset and saved, against reading the
/// file and inserting its rows through one prepared statement in a loop.
Measurement importing()
{
    Journals& data = journals();
    qint64 lines = 0;
    {
        QFile file(data.file);
        openForReading(file);
        for (file.readLine(); !file.atEnd(); file.readLine())
            ++lines;
    }
    expectCount("lines of the journal file below its titles", lines, kRows);
    expectCount("journal lines of the engagement before the import", storedLines(data.imported), 0);
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(data.imported);
    const Measurement measured = compare(
        {.work =
             [&] {
                 auto& form = TFormUtils::CreateForm<TAuditReportDataOperationsLogForm>(engagement);
                 TDataImport import("Data", "OperationsLog", form.ibdsMain, TAllowedImportOperation::aioAppend);
                 import.ShowProgress = false;
                 import.ShowErrorLog = false;
                 const TImportResult result = import.Run(kPreset, data.file);
                 if (result.Appended != kRows)
                     throw Error(
                         QString("The import read %1 rows: %2").arg(result.Appended).arg(result.Errors.value(0)));
                 form.findChild<Action*>("acApply")->execute();
                 delete &form;
             },
         .after = [&] { storedThenCleared(data.imported); }},
        {.work =
             [&] {
                 QFile file(data.file);
                 file.open(QIODevice::ReadOnly);
                 file.readLine();
                 Transaction write(VelDM->cnVel);
                 write.start();
                 const QStringList names = JournalColumns();
                 const TLedgerInfo& info = LedgerInfo(TLedgerKind::OperationsLog);
                 while (!file.atEnd()) {
                     const QStringList cells = QString::fromUtf8(file.readLine()).trimmed().split(';');
                     Params params{{"AUDIT_ID", data.imported}};
                     for (int i = 0; i < names.size(); ++i) {
                         const QString& cell = cells[i];
                         switch (info.Columns[i].Type) {
                         case FieldType::Date:
                             params.set(names[i], QDate::fromString(cell, "dd.MM.yyyy"));
                             break;
                         case FieldType::Decimal:
                             params.set(names[i], *Decimal::parse(QStringView(cell)));
                             break;
                         case FieldType::BigInt:
                         case FieldType::Integer:
                             params.set(names[i], cell.toLongLong());
                             break;
                         default:
                             params.set(names[i], cell);
                         }
                     }
                     write.execute(kBareInsert, params);
                 }
                 write.commit();
             },
         .after = [&] { storedThenCleared(data.imported); }},
        1);
    AuditApp->Audits().CloseCurrent();
    return measured;
}

/// The journal window on a million rows to its first paint, against fetching the rows bare.
Measurement opening()
{
    Journals& data = journals();
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(data.filled);
    const Measurement measured =
        compare({.work =
                     [&] {
                         auto* form = &TFormUtils::CreateForm<TAuditReportDataOperationsLogForm>(engagement);
                         form->grab();
                         delete form;
                     }},
                {.work = [&] { fetchBare(data.filled); }}, 3);
    AuditApp->Audits().CloseCurrent();
    return measured;
}

/// A monetary-unit sample over the whole journal: the sample window laid over the journal window's rows to its first
/// paint, the sample drawn in the order it shows and saved, against fetching the journal bare.
Measurement monetarySample()
{
    Journals& data = journals();
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(data.filled);
    auto& form = TFormUtils::CreateForm<TAuditReportDataOperationsLogForm>(engagement);
    // The samples pane reads the journal whole before it opens.
    form.FetchAll();
    if (form.ibdsMain.rowCount() != kRows)
        throw Error(QString("The journal window has %1 rows").arg(form.ibdsMain.rowCount()));
    // The server draws the new sample's key.
    const qint64 sample = VelDM->fdtVel.scalar(kAddSample, {{"AUDIT_ID", data.filled}}).toInt64();
    TMonetarySample mus(data.filled);
    mus.FieldName = "KONT_SUM";
    // About a hundred rows of a journal of some 500 billion: the size of a sample that an auditor reviews.
    mus.Precision = Decimal(15'000'000'000LL);
    mus.StartValue = Decimal(1);
    const Decimal total = form.ibdsMain.sum("KONT_SUM");
    const qint64 expected = (total / mus.Interval()).toInt64();
    qint64 drawn = 0;
    const Measurement measured = compare(
        {.work =
             [&] {
                 TAuditDataSamplesDM dm(sample, data.filled, "AD_DOC_DIARY", "DIARY_ID", form.ibdsMain, mus.FieldName);
                 TInstance<TAuditDataSamplesSample> window(mus, dm, false);
                 window.grab();
                 window.DrawSample();
                 dm.SaveChanges();
                 drawn = VelDM->fdtVel.scalar(kCountMarks, {{"SAMPLE_ID", sample}}).toInt64();
             },
         .after =
             [&] {
                 VelDM->fdtVel.execute(kClearMarks, {{"AUDIT_ID", data.filled}});
                 // Every point falls in a row of its own: no row of the journal reaches the interval.
                 if (drawn < expected - 1 || drawn > expected + 1)
                     throw Error(QString("The sample took %1 rows, not about %2").arg(drawn).arg(expected));
             }},
        {.work = [&] { fetchBare(data.filled); }}, 3);
    delete &form;
    AuditApp->Audits().CloseCurrent();
    return measured;
}

/// The first-digit analysis of the journal's sums in its window, against fetching that column bare.
Measurement benford()
{
    Journals& data = journals();
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(data.filled);
    auto& form = TFormUtils::CreateForm<TAuditReportDataOperationsLogForm>(engagement);
    form.FetchAll();
    form.dgMainGrid.setCurrentColumn(form.dgMainGrid.columns().find("KONT_SUM"));
    const Measurement measured = compare({.work =
                                              [&] {
                                                  TInstance<TAuditReportBenford> analysis(form.dgMainGrid);
                                                  analysis.Calculate();
                                                  if (analysis.mtData.rowCount() != 9)
                                                      throw Error("The analysis found no nine digits");
                                              }},
                                         {.work = [&] { fetchBare(data.filled, kAmounts); }}, 3);
    delete &form;
    AuditApp->Audits().CloseCurrent();
    return measured;
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The import reads the file and writes the rows as the bare loop does, with the import's conversions, the
    // window's rows and the ledger's guard on top: half as long again at most. The window paints once its first rows
    // are read and reads the rest afterwards, so its first paint takes a fraction of reading them all. The sample reads
    // the window's rows, not the database, holds only their keys and amounts, and writes only the rows it marks. The
    // analysis counts rows held in memory.
    return {{"journal-import", 1.5, importing},
            {"journal-open", 0.3, opening},
            {"sample-mus", 1.5, monetarySample},
            {"benford", 1.2, benford}};
}

} // namespace quenley::bench
