#include "core/database/vel_dm.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/views/popup_menus.h"
#include "platform/grid/model/grid_model.h"
#include "platform/grid/view/grid_view.h"
#include "risk/container/risks.h"
#include "risk/register/register_fixture.h"
#include "risk/register/risk_matrix_form.h"
#include "risk/register/risk_register.h"
#include "risk/register/risk_register_form.h"
#include "services/reports/report_template_item.h"
#include "services/reports/reports_module.h"
#include "support/app/stored_layouts.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "util/settings/app_storage.h"

#include <QBuffer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QTest>

namespace quenley::test {
namespace {

/// Anna looks at the risks of the engagement on the server: an assertion X, two lines of the statement of financial
/// position, and an effective control activity that covers X in the first line.
class RiskMatrix : public RegisterFixture
{
protected:
    RiskMatrix()
    {
        db.execute("insert into AS_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME) "
                   "values (:A, :S, 'X', 'Existence')",
                   {{"A", auditID}, {"S", assertion}});
        for (const qint64 line : {line1, line2})
            db.execute("insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                       "values (:ID, :A, 1, :C, :C)",
                       {{"ID", line}, {"A", auditID}, {"C", QString::number(line)}});
        control = db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Stock counts reconciled')",
                            {{"A", auditID}})
                      .toInt64();
        db.execute("execute procedure UPDATE_AD_CA_ASSERTS(:C, :A, :S, 1)",
                   {{"C", control}, {"A", auditID}, {"S", assertion}});
        db.execute("execute procedure UPDATE_AD_CA_SFPITEM(:A, :C, :L, 1)",
                   {{"C", control}, {"A", auditID}, {"L", line1}});
        db.execute("insert into AUDIT_CONTROL_ACTIONS_ASSESS (ACTION_ID, AUDIT_ID, IS_EFFECTIVE, IS_EFFECTIVE_BD, "
                   "IS_APPROPRIATELY_PLANNED_BD, IS_PERSON_SUITABLE_BD, IS_EMBEDDED_BD, IS_PERFORMED_IN_SERIES_BD) "
                   "values (:C, :A, 1, 1, 0, 0, 0, 0)",
                   {{"A", auditID}, {"C", control}});
        services.restart("ANNA");
    }

    /// How many risks of the engagement stood in each cell before the test added its own.
    int before(int likelihood, int impact)
    {
        return db
            .scalar("select count(*) from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_LIKELIHOOD = :L "
                    "and RISK_IMPACT = :I",
                    {{"A", auditID}, {"L", likelihood}, {"I", impact}})
            .toInt();
    }

    TAuditDataRiskMatrix& matrix()
    {
        return static_cast<TAuditDataRiskMatrix&>(engagement().Part<IAuditDataRiskMatrix>());
    }

