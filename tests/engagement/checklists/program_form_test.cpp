/*
 * Drives the window of an audit program as a user would and compares what it shows with what is
 * stored. `ProgramFixture` supplies the steps and the engagement; the fixtures here register the
 * attachments, create the engagement and, for the server cases, add two team members with
 * different rights. A test opens the window on `program()`, selects a step by its caption and then
 * looks at the panes that follow the selection: objectives, references, note and files. Actions
 * are refreshed with `Action::updateAll` before their enabled state is read.
 */
#include "engagement/checklists/printed_report.h"
#include "engagement/checklists/program/program_form.h"
#include "engagement/checklists/program_fixture.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/files/attachments.h"
#include "engagement/views/files_frame.h"
#include "engagement/views/memo_frame.h"
#include "engagement/views/settings_frame.h"
#include "platform/widgets/theme/theme.h"
#include "services/reports/reports_module.h"
#include "support/grid/grid_driver.h"
#include "support/ui/ui_driver.h"
#include "ui/dialogs/edit_text_dialog.h"

#include <QTemporaryDir>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(TreeLevelStyles, FollowTheSettingsAndNeverGoBelowTheSmallest)
{
    // Writes each level as its size, with "b" for bold, so that a whole scale compares as one
    // string.
    const auto styles = [](int root, int smallest) {
        QStringList shown;
        for (const TTreeLevelStyle& style : TreeLevelStyles(root, smallest))
            shown << QString::number(style.Size) + (style.Bold ? "b" : "");
        return shown.join(' ');
    };
    // Sizes go down by two until the smallest, which then appears once more: 12, 10, 8, 8. Here
    // three levels lie below the root, and the second one is bold too.
    EXPECT_EQ(styles(12, 8), "12b 10b 8 8");
    EXPECT_EQ(styles(10, 14), "14b 14") << "the root takes the larger size";
    EXPECT_EQ(styles(10, 8), "10b 8 8") << "with two levels below the root the second is not bold";
}

class ProgramWindow : public ProgramFixture
{
protected:
    ProgramWindow()
    {
        RegisterEngagementAttachments();
        makeEngagement();
    }

    /// The captions of the procedures in the tree, as shown, without their indent.
    static QStringList steps(TAuditDataItemsProgramsForm& window)
    {
        QStringList shown = GridDriver(window.tlQuestions).rows({"Name"});
        // The tree's captions come indented by level; trimmed, they can be compared and looked up
        // exactly. The order is kept, so a position in this list is also the row in the grid.
        for (QString& caption : shown)
            caption = caption.trimmed();
        return shown;
    }

    // Selects a step by its full caption, number included. The assertion leaves this function but
    // not the test that called it, so a missing caption is reported and the test runs on with the
    // old selection.
    static void focus(TAuditDataItemsProgramsForm& window, const QString& caption)
    {
        const int row = int(steps(window).indexOf(caption));
        ASSERT_GE(row, 0) << caption.toStdString();
        GridDriver(window.tlQuestions).click(row);
    }

    UiDriver& ui = services.ui;
};

TEST_F(ProgramWindow, TheRootShowsAllObjectivesAndAProcedureOnlyItsOwn)
{
    TInstance<TAuditDataItemsProgramsForm> window(program(), false);
    ui.show(window);
    // The root row bears the name of the paper, not the "Root" of its own record. "Old step" is
    // listed although it is switched off, and the step below it gets "-" because its parent is
    // marked by bullets without a bullet text.
    EXPECT_EQ(steps(window), (QStringList{"Cash audit program", "1. Counts", "1.1. T1 Count the till", "2. Old step",
                                          "- Below the old step", "3. Confirm balances"}));
    EXPECT_EQ(window.Pages().tabText(0), "Steps");
    // The root lists the objectives by their number, although they were inserted starting with
    // "Cut-off".
    EXPECT_EQ(window.meETragets.toPlainText(), "- Existence\n- Completeness\n- Cut-off");

    focus(window, "1.1. T1 Count the till");
    EXPECT_EQ(window.meETragets.toPlainText(), "- Existence\n- Cut-off");
    EXPECT_EQ(GridDriver(window.fraIQItems).rows({"Name"}), QStringList{});

    focus(window, "3. Confirm balances");
    // This step serves no objective, so the text of the step selected before must be gone.
    EXPECT_TRUE(window.meETragets.toPlainText().isEmpty());
    EXPECT_EQ(GridDriver(window.fraIQItems).rows({"Name"}), QStringList{"B12 Cash lead schedule"});
    GridDriver tree(window.tlQuestions);
    EXPECT_FALSE(tree.style(int(steps(window).indexOf("3. Confirm balances")), "State").icon.isNull())
        << "the state of its references";
    EXPECT_TRUE(tree.style(int(steps(window).indexOf("2. Old step")), "Name").greyed) << "switched off by the rules";
    ui.screenshot(window, "program_window");
    window.close();
}

