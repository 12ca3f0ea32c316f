/*
 * Drives the checklist window with simulated mouse and keyboard input and compares the question
 * tree, the status text and the stored rows. ChecklistWindow runs by default on the embedded
 * place; ChecklistWindowOnServer adds a team with graded access and changes the login with
 * services.restart. A test opens the window in a TInstance over checklist(), acts through
 * GridDriver and UiDriver, and reads the result back from the window, from find() or from
 * stored(). Where a colleague or the leader acts meanwhile, this goes over a separate Connection
 * that commits, so the open window is not told of it.
 */
#include "core/modules/item_pages.h"
#include "engagement/checklists/checklist_fixture.h"
#include "engagement/checklists/checklist_form.h"
#include "engagement/checklists/printed_report.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/files/attachments.h"
#include "engagement/search/audit_search.h"
#include "engagement/search/select_items_form.h"
#include "engagement/views/files_frame.h"
#include "engagement/views/memo_frame.h"
#include "engagement/views/popup_menus.h"
#include "engagement/views/settings_frame.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/layout/layout_view.h"
#include "services/reports/reports_module.h"
#include "support/grid/grid_driver.h"
#include "support/ui/look_checks.h"
#include "support/ui/ui_driver.h"
#include "ui/dialogs/edit_text_dialog.h"

#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The window over the sample checklist, with conclusions.
class ChecklistWindow : public ChecklistFixture
{
protected:
    explicit ChecklistWindow(TestServices::Place place = TestServices::Embedded) : ChecklistFixture(place)
    {
        RegisterEngagementAttachments();
        // Goes into the methodology before a test makes its engagement, so that the copy has the
        // conclusions that the status text names.
        addConclusions();
    }

    /// The captions of the questions in the tree, as shown, without their indent.
    static QStringList questions(TAuditDataItemsChecklistForm& window)
    {
        QStringList shown = GridDriver(window.tlQuestions).rows({"Name"});
        for (QString& caption : shown)
            caption = caption.trimmed();
        return shown;
    }

    /// -1 when it is not shown.
    static int rowOf(TAuditDataItemsChecklistForm& window, const QString& caption)
    {
        // The caption has to include its number, as in "1. Known client?". Rows are looked up anew
        // after an answer because the children move them: "2. Fees agreed?" is row 3 at first and
        // row 5 once Yes has put two questions above it.
        return int(questions(window).indexOf(caption));
    }

    UiDriver& ui = services.ui;
};

TEST_F(ChecklistWindow, AnAnswerSwapsTheChildrenInPlaceAndTheBarGivesScoreAndConclusion)
{
    makeEngagement();
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    GridDriver tree(window.tlQuestions);
    // Four of the six questions are listed. "Why known?" waits for a Yes, and "Since when?" stays
    // away with its parent. The root shows the caption "Client acceptance", not its ITEM_NAME
    // "Root".
    const QStringList before{"Client acceptance", "1. Acceptance", "1. Known client?", "2. Fees agreed?"};
    EXPECT_EQ(questions(window), before);
    // The number in brackets is the points at which the conclusion starts, not the score: a score
    // of 2 reads "Score: 2 - Low (0)".
    EXPECT_EQ(window.StatusText(), "Score: 0 - Low (0)");

    tree.doubleClick(rowOf(window, "1. Known client?"), "Yes");
    EXPECT_EQ(questions(window), (QStringList{"Client acceptance", "1. Acceptance", "1. Known client?", "a) Why known?",
                                              "Since when?", "2. Fees agreed?"}));
    // Yes weighs 5, which just reaches the conclusion at 5. "Why known?" has a weight of 1 but no
    // answer yet, so it adds nothing.
    EXPECT_EQ(window.StatusText(), "Score: 5 - High (5)");
    EXPECT_FALSE(tree.style(rowOf(window, "1. Known client?"), "Yes").icon.isNull());
    ui.screenshot(window, "checklist_window");

    // From the keyboard: No in its column takes the children away again; the caption and the name column take none.
    tree.click(rowOf(window, "1. Known client?"), "No");
    // Space gives the answer of the column that has the focus, here No, so the 5 points go as
    // well.
    ui.press(window, "Space");
    EXPECT_EQ(questions(window), before);
    EXPECT_EQ(window.StatusText(), "Score: 0 - Low (0)");
    tree.doubleClick(rowOf(window, "1. Known client?"), "Name");
    tree.doubleClick(rowOf(window, "1. Acceptance"), "Yes");
    // The 0 is still the No given with Space. The double click on the name did not change it, and
    // the caption took no answer either.
    EXPECT_EQ(stored(known), "0|-|-");
    EXPECT_TRUE(tree.style(rowOf(window, "1. Acceptance"), "Yes").icon.isNull());
    window.close();
}

