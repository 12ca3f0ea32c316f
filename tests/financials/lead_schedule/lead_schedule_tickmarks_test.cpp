/*
 * Drives the lead schedule window and the database procedures behind it to check which cells take
 * a tickmark, who may change one and when it disappears. A test registers a handler for a dialog
 * first and then triggers the command that opens it, so the handlers nest: the schedule window,
 * the tickmark editor inside it, the paper picker inside that. What was stored is read back from
 * the tables through the fixture's db, while separate connections under a member's login try what
 * the server itself refuses, without the window in between.
 */
#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "engagement/tickmarks/select_items_form.h"
#include "engagement/tickmarks/tickmark_edit_form.h"
#include "financials/lead_schedule/lead_schedule_fixture.h"
#include "support/grid/grid_driver.h"
#include "support/services/errors_told.h"

#include <QImage>
#include <QTabWidget>

namespace quenley::test {
namespace {

/// The catalogue holds ✓ and ◊.
class LeadScheduleTickmarks : public LeadScheduleFixture
{
protected:
    // The catalogue's rows go in before the restart, so the program that starts for ANNA finds
    // both symbols. The one parameter C serves as code and as description.
    LeadScheduleTickmarks()
    {
        for (const auto& [symbols, code] : {std::pair{"✓", "AGREED"}, std::pair{"◊", "TRACED"}})
            db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) "
                       "values (:S, :C, :C)",
                       {{"S", symbols}, {"C", code}});
        services.restart("ANNA");
    }

    /// "account code|value column|symbols|text|linked papers|files" of the lead schedule's tickmarks.
    QStringList storedCells()
    {
        // The papers and files come from subselects, so a tickmark without them still gives a
        // line, with "<null>" and 0, and one with several stays a single line. The join to the
        // chart is an inner one: a tickmark whose account has left the chart would not appear
        // here.
        return db.rows("select A.ACCOUNT_SHIF, C.ACCOUNT_VALUE, T.TICKMARK_SYMBOLS, T.TICKMARK_TEXT, "
                       "(select list(I.ITEM_SHIF) from AD_TICKMARKS_ITEMS L join AS_AUDIT_STEP_ITEMS I "
                       "on I.ITEM_ID = L.ITEM_ID and I.AUDIT_ID = L.AUDIT_ID where L.TICKMARK_ID = T.TICKMARK_ID), "
                       "(select count(*) from AD_ATTACHMENT_FILES F where F.FOLDER_ID = T.FOLDER_ID) "
                       "from AD_IT_LEADSCHEDULE_TICKMARKS C "
                       "join AD_TICKMARKS T on T.TICKMARK_ID = C.TICKMARK_ID and T.AUDIT_ID = C.AUDIT_ID "
                       "join AS_AUDIT_ACCOUNTCHART A on A.ACCOUNT_ID = C.ACCOUNT_ID and A.AUDIT_ID = C.AUDIT_ID "
                       "where C.ITEM_ID = :I order by T.TICKMARK_ID",
                       {{"I", scheduleID}});
    }

    // Puts the focus on one cell, which decides both the tickmarks listed and whether
    // acAddTickmark is enabled. The row is looked up by its code, and a heading and its total
    // share theirs.
    static void focus(TAuditDataItemsLeadScheduleForm& form, const QString& code, const QString& column)
    {
        GridDriver rows(form.dgLeadSchedule);
        rows.select("ITEM_CODE", code);
        form.dgLeadSchedule.setCurrentColumn(&form.dgLeadSchedule.column(column));
        // Lets the window catch up with the move, so that a caller reads the list and the commands
        // of the new cell.
        UiDriver::settle();
    }
};

