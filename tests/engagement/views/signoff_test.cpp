#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/views/general_frame.h"
#include "engagement/views/info_frame.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/memo_frame.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_window.h"
#include "ui/dialogs/edit_text_dialog.h"
#include "ui/templates/base/form_utils.h"

#include <QApplication>
#include <QMenu>
#include <QTreeWidget>

namespace quenley::test {
namespace {

/// A member completes a paper and the reviewer, the manager and the partner sign it off, each under their own login
/// on the server, through the engagement window.
class SignOff : public EngagementFixture
{
protected:
    SignOff() : EngagementFixture(TestServices::Server)
    {
        RegisterEngagementViews();
        RegisterEngagementCommonData();
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        const qint64 member =
            services.addUser("MEMBER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}});
        const qint64 colleague = services.addUser("COLLEAGUE", auditor);
        const qint64 reviewer = services.addUser("REVIEWER", auditor);
        const qint64 manager = services.addUser("MANAGER", auditor);
        const qint64 partner = services.addUser("PARTNER", auditor);
        auditID = addBareEngagement(db, methodID, {{"AUDIT_MANAGER", manager}, {"AUDIT_PARTNER", partner}});
        memberID = member;
        colleagueID = colleague;
        employees = {{"MANAGER", manager}, {"PARTNER", partner}, {"REVIEWER", reviewer}};
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        const Value paper = db.scalar(
            "select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11' and AUDIT_ID = :A", {{"A", auditID}});
        using Grant = std::pair<qint64, TAuditAccessLevel>;
        for (auto [employee, level] : std::initializer_list<Grant>{{member, aalFull},
                                                                   {colleague, aalFull},
                                                                   {reviewer, aalController},
                                                                   {manager, aalFull},
                                                                   {partner, aalFull}}) {
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", employee}});
            const Record grant{{"A", auditID}, {"E", employee}, {"LEVEL", int(level)}};
            db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, :LEVEL, 1, 1)", Record{{"ID", root}}.merge(grant));
            db.execute("execute procedure SET_ACL_STEP_ITEM(:ID, :A, :E, :LEVEL, 1, 0)",
                       Record{{"ID", paper}}.merge(grant));
        }
    }

    /// The window of the user logged in now, on B11.
    TAuditDataFrameItems& papersAs(const QString& login)
    {
        services.restart(login);
        return papers();
    }

    TAuditDataFrameItems& papers()
    {
        TAuditDataFrameItems& items = focusPaper(stepsWindow(engagement()), "B.1", "B11");
        Action::updateAll();
        return items;
    }

    /// "Completed Checked Not-checked" as enabled now, each 1 or 0.
    static QString enabled(TAuditDataFrameItems& items)
    {
        const TItemCommands& c = items.Commands;
        QString flags;
        for (const Action* command : {&c.acItemComplete, &c.acItemCheck, &c.acItemUncheck})
            flags += command->isEnabled() ? '1' : '0';
        return flags;
    }

    /// Whether any text of the focused paper's information window may be edited.
    bool anyTextEditable(TAuditDataFrameItems& items)
    {
        bool editable = false;
        services.ui.expectDialog<TAuditDataInfoForm>([&](TAuditDataInfoForm& window) {
            for (int text = 0; text < TAuditDataFrameInfo::TextCount; ++text)
                editable = editable || !window.Frame().Memo(TAuditDataFrameInfo::TText(text)).ReadOnly();
            services.ui.trigger(window, "acClose");
        });
        services.ui.trigger(items, "acItemInfo");
        return editable;
    }

    /// The key of a paper of the engagement, by its code.
    Value paperID(const QString& code)
    {
        return db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = :C and AUDIT_ID = :A",
                         {{"C", code}, {"A", auditID}});
    }

