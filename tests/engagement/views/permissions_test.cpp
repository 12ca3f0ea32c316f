#include "core/modules/engagement_parts.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/model/item_classes.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/settings_frame.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_grid_form.h"
#include "engagement/views/steps_tree_form.h"
#include "engagement/views/steps_window.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/view/grid_view.h"
#include "support/error_text.h"
#include "ui/templates/base/form_utils.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The leader sets a member's access in the engagement window's properties mode, on the server under ordinary logins;
/// the member then works under her own.
class Permissions : public EngagementFixture
{
protected:
    Permissions() : EngagementFixture(TestServices::Server)
    {
        RegisterEngagementViews();
        leader = services.addUser(
            "LEADER",
            {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}, {"PMTasks", aclWrite}});
        member = services.addUser("MEMBER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
        auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", leader}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", member}});
        // She starts with full access everywhere but C.
        runAs("LEADER", "execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)", {{"ID", sectionID("FA")}});
        runAs("LEADER", "execute procedure SET_ACL_STEP(:ID, :A, :E, 1, 0, 1)", {{"ID", sectionID("C")}});
    }

    void runAs(const QString& login, const QString& sql, Params params)
    {
        Connection connection(db.options(login));
        connection.defaultTransaction().execute(SqlText::dynamic(sql), params.set("A", auditID).set("E", member));
    }

    /// The member's effective levels on these sections and papers, as stored.
    QString levels(const QStringList& codes)
    {
        QStringList found;
        for (const QString& code : codes)
            found << db.scalar("select coalesce((select ACTUAL_ACCESS_LEVEL from AS_ACL_STEPS L join AS_AUDIT_STEPS S "
                               "on S.STEP_ID = L.STEP_ID and S.AUDIT_ID = L.AUDIT_ID where S.STEP_SHIF = :C "
                               "and L.AUDIT_ID = :A and L.EMPLOYEE_ID = :E), (select ACTUAL_ACCESS_LEVEL from "
                               "AS_ACL_STEP_ITEMS L join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = L.ITEM_ID and "
                               "I.AUDIT_ID = L.AUDIT_ID where I.ITEM_SHIF = :C and L.AUDIT_ID = :A and "
                               "L.EMPLOYEE_ID = :E)) from RDB$DATABASE",
                               {{"C", code}, {"A", auditID}, {"E", member}})
                         .toString();
        return found.join(' ');
    }

    TAuditDataStepsForm& window() { return stepsWindow(engagement()); }

    static QTreeWidgetItem* section(TAuditDataStepsForm& form, const QString& code)
    {
        if (QTreeWidgetItem* node = sectionNode(form, code))
            return node;
        throw Error("No section " + code);
    }

    /// Gives the member a level on a section and everything below it, through the panel.
    void setRecursively(TAuditDataStepsForm& form, const QString& code, const char* levelAction)
    {
        form.Sections().setCurrentItem(section(form, code));
        TAuditDataFrameSettings& panel = *form.Permissions();
        ASSERT_EQ(panel.ID(), sectionID(code));
        ASSERT_TRUE(panel.Team().locate("EMPLOYEE_ID", member));
        services.ui.trigger(panel, levelAction);
        services.ui.trigger(panel, "acPACLApplyRecursive");
    }

    qint64 leader = -1, member = -1;
};

