/*
 * Drives the single-tree engagement window through its real widgets and actions, then compares
 * what the tree lists with what the database holds. A test first creates a bare engagement,
 * changes sections or papers if it needs to, and only then opens the window, so that the first
 * load already sees those changes. Rows are found by their code and read as lists of child codes.
 * Because rows are created when their parent opens and replaced when the tree reloads, tests
 * expand a parent and look its rows up again after such a step. Two tests also open the other
 * layout, to check that the tree window replaces it and that its list keeps its columns too.
 */
#include "core/modules/engagement_parts.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/views/settings_frame.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_frame.h"
#include "engagement/views/steps_tree_form.h"
#include "engagement/views/steps_window.h"
#include "methodology/model/item_kinds.h"
#include "ui/templates/base/form_utils.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>

namespace quenley::test {
namespace {

// Shared base of the tests below: it opens the window and turns tree rows into codes that can be
// compared.
class StepsTreeForm : public EngagementFixture
{
protected:
    // Runs before the test body, so the views are registered by the time open() asks for a window.
    StepsTreeForm() { RegisterEngagementViews(); }

    // Opens the window through the engagement, as the program does, and then searches for the
    // resulting form. It throws instead of using ASSERT_TRUE, because gtest's fatal assertions
    // only work in functions returning void and this one has to return a reference.
    TAuditDataStepsTreeForm& open()
    {
        engagement().EditAsTree();
        TAuditDataStepsTreeForm* form = TFormUtils::FindForm<TAuditDataStepsTreeForm>();
        if (!form)
            throw Error("The engagement window did not open");
        return *form;
    }

    // Finds a row by the part of its first column before the first space, so a text "B.1.1 Petty
    // cash" matches "B.1.1" but not "B.1". Returns null when the tree holds no such row, which
    // includes rows whose parent has not been opened yet.
    static QTreeWidgetItem* node(TAuditDataStepsFrame& frame, const QString& code)
    {
        // The iterator also visits rows inside closed branches, so a match does not mean that the
        // row is on screen.
        for (QTreeWidgetItemIterator it(&frame.Tree()); *it; ++it)
            if ((*it)->text(0).section(' ', 0, 0) == code)
                return *it;
        return nullptr;
    }

    // Lists the codes of the direct children in display order, so comparing the result checks
    // order and duplicates as well as presence. A null parent gives an empty list.
    static QStringList children(QTreeWidgetItem* parent)
    {
        QStringList texts;
        for (int i = 0; parent && i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0).section(' ', 0, 0);
        return texts;
    }
};

TEST_F(StepsTreeForm, ListsEachSectionsSubsectionsThenItsPapersOnceHoweverOftenItReloads)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsTreeForm& form = open();
    TAuditDataStepsFrame& frame = form.Steps();
    EXPECT_EQ(form.windowTitle(), engagement().Caption());
    for (const auto& [name, hint] :
         {std::pair{"acHidden", "Show hidden documents"}, std::pair{"acDescription", "Show description panel"},
          std::pair{"acItemErrors", "Errors"}, std::pair{"acItemAscertainments", "Findings"}})
        EXPECT_EQ(UiDriver::action(frame, name).toolTip(), hint);
    EXPECT_EQ(frame.Commands.acItemErrors.text(), "Errors");
    EXPECT_EQ(frame.Commands.acItemAscertainments.text(), "Findings");
    ASSERT_EQ(frame.Tree().topLevelItemCount(), 1);
    EXPECT_EQ(children(frame.Tree().topLevelItem(0)), QStringList({"A", "B", "C"}));
    // Expanding a node that is already open does nothing. The call makes sure the children are
    // there whether or not the window's own delayed expansion has run.
    node(frame, "A")->setExpanded(true);
    EXPECT_EQ(children(node(frame, "A")), QStringList({"A.1", "A1", "A2"}));

