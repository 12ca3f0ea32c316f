/*
 * Opens an engagement's windows over a freshly made bare engagement and checks what the trees,
 * rows, actions and stored values show after a user's step. Each test first puts an engagement in
 * the database and its key in `auditID`, then opens a window; the helpers turn tree nodes and
 * paper rows into lists of codes that can be compared. The first fixture takes the embedded
 * services unless told otherwise. The second runs on the server, where a test adds users, grants
 * them rights and logs in as one of them before it opens anything. Tests of remembered settings
 * close and reopen the windows, under the same login and under another.
 */
#include "engagement/model/engagement_fixture.h"
#include "engagement/views/item_commands.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_frame.h"
#include "engagement/views/steps_grid_form.h"
#include "engagement/views/steps_tree_form.h"
#include "engagement/views/steps_window.h"
#include "platform/widgets/theme/theme.h"
#include "ui/dialogs/edit_text_dialog.h"
#include "ui/templates/base/form_utils.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

namespace quenley::test {
namespace {

// Holds the helpers both groups of tests share. They look up sections and papers by code, so a
// test need not keep item pointers across a reload of the tree.
class StepsForm : public EngagementFixture
{
protected:
    // The place is a parameter so that the server fixture can reuse this class and all its
    // helpers; tests written directly on this class get the embedded services.
    explicit StepsForm(TestServices::Place place = TestServices::Embedded) : EngagementFixture(place)
    {
        RegisterEngagementViews();
    }

    TAuditDataStepsForm& open() { return stepsWindow(engagement()); }

    // Gives null when the section is not in the tree, which tests use to show that it is gone.
    // Look the node up again after its parent was closed or the mode was changed: closing a node
    // drops its children, and a kept pointer to one of them would dangle.
    static QTreeWidgetItem* node(TAuditDataStepsForm& form, const QString& code) { return sectionNode(form, code); }

    // The codes of the direct children, taken as the first word of each text: "B.3 Inventory"
    // gives "B.3". A null parent gives an empty list, so an empty result alone does not prove that
    // the parent exists.
    static QStringList children(QTreeWidgetItem* parent)
    {
        QStringList texts;
        for (int i = 0; parent && i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0).section(' ', 0, 0);
        return texts;
    }

    // The codes of the listed papers in the order shown, cut from the name column in the same way.
    // Comparing the whole list therefore also checks the order and that nothing else is listed.
    static QStringList rows(TAuditDataStepsForm& form)
    {
        QStringList texts;
        QTreeWidget& tree = form.Items().Tree();
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            texts << tree.topLevelItem(i)->text(TAuditDataFrameItems::colName).section(' ', 0, 0);
        return texts;
    }

    // Makes the section current, as choosing it would, and so brings its papers into the list. The
    // function returns void because ASSERT_TRUE needs that; when the section is missing, the
    // assertion ends only this helper and the test goes on with the old focus.
    void focus(TAuditDataStepsForm& form, const QString& code)
    {
        QTreeWidgetItem* found = node(form, code);
        ASSERT_TRUE(found) << code.toStdString();
        form.Sections().setCurrentItem(found);
    }
};

TEST_F(StepsForm, OpensOnTheFirstLevelAndReadsASectionAgainWhenItsNodeReopens)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsForm& form = open();
    QTreeWidgetItem* top = form.Sections().topLevelItem(0);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->text(0), engagement().Name());
    EXPECT_EQ(children(top), QStringList({"A", "B", "C"}));
    EXPECT_EQ(children(node(form, "B")), QStringList({"B.1", "B.2"})) << "the first level opens at once";
    EXPECT_FALSE(node(form, "B.1")->isExpanded()) << "deeper levels wait";

