#include "engagement/findings_register/findings_register.h"
#include "engagement/findings_register/findings_register_form.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/export/grid_table.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/report/printed_pdf.h"
#include "support/sample/sample_methodology.h"
#include "support/ui/look_checks.h"
#include "ui/dialogs/edit_text_dialog.h"
#include "ui/templates/customisation/customisation_dialog.h"

#include "core/database/logon.h"
#include "core/errors/exception_handler.h"
#include "platform/widgets/guard.h"
#include "support/services/offline_logon.h"

#include <QMessageBox>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// On the server: Anna is on the team of an engagement with full access and works in its register; the database's
/// administrator archives and restores.
class FindingsRegister : public testing::Test
{
protected:
    FindingsRegister()
    {
        anna = app.addUser("ANNA", {{"Audits", aclWrite}});
        auditID = addBareEngagement(db, methodID);
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", anna}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)", {{"ID", root}, {"A", auditID}, {"E", anna}});
        const Value paper = db.scalar(
            "select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11' and AUDIT_ID = :A", {{"A", auditID}});
        for (const char* code : {"F1", "F2", "F3", "F4"})
            db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, "
                       "ASCERTAINMENT_TITLE, IDENTIFIED_BY, OPENED_ON) values (:I, :A, :C, :C, :E, '2025-02-01')",
                       {{"I", paper}, {"A", auditID}, {"C", code}, {"E", anna}});
        const Value first = id("F1");
        db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_CRITERION) "
                   "values (:F, 'Monthly')",
                   {{"F", first}});
        db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME) select FOLDER_ID, 'minutes.pdf' "
                   "from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :F",
                   {{"F", first}});
    }

    Value id(const char* code)
    {
        return db.scalar("select ASCERTAINMENT_ID from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_CODE = :C",
                         {{"C", code}});
    }

    /// "code|status|reviewed|closed|opened|has a file" of the live findings, by code.
    QStringList live()
    {
        return db.rows("select ASCERTAINMENT_CODE, FINDING_STATE, coalesce(REVIEWED_DATE, '-'), "
                       "coalesce(CLOSED_DATE, '-'), OPENED_ON, "
                       "iif(exists (select 1 from AD_ATTACHMENT_FILES F where F.FOLDER_ID = A.FOLDER_ID), 1, 0) "
                       "from AD_DOCUMENT_ASCERTAINMENTS A order by ASCERTAINMENT_CODE");
    }

    TAuditCommonReportsFindingsForm& open()
    {
        auto& form = app.open<TAuditCommonReportsFindingsForm>("acCommonReportsFindings");
        UiDriver::settle();
        return form;
    }

    /// Selects the rows with these codes, the first by a click and the others with Ctrl.
    static void selectCodes(GridDriver& grid, const QStringList& codes)
    {
        for (const QString& code : codes)
            grid.click(grid.rowOf("ASCERTAINMENT_CODE", code), "ASCERTAINMENT_CODE",
                       code == codes.first() ? Qt::NoModifier : Qt::ControlModifier);
    }

    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    qint64 methodID = addSampleMethodology();
    qint64 auditID = -1;
    qint64 anna = -1;
};