TEST_F(ChecklistWindow, NoGestureCollapsesTheQuestions)
{
    makeEngagement();
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    GridDriver tree(window.tlQuestions);
    tree.doubleClick(rowOf(window, "1. Known client?"), "Yes");
    const QStringList whole = questions(window);
    // All six questions have to be listed before the gestures start, otherwise there would be
    // nothing to collapse under "1. Known client?".
    ASSERT_EQ(whole.size(), 6);
    const QString answered = stored(known);

    // Each gesture gets a row number. The two keys act on the focused row, so they click the Name
    // column first, a column in which a click gives no answer.
    const std::vector<std::pair<QString, std::function<void(int)>>> gestures{
        {"the expander", [&](int row) { tree.clickExpander(row); }},
        {"Left",
         [&](int row) {
             tree.click(row, "Name");
             ui.press(window, "Left");
         }},
        {"minus",
         [&](int row) {
             tree.click(row, "Name");
             ui.press(window, "-");
         }},
        {"a double click", [&](int row) { tree.doubleClick(row, "Name"); }},
    };
    for (const auto& [gesture, apply] : gestures) {
        for (const QString node : {"Client acceptance", "1. Acceptance", "1. Known client?"}) {
            apply(rowOf(window, node));
            EXPECT_EQ(questions(window), whole) << gesture.toStdString() << " on " << node.toStdString();
        }
    }
    EXPECT_EQ(stored(known), answered) << "none of them answers";

    tree.rightClickTitle("Name");
    // chooseFromMenu throws when the menu has no such entry. The popup is still open then and is
    // closed by hand before the test goes on.
    EXPECT_THROW(ui.chooseFromMenu("Collapse all"), Error);
    QApplication::activePopupWidget()->close();
    // Calls the grid directly, past mouse, keyboard and menu, so the rows have to stay whole for a
    // collapse asked for in code as well.
    tree->collapseAll();
    EXPECT_EQ(questions(window), whole);
    window.close();
}

TEST_F(ChecklistWindow, AnAnswerFromTheKeyboardShowsAtOnceWithoutTheMouse)
{
    makeEngagement();
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    GridDriver tree(window.tlQuestions);
    // This is a row number and hides the member of the same name, which is the question's id;
    // hence this->fees in the database checks below.
    const int fees = rowOf(window, "2. Fees agreed?");
    // Only puts the focus in the Yes column, without answering. The mouse then stays where it is,
    // so a later repaint cannot come from its movement.
    tree.click(fees, "Yes");
    PaintCount paints(*window.tlQuestions.view().viewport());

    // An answer that switches no children on or off leaves the rows as they are: only the view's repaint shows it.
    int before = paints.painted();
    // Ctrl+2 answers No whichever column has the focus: here it is Yes, and yet 0 is stored. No
    // weighs 2 on this question, hence the score below.
    ui.press(window, "Ctrl+2");
    EXPECT_EQ(stored(this->fees), "0|-|-");
    EXPECT_GT(paints.painted(), before) << "the grid must repaint without a mouse movement";
    EXPECT_FALSE(tree.style(fees, "No").icon.isNull());
    EXPECT_EQ(window.StatusText(), "Score: 2 - Low (0)");

    before = paints.painted();
    // Space takes the focused column, so the answer turns into Yes. Yes carries no weight on this
    // question and the score returns to 0.
    ui.press(window, "Space");
    EXPECT_GT(paints.painted(), before);
    EXPECT_FALSE(tree.style(fees, "Yes").icon.isNull());
    EXPECT_TRUE(tree.style(fees, "No").icon.isNull());
    EXPECT_EQ(window.StatusText(), "Score: 0 - Low (0)");
    window.close();
}

// The questions have the keys as the window opens: the arrows and Ctrl+2 answer without a click first.
TEST_F(ChecklistWindow, TheQuestionsHaveTheKeysAsTheWindowOpens)
{
    makeEngagement();
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    const int fees = rowOf(window, "2. Fees agreed?");
    // rowOf gives -1 for a missing question, and the loop below would then press nothing and leave
    // the focus at the top.
    ASSERT_GT(fees, 0);
    // Counts on the focus starting in the first row: three times Down leads from row 0 to row 3.
    // Without the focus in the tree the presses would go elsewhere and nothing would be stored.
    for (int row = 0; row < fees; ++row)
        ui.press(window, "Down");
    ui.press(window, "Ctrl+2");
    EXPECT_EQ(stored(this->fees), "0|-|-");
    window.close();
}

TEST_F(ChecklistWindow, PrintedAgainAfterAnAnswerTheReportHasTheQuestionsItSwitchedOn)
{
    RegisterReports();
    RegisterEngagementCommonData();
    makeEngagement();
    QTemporaryDir folder;
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    // Printing once before the answer matters: the second report must be filled anew and cannot
    // repeat the first.
    const QString before = PrintedFromWindow(ui, window, folder.filePath("before.pdf"));
    EXPECT_THAT(before.toStdString(), HasSubstr("Known client?"));
    EXPECT_THAT(before.toStdString(), Not(HasSubstr("Why known?")));

    GridDriver(window.tlQuestions).doubleClick(rowOf(window, "1. Known client?"), "Yes");
    const QString after = PrintedFromWindow(ui, window, folder.filePath("after.pdf"));
    EXPECT_THAT(after.toStdString(), HasSubstr("a) Why known?"));
    EXPECT_THAT(after.toStdString(), HasSubstr("Since when?"));
    window.close();
}

/// A page of the paper's window whose own add command only counts.
class CountingPage : public IAuditDataItemPage
{
public:
    // A null "offered" leaves the command enabled at all times. Otherwise the flag is read through
    // the pointer whenever the state is asked for, so a test can change it later. Both the counter
    // and the flag belong to the caller and have to outlive the page.
    explicit CountingPage(int& added, const bool* offered = nullptr)
        : FAdd(&FFrame, "acAddAdjustment", "Add", {},
               {.run = [&added] { ++added; }, .enabled = [offered] { return !offered || *offered; }})
    {
    }
    QWidget& Widget() override { return FFrame; }

private:
    // Declared before FAdd because members are constructed in this order and the action is given
    // the address of the frame.
    QWidget FFrame;
    Action FAdd;
};

