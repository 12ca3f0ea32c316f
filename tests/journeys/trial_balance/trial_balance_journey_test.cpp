#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/engagement_parts.h"
#include "core/modules/report_data.h"
#include "core/modules/template_data.h"
#include "core/scripts/script_objects.h"
#include "engagement/model/archive_settings.h"
#include "engagement/model/audit_data_item.h"
#include "engagement/search/select_items_form.h"
#include "financials/trial_balance/adjustment_edit_form.h"
#include "financials/trial_balance/mapped_form.h"
#include "financials/trial_balance/one_col_form.h"
#include "financials/trial_balance/subsets_form.h"
#include "financials/trial_balance/tb_edit_form.h"
#include "financials/trial_balance/tb_import_form.h"
#include "financials/trial_balance/trial_balance_form.h"
#include "financials/trial_balance/trial_balance_reports.h"
#include "platform/data/statement_hook.h"
#include "platform/data/value_format.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "platform/xml/xml.h"
#include "services/import/data_import.h"
#include "services/import/data_import_form.h"
#include "services/import/wizard_import_kind.h"
#include "services/reports/report_template_item.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/database/landing_write.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/services/errors_told.h"
#include "ui/dialogs/edit_text_dialog.h"
#include "ui/settings/vel_properties.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStringEncoder>
#include <QTabWidget>
#include <QToolButton>

#include <gmock/gmock.h>

#include <functional>

namespace quenley::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

/// A specification of the trial-balance import that reads a CSV file with a header row in the given code page: code,
/// name and the six amounts.
QByteArray CsvSpecification(int codePage)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<import-specification version=\"1\" description=\"Six amounts\">\n"
        "<source kind=\"text\" file=\"\" sheet=\"\" sheet-index=\"0\"/>\n"
        "<text code-page=\"CP\" fixed=\"0\" delimiter=\";\" qualifier=\"&quot;\" widths=\"\" trim=\"1\"/>\n"
        "<rows first=\"2\" last=\"0\" names=\"1\"/>\n"
        "<formats decimal=\".\" thousands=\"\" date=\"dd.MM.yyyy\" true=\"TRUE\" false=\"FALSE\"/>\n"
        "<conditions load-when=\"\" skip-if=\"\"/>\n"
        "<mode kind=\"append\" keys=\"\"/>\n";
    xml.replace("CP", QByteArray::number(codePage));
    const char* const fields[] = {"ACCOUNT_SHIF", "ACCOUNT_NAME", "NS_DT", "NS_KT", "OB_DT", "OB_KT", "KS_DT", "KS_KT"};
    for (int i = 0; i < 8; ++i)
        xml += QString("<map field=\"%1\" column=\"%2\"/>\n").arg(fields[i]).arg(QChar('A' + i)).toUtf8();
    return xml + "</import-specification>\n";
}

/// The text of a PDF, as an independent reader sees it.
std::string PdfText(const QByteArray& pdf)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("report.pdf"));
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    file.close();
    return runProcess({"pdftotext", {"-layout", file.fileName(), "-"}}).output.simplified().toStdString();
}

std::string FileText(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

/// Unfolds a group of a window as the user does, by its heading's button.
void Unfold(QWidget& window, const QString& group)
{
    auto* button = window.findChild<QToolButton*>(group + ":collapse");
    ASSERT_NE(button, nullptr) << group.toStdString();
    button->click();
}

/// Shows the version tab of that caption, as the user picks it.
void pickVersion(QWidget& window, const QString& caption)
{
    auto* tabs = window.findChild<QTabWidget*>("lgVersions");
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).remove('&') == caption)
            return tabs->setCurrentIndex(i);
    FAIL() << caption.toStdString();
}

/// The sample firm's engagement of Calder Mills, kept in six columns, with its chart of five accounts.
class TrialBalanceJourney : public testing::Test
{
protected:
    TrialBalanceJourney()
    {
        // These journeys begin before the client has sent a trial balance, which the sample engagement holds.
        for (const char* table : {"AD_TB_START", "AD_TB_PREVIOUS"})
            db.execute(QString("delete from %1 where AUDIT_ID = :A").arg(table), {{"A", firm.engagement}});
        // The import specification that the auditor keeps for the client's exports.
        DataSet target;
        target.createTable({Field{"ACCOUNT_SHIF", FieldType::String, 20}});
        TDataImport import("Data", "TrialBalanceImport", target);
        TDataImportItem& item = import.Add(std::make_unique<TDataImportItem>(import));
        item.SetName("Ledger export (CSV, Windows-1251)");
        item.SetImportType(TWizardDataImportItem::ImportType);
        item.SetImportData(CsvSpecification(1251));
        import.Save();
    }

    /// An adjusting entry not yet posted, raised in the paper of that code, without lines.
    /// Stores the six amounts of the account `code` in the main trial balance, written as SQL numbers.
    void storeStart(const char* code, const char* amounts)
    {
        db.execute(QString("execute procedure UPDATE_AD_TB_START((select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where "
                           "AUDIT_ID = :A and ACCOUNT_SHIF = :C), :A, null, %1)")
                       .arg(amounts),
                   {{"A", firm.engagement}, {"C", code}});
    }

    void addAdjustment(const QString& paperCode, const QString& note)
    {
        const Value paper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :C",
                                      {{"A", firm.engagement}, {"C", paperCode}});
        db.execute("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 0, :N, 0, 0, 0, null)",
                   {{"A", firm.engagement}, {"I", paper}, {"N", note}});
    }

    /// Opens the engagement's trial balance and its list of adjusting entries, lets `look` at the list and closes it.
    void inAdjustingEntries(const std::function<void(TAdjustingEntriesForm&, GridDriver&)>& look)
    {
        OpenEngagement(app, "Calder Mills Ltd");
        auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
        bool shown = false;
        ui.expectDialog<TAdjustingEntriesForm>([&](TAdjustingEntriesForm& entries) {
            UiDriver::settle();
            GridDriver grid(entries.dgAdjustments);
            look(entries, grid);
            shown = true;
            ui.trigger(entries, "acCloseEntries");
        });
        ui.trigger(window, "acAdjustingEntries");
        EXPECT_TRUE(shown);
    }

    /// The account 9999 "Suspense", of no statement line, with a closing credit of 650 in the main trial balance.
    void addSuspenseAccount()
    {
        const Params a{{"A", firm.engagement}};
        db.execute("insert into VIEW_USER_AS_AUDIT_ACCCHART_S (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                   "values (gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1), :A, '9999', 'Suspense')",
                   a);
        db.execute("execute procedure UPDATE_AD_TB_START((select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART "
                   "where AUDIT_ID = :A and ACCOUNT_SHIF = '9999'), :A, null, 0, 0, 0, 0, 0, 650)",
                   a);
    }

    /// The engagement's whole trial balance, under which its groups stand.
    qint64 rootGroup()
    {
        return db
            .scalar("select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is null",
                    {{"A", firm.engagement}})
            .toInt64();
    }

    /// A paper that nobody has signed off, in which the journeys raise their entries: a checked paper takes none.
    qint64 openPaper()
    {
        return db
            .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B21'",
                    {{"A", firm.engagement}})
            .toInt64();
    }

    /// A group of the trial balance, of a child type, written straight into its table.
    qint64 group(const Value& parent, int number, const QString& name, int type)
    {
        const qint64 id = db.scalar("select gen_id(GEN_AUDIT_TB_REPORTS_ID, 1) from RDB$DATABASE").toInt64();
        db.execute("insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                   "values (:ID, :A, :P, :N, :NAME, :T)",
                   {{"ID", id}, {"A", firm.engagement}, {"P", parent}, {"N", number}, {"NAME", name}, {"T", type}});
        return id;
    }

    /// A CSV file of `count` new accounts 7000... with Cyrillic names and closing balances, the existing account 1100,
    /// and `extra` as further lines. Returns its path; `debits` gets the total of the closing debits.
    QString writeLedger(int count, Decimal& debits, const QStringList& extra = {})
    {
        QStringList lines{"Code;Name;OB Dr;OB Cr;TO Dr;TO Cr;CB Dr;CB Cr"};
        debits = Decimal();
        for (int i = 0; i < count; ++i) {
            const Decimal debit = Decimal::fromUnits(12345 + 101 * i, 2);
            debits += debit;
            lines << QString("%1;Сметка %2;0;0;%3;0;%3;0").arg(7000 + i).arg(i).arg(debit.toString());
        }
        lines << "1100;Trade debtors;10.00;0;5.50;0;15.50;0";
        debits += Decimal::fromUnits(1550, 2);
        lines << extra;
        const QString path = folder.filePath(QString("ledger%1.csv").arg(++files));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QStringEncoder encoder("windows-1251");
        file.write(encoder.encode(lines.join("\r\n") + "\r\n"));
        return path;
    }

    static TImportResult runSpecification(TTrialBalanceImportForm& window, const QString& file)
    {
        TDataImport import("Data", "TrialBalanceImport", window.mtTB, TAllowedImportOperation::aioAppend);
        import.ShowErrorLog = false;
        import.ShowProgress = false;
        return import.Run("Ledger export (CSV, Windows-1251)", file);
    }

    QString closingTotals()
    {
        return db
            .rows("select sum(KS_DT), sum(KS_KT), count(*) from AD_TB_START where AUDIT_ID = :A",
                  {{"A", firm.engagement}})
            .value(0);
    }

    TestApp app;
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel);
    QTemporaryDir folder;
    int files = 0;
};

TEST_F(TrialBalanceJourney, ImportsALedgerThroughAStoredSpecificationCreatingTheMissingAccounts)
{
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    ui.screenshot(app.mainWindow(), "trial-balance-empty");

    // A bad row is named, and nothing of that run reaches the rows; the window is cancelled.
    Decimal debits;
    const QString bad = writeLedger(3, debits, {"7999;Bad;0;0;0;0;twelve;0"});
    ui.expectDialog<TTrialBalanceImportForm>([&](TTrialBalanceImportForm& dialog) {
        // The list of specifications names the import type by the caption the trial balance gave it.
        ui.expectDialog<TVelDataImportForm>([&](TVelDataImportForm& list) {
            EXPECT_EQ(list.windowTitle().toStdString(), "Select import specification: Trial balance import");
            ui.screenshotInBothPalettes(list, "trial_balance/import_list");
            ui.trigger(list, "acClose");
        });
        ui.trigger(dialog, "acImport");
        const TImportResult result = runSpecification(dialog, bad);
        EXPECT_THAT(result.Errors.join('\n').toStdString(), HasSubstr("row: 6"));
        EXPECT_EQ(dialog.mtTB.rowCount(), 0);
        ui.trigger(dialog, "acCancel");
    });
    ui.trigger(window, "acImportInitial");
    EXPECT_EQ(closingTotals(), "<null>|<null>|0");

    const QString good = writeLedger(300, debits);
    ui.expectDialog<TTrialBalanceImportForm>([&](TTrialBalanceImportForm& dialog) {
        // Centred over the main window at the width that its options take, which a small screen holds.
        const QRect main = app.mainWindow().geometry();
        EXPECT_LE((dialog.geometry().center() - main.center()).manhattanLength(), 12)
            << qPrintable(QString("%1 over %2").arg(QDebug::toString(dialog.geometry()), QDebug::toString(main)));
        EXPECT_EQ(dialog.size().boundedTo({1366, 768}), dialog.size());
        EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.geometry()));
        const TImportResult result = runSpecification(dialog, good);
        EXPECT_THAT(result.Errors, testing::IsEmpty());
        EXPECT_EQ(GridDriver(dialog.dgTB).footer("KS_DT"),
                  formatValue(Value(debits), dialog.mtTB.field("KS_DT").displayFormat()));
        ui.screenshot(dialog, "trial-balance-import");
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acImportInitial");

    EXPECT_EQ(closingTotals(), QString("%1|0.00|301").arg(debits.toString()));
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF starting '7'",
                        {{"A", firm.engagement}})
                  .toInt(),
              300);
    EXPECT_EQ(db.scalar("select ACCOUNT_NAME from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '7001'",
                        {{"A", firm.engagement}})
                  .toString(),
              "Сметка 1");
    // The window shows what was stored, with the file's total in the footer.
    EXPECT_EQ(window.DM().mtTBStart.rowCount(), 301);
    EXPECT_EQ(GridDriver(window.dgTBStart).footer("KS_DT"),
              formatValue(Value(debits), window.DM().mtTBStart.field("KS_DT").displayFormat()));
    ui.screenshot(app.mainWindow(), "trial-balance-initial");
}