TEST_F(FindingsRegister, ThreeFindingsChangeTogetherOneNotificationAsksForAllAndTheArchiveGivesThemBackWhole)
{
    app.restart("ANNA");
    auto& form = open();
    GridDriver grid(form, "dgMainGrid");
    EXPECT_EQ(grid.rows({"ASCERTAINMENT_CODE"}), (QStringList{"F1", "F2", "F3", "F4"}));
    // Asked for again, the open window reads the register afresh.
    db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE) "
               "select ITEM_ID, AUDIT_ID, 'F5' from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_CODE = 'F4'");
    EXPECT_EQ(&open(), &form);
    EXPECT_EQ(grid.rows({"ASCERTAINMENT_CODE"}), (QStringList{"F1", "F2", "F3", "F4", "F5"}));
    db.execute("delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_CODE = 'F5'");
    // Anna is no administrator: nothing archives, restores or publishes for her.
    for (const char* command : {"acArchive", "acRestore", "acShowInWeb", "acHideInWeb"})
        EXPECT_FALSE(UiDriver::action(form, command).isVisible()) << command;
    // The ribbon offers no record command of the read-only list, which could never run, Print once, Refresh once
    // among the findings' own commands, and no Close.
    QStringList offered;
    QString refreshGroup;
    for (const RibbonTab& tab : form.findChild<Ribbon*>()->builtInArrangement().tabs)
        for (const RibbonGroup& group : tab.groups)
            for (const RibbonItem& item : group.items) {
                offered << (item.action ? item.action->objectName() : QString());
                if (item.action && item.action->objectName() == "acRefresh")
                    refreshGroup = group.caption;
            }
    for (const char* command : {"acDSInsert", "acDSDelete", "acDSEdit", "acDSPost", "acDSCancel"})
        EXPECT_FALSE(offered.contains(command)) << command;
    EXPECT_EQ(offered.count("acPrintTemplate"), 1);
    EXPECT_EQ(offered.count("acRefresh"), 1);
    EXPECT_EQ(refreshGroup, "Findings");
    Action::updateAll();
    EXPECT_FALSE(UiDriver::action(form, "acClose").isVisible());
    EXPECT_TRUE(UiDriver::action(form, "acRefresh").isVisible());

    // Three of them are closed together, and the current finding stays where it was.
    selectCodes(grid, {"F1", "F2", "F3"});
    app.ui.expectMessage("Change status of selected findings?", "No");
    app.ui.trigger(form, "acFindingStatus6");
    EXPECT_EQ(db.scalar("select count(*) from AD_DOCUMENT_ASCERTAINMENTS where FINDING_STATE <> 0").toInt(), 0);
    app.ui.expectMessage("Change status of selected findings?", "Yes");
    app.ui.trigger(form, "acFindingStatus6");
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString closed = "6|-|" + today + "|2025-02-01|";
    EXPECT_EQ(live(),
              (QStringList{"F1|" + closed + "1", "F2|" + closed + "0", "F3|" + closed + "0", "F4|0|-|-|2025-02-01|0"}));
    EXPECT_EQ(grid.current("ASCERTAINMENT_CODE"), "F3");
    EXPECT_EQ(grid.cell(grid.rowOf("ASCERTAINMENT_CODE", "F2"), "FINDING_STATE"), "Closed");

    // One request for the three, naming them in the order chosen.
    selectCodes(grid, {"F1", "F2", "F3"});
    app.ui.expectMessage("Send notification about selected findings to Area manager and Responsible person?", "Yes");
    app.ui.trigger(form, "acSendFindingNotification");
    EXPECT_EQ(db.rows("select EVENT_DATA from CORE_EVENT_BUS where EVENT_TYPE = 'SpecificEngagementFindingsNotify'"),
              QStringList{TAuditCommonReportsFindingsOperations::FindingList(
                  {id("F1").toInt64(), id("F2").toInt64(), id("F3").toInt64()})});

    // The administrator archives them; the archive shows them, the details of the current one included.
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set CLOSED_DATE = '2025-03-10' where FINDING_STATE = 6");
    const QString made = "ANNA|2025-02-01 09:30";
    for (const char* table : {"AD_DOCUMENT_ASCERTAINMENTS", "AD_DOCUMENT_ASCERTAINMENTS_DATA"})
        db.execute(QString("update %1 set CREATEDBY = 'ANNA', CREATEDON = '2025-02-01 09:30' "
                           "where ASCERTAINMENT_ID = :F")
                       .arg(table),
                   {{"F", id("F1")}});
    const auto creation = [&] {
        const QString columns = "CREATEDBY, substring(cast(CREATEDON as varchar(24)) from 1 for 16)";
        return db.rows("select " + columns +
                       " from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_CODE = 'F1' "
                       "union all select " +
                       columns + " from AD_DOCUMENT_ASCERTAINMENTS_DATA");
    };
    ASSERT_EQ(creation(), (QStringList{made, made}));
    app.restart("SYSDBA");
    auto& owner = open();
    GridDriver all(owner, "dgMainGrid");
    selectCodes(all, {"F1", "F2", "F3"});
    app.ui.expectMessage("Archiving the selected findings?", "Yes");
    app.ui.trigger(owner, "acArchive");
    EXPECT_EQ(all.rows({"ASCERTAINMENT_CODE"}), QStringList{"F4"});
    app.ui.trigger(owner, "acShowArchived");
    EXPECT_EQ(all.rows({"ASCERTAINMENT_CODE"}), (QStringList{"F1", "F2", "F3"}));
    EXPECT_FALSE(UiDriver::action(owner, "acFindingStatus6").isVisible());
    all.select("ASCERTAINMENT_CODE", "F1");
    UiDriver::settle();
    EXPECT_EQ(GridDriver(owner, "grDetails").rows({"ASCERT_CRITERION"}), QStringList{"Monthly"});
    app.ui.screenshot(owner, "findings_register_archive");

    // Restored, they are as they were: their dates, their detail and their file.
    selectCodes(all, {"F1", "F2", "F3"});
    app.ui.expectMessage("Restore the selected findings", "Yes");
    app.ui.trigger(owner, "acRestore");
    EXPECT_TRUE(all.rows({"ASCERTAINMENT_CODE"}).isEmpty());
    const QString kept = "6|-|2025-03-10|2025-02-01|";
    EXPECT_EQ(live(),
              (QStringList{"F1|" + kept + "1", "F2|" + kept + "0", "F3|" + kept + "0", "F4|0|-|-|2025-02-01|0"}));
    EXPECT_EQ(db.scalar("select count(*) from AD_DOCUMENT_ASCERTAINMENTS_DATA").toInt(), 1);
    EXPECT_EQ(creation(), (QStringList{made, made})) << "who made the finding and its detail, and when";
}

