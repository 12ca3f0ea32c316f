/*
 * Drives the risk register through its windows and dialogs on a sample engagement and checks the
 * result both in what the windows show and in what the tables hold. The fixture opens the
 * engagement and remembers the highest risk key at that moment, so that a test can tell its own
 * risks from the sample's. A test registers the callback for a dialog, message or error first and
 * then triggers the command that brings it up. Several tests write to the database with SQL while
 * a window or dialog is open, to stand for a colleague at work. The printing and archive tests
 * read the resulting PDF back as text through an external tool.
 */
#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "engagement/model/archive_settings.h"
#include "engagement/tickmarks/step_items_frame.h"
#include "engagement/views/items_frame.h"
#include "methodology/model/item_kinds.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/report/preview/preview_window.h"
#include "platform/widgets/layout/layout_view.h"
#include "risk/register/identified_risks_frame.h"
#include "risk/register/link_row_orders.h"
#include "risk/register/risk_edit_form.h"
#include "risk/register/risk_matrix_form.h"
#include "risk/register/risk_register.h"
#include "risk/register/risk_register_form.h"
#include "services/reports/choose_report_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"
#include "ui/resources/audit_resources.h"

#include <QAbstractButton>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

#include <array>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

// Gives the text of a PDF with each run of white space turned into one space, so that the cells of
// a table row can be matched as plain words. If the tool yields nothing, the text is empty and the
// callers' HasSubstr checks fail.
QString pdfText(const QString& pdf)
{
    QProcess reader;
    // With -layout the cells of a table row stay on one line, in their order on the page; the
    // closing "-" sends the text to standard output instead of a file.
    reader.start("pdftotext", {"-layout", pdf, "-"});
    reader.waitForFinished(60'000);
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

class RiskRegisterJourney : public testing::Test
{
protected:
    // The members are initialised before this body runs, so the sample firm is already written
    // when its engagement is opened by name.
    RiskRegisterJourney()
    {
        OpenEngagement(app, "Calder Mills Ltd");
        // Tests tick rows of the dialog's list by position and compare the stored links with this
        // list by index, so this order has to be the one in which the dialog lists its assertions.
        assertions = db.rows("select ASSERTION_ID from AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A "
                             "order by ASSERTION_CODE, ASSERTION_NAME",
                             {{"A", firm.engagement}});
        // The first line by number, because fill() ticks the first row of the dialog's list of
        // lines and the tests then expect a link to this key.
        line = db.scalar("select first 1 ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A order by ITEM_NO",
                         {{"A", firm.engagement}})
                   .toInt64();
        // The sample engagement starts with risks of its methodology; these tests look at their own.
        before = db.scalar("select coalesce(max(RISK_ID), 0) from AUDIT_RISK_REGISTER").toInt64();
    }

    // Tests that write risks with SQL do so before they call this, so that the register finds them
    // when it opens.
    TAuditDataRiskRegisterForm& reg() { return app.open<TAuditDataRiskRegisterForm>("acAuditRiskRegister"); }

    /// Opens the details of the focused risk and looks at them in `look`, which closes the dialog.
    void inDetails(TAuditDataRiskRegisterForm& window, const std::function<void(TAuditDataRiskEditForm&)>& look)
    {
        // The callback has to be registered before the command is triggered, as the dialog comes
        // up while the command runs; verify() then checks that what was expected took place.
        ui.expectDialog<TAuditDataRiskEditForm>(look);
        ui.trigger(window, "acDetails");
        ui.verify();
    }

    /// Whether the dialog's box shows the risk as significant.
    static bool significant(TAuditDataRiskEditForm& dialog)
    {
        // A widget that is no button reads as not significant. The first test expects both answers
        // from the same box, so a box that could not be read would be noticed there.
        auto* box = qobject_cast<QAbstractButton*>(&UiDriver::find(dialog, "IS_SIGNIFICANT"));
        return box && box->isChecked();
    }

    /// Fills the dialog as a user would: the name, both ratings, and ticks in the lists.
    static void fill(TAuditDataRiskEditForm& dialog, const QString& name, int likelihood, int impact,
                     const std::vector<int>& assertionRows, bool firstLine)
    {
        // Writes to the dialog's data sets and leaves IS_SIGNIFICANT alone, so that a test can see
        // which significance the dialog derives by itself. The last two parameters choose links:
        // {0, 2} with true ticks the first and third assertion and the first line of the statement
        // of financial position.
        dialog.mtRisk.set("RISK_NAME", name);
        dialog.mtRisk.set("RISK_LIKELIHOOD", likelihood);
        dialog.mtRisk.set("RISK_IMPACT", impact);
        for (int row : assertionRows) {
            // set() writes to the current row, so the position has to be moved before each tick.
            dialog.mtAssertions.setPosition(row);
            dialog.mtAssertions.set("ASSERTION_SELECTED", 1);
        }
        if (firstLine) {
            // Matches `line`, which the constructor reads as the engagement's first line by
            // number.
            dialog.mtSFPItems.first();
            dialog.mtSFPItems.set("ITEM_SELECTED", 1);
        }
    }

    /// A control activity of the engagement, as another client adds it.
    qint64 addControl(const char* name)
    {
        // The value the procedure returns is the key of the new activity, which tests put in
        // ACTION_ID of the dialog's list.
        return db
            .scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, :N)", {{"A", firm.engagement}, {"N", name}})
            .toInt64();
    }

    QStringList risks()
    {
        // Reads the table and not the window, so it shows what was really stored. Each row is its
        // fields joined by "|": "Stock miscounted|4|3|12|1" is likelihood 4, impact 3, score 12
        // and significant. Risks up to `before` belong to the sample and are left out.
        return db.rows("select RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, RISK_SCORE, IS_SIGNIFICANT "
                       "from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_ID > :B order by RISK_NAME",
                       {{"A", firm.engagement}, {"B", before}});
    }

    QStringList links(qint64 risk)
    {
        // The letter in front tells the two kinds of link apart and sorts assertions before lines.
        // Within a kind the order is by key, while `assertions` is ordered by code, so an expected
        // list that names assertions[0] before assertions[2] counts on the keys rising in the same
        // order.
        return db.rows("select 'A', ASSERTION_ID from AD_RISK_ASSERTS where RISK_ID = :R union all "
                       "select 'L', ACCOUNTITEM_ID from AD_RISK_SFPITEMS where RISK_ID = :R order by 1, 2",
                       {{"R", risk}});
    }

    // Members are initialised in the order they stand here. The application comes first, since
    // `ui` and `db` are references into it and the sample firm is written through its database
    // connection.
    TestApp app;
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    // Written once for each test, as GoogleTest builds a new fixture object for every test; a test
    // may therefore delete or change sample rows freely.
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel);
    QStringList assertions;
    qint64 line = -1;
    // Stays 0 when the register is empty, because of the coalesce in the constructor; then every
    // risk counts as the test's own.
    qint64 before = 0;
};