    // Another user adds a subsection meanwhile: it shows once the node is closed and opened again.
    const Value parent =
        db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'B' and AUDIT_ID = :A", {{"A", auditID}});
    // Written through the database and not through the form, so the open tree has no part in the
    // change and still lists two subsections on the next line.
    db.execute("execute procedure ADD_AS_STEP(:A, null, 'B.3', 'Inventory', -1, :PARENT, 1, 1, null, null, null, null)",
               {{"A", auditID}, {"PARENT", parent}});
    EXPECT_EQ(children(node(form, "B")), QStringList({"B.1", "B.2"}));
    node(form, "B")->setExpanded(false);
    // This is what makes the reopening read again: with no children left, expanding has to fetch
    // them from the database, B.3 included.
    EXPECT_EQ(node(form, "B")->childCount(), 0) << "a closed node lets its section go";
    node(form, "B")->setExpanded(true);
    EXPECT_EQ(children(node(form, "B")), QStringList({"B.1", "B.2", "B.3"}));
}

TEST_F(StepsForm, ShowsTheFocusedSectionsPapersAndSignsThemOff)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsForm& form = open();
    focus(form, "A");
    EXPECT_EQ(rows(form), QStringList({"A1", "A2"}));
    focus(form, "B.1");
    EXPECT_EQ(rows(form), QStringList({"B11", "B12"}));
    TAuditDataFrameItems& items = form.Items();
    ASSERT_EQ(items.GetItem()->Shif(), "B11");

    services.ui.trigger(items, "acItemComplete");
    // The stored text is a list parted by '|' with the flag first, so the test looks at the start
    // alone and leaves the rest, which follows the flag, open.
    EXPECT_TRUE(stored("COMPLETED", "B11").startsWith("1|")) << stored("COMPLETED", "B11").toStdString();
    EXPECT_EQ(items.Commands.acItemComplete.text(), "Uncompleted");
    EXPECT_FALSE(items.Tree().topLevelItem(0)->icon(TAuditDataFrameItems::colChecked).isNull());

    services.ui.trigger(items, "acItemCheck");
    EXPECT_TRUE(items.GetItem()->CheckedBySomeone());
    // Enabled states are brought up to date here before one is read; without this call the check
    // could see the state from before the mark was set.
    Action::updateAll();
    EXPECT_FALSE(items.Commands.acItemComplete.isEnabled()) << "a checked paper cannot be uncompleted";
    services.ui.screenshot(form, "engagement-tree-list");

    // Reopening the section reads the marks back from the database.
    focus(form, "A");
    // Going to A and back is needed: B.1 is already the current section, and setting the same
    // current item again would signal no change and read nothing.
    focus(form, "B.1");
    EXPECT_TRUE(form.Items().GetItem()->Completed());
    EXPECT_TRUE(form.Items().GetItem()->CheckedBySomeone());
}

// In properties mode "Active step/document" switches the focused section off: greyed at once, stored with Save, and
// gone from the tree once the mode is left.
TEST_F(StepsForm, ActiveStepOrDocumentSwitchesTheFocusedSectionOffWithSave)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsForm& form = open();
    services.ui.trigger(form, "acEditPropertiesMode");
    focus(form, "C");
    Action::updateAll();
    ASSERT_TRUE(form.Props.acPActive.isEnabled());
    EXPECT_TRUE(form.Props.acPActive.isChecked());
    services.ui.trigger(form, "acPActive");
    EXPECT_FALSE(form.FocusedStep()->Active());
    // The colour is compared with the form's own palette and not with a fixed value, so the check
    // holds under whichever palette is in use.
    EXPECT_EQ(node(form, "C")->foreground(0).color(), form.palette().placeholderText().color());
    services.ui.trigger(form, "acPSave");
    EXPECT_EQ(
        db.scalar("select STEP_ACTIVE from AS_AUDIT_STEPS where STEP_SHIF = 'C' and AUDIT_ID = :A", {{"A", auditID}})
            .toInt(),
        0);
    // Saving also ends properties mode, and outside it a section switched off is not listed, so
    // the lookup finds nothing.
    EXPECT_FALSE(node(form, "C"));
}

