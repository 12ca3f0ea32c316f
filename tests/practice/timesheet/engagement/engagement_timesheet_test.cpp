/*
 * Drives the time records of an engagement through the places that show them: a paper's page and
 * dialog, the engagement's window, its printout, the engagement file and the user's own timesheet
 * forms. Rows are typed into the grids as a user would or seeded by SQL, then compared with what
 * the database holds after a save. The fixture leaves the application running as Anna, while db
 * keeps writing and reading beside it. Expected errors, messages and dialogs are announced to the
 * driver before the step that raises them.
 */
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/views/popup_menus.h"
#include "methodology/model/item_kinds.h"
#include "platform/widgets/actions/action.h"
#include "practice/timesheet/engagement/engagement_timesheet.h"
#include "practice/timesheet/engagement/item_timesheet.h"
#include "practice/timesheet/records_editor.h"
#include "practice/timesheet/timesheet.h"
#include "practice/timesheet/timesheet_edit_form.h"
#include "services/reports/reports_module.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/report/printed_pdf.h"
#include "support/ui/ui_driver.h"
#include "ui/templates/base/form_utils.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// On the server Anna, on the team of Calder Mills' engagement with full access, records her time on its papers.
class EngagementTimesheet : public EngagementFixture
{
protected:
    EngagementTimesheet() : EngagementFixture(TestServices::Server)
    {
        anna = services.addUser("ANNA", {{"Audits", aclWrite}, {"Timesheet", aclWrite}});
        // The id is kept because the engagement below is opened for this client and stored()
        // filters the records by it.
        client =
            insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID").toInt64();
        auditID = addBareEngagement(db, methodID, {{"CONTRACTOR_ID", client}});
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", anna}});
        // The access is given on the engagement's root step; the tests reach the papers B11 and
        // B12 through it.
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)", {{"ID", root}, {"A", auditID}, {"E", anna}});
        db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME) values ('AUD', 'Audit work')");
        // The timesheet parts are registered before the restart, so Anna's session starts with
        // them in place.
        RegisterTimesheet();
        RegisterItemTimesheet();
        RegisterEngagementTimesheet();
        RegisterEngagementMenus();
        services.restart("ANNA");
    }

    // The cast is unchecked: it holds because RegisterItemTimesheet ran in the constructor and
    // supplies this class for the interface.
    TAuditDataItemTimesheet& timesheetOf(TAuditDataItem& item)
    {
        return static_cast<TAuditDataItemTimesheet&>(item.Part<IAuditDataItemTimesheet>());
    }

    /// "paper|duration|time to bill|description" of the stored records, with the paper's code.
    QStringList stored()
    {
        // The inner join keeps only records tied to this engagement, while the left joins keep
        // those tied to no paper, whose code reads <null>. Nothing filters by employee, so a
        // colleague's records appear too. Ordering by RECORD_ID gives the order in which the rows
        // were stored.
        return db.rows("select I.ITEM_SHIF, R.DURATION_TIME, R.BILLING_TIME, R.WORK_DESCRIPTION "
                       "from TIMESHEET_WORKRECORDS R join AD_AUDIT_TIMESHEET_RECORDS L on L.RECORD_ID = R.RECORD_ID "
                       "left join AD_ITEM_TIMESHEET_RECORDS P on P.RECORD_ID = R.RECORD_ID "
                       "left join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = P.AUDIT_ID and I.ITEM_ID = P.ITEM_ID "
                       "where L.AUDIT_ID = :A and R.CONTRACTOR_ID = :C order by R.RECORD_ID",
                       {{"A", auditID}, {"C", client}});
    }

    UiDriver& ui = services.ui;
    QTemporaryDir folder;
    qint64 anna = -1, client = -1;
};

