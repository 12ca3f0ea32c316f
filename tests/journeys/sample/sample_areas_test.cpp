#include "app/sample/sample_practice.h"
#include "app/sample/sample_templates.h"
#include "app/sample/sample_years.h"
#include "core/database/vel_dm.h"
#include "engagement/findings_register/findings_register_form.h"
#include "engagement/lifecycle/all_audits_form.h"
#include "engagement/lifecycle/complete_audit_form.h"
#include "engagement/lifecycle/copy_audit_form.h"
#include "engagement/lifecycle/delete_audit_form.h"
#include "engagement/plan/project_plan_form.h"
#include "engagement/reports/errors/errors_report.h"
#include "engagement/reports/register/audits_list_form.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "financials/lead_schedule/lead_schedule_form.h"
#include "financials/ledgers/ledger_form.h"
#include "financials/materiality/materiality_form.h"
#include "financials/sampling/sample_dialogs.h"
#include "financials/sampling/sample_form.h"
#include "financials/sampling/samples_pane.h"
#include "financials/statements/final_edit_form.h"
#include "financials/statements/initial_edit_form.h"
#include "financials/statements/statement_form.h"
#include "financials/trial_balance/subsets_form.h"
#include "financials/trial_balance/trial_balance_form.h"
#include "planning/yearplan/year_plans_form.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "platform/widgets/theme/contrast.h"
#include "platform/widgets/theme/theme.h"
#include "practice/crm/clients/client_form.h"
#include "practice/crm/clients/clients_form.h"
#include "practice/quotes/order_edit_form.h"
#include "practice/quotes/quote_edit_form.h"
#include "practice/quotes/quotes_form.h"
#include "practice/timesheet/engagement/engagement_timesheet.h"
#include "practice/timesheet/invoicing.h"
#include "practice/timesheet/report/plain_report.h"
#include "practice/timesheet/timesheet_records_form.h"
#include "practice/work/events/events_dashboard.h"
#include "practice/work/events/events_form.h"
#include "practice/work/tasks/tasks_form.h"
#include "practice/work/workflows/workflows_form.h"
#include "risk/register/risk_matrix_form.h"
#include "services/dashboard/dashboard_form.h"
#include "services/messaging/compose/send_mail_form.h"
#include "services/messaging/messaging_service.h"
#include "services/messaging/queue_window/mail_queue_frame.h"
#include "services/messaging/templates/templates_forms.h"
#include "services/reports/choose_report_form.h"
#include "support/app/engagement_window.h"
#include "support/app/stored_import.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/mail/mail_sink.h"
#include "support/office/office_samples.h"
#include "util/databases/dialogs/logon_dialog.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;

/// The copy of the sample firm that the program's switch opens, with Calder Mills' engagement open as the
/// administrator who opened it works on it. As the program writes it for a user, its year of work is today's, this year
/// once its work of the year so far is done and the last before until then (`SampleYears::forDay`), so that the windows
/// that open on today show its work and none of it lies ahead: its dates are those of 2026 moved by whole years.
class SampleAreas : public testing::Test
{
protected:
    void SetUp() override
    {
        // A run as of another day is told which, and holds its clock to it.
        if (qEnvironmentVariableIsSet("QUENLEY_TEST_TODAY")) {
            ASSERT_EQ(QDate::currentDate().toString(Qt::ISODate), qEnvironmentVariable("QUENLEY_TEST_TODAY"));
        }
        qunsetenv(kSampleYear);
        ASSERT_TRUE(app.startWith({"--sample"}));
        engagement = &OpenEngagement(app, "Calder Mills Ltd");
    }

    void TearDown() override { qputenv(kSampleYear, pinnedYear); }

    static constexpr const char* kSampleYear = "QUENLEY_SAMPLE_YEAR";
    const QByteArray pinnedYear = qgetenv(kSampleYear);
    const SampleYears years = SampleYears::forDay(QDate::currentDate());
    TAuditDataStepsForm* engagement = nullptr;
    TestApp app{TestApp::Embedded, TestApp::NotStarted};
    UiDriver& ui = app.ui;
};

// The lines take the trial balance in thousands: the initial version as the client sent it, the final one after the
// posted cut-off entry of 1,850, which lowers the debtors and the turnover; the petty cash entry is not posted. Both
// versions compare the year with last year's figures, period -1; there are none before it, which the initial version,
// as computed, shows as 0 and the final one, as stored, leaves empty.
TEST_F(SampleAreas, TheStatementsShowTheirLinesFromTheTrialBalanceAndTheFinalOneHoldsThePostedEntry)
{
    const QStringList columns{"ITEM_SHIF", "CURRENT_VALUE", "PREVIOUS_VALUE", "CURRENT_VARIANCE_V",
                              "PREPREVIOUS_VALUE"};
    auto& position = app.open<TAuditReportDataStatementForm>("acRDStatementFP");
    EXPECT_THAT(GridDriver(position.dgInitial).rows(columns),
                ElementsAre("A|72|62|10|0", "A1|48|42|6|0", "A2|24|20|4|0", "L|72|62|10|0", "L1|21|19|2|0",
                            "L2|4|3|1|0", "L3|10|10|0|0", "L4|37|30|7|0"));
    // The two sides of the balance sheet are equal in both versions.
    EXPECT_THAT(GridDriver(position.dgFinal).rows(columns),
                ElementsAre("A|70|62|8|", "A1|46|42|4|", "A2|24|20|4|", "L|70|62|8|", "L1|21|19|2|", "L2|4|3|1|",
                            "L3|10|10|0|", "L4|35|30|5|"));
    position.close();
    UiDriver::settle();
    auto& income = app.open<TAuditReportDataStatementForm>("acRDIncomeStatement");
    EXPECT_THAT(GridDriver(income.dgInitial).rows(columns),
                ElementsAre("R|413|388|25|0", "K|-236|-221|-15|0", "O|-170|-149|-21|0"));
    // Its final version keeps the order of its lines: only the balance sheet's opens sorted by code and name.
    EXPECT_THAT(GridDriver(income.dgFinal).rows(columns),
                ElementsAre("R|411|388|23|", "K|-236|-221|-15|", "O|-170|-149|-21|"));
}

// Each group below the trial balance holds the sub-balance of its ledger, which adds up to the whole.
TEST_F(SampleAreas, TheTrialBalancesGroupsHoldTheSubBalancesOfItsLedgers)
{
    ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& window) {
        const auto accounts = [&](const char* group) {
            EXPECT_TRUE(window.mtReports.locate("REPORT_NAME", group)) << group;
            UiDriver::settle();
            return GridDriver(window.dgTB).rows({"ACCOUNT_SHIF", "KS_DT", "KS_KT"});
        };
        EXPECT_THAT(accounts("Balance sheet accounts"),
                    ElementsAre("1100|48,200.00|", "1200|23,610.00|", "1230|350.00|", "2100||21,400.00",
                                "2300||4,200.00", "3000||10,000.00", "3100||30,100.00"));
        EXPECT_THAT(accounts("Profit and loss accounts"),
                    ElementsAre("4000||412,900.00", "5000|236,150.00|", "6000|170,290.00|"));
        // The whole is their subset: each of its amounts agrees with theirs, and it is consolidated from them.
        EXPECT_EQ(accounts("Trial balance").size(), 10);
        EXPECT_EQ(GridDriver(window.tlReports).current("CHILD_TYPE"), "Subset");
        for (bool more = window.fbdsTB.first(); more; more = window.fbdsTB.next())
            for (const char* flag :
                 {"ErrorInNSDT", "ErrorInNSKT", "ErrorInOBDT", "ErrorInOBKT", "ErrorInKSDT", "ErrorInKSKT"})
                EXPECT_EQ(window.fbdsTB[flag].toInt(), 0)
                    << window.fbdsTB["ACCOUNT_SHIF"].toString().toStdString() << " " << flag;
        window.acTBConsolidate.update();
        EXPECT_TRUE(window.acTBConsolidate.isEnabled());
        ui.trigger(window, "acCloseGroups");
    });
    app.trigger("acRDSubTrialBalance");
}