    // Showing hidden papers reloads the tree: it starts again from one root.
    services.ui.trigger(frame, "acHidden");
    // The second trigger turns the option off again, so after two reloads the list must equal the
    // first one. Rows left over from a reload would show up as a second root or as repeated codes.
    services.ui.trigger(frame, "acHidden");
    ASSERT_EQ(frame.Tree().topLevelItemCount(), 1);
    node(frame, "A")->setExpanded(true);
    EXPECT_EQ(children(node(frame, "A")), QStringList({"A.1", "A1", "A2"}));
    services.ui.screenshot(form, "engagement-tree");
}

// An engagement opens with its top three levels expanded; a section below them is listed closed and read when opened.
TEST_F(StepsTreeForm, OpensWithTheTopThreeLevelsExpandedAndReadsDeeperSectionsWhenOpened)
{
    auditID = addBareEngagement(db, methodID);
    section("B.1").AddChildStep({.Shif = "B.1.1", .Name = "Petty cash"});
    // Counted from the root, B is level two, B.1 level three and B.1.1 level four. B.1.1 needs a
    // child of its own so that there is something to read when it is opened.
    section("B.1.1").AddChildStep({.Shif = "B.1.1.1", .Name = "Counts"});
    engagement().Unload();
    TAuditDataStepsFrame& frame = open().Steps();
    QTreeWidgetItem* top = frame.Tree().topLevelItem(0);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->isExpanded());
    QCoreApplication::processEvents(); // the two levels below the first open once the window has shown it
    for (const char* code : {"A", "B", "C", "A.1", "B.1", "B.2"}) {
        ASSERT_TRUE(node(frame, code)) << code;
        EXPECT_TRUE(node(frame, code)->isExpanded()) << code;
    }
    EXPECT_EQ(children(node(frame, "B.1")), QStringList({"B.1.1", "B11", "B12"}));
    EXPECT_EQ(children(node(frame, "A.1")), QStringList({"A11"}));

    QTreeWidgetItem* deep = node(frame, "B.1.1");
    EXPECT_FALSE(deep->isExpanded());
    EXPECT_EQ(deep->childCount(), 0) << "the fourth level is not read yet";
    // Qt draws no expand button for a row without children unless this policy is set, so the user
    // could not open the unread section without it.
    EXPECT_EQ(deep->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    deep->setExpanded(true);
    EXPECT_EQ(children(deep), QStringList({"B.1.1.1"}));
}

/// The first column of `widget`'s top `rows` in which a pixel stands out from the ground as text does.
int firstInkColumn(QWidget& widget, int rows)
{
    // Works on a rendered picture, since the text's position inside a group box title or a header
    // section depends on the style and not on a widget's geometry.
    const QImage image = widget.grab().toImage();
    const int ground = qGray(widget.palette().color(QPalette::Window).rgb());
    // Scans column by column from the left, so the first hit is the leftmost ink. The two
    // outermost columns are skipped. Gray runs from 0 to 255 and must differ by more than 110: on
    // a ground of 240, a pixel counts only below 130, which leaves out faint lines and shading.
    for (int x = 2; x < image.width(); ++x)
        for (int y = 0; y < std::min(rows, image.height()); ++y)
            if (std::abs(qGray(image.pixel(x, y)) - ground) > 110)
                return x;
    return -1;
}

TEST_F(StepsTreeForm, TheDescriptionsHeadingStandsUnderTheListsHeadingsNotAgainstTheEdge)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsFrame& frame = open().Steps();
    // Pending show and layout events must be handled first, or the visibility checks and the
    // grabbed pictures would not reflect the finished window.
    QCoreApplication::processEvents();
    QGroupBox& box = *frame.Description.gbDescription;
    ASSERT_TRUE(box.isVisible());
    QWidget& header = *frame.Tree().header();
    ASSERT_TRUE(header.isVisible());
    // Only the top line of text is scanned, so that the description below the title cannot supply
    // the first ink.
    const int title = firstInkColumn(box, box.fontMetrics().height());
    const int heading = firstInkColumn(header, header.height());
    // Rules out the -1 for "nothing found". A title without ink then fails the next check as well:
    // heading is at least 2, and -1 is at least 3 away from it.
    ASSERT_GT(heading, 0);
    EXPECT_NEAR(title, heading, 1) << "the description's heading stands left of the list's";
}