// Follows the same two records from the grid to the database, the XML and the engagement's window.
TEST_F(EngagementTimesheet, TimeOnAPaperShowsInItsPageInTheEngagementsTimesheetAndInTheEngagementFile)
{
    TInstance<TAuditDataFrameTimesheet> frame;
    frame.SetTimesheet(&timesheetOf(paper("B.1", "B11")));
    frame.resize(900, 400);
    ui.show(frame);
    GridDriver grid(frame, "dgTimesheet");
    EXPECT_EQ(grid.title("TO_BE_INVOICED"), "image: To be invoiced");
    // Dot and comma both separate hours from minutes: 9.00 to 10,30 is stored as 90 minutes. A
    // duration of 0.45 below means 45 minutes, not a part of an hour.
    grid.append({{"START_TIME", "9.00"},
                 {"END_TIME", "10,30"},
                 {"ACTIVITY_ID", "Audit work"},
                 {"WORK_DESCRIPTION", "Cut-off tested"}});
    // The next record starts where the current one ended.
    grid.append({{"DURATION_TIME", "0.45"}, {"ACTIVITY_ID", "Audit work"}});
    ui.screenshot(frame, "paper-timesheet");
    EXPECT_EQ(stored(), QStringList()) << "nothing before the paper is saved";
    // Rows posted in the grid wait in the paper's timesheet until this call writes them.
    frame.Save();
    EXPECT_EQ(stored(), QStringList({"B11|90|<null>|Cut-off tested", "B11|45|<null>|<null>"}));
    // The frame lets go of the timesheet here; the XML below is written from the paper's part
    // without any frame.
    frame.SetTimesheet(nullptr);

    xml::Document document;
    const xml::Element paperElement = document.ensureRoot("Item");
    timesheetOf(paper("B.1", "B11")).WriteXML(paperElement);
    const QList<xml::Element> records = paperElement.select("Timesheet/Record");
    // The latest first.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].attribute("Duration"), "90");
    EXPECT_EQ(records[1].attribute("Activity"), "Audit work");
    EXPECT_EQ(records[1].child("Desc").firstText(), "Cut-off tested");
    EXPECT_EQ(records[0].attribute("Duration"), "45");
    EXPECT_TRUE(records[0].children().isEmpty()) << "no description, no notes";
    const xml::Element other = document.root().appendChild("Other");
    // A paper without time still writes its Timesheet element, with nothing inside.
    timesheetOf(paper("B.1", "B12")).WriteXML(other);
    EXPECT_EQ(other.select("Timesheet").size(), 1);
    EXPECT_TRUE(other.child("Timesheet").children().isEmpty());

    // The second call must come back to the window that the first one opened, so a single window
    // is counted below.
    engagement().Part<IAuditDataMethodTimesheet>().Edit();
    engagement().Part<IAuditDataMethodTimesheet>().Edit();
    const QList<TAuditDataMethodsTimesheet*> windows = UiDriver::windows<TAuditDataMethodsTimesheet>();
    ASSERT_EQ(windows.size(), 1);
    GridDriver list(*windows[0], "dgMainGrid");
    EXPECT_TRUE(list.cell(0, "ITEM_CAPTION").startsWith("B11")) << list.cell(0, "ITEM_CAPTION").toStdString();
    // The footer sums both records: 90 + 45 = 135 minutes, shown as 2:15.
    EXPECT_EQ(list.footer("DURATION_TIME"), "2:15");
    EXPECT_EQ(list.title("TO_BE_INVOICED"), "image: To Be Invoiced");
    ui.screenshot(*windows[0], "engagement-timesheet");
}

// A save is all or nothing: one refused row holds back the good edit beside it, and correcting
// that row lets both through.
TEST_F(EngagementTimesheet, TheEngagementsWindowKeepsTheTimeToBillAndStaysOpenWhenTheServerRefusesARow)
{
    // The time to bill, 720, differs from the duration, 600, so a save that copied one over the
    // other would show.
    db.execute("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, BILLING_TIME, "
               "CONTRACTOR_ID, ACTIVITY_ID) values (:E, '2025-03-03', 600, 720, :C, "
               "(select min(ACTIVITY_ID) from TIMESHEET_ACTIVITIES))",
               {{"E", anna}, {"C", client}});
    // max(RECORD_ID) finds the record just inserted, so this must follow that insert with no other
    // record in between.
    db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) "
               "select max(RECORD_ID), :A from TIMESHEET_WORKRECORDS",
               {{"A", auditID}});
    engagement().Part<IAuditDataMethodTimesheet>().Edit();
    TAuditDataMethodsTimesheet& window = *UiDriver::windows<TAuditDataMethodsTimesheet>().at(0);
    GridDriver grid(window, "dgMainGrid");
    grid.edit({{"WORK_DESCRIPTION", "Planning"}});
    // The same day, to more than 24 hours: the server refuses the row, and the description waits with it.
    grid.append({{"DURATION_TIME", "15"}, {"ACTIVITY_ID", "Audit work"}});
    // The seeded 600 minutes are 10 hours; 15 more make 25, over the day's limit of 24.
    ui.expectError("ERRTIMESHEETDAYOVER24HOURS");
    ui.trigger(window, "acSave");
    EXPECT_TRUE(window.isVisible());
    // Only the seeded record is there, still without a description: the edit made before the
    // refused row was not stored either.
    EXPECT_EQ(stored(), QStringList("<null>|600|720|<null>"));

    // The typed 15 was taken as hours, so the refused row is found by its shown text, 15:00. With
    // 2 hours instead the day comes to 12, and the save passes.
    grid.select("DURATION_TIME", "15:00");
    grid.type("DURATION_TIME", "2");
    ui.trigger(window, "acSave");
    EXPECT_EQ(stored(), QStringList({"<null>|600|720|Planning", "<null>|120|<null>|<null>"}))
        << "the time to bill that the timesheet set stays";
}