    const qint64 assertion = 990001, line1 = 990011, line2 = 990012;
    qint64 control = -1;
};

TEST_F(RiskMatrix, TheHeatMapCountsRisksPerCellAndEachAssertionShowsItsCoverage)
{
    const int stood42 = before(4, 2);
    const qint64 cutoff = addRisk("Cut-off", 4, 2);
    addRisk("Valuation", 4, 2);
    addRisk("Rights", 4, 2);
    const qint64 high = addRisk("Obsolete stock", 5, 3);
    // Not rated yet: listed, on no cell of the heat map.
    const qint64 unrated =
        db.scalar("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
                  "values (:A, 'Unrated', 0, 3) returning RISK_ID",
                  {{"A", auditID}})
            .toInt64();
    db.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, :S, 1)",
               {{"R", cutoff}, {"A", auditID}, {"S", assertion}});
    for (const qint64 line : {line1, line2})
        db.execute("execute procedure UPDATE_AD_RISK_SFPITEM(:R, :A, :L, 1)",
                   {{"R", cutoff}, {"A", auditID}, {"L", line}});
    db.execute("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
               {{"R", cutoff}, {"C", control}, {"A", auditID}});

    TInstance<TAuditDataRiskMatrixForm> window(matrix());
    ui.show(window);
    TAuditDataRiskMatrixDM& dm = window.DM;
    // Each assessment's band heads its columns alike.
    for (const GridColumn* column : window.dgRisks.columns().visible())
        for (const QString& level : column->title().split('|'))
            EXPECT_TRUE(level.isEmpty() || level.front().isUpper()) << column->title().toStdString();
    EXPECT_EQ(TAuditRiskScoreMatrixFrame::CellId(4, 2), "c24");
    EXPECT_EQ(window.fraHeatMap.CellText(4, 2), QString::number(stood42 + 3));
    for (int impact = 0; impact <= 5; ++impact)
        EXPECT_TRUE(dm.UserScoreMatrix()[0][impact].isEmpty()) << impact;

    // One of the two lines is covered for X by the effective activity: partial coverage, and no lines of the other
    // statement.
    ASSERT_TRUE(dm.mtRisks.locate("RISK_ID", cutoff));
    EXPECT_EQ(dm.mtRisks[TAuditDataRiskMatrixDM::StatusField(assertion)].toInt(), rasPartialCoverage);
    EXPECT_EQ(dm.mtRisks[TAuditDataRiskMatrixDM::StatusTextField(assertion)].toString(), "SFP: Partial coverage");
    EXPECT_EQ(dm.mtRisks["CA_COUNT"].toInt(), 1);
    EXPECT_EQ(dm.mtRisks["CA_EFFECTIVE_COUNT"].toInt(), 1);
    EXPECT_TRUE(dm.mtRisks["SP_COUNT"].isNull());
    ASSERT_EQ(dm.mtAssertions.rowCount(), 1);
    EXPECT_EQ(dm.mtAssertions["ASSERTION_CODE"].toString(), "X");
    EXPECT_EQ(dm.mtAssertions["RISK_STATUS"].toInt(), rasPartialCoverage);
    EXPECT_EQ(window.fraHeatMap.SelectedCell(), QPoint(2, 4));
    ui.screenshot(window, "risk-matrix");

    // The activity's second line covers both; an activity that is not effective covers nothing.
    db.execute("execute procedure UPDATE_AD_CA_SFPITEM(:A, :C, :L, 1)", {{"C", control}, {"A", auditID}, {"L", line2}});
    ui.trigger(window, "acRefresh");
    EXPECT_EQ(dm.mtRisks["RISK_ID"].toInt64(), cutoff) << "Refresh keeps the current risk";
    EXPECT_EQ(dm.mtRisks[TAuditDataRiskMatrixDM::StatusField(assertion)].toInt(), rasFullCoverage);
    db.execute("update AUDIT_CONTROL_ACTIONS_ASSESS set IS_EFFECTIVE = 0 where ACTION_ID = :C", {{"C", control}});
    ui.trigger(window, "acRefresh");
    EXPECT_EQ(dm.mtRisks[TAuditDataRiskMatrixDM::StatusField(assertion)].toInt(), rasNoCoverage);
    EXPECT_TRUE(dm.mtRisks["CA_EFFECTIVE_COUNT"].isNull());

    // A changed rating shows in the heat map after Refresh.
    db.execute("update AUDIT_RISK_REGISTER set RISK_LIKELIHOOD = 5, RISK_IMPACT = 3 where RISK_ID = :R",
               {{"R", cutoff}});
    ui.trigger(window, "acRefresh");
    EXPECT_EQ(window.fraHeatMap.CellText(4, 2), QString::number(stood42 + 2));
    EXPECT_EQ(window.fraHeatMap.SelectedCell(), QPoint(3, 5)) << "c35";

    ASSERT_TRUE(dm.mtRisks.locate("RISK_ID", high));
    EXPECT_EQ(window.fraHeatMap.SelectedCell(), QPoint(3, 5));
    ASSERT_TRUE(dm.mtRisks.locate("RISK_ID", unrated));
    EXPECT_EQ(window.fraHeatMap.SelectedCell().y(), 0) << "no cell is marked";
    EXPECT_TRUE(dm.mtAssertions.isEmpty());
}

TEST_F(RiskMatrix, ASectionCountsEachOfItsRisksOnceAndLeavesOutThoseOfOtherSections)
{
    const qint64 b11 = itemID("B11"), b12 = itemID("B12"), b21 = itemID("B21"), c1 = itemID("C1");
    const qint64 twice = addRisk("Named twice", 3, 3, {b11, b12});
    const qint64 below = addRisk("Named in a subsection", 3, 3, {b21});
    addRisk("Elsewhere", 3, 3, {c1});
    db.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, :S, 1)",
               {{"R", twice}, {"A", auditID}, {"S", assertion}});

    const struct
    {
        const char* section;
        std::vector<qint64> risks;
    } cases[] = {{"B.1", {twice}}, {"B", {twice, below}}, {"A", {}}};
    for (const auto& [code, risks] : cases) {
        SCOPED_TRACE(code);
        TAuditDataRiskMatrixDM dm(engagement(), sectionID(code));
        dm.OpenDataSets();
        std::vector<qint64> listed;
        for (const Row& row : dm.mtRisks.rows())
            listed.push_back(row["RISK_ID"].toInt64());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, risks);
        EXPECT_EQ(dm.UserScoreMatrix()[3][3], risks.empty() ? QString() : QString::number(risks.size()));
        EXPECT_EQ(dm.mtAssertionsList.rowCount(), risks.empty() ? 0 : 1);
        dm.CloseDataSets();
    }
}