// Takes one risk through adding, editing, a cancelled edit and deletion. Each step starts from
// what the one before stored, so the steps cannot be reordered or taken out singly.
TEST_F(RiskRegisterJourney, ARiskAddedWithItsRatingsAndLinksShowsItsScoreLevelAndSignificance)
{
    // Assertions 0, 1 and 2 are indexed below; with fewer the test has to stop here instead of
    // reading past the end of the list.
    ASSERT_GE(assertions.size(), 3);
    auto& window = reg();
    qint64 risk = -1;
    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        // Untouched, the box shows the significance that the level gives as the ratings are chosen.
        dialog.mtRisk.set("RISK_LIKELIHOOD", 1);
        // The lowest rating, score 1, has to show the box empty first. Only then does the tick
        // after 4 and 3 prove that the box follows the level and was not ticked from the start.
        dialog.mtRisk.set("RISK_IMPACT", 1);
        EXPECT_FALSE(significant(dialog));
        fill(dialog, "Stock miscounted", 4, 3, {0, 2}, true);
        // The score is likelihood times impact, 4 x 3 = 12, and is worked out in the dialog before
        // anything is saved.
        EXPECT_EQ(dialog.mtRisk["RISK_SCORE"].toInt(), 12);
        EXPECT_EQ(dialog.mtRisk["RISK_SCORE_LEVEL"].toString(), "High");
        EXPECT_TRUE(significant(dialog));
        // Squeezed beside the four check boxes, the two lists cut a category or type to its first letters.
        const int typeName = dialog.fontMetrics().horizontalAdvance("Misappropriation of assets");
        // The text is measured in the dialog's own font, so the comparison holds for whatever font
        // the platform gives.
        for (const char* list : {"RISK_CATEGORY", "RISK_TYPE"})
            EXPECT_GT(UiDriver::find(dialog, list).width(), typeName + 30) << list;
        // The name beside its short code shows a risk as the register words it.
        const int riskName =
            dialog.fontMetrics().horizontalAdvance("Sales of late December are invoiced before the goods leave");
        EXPECT_GT(UiDriver::find(dialog, "RISK_NAME").width(), riskName + 10);
        ui.screenshot(dialog, "risk-edit");
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acAdd");
    ui.verify();

    // Untouched, the significance follows the level; the window moves to the new risk.
    EXPECT_EQ(risks(), QStringList{"Stock miscounted|4|3|12|1"});
    // The key is taken from the register's current row, which works because saving moves the
    // window to the new risk. Later steps need it, also after the risk itself is gone.
    risk = window.DM.qryRiskRegister["RISK_ID"].toInt64();
    EXPECT_EQ(window.DM.qryRiskRegister["RISK_SCORE_LEVEL"].toString(), "High");
    // Rows 0 and 2 were ticked in the dialog, so these two assertions and the first line are the
    // links to expect, and none for row 1.
    EXPECT_EQ(links(risk), (QStringList{"A|" + assertions[0], "A|" + assertions[2], "L|" + QString::number(line)}));
    EXPECT_EQ(window.DM.qryAssertions.rowCount(), 2);
    // The lines are read once their page is shown.
    EXPECT_FALSE(window.DM.qrySFPItems.isOpen());
    // The page is found by its caption among all tab widgets of the window. Turning to it is what
    // makes the register read the lines, as the closed data set just before shows.
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int page = 0; page < tabs->count(); ++page)
            if (tabs->tabText(page) == "Statement of financial position")
                tabs->setCurrentIndex(page);
    EXPECT_EQ(window.DM.qrySFPItems.rowCount(), 1);
    // The point holds impact as x and likelihood as y, the reverse of the order in which the
    // ratings are entered: 4 and 3 become (3, 4).
    EXPECT_EQ(window.frMatrix.SelectedCell(), QPoint(3, 4)) << "The matrix marks impact 3, likelihood 4";
    ui.screenshot(window, "risk-register");
    // Moving to another risk moves the mark to its rating.
    const QStringList other =
        db.rows("select first 1 RISK_ID, RISK_IMPACT, RISK_LIKELIHOOD from AUDIT_RISK_REGISTER where AUDIT_ID = :A "
                "and RISK_ID <> :R and RISK_LIKELIHOOD * RISK_IMPACT not in (0, 12) order by RISK_ID",
                {{"A", firm.engagement}, {"R", risk}});
    // The query leaves out score 0, which marks no cell, and score 12, the new risk's own, so the
    // mark surely has to move to another cell for the next check to hold.
    ASSERT_EQ(other.size(), 1) << "the sample engagement has rated risks of its methodology";
    const QStringList rated = other[0].split('|');
    ASSERT_TRUE(window.DM.qryRiskRegister.locate("RISK_ID", rated[0].toLongLong()));
    // The query selects impact before likelihood, so that its fields go into the point in their
    // order.
    EXPECT_EQ(window.frMatrix.SelectedCell(), QPoint(rated[1].toInt(), rated[2].toInt()));
    // Back to the test's own risk, since acEdit below opens the current one.
    window.DM.qryRiskRegister.locate("RISK_ID", risk);

    // Editing swaps one assertion for another and unmarks the risk: only the changed links are written.
    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        dialog.mtRisk.set("RISK_LIKELIHOOD", 2);
        dialog.mtRisk.set("RISK_IMPACT", 2);
        // Likelihood 2 and impact 2 give score 4, for which a risk added without a flag is stored
        // as not significant. The 1 stored in the end can therefore only be the flag set here,
        // which the lower ratings did not take back.
        dialog.mtRisk.set("IS_SIGNIFICANT", 1);
        // Row 0 loses its tick and row 1 gains one while row 2 is not touched, so the links to
        // expect afterwards are those of assertions 1 and 2 and the same line as before.
        dialog.mtAssertions.setPosition(0);
        dialog.mtAssertions.set("ASSERTION_SELECTED", 0);
        dialog.mtAssertions.setPosition(1);
        dialog.mtAssertions.set("ASSERTION_SELECTED", 1);
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acEdit");
    ui.verify();
    EXPECT_EQ(risks(), QStringList{"Stock miscounted|2|2|4|1"}) << "A flag that the user set stays";
    EXPECT_EQ(links(risk), (QStringList{"A|" + assertions[1], "A|" + assertions[2], "L|" + QString::number(line)}));

    // Cancel keeps nothing.
    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        dialog.mtRisk.set("RISK_NAME", "Changed");
        ui.trigger(dialog, "acCancel");
    });
    ui.trigger(window, "acEdit");
    ui.verify();
    // The same row as after the edit: the name typed before cancelling reached the dialog's data
    // set but not the table.
    EXPECT_EQ(risks(), QStringList{"Stock miscounted|2|2|4|1"});

    // Deleted, its links go with it.
    ui.expectMessage("Delete selected risk?", "Yes");
    ui.trigger(window, "acDelete");
    EXPECT_TRUE(risks().isEmpty());
    // Looked up by the key kept from the start, as the risk can no longer be found by its name.
    // Rows left here would be links to a risk that does not exist.
    EXPECT_TRUE(links(risk).isEmpty());
}

// A risk added from a working paper is the register's: its score, level and significance show in the paper and in
// the register, which names the paper in "Identified in", prints it and writes it into the engagement file.
TEST_F(RiskRegisterJourney, ARiskAddedFromAPaperShowsThereInTheRegisterAndInWhatItPrints)
{
    // Assertion 0 is ticked in the dialog and compared with its key later.
    ASSERT_GE(assertions.size(), 1);
    // A paper's list and the register are one list of risks: the same columns, in the same order, and the user may
    // show or hide any but the key.
    const QStringList listOfRisks{"Code",
                                  "Risk",
                                  "Likelihood",
                                  "Impact",
                                  "Score",
                                  "Risk level",
                                  "Significant",
                                  "Fraud risk",
                                  "Affect statements",
                                  "Affect materiality"};
    // Compares the columns a grid shows with those its user may choose from. As both have to equal
    // the same list, nothing starts hidden and the key is not offered. `where` tells in a failure
    // which of the two grids it was.
    const auto showsTheListOfRisks = [&](DataGrid& grid, const char* where) {
        QStringList offered;
        for (const GridColumn* column : grid.columns().offered())
            offered << column->title();
        EXPECT_EQ(GridDriver(grid).titles(), listOfRisks) << where;
        EXPECT_EQ(offered, listOfRisks) << where;
    };
    TAuditDataFrameItems& papers = FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "C", "C1");
    // The dialogs are nested: the paper's callback registers the callback for the risk's dialog,
    // triggers the command that opens it and verifies it before it looks at the paper's list. The
    // outer verify() further down covers only the paper's own dialog.
    ui.expectDialog<TAuditDataRiskItemIdentifiedEdit>([&](TAuditDataRiskItemIdentifiedEdit& paper) {
        ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
            fill(dialog, "Debtors overstated", 4, 4, {0}, true);
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(paper.fraIdentifiedRisks, "acAddRisk");
        ui.verify();
        // Hides the fixture's risks() inside this callback; after the callback the name means the
        // fixture's method again.
        GridDriver risks(paper.fraIdentifiedRisks.dgRisks);
        showsTheListOfRisks(paper.fraIdentifiedRisks.dgRisks, "in the paper");
        EXPECT_EQ(risks.current("RISK_NAME"), "Debtors overstated");
        // 4 x 4 = 16, which falls into the highest level, while the 12 of the first test is
        // "High".
        EXPECT_EQ(risks.current("RISK_SCORE") + "|" + risks.current("RISK_SCORE_LEVEL"), "16|Very high");
        ui.trigger(paper, "acCloseRisks");
    });
    ui.trigger(papers, "acItemRisks");
    ui.verify();
    // Found by name, since no register window is open yet whose current row could give the key.
    const qint64 risk = db.scalar("select RISK_ID from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_NAME = "
                                  "'Debtors overstated'",
                                  {{"A", firm.engagement}})
                            .toInt64();
    EXPECT_EQ(links(risk), (QStringList{"A|" + assertions[0], "L|" + QString::number(line)}));
    EXPECT_EQ(risks(), QStringList{"Debtors overstated|4|4|16|1"}) << "untouched, a very high risk is significant";

    // The register is opened only now, after the risk was stored from the paper, so it has to find
    // the risk in the database.
    auto& window = reg();
    showsTheListOfRisks(window.dgRiskRegister, "in the register");
    ASSERT_TRUE(window.DM.qryRiskRegister.locate("RISK_ID", risk));
    EXPECT_EQ(window.DM.qryRiskRegister["RISK_SCORE_LEVEL"].toString(), "Very high");
    EXPECT_EQ(window.DM.qryRiskRegister["IS_SIGNIFICANT"].toInt(), 1);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int page = 0; page < tabs->count(); ++page)
            if (tabs->tabText(page) == "Identified in")
                tabs->setCurrentIndex(page);
    // The table holds a type's identifier while the grid shows its name, so the expected name is
    // looked up through the factory and not written into the test.
    const QString kind = StepItemsFactory()
                             .TypeByID(db.scalar("select ITEM_TYPE from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and "
                                                 "ITEM_SHIF = 'C1'",
                                                 {{"A", firm.engagement}})
                                           .toString())
                             .Name();
    EXPECT_THAT(GridDriver(window, "dgIdentifiedIn").rows({"ITEM_SHIF", "ITEM_TYPE"}),
                testing::ElementsAre("C1|" + kind));
    ui.screenshot(window, "risk-register-identified-in");

    // Takes both the printed PDF and the engagement file, and is removed with its content when the
    // test ends.
    const QTemporaryDir folder;
    // Printing passes through two windows, the choice of a report and its preview. The preview's
    // callback is registered inside the chooser's, since the preview opens from there, and each
    // window is closed by its own callback.
    ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
        ui.expectDialog<report::PreviewWindow>([&](report::PreviewWindow& preview) {
            // Has to stand before acSavePdf, which asks for the file name as it runs.
            ui.expectFile(folder.filePath("printed.pdf"));
            ui.trigger(preview, "acSavePdf");
            ui.trigger(preview, "acClose");
        });
        ui.trigger(chooser, "acPreview");
        ui.trigger(chooser, "acClose");
    });
    ui.trigger(window, "acPrint");
    ui.verify();
    EXPECT_THAT(pdfText(folder.filePath("printed.pdf")).toStdString(), testing::HasSubstr("Debtors overstated"));

    TAuditDataArchiveSettings settings;
    // QTemporaryDir gives its path without a closing separator, so one is added.
    settings.SetDestFolder(folder.path() + "/");
    // Writes the engagement file's documents without a window; the register ends up under
    // items/audit below the chosen folder.
    AuditApp->Audits().CurrentAudit()->Part<IAuditDataRisks>().SaveToAuditArchive(settings);
    EXPECT_THAT(pdfText(folder.filePath("items/audit/RiskRegister.pdf")).toStdString(),
                testing::HasSubstr("Debtors overstated"));
}

