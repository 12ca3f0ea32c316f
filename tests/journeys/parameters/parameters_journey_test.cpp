#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "engagement/model/archive_settings.h"
#include "financials/indicators/indicators_form.h"
#include "financials/materiality/materiality.h"
#include "financials/materiality/materiality_form.h"
#include "platform/data/connection.h"
#include "platform/data/statement_hook.h"
#include "platform/data/transaction.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/theme/theme.h"
#include "services/reports/report_template_item.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/database/landing_write.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "ui/dialogs/edit_text_dialog.h"
#include "ui/settings/vel_properties.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The sample firm on its server. Calder Mills sells fabric for 1,000,001.00 and is owed 10,010.00; its benchmarks are
/// the turnover (1 to 2 %), the debtors through a script (5 to 10 %) and a broken one.
class ParametersJourney : public testing::Test
{
protected:
    ParametersJourney()
    {
        // These journeys begin before the client has sent a trial balance, which the sample engagement holds.
        for (const char* table : {"AD_TB_START", "AD_TB_PREVIOUS"})
            db.execute(QString("delete from %1 where AUDIT_ID = :A").arg(table), {{"A", firm.engagement}});
        // The client's control version agrees.
        for (const char* version : {"START", "FINISH"})
            for (const auto& [code, debit, credit] : {std::tuple{"4000", 0, 100000100}, {"1100", 1001000, 0}})
                db.execute(
                    QString("execute procedure UPDATE_AD_TB_%1(:ACC, :A, null, 0, 0, 0, 0, :D, :C)").arg(version),
                    {{"ACC", account(code)},
                     {"A", firm.engagement},
                     {"D", Decimal::fromUnits(debit, 2)},
                     {"C", Decimal::fromUnits(credit, 2)}});
        db.execute("delete from AS_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A", {{"A", firm.engagement}});
        addBenchmark("M1", "Turnover", "ABS(TBCBCr['4000'])", 1, 2);
        addBenchmark("M2", "Debtors",
                     "function MaterialityIndicator: Variant; begin\r\n  Result := TBCBDr['1100']\r\nend;"
                     "\r\nbegin\r\nend.",
                     5, 10, false);
        addBenchmark("M3", "Broken", "TBCBDr['1100'] +", 1, 3);
    }

    /// A benchmark of the engagement whose source is an expression, or else a program.
    void addBenchmark(const QString& code, const QString& name, const QString& source, const Value& minimum,
                      const Value& maximum, bool expression = true)
    {
        db.execute("insert into AS_AUDIT_MATERIALITY_INDICATORS (AUDIT_ID, FORMULA_CODE, FORMULA_NAME, FORMULA_TYPE, "
                   "FORMULA_EXPRESSION, FORMULA_SOURCE, FORMULA_RANGE_MINP, FORMULA_RANGE_MAXP) "
                   "values (:A, :C, :N, 'PascalScript', :E, :S, :MIN, :MAX)",
                   {{"A", firm.engagement},
                    {"C", code},
                    {"N", name},
                    {"E", int(expression)},
                    {"S", source},
                    {"MIN", minimum},
                    {"MAX", maximum}});
    }

    Value account(const char* code)
    {
        return db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = :C",
                         {{"A", firm.engagement}, {"C", code}});
    }

    /// Opens "Determine materiality" from the ribbon and works it.
    void determine(const std::function<void(TAuditDataGlobalParametersMaterialityForm&)>& work)
    {
        ui.expectDialog<TAuditDataGlobalParametersMaterialityForm>(work);
        app.trigger("acAuditGlobalParametersMateriality");
    }

    QStringList decision(qint64 engagement)
    {
        return db.rows("select USED_MATERIALITY, PREVIOUS_MATERIALITY, IMPLEMENTATION_PERCENT, "
                       "IMPLEMENTATION_MATERIALITY, BASED_ON_PERCENT, MATERIALITY_BASE, CHOOSING_REASON "
                       "from AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
                       {{"A", engagement}});
    }

    QStringList percents()
    {
        return db.rows(
            "select I.FORMULA_CODE, P.MATERIALITY_PERCENT from AD_AUDIT_MATERIALITY_INDICATORS P "
            "join AS_AUDIT_MATERIALITY_INDICATORS I on I.FORMULA_ID = P.FORMULA_ID and I.AUDIT_ID = P.AUDIT_ID "
            "where P.AUDIT_ID = :A order by 1",
            {{"A", firm.engagement}});
    }

    TestApp app{TestApp::Server};
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
};