// The printed heat map holds the cells of the window's map, from its top row down and left to right, each with its
// count: a risk not rated on one of the two scales is listed among the risks but stands on no cell, as on the screen.
TEST_F(RiskMatrix, ThePrintedHeatMapHoldsTheCellsOfTheMapInItsOrder)
{
    RegisterReports();
    RegisterEngagementCommonData();
    addRisk("Cut-off", 4, 2);
    addRisk("Valuation", 4, 2);
    addRisk("Obsolete stock", 5, 3);
    addRisk("Rights", 1, 5);
    for (const auto& [likelihood, impact] : {std::pair{0, 3}, {2, 0}, {0, 0}})
        db.execute("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
                   "values (:A, 'Not rated yet', :L, :I)",
                   {{"A", auditID}, {"L", likelihood}, {"I", impact}});

    TInstance<TAuditDataRiskMatrixForm> window(matrix());
    QStringList cells;
    for (int likelihood = 5; likelihood >= 1; --likelihood)
        for (int impact = 1; impact <= 5; ++impact)
            if (const QString count = window.fraHeatMap.CellText(likelihood, impact); !count.isEmpty())
                cells << QString("%1 %2 %3").arg(likelihood).arg(impact).arg(count);
    ASSERT_GE(cells.size(), 3);

    const std::unique_ptr<TReportTemplate> report = window.DM.GetReportTemplate();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    report->LoadItems().first()->SaveToStream(pdf);
    const QString printed = pdfText(pdf.data());
    const QString heading = "Risk heat map Likelihood Impact Risks ";
    ASSERT_TRUE(printed.contains(heading)) << printed.toStdString();
    const QString map = printed.mid(printed.indexOf(heading) + heading.size());
    EXPECT_EQ(map.left(map.indexOf(" Printed with")), cells.join(' '));
}

// Report scripts reach the register and the matrix of the engagement, of the asking paper's section and of a section
// named by its identifier; each paper keeps the section objects it was given.
TEST_F(RiskMatrix, ScriptsGetTheEngagementsObjectsAndThoseOfASectionKeptByThePaper)
{
    const qint64 inB1 = addRisk("Named in B.1 twice", 3, 3, {itemID("B11"), itemID("B12")});
    addRisk("Named in B.2", 2, 2, {itemID("B21")});
    IScriptObject* audit = dynamic_cast<IScriptObject*>(&engagement());
    EXPECT_EQ(ScriptObjects().GetObject(audit, "Audit.Risks.RiskRegister").get(),
              dynamic_cast<IScriptObject*>(&engagement().Part<IAuditDataRiskRegister>()));
    EXPECT_EQ(ScriptObjects().GetObject(audit, "Audit.Risks.RiskMatrix").get(),
              dynamic_cast<IScriptObject*>(&engagement().Part<IAuditDataRiskMatrix>()));
    EXPECT_EQ(ScriptObjects().GetObject(audit, "Audit.Risks.RiskRegister.Local"), nullptr) << "only a paper has one";

    IScriptObject* paper = dynamic_cast<IScriptObject*>(&b11());
    const TScriptObjectPtr local = ScriptObjects().GetObject(paper, "Audit.Risks.RiskRegister.Local");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(ScriptObjects().GetObject(paper, "Audit.Risks.RiskRegister.Local"), local);
    auto* sectionRegister = dynamic_cast<TAuditDataRiskRegister*>(local.get());
    ASSERT_NE(sectionRegister, nullptr);
    EXPECT_EQ(sectionRegister->StepID(), sectionID("B.1"));
    const std::unique_ptr<TReportTemplate> report = sectionRegister->GetReportTemplate();
    ASSERT_TRUE(report->DatasetList.contains("Risk register"));
    const DataSet* risks = &report->DatasetList.at("Risk register").GetDataSet();
    ASSERT_EQ(risks->rowCount(), 1) << "a risk named twice in the section is listed once, one named elsewhere not";
    EXPECT_EQ(risks->rows()[0]["RISK_ID"].toInt64(), inB1);

    // The methodology's identifier of section B.
    db.execute("update AS_AUDIT_STEPS set STEP_UID = 4242 where STEP_SHIF = 'B' and AUDIT_ID = :A", {{"A", auditID}});
    const QString uidOfB = "4242";
    const TScriptObjectPtr named = ScriptObjects().GetObject(paper, "Audit.Risks.RiskMatrix.Section", uidOfB);
    auto* sectionMatrix = dynamic_cast<TAuditDataRiskMatrix*>(named.get());
    ASSERT_NE(sectionMatrix, nullptr);
    EXPECT_EQ(sectionMatrix->StepID(), sectionID("B"));
    EXPECT_EQ(ScriptObjects().GetObject(paper, "Audit.Risks.RiskMatrix.Section", uidOfB), named);
    for (const QVariant& nothing : {QVariant("B"), QVariant("0"), QVariant()})
        EXPECT_EQ(ScriptObjects().GetObject(paper, "Audit.Risks.RiskRegister.Section", nothing), nullptr)
            << nothing.toString().toStdString();
}