// Two saves from one dialog. The first is refused at the link of the second assertion, and the
// second, with that tick taken away, has to store the risk from the edits that were kept.
TEST_F(RiskRegisterJourney, ARefusedSaveStoresNothingAndKeepsTheWindowWithItsEdits)
{
    auto& window = reg();
    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        fill(dialog, "Revenue cut-off", 3, 3, {0, 1}, false);
        // The engagement loses an assertion while the dialog is open: its link is refused after the risk was written.
        db.execute("delete from AS_AUDIT_RISK_ASSERTIONS where ASSERTION_ID = :S", {{"S", assertions[1]}});
        // The error is expected before the save is triggered. The dialog's list was read before
        // the deletion, so row 1 still has its tick and its link is attempted.
        ui.expectError("RiskLinkTargetMissing");
        ui.trigger(dialog, "acSave");
        EXPECT_TRUE(dialog.isVisible());
        // The risk's row is written before its links, so an empty result shows that the refusal
        // undid the whole save and not just the failing link.
        EXPECT_TRUE(risks().isEmpty());
        EXPECT_EQ(dialog.mtRisk["RISK_NAME"].toString(), "Revenue cut-off");

        // Nothing but this tick is changed. The name, the ratings and the tick in row 0 are not
        // entered again, so what is stored below proves that the dialog kept them.
        dialog.mtAssertions.setPosition(1);
        dialog.mtAssertions.set("ASSERTION_SELECTED", 0);
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acAdd");
    ui.verify();
    EXPECT_EQ(risks(), QStringList{"Revenue cut-off|3|3|9|1"});
    const qint64 risk = window.DM.qryRiskRegister["RISK_ID"].toInt64();
    EXPECT_EQ(links(risk), QStringList{"A|" + assertions[0]});
}

// A risk that a colleague deleted while its dialog was open is neither saved nor deleted as if it stood: both are told
// that it is gone, and the dialog keeps its edits. They were told that they had saved, and then that another user
// changed it at the same moment, to try again, which could never succeed.
TEST_F(RiskRegisterJourney, ARiskAColleagueDeletedMeanwhileIsNeitherSavedNorDeletedWithoutAWord)
{
    // Covers the two ways a vanished risk can be met: a save from a dialog that was opened before
    // the deletion, and a deletion by a key read before it.
    db.execute("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, null, 'Going concern', null, 3, 3, 0, 0, 0, 0, 0, "
               "0, 0, 0, null, null)",
               {{"A", firm.engagement}});
    auto& window = reg();
    ASSERT_TRUE(window.DM.qryRiskRegister.locate("RISK_NAME", "Going concern"));
    // Read while the row still exists; both the deletion below and the call of DeleteRisks need
    // the key afterwards.
    const qint64 risk = window.DM.qryRiskRegister["RISK_ID"].toInt64();
    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        dialog.mtRisk.set("RISK_NAME", "Going concern doubted");
        // Runs while the dialog is open, so the dialog holds a full record whose row is gone when
        // it is saved.
        db.execute("delete from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", risk}});
        ui.expectError("RowGone");
        ui.trigger(dialog, "acSave");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.mtRisk["RISK_NAME"].toString(), "Going concern doubted");
        // The refused save leaves the dialog open, so the callback has to close it.
        ui.trigger(dialog, "acCancel");
    });
    ui.trigger(window, "acEdit");
    ui.verify();
    EXPECT_TRUE(risks().isEmpty());
    // The cast reaches the class that carries out changes to the register; being a cast to a
    // reference, it throws if the part is of another class.
    auto& owner =
        dynamic_cast<TAuditDataRiskRegister&>(AuditApp->Audits().CurrentAudit()->Part<IAuditDataRiskRegister>());
    // Asks the owner directly with the old key, so the result does not depend on what the window
    // still lists, and no confirmation has to be answered.
    EXPECT_THAT(errorOf([&] { owner.DeleteRisks({risk}); }), testing::HasSubstr("RowGone"));
}

// One that a colleague deleted while the register still showed it is not opened as a new one: the editor took the
// empty record for a new risk's, and its Save added one with what the user typed.
TEST_F(RiskRegisterJourney, ARiskAColleagueDeletedIsNotOpenedForEditingAsANewOne)
{
    db.execute("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, null, 'Going concern', null, 3, 3, 0, 0, 0, 0, 0, "
               "0, 0, 0, null, null)",
               {{"A", firm.engagement}});
    auto& window = reg();
    ASSERT_TRUE(window.DM.qryRiskRegister.locate("RISK_NAME", "Going concern"));
    // The row goes after the register was placed on it, so the window still stands on a risk that
    // the table has lost.
    db.execute("delete from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", window.DM.qryRiskRegister["RISK_ID"]}});
    // A trap for the wrong behaviour: should the editor open all the same, the callback names a
    // risk and saves it, and the check for an empty register at the end fails.
    ui.onOtherDialog([&](QWidget& shown) {
        if (auto* dialog = dynamic_cast<TAuditDataRiskEditForm*>(&shown)) {
            dialog->mtRisk.set("RISK_NAME", "Typed into nobody's risk");
            ui.trigger(*dialog, "acSave");
        }
    });
    ui.expectError("The record has been deleted by another user, or is no longer available to you.");
    ui.trigger(window, "acEdit");
    ui.verify();
    EXPECT_TRUE(risks().isEmpty());
}