/// A step's description and objectives are only shown: they stand on the ground of a locked editor, as the paper's
/// objective beside its risks does, not white as a text that takes typing.
TEST_F(ProgramWindow, AStepsDescriptionAndObjectivesStandOnTheLockedGround)
{
    TInstance<TAuditDataItemsProgramsForm> window(program(), false);
    ui.show(window);
    focus(window, "1.1. T1 Count the till");
    const auto ground = [](QPlainTextEdit& text) {
        QWidget& page = *text.viewport();
        // Takes a pixel near the lower right corner, where these short texts do not reach, so that
        // the colour is that of the ground and not of a letter.
        return page.grab().toImage().pixelColor(page.width() - 4, page.height() - 4).name();
    };
    EXPECT_EQ(ground(window.meIQDescription), themeColor(Tone::Header).name()) << "the description";
    EXPECT_EQ(ground(window.meETragets), themeColor(Tone::Header).name()) << "the objectives";
}

TEST_F(ProgramWindow, ANoteEditedInTheWindowIsStoredAndShownAgain)
{
    {
        TInstance<TAuditDataItemsProgramsForm> window(program(), false);
        ui.show(window);
        focus(window, "1.1. T1 Count the till");
        // The handler has to be in place before acEdit is triggered, since the dialog opens during
        // that call.
        ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
            ui.type(dialog, "meContent", "Till short by ten");
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(*window.fraIQMemo, "acEdit");
        // The note is in the database while the window is still open, so storing it does not
        // depend on closing. The "-" after the bar says that the step has no folder.
        EXPECT_EQ(stored(till), "Till short by ten|-");
        window.close();
    }
    // Asks `paper` and not `program()`, which would load the paper again and defeat the check.
    // Since it is unloaded, the second window has to read the note afresh.
    EXPECT_FALSE(paper("B.1", "B11").Loaded()) << "the window lets go of the paper";

    TInstance<TAuditDataItemsProgramsForm> window(program(), false);
    ui.show(window);
    focus(window, "1.1. T1 Count the till");
    EXPECT_EQ(window.fraIQMemo->Contents(), "Till short by ten");
    window.close();
}

TEST_F(ProgramWindow, PrintedAgainAfterANoteIsEditedTheReportHasTheNewNoteAndNoIneffectiveStep)
{
    RegisterReports();
    RegisterEngagementCommonData();
    QTemporaryDir folder;
    TInstance<TAuditDataItemsProgramsForm> window(program(), false);
    ui.show(window);
    const std::string before = PrintedFromWindow(ui, window, folder.filePath("before.pdf")).toStdString();
    EXPECT_THAT(before, HasSubstr("Count the till"));
    EXPECT_THAT(before, Not(HasSubstr("Old step")));
    // No rule names this step; it drops out of the print because its parent is switched off.
    EXPECT_THAT(before, Not(HasSubstr("Below the old step")));

    focus(window, "1.1. T1 Count the till");
    ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
        ui.type(dialog, "meContent", "Recounted at two");
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(*window.fraIQMemo, "acEdit");
    // The second print comes from the same open window, so the report has to pick up the edited
    // note without the window being reopened.
    const std::string after = PrintedFromWindow(ui, window, folder.filePath("after.pdf")).toStdString();
    EXPECT_THAT(after, HasSubstr("Recounted at two"));
    EXPECT_THAT(after, Not(HasSubstr("Old step")));
    window.close();
}