// A text command starts from the current finding's text and writes what is saved into the selected findings alone:
// here F1 to F3, with F4 current and not selected. Cancelled, it writes nothing.
TEST_F(FindingsRegister, ATextCommandStartsFromTheCurrentFindingAndWritesTheSelectedOnes)
{
    app.restart("ANNA");
    auto& form = open();
    GridDriver grid(form, "dgMainGrid");
    const auto titles = [&] {
        return db.rows("select ASCERTAINMENT_CODE || ':' || ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS "
                       "order by ASCERTAINMENT_CODE");
    };
    const auto selectWithF4Current = [&] {
        selectCodes(grid, {"F1", "F2", "F3", "F4"});
        grid.click(grid.rowOf("ASCERTAINMENT_CODE", "F4"), "ASCERTAINMENT_CODE", Qt::ControlModifier);
        ASSERT_EQ(grid.current("ASCERTAINMENT_CODE"), "F4");
        ASSERT_EQ(form.SelectedIDs().size(), 3);
    };
    for (const char* button : {"Cancel", "Save"}) {
        SCOPED_TRACE(button);
        selectWithF4Current();
        app.ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
            EXPECT_EQ(UiDriver::text(dialog, "meContent"), "F4") << "the current finding's title";
            app.ui.type(dialog, "meContent", "Cash not counted");
            app.ui.click(dialog, button);
        });
        app.ui.trigger(form, "acFindingTitle");
    }
    EXPECT_EQ(titles(), (QStringList{"F1:Cash not counted", "F2:Cash not counted", "F3:Cash not counted", "F4:F4"}));
}

// A code longer than a finding's code may be is refused for the code, by the name the user knows it by, and none of
// the selected findings takes it.
TEST_F(FindingsRegister, ATextTooLongForItsColumnIsRefusedByTheFieldsNameAndChangesNoFinding)
{
    app.restart("ANNA");
    auto& form = open();
    GridDriver grid(form, "dgMainGrid");
    selectCodes(grid, {"F1", "F2"});
    app.ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
        app.ui.type(dialog, "meContent", QString(41, 'C'));
        app.ui.click(dialog, "Save");
    });
    // The program's own handler tells it as a warning, as the user sees it.
    const ErrorHandler driver =
        setErrorHandler([](std::exception_ptr error) { GlobalExceptionHandler().HandleException(error); });
    app.ui.expectDialog<QMessageBox>([&](QMessageBox& refusal) {
        EXPECT_EQ(refusal.text(), "The text for Code is too long: at most 40 characters fit.");
        UiDriver::screenshotInBothPalettes(refusal, "findings_register_text_too_long");
        app.ui.click(refusal, "OK");
    });
    app.ui.trigger(form, "acFindingCode");
    app.ui.verify();
    setErrorHandler(driver);
    EXPECT_EQ(db.rows("select ASCERTAINMENT_CODE from AD_DOCUMENT_ASCERTAINMENTS order by 1"),
              (QStringList{"F1", "F2", "F3", "F4"}));
}