// A ledger whose code or name is longer than the chart of accounts holds is imported with them cut to 20 and 150
// characters, from a file as when typed: one such row would have stopped the whole file.
TEST_F(TrialBalanceJourney, ALedgersLongCodesAndNamesAreCutNotRefused)
{
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    const QString code = "7000000000000000000012345";
    Decimal debits;
    const QString ledger = writeLedger(1, debits, {code + ";" + QString(170, u'я') + ";0;0;0;0;5;0"});
    ui.expectDialog<TTrialBalanceImportForm>([&](TTrialBalanceImportForm& dialog) {
        const TImportResult result = runSpecification(dialog, ledger);
        EXPECT_THAT(result.Errors, testing::IsEmpty());
        EXPECT_EQ(result.Appended, 3);
        GridDriver(dialog.dgTB)
            .append({{"ACCOUNT_SHIF", "7111111111111111111199"}, {"ACCOUNT_NAME", QString(160, 'n')}});
        dialog.mtTB.set("KS_KT", Decimal(2));
        dialog.mtTB.post();
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acImportInitial");
    EXPECT_THAT(db.rows("select C.ACCOUNT_SHIF, char_length(C.ACCOUNT_NAME), T.KS_DT, T.KS_KT from AD_TB_START T "
                        "join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID "
                        "where T.AUDIT_ID = :A order by 1",
                        {{"A", firm.engagement}}),
                ElementsAre("1100|13|15.50|0.00", "7000|8|123.45|0.00", code.left(20) + "|150|5.00|0.00",
                            "71111111111111111111|150|0.00|2.00"));
}

TEST_F(TrialBalanceJourney, EachTabThatTheUserPicksShowsItsOwnVersionWithoutTheHiddenControlOne)
{
    // Calder Mills keeps no control trial balance, so its Control and Check final tabs are not there at all.
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    ASSERT_FALSE(window.DM().Settings().UsesControl);
    Decimal debits;
    const QString ledger = writeLedger(2, debits);
    ui.expectDialog<TTrialBalanceImportForm>([&](TTrialBalanceImportForm& dialog) {
        EXPECT_THAT(runSpecification(dialog, ledger).Errors, testing::IsEmpty());
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acImportPrevious");

    const auto pick = [&](const QString& caption) { pickVersion(window, caption); };
    pick("Previous");
    EXPECT_FALSE(window.DM().mtTBControl.isOpen());
    EXPECT_THAT(GridDriver(window.dgTBPrevious).rows({"ACCOUNT_SHIF", "KS_DT"}),
                ElementsAre("1100|15.50", "7000|123.45", "7001|124.46"));
    pick("Check previous");
    EXPECT_TRUE(window.DM().mtTBCheckPY.isOpen());
    EXPECT_THAT(GridDriver(window.dgTBCheckPY).rows({"ACCOUNT_SHIF"}), Contains("7001"));
}

// An import that clears the chart of accounts takes every version's rows with it, and none of the window's tabs goes on
// showing those of another version than the one imported.
TEST_F(TrialBalanceJourney, AnImportThatClearsTheAccountsLeavesNoTabShowingTheirRows)
{
    const Params a{{"A", firm.engagement}};
    // Entries and tickmarks would keep their accounts from being deleted.
    db.execute("delete from AD_ADJUSTMENTS where AUDIT_ID = :A", a);
    db.execute("delete from AD_IT_LEADSCHEDULE_TICKMARKS where AUDIT_ID = :A", a);
    db.execute("execute procedure UPDATE_AD_TB_PREVIOUS((select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where "
               "AUDIT_ID = :A and ACCOUNT_SHIF = '1200'), :A, null, 0, 0, 0, 0, 80, 0)",
               a);
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    const auto pick = [&](const QString& caption) { pickVersion(window, caption); };
    pick("Previous");
    EXPECT_THAT(GridDriver(window.dgTBPrevious).rows({"ACCOUNT_SHIF", "KS_DT"}), ElementsAre("1200|80.00"));
    pick("Initial");

    ui.expectDialog<TTrialBalanceImportForm>([&](TTrialBalanceImportForm& dialog) {
        ui.check(dialog, "CLEAR_ACCOUNTS");
        dialog.mtTB.append({{"ACCOUNT_SHIF", "1100"}, {"ACCOUNT_NAME", "Trade debtors"}, {"KS_DT", Decimal(20)}});
        ui.expectMessage("All existing accounts will be deleted", "Yes");
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acImportInitial");

    EXPECT_EQ(db.scalar("select count(*) from AD_TB_PREVIOUS where AUDIT_ID = :A", a).toInt(), 0);
    EXPECT_THAT(GridDriver(window.dgTBStart).rows({"ACCOUNT_SHIF", "KS_DT"}), ElementsAre("1100|20.00"));
    pick("Previous");
    EXPECT_THAT(GridDriver(window.dgTBPrevious).rows({"ACCOUNT_SHIF", "KS_DT"}), testing::IsEmpty());

    // So also when the import runs from the groups' window, into the group chosen there.
    db.execute("execute procedure UPDATE_AD_TB_PREVIOUS((select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where "
               "AUDIT_ID = :A and ACCOUNT_SHIF = '1100'), :A, null, 0, 0, 0, 0, 60, 0)",
               a);
    ui.trigger(window, "acRefresh");
    EXPECT_THAT(GridDriver(window.dgTBPrevious).rows({"ACCOUNT_SHIF", "KS_DT"}), ElementsAre("1100|60.00"));
    pick("Initial");
    ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& groups) {
        ASSERT_TRUE(groups.mtReports.locate("REPORT_ID", rootGroup()));
        const QString group = groups.mtReports["REPORT_NAME"].toString();
        ASSERT_FALSE(group.isEmpty());
        ui.expectDialog<TTrialBalanceImportForm>([&](TTrialBalanceImportForm& dialog) {
            // The caption names the group that the rows go into, as the groups' window chose it.
            EXPECT_EQ(dialog.windowTitle(), "Import trial balance - Initial - " + group);
            ui.check(dialog, "CLEAR_ACCOUNTS");
            dialog.mtTB.append({{"ACCOUNT_SHIF", "1200"}, {"ACCOUNT_NAME", "Bank"}, {"KS_DT", Decimal(30)}});
            ui.expectMessage("All existing accounts will be deleted", "Yes");
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(groups, "acImportData");
        ui.trigger(groups, "acCloseGroups");
    });
    ui.trigger(window, "acTBSubStart");
    EXPECT_THAT(GridDriver(window.dgTBStart).rows({"ACCOUNT_SHIF", "KS_DT"}), ElementsAre("1200|30.00"));
    pick("Previous");
    EXPECT_THAT(GridDriver(window.dgTBPrevious).rows({"ACCOUNT_SHIF", "KS_DT"}), testing::IsEmpty());
}

// The one-column window lists the posted entries of the account in focus; its printout of the posted adjustments lists
// those of every account, with their total.
TEST_F(TrialBalanceJourney, AOneColumnPrintoutOfThePostedAdjustmentsListsThoseOfEveryAccount)
{
    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", {{"A", firm.engagement}});
    storeStart("1100", "0, 0, 0, 0, 500, 0");
    storeStart("1200", "0, 0, 0, 0, 300, 0");
    for (const auto& [code, amount] : {std::pair{"1100", 17}, std::pair{"1200", 29}}) {
        const Value entry =
            db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 1, 'Cut-off', 0, 0, 0, null)",
                      {{"A", firm.engagement}, {"I", openPaper()}});
        db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, (select ACCOUNT_ID from "
                   "AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = :C), 0, 0, 0, 0, 0, :M, 0)",
                   {{"A", firm.engagement}, {"E", entry}, {"C", code}, {"M", amount}});
    }
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceOneColForm>("acRDTrialBalance");
    EXPECT_EQ(window.mtTB["ACCOUNT_CODE"].toString().toStdString(), "1100");
    EXPECT_THAT(GridDriver(window.dgAdjErrors).rows({"ACCOUNT_SHIF", "ADJUSTMENT_DR"}),
                testing::AllOf(Contains("1100|17.00"), testing::Not(Contains("1200|29.00"))));

    const std::unique_ptr<TReportTemplate> report =
        TrialBalanceReport(AuditApp->Audits().OpenAudit(firm.engagement), window.FDM);
    bool printed = false;
    for (TReportTemplateItem* item : report->LoadItems()) {
        if (item->Name() != "Posted adjustments")
            continue;
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        item->SaveToStream(pdf, "pdf");
        EXPECT_THAT(PdfText(pdf.data()),
                    testing::AllOf(HasSubstr("1100 Trade debtors 17.00"), HasSubstr("1200 Bank current account 29.00"),
                                   HasSubstr("Total 46.00 0.00")));
        printed = true;
    }
    EXPECT_TRUE(printed);
}

TEST_F(TrialBalanceJourney, TheImportStagesItsRowsInBlocksWithEveryColumnInItsPlace)
{
    OpenEngagement(app, "Calder Mills Ltd");
    DataSet rows;
    std::vector<Field> fields{Field{"ACCOUNT_SHIF", FieldType::String, 40},
                              Field{"ACCOUNT_NAME", FieldType::String, 200}};
    for (const QString& amount : kAmountColumns)
        fields.push_back(Field{amount, FieldType::Decimal, 2});
    fields.push_back(Field{"NOTES", FieldType::Memo});
    rows.createTable(std::move(fields));
    // Two whole blocks and some rows more, each column with a value of its own; a code and a name too long for their
    // columns are cut.
    constexpr int kRows = 101;
    for (int i = 0; i < kRows; ++i) {
        Params row{{"ACCOUNT_SHIF", i == 7   ? QString(30, 'C')
                                    : i == 8 ? QString()
                                             : QString("A%1").arg(i, 3, 10, QChar('0'))},
                   {"ACCOUNT_NAME", i == 9 ? QString(170, 'N') : QString("Name %1").arg(i)},
                   {"NOTES", i % 3 == 0 ? Value() : Value(QString("Note %1").arg(i))}};
        for (int column = 0; column < 6; ++column)
            row.set(kAmountColumns[column], Decimal(QString("%1.%2").arg(i).arg(column + 1, 2, 10, QChar('0'))));
        rows.append(row);
    }
    const QString columns = "ACCOUNT_SHIF, ACCOUNT_NAME, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT, NOTES";
    for (const bool notes : {true, false}) {
        SCOPED_TRACE(notes ? "with notes" : "without notes");
        QStringList expected;
        for (const Row& row : rows.allRows()) {
            QStringList cells{row["ACCOUNT_SHIF"].toString().left(20), row["ACCOUNT_NAME"].toString().left(150)};
            for (const QString& amount : kAmountColumns)
                cells << row[amount].toString();
            cells << (notes ? row["NOTES"].toString() : QString());
            expected << cells.join('|');
        }
        Transaction write(VelDM->cnVel);
        write.start();
        StageTrialBalanceRows(write, rows, notes);
        QStringList staged;
        for (const Query& row : write.query(SqlText::dynamic("select " + columns + " from GTT_AD_TRIALBALANCE"))) {
            QStringList cells;
            for (int column = 0; column < 9; ++column)
                cells << row[column].toString();
            staged << cells.join('|');
        }
        write.rollback();
        expected.sort();
        staged.sort();
        EXPECT_EQ(staged, expected);
        EXPECT_EQ(staged.size(), kRows);
    }
}

TEST_F(TrialBalanceJourney, PostedEntriesMakeTheAdjustedAndFinalVersionsAndAnUnbalancedOneAsksFirst)
{
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    const auto account = [&](const char* code) {
        return db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = :C",
                         {{"A", firm.engagement}, {"C", code}});
    };
    db.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, null, 0, 0, 0, 0, 100, 0)",
               {{"ACC", account("1100")}, {"A", firm.engagement}});
    const qint64 paper = openPaper();
    const TTrialBalanceSettings settings = window.DM().Settings();

    // A misstatement that credits debtors with 150: the adjusted closing balance turns to the credit side.
    ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
        // Each kind has its picture in the picker.
        const auto& kinds = dialog.LayoutControl().widget<QComboBox>("ADJUSTMENT_TYPE");
        ASSERT_EQ(kinds.count(), 3);
        for (int kind = 0; kind < kinds.count(); ++kind)
            EXPECT_FALSE(kinds.itemIcon(kind).isNull()) << kinds.itemText(kind).toStdString();
        dialog.mtAdjustment.set("ADJUSTMENT_FIXED", 1);
        // An empty closing balance follows the opening balance and turnover once, and only while the user wants it.
        dialog.mtAdjustmentEntries.append({{"ACCOUNT_ID", account("1100")}});
        const auto closing = [&] { return dialog.mtAdjustmentEntries["ENTRY_CB_DR"].toString().toStdString(); };
        AppProperties().ErrorsProperties.FixTBCB = false;
        dialog.mtAdjustmentEntries.set("ENTRY_OB_DR", Decimal(70));
        EXPECT_EQ(closing(), "");
        AppProperties().ErrorsProperties.FixTBCB = true;
        dialog.mtAdjustmentEntries.set("ENTRY_OB_DR", Decimal(100));
        EXPECT_EQ(closing(), "100.00");
        dialog.mtAdjustmentEntries.set("ENTRY_TO_DR", Decimal(50));
        EXPECT_EQ(closing(), "100.00");
        for (const char* amount : {"ENTRY_OB_DR", "ENTRY_TO_DR", "ENTRY_CB_DR"})
            dialog.mtAdjustmentEntries.set(amount, Value());
        dialog.mtAdjustmentEntries.set("ENTRY_CB_CR", Decimal(150));
        dialog.mtAdjustmentEntries.append({{"ACCOUNT_ID", account("4000")}, {"ENTRY_CB_DR", Decimal(150)}});
        ui.screenshot(dialog, "adjustment-edit");
        // The note and the entries keep the dialog's margin, as its rows of fields do.
        const auto left = [&](const QWidget& part) { return part.mapTo(&dialog, QPoint()).x(); };
        const QWidget& note = dialog.LayoutControl().widget<QWidget>("ADJUSTMENT_NOTE");
        EXPECT_GT(left(note), 0);
        EXPECT_EQ(left(dialog.dgEntries), left(note));
        ui.trigger(dialog, "acSave");
    });
    EXPECT_FALSE(TAdjustingEntriesForm::New(settings, paper).isNull());

    // A reclassification that does not balance is stored only after the question.
    ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
        dialog.mtAdjustment.set("ADJUSTMENT_TYPE", 1);
        dialog.mtAdjustment.set("ADJUSTMENT_FIXED", 1);
        dialog.mtAdjustmentEntries.append({{"ACCOUNT_ID", account("1200")}, {"ENTRY_CB_DR", Decimal(20)}});
        ui.expectMessage("The sums of Dr and Cr are not equal", "Yes");
        ui.trigger(dialog, "acSave");
    });
    EXPECT_FALSE(TAdjustingEntriesForm::New(settings, paper).isNull());
    EXPECT_THAT(db.rows("select ADJUSTMENT_TYPE, ADJUSTMENT_FIXED, ADJUSTMENT_FIXED_BY is not null, "
                        "(select list(ENTRY_NO) from AD_ADJUSTMENT_ENTRIES E where E.ADJUSTMENT_ID = A.ADJUSTMENT_ID) "
                        "from AD_ADJUSTMENTS A where AUDIT_ID = :A order by ADJUSTMENT_ID",
                        {{"A", firm.engagement}}),
                ElementsAre("0|1|1|0,1", "1|1|1|0"));

    ui.trigger(window, "acRefresh");
    window.ShowTab(1);
    EXPECT_THAT(GridDriver(window.dgTBFixed).rows({"ACCOUNT_SHIF", "KS_DT", "KS_KT"}),
                ElementsAre("1100||50.00", "4000|150.00|"));
    // The pane of posted entries opens folded and reads nothing until it is unfolded.
    EXPECT_TRUE(window.LayoutControl().item("lgPostedAdjustments").isCollapsed());
    EXPECT_FALSE(window.DM().mtPostedEntries.isOpen());
    Unfold(window, "lgPostedAdjustments");
    ASSERT_TRUE(window.DM().mtPostedEntries.isOpen());
    ui.screenshot(app.mainWindow(), "trial-balance-adjusted");
    // A right click on an entry offers the menu of the paper it was raised in.
    GridDriver entries(window.dgAdjustments);
    entries.rightClick(entries.rowOf("ACCOUNT_SHIF", "1100"));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->findChild<QAction*>("miItemEdit"), nullptr);
    menu->close();
    window.ShowTab(2);
    EXPECT_THAT(GridDriver(window.dgTBFinal).rows({"ACCOUNT_SHIF", "KS_DT", "KS_KT"}),
                ElementsAre("1100||50.00", "1200|20.00|", "4000|150.00|"));
    EXPECT_FALSE(window.DM().mtPostedEntries.isOpen()) << "the reclassifications' pane is folded still";

    // The window comes back with the adjustments unfolded, and reads them at once.
    window.close();
    UiDriver::settle();
    auto& again = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    again.ShowTab(1);
    EXPECT_FALSE(again.LayoutControl().item("lgPostedAdjustments").isCollapsed());
    EXPECT_TRUE(again.LayoutControl().item("lgPostedReclassifications").isCollapsed());
    EXPECT_TRUE(again.DM().mtPostedEntries.isOpen());
}

