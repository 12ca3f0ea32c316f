#include "engagement/common/audit_data_common_dm.h"
#include "engagement/files/item_edit_form.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/theme/theme.h"
#include "risk/container/risks.h"
#include "risk/controls/control_actions.h"
#include "risk/register/identified_risks_frame.h"
#include "risk/register/register_fixture.h"
#include "risk/register/risk_edit_form.h"
#include "risk/register/risk_register.h"
#include "services/reports/reports_module.h"
#include "support/grid/grid_driver.h"
#include "support/report/printed_pdf.h"

#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

/// The colours inside the unticked check boxes of a grid's column, as drawn.
QSet<QString> untickedBoxes(DataGrid& grid, const QString& column)
{
    UiDriver::settle();
    const GridGeometry& places = grid.view().places();
    const int index = grid.columns().visibleIndexOf(&grid.column(column));
    const QImage drawn = grid.view().viewport()->grab().toImage();
    QSet<QString> colours;
    for (const GridGeometry::Line& line : places.lines()) {
        const GridRow& row = grid.model().rows().at(line.row);
        if (row.kind != GridRow::Kind::Record || grid.dataSet()->value(row.id, column).toBool())
            continue;
        const QRect cell = places.cellRect(line.row, index);
        const QRect box = places.parts(row, index, grid.model().style(row, grid.column(column)), cell).checkBox;
        colours << drawn.pixelColor(box.center()).name();
    }
    return colours;
}

/// Anna, with full access to the whole engagement, names the risks identified in B11 on the server.
class IdentifiedRisks : public RegisterFixture
{
protected:
    IdentifiedRisks()
    {
        for (const auto& [id, code, name] : {std::tuple{990001, "E", "Existence"}, {990002, "V", "Valuation"}})
            db.execute("insert into AS_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME) "
                       "values (:A, :S, :C, :N)",
                       {{"A", auditID}, {"S", id}, {"C", code}, {"N", name}});
        services.restart("ANNA");
    }

    TAuditDataItemIdentifiedRisks& risksOf(TAuditDataItem& item)
    {
        return static_cast<TAuditDataItemIdentifiedRisks&>(item.Part<IAuditDataItemIdentifiedRisks>());
    }

    QStringList identifiedIn(qint64 paper)
    {
        return db.rows("select R.RISK_NAME from AD_DOCUMENT_RISK_IDENTIFIED L join AUDIT_RISK_REGISTER R "
                       "on R.RISK_ID = L.RISK_ID where L.ITEM_ID = :I and L.AUDIT_ID = :A order by 1",
                       {{"I", paper}, {"A", auditID}});
    }
};

TEST_F(IdentifiedRisks, ThePapersScoresAreTheRoundedDownAverageAndTheHighestOfItsOwnRisks)
{
    const qint64 b12 = itemID("B12"), b21 = itemID("B21"), c1 = itemID("C1");
    addRisk("Cut-off", 2, 2, {b12});
    addRisk("Valuation", 2, 3, {b12});
    addRisk("Fraud", 3, 3, {b12, b21});
    // 4 and 5 average 4: the database averages whole numbers as a whole number.
    addRisk("Completeness", 2, 2, {c1});
    addRisk("Accuracy", 1, 5, {c1});
    // A risk of the register that no paper names counts for none.
    addRisk("Elsewhere", 5, 5, {});
    const struct
    {
        const char* section;
        const char* paper;
        int average, highest;
    } cases[] = {{"B.1", "B12", 6, 9}, {"B.2", "B21", 9, 9}, {"C", "C1", 4, 5}, {"A", "A2", 0, 0}};
    for (const auto& [section, code, average, highest] : cases) {
        TAuditDataItemIdentifiedRisks& risks = risksOf(paper(section, code));
        EXPECT_EQ(risks.RiskScore(), average) << code;
        EXPECT_EQ(risks.MaxRiskScore(), highest) << code;
    }
}