// The seeded record is tied to both the engagement and paper B11, because the menu, the paper's
// name and its kind all come from that paper.
TEST_F(EngagementTimesheet, TheEngagementsWindowTakesNotesOffersThePapersMenuAndRefusesAStartWithoutAnEnd)
{
    db.execute("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, CONTRACTOR_ID, "
               "ACTIVITY_ID) values (:E, '2025-03-03', 60, :C, (select min(ACTIVITY_ID) from TIMESHEET_ACTIVITIES))",
               {{"E", anna}, {"C", client}});
    db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) "
               "select max(RECORD_ID), :A from TIMESHEET_WORKRECORDS",
               {{"A", auditID}});
    // This link makes the record a paper's record; without it the engagement's window would have
    // no paper to name or to offer a menu for.
    db.execute("insert into AD_ITEM_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID, ITEM_ID) "
               "select max(RECORD_ID), :A, :I from TIMESHEET_WORKRECORDS",
               {{"A", auditID}, {"I", itemID("B11")}});
    engagement().Part<IAuditDataMethodTimesheet>().Edit();
    TAuditDataMethodsTimesheet& window = *UiDriver::windows<TAuditDataMethodsTimesheet>().at(0);
    ui.show(window);
    GridDriver grid(window, "dgMainGrid");

    // The stored key of the paper's kind is read first, to look up the name that the window should
    // show for it.
    const QString kind = db.scalar("select ITEM_TYPE from AS_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                                   {{"I", itemID("B11")}, {"A", auditID}})
                             .toString();
    EXPECT_EQ(window.ibdsMain.text("ITEM_TYPE"), StepItemsFactory().TypeByID(kind).Name()) << "its name, not its key";

    // The paper's own menu on its Document, and the list's own menu on the other columns.
    const auto popupEntries = [] {
        // Collects the visible entries of the menu that a right click opened, leaving out
        // separators, and closes it so that the next right click starts with none open. The events
        // are run first, to let the menu appear. With no menu open the list is empty, and the
        // contains checks below fail.
        UiDriver::settle();
        QStringList entries;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* entry : menu->actions())
                if (entry->isVisible() && !entry->isSeparator())
                    entries << entry->text();
            menu->close();
            UiDriver::settle();
        }
        return entries;
    };
    grid.rightClick(0, "RECORD_DATE");
    const QStringList own = popupEntries();
    EXPECT_TRUE(own.contains("Export")) << own.join(", ").toStdString();
    grid.rightClick(0, "ITEM_CAPTION");
    const QStringList papers = popupEntries();
    EXPECT_TRUE(papers.contains("General settings")) << papers.join(", ").toStdString();
    EXPECT_FALSE(papers.contains("Export"));
    // After the paper's menu, another column must bring back the list's own menu with exactly the
    // same entries.
    grid.rightClick(0, "WORK_DESCRIPTION");
    EXPECT_EQ(popupEntries(), own);

    // The notes of the current record are written under the list.
    ASSERT_TRUE(UiDriver::isShown(window, "WORK_NOTES"));
    // The notes field writes into the current record, which is still the seeded one, and the post
    // then takes them over for the save.
    ui.type(window, "WORK_NOTES", "Met the controller");
    grid.post();
    ui.screenshot(window, "engagement-timesheet-notes");

    // A start without an end ends at midnight, before it began.
    ui.expectError("Start must be before end!");
    grid.append({{"START_TIME", "9:00"}, {"ACTIVITY_ID", "Audit work"}});
    // Emptying the start makes the row one of duration alone, which is accepted: 0:30 is stored as
    // 30 minutes.
    grid.type("START_TIME", "");
    grid.type("DURATION_TIME", "0:30");
    grid.post();
    ui.trigger(window, "acSave");
    // The notes stand on the seeded record only; the new one has none.
    EXPECT_EQ(db.rows("select R.DURATION_TIME, R.WORK_NOTES from TIMESHEET_WORKRECORDS R "
                      "join AD_AUDIT_TIMESHEET_RECORDS L on L.RECORD_ID = R.RECORD_ID where L.AUDIT_ID = :A "
                      "order by R.RECORD_ID",
                      {{"A", auditID}}),
              QStringList({"60|Met the controller", "30|<null>"}));
}

