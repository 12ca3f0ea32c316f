/*
 * Drives the job position and leave type windows the way a user would, then reads the tables back
 * with SQL to see what was really stored. A test starts a TestApp, opens one window by its action
 * name and wraps it in a GridDriver, which types into cells and finds rows, while app.ui triggers
 * commands and presses keys. An expected error or question is announced to app.ui before the step
 * that raises it. Nothing is compared with the table until Save has been triggered or the window
 * has closed.
 */
#include "practice/people/leave_types/leave_types_form.h"
#include "practice/people/positions/positions_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

namespace quenley::test {
namespace {

TEST(JobPositions, ShowTheEffectiveTimeAndRefuseSharesAboveTheWhole)
{
    TestApp app;
    auto& form = app.open<THRJobPositionsFormEdit>("acHRJobPositions");
    GridDriver grid(form);
    grid.append({{"POSITION_CODE", "AUD"},
                 {"POSITION_NAME", "Auditor"},
                 {"SWD_UNPLANNED", "10"},
                 {"SWD_EDUCATION", "10"},
                 {"SWD_SICKANDLEAVE", "10"},
                 {"SWD_MISC", "10"}});
    // The effective time is what the four shares leave of the whole: 100 - 4 * 10 = 60.
    EXPECT_EQ(grid.current("EFFECTIVE_TIME"), "60 %");
    EXPECT_EQ(grid.current("SWD_MISC"), "10 %");
    // Skips the first three titles and takes the four share columns. The part before the bar is
    // the title they have in common.
    EXPECT_EQ(grid.titles().mid(3, 4), QStringList({"Remaining hours distribution|Unplanned activities",
                                                    "Remaining hours distribution|Education",
                                                    "Remaining hours distribution|Sick and unplanned leave",
                                                    "Remaining hours distribution|Other activities"}));

    grid.select("POSITION_NAME", "Auditor");
    // Must come before the typing, which is what raises the error. 101 is the first whole number
    // above the limit.
    app.ui.expectError("at most 100");
    grid.type("SWD_MISC", "101");
    // Escape gives up the refused text, so the cell goes back to the 10 it held before.
    app.ui.press(form, "Escape");
    EXPECT_EQ(grid.current("SWD_MISC"), "10 %");
    app.ui.screenshot(app.mainWindow(), "job_positions");
    app.ui.trigger(form, "acSave");
    // The sum shows that the refused value was not stored: 4 * 10 = 40, where 101 in the last
    // share would have given 131.
    EXPECT_EQ(app.database().rows("select POSITION_NAME, SWD_UNPLANNED + SWD_EDUCATION + SWD_SICKANDLEAVE + SWD_MISC "
                                  "from HR_POSITIONS"),
              QStringList{"Auditor|40"});
}

TEST(JobPositions, StartWithNoSharesAndDropABlankRecordThatEnterStarted)
{
    TestApp app;
    auto& form = app.open<THRJobPositionsFormEdit>("acHRJobPositions");
    GridDriver grid(form);
    // Enter in the last cell of the last record, while it is being entered, starts the next one, which the user then
    // leaves blank.
    app.ui.trigger(form, "acDSInsert");
    grid.type("POSITION_NAME", "Partner");
    grid.type("SWD_EDUCATION", "5");
    // Only one share was typed, so the other three must count as 0 for the result to be 100 - 5 =
    // 95.
    EXPECT_EQ(grid.current("EFFECTIVE_TIME"), "95 %");
    // How many presses it takes depends on the cells left in the row, so the loop stops as soon as
    // a second row appears. The limit of five keeps a window that starts no row from looping for
    // ever.
    for (int presses = 0; presses < 5 && grid.rows({"POSITION_NAME"}).size() < 2; ++presses)
        app.ui.press(form, "Return");
    ASSERT_EQ(grid.rows({"POSITION_NAME"}).size(), 2);
    // The second row must still be unposted here, or the save below would have no blank record to
    // drop.
    ASSERT_EQ(form.ibdsMain.state(), DataSet::State::Insert);
    app.ui.trigger(form, "acSave");
    // The untyped shares are stored as 0 and not as null, and the blank record has left no second
    // row.
    EXPECT_EQ(app.database().rows("select POSITION_NAME, SWD_UNPLANNED, SWD_EDUCATION, SWD_SICKANDLEAVE, SWD_MISC "
                                  "from HR_POSITIONS order by 1"),
              QStringList{"Partner|0|5|0|0"});
}

TEST(LeaveTypes, StartWithEveryFlagOffAndKeepTheirDescription)
{
    TestApp app;
    auto& form = app.open<THRLeaveTypesFormEdit>("acHRLeaveTypes");
    GridDriver grid(form);
    grid.append({{"LEAVE_CODE", "ANN"}, {"LEAVE_NAME", "Annual leave"}});
    // The table held no rows, so the appended one is at index 0. This is the only flag turned on;
    // the other three must be stored as 0.
    grid.clickCheckBox(0, "REQUIRES_APPROVAL");
    app.ui.type(form, "LEAVE_DESCRIPTION", "Twenty days a year");
    app.ui.screenshot(app.mainWindow(), "leave_types");
    app.ui.trigger(form, "acSave");
    EXPECT_EQ(app.database().rows("select LEAVE_NAME, AVAILABLE_TO_EMPLOYEE, REQUIRES_APPROVAL, EXTENDS_ACTIVE_LEAVE, "
                                  "REQUIRES_REVIEW, LEAVE_DESCRIPTION from HR_PLANNED_LEAVE"),
              QStringList{"Annual leave|0|1|0|0|Twenty days a year"});
}

// The list writes each row as it is posted, in a transaction that it commits when it closes with Save: closing asks
// only while a row differs from what is stored, so that a name typed, posted and typed back again asks nothing.
TEST(LeaveTypes, AskOnClosingOnlyWhileARowDiffersFromWhatIsStored)
{
    TestApp app;
    // The rows go in before the window opens, so the list starts from them as its stored state.
    // Each text holds the code, the name and the approval flag in the order of the column list.
    for (const char* values : {"'ANN', 'Annual leave', 1", "'SCK', 'Sick leave', 0"})
        app.database().execute(
            QString("insert into HR_PLANNED_LEAVE (LEAVE_CODE, LEAVE_NAME, REQUIRES_APPROVAL) values (%1)")
                .arg(values));
    const auto stored = [&] {
        return app.database().rows("select LEAVE_CODE || '|' || LEAVE_NAME || '|' || REQUIRES_APPROVAL from "
                                   "HR_PLANNED_LEAVE order by 1");
    };
    const QStringList before = stored();
    using Change = std::function<void(THRLeaveTypesFormEdit&, GridDriver&)>;
    // Selecting the other row moves off the edited one, so the new name is posted and not still
    // being typed when the window closes.
    const auto rename = [](const char* name) {
        return [name](THRLeaveTypesFormEdit&, GridDriver& grid) {
            grid.select("LEAVE_CODE", "ANN");
            grid.edit({{"LEAVE_NAME", name}});
            grid.select("LEAVE_CODE", "SCK");
        };
    };
    // The two changes are captured by value because they are parameters of this lambda: references
    // to them would dangle once it has returned, before the combined change runs.
    const auto then = [](Change first, Change second) {
        return [=](THRLeaveTypesFormEdit& form, GridDriver& grid) {
            first(form, grid);
            second(form, grid);
        };
    };
    // The last member says whether closing must ask. The first two cases post changes that cancel
    // out, the other three leave a difference.
    const std::tuple<const char*, Change, bool> cases[] = {
        {"a name typed, posted and typed back", then(rename("Holiday"), rename("Annual leave")), false},
        {"a flag ticked and unticked, each posted",
         [](THRLeaveTypesFormEdit&, GridDriver& grid) {
             // The flag is stored as 1, so the clicks take it to 0 and back to 1, with a post
             // after each.
             for (int click = 0; click < 2; ++click) {
                 grid.clickCheckBox(grid.rowOf("LEAVE_CODE", "ANN"), "REQUIRES_APPROVAL");
                 grid.post();
             }
         },
         false},
        {"a name typed and posted", rename("Holiday"), true},
        {"a name typed twice", then(rename("Holiday"), rename("Vacation")), true},
        {"a row added",
         [](THRLeaveTypesFormEdit&, GridDriver& grid) {
             grid.append({{"LEAVE_NAME", "Study"}});
         },
         true},
    };
    for (const auto& [name, change, asks] : cases) {
        SCOPED_TRACE(name);
        auto& form = app.open<THRLeaveTypesFormEdit>("acHRLeaveTypes");
        GridDriver grid(form);
        change(form, grid);
        if (asks)
            app.ui.expectMessage("Apply updates?", "No");
        EXPECT_TRUE(form.Close());
        app.ui.verify();
        UiDriver::settle();
        // Holds for all cases, since a change is either undone by hand or turned down with No. The
        // next pass relies on it, as the cases share one database.
        EXPECT_EQ(stored(), before);
    }
}

// Every grid window drops the blank record that Enter began after the last one, not only that of job positions.
TEST(LeaveTypes, DropABlankRecordThatEnterStarted)
{
    TestApp app;
    auto& form = app.open<THRLeaveTypesFormEdit>("acHRLeaveTypes");
    GridDriver grid(form);
    app.ui.trigger(form, "acDSInsert");
    grid.type("LEAVE_NAME", "Study leave");
    // Same loop as for job positions, with a higher limit on the presses.
    for (int presses = 0; presses < 8 && grid.rows({"LEAVE_NAME"}).size() < 2; ++presses)
        app.ui.press(form, "Return");
    ASSERT_EQ(grid.rows({"LEAVE_NAME"}).size(), 2);
    ASSERT_EQ(form.ibdsMain.state(), DataSet::State::Insert);
    app.ui.trigger(form, "acSave");
    EXPECT_EQ(app.database().rows("select LEAVE_NAME from HR_PLANNED_LEAVE"), QStringList{"Study leave"});
}

} // namespace
} // namespace quenley::test