// Walks the limits of the rating scale. The refusals come from the assignment to the field itself,
// before any save, so nothing may have been stored in between.
TEST_F(RiskRegisterJourney, RatingsOutsideZeroToFiveAreRefusedWithAClearMessageAndARiskNotYetRatedIsStored)
{
    auto& window = reg();
    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        dialog.mtRisk.set("RISK_NAME", "Unrated");
        // The element type of the list is deduced from the first entry, which is why that one
        // alone spells out std::tuple; the other braces are converted to it. The values lie just
        // above the range, just below it and well outside.
        for (const auto& [field, value, message] : {std::tuple{"RISK_LIKELIHOOD", 6, "likelihood"},
                                                    {"RISK_LIKELIHOOD", -1, "likelihood"},
                                                    {"RISK_IMPACT", 9, "impact"}}) {
            // Both ratings go back to 3 in every round, so the check after the refusal can tell
            // the kept value from the refused one.
            dialog.mtRisk.set("RISK_LIKELIHOOD", 3);
            dialog.mtRisk.set("RISK_IMPACT", 3);
            try {
                dialog.mtRisk.set(field, value);
                // Reached only when the assignment did not throw. ADD_FAILURE records the failure
                // and lets the loop go on to the other values.
                ADD_FAILURE() << field << " took " << value;
            } catch (const std::exception& error) {
                EXPECT_THAT(error.what(), testing::HasSubstr(QString("The %1 is rated from 1 to 5, or 0 while it is "
                                                                     "not rated yet.")
                                                                 .arg(message)
                                                                 .toStdString()));
            }
            // A refused value must leave the field as it was and not empty or cut to the nearest
            // limit: after 6 it still has to be 3, not 5.
            EXPECT_EQ(dialog.mtRisk[field].toInt(), 3);
            EXPECT_TRUE(risks().isEmpty());
        }
        // 0 is a rating not given yet: the risk is recorded now and rated later, its score 0 and undefined.
        dialog.mtRisk.set("RISK_LIKELIHOOD", 0);
        dialog.mtRisk.set("RISK_IMPACT", 0);
        // The level is worked out in the dialog as soon as the ratings change, also for 0 x 0.
        EXPECT_EQ(dialog.mtRisk["RISK_SCORE_LEVEL"].toString(), "Undefined");
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acAdd");
    ui.verify();
    EXPECT_EQ(risks(), QStringList{"Unrated|0|0|0|0"});
    // Ratings that mark a cell run from 1 to 5, so (0, 0) lies outside the matrix and stands for
    // no selection.
    EXPECT_EQ(window.frMatrix.SelectedCell(), QPoint(0, 0)) << "an unrated risk marks no cell";
}

// A new risk starts with each of its three pairs at 0, not rated yet: every tab shows "Undefined" with a score of 0,
// and a risk given only its name is stored so. The inherent tab showed empty boxes beside the two others' ratings.
TEST_F(RiskRegisterJourney, ANewRiskShowsEachPairNotRatedYetAlikeOnEveryTab)
{
    auto& window = reg();
    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        // Each array names likelihood, impact, score and level of one pair in the same order, so
        // that one expected text fits the three of them.
        for (const auto& fields :
             {std::array{"RISK_LIKELIHOOD", "RISK_IMPACT", "RISK_SCORE", "RISK_SCORE_LEVEL"},
              std::array{"RISK_LIKELIHOOD_CAI", "RISK_IMPACT_CAI", "RISK_SCORE_CAI", "RISK_SCORE_LEVEL_CAI"},
              std::array{"RESIDUAL_RISK_LIKELIHOOD", "RESIDUAL_RISK_IMPACT", "RESIDUAL_RISK_SCORE",
                         "RESIDUAL_RISK_LEVEL"}}) {
            QStringList shown;
            for (const char* field : fields)
                shown << UiDriver::text(dialog, field);
            // A rating of 0 is shown as a word while the score is shown as a number. The first
            // field's name tells in a failure which pair differs.
            EXPECT_EQ(shown.join('|').toStdString(), "Undefined|Undefined|0|Undefined") << fields[0];
        }
        dialog.mtRisk.set("RISK_NAME", "Not rated yet");
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acAdd");
    ui.verify();
    // The words shown are only a display: the table holds 0 for both ratings and for the score.
    EXPECT_EQ(risks(), QStringList{"Not rated yet|0|0|0|0"});
}

// Shows that each risk is deleted for itself, in order: the first stays deleted, the second is
// refused, and the third is left although nothing stands against deleting it.
TEST_F(RiskRegisterJourney, DeletingSeveralRisksKeepsThoseDeletedBeforeOneIsRefusedAndLeavesTheRest)
{
    // The flag for significance is passed as null, so it comes from the level: 2 x 2 = 4 is stored
    // as 0, as the rows compared at the end show.
    for (const char* name : {"Del first", "Del second", "Del third"})
        db.execute("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, null, :N, null, 2, 2, 0, 0, 0, 0, null, 0, 0, "
                   "0, null, null)",
                   {{"A", firm.engagement}, {"N", name}});
    // The second is identified in a paper that is checked, whose content nobody changes.
    identifyInACheckedPaper(
        db, firm.engagement,
        "insert into AD_DOCUMENT_RISK_IDENTIFIED (RISK_ID, ITEM_ID, AUDIT_ID) select RISK_ID, :I, :A "
        "from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_NAME = :N",
        "Del second");
    auto& window = reg();
    GridDriver grid(window.dgRiskRegister);
    // A plain click starts the selection and the clicks with Ctrl add to it. The names also sort
    // in this order, which puts the refused risk between the other two.
    grid.click(grid.rowOf("RISK_NAME", "Del first"));
    for (const char* name : {"Del second", "Del third"})
        grid.click(grid.rowOf("RISK_NAME", name), {}, Qt::ControlModifier);
    ASSERT_EQ(window.dgRiskRegister.selectedRows().size(), 3U);
    ui.expectMessage("Delete 3 selected risks?", "Yes");
    // Both answers are registered before the command, because the question and the refusal come up
    // while it runs.
    ui.expectError("NoPermissions");
    ui.trigger(window, "acDelete");
    ui.verify();
    EXPECT_EQ(risks(), (QStringList{"Del second|2|2|4|0", "Del third|2|2|4|0"}));
    // The grid has to drop the deleted risk although the command ended in an error; otherwise it
    // would offer a risk that is gone.
    EXPECT_THAT(grid.rows({"RISK_NAME"}), testing::Not(testing::Contains(QString("Del first"))));
}

// A completed engagement is protected twice, by hidden commands and by the owner's own refusal,
// and this test checks each by itself.
TEST_F(RiskRegisterJourney, ACompletedEngagementShowsItsRisksButRefusesEveryChange)
{
    db.execute("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, null, 'Going concern', null, 5, 5, 0, 0, 0, 0, 0, "
               "0, 0, 0, null, null)",
               {{"A", firm.engagement}});
    // Set with SQL behind the open engagement, which is why the engagement is closed and opened
    // again below: it has to be read with its new state.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", firm.engagement}});
    app.trigger("acAuditCloseCurrent");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = reg();
    ASSERT_TRUE(window.DM.qryRiskRegister.locate("RISK_NAME", "Going concern"));
    EXPECT_EQ(window.DM.qryRiskRegister["RISK_SCORE_LEVEL"].toString(), "Very high");
    // The commands are expected to be hidden, not merely disabled.
    for (const char* command : {"acAdd", "acEdit", "acDelete"})
        EXPECT_FALSE(ui.action(window, command).isVisible()) << command;
    auto& owner =
        dynamic_cast<TAuditDataRiskRegister&>(AuditApp->Audits().CurrentAudit()->Part<IAuditDataRiskRegister>());
    // Calls the owner past the window, so the refusal cannot rest on the hidden commands alone.
    EXPECT_THROW(owner.NewRisk(), std::exception);
    EXPECT_THROW(owner.DeleteRisks({window.DM.qryRiskRegister["RISK_ID"].toInt64()}), std::exception);
    // The flag was passed as 0 when the risk was added, so it stays 0 although 5 x 5 = 25 is "Very
    // high": a given flag is not overruled by the level.
    EXPECT_EQ(risks(), QStringList{"Going concern|5|5|25|0"});

    // Details still open, read-only, and closing asks nothing.
    inDetails(window, [&](TAuditDataRiskEditForm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Risk details");
        // No message is registered, as a read-only dialog has no edits to ask about.
        dialog.close();
    });
}