/// The entries of an adjustment fill their grid across, in either kind of engagement: an amount of eight figures reads
/// whole, the account's name takes the room that the amounts leave, and nothing scrolls sideways.
// Two members at one entry: the later save writes the fields it changed and keeps the others as the colleague left
// them, so a posting made meanwhile still counts in the adjusted trial balance, and the colleague's line stays.
TEST_F(TrialBalanceJourney, ASaveOfAnEntryKeepsWhatAColleagueChangedMeanwhileInTheFieldsItLeft)
{
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    const TTrialBalanceSettings settings = window.DM().Settings();
    addAdjustment("B21", "Cut-off");
    const Params entry{
        {"A", firm.engagement},
        {"E", db.scalar("select max(ADJUSTMENT_ID) from AD_ADJUSTMENTS where AUDIT_ID = :A", {{"A", firm.engagement}})},
        {"ACC", db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and "
                          "ACCOUNT_SHIF = '1100'",
                          {{"A", firm.engagement}})}};
    ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
        // The colleague posts it, gives its tax effect and note, and books a balanced line.
        db.execute("update AD_ADJUSTMENTS set ADJUSTMENT_FIXED = 1, ADJUSTMENT_TAX_RESULT = 12.50, "
                   "ADJUSTMENT_NOTE = 'Colleague' where ADJUSTMENT_ID = :E",
                   entry);
        db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, :ACC, 0, 0, 0, 0, 0, 0, 0)", entry);
        dialog.mtAdjustment.set("ADJUSTMENT_NOTE", "Mine");
        dialog.mtAdjustment.set("ADJUSTMENT_FIN_RESULT", Decimal(-40));
        ui.trigger(dialog, "acSave");
    });
    EXPECT_TRUE(TAdjustingEntriesForm::Edit(settings, openPaper(), entry["E"].toInt64()));
    EXPECT_EQ(db.rows("select ADJUSTMENT_FIXED, ADJUSTMENT_FIXED_BY is not null, ADJUSTMENT_TAX_RESULT, "
                      "ADJUSTMENT_FIN_RESULT, ADJUSTMENT_NOTE, (select count(*) from AD_ADJUSTMENT_ENTRIES L where "
                      "L.ADJUSTMENT_ID = A.ADJUSTMENT_ID) from AD_ADJUSTMENTS A where ADJUSTMENT_ID = :E",
                      entry),
              QStringList{"1|1|12.50|-40.00|Mine|1"});
}

/// An entry that a colleague deleted while the list still showed it is not opened as a new one, to be edited or only
/// looked at: the editor took the empty record for a new entry's, and its Save added one with what the user typed.
TEST_F(TrialBalanceJourney, AnEntryThatIsGoneIsNotOpenedAsANewOne)
{
    addAdjustment("B21", "Cut-off");
    const auto stored = [&] {
        return db.rows("select coalesce(ADJUSTMENT_NOTE, '-') from AD_ADJUSTMENTS where AUDIT_ID = :A",
                       {{"A", firm.engagement}});
    };
    for (const char* command : {"acEditEntry", "acDetails"}) {
        SCOPED_TRACE(command);
        inAdjustingEntries([&](TAdjustingEntriesForm& entries, GridDriver& grid) {
            grid.click(grid.rowOf("ADJUSTMENT_NOTE", "Cut-off"));
            db.execute("delete from AD_ADJUSTMENTS where AUDIT_ID = :A", {{"A", firm.engagement}});
            ui.onOtherDialog([&](QWidget& shown) {
                if (auto* editor = dynamic_cast<TAdjustmentEditForm*>(&shown)) {
                    if (!editor->mtAdjustment.isEmpty())
                        editor->mtAdjustment.set("ADJUSTMENT_NOTE", "Typed into nobody's entry");
                    ui.trigger(*editor, editor->mtAdjustment.isReadOnly() ? "acClose" : "acSave");
                }
            });
            ui.expectError("The record has been deleted by another user, or is no longer available to you.");
            ui.trigger(entries, command);
            ui.verify();
            EXPECT_EQ(stored(), QStringList{});
            EXPECT_FALSE(entries.mtAdjustments.locate("ADJUSTMENT_NOTE", "Cut-off")) << "the list shows it gone";
        });
        addAdjustment("B21", "Cut-off");
    }
}

/// The lines keep their order as numbers from 0: a line taken out of the middle closes the gap at the next save.
TEST_F(TrialBalanceJourney, AnEntrysLinesAreNumberedAgainInTheirOrderWhenOneIsTakenOut)
{
    addAdjustment("B21", "Three lines");
    const Params entry{{"A", firm.engagement},
                       {"E", db.scalar("select max(ADJUSTMENT_ID) from AD_ADJUSTMENTS where AUDIT_ID = :A",
                                       {{"A", firm.engagement}})}};
    for (const char* code : {"1100", "1200", "4000"})
        db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, (select ACCOUNT_ID from "
                   "AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = :C), (select count(*) from "
                   "AD_ADJUSTMENT_ENTRIES where ADJUSTMENT_ID = :E), 0, 0, 0, 0, 10, 10)",
                   {{"A", firm.engagement}, {"E", entry["E"]}, {"C", code}});
    const auto stored = [&] {
        return db.rows("select E.ENTRY_NO || ' ' || C.ACCOUNT_SHIF from AD_ADJUSTMENT_ENTRIES E join "
                       "AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = E.ACCOUNT_ID and C.AUDIT_ID = E.AUDIT_ID "
                       "where E.ADJUSTMENT_ID = :E order by E.ENTRY_NO",
                       entry);
    };
    ASSERT_EQ(stored(), QStringList({"0 1100", "1 1200", "2 4000"}));
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
        ASSERT_EQ(dialog.mtAdjustmentEntries.rowCount(), 3);
        dialog.mtAdjustmentEntries.remove(dialog.mtAdjustmentEntries.rowIdAt(1));
        ui.trigger(dialog, "acSave");
    });
    EXPECT_TRUE(TAdjustingEntriesForm::Edit(window.DM().Settings(), openPaper(), entry["E"].toInt64()));
    EXPECT_EQ(stored(), QStringList({"0 1100", "1 4000"}));
}

TEST_F(TrialBalanceJourney, TheEntriesOfAnAdjustmentFillTheirGridInEitherKindOfEngagement)
{
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    const qint64 paper = openPaper();
    const Value debtors =
        db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '1100'",
                  {{"A", firm.engagement}});
    for (const bool oneColumn : {false, true}) {
        SCOPED_TRACE(oneColumn ? "one column" : "six columns");
        TTrialBalanceSettings settings = window.DM().Settings();
        settings.OneColumn = oneColumn;
        bool shown = false;
        ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
            dialog.mtAdjustmentEntries.append({{"ACCOUNT_ID", debtors}, {"ENTRY_CB_DR", Value("12345678.90")}});
            GridDriver entries(dialog.dgEntries);
            UiDriver::settle();
            EXPECT_TRUE(entries.showsWhole(0, "ENTRY_CB_DR")) << qPrintable(entries.cell(0, "ENTRY_CB_DR"));
            EXPECT_TRUE(entries.showsWhole(0, "ACCOUNT_NAME")) << qPrintable(entries.cell(0, "ACCOUNT_NAME"));
            const GridGeometry& places = dialog.dgEntries.view().places();
            EXPECT_EQ(places.maximumScrollX(), 0);
            const int width = places.titleArea().width();
            EXPECT_GE(places.columnsEnd(), width - 2)
                << "the columns end at " << places.columnsEnd() << " of " << width;
            shown = true;
            ui.trigger(dialog, "acCancel");
        });
        TAdjustingEntriesForm::New(settings, paper);
        EXPECT_TRUE(shown);
    }
}

/// The list of adjusting entries shows every column, with the whole name of each entry's paper and its whole note,
/// without a scroll.
TEST_F(TrialBalanceJourney, TheAdjustingEntriesShowEveryColumnAndTheirPapersAndNotesWhole)
{
    for (const char* code : {"B21", "B12"})
        addAdjustment(code, "Cut-off: invoice 20417 of 29 December was for yarn delivered on 6 January, so it belongs "
                            "to the next year's sales.");
    // One of them posted, and then stamped with the morning it was posted on.
    const Value posted =
        db.scalar("select min(ADJUSTMENT_ID) from AD_ADJUSTMENTS where AUDIT_ID = :A", {{"A", firm.engagement}});
    db.execute("execute procedure SET_AD_ADJUSTMENT_ADJUSTED(:ID, :A)", {{"ID", posted}, {"A", firm.engagement}});
    db.execute("update AD_ADJUSTMENTS set ADJUSTMENT_FIXED_DATE = :POSTED where ADJUSTMENT_ID = :ID",
               {{"POSTED", QDateTime(QDate(2026, 2, 12), QTime(10, 0))}, {"ID", posted}});
    inAdjustingEntries([&](TAdjustingEntriesForm& entries, GridDriver& grid) {
        const int papers = entries.mtAdjustments.rowCount();
        ASSERT_GE(papers, 2);
        for (int row = 0; row < papers; ++row) {
            EXPECT_TRUE(grid.showsWhole(row, "PAPER")) << qPrintable(grid.cell(row, "PAPER"));
            EXPECT_TRUE(grid.showsWhole(row, "ADJUSTMENT_NOTE")) << qPrintable(grid.cell(row, "ADJUSTMENT_NOTE"));
        }
        EXPECT_EQ(entries.dgAdjustments.view().places().maximumScrollX(), 0) << entries.width();
        // The posted entry tells the day it was posted, as its editor does, not the second.
        QStringList posted;
        for (int row = 0; row < papers; ++row)
            if (!grid.cell(row, "ADJUSTMENT_FIXED_DATE").isEmpty())
                posted << grid.cell(row, "ADJUSTMENT_FIXED_DATE");
        EXPECT_EQ(posted, QStringList{"12 Feb 2026"});
    });
}

/// Deleting from the list of adjusting entries asks in words that fit the number chosen: one entry, or how many.
TEST_F(TrialBalanceJourney, TheAdjustingEntriesAskToDeleteOneOrHowManyAreChosen)
{
    for (const char* code : {"B21", "B12"})
        addAdjustment(code, QString("Cut-off found in ") + code);
    inAdjustingEntries([&](TAdjustingEntriesForm& entries, GridDriver& grid) {
        ASSERT_GE(entries.mtAdjustments.rowCount(), 2);
        grid.click(0);
        ui.expectMessage("Delete selected adjusting entry?", "No");
        ui.trigger(entries, "acDelete");
        grid.click(1, {}, Qt::ControlModifier);
        ASSERT_EQ(entries.dgAdjustments.selectedRows().size(), 2U);
        ui.expectMessage("Delete 2 selected adjusting entries?", "No");
        ui.trigger(entries, "acDelete");
        EXPECT_GE(entries.mtAdjustments.rowCount(), 2) << "answered No, nothing is deleted";
    });
}

TEST_F(TrialBalanceJourney, DeletingSeveralEntriesKeepsThoseDeletedBeforeOneIsRefusedAndLeavesTheRest)
{
    const auto entries = [&] {
        return db.rows(
            "select ADJUSTMENT_NOTE from AD_ADJUSTMENTS where AUDIT_ID = :A and ADJUSTMENT_NOTE like 'Del %' "
            "order by ADJUSTMENT_ID",
            {{"A", firm.engagement}});
    };
    for (const char* note : {"Del first", "Del second", "Del third"})
        addAdjustment("B21", note);
    inAdjustingEntries([&](TAdjustingEntriesForm& window, GridDriver& grid) {
        grid.click(grid.rowOf("ADJUSTMENT_NOTE", "Del first"));
        for (const char* note : {"Del second", "Del third"})
            grid.click(grid.rowOf("ADJUSTMENT_NOTE", note), {}, Qt::ControlModifier);
        ASSERT_EQ(window.dgAdjustments.selectedRows().size(), 3U);
        // A colleague deletes the second meanwhile: it is refused as gone.
        db.execute("delete from AD_ADJUSTMENTS where ADJUSTMENT_NOTE = 'Del second'");
        ui.expectMessage("Delete 3 selected adjusting entries?", "Yes");
        ui.expectError("RowGone");
        ui.trigger(window, "acDelete");
        ui.verify();
        EXPECT_EQ(entries(), QStringList{"Del third"});
        EXPECT_THAT(grid.rows({"ADJUSTMENT_NOTE"}), testing::Contains(QString("Del third")));
        EXPECT_THAT(grid.rows({"ADJUSTMENT_NOTE"}), testing::Not(testing::Contains(QString("Del first"))))
            << "the list shows what is stored";
    });
}