// The whole's chart of an account shows the account's share in each group. The trade debtors lie in the balance sheet
// accounts alone, so their pie is one whole disc, without the border that parts slices: drawn, its two edges met at
// the top as a hairline from the centre to the rim.
TEST_F(SampleAreas, AnAccountOfOneGroupIsAWholeDiscWithoutAHairline)
{
    ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& window) {
        ASSERT_TRUE(window.mtReports.locate("REPORT_NAME", "Trial balance"));
        UiDriver::settle();
        ui.click(window, "Chart");
        const auto slices = [&](const char* account) {
            EXPECT_TRUE(window.fbdsTB.locate("ACCOUNT_SHIF", account)) << account;
            UiDriver::settle();
            auto* view = window.findChild<QChartView*>();
            auto* pie = view && view->chart() ? qobject_cast<QPieSeries*>(view->chart()->series().value(0)) : nullptr;
            QStringList shown;
            for (const QPieSlice* slice : pie ? pie->slices() : QList<QPieSlice*>{})
                if (slice->value() != 0)
                    shown << QString("%1|%2|%3")
                                 .arg(slice->label())
                                 .arg(slice->value())
                                 .arg(slice->pen().style() == Qt::NoPen ? "no border" : "border");
            return shown;
        };
        EXPECT_THAT(slices("1100"), ElementsAre("Balance sheet accounts|48200|no border"));
        // The disc stands out from the chart's ground in either palette: the charting library's own colour for a lone
        // slice is all but black, and on the dark ground all but unseen.
        for (const char* palette : {"Dark", "Default"}) {
            Theme::instance().setPaletteName(palette);
            UiDriver::settle();
            auto* view = window.findChild<QChartView*>();
            ASSERT_TRUE(view && view->chart());
            const auto* pie = qobject_cast<QPieSeries*>(view->chart()->series().value(0));
            ASSERT_TRUE(pie && !pie->slices().isEmpty());
            const QColor ground = view->palette().color(QPalette::Base);
            const QColor disc = pie->slices()[0]->color();
            EXPECT_GE(contrastRatio(disc, ground), kVisibleContrast)
                << palette << ": " << disc.name().toStdString() << " on " << ground.name().toStdString();
        }
        UiDriver::screenshotInBothPalettes(window, "trial_balance_groups_whole_disc");
        EXPECT_THAT(slices("4000"), ElementsAre("Profit and loss accounts|412900|no border"));
        ui.trigger(window, "acCloseGroups");
    });
    app.trigger("acRDSubTrialBalance");
}

// The cash lead schedule shows the cash line alone, the bank and the petty cash, each beside last year's balance;
// the petty cash entry that waits for the directors leaves the final balance as it is.
TEST_F(SampleAreas, TheCashLeadScheduleListsTheCashAccountsBesideLastYears)
{
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& window) {
        GridDriver schedule(window.dgLeadSchedule);
        EXPECT_THAT(schedule.rows({"ITEM_CODE", "PREVIOUS_CB_DR", "INITIAL_CB_DR", "FINAL_CB_DR", "FINAL_CB_CR"}),
                    ElementsAre("A2||||", "  1200|19,980.00|23,610.00|23,610.00|", "  1230|400.00|350.00|350.00|",
                                "  A2|20,380.00|23,960.00|23,960.00|"));
        ui.trigger(window, "acClose");
    });
    ui.trigger(FocusPaper(*engagement, "B.1", "B12"), "acItemEdit");
}

// The balance sheet accounts open the year with last year's closing balances, so the check against the previous year
// ties for them; the profit and loss accounts open at nothing, last year's result of 18,500 having gone to the
// retained earnings, which differ by it.
TEST_F(SampleAreas, TheTrialBalanceOpensTheYearWithLastYearsClosingBalances)
{
    auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    EXPECT_THAT(
        GridDriver(window.dgTBCheckPY).rows({"ACCOUNT_SHIF", "PY_KS_DT", "FX_NS_DT", "FX_DIFF_DT", "FX_DIFF_KT"}),
        ElementsAre("1100|41,750.00|41,750.00||", "1200|19,980.00|19,980.00||", "1230|400.00|400.00||", "2100||||",
                    "2300||||", "3000||||", "3100||||18,500.00", "4000||||388,400.00", "5000|221,300.00||221,300.00|",
                    "6000|148,600.00||148,600.00|"));
    // The year's turnover takes each opening balance to the closing one that the statements show.
    EXPECT_THAT(GridDriver(window.dgTBStart).rows({"ACCOUNT_SHIF", "NS_DT", "OB_DT", "OB_KT", "KS_DT", "KS_KT"}),
                ElementsAre("1100|41,750.00|412,900.00|406,450.00|48,200.00|",
                            "1200|19,980.00|406,450.00|402,820.00|23,610.00|", "1230|400.00|1,200.00|1,250.00|350.00|",
                            "2100||233,380.00|236,150.00||21,400.00", "2300||3,400.00|4,200.00||4,200.00",
                            "3000|||||10,000.00", "3100|||||30,100.00", "4000|||412,900.00||412,900.00",
                            "5000||236,150.00||236,150.00|", "6000||170,290.00||170,290.00|"));
}

// The firm's own specification fills last year's figures of the income statement from the client's file, by the
// lines' codes, in the initial version and in the final one, whose editor shows the codes read-only: a line that the
// file leaves out keeps its figure, and a code of no line is passed over.
TEST_F(SampleAreas, TheIncomeStatementImportsLastYearsFiguresThroughTheFirmsSpecification)
{
    auto& window = app.open<TAuditReportDataStatementForm>("acRDIncomeStatement");
    const QTemporaryDir folder;
    const QString file = folder.filePath("published.csv");
    replaceFile(file, "Code,Name,Amount\nR,Turnover,390\nX,Not a line of ours,5\n");
    const auto importInto = [&](QWidget& editor, const DataSet& lines) {
        ExpectStoredImport(ui, "Last year's figures: code, name and amount (CSV, UTF-8)", file);
        ui.trigger(editor, "acImport");
        QStringList figures;
        for (const Row& row : lines.rows())
            figures << row["ITEM_SHIF"].toString() + "|" + row["PREVIOUS_VALUE"].toString();
        return figures;
    };
    ui.expectDialog<TAuditReportDataStatementEditInitial>([&](TAuditReportDataStatementEditInitial& editor) {
        EXPECT_THAT(importInto(editor, editor.qryStatement),
                    testing::UnorderedElementsAre("R|390", "K|-221", "O|-149"));
        ui.trigger(editor, "acCancel");
    });
    ui.trigger(window, "acEditData");
    UiDriver::find<QTabWidget>(window, "lgVersions").setCurrentIndex(1);
    ui.expectDialog<TAuditReportDataStatementEdit>([&](TAuditReportDataStatementEdit& editor) {
        EXPECT_THAT(importInto(editor, editor.qryStatement),
                    testing::UnorderedElementsAre("R|390", "K|-221", "O|-149"));
        ui.trigger(editor, "acCancel");
    });
    ui.trigger(window, "acEditData");
}

TEST_F(SampleAreas, MaterialityIsDecidedOnTurnover)
{
    ui.expectDialog<TAuditDataGlobalParametersMaterialityForm>([&](TAuditDataGlobalParametersMaterialityForm& window) {
        EXPECT_EQ(window.DM.mtMateriality["USED_MATERIALITY"].toInt64(), 6);
        EXPECT_EQ(window.DM.mtMateriality["IMPLEMENTATION_MATERIALITY"].toInt64(), 5);
        // In thousands too: 300 pounds, far below the performance materiality, not 300 thousand far above it.
        EXPECT_EQ(window.DM.mtMateriality["MATERIAL_MISSTATEMENTS"].toDecimal(), Decimal::fromUnits(3, 1));
        EXPECT_EQ(window.DM.mtMateriality["MATERIALITY_BASE"].toString(), "Turnover");
        EXPECT_THAT(GridDriver(window.dgIndicators).rows({"FORMULA_CODE", "MATERIALITY_PERCENT", "MATERIALITY_VALUE"}),
                    ElementsAre("M1|1.5|6", "M2|7.5|1"));
        // The risk that affects materiality shows its whole name beside its scores and flags, which the window keeps
        // in sight at any width.
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
            for (int page = 0; page < tabs->count(); ++page) {
                if (tabs->widget(page)->isAncestorOf(&window.dgRisks.view()))
                    tabs->setCurrentIndex(page);
            }
        }
        GridDriver risks(window.dgRisks);
        ASSERT_EQ(window.DM.mtRisks.rowCount(), 1);
        EXPECT_TRUE(risks.showsWhole(0, "RISK_NAME"));
        ui.trigger(window, "acCancel");
    });
    app.trigger("acAuditGlobalParametersMateriality");
}