// The register lists the risks in the order of their names as the server compares them, capitals before small letters
// and letters with accents after both, equal names in the order they were added, each with its own code and
// description, however long.
TEST_F(RiskRegisterJourney, TheRegisterListsTheRisksByNameEachWithItsOwnRow)
{
    // 5 characters and 1019 more make a name of 1024; the description has 4096.
    const QString longName = "Long " + QString(1019, 'x');
    const QString longText = QString(4096, 'd');
    // Added in an order that agrees neither with the expected list nor with its reverse. The codes
    // count the order of adding: the two risks named "Same" become T4 and T8, which is how the
    // result shows that the earlier one stands first.
    const std::vector<std::pair<QString, QVariant>> added{
        {"beta", "Small b"},      {"Beta", QVariant()},      {"alpha", "Small a"},
        {"Same", "First of two"}, {"Ärger", "Umlaut"},       {"Alpha", "Capital"},
        {longName, longText},     {"Same", "Second of two"}, {"Zeta", "Last capital"}};
    int code = 0;
    for (const auto& [name, description] : added)
        db.execute(
            "execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, :C, :N, :D, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, null, "
            "null)",
            {{"A", firm.engagement},
             {"C", "T" + QString::number(++code)},
             {"N", name},
             {"D", Value::fromVariant(description)}});

    DataSet& shown = reg().DM.qryRiskRegister;
    // Reads the rest of the list, since the register may at first hold only its beginning; without
    // this the walk below could miss rows.
    shown.fetchMore(0);
    QStringList rows;
    // Walks the data set in its own order and sorts nothing here, as the order is what is tested.
    // Name and description are cut to 8 and 13 characters to keep the long row readable.
    for (bool on = shown.first(); on; on = shown.next())
        if (shown["RISK_ID"].toInt64() > before)
            rows << QStringList{shown["RISK_CODE"].toString(), shown["RISK_NAME"].toString().left(8),
                                shown["RISK_DESCRIPTION"].toString().left(13)}
                        .join('|');
    // The order follows the character codes: A is 65, Z is 90, a is 97 and Ä is 196. So "Zeta"
    // stands before "alpha", and the name with the umlaut comes last.
    EXPECT_EQ(rows, QStringList({"T6|Alpha|Capital", "T2|Beta|", "T7|Long xxx|ddddddddddddd", "T4|Same|First of two",
                                 "T8|Same|Second of two", "T9|Zeta|Last capital", "T3|alpha|Small a", "T1|beta|Small b",
                                 "T5|Ärger|Umlaut"}));
    // The count covers the sample's risks too, which the walk above passes over, so a row lost or
    // doubled among them is noticed as well.
    EXPECT_EQ(
        shown.rowCount(),
        db.scalar("select count(*) from AUDIT_RISK_REGISTER where AUDIT_ID = :A", {{"A", firm.engagement}}).toInt());
    // The walk compared only the beginnings, so the long name and description are compared in full
    // here.
    ASSERT_TRUE(shown.locate("RISK_CODE", "T7"));
    EXPECT_EQ(shown["RISK_NAME"].toString(), longName);
    EXPECT_EQ(shown["RISK_DESCRIPTION"].toString(), longText);
}

// Risks alike in name stand in the order they were added wherever the server keeps their rows: those added after
// others were deleted take the freed places on the data pages, so that the server's sort, which keeps equals in no
// order, would mix them with the earlier ones.
TEST_F(RiskRegisterJourney, RisksOfOneNameStandInTheOrderTheyWereAddedWhereverTheirRowsAreStored)
{
    // Adds %1 risks on the server in one statement, naming every %3rd one "Same" and the others
    // "Other". iif() gives both literals the width of the longer one, so without trim() the
    // shorter name would be stored with a space behind it.
    const QString add = "execute block as declare I integer = 0; declare K bigint; begin while (I < %1) do begin "
                        "select NEW_RISK_ID from ADD_AUDIT_RISK_REGISTER(null, %2, 'R' || :I, "
                        "trim(iif(mod(:I, %3) = 0, 'Same', 'Other')), null, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, null, null) "
                        "into :K; I = I + 1; end end";
    // With 300 risks and a step of 3, numbers 0, 3, up to 297 get the common name: 100 risks, and
    // 200 others among them.
    db.execute(add.arg(300).arg(firm.engagement).arg(3));
    // Takes away the others with even keys, which leaves gaps scattered between the rows that
    // stay.
    db.execute("delete from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_NAME = 'Other' and mod(RISK_ID, 2) = 0",
               {{"A", firm.engagement}});
    // Reading the table once the deletion is committed frees the deleted rows' places.
    db.scalar("select count(*) from AUDIT_RISK_REGISTER");
    // A step of 1 gives all 180 new risks the common name, since every number divides by 1.
    db.execute(add.arg(180).arg(firm.engagement).arg(1));
    db.scalar("select count(*) from AUDIT_RISK_REGISTER");

    // 100 from the first batch and 180 from the second. Should the statements above add other
    // numbers, the test stops here before it judges the order.
    ASSERT_EQ(
        db.scalar("select count(*) from AUDIT_RISK_REGISTER where RISK_NAME = 'Same' and RISK_ID > :B", {{"B", before}})
            .toInt(),
        280);
    DataSet& shown = reg().DM.qryRiskRegister;
    shown.fetchMore(0);
    std::vector<qint64> same;
    for (bool on = shown.first(); on; on = shown.next())
        if (shown["RISK_NAME"].toString() == "Same" && shown["RISK_ID"].toInt64() > before)
            same.push_back(shown["RISK_ID"].toInt64());
    ASSERT_EQ(same.size(), 100U + 180U);
    // Keys rise in the order of adding, so rising keys mean the right order. The iterator stands
    // on the first risk that breaks it, or at the end if none does.
    const auto out = std::ranges::is_sorted_until(same);
    // The message is put together only when the check fails, and then `out` is not the end, so
    // reading it and the one before it is allowed.
    EXPECT_TRUE(out == same.end()) << "risk " << *out << " after " << *std::prev(out);
}

// The papers that the current risk activates are read once their page is first shown, for the risk current then,
// and follow it from there; the register's first paint reads none of them.
TEST_F(RiskRegisterJourney, ThePapersARiskActivatesAreReadWhenTheirPageIsShownForTheRiskCurrentThen)
{
    const QStringList lines = db.rows("select first 2 ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A "
                                      "order by ITEM_NO",
                                      {{"A", firm.engagement}});
    // Picks active papers that no activator names yet, because the loop below adds an activator
    // for each. A row holds key and code as "key|code", which section() takes apart later.
    const QStringList papers =
        db.rows("select first 2 i.ITEM_ID || '|' || i.ITEM_SHIF from AS_AUDIT_STEP_ITEMS i where i.AUDIT_ID = :A "
                "and i.ITEM_ACTIVE = 1 and not exists (select 1 from AS_AUDIT_ACTIVATOR_OBJECTS o "
                "where o.OBJECT_ID = i.ITEM_ID and o.OBJECT_TYPE = 2 and o.AUDIT_ID = i.AUDIT_ID) order by i.ITEM_SHIF",
                {{"A", firm.engagement}});
    ASSERT_EQ(lines.size(), 2);
    ASSERT_EQ(papers.size(), 2);
    // Each of two significant risks bears on a line of its own, whose rule activates a paper of its own.
    std::vector<qint64> risks;
    // Builds two separate chains: risk i is linked to line i, whose rule activates paper i. Each
    // risk thus has one paper of its own, and a list read for the wrong risk shows the wrong code.
    for (int i = 0; i < 2; ++i) {
        const Record on{{"AUDIT_ID", firm.engagement},
                        {"OBJECT_ID", papers[i].section('|', 0, 0).toLongLong()},
                        {"OBJECT_TYPE", 2}};
        // Record(on) makes a copy, so that set() does not add its field to the shared key, which
        // the next insert uses again.
        insertRow(db, "AS_AUDIT_ACTIVATOR_OBJECTS", Record(on).set("ACTIVATED_ON_RISK", 1), "OBJECT_ID");
        insertRow(db, "AS_AUDIT_ACTIVATOR_SFPITEMS",
                  Record(on).set("ITEM_ID", lines[i].toLongLong()).set("IS_RISK_SIGNIFICANT", 1), "OBJECT_ID");
        db.execute(
            "execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, :C, :N, null, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, "
            "null, null)",
            {{"A", firm.engagement}, {"C", "P" + QString::number(i)}, {"N", "Activating " + QString::number(i)}});
        // The risk just added has the highest key. The vector hides the fixture's risks() within
        // this test.
        risks.push_back(db.scalar("select max(RISK_ID) from AUDIT_RISK_REGISTER").toInt64());
        // The procedure was given 0 for the flag while the line's rule asks for a significant
        // risk, so without this update the risk would activate nothing.
        db.execute("update AUDIT_RISK_REGISTER set IS_SIGNIFICANT = 1 where RISK_ID = :R", {{"R", risks.back()}});
        insertRow(db, "AD_RISK_SFPITEMS",
                  {{"AUDIT_ID", firm.engagement}, {"RISK_ID", risks.back()}, {"ACCOUNTITEM_ID", lines[i].toLongLong()}},
                  "RISK_ID");
    }
    // Reads the rows by index from a constant data set, so the current row stays where it is.
    const auto shown = [](const DataSet& list) {
        QStringList codes;
        for (int row = 0; row < list.rowCount(); ++row)
            codes << list.rowAt(row)["ITEM_SHIF"].toString();
        return codes;
    };
    const QStringList first{papers[0].section('|', 1)};
    const QStringList second{papers[1].section('|', 1)};

    auto& window = reg();
    // A reference, so the checks below see the data set as it changes and not a copy from before
    // the page was shown.
    const DataSet& activated = window.DM.DMAffectedDocuments.qryDocuments;
    EXPECT_FALSE(activated.isOpen()) << "read before its page was shown";
    // The frame declares no meta-object of its own, so only a cast tells it from the other widgets.
    const auto frame = [&window]() -> TAuditDataStepItemsFrameTemplate* {
        // Searched for anew on each call, because the frame does not exist until its page is first
        // shown; until then the result is null.
        for (QWidget* widget : window.findChildren<QWidget*>())
            if (auto* papers = dynamic_cast<TAuditDataStepItemsFrameTemplate*>(widget))
                return papers;
        return nullptr;
    };
    EXPECT_EQ(frame(), nullptr) << "made before its page was shown";
    DataSet& risksShown = window.DM.qryRiskRegister;
    // Moves to the second risk while the page is still hidden. That has to read nothing, and it
    // makes the later reading tell apart the risk current then from the one current at the
    // opening.
    ASSERT_TRUE(risksShown.locate("RISK_ID", risks[1]));
    EXPECT_FALSE(activated.isOpen());

    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int page = 0; page < tabs->count(); ++page)
            if (tabs->tabText(page) == "Documents")
                tabs->setCurrentIndex(page);
    TAuditDataStepItemsFrameTemplate* list = frame();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisibleTo(&window));
    // Had the list been prepared for another risk earlier, the first paper's code or none would
    // stand here.
    EXPECT_EQ(shown(activated), second) << "the risk current when the page was shown";
    EXPECT_EQ(GridDriver(list->dgDocuments).rows({"ITEM_SHIF"}), second);
    ASSERT_TRUE(risksShown.locate("RISK_ID", risks[0]));
    EXPECT_EQ(shown(activated), first);
    // A refresh reads the register again; the current risk and its papers both have to survive it.
    ui.trigger(window, "acRefresh");
    EXPECT_EQ(risksShown["RISK_ID"].toInt64(), risks[0]);
    EXPECT_EQ(shown(activated), first) << "after a refresh";
    ASSERT_TRUE(risksShown.locate("RISK_ID", risks[1]));
    // The grid is checked as well as the data set, since it could still show the rows of the risk
    // before.
    EXPECT_EQ(GridDriver(list->dgDocuments).rows({"ITEM_SHIF"}), second);
}