// Times typed key by key into the cells, as an auditor types them: with a colon, a dot or none.
TEST_F(EngagementTimesheet, TheEngagementsWindowTakesTimesTypedKeyByKey)
{
    // Each entry holds the start and end as typed, then the stored start, end and minutes. For
    // example, 9.15 to 11 gives 1 hour 45, so 105, and 0500 is read as 05:00 without any
    // separator.
    const std::tuple<QString, QString, QString> typed[] = {
        {"09:00", "10:30", "09:00:00|10:30:00|90"},
        {"9.15", "11", "09:15:00|11:00:00|105"},
        {"0500", "0545", "05:00:00|05:45:00|45"},
    };
    // The seeded record ends at 17:00, so the new one begins with a start already filled in, which
    // the typed keys must replace.
    db.execute("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, START_TIME, END_TIME, DURATION_TIME, "
               "CONTRACTOR_ID, ACTIVITY_ID) values (:E, '2025-03-03', '16:00', '17:00', 60, :C, "
               "(select min(ACTIVITY_ID) from TIMESHEET_ACTIVITIES))",
               {{"E", anna}, {"C", client}});
    db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) "
               "select max(RECORD_ID), :A from TIMESHEET_WORKRECORDS",
               {{"A", auditID}});
    for (const auto& [start, end, expected] : typed) {
        SCOPED_TRACE(start.toStdString());
        // Edit is called in each round, so every way of typing is tried on a window asked for
        // anew.
        engagement().Part<IAuditDataMethodTimesheet>().Edit();
        TAuditDataMethodsTimesheet& window = *UiDriver::windows<TAuditDataMethodsTimesheet>().at(0);
        ui.show(window);
        GridDriver grid(window, "dgMainGrid");
        // A new record below the one of the day before, whose end it starts at.
        grid.click(0, "WORK_DESCRIPTION");
        ui.press(window, "Insert");
        // The row is taken from the grid after Insert, so the test does not depend on where the
        // new record lands.
        const int row = window.dgMainGrid.currentRow();
        grid.click(row, "START_TIME");
        // As a keyboard sends them: a colon with Shift held.
        for (const QChar c : start) {
            // The focus is asked for again at each key, since the key before may have opened an
            // editor that now takes the input.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus);
            if (c == ':')
                QTest::keyClick(focus, Qt::Key_Colon, Qt::ShiftModifier);
            else
                QTest::keyClick(focus, c.toLatin1());
            UiDriver::settle();
        }
        // Tab leaves the cell, so the typed text is taken as a time before the next cell is
        // entered.
        ui.press(window, "Tab");
        grid.click(row, "END_TIME");
        ui.typeKeys(window, end);
        ui.press(window, "Tab");
        // The cells show hours and minutes only, so the seconds are cut from the expected text:
        // characters 0 to 4 are the start and 9 to 13 the end, 09:00 and 10:30 in the first round.
        EXPECT_EQ(grid.cell(row, "START_TIME") + "|" + grid.cell(row, "END_TIME"),
                  expected.left(5) + "|" + expected.mid(9, 5));
        grid.type("ACTIVITY_ID", "Audit work");
        // The start as typed also serves as the description. It differs in each round, so the
        // query below finds this round's record alone.
        grid.type("WORK_DESCRIPTION", start);
        grid.post();
        ui.trigger(window, "acSave");
        EXPECT_EQ(db.rows("select START_TIME, END_TIME, DURATION_TIME "
                          "from TIMESHEET_WORKRECORDS where WORK_DESCRIPTION = :D",
                          {{"D", start}}),
                  QStringList{expected});
    }
}

/// The paper's own timesheet dialog shows what each record's work was, however long, where a sentence ended in an
/// ellipsis after a few words in the dialog's width.
// The kind of each record's paper waits beside the paper's name, for the user to show.
TEST_F(EngagementTimesheet, TheEngagementsWindowOffersThePapersKindBesideItsName)
{
    engagement().Part<IAuditDataMethodTimesheet>().Edit();
    TAuditDataMethodsTimesheet& window = *UiDriver::windows<TAuditDataMethodsTimesheet>().at(0);
    ui.show(window);
    QStringList offered;
    // offered() lists hidden columns too, and the suffix tells them apart from those on show.
    for (const GridColumn* column : window.dgMainGrid.columns().offered())
        offered << column->caption() + (column->isVisible() ? "" : " (hidden)");
    // Stops here when fewer than three columns are offered, before the first three are compared.
    ASSERT_GE(offered.size(), 3);
    EXPECT_EQ(offered.mid(0, 3).join("|").toStdString(), "Document|Document type (hidden)|Date");
    window.close();
}

// The printout shows the records as the window does: the paper, the times, the duration in hours and minutes and the
// activity by its name, not the minutes and the keys that the records store.
TEST_F(EngagementTimesheet, ThePrintoutShowsTheRecordsAsTheWindowDoes)
{
    // Printing needs the reports and the engagement's common data registered as well, which the
    // fixture leaves out.
    RegisterReports();
    RegisterEngagementCommonData();
    engagement().Part<IAuditDataMethodTimesheet>().Edit();
    TAuditDataMethodsTimesheet& window = *UiDriver::windows<TAuditDataMethodsTimesheet>().at(0);
    GridDriver grid(window, "dgMainGrid");
    // From 9.00 to 10.35 is 95 minutes: stored as 95, but expected as 1:35 on paper.
    grid.append({{"RECORD_DATE", QDate(2026, 3, 2).toString(Qt::ISODate)},
                 {"START_TIME", "9.00"},
                 {"END_TIME", "10.35"},
                 {"ACTIVITY_ID", "Audit work"},
                 {"WORK_DESCRIPTION", "Cut-off tested"}});
    ui.trigger(window, "acSave");
    ASSERT_EQ(stored(), QStringList("<null>|95|<null>|Cut-off tested"));

    // The window is asked for again after the save, and the printout is made from it.
    engagement().Part<IAuditDataMethodTimesheet>().Edit();
    TAuditDataMethodsTimesheet& again = *UiDriver::windows<TAuditDataMethodsTimesheet>().at(0);
    const QString text = PrintedToPdf(ui, again, "acPrint", folder.filePath("timesheet.pdf"));
    // The three values must follow one another in the text, which ties the duration, the
    // activity's name and the description to the same row.
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("1:35 Audit work Cut-off tested"));
    again.close();
}