TEST_F(ParametersJourney, TheAssistantChoosesMaterialityFromABenchmarkCancelKeepsOnlyThePercentsAndSaveKeepsTheChoice)
{
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        GridDriver benchmarks(window.dgIndicators);
        // The middle of each range until someone chooses; a broken formula counts 0.
        EXPECT_EQ(benchmarks.rows(
                      {"FORMULA_CODE", "FORMULA_RANGE", "FORMULA_RESULT", "MATERIALITY_PERCENT", "MATERIALITY_VALUE"}),
                  QStringList({"M1|1 - 2 %|1,000,001.00|1.5|15,000", "M2|5 - 10 %|10,010.00|7.5|751",
                               "M3|1 - 3 %|0.00|2.0|0"}));
        ASSERT_TRUE(window.DM.mtMaterialityIndicators.locate("FORMULA_CODE", "M2"));
        window.DM.mtMaterialityIndicators.edit();
        window.DM.mtMaterialityIndicators.set("MATERIALITY_PERCENT", Decimal(5));
        window.DM.mtMaterialityIndicators.post();
        // 5 % of 10,010 is 500.5, which the window rounds to the even 500.
        EXPECT_EQ(benchmarks.current("MATERIALITY_VALUE"), "500");
        EXPECT_EQ(percents(), QStringList{"M2|5.0"});

        ASSERT_TRUE(window.DM.mtMaterialityIndicators.locate("FORMULA_CODE", "M1"));
        ui.expectMessage("Use selected value as overall materiality?", "Yes");
        ui.trigger(window, "acUseSelectedValue");
        EXPECT_EQ(window.DM.mtMaterialityIndicators["MATERIALITY_VALUE"].toInt64(), 15000);
        EXPECT_EQ(window.DM.mtMateriality["USED_MATERIALITY"].toInt64(), 15000);
        EXPECT_EQ(window.DM.mtMateriality["IMPLEMENTATION_MATERIALITY"].toInt64(), 12750);
        ui.screenshot(window, "materiality");
        ui.trigger(window, "acCancel");
    });
    EXPECT_TRUE(decision(firm.engagement).isEmpty());
    EXPECT_EQ(percents(), QStringList{"M2|5.0"});

    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        ASSERT_TRUE(window.DM.mtMaterialityIndicators.locate("FORMULA_CODE", "M2"));
        ui.expectMessage("Use selected value as overall materiality?", "Yes");
        ui.trigger(window, "acUseSelectedValue");
        // 1,001 at 50 % shows 501 in the window, the figure the server keeps; 6 at 75 % shows 5.
        ui.type(window, "USED_MATERIALITY", "6");
        ui.type(window, "IMPLEMENTATION_PERCENT", "75");
        EXPECT_EQ(ui.text(window, "IMPLEMENTATION_MATERIALITY"), "5");
        ui.type(window, "USED_MATERIALITY", "1001");
        ui.type(window, "IMPLEMENTATION_PERCENT", "50");
        EXPECT_EQ(ui.text(window, "IMPLEMENTATION_MATERIALITY"), "501");
        ui.type(window, "CHOOSING_REASON", "Debtors carry the risk");
        ui.trigger(window, "acSave");
    });
    EXPECT_EQ(decision(firm.engagement), QStringList{"1001|<null>|50|501|5.0|Debtors|Debtors carry the risk"});
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        EXPECT_EQ(window.DM.mtMateriality["IMPLEMENTATION_MATERIALITY"].toInt64(), 501);
        ui.trigger(window, "acCancel");
    });

    // The engagement file holds the decision's report, as an independent reader finds it.
    const QTemporaryDir folder;
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.path());
    AuditApp->Audits().OpenAudit(firm.engagement).Part<IAuditDataGlobalParameters>().SaveToAuditArchive(settings);
    QFile pdf(folder.filePath("items/audit/Materiality.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString text = pdfText(pdf.readAll()).simplified();
    EXPECT_THAT(text.toStdString(), HasSubstr("Debtors carry the risk"));
    EXPECT_THAT(text.toStdString(), HasSubstr("1,001"));
    // A benchmark's chosen percent reads as one, aligned beside its materiality rather than run into it, and as the
    // decision above the table gives it, with the one decimal that both are kept with.
    EXPECT_THAT(text.toStdString(), HasSubstr("% of base value 5.0 %"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Debtors 5 - 10 % 500 5.0 % 10,010.00"));
    EXPECT_TRUE(QFile::exists(folder.filePath("items/audit/FinancialIndicators.pdf")));
}

// A benchmark's percent typed into its cell and ended with Enter is taken: its materiality follows, and the focus goes
// on, as Tab's, to the next benchmark's percent, with no editor open there until the user types or presses F2.
TEST_F(ParametersJourney, EnterAfterABenchmarksPercentTakesItAndOpensNoEditorOnTheNextRow)
{
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        GridDriver benchmarks(window.dgIndicators);
        const int turnover = benchmarks.rowOf("FORMULA_CODE", "M1");
        benchmarks.click(turnover, "MATERIALITY_PERCENT");
        ui.typeKeys(window, "2");
        ASSERT_TRUE(benchmarks->view().cellEditor().isOpen());
        ui.press(window, "Return");
        UiDriver::settle();
        EXPECT_EQ(benchmarks.cell(turnover, "MATERIALITY_PERCENT") + "|" +
                      benchmarks.cell(turnover, "MATERIALITY_VALUE"),
                  "2.0|20,000");
        EXPECT_EQ(benchmarks.current("FORMULA_CODE"), "M2");
        EXPECT_FALSE(benchmarks->view().cellEditor().isOpen()) << "the next benchmark's percent opens for editing";
        EXPECT_FALSE(window.DM.mtMaterialityIndicators.isEditing());
        ui.trigger(window, "acCancel");
    });
}

// The decision's fields keep their height on a tall screen: the room left over goes to the benchmarks' tabs, not to
// a gap under the grounds.
TEST_F(ParametersJourney, TheRoomLeftOverGoesToTheBenchmarksNotUnderTheGrounds)
{
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        window.resize(840, 720);
        QApplication::processEvents();
        const auto tabsAround = [&](QWidget* inner) {
            while (inner && !qobject_cast<QTabWidget*>(inner))
                inner = inner->parentWidget();
            return inner;
        };
        QWidget* grounds = tabsAround(window.findChild<QWidget*>("CHOOSING_REASON"));
        QWidget* benchmarks = tabsAround(&window.dgIndicators);
        ASSERT_TRUE(grounds && benchmarks);
        const int groundsEnd = grounds->mapTo(&window, QPoint(0, grounds->height())).y();
        const int benchmarksTop = benchmarks->mapTo(&window, QPoint()).y();
        EXPECT_LE(benchmarksTop - groundsEnd, 2 * spacing::kWindowMargin);
        EXPECT_GT(window.dgIndicators.height(), 200);
        ui.trigger(window, "acCancel");
    });
}