// The register reads its sorted keys first and each risk's row as the rest of the list is fetched: a risk deleted in
// between is left out rather than shown as an empty row, and one renamed in between shows its own row as it now is.
TEST_F(RiskRegisterJourney, ARiskDeletedOrRenamedWhileTheListIsReadIsLeftOutOrShownAsItIsNow)
{
    constexpr int kAdded = 300;
    // The number is padded to three digits so that the names sort as the numbers do: "007" stands
    // before "010", while an unpadded 10 would stand before 7.
    for (int i = 0; i < kAdded; ++i)
        db.execute(
            "execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, :C, :N, :D, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, null, "
            "null)",
            {{"A", firm.engagement},
             {"C", QString("R%1").arg(i, 3, 10, QChar('0'))},
             {"N", QString("Zz risk %1").arg(i, 3, 10, QChar('0'))},
             {"D", "About " + QString::number(i)}});
    TAuditDataRiskRegisterDM& dm = reg().DM;
    DataSet& shown = dm.qryRiskRegister;
    // The list has to be closed first so that the new limit counts when it is opened again. With a
    // first portion of 1 most rows are still to be read when the table changes.
    dm.CloseDatasets();
    shown.setFirstRows(1);
    dm.OpenDatasets();
    // The test means something only while rows are left to fetch; had the list been read whole,
    // the changes below would come too late to matter.
    ASSERT_FALSE(shown.isFetchedWhole());

    const Params last{{"A", firm.engagement}, {"N", "Zz risk 250"}};
    // Deletes numbers 251 to 299, 49 risks, and spares 250 itself because the comparison is
    // strict.
    db.execute("delete from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_NAME > :N", last);
    // The longer name still sorts between 249 and 250, so the place given by the keys already read
    // is right for the new name too.
    db.execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Zz risk 249 renamed', RISK_DESCRIPTION = 'Renamed' "
               "where AUDIT_ID = :A and RISK_NAME = 'Zz risk 249'",
               last);
    // Fetches the remaining rows now, after the changes, which is the moment the test is about.
    shown.fetchMore(0);

    QStringList tail;
    int empty = 0;
    for (bool on = shown.first(); on; on = shown.next()) {
        // A row without a key is one whose record was no longer found. The bound of 248 keeps the
        // expected list to the three rows around the changes.
        if (shown["RISK_ID"].isNull())
            ++empty;
        else if (shown["RISK_NAME"].toString() >= "Zz risk 248")
            tail << QStringList{shown["RISK_CODE"].toString(), shown["RISK_NAME"].toString(),
                                shown["RISK_DESCRIPTION"].toString()}
                        .join('|');
    }
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(tail, QStringList({"R248|Zz risk 248|About 248", "R249|Zz risk 249 renamed|Renamed",
                                 "R250|Zz risk 250|About 250"}));
    // 300 - 49 = 251 risks of the test and those of the sample: the row count has to shrink with
    // the risks left out.
    EXPECT_EQ(
        shown.rowCount(),
        db.scalar("select count(*) from AUDIT_RISK_REGISTER where AUDIT_ID = :A", {{"A", firm.engagement}}).toInt());
}

// The details of a risk hold its assertions beside the statement lines on one page, then its control activities and
// the papers it concerns; the assertions and each statement stood on a page of their own.
TEST_F(RiskRegisterJourney, TheDetailsPageHoldsTheAssertionsBesideTheStatementLines)
{
    auto& window = reg();
    ASSERT_TRUE(window.DM.qryRiskRegister.locate("RISK_NAME", "Cash is taken or payments are made without approval"));
    inDetails(window, [&](TAuditDataRiskEditForm& dialog) {
        QStringList pages;
        QTabWidget* details = nullptr;
        // Collects the captions of every tab widget, nested ones included, and keeps the first one
        // found that contains the list of assertions.
        for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
            QStringList captions;
            for (int page = 0; page < tabs->count(); ++page)
                captions << tabs->tabText(page);
            pages << captions.join('|');
            if (tabs->isAncestorOf(&dialog.dgAssertions) && !details)
                details = tabs;
        }
        // Sorted so that the comparison does not depend on the order in which the widgets are
        // found. The "&" in a caption marks its keyboard shortcut and is part of the text Qt
        // returns.
        pages.sort();
        EXPECT_EQ(pages.join(", ").toStdString(),
                  "Details|&Control activities|Working papers, Inherited|Control as-is|Residual, "
                  "Statement of financial position|Income statement");
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->tabText(details->indexOf(details->currentWidget())), "Details");
        // The casts give the list one element type. Page 0 has to contain the three grids,
        // including the one on the inner page that is not in front.
        for (const QWidget* list :
             {static_cast<QWidget*>(&dialog.dgAssertions), static_cast<QWidget*>(&dialog.dgSFPItems),
              static_cast<QWidget*>(&dialog.dgISItems)})
            EXPECT_TRUE(details->widget(0)->isAncestorOf(list)) << qPrintable(list->objectName());
        // Hides the fixture's list of the same name within this callback.
        const LayoutItem* assertions = dialog.LayoutControl().findItem("lgAssertions");
        EXPECT_TRUE(assertions && assertions->caption() == "Management assertions");
        dialog.close();
    });
}

// The control activities that address a risk read whole beside the description of the current one.
TEST_F(RiskRegisterJourney, TheDetailsShowTheNamesOfTheRisksControlActivitiesWhole)
{
    auto& window = reg();
    ASSERT_TRUE(window.DM.qryRiskRegister.locate("RISK_NAME", "Cash is taken or payments are made without approval"));
    inDetails(window, [&](TAuditDataRiskEditForm& dialog) {
        // The page is turned to before the column is measured, so that the grid has its layout.
        ui.click(dialog, "Control activities");
        ASSERT_EQ(dialog.mtControlActions.rowCount(), 1);
        const GridView& view = dialog.dgControlActions.view();
        const int name = view.fontMetrics().horizontalAdvance("Monthly bank reconciliation reviewed by a director");
        // The column needs room for the text and for the padding on both of its sides.
        EXPECT_GT(view.places().columnSlots().front().width, name + 2 * grid_metrics::kPadding);
        dialog.close();
    });
}