// Under the list, the current risk's details stand beside the paper's objective, and the matrix with the paper's
// scores to the objective's right; none of them is cut, in the dialog or in the narrower paper's window.
TEST_F(IdentifiedRisks, TheWindowAndThePapersPageShowARisksWholeNameBesideItsScoresAndTheObjectiveBesideTheDetails)
{
    addRisk("Sales of late December are invoiced before the goods leave", 3, 3, {paperID});
    const auto showsWhole = [](QWidget& window, TAuditDataFrameIdentifiedRisks& frame) {
        const std::string title = window.windowTitle().toStdString();
        GridDriver risks(frame.dgRisks);
        EXPECT_TRUE(risks.showsWhole(0, "RISK_NAME")) << title;
        EXPECT_EQ(frame.dgRisks.view().places().maximumScrollX(), 0)
            << "the flags beside the name are cut in " << title;

        const auto place = [&frame](const QWidget& widget) {
            return QRect(widget.mapTo(&frame, QPoint()), widget.size());
        };
        auto* objective = frame.findChild<QPlainTextEdit*>("edObjective");
        ASSERT_NE(objective, nullptr);
        QTabWidget* details = nullptr;
        for (QTabWidget* tabs : frame.findChildren<QTabWidget*>())
            if (tabs->count() == 4 && tabs->tabText(0) == "Description")
                details = tabs;
        ASSERT_NE(details, nullptr);
        const QRect text = place(*objective), tabs = place(*details), matrix = place(frame.fraRiskScoreMatrix),
                    list = place(frame.dgRisks);
        EXPECT_GT(text.top(), list.bottom()) << title;
        EXPECT_GE(text.left(), tabs.right()) << "the objective stands below the details, not beside them, in " << title;
        EXPECT_LT(text.top(), tabs.bottom()) << title;
        EXPECT_GE(matrix.left(), text.right()) << "the matrix stands to the objective's right in " << title;
        EXPECT_LE(matrix.right(), frame.width()) << title;
        EXPECT_GE(text.width(), 150) << "the objective is squeezed in " << title;
        EXPECT_EQ(frame.fraRiskScoreMatrix.width(), 180) << title;
        auto* bar = details->tabBar();
        EXPECT_LE(bar->sizeHint().width(), details->width()) << "the details' tabs hide behind arrows in " << title;
    };
    {
        TInstance<TAuditDataRiskItemIdentifiedEdit> window(risksOf(b11()));
        ui.show(window);
        showsWhole(window, window.fraIdentifiedRisks);
    }
    // The paper's window is narrower, the name has less room beside the ten columns, and it takes a second line.
    TInstance<TTemplateItemEditForm> paper(b11(), false);
    ui.show(paper);
    IAuditDataItemPage* page = paper.Page("fraIdentifiedRisks");
    ASSERT_NE(page, nullptr);
    paper.Pages().setCurrentWidget(&page->Widget());
    UiDriver::settle();
    showsWhole(paper, UiDriver::find<TAuditDataFrameIdentifiedRisks>(paper));
}

// The dialog prints the paper's risks under the engagement's heading, as they are stored now, and stays on the risk
// the user chose, its cell marked on the matrix.
TEST_F(IdentifiedRisks, PrintShowsThePapersRisksUnderTheEngagementsHeadingAndKeepsTheRiskChosen)
{
    RegisterReports();
    RegisterEngagementCommonData();
    addRisk("Cut-off", 2, 2, {paperID});
    addRisk("Valuation", 3, 4, {paperID});
    addRisk("Existence", 5, 5, {paperID});
    addRisk("Elsewhere", 1, 1, {itemID("C1")});
    TInstance<TAuditDataRiskItemIdentifiedEdit> window(risksOf(b11()));
    ui.show(window);
    DataSet& risks = risksOf(b11()).DM().qryIdentifiedRisks;
    ASSERT_TRUE(risks.locate("RISK_NAME", "Valuation"));
    db.execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Valuation of stock' where RISK_NAME = 'Valuation'");

    const QTemporaryDir folder;
    const std::string printed = PrintedToPdf(ui, window, "acPrint", folder.filePath("risks.pdf")).toStdString();
    EXPECT_THAT(printed, testing::HasSubstr("Audit engagement: Annual audit"));
    EXPECT_THAT(printed, testing::HasSubstr("Cut-off"));
    EXPECT_THAT(printed, testing::HasSubstr("Valuation of stock"));
    EXPECT_THAT(printed, testing::Not(testing::HasSubstr("Elsewhere")));
    EXPECT_EQ(risks["RISK_NAME"].toString(), "Valuation of stock");
    EXPECT_EQ(window.fraIdentifiedRisks.fraRiskScoreMatrix.SelectedCell(), QPoint(4, 3));
}