// Time spent is never below nothing: a duration typed with a minus sign is refused where it is typed, in the
// paper's page and in the engagement's window alike, and nothing waits to be refused by the server at Save.
TEST_F(EngagementTimesheet, ANegativeDurationIsRefusedWhereItIsTyped)
{
    TInstance<TAuditDataFrameTimesheet> frame;
    frame.SetTimesheet(&timesheetOf(paper("B.1", "B11")));
    frame.resize(900, 400);
    ui.show(frame);
    GridDriver grid(frame, "dgTimesheet");
    // A valid row comes first, so that each refused entry has a value, 0:30, to fall back on.
    grid.append({{"DURATION_TIME", "0:30"}, {"ACTIVITY_ID", "Audit work"}});
    grid.select("DURATION_TIME", "0:30");
    // The minus is tried on whole hours, on hours with minutes, and on the minutes alone, where
    // 1:-90 would come to 60 - 90 = -30.
    for (const char* typed : {"-1", "-2:15", "1:-90"}) {
        ui.expectError("cannot be negative");
        grid.type("DURATION_TIME", typed);
        // Verifying within the round proves that the error came from the typing itself, not from a
        // later save.
        ui.verify();
        EXPECT_EQ(grid.cell(0, "DURATION_TIME"), "0:30") << typed;
    }
    // The cell still takes a valid value after the refusals, and Save stores it as 45 minutes with
    // no further error expected.
    grid.type("DURATION_TIME", "0:45");
    frame.Save();
    EXPECT_EQ(stored(), QStringList("B11|45|<null>|<null>"));
}

// The record is first stored through the paper's page, then read in the dialog that the paper
// opens.
TEST_F(EngagementTimesheet, ThePapersDialogShowsEachDescriptionWhole)
{
    const QString description = "Control environment: walk-through with the finance director and the bookkeeper";
    {
        // The inner block ends the frame's life before the dialog opens on the same timesheet.
        TInstance<TAuditDataFrameTimesheet> frame;
        frame.SetTimesheet(&timesheetOf(paper("B.1", "B11")));
        ui.show(frame);
        GridDriver(frame, "dgTimesheet")
            .append({{"START_TIME", "9.00"},
                     {"END_TIME", "11.30"},
                     {"ACTIVITY_ID", "Audit work"},
                     {"WORK_DESCRIPTION", description}});
        frame.Save();
        frame.SetTimesheet(nullptr);
    }
    // A failed ASSERT inside the handler leaves only the handler, so this flag, set near its end,
    // shows that the checks were reached and passed.
    bool shown = false;
    // The handler is set before Edit, because the dialog runs inside that call and has to be
    // closed from here.
    ui.expectDialog([&](QWidget& dialog) {
        GridDriver grid(dialog, "dgTimesheet");
        // The cell's text is compared first, then whether all of it fits the width: a shortened
        // drawing would still hold the full text.
        ASSERT_EQ(grid.cell(0, "WORK_DESCRIPTION"), description);
        EXPECT_TRUE(grid.showsWhole(0, "WORK_DESCRIPTION")) << dialog.width();
        ui.screenshot(dialog, "paper-timesheet-dialog");
        shown = true;
        // Cancel closes the dialog and lets Edit return, with nothing to store.
        ui.trigger(dialog, "acCancel");
    });
    timesheetOf(paper("B.1", "B11")).Edit();
    ui.verify();
    EXPECT_TRUE(shown);
}

// An activity added in Settings while the window is open is offered once Refresh reads the window's lists again, with
// the edits kept (No) or stored first (Yes); until then the list is the one the window opened with.
TEST_F(EngagementTimesheet, RefreshOffersAnActivityAddedWhileTheWindowWasOpen)
{
    // Each round answers the refresh question differently, yet both must end with the same two
    // kinds of record stored.
    for (const QString answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer.toStdString());
        const QString added = "Review " + answer;
        engagement().Part<IAuditDataMethodTimesheet>().Edit();
        TAuditDataMethodsTimesheet& window = *UiDriver::windows<TAuditDataMethodsTimesheet>().at(0);
        GridDriver grid(window, "dgMainGrid");
        // An edit has to be waiting before the refresh, or there would be nothing to ask about.
        grid.append({{"DURATION_TIME", "1"}, {"ACTIVITY_ID", "Audit work"}, {"WORK_DESCRIPTION", answer}});
        // The insert goes straight to the database while the window is open, as a change made
        // elsewhere would, so the window learns of it only by reading again.
        db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME) values (:C, :N)",
                   {{"C", answer.toUpper()}, {"N", added}});
        ui.expectMessage("Apply updates before refreshing data?", answer);
        ui.trigger(window, "acRefresh");
        ui.verify();
        // Choosing the new activity by its name works only if the refresh brought it into the
        // window's list.
        grid.append({{"DURATION_TIME", "2"}, {"ACTIVITY_ID", added}, {"WORK_DESCRIPTION", added}});
        ui.trigger(window, "acSave");
        // The first record comes through under either answer: with Yes it was stored at the
        // refresh, with No it stayed in the window until this save. The order by RECORD_ID also
        // shows that it was stored before the second.
        EXPECT_EQ(db.rows("select R.WORK_DESCRIPTION, A.ACTIVITY_NAME from TIMESHEET_WORKRECORDS R "
                          "join TIMESHEET_ACTIVITIES A on A.ACTIVITY_ID = R.ACTIVITY_ID "
                          "where R.WORK_DESCRIPTION in (:E, :A) order by R.RECORD_ID",
                          {{"E", answer}, {"A", added}}),
                  QStringList({answer + "|Audit work", added + "|" + added}));
    }
}