TEST_F(Permissions, ReadOnASectionLetsTheMemberPreviewButNotEditAndCancelChangesNothing)
{
    services.restart("LEADER");
    TAuditDataStepsForm* form = &window();
    // The room that the main window leaves its engagement windows at 1366×768 as it first opens, framed by a window
    // manager, where the team's list showed three rows and a half.
    form->window()->resize(1366, 515);
    UiDriver::settle();
    services.ui.trigger(*form, "acEditPropertiesMode");
    ASSERT_TRUE(form->Permissions());
    // With the team listed too, the sections and papers keep at least as much, the settings are not cut, and the
    // team's list has room for a team of four.
    UiDriver::settle();
    const QWidget& content = UiDriver::find<QSplitter>(*form, "cxSplitter1");
    const QWidget& panel = *form->Props.pnlSettings;
    EXPECT_GE(content.height(), panel.height()) << "the settings take " << panel.height();
    EXPECT_GE(panel.height(), panel.minimumSizeHint().height());
    const GridGeometry& team = UiDriver::find<DataGrid>(*form->Permissions(), "dgUsers").view().places();
    EXPECT_GE(team.bodyArea().height(), 4 * team.plainRowHeight()) << "the team's list";
    // The sections that access is set on keep several rows: the descriptions give way while the panel shows.
    const QTreeWidget& sections = form->Sections();
    EXPECT_GE(sections.viewport()->height(), 6 * sections.visualItemRect(section(*form, "A")).height())
        << "the sections' tree";
    setRecursively(*form, "A", "acPACLNone");
    services.ui.screenshot(*form, "engagement-permissions");
    services.ui.trigger(*form, "acPCancel");
    EXPECT_FALSE(form->Permissions());
    EXPECT_TRUE(form->Description.gbDescription->isVisible()) << "the description is back";
    EXPECT_EQ(levels({"A", "A.1", "A11", "A1"}), "3 3 3 3") << "Cancel keeps what was stored";

    services.ui.trigger(*form, "acEditPropertiesMode");
    setRecursively(*form, "B", "acPACLRead");
    // A paper of another section is set in the same transaction, which the section's rows must not block.
    form->Sections().setCurrentItem(section(*form, "A"));
    form->Items().Tree().setFocus();
    form->Items().Tree().setCurrentItem(form->Items().Tree().topLevelItem(0));
    ASSERT_EQ(form->Permissions()->ACLItem(), aiItem);
    ASSERT_TRUE(form->Permissions()->Team().locate("EMPLOYEE_ID", member));
    services.ui.trigger(*form->Permissions(), "acPACLController");
    services.ui.trigger(*form, "acPSave");
    EXPECT_EQ(levels({"B", "B.1", "B11", "B.2", "B22", "A1"}), "2 2 2 2 2 4");

    services.restart("MEMBER");
    form = &window();
    form->Sections().setCurrentItem(section(*form, "B.1"));
    TAuditDataFrameItems& papers = form->Items();
    ASSERT_TRUE(papers.GetItem());
    EXPECT_EQ(papers.GetItem()->Shif(), "B11");
    Action::updateAll();
    EXPECT_TRUE(papers.Commands.acItemView.isEnabled());
    EXPECT_FALSE(papers.Commands.acItemEdit.isEnabled());
    EXPECT_FALSE(papers.Commands.acItemComplete.isEnabled());
    EXPECT_FALSE(section(*form, "C")->flags() & Qt::ItemIsSelectable) << "a denied section does not open";
    EXPECT_FALSE(form->Permissions()) << "only the leader has the settings";

    engagement().EditAsGrid();
    TAuditDataStepsGridForm* grid = TFormUtils::FindForm<TAuditDataStepsGridForm>();
    ASSERT_TRUE(grid);
    EXPECT_FALSE(grid->Items().find("ITEM_SHIF", "C1")) << "the grid lists no denied paper";
    EXPECT_TRUE(grid->Items().find("ITEM_SHIF", "B11"));

    Connection asMember(db.options("MEMBER"));
    EXPECT_THAT(
        errorOf([&] {
            asMember.defaultTransaction().execute(
                SqlText::dynamic("update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, "
                                 "COMPLETED) values (:ID, :A, 1) matching (ITEM_ID, AUDIT_ID)"),
                {{"A", auditID}, {"ID", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11'")}});
        }),
        HasSubstr("NoPermissions"));
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// A file paper whose file is a line of text.
class TextFilePaper : public TAuditDataItem
{
public:
    explicit TextFilePaper(const TAuditDataItemPlace& place) : TAuditDataItem(place, sitFile) {}
    void SaveToFile(const QString& fileName) override
    {
        QFile file(fileName);
        if (file.open(QIODevice::WriteOnly))
            file.write("Bank confirmations");
    }
};

/// A project plan that only counts the tasks that it was asked for.
class CountingPlan : public IAuditDataProjectPlan
{
public:
    explicit CountingPlan(IAuditDataMethod&) {}
    void Edit() override {}
    void NewTask(const std::vector<qint64>& itemIDs, const std::vector<qint64>&, bool) override
    {
        tasks += int(itemIDs.size());
    }
    static inline int tasks = 0;
};

// "Inherited" given to the member's subsections with "Selected user" stores nothing of her own below the section and
// lets everything there follow the section above; "All users" gives every member's level on a section to everything
// below it. Both hold only once the leader saves.
TEST_F(Permissions, InheritedAndAllUsersPassTheSectionsLevelsDownOnSave)
{
    services.restart("LEADER");
    TAuditDataStepsForm& form = window();
    services.ui.trigger(form, "acEditPropertiesMode");
    setRecursively(form, "C", "acPACLInherited");
    EXPECT_EQ(levels({"C", "C1"}), "1 1") << "nothing holds before Save";

    form.Sections().setCurrentItem(section(form, "B"));
    TAuditDataFrameSettings& panel = *form.Permissions();
    ASSERT_TRUE(panel.Team().locate("EMPLOYEE_ID", member));
    services.ui.trigger(panel, "acPACLRead");
    services.ui.expectMessage("Apply current permissions to all users  as permissions to all child sections and "
                              "items?",
                              "Yes");
    services.ui.trigger(panel, "acPACLApplyRecursiveAll");
    services.ui.trigger(form, "acPSave");

    EXPECT_EQ(levels({"C", "C1", "B", "B.1", "B11", "B.2", "B22", "A1"}), "3 3 2 2 2 2 2 3");
    EXPECT_EQ(db.rows("select distinct L.ACCESS_LEVEL from AS_ACL_STEPS L join AS_AUDIT_STEPS S on S.STEP_ID = "
                      "L.STEP_ID and S.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A and L.EMPLOYEE_ID = :E and "
                      "S.STEP_SHIF starting with 'C'",
                      {{"A", auditID}, {"E", member}}),
              QStringList("0"))
        << "C and its subsections inherit";
    EXPECT_EQ(db.rows("select distinct L.ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS L join AS_AUDIT_STEP_ITEMS I "
                      "on I.ITEM_ID = L.ITEM_ID and I.AUDIT_ID = L.AUDIT_ID join AS_AUDIT_STEPS S on S.STEP_ID = "
                      "I.STEP_ID and S.AUDIT_ID = I.AUDIT_ID where L.AUDIT_ID = :A and L.EMPLOYEE_ID = :LEADER "
                      "and S.STEP_SHIF starting with 'B'",
                      {{"A", auditID}, {"LEADER", leader}}),
              QStringList("4"))
        << "the leader's own level at B, inherited, passes down as what the root gives him";
}

// Closing a window whose properties mode holds access not yet saved asks about it, in every layout: Cancel keeps the
// window with what was set, No drops it, Yes stores it; a mode that changed nothing closes unasked.
TEST_F(Permissions, ClosingInPropertiesModeAsksAboutTheAccessSet)
{
    services.restart("LEADER");
    const struct
    {
        const char* layout;
        std::function<TTemplateWindow*()> open;
    } layouts[] = {
        {"tree and list", [&]() -> TTemplateWindow* { return &window(); }},
        {"tree",
         [&]() -> TTemplateWindow* {
             engagement().EditAsTree();
             return TFormUtils::FindForm<TAuditDataStepsTreeForm>();
         }},
        {"grid",
         [&]() -> TTemplateWindow* {
             engagement().EditAsGrid();
             return TFormUtils::FindForm<TAuditDataStepsGridForm>();
         }},
    };
    const auto panelOf = [](TTemplateWindow& form) -> TAuditDataFrameSettings* {
        if (auto* list = dynamic_cast<TAuditDataStepsForm*>(&form))
            return list->Permissions();
        if (auto* tree = dynamic_cast<TAuditDataStepsTreeForm*>(&form))
            return tree->Permissions();
        return dynamic_cast<TAuditDataStepsGridForm&>(form).Permissions();
    };
    const auto stored = [&](qint64 sectionID) {
        return db
            .scalar("select ACCESS_LEVEL from AS_ACL_STEPS where STEP_ID = :S and AUDIT_ID = :A and "
                    "EMPLOYEE_ID = :E",
                    {{"S", sectionID}, {"A", auditID}, {"E", member}})
            .toString();
    };
    for (const auto& [layout, open] : layouts) {
        SCOPED_TRACE(layout);
        const auto setLevel = [&](const char* level) -> qint64 {
            TTemplateWindow* form = open();
            EXPECT_TRUE(form);
            services.ui.trigger(*form, "acEditPropertiesMode");
            TAuditDataFrameSettings& panel = *panelOf(*form);
            EXPECT_EQ(panel.ACLItem(), aiStep);
            EXPECT_TRUE(panel.Team().locate("EMPLOYEE_ID", member));
            services.ui.trigger(panel, level);
            return panel.ID();
        };
        // The mode starts at the engagement's root, where she has full access.
        const qint64 root = setLevel("acPACLRead");
        EXPECT_EQ(stored(root), "3");
        TTemplateWindow* form = open();
        services.ui.expectMessage("Apply updates?", "Cancel");
        EXPECT_FALSE(form->Close());
        services.ui.verify();
        EXPECT_TRUE(panelOf(*form)) << "the mode stays with what was set";
        services.ui.expectMessage("Apply updates?", "Yes");
        EXPECT_TRUE(form->Close());
        UiDriver::settle();
        EXPECT_EQ(stored(root), "2");

        setLevel("acPACLFull");
        services.ui.expectMessage("Apply updates?", "No");
        EXPECT_TRUE(open()->Close());
        UiDriver::settle();
        EXPECT_EQ(stored(root), "2");

        form = open();
        services.ui.trigger(*form, "acEditPropertiesMode");
        EXPECT_TRUE(form->Close()) << "nothing was set, and nothing asked";
        UiDriver::settle();
        db.execute("update AS_ACL_STEPS set ACCESS_LEVEL = 3 where STEP_ID = :S and AUDIT_ID = :A and EMPLOYEE_ID = :E",
                   {{"S", root}, {"A", auditID}, {"E", member}});
    }

    // An engagement that is let go takes its window along, which cannot stay: the question offers no Cancel.
    TAuditDataStepsForm& form = window();
    services.ui.trigger(form, "acEditPropertiesMode");
    ASSERT_TRUE(form.Permissions()->Team().locate("EMPLOYEE_ID", member));
    services.ui.trigger(*form.Permissions(), "acPACLRead");
    const qint64 root = form.Permissions()->ID();
    services.ui.expectDialog([&](QWidget& dialog) {
        QStringList buttons;
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            buttons << button->text().remove('&');
        buttons.sort();
        EXPECT_EQ(buttons.join('|'), "No|Yes");
        services.ui.click(dialog, "Yes");
    });
    audits().CloseCurrent();
    services.ui.verify();
    EXPECT_EQ(stored(root), "2");
}

// The copy menu heads its two commands with what they do, as the menu's one heading: Qt's menus drop a separator at
// their top, which a heading must survive.
TEST_F(Permissions, TheCopyMenuHeadsItsCommands)
{
    services.restart("LEADER");
    TAuditDataStepsForm& form = window();
    services.ui.trigger(form, "acEditPropertiesMode");
    ASSERT_TRUE(form.Permissions());
    QMenu* copy = nullptr;
    for (QMenu* menu : form.Permissions()->findChildren<QMenu*>())
        if (menu->title() == "Copy access permissions")
            copy = menu;
    ASSERT_TRUE(copy);
    QStringList shown;
    for (QAction* entry : copy->actions())
        if (!copy->actionGeometry(entry).isEmpty())
            shown << entry->text();
    EXPECT_EQ(shown.join('|'), "Set access level to subitems|Selected user|All users");
    copy->popup(form.mapToGlobal(QPoint(20, 20)));
    UiDriver::settle();
    const QAction& heading = *copy->actions().first();
    EXPECT_GE(copy->actionGeometry(copy->actions().first()).width(),
              QFontMetrics(heading.font()).horizontalAdvance(heading.text()))
        << "the heading is cut";
    services.ui.screenshotInBothPalettes(*copy, "engagement-permissions-copy");
    copy->hide();
}

// The toolbars demand what the menus demand: the right to change the methodology for "Edit structure" and the right
// to tasks for "New task".
TEST_F(Permissions, TheToolbarsDemandTheRightsThatTheMenusDemand)
{
    RegisterEngagementPart<IAuditDataProjectPlan, CountingPlan>();
    services.restart("MEMBER");
    TAuditDataStepsForm* form = &window();
    form->Sections().setCurrentItem(section(*form, "B.1"));
    TItemCommands& commands = form->Items().Commands;
    ASSERT_TRUE(form->Items().GetItem());
    Action::updateAll();
    EXPECT_TRUE(commands.acItemNewTask.isVisible()) << "the engagement has a plan";
    EXPECT_FALSE(commands.acItemNewTask.isEnabled()) << "but she has no right to tasks";
    EXPECT_FALSE(commands.acItemStructure.isEnabled()) << "nor to the methodology";
    EXPECT_TRUE(commands.acItemInfo.isEnabled());
    EXPECT_THAT(errorOf([&] { NewTask(engagement(), {1}, {}); }), HasSubstr("no permission"));
    EXPECT_EQ(CountingPlan::tasks, 0);

    QMenu* menu = form->Items().GetItem()->PopupMenu();
    ASSERT_TRUE(menu);
    for (QAction* entry : menu->actions())
        if (auto* action = qobject_cast<Action*>(entry))
            action->update();
    EXPECT_FALSE(UiDriver::action(*menu, "miItemMethodEdit").isVisible());
    EXPECT_FALSE(UiDriver::action(*menu, "miItemCreateTask").isEnabled());

    services.restart("LEADER");
    form = &window();
    form->Sections().setCurrentItem(section(*form, "B.1"));
    TItemCommands& leaders = form->Items().Commands;
    Action::updateAll();
    EXPECT_TRUE(leaders.acItemStructure.isEnabled()) << "she leads and may change the methodology";
    services.ui.trigger(form->Items(), "acItemNewTask");
    EXPECT_EQ(CountingPlan::tasks, 1);
}

// A task made from a paper or a section is linked to it, which a locked engagement refuses: the task was stored and
// then refused its link. So neither the toolbar nor the menus offer it there, and the command refuses it before it
// opens the task.
TEST_F(Permissions, NoTaskIsMadeFromALockedEngagementsPapersOrSections)
{
    RegisterEngagementPart<IAuditDataProjectPlan, CountingPlan>();
    CountingPlan::tasks = 0;
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    services.restart("LEADER");
    TAuditDataStepsForm& form = window();
    form.Sections().setCurrentItem(section(form, "B.1"));
    ASSERT_TRUE(form.Items().GetItem());
    Action::updateAll();
    EXPECT_FALSE(form.Items().Commands.acItemNewTask.isEnabled());
    for (QMenu* menu : {form.Items().GetItem()->PopupMenu(), EngagementFixture::section("B.1").PopupMenu()}) {
        ASSERT_TRUE(menu);
        for (QAction* entry : menu->actions())
            if (auto* action = qobject_cast<Action*>(entry))
                action->update();
        for (const char* name : {"miItemCreateTask", "miSectionCreateTask"})
            if (QAction* entry = menu->findChild<QAction*>(name)) {
                EXPECT_FALSE(entry->isEnabled()) << name;
            }
    }
    EXPECT_THAT(errorOf([&] { NewTask(engagement(), {1}, {}); }), HasSubstr("The audit is completed"));
    EXPECT_EQ(CountingPlan::tasks, 0);

    // The server refuses the link of a task of his own to the locked engagement's paper.
    Connection asLeader(db.options("LEADER"));
    Transaction write(asLeader);
    const Value task = write.scalar(SqlText::dynamic("insert into VIEW_USER_TASKS (TASK_TITLE, TASK_STATUS) "
                                                     "values ('Count the stock', 1) returning TASK_ID"));
    EXPECT_THAT(errorOf([&] {
                    write.execute(SqlText::dynamic("execute procedure LINK_PM_TASK_TO_AUDIT_ITEM(:T, :I, :A)"),
                                  {{"T", task}, {"I", form.Items().GetItem()->ID()}, {"A", auditID}});
                }),
                HasSubstr("AuditIsCompleted"));
}

// A task of the member's own is linked only to a paper she may read: the window never offers one she is denied, and the
// server answers such a link as it answers one to a paper that is not there, storing nothing.
TEST_F(Permissions, ATaskIsLinkedOnlyToAPaperTheMemberMayRead)
{
    const Value task =
        db.scalar("insert into PM_TASKS (TASK_TITLE, CREATOR_ID, ASSIGNEE_ID) values ('Count the stock', "
                  ":E, :E) returning TASK_ID",
                  {{"E", member}});
    Connection asMember(db.options("MEMBER"));
    const auto link = [&](const QString& code) {
        return errorOf([&] {
            Transaction write(asMember);
            write.execute(SqlText::dynamic("execute procedure LINK_PM_TASK_TO_AUDIT_ITEM(:T, :I, :A)"),
                          {{"T", task}, {"I", itemID(code)}, {"A", auditID}});
            write.commit();
        });
    };
    EXPECT_THAT(link("C1"), HasSubstr("ERRROWGONE")) << "denied";
    EXPECT_EQ(link("B11"), "no error");
    EXPECT_EQ(db.rows("select I.ITEM_SHIF from PM_TASK_LINK_AUDIT_STEPITEM L join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = "
                      "L.ITEM_ID and I.AUDIT_ID = L.AUDIT_ID where L.TASK_ID = :T",
                      {{"T", task}}),
              QStringList{"B11"});
}

// "Save to file" on the toolbar is offered at the level of "Load from file", and demands the right to save, as the
// menu does: one without it is told so and nothing is written.
TEST_F(Permissions, TheToolbarSavesAPapersFileOnlyWithTheRightToSave)
{
    RegisterAuditDataItemClass<TextFilePaper>(sitFile);
    {
        Connection asLeader(db.options("LEADER"));
        asLeader.defaultTransaction().execute(
            SqlText::dynamic("insert into TM_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                             "ITEM_NAME) values (:A, :S, -1, 'sitFile', 'B13', 'Bank confirmations')"),
            {{"A", auditID}, {"S", sectionID("B.1")}});
        asLeader.defaultTransaction().commit();
    }
    runAs("LEADER", "execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 0, 1)", {{"ID", sectionID("B.1")}});
    const auto b13 = [&](TAuditDataStepsForm& form) -> TItemCommands& {
        form.Sections().setCurrentItem(section(form, "B.1"));
        QTreeWidget& papers = form.Items().Tree();
        for (int row = 0; row < papers.topLevelItemCount(); ++row)
            if (papers.topLevelItem(row)->text(0).startsWith("B13"))
                papers.setCurrentItem(papers.topLevelItem(row));
        EXPECT_EQ(form.Items().GetItem()->Shif(), "B13");
        Action::updateAll();
        return form.Items().Commands;
    };

    QTemporaryDir folder;
    services.restart("MEMBER");
    {
        TAuditDataStepsForm& form = window();
        ASSERT_TRUE(b13(form).acItemSaveToFile.isEnabled()) << "full access, without the right to save";
        services.ui.expectError("You have no permission to perform this action.");
        services.ui.trigger(form.Items(), "acItemSaveToFile");
        services.ui.verify();
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
    }

    runAs("LEADER", "execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 1, 1)", {{"ID", sectionID("B.1")}});
    services.restart("MEMBER");
    EXPECT_FALSE(b13(window()).acItemSaveToFile.isEnabled()) << "reading only, as Load from file";

    runAs("LEADER", "execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)", {{"ID", sectionID("B.1")}});
    services.restart("MEMBER");
    TAuditDataStepsForm& form = window();
    ASSERT_TRUE(b13(form).acItemSaveToFile.isEnabled());
    services.ui.expectFile(folder.filePath("b13.txt"));
    services.ui.trigger(form.Items(), "acItemSaveToFile");
    QFile saved(folder.filePath("b13.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "Bank confirmations");
}

} // namespace
} // namespace quenley::test