TEST_F(StepsTreeForm, CompletesTheFocusedPaperAndOpensNothingForASection)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsFrame& frame = open().Steps();
    node(frame, "C")->setExpanded(true);
    frame.Tree().setCurrentItem(node(frame, "C"));
    // Action states are refreshed explicitly before they are read, so the check does not depend on
    // when the application would next update them.
    Action::updateAll();
    EXPECT_FALSE(frame.Commands.acItemComplete.isEnabled()) << "a section is no paper";

    frame.Tree().setCurrentItem(node(frame, "C1"));
    ASSERT_TRUE(frame.FocusedItem());
    services.ui.trigger(frame, "acItemComplete");
    // Only the field before the first bar is compared; what follows it is left open.
    EXPECT_TRUE(stored("COMPLETED", "C1").startsWith("1|"));
    // The row is checked without a reload, so completing a paper has to update the tree in place.
    EXPECT_FALSE(node(frame, "C1")->icon(TAuditDataStepsFrame::colChecked).isNull());

    // Closing the section lets its papers go; opening it reads the mark back.
    node(frame, "C")->setExpanded(false);
    node(frame, "C")->setExpanded(true);
    frame.Tree().setCurrentItem(node(frame, "C1"));
    EXPECT_TRUE(frame.FocusedItem()->Completed());
}

TEST_F(StepsTreeForm, TakesThePlaceOfTheOtherLayout)
{
    auditID = addBareEngagement(db, methodID);
    engagement().EditAsTreeList();
    // A QPointer turns null when its object is destroyed. The final check therefore proves that
    // the old window was deleted, not merely hidden.
    QPointer<TAuditDataStepsForm> treeList = TFormUtils::FindForm<TAuditDataStepsForm>();
    ASSERT_TRUE(treeList);
    open();
    EXPECT_TRUE(treeList.isNull());
}

TEST_F(StepsTreeForm, PropertiesModeListsHiddenSectionsAndSaveShowsWhatTheLeaderMadeVisible)
{
    auditID = addBareEngagement(db, methodID);
    db.execute("update AS_AUDIT_STEPS set STEP_VISIBLE = 0 where STEP_SHIF = 'B.2' and AUDIT_ID = :A",
               {{"A", auditID}});
    TAuditDataStepsTreeForm& form = open();
    TAuditDataStepsFrame& frame = form.Steps();
    node(frame, "B")->setExpanded(true);
    EXPECT_EQ(children(node(frame, "B")), QStringList({"B.1"}));

    services.ui.trigger(form, "acEditPropertiesMode");
    node(frame, "B")->setExpanded(true);
    EXPECT_EQ(children(node(frame, "B")), QStringList({"B.1", "B.2"})) << "the leader sees the hidden section";
    // Without a team to list, the settings are a few check boxes below the tree, which keeps the window.
    form.window()->resize(1366, 768);
    // The new size reaches the frame only once the layout has run, so the heights are compared
    // after that.
    UiDriver::settle();
    // For a form 720 high, the tree's frame would have to be higher than 480.
    EXPECT_GT(frame.height(), form.height() * 2 / 3) << "the settings take " << form.Permissions()->height();
    // The focus moves before the settings are read, because the flags shown belong to the focused
    // row. The check that VISIBLE is off confirms that they are those of B.2.
    frame.Tree().setCurrentItem(node(frame, "B.2"));
    ASSERT_TRUE(form.Permissions());
    DataSet& flags = form.Permissions()->Settings();
    ASSERT_FALSE(flags["VISIBLE"].toBool());
    flags.edit();
    flags.set("VISIBLE", 1);
    // Save also ends properties mode and the panel goes away with it, so `flags` must not be used
    // after this line.
    services.ui.trigger(form, "acPSave");

    EXPECT_FALSE(form.Permissions());
    node(frame, "B")->setExpanded(true);
    // B.2 is now listed in the normal mode too, which shows that the tree was reloaded with the
    // saved flag.
    EXPECT_EQ(children(node(frame, "B")), QStringList({"B.1", "B.2"}));
    EXPECT_EQ(
        db.scalar("select STEP_VISIBLE from AS_AUDIT_STEPS where STEP_SHIF = 'B.2' and AUDIT_ID = :A", {{"A", auditID}})
            .toInt(),
        1);
}