TEST_F(SampleAreas, TheSummaryOfDifferencesListsTheErrorsAndBothEntries)
{
    auto& window = app.open<TAuditReportErrorsForm>("acShowAllMistakes");
    EXPECT_THAT(GridDriver(window.dgAdjustments).rows({"ADJUSTMENT_NOTE", "ADJUSTMENT_FIXED"}),
                testing::UnorderedElementsAre(
                    years.text("Sales cut-off: invoice 20417 belongs to January 2026.|Yes"),
                    years.text("Petty cash counted on 31 December 2025 was 40 short of the book.|No")));
    EXPECT_THAT(GridDriver(window.dgSFPErrors).rows({"ACCOUNTITEM_SHIF", "ERROR_VALUE"}), ElementsAre("A1|2"));
    EXPECT_THAT(GridDriver(window.dgISErrors).rows({"ACCOUNTISITEM_SHIF", "ERROR_VALUE"}), ElementsAre("R|2"));
}

// R1 is rated likelihood 2 and impact 4, R2 3 and 3, and R3, found in the receivables program, 4 and 3: each has a
// cell of its own on the heat map, and each is rated after the controls and at the end. Each was named in the program
// of its area and is answered by a procedure, so that whichever risk is current the matrix's pages show its papers.
TEST_F(SampleAreas, TheHeatMapShowsTheRisksRatedThroughToTheirResidualScores)
{
    auto& window = app.open<TAuditDataRiskMatrixForm>("acAuditRiskMatrix");
    for (const auto& [likelihood, impact] : {std::pair{2, 4}, {3, 3}, {4, 3}})
        EXPECT_EQ(window.fraHeatMap.CellText(likelihood, impact), "1") << likelihood << impact;
    EXPECT_THAT(GridDriver(window.dgRisks).rows({"RISK_CODE", "RISK_SCORE", "RISK_SCORE_CAI", "RESIDUAL_RISK_SCORE"}),
                testing::UnorderedElementsAre("R1|8|4|3", "R2|9|9|6", "R3|12|12|4"));
    for (const auto& [risk, namedIn] : {std::pair{"R1", "B11"}, {"R2", "B21"}, {"R3", "B21"}}) {
        SCOPED_TRACE(risk);
        ASSERT_TRUE(window.DM.mtRisks.locate("RISK_CODE", risk));
        EXPECT_EQ(window.DM.mtRisks["SP_COUNT"].toInt(), 1);
        ASSERT_EQ(window.DM.mtIdentifiedIn.rowCount(), 1);
        EXPECT_EQ(window.DM.mtIdentifiedIn["ITEM_SHIF"].toString(), namedIn);
    }
}

TEST_F(SampleAreas, TheFindingsRegisterHoldsThePointsForTheLetterToTheDirectors)
{
    auto& window = app.open<TAuditCommonReportsFindingsForm>("acCommonReportsFindings");
    UiDriver::settle();
    EXPECT_EQ(GridDriver(window, "dgMainGrid").rows({"ASCERTAINMENT_CODE", "ASCERTAINMENT_TITLE"}),
              (QStringList{"F2|No review of supplier changes", "F1|Sales invoiced before delivery"}));
    // Each finding says what was seen, against which rule, why and with what effect.
    EXPECT_EQ(GridDriver(window, "grDetails").rows({"ASCERT_CRITERION", "ASCERT_EFFECT"}),
              QStringList{"A change of standing data is approved by someone who cannot pay.|A payment could go to a "
                          "false account unseen."});
}

// The register opens on the current year and reads nothing until Refresh. Calder Mills' audit began in January of the
// firm's year, this one from mid-February and the last before, and is under way: the year with its uncompleted audits
// lists it, with its team and its client; the next year's does not.
TEST_F(SampleAreas, TheAuditRegisterListsTheEngagementBegunInTheYearWithItsTeamAndClient)
{
    auto& window = app.open<TAuditReportAuditsListForm>("acAReportAuditsList");
    const int thisYear = QDate::currentDate().year(), firmsYear = years.year(2026);
    EXPECT_EQ(window.mtFilter["FROM_DATE"].toDate(), QDate(thisYear, 1, 1));
    EXPECT_EQ(window.mtFilter["TO_DATE"].toDate(), QDate(thisYear, 12, 31));
    EXPECT_EQ(window.dgAudits.dataSet()->isOpen(), false);
    EXPECT_FALSE(ui.isEnabled(window, "acPrint"));
    if (firmsYear != thisYear) {
        ui.type(window, "FROM_DATE", QString("1 Jan %1").arg(firmsYear));
        ui.type(window, "TO_DATE", QString("31 Dec %1").arg(firmsYear));
    }
    ui.trigger(window, "acRefresh");
    EXPECT_EQ(GridDriver(window.dgAudits).rows({"AUDIT_SHIF"}), QStringList{}) << "it is not completed";
    ui.check(window, "INCLUDE_NOT_COMPLETED");
    ui.trigger(window, "acRefresh");
    const QString listed = QString("Calder Mills Ltd|CM-%1|%2|%1")
                               .arg(firmsYear - 1)
                               .arg(years.workday(2026, 1, 12).toString("d MMM yyyy"));
    EXPECT_EQ(GridDriver(window.dgAudits).rows({"CONTRACTOR_NAME", "AUDIT_SHIF", "AUDIT_START_DATE", "AUDIT_PERIOD"}),
              QStringList{listed});
    EXPECT_THAT(GridDriver(window.dgTeam).rows({"EMPLOYEE_NAME"}),
                testing::IsSupersetOf({"Margaret Harlow", "Daniel Okafor", "Priya Nair"}));
    EXPECT_EQ(UiDriver::text(window, "CONTRACTOR_VATID"), "GB193847562") << "the client's page";
    EXPECT_TRUE(ui.isEnabled(window, "acPrint"));
    ui.screenshotInBothPalettes(app.mainWindow(), "sample/audit_register");

    ui.type(window, "FROM_DATE", QString("1 Jan %1").arg(firmsYear + 1));
    ui.type(window, "TO_DATE", QString("31 Dec %1").arg(firmsYear + 1));
    ui.trigger(window, "acRefresh");
    EXPECT_EQ(GridDriver(window.dgAudits).rows({"AUDIT_SHIF"}), QStringList{}) << "none begins next year";
}

// The sales journal adds up to the turnover, and the assistant's monetary-unit sample over it holds an invoice for
// each 25,000 pounds, five of them reviewed, with the December invoice of a January delivery added as an error.
TEST_F(SampleAreas, TheJournalHoldsTheYearsSalesAndAMonetarySampleOverThem)
{
    auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    ASSERT_EQ(journal.ibdsMain.rowCount(), 48);
    Decimal total;
    for (const Row& row : journal.ibdsMain.rows())
        total = total + row["KONT_SUM"].toDecimal();
    EXPECT_EQ(total, Decimal(412900));

    ui.trigger(journal, "acSamples");
    ASSERT_TRUE(journal.Samples());
    TAuditDataSamplesListFrame& frame = journal.Samples()->Frame();
    ASSERT_TRUE(frame.mtSamples.locate("SAMPLE_NAME", years.text("Sales MUS 2025")));
    UiDriver::settle();
    ui.expectDialog<TAuditDataSamplesSample>([&](TAuditDataSamplesSample& window) {
        int drawn = 0, reviewed = 0;
        QStringList errors;
        for (const Row& row : window.DM().mtRecords.rows()) {
            drawn += row["IN_SAMPLE"].toBool();
            reviewed += row["REVIEWED"].toBool();
            if (row["ERROR_FOUND"].toBool())
                errors << row["DOC_NUMBER"].toString() + " " + row["ERROR_DESC"].toString();
        }
        EXPECT_EQ(drawn, 18) << "17 drawn, and the late invoice added to them";
        EXPECT_EQ(reviewed, 6);
        EXPECT_EQ(errors, QStringList{years.text("20417 Delivered on 6 January 2026: the sale of the next year.")});
        ui.trigger(window, "acCancel");
    });
    ui.trigger(frame, "acSample");
}