// B12 is marked as checked by someone else and B11 is left open, so each check has its opposite
// beside it.
TEST_F(EngagementTimesheet, APaperThatAnotherCheckedShowsItsTimeReadOnly)
{
    // The statement updates the paper's row or inserts it, so it works whether or not the paper
    // has one yet. The lowest employee id stands for the colleague who checked it.
    db.execute(
        "update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON, CHECKED_BY) "
        "values (:I, :A, 1, current_timestamp, (select min(EMPLOYEE_ID) from EMPLOYEE)) matching (ITEM_ID, AUDIT_ID)",
        {{"I", itemID("B12")}, {"A", auditID}});
    TInstance<TAuditDataFrameTimesheet> frame;
    frame.SetTimesheet(&timesheetOf(paper("B.1", "B12")));
    EXPECT_TRUE(frame.GetReadOnly());
    EXPECT_FALSE(frame.fbdsTimesheet.canInsert());
    // The same frame moves from the checked paper to the open one, so the read-only state has to
    // be worked out again at each SetTimesheet, not left over from the last paper.
    frame.SetTimesheet(&timesheetOf(paper("B.1", "B11")));
    EXPECT_FALSE(frame.GetReadOnly());
    EXPECT_TRUE(frame.fbdsTimesheet.canInsert());
    frame.SetTimesheet(nullptr);

    // The paper's dialog: Close where nothing can be changed, Save and Cancel where its time can.
    for (const char* code : {"B12", "B11"}) {
        SCOPED_TRACE(code);
        const bool readOnly = QString(code) == "B12";
        ui.expectDialog([&](QWidget& dialog) {
            // The buttons follow their actions, so the actions are brought up to date before their
            // visibility is read.
            Action::updateAll();
            EXPECT_EQ(ui.isShown(dialog, "acSave"), !readOnly);
            EXPECT_EQ(ui.isShown(dialog, "acCancel"), !readOnly);
            EXPECT_EQ(ui.isShown(dialog, "acClose"), readOnly);
            // Each dialog is closed by a button that it shows, since Edit returns only once the
            // dialog is gone.
            ui.trigger(dialog, readOnly ? "acClose" : "acCancel");
        });
        timesheetOf(paper("B.1", code)).Edit();
        ui.verify();
    }
}