// A section whose subsections are all hidden has nothing to open, but in properties mode the leader reaches them, also
// after closing the node, until the mode is left.
TEST_F(StepsForm, PropertiesModeOpensASectionWhoseSubsectionsAreAllHidden)
{
    auditID = addBareEngagement(db, methodID);
    // Both subsections of B are hidden before the window opens, so B has children in the database
    // but none to show.
    db.execute("update AS_AUDIT_STEPS set STEP_VISIBLE = 0 where STEP_SHIF in ('B.1', 'B.2') and AUDIT_ID = :A",
               {{"A", auditID}});
    TAuditDataStepsForm& form = open();
    EXPECT_EQ(node(form, "B")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    EXPECT_EQ(children(node(form, "B")), QStringList());
    // The reference is kept through the change of mode on purpose: the same label has to change
    // its tooltip while the focused section's list of papers stays empty.
    const QLabel& access = *form.findChild<QLabel*>("lbAccess");
    EXPECT_FALSE(access.toolTip().isEmpty()) << "the engagement's level, which holds no papers of its own";

    services.ui.trigger(form, "acEditPropertiesMode");
    EXPECT_EQ(access.toolTip(), "Controller") << "the level of the section still focused, its list of papers empty";
    EXPECT_EQ(children(node(form, "B")), QStringList({"B.1", "B.2"}));
    node(form, "B")->setExpanded(false);
    // The closed node has dropped its children, so the arrow has to be forced. Qt's default policy
    // hides it on a node without children, and the leader could not open B again.
    EXPECT_EQ(node(form, "B")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    node(form, "B")->setExpanded(true);
    EXPECT_EQ(children(node(form, "B")), QStringList({"B.1", "B.2"}));

    services.ui.trigger(form, "acPCancel");
    EXPECT_EQ(children(node(form, "B")), QStringList());
    EXPECT_EQ(node(form, "B")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

// A paper's row follows a palette chosen while it is listed, as the rest of the window does: it kept the text colour of
// the palette it was listed in, black on the dark ground.
TEST_F(StepsForm, ThePapersFollowAPaletteChosenWhileTheyAreListed)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsForm& form = open();
    focus(form, "B.1");
    const QTreeWidget& papers = form.Items().Tree();
    ASSERT_GT(papers.topLevelItemCount(), 0);
    // Gives the colour the row is drawn in: its own foreground if it has one, otherwise the text
    // colour of the tree's palette. Both ways of colouring a row are accepted, as long as the
    // result matches the palette in use.
    const auto drawn = [&papers] {
        const QVariant own = papers.topLevelItem(0)->data(TAuditDataFrameItems::colName, Qt::ForegroundRole);
        return (own.isValid() ? own.value<QBrush>() : papers.palette().text()).color().name();
    };
    // The theme is one shared instance, so a palette set here would last beyond this test. Going
    // back to "Default" below restores it and also checks the change in the other direction. The
    // checks between are EXPECTs, which do not leave the test early.
    Theme::instance().setPaletteName("Dark");
    UiDriver::settle();
    EXPECT_EQ(drawn(), QApplication::palette().text().color().name()) << "light on the dark ground";
    Theme::instance().setPaletteName("Default");
    UiDriver::settle();
    EXPECT_EQ(drawn(), QApplication::palette().text().color().name());
}

// An inactive paper's greyed row, listed in properties mode, takes the greyed text of a palette chosen while it is
// listed: it kept the first palette's grey.
TEST_F(StepsForm, AnInactivePapersGreyFollowsAPaletteChosenWhileItIsListed)
{
    auditID = addBareEngagement(db, methodID);
    // All papers of the engagement are made inactive, so whichever row comes first in B.1 is a
    // greyed one.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where AUDIT_ID = :A", {{"A", auditID}});
    TAuditDataStepsForm& form = open();
    services.ui.trigger(form, "acEditPropertiesMode");
    focus(form, "B.1");
    const QTreeWidget& papers = form.Items().Tree();
    ASSERT_GT(papers.topLevelItemCount(), 0);
    // Here a row without a colour of its own gives "none", which equals no colour name. Falling
    // back to the palette's text, as in the test before, would hide that the grey is missing.
    const auto drawn = [&papers] {
        const QVariant own = papers.topLevelItem(0)->data(TAuditDataFrameItems::colName, Qt::ForegroundRole);
        return own.isValid() ? own.value<QBrush>().color().name() : QString("none");
    };
    Theme::instance().setPaletteName("Dark");
    UiDriver::settle();
    EXPECT_EQ(drawn(), papers.palette().placeholderText().color().name()) << "the dark palette's grey";
    Theme::instance().setPaletteName("Default");
    UiDriver::settle();
    EXPECT_EQ(drawn(), papers.palette().placeholderText().color().name());
}

TEST_F(StepsForm, GoesWithItsEngagement)
{
    auditID = addBareEngagement(db, methodID);
    // A QPointer turns null when the object it points to is destroyed, so it can still be asked
    // after the close, when a plain pointer would dangle.
    QPointer<TAuditDataStepsForm> form = &open();
    audits().CloseCurrent();
    EXPECT_TRUE(form.isNull());
}

/// The description under the tree and the one under the papers stand as wide as the lists above them, and level with
/// each other, however high the window is.
TEST_F(StepsForm, TheDescriptionsLineUpWithTheListsAboveThem)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataStepsForm& form = open();
    QWidget& window = *form.window();
    window.resize(1200, 700);
    window.show();
    // The layouts take their places only once the pending events are handled; positions read
    // before that would be those of a window not yet laid out.
    QCoreApplication::processEvents();
    // Positions are mapped into the top-level window, because the lists and descriptions have
    // different parents and their own coordinates could not be compared.
    const auto place = [&](const QWidget& widget) { return QRect(widget.mapTo(&window, QPoint()), widget.size()); };
    // Several editors share the name "meDescription", so the right one is found by place: visible,
    // starting below the list's bottom edge and overlapping it from left to right. The overlap is
    // loose on purpose, since the exact edges are what the test checks afterwards. Null means that
    // none fits.
    const auto memoUnder = [&](const QWidget& list) -> const QWidget* {
        for (const QWidget* memo : window.findChildren<QPlainTextEdit*>("meDescription"))
            if (memo->isVisible() && place(*memo).top() > place(list).bottom() &&
                place(*memo).left() < place(list).right() && place(*memo).right() > place(list).left())
                return memo;
        return nullptr;
    };
    const QWidget* memos[2] = {};
    for (const QWidget* list : {static_cast<QWidget*>(&form.Sections()), static_cast<QWidget*>(&form.Items().Tree())}) {
        const QWidget* memo = memoUnder(*list);
        ASSERT_TRUE(memo) << list->objectName().toStdString();
        EXPECT_EQ(place(*memo).left(), place(*list).left()) << list->objectName().toStdString();
        EXPECT_EQ(place(*memo).right(), place(*list).right()) << list->objectName().toStdString();
        // The first pass finds memos[0] still null and fills it, the second fills memos[1]: the
        // sections' description first, then the papers'.
        memos[memos[0] ? 1 : 0] = memo;
    }
    // They only show the description: on the ground of a locked editor, not white as a text that takes typing.
    for (const QWidget* memo : memos) {
        QWidget& page = *static_cast<const QPlainTextEdit*>(memo)->viewport();
        // The pixel is taken four in from the bottom right corner, away from the top left where
        // the text starts, so that it shows the ground and not a letter.
        EXPECT_EQ(page.grab().toImage().pixelColor(page.width() - 4, page.height() - 4).name(),
                  themeColor(Tone::Header).name());
    }
    for (const int height : {700, 768, 960}) {
        window.resize(1200, height);
        QCoreApplication::processEvents();
        const auto heading = [](const QWidget* memo) { return memo->parentWidget(); };
        // The headings, the editors' tops and their bottoms are compared separately: two editors
        // could start level under headings that do not, or end at different heights.
        EXPECT_EQ(place(*heading(memos[0])).top(), place(*heading(memos[1])).top()) << height;
        EXPECT_EQ(place(*memos[0]).top(), place(*memos[1]).top()) << height;
        EXPECT_EQ(place(*memos[0]).bottom(), place(*memos[1]).bottom()) << height;
    }
}

// Runs the same helpers against the server, where rights count by login. Users and grants are set
// up first, then `services.restart` logs in the user whose window is tested.
class StepsFormOnServer : public StepsForm
{
protected:
    StepsFormOnServer() : StepsForm(TestServices::Server) {}

    // Sets one level for `member` on a section or a paper, so both `member` and `auditID` must be
    // set before the call. The procedure's name also decides where the code is looked up:
    // "SET_ACL_STEP" searches the sections, any other name the papers. The name is joined into the
    // text because SQL parameters can stand only for values.
    void grant(const QString& procedure, const QString& code, int level, int recursive)
    {
        const bool step = procedure == "SET_ACL_STEP";
        const Value id = db.scalar(step ? "select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = :CODE and AUDIT_ID = :A"
                                        : "select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = :CODE and "
                                          "AUDIT_ID = :A",
                                   {{"CODE", code}, {"A", auditID}});
        db.execute("execute procedure " + procedure + "(:ID, :A, :E, :LEVEL, 1, :RECURSIVE)",
                   {{"ID", id}, {"A", auditID}, {"E", member}, {"LEVEL", level}, {"RECURSIVE", recursive}});
    }

    /// MEMBER and COLLEAGUE on the team of a bare engagement, each with full access from its root down.
    void memberAndColleagueOnABareEngagement()
    {
        // Only the member's key is kept in the fixture, as `grant` needs it; the colleague is
        // reached later by login name.
        member = services.addUser("MEMBER", {{"Audits", aclWrite}});
        const qint64 colleague = services.addUser("COLLEAGUE", {{"Audits", aclWrite}});
        auditID = addBareEngagement(db, methodID);
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        for (const qint64 employee : {member, colleague}) {
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", employee}});
            db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
                       {{"ID", root}, {"A", auditID}, {"E", employee}});
        }
    }

    qint64 member = -1;
};

TEST_F(StepsFormOnServer, AMemberWithReadAccessMayPreviewButNotEditAndDoesNotSeeDeniedPapers)
{
    member = services.addUser("MEMBER", {{"Audits", aclWrite}});
    auditID = addBareEngagement(db, methodID);
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", member}});
    grant("SET_ACL_STEP", "A", aalRead, 1);
    // The papers' own levels are set after the recursive grant on their section, so whatever that
    // grant does to the papers, A1 ends up denied and A2 at Read.
    grant("SET_ACL_STEP_ITEM", "A1", aalDenied, 0);
    grant("SET_ACL_STEP_ITEM", "A2", aalRead, 0);
    grant("SET_ACL_STEP", "C", aalDenied, 1);
    services.restart("MEMBER");

    TAuditDataStepsForm& form = open();
    EXPECT_FALSE(node(form, "C")->flags() & Qt::ItemIsSelectable) << "a denied section cannot be opened";
    EXPECT_EQ(node(form, "C")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    focus(form, "A");
    EXPECT_EQ(rows(form), QStringList({"A2"}));
    Action::updateAll();
    TAuditDataFrameItems& items = form.Items();
    EXPECT_TRUE(items.Commands.acItemView.isEnabled());
    EXPECT_TRUE(items.Commands.acItemComment.isEnabled());
    EXPECT_FALSE(items.Commands.acItemEdit.isEnabled());
    EXPECT_FALSE(items.Commands.acItemComplete.isEnabled());
    EXPECT_FALSE(items.Commands.acItemCheck.isEnabled());
    services.ui.screenshot(form, "engagement-tree-list-read");
}

// Neither layout follows a colleague's work by itself: the tree-and-list reads a section's papers again when the
// section is chosen again, and the grid reads the whole engagement again on Refresh, each with what the colleague's
// program committed meanwhile.
TEST_F(StepsFormOnServer, AColleaguesCompletionShowsOnceTheSectionIsChosenAgainOrTheGridRefreshed)
{
    memberAndColleagueOnABareEngagement();
    // The colleague gets a connection and transaction of his own, so his work reaches the member's
    // windows only through the database, and only once it is committed.
    Connection asColleague(db.options("COLLEAGUE"));
    const auto completeAsColleague = [&](const QString& code) {
        asColleague.defaultTransaction().execute(
            SqlText::dynamic("update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, "
                             "COMPLETED_ON) values (:I, :A, 1, current_timestamp) matching (ITEM_ID, AUDIT_ID)"),
            {{"I", itemID(code)}, {"A", auditID}});
        asColleague.defaultTransaction().commit();
    };
    services.restart("MEMBER");

    TAuditDataStepsForm& form = open();
    focus(form, "B.1");
    ASSERT_EQ(form.Items().GetItem()->Shif(), "B11");
    completeAsColleague("B11");
    EXPECT_FALSE(form.Items().GetItem()->Completed()) << "nothing is read until the member moves";
    // The section has to be left and chosen again: focusing B.1 while it is current would be no
    // change and read nothing.
    focus(form, "A");
    focus(form, "B.1");
    ASSERT_EQ(form.Items().GetItem()->Shif(), "B11");
    EXPECT_TRUE(form.Items().GetItem()->Completed());
    EXPECT_FALSE(form.Items().Tree().topLevelItem(0)->icon(TAuditDataFrameItems::colChecked).isNull());
    services.ui.trigger(form, "acClose");

    engagement().EditAsGrid();
    TAuditDataStepsGridForm* grid = TFormUtils::FindForm<TAuditDataStepsGridForm>();
    ASSERT_TRUE(grid);
    const auto completed = [&](const QString& code) {
        return grid->Items().find("ITEM_SHIF", code)["COMPLETED"].toInt();
    };
    EXPECT_EQ(completed("B11"), 1);
    completeAsColleague("B12");
    // The grid still answers from the rows it read when it opened, although B12 is already
    // committed; this is what gives the Refresh below something to prove.
    EXPECT_EQ(completed("B12"), 0);
    const QList<QToolButton*> buttons = grid->findChildren<QToolButton*>();
    EXPECT_TRUE(std::ranges::any_of(buttons, [&](const QToolButton* button) {
        // Looks for a button the user can reach, not just for the action. `isVisibleTo` asks
        // whether the button would show if the grid did, so the answer does not depend on the grid
        // being on screen.
        return button->defaultAction() && button->defaultAction()->objectName() == "acRefresh" &&
               button->isVisibleTo(grid);
    })) << "Refresh stands in the window";
    services.ui.trigger(*grid, "acRefresh");
    EXPECT_EQ(completed("B12"), 1);
}

// A paper she only reads shows its comment on a double click in the comment column, to be read: the text takes no
// typing, the dialog offers no Save, and nothing is stored.
TEST_F(StepsFormOnServer, AReaderOpensAPapersCommentOnlyToReadIt)
{
    member = services.addUser("MEMBER", {{"Audits", aclWrite}});
    auditID = addBareEngagement(db, methodID);
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", member}});
    grant("SET_ACL_STEP", "A", aalRead, 1);
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT) values (:I, :A, 'Look again') "
               "matching (ITEM_ID, AUDIT_ID)",
               {{"I", itemID("A2")}, {"A", auditID}});
    services.restart("MEMBER");
    TAuditDataStepsForm& form = open();
    focus(form, "A");
    QTreeWidget& tree = form.Items().Tree();
    // `value(0)` gives null when no row matches, which the next line reports; taking the first
    // element of an empty list would be undefined.
    QTreeWidgetItem* a2 = tree.findItems("A2", Qt::MatchStartsWith, TAuditDataFrameItems::colName).value(0);
    ASSERT_TRUE(a2);
    tree.setCurrentItem(a2);
    // The expectation stands before the double click, since the dialog is handled while the signal
    // is still being delivered.
    services.ui.expectDialog<TVelDialogEditText>([&](TVelDialogEditText& dialog) {
        EXPECT_EQ(dialog.Text(), "Look again");
        EXPECT_TRUE(UiDriver::find<QPlainTextEdit>(dialog, "meContent").isReadOnly());
        EXPECT_FALSE(UiDriver::action(dialog, "acSave").isVisible());
        services.ui.trigger(dialog, "acClose");
    });
    emit tree.itemDoubleClicked(a2, TAuditDataFrameItems::colComment);
    services.ui.verify();
    EXPECT_EQ(db.scalar("select COMMENT from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I", {{"I", itemID("A2")}}),
              "Look again");
}