// A new monetary sample has no precision yet, and its amount shows nothing. Clicked into as a user does, the box takes
// the amount typed as it stands: the click puts the caret wherever it falls, and no hidden "0.00" waits there to turn
// 90000 into 900000.00, a sampling interval ten times too wide.
TEST_F(SampleAreas, ANewMonetarySamplesPrecisionTypedAfterAClickIsTheAmountTyped)
{
    auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    ui.trigger(journal, "acSamples");
    ASSERT_TRUE(journal.Samples());
    TAuditDataSamplesListFrame& frame = journal.Samples()->Frame();
    GridDriver samples(frame.dgSamples);
    samples.append({{"SAMPLE_NAME", years.text("Sales MUS 2026")}, {"SAMPLE_TYPE", "Monetary sample"}});
    samples.post();

    ui.expectDialog<TAuditDataSamplesMonetaryParams>([&](TAuditDataSamplesMonetaryParams& dialog) {
        ui.type(dialog, "FIELD_NAME", "Sum");
        auto* precision = dialog.findChild<QLineEdit*>("PRECISION");
        ASSERT_TRUE(precision);
        ASSERT_EQ(precision->text(), "");
        QTest::mouseClick(precision, Qt::LeftButton, {}, precision->rect().center());
        UiDriver::settle();
        ui.typeKeys(dialog, "90000");
        ui.press(dialog, "Tab");
        EXPECT_EQ(dialog.mtParams["PRECISION"].toDecimal(), Decimal(90000));
        EXPECT_EQ(UiDriver::text(dialog, "lbInterval"), "30,000.00");
        ui.type(dialog, "START_VALUE", "10000");
        ui.trigger(dialog, "acOK");
    });
    ui.trigger(frame, "acParameters");
    ui.expectDialog<TAuditDataSamplesMonetaryParams>([&](TAuditDataSamplesMonetaryParams& dialog) {
        EXPECT_EQ(dialog.mtParams["PRECISION"].toDecimal(), Decimal(90000)) << "as stored with the sample";
        ui.trigger(dialog, "acCancel");
    });
    ui.trigger(frame, "acParameters");
}

// The calendar of whoever opens the file opens on today: the briefing of every working day from the year's first,
// which any working day shows, today's among them, the Friday check of the timesheets, and the audit's meetings in
// their weeks of this year. The dates keep their day and month, so a meeting may fall on another weekday than in 2026:
// the whole week shows it.
TEST_F(SampleAreas, TheCalendarShowsTheDailyBriefingAndTheMeetingsOfTheAudit)
{
    auto& window = app.open<TPMEventsForm>("acWMEventsEdit");
    calendar::CalendarView& view = window.fraCalendar.View;
    const auto captions = [&] {
        QStringList shown;
        for (const auto& [occurrence, rect] : view.placed())
            shown << view.model()->event(occurrence.event).caption;
        shown.removeDuplicates();
        return shown;
    };
    const QDate today = QDate::currentDate();
    EXPECT_EQ(view.date(), today);
    const auto holidays = SampleBankHolidays(today.year());
    const bool workingDay =
        today.dayOfWeek() < Qt::Saturday &&
        std::none_of(holidays.begin(), holidays.end(), [&](const auto& holiday) { return holiday.first == today; });
    view.setViewKind(calendar::ViewKind::Day);
    if (workingDay && today.year() == years.year(2026)) {
        EXPECT_THAT(captions(), testing::Contains("Morning briefing")) << "today";
    }
    const QDate first = SampleFirstWorkingDay(years.year(2026));
    view.setDate(first);
    EXPECT_THAT(captions(), testing::Contains("Morning briefing")) << first.toString().toStdString();
    view.setDate(first.addDays(-1));
    EXPECT_THAT(captions(), testing::Not(testing::Contains("Morning briefing"))) << "the day before the first";
    view.setViewKind(calendar::ViewKind::Week);
    view.setDate(years.workday(2026, 1, 12));
    EXPECT_THAT(captions(), testing::UnorderedElementsAre("Morning briefing", "Timesheets of the week checked",
                                                          "Planning meeting with the directors of Calder Mills"));
    // The briefing is on working days, from the first of them in January, its own first day.
    for (const QDate& week : {years.date(2026, 1, 5), years.date(2026, 1, 12)}) {
        view.setDate(week);
        for (const auto& [occurrence, rect] : view.placed())
            if (view.model()->event(occurrence.event).caption == "Morning briefing") {
                EXPECT_LT(occurrence.start.date().dayOfWeek(), Qt::Saturday)
                    << occurrence.start.toString().toStdString();
            }
    }
    view.setDate(years.workday(2026, 3, 20));
    EXPECT_THAT(captions(), testing::Contains("Clearance meeting with the directors of Calder Mills"));
    // No briefing on a bank holiday of the year, whatever its date.
    view.setViewKind(calendar::ViewKind::Day);
    for (const auto& [day, name] : SampleBankHolidays(years.year(2026))) {
        view.setDate(day);
        EXPECT_THAT(captions(), testing::Not(testing::Contains("Morning briefing"))) << name.toStdString();
    }
}

// The plan comes from the methodology's template and, after its tasks, a workflow's close-down, each task with its
// assignee and a number of its own.
TEST_F(SampleAreas, ThePlanHoldsTheTemplatesTasksAndTheCloseDownOfAWorkflow)
{
    auto& window = app.open<TAuditDataProjectPlanForm>("acAuditPlan");
    EXPECT_THAT(GridDriver(window.dgTasks).rows({"TASK_TITLE", "ASSIGNEE_ID", "TASK_STATUS"}),
                ElementsAre("Planning|Daniel Okafor|Completed", "Fieldwork|Daniel Okafor|In progress",
                            "  Cash and bank|Priya Nair|Completed", "Completion|Margaret Harlow|Planned",
                            years.text("Close-down of Calder Mills 2025|Daniel Okafor|Open"),
                            "  Letter of representation signed|Daniel Okafor|Open",
                            "  Partner's final review|Margaret Harlow|Open",
                            "  Auditor's report signed and sent|Margaret Harlow|Open"));
    QStringList numbers;
    for (int row = 0; row < window.DM.fbqProjectPlan.rowCount(); ++row)
        numbers << window.DM.fbqProjectPlan.rowAt(row)["TASK_NO"].toString();
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size())
        << "two tasks of the printed plan share a number: " << numbers.join(", ").toStdString();
}

TEST_F(SampleAreas, WorkflowsQuotesAndOrdersAreListed)
{
    auto& workflows = app.open<TPMWorkflowsForm>("acPMWorkflowsEdit");
    EXPECT_EQ(GridDriver(workflows.dgMainGrid).rows({"GROUP_NAME"}), (QStringList{"<no group>", "Audit"}));
    EXPECT_EQ(GridDriver(workflows.tvWorkflows).rows({"WORKFLOW_NAME"}), QStringList{"New client take-on"});
    ASSERT_TRUE(workflows.dgMainGrid.dataSet()->locate("GROUP_NAME", "Audit"));
    UiDriver::settle();
    EXPECT_EQ(GridDriver(workflows.tvWorkflows).rows({"WORKFLOW_NAME"}), QStringList{"Close-down of an audit"});

    auto& quotes = app.open<TFDocsQuotesForm>("acCRMQuotes");
    EXPECT_EQ(GridDriver(quotes.dgMainGrid).rows({"CONTRACTOR_NAME", "QUOTE_TOTAL"}),
              QStringList{"Brightwater Foods Ltd|16,300.00"});
    auto& orders = app.open<TFDocsOrdersForm>("acCRMOrders");
    EXPECT_EQ(GridDriver(orders.dgMainGrid).rows({"CONTRACTOR_NAME", "ORDER_TITLE"}),
              QStringList{years.text("Calder Mills Ltd|Audit of the year 2025")});
}

// The timesheets report of the firm's year, as one who reads everyone's opens it on its period, holds the team's time
// on the engagement, in January and February.
TEST_F(SampleAreas, TheTimesheetsReportOfTheYearHoldsTheTeamsTime)
{
    auto& report = app.open<TTimesheetReportAllRecords>("acTimesheetReportRecords");
    const int thisYear = years.year(2026);
    ui.type(app.mainWindow(), "edFrom", QString("1 Jan %1").arg(thisYear));
    ui.type(app.mainWindow(), "edTo", QString("31 Dec %1").arg(thisYear));
    ui.trigger(report, "acAll");
    ui.trigger(report, "acReport");
    QStringList expected;
    for (const auto& [month, day, work] : {std::tuple{1, 12, "Planning meeting and the audit strategy"},
                                           {1, 14, "Client acceptance checklist"},
                                           {1, 15, "Review of the acceptance checklist"},
                                           {1, 16, "Review of the acceptance"},
                                           {2, 3, "Cash: bank confirmations and reconciliations"},
                                           {2, 5, "Receivables: ageing analysis"},
                                           {2, 9, "Sales cut-off: the December invoices"},
                                           {2, 10, "Control environment: walk-through with the finance director"}})
        expected << years.workday(2026, month, day).toString("d MMM yyyy") + "|" + work;
    EXPECT_EQ(GridDriver(report.dgRecords).rows({"RECORD_DATE", "WORK_DESCRIPTION"}), expected);
}