TEST_F(ParametersJourney, AReaderAndACompletedEngagementOnlySeeTheDecisionAndTheFollowingEngagementStartsFromIt)
{
    db.execute("execute procedure ADD_AD_AUDIT_MATERIALITY(:A, 1200, 'Stable', null, null, 85, 1.5, 'Turnover', "
               "null, 2)",
               {{"A", firm.engagement}});
    const Value nair = db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'NAIR'");
    const Value root =
        db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", firm.engagement}});
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 0, 1)",
               {{"ID", root}, {"A", firm.engagement}, {"E", nair}});
    // A risk that affects materiality, ranked as the engagement ranks its scores and marked significant.
    db.execute("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, "
               "IS_SIGNIFICANT, AFFECT_MATERIALITY) values (:A, 'R9', 'Revenue recognised early', 3, 4, 1, 1)",
               {{"A", firm.engagement}});
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        EXPECT_EQ(GridDriver(window.dgRisks).rows({"RISK_NAME", "RISK_SCORE", "RISK_SCORE_LEVEL"}),
                  QStringList{"Revenue recognised early|12|High"});
        EXPECT_TRUE(window.DM.mtRisks["IS_SIGNIFICANT"].toBool());
        // At the window's size on the smallest screen the list shows the risk's name and every column whole.
        window.resize(840, 720);
        QWidget* tabs = &window.dgRisks;
        while (tabs && !qobject_cast<QTabWidget*>(tabs))
            tabs = tabs->parentWidget();
        ASSERT_TRUE(tabs);
        qobject_cast<QTabWidget*>(tabs)->setCurrentIndex(1);
        UiDriver::settle();
        EXPECT_EQ(window.dgRisks.view().horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(GridDriver(window.dgRisks).showsWhole(0, "RISK_NAME"));
        EXPECT_TRUE(window.ReadOnly);
        EXPECT_TRUE(window.DM.mtMaterialityIndicators.isReadOnly());
        EXPECT_FALSE(UiDriver::isEnabled(window, "acUseSelectedValue"));
        ui.trigger(window, "acClose");
    });

    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
               {{"ID", root}, {"A", firm.engagement}, {"E", nair}});
    const qint64 following =
        db.scalar("execute procedure COMPLETE_AUDIT(:A, 1, 0, 1, 0, 1, 1, null, 'PARMAT;')", {{"A", firm.engagement}})
            .toInt64();
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        EXPECT_TRUE(window.ReadOnly);
        ui.trigger(window, "acClose");
    });
    EXPECT_EQ(decision(firm.engagement), QStringList{"1200|<null>|85|1020|1.5|Turnover|Stable"});

    // The engagement that follows shows the previous period's materiality and has none of its own; its decision
    // starts at 85 %, so the overall materiality typed there gives the performance materiality at once.
    ui.expectDialog<TAuditDataGlobalParametersMaterialityForm>([&](TAuditDataGlobalParametersMaterialityForm& window) {
        EXPECT_FALSE(window.ReadOnly);
        EXPECT_EQ(window.DM.mtMateriality["PREVIOUS_MATERIALITY"].toInt64(), 1200);
        EXPECT_TRUE(window.DM.mtMateriality["USED_MATERIALITY"].isNull());
        EXPECT_EQ(window.DM.mtMateriality["IMPLEMENTATION_PERCENT"].toInt(), 85);
        ui.screenshot(window, "materiality-following");
        ui.type(window, "USED_MATERIALITY", "1000");
        EXPECT_EQ(window.DM.mtMateriality["IMPLEMENTATION_MATERIALITY"].toInt64(), 850);
        ui.trigger(window, "acCancel");
    });
    AuditApp->Audits().OpenAudit(following).Part<IAuditDataGlobalParameters>().EditMateriality();
}