// A section whose subsections are all hidden opens only while hidden ones are shown, or in properties mode; closing
// its node there keeps the button that opens it again.
TEST_F(StepsTreeForm, ASectionWithOnlyHiddenSubsectionsOpensWhileHiddenOnesAreListed)
{
    auditID = addBareEngagement(db, methodID);
    db.execute("update AS_AUDIT_STEPS set STEP_VISIBLE = 0 where STEP_SHIF in ('B.1', 'B.2') and AUDIT_ID = :A",
               {{"A", auditID}});
    TAuditDataStepsTreeForm& form = open();
    TAuditDataStepsFrame& frame = form.Steps();
    // Opens, closes and reopens B, looking the node up afresh for each step. A failed ASSERT
    // leaves only this lambda, and the trace text tells which of the two calls failed.
    const auto opensAgain = [&](const char* how) {
        SCOPED_TRACE(how);
        ASSERT_EQ(node(frame, "B")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        node(frame, "B")->setExpanded(true);
        EXPECT_EQ(children(node(frame, "B")), QStringList({"B.1", "B.2"}));
        node(frame, "B")->setExpanded(false);
        // Closing drops the children, so the button now depends on the policy alone. Were it reset
        // here, the section could not be opened a second time.
        EXPECT_EQ(node(frame, "B")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        node(frame, "B")->setExpanded(true);
        EXPECT_EQ(children(node(frame, "B")), QStringList({"B.1", "B.2"}));
    };
    // B has no papers of its own, so with both subsections hidden there is nothing to open and no
    // button is offered.
    EXPECT_EQ(node(frame, "B")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);

    services.ui.trigger(frame, "acHidden");
    opensAgain("with hidden ones shown");
    services.ui.trigger(frame, "acHidden");
    EXPECT_EQ(node(frame, "B")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);

    services.ui.trigger(form, "acEditPropertiesMode");
    opensAgain("in properties mode");
}

// A dialog that picks from the tree lists sections only, or the root's papers only, and focuses what it was given.
TEST_F(StepsTreeForm, ListsSectionsOnlyOrPapersOnlyAndFocusesThePreselectedOne)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsFrame& frame = open().Steps();
    const qint64 receivables = section("B.2").ID();
    // The selection is set before the view mode, and the list built for that mode must focus it.
    // The later ItemID() check also shows that opening B and B.1 leaves the focus alone.
    frame.SetSelectedID(receivables);
    frame.SetViewMode(TAuditDataStepsFrame::vmSteps);
    node(frame, "B")->setExpanded(true);
    EXPECT_EQ(children(node(frame, "B")), QStringList({"B.1", "B.2"}));
    node(frame, "B.1")->setExpanded(true);
    EXPECT_EQ(children(node(frame, "B.1")), QStringList()) << "no papers";
    EXPECT_EQ(frame.ItemID(), receivables);
    EXPECT_EQ(frame.Tree().currentItem()->text(TAuditDataStepsFrame::colNo), "2");

    // The sample's root has no papers of its own.
    frame.SetViewMode(TAuditDataStepsFrame::vmItems);
    EXPECT_EQ(frame.Tree().topLevelItemCount(), 0);
    // A list of papers only is flat, so the root rows need no room for expand buttons.
    EXPECT_FALSE(frame.Tree().rootIsDecorated());
    frame.SetViewMode(TAuditDataStepsFrame::vmBoth);
    node(frame, "B")->setExpanded(true);
    node(frame, "B.1")->setExpanded(true);
    // B11 was missing while only sections were listed; finding it here shows that the papers
    // return with vmBoth.
    QTreeWidgetItem* program = node(frame, "B11");
    ASSERT_TRUE(program);
    EXPECT_EQ(program->text(TAuditDataStepsFrame::colType), StepItemsFactory().TypeByID(sitProgram).Name());
}

// Projects, contracts and the like have no errors, findings and review in the tree, and no engagement file; hidden
// papers shown anyway leave "Hidden" nothing to change.
TEST_F(StepsTreeForm, AProjectShowsNoReviewCommandsAndHiddenPapersShownAnywayStayPut)
{
    // The extra field overrides the engagement's type, which is what removes the review commands
    // and the archive command below.
    auditID = addBareEngagement(db, methodID, {{"ENGAGEMENT_TYPE", int(ekContract)}});
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_VISIBLE = 0 where ITEM_SHIF = 'C1' and AUDIT_ID = :A",
               {{"A", auditID}});
    TAuditDataStepsTreeForm& form = open();
    TAuditDataStepsFrame& frame = form.Steps();
    node(frame, "C")->setExpanded(true);
    frame.Tree().setCurrentItem(node(frame, "C"));
    Action::updateAll();
    for (const Action* command : {&frame.Commands.acItemComplete, &frame.Commands.acItemCheck})
        EXPECT_FALSE(command->isVisible()) << command->objectName().toStdString();
    EXPECT_TRUE(frame.Commands.acItemInfo.isVisible());
    EXPECT_FALSE(form.Archive.acCreateAuditArchive.isVisible());
    // With completion and review hidden, the line that parted them from the others goes with them.
    QStringList shown;
    // Writes the visible toolbar as names with "-" for a separator. Two separators with nothing
    // visible between them would read "-|-", and a separator at either end would be the first or
    // last entry.
    for (const QAction* action : frame.findChild<QToolBar*>("tbButtons")->actions())
        if (action->isVisible())
            shown << (action->isSeparator() ? "-" : action->objectName());
    EXPECT_FALSE(shown.join('|').contains("-|-")) << shown.join('|').toStdString();
    EXPECT_NE(shown.value(0), "-");
    EXPECT_NE(shown.value(shown.size() - 1), "-");
    EXPECT_EQ(children(node(frame, "C")), QStringList());

    frame.SetShowHidden(true);
    node(frame, "C")->setExpanded(true);
    EXPECT_EQ(children(node(frame, "C")), QStringList({"C1"}));
    // The pointer is kept only to be compared. A rebuilt tree would have new row objects, so
    // finding the same one shows that the trigger reloaded nothing.
    QTreeWidgetItem* paperNode = node(frame, "C1");
    services.ui.trigger(frame, "acHidden");
    EXPECT_EQ(node(frame, "C1"), paperNode) << "the tree was not built again";
}