    qint64 memberID = -1;
    qint64 colleagueID = -1;
    std::map<QString, qint64> employees;
};

TEST_F(SignOff, EachRoleSignsOnceAndTakesBackOnlyWhatNoHigherRoleHasSigned)
{
    TAuditDataFrameItems* items = &papersAs("MEMBER");
    EXPECT_EQ(enabled(*items), "100") << "a member completes but does not sign";
    services.ui.trigger(*items, "acItemComplete");

    items = &papersAs("REVIEWER");
    EXPECT_EQ(enabled(*items), "110");
    services.ui.trigger(*items, "acItemCheck");
    EXPECT_EQ(enabled(*items), "001") << "checked: no second reviewer's mark, and no uncompleting";

    items = &papersAs("MANAGER");
    EXPECT_EQ(enabled(*items), "010") << "the manager's own mark is still missing, and the reviewer's is not his";
    services.ui.trigger(*items, "acItemCheck");
    EXPECT_EQ(enabled(*items), "001");

    items = &papersAs("PARTNER");
    EXPECT_EQ(enabled(*items), "010");
    services.ui.trigger(*items, "acItemCheck");
    EXPECT_EQ(enabled(*items), "001") << "the partner may always take a mark back";

    EXPECT_EQ(enabled(papersAs("MANAGER")), "000") << "not once the partner has signed";
    EXPECT_EQ(enabled(papersAs("REVIEWER")), "000");
    EXPECT_EQ(stored("CHECKED_BY_PARTNER", "B11").section('|', 0, 0), "1");
}

// "Not checked" takes back only what the user's own review set, and a manager or a partner below Full access on the
// paper signs nothing: the server would refuse the mark, or the command would leave the paper as it is without a word.
TEST_F(SignOff, NoReviewCommandIsOfferedThatWouldChangeNothingOrThatTheServerRefuses)
{
    services.ui.trigger(papersAs("MEMBER"), "acItemComplete");
    services.ui.trigger(papersAs("REVIEWER"), "acItemCheck");
    struct Case
    {
        const char* login;
        TAuditAccessLevel level;
        const char* expected;
    };
    for (const Case& c : {Case{"MANAGER", aalFull, "010"}, Case{"PARTNER", aalFull, "010"},
                          Case{"MANAGER", aalRead, "000"}, Case{"PARTNER", aalRead, "000"}}) {
        SCOPED_TRACE(std::string(c.login) + " at " + std::to_string(int(c.level)));
        db.execute("execute procedure SET_ACL_STEP_ITEM(:ID, :A, :E, :LEVEL, 1, 0)",
                   {{"ID", paperID("B11")}, {"A", auditID}, {"E", employees.at(c.login)}, {"LEVEL", int(c.level)}});
        EXPECT_EQ(enabled(papersAs(c.login)), QString(c.expected));
    }
    const QString before = stored("CHECKED", "B11");

    // Taken back by the reviewer, the paper is open again for the manager to sign, but not at Read.
    services.ui.trigger(papersAs("REVIEWER"), "acItemUncheck");
    EXPECT_EQ(stored("CHECKED", "B11").section('|', 0, 0), "0") << "stored before: " << before.toStdString();
    EXPECT_EQ(enabled(papersAs("MANAGER")), "000") << "read only: neither completes nor signs";
}

// The paper's pop-up menu, opened by a right click on its row in the engagement window under each login, follows the
// login's access to the paper and the marks it bears as the sign-off goes on through the same window: a reader
// previews and comments and changes no mark, a member denied the paper finds it unlisted, and each reviewing role
// signs what is still his to sign and takes back only his own mark.
TEST_F(SignOff, ThePapersMenuFollowsEachLoginsAccessAndTheMarksAsTheSignOffGoesOn)
{
    const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    for (const auto& [login, level] : {std::pair{"READER", aalRead}, {"DENIED", aalDenied}}) {
        const qint64 employee = services.addUser(login, auditor);
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                   {{"A", auditID}, {"E", employee}});
        const Record grant{{"A", auditID}, {"E", employee}};
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 0, 1)", Record{{"ID", root}}.merge(grant));
        db.execute("execute procedure SET_ACL_STEP_ITEM(:ID, :A, :E, :LEVEL, 0, 0)",
                   Record{{"ID", paperID("B11")}, {"LEVEL", int(level)}}.merge(grant));
    }

    // The entries that can be chosen, "Completed" by the caption it shows.
    const auto menuAs = [&](const QString& login) -> QString {
        services.restart(login);
        TAuditDataStepsForm& window = stepsWindow(engagement());
        if (!sectionNode(window, "B.1"))
            return "no section";
        TAuditDataFrameItems* items = nullptr;
        try {
            items = &focusPaper(window, "B.1", "B11");
        } catch (const Error&) {
            return "not listed";
        }
        QTreeWidget& tree = items->Tree();
        emit tree.customContextMenuRequested(tree.visualItemRect(tree.currentItem()).center());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return "no menu";
        QStringList offered;
        for (const char* name : {"miItemEdit", "miItemView", "miItemComment", "miItemDocInfo", "miItemCompleted",
                                 "miItemChecked", "miItemNotChecked"})
            if (const QAction& entry = UiDriver::action(*menu, name); entry.isVisible() && entry.isEnabled())
                offered << entry.text();
        menu->close();
        return offered.join(", ");
    };
    // The same of the menu of B11's section B.1, opened from its node in the tree of sections.
    const auto sectionMenuAs = [&](const QString& login) -> QString {
        services.restart(login);
        TAuditDataStepsForm& window = stepsWindow(engagement());
        QTreeWidgetItem* node = sectionNode(window, "B.1");
        if (!node)
            return "no section";
        QTreeWidget& tree = window.Sections();
        emit tree.customContextMenuRequested(tree.visualItemRect(node).center());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return "no menu";
        QStringList offered;
        for (const char* name : {"miAddFromFile", "miAddLink", "miAddStep", "miItemLoadTemplateData",
                                 "miItemSaveTemplateData", "miItemSaveToFolder"})
            if (const QAction& entry = UiDriver::action(*menu, name); entry.isVisible() && entry.isEnabled())
                offered << entry.text();
        menu->close();
        return offered.join(", ");
    };
    // Who may only read the section saves nothing of it and takes no template data; a member with full access, who
    // may not change the engagement's methodology, does both and adds nothing.
    for (const auto& [login, expected] : {std::pair{"READER", ""},
                                          {"DENIED", ""},
                                          {"MEMBER", "Load template data, Save template data, Save to folder"}})
        EXPECT_EQ(sectionMenuAs(login), QString(expected)) << login;

    const auto runAs = [&](const QString& login, const char* command) {
        services.ui.trigger(papersAs(login), command);
    };

    const QString all = "Edit, Preview, Comment, Information";
    const QString read = "Preview, Comment, Information";
    const struct
    {
        const char* state;
        std::function<void()> step;
        std::map<QString, QString> menus;
    } stages[] = {
        {"open",
         {},
         {{"MEMBER", all + ", Completed"},
          {"READER", read},
          {"DENIED", "not listed"},
          {"REVIEWER", all + ", Completed, Checked"},
          {"MANAGER", all + ", Completed, Checked"},
          {"PARTNER", all + ", Completed, Checked"}}},
        {"completed",
         [&] { runAs("MEMBER", "acItemComplete"); },
         {{"MEMBER", all + ", Uncompleted"},
          {"READER", read},
          {"REVIEWER", all + ", Uncompleted, Checked"},
          // Completed, the paper is its completer's and the reviewer's: the manager at Full access only signs it.
          {"MANAGER", all + ", Checked"}}},
        {"checked by the reviewer",
         [&] { runAs("REVIEWER", "acItemCheck"); },
         {{"MEMBER", all},
          {"READER", read},
          {"REVIEWER", all + ", Not checked"},
          {"MANAGER", all + ", Checked"},
          {"PARTNER", all + ", Checked"}}},
        {"and by the manager",
         [&] { runAs("MANAGER", "acItemCheck"); },
         {{"READER", read}, {"REVIEWER", all}, {"MANAGER", all + ", Not checked"}, {"PARTNER", all + ", Checked"}}},
        {"and by the partner",
         [&] { runAs("PARTNER", "acItemCheck"); },
         {{"MEMBER", all},
          {"READER", read},
          {"DENIED", "not listed"},
          {"REVIEWER", all},
          {"MANAGER", all},
          {"PARTNER", all + ", Not checked"}}},
    };
    for (const auto& stage : stages) {
        if (stage.step)
            stage.step();
        for (const auto& [login, expected] : stage.menus)
            EXPECT_EQ(menuAs(login), expected) << login.toStdString() << ", " << stage.state;
    }
    EXPECT_EQ(stored("CHECKED_BY_PARTNER", "B11").section('|', 0, 0), "1");
}