TEST_F(ParametersJourney, ABenchmarkOverTheFinancialStatementLinesTakesTheirMappedBalances)
{
    addBenchmark("M4", "Receivables", "fscurrent['A1'] - FSPrevious['A1']", 1, 2);
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        // The debtors' initial closing balance, with nothing in the previous period.
        EXPECT_EQ(GridDriver(window.dgIndicators).rows({"FORMULA_CODE", "FORMULA_RESULT"}),
                  QStringList({"M1|1,000,001.00", "M2|10,010.00", "M3|0.00", "M4|10,010.00"}));
        ui.trigger(window, "acCancel");
    });
}

// Each trial-balance function of the benchmarks answers its own balance of the account: opening, turnover and closing,
// debit and credit.
TEST_F(ParametersJourney, EachTrialBalanceFunctionOfABenchmarkAnswersItsOwnBalance)
{
    db.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, null, 101, 202, 303, 404, 505, 606)",
               {{"ACC", account("1100")}, {"A", firm.engagement}});
    db.execute("delete from AS_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A", {{"A", firm.engagement}});
    for (const char* function : {"TBOBDr", "TBOBCr", "TBTODr", "TBTOCr", "TBCBDr", "TBCBCr"})
        addBenchmark(function, function, QString("%1['1100']").arg(function), 1, 2);
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        EXPECT_EQ(GridDriver(window.dgIndicators).rows({"FORMULA_CODE", "FORMULA_RESULT"}),
                  QStringList({"TBCBCr|606.00", "TBCBDr|505.00", "TBOBCr|202.00", "TBOBDr|101.00", "TBTOCr|404.00",
                               "TBTODr|303.00"}));
        ui.trigger(window, "acCancel");
    });
}

// A benchmark without a chosen percent takes the middle of its range, rounded to the one decimal that percents keep
// as the server rounds (halves away from zero), and its materiality is that percent of its value: never the middle
// cut short.
TEST_F(ParametersJourney, TheMiddleOfARangeIsRoundedToItsDecimalNotCutShort)
{
    db.execute("delete from AS_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A", {{"A", firm.engagement}});
    for (const auto& [code, minimum, maximum] : {std::tuple{"H1", 5, 22}, {"H2", 10, 15}, {"H3", 1, 2}, {"H4", 20, 30}})
        addBenchmark(code, code, "ABS(TBCBCr['4000'])", Decimal::fromUnits(minimum, 1), Decimal::fromUnits(maximum, 1));
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        // 1.35 % of 1,000,001 would be 13,500; at the shown 1.4 % it is 14,000, and 1.3 % gives the 13,000 of a
        // middle cut to 1.3.
        EXPECT_EQ(GridDriver(window.dgIndicators).rows({"FORMULA_CODE", "MATERIALITY_PERCENT", "MATERIALITY_VALUE"}),
                  QStringList({"H1|1.4|14,000", "H2|1.3|13,000", "H3|0.2|2,000", "H4|2.5|25,000"}));
        ui.expectMessage("Use selected value as overall materiality?", "Yes");
        ASSERT_TRUE(window.DM.mtMaterialityIndicators.locate("FORMULA_CODE", "H1"));
        ui.trigger(window, "acUseSelectedValue");
        ui.trigger(window, "acSave");
    });
    EXPECT_EQ(decision(firm.engagement), QStringList{"14000|<null>|85|11900|1.4|H1|<null>"});
}
// A following engagement made by an earlier program has a decision with the previous period's materiality and no
// percent: the overall materiality typed there gave a performance materiality of 0, which a monetary sample read. It
// starts at the 85 % of a new decision, seen and stored by Save; until then, and where a percent was stored, nothing
// changes.
TEST_F(ParametersJourney, AnEarlierFollowingDecisionWithoutAPercentStartsAt85OnceItsOverallMaterialityIsTyped)
{
    db.execute("insert into AD_AUDIT_MATERIALITY (AUDIT_ID, PREVIOUS_MATERIALITY) values (:A, 1200)",
               {{"A", firm.engagement}});
    OpenEngagement(app, "Calder Mills Ltd");
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        EXPECT_TRUE(window.DM.mtMateriality["IMPLEMENTATION_PERCENT"].isNull()) << "shown as stored";
        ui.trigger(window, "acCancel");
    });
    EXPECT_EQ(decision(firm.engagement), QStringList{"<null>|1200|<null>|<null>|<null>|<null>|<null>"});

    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        ui.type(window, "USED_MATERIALITY", "1000");
        EXPECT_EQ(window.DM.mtMateriality["IMPLEMENTATION_PERCENT"].toInt(), 85);
        EXPECT_EQ(window.DM.mtMateriality["IMPLEMENTATION_MATERIALITY"].toInt64(), 850);
        ui.trigger(window, "acSave");
    });
    EXPECT_EQ(decision(firm.engagement), QStringList{"1000|1200|85|850|<null>|<null>|<null>"});

    // A percent that the user took away stays away.
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        ui.type(window, "IMPLEMENTATION_PERCENT", "");
        ui.type(window, "USED_MATERIALITY", "2000");
        EXPECT_TRUE(window.DM.mtMateriality["IMPLEMENTATION_PERCENT"].isNull());
        ui.trigger(window, "acSave");
    });
    EXPECT_EQ(decision(firm.engagement), QStringList{"2000|1200|<null>|<null>|<null>|<null>|<null>"});
}