TEST_F(ProgramWindow, OnlyTheLeaderOfAnOpenEngagementHasSettings)
{
    {
        TInstance<TAuditDataItemsProgramsForm> window(program(), false);
        ui.show(window);
        Action::updateAll();
        EXPECT_TRUE(window.acPPropMode.isEnabled());
        EXPECT_EQ(window.acPPropMode.toolTip(), "The settings of the papers that the steps refer to");
        ui.trigger(window, "acPPropMode");
        EXPECT_TRUE(window.EditProps());
        // Stops here if the settings panel was not created, as the next lines go through its
        // pointer.
        ASSERT_TRUE(window.aclf);
        EXPECT_EQ(window.aclf->ACLItem(), aiProgramRef) << "the panel sets what a procedure refers to";
        // The questions take the room; the settings stand under them at their own height, not in a band of space.
        UiDriver::settle();
        const auto& panel = UiDriver::find<QWidget>(window, "lgSettingsPanel");
        // Allows 8 pixels above the height that the panel asks for.
        EXPECT_LE(panel.height(), panel.sizeHint().height() + 8) << panel.sizeHint().height();
        ui.screenshot(window, "program_window_settings");
        // Closing in settings mode asks even though nothing was set here. The answer must be
        // arranged before `close`.
        ui.expectMessage("Save changes?", "No");
        window.close();
    }
    {
        TInstance<TAuditDataItemsProgramsForm> window(program(), true);
        ui.show(window);
        Action::updateAll();
        EXPECT_FALSE(window.acPPropMode.isEnabled()) << "not in a read-only window";
        window.close();
    }
    // Completes the engagement behind the program's back; `UpdateData` then brings the loaded
    // engagement up to date. The window is opened writable, so a disabled action is due to the
    // completion.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID", {{"ID", auditID}});
    engagement().UpdateData();
    TInstance<TAuditDataItemsProgramsForm> window(program(), false);
    ui.show(window);
    Action::updateAll();
    EXPECT_FALSE(window.acPPropMode.isEnabled()) << "nor once the engagement is completed";
    window.close();
}

TEST_F(ProgramWindow, ClosedInSettingsModeItKeepsWhatWasSetOnlyWhenAskedTo)
{
    // "No" has to come first: it must leave the reference active, whereas "Yes" stores it as
    // inactive for good.
    for (const auto& [answer, active] : {std::pair{"No", true}, {"Yes", false}}) {
        SCOPED_TRACE(answer);
        {
            TInstance<TAuditDataItemsProgramsForm> window(program(), false);
            ui.show(window);
            ui.trigger(window, "acPPropMode");
            // The settings belong to what is selected, so the step is chosen first and then its
            // one reference, B12. `settle` lets the window follow each selection before the next
            // move.
            focus(window, "3. Confirm balances");
            UiDriver::settle();
            GridDriver(window.fraIQItems).click(0);
            UiDriver::settle();
            ASSERT_TRUE(window.aclf);
            // Posting changes the row in the settings' data set; whether it is kept is decided by
            // the answer given on closing.
            DataSet& settings = window.aclf->Settings();
            settings.edit();
            settings.setValues({{"ACTIVE", 0}});
            settings.post();
            ui.expectMessage("Save changes?", answer);
            window.close();
            ui.verify();
        }
        // Drops the loaded engagement, so that `find` below reads the reference from the database
        // and not from what the window left in memory.
        audits().UnloadCurrent();
        ASSERT_EQ(find(confirm).ReferenceCount(), 1);
        EXPECT_EQ(find(confirm).Reference(0).IsActive(), active) << "the reference to B12";
    }
}