TEST_F(ChecklistWindow, AddNewOffersThePagesThatArePresentAndRunsTheirOwnCommands)
{
    int added = 0;
    // Registered before the window exists, since the window gets its pages through Create. The
    // counter is captured by reference, so it shows what the page's command did.
    TAuditDataItemPages::Register(
        {.Order = 3,
         .Caption = "Adjustments",
         .Name = "fraAdjustments",
         .HideBit = 4,
         .Create = [&added](IAuditDataItem&, bool) { return std::make_unique<CountingPage>(added); }});
    makeEngagement();
    {
        TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
        ui.show(window);
        EXPECT_EQ(window.acPrint.toolTip(), "Print checklist (Ctrl+P)");
        QWidget* objective = window.Pages().findChild<QWidget*>("meOObjective");
        ASSERT_NE(objective, nullptr);
        // The page for the objective is there but its tab is hidden, so it is found by name first
        // and its visibility asked afterwards.
        EXPECT_FALSE(window.Pages().isTabVisible(window.Pages().indexOf(objective)));
        EXPECT_FALSE(window.acAddRisk.isVisible()) << "no page of identified risks";
        ui.trigger(window, "acAddAdjustment");
        // The window's command bears the same name as the page's own. A count of exactly 1 shows
        // that one trigger ran the page's command once.
        EXPECT_EQ(added, 1);
        window.close();
    }
    // A read-only window adds nothing.
    TInstance<TAuditDataItemsChecklistForm> readOnly(checklist(), true);
    ui.show(readOnly);
    EXPECT_FALSE(readOnly.acAddAdjustment.isVisible());
    readOnly.close();
}

// "Add new" offers a page's command only where the page itself does: a page that greys its Add (the server would
// refuse the change, as it does to a member who works on engagements at read) leaves "Adjustment" greyed above it.
TEST_F(ChecklistWindow, AddNewGreysWhatThePageItselfGreys)
{
    int added = 0;
    bool offered = false;
    TAuditDataItemPages::Register({.Order = 3,
                                   .Caption = "Adjustments",
                                   .Name = "fraAdjustments",
                                   .HideBit = 4,
                                   .Create = [&added, &offered](IAuditDataItem&, bool) {
                                       return std::make_unique<CountingPage>(added, &offered);
                                   }});
    makeEngagement();
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    // Brings the window's action in line with the page's at this moment. The command stays visible
    // and is only greyed, unlike in a read-only window, where it is not shown.
    window.acAddAdjustment.update();
    EXPECT_TRUE(window.acAddAdjustment.isVisible());
    EXPECT_FALSE(window.acAddAdjustment.isEnabled());
    // Executing a disabled action must have no effect, which the count of 0 confirms.
    window.acAddAdjustment.execute();
    EXPECT_EQ(added, 0);
    offered = true;
    // Changing the flag alone does not reach the action; its enabled state is worked out again
    // here.
    window.acAddAdjustment.update();
    EXPECT_TRUE(window.acAddAdjustment.isEnabled());
    window.acAddAdjustment.execute();
    EXPECT_EQ(added, 1);
    window.close();
}

TEST_F(ChecklistWindow, ANoteAndAnAttachmentSurviveReopening)
{
    makeEngagement();
    QTemporaryDir folder;
    const QString file = folder.filePath("engagement letter.txt");
    {
        // The inner block closes the file, so its contents are written out before the window
        // attaches it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Signed");
    }
    {
        TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
        ui.show(window);
        GridDriver(window.tlQuestions).click(rowOf(window, "2. Fees agreed?"));
        // The note and the attachment go to the question that is shown, so the test stops if the
        // click did not lead to this one.
        ASSERT_EQ(window.Shown(), &find(fees));
        window.fraIQMemo->SetContents("Agreed with the board");
        window.fraIQMemo->SaveMemo();
        window.fraIQFiles->AttachFiles({file});
        window.close();
    }
    // The value is still -1: writing a note and attaching a file do not answer the question.
    EXPECT_EQ(stored(fees), "-1|Agreed with the board|folder");

    // Drops the engagement's loaded data, so the second window has to get the note and the file
    // from the database and not from objects still in memory.
    engagement().Unload();
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    GridDriver(window.tlQuestions).click(rowOf(window, "2. Fees agreed?"));
    EXPECT_EQ(window.fraIQMemo->Contents(), "Agreed with the board");
    ASSERT_EQ(window.fraIQFiles->Tree().topLevelItemCount(), 1);
    EXPECT_EQ(window.fraIQFiles->Tree().topLevelItem(0)->text(TAuditDataFrameFiles::colName), "engagement letter.txt");
    window.close();
}