// The time of a locked engagement stays as it was recorded, and only the database's administrator changes it: in Anna's
// own timesheet, with or without engagements, its record is greyed and offers neither deletion nor typing, not even in
// its notes, while her record outside it stays hers to change; the engagement's timesheet and the paper's are for
// reading whole. Under her own login the server refuses the change.
TEST_F(EngagementTimesheet, ALockedEngagementsRecordsAreGreyedAndForReadingInEveryRecordsGrid)
{
    // Every record below uses this one activity, so the activity can't account for any difference
    // between them.
    const Value activity = db.scalar("select min(ACTIVITY_ID) from TIMESHEET_ACTIVITIES");
    Value locked;
    // The two records are alike but for their description; only Review is tied to the engagement
    // and its paper, so only the lock can set them apart.
    for (const QString description : {"Review", "Filing"}) {
        const Value record = insertRow(db, "TIMESHEET_WORKRECORDS",
                                       {{"EMPLOYEE_ID", anna},
                                        {"RECORD_DATE", QDate::currentDate()},
                                        {"DURATION_TIME", 60},
                                        {"BILLING_TIME", 60},
                                        {"CONTRACTOR_ID", client},
                                        {"ACTIVITY_ID", activity},
                                        {"WORK_DESCRIPTION", description}},
                                       "RECORD_ID");
        if (description == "Review") {
            locked = record;
            db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) values (:R, :A)",
                       {{"R", record}, {"A", auditID}});
            db.execute("insert into AD_ITEM_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID, ITEM_ID) values (:R, :A, :I)",
                       {{"R", record}, {"A", auditID}, {"I", itemID("B11")}});
        }
    }
    // Tom only reads his timesheet and is on no team: the least login that reads the mark, of his own record.
    const qint64 tom = services.addUser("TOM", {{"Timesheet", aclRead}});
    // This record is tied to the engagement but to no paper, and it belongs to Tom, so his mark
    // comes from the engagement alone.
    const Value his = insertRow(db, "TIMESHEET_WORKRECORDS",
                                {{"EMPLOYEE_ID", tom},
                                 {"RECORD_DATE", QDate::currentDate()},
                                 {"DURATION_TIME", 30},
                                 {"CONTRACTOR_ID", client},
                                 {"ACTIVITY_ID", activity}},
                                "RECORD_ID");
    db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) values (:R, :A)",
               {{"R", his}, {"A", auditID}});
    // This date is what locks the engagement. It is set after the records are tied to it, so they
    // are in place when the lock falls.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});

    // Lists what a form lets the user do with the record of the given description: the enabled
    // commands, the cells open to typing, the notes, and whether the row is greyed. The record is
    // selected and the actions updated first, because the answers depend on the current row.
    const auto offered = [](TVelTemplateBaseForm& form, DataGrid& grid, const QString& description) {
        GridDriver records(grid);
        records.select("WORK_DESCRIPTION", description);
        Action::updateAll();
        QStringList shown;
        for (const char* command : {"acDSDelete", "acDSEdit"})
            if (UiDriver::isEnabled(form, command))
                shown << command;
        for (const char* column : {"DURATION_TIME", "WORK_DESCRIPTION"})
            if (grid.canEdit(grid.current().id(), grid.column(column)))
                shown << column;
        if (UiDriver::find<QWidget>(form, "WORK_NOTES").isEnabled())
            shown << "notes";
        if (records.style(grid.currentRow(), "WORK_DESCRIPTION").greyed)
            shown << "greyed";
        return shown;
    };
    // A record open for work lists all of these and no "greyed", so the comparison also proves
    // that its row is drawn as usual.
    const QStringList forWork{"acDSDelete", "acDSEdit", "DURATION_TIME", "WORK_DESCRIPTION", "notes"};
    TInstance<TTimesheetFormEdit> plain;
    TInstance<TAuditTimesheetFormEdit> aware;
    // Both forms are handled as their common base, so the same checks run on the timesheet without
    // engagements and on the one with them.
    for (TTimesheetRecordsForm* form :
         {static_cast<TTimesheetRecordsForm*>(&plain), static_cast<TTimesheetRecordsForm*>(&aware)}) {
        SCOPED_TRACE(form->metaObject()->className());
        ui.show(*form);
        // Triggered before the checks, which look at the notes field as well as the grid.
        ui.trigger(*form, "acNotes");
        // Being greyed is all that is left: no command, cell or notes field may answer for the
        // locked record.
        EXPECT_EQ(offered(*form, form->dgMainGrid, "Review"), QStringList{"greyed"}) << "the locked engagement's";
        EXPECT_EQ(offered(*form, form->dgMainGrid, "Filing"), forWork) << "her other record";
        ui.screenshot(*form, QString("locked-record-%1").arg(form == &plain ? "plain" : "engagements"));
        form->close();
    }

    engagement().Part<IAuditDataMethodTimesheet>().Edit();
    TAuditDataMethodsTimesheet& window = *UiDriver::windows<TAuditDataMethodsTimesheet>().at(0);
    EXPECT_TRUE(window.ReadOnly) << "the engagement's timesheet";
    window.close();
    TInstance<TAuditDataFrameTimesheet> frame;
    frame.SetTimesheet(&timesheetOf(paper("B.1", "B11")));
    EXPECT_TRUE(frame.GetReadOnly()) << "the paper's";
    EXPECT_FALSE(frame.fbdsTimesheet.canInsert());
    frame.SetTimesheet(nullptr);

    // A connection of its own under Anna's login goes past the forms, so what is read and refused
    // here is the server's doing.
    Connection hers(db.options("ANNA"));
    Transaction write(hers);
    QStringList marks;
    // Sorted by description, Filing comes first with 0 and Review second with 1, so the mark is
    // set for each record and not for the whole timesheet.
    for (const Query& row : write.query(SqlText::dynamic(
             "select WORK_DESCRIPTION, IS_LOCKED from VIEW_TIMESHEET_USER_RECORDS order by WORK_DESCRIPTION")))
        marks << row["WORK_DESCRIPTION"].toString() + "|" + QString::number(row["IS_LOCKED"].toInt());
    EXPECT_EQ(marks, QStringList({"Filing|0", "Review|1"}));
    // The call passes the record's own client, activity and description, and is refused because
    // the engagement is completed.
    EXPECT_THAT(errorOf([&] {
                    write.execute(SqlText::dynamic("execute procedure TIMESHEET_UPDATE_RECORD(:R, current_date, null, "
                                                   "null, 60, :C, :T, 'Review', 'x', 0, 60)"),
                                  {{"R", locked}, {"C", client}, {"T", activity}});
                }),
                testing::HasSubstr("ERRAUDITISCOMPLETED"));

    // The least login that reads the mark reads it of his own record.
    Connection reader(db.options("TOM"));
    // list() joins the marks of all the rows that Tom sees. A single 1 therefore shows both that
    // his record is marked and that no other row reaches him; a second row would add a comma and
    // its own mark.
    EXPECT_EQ(reader.defaultTransaction()
                  .scalar(SqlText::dynamic("select list(IS_LOCKED) from VIEW_TIMESHEET_USER_RECORDS"))
                  .toString(),
              "1");
}