// The dashboard, which opens with the program, is of today: its agenda of the week to come holds the morning briefing
// once the week reaches the briefing's first day, the year's first working day, and its tasks are the year's, each due
// on its day of this year.
TEST_F(SampleAreas, TheDashboardShowsTheBriefingsOfTheComingWeekAndTheTasksOfTheYear)
{
    auto* dashboard = TFormUtils::FindForm<TVelDashboardForm>();
    ASSERT_TRUE(dashboard);
    auto* agenda = dashboard->findChild<TPMEventsDashboardFrame*>("fraUserEventsAgenda");
    ASSERT_TRUE(agenda);
    QStringList shown;
    for (const auto& [occurrence, rect] : agenda->View.placed())
        shown << agenda->View.model()->event(occurrence.event).caption;
    EXPECT_EQ(agenda->View.date(), QDate::currentDate());
    if (QDate::currentDate().addDays(6) >= SampleFirstWorkingDay(years.year(2026))) {
        EXPECT_THAT(shown, testing::Contains("Morning briefing"));
    }
    auto* tasks = dashboard->findChild<QWidget*>("frUserTasks");
    ASSERT_TRUE(tasks);
    EXPECT_THAT(GridDriver(*tasks, "tvTasks").rows({"TASK_TITLE", "DUE_DATE"}),
                testing::IsSupersetOf({"Fieldwork|" + years.workday(2026, 2, 13).toString("d MMM yyyy"),
                                       QString("Close-down of Calder Mills %1|%2")
                                           .arg(years.year(2025))
                                           .arg(years.workday(2026, 3, 27).toString("d MMM yyyy"))}));
}

// The internal audit's annual plan is of the firm's year, within its strategic plan of that year and the two after.
TEST_F(SampleAreas, TheAnnualPlanIsOfTheFirmsYear)
{
    auto& plans = app.open<TAuditPlanningYearPlansForm>("acSPlanYearPlans");
    const int thisYear = years.year(2026);
    EXPECT_EQ(GridDriver(plans, "dgMainGrid").rows({"PLAN_NAME", "PLAN_YEAR"}),
              QStringList{QString("Annual plan %1|%1").arg(thisYear)});
}

TEST_F(SampleAreas, TheEngagementsTimesheetHoldsTheTimeOfWhoeverOpenedIt)
{
    app.trigger("acAuditTimesheet");
    const QList<TAuditDataMethodsTimesheet*> windows = UiDriver::windows<TAuditDataMethodsTimesheet>();
    ASSERT_EQ(windows.size(), 1);
    GridDriver records(*windows[0], "dgMainGrid");
    EXPECT_EQ(records.rows({"ITEM_CAPTION", "WORK_DESCRIPTION"}),
              QStringList{"A11 Control environment|Control environment: walk-through with the finance director"});
    EXPECT_EQ(records.footer("DURATION_TIME"), "2:30");
}

// Beside the file lies the engagement's engagement file, with the reports of its numbers.
TEST(SampleEngagementFile, IsWrittenBesideTheFileWithTheEngagementsReports)
{
    const TestApp profile(TestApp::Embedded, TestApp::NotStarted);
    const QTemporaryDir folder;
    ASSERT_EQ(QProcess::execute(findProgram("quenley"), {"--samplefile=" + folder.filePath("Harlow.fdb")}), 0);
    const QDir written(folder.filePath("Harlow engagement file"));
    EXPECT_TRUE(written.exists("index.html")) << written.entryList().join(' ').toStdString();
    for (const char* report : {"items/audit/Materiality.pdf", "items/audit/FinancialIndicators.pdf"})
        EXPECT_TRUE(written.exists(report)) << report;
    // The ratios print with four decimals, as an independent reader finds them: receivables of 48 over current assets
    // of 72 (thousands) are 0.6667, last year's 42 over 62 are 0.6774.
    QFile indicators(written.filePath("items/audit/FinancialIndicators.pdf"));
    ASSERT_TRUE(indicators.open(QIODevice::ReadOnly));
    const std::string text = pdfText(indicators.readAll()).simplified().toStdString();
    EXPECT_THAT(text, testing::HasSubstr("0.6667"));
    EXPECT_THAT(text, testing::HasSubstr("0.6774"));
}

// A test that sets no port of its own mails nobody: its program holds the sample's port closed, so that the staff's
// notices never reach a test mail server that someone runs on this computer at the port the documentation gives.
TEST(SampleMail, WithoutAPortOfItsOwnATestMailsNobody)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    ASSERT_TRUE(app.startWith({"--sample"}));
    const Value port = VelDM->cnVel.defaultTransaction().scalar(
        SqlText::dynamic("select ACCOUNT_SERVER_SMTP_PORT from MESSAGE_ACCOUNTS where ACCOUNT_NAME = 'Office'"));
    EXPECT_NE(port.toInt(), kSampleMailPort);
    VelMessaging().SendMessage("The draft accounts are attached.", "Calder Mills: draft accounts",
                               {"helen.royd@caldermills.example"}, {}, false, {});
    // Refused, and kept in the queue with the refusal.
    EXPECT_EQ(VelDM->cnVel.defaultTransaction().scalar(
                  SqlText::dynamic("select count(*) from MESSAGE_EMAIL_QUEUE where EMAIL_ERROR is not null")),
              1);

    // The program that a test starts reads the settings of the test's profile, and is given the same port.
    const QTemporaryDir folder;
    const QString file = folder.filePath("Harlow.fdb");
    ASSERT_EQ(QProcess::execute(findProgram("quenley"), {"--samplefile=" + file}), 0);
    Connection written({.database = file, .user = "SYSDBA"});
    EXPECT_EQ(written.defaultTransaction().scalar(SqlText::dynamic(
                  "select ACCOUNT_SERVER_SMTP_PORT from MESSAGE_ACCOUNTS where ACCOUNT_NAME = 'Office'")),
              port);
}

// The office's public account sends through the test server on this computer, at the port of the setting.
TEST(SampleMail, TheOfficeAccountSendsToTheLocalTestServer)
{
    MailSink sink;
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    QSettings().setValue(kSampleMailPortKey, sink.port());
    ASSERT_TRUE(app.startWith({"--sample"}));
    EXPECT_EQ(VelDM->cnVel.defaultTransaction().scalar(
                  SqlText::dynamic("select count(*) from MESSAGE_ACCOUNTS where ACCOUNT_PASSWORD is not null")),
              0);
    VelMessaging().SendMessage("The draft accounts are attached.", "Calder Mills: draft accounts",
                               {"helen.royd@caldermills.example"}, {}, false, {});
    ASSERT_TRUE(sink.waitFor(1));
    EXPECT_TRUE(sink.messages().at(0).contains("From: Harlow & Finch <office@harlowfinch.example>"))
        << sink.messages().at(0).toStdString();
}

// Each of the staff recorded their own time and has their own tasks: logged on as the assistant, she finds hers.
TEST(SampleStaffWork, TheAssistantFindsHerTimeAndHerTasks)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    ASSERT_TRUE(app.startSampleAs("NAIR"));
    app.trigger("acTimesheetAllRecords");
    const QList<TTimesheetRecordsForm*> timesheets = UiDriver::windows<TTimesheetRecordsForm>();
    ASSERT_EQ(timesheets.size(), 1);
    GridDriver records(*timesheets[0], "dgMainGrid");
    EXPECT_THAT(records.rows({"WORK_DESCRIPTION"}),
                testing::UnorderedElementsAre("Client acceptance checklist",
                                              "Cash: bank confirmations and reconciliations",
                                              "Receivables: ageing analysis"));
    // All of it to be invoiced, and to bill as her timesheet rounds it.
    EXPECT_EQ(records.footer("DURATION_TIME"), "16:00");
    EXPECT_EQ(records.footer("BILLING_TIME"), "16:00");
    auto& tasks = app.open<TAuditTasksForm>("acWMTasksShowEdit");
    // Her completed cash task is out of the list of what is open.
    EXPECT_EQ(GridDriver(tasks.dgMainGrid).rows({"TASK_TITLE"}), QStringList{"Identity of the owners checked"});
}