/// On the server: a member with full access who does not lead the team, and a reader.
class ProgramWindowOnServer : public ProgramFixture
{
protected:
    ProgramWindowOnServer() : ProgramFixture(TestServices::Server)
    {
        RegisterEngagementAttachments();
        makeEngagement();
        // Both users get the same right to audits and the same place in the team; they differ in
        // the level on the methodology's step. The save flag follows from it: 3 - 2 = 1 for MEMBER
        // and 2 - 2 = 0 for READER.
        for (auto [login, level] : {std::pair{"MEMBER", 3}, {"READER", 2}}) {
            const qint64 employee = services.addUser(login, {{"Audits", aclWrite}});
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :E, 0)",
                       {{"ID", auditID}, {"E", employee}});
            db.execute("execute procedure SET_ACL_STEP(:STEP, :ID, :E, :LEVEL, :SAVE, 1)",
                       {{"STEP", methodID}, {"ID", auditID}, {"E", employee}, {"LEVEL", level}, {"SAVE", level - 2}});
        }
    }
};

TEST_F(ProgramWindowOnServer, AMemberHasNoSettingsAndAReaderCannotChangeANote)
{
    for (const auto& [login, noteEditable] : {std::pair{"MEMBER", true}, {"READER", false}}) {
        SCOPED_TRACE(login);
        // The program is fetched after the restart, so that it is loaded with the rights of the
        // user now logged in.
        services.restart(login);
        TInstance<TAuditDataItemsProgramsForm> window(program(), false);
        services.ui.show(window);
        QStringList rows = GridDriver(window.tlQuestions).rows({"Name"});
        // Removes the indent, as a lookup by caption needs an exact match.
        for (QString& caption : rows)
            caption = caption.trimmed();
        const int row = int(rows.indexOf("1.1. T1 Count the till"));
        ASSERT_GE(row, 0);
        GridDriver(window.tlQuestions).click(row);
        Action::updateAll();
        EXPECT_FALSE(window.acPPropMode.isEnabled()) << "only the team leader has Settings";
        // The note separates the two users, while Settings is closed to both.
        EXPECT_EQ(window.fraIQMemo->acEdit.isEnabled(), noteEditable);
        window.close();
    }
}

// The server keeps a procedure that bears a review mark from everybody, and one that another member completed from all
// but the program's controllers, its note and files as well: the window offers neither to be changed.
TEST_F(ProgramWindowOnServer, ASignedProcedureOffersNoNoteOrFileToChangeAndAnOpenOneDoes)
{
    // The marks are set in the name of READER, so that for MEMBER they are another person's.
    const qint64 reader = db.scalar("select EMPLOYEE_ID from EMPLOYEE where EMPLOYEE_FIRSTNAME = 'READER'").toInt64();
    // The mark's name fills each %1, which gives three columns: for CHECKED these are CHECKED,
    // CHECKED_ON and CHECKED_BY. The step is matched with the engagement, so a row that exists is
    // updated.
    for (const auto& [id, mark] : {std::pair{till, "CHECKED"}, {confirm, "COMPLETED"}})
        db.execute(QString("update or insert into AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, %1, %1_ON, %1_BY) "
                           "values (:ID, :AUDIT_ID, 1, current_timestamp, :E) matching (ITEM_ID, AUDIT_ID)")
                       .arg(mark),
                   {{"ID", id}, {"AUDIT_ID", auditID}, {"E", reader}});
    services.restart("MEMBER");
    TInstance<TAuditDataItemsProgramsForm> window(program(), false);
    services.ui.show(window);
    QStringList rows = GridDriver(window.tlQuestions).rows({"Name"});
    for (QString& caption : rows)
        caption = caption.trimmed();
    // "Counts" bears no mark and serves as the control: MEMBER may edit there, so the other two
    // are closed by their marks and not by a lack of rights.
    for (const auto& [caption, open] :
         {std::pair{"1.1. T1 Count the till", false}, {"3. Confirm balances", false}, {"1. Counts", true}}) {
        SCOPED_TRACE(caption);
        const int row = int(rows.indexOf(caption));
        ASSERT_GE(row, 0);
        GridDriver(window.tlQuestions).click(row);
        Action::updateAll();
        EXPECT_EQ(window.fraIQMemo->acEdit.isEnabled(), open);
        // The files pane reports the opposite sense, read-only, hence the negation.
        EXPECT_EQ(window.fraIQFiles->GetReadOnly(), !open);
    }
    window.close();
}

} // namespace
} // namespace quenley::test