TEST_F(TrialBalanceJourney, TheMappedTrialBalanceKeepsItsViewItsFontsAndItsFoldedEntriesAndReadsThemOnlyUnfolded)
{
    const Params a{{"A", firm.engagement}};
    const Value debtors =
        db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '1100'", a);
    db.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, null, 0, 0, 0, 0, 100, 0)",
               {{"ACC", debtors}, {"A", firm.engagement}});
    const qint64 paper = openPaper();
    const Value entry = db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :P, 0, 1, 'Cut-off', null, null, 0, "
                                  "null)",
                                  {{"A", firm.engagement}, {"P", paper}});
    db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, :ACC, 0, 0, 0, 0, 0, 0, 30)",
               {{"A", firm.engagement}, {"E", entry}, {"ACC", debtors}});
    OpenEngagement(app, "Calder Mills Ltd");

    auto& mapped = app.open<TTrialBalanceMappedForm>("acRDTrialBalanceNoteLines");
    GridDriver lines(mapped.dgLines);
    lines.click(lines.rowOf("ITEM_CODE", "1100"));
    EXPECT_TRUE(mapped.LayoutControl().item("lgPostedAdjustments").isCollapsed());
    EXPECT_FALSE(mapped.mtAdjErrors.isOpen());
    Unfold(mapped, "lgPostedAdjustments");
    EXPECT_THAT(GridDriver(mapped.dgAdjErrors).rows({"ACCOUNT_SHIF", "ENTRY_CB_CR"}), Contains("1100|30.00"));
    EXPECT_FALSE(mapped.mtLines.treeKeyField().isEmpty());
    // The headings lose their own fonts on the cells at once, not only once the focus next moves.
    const QImage ownFonts = lines.shown(0, "ITEM_NAME");
    ui.trigger(mapped, "acChangeFonts");
    UiDriver::settle();
    EXPECT_NE(lines.shown(0, "ITEM_NAME"), ownFonts);
    ui.trigger(mapped, "acTreeView");
    EXPECT_TRUE(mapped.mtLines.treeKeyField().isEmpty());
    mapped.close();
    UiDriver::settle();

    auto& again = app.open<TTrialBalanceMappedForm>("acRDTrialBalanceNoteLines");
    EXPECT_FALSE(again.acTreeView.isChecked());
    EXPECT_FALSE(again.acChangeFonts.isChecked());
    EXPECT_TRUE(again.mtLines.treeKeyField().isEmpty()) << "the lines are read as the restored view has them";
    EXPECT_FALSE(again.LayoutControl().item("lgPostedAdjustments").isCollapsed());
    EXPECT_TRUE(again.mtAdjErrors.isOpen());
}

TEST_F(TrialBalanceJourney, ReportScriptsReadEachVersionAsXml)
{
    OpenEngagement(app, "Calder Mills Ltd");
    storeStart("1100", "0, 0, 0, 0, 100, 0");
    auto* engagement = dynamic_cast<IScriptObject*>(&AuditApp->Audits().OpenAudit(firm.engagement));
    const auto xmlOf = [&](const QString& name) {
        const TScriptObjectPtr object = ScriptObjects().GetObject(engagement, name);
        auto* data = dynamic_cast<IAuditDataXMLDataObject*>(object.get());
        return data ? data->GetXMLData().toStdString() : std::string("none");
    };
    EXPECT_THAT(xmlOf("Audit.Statements.TrialBalance.Initial"),
                HasSubstr("<Row Code=\"1100\" Name=\"Trade debtors\" OBDr=\"0.00\" OBCr=\"0.00\" TODr=\"0.00\" "
                          "TOCr=\"0.00\" CBDr=\"100.00\" CBCr=\"0.00\"/>"));
    EXPECT_THAT(
        xmlOf("Audit.Statements.TrialBalance"),
        testing::AllOf(HasSubstr("<Initial>"), HasSubstr("<CheckPrevious>"), testing::Not(HasSubstr("<Control>"))));
}

// A one-column engagement has no versions for report scripts, and its trial balance gives them its rows straight under
// the root, where the engagement file's page finds them under "Report".
TEST_F(TrialBalanceJourney, ReportScriptsReadAOneColumnTrialBalanceAsItsRowsAlone)
{
    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", {{"A", firm.engagement}});
    storeStart("1100", "0, 0, 0, 0, 100, 30");
    OpenEngagement(app, "Calder Mills Ltd");
    auto* engagement = dynamic_cast<IScriptObject*>(&AuditApp->Audits().OpenAudit(firm.engagement));
    const auto xmlOf = [&](const QString& name) {
        const TScriptObjectPtr object = ScriptObjects().GetObject(engagement, name);
        auto* data = dynamic_cast<IAuditDataXMLDataObject*>(object.get());
        return data ? data->GetXMLData().toStdString() : std::string("none");
    };
    for (const char* version : {"Initial", "Adjusted", "Final", "Control", "Previous"})
        EXPECT_EQ(xmlOf(QString("Audit.Statements.TrialBalance.") + version), "none") << version;
    const QString xml = QString::fromStdString(xmlOf("Audit.Statements.TrialBalance"));
    const xml::Document document = xml::Document::fromText(xml);
    EXPECT_EQ(document.root().evaluate("string(Row[Code = '1100']/Initial)").toStdString(), "70.00")
        << xml.toStdString();
    EXPECT_EQ(document.root().evaluate("count(Report)").toStdString(), "0");
}

TEST_F(TrialBalanceJourney, SubBalancesShowTheirChainAndConsolidateToTheSameTotalsTwice)
{
    OpenEngagement(app, "Calder Mills Ltd");
    const Params a{{"A", firm.engagement}};
    const qint64 root = rootGroup();
    const Value cash =
        db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '1200'", a);
    const qint64 quarter = group(root, 5, "First quarter", 1);
    const qint64 months[] = {group(quarter, 1, "January", 0), group(quarter, 2, "February", 0),
                             group(quarter, 3, "March", 0)};
    const int amounts[][6] = {{10, 0, 5, 0, 15, 0}, {16, 0, 4, 0, 20, 0}, {20, 0, 6, 0, 26, 0}};
    for (int m = 0; m < 3; ++m)
        db.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, :A0, :A1, :A2, :A3, :A4, :A5)",
                   {{"ACC", cash},
                    {"A", firm.engagement},
                    {"R", months[m]},
                    {"A0", amounts[m][0]},
                    {"A1", amounts[m][1]},
                    {"A2", amounts[m][2]},
                    {"A3", amounts[m][3]},
                    {"A4", amounts[m][4]},
                    {"A5", amounts[m][5]}});
    const qint64 paper = openPaper();
    const qint64 entry =
        db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :P, 1, 1, 'Cut-off', null, null, 0, :R)",
                  {{"A", firm.engagement}, {"P", paper}, {"R", months[2]}})
            .toInt64();
    db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, :ACC, 0, 0, 0, 0, 0, 4, 0)",
               {{"A", firm.engagement}, {"E", entry}, {"ACC", cash}});

    ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& window) {
        window.mtReports.locate("REPORT_ID", quarter);
        ui.settle();
        window.fbdsTB.locate("ACCOUNT_ID", cash);
        GridDriver accounts(window.dgTB);
        const int row = accounts.rowOf("ACCOUNT_SHIF", "1200");
        // February opens at 16 where January closed at 15: the chain breaks once, on the debit side.
        EXPECT_EQ(accounts.hint(row, "ACCOUNT_SHIF").toStdString(),
                  "Differences in Trial balances:\n1 difference between OB of current and CB of previous");
        EXPECT_EQ(GridDriver(window.dgTBDetails).rows({"REPORT_NAME", "KS_DT"}),
                  QStringList({"January|15.00", "February|20.00", "March|26.00"}));
        // What the checks find are fields as well, which the reports print: the quarter holds nothing of its own
        // yet, so each debit differs from what its months give and each credit, 0 on both sides, agrees.
        const auto findings = [&] {
            QStringList found;
            for (const char* name : {"DIFF_SERIALS", "DIFF_ACCUMULATIVE", "ErrorInNSDT", "ErrorInNSKT", "ErrorInOBDT",
                                     "ErrorInOBKT", "ErrorInKSDT", "ErrorInKSKT"})
                found << window.fbdsTB.fieldByName(name).label() + "=" + QString::number(window.fbdsTB[name].toInt());
            return found.join("; ").toStdString();
        };
        EXPECT_EQ(findings(), "Differences in series=1; Differences in accumulation=0; Error in OB Dr=1; "
                              "Error in OB Cr=0; Error in TO Dr=1; Error in TO Cr=0; Error in CB Dr=1; "
                              "Error in CB Cr=0");
        ui.screenshot(window, "trial-balance-groups");
        // Both shipped reports of a group print its accounts under its name.
        const std::unique_ptr<TReportTemplate> report = window.GetReportTemplate();
        ASSERT_EQ(report->LoadItems().size(), 2);
        for (TReportTemplateItem* item : report->LoadItems()) {
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            item->SaveToStream(pdf, "pdf");
            EXPECT_THAT(PdfText(pdf.data()),
                        testing::AllOf(HasSubstr("First quarter"), HasSubstr("Series"), HasSubstr("1200")))
                << item->Name().toStdString();
        }
        for (int run = 0; run < 2; ++run) {
            window.Consolidate(3);
            EXPECT_EQ(db.rows("select NS_DT, OB_DT, KS_DT from AD_TB_START where AUDIT_ID = :A and REPORT_ID = :R "
                              "and ACCOUNT_ID = :ACC",
                              {{"A", firm.engagement}, {"R", quarter}, {"ACC", cash}}),
                      QStringList{"10.00|15.00|26.00"});
            EXPECT_EQ(db.scalar("select count(*) from AD_ADJUSTMENTS where AUDIT_ID = :A and REPORT_ID = :R",
                                {{"A", firm.engagement}, {"R", quarter}})
                          .toInt(),
                      1);
        }
        // The groups themselves are edited in the engagement's own list of them.
        ui.expectDialog<QWidget>([&](QWidget& editor) {
            EXPECT_EQ(editor.windowTitle(), "Trial balance groups");
            ui.trigger(editor, "acCancel");
        });
        ui.trigger(window, "acGroupsEdit");
        ui.trigger(window, "acCloseGroups");
    });
    app.trigger("acRDSubTrialBalance");

    // So is the chart of accounts, from the trial balance.
    auto& balance = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    ui.expectDialog<QWidget>([&](QWidget& editor) {
        EXPECT_EQ(editor.windowTitle(), "Chart of accounts");
        ui.trigger(editor, "acCancel");
    });
    ui.trigger(balance, "acEditChartOfAccounts");

    // The mapped trial balance lists the main trial balance's accounts under their lines, with a total per line.
    storeStart("1100", "0, 0, 0, 0, 80, 0");
    auto& mapped = app.open<TTrialBalanceMappedForm>("acRDTrialBalanceNoteLines");
    ui.expectDialog<QWidget>([&](QWidget& editor) {
        EXPECT_EQ(editor.windowTitle(), "Chart of accounts");
        ui.trigger(editor, "acCancel");
    });
    ui.trigger(mapped, "acEditChartOfAccounts");
    ui.trigger(mapped, "acTreeView");
    ui.screenshot(app.mainWindow(), "trial-balance-mapped");
    EXPECT_THAT(GridDriver(mapped.dgLines).rows({"ITEM_NAME", "INITIAL_CB_DR"}),
                testing::IsSupersetOf({"Trade debtors|80.00", "Total: Trade receivables|80.00"}));
}

TEST_F(TrialBalanceJourney, AOneColumnEngagementShowsOneBalancePerVersionAndItsMappingAgreesToTheCent)
{
    const Params a{{"A", firm.engagement}};
    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", a);
    for (const auto& [code, debit, credit] :
         {std::tuple{"1100", 250, 0}, {"1200", 1000, 0}, {"4000", 0, 900}, {"5000", 300, 0}})
        db.execute("execute procedure UPDATE_AD_TB_START((select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART "
                   "where AUDIT_ID = :A and ACCOUNT_SHIF = :C), :A, null, 0, 0, 0, 0, :D, :K)",
                   {{"A", firm.engagement}, {"C", code}, {"D", debit}, {"K", credit}});
    // An account of no statement line.
    addSuspenseAccount();
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceOneColForm>("acRDTrialBalance");
    EXPECT_THAT(GridDriver(window.dgTB).rows({"ACCOUNT_CODE", "INITIAL_VALUE", "FINAL_VALUE"}),
                ElementsAre("1100|250.00|250.00", "1200|1,000.00|1,000.00", "4000|-900.00|-900.00",
                            "5000|300.00|300.00", "9999|-650.00|-650.00"));
    ui.screenshot(app.mainWindow(), "trial-balance-one-column");

    auto& noteLines = app.open<TTrialBalanceMappedForm>("acRDTrialBalanceNoteLines");
    app.trigger("acRDTrialBalanceFSLines");
    TTrialBalanceMappedForm* shown = nullptr;
    for (TVelTemplateBaseForm* form : TFormUtils::Forms())
        if (auto* mapped = dynamic_cast<TTrialBalanceMappedForm*>(form);
            mapped && mapped->Kind() == TTrialBalanceMappedForm::FSLines)
            shown = mapped;
    ASSERT_NE(shown, nullptr);
    TTrialBalanceMappedForm& fsLines = *shown;
    ui.screenshot(app.mainWindow(), "trial-balance-fs-lines");
    const auto totals = [](TTrialBalanceMappedForm& form) {
        QStringList lines;
        for (const Row& row : form.mtLines.rows())
            if (row["ACCOUNT_ID"].toInt64() <= 0 &&
                (form.Kind() == TTrialBalanceMappedForm::FSLines || row["IS_SUBTOTAL"].toBool()))
                lines << QString::number(row["ITEM_ID"].toInt64()) + '|' + row["FINAL_VALUE"].toString();
        lines.sort();
        return lines;
    };
    // Each line's total is the same in both, to the cent.
    EXPECT_EQ(totals(noteLines), totals(fsLines));
    const QStringList names = GridDriver(fsLines.dgLines).rows({"ITEM_NAME", "FINAL_VALUE"});
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), "<not mapped>|-650.00");
}

// The mapped trial balance and the FS lines close from their own ribbon tab, as the other statements' windows do;
// only the window's tab could close them.
TEST_F(TrialBalanceJourney, TheMappedTrialBalanceAndTheFSLinesCloseFromTheirRibbonTab)
{
    OpenEngagement(app, "Calder Mills Ltd");
    for (const char* command : {"acRDTrialBalanceNoteLines", "acRDTrialBalanceFSLines"}) {
        SCOPED_TRACE(command);
        auto& window = app.open<TTrialBalanceMappedForm>(command);
        ui.settle();
        QStringList shown;
        QList<RibbonButton*> close;
        for (RibbonButton* button : app.mainWindow().findChildren<RibbonButton*>()) {
            if (!button->isVisible())
                continue;
            shown << button->accessibleName();
            if (button->accessibleName() == "Close")
                close << button;
        }
        ASSERT_EQ(close.size(), 1) << shown.join(", ").toStdString();
        const QPointer<TTrialBalanceMappedForm> open(&window);
        UiDriver::clickAt(*close.front(), close.front()->rect().center());
        ui.settle();
        EXPECT_TRUE(open.isNull());
    }
}