/// The team of the sample engagement on the server: a leader, two members with full access and a reader.
TEST_F(ChecklistWindow, KeepsItsSplittersAndTheTabInFrontBesideTheQuestions)
{
    makeEngagement();
    // Finds a splitter by its name in the layout. The window is a parameter because the same
    // lookup serves both the first window and the reopened one.
    const auto splitter = [](TAuditDataItemsChecklistForm& window, const char* name) {
        return qobject_cast<QSplitter*>(window.findChild<LayoutView*>("lgQuestions")->findItem(name)->widget());
    };
    QList<int> across, down;
    {
        TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
        ui.show(window);
        LayoutView& page = *window.findChild<LayoutView*>("lgQuestions");
        // The note's tab is in front by default, so finding the description's in front after
        // reopening shows that the choice was kept.
        EXPECT_EQ(page.currentPage("lgIQTabs"), "tsIQNote");
        EXPECT_EQ(qobject_cast<QTabWidget*>(page.findItem("lgIQTabs")->widget())->tabPosition(), QTabWidget::South);
        splitter(window, "lgQuestionsSplit")->setSizes({500, 300});
        // The references take more of the column than they are given at first, the tabs less.
        splitter(window, "lgIQ1")->setSizes({360, 240});
        // QSplitter spreads the requested sizes over the length it has, so 500 and 300 need not
        // come back unchanged. What it reports is kept for the comparison instead.
        across = splitter(window, "lgQuestionsSplit")->sizes();
        down = splitter(window, "lgIQ1")->sizes();
        page.findItem("tsIQDescription")->reveal();
        window.close();
    }
    // A new window object: the sizes and the tab can only come from what the first one saved
    // outside itself.
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    EXPECT_EQ(window.findChild<LayoutView*>("lgQuestions")->currentPage("lgIQTabs"), "tsIQDescription");
    EXPECT_EQ(splitter(window, "lgQuestionsSplit")->sizes(), across);
    EXPECT_EQ(splitter(window, "lgIQ1")->sizes(), down);
    window.close();
}

// Runs the window against the server with a team of four logins. The engagement is made in the
// constructor, so tests begin with services.restart, which picks the login the window works as.
// The helpers act for other people over connections of their own.
class ChecklistWindowOnServer : public ChecklistWindow
{
protected:
    ChecklistWindowOnServer() : ChecklistWindow(TestServices::Server)
    {
        // The reader gets these rights too. What keeps READER from answering is thus the level set
        // on the engagement below, not a missing right in the program.
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        const qint64 leader =
            services.addUser("LEADER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}});
        const qint64 member = services.addUser("MEMBER", auditor);
        const qint64 colleague = services.addUser("COLLEAGUE", auditor);
        const qint64 reader = services.addUser("READER", auditor);
        // Comes after addUser because the leader's id goes into the engagement's row, and before
        // the team, whose rows need auditID. The leader gets no AUDIT_TEAMS row here.
        makeEngagement({{"AUDIT_TEAM_LEADER", leader}});
        for (qint64 employee : {member, colleague, reader})
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:AUDIT_ID, :E)",
                       {{"AUDIT_ID", auditID}, {"E", employee}});
        // The levels are set as the leader and not through db, so they pass the same procedure and
        // the same rights that a real leader uses.
        Connection asLeader(db.options("LEADER"));
        // SAVE follows from the level: 4 and 3 give 1, the reader's 2 gives 0. The call names the
        // methodology's id, so it covers the papers below it.
        for (auto [employee, level] : {std::pair{leader, 4}, {member, 3}, {colleague, 3}, {reader, 2}})
            asLeader.defaultTransaction().execute(
                SqlText::dynamic("execute procedure SET_ACL_STEP(:ID, :AUDIT_ID, :E, :LEVEL, :SAVE, 1)"),
                {{"ID", methodID}, {"AUDIT_ID", auditID}, {"E", employee}, {"LEVEL", level}, {"SAVE", int(level > 2)}});
        // Until this commit the levels are visible to this connection only, and the logins that
        // the tests use would not have them.
        asLeader.defaultTransaction().commit();
    }

    // Needs both the id, to check the question afterwards, and the caption as shown, to find its
    // row. It opens a window of its own, so no other one should be open over the checklist.
    void answerInWindow(qint64 question, const QString& caption, const QString& column)
    {
        TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
        ui.show(window);
        GridDriver(window.tlQuestions).doubleClick(rowOf(window, caption), column);
        // Saves explicitly, so that Changed() then tells whether anything of the answer was left
        // unstored.
        checklist().Save();
        EXPECT_FALSE(find(question).Changed());
        window.close();
    }
    // A colleague stores one column of a question while the member's window is open.
    void colleagueStores(qint64 question, const QString& column, const QString& value)
    {
        // The column and the value become part of the SQL text. A text value has to bring its own
        // quotes, as in "'The board agreed the fees.'", while a number is passed as plain "1". The
        // commit makes it readable for the member's window.
        Connection other(db.options("COLLEAGUE"));
        other.defaultTransaction().execute(
            SqlText::dynamic(QString("update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, %1) "
                                     "values (:ID, :AUDIT_ID, %2) matching (ITEM_ID, AUDIT_ID)")
                                 .arg(column, value)),
            {{"ID", question}, {"AUDIT_ID", auditID}});
        other.defaultTransaction().commit();
    }

    // The leader keeps an employee to reading one paper, as of now.
    void leaderKeepsToReading(const Value& paper, const Value& employee)
    {
        Connection asLeader(db.options("LEADER"));
        // Level 2 without saving is what READER has from the start. The papers keep their ITEM_ID
        // in the engagement, so checklistID from the methodology names the copy as well, together
        // with AUDIT_ID.
        asLeader.defaultTransaction().execute(
            SqlText::dynamic("execute procedure SET_ACL_STEP_ITEM(:ID, :AUDIT_ID, :E, 2, 0)"),
            {{"ID", paper}, {"AUDIT_ID", auditID}, {"E", employee}});
        asLeader.defaultTransaction().commit();
    }

    Value employeeOf(const QString& login)
    {
        return db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = :L", {{"L", login}});
    }
};