// Each layout of the engagement's window comes back as its user left it, toggles and all, and a colleague's stays his
// own: what one user sets is stored with his settings, not with the engagement's.
TEST_F(StepsFormOnServer, EachLayoutComesBackAsItsUserLeftIt)
{
    memberAndColleagueOnABareEngagement();
    // Word wrap, description and hidden papers of the tree-and-list; hidden and description of the single tree; the
    // grid's wrapping of long lines.
    const auto toggles = [&] {
        QString states;
        const auto add = [&states](const QAction& toggle) { states += toggle.isChecked() ? '1' : '0'; };
        TAuditDataStepsForm& list = open();
        add(list.acStepsWordWrap);
        add(list.Description.acDescription);
        add(list.Items().acHidden);
        list.close();
        engagement().EditAsTree();
        auto* tree = TFormUtils::FindForm<TAuditDataStepsTreeForm>();
        add(tree->Steps().acHidden);
        add(tree->Steps().Description.acDescription);
        tree->close();
        engagement().EditAsGrid();
        auto* grid = TFormUtils::FindForm<TAuditDataStepsGridForm>();
        add(grid->acWordWrap);
        grid->close();
        return states;
    };
    services.restart("MEMBER");
    const QString defaults = toggles();
    // Read in that order: the list wraps, shows its description and keeps papers hidden; the tree
    // keeps them hidden and shows its description; the grid wraps.
    EXPECT_EQ(defaults, "110011");
    {
        TAuditDataStepsForm& list = open();
        // Every toggle is triggered once across the three windows, so every digit must flip,
        // 110011 to 001100, and one that is not stored shows up as a single wrong digit. The casts
        // give the braced list one element type.
        for (QAction* toggle :
             {static_cast<QAction*>(&list.acStepsWordWrap), static_cast<QAction*>(&list.Description.acDescription),
              static_cast<QAction*>(&list.Items().acHidden)})
            toggle->trigger();
        list.close();
        engagement().EditAsTree();
        auto* tree = TFormUtils::FindForm<TAuditDataStepsTreeForm>();
        tree->Steps().acHidden.trigger();
        tree->Steps().Description.acDescription.trigger();
        tree->close();
        engagement().EditAsGrid();
        auto* grid = TFormUtils::FindForm<TAuditDataStepsGridForm>();
        grid->acWordWrap.trigger();
        grid->close();
    }
    EXPECT_EQ(toggles(), "001100") << "as the member left them";
    services.restart("MEMBER");
    EXPECT_EQ(toggles(), "001100") << "and after she logs on again";
    services.restart("COLLEAGUE");
    EXPECT_EQ(toggles(), defaults) << "the colleague's are his own";
}