// While the assistant's save into the engagement is still writing, the manager's completion of it from the list of all
// engagements is refused for now; he cancels, and finds his windows as they were: the list in front, the engagement's
// window behind it, open again in its place among the tabs.
TEST(SampleStaffWork, TheManagersCompletionRefusedForNowAndCancelledLeavesHisWindowsAsTheyWere)
{
    TestApp app(TestApp::Server);
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const Value audit = app.database().scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_SHIF = 'CM-2025'");
    const auto stage = [&] {
        return app.database().rows("select AUDIT_STAGE, AUDIT_FINISHED, FINAL_REPORT_NUMBER from AUDIT_AUDITS");
    };
    const QStringList before = stage();
    Connection assistant(app.database().options("NAIR"));
    Transaction saving(assistant, {.snapshot = true});
    saving.execute(SqlText::dynamic("insert into VIEW_USER_AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J9')"),
                   {{"A", audit}});
    app.restart("OKAFOR");
    UiDriver& ui = app.ui;
    OpenEngagement(app, "Calder Mills Ltd");
    auto& all = app.open<TAuditDataMethodsAllAudits>("acAllAudits");
    auto* tabs = app.mainWindow().findChild<WindowTabs*>();
    ASSERT_TRUE(tabs);
    const auto captions = [&] {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts;
    };
    const QStringList tabsBefore = captions();
    ASSERT_GE(tabsBefore.size(), 2);
    GridDriver(all, "grContractors").select("CONTRACTOR_NAME", "Calder Mills Ltd");
    GridDriver(all, "grAudits").select("AUDIT_SHIF", "CM-2025");
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](auto& dialog) { ui.trigger(dialog, "acComplete"); });
    ui.expectMessage("Another user changed the same data at the same moment");
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](auto& dialog) { ui.trigger(dialog, "acCancel"); });
    ui.trigger(all, "acCompleteAudit");
    ui.verify();
    EXPECT_EQ(tabs->currentWidget(), &all) << "the list stays in front";
    EXPECT_TRUE(TFormUtils::FindForm<TAuditDataStepsForm>()) << "the engagement's window is open again";
    EXPECT_EQ(captions(), tabsBefore) << "in its place among the tabs";
    saving.rollback();
    EXPECT_EQ(stage(), before) << "nothing of the completion is stored";
}

// The assistant works on engagements and stands on the team of Calder Mills: from the list of all engagements she
// copies and completes it, as the server lets her, and creates and changes none. It holds the partner's and the
// manager's sign-off, which she may not take along, so Delete is not offered her. She may not lock it, so the
// completion dialog leaves the lock off and the server stores none; a locked engagement she may only copy.
TEST(SampleStaffWork, TheAssistantRunsFromTheListOfAllEngagementsWhatTheServerLetsHer)
{
    TestApp app(TestApp::Server);
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    TestDatabase& db = app.database();
    const qint64 audit = db.scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_SHIF = 'CM-2025'").toId();
    app.restart("NAIR");
    UiDriver& ui = app.ui;
    auto& all = app.open<TAuditDataMethodsAllAudits>("acAllAudits");
    const auto offered = [&](qint64 id) {
        GridDriver(all, "grContractors").select("CONTRACTOR_NAME", "Calder Mills Ltd");
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(all.fbdsAudits.locate("AUDIT_ID", id));
            UiDriver::settle();
        }
        QStringList shown;
        for (const char* name :
             {"acNewAudit", "acEditAudit", "acDeleteAudit", "acCopyAudit", "acCompleteAudit", "acUncompleteAudit"})
            if (UiDriver::action(all, name).isVisible() && UiDriver::isEnabled(all, name))
                shown << name;
        return shown;
    };
    const auto engagements = [&] { return db.scalar("select count(*) from AUDIT_AUDITS").toInt(); };
    const int before = engagements();

    ASSERT_EQ(offered(audit), QStringList({"acCopyAudit", "acCompleteAudit"}));
    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](auto& dialog) { ui.trigger(dialog, "acCopy"); });
    ui.trigger(all, "acCopyAudit");
    ui.verify();
    EXPECT_EQ(engagements(), before + 1);
    const qint64 copy = db.scalar("select max(AUDIT_ID) from AUDIT_AUDITS").toId();

    ASSERT_EQ(offered(audit), QStringList({"acCopyAudit", "acCompleteAudit"}));
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](TAuditDataMethodsCompleteAudit& dialog) {
        EXPECT_FALSE(dialog.chLockAudit.isChecked());
        EXPECT_FALSE(dialog.chLockAudit.isEnabled());
        ui.trigger(dialog, "acComplete");
    });
    ui.trigger(all, "acCompleteAudit");
    ui.verify();
    EXPECT_EQ(db.rows("select AUDIT_STAGE, AUDIT_FINISHED from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", audit}}),
              QStringList{"4|<null>"});
    EXPECT_EQ(engagements(), before + 2) << "the following engagement is made";

    // Her copy carries the partner's and the manager's sign-off of the sample's work, which she may not delete, and
    // the list does not offer it her, while the server keeps refusing it; once it holds no more of that, she deletes
    // it. The list asks again for the engagement selected anew, without a refresh.
    EXPECT_EQ(offered(copy), QStringList({"acCopyAudit", "acCompleteAudit"}));
    Connection nair(db.options("NAIR"));
    EXPECT_THAT(errorOf([&] {
                    Transaction(nair).execute(SqlText::dynamic("execute procedure DELETE_AUDIT(:A)"), {{"A", copy}});
                }),
                testing::HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", copy}}).toInt(), 1);
    for (const char* table : {"AD_AUDIT_STEPS", "AD_AUDIT_STEP_ITEMS", "AD_IT_CHECKLIST_ITEMS", "AD_IT_PROGRAM_ITEMS"})
        db.execute(QStringLiteral("update %1 set COMPLETED = 0, CHECKED = 0, CHECKED_BY_MANAGER = 0,"
                                  " CHECKED_BY_PARTNER = 0 where AUDIT_ID = :A")
                       .arg(QLatin1StringView(table)),
                   {{"A", copy}});
    offered(audit);
    ASSERT_EQ(offered(copy), QStringList({"acDeleteAudit", "acCopyAudit", "acCompleteAudit"}));
    ui.expectDialog<TAuditDataMethodsDeleteAudit>([&](TAuditDataMethodsDeleteAudit& dialog) {
        ui.check(dialog, "chDelete");
        ui.expectMessage("Delete selected engagement?", "Yes");
        ui.trigger(dialog, "acDelete");
    });
    ui.trigger(all, "acDeleteAudit");
    ui.verify();
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", copy}}).toInt(), 0);

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", audit}});
    ui.trigger(all, "acRefresh");
    EXPECT_EQ(offered(audit), QStringList({"acCopyAudit"}));
}

// The assistant posts a misstatement on the balance sheet's sub-balance and an elimination on the profit and loss
// one, then consolidates the whole trial balance from them with every kind of entry: the whole's statements, which
// take each account's closing balance on its own side, show both.
TEST(SampleStaffWork, TheWholesStatementsShowTheSubBalancesEntriesOnceConsolidated)
{
    TestApp app(TestApp::Server);
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf, SampleScope::WholeYear);
    TestDatabase& db = app.database();
    const Value audit = db.scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_SHIF = 'CM-2025'");
    const auto keyOf = [&](const char* sql, const char* name) { return db.scalar(sql, {{"A", audit}, {"N", name}}); };
    const char* const group = "select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and ITEM_NAME = :N";
    const char* const account =
        "select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = :N";
    Connection nair(db.options("NAIR"));
    const auto post = [&](int kind, const char* subBalance, const char* debit, const char* credit, int amount) {
        Transaction posting(nair);
        const Value entry = posting.scalar(
            SqlText::dynamic("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :P, :K, 1, 'Found', null, null, 0, :R)"),
            {{"A", audit},
             {"P", keyOf("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :N", "B21")},
             {"K", kind},
             {"R", keyOf(group, subBalance)}});
        for (const auto& [code, number, dr, cr] : {std::tuple{debit, 0, amount, 0}, std::tuple{credit, 1, 0, amount}})
            posting.execute(
                SqlText::dynamic("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, :ACC, :NO, 0, 0, "
                                 ":DR, :CR, :DR, :CR)"),
                {{"A", audit}, {"E", entry}, {"ACC", keyOf(account, code)}, {"NO", number}, {"DR", dr}, {"CR", cr}});
        posting.commit();
    };
    post(0, "Balance sheet accounts", "1200", "1100", 5000);
    post(2, "Profit and loss accounts", "4000", "5000", 3000);

    app.restart("NAIR");
    UiDriver& ui = app.ui;
    OpenEngagement(app, "Calder Mills Ltd");
    ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& window) {
        ASSERT_TRUE(window.mtReports.locate("REPORT_NAME", "Trial balance"));
        ui.settle();
        ui.expectDialog<QWidget>([&](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Consolidate");
            ui.click(dialog, "Final TB with Eliminations");
            ui.trigger(dialog, "acOk");
        });
        ui.trigger(window, "acTBConsolidate");
        EXPECT_THAT(
            GridDriver(window.dgTB).rows({"ACCOUNT_SHIF", "KS_DT", "KS_KT"}),
            testing::IsSupersetOf({"1100|43,200.00|", "1200|28,610.00|", "4000||409,900.00", "5000|233,150.00|"}));
        ui.trigger(window, "acCloseGroups");
    });
    app.trigger("acRDSubTrialBalance");
    const auto initial = [&](const char* command) {
        auto& statement = app.open<TAuditReportDataStatementForm>(command);
        const QStringList shown = GridDriver(statement.dgInitial).rows({"ITEM_SHIF", "CURRENT_VALUE"});
        statement.close();
        return shown;
    };
    EXPECT_THAT(initial("acRDIncomeStatement"), ElementsAre("R|410", "K|-233", "O|-170"));
    // The receipt moved from the receivables to the bank, and the two sides still balance.
    EXPECT_THAT(initial("acRDStatementFP"), testing::IsSupersetOf({"A|72", "A1|43", "A2|29", "L|72"}));
}