TEST_F(ChecklistWindowOnServer, TwoMembersAnswerDifferentQuestionsAndAReaderCannot)
{
    // The checklist is fetched again after each restart and never kept across one, so each window
    // works on what its own login has read.
    services.restart("MEMBER");
    answerInWindow(known, "1. Known client?", "Yes");
    services.restart("COLLEAGUE");
    answerInWindow(fees, "2. Fees agreed?", "No");
    // The second member's save left the first one's answer alone: each stored only the question he
    // had answered.
    EXPECT_EQ(stored(known), "1|-|-");
    EXPECT_EQ(stored(fees), "0|-|-");

    services.restart("READER");
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    GridDriver tree(window.tlQuestions);
    tree.doubleClick(rowOf(window, "2. Fees agreed?"), "Yes");
    // Puts the focus in an answer column, so that Space has an answer to give. Without this a
    // press without effect would prove nothing about the reader's rights.
    tree.click(rowOf(window, "2. Fees agreed?"), "NA");
    for (const char* key : {"Space", "Ctrl+1", "Ctrl+3"})
        ui.press(window, key);
    EXPECT_EQ(stored(fees), "0|-|-");
    // The object is checked besides the row: a refused answer must not stay in memory and be shown
    // as if it had been given.
    EXPECT_EQ(find(fees).Value, itsNo);
    tree.click(rowOf(window, "2. Fees agreed?"));
    EXPECT_TRUE(window.fraIQMemo->ReadOnly());
    EXPECT_FALSE(UiDriver::isEnabled(window, "acPPropMode"));
    window.close();
}

// A colleague notes a question while the member has the checklist open: the member sees her note when she comes to
// the question, and edits it rather than writing over it.
TEST_F(ChecklistWindowOnServer, AColleaguesNoteStoredWhileTheWindowIsOpenIsShownAndKept)
{
    services.restart("MEMBER");
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    colleagueStores(fees, "ITEM_NOTE", "'The board agreed the fees.'");
    // The window was open before the note was stored, so coming to the question has to read the
    // note from the database.
    GridDriver(window.tlQuestions).click(rowOf(window, "2. Fees agreed?"));
    EXPECT_EQ(window.fraIQMemo->Contents(), "The board agreed the fees.");
    // Announced before the trigger because the dialog opens while the trigger runs, and this
    // handler operates it then. Its text starts from the colleague's note and the member adds to
    // it.
    ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
        const QString offered = UiDriver::find<QPlainTextEdit>(dialog, "meContent").toPlainText();
        EXPECT_EQ(offered, "The board agreed the fees.");
        ui.type(dialog, "meContent", offered + " Invoiced in March.");
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(*window.fraIQMemo, "acEdit");
    // Both sentences are stored, and the value is still the unanswered -1.
    EXPECT_EQ(stored(fees), "-1|The board agreed the fees. Invoiced in March.|-");
    window.close();
}

// A colleague answers while the member has the checklist open: the member's printout, which reads the answers as
// they are stored, scores those answers, not the ones the window read when it opened.
TEST_F(ChecklistWindowOnServer, APrintoutScoresTheAnswersItPrintsThoughAColleagueGaveThemAfterTheWindowOpened)
{
    RegisterReports();
    RegisterEngagementCommonData();
    services.restart("MEMBER");
    QTemporaryDir folder;
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    // The window still holds the question as unanswered, with a score of 0. The printout has to
    // take the stored Yes, list its children and score 5.
    colleagueStores(known, "ITEM_VALUE", "1");
    const std::string printed = PrintedFromWindow(ui, window, folder.filePath("checklist.pdf")).toStdString();
    EXPECT_THAT(printed, HasSubstr("a) Why known?")) << "switched on by the colleague's Yes";
    EXPECT_THAT(printed, HasSubstr("High (5)"));
    EXPECT_THAT(printed, Not(HasSubstr("Low (0)")));
    window.close();
}

TEST_F(ChecklistWindowOnServer, OnlyTheLeaderHasSettingsWhereDeactivatingAReferenceReloadsThePaper)
{
    services.restart("MEMBER");
    {
        TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
        ui.show(window);
        EXPECT_FALSE(UiDriver::isEnabled(window, "acPPropMode"));
        window.close();
    }

    services.restart("LEADER");
    // The reference is meant for a No. With this answer given, its being inactive at the end has
    // to come from the setting and not from the answer.
    find(fees).SetValue(itsNo);
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    ui.trigger(window, "acPPropMode");
    ASSERT_TRUE(window.EditProps());
    // Every question is listed in settings mode, also those that the answers switch off.
    EXPECT_NE(rowOf(window, "a) Why known?"), -1);
    ASSERT_TRUE(window.aclf);
    QWidget& flags = UiDriver::find<QWidget>(*window.aclf, "lcSettings");
    GridDriver references(window.fraIQItems);
    GridDriver(window.tlQuestions).click(rowOf(window, "1. Known client?"));
    // Lets pending events run, since the references and the settings panel follow the click only
    // afterwards.
    UiDriver::settle();
    ASSERT_EQ(references.rows({"Name"}), QStringList());
    EXPECT_FALSE(flags.isEnabled()) << "a question without references has nothing to set";
    GridDriver(window.tlQuestions).click(rowOf(window, "2. Fees agreed?"));
    ASSERT_EQ(references.rows({"Name"}), QStringList({"A2 Engagement letter"}));
    references.click(0);
    UiDriver::settle();
    EXPECT_TRUE(flags.isEnabled());
    EXPECT_EQ(window.aclf->ID(), fees) << "a reference is found by its question";
    EXPECT_EQ(window.aclf->StepitemID(), letter);
    DataSet& settings = window.aclf->Settings();
    // A record has to be put into edit state before values are set, and post hands the change on.
    // acPSave then leaves settings mode and stores it.
    settings.edit();
    settings.setValues({{"ACTIVE", 0}});
    settings.post();
    ui.trigger(window, "acPSave");
    EXPECT_FALSE(window.EditProps());

    // The question is looked up again by id because the paper was reloaded, and an object kept
    // from before would no longer be the current one.
    EXPECT_FALSE(find(fees).Reference(0).IsActive()) << "the paper was read again";
    // Nobody has answered "Known client?" here, so once settings mode is left its child is hidden
    // again.
    EXPECT_EQ(rowOf(window, "a) Why known?"), -1);
    window.close();
}