TEST_F(LeadScheduleTickmarks, AFinalCellTakesATickmarkWithALinkAndAFileACancelledOneLeavesNothingAndTotalsRefuse)
{
    const QString letter = writeFile("bank letter.txt", "Confirmed balance");
    // Runs when choose opens the window near the end of the test, not here. The handlers inside
    // wait in the same way for the trigger that opens their dialog.
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        // A heading or a total row takes none, nor a column without a value.
        focus(form, "A1", "FINAL_VALUE");
        EXPECT_FALSE(UiDriver::isEnabled(form, "acAddTickmark"));
        focus(form, "503", "DiffPYInitial");
        EXPECT_FALSE(UiDriver::isEnabled(form, "acAddTickmark"));

        focus(form, "503", "FINAL_VALUE");
        ui.expectDialog<TAuditDataTickmarksEditForm>([&](TAuditDataTickmarksEditForm& dialog) {
            ui.type(dialog, "TICKMARK_SYMBOLS", "✓");
            ui.type(dialog, "TICKMARK_TEXT", "Agreed to the bank letter");
            // Has to be registered before acAddRef is triggered, since that command opens the
            // picker. The paper chosen here comes back as "B11" in the stored line.
            ui.expectDialog<TAuditDataSelectItemsForm>([&](TAuditDataSelectItemsForm& picker) {
                ASSERT_TRUE(picker.qryItems.locate("ITEM_SHIF", "B11"));
                ui.trigger(picker, "acSelect");
            });
            ui.trigger(dialog, "acAddRef");
            // Brings up the second page, which holds the attachments, before the file is attached.
            dialog.lgDetails->setCurrentIndex(1);
            UiDriver::find<TAuditDataAttachmentsFrameTemplate>(dialog).Attach({letter});
            ui.trigger(dialog, "acSave");
        });
        GridDriver rows(form.dgLeadSchedule);
        // Looks at the drawn cell itself, near its top right corner: in a cell 80 pixels wide, the
        // point (77, 2). Bounds on the three colours are used instead of one exact red, so slight
        // blending at the edge does not matter.
        const auto redCorner = [&] {
            const QImage cell = rows.shown(rows.rowOf("ITEM_CODE", "503"), "FINAL_VALUE");
            const QColor corner = cell.pixelColor(cell.width() - 3, 2);
            return corner.red() > 200 && corner.green() < 80 && corner.blue() < 80;
        };
        // Nothing is stored yet, because the editor's handler above runs only once acAddTickmark
        // is triggered. This shows that the corner is not red by itself.
        EXPECT_FALSE(redCorner());
        ui.trigger(form, "acAddTickmark");
        // The cell is drawn with its mark at once, not only when the focus next moves.
        UiDriver::settle();
        EXPECT_TRUE(redCorner());
        // The style tells what the grid means to draw, the pixel above what it drew; both are
        // needed to notice a cell that was not repainted.
        EXPECT_EQ(rows.style(rows.rowOf("ITEM_CODE", "503"), "FINAL_VALUE").cornerMark, QColor(Qt::red));
        // A colour that was not set is invalid, which here means no mark.
        EXPECT_FALSE(rows.style(rows.rowOf("ITEM_CODE", "503"), "INITIAL_VALUE").cornerMark.isValid());
        EXPECT_EQ(rows.hint(rows.rowOf("ITEM_CODE", "503"), "FINAL_VALUE"), "✓");
        EXPECT_EQ(form.TickmarksDM().mtTickmarks.rowCount(), 1);
        // Another column of the same account shows none of it.
        focus(form, "503", "INITIAL_VALUE");
        EXPECT_EQ(form.TickmarksDM().mtTickmarks.rowCount(), 0);

        // Counted after the first tickmark was saved, so its folder is included. The next dialog
        // attaches a file and is then cancelled, and the number has to be the same afterwards.
        const int folders = db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS").toInt();
        ui.expectDialog<TAuditDataTickmarksEditForm>([&](TAuditDataTickmarksEditForm& dialog) {
            ui.type(dialog, "TICKMARK_SYMBOLS", "◊");
            dialog.lgDetails->setCurrentIndex(1);
            UiDriver::find<TAuditDataAttachmentsFrameTemplate>(dialog).Attach({letter});
            ui.trigger(dialog, "acCancel");
        });
        ui.trigger(form, "acAddTickmark");
        EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS").toInt(), folders);
        ui.screenshot(form, "lead_schedule_tickmarks");
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
    // One line in all: the saved tickmark on account 503, with FINAL_VALUE stored as 35, one
    // linked paper and one file. The cancelled ◊ on INITIAL_VALUE would have added a second line.
    EXPECT_EQ(storedCells(), QStringList{"503|35|✓|Agreed to the bank letter|B11|1"});
}