// A colleague's time on the same paper is his: the engagement file that Anna writes holds her record alone. A paper
// that she may only read shows its time for reading. The engagement's timesheet, closed by her, opens anew at the next
// Edit, and one that the engagement unloads closes without storing what was typed in it.
TEST_F(EngagementTimesheet, EachMembersOwnTimeAndTheEngagementsWindowClosedOrUnloaded)
{
    // Ben gets the same rights, team place and root access as Anna, so only the owner of a record
    // tells their time apart.
    const qint64 ben = services.addUser("BEN", {{"Audits", aclWrite}, {"Timesheet", aclWrite}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", ben}});
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)", {{"ID", root}, {"A", auditID}, {"E", ben}});
    // This sets Anna's access to B12 by itself, apart from what she has through the root step; the
    // read-only check further down rests on it.
    db.execute("execute procedure SET_ACL_STEP_ITEM(:ID, :A, :E, 2, 1)",
               {{"ID", itemID("B12")}, {"A", auditID}, {"E", anna}});
    // Restarts the application as the given login and records time on B11 through the paper's
    // page. The login doubles as the description, so each stored record names its owner.
    const auto record = [&](const QString& login, const QString& start, const QString& end) {
        services.restart(login);
        TInstance<TAuditDataFrameTimesheet> frame;
        frame.SetTimesheet(&timesheetOf(paper("B.1", "B11")));
        frame.resize(900, 400);
        ui.show(frame);
        GridDriver(frame, "dgTimesheet")
            .append(
                {{"START_TIME", start}, {"END_TIME", end}, {"ACTIVITY_ID", "Audit work"}, {"WORK_DESCRIPTION", login}});
        frame.Save();
        frame.SetTimesheet(nullptr);
    };
    // Anna must come last: the session stays hers, and everything below is seen with her rights.
    record("BEN", "9.00", "10.00");
    record("ANNA", "11.00", "11.30");
    // The database holds both members' records, 60 and 30 minutes, so the single one in the XML
    // below is a choice made while writing it.
    EXPECT_EQ(stored(), QStringList({"B11|60|<null>|BEN", "B11|30|<null>|ANNA"}));

    xml::Document document;
    const xml::Element paperElement = document.ensureRoot("Item");
    timesheetOf(paper("B.1", "B11")).WriteXML(paperElement);
    const QList<xml::Element> records = paperElement.select("Timesheet/Record");
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].attribute("Duration"), "30");
    EXPECT_EQ(records[0].child("Desc").firstText(), "ANNA");

    TInstance<TAuditDataFrameTimesheet> readable;
    readable.SetTimesheet(&timesheetOf(paper("B.1", "B12")));
    EXPECT_TRUE(readable.GetReadOnly()) << "a paper she may only read";
    readable.SetTimesheet(nullptr);

    // The cast relies on RegisterEngagementTimesheet having supplied this class for the interface;
    // the same part is used for Edit and Unload below.
    auto& timesheet = static_cast<TAuditDataMethodTimesheet&>(engagement().Part<IAuditDataMethodTimesheet>());
    timesheet.Edit();
    ASSERT_EQ(UiDriver::windows<TAuditDataMethodsTimesheet>().size(), 1);
    UiDriver::windows<TAuditDataMethodsTimesheet>()[0]->close();
    // The events are run after the close, so that the window is gone before the count.
    UiDriver::settle();
    EXPECT_TRUE(UiDriver::windows<TAuditDataMethodsTimesheet>().isEmpty());
    // With the first window closed, Edit has to open a new one and not reach for the old.
    timesheet.Edit();
    const QList<TAuditDataMethodsTimesheet*> windows = UiDriver::windows<TAuditDataMethodsTimesheet>();
    ASSERT_EQ(windows.size(), 1);
    GridDriver list(*windows[0], "dgMainGrid");
    list.click(0, "WORK_DESCRIPTION");
    // The text is typed and neither posted nor saved, so the window holds an unfinished edit when
    // the engagement unloads it.
    list.type("WORK_DESCRIPTION", "Typed, not saved");
    timesheet.Unload();
    UiDriver::settle();
    EXPECT_TRUE(UiDriver::windows<TAuditDataMethodsTimesheet>().isEmpty());
    // Both records keep their old descriptions: Unload closed the window and dropped the typed
    // text.
    EXPECT_EQ(stored(), QStringList({"B11|60|<null>|BEN", "B11|30|<null>|ANNA"}));
}

} // namespace
} // namespace quenley::test