// In and out of settings mode, by Cancel or by Save: every question once in the tree, and the first one shown, its note
// ready to be written.
TEST_F(ChecklistWindowOnServer, LeavingSettingsModeEitherWayListsEachQuestionOnceAndShowsTheFirst)
{
    services.restart("LEADER");
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    const QStringList before = questions(window);
    // Cancel is tried again after a Save, so that what the earlier rounds left behind would show
    // in the last one.
    for (const char* leave : {"acPCancel", "acPSave", "acPCancel"}) {
        ui.trigger(window, "acPPropMode");
        // Four questions are listed normally and two are switched off. A tree filled twice over
        // would have more than 6 rows.
        EXPECT_EQ(questions(window).size(), 6) << "every question, the switched-off ones too";
        ui.trigger(window, leave);
        EXPECT_EQ(questions(window), before) << leave;
        EXPECT_EQ(window.Shown(), checklist().RootElement()) << leave;
        EXPECT_FALSE(window.fraIQMemo->Disabled()) << leave;
    }
    window.close();
}

// The references beside the questions have their menus: below them, Add reference refers the question to a paper
// picked in the engagement; on one, its paper's menu removes it after asking. Both are stored, and the list and the
// question's row follow at once.
TEST_F(ChecklistWindowOnServer, TheReferencesMenusAddAndRemoveAQuestionsReferences)
{
    RegisterEngagementMenus();
    RegisterEngagementSearch();
    // Reads the engagement's own references, not the methodology's. The join takes ITEM_ID and
    // AUDIT_ID together because the same paper id can occur in several engagements.
    const auto storedReferences = [&] {
        return db.rows("select S.ITEM_SHIF from AS_IT_CHKLIST_REF_ITEMS R join AS_AUDIT_STEP_ITEMS S "
                       "on S.ITEM_ID = R.STEPITEM_ID and S.AUDIT_ID = R.AUDIT_ID "
                       "where R.ITEM_ID = :Q and R.AUDIT_ID = :A order by R.ITEM_NO",
                       {{"Q", fees}, {"A", auditID}});
    };
    services.restart("LEADER");
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    GridDriver(window.tlQuestions).click(rowOf(window, "2. Fees agreed?"));
    GridDriver references(window.fraIQItems);
    ASSERT_EQ(references.rows({"Name"}), QStringList{"A2 Engagement letter"});

    // Set up before the menu is used, because the picker opens from the menu's command and the
    // test would otherwise wait on it.
    ui.expectDialog<TAuditDataMethodsSelectItemsID>([&](TAuditDataMethodsSelectItemsID& picker) {
        GridDriver grid(picker.Frame().Grid());
        grid.doubleClick(grid.rowOf("ITEM_SHIF", "B12"));
    });
    references.rightClickBelowRows();
    ui.chooseFromMenu("Add reference");
    UiDriver::settle();
    EXPECT_EQ(references.rows({"Name"}), (QStringList{"A2 Engagement letter", "B12 Cash lead schedule"}));
    EXPECT_EQ(storedReferences(), (QStringList{"A2", "B12"}));

    // The answer to the question is prepared first, as the message appears while the command runs.
    // Row 0 is A2, so B12 has to remain.
    ui.expectMessage("Remove selected reference?", "Yes");
    references.rightClick(0);
    ui.chooseFromMenu("Remove reference");
    UiDriver::settle();
    EXPECT_EQ(references.rows({"Name"}), QStringList{"B12 Cash lead schedule"});
    EXPECT_EQ(storedReferences(), QStringList{"B12"});
    window.close();

    // One who may change the engagement's methodology but only reads this checklist is offered neither, as the
    // server refuses both.
    const qint64 structurer = services.addUser("STRUCTURER", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
               {{"A", auditID}, {"E", structurer}});
    // He reads the paper that the remaining reference names too, which is listed to him only so.
    for (const char* paper : {"A1", "B12"})
        leaderKeepsToReading(db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = :P and AUDIT_ID = :A",
                                       {{"P", paper}, {"A", auditID}}),
                             structurer);
    services.restart("STRUCTURER");
    TInstance<TAuditDataItemsChecklistForm> reading(checklist(), false);
    ui.show(reading);
    // Makes sure that the level is what withholds the commands. With another level the checks
    // below would not test the intended case.
    ASSERT_EQ(checklist().AccessLevel(), aalRead);
    GridDriver(reading.tlQuestions).click(rowOf(reading, "2. Fees agreed?"));
    GridDriver readersReferences(reading.fraIQItems);
    readersReferences.rightClickBelowRows();
    // The error means that the menu has no such entry; nothing has been tried on the server.
    EXPECT_THROW(ui.chooseFromMenu("Add reference"), Error);
    readersReferences.rightClick(0);
    EXPECT_THROW(ui.chooseFromMenu("Remove reference"), Error);
    // Still the reference that the leader left, so neither attempt changed anything.
    EXPECT_EQ(storedReferences(), QStringList{"B12"});
    reading.close();

    // Nor is the leader, once the engagement is completed.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    services.restart("LEADER");
    // Opened as read-only this time, whereas the structurer's window was not: there the access
    // level alone had to hide the commands.
    TInstance<TAuditDataItemsChecklistForm> completed(checklist(), true);
    ui.show(completed);
    GridDriver(completed.tlQuestions).click(rowOf(completed, "2. Fees agreed?"));
    GridDriver completedReferences(completed.fraIQItems);
    completedReferences.rightClickBelowRows();
    EXPECT_THROW(ui.chooseFromMenu("Add reference"), Error);
    completedReferences.rightClick(0);
    EXPECT_THROW(ui.chooseFromMenu("Remove reference"), Error);
    completed.close();
}