// The rows are a few lines high, and as high as the user drags them for as long as the window is open: a change
// that reads the register again, or asking for the window again, keeps them so.
TEST_F(FindingsRegister, TheRowsKeepTheHeightTheUserDragsThemToWhileTheWindowIsOpen)
{
    app.restart("ANNA");
    auto& form = open();
    GridDriver grid(form, "dgMainGrid");
    GridDriver details(form, "grDetails");
    const auto heights = [&] {
        return std::pair{grid->view().places().rowHeight(0), details->view().places().rowHeight(0)};
    };
    ASSERT_EQ(details.rows({"ASCERT_CRITERION"}), QStringList{"Monthly"});
    EXPECT_EQ(heights(), std::pair(50, 60));
    grid.dragRowEdge(0, 40);
    EXPECT_EQ(heights(), std::pair(90, 60));

    selectCodes(grid, {"F2"});
    app.ui.expectMessage("Change status of selected findings?", "Yes");
    app.ui.trigger(form, "acFindingStatus6");
    EXPECT_EQ(grid.cell(grid.rowOf("ASCERTAINMENT_CODE", "F2"), "FINDING_STATE"), "Closed");
    EXPECT_EQ(&open(), &form) << "asked for again, it reads the register afresh";
    // F2 has no details: the height is read on a row that is there.
    selectCodes(grid, {"F1"});
    ASSERT_EQ(details.rows({"ASCERT_CRITERION"}), QStringList{"Monthly"});
    EXPECT_EQ(heights(), std::pair(90, 60));
}

// On the smallest screen Anna opens the details of the last finding: the list keeps room for several findings above
// them, the current one among those in view.
TEST_F(FindingsRegister, TheDetailsOpenBelowSeveralFindingsWithTheCurrentOneInView)
{
    app.restart("ANNA");
    app.mainWindow().resize(1366, 768);
    UiDriver::settle();
    auto& form = open();
    GridDriver grid(form, "dgMainGrid");
    ASSERT_FALSE(app.ui.isShown(form, "grDetails")) << "the details open folded";
    const int last = grid.rowOf("ASCERTAINMENT_CODE", "F4");
    grid.click(last, "ASCERTAINMENT_CODE");
    app.ui.click(form, "lgDetails:collapse");
    UiDriver::settle();
    ASSERT_TRUE(app.ui.isShown(form, "grDetails"));
    // Where the rows stand as the window shows them, not scrolled to each.
    const auto inView = [](GridDriver& list, int row) {
        const GridGeometry& places = list->view().places();
        return places.bodyArea().contains(places.rowRect(row));
    };
    int shown = 0;
    for (int row = 0; row <= last; ++row)
        shown += inView(grid, row);
    EXPECT_GE(shown, 3) << "findings in view above the details";
    EXPECT_TRUE(inView(grid, last)) << "the current finding";
    // F1's details show their row whole.
    grid.click(grid.rowOf("ASCERTAINMENT_CODE", "F1"), "ASCERTAINMENT_CODE");
    GridDriver details(form, "grDetails");
    ASSERT_EQ(details.rows({"ASCERT_CRITERION"}), QStringList{"Monthly"});
    EXPECT_TRUE(inView(details, 0));
    UiDriver::screenshotInBothPalettes(form, "findings-register-details-open");
}

// The register's window is "Findings and recommendations"; its ribbon tab bears its context's caption, "Findings and
// Recommendations".
TEST_F(FindingsRegister, ItsRibbonTabBearsItsContextsCaption)
{
    auto& form = open();
    EXPECT_EQ(form.windowTitle(), "Findings and recommendations");
    EXPECT_EQ(form.findChild<Ribbon*>()->partCaption("rtData"), "Findings and Recommendations");
}

// "Quick load" tells only of the archive: over the live findings it is greyed and drawn released, and the archive
// shows it on as it starts, or as it was left.
TEST_F(FindingsRegister, QuickLoadIsDrawnOnOnlyOverTheArchive)
{
    auto& form = open();
    UiDriver::settle();
    QAction& quick = UiDriver::action(form, "acQuickLoad");
    EXPECT_FALSE(quick.isEnabled());
    EXPECT_FALSE(quick.isChecked());
    EXPECT_THAT(lookFaults(form), testing::IsEmpty());
    app.ui.trigger(form, "acShowArchived");
    UiDriver::settle();
    EXPECT_TRUE(quick.isEnabled());
    EXPECT_TRUE(quick.isChecked());
    app.ui.trigger(form, "acQuickLoad");
    app.ui.trigger(form, "acShowArchived");
    app.ui.trigger(form, "acShowArchived");
    UiDriver::settle();
    EXPECT_FALSE(quick.isChecked()) << "as it was left";
}