TEST_F(IdentifiedRisks, ARiskAddedInAPaperIsTheRegistersAndDeletingItTakesItFromEveryPaper)
{
    const qint64 c1 = itemID("C1");
    const qint64 elsewhere = addRisk("Inventory obsolete", 3, 3, {paperID, c1});
    TInstance<TAuditDataRiskItemIdentifiedEdit> window(risksOf(b11()));
    ui.show(window);
    TAuditDataFrameIdentifiedRisks& frame = window.fraIdentifiedRisks;
    TAuditDataRiskItemIdentifiedDM& dm = risksOf(b11()).DM();
    ASSERT_EQ(dm.qryIdentifiedRisks.rowCount(), 1);
    EXPECT_EQ(frame.fraRiskScoreMatrix.SelectedCell(), QPoint(3, 3));

    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add risk");
        EXPECT_EQ(untickedBoxes(dialog.dgAssertions, "ASSERTION_SELECTED"),
                  QSet<QString>{themeColor(Tone::Surface).name()})
            << "boxes to tick";
        dialog.mtRisk.set("RISK_NAME", "Revenue recognised early");
        dialog.mtRisk.set("RISK_CODE", "R-7");
        dialog.mtRisk.set("RISK_LIKELIHOOD", 5);
        dialog.mtRisk.set("RISK_IMPACT", 2);
        dialog.mtRisk.set("RISK_LIKELIHOOD_CAI", 3);
        dialog.mtRisk.set("RISK_IMPACT_CAI", 2);
        dialog.mtRisk.set("RESIDUAL_RISK_LIKELIHOOD", 1);
        dialog.mtRisk.set("RESIDUAL_RISK_IMPACT", 2);
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(frame, "acAddRisk");
    ui.verify();
    // Stored with every field, in the register and identified in B11 in one call; the frame moves to it.
    EXPECT_EQ(db.rows("select RISK_CODE, RISK_SCORE, RISK_SCORE_CAI, RESIDUAL_RISK_SCORE, IS_SIGNIFICANT "
                      "from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_NAME = 'Revenue recognised early'",
                      {{"A", auditID}}),
              QStringList{"R-7|10|6|2|1"});
    EXPECT_EQ(identifiedIn(paperID), (QStringList{"Inventory obsolete", "Revenue recognised early"}));
    EXPECT_EQ(dm.qryIdentifiedRisks["RISK_NAME"].toString(), "Revenue recognised early");
    EXPECT_EQ(frame.fraRiskScoreMatrix.SelectedCell(), QPoint(2, 5));
    EXPECT_EQ(dm.qryRiskScores["RISK_SCORE"].toInt(), 9);
    EXPECT_EQ(dm.qryRiskScores["MAX_RISK_SCORE"].toInt(), 10);
    ui.screenshot(window, "identified-risks");

    // Both deleted: from the register, and so from C1 too.
    frame.dgRisks.selectRows(dm.qryIdentifiedRisks.rows());
    ui.expectMessage("Delete 2 selected risks?", "Yes");
    ui.trigger(frame, "acDeleteRisk");
    EXPECT_TRUE(identifiedIn(paperID).isEmpty());
    EXPECT_TRUE(identifiedIn(c1).isEmpty());
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", elsewhere}}).toInt(), 0);
    EXPECT_TRUE(dm.qryIdentifiedRisks.isEmpty());
}