// The matrix and the register list the papers a risk was identified in alike: a paper that the engagement's activation
// rules leave inactive is greyed and opens no menu, an active one opens its own menu on a right click.
TEST_F(RiskMatrix, ThePapersARiskWasIdentifiedInOpenTheirMenusAndAnInactiveOneIsGreyedInTheMatrixAndTheRegister)
{
    RegisterEngagementMenus();
    const qint64 b11 = itemID("B11"), b12 = itemID("B12");
    const qint64 risk = addRisk("Named in two papers", 3, 3, {b11, b12});
    // B12 waits for tested work on the first line, which has none.
    db.execute("insert into AS_AUDIT_ACTIVATOR_OBJECTS (AUDIT_ID, OBJECT_ID, OBJECT_TYPE, ACTIVATED_ON_TEST) "
               "values (:A, :P, 2, 1)",
               {{"A", auditID}, {"P", b12}});
    db.execute("insert into AS_AUDIT_ACTIVATOR_SFPITEMS (AUDIT_ID, OBJECT_ID, OBJECT_TYPE, ITEM_ID, IS_MATERIAL) "
               "values (:A, :P, 2, :L, 1)",
               {{"A", auditID}, {"P", b12}, {"L", line1}});
    // The paper's menu, not the list's own commands.
    const auto menuOpens = [](GridDriver& papers, int row) {
        papers.rightClick(row);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        const bool shown = menu && std::ranges::any_of(menu->actions(), [](const QAction* entry) {
                               return entry->objectName() == "miItemEdit";
                           });
        if (menu)
            menu->close();
        UiDriver::settle();
        return shown;
    };
    const auto look = [&](QWidget& window, DataSet& identifiedIn) {
        GridDriver papers(window, "dgIdentifiedIn");
        ASSERT_TRUE(identifiedIn.locate("ITEM_ID", b12));
        ASSERT_EQ(identifiedIn["ACT_IS_ACTIVE"].toInt(), 0) << "the rule leaves B12 inactive";
        ASSERT_EQ(papers.rows({"ITEM_SHIF"}), (QStringList{"B11", "B12"}));
        EXPECT_FALSE(papers.style(0, "ITEM_NAME").greyed);
        EXPECT_TRUE(papers.style(1, "ITEM_NAME").greyed);
        EXPECT_TRUE(menuOpens(papers, 0)) << "B11's own menu";
        EXPECT_FALSE(menuOpens(papers, 1)) << "none while the rules leave B12 inactive";
    };
    {
        SCOPED_TRACE("matrix");
        TInstance<TAuditDataRiskMatrixForm> window(matrix());
        ui.show(window);
        ASSERT_TRUE(window.DM.mtRisks.locate("RISK_ID", risk));
        look(window, window.DM.mtIdentifiedIn);
    }
    {
        SCOPED_TRACE("register");
        TInstance<TAuditDataRiskRegisterForm> window(
            static_cast<TAuditDataRiskRegister&>(engagement().Part<IAuditDataRiskRegister>()));
        ui.show(window);
        ASSERT_TRUE(window.DM.qryRiskRegister.locate("RISK_ID", risk));
        look(window, window.DM.qryIdentifiedIn);
    }
}