// The administrator renames the column captions of both lists of the register from its customisation dialog.
TEST_F(FindingsRegister, TheCustomisationDialogListsTheFindingsAndTheirDetails)
{
    auto& form = open();
    app.ui.press(form, "Ctrl+Alt+Shift+C");
    auto& dialog = app.ui.find<TVelDialogCustomisation>(form);
    const auto& grids = app.ui.find<QListWidget>(dialog, "lbGrids");
    QStringList listed;
    for (int row = 0; row < grids.count(); ++row)
        listed << grids.item(row)->text();
    EXPECT_EQ(listed, (QStringList{"Findings", "Details"}));
    EXPECT_TRUE(app.ui.isShown(dialog, "lbGrids"));
    dialog.close();
}

// Anna's register shows its first screen of many findings and reads the rest while she looks; meanwhile Ben, on the
// team too, raises the risk of the last finding, which brings it to the top, before the part already read. The
// register holds every finding once, the moved one at its old place or its new.
TEST_F(FindingsRegister, AFindingAColleagueMovesWhileTheRegisterIsReadIsListedOnce)
{
    const qint64 ben = app.addUser("BEN", {{"Audits", aclWrite}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", ben}});
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)", {{"ID", root}, {"A", auditID}, {"E", ben}});
    db.execute("execute block (A bigint = :A) as declare I integer = 1; declare P bigint; begin "
               "select ITEM_ID from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_CODE = 'F1' into :P; "
               "while (I <= 400) do begin "
               "insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, "
               "OPENED_ON) values (:P, :A, 'G' || lpad(:I, 3, '0'), 'Finding ' || :I, '2025-02-01'); "
               "I = I + 1; end end",
               {{"A", auditID}});
    const Value last = db.scalar("select max(ASCERTAINMENT_ID) from AD_DOCUMENT_ASCERTAINMENTS");

    app.restart("ANNA");
    TInstance<TAuditCommonReportsFindingsForm> form;
    ASSERT_FALSE(form.ibdsMain.isFetchedWhole()) << "the register read all its findings at once";
    {
        Connection colleague(db.options("BEN"));
        Transaction write(colleague);
        std::optional<Record> finding =
            write.row(SqlText::dynamic("select * from VIEW_ENGAGEMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :I"),
                      {{"I", last}});
        ASSERT_TRUE(finding);
        finding->set("ASCERTAINMENT_RISK_LEVEL", 3);
        write.execute(
            SqlText::dynamic(
                "execute procedure UPDATE_AD_DOC_ASCERTAINMENT(:ASCERTAINMENT_ID, :AUDIT_ID, :ASCERTAINMENT_CODE, "
                ":ASCERTAINMENT_TITLE, :ASCERTAINMENT, :ASCERTAINMENT_IN_REPORT, :CONTROLLER_COMMENT, "
                ":CONTROLLER_COMMENT_IN_REPORT, :CONCLUSION, :CONCLUSION_IN_REPORT, :RECOMMENDATIONS, "
                ":RECOMMENDATIONS_IN_REPORT, :AUDITEE_COMMENT, :AUDITEE_COMMENT_IN_REPORT, :CORRECTIVE_MEASURES, "
                ":AREA_MANAGER_RESPONSE, :ASCERTAINMENT_RISK_LEVEL, :FINDING_STATE, :DEADLINE_DATE, "
                ":REQUESTED_NEW_DEADLINE, :IDENTIFIED_ON, :PROCESS_ID, :AUDITEE_STRUCTURE_ID, :SUBSIDARY_ID, "
                ":RESPONSIBLE_PERSON_ID, :AREA_MANAGER_ID, :SHOW_IN_TRACKING_SYSTEM)"),
            *finding);
        write.commit();
    }
    form.FetchAll();
    const QStringList codes = GridDriver(form, "dgMainGrid").rows({"ASCERTAINMENT_CODE"});
    EXPECT_EQ(codes.size(), 404);
    EXPECT_EQ(codes.count("G400"), 1) << "the moved finding is listed " << codes.count("G400") << " times";
}

/// The register's order as it is defined on the stored rows: process, highest risk first (none last), paper, key.
QStringList OrderOfTheRows(TestDatabase& db, const QString& findings)
{
    return db.rows(QString("select A.ASCERTAINMENT_CODE from %1 A "
                           "join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = A.AUDIT_ID and I.ITEM_ID = A.ITEM_ID "
                           "left join NOM_AUDITEE_PROCESS_ITEMS P on P.PROCESS_ID = A.PROCESS_ID "
                           "order by P.PROCESS_CODE, P.PROCESS_NAME, A.ASCERTAINMENT_RISK_LEVEL desc, I.ITEM_SHIF, "
                           "I.ITEM_NAME, I.ITEM_TYPE, A.ASCERTAINMENT_ID")
                       .arg(findings));
}

TEST(FindingsRegisterOrder, FollowsRenamedPapersAndProcessesChangedRisksAndTheArchive)
{
    TestApp app;
    TestDatabase& db = app.database();
    const qint64 audit = addBareEngagement(db, addSampleMethodology());
    QList<Value> papers;
    for (const QString& paper : db.rows("select first 3 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A "
                                        "order by ITEM_ID desc",
                                        {{"A", audit}}))
        papers << paper.toLongLong();
    ASSERT_EQ(papers.size(), 3);
    db.execute("insert into NOM_AUDITEE_PROCESSES (PROCESSES_ID, PROCESSES_CODE, PROCESSES_NAME) values (1, 'P', 'P')");
    // Two processes of one code, told apart by their names, and one that comes first by its code.
    db.execute("insert into NOM_AUDITEE_PROCESS_ITEMS (PROCESS_ID, PROCESS_CODE, PROCESS_NAME, PROCESSES_ID) "
               "values (11, 'S', 'Sales', 1)");
    db.execute("insert into NOM_AUDITEE_PROCESS_ITEMS (PROCESS_ID, PROCESS_CODE, PROCESS_NAME, PROCESSES_ID) "
               "values (12, 'S', 'Returns', 1)");
    db.execute("insert into NOM_AUDITEE_PROCESS_ITEMS (PROCESS_ID, PROCESS_CODE, PROCESS_NAME, PROCESSES_ID) "
               "values (13, 'B', 'Buying', 1)");
    // Every process (and none) with every risk level (and none) on every paper, made in no particular order.
    const QList<Value> processes{Value(), 11, 12, 13};
    const QList<Value> risks{Value(), 1, 2, 3};
    int number = 0;
    for (int round = 0; round < 2; ++round)
        for (const Value& paper : papers)
            for (const Value& risk : risks)
                for (const Value& process : processes)
                    db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, "
                               "ASCERTAINMENT_RISK_LEVEL, PROCESS_ID) values (:I, :A, :C, :R, :P)",
                               {{"I", paper},
                                {"A", audit},
                                {"C", QString("F%1").arg(++number, 3, 10, QChar('0'))},
                                {"R", risk},
                                {"P", process}});

    TInstance<TAuditCommonReportsFindingsForm> form;
    form.FetchAll();
    GridDriver grid(form, "dgMainGrid");
    const auto listed = [&] {
        form.RefreshDatasets();
        form.FetchAll();
        return grid.rows({"ASCERTAINMENT_CODE"});
    };
    EXPECT_EQ(listed(), OrderOfTheRows(db, "AD_DOCUMENT_ASCERTAINMENTS"));

    // A paper renamed, a process recoded, another deleted, and findings given other levels and processes.
    db.execute(
        "update AS_AUDIT_STEP_ITEMS set ITEM_SHIF = '0', ITEM_NAME = 'First' where AUDIT_ID = :A and ITEM_ID = :I",
        {{"A", audit}, {"I", papers.last()}});
    db.execute("update NOM_AUDITEE_PROCESS_ITEMS set PROCESS_CODE = 'A' where PROCESS_ID = 12");
    db.execute("delete from NOM_AUDITEE_PROCESS_ITEMS where PROCESS_ID = 13");
    db.execute(
        "update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT_RISK_LEVEL = 4 - coalesce(ASCERTAINMENT_RISK_LEVEL, "
        "2), PROCESS_ID = iif(PROCESS_ID is null, 12, PROCESS_ID) where ASCERTAINMENT_CODE > 'F050'");
    EXPECT_EQ(listed(), OrderOfTheRows(db, "AD_DOCUMENT_ASCERTAINMENTS"));

    // Archived, they keep the order; so do those that come back.
    const QList<qint64> archived = [&] {
        QList<qint64> ids;
        for (const QString& id : db.rows("select ASCERTAINMENT_ID from AD_DOCUMENT_ASCERTAINMENTS "
                                         "where mod(ASCERTAINMENT_ID, 3) = 0"))
            ids << id.toLongLong();
        return ids;
    }();
    TAuditCommonReportsFindingsOperations::Archive(archived);
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_NAME = 'Zzz' where AUDIT_ID = :A and ITEM_ID = :I",
               {{"A", audit}, {"I", papers.first()}});
    form.SetShowArchived(true);
    form.FetchAll();
    EXPECT_EQ(grid.rows({"ASCERTAINMENT_CODE"}), OrderOfTheRows(db, "AD_DOCUMENT_ASCERTAINMENTS_OLD"));
    TAuditCommonReportsFindingsOperations::Restore(archived.mid(0, 5));
    EXPECT_EQ(listed(), OrderOfTheRows(db, "AD_DOCUMENT_ASCERTAINMENTS_OLD"));
    form.SetShowArchived(false);
    EXPECT_EQ(listed(), OrderOfTheRows(db, "AD_DOCUMENT_ASCERTAINMENTS"));
    EXPECT_EQ(db.scalar("select count(*) from AD_ASCRTS_ORDER").toInt() +
                  db.scalar("select count(*) from AD_ASCRTS_OLD_ORDER").toInt(),
              number);
}