// The answer commands of the questions' menu are offered only where an answer can be given: not to a reader, and not on
// a caption, nor on a question that a reviewer has checked, which the server keeps as it was reviewed.
TEST_F(ChecklistWindowOnServer, TheAnswerCommandsAreOfferedOnlyWhereAnAnswerCanBeGiven)
{
    db.execute("update AD_IT_CHECKLIST_ITEMS set CHECKED = 1, CHECKED_ON = current_timestamp where ITEM_ID = :Q",
               {{"Q", known}});
    // The state of the commands depends on the current row, so the row is clicked first and all
    // actions are updated before they are asked. The result lists the enabled ones in a fixed
    // order, or is empty.
    const auto offered = [&](TAuditDataItemsChecklistForm& window, const QString& caption) {
        GridDriver(window.tlQuestions).click(rowOf(window, caption));
        Action::updateAll();
        QStringList answers;
        for (const char* name : {"acAnswerYes", "acAnswerNo", "acAnswerNA"})
            if (UiDriver::isEnabled(window, name))
                answers << name;
        return answers.join(',');
    };
    const QString all = "acAnswerYes,acAnswerNo,acAnswerNA";
    // Each case differs from the first in one respect: a caption, a checked question, the leader
    // on the checked question, and the reader. The leader's case shows that even level 4 does not
    // open a checked question to answers.
    for (const auto& [login, caption, answers] :
         std::vector<std::tuple<QString, QString, QString>>{{"MEMBER", "2. Fees agreed?", all},
                                                            {"MEMBER", "1. Acceptance", ""},
                                                            {"MEMBER", "1. Known client?", ""},
                                                            {"LEADER", "1. Known client?", ""},
                                                            {"READER", "2. Fees agreed?", ""}}) {
        services.restart(login);
        TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
        ui.show(window);
        EXPECT_EQ(offered(window, caption), answers) << login.toStdString() << " on " << caption.toStdString();
        window.close();
    }
    // The check mark was written to the table directly and nobody answered, so the value is still
    // the default.
    EXPECT_EQ(stored(known), "-1|-|-");
}

// A colleague answers Yes while the member's window shows no answer, and the member is then kept to reading: his No is
// refused, and the window shows the colleague's Yes with the question it switches on.
TEST_F(ChecklistWindowOnServer, ARefusedAnswerShowsTheStoredOneWithTheQuestionsItSwitchesOn)
{
    services.restart("MEMBER");
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    // Both changes happen behind the open window. The assertion on the row below makes sure that
    // it has not noticed the colleague's answer yet.
    colleagueStores(known, "ITEM_VALUE", "1");
    leaderKeepsToReading(checklistID, employeeOf("MEMBER"));
    ASSERT_EQ(rowOf(window, "a) Why known?"), -1);
    // Expected before the double click, because the error is raised while the answer is being
    // stored.
    ui.expectError("was not stored");
    GridDriver(window.tlQuestions).doubleClick(rowOf(window, "1. Known client?"), "No");
    UiDriver::settle();
    // Neither the refused No nor the earlier "not answered" is shown, but the value that the
    // database holds. The children and the score follow from it, as after an answer of one's own.
    EXPECT_EQ(find(known).Value, itsYes);
    EXPECT_NE(rowOf(window, "a) Why known?"), -1) << "switched on by the stored Yes";
    EXPECT_EQ(window.StatusText(), "Score: 5 - High (5)");
    EXPECT_EQ(stored(known), "1|-|-");
    window.close();
}