TEST_F(IdentifiedRisks, ACompletedEngagementHidesTheChangesAndAPaperReadOnlyDisablesThem)
{
    addRisk("Going concern", 4, 4, {paperID});
    {
        TInstance<TAuditDataRiskItemIdentifiedEdit> window(risksOf(b11()));
        window.fraIdentifiedRisks.SetReadOnly(true);
        ui.show(window);
        for (const char* command : {"acAddRisk", "acEditRisk", "acDeleteRisk"}) {
            EXPECT_TRUE(ui.action(window.fraIdentifiedRisks, command).isVisible()) << command;
            EXPECT_FALSE(ui.action(window.fraIdentifiedRisks, command).isEnabled()) << command;
        }
        EXPECT_TRUE(ui.action(window.fraIdentifiedRisks, "acRiskDetails").isEnabled());
    }
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    services.restart("ANNA");
    TInstance<TAuditDataRiskItemIdentifiedEdit> window(risksOf(b11()));
    ui.show(window);
    for (const char* command : {"acAddRisk", "acEditRisk", "acDeleteRisk"})
        EXPECT_FALSE(ui.action(window.fraIdentifiedRisks, command).isVisible()) << command;
    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Risk details");
        EXPECT_EQ(dialog.mtRisk["RISK_NAME"].toString(), "Going concern");
        EXPECT_EQ(dialog.DMDocuments.RiskID(), dialog.RiskID()) << "its working papers are listed";
        // The assertions cannot be ticked here: their boxes are drawn as the form's locked ones, not as ones to tick.
        EXPECT_EQ(untickedBoxes(dialog.dgAssertions, "ASSERTION_SELECTED"),
                  QSet<QString>{themeColor(Tone::Header).name()});
        ui.trigger(dialog, "acClose");
    });
    ui.trigger(window.fraIdentifiedRisks, "acRiskDetails");
    ui.verify();
}

// The register and a paper's risks take "Work on engagements" at write, whatever the access: Cara, at read with full
// access to the whole engagement, is offered no change, where she was offered Add and refused on saving.
TEST_F(IdentifiedRisks, AMemberWhoWorksOnEngagementsAtReadIsOfferedNoChangeOfARisk)
{
    addRisk("Going concern", 4, 4, {paperID});
    addReaderWithFullAccess("CARA");
    for (const auto& [login, offered] : {std::pair{"CARA", false}, {"ANNA", true}}) {
        services.restart(login);
        TInstance<TAuditDataRiskItemIdentifiedEdit> window(risksOf(b11()));
        ui.show(window);
        for (const char* command : {"acAddRisk", "acEditRisk", "acDeleteRisk"})
            EXPECT_EQ(ui.action(window.fraIdentifiedRisks, command).isEnabled(), offered) << login << " " << command;
        EXPECT_TRUE(ui.action(window.fraIdentifiedRisks, "acRiskDetails").isEnabled()) << login;
    }
}