// A value written into selected findings of which a colleague deleted one meanwhile is refused and stored in none:
// the register wrote the others, skipped the deleted one without a word and went on as though all were written.
TEST_F(FindingsRegister, AValueWrittenIntoAFindingAColleagueDeletedIsRefusedForAllSelected)
{
    app.restart("ANNA");
    const QList<qint64> selected{id("F1").toInt64(), id("F2").toInt64()};
    db.execute("delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_CODE = 'F2'");
    try {
        TAuditCommonReportsFindingsOperations::SetFieldValue(selected, "ASCERTAINMENT_TITLE", "Mine");
        ADD_FAILURE() << "said written";
    } catch (const Error& error) {
        EXPECT_THAT(error.message().toStdString(), testing::HasSubstr("deleted by another user"));
    }
    EXPECT_EQ(db.rows("select ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS order by ASCERTAINMENT_CODE"),
              QStringList({"F1", "F3", "F4"}));
}

// The grid's commands are offered by what the member may do with the current finding, as the server judges it: a
// member who only reads its paper may follow its discussion and nothing else; on a completed engagement its fields no
// longer change, while notifications and the client's people still need only full access.
TEST_F(FindingsRegister, ItsCommandsAreOfferedByWhatTheMemberMayDoWithTheCurrentFinding)
{
    const qint64 ben = app.addUser("BEN", {{"Audits", aclWrite}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", ben}});
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 0, 1)", {{"ID", root}, {"A", auditID}, {"E", ben}});
    const QStringList changing{"acFindingCode",        "acFindingTitle",          "acFindingDueDate",
                               "acFindingAreaManager", "acFindingStatus6",        "acFindingRisk3",
                               "acFindingText",        "acFindingAuditeeComment", "acFindingRequestedDueDate"};
    const QStringList fullAccess{"acSendFindingNotification", "acSubscribeAuditees", "acUnsubscribeAuditees",
                                 "acSubscribeAreaManagers", "acUnsubscribeAreaManagers"};
    const QStringList reading{"acSubscribeMe", "acUnsubscribeMe"};
    const auto offered = [](TAuditCommonReportsFindingsForm& form, const QStringList& commands) {
        Action::updateAll();
        QStringList enabled;
        for (const QString& command : commands)
            enabled << command + (UiDriver::action(form, command.toUtf8()).isEnabled() ? " 1" : " 0");
        return enabled;
    };
    const auto all = [](const QStringList& commands, bool on) {
        QStringList each;
        for (const QString& command : commands)
            each << command + (on ? " 1" : " 0");
        return each;
    };
    struct Case
    {
        const char* login;
        bool completed, change, full;
    };
    for (const Case& each :
         {Case{"BEN", false, false, false}, Case{"ANNA", false, true, true}, Case{"ANNA", true, false, true}}) {
        SCOPED_TRACE(testing::Message() << each.login << (each.completed ? " completed" : ""));
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = iif(:C = 1, current_date, null) where AUDIT_ID = :A",
                   {{"C", each.completed ? 1 : 0}, {"A", auditID}});
        app.restart(each.login);
        auto& form = open();
        ASSERT_EQ(GridDriver(form, "dgMainGrid").rows({"ASCERTAINMENT_CODE"}).size(), 4);
        EXPECT_EQ(offered(form, changing), all(changing, each.change));
        EXPECT_EQ(offered(form, fullAccess), all(fullAccess, each.full));
        EXPECT_EQ(offered(form, reading), all(reading, true));
    }
}