// What the member drags comes back for her, in both layouts that list sections as a tree: the width of the papers' type
// column, the room between the sections and the papers, and the height of the description below the papers; the
// colleague's are his own.
TEST_F(StepsFormOnServer, WhatTheUserDragsComesBackForHerAndNotForAColleague)
{
    memberAndColleagueOnABareEngagement();
    // Each window is shown at the same fixed size before it is measured; widths and heights shared
    // out by a layout could otherwise differ between two openings for no reason of the user's.
    const auto shown = [this](QWidget& window) {
        services.ui.show(window);
        window.resize(1200, 700);
        services.ui.settle();
    };
    // Throws when no splitter has the name, so a renamed one ends the test with a clear message
    // and no null is ever used.
    const auto splitter = [](QWidget& window, const QString& name) -> QSplitter& {
        for (QSplitter* found : window.findChildren<QSplitter*>())
            if (found->objectName() == name)
                return *found;
        throw Error("No splitter " + name);
    };
    // "list type|sections' room|papers' description tree type|tree description", each as the window shows it; `drag`
    // moves each by some pixels first.
    const auto layouts = [&](int drag) {
        TAuditDataStepsForm& list = open();
        shown(list);
        QHeaderView& papers = *list.Items().Tree().header();
        QSplitter& room = splitter(list, "cxSplitter1");
        QSplitter& below = splitter(list, "splBottom");
        if (drag) {
            papers.resizeSection(TAuditDataFrameItems::colType,
                                 papers.sectionSize(TAuditDataFrameItems::colType) + drag);
            for (QSplitter* moved : {&room, &below})
                moved->setSizes({moved->sizes()[0] + drag, moved->sizes()[1] - drag});
        }
        // The sizes are read back after the drag and not computed, so a limit such as a minimum
        // width is already in the text that later openings are compared with.
        QStringList sizes{QString::number(papers.sectionSize(TAuditDataFrameItems::colType)),
                          QString::number(room.sizes()[0]), QString::number(below.sizes()[1])};
        list.close();
        engagement().EditAsTree();
        auto* tree = TFormUtils::FindForm<TAuditDataStepsTreeForm>();
        shown(*tree);
        QHeaderView& steps = *tree->Steps().Tree().header();
        QSplitter& description = splitter(*tree, "splBottom");
        if (drag) {
            steps.resizeSection(TAuditDataStepsFrame::colType, steps.sectionSize(TAuditDataStepsFrame::colType) + drag);
            description.setSizes({description.sizes()[0] + drag, description.sizes()[1] - drag});
        }
        sizes << QString::number(steps.sectionSize(TAuditDataStepsFrame::colType))
              << QString::number(description.sizes()[1]);
        tree->close();
        return sizes.join('|');
    };
    services.restart("MEMBER");
    const QString defaults = layouts(0);
    const QString dragged = layouts(-20);
    // If the drag had moved nothing, the comparisons below would hold even with nothing
    // remembered, so the test stops here.
    ASSERT_NE(dragged, defaults);
    EXPECT_EQ(layouts(0), dragged) << "as the member left them";
    services.restart("MEMBER");
    EXPECT_EQ(layouts(0), dragged) << "and after she logs on again";
    services.restart("COLLEAGUE");
    EXPECT_EQ(layouts(0), defaults) << "the colleague's are his own";
}