// A control activity's row opens onto that activity's own tests, each a paper whose own menu opens on it, and a paper
// the risk was identified in opens onto its description where it has one. Anna works on the server as a member.
TEST_F(RiskMatrix, AnActivityOpensOntoItsOwnTestsAndAPaperOntoItsDescription)
{
    RegisterEngagementMenus();
    const qint64 b11 = itemID("B11"), b12 = itemID("B12");
    // Long enough to wrap in the tests' list of an activity's panel.
    const QString description = "Count the stock at the year end, beside the client's own count, and obtain evidence "
                                "that the stock is complete, exists and is cut off at the year end.";
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_DESC = :D where ITEM_ID = :I and AUDIT_ID = :A",
               {{"D", description}, {"I", b11}, {"A", auditID}});
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_DESC = null where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", b12}, {"A", auditID}});
    const qint64 risk = addRisk("Stock overstated", 3, 4, {b11, b12});
    const qint64 payroll =
        db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Payroll approved')", {{"A", auditID}})
            .toInt64();
    // Stock counts are tested in B11, the payroll in B12.
    for (const auto& [activity, paper] : {std::pair{control, b11}, {payroll, b12}}) {
        db.execute("insert into AD_RISK_CONTROL_ACTIONS (RISK_ID, ACTION_ID, AUDIT_ID) values (:R, :C, :A)",
                   {{"R", risk}, {"C", activity}, {"A", auditID}});
        db.execute("insert into AD_CA_CONTROL_TESTS (ACTION_ID, ITEM_ID, AUDIT_ID) values (:C, :I, :A)",
                   {{"C", activity}, {"I", paper}, {"A", auditID}});
    }

    TInstance<TAuditDataRiskMatrixForm> window(matrix());
    // As the program lays it out at 1366×768, below its ribbon: the details leave a panel of about 120 px.
    window.resize(1366, 590);
    ui.show(window);
    ASSERT_TRUE(window.DM.mtRisks.locate("RISK_ID", risk));
    UiDriver::settle();

    GridDriver papers(window, "dgIdentifiedIn");
    ASSERT_EQ(papers.rows({"ITEM_SHIF"}), (QStringList{"B11", "B12"}));
    EXPECT_TRUE(papers->model().rows()[0].expandable);
    EXPECT_FALSE(papers->model().rows()[1].expandable) << "B12 has no description, and no panel";
    papers.clickExpander(0);
    QWidget* shown = papers->detailPanel(papers->dataSet()->row(papers->model().rows()[0].id));
    ASSERT_TRUE(shown) << "B11's description";
    auto* text = shown->findChild<QPlainTextEdit*>("detailText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toPlainText(), description);
    EXPECT_TRUE(text->isReadOnly());

    GridDriver activities(window, "dgControlActions");
    ASSERT_EQ(activities.rows({"ACTION_NAME"}), (QStringList{"Payroll approved", "Stock counts reconciled"}));
    const auto testsOf = [&](int row) -> DataGrid* {
        const Row activity = activities->dataSet()->row(activities->model().rows()[row].id);
        QWidget* panel = activities->detailPanel(activity);
        auto* frame = panel ? panel->findChild<TAuditDataStepItemsFrameTemplate*>("fraControlTests") : nullptr;
        return frame ? &frame->dgDocuments : nullptr;
    };
    activities.clickExpander(1);
    const QPointer<DataGrid> stock = testsOf(1);
    ASSERT_TRUE(stock) << "the stock counts' tests";
    EXPECT_EQ(GridDriver(*stock).rows({"ITEM_SHIF"}), QStringList{"B11"});
    EXPECT_FALSE(testsOf(0)) << "the payroll's row is still closed";
    // A test's row takes the lines its description needs in the panel's room.
    GridDriver stockTests(*stock);
    EXPECT_TRUE(stockTests.showsWhole(0, "ITEM_DESC"))
        << "B11's description, in a tests list of " << stock->height() << " px";

    // Keys only: Tab goes from the activity into its tests, Escape comes back onto the activity.
    activities.select("ACTION_NAME", "Stock counts reconciled");
    activities->view().setFocus();
    UiDriver::settle();
    QTest::keyClick(&activities->view(), Qt::Key_Tab);
    UiDriver::settle();
    EXPECT_EQ(QApplication::focusWidget(), &stock->view()) << "Tab from the activity into its tests";
    if (QApplication::focusWidget()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        UiDriver::settle();
    }
    EXPECT_EQ(QApplication::focusWidget(), &activities->view()) << "Escape back onto the activity";
    EXPECT_EQ(activities.cell(activities->currentRow(), "ACTION_NAME"), "Stock counts reconciled");

    // Room for both activities' panels from here on.
    window.resize(1330, 740);
    UiDriver::settle();
    activities.select("ACTION_NAME", "Payroll approved");
    activities->view().setFocus();
    QTest::keyClick(&activities->view(), Qt::Key_Plus);
    UiDriver::settle();
    DataGrid* pay = testsOf(0);
    ASSERT_TRUE(pay) << "the payroll's tests";
    EXPECT_EQ(GridDriver(*pay).rows({"ITEM_SHIF"}), QStringList{"B12"});
    ASSERT_TRUE(stock) << "the stock counts' panel stays open";
    EXPECT_EQ(testsOf(1), stock.data());
    EXPECT_EQ(GridDriver(*stock).rows({"ITEM_SHIF"}), QStringList{"B11"})
        << "each panel keeps its own activity's tests";

    // A test's own menu, as in any list of papers.
    stockTests.rightClick(0);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "B11's menu";
    EXPECT_TRUE(
        std::ranges::any_of(menu->actions(), [](const QAction* entry) { return entry->objectName() == "miItemEdit"; }));
    menu->close();
    UiDriver::settle();

    // Another risk reads other activities: no panel stays open under them.
    const qint64 other = addRisk("Payroll inflated", 2, 2);
    db.execute("insert into AD_RISK_CONTROL_ACTIONS (RISK_ID, ACTION_ID, AUDIT_ID) values (:R, :C, :A)",
               {{"R", other}, {"C", control}, {"A", auditID}});
    ui.trigger(window, "acRefresh");
    ASSERT_TRUE(window.DM.mtRisks.locate("RISK_ID", other));
    UiDriver::settle();
    EXPECT_EQ(activities.rows({"ACTION_NAME"}), QStringList{"Stock counts reconciled"});
    EXPECT_FALSE(testsOf(0));
}