/// Two members at one decision: a save writes the fields its window changed and keeps what a colleague stored
/// meanwhile in the others; a field both changed takes the later save's value.
TEST_F(ParametersJourney, ASaveOfTheDecisionKeepsWhatAColleagueChangedMeanwhileInTheFieldsItLeft)
{
    struct Case
    {
        const char* what;
        /// The colleague's column and value, committed while the window is open; the user's field and value there.
        const char* his;
        Value hisValue;
        const char* hers;
        Value herValue;
        /// "his|hers" as stored after the user's save.
        const char* stored;
    };
    const Case cases[] = {
        {"the grounds beside the figure", "CHOOSING_REASON", "Turnover is stable.", "USED_MATERIALITY", 2000,
         "Turnover is stable.|2000"},
        {"a figure beside the grounds", "MATERIAL_MISSTATEMENTS", Decimal(50), "CHOOSING_REASON", "Profit is volatile.",
         "50.00|Profit is volatile."},
        {"the same field", "USED_MATERIALITY", 3000, "USED_MATERIALITY", 4000, "4000|4000"},
    };
    db.execute("insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, IMPLEMENTATION_PERCENT) "
               "values (:A, 1000, 85)",
               {{"A", firm.engagement}});
    OpenEngagement(app, "Calder Mills Ltd");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        db.execute("update AD_AUDIT_MATERIALITY set USED_MATERIALITY = 1000, CHOOSING_REASON = null, "
                   "MATERIAL_MISSTATEMENTS = 0 where AUDIT_ID = :A",
                   {{"A", firm.engagement}});
        determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
            db.execute(QString("update AD_AUDIT_MATERIALITY set %1 = :V where AUDIT_ID = :A").arg(test.his),
                       {{"V", test.hisValue}, {"A", firm.engagement}});
            window.DM.mtMateriality.edit();
            window.DM.mtMateriality.set(test.hers, test.herValue);
            ui.trigger(window, "acSave");
        });
        EXPECT_EQ(
            db.rows(QString("select %1, %2 from AD_AUDIT_MATERIALITY where AUDIT_ID = :A").arg(test.his, test.hers),
                    {{"A", firm.engagement}}),
            QStringList{test.stored});
    }
}

// The engagement had no decision when NAIR's window read it, and OKAFOR stored the first one meanwhile: her save writes
// the fields she set over his decision and keeps the others he gave, as a save over a stored decision does. It was
// refused as a change at the same moment at every try, so that nothing typed in the window could ever be stored.
TEST_F(ParametersJourney, AFirstDecisionThatAColleagueStoredMeanwhileTakesTheFieldsSetInTheWindow)
{
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        ASSERT_TRUE(window.DM.mtMateriality.isEmpty());
        ui.type(window, "CHOOSING_REASON", "Debtors carry the risk");
        db.execute("execute procedure ADD_AD_AUDIT_MATERIALITY(:A, 1200, null, null, 900, 80, null, null, "
                   "'Going concern', 3)",
                   {{"A", firm.engagement}});
        ui.trigger(window, "acSave");
        EXPECT_FALSE(window.isVisible()) << "the save was refused";
        if (window.isVisible())
            ui.trigger(window, "acCancel");
    });
    EXPECT_EQ(db.rows("select USED_MATERIALITY, PREVIOUS_MATERIALITY, CHOOSING_REASON, SIGNIFFICANT_DISCLOSURES, "
                      "MATERIAL_MISSTATEMENTS from AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
                      {{"A", firm.engagement}}),
              QStringList{"1200|900|Debtors carry the risk|Going concern|3.00"});
}

// Two members at one decision at the same moment: OKAFOR's overall materiality lands just as NAIR's save of the grounds
// is about to be written, after anything her window read before. The server reads the fields she left while it holds
// the row, so his figure stays beside her grounds.
TEST_F(ParametersJourney, ASaveOfTheDecisionKeepsAColleaguesFieldStoredJustBeforeItIsWritten)
{
    db.execute("insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, IMPLEMENTATION_PERCENT) "
               "values (:A, 1000, 85)",
               {{"A", firm.engagement}});
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    LandingWrite okafors(db, "OKAFOR", "UPDATE_AD_AUDIT_MATERIALITY",
                         "execute procedure UPDATE_AD_AUDIT_MATERIALITY(:A, 2500, null, null, null, 85, null, null, "
                         "null, 0)",
                         {{"A", firm.engagement}});
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        window.DM.mtMateriality.edit();
        window.DM.mtMateriality.set("CHOOSING_REASON", "Turnover is stable.");
        ui.trigger(window, "acSave");
    });
    okafors.stop();
    EXPECT_TRUE(okafors.landed());
    EXPECT_EQ(db.rows("select USED_MATERIALITY, CHOOSING_REASON from AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
                      {{"A", firm.engagement}}),
              QStringList{"2500|Turnover is stable."});
}