// A wrapping that the user switched off stays off when the window opens again: in the rows, not only on the button.
TEST_F(StepsForm, AWrappingSwitchedOffStaysOffInTheRows)
{
    auditID = addBareEngagement(db, methodID);
    // Reports the wrapping and then switches it off where it is on, so each call shows what the
    // one before it left behind. In each pair the first digit is the button and the second the
    // view itself.
    const auto wrapping = [&] {
        TAuditDataStepsForm& list = open();
        const QString sections = QString("%1%2").arg(list.acStepsWordWrap.isChecked()).arg(list.Sections().wordWrap());
        if (list.acStepsWordWrap.isChecked())
            list.acStepsWordWrap.trigger();
        list.close();
        engagement().EditAsGrid();
        auto* grid = TFormUtils::FindForm<TAuditDataStepsGridForm>();
        const QString rows = QString("%1%2").arg(grid->acWordWrap.isChecked()).arg(grid->Grid().options().wrapText);
        if (grid->acWordWrap.isChecked())
            grid->acWordWrap.trigger();
        grid->close();
        return sections + ' ' + rows;
    };
    EXPECT_EQ(wrapping(), "11 11");
    // A window that restored only its button would give "01" here: the button off, the rows still
    // wrapping.
    EXPECT_EQ(wrapping(), "00 00");
}

} // namespace
} // namespace quenley::test