// A profile kept while the tests stood beside the activities, in a splitter of their own, still opens the window with
// the height its user gave the details; the old splitter's entry is passed over.
TEST_F(RiskMatrix, AnOlderProfileKeepsTheDetailsHeight)
{
    const qint64 risk = addRisk("Stock overstated", 3, 4);
    db.execute("insert into AD_RISK_CONTROL_ACTIONS (RISK_ID, ACTION_ID, AUDIT_ID) values (:R, :C, :A)",
               {{"R", risk}, {"C", control}, {"A", auditID}});
    QList<int> chosen;
    {
        TInstance<TAuditDataRiskMatrixForm> window(matrix());
        window.resize(1330, 740);
        ui.show(window);
        QSplitter& whole = splitterAround(window.dgRisks);
        whole.setSizes({whole.height() - 250, 250});
        UiDriver::settle();
        chosen = whole.sizes();
        window.close();
        UiDriver::settle();
    }
    StoredLayout stored("TAuditDataRiskMatrixForm");
    QStringList& entries = stored.entries;
    ASSERT_EQ(entries.filter(QRegularExpression("^Splitter:dgRisks=")).size(), 1) << entries.join(';').toStdString();
    QSplitter old(Qt::Horizontal);
    old.addWidget(new QWidget);
    old.addWidget(new QWidget);
    old.setSizes({600, 400});
    entries << "Splitter:dgControlActions=" + QString::fromLatin1(old.saveState().toHex());
    stored.save();

    TInstance<TAuditDataRiskMatrixForm> window(matrix());
    window.resize(1330, 740);
    ui.show(window);
    UiDriver::settle();
    EXPECT_EQ(splitterAround(window.dgRisks).sizes(), chosen);
    ASSERT_TRUE(window.DM.mtRisks.locate("RISK_ID", risk));
    UiDriver::settle();
    GridDriver activities(window, "dgControlActions");
    ASSERT_FALSE(activities.rows().isEmpty());
    activities.clickExpander(0);
    EXPECT_TRUE(activities->detailPanel(activities->dataSet()->row(activities->model().rows()[0].id)));
}

} // namespace
} // namespace quenley::test