TEST_F(TrialBalanceJourney, PrintsThroughItsShippedTemplatesAndWritesItsPartOfTheEngagementFile)
{
    storeStart("1100", "0, 0, 0, 0, 1234.50, 0");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(firm.engagement);

    // Every shipped template runs on the window's own tables; the default one shows the account and its balance.
    const std::unique_ptr<TReportTemplate> report = TrialBalanceReport(engagement, window.DM());
    const QList<TReportTemplateItem*> items = report->LoadItems();
    ASSERT_GE(items.size(), 8);
    for (TReportTemplateItem* item : items) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        item->SaveToStream(pdf, "pdf");
        EXPECT_TRUE(pdf.data().startsWith("%PDF")) << item->Name().toStdString();
        if (item == items.front()) {
            EXPECT_THAT(PdfText(pdf.data()), testing::AllOf(HasSubstr("Trade debtors"), HasSubstr("1,234.50")));
        }
    }

    // The engagement file: the XML, or the page that its style sheet makes of it, and the default report as a PDF.
    for (const bool html : {false, true}) {
        SCOPED_TRACE(html ? "as HTML" : "as XML");
        const QTemporaryDir out;
        const QString items = makeFolder(out.filePath("items"));
        ASSERT_TRUE(QFile::copy(resourcePath("archive/items/rd_trialbalance.xsl"), items + "/rd_trialbalance.xsl"));
        TAuditDataArchiveSettings settings;
        settings.SetDestFolder(out.path());
        settings.SetCreateHTMLFiles(html);
        engagement.Part<IAuditReportDataTrialBalance>().SaveToAuditArchive(settings);
        settings.SaveJSON();

        const QString pdf = items + "/statements/RD_TrialBalance.pdf";
        ASSERT_TRUE(QFile::exists(pdf));
        QFile file(pdf);
        file.open(QIODevice::ReadOnly);
        EXPECT_THAT(PdfText(file.readAll()), HasSubstr("Trade debtors"));
        EXPECT_EQ(QFile::exists(items + "/RD_TrialBalance.xml"), !html);
        EXPECT_EQ(QFile::exists(items + "/RD_TrialBalance.html"), html);
        const QString listed = QDir(out.filePath("js")).entryList(QDir::Files).join(' ');
        std::string files;
        for (const QString& name : QDir(out.filePath("js")).entryList(QDir::Files))
            files += FileText(out.filePath("js/" + name));
        EXPECT_THAT(files, testing::AllOf(HasSubstr("\"RD/TB\", \"Trial balance\""),
                                          HasSubstr("statements/RD_TrialBalance.pdf"),
                                          HasSubstr(html ? "RD_TrialBalance.html" : "RD_TrialBalance.xml")))
            << listed.toStdString();
        if (!html) {
            const ProcessResult read = runProcess(
                {"xmllint",
                 {"--xpath", "string(/TrialBalance/Initial/Row[@Code='1100']/@CBDr)", items + "/RD_TrialBalance.xml"}});
            EXPECT_EQ(read.output.trimmed(), "1234.50");
        } else {
            const ProcessResult read = runProcess(
                {"xmllint", {"--html", "--xpath", "string(//tr[td='1100']/td[7])", items + "/RD_TrialBalance.html"}});
            EXPECT_EQ(read.output.trimmed(), "1,234.50");
        }
    }
}

TEST_F(TrialBalanceJourney, TheMappedTrialBalanceAndTheFSLinesPrintThroughShippedTemplatesInBothAccountingTypes)
{
    storeStart("1100", "0, 0, 0, 0, 1234.50, 0");
    OpenEngagement(app, "Calder Mills Ltd");
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(firm.engagement);
    // Print never offers an empty chooser: each window of either kind finds templates of its own, and each of them
    // prints the item and the account's balance.
    for (const bool oneColumn : {false, true})
        for (const auto kind : {TTrialBalanceLinesDM::NoteLines, TTrialBalanceLinesDM::FSLines}) {
            SCOPED_TRACE(std::string(oneColumn ? "one column, " : "six columns, ") +
                         (kind == TTrialBalanceLinesDM::NoteLines ? "mapped" : "FS lines"));
            TTrialBalanceSettings settings = ReadTrialBalanceSettings(engagement);
            settings.OneColumn = oneColumn;
            TTrialBalanceLinesDM dm(settings, kind);
            const std::unique_ptr<TReportTemplate> report = TrialBalanceReport(engagement, dm);
            const QList<TReportTemplateItem*> items = report->LoadItems();
            ASSERT_FALSE(items.isEmpty());
            for (TReportTemplateItem* item : items) {
                QBuffer pdf;
                pdf.open(QIODevice::WriteOnly);
                item->SaveToStream(pdf, "pdf");
                const std::string text = PdfText(pdf.data());
                EXPECT_THAT(text, testing::AllOf(HasSubstr("Trade receivables"), HasSubstr("1,234.50")))
                    << item->Name().toStdString();
                if (kind == TTrialBalanceLinesDM::NoteLines) {
                    EXPECT_THAT(text, HasSubstr("Trade debtors"));
                } else {
                    EXPECT_THAT(text, testing::Not(HasSubstr("Trade debtors")));
                }
            }
        }
}

// Templates read the lines' deepest level, which item a line is and whether its control disagrees by name, the flags
// as true or false, as the window draws by them: the account given an initial balance and no control one disagrees, and
// so do its items, until the control agrees.
TEST_F(TrialBalanceJourney, TheMappedLinesGiveTemplatesTheirDeepestLevelTheirItemsAndTheirDisagreeingControls)
{
    const auto balance = [&](const char* procedure) {
        db.execute(QString("execute procedure %1((select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A "
                           "and ACCOUNT_SHIF = '1100'), :A, null, 0, 0, 0, 0, 1234.50, 0)")
                       .arg(procedure),
                   {{"A", firm.engagement}});
    };
    balance("UPDATE_AD_TB_START");
    OpenEngagement(app, "Calder Mills Ltd");
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(firm.engagement);
    const auto warned = [&](bool oneColumn, TTrialBalanceLinesDM::TKind kind) {
        TTrialBalanceSettings settings = ReadTrialBalanceSettings(engagement);
        settings.OneColumn = oneColumn;
        TTrialBalanceLinesDM dm(settings, kind);
        const std::unique_ptr<TReportTemplate> report = TrialBalanceReport(engagement, dm);
        dm.Refresh(true);
        DataSet& lines =
            report->DatasetList.at(kind == TTrialBalanceLinesDM::NoteLines ? "Mapped trial balance" : "FS Lines")
                .GetDataSet();
        EXPECT_GT(lines.rowCount(), 0);
        int deepest = -1;
        QStringList warnings;
        for (const Row& row : lines.rows()) {
            deepest = std::max(deepest, row["ITEM_LEVEL"].toInt());
            EXPECT_EQ(row["IsItem"].toBool(), row["ACCOUNT_ID"].toInt64() < 1) << row.text("ITEM_NAME").toStdString();
            for (const char* flag : {"IS_SUBTOTAL", "IsItem", "Warning"})
                EXPECT_EQ(row[flag].type(), FieldType::Boolean) << flag << " is " << row[flag].toString().toStdString();
            if (row["Warning"].toBool())
                warnings << row.text("ITEM_NAME");
        }
        EXPECT_GT(deepest, 0);
        lines.first();
        EXPECT_EQ(lines["MAX_LEVEL"].toInt(), deepest);
        lines.last();
        EXPECT_EQ(lines["MAX_LEVEL"].toInt(), deepest);
        EXPECT_EQ(dm.MaxLevel(), deepest);
        return warnings;
    };
    for (const bool oneColumn : {false, true}) {
        SCOPED_TRACE(oneColumn ? "one column" : "six columns");
        EXPECT_EQ(warned(oneColumn, TTrialBalanceLinesDM::NoteLines),
                  QStringList({"Trade debtors", "Total: Trade receivables", "Total: Current assets"}));
        EXPECT_EQ(warned(oneColumn, TTrialBalanceLinesDM::FSLines),
                  QStringList({"Current assets", "Trade receivables"}));
    }
    balance("UPDATE_AD_TB_FINISH");
    for (const bool oneColumn : {false, true})
        for (const auto kind : {TTrialBalanceLinesDM::NoteLines, TTrialBalanceLinesDM::FSLines})
            EXPECT_EQ(warned(oneColumn, kind), QStringList()) << oneColumn << " " << int(kind);

    // A posted reclassification moves the final amount and not the adjusted ones: one column compares the control with
    // the final amount and disagrees again, six columns compare it with the adjusted amounts and still agree.
    const Params a{{"A", firm.engagement}};
    const Value entry = db.scalar(
        "insert into AD_ADJUSTMENTS (AUDIT_ID, ITEM_ID, ADJUSTMENT_TYPE, ADJUSTMENT_FIXED, REPORT_ID) values (:A, "
        "(select first 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A order by ITEM_ID), 1, 1, "
        "TB_ROOT_REPORT(:A)) returning ADJUSTMENT_ID",
        a);
    db.execute("insert into AD_ADJUSTMENT_ENTRIES (AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_CB_DR) values (:A, :E, "
               "(select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '1100'), 10)",
               Params(a).set("E", entry));
    EXPECT_EQ(warned(true, TTrialBalanceLinesDM::NoteLines),
              QStringList({"Trade debtors", "Total: Trade receivables", "Total: Current assets"}));
    EXPECT_EQ(warned(false, TTrialBalanceLinesDM::NoteLines), QStringList());
}

TEST_F(TrialBalanceJourney, TheMappedLinesServeReportScriptsForTheEngagementAPapersSectionAndANamedOne)
{
    const Params a{{"A", firm.engagement}};
    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", a);
    addSuspenseAccount();
    OpenEngagement(app, "Calder Mills Ltd");
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(firm.engagement);
    const auto printed = [](const TScriptObjectPtr& object) {
        auto* owner = dynamic_cast<IVelReportTemplateOwner*>(object.get());
        if (!owner)
            return std::string("none");
        const std::unique_ptr<TReportTemplate> report = owner->GetReportTemplate();
        TReportTemplateItem* item = report->FindItem({});
        if (!item)
            return std::string("no template");
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        item->SaveToStream(pdf, "pdf");
        return PdfText(pdf.data());
    };

    // The whole engagement lists the accounts of no item last.
    EXPECT_THAT(printed(ScriptObjects().GetObject(dynamic_cast<IScriptObject*>(&engagement),
                                                  "Audit.Statements.TrialBalance.Notelines")),
                testing::AllOf(HasSubstr("<not mapped>"), HasSubstr("Suspense"), HasSubstr("-650.00")));
    EXPECT_EQ(ScriptObjects().GetObject(dynamic_cast<IScriptObject*>(&engagement),
                                        "Audit.Statements.TrialBalance.FSLines.Local"),
              nullptr)
        << "only a paper has a section";

    // A paper's section, and a section by its identifier: only the items of their lead schedules, kept by the paper.
    const qint64 paperID = db.scalar("select first 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A "
                                     "order by ITEM_ID",
                                     a)
                               .toInt64();
    db.execute("update AS_AUDIT_STEPS set STEP_UID = 4242 where AUDIT_ID = :A and STEP_ID = (select first 1 STEP_ID "
               "from AS_AUDIT_STEPS where AUDIT_ID = :A order by STEP_ID desc)",
               a);
    const std::unique_ptr<IAuditDataItem> paper = engagement.GetItem(paperID);
    auto* asking = dynamic_cast<IScriptObject*>(paper.get());
    for (const char* name : {"Audit.Statements.TrialBalance.Notelines", "Audit.Statements.TrialBalance.FSLines"}) {
        SCOPED_TRACE(name);
        const TScriptObjectPtr local = ScriptObjects().GetObject(asking, QString(name) + ".Local");
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(ScriptObjects().GetObject(asking, QString(name) + ".Local"), local);
        const QString section = "4242";
        const TScriptObjectPtr named = ScriptObjects().GetObject(asking, QString(name) + ".Section", section);
        ASSERT_NE(named, nullptr);
        EXPECT_NE(named, local);
        EXPECT_EQ(ScriptObjects().GetObject(asking, QString(name) + ".Section", section), named);
        for (const QVariant& wrong : {QVariant(), QVariant("abc"), QVariant("-3"), QVariant("987654321")})
            EXPECT_EQ(ScriptObjects().GetObject(asking, QString(name) + ".Section", wrong), nullptr)
                << wrong.toString().toStdString();
    }
    EXPECT_THAT(printed(ScriptObjects().GetObject(asking, "Audit.Statements.TrialBalance.Notelines.Local")),
                testing::Not(HasSubstr("Suspense")));
}

TEST_F(TrialBalanceJourney, AMemberWhoMayNotChangeTheMethodologyIsOfferedNeitherTheChartOfAccountsNorTheGroups)
{
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 0 where AUDIT_ID = :A and EMPLOYEE_ID = "
               "(select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT)",
               {{"A", firm.engagement}});
    OpenEngagement(app, "Calder Mills Ltd");
    // Hidden, and without effect even when run by its name: no editor opens, which the driver would fail on.
    const auto offered = [&](Action& command) {
        command.update();
        return command.isVisible() || command.execute();
    };
    auto& balance = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    EXPECT_FALSE(offered(balance.acEditChartOfAccounts));
    EXPECT_FALSE(offered(app.open<TTrialBalanceMappedForm>("acRDTrialBalanceNoteLines").acEditChartOfAccounts));
    ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& window) {
        EXPECT_FALSE(offered(window.acGroupsEdit));
        ui.trigger(window, "acCloseGroups");
    });
    app.trigger("acRDSubTrialBalance");
}

// On a completed engagement the chart of accounts can no longer be changed: every window of the trial balance shows
// the command greyed, and run by its name it opens nothing and says nothing.
TEST_F(TrialBalanceJourney, OnACompletedEngagementNoWindowOffersTheChartOfAccounts)
{
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", firm.engagement}});
    OpenEngagement(app, "Calder Mills Ltd");
    const auto offered = [&](Action& command) {
        command.update();
        return QString("%1 %2").arg(command.isVisible() ? "shown" : "hidden", command.execute() ? "ran" : "greyed");
    };
    EXPECT_EQ(offered(app.open<TTrialBalanceSixColsForm>("acRDTrialBalance").acEditChartOfAccounts), "shown greyed");
    for (const char* command : {"acRDTrialBalanceNoteLines", "acRDTrialBalanceFSLines"}) {
        SCOPED_TRACE(command);
        app.trigger(command);
        for (TVelTemplateBaseForm* form : TFormUtils::Forms()) {
            if (auto* mapped = dynamic_cast<TTrialBalanceMappedForm*>(form)) {
                EXPECT_EQ(offered(mapped->acEditChartOfAccounts), "shown greyed");
            }
        }
    }
}