TEST(FindingsRegisterOnOfflineCopy, EveryBatchIsRefusedBeforeTheDatabaseIsTouched)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    ExpectLogonToOfflineCopy(app.ui, 3, "Site visit");
    ASSERT_TRUE(app.startWith({}));
    using Ops = TAuditCommonReportsFindingsOperations;
    const std::vector<std::function<void()>> batches{[] { Ops::Archive({1}); },
                                                     [] { Ops::Restore({1}); },
                                                     [] { Ops::SetFieldValue({1}, "FINDING_STATE", 6); },
                                                     [] { Ops::SetTrackingVisibility({1}, false); },
                                                     [] { Ops::SendFindingNotification({}); },
                                                     [] { Ops::UpdateFindingSubscription({1}, true, false); },
                                                     [] { Ops::UpdateAreaManagerFindingSubscription({1}, true); }};
    for (std::size_t index = 0; index < batches.size(); ++index) {
        try {
            batches[index]();
            ADD_FAILURE() << "batch " << index << " ran";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), "The function is not available in offline mode.") << index;
        }
    }
    EXPECT_EQ(app.database().scalar("select count(*) from CORE_EVENT_BUS").toInt(), 0);
}

TEST(FindingsRegisterOperations, AFieldOutsideTheListNeverReachesTheStatement)
{
    TestApp app;
    EXPECT_THROW(TAuditCommonReportsFindingsOperations::SetFieldValue({1}, "FOLDER_ID = 1, FINDING_STATE", 6),
                 DataError);
}