// The partner bills the year: she reads the time of the whole team and invoices it. The manager does neither.
TEST(SampleStaffWork, ThePartnerReadsTheTeamsTimeAndInvoicesIt)
{
    TestApp app(TestApp::Server);
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf, SampleScope::WholeYear);
    for (const auto& [login, refusal] : {std::pair{"HARLOW", "no error"}, {"OKAFOR", "no permission"}}) {
        Connection connection(app.database().options(login));
        const std::string outcome = errorOf([&] {
            Transaction read(connection, Transaction::ReadOnly);
            EXPECT_GT(read.scalar(SqlText::dynamic("select count(distinct EMPLOYEE_ID) from VIEW_TIMESHEET_ALLRECORDS"))
                          .toInt(),
                      2);
            std::vector<qint64> records;
            for (const Value& id : read.column(SqlText::dynamic("select RECORD_ID from VIEW_TIMESHEET_ALLRECORDS")))
                records.push_back(id.toInt64());
            InvoiceTimesheetRecords(connection, records, {"2026014", QDate(2026, 3, 31), "Audit of 2025", {}});
            EXPECT_EQ(Transaction(connection, Transaction::ReadOnly)
                          .scalar(SqlText::dynamic("select count(*) from VIEW_TIMESHEET_INVOICED_RECS "
                                                   "where INVOICE_NUMBER = '2026014'"))
                          .toInt(),
                      int(records.size()));
        });
        EXPECT_THAT(outcome, testing::HasSubstr(refusal)) << login;
    }
}

// Each of the staff may mail a report to the client, so each opens the queue where a message that the mail server
// refused waits with its error, to be sent again. The queue is offered on reading the messaging; none of them changes
// the firm's shared message templates, which the server keeps for those who write it.
TEST(SampleStaffWork, EachOfTheStaffOpensTheQueueWhereAMessageThatFailedWaits)
{
    MailSink sink({.refuse = "accounts@"});
    TestApp app(TestApp::Server);
    QSettings().setValue(kSampleMailPortKey, sink.port());
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf, SampleScope::WholeYear);
    for (const char* login : {"HARLOW", "OKAFOR", "NAIR"}) {
        SCOPED_TRACE(login);
        app.restart(login);
        VelMessaging().SendMessage("The engagement summary is attached.", QString("Summary from %1").arg(login),
                                   {"accounts@caldermills.example"}, {}, false, {});
        ASSERT_TRUE(UiDriver::isEnabled(app.mainWindow(), "acMessagingShowQueue"))
            << "the message waits in a queue that the user cannot open";
        app.trigger("acMessagingShowQueue");
        const QList<TVelMessagingMailQueueFrame*> windows = UiDriver::windows<TVelMessagingMailQueueFrame>();
        ASSERT_EQ(windows.size(), 1);
        TVelMessagingMailQueueFrame& queue = *windows.front();
        ASSERT_EQ(queue.RowCount(), 1);
        queue.SetCurrentRow(0);
        EXPECT_TRUE(UiDriver::find<QPushButton>(queue, "btnRequeue").isEnabled()) << "a failed message goes again";
        queue.window()->close();
        Connection connection(app.database().options(login));
        EXPECT_THAT(errorOf([&] {
                        Transaction write(connection);
                        write.execute(SqlText::dynamic("execute procedure DELETE_MESSAGE_TEMPLATES(-1)"));
                        write.rollback();
                    }),
                    testing::HasSubstr("no permission"));
    }
    EXPECT_EQ(sink.refused().size(), 3);
}

// Quotes and orders are the clients' business. The assistant, who may only read the clients, reads them: she starts and
// deletes none, and her editors take no typing that the server would refuse at Save. The manager changes them.
TEST(SampleStaffWork, TheAssistantReadsTheQuotesAndOrdersThatTheManagerChanges)
{
    TestApp app(TestApp::Server);
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf, SampleScope::WholeYear);
    UiDriver& ui = app.ui;
    struct Member
    {
        QString login;
        bool writes;
    };
    for (const Member& member : {Member{"NAIR", false}, Member{"OKAFOR", true}}) {
        SCOPED_TRACE(qPrintable(member.login));
        app.restart(member.login);
        const bool writes = member.writes;
        const QString login = member.login;
        const auto changeOrRead = [&](QWidget& editor, const char* field, const QString& text) {
            EXPECT_EQ(UiDriver::isEnabled(editor, "acSave"), writes);
            if (!writes) {
                UiDriver::screenshot(editor, QString("read-only-%1").arg(field).toLower());
                EXPECT_THROW(ui.type(editor, field, text), Error);
                return ui.trigger(editor, "acClose");
            }
            ui.type(editor, field, text);
            ui.trigger(editor, "acSave");
        };

        auto& quotes = app.open<TFDocsQuotesForm>("acCRMQuotes");
        for (const char* command : {"acNew", "acDelete", "acNewOrder"})
            EXPECT_EQ(UiDriver::isEnabled(quotes, command), writes) << command;
        ui.expectDialog<TFDocsQuotesEditForm>([&](TFDocsQuotesEditForm& quote) {
            EXPECT_EQ(GridDriver(quote.dgLines).footer("PRODUCT_TOTAL_SUM"), "16,300.00");
            changeOrRead(quote, "QUOTE_NOTES", QString("Agreed with the directors, %1").arg(login));
        });
        ui.trigger(quotes, "acEdit");

        auto& orders = app.open<TFDocsOrdersForm>("acCRMOrders");
        for (const char* command : {"acNew", "acDelete"})
            EXPECT_EQ(UiDriver::isEnabled(orders, command), writes) << command;
        ui.expectDialog<TFDocsOrdersEditForm>([&](TFDocsOrdersEditForm& order) {
            EXPECT_EQ(UiDriver::isEnabled(order, "acWorkflow"), writes);
            changeOrRead(order, "ORDER_TITLE", QString("Audit of 2025, %1").arg(login));
        });
        ui.trigger(orders, "acEdit");
    }
    TestDatabase& db = app.database();
    EXPECT_EQ(db.rows("select QUOTE_NOTES from FDOCS_QUOTES"), QStringList{"Agreed with the directors, OKAFOR"});
    EXPECT_EQ(db.rows("select ORDER_TITLE from FDOCS_ORDERS"), QStringList{"Audit of 2025, OKAFOR"});
    // Past the windows the server refuses her as it did.
    Connection asHer(db.options("NAIR"));
    for (const char* sql :
         {"update VIEW_FDOCS_QUOTES set QUOTE_NOTES = 'NAIR'", "update VIEW_FDOCS_ORDERS set ORDER_TITLE = 'NAIR'"})
        EXPECT_THAT(errorOf([&] {
                        Transaction write(asHer);
                        write.execute(SqlText::dynamic(sql));
                        write.commit();
                    }),
                    testing::HasSubstr("no permission"))
            << sql;
}