TEST_F(TrialBalanceJourney, AOneColumnGroupIsCheckedByOneBalanceAgainstItsChildrenAndListsItsPostedEntries)
{
    const Params a{{"A", firm.engagement}};
    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", a);
    const qint64 root = rootGroup();
    const qint64 companies = group(root, 7, "Companies", sctSubset);
    const qint64 north = group(companies, 1, "North", 0), south = group(companies, 2, "South", 0);
    const Value cash =
        db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '1200'", a);
    for (const auto& [node, debit, credit] :
         {std::tuple{companies, 500, 0}, std::tuple{north, 300, 0}, std::tuple{south, 250, 20}})
        db.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, 0, 0, 0, 0, :D, :K)",
                   {{"ACC", cash}, {"A", firm.engagement}, {"R", node}, {"D", debit}, {"K", credit}});
    const qint64 paper = openPaper();
    const qint64 entry = db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :P, 0, 1, 'Write-down', null, null, "
                                   "0, :R)",
                                   {{"A", firm.engagement}, {"P", paper}, {"R", companies}})
                             .toInt64();
    db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, :ACC, 0, 0, 0, 0, 0, 0, 40)",
               {{"A", firm.engagement}, {"E", entry}, {"ACC", cash}});
    OpenEngagement(app, "Calder Mills Ltd");

    ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& window) {
        window.mtReports.locate("REPORT_ID", companies);
        ui.settle();
        window.fbdsTB.locate("ACCOUNT_ID", cash);
        GridDriver accounts(window.dgTB);
        EXPECT_THAT(accounts.rows({"ACCOUNT_SHIF", "INITIAL_VALUE", "SUM_INITIAL_VALUE", "ADJUSTMENTS_CR",
                                   "ADJUSTED_VALUE", "FINAL_VALUE"}),
                    ElementsAre("1200|500.00|530.00|40.00|460.00|460.00"));
        // The group's balance is not the children's sum: the cell says so.
        EXPECT_EQ(accounts.hint(accounts.rowOf("ACCOUNT_SHIF", "1200"), "INITIAL_VALUE").toStdString(),
                  "Error in child reports:\n Current value: 500.00\n Sum of children: 530.00");
        // And so does the flag that the reports print.
        EXPECT_EQ(window.fbdsTB.fieldByName("ErrorInValue").label(), "Error in subreport values");
        EXPECT_EQ(window.fbdsTB["ErrorInValue"].toInt(), 1);
        EXPECT_EQ(GridDriver(window.dgTBDetails).rows({"REPORT_NAME", "INITIAL_VALUE"}),
                  QStringList({"North|300.00", "South|230.00"}));
        // The group's own posted entries, under their kind, paper and entry.
        const QStringList entries = GridDriver(window.dgAdjErrors).rows({"ACCOUNT_SHIF", "ADJUSTMENT_CR"});
        ASSERT_EQ(entries.size(), 4);
        EXPECT_EQ(entries.front(), "[Type: Misstatement]");
        EXPECT_EQ(entries.back(), "1200|40.00");
        // Both shipped reports of a one-column group print its name and each version's balance of the account.
        const std::unique_ptr<TReportTemplate> report = window.GetReportTemplate();
        ASSERT_EQ(report->LoadItems().size(), 2);
        for (TReportTemplateItem* item : report->LoadItems()) {
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            item->SaveToStream(pdf, "pdf");
            EXPECT_THAT(PdfText(pdf.data()), testing::AllOf(HasSubstr("Companies"), HasSubstr("1200"),
                                                            HasSubstr("500.00"), HasSubstr("460.00")))
                << item->Name().toStdString();
        }
        ui.screenshot(window, "trial-balance-groups-one-column");
        ui.trigger(window, "acCloseGroups");
    });
    app.trigger("acRDSubTrialBalance");
}

// A one-column group's accounts come with their versions from one computation of the group's trial balance, however
// many accounts the chart has: each computation reads the chart whole, and one for each account made a chart of a few
// hundred accounts take seconds to show a group.
TEST_F(TrialBalanceJourney, AOneColumnGroupReadsItsTrialBalanceOnceForAllItsAccounts)
{
    const Params a{{"A", firm.engagement}};
    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", a);
    const qint64 companies = group(rootGroup(), 7, "Companies", sctSubset);
    group(companies, 1, "North", 0);
    db.execute("execute block (A bigint = :A, R bigint = :R) as declare I integer = 0; declare ID bigint; begin "
               "while (I < 300) do begin ID = gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1); "
               "insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
               "values (:ID, :A, '8' || lpad(:I, 3, '0'), 'Account ' || :I); "
               "execute procedure UPDATE_AD_TB_START(:ID, :A, :R, 0, 0, 0, 0, 10 + :I, 0); I = I + 1; end end",
               {{"A", firm.engagement}, {"R", companies}});
    const qint64 accounts = db.scalar("select count(*) from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", a).toInt64();
    // What the program's connection has read of the chart so far.
    const auto chartReads = [&] {
        return db
            .scalar("select coalesce(sum(R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS), 0) from MON$ATTACHMENTS A "
                    "join MON$TABLE_STATS T on T.MON$STAT_ID = A.MON$STAT_ID "
                    "join MON$RECORD_STATS R on R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
                    "where A.MON$ATTACHMENT_ID <> current_connection and A.MON$SYSTEM_FLAG = 0 "
                    "and T.MON$TABLE_NAME = 'AS_AUDIT_ACCOUNTCHART'")
            .toInt64();
    };
    OpenEngagement(app, "Calder Mills Ltd");
    ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& window) {
        const qint64 before = chartReads();
        window.mtReports.locate("REPORT_ID", companies);
        ui.settle();
        // The chart read by the group's sums, by its trial balance of one column, by the child's balances of the
        // account in focus and by its entries: once each.
        EXPECT_LE(chartReads() - before, 4 * accounts);
        // In the order of their codes, as the group's sums come.
        ASSERT_EQ(window.fbdsTB.rowCount(), 300);
        EXPECT_EQ(window.fbdsTB.rows().front().text("ACCOUNT_SHIF"), "8000");
        EXPECT_EQ(window.fbdsTB.rows().back().text("ACCOUNT_SHIF"), "8299");
        window.fbdsTB.locate("ACCOUNT_SHIF", "8007");
        EXPECT_EQ(window.fbdsTB["INITIAL_VALUE"].toString(), "17.00");
        EXPECT_EQ(window.fbdsTB["FINAL_VALUE"].toString(), "17.00");
        ui.trigger(window, "acCloseGroups");
    });
    app.trigger("acRDSubTrialBalance");
}

TEST_F(TrialBalanceJourney, TheEditWindowLoadsAShippedSpecificationIntoTheAccountsOfTheChart)
{
    storeStart("1100", "7, 0, 3, 0, 10, 0");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    const QString csv = folder.filePath("closing.csv");
    replaceFile(csv, "Code,Name,Dr,Cr\n1100,Trade debtors,250.00,0\n1200,,0,40\n8888,Unknown,1,0\n");
    ui.expectDialog<TTrialBalanceEditForm>([&](TTrialBalanceEditForm& edit) {
        // It opens wide enough for all six amounts: the closing ones, which a file most often gives, need no scrolling.
        EXPECT_EQ(edit.dgTB.view().places().maximumScrollX(), 0);
        TDataImport import("Data", "TrialBalance", edit.mtLoaded, TAllowedImportOperation::aioAppend);
        import.ShowErrorLog = false;
        import.ShowProgress = false;
        ASSERT_EQ(import.Run("Code, name and closing balance (CSV, UTF-8)", csv).Appended, 3);
        ui.expectMessage("name no account of the chart of accounts and were left out: 8888");
        edit.TakeLoaded();
        // The closing balance is the file's; the opening balance and turnover that it leaves out stay.
        EXPECT_THAT(GridDriver(edit.dgTB).rows({"ACCOUNT_SHIF", "NS_DT", "OB_DT", "KS_DT", "KS_KT"}),
                    testing::IsSupersetOf({"1100|7.00|3.00|250.00|", "1200||||40.00"}));
        ui.trigger(edit, "acSave");
    });
    ui.trigger(window, "acEditInitial");
    EXPECT_EQ(
        db.rows("select C.ACCOUNT_SHIF, T.NS_DT, T.KS_DT, T.KS_KT from AD_TB_START T join AS_AUDIT_ACCOUNTCHART C "
                "on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID where T.AUDIT_ID = :A order by 1",
                {{"A", firm.engagement}}),
        QStringList({"1100|7.00|250.00|0.00", "1200|<null>|0.00|40.00"}));
}

// One column shows and edits the closing balance alone: a save keeps the opening balance and turnover that it leaves
// out. Clearing every sum empties the version only when saved.
TEST_F(TrialBalanceJourney, OneColumnEditsTheClosingBalanceAloneAndClearingStoresNothingUntilSaved)
{
    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", {{"A", firm.engagement}});
    storeStart("1100", "7, 0, 3, 0, 10, 0");
    const auto stored = [&] {
        return db.rows("select C.ACCOUNT_SHIF, T.NS_DT, T.OB_DT, T.KS_DT, T.KS_KT from AD_TB_START T "
                       "join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID "
                       "where T.AUDIT_ID = :A order by 1",
                       {{"A", firm.engagement}});
    };
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceOneColForm>("acRDTrialBalance");
    ui.expectDialog<TTrialBalanceEditForm>([&](TTrialBalanceEditForm& edit) {
        GridDriver grid(edit.dgTB);
        EXPECT_THAT(grid.titles(), ElementsAre("Code", "Name", "CB Dr", "CB Cr"));
        grid.select("ACCOUNT_SHIF", "1100");
        grid.type("KS_DT", "12");
        grid.post();
        ui.trigger(edit, "acSave");
    });
    ui.trigger(window, "acEditInitial");
    EXPECT_THAT(stored(), ElementsAre("1100|7.00|3.00|12.00|0.00"));
    for (const char* button : {"Cancel", "Save"}) {
        ui.expectDialog<TTrialBalanceEditForm>([&](TTrialBalanceEditForm& edit) {
            ui.trigger(edit, "acClearData");
            EXPECT_THAT(GridDriver(edit.dgTB).rows({"ACCOUNT_SHIF", "KS_DT"}), Contains("1100|"));
            ui.click(edit, button);
        });
        ui.trigger(window, "acEditInitial");
        EXPECT_EQ(stored().size(), QString(button) == "Cancel" ? 1 : 0) << button;
    }
}

// A variance needs an opening amount: from 0 to 250 it is empty, from 0 to 0 it is 0, in both kinds of engagement.
TEST_F(TrialBalanceJourney, AVarianceFromANothingIsEmptyAndBetweenTwoZerosIsZero)
{
    const auto store = [&](const char* table, const char* code, int opening, int closing) {
        db.execute(QString("execute procedure %1((select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A "
                           "and ACCOUNT_SHIF = :C), :A, null, :O, 0, 0, 0, :K, 0)")
                       .arg(table),
                   {{"A", firm.engagement}, {"C", code}, {"O", opening}, {"K", closing}});
    };
    store("UPDATE_AD_TB_START", "1100", 0, 250);
    store("UPDATE_AD_TB_START", "1200", 0, 0);
    store("UPDATE_AD_TB_START", "4000", 100, 150);
    const auto variances = [](const DataSet& rows, const char* code, const char* field) {
        QStringList shown;
        for (const Row& row : rows.rows())
            shown << row[code].toString() + '|' + (row[field].isNull() ? QString("-") : row[field].toString());
        return shown;
    };
    OpenEngagement(app, "Calder Mills Ltd");
    auto& six = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    EXPECT_THAT(variances(six.DM().mtTBStart, "ACCOUNT_SHIF", "VARIANCE_DT"),
                ElementsAre("1100|-", "1200|0", "4000|50.0"));
    app.trigger("acAuditCloseCurrent");

    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", {{"A", firm.engagement}});
    for (const char* code : {"1100", "1200"})
        store("UPDATE_AD_TB_PREVIOUS", code, 0, 0);
    store("UPDATE_AD_TB_START", "1100", 0, 120);
    OpenEngagement(app, "Calder Mills Ltd");
    auto& one = app.open<TTrialBalanceOneColForm>("acRDTrialBalance");
    EXPECT_THAT(variances(one.mtTB, "ACCOUNT_CODE", "VARIANCE_IP"), testing::IsSupersetOf({"1100|-", "4000|-"}));
}