/// Two members on one risk: what a colleague stored while the editor stood open is kept by its save where the editor
/// left that field as it read it; a field both changed takes the later save's value.
TEST_F(IdentifiedRisks, TheEditorsSaveKeepsWhatAColleagueChangedMeanwhileInTheFieldsItLeft)
{
    const QStringList columns{"RISK_CODE",
                              "RISK_NAME",
                              "RISK_DESCRIPTION",
                              "RISK_LIKELIHOOD",
                              "RISK_IMPACT",
                              "RISK_LIKELIHOOD_CAI",
                              "RISK_IMPACT_CAI",
                              "RESIDUAL_RISK_LIKELIHOOD",
                              "RESIDUAL_RISK_IMPACT",
                              "IS_SIGNIFICANT",
                              "IS_FRAUD_RISK",
                              "AFFECT_STATEMENTS",
                              "AFFECT_MATERIALITY",
                              "RISK_CATEGORY",
                              "RISK_TYPE"};
    struct Case
    {
        const char* what;
        /// BEN's column and value, saved while ANNA's editor is open; ANNA's field and value, set there.
        const char* his;
        Value hisValue;
        const char* hers;
        Value herValue;
        /// "his|hers" as stored after ANNA's save.
        const char* stored;
    };
    const Case cases[] = {
        {"a text", "RISK_DESCRIPTION", "Counts at year end only.", "RISK_NAME", "Stock miscounted",
         "Counts at year end only.|Stock miscounted"},
        {"a rating", "RISK_IMPACT", 5, "RISK_NAME", "Stock overstated", "5|Stock overstated"},
        {"a mark", "IS_FRAUD_RISK", 1, "RISK_CODE", "R-2", "1|R-2"},
        {"the same field", "RISK_NAME", "Ben's risk", "RISK_NAME", "Anna's risk", "Anna's risk|Anna's risk"},
    };
    const qint64 risk = addRisk("Inventory", 2, 2, {paperID});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        db.execute("update AUDIT_RISK_REGISTER set RISK_CODE = null, RISK_NAME = 'Inventory', RISK_DESCRIPTION = null, "
                   "RISK_IMPACT = 2, IS_FRAUD_RISK = 0 where RISK_ID = :R",
                   {{"R", risk}});
        TInstance<TAuditDataRiskItemIdentifiedEdit> window(risksOf(b11()));
        ui.show(window);
        ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
            // His editor sends the row as it read it and names the one column he changed.
            Connection colleague(db.options("BEN"));
            Transaction saving(colleague);
            const std::optional<Record> read = saving.row(
                SqlText::dynamic("select " + columns.join(", ") + " from VIEW_USER_RISK_REGISTER where RISK_ID = :R"),
                {{"R", risk}});
            ASSERT_TRUE(read);
            Params his{{"R", risk}, {"A", auditID}, {"CHANGED", QString(",%1,").arg(test.his)}};
            for (const QString& column : columns)
                his.set(column, column == test.his ? test.hisValue : (*read)[column]);
            saving.execute(SqlText::dynamic("execute procedure UPDATE_AUDIT_RISK_REGISTER(:R, :A, :" +
                                            columns.join(", :") + ", :CHANGED)"),
                           his);
            saving.commit();
            dialog.mtRisk.set(test.hers, test.herValue);
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(window.fraIdentifiedRisks, "acEditRisk");
        ui.verify();
        EXPECT_EQ(db.rows(QString("select %1, %2 from AUDIT_RISK_REGISTER where RISK_ID = :R").arg(test.his, test.hers),
                          {{"R", risk}}),
                  QStringList{test.stored});
        EXPECT_EQ(db.scalar("select RISK_LIKELIHOOD from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", risk}}), 2)
            << "a rating neither changed";
    }
}

// A risk opened for editing and closed as it was asks nothing; one with a new name asks whether to apply the updates,
// and No keeps the stored name.
TEST_F(IdentifiedRisks, ARiskLeftAsItWasClosesUnaskedAndAChangedOneAsks)
{
    const qint64 risk = addRisk("Inventory", 2, 2, {paperID});
    TInstance<TAuditDataRiskItemIdentifiedEdit> window(risksOf(b11()));
    ui.show(window);
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed" : "untouched");
        ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
            if (renamed) {
                ui.type(dialog, "RISK_NAME", "Stock miscounted");
                ui.expectMessage("Apply updates?", "No");
            }
            dialog.close();
            EXPECT_FALSE(dialog.isVisible());
        });
        ui.trigger(window.fraIdentifiedRisks, "acEditRisk");
        ui.verify();
    }
    EXPECT_EQ(db.scalar("select RISK_NAME from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", risk}}), "Inventory");
}

// Risks and control activities are named in the papers of every kind of engagement; findings, adjustments and
// tickmarks belong to audits only.
TEST_F(IdentifiedRisks, AProjectsPaperWindowKeepsItsRisksAndControlActivities)
{
    RegisterControlActions();
    db.execute("update AUDIT_AUDITS set ENGAGEMENT_TYPE = :K where AUDIT_ID = :A",
               {{"K", int(ekProject)}, {"A", auditID}});
    engagement().Unload();
    TInstance<TTemplateItemEditForm> paper(b11(), false);
    ui.show(paper);
    EXPECT_TRUE(paper.PageShown("fraIdentifiedRisks"));
    EXPECT_TRUE(paper.PageShown("fraIdentifiedCAs"));
    EXPECT_TRUE(paper.PageShown("fraIFiles"));
}

} // namespace
} // namespace quenley::test