// On a locked engagement a paper's comment and general settings open to be read: typed and saved, they would only be
// refused and lost.
TEST_F(SignOff, ALockedEngagementShowsAPapersCommentAndGeneralSettingsToBeReadOnly)
{
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT) values (:I, :A, "
               "'Agreed to the ledger') matching (ITEM_ID, AUDIT_ID)",
               {{"I", paperID("B11")}, {"A", auditID}});
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    TAuditDataFrameItems& items = papersAs("MEMBER");
    services.ui.expectDialog<TVelDialogEditText>([&](TVelDialogEditText& dialog) {
        EXPECT_EQ(UiDriver::text(dialog, "meContent"), "Agreed to the ledger");
        EXPECT_FALSE(services.ui.isShown(dialog, "acSave"));
        EXPECT_TRUE(services.ui.isShown(dialog, "acClose"));
        services.ui.trigger(dialog, "acClose");
    });
    services.ui.trigger(items, "acItemComment");
    EXPECT_EQ(db.scalar("select COMMENT from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                        {{"I", paperID("B11")}, {"A", auditID}})
                  .toString(),
              "Agreed to the ledger");
    // So do its general settings: number, score and marks.
    services.ui.expectDialog<TAuditDataItemsGeneralSettingsForm>([&](TAuditDataItemsGeneralSettingsForm& dialog) {
        Action::updateAll();
        EXPECT_TRUE(dialog.Frame().ReadOnly());
        EXPECT_FALSE(services.ui.isShown(dialog, "acSave"));
        EXPECT_TRUE(services.ui.isShown(dialog, "acClose"));
        services.ui.trigger(dialog, "acClose");
    });
    services.ui.trigger(items, "acItemGeneralSettings");
}