// The statement lines open whole: a line ticked below its heading is in sight without a click.
TEST_F(RiskRegisterJourney, TheDetailsShowTheTickedStatementLinesBelowTheirHeadings)
{
    auto& window = reg();
    ASSERT_TRUE(window.DM.qryRiskRegister.locate("RISK_NAME", "Cash is taken or payments are made without approval"));
    // Links the line after the risk was found and before its details open, so the dialog reads the
    // link as it loads. The closing 1 sets the link.
    db.execute("execute procedure UPDATE_AD_RISK_SFPITEM(:R, :A, (select ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS "
               "where AUDIT_ID = :A and ITEM_SHIF = 'A2'), 1)",
               {{"R", window.DM.qryRiskRegister["RISK_ID"]}, {"A", firm.engagement}});
    inDetails(window, [&](TAuditDataRiskEditForm& dialog) {
        ui.click(dialog, "Statement of financial position");
        const GridDriver lines(dialog.dgSFPItems);
        const QStringList shown = lines.rows({"ITEM_NAME", "ITEM_SELECTED"});
        // The grid gives the rows in sight and the data set all of them; equal numbers mean that
        // no heading is folded.
        EXPECT_EQ(shown.size(), dialog.mtSFPItems.rowCount()) << shown.join(", ").toStdString();
        // The two spaces in front belong to the shown name: the line is indented below its
        // heading.
        EXPECT_TRUE(shown.contains("  Cash at bank and in hand|Yes")) << shown.join(", ").toStdString();
        // A line's number stays whole, and a ticked line stands in the colour for identified risks.
        for (int row = 0; row < shown.size(); ++row) {
            EXPECT_TRUE(lines.showsWhole(row, "ITEM_NO")) << shown[row].toStdString();
            // Compares two truths, so it fails both for a ticked line without the colour and for
            // an unticked line that has it.
            EXPECT_EQ(lines.style(row, "ITEM_NAME").background == TDMResources::cxsRiskIdentifiedRow().background,
                      shown[row].endsWith("|Yes"))
                << shown[row].toStdString();
        }
        ui.screenshot(dialog, "risk-details-lines");
        dialog.close();
    });
}

// Links to control activities are entered before the new risk is stored and saved with it under its key; a link whose
// activity is changed is replaced, and one to an activity deleted meanwhile is refused with nothing stored.
TEST_F(RiskRegisterJourney, ControlActivitiesLinkedInTheDialogFollowTheStoredRisk)
{
    const qint64 counts = addControl("Stock counted at the year end"), reconciled = addControl("Ledger reconciled");
    const qint64 gone = addControl("Withdrawn control");
    // Joins the links to the names of risk and activity, so a link stored under a wrong or missing
    // risk key would not appear in the result.
    const auto linked = [&] {
        return db.rows("select R.RISK_NAME, C.ACTION_NAME from AD_RISK_CONTROL_ACTIONS L join AUDIT_RISK_REGISTER R "
                       "on R.RISK_ID = L.RISK_ID join AUDIT_CONTROL_ACTIONS C on C.ACTION_ID = L.ACTION_ID "
                       "where L.AUDIT_ID = :A and R.RISK_ID > :B order by 1, 2",
                       {{"A", firm.engagement}, {"B", before}});
    };
    auto& window = reg();
    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        fill(dialog, "Stock overstated", 3, 4, {}, false);
        // Appended while the risk has no key of its own yet; only the activity is given, and the
        // save has to supply the risk's key.
        dialog.mtControlActions.append({{"ACTION_ID", counts}});
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acAdd");
    ui.verify();
    EXPECT_EQ(linked(), QStringList{"Stock overstated|Stock counted at the year end"});

    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        ASSERT_EQ(dialog.mtControlActions.rowCount(), 1);
        // The component was never entered here, so a value in it shows that the reopened dialog
        // reads the activity's own data along with the link.
        EXPECT_EQ(dialog.mtControlActions["ACTION_CONTROL_COMPONENT"].isNull(), false);
        dialog.mtControlActions.first();
        // Changes the activity in the existing row instead of deleting the row and adding another,
        // so the save has to remove the old link itself.
        dialog.mtControlActions.set("ACTION_ID", reconciled);
        // Ends the editing of the row before the save reads the list.
        dialog.mtControlActions.post();
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acEdit");
    ui.verify();
    EXPECT_EQ(linked(), QStringList{"Stock overstated|Ledger reconciled"}) << "the old link is gone";

    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        dialog.mtControlActions.append({{"ACTION_ID", gone}});
        // The activity existed when it was put in the list and is gone at the save, so the refusal
        // has to come from the save.
        db.execute("execute procedure DELETE_AUDIT_CONTROL_ACTION(:C)", {{"C", gone}});
        dialog.mtRisk.set("RISK_NAME", "Stock overstated at the count");
        ui.expectError("ControlActionNotFound");
        ui.trigger(dialog, "acSave");
        EXPECT_TRUE(dialog.isVisible());
        ui.trigger(dialog, "acCancel");
    });
    ui.trigger(window, "acEdit");
    ui.verify();
    // The risk keeps its old name too: the new name was part of the same save as the refused link.
    EXPECT_EQ(linked(), QStringList{"Stock overstated|Ledger reconciled"}) << "nothing of the refused save is stored";
}

// What the list of control activities holds when the risk is saved is what addresses it, whatever the order in which
// its rows were changed. A row that took an activity another row then gave up replaced the link to it: the activity
// was dropped although the list still named it.
TEST_F(RiskRegisterJourney, TheActivitiesTheListHoldsAtTheSaveAddressTheRiskInWhateverOrderItsRowsWereChanged)
{
    const qint64 counted = addControl("Stock counted"), reconciled = addControl("Ledger reconciled");
    const qint64 risk = db.scalar("select NEW_RISK_ID from ADD_AUDIT_RISK_REGISTER(null, :A, null, 'Stock overstated', "
                                  "null, 3, 4, 0, 0, 0, 0, null, 0, 0, 0, null, null)",
                                  {{"A", firm.engagement}})
                            .toInt64();
    auto& window = reg();
    // Each entry is a description of its steps and a function that carries them out on the
    // dialog's list.
    for (const auto& [steps, change] : LinkRowOrders("ACTION_ID", counted, reconciled)) {
        // Adds the steps to every failure message of the round, since the rounds share the same
        // checks.
        SCOPED_TRACE(steps);
        // Each round starts from one link, to the first activity, so a result cannot come from the
        // round before.
        db.execute("delete from AD_RISK_CONTROL_ACTIONS where RISK_ID = :R", {{"R", risk}});
        db.execute("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                   {{"R", risk}, {"C", counted}, {"A", firm.engagement}});
        // The links were changed behind the window, so it reads them again before the dialog is
        // opened.
        ui.trigger(window, "acRefresh");
        ASSERT_TRUE(window.DM.qryRiskRegister.locate("RISK_ID", risk));
        QStringList shown;
        ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
            change(dialog.mtControlActions);
            // Taken from the grid just before the save and declared outside the callback to
            // outlive the dialog. Though the column is the key, the grid shows the activity's
            // name, which is what the table is asked for below.
            shown = GridDriver(dialog.dgControlActions).rows({"ACTION_ID"});
            // The order of the rows does not matter to the result, and the query sorts by name as
            // well.
            shown.sort();
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(window, "acEdit");
        ui.verify();
        EXPECT_EQ(db.rows("select C.ACTION_NAME from AD_RISK_CONTROL_ACTIONS L join AUDIT_CONTROL_ACTIONS C "
                          "on C.ACTION_ID = L.ACTION_ID where L.RISK_ID = :R order by 1",
                          {{"R", risk}}),
                  shown);
    }
}

TEST_F(RiskRegisterJourney, ACategoryOffersOnlyItsOwnTypesAndTheChoiceIsStored)
{
    const auto add = [&](const QString& sql, const Params& params) { return db.scalar(sql, params).toInt64(); };
    const qint64 fraud = add("insert into RISK_CATEGORIES (CATEGORY_NAME) values ('Fraud') returning CATEGORY_ID", {});
    const qint64 error = add("insert into RISK_CATEGORIES (CATEGORY_NAME) values ('Error') returning CATEGORY_ID", {});
    // One statement for the three types; the category and the name come in as parameters.
    const QString type = "insert into RISK_CATEGORY_TYPES (CATEGORY_ID, TYPE_NAME) values (:C, :N) returning TYPE_ID";
    const qint64 theft = add(type, {{"C", fraud}, {"N", "Theft"}});
    add(type, {{"C", fraud}, {"N", "Collusion"}});
    const qint64 cutoff = add(type, {{"C", error}, {"N", "Cut-off"}});
    auto& window = reg();
    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        fill(dialog, "Cash taken", 2, 4, {}, false);
        // Chooses a category with a type of its own first, so that there is a type to clear when
        // the category changes.
        dialog.mtRisk.set("RISK_CATEGORY", error);
        dialog.mtRisk.set("RISK_TYPE", cutoff);
        EXPECT_EQ(dialog.mtTypes.rowCount(), 1);
        dialog.mtRisk.set("RISK_CATEGORY", fraud);
        EXPECT_TRUE(dialog.mtRisk["RISK_TYPE"].isNull()) << "a type of another category goes";
        QStringList offered;
        for (const Row& row : dialog.mtTypes.rows())
            offered << row["TYPE_NAME"].toString();
        // The types are offered by name: "Theft" was added before "Collusion" and still stands
        // after it.
        EXPECT_EQ(offered, (QStringList{"Collusion", "Theft"}));
        dialog.mtRisk.set("RISK_TYPE", theft);
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acAdd");
    ui.verify();
    // Joins through the stored keys, so it finds a row only if both the category and the type were
    // saved with the risk.
    EXPECT_EQ(db.rows("select C.CATEGORY_NAME, T.TYPE_NAME from AUDIT_RISK_REGISTER R join RISK_CATEGORIES C "
                      "on C.CATEGORY_ID = R.RISK_CATEGORY join RISK_CATEGORY_TYPES T on T.TYPE_ID = R.RISK_TYPE "
                      "where R.RISK_NAME = 'Cash taken'"),
              QStringList{"Fraud|Theft"});
}

TEST_F(RiskRegisterJourney, TheRiskMatrixCommandShowsTheSampleRisksOnTheHeatMapAndAddsThroughTheRegister)
{
    auto& window = app.open<TAuditDataRiskMatrixForm>("acAuditRiskMatrix");
    const int risks = window.DM.mtRisks.rowCount();
    ASSERT_GT(risks, 0);
    int counted = 0;
    // Adds up the counts of the 25 cells. An empty text counts as 0, and a sum equal to the number
    // of risks means that each one was placed, none twice.
    for (int likelihood = 1; likelihood <= 5; ++likelihood)
        for (int impact = 1; impact <= 5; ++impact)
            counted += window.fraHeatMap.CellText(likelihood, impact).toInt();
    // CellText() takes likelihood first and then impact, while SelectedCell() gives impact as x
    // and likelihood as y; take care not to mix the two.
    EXPECT_EQ(counted, risks);
    ui.screenshot(window, "risk-matrix-sample");

    ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
        fill(dialog, "Related parties undisclosed", 2, 5, {}, false);
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window, "acAddRisk");
    ui.verify();
    // The matrix has to take in the new risk without being opened again, and to stand on it.
    EXPECT_EQ(window.DM.mtRisks.rowCount(), risks + 1);
    EXPECT_EQ(window.DM.mtRisks["RISK_NAME"].toString(), "Related parties undisclosed");
    // Likelihood 2 and impact 5, in the order of the point.
    EXPECT_EQ(window.fraHeatMap.SelectedCell(), QPoint(5, 2));
}