// The main trial balance is made by the first edit or import of an engagement that has none, and a version gets a row
// only for an account given an amount.
TEST_F(TrialBalanceJourney, TheFirstEditOrImportMakesTheMainTrialBalanceAndOnlyAnAmountMakesARow)
{
    const Params a{{"A", firm.engagement}};
    const auto groups = [&] {
        return db.rows("select ITEM_NAME, PARENT_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A", a);
    };
    const auto account = [&](const char* code) {
        return db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = :C",
                         {{"A", firm.engagement}, {"C", code}});
    };
    for (const char* table : {"AD_TB_FINISH", "AD_ADJUSTMENTS"})
        db.execute(QString("delete from %1 where AUDIT_ID = :A").arg(table), a);
    db.execute("delete from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is not null", a);
    db.execute("delete from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A", a);
    ASSERT_THAT(groups(), testing::IsEmpty());
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    ui.expectDialog<TTrialBalanceEditForm>([&](TTrialBalanceEditForm& edit) {
        EXPECT_THAT(groups(), ElementsAre("Trial balance|<null>"));
        // One account given an amount, another given one and then cleared again.
        for (const auto& [code, amount] :
             {std::pair{"1200", Value(Decimal(5))}, std::pair{"4000", Value(Decimal(5))}, std::pair{"4000", Value()}}) {
            edit.fbdsTB.locate("ACCOUNT_ID", account(code));
            edit.fbdsTB.edit();
            edit.fbdsTB.set("KS_DT", amount);
            edit.fbdsTB.post();
        }
        ui.trigger(edit, "acSave");
    });
    ui.trigger(window, "acEditPrevious");
    EXPECT_EQ(db.rows("select C.ACCOUNT_SHIF, T.KS_DT from AD_TB_PREVIOUS T join AS_AUDIT_ACCOUNTCHART C "
                      "on C.ACCOUNT_ID = T.ACCOUNT_ID where T.AUDIT_ID = :A",
                      a),
              QStringList{"1200|5.00"});

    db.execute("delete from AD_TB_PREVIOUS where AUDIT_ID = :A", a);
    db.execute("delete from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A", a);
    ui.expectDialog<TTrialBalanceImportForm>([&](TTrialBalanceImportForm& dialog) {
        dialog.mtTB.append({{"ACCOUNT_SHIF", "1100"}, {"KS_DT", Decimal(7)}});
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acImportInitial");
    EXPECT_THAT(groups(), ElementsAre("Trial balance|<null>"));
    EXPECT_EQ(db.rows("select T.KS_DT from AD_TB_START T join AS_AUDIT_TB_REPORTS R on R.ITEM_ID = T.REPORT_ID "
                      "and R.AUDIT_ID = T.AUDIT_ID where T.AUDIT_ID = :A and R.PARENT_ID is null",
                      a),
              QStringList{"7.00"});
}

// The options are offered only where they can take effect: none on a completed engagement, and those that change the
// chart of accounts only to whom the server lets change it.
TEST_F(TrialBalanceJourney, TheImportOptionsAreOfferedOnlyWhereTheyCanTakeEffect)
{
    struct Case
    {
        bool completed;
        int level;
        bool mayChangeAccounts;
        QStringList enabled;
    };
    const QStringList all{"Update accounts", "Add to existing values", "Clear existing accounts", "Match by name",
                          "Group accounts"};
    const Case cases[] = {
        {false, 4, true, all},
        {false, 3, false, {"Add to existing values", "Match by name", "Group accounts"}},
        {false, 2, false, {"Add to existing values", "Group accounts"}},
        {true, 4, true, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "completed " << test.completed << ", level " << test.level);
        TTrialBalanceSettings settings;
        settings.Completed = test.completed;
        settings.AccessLevel = test.level;
        settings.MayChangeAccounts = test.mayChangeAccounts;
        TInstance<TTrialBalanceImportForm> form(settings, -1, tbrInitial);
        form.show();
        UiDriver::settle();
        QStringList enabled;
        for (const QCheckBox* box : form.findChildren<QCheckBox*>()) {
            if (box->isEnabled())
                enabled << box->text();
        }
        EXPECT_EQ(enabled, test.enabled);
        if (test.completed)
            ui.screenshot(form, "trial-balance-import-completed");
    }
}

// An account's notes show in the window as soon as they are stored, in the groups' window for the group and in the
// one-column trial balance for the main one, each stored under its own group.
TEST_F(TrialBalanceJourney, AnAccountsNotesShowOnceStoredInTheGroupsWindowAndTheOneColumnTrialBalance)
{
    const Params a{{"A", firm.engagement}};
    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", a);
    const qint64 root = rootGroup();
    const qint64 companies = group(root, 7, "Companies", sctSubset);
    const Value cash =
        db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '1200'", a);
    for (const qint64 node : {root, companies})
        db.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, 0, 0, 0, 0, 500, 0)",
                   {{"ACC", cash}, {"A", firm.engagement}, {"R", node}});
    const auto notesTyped = [&](const QString& text) {
        ui.expectDialog<TVelDialogEditText>([&, text](TVelDialogEditText& dialog) {
            ui.type(dialog, "meContent", text);
            ui.trigger(dialog, "acSave");
        });
    };
    OpenEngagement(app, "Calder Mills Ltd");

    ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& window) {
        window.mtReports.locate("REPORT_ID", companies);
        ui.settle();
        ASSERT_TRUE(window.fbdsTB.locate("ACCOUNT_ID", cash));
        notesTyped("Counted at the branch");
        ui.trigger(window, "acEditNotes");
        EXPECT_EQ(window.fbdsTB["ACCOUNT_ID"], cash);
        EXPECT_EQ(window.fbdsTB["NOTES"].toString().toStdString(), "Counted at the branch");
        ui.trigger(window, "acCloseGroups");
    });
    app.trigger("acRDSubTrialBalance");

    auto& balance = app.open<TTrialBalanceOneColForm>("acRDTrialBalance");
    ASSERT_TRUE(balance.mtTB.locate("ACCOUNT_ID", cash));
    notesTyped("Confirmed by the bank");
    ui.trigger(balance, "acEditNotes");
    EXPECT_EQ(balance.mtTB["ACCOUNT_ID"], cash);
    EXPECT_EQ(balance.mtTB["INITIAL_NOTES"].toString().toStdString(), "Confirmed by the bank");

    EXPECT_THAT(
        db.rows("select REPORT_ID, NOTES from AD_TB_START where AUDIT_ID = :A and ACCOUNT_ID = :C order by 1",
                {{"A", firm.engagement}, {"C", cash}}),
        ElementsAre(QString("%1|Confirmed by the bank").arg(root), QString("%1|Counted at the branch").arg(companies)));
}

/// A note that a colleague wrote on an account while a window showed the account without it stays when the user opens
/// the notes there and confirms them as they were shown: the window wrote back the text it had read, and the
/// colleague's note was gone. In each of the three windows that edit notes.
/// The notes of an account are edited from its row's menu in the initial version, as beside the notes.
TEST_F(TrialBalanceJourney, TheInitialVersionsRowMenuEditsTheAccountsNotes)
{
    storeStart("1200", "0, 0, 0, 0, 500, 0");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    GridDriver grid(window.dgTBStart);
    grid.rightClick(grid.rowOf("ACCOUNT_SHIF", "1200"));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* notes = nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == "acEditNotes")
            notes = action;
    ASSERT_NE(notes, nullptr);
    ui.expectDialog<TVelDialogEditText>([&](TVelDialogEditText& dialog) {
        ui.type(dialog, "meContent", "Confirmed by the bank");
        ui.trigger(dialog, "acSave");
    });
    notes->trigger();
    menu->close();
    UiDriver::settle();
    ui.verify();
    EXPECT_EQ(db.scalar("select NOTES from AD_TB_START T join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID "
                        "and C.AUDIT_ID = T.AUDIT_ID where T.AUDIT_ID = :A and C.ACCOUNT_SHIF = '1200'",
                        {{"A", firm.engagement}})
                  .toString()
                  .toStdString(),
              "Confirmed by the bank");
}

TEST_F(TrialBalanceJourney, ANoteConfirmedAsItWasShownLeavesAColleaguesNoteWrittenMeanwhile)
{
    const Params a{{"A", firm.engagement}};
    const Value cash =
        db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '1200'", a);
    db.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, null, 0, 0, 0, 0, 500, 0)",
               {{"ACC", cash}, {"A", firm.engagement}});
    const auto colleagueWrites = [&](const QString& note) {
        db.execute("execute procedure UPDATE_AD_TB_NOTES(:ACC, :A, null, :N)",
                   {{"ACC", cash}, {"A", firm.engagement}, {"N", note}});
    };
    const auto confirmedUnchanged = [&] {
        ui.expectDialog<TVelDialogEditText>([&](TVelDialogEditText& dialog) { ui.trigger(dialog, "acSave"); });
    };
    const auto stored = [&] {
        return db
            .scalar("select NOTES from AD_TB_START where AUDIT_ID = :A and ACCOUNT_ID = :C and REPORT_ID = "
                    "TB_ROOT_REPORT(:A)",
                    {{"A", firm.engagement}, {"C", cash}})
            .toString()
            .toStdString();
    };
    OpenEngagement(app, "Calder Mills Ltd");

    auto& six = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    ASSERT_TRUE(six.DM().mtTBStart.locate("ACCOUNT_ID", cash));
    colleagueWrites("Agreed to the bank letter");
    confirmedUnchanged();
    ui.trigger(six, "acEditNotes");
    ui.verify();
    EXPECT_EQ(stored(), "Agreed to the bank letter") << "six columns";

    ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& window) {
        window.mtReports.locate("REPORT_ID", rootGroup());
        ui.settle();
        ASSERT_TRUE(window.fbdsTB.locate("ACCOUNT_ID", cash));
        colleagueWrites("Counted at the branch");
        confirmedUnchanged();
        ui.trigger(window, "acEditNotes");
        ui.trigger(window, "acCloseGroups");
    });
    app.trigger("acRDSubTrialBalance");
    ui.verify();
    EXPECT_EQ(stored(), "Counted at the branch") << "the groups";
    six.close();
    UiDriver::settle();

    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", a);
    OpenEngagement(app, "Calder Mills Ltd");
    auto& one = app.open<TTrialBalanceOneColForm>("acRDTrialBalance");
    ASSERT_TRUE(one.mtTB.locate("ACCOUNT_ID", cash));
    colleagueWrites("Confirmed by the bank");
    confirmedUnchanged();
    ui.trigger(one, "acEditNotes");
    ui.verify();
    EXPECT_EQ(stored(), "Confirmed by the bank") << "one column";
}

/// On the firm's server the assistant, whom the team leader lets edit the engagement's approach but to whom the firm
/// gave no right to approaches, may tick what changes the chart, as the server lets her create accounts; the partner,
/// on the team without that leave, may too, as the engagement's partner; a member with neither may not, but matches
/// the rows by name, which changes no account.
TEST(TrialBalanceImportOnServer, OffersTheChartsOptionsToWhomTheServerLetsChangeTheChart)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const Params a{{"A", firm.engagement}};
    const QStringList all{"Update accounts", "Add to existing values", "Clear existing accounts", "Match by name",
                          "Group accounts"};
    const struct
    {
        const char* login;
        bool editsApproach;
        QStringList enabled;
    } members[] = {
        {"NAIR", true, all},
        {"HARLOW", false, all},
        {"NAIR", false, {"Add to existing values", "Match by name", "Group accounts"}},
    };
    for (const auto& member : members) {
        SCOPED_TRACE(testing::Message() << member.login << (member.editsApproach ? " editing" : " not editing"));
        db.execute("update AUDIT_TEAMS set EDIT_METHOD = :M where AUDIT_ID = :A and EMPLOYEE_ID = :E",
                   {{"M", member.editsApproach ? 1 : 0}, {"A", firm.engagement}, {"E", firm.staff.assistant}});
        app.restart(member.login);
        OpenEngagement(app, "Calder Mills Ltd");
        auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
        app.ui.expectDialog<TTrialBalanceImportForm>([&](TTrialBalanceImportForm& dialog) {
            UiDriver::settle();
            QStringList enabled;
            for (const QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
                if (box->isEnabled())
                    enabled << box->text();
            }
            EXPECT_EQ(enabled, member.enabled);
            if (enabled.contains("Update accounts")) {
                // What the window offers, the server does: the new account is made.
                dialog.mtTB.append({{"ACCOUNT_SHIF", "1240"}, {"ACCOUNT_NAME", "Cash float"}, {"KS_DT", Decimal(150)}});
                app.ui.trigger(dialog, "acSave");
            } else {
                // Matching by name changes no account: the amounts of a row coded otherwise land on the account of
                // its name.
                app.ui.check(dialog, "USE_NAMES_ONLY");
                dialog.mtTB.append(
                    {{"ACCOUNT_SHIF", "1240"}, {"ACCOUNT_NAME", "Trade debtors"}, {"KS_DT", Decimal(75)}});
                app.ui.trigger(dialog, "acSave");
            }
        });
        app.ui.trigger(window, "acImportInitial");
        if (!member.enabled.contains("Update accounts")) {
            EXPECT_EQ(db.rows("select C.ACCOUNT_SHIF, T.KS_DT from AD_TB_START T join AS_AUDIT_ACCOUNTCHART C "
                              "on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID "
                              "where T.AUDIT_ID = :A and C.ACCOUNT_NAME = 'Trade debtors' and T.REPORT_ID = "
                              "(select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is null)",
                              a),
                      QStringList{"1100|75.00"});
        }
        const QStringList stored =
            member.enabled.contains("Update accounts") ? QStringList{"Cash float|150.00"} : QStringList{};
        EXPECT_EQ(db.rows("select C.ACCOUNT_NAME, T.KS_DT from AD_TB_START T join AS_AUDIT_ACCOUNTCHART C "
                          "on C.ACCOUNT_ID = T.ACCOUNT_ID where T.AUDIT_ID = :A and C.ACCOUNT_SHIF = '1240'",
                          a),
                  stored);
        db.execute("delete from AD_TB_START where AUDIT_ID = :A and ACCOUNT_ID in "
                   "(select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '1240')",
                   a);
        db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '1240'", a);
    }
}

/// On the firm's server the assistant, who may not change the chart, imports rows of which two carry amounts of
/// accounts that the chart lacks: Save names them before it stores anything, where the import left them out without a
/// word and the version lacked their amounts. No keeps the window with every row and stores nothing; a row of all zeros
/// is not named, as it would store nothing. Rows that all match nothing are told so; a long list is counted, and Yes
/// imports the rest.
TEST(TrialBalanceImportOnServer, NamesTheRowsThatMatchNoAccountBeforeImportingTheRest)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const Params a{{"A", firm.engagement}};
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 0 where AUDIT_ID = :A and EMPLOYEE_ID = :E",
               {{"A", firm.engagement}, {"E", firm.staff.assistant}});
    const QString stored = "select C.ACCOUNT_SHIF, T.KS_DT from AD_TB_START T join AS_AUDIT_ACCOUNTCHART C "
                           "on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID where T.AUDIT_ID = :A "
                           "and T.REPORT_ID = TB_ROOT_REPORT(:A) order by 1";
    const QString chart = "select count(*) from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A";
    const QStringList before = db.rows(stored, a);
    const QString accounts = db.scalar(chart, a).toString();
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    app.ui.expectDialog<TTrialBalanceImportForm>([&](TTrialBalanceImportForm& dialog) {
        UiDriver::settle();
        ASSERT_FALSE(dialog.mtOptions["UPDATE_ACCOUNTS"].toBool());
        const auto append = [&](const char* code, const char* name, int amount) {
            dialog.mtTB.append({{"ACCOUNT_SHIF", code}, {"ACCOUNT_NAME", name}, {"KS_DT", Decimal(amount)}});
        };
        append("6100", "Wages and salaries", 400);
        append("6200", "Rent", 90);
        app.ui.expectMessage("No row with amounts matches an account of the chart of accounts, and nothing will be "
                             "imported: 6100 Wages and salaries, 6200 Rent.\n\nSave anyway?",
                             "No");
        app.ui.trigger(dialog, "acSave");
        app.ui.verify();
        EXPECT_TRUE(dialog.isVisible());

        append("1100", "Trade debtors", 250);
        append("9990", "Suspense", 0);
        app.ui.expectDialog<QMessageBox>([&](QMessageBox& question) {
            EXPECT_EQ(question.text(), "These rows match no account of the chart of accounts and will not be imported: "
                                       "6100 Wages and salaries, 6200 Rent.\n\nImport the rest?");
            UiDriver::screenshotInBothPalettes(question, "tb_import_rows_of_no_account");
            app.ui.click(question, "No");
        });
        app.ui.trigger(dialog, "acSave");
        app.ui.verify();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.mtTB.rowCount(), 4);
        EXPECT_EQ(db.rows(stored, a), before) << "No stores nothing";

        for (int i = 1; i <= 10; ++i)
            dialog.mtTB.append({{"ACCOUNT_SHIF", QString::number(7000 + i)},
                                {"ACCOUNT_NAME", QString("Sundry %1").arg(i)},
                                {"KS_DT", Decimal(1)}});
        app.ui.expectMessage("12 rows match no account of the chart of accounts and will not be imported: 6100 Wages "
                             "and salaries, 6200 Rent, 7001 Sundry 1, 7002 Sundry 2, 7003 Sundry 3, 7004 Sundry 4, "
                             "7005 Sundry 5, 7006 Sundry 6, 7007 Sundry 7, 7008 Sundry 8 and 2 more.",
                             "Yes");
        app.ui.trigger(dialog, "acSave");
    });
    app.ui.trigger(window, "acImportInitial");
    app.ui.verify();
    QStringList after = before.filter(QRegularExpression("^(?!1100\\|)"));
    after << "1100|250.00";
    after.sort();
    EXPECT_EQ(db.rows(stored, a), after);
    EXPECT_EQ(db.scalar(chart, a).toString(), accounts) << "no account was made";
}

