/*
 * Tests the calendar list, the editor of a single calendar and the database rules behind them: the
 * count of working days and the refusals to delete. Dates are offsets from Monday(), so 5 is a
 * Saturday and 6 a Sunday. Marks made in the editor stay there until Save; Days() shows them while
 * they are pending, and WorkdaysOfWeek and WorkedDays show what the database holds. Calendar 0 is
 * the default one. Tests about rights run on a server and restart the application as a user with
 * limited access.
 */
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/people.h"
#include "platform/data/errors.h"
#include "platform/data/value_format.h"
#include "platform/widgets/theme/contrast.h"
#include "platform/widgets/theme/theme.h"
#include "practice/people/work_calendar/calendar_form.h"
#include "practice/people/work_calendar/work_calendars_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

namespace quenley::test {
namespace {

/// A week of March this year, from its Monday: the editor opens on the current year.
QDate Monday()
{
    QDate date(QDate::currentDate().year(), 3, 1);
    // Qt numbers the days from 1 for Monday to 7 for Sunday. If 1 March is a Monday the step is 7
    // % 7 = 0, if a Tuesday 6 and if a Sunday 1, so the result falls between 1 and 7 March.
    return date.addDays((8 - date.dayOfWeek()) % 7);
}

// Both ends of the range count, so offsets 0 to 6 cover one whole week.
int WorkdaysOfWeek(TestApp& app, qint64 calendar = 0)
{
    return app.database()
        .scalar("select WORKDAYS from WORKCALENDAR_WORKDAYS_BETWEEN(:C, :F, :T)",
                {{"C", calendar}, {"F", Monday()}, {"T", Monday().addDays(6)}})
        .toInt();
}

// The database numbers weekdays from 0 for Sunday, so Monday to Friday read as 1 to 5 and Saturday
// as 6.
QStringList WorkedDays(TestApp& app)
{
    return app.database().rows("select extract(weekday from CALENDAR_DATE) from HR_WORKCALENDAR_DAYS "
                               "where CALENDAR_ID = 0 and IS_WORKDAY = 1 and CALENDAR_DATE between :F and :T "
                               "order by CALENDAR_DATE",
                               {{"F", Monday()}, {"T", Monday().addDays(6)}});
}

THRWorkCalendarFormEditCalendar& OpenDefault(TestApp& app)
{
    auto& list = app.open<THRWorkCalendarFormEdit>("acHRWorkCalendar");
    GridDriver(list).select("CALENDAR_NAME", "Default calendar");
    app.ui.trigger(list, "acEditCalendar");
    // Returns the first editor that is visible and skips hidden ones. An editor left open by an
    // earlier step could be returned instead of the new one, so callers close theirs before
    // calling again.
    for (auto* editor : UiDriver::windows<THRWorkCalendarFormEditCalendar>()) {
        if (editor->isVisible())
            return *editor;
    }
    throw Error("No calendar editor");
}

// The command acts on the selected dates, so the selection is set first, here to a single day.
void Mark(TestApp& app, THRWorkCalendarFormEditCalendar& editor, QDate date, const QString& command)
{
    editor.dnCalendar.select(date, date);
    app.ui.trigger(editor, command);
}

TEST(WorkCalendar, AHolidayAndAWorkedSaturdayChangeTheWorkingDaysOnlyWhenSaved)
{
    TestApp app;
    ASSERT_EQ(WorkdaysOfWeek(app), 5);
    // Cancel goes first, so that the second pass meets an unchanged calendar and can expect the
    // same marks.
    for (const QString button : {"Cancel", "Save"}) {
        THRWorkCalendarFormEditCalendar& editor = OpenDefault(app);
        EXPECT_EQ(editor.windowTitle(), "Edit calendar - Default calendar");
        Mark(app, editor, Monday().addDays(2), "acHoliday");
        Mark(app, editor, Monday().addDays(5), "acWorkingDay");
        // Neither command marks a date of the wrong kind.
        Mark(app, editor, Monday().addDays(6), "acHoliday");
        Mark(app, editor, Monday().addDays(3), "acWorkingDay");
        EXPECT_EQ(editor.Days().value(Monday().addDays(2)).DayType, cdtHoliday);
        EXPECT_EQ(editor.Days().value(Monday().addDays(5)).DayType, cdtWorkingOut);
        EXPECT_EQ(editor.Days().value(Monday().addDays(6)).DayType, cdtNormal);
        // One row, for the Wednesday: the attempt on Sunday has added none.
        EXPECT_EQ(GridDriver(editor, "grHolidays").rows({"HOLIDAY_DATE"}).size(), 1);
        if (button == "Save")
            app.ui.screenshot(editor, "work_calendar");
        app.ui.click(editor, button);
        app.ui.settle();
        // The count is 5 after Save as well, because the Wednesday lost and the Saturday gained
        // cancel out: 5 - 1 + 1. Only the list of days checked after the loop tells the two weeks
        // apart.
        EXPECT_EQ(WorkdaysOfWeek(app), 5);
    }
    // Wednesday, 3, is gone and Saturday, 6, has come in.
    EXPECT_EQ(WorkedDays(app), QStringList({"1", "2", "4", "5", "6"}));
    EXPECT_EQ(app.database().scalar("select count(*) from HR_WORKCALENDAR_HOLIDAYS"), 1);

    THRWorkCalendarFormEditCalendar& editor = OpenDefault(app);
    // Clearing works on the whole selection, so one command takes away both the holiday and the
    // worked Saturday.
    editor.dnCalendar.select(Monday(), Monday().addDays(6));
    app.ui.trigger(editor, "acClear");
    app.ui.click(editor, "Save");
    EXPECT_EQ(WorkedDays(app), QStringList({"1", "2", "3", "4", "5"}));
}

// A holiday is red and a worked day off blue, each in a shade that reads on the calendar's ground: pure blue on
// the dark palette's ground read at 2:1, pure red at 4.2:1.
TEST(WorkCalendar, AHolidayAndAWorkedDayOffReadInEitherPalette)
{
    TestApp app;
    for (const char* palette : {"Default", "Dark"}) {
        SCOPED_TRACE(palette);
        // Set before the editor opens, so that it is built with the palette under test.
        Theme::instance().setPaletteName(palette);
        THRWorkCalendarFormEditCalendar& editor = OpenDefault(app);
        Mark(app, editor, Monday().addDays(2), "acHoliday");
        Mark(app, editor, Monday().addDays(5), "acWorkingDay");
        // Moves the selection to the Thursday of the following week, so that neither of the two
        // marked days is the selected one.
        editor.dnCalendar.select(Monday().addDays(10), Monday().addDays(10));
        const QColor ground = editor.dnCalendar.palette().color(QPalette::Base);
        for (const QDate& day : {Monday().addDays(2), Monday().addDays(5)}) {
            const QColor text = editor.dnCalendar.dayLook(day).color;
            // Without a valid colour of its own for the day, the contrast below would measure
            // nothing.
            ASSERT_TRUE(text.isValid());
            EXPECT_GE(contrastRatio(text, ground), kReadableContrast)
                << text.name().toStdString() << " on " << ground.name().toStdString();
        }
        // Compares the red and blue parts and not an exact shade, since the shade may differ
        // between the palettes.
        EXPECT_GT(editor.dnCalendar.dayLook(Monday().addDays(2)).color.red(),
                  editor.dnCalendar.dayLook(Monday().addDays(2)).color.blue());
        EXPECT_GT(editor.dnCalendar.dayLook(Monday().addDays(5)).color.blue(),
                  editor.dnCalendar.dayLook(Monday().addDays(5)).color.red());
        app.ui.click(editor, "Cancel");
        app.ui.settle();
    }
    // The theme is one shared instance, so the palette would otherwise stay dark for whatever runs
    // next.
    Theme::instance().setPaletteName("Default");
}

// Both ends count, whatever day of the week each is; a range that ends before it starts counts no day.
TEST(WorkCalendar, TheWorkingDaysBetweenTwoDatesCountMondayToFridayOfEveryPartOfAWeek)
{
    TestApp app;
    struct Case
    {
        // Both offsets count from Monday() and may lie outside its week. {4, 7, 2} is Friday to
        // Monday, two working days around a weekend. {-3, 30, 24} runs from the Friday before to a
        // Wednesday: 1, then four full weeks with 20, then 3.
        int from, to, workdays;
    };
    // Days after a Monday.
    for (const Case c : {Case{0, 6, 5}, Case{5, 13, 5}, Case{5, 6, 0}, Case{2, 8, 5}, Case{4, 7, 2}, Case{5, 5, 0},
                         Case{2, 2, 1}, Case{0, 13, 10}, Case{6, 7, 1}, Case{4, 4, 1}, Case{-3, 30, 24}}) {
        const int counted = app.database()
                                .scalar("select WORKDAYS from WORKCALENDAR_WORKDAYS_BETWEEN(0, :F, :T)",
                                        {{"F", Monday().addDays(c.from)}, {"T", Monday().addDays(c.to)}})
                                .toInt();
        EXPECT_EQ(counted, c.workdays) << c.from << ".." << c.to;
    }
    // From Thursday back to Monday. Only the upper bound is checked, so a result of zero or below
    // passes.
    EXPECT_LE(app.database()
                  .scalar("select WORKDAYS from WORKCALENDAR_WORKDAYS_BETWEEN(0, :F, :T)",
                          {{"F", Monday().addDays(3)}, {"T", Monday()}})
                  .toInt(),
              0);
}

TEST(WorkCalendar, TheGridsRefuseDatesOfTheWrongKind)
{
    TestApp app;
    THRWorkCalendarFormEditCalendar& editor = OpenDefault(app);
    editor.fbdsHolidays.append();
    // The Saturday is already a day off and is refused as a holiday. The appended record stays
    // open, so the Friday can be set in it next.
    EXPECT_THROW(editor.fbdsHolidays.set("HOLIDAY_DATE", Monday().addDays(5)), ValidationError);
    editor.fbdsHolidays.set("HOLIDAY_DATE", Monday().addDays(4));
    editor.fbdsHolidays.post();
    editor.fbdsExceptions.append();
    // A Monday is worked anyway and is refused as an exception, so the record is cancelled without
    // a date.
    EXPECT_THROW(editor.fbdsExceptions.set("EXCEPTION_DATE", Monday()), ValidationError);
    editor.fbdsExceptions.cancel();
    // A holiday posted in the grid counts in Days() just as one marked on the calendar does.
    EXPECT_EQ(editor.Days().value(Monday().addDays(4)).DayType, cdtHoliday);
    app.ui.click(editor, "Cancel");
}

TEST(WorkCalendar, TheDefaultCalendarIsRecreatedAndCannotBeDeleted)
{
    TestApp app;
    // Giving the default calendar another number leaves none with 0. Opening the list must then
    // create it again and keep the renamed one beside it.
    app.database().execute("update HR_WORKCALENDAR set CALENDAR_ID = 5, CALENDAR_NAME = 'Old' where CALENDAR_ID = 0");
    auto& list = app.open<THRWorkCalendarFormEdit>("acHRWorkCalendar");
    EXPECT_EQ(app.database().rows("select CALENDAR_ID || ' ' || CALENDAR_NAME from HR_WORKCALENDAR order by 1"),
              QStringList({"0 Default calendar", "5 Old"}));
    EXPECT_EQ(GridDriver(list).rows(), QStringList({"Default calendar|Saturday|Sunday", "Old|Saturday|Sunday"}));
    GridDriver grid(list);
    grid.append({{"CALENDAR_NAME", "Saturdays off"}, {"WEEKEND_2", "Saturday"}});
    // The new row is found without a Save: posting it was enough.
    EXPECT_EQ(app.database().scalar("select count(*) from HR_WORKCALENDAR where CALENDAR_NAME = 'Saturdays off'"), 1);
    app.ui.screenshot(app.mainWindow(), "work_calendars");

    grid.select("CALENDAR_NAME", "Default calendar");
    // The deletion is confirmed with Yes, so the row that remains was kept by a refusal and not by
    // the answer.
    app.ui.expectMessage("Delete", "Yes");
    app.ui.trigger(list, "acDSDelete");
    EXPECT_EQ(app.database().scalar("select count(*) from HR_WORKCALENDAR where CALENDAR_ID = 0"), 1);
    try {
        // Deletes through the view without the window, which shows that the database itself
        // refuses. The failure line is reached only if no error is thrown.
        VelDM->fdtVel.execute(SqlText::dynamic("delete from VIEW_HR_WORKCALENDAR where CALENDAR_ID = 0"));
        ADD_FAILURE() << "The default calendar was deleted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(TServerMessages::GetTranslatedMessage(error), "You cannot delete the default calendar.");
    }
}

TEST(WorkCalendar, ACalendarThatAnEngagementNamesIsNotDeleted)
{
    // The least login that deletes a calendar writes the staff lists and may not read the engagements.
    TestApp app(TestApp::Server);
    app.addUser("HANNA", {{"HR", aclWrite}});
    // Two calendars that differ only in use: the engagement below names 7, and nothing names 8.
    // They are inserted before the restart, which signs in the limited user.
    app.database().execute("insert into HR_WORKCALENDAR (CALENDAR_ID, CALENDAR_NAME) values (7, 'Site')");
    app.database().execute("insert into HR_WORKCALENDAR (CALENDAR_ID, CALENDAR_NAME) values (8, 'Unused')");
    app.database().execute("insert into AUDIT_AUDITS (AUDIT_NAME, CALENDAR_ID) values ('On site', 7)");
    app.restart("HANNA");
    // Returns the translated refusal, or an empty text when the deletion went through.
    const auto deleteCalendar = [](int calendar) {
        try {
            VelDM->fdtVel.execute(SqlText::dynamic("delete from VIEW_HR_WORKCALENDAR where CALENDAR_ID = :C"),
                                  {{"C", calendar}});
            return QString();
        } catch (const DatabaseError& error) {
            return TServerMessages::GetTranslatedMessage(error);
        }
    };
    EXPECT_EQ(deleteCalendar(7), "The record is in use.");
    EXPECT_EQ(deleteCalendar(8), "");
    // Calendar 8 is gone, while 7 and the default calendar remain.
    EXPECT_EQ(app.database().rows("select CALENDAR_ID from HR_WORKCALENDAR order by 1"), QStringList({"0", "7"}));
    EXPECT_EQ(app.database().scalar("select CALENDAR_ID from AUDIT_AUDITS"), 7);
}

TEST(WorkCalendar, AReaderSeesTheCalendarAndCanMarkNothing)
{
    TestApp app(TestApp::Server);
    app.addUser("ANNA", {{"HR", aclRead}});
    app.restart("ANNA");
    // Opens the editor of the default calendar directly, without going through the list.
    AuditApp->HRWorkCalendar().EditCalendar(0);
    THRWorkCalendarFormEditCalendar* editor = TFormUtils::FindForm<THRWorkCalendarFormEditCalendar>();
    ASSERT_NE(editor, nullptr);
    app.ui.settle();
    for (const char* command : {"acHoliday", "acWorkingDay", "acClear"})
        EXPECT_FALSE(app.ui.isEnabled(*editor, command)) << command;
    // The holiday grid is a second way to add a holiday besides the commands, so it has to be
    // closed to a reader too.
    EXPECT_TRUE(editor->fbdsHolidays.isReadOnly());
    editor->Close();
    EXPECT_EQ(app.database().scalar("select count(*) from HR_WORKCALENDAR_HOLIDAYS"), 0);
}

} // namespace
} // namespace quenley::test