// The comment opens as it is stored now: a colleague's, written since the window read the paper, is not typed over
// and taken away.
TEST_F(SignOff, APapersCommentOpensAsAColleagueLastStoredIt)
{
    TAuditDataFrameItems& items = papersAs("MEMBER");
    services.ui.expectDialog<TVelDialogEditText>([&](TVelDialogEditText& dialog) {
        services.ui.type(dialog, "meContent", "Agreed to the ledger");
        services.ui.trigger(dialog, "acSave");
    });
    services.ui.trigger(items, "acItemComment");
    Connection colleague(db.options("COLLEAGUE"));
    colleague.defaultTransaction().execute(
        SqlText::dynamic("update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = 'Agreed, and the bank confirms it' "
                         "where ITEM_ID = :I and AUDIT_ID = :A"),
        {{"I", paperID("B11")}, {"A", auditID}});
    colleague.defaultTransaction().commit();

    services.ui.expectDialog<TVelDialogEditText>([&](TVelDialogEditText& dialog) {
        EXPECT_EQ(UiDriver::text(dialog, "meContent"), "Agreed, and the bank confirms it");
        services.ui.type(dialog, "meContent", "Agreed, and the bank confirms it; cut-off seen");
        services.ui.trigger(dialog, "acSave");
    });
    services.ui.trigger(items, "acItemComment");
    EXPECT_EQ(db.scalar("select COMMENT from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                        {{"I", paperID("B11")}, {"A", auditID}})
                  .toString(),
              "Agreed, and the bank confirms it; cut-off seen");
}

// The journey: a member completes a paper; a colleague may no longer edit it; reviewer, manager and partner sign it
// off; then its texts and general settings are read-only even for the member who completed it.
TEST_F(SignOff, ACompletedPaperIsItsCompletersUntilSignedOffThenEveryFrameIsReadOnly)
{
    TAuditDataFrameItems* items = &papersAs("MEMBER");
    services.ui.trigger(*items, "acItemComplete");
    EXPECT_TRUE(anyTextEditable(*items));
    services.ui.expectDialog<TAuditDataItemsGeneralSettingsForm>([&](TAuditDataItemsGeneralSettingsForm& dialog) {
        Action::updateAll();
        EXPECT_TRUE(services.ui.isEnabled(dialog, "acSave")) << "her own completed paper's settings can be changed";
        EXPECT_FALSE(services.ui.isShown(dialog, "acClose"));
        services.ui.trigger(dialog, "acCancel");
    });
    services.ui.trigger(*items, "acItemGeneralSettings");

    items = &papersAs("COLLEAGUE");
    services.ui.expectError("The document is completed");
    services.ui.trigger(*items, "acItemEdit");
    EXPECT_FALSE(anyTextEditable(*items)) << "completed by another";

    for (const char* login : {"REVIEWER", "MANAGER", "PARTNER"})
        services.ui.trigger(papersAs(login), "acItemCheck");
    EXPECT_EQ(stored("CHECKED", "B11").section('|', 0, 0), "1");

    items = &papersAs("MEMBER");
    EXPECT_FALSE(anyTextEditable(*items)) << "checked: read-only for her too";
    services.ui.expectDialog<TAuditDataItemsGeneralSettingsForm>([&](TAuditDataItemsGeneralSettingsForm& dialog) {
        EXPECT_TRUE(dialog.Frame().ReadOnly());
        EXPECT_FALSE(dialog.Frame().isEnabled());
        Action::updateAll();
        EXPECT_FALSE(services.ui.isEnabled(dialog, "acSave")) << "nothing in the window can be changed";
        EXPECT_FALSE(services.ui.isShown(dialog, "acSave"));
        EXPECT_FALSE(services.ui.isShown(dialog, "acCancel")) << "nothing to cancel either";
        EXPECT_TRUE(services.ui.isShown(dialog, "acClose"));
        services.ui.screenshot(dialog, "engagement/general-settings");
        services.ui.trigger(dialog, "acClose");
    });
    services.ui.trigger(*items, "acItemGeneralSettings");
    services.ui.expectError("The document is checked");
    services.ui.trigger(*items, "acItemEdit");
}

// Below full access nothing in a paper's general settings can be changed, though nobody has completed or signed it:
// the window only shows them.
TEST_F(SignOff, APapersGeneralSettingsBelowFullAccessOnlyShowThem)
{
    const Value paper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11' and AUDIT_ID = :A",
                                  {{"A", auditID}});
    db.execute("execute procedure SET_ACL_STEP_ITEM(:ID, :A, :E, :LEVEL, 1, 0)",
               {{"ID", paper}, {"A", auditID}, {"E", colleagueID}, {"LEVEL", int(aalRead)}});
    TAuditDataFrameItems& items = papersAs("COLLEAGUE");
    services.ui.expectDialog<TAuditDataItemsGeneralSettingsForm>([&](TAuditDataItemsGeneralSettingsForm& dialog) {
        Action::updateAll();
        EXPECT_FALSE(services.ui.isShown(dialog, "acSave"));
        EXPECT_FALSE(services.ui.isShown(dialog, "acCancel"));
        services.ui.trigger(dialog, "acClose");
    });
    services.ui.trigger(items, "acItemGeneralSettings");
}