// The list of the risks that affect materiality shows each risk's own mark, as the register does: the level gives it
// only to a risk that nobody marked.
TEST_F(ParametersJourney, TheRisksThatAffectMaterialityShowTheSignificanceTheirAuditorsMarked)
{
    for (const auto& [code, likelihood, impact, marked] : {std::tuple{"R7", 4, 4, 0}, {"R8", 1, 2, 1}})
        db.execute("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, "
                   "IS_SIGNIFICANT, AFFECT_MATERIALITY) values (:A, :C, :C, :L, :I, :S, 1)",
                   {{"A", firm.engagement}, {"C", code}, {"L", likelihood}, {"I", impact}, {"S", marked}});
    OpenEngagement(app, "Calder Mills Ltd");
    determine([&](TAuditDataGlobalParametersMaterialityForm& window) {
        DataSet& risks = window.DM.mtRisks;
        QStringList shown;
        for (bool more = risks.first(); more; more = risks.next())
            shown << QStringList{risks["RISK_NAME"].toString(), risks["RISK_SCORE_LEVEL"].toString(),
                                 QString::number(risks["IS_SIGNIFICANT"].toInt())}
                         .join('|');
        EXPECT_EQ(shown, QStringList({"R7|Very high|0", "R8|Low|1"}));
        ui.trigger(window, "acCancel");
    });
}

TEST_F(ParametersJourney, TheDecisionAndItsPercentsTravelAsRawFilesThatSkipWhatMayNoLongerChange)
{
    db.execute("execute procedure ADD_AD_AUDIT_MATERIALITY(:A, 1200, 'Оборотът е устойчив', null, 900, 85, 1.5, "
               "'Turnover', 'Заем от собственика', 2.5)",
               {{"A", firm.engagement}});
    for (const auto& [code, percent] : {std::pair{"M1", 1.5}, {"M2", 6.0}})
        db.execute("execute procedure SET_AD_AUDIT_MATER_IND_PERCENT((select FORMULA_ID from "
                   "AS_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A and FORMULA_CODE = :C), :A, :P)",
                   {{"A", firm.engagement}, {"C", code}, {"P", percent}});
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    IAuditDataGlobalParamMateriality& materiality =
        AuditApp->Audits().CurrentAudit()->Part<IAuditDataGlobalParameters>().Materiality();
    const QStringList stored = decision(firm.engagement), chosen = percents();
    ASSERT_EQ(chosen, QStringList({"M1|1.5", "M2|6.0"}));
    const QTemporaryDir folder;
    const QString base = folder.filePath("Materiality");
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        materiality.ExportToRawFile(read, base);
        read.commit();
    }
    const auto clear = [&] {
        db.execute("delete from AD_AUDIT_MATERIALITY where AUDIT_ID = :A", {{"A", firm.engagement}});
        db.execute("delete from AD_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A", {{"A", firm.engagement}});
    };
    const auto apply = [&] {
        Transaction write(VelDM->cnVel);
        write.start();
        materiality.ImportFromRawFile(write, base);
        write.commit();
    };
    clear();
    // A percent of a benchmark the engagement no longer has is left out.
    db.execute("delete from AS_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A and FORMULA_CODE = 'M1'",
               {{"A", firm.engagement}});
    apply();
    EXPECT_EQ(decision(firm.engagement), stored);
    EXPECT_EQ(percents(), QStringList{"M2|6.0"});
    EXPECT_EQ(materiality.Value(), 1200);
    EXPECT_EQ(materiality.MaterialMisstatements(), Decimal::fromUnits(25, 1));

    // A completed engagement takes nothing, and says nothing of it.
    clear();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", firm.engagement}});
    apply();
    EXPECT_TRUE(decision(firm.engagement).isEmpty());
    EXPECT_TRUE(percents().isEmpty());
}