// The register shows a finding's main columns and keeps the rest, such as a text's "add to final report" flag and
// the client's codes, hidden for the user to show; its preview prints only what it shows.
TEST_F(FindingsRegister, ItShowsTheMainColumnsKeepsTheRestHiddenAndPrintsWhatItShows)
{
    auto& form = open();
    auto& grid = UiDriver::find<DataGrid>(form, "dgMainGrid");
    const QStringList shown = GridTable(grid).captions();
    EXPECT_EQ(shown.size(), 26) << shown.join(", ").toStdString();
    for (const char* caption : {"Title", "Findings", "Recommendations", "Client name", "Final report number"})
        EXPECT_TRUE(shown.contains(caption)) << caption;
    for (const char* name : {"ASCERTAINMENT_IN_REPORT", "CLOSED_DATE", "CONTRACTOR_VATID", "FINDING_TYPE_NAME"}) {
        const GridColumn* column = grid.columns().find(name);
        ASSERT_NE(column, nullptr) << name;
        EXPECT_FALSE(column->isVisible()) << name;
        EXPECT_FALSE(column->spec().internal) << name << " is offered to the user";
    }
}

// Printed, the register gives its templates each finding's details beside it, as they follow the finding that the
// report comes to: F1's criterion under F1, and nothing of it under the others.
TEST_F(FindingsRegister, ItsPrintoutHoldsEachFindingsDetails)
{
    db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_CRITERION, ASCERT_EFFECT) "
               "values (:F, 'Weekly', 'Late')",
               {{"F", id("F3")}});
    app.restart("ANNA");
    auto& form = open();
    const QTemporaryDir folder;
    const QString printed = PrintedToPdf(app.ui, form, "acPrintTemplate", folder.filePath("register.pdf"));
    EXPECT_THAT(printed.toStdString(),
                testing::ContainsRegex("F1 F1 .*Monthly.* F2 F2 .* F3 F3 .*Weekly Late.* F4 F4"));
    EXPECT_EQ(printed.count("Monthly"), 1) << printed.toStdString();
}

} // namespace
} // namespace quenley::test