// A change of the team by one user reaches another's open engagement through the database's events, also while a
// modal window is open over it.
TEST_F(SignOff, AChangeOfTheTeamReachesAnOpenEngagement)
{
    TAuditDataFrameItems& items = papersAs("MEMBER");
    Action::updateAll();
    ASSERT_FALSE(items.Commands.acItemStructure.isEnabled()) << "she may not change the methodology yet";
    services.ui.expectDialog<TAuditDataInfoForm>([&](TAuditDataInfoForm& window) {
        Connection asPartner(db.options("PARTNER"));
        asPartner.defaultTransaction().execute(
            SqlText::dynamic("execute procedure UPDATE_AUDIT_TEAMMEMBER(:A, :E, 1, 1)"),
            {{"A", auditID}, {"E", memberID}});
        asPartner.defaultTransaction().commit();
        EXPECT_TRUE(UiDriver::waitUntil([&] { return engagement().CanEditMethod(); }))
            << "the event arrives while the window is open";
        services.ui.trigger(window, "acClose");
    });
    services.ui.trigger(items, "acItemInfo");
    Action::updateAll();
    EXPECT_TRUE(items.Commands.acItemStructure.isEnabled());
    EXPECT_TRUE(items.GetItem()) << "the window's rows still find their papers";
}

} // namespace
} // namespace quenley::test