TEST_F(ParametersJourney, AnIndicatorInAlertIsColouredAndABrokenFormulaNamesItsLine)
{
    db.execute("delete from AS_AUDIT_FINANCIAL_INDICATORS where AUDIT_ID = :A", {{"A", firm.engagement}});
    const auto indicator = [&](const char* code, const char* source, const char* message) {
        db.execute("insert into AS_AUDIT_FINANCIAL_INDICATORS (AUDIT_ID, FORMULA_CODE, FORMULA_NAME, FORMULA_TYPE, "
                   "FORMULA_EXPRESSION, FORMULA_SOURCE, ALERT_VALUE, ALERT_WHEN_ABOVE, ALERT_MESSAGE) "
                   "values (:A, :C, :C, 'PascalScript', 1, :S, 1000, 1, :M)",
                   {{"A", firm.engagement}, {"C", code}, {"S", source}, {"M", message}});
    };
    indicator("F1", "TBCBCr['4000'] / 100", "Turnover above a thousand");
    indicator("F2", "TBCBDr['1100'] / 100", "");
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window =
        app.open<TAuditDataGlobalParametersFinancialIndicatorsForm>("acAuditGlobalParametersFinancialIndicators");
    GridDriver initial(window.dgInitialIndicators);
    EXPECT_EQ(initial.rows({"FORMULA_CODE", "CURRENT_RESULT"}), QStringList({"F1|10,000.01", "F2|100.10"}));
    EXPECT_EQ(initial.style(0, "FORMULA_NAME").background,
              themedBackground(AppProperties().ColorsProperties.CommonColors.Error));
    EXPECT_FALSE(initial.style(1, "FORMULA_NAME").background.isValid());
    ui.screenshot(window, "financial-indicators");
    window.close();

    indicator("F3", "function FinancialIndicatorsIndicator: Variant; begin\r\n  Result := 1 +\r\nend;\r\nbegin\r\nend.",
              "");
    db.execute("update AS_AUDIT_FINANCIAL_INDICATORS set FORMULA_EXPRESSION = 0 where FORMULA_CODE = 'F3' "
               "and AUDIT_ID = :A",
               {{"A", firm.engagement}});
    ui.expectDialog<TVelDialogEditText>([&](TVelDialogEditText& error) {
        EXPECT_EQ(error.windowTitle(), "script.pas");
        EXPECT_THAT(error.Text().toStdString(), HasSubstr("Compiler error"));
        EXPECT_THAT(error.Text().toStdString(), HasSubstr("Indicator F3 F3, line 3"));
        ui.trigger(error, "acClose");
    });
    auto& broken =
        app.open<TAuditDataGlobalParametersFinancialIndicatorsForm>("acAuditGlobalParametersFinancialIndicators");
    // The values stay as read, and the final set waits for another reading.
    EXPECT_EQ(GridDriver(broken.dgInitialIndicators).rows({"FORMULA_CODE", "CURRENT_RESULT"}),
              QStringList({"F1|0.00", "F2|0.00", "F3|0.00"}));
    EXPECT_FALSE(broken.dgFinalIndicators.dataSet()->isOpen());
}