/// On the firm's server the assistant opens the trial balance's list of adjusting entries: Edit, Delete and Post are
/// offered on the entry of a paper she may change, and not on that of the engagement letter, which the manager
/// completed and which the server keeps from her; what is offered, the server does.
TEST(AdjustingEntriesOnServer, AreChangedFromTheListOnlyWhereTheMemberMayChangeTheirPaper)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    for (const char* code : {"A2", "B11"}) {
        const Value paper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :C",
                                      {{"A", firm.engagement}, {"C", code}});
        db.execute("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 0, :N, null, null, 0, null)",
                   {{"A", firm.engagement}, {"I", paper}, {"N", QString("On ") + code}});
    }
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    app.ui.expectDialog<TAdjustingEntriesForm>([&](TAdjustingEntriesForm& entries) {
        UiDriver::settle();
        QStringList offered;
        for (bool more = entries.mtAdjustments.first(); more; more = entries.mtAdjustments.next())
            offered << QString("%1 edit=%2 delete=%3 post=%4")
                           .arg(entries.mtAdjustments["ADJUSTMENT_NOTE"].toString())
                           .arg(UiDriver::isEnabled(entries, "acEditEntry"))
                           .arg(UiDriver::isEnabled(entries, "acDelete"))
                           .arg(UiDriver::isEnabled(entries, "acPost"));
        offered.sort();
        EXPECT_EQ(offered, QStringList({"On A2 edit=0 delete=0 post=0", "On B11 edit=1 delete=1 post=1"}));
        ASSERT_TRUE(entries.mtAdjustments.locate("ADJUSTMENT_NOTE", "On B11"));
        app.ui.trigger(entries, "acPost");
        // A new entry of the letter is refused before she types it, not by the server once she has.
        app.ui.expectDialog<TAuditDataMethodsSelectItemsID>([&](TAuditDataMethodsSelectItemsID& picker) {
            GridDriver papers(picker.Frame().Grid());
            papers.doubleClick(papers.rowOf("ITEM_SHIF", "A2"));
        });
        app.ui.expectError("A2 Engagement letter is read-only for you, so it takes no new adjusting entry. Choose a "
                           "paper that you may change.");
        app.ui.trigger(entries, "acNew");
        app.ui.verify();
        app.ui.trigger(entries, "acCloseEntries");
    });
    app.ui.trigger(window, "acAdjustingEntries");
    EXPECT_EQ(db.rows("select A.ADJUSTMENT_NOTE, E.EMPLOYEE_ACCOUNT from AD_ADJUSTMENTS A join EMPLOYEE_ACCOUNTS E "
                      "on E.EMPLOYEE_ID = A.ADJUSTMENT_FIXED_BY where A.AUDIT_ID = :A and A.ADJUSTMENT_FIXED = 1",
                      {{"A", firm.engagement}}),
              QStringList{"On B11|NAIR"});
    // What is not offered, the server refuses her.
    const Value letterEntry = db.scalar("select ADJUSTMENT_ID from AD_ADJUSTMENTS where AUDIT_ID = :A "
                                        "and ADJUSTMENT_NOTE = 'On A2'",
                                        {{"A", firm.engagement}});
    EXPECT_THAT(errorOf([&] {
                    VelDM->fdtVel.execute(SqlText::dynamic("execute procedure SET_AD_ADJUSTMENT_ADJUSTED(:ID, :A)"),
                                          {{"ID", letterEntry}, {"A", firm.engagement}});
                }),
                HasSubstr("ERRNOPERMISSIONS"));
}

/// On the firm's server the manager posts an entry just as the assistant's save of its note is about to be written,
/// after anything her window read before: the server reads the fields she left while it holds the entry, so his
/// posting stays beside her note.
TEST(AdjustingEntriesOnServer, AnEntrysSaveKeepsAPostingAColleagueMadeJustBeforeItIsWritten)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const Value paper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B11'",
                                  {{"A", firm.engagement}});
    const Value entry = db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 0, 'Cut-off', "
                                  "null, null, 0, null)",
                                  {{"A", firm.engagement}, {"I", paper}});
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    const TTrialBalanceSettings settings = window.DM().Settings();
    LandingWrite managers(db, "OKAFOR",
                          "UPDATE_AD_ADJUSTMENTS(:", "execute procedure SET_AD_ADJUSTMENT_ADJUSTED(:E, :A)",
                          {{"A", firm.engagement}, {"E", entry}});
    app.ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
        dialog.mtAdjustment.set("ADJUSTMENT_NOTE", "Cut-off of December sales");
        app.ui.trigger(dialog, "acSave");
    });
    EXPECT_TRUE(TAdjustingEntriesForm::Edit(settings, paper.toInt64(), entry.toInt64()));
    managers.stop();
    EXPECT_TRUE(managers.landed());
    EXPECT_EQ(
        db.rows("select A.ADJUSTMENT_FIXED, E.EMPLOYEE_ACCOUNT, A.ADJUSTMENT_NOTE from AD_ADJUSTMENTS A "
                "left join EMPLOYEE_ACCOUNTS E on E.EMPLOYEE_ID = A.ADJUSTMENT_FIXED_BY where A.ADJUSTMENT_ID = :E",
                {{"E", entry}}),
        QStringList{"1|OKAFOR|Cut-off of December sales"});
}

/// On the firm's server the assistant edits a line of an entry in its window while the manager, on his own login,
/// changes the line's other columns: her save writes what she changed and keeps his; a line that he deleted meanwhile
/// is refused as a change at the same moment, and not made again.
// Two who edit one version of the trial balance at once: a save writes the amounts that its window changed, so that
// what a colleague stored meanwhile in the account's other columns stays, and an account that he cleared meanwhile
// gets back only the amount typed, not the ones the window had read.
TEST(TrialBalanceEditOnServer, ASaveKeepsTheAmountsThatAColleagueStoredMeanwhileInTheAccountsOtherColumns)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const QString stored = "select C.ACCOUNT_SHIF || '|' || coalesce(T.NS_DT, '-') || '|' || coalesce(T.KS_DT, '-') || "
                           "'|' || coalesce(T.KS_KT, '-') from AD_TB_START T join AS_AUDIT_ACCOUNTCHART C on "
                           "C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID where T.AUDIT_ID = :A and "
                           "T.REPORT_ID = TB_ROOT_REPORT(:A) and C.ACCOUNT_SHIF in ('1100', '1200') order by 1";
    ASSERT_EQ(db.rows(stored, {{"A", firm.engagement}}).size(), 2) << "the sample's initial balance has both";
    app.restart("HARLOW");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    app.ui.expectDialog<TTrialBalanceEditForm>([&](TTrialBalanceEditForm& edit) {
        {
            Connection manager(db.options("OKAFOR"));
            Transaction write(manager);
            const QString store =
                "execute procedure UPDATE_AD_TB_START((select ACCOUNT_ID from "
                "VIEW_AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '%1'), :A, null, %2)";
            write.execute(SqlText::dynamic(store.arg("1100", "999, 0, 0, 0, 5, 0")), {{"A", firm.engagement}});
            write.execute(SqlText::dynamic(store.arg("1200", "null, null, null, null, null, null")),
                          {{"A", firm.engagement}});
            write.commit();
        }
        GridDriver grid(edit.dgTB);
        grid.select("ACCOUNT_SHIF", "1100");
        grid.type("KS_DT", "12");
        grid.post();
        grid.select("ACCOUNT_SHIF", "1200");
        grid.type("KS_KT", "40");
        grid.post();
        app.ui.trigger(edit, "acSave");
    });
    app.ui.trigger(window, "acEditInitial");
    EXPECT_EQ(db.rows(stored, {{"A", firm.engagement}}), QStringList({"1100|999.00|12.00|0.00", "1200|-|-|40.00"}));
}

// The assistant keeps the trial balance and the mapped trial balance open while the manager completes the engagement
// at his computer: both windows stop offering their imports, edits and notes, as neither offers them on a completed
// engagement that it opens.
TEST(TrialBalanceEditOnServer, AnOpenTrialBalanceOffersNoChangeOnceAColleagueCompletesTheEngagement)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& balance = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    auto& mapped = app.open<TTrialBalanceMappedForm>("acRDTrialBalanceNoteLines");
    const auto offered = [&] {
        QStringList shown;
        for (const auto& [window, commands] :
             {std::pair<QWidget*, QStringList>{
                  &balance, {"acImportInitial", "acImportPrevious", "acEditInitial", "acEditPrevious", "acEditNotes"}},
              {&mapped, {"acImportInitial", "acImportPrevious", "acEditInitial", "acEditPrevious"}}})
            for (const QString& name : commands)
                if (UiDriver::isEnabled(*window, name))
                    shown << window->windowTitle() + " " + name;
        return shown;
    };
    ASSERT_EQ(offered().size(), 9) << offered().join(", ").toStdString();
    Connection manager(db.options("OKAFOR"));
    Transaction(manager, Transaction::AutoCommit)
        .execute(SqlText::dynamic("execute procedure COMPLETE_AUDIT(:A, 1, 0, 0)"), {{"A", firm.engagement}});
    EXPECT_TRUE(UiDriver::waitUntil([&] { return offered().isEmpty(); })) << offered().join(", ").toStdString();
}

TEST(AdjustingEntriesOnServer, ALinesSaveKeepsWhatAColleagueChangedInItsOtherColumnsAndOneDeletedIsRefused)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const Value paper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B11'",
                                  {{"A", firm.engagement}});
    const Value account =
        db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '1100'",
                  {{"A", firm.engagement}});
    const Value other = db.scalar("select min(ACCOUNT_ID) from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and "
                                  "ACCOUNT_ID <> :C",
                                  {{"A", firm.engagement}, {"C", account}});
    const Value entry = db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 0, 'Cut-off', "
                                  "null, null, 0, null)",
                                  {{"A", firm.engagement}, {"I", paper}});
    const Value line = db.scalar("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, :C, 0, 0, 0, 0, 0, 100, 0)",
                                 {{"A", firm.engagement}, {"E", entry}, {"C", account}});
    app.restart("NAIR");
    // The refusal reaches her as the program tells it.
    const ErrorsToldByTheProgram programErrors;
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    const TTrialBalanceSettings settings = window.DM().Settings();
    const auto meanwhile = [&](const QString& statement) {
        Connection manager(db.options("OKAFOR"));
        Transaction write(manager);
        write.execute(SqlText::dynamic(statement), {{"A", firm.engagement}, {"E", entry}, {"L", line}, {"C", other}});
        write.commit();
    };
    const auto lines = [&] {
        return db.rows(
            "select ACCOUNT_ID, ENTRY_CB_DR, ENTRY_CB_CR from AD_ADJUSTMENT_ENTRIES where ADJUSTMENT_ID = :E "
            "order by ENTRY_ID",
            {{"E", entry}});
    };

    // He books the line on another account and a credit beside her debit.
    app.ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
        meanwhile("execute procedure UPDATE_AD_ADJUSTMENT_ENTRIES(:L, :A, :E, :C, 0, 0, 0, 0, 0, 100, 40)");
        ASSERT_TRUE(dialog.mtAdjustmentEntries.locate("ENTRY_ID", line));
        dialog.mtAdjustmentEntries.edit();
        dialog.mtAdjustmentEntries.set("ENTRY_CB_DR", Decimal(40));
        dialog.mtAdjustmentEntries.post();
        app.ui.expectMessage("The sums of Dr and Cr are not equal", "Yes");
        app.ui.trigger(dialog, "acSave");
    });
    EXPECT_TRUE(TAdjustingEntriesForm::Edit(settings, paper.toInt64(), entry.toInt64()));
    app.ui.verify();
    EXPECT_EQ(lines(), QStringList{QString("%1|40.00|40.00").arg(other.toString())});

    // He deletes it while she changes it.
    app.ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
        meanwhile("execute procedure DELETE_AD_ADJUSTMENT_ENTRIES(:L, :A)");
        ASSERT_TRUE(dialog.mtAdjustmentEntries.locate("ENTRY_ID", line));
        dialog.mtAdjustmentEntries.edit();
        dialog.mtAdjustmentEntries.set("ENTRY_CB_DR", Decimal(60));
        dialog.mtAdjustmentEntries.set("ENTRY_CB_CR", Decimal(60));
        dialog.mtAdjustmentEntries.post();
        app.ui.expectMessage("The record has been deleted by another user, or is no longer available to you.");
        app.ui.trigger(dialog, "acSave");
        app.ui.verify();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.mtAdjustmentEntries["ENTRY_CB_CR"].toString() + " " +
                      QString::number(dialog.mtAdjustmentEntries.hasChanges()),
                  "60.00 1")
            << "the window stays with her change";
        app.ui.trigger(dialog, "acCancel");
    });
    TAdjustingEntriesForm::Edit(settings, paper.toInt64(), entry.toInt64());
    app.ui.verify();
    EXPECT_EQ(lines(), QStringList{});
}

} // namespace
} // namespace quenley::test