TEST(SampleStaffWork, TheAssistantReadsTheClientsThatTheManagerChanges)
{
    TestApp app(TestApp::Server);
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf, SampleScope::WholeYear);
    UiDriver& ui = app.ui;
    for (const auto& [login, writes] : {std::pair{QString("NAIR"), false}, std::pair{QString("OKAFOR"), true}}) {
        SCOPED_TRACE(qPrintable(login));
        app.restart(login);
        auto& clients = app.open<TCRMContractorsFormList>("acNomCustomers");
        for (const char* command : {"acAdd", "acDelete"})
            EXPECT_EQ(UiDriver::isEnabled(clients, command), writes) << command;
        EXPECT_TRUE(UiDriver::isEnabled(clients, "acEdit"));
        GridDriver(clients.dgMainGrid).select("CONTRACTOR_NAME", "Calder Mills Ltd");
        ui.expectDialog<TCRMContractorsFormContractor>([&](TCRMContractorsFormContractor& editor) {
            EXPECT_EQ(UiDriver::isEnabled(editor, "acSave"), writes);
            EXPECT_EQ(UiDriver::isEnabled(editor, "acCheckVat"), writes);
            GridDriver contacts(editor, "tvEmployees");
            ASSERT_FALSE(contacts.rows({"EMPLOYEE_NAME"}).isEmpty());
            if (!writes) {
                EXPECT_THROW(ui.type(editor, "CONTRACTOR_TEL", "+44 1422 000000"), Error);
                EXPECT_THROW(contacts.edit({{"EMPLOYEE_PHONE", "+44 1422 000001"}}), Error);
                return ui.trigger(editor, "acClose");
            }
            ui.type(editor, "CONTRACTOR_TEL", "+44 1422 555010");
            contacts.edit({{"EMPLOYEE_PHONE", "+44 1422 555011"}});
            ui.trigger(editor, "acSave");
        });
        ui.trigger(clients, "acEdit");
        clients.close();
    }
    TestDatabase& db = app.database();
    EXPECT_EQ(db.rows("select CONTRACTOR_TEL from CRM_CONTRACTORS where CONTRACTOR_NAME = 'Calder Mills Ltd'"),
              QStringList{"+44 1422 555010"});
    EXPECT_THAT(db.rows("select EMPLOYEE_PHONE from CRM_CONTRACTOR_EMPLOYEES"), testing::Contains("+44 1422 555011"));
    Connection asHer(db.options("NAIR"));
    EXPECT_THAT(errorOf([&] {
                    Transaction write(asHer);
                    write.execute(SqlText::dynamic("update VIEW_CRM_CONTRACTORS set CONTRACTOR_TEL = 'NAIR'"));
                    write.commit();
                }),
                testing::HasSubstr("no permission"));
}

// The firm keeps a template of its own for "Documents (Extended)", of which the program ships none: from its chooser
// the manager mails the engagement's papers to the client, and the message carries them filled from the engagement,
// each checklist with its questions as answered and their notes.
TEST(SampleStaffWork, TheManagerMailsThePapersWithTheirChecklistsAnswersFromTheFirmsOwnTemplate)
{
    MailSink sink;
    TestApp app(TestApp::Server);
    QSettings().setValue(kSampleMailPortKey, sink.port());
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf, SampleScope::WholeYear);
    app.restart("OKAFOR");
    UiDriver& ui = app.ui;
    OpenEngagement(app, "Calder Mills Ltd");
    ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
        EXPECT_EQ(GridDriver(chooser, "grTemplates").rows({"REPORT_NAME"}),
                  QStringList{"Papers and checklist answers"});
        ui.expectDialog<TVelMessagingSendMailForm>([&](TVelMessagingSendMailForm& compose) {
            const QStringList attached = GridDriver(compose.lbAttachments).rows();
            EXPECT_EQ(attached.size(), 1);
            EXPECT_THAT(attached.join(' ').toStdString(), testing::HasSubstr("Papers and checklist answers.pdf"));
            ui.type(compose, "edTo", "helen.royd@caldermills.example");
            ui.type(compose, "edSubject", "Calder Mills: the papers of the audit");
            compose.SetBody("Attached.");
            ui.expectMessage("Done");
            ui.trigger(compose, "acSend");
        });
        ui.trigger(chooser, "acSendEmail");
        ui.trigger(chooser, "acClose");
    });
    app.trigger("acReportAuditDocumentsExt");
    ui.verify();
    ASSERT_TRUE(sink.waitFor(1));
    const QByteArray pdf = pdfAttachmentOf(sink.messages().at(0));
    ASSERT_TRUE(pdf.startsWith("%PDF-")) << sink.messages().at(0).left(2000).toStdString();
    const std::string text = pdfText(pdf).simplified().toStdString();
    for (const char* printed : {"CM-2025", "Calder Mills Ltd", "Acceptance", "Has the fee for the audit been agreed",
                                "Fee of 14,500 pounds, see the letter.", "Not applicable: we audited the company"})
        EXPECT_THAT(text, testing::HasSubstr(printed));
}

// Each of the staff finds the audit's meetings they go to, and their own days at the client, in their own calendar,
// which holds none of the administrator's.
TEST(SampleStaffWork, EachOfTheStaffFindsTheMeetingsTheyGoToInTheirOwnCalendar)
{
    const SampleYears years = SampleYearsForToday();
    const QString planning = "Planning meeting with the directors of Calder Mills";
    const QString clearance = "Clearance meeting with the directors of Calder Mills";
    const std::pair<const char*, QStringList> calendars[] = {
        {"HARLOW", {planning, clearance}},
        {"OKAFOR", {planning, "Bank confirmations due back", clearance}},
        {"NAIR",
         {planning, "Cash and bank at Calder Mills", "Receivables: ageing analysis with the credit controller"}}};
    for (const auto& [login, meetings] : calendars) {
        SCOPED_TRACE(login);
        TestApp app(TestApp::Embedded, TestApp::NotStarted);
        ASSERT_TRUE(app.startSampleAs(login));
        auto& window = app.open<TPMEventsForm>("acWMEventsEdit");
        calendar::CalendarView& view = window.fraCalendar.View;
        view.setViewKind(calendar::ViewKind::Week);
        QStringList shown;
        for (const QDate& week : {years.workday(2026, 1, 12), years.workday(2026, 2, 3), years.workday(2026, 3, 20)}) {
            view.setDate(week);
            for (const auto& [occurrence, rect] : view.placed())
                shown << view.model()->event(occurrence.event).caption;
        }
        shown.removeDuplicates();
        EXPECT_THAT(shown, testing::UnorderedElementsAreArray(meetings));
    }
}

// The firm's message template for its clients is there for the staff, who may not make one: logged on to the sample,
// the assistant mails Calder Mills from the client list with it, and the message is filled from the client.
TEST(SampleStaffWork, TheAssistantMailsAClientFromTheFirmsMessageTemplate)
{
    MailSink sink;
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    QSettings().setValue(kSampleMailPortKey, sink.port());
    ASSERT_TRUE(app.startSampleAs("NAIR"));
    UiDriver& ui = app.ui;
    auto& clients = app.open<TCRMContractorsFormList>("acNomCustomers");
    GridDriver(clients.dgMainGrid).select("CONTRACTOR_NAME", "Calder Mills Ltd");
    ui.expectDialog<TVelMessagingSendMailForm>([&](TVelMessagingSendMailForm& compose) {
        ui.expectDialog<TVelMessagingTemplatesFormList>([&](TVelMessagingTemplatesFormList& templates) {
            EXPECT_FALSE(UiDriver::isEnabled(templates, "acNew"));
            GridDriver(templates, "grTemplates").select("TEMPLATE_NAME", kSampleClientsMessageTemplate);
            ui.trigger(templates, "acSelect");
        });
        ui.trigger(compose, "acTemplate");
        ui.expectMessage("Done");
        ui.trigger(compose, "acSend");
    });
    ui.trigger(clients, "acSendEmail");
    ui.verify();
    ASSERT_TRUE(sink.waitFor(1));
    const QByteArray message = sink.messages().at(0);
    EXPECT_THAT(message.toStdString(), testing::HasSubstr("Subject: Calder Mills Ltd: our year-end visit"));
    const QByteArray body = QByteArray::fromBase64(message.mid(message.indexOf("\r\n\r\n") + 4));
    EXPECT_THAT(body.toStdString(), testing::StartsWith("Dear Helen Royd,\r\n\r\nWe look forward to our visit for the "
                                                        "audit of Calder Mills Ltd."));
}

} // namespace
} // namespace quenley::test