// The indicators' window keeps the figures it computed, though a colleague stored another turnover since; the
// engagement file written meanwhile computes them from what is stored, and the window keeps its own.
TEST_F(ParametersJourney, TheEngagementFileComputesTheIndicatorsAfreshThoughTheirWindowShowsEarlierFigures)
{
    db.execute("delete from AS_AUDIT_FINANCIAL_INDICATORS where AUDIT_ID = :A", {{"A", firm.engagement}});
    db.execute("insert into AS_AUDIT_FINANCIAL_INDICATORS (AUDIT_ID, FORMULA_CODE, FORMULA_NAME, FORMULA_TYPE, "
               "FORMULA_EXPRESSION, FORMULA_SOURCE) values (:A, 'F1', 'Turnover', 'PascalScript', 1, "
               "'TBCBCr[''4000''] / 100')",
               {{"A", firm.engagement}});
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window =
        app.open<TAuditDataGlobalParametersFinancialIndicatorsForm>("acAuditGlobalParametersFinancialIndicators");
    EXPECT_EQ(GridDriver(window.dgInitialIndicators).rows({"FORMULA_CODE", "CURRENT_RESULT"}),
              QStringList{"F1|10,000.01"});
    db.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, null, 0, 0, 0, 0, 0, 500000)",
               {{"ACC", account("4000")}, {"A", firm.engagement}});

    const QTemporaryDir folder;
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.path());
    AuditApp->Audits().CurrentAudit()->Part<IAuditDataGlobalParameters>().SaveToAuditArchive(settings);
    QFile pdf(folder.filePath("items/audit/FinancialIndicators.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const std::string text = pdfText(pdf.readAll()).simplified().toStdString();
    EXPECT_THAT(text, HasSubstr("Initial indicators Period -1 Period -2 Name Current period Period -1 Difference "
                                "Percent Period -2 Difference Percent Turnover 5,000.0000"));
    EXPECT_EQ(GridDriver(window.dgInitialIndicators).rows({"FORMULA_CODE", "CURRENT_RESULT"}),
              QStringList{"F1|10,000.01"})
        << "the window's figures stay as it computed them";
}

// The shipped reports print the figures of the window's grids, with four decimals: the full one both sets over the
// three periods, the one-set reports the current period beside the one before, each also to be embedded without its
// frame. A row in alert carries its message, and a heading without a source its name alone.
TEST_F(ParametersJourney, TheIndicatorsReportsPrintTheGridsFiguresWithTheAlertsAndTheHeadings)
{
    db.execute("delete from AS_AUDIT_FINANCIAL_INDICATORS where AUDIT_ID = :A", {{"A", firm.engagement}});
    const auto indicator = [&](const char* code, const char* name, const char* source, const char* message) {
        db.execute("insert into AS_AUDIT_FINANCIAL_INDICATORS (AUDIT_ID, FORMULA_CODE, FORMULA_NAME, FORMULA_TYPE, "
                   "FORMULA_EXPRESSION, FORMULA_SOURCE, ALERT_VALUE, ALERT_WHEN_ABOVE, ALERT_MESSAGE) "
                   "values (:A, :C, :N, 'PascalScript', 1, :S, 1000, 1, :M)",
                   {{"A", firm.engagement}, {"C", code}, {"N", name}, {"S", source}, {"M", message}});
    };
    indicator("F0", "Turnover ratios", "", "");
    db.execute(
        "update AS_AUDIT_FINANCIAL_INDICATORS set FORMULA_SOURCE = null where FORMULA_CODE = 'F0' and AUDIT_ID = :A",
        {{"A", firm.engagement}});
    indicator("F1", "Turnover per cent", "TBCBCr['4000'] / 100", "Turnover above a thousand");
    indicator("F2", "Cash per cent", "TBCBDr['1100'] / 100", "");
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window =
        app.open<TAuditDataGlobalParametersFinancialIndicatorsForm>("acAuditGlobalParametersFinancialIndicators");
    ASSERT_EQ(GridDriver(window.dgInitialIndicators).rows({"FORMULA_CODE", "CURRENT_RESULT"}),
              QStringList({"F0|", "F1|10,000.01", "F2|100.10"}));

    auto& parameters = static_cast<TAuditDataGlobalParameters&>(
        AuditApp->Audits().OpenAudit(firm.engagement).Part<IAuditDataGlobalParameters>());
    const std::unique_ptr<TReportTemplate> report = parameters.FinancialIndicators().GetReportTemplate();
    QMap<QString, QString> printed;
    for (TReportTemplateItem* item : report->LoadItems()) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        item->SaveToStream(pdf);
        printed[item->Name()] = pdfText(pdf.data()).simplified();
    }
    const QString full = "Financial indicators", initial = "Initial financial indicators",
                  final = "Final financial indicators";
    EXPECT_EQ(printed.keys(), (QStringList{final, final + " (embed)", full, initial, initial + " (embed)"}));
    for (const auto& [name, text] : printed.asKeyValueRange()) {
        SCOPED_TRACE(name.toStdString());
        const std::string shown = text.toStdString();
        EXPECT_THAT(shown, HasSubstr("Turnover per cent"));
        EXPECT_THAT(shown, HasSubstr("0.00 % Turnover above a thousand Cash per cent"))
            << "the row in alert followed by its message, and only that row";
        EXPECT_THAT(shown, HasSubstr("Percent Turnover ratios Turnover per cent")) << "a heading prints no values";
        EXPECT_THAT(shown, HasSubstr("Period -1"));
        EXPECT_EQ(text.contains("Period -2"), name == full) << "the one-set reports compare two periods";
        EXPECT_EQ(text.contains("Calder Mills"), !name.endsWith("(embed)")) << "only an embedded one has no frame";
    }
    EXPECT_THAT(printed[initial].toStdString(), HasSubstr("10,000.0100"));
    EXPECT_THAT(printed[initial].toStdString(), HasSubstr("100.1000"));
}

/// A member whom the leader denied the engagement's root may not read its statements: the financial indicators, which
/// the window computes once it stands, are refused, and the window goes with the message rather than stand empty. The
/// next opening, once she may read them, computes them.
TEST_F(ParametersJourney, TheIndicatorsOfAMemberRefusedTheStatementsCloseWithTheRefusal)
{
    const Value nair = db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'NAIR'");
    const Value root =
        db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", firm.engagement}});
    const auto giveNair = [&](int level) {
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, :L, 0, 1)",
                   {{"ID", root}, {"A", firm.engagement}, {"E", nair}, {"L", level}});
    };
    const auto shown = [] {
        int windows = 0;
        for (const auto* window : UiDriver::windows<TAuditDataGlobalParametersFinancialIndicatorsForm>())
            windows += window->isVisible() ? 1 : 0;
        return windows;
    };
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    giveNair(1);
    ui.expectError("ERRNOPERMISSIONS");
    app.trigger("acAuditGlobalParametersFinancialIndicators");
    UiDriver::settle();
    ui.verify();
    EXPECT_EQ(shown(), 0);

    giveNair(3);
    auto& window =
        app.open<TAuditDataGlobalParametersFinancialIndicatorsForm>("acAuditGlobalParametersFinancialIndicators");
    EXPECT_TRUE(window.dgInitialIndicators.dataSet()->isOpen());
    EXPECT_EQ(shown(), 1);
}

} // namespace
} // namespace quenley::test