// In properties mode "Active step/document" switches the focused paper off in the tree at once and, like the panel's
// check box, in the database with Save.
TEST_F(StepsTreeForm, ActiveStepOrDocumentSwitchesThePaperOffWithThePanelsOtherChanges)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsTreeForm& form = open();
    TAuditDataStepsFrame& frame = form.Steps();
    services.ui.trigger(form, "acEditPropertiesMode");
    node(frame, "C")->setExpanded(true);
    frame.Tree().setCurrentItem(node(frame, "C1"));
    Action::updateAll();
    ASSERT_TRUE(form.Props.acPActive.isEnabled());
    EXPECT_TRUE(form.Props.acPActive.isChecked());
    services.ui.trigger(form, "acPActive");
    // The row changes before Save; the database is checked only after it.
    EXPECT_FALSE(frame.ItemActive());
    Action::updateAll();
    EXPECT_FALSE(form.Props.acPActive.isChecked());
    services.ui.trigger(form, "acPSave");
    EXPECT_EQ(db.scalar("select ITEM_ACTIVE from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'C1' and AUDIT_ID = :A",
                        {{"A", auditID}})
                  .toInt(),
              0);
    node(frame, "C")->setExpanded(true);
    // Back in the normal mode, a paper that is switched off is no longer listed, which leaves C
    // empty.
    EXPECT_EQ(children(node(frame, "C")), QStringList());
}