// The command marks the schedule's cell in focus, so it stands on the schedule's own page: on the paper's other pages
// (its findings, its files, the tickmarks of the paper as a whole) that cell is out of sight.
TEST_F(LeadScheduleTickmarks, AddTickmarkStandsWithTheScheduleAndNotOnThePapersOtherPages)
{
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        focus(form, "503", "FINAL_VALUE");
        QTabWidget& pages = form.Pages();
        ASSERT_EQ(pages.currentWidget()->objectName(), "lgLeadSchedule");
        EXPECT_TRUE(UiDriver::isShown(form, "acAddTickmark"));
        EXPECT_TRUE(UiDriver::isEnabled(form, "acAddTickmark"));
        // Collects the titles of the pages that show the command, so that a failure names them.
        QStringList offered;
        for (int page = 0; page < pages.count(); ++page) {
            // Hidden tabs cannot be reached by the user, and the schedule's own page is where the
            // command belongs.
            if (!pages.isTabVisible(page) || page == pages.indexOf(pages.findChild<QWidget*>("lgLeadSchedule")))
                continue;
            pages.setCurrentIndex(page);
            if (UiDriver::isShown(form, "acAddTickmark"))
                offered << pages.tabText(page);
        }
        // An empty list proves something only if there were other pages to visit. The count
        // includes hidden tabs.
        EXPECT_GT(pages.count(), 2);
        EXPECT_THAT(offered, testing::IsEmpty());
        // Coming back has to bring the command back too, not just hide it elsewhere.
        pages.setCurrentIndex(pages.indexOf(pages.findChild<QWidget*>("lgLeadSchedule")));
        EXPECT_TRUE(UiDriver::isShown(form, "acAddTickmark"));
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
}

TEST_F(LeadScheduleTickmarks, TheServerRefusesATickmarkOnACompletedEngagement)
{
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    // The call is made under Anna's own login, so it meets the rules that the server has for a
    // member, without any check by the window.
    Connection other(db.options("ANNA"));
    EXPECT_THROW(other.defaultTransaction().execute(
                     Sql{"select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, :ACC, 35, '✓', 'x')"},
                     {{"I", scheduleID}, {"A", auditID}, {"ACC", bank}}),
                 std::exception);
}

// Deposits bears a tickmark and petty cash does not, so the second deletion shows that the refusal
// comes from the tickmark and not from a missing right. Deleting the whole engagement must still
// get past the same rule.
TEST_F(LeadScheduleTickmarks, AnAccountWithATickmarkOnItsCellStaysUntilTheEngagementGoes)
{
    // Anna may change the engagement's chart. Neither account has entries; the first bears a tickmark.
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A and EMPLOYEE_ID = :E",
               {{"A", auditID}, {"E", anna}});
    const qint64 deposits = addAccount("504", "Deposits", cashLine);
    const qint64 petty = addAccount("505", "Petty cash", cashLine);
    Connection other(db.options("ANNA"));
    other.defaultTransaction().execute(
        Sql{"select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, :ACC, 35, '✓', 'Agreed')"},
        {{"I", scheduleID}, {"A", auditID}, {"ACC", deposits}});
    // Committed, so that the tickmark stands on its own when the deletions below run in later
    // transactions.
    other.defaultTransaction().commit();
    const auto accounts = [&] {
        return db.rows("select ACCOUNT_SHIF from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A order by ACCOUNT_SHIF",
                       {{"A", auditID}});
    };
    // Commits by itself when the deletion succeeds. When the server refuses, the exception leaves
    // before the commit and the transaction stays open for the caller to roll back.
    const auto remove = [&](qint64 account) {
        other.defaultTransaction().execute(
            Sql{"delete from TM_AUDIT_ACCOUNTCHART where ACCOUNT_ID = :ACC and AUDIT_ID = :A"},
            {{"ACC", account}, {"A", auditID}});
        other.defaultTransaction().commit();
    };

    try {
        remove(deposits);
        ADD_FAILURE() << "The account with a tickmark was deleted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(TServerMessages::GetTranslatedMessage(error), "The account has tickmarks in a lead schedule");
        // The text has to reach the user as it is, so the error must also count as one meant for
        // the user.
        EXPECT_TRUE(TServerMessages::IsMeantForUser(error));
    }
    // Ends the transaction of the refused deletion, as the next one uses the same connection.
    other.defaultTransaction().rollback();
    remove(petty);
    // 505 is gone and 504 is still there.
    EXPECT_THAT(accounts(), testing::ElementsAre("501", "503", "504", "702"));

    // The tickmark on 504 must not hold up the deletion of the engagement it belongs to.
    db.execute("execute procedure DELETE_AUDIT(:A)", {{"A", auditID}});
    EXPECT_THAT(accounts(), testing::IsEmpty());
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