TEST_F(RiskRegisterJourney, TheEngagementFileGetsTheRegisterAsThePdfItsViewerLinks)
{
    // A print before the risk was stored read the register; the file reads it again.
    EXPECT_FALSE(
        dynamic_cast<TAuditDataRiskRegister&>(AuditApp->Audits().CurrentAudit()->Part<IAuditDataRiskRegister>())
            .GetReportTemplate()
            ->LoadItems()
            .isEmpty());
    // Added after the report's items were loaded once, so a result kept from that reading would
    // lack this risk and the check for its name would fail.
    db.execute("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R9', 'Going concern', null, 5, 5, 0, 0, 0, 0, "
               "null, 0, 0, 0, null, null)",
               {{"A", firm.engagement}});
    QTemporaryDir folder;
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.path() + "/");
    AuditApp->Audits().CurrentAudit()->Part<IAuditDataRisks>().SaveToAuditArchive(settings);

    const QString pdf = folder.filePath("items/audit/RiskRegister.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess reader;
    reader.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(60'000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput()).simplified();
    // Makes a small picture of the first page for a person to look at; no check depends on it.
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf,
                                   QCoreApplication::applicationDirPath() + "/../../screenshots/risk-register-pdf"});
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("Going concern"));
    // The words for likelihood and impact, the score 5 x 5 = 25 and the level stand in one row, so
    // this covers their order as well as their texts.
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("Almost certain Extreme 25 Very high"));
    // Comes from a risk of the sample, since the test's own has a score of 25.
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("Unlikely Major 8 High"));

    // The risk matrix has a page of its own.
    const QString matrix = folder.filePath("items/audit/RiskMatrix.pdf");
    ASSERT_TRUE(QFile::exists(matrix));
    // The same process object can be started again because the first run has finished and its
    // output has been read.
    reader.start("pdftotext", {"-layout", matrix, "-"});
    ASSERT_TRUE(reader.waitForFinished(60'000));
    EXPECT_THAT(QString::fromUtf8(reader.readAllStandardOutput()).simplified().toStdString(),
                testing::HasSubstr("R9 Going concern 25 Very high"));
}

// Copies the engagement twice, once with the option that takes the register along and once without
// it, and compares the risks by their content.
TEST_F(RiskRegisterJourney, ACopyWithTheRegisterTakesEveryRiskWithItsLinksUnderNewKeys)
{
    const Params on{{"A", firm.engagement}};
    // The ratings differ within each pair, 4 and 5, 2 and 3, 1 and 2, so that a copy which swaps
    // likelihood and impact or mixes up the pairs does not pass as equal.
    const qint64 risk = db.scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R9', 'Going concern', 'Debt', "
                                  "4, 5, 2, 3, 1, 2, 1, 1, 0, 1, null, null)",
                                  on)
                            .toInt64();
    const Params link{{"A", firm.engagement}, {"R", risk}};
    // Gives the risk one link of each kind that the comparison below lists: an assertion, a
    // statement line and a paper.
    db.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, :S, 1)",
               {{"A", firm.engagement}, {"R", risk}, {"S", assertions[1]}});
    db.execute("execute procedure UPDATE_AD_RISK_SFPITEM(:R, :A, :L, 1)",
               {{"A", firm.engagement}, {"R", risk}, {"L", line}});
    db.execute("insert into AD_DOCUMENT_RISK_IDENTIFIED (RISK_ID, ITEM_ID, AUDIT_ID) select :R, min(ITEM_ID), :A "
               "from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A",
               link);
    // Every column and link of each risk, without its key.
    const auto described = [&](const Value& audit) {
        // Ordered by name, as the keys differ between the engagements. The ids of the linked
        // assertions, lines and papers are compared as they are, so a copy is expected to keep
        // those ids while the risks get new ones.
        return db.rows(
            "select R.RISK_CODE, R.RISK_NAME, R.RISK_DESCRIPTION, R.RISK_LIKELIHOOD, R.RISK_IMPACT, "
            "R.RISK_LIKELIHOOD_CAI, R.RISK_IMPACT_CAI, R.RESIDUAL_RISK_LIKELIHOOD, R.RESIDUAL_RISK_IMPACT, "
            "R.IS_SIGNIFICANT, R.IS_FRAUD_RISK, R.AFFECT_STATEMENTS, R.AFFECT_MATERIALITY, R.RISK_CATEGORY, R.RISK_TYPE, "
            "(select list(ASSERTION_ID) from AD_RISK_ASSERTS L where L.RISK_ID = R.RISK_ID and L.AUDIT_ID = R.AUDIT_ID), "
            "(select list(ACCOUNTITEM_ID) from AD_RISK_SFPITEMS L where L.RISK_ID = R.RISK_ID and L.AUDIT_ID = R.AUDIT_ID), "
            "(select list(ITEM_ID) from AD_DOCUMENT_RISK_IDENTIFIED L where L.RISK_ID = R.RISK_ID "
            "and L.AUDIT_ID = R.AUDIT_ID) "
            "from AUDIT_RISK_REGISTER R where R.AUDIT_ID = :A order by R.RISK_NAME",
            {{"A", audit}});
    };
    const auto copy = [&](const QString& options) {
        // Returns the key of the new engagement, by which its risks are read.
        return db.scalar("execute procedure COPY_AUDIT(:A, null, null, :O)", {{"A", firm.engagement}, {"O", options}});
    };

    const Value withRegister = copy("RARR;");
    const QStringList original = described(firm.engagement);
    // Two risks of the sample and the one added here. The check guards the comparison below, which
    // two empty lists would pass.
    ASSERT_EQ(original.size(), 3);
    EXPECT_THAT(original.join('\n').toStdString(), testing::HasSubstr("R9|Going concern|Debt|4|5|2|3|1|2|1|1|0|1"));
    EXPECT_EQ(described(withRegister), original);
    // Pairs copied and original risks by name and counts the copies whose key is not above the
    // original engagement's highest; new keys lie above it, so there must be none.
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_RISK_REGISTER N join AUDIT_RISK_REGISTER O "
                        "on O.RISK_NAME = N.RISK_NAME and O.AUDIT_ID = :A where N.AUDIT_ID = :C "
                        "and N.RISK_ID <= (select max(RISK_ID) from AUDIT_RISK_REGISTER where AUDIT_ID = :A)",
                        {{"A", firm.engagement}, {"C", withRegister}}),
              0)
        << "The copies have keys of their own";
    // The sample has a risk with a control activity, but this option does not bring such links
    // along, so the copy must hold none.
    EXPECT_EQ(db.scalar("select count(*) from AD_RISK_CONTROL_ACTIONS where AUDIT_ID = :C", {{"C", withRegister}}), 0);

    // Without the register's option the copy has no risks at all.
    EXPECT_TRUE(described(copy("PARMAT;")).isEmpty());
}

} // namespace
} // namespace quenley::test