/// A project plan that tells the tasks that it was asked for.
class TaskLog : public IAuditDataProjectPlan
{
public:
    explicit TaskLog(IAuditDataMethod&) {}
    void Edit() override {}
    // Notes only how many papers and sections were passed, which is enough to tell which kind of
    // row had the focus. The flag is ignored.
    void NewTask(const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs, bool) override
    {
        tasks << QString("%1 papers %2 sections").arg(itemIDs.size()).arg(stepIDs.size());
    }
    // Static, because the test does not hold the instance created through the registration and can
    // reach the log only through the class.
    inline static QStringList tasks;
};

// In the single tree "New task" makes a task for the focused section as well as for a focused paper.
TEST_F(StepsTreeForm, NewTaskTakesTheFocusedSectionOrPaper)
{
    // Registered before the engagement and its window are created, so that "New task" reaches this
    // class.
    RegisterEngagementPart<IAuditDataProjectPlan, TaskLog>();
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsFrame& frame = open().Steps();
    node(frame, "C")->setExpanded(true);
    frame.Tree().setCurrentItem(node(frame, "C"));
    services.ui.trigger(frame, "acItemNewTask");
    frame.Tree().setCurrentItem(node(frame, "C1"));
    services.ui.trigger(frame, "acItemNewTask");
    // The section C arrives as one step ID with no item IDs, and the paper C1 the other way round.
    EXPECT_EQ(TaskLog::tasks, QStringList({"0 papers 1 sections", "1 papers 0 sections"}));
}

// The papers' lists of both tree windows come back with the columns as the user left them: widths and order.
TEST_F(StepsTreeForm, TheListsColumnsComeBackAsTheUserLeftThem)
{
    auditID = addBareEngagement(db, methodID);
    const auto arrange = [](QTreeWidget& tree) {
        tree.header()->resizeSection(TAuditDataStepsFrame::colType, 173);
        // resizeSection takes a column's logical index, but moveSection takes positions on screen,
        // hence the conversion with visualIndex. Without it, the wrong column would move once the
        // order has changed.
        tree.header()->moveSection(tree.header()->visualIndex(TAuditDataStepsFrame::colNo), 0);
    };
    const auto arrangement = [](QTreeWidget& tree) {
        return QString("type %1, number at %2")
            .arg(tree.header()->sectionSize(TAuditDataStepsFrame::colType))
            .arg(tree.header()->visualIndex(TAuditDataStepsFrame::colNo));
    };
    arrange(open().Steps().Tree());
    // The window has to close before it is opened again; otherwise the check could read the widget
    // that was just arranged instead of a restored one.
    services.ui.trigger(*TFormUtils::FindForm<TAuditDataStepsTreeForm>(), "acClose");
    EXPECT_EQ(arrangement(open().Steps().Tree()), "type 173, number at 0") << "the tree of sections and papers";

    // The same round trip for the other layout, whose list of papers is a separate widget with the
    // same column numbers.
    arrange(stepsWindow(engagement()).Items().Tree());
    services.ui.trigger(*TFormUtils::FindForm<TAuditDataStepsForm>(), "acClose");
    EXPECT_EQ(arrangement(stepsWindow(engagement()).Items().Tree()), "type 173, number at 0")
        << "the papers beside the sections";
}

} // namespace
} // namespace quenley::test