// A click on a column's title sorts the schedule by it, as a tree (within each line) or flat; a tickmark added on the
// sorted schedule is on the account in focus, and its mark stays on that account's cell as the order changes again.
TEST_F(LeadScheduleTickmarks, ASortedScheduleMarksTheCellOfTheAccountInFocus)
{
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        GridDriver rows(form.dgLeadSchedule);
        // The codes are trimmed, so the comparison is about their order and not about blanks
        // around them.
        const auto codes = [&] {
            QStringList shown = rows.rows({"ITEM_CODE"});
            for (QString& code : shown)
                code = code.trimmed();
            return shown;
        };
        ASSERT_TRUE(form.acTreeView.isChecked());
        // In the tree a code appears twice, as the heading before its accounts and as the total
        // after them.
        ASSERT_EQ(codes(), (QStringList{"A", "A1", "501", "503", "A1", "A"}));
        // The first click sorts upwards and the second downwards. Account 503 moves from the
        // fourth row to the sixth, so a mark kept by row number would end up on another account.
        rows.clickTitle("FINAL_VALUE");
        rows.clickTitle("FINAL_VALUE");
        ASSERT_EQ(codes(), (QStringList{"A", "A", "A1", "A1", "501", "503"})) << "sorted down by the final value";
        focus(form, "503", "FINAL_VALUE");
        ui.expectDialog<TAuditDataTickmarksEditForm>([&](TAuditDataTickmarksEditForm& dialog) {
            ui.type(dialog, "TICKMARK_SYMBOLS", "✓");
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(form, "acAddTickmark");
        // The value only labels the trace. The first pass checks the tree, the trigger at its end
        // switches to the flat list for the second pass, and the last trigger switches back.
        for (const bool tree : {true, false}) {
            SCOPED_TRACE(tree);
            EXPECT_EQ(rows.style(rows.rowOf("ITEM_CODE", "503"), "FINAL_VALUE").cornerMark, QColor(Qt::red));
            EXPECT_FALSE(rows.style(rows.rowOf("ITEM_CODE", "501"), "FINAL_VALUE").cornerMark.isValid());
            // Leaves the marked cell and returns to it, so the list is read anew for both accounts
            // in either order of rows.
            focus(form, "501", "FINAL_VALUE");
            EXPECT_EQ(form.TickmarksDM().mtTickmarks.rowCount(), 0);
            focus(form, "503", "FINAL_VALUE");
            EXPECT_EQ(form.TickmarksDM().mtTickmarks.rowCount(), 1);
            form.acTreeView.trigger();
        }
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
    // No text was typed and no paper or file added, hence the two nulls and the 0.
    EXPECT_EQ(storedCells(), QStringList{"503|35|✓|<null>|<null>|0"});
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

// Anna's tickmark on the bank's final value, seen by a member who only reads the schedule, by its controller once it is
// checked, and by a member with full access once Anna completed it: the window shows the tickmark and offers only its
// details, and the server changes nothing of it for any of them, under their own logins.
TEST_F(LeadScheduleTickmarks, AReaderOrASignedOffScheduleShowsItsTickmarksAndTheServerChangesNone)
{
    Connection own(db.options("ANNA"));
    const qint64 tickmark = own.defaultTransaction()
                                .scalar(Sql{"select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, :ACC, "
                                            "35, '✓', 'Agreed')"},
                                        {{"I", scheduleID}, {"A", auditID}, {"ACC", bank}})
                                .toInt64();
    // The tickmark has to be committed before the cases start, as the program and the other
    // connections read it from the database.
    own.defaultTransaction().commit();
    // Sets one member's access to this schedule. The cases below use 2 for a reader, 3 for full
    // access and 4 for the controller.
    const auto level = [&](qint64 employee, int access) {
        db.execute("execute procedure SET_ACL_STEP_ITEM(:ID, :A, :E, :L, 1, 1)",
                   {{"ID", scheduleID}, {"A", auditID}, {"E", employee}, {"L", access}});
    };
    // Takes three column names in the order flag, time, person, to fit the values 1,
    // current_timestamp and Anna. They are joined into the text because column names cannot be
    // parameters. An existing row for the paper is updated, otherwise one is inserted.
    const auto mark = [&](const QString& marks) {
        db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, " + marks +
                       ") values (:I, :A, 1, current_timestamp, :E) matching (ITEM_ID, AUDIT_ID)",
                   {{"I", scheduleID}, {"A", auditID}, {"E", anna}});
    };
    // The cases run in this order on the same schedule, and what one arranges is still there for
    // the next.
    const struct
    {
        const char* who;
        const char* login;
        std::function<void()> arrange;
    } cases[] = {{"a reader", "BEN", [&] { level(ben, 2); }},
                 {"the controller of a checked schedule", "ANNA",
                  [&] {
                      level(anna, 4);
                      mark("CHECKED, CHECKED_ON, CHECKED_BY");
                  }},
                 {"a member with full access after Anna completed it", "BEN", [&] {
                      // Takes away the check mark of the case before and then puts Anna back from
                      // 4 to 3, so that the completion alone is what closes the schedule to Ben.
                      db.execute("delete from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                                 {{"I", scheduleID}, {"A", auditID}});
                      level(anna, 3);
                      level(ben, 3);
                      mark("COMPLETED, COMPLETED_ON, COMPLETED_BY");
                  }}};
    // Change, delete, add and link, one statement for each way to alter a tickmark. They are run
    // with one common set of parameters, of which a statement names just those it needs.
    const QStringList writes{"execute procedure UPDATE_AD_TICKMARKS(:T, :A, '◊', 'forged')",
                             "execute procedure DELETE_AD_TICKMARKS(:T, :A)",
                             "select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, :ACC, 15, '◊', 'x')",
                             "insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) "
                             "values (:T, :A, :P)"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        c.arrange();
        // Follows the arrangement, so the program starts for this member with the new rights and
        // marks already stored.
        services.restart(c.login);
        ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
            EXPECT_TRUE(form.IsReadOnly());
            focus(form, "503", "FINAL_VALUE");
            form.findChild<QTabWidget*>("lgDetails")->setCurrentWidget(form.findChild<QWidget*>("tsTickmarks"));
            UiDriver::settle();
            EXPECT_EQ(form.TickmarksDM().mtTickmarks.rowCount(), 1);
            EXPECT_FALSE(UiDriver::isEnabled(form, "acAddTickmark"));
            TAuditDataTickmarksFrameTemplate& list = form.fraTickmarksLS;
            for (Action* command :
                 {&list.acAddTickmark, &list.acEditTickmark, &list.acDeleteTickmark, &list.acAddRef}) {
                // Refreshes the command before its state is read, so the check does not rest on an
                // earlier state.
                command->update();
                EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
            }
            // Looking at a tickmark changes nothing, so this command stays available to all three.
            list.acTickmarkDetails.update();
            EXPECT_TRUE(list.acTickmarkDetails.isEnabled());
            ui.trigger(form, "acClose");
        });
        UiDriver::action(*b12().PopupMenu(), "miItemBuildInForm").trigger();
        ui.verify();
        for (const QString& write : writes) {
            // A new connection for each statement keeps a refused one from affecting the next.
            Connection member(db.options(c.login));
            try {
                member.defaultTransaction().execute(
                    SqlText::dynamic(write),
                    {{"T", tickmark}, {"A", auditID}, {"I", scheduleID}, {"ACC", bank}, {"P", paperID}});
                ADD_FAILURE() << "stored: " << write.toStdString();
            } catch (const DatabaseError& error) {
                // The key is compared, so a statement that failed for another reason, such as a
                // wrong parameter, would not pass as a refusal.
                EXPECT_EQ(error.exceptionKey(), "NoPermissions") << write.toStdString();
            }
        }
        // Checked after each case: still ✓ and "Agreed", not the forged symbol and text, with no
        // paper linked and no second line.
        EXPECT_EQ(storedCells(), QStringList{"503|35|✓|Agreed|<null>|0"});
    }
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

// The paper's own Tickmarks page lists the cells' tickmarks with the paper's: one deleted there is gone from its cell's
// list, mark and hint on coming back to the schedule, and is not offered to edit or delete again.
TEST_F(LeadScheduleTickmarks, ATickmarkDeletedOnThePapersTickmarksPageIsGoneFromItsCellOnComingBack)
{
    // Stored and committed before the window opens, so the schedule reads the tickmark with its
    // first load.
    Connection own(db.options("ANNA"));
    own.defaultTransaction().execute(
        Sql{"select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, :ACC, 35, '✓', 'Agreed')"},
        {{"I", scheduleID}, {"A", auditID}, {"ACC", bank}});
    own.defaultTransaction().commit();
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        GridDriver rows(form.dgLeadSchedule);
        focus(form, "503", "FINAL_VALUE");
        form.findChild<QTabWidget*>("lgDetails")->setCurrentWidget(form.findChild<QWidget*>("tsTickmarks"));
        UiDriver::settle();
        ASSERT_EQ(form.TickmarksDM().mtTickmarks.rowCount(), 1);
        QTabWidget& pages = form.Pages();
        auto* paperPage = pages.findChild<TAuditDataTickmarksFrameTemplate*>("fraTickmarks");
        ASSERT_TRUE(paperPage);
        // Finds the page by the frame it holds, at whatever depth, so the test does not depend on
        // the order of the tabs.
        for (int page = 0; page < pages.count(); ++page)
            if (pages.widget(page)->isAncestorOf(paperPage))
                pages.setCurrentIndex(page);
        UiDriver::settle();
        ASSERT_EQ(paperPage->DM().mtTickmarks.rowCount(), 1);
        // The answer has to be registered before the command asks its question.
        ui.expectMessage("Delete selected tickmark?", "Yes");
        ui.trigger(*paperPage, "acDeleteTickmark");
        // The deletion took place in the other page's frame, so the schedule has to read its
        // tickmarks again on this return. The list, the mark and the hint are checked separately,
        // since one of them could stay behind.
        pages.setCurrentIndex(pages.indexOf(pages.findChild<QWidget*>("lgLeadSchedule")));
        UiDriver::settle();
        EXPECT_EQ(form.TickmarksDM().mtTickmarks.rowCount(), 0);
        EXPECT_FALSE(rows.style(rows.rowOf("ITEM_CODE", "503"), "FINAL_VALUE").cornerMark.isValid());
        EXPECT_EQ(rows.hint(rows.rowOf("ITEM_CODE", "503"), "FINAL_VALUE"), "");
        for (Action* command : {&form.fraTickmarksLS.acEditTickmark, &form.fraTickmarksLS.acDeleteTickmark}) {
            command->update();
            EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
        }
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
    EXPECT_THAT(storedCells(), testing::IsEmpty());
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

// A tickmark goes on a cell that the schedule shows. An account that a colleague deleted while the dialog stood open is
// told as gone and nothing is stored; the server takes no cell of a heading or total, no column without a number and
// no paper that is no lead schedule, whoever calls it.
TEST_F(LeadScheduleTickmarks, ATickmarkIsStoredOnlyOnACellThatTheScheduleShows)
{
    const ErrorsToldByTheProgram programErrors;
    const qint64 petty = addAccount("504", "Petty cash", cashLine);
    // Gives the new account a figure, so that its final value is a cell that can take a tickmark.
    store("AD_TB_START", petty, {0, 0, 0, 0, 50, 0});
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        focus(form, "504", "FINAL_VALUE");
        ui.expectDialog<TAuditDataTickmarksEditForm>([&](TAuditDataTickmarksEditForm& dialog) {
            ui.type(dialog, "TICKMARK_SYMBOLS", "✓");
            ui.type(dialog, "TICKMARK_TEXT", "Counted");
            // Deleted while the editor is open: the window has already read the account, so the
            // refusal has to come when the tickmark is saved.
            db.execute("delete from AS_AUDIT_ACCOUNTCHART where ACCOUNT_ID = :ACC and AUDIT_ID = :A",
                       {{"ACC", petty}, {"A", auditID}});
            ui.expectMessage("What this change refers to has been deleted by another user");
            ui.trigger(dialog, "acSave");
            ui.verify();
            // The editor stays open after the refusal, with what was typed, and has to be
            // cancelled before acAddTickmark can return.
            EXPECT_TRUE(dialog.isVisible());
            ui.trigger(dialog, "acCancel");
        });
        ui.trigger(form, "acAddTickmark");
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
    // Counts the engagement's tickmarks directly. storedCells joins the chart, which has lost this
    // account, and would miss a tickmark left without it.
    EXPECT_EQ(db.scalar("select count(*) from AD_TICKMARKS where AUDIT_ID = :A", {{"A", auditID}}).toInt(), 0);

    // A call with the schedule, the bank and 35 is accepted in the tests above; each case here
    // departs from it in one argument. A heading goes by the negative number of its line, and
    // petty is the account deleted a moment ago.
    const struct
    {
        const char* cell;
        qint64 paper, account;
        int column;
        const char* refused;
    } cases[] = {{"a heading's", scheduleID, -cashLine, 35, "ERRINCORRECTOPERATION"},
                 {"a column without a number", scheduleID, bank, 0, "ERRINCORRECTOPERATION"},
                 {"a paper that is no lead schedule", paperID, bank, 35, "ERRINCORRECTOPERATION"},
                 {"an account the engagement does not have", scheduleID, petty, 35, "ERRREFERENCEGONE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        Connection own(db.options("ANNA"));
        try {
            own.defaultTransaction().execute(
                Sql{"select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, :ACC, :V, '✓', 'Forged')"},
                {{"I", c.paper}, {"A", auditID}, {"ACC", c.account}, {"V", c.column}});
            // The commit stands inside the try, so a refusal that comes as late as this is caught
            // as well.
            own.defaultTransaction().commit();
            ADD_FAILURE() << "stored";
        } catch (const DatabaseError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(c.refused));
        }
    }
    EXPECT_EQ(db.scalar("select count(*) from AD_TICKMARKS where AUDIT_ID = :A", {{"A", auditID}}).toInt(), 0);
}

/// A six-column schedule, whose tabs show one version each, with the catalogue's ✓.
class SixColumnLeadScheduleTickmarks : public LeadScheduleFixture
{
protected:
    // The base constructor runs first and sets up the schedule, here with 0 for the six-column
    // kind; the catalogue's symbol and the restart follow.
    SixColumnLeadScheduleTickmarks() : LeadScheduleFixture(0)
    {
        db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) "
                   "values ('✓', 'AGREED', 'AGREED')");
        services.restart("ANNA");
    }
};

// A tab shows the tickmarks of the cell in focus on it: the one that the last tab's cell carried is neither listed
// nor offered for a change there, where that cell is out of sight.
TEST_F(SixColumnLeadScheduleTickmarks, AnotherTabListsNoTickmarkOfTheCellLeftOnTheTabBefore)
{
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        GridDriver(form.dgLeadSchedule).select("ITEM_CODE", "503");
        form.dgLeadSchedule.setCurrentColumn(&form.dgLeadSchedule.column("INITIAL_CB_DR"));
        UiDriver::settle();
        ui.expectDialog<TAuditDataTickmarksEditForm>([&](TAuditDataTickmarksEditForm& dialog) {
            ui.type(dialog, "TICKMARK_SYMBOLS", "✓");
            ui.type(dialog, "TICKMARK_TEXT", "Agreed to the bank letter");
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(form, "acAddTickmark");
        // Makes sure that the tickmark is listed on its own tab, so that the zeros below come from
        // changing the tab.
        ASSERT_EQ(form.TickmarksDM().mtTickmarks.rowCount(), 1);
        EXPECT_TRUE(UiDriver::isEnabled(form.fraTickmarksLS, "acEditTickmark"));

        // Only the tab changes; the test does not move the focus itself. The cell with the
        // tickmark is then out of sight, and its tickmark could otherwise be edited or deleted
        // unseen.
        for (const int tab : {4, 6}) {
            SCOPED_TRACE(tab);
            form.tcNoteLines.setCurrentIndex(tab);
            UiDriver::settle();
            EXPECT_EQ(form.TickmarksDM().mtTickmarks.rowCount(), 0);
            EXPECT_FALSE(UiDriver::isEnabled(form.fraTickmarksLS, "acEditTickmark"));
            EXPECT_FALSE(UiDriver::isEnabled(form.fraTickmarksLS, "acDeleteTickmark"));
        }
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
}

} // namespace
} // namespace quenley::test