// A note the server refuses, here because the member was kept to reading after he opened the checklist, does not stay
// in the note tab as if it were stored: the tab shows the stored note again, as the message says.
TEST_F(ChecklistWindowOnServer, ARefusedNoteLeavesTheStoredOneInTheNoteTab)
{
    // Gives the question a note to fall back on. With an empty one, a tab that was merely cleared
    // would look the same as one that shows the stored text again.
    db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_NOTE = 'Agreed with the board' where ITEM_ID = :Q",
               {{"Q", fees}});
    services.restart("MEMBER");
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    GridDriver(window.tlQuestions).click(rowOf(window, "2. Fees agreed?"));
    ASSERT_EQ(window.fraIQMemo->Contents(), "Agreed with the board");
    // The right is taken away after the window has opened, so the edit command still works and the
    // refusal comes only when the note is saved.
    leaderKeepsToReading(checklistID, employeeOf("MEMBER"));
    ui.expectDialog<TVelDialogEditText>([&](QWidget& dialog) {
        ui.type(dialog, "meContent", "Not agreed yet");
        ui.trigger(dialog, "acSave");
    });
    ui.expectError("was not stored");
    ui.trigger(*window.fraIQMemo, "acEdit");
    // Lets the window finish its reaction to the error before the tab is compared.
    UiDriver::settle();
    EXPECT_EQ(window.fraIQMemo->Contents(), "Agreed with the board");
    EXPECT_EQ(stored(fees), "-1|Agreed with the board|-");
    window.close();
}

TEST_F(ChecklistWindowOnServer, ALevelSetForAReferenceLeavesWhoMayOpenThePaperAsItWas)
{
    // Takes both the level that was set and the one in effect, so a change to either would show in
    // the comparison at the end.
    const auto readerOnLetter = [&] {
        return db.rows("select L.ACCESS_LEVEL, L.ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS L "
                       "join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = L.EMPLOYEE_ID and A.EMPLOYEE_ACCOUNT = 'READER' "
                       "where L.ITEM_ID = :I and L.AUDIT_ID = :A",
                       {{"I", letter}, {"A", auditID}});
    };
    const QStringList before = readerOnLetter();
    ASSERT_EQ(before, QStringList{"2|2"});
    services.restart("LEADER");
    TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
    ui.show(window);
    ui.trigger(window, "acPPropMode");
    GridDriver(window.tlQuestions).click(rowOf(window, "2. Fees agreed?"));
    GridDriver(window.fraIQItems).click(0);
    UiDriver::settle();
    ASSERT_TRUE(window.aclf);
    DataSet& team = window.aclf->Team();
    // Moves the dataset to a team row at level 2, and the command below acts on that row. Without
    // such a row the test could not try to lower anything.
    ASSERT_TRUE(team.locate("ACTUAL_ACCESS_LEVEL", 2)) << "the reference shows the paper's levels";
    ui.trigger(*window.aclf, "acPACLNone");
    EXPECT_EQ(team["ACCESS_LEVEL"].toInt(), 2) << "read again, the level is the paper's own";
    ui.screenshot(window, "checklist_reference_settings");
    // Saving must not carry the attempted level through to the paper either, so the comparison is
    // made only after it.
    ui.trigger(window, "acPSave");
    EXPECT_EQ(readerOnLetter(), before);
    window.close();
}

// A question's references name only the papers that the member may read, as the sections' tree and the printed
// checklist do: a paper that he is denied is not listed to him, while a colleague who may read it sees it there.
TEST_F(ChecklistWindowOnServer, AQuestionsReferencesNameNoPaperThatTheMemberIsDenied)
{
    const Value cash = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B12' and AUDIT_ID = :A",
                                 {{"A", auditID}});
    Connection asLeader(db.options("LEADER"));
    asLeader.defaultTransaction().execute(
        SqlText::dynamic("execute procedure ADD_AS_IT_CHECKLIST_REFERENCE(:Q, :AUDIT_ID, :S, 'ciaNo')"),
        {{"Q", fees}, {"AUDIT_ID", auditID}, {"S", cash}});
    // Level 1 is below the reader's 2 and denies the paper to the member. The reference itself
    // stays stored, so only the reading of it can leave B12 out.
    asLeader.defaultTransaction().execute(
        SqlText::dynamic("execute procedure SET_ACL_STEP_ITEM(:ID, :AUDIT_ID, :E, 1, 0)"),
        {{"ID", cash},
         {"AUDIT_ID", auditID},
         {"E", db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'MEMBER'")}});
    // Committed before either login is started, so that both read the same references and the same
    // levels.
    asLeader.defaultTransaction().commit();
    // As the paper reads all its references, and as a question reads its own again.
    const auto references = [&](const QString& login) {
        services.restart(login);
        QStringList read;
        for (int i = 0; i < find(fees).ReferenceCount(); ++i)
            read << find(fees).Reference(i).ShifName();
        TInstance<TAuditDataItemsChecklistForm> window(checklist(), false);
        ui.show(window);
        GridDriver(window.tlQuestions).click(rowOf(window, "2. Fees agreed?"));
        const QStringList names = GridDriver(window.fraIQItems).rows({"Name"});
        window.close();
        // An EXPECT and not an ASSERT, because googletest's ASSERT macros return without a value
        // and cannot be used in a lambda that returns one.
        EXPECT_EQ(read, names) << login.toStdString();
        return names;
    };
    // The two logins have the same level on the methodology, so the denied paper alone accounts
    // for the shorter list.
    EXPECT_EQ(references("MEMBER"), QStringList{"A2 Engagement letter"});
    EXPECT_EQ(references("COLLEAGUE"), (QStringList{"A2 Engagement letter", "B12 Cash lead schedule"}));
}

} // namespace
} // namespace quenley::test
