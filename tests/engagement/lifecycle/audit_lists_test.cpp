/*
 * Checks the life of an engagement through its windows, from the lists where it is found to
 * completing, copying, deleting and opening it. The fixture builds one engagement for 2025 with
 * two members, and most tests then restart the services as one of them, open a list, trigger its
 * actions by name and compare the outcome with rows read straight from the database. Answers to
 * modal dialogs, errors and message boxes are registered before the action that brings them up.
 * Where the server's own refusal matters, a test opens a second connection under the user's name
 * and bypasses the windows.
 */
#include "core/modules/contractor_actions.h"
#include "core/modules/engagement_manager.h"
#include "engagement/files/attachments.h"
#include "engagement/files/attachments_form.h"
#include "engagement/lifecycle/all_audits_form.h"
#include "engagement/lifecycle/audit_lifecycle.h"
#include "engagement/lifecycle/complete_audit_form.h"
#include "engagement/lifecycle/copy_audit_form.h"
#include "engagement/lifecycle/delete_audit_form.h"
#include "engagement/lifecycle/user_audits_form.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/views/steps_form.h"
#include "engagement_fixture.h"
#include "platform/data/errors.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/ui/look_checks.h"
#include "ui/templates/base/form_utils.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace quenley::test {
namespace {

/// On the server: Anna leads the engagement and Maria is a plain member; both may change engagements.
class AuditLists : public EngagementFixture
{
protected:
    // The order counts: the users are created first because their identifiers go into the leader
    // field and the team rows, and the engagement must exist before anything can refer to auditID.
    AuditLists() : EngagementFixture(TestServices::Server)
    {
        RegisterEngagementModel();
        RegisterEngagementViews();
        RegisterAuditLifecycle();
        RegisterEngagementAttachments();
        anna = services.addUser("ANNA", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"Contractors", aclRead}});
        maria = services.addUser("MARIA", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"Contractors", aclRead}});
        switchToEngagement({{"CONTRACTOR_ID", client}, {"AUDIT_PERIOD", 2025}, {"AUDIT_SHIF", "FY25"}});
        db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :ANNA where AUDIT_ID = :ID",
                   {{"ANNA", anna}, {"ID", auditID}});
        // Anna gets a team row as well as the leader field, so membership alone does not tell the
        // two users apart; only AUDIT_TEAM_LEADER does.
        for (const qint64 employee : {anna, maria})
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :EMPLOYEE, 0)",
                       {{"ID", auditID}, {"EMPLOYEE", employee}});
        // Run after the leader and both team rows are in place, so that the procedure works on the
        // finished team.
        db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:ID)", {{"ID", auditID}});
        // Gives paper A1 two files, notes.txt unpinned and letter.pdf pinned, which the completion
        // and copy tests look for later.
        addPaperFiles(auditID, "A1");
    }

    // Looks the interface up at every call, so no test keeps a reference across a restart of the
    // services. Being static, it can also be used in lambdas that capture nothing.
    static IAuditDataMethods& audits() { return AuditApp->Audits(); }

    /// The window of all engagements at the engagement.
    TAuditDataMethodsAllAudits& allAudits(qint64 audit)
    {
        audits().Load();
        audits().Show();
        auto* form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
        // Throws instead of using ASSERT_TRUE, because GoogleTest's fatal assertions work only in
        // functions returning void and this one must return a reference.
        if (!form)
            throw Error("The list of all engagements did not open");
        // The client is read from the database, so a caller needs only the engagement's
        // identifier; the window is then placed on the client first and on the engagement after
        // it.
        const qint64 owner =
            db.scalar("select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", audit}}).toInt64();
        // A failed locate marks the test as failed but does not stop it: the form is still
        // returned, on whatever row it stands.
        EXPECT_TRUE(form->fbdsContractors.locate("CONTRACTOR_ID", owner));
        EXPECT_TRUE(form->fbdsAudits.locate("AUDIT_ID", audit));
        UiDriver::settle();
        return *form;
    }

    // Counts a command only if it is both visible and enabled. The names come back in the fixed
    // order of the list below, not in the order of the toolbar, so expected lists must follow it:
    // a locked engagement gives acCopyAudit, acUncompleteAudit, acSelectAudit.
    QStringList shownCommands(TAuditDataMethodsAllAudits& form)
    {
        QStringList shown;
        for (const char* name :
             {"acEditAudit", "acDeleteAudit", "acCopyAudit", "acCompleteAudit", "acUncompleteAudit", "acSelectAudit"})
            if (UiDriver::action(form, name).isVisible() && UiDriver::isEnabled(form, name))
                shown << name;
        return shown;
    }

    // Created while the members are initialised, before the constructor's body, which needs it as
    // the CONTRACTOR_ID of the engagement.
    qint64 client = addClient("Client");
    qint64 anna = -1;
    qint64 maria = -1;
    UiDriver& ui = services.ui;
};

/// The choice is offered by the user's own teams: the firm's other engagements give a newcomer nothing to choose, and
/// joining a team gives him one.
TEST_F(AuditLists, OffersAChoiceOnlyOfTheUsersOwnEngagements)
{
    // Has the same rights as Anna and Maria but no team row, so whatever is refused below comes
    // from the missing membership and not from the rights.
    const qint64 newcomer =
        services.addUser("NEWCOMER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"Contractors", aclRead}});
    addBareEngagement(db, methodID, {{"AUDIT_NAME", "Another team's"}});
    // Turns the outcome of ChooseAudit into text: the message of the error, or an empty string
    // when the choice was offered. In the second case the window stays open and is found with
    // FindForm.
    const auto refusal = [] {
        try {
            audits().ChooseAudit(false);
        } catch (const Error& error) {
            return error.message();
        }
        return QString();
    };

    services.restart("NEWCOMER");
    audits().Load();
    EXPECT_FALSE(audits().HasProjects());
    EXPECT_EQ(refusal(), "There is nothing to choose");
    EXPECT_FALSE(TFormUtils::FindForm<TAuditDataMethodsUserAudits>());

    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :EMPLOYEE, 0)",
               {{"ID", auditID}, {"EMPLOYEE", newcomer}});
    // The team row was written behind the manager's back, so it is told to read again before
    // HasProjects is asked.
    audits().Refresh();
    EXPECT_TRUE(audits().HasProjects());
    EXPECT_EQ(refusal(), "");
    auto* form = TFormUtils::FindForm<TAuditDataMethodsUserAudits>();
    ASSERT_TRUE(form);
    // The database holds at least two engagements by now; the single row shows that the list is
    // narrowed to the newcomer's team.
    EXPECT_EQ(form->fbdsAudits.rowCount(), 1);
    form->Close();

    services.restart("ANNA");
    audits().Load();
    EXPECT_TRUE(audits().HasProjects()) << "a leader of one engagement";
}

/// A client's "Select engagement", from the client list, offers that client's engagements of the user's teams and no
/// other client's, under each of the list's states.
TEST_F(AuditLists, AClientsSelectEngagementOffersOnlyThatClientsEngagements)
{
    const qint64 other = addClient("Other client");
    const qint64 second = addBareEngagement(db, methodID, {{"CONTRACTOR_ID", client}, {"AUDIT_NAME", "Second"}});
    const qint64 theirs = addBareEngagement(db, methodID, {{"CONTRACTOR_ID", other}, {"AUDIT_NAME", "Other's"}});
    // Anna joins both new engagements, so she is a member of all three and only the client can
    // explain what is left out below.
    for (const qint64 audit : {second, theirs})
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :EMPLOYEE, 0)",
                   {{"ID", audit}, {"EMPLOYEE", anna}});
    const QString ours =
        db.scalar("select AUDIT_NAME from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", auditID}}).toString();
    services.restart("ANNA");
    audits().Load();
    const auto& actions = CRMContractorActions().Items();
    const auto select =
        std::ranges::find(actions, QString("Select engagement"), &TCRMContractorActions::TAction::Caption);
    // Stops here if the action is not registered, since select is dereferenced in the lambda that
    // follows.
    ASSERT_NE(select, actions.end());
    // Runs the action for one client and returns the names offered under one state filter. The
    // dialog's handler is registered first because ActionProc brings the dialog up, and verify()
    // then makes sure that it really appeared. The names are sorted, so the order of the list does
    // not matter.
    const auto offered = [&](qint64 owner, const char* state) {
        QStringList names;
        ui.expectDialog<TAuditDataMethodsUserAudits>([&](TAuditDataMethodsUserAudits& form) {
            ui.trigger(form, state);
            for (const Row& row : form.fbdsAudits.rows())
                names << row.text("AUDIT_NAME");
            ui.trigger(form, "acClose");
        });
        select->ActionProc(owner);
        ui.verify();
        names.sort();
        return names;
    };
    // None of the three engagements is finished or planned, so both states must give the same
    // names; a state that dropped the client's restriction would show a foreign one.
    for (const char* state : {"acQFStateAll", "acQFStateActive"}) {
        SCOPED_TRACE(state);
        EXPECT_EQ(offered(client, state), (QStringList{ours, "Second"}));
        EXPECT_EQ(offered(other, state), QStringList{"Other's"});
    }
}

/// An open list of the user's engagements hears only the changes of the user's own engagements: a burst of changes of
/// another team's engagement reads nothing, and a change of her own reads that row again, once, without reading the
/// list whole. Joining a team brings the new engagement into the list. The manager reads again for the burst, not at
/// every change.
TEST_F(AuditLists, AListReadsAgainOnlyTheRowsOfTheUsersEngagementsThatChanged)
{
    const qint64 theirs = addBareEngagement(db, methodID, {{"AUDIT_NAME", "Another team's"}});
    services.restart("ANNA");
    audits().Load();
    audits().ChooseAudit(false);
    auto* form = TFormUtils::FindForm<TAuditDataMethodsUserAudits>();
    ASSERT_TRUE(form);
    // The generation tells a whole read of the list from a reread of single rows: it must be the
    // same after the burst.
    const int read = form->fbdsAudits.generation();
    ASSERT_EQ(form->fbdsAudits.rowCount(), 1);

    // The last change is of the user's own engagement, so its event comes after all the others.
    int refreshes = 0;
    audits().SetOnChangeAudit([&](IAuditDataMethod*) { ++refreshes; });
    // Changes 0 to 48 go to the other team's engagement and only number 49 to Anna's, so her row
    // can show "49" only once the last change has arrived.
    for (int change = 0; change < 50; ++change)
        db.execute("update AUDIT_AUDITS set AUDIT_NOTE = :NOTE where AUDIT_ID = :ID",
                   {{"NOTE", QString::number(change)}, {"ID", change == 49 ? auditID : theirs}});
    ASSERT_TRUE(UiDriver::waitUntil([&] { return form->fbdsAudits.rowAt(0)["AUDIT_NOTE"].toString() == "49"; }, 10000));
    ASSERT_TRUE(UiDriver::waitUntil([&] { return refreshes > 0; }, 10000));
    // Leaves time for late refreshes to come in before they are counted; without it the upper
    // limit could pass too early.
    QTest::qWait(300);
    UiDriver::settle();
    EXPECT_LE(refreshes, 2) << "a read for the burst, not one for each change";
    EXPECT_EQ(form->fbdsAudits.generation(), read) << "the list was not read whole";

    // The revision is the stricter measure here: after changes that are all foreign, not even a
    // single row may have been read again.
    const quint64 seen = form->fbdsAudits.revision();
    for (int change = 0; change < 20; ++change)
        db.execute("update AUDIT_AUDITS set AUDIT_NOTE = :NOTE where AUDIT_ID = :ID",
                   {{"NOTE", QString::number(change)}, {"ID", theirs}});
    // That nothing happens cannot be waited for with a condition, so a fixed time is given for a
    // wrong reread to show itself.
    QTest::qWait(500);
    UiDriver::settle();
    EXPECT_EQ(form->fbdsAudits.revision(), seen) << "another team's changes are not the list's";
    EXPECT_LE(refreshes, 2);

    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :ANNA, 0)",
               {{"ID", theirs}, {"ANNA", anna}});
    EXPECT_TRUE(UiDriver::waitUntil([&] { return form->fbdsAudits.rowCount() == 2; }, 10000))
        << "joining a team brings its engagement";
    // The handler refers to the local variable refreshes, so it is taken off before that variable
    // goes out of scope.
    audits().SetOnChangeAudit({});
    form->Close();
}

// Follows one engagement through completion: the commands before and after, the server's refusals,
// the engagement that follows, and what a member who does not lead it sees.
TEST_F(AuditLists, CompletesWithTheDefaultsAndAPlainMemberCannotUnlock)
{
    services.restart("ANNA");
    TAuditDataMethodsAllAudits& form = allAudits(auditID);
    EXPECT_EQ(shownCommands(form),
              QStringList({"acEditAudit", "acDeleteAudit", "acCopyAudit", "acCompleteAudit", "acSelectAudit"}));
    UiDriver::screenshot(form, "engagement-all");
    // The dialog is confirmed just as it opens, with no box touched, so everything checked below
    // results from its defaults.
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](auto& dialog) { ui.trigger(dialog, "acComplete"); });
    ui.trigger(form, "acCompleteAudit");

    // Locked: only Unlock, Copy and Open stay, and the server refuses every write.
    EXPECT_TRUE(form.fbdsAudits.locate("AUDIT_ID", auditID));
    UiDriver::settle();
    EXPECT_EQ(shownCommands(form), QStringList({"acCopyAudit", "acUncompleteAudit", "acSelectAudit"}));
    // Uses a connection of Anna's own, so the refusal comes from the server for the engagement's
    // leader and not from a disabled command in the window.
    Connection asAnna(db.options("ANNA"));
    // The three writes take different ways in: a paper through its view, the engagement's options
    // and its team. Each must meet the same error.
    for (const char* write : {"update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = 'Late' where AUDIT_ID = :ID",
                              "execute procedure UPDATE_AUDIT_AUDITS_OPTIONS(:ID, 1, 0)",
                              "execute procedure UPDATE_AUDIT_TEAMMEMBER(:ID, 1, 1, 0)"})
        EXPECT_THAT(errorOf([&] {
                        asAnna.defaultTransaction().execute(Sql{write}, {{"ID", auditID}});
                    }),
                    testing::HasSubstr("ERRAUDITISCOMPLETED"))
            << write;

    // The engagement that follows has the next year and only the pinned files.
    const qint64 next =
        db.scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_PREVIOUS_ID = :ID", {{"ID", auditID}}).toInt64();
    // The period goes from 2025 to 2026, and the new engagement is not finished itself.
    EXPECT_EQ(db.rows("select AUDIT_PERIOD, AUDIT_FINISHED from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", next}}),
              QStringList{"2026|<null>"});
    // Of the two files on A1 only letter.pdf has the pin flag 1; notes.txt stays behind.
    EXPECT_EQ(paperFiles(next, "A1"), QStringList{"letter.pdf|1"});

    // Only those who run the engagement are offered the unlock, as only they may.
    services.restart("MARIA");
    // The window is opened anew for Maria; the form obtained before the restart is not used again.
    TAuditDataMethodsAllAudits& asMaria = allAudits(auditID);
    EXPECT_EQ(shownCommands(asMaria), QStringList({"acCopyAudit", "acSelectAudit"}));
    EXPECT_FALSE(db.scalar("select AUDIT_FINISHED from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", auditID}}).isNull());
}

// Pins a file through the attachments panel, as a user does, instead of writing the flag into the
// database, and then completes the engagement to see which file is carried over.
TEST_F(AuditLists, OnlyTheFilesPinnedThroughThePanelGoToTheFollowingEngagement)
{
    QTemporaryDir folder;
    QStringList paths;
    for (const char* name : {"memo.txt", "confirmation.pdf"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("Content of ") + name);
        paths << file.fileName();
    }
    services.restart("ANNA");
    const std::unique_ptr<IAuditDataItem> paper = audits().OpenAudit(auditID).GetItem(item("C1").ID());
    ui.expectDialog<TAuditDataAttachmentsForm>([&](TAuditDataAttachmentsForm& form) {
        ui.expectFiles(paths);
        ui.trigger(form.Frame(), "acFAddFile");
        // Index 1 is the second file added, confirmation.pdf, so the pin falls on it and memo.txt
        // keeps 0.
        form.Frame().Tree().setCurrentItem(form.Frame().Tree().topLevelItem(1));
        ui.trigger(form.Frame(), "acPinned");
        ui.trigger(form, "acClose");
    });
    // Opens the dialog whose handler was registered above; that handler has added, pinned and
    // closed by the time the files are checked.
    paper->FileHolder().GetFileAttachments().Edit();
    EXPECT_EQ(paperFiles(auditID, "C1"), QStringList({"memo.txt|0", "confirmation.pdf|1"}));

    TAuditDataMethodsAllAudits& form = allAudits(auditID);
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](auto& dialog) { ui.trigger(dialog, "acComplete"); });
    ui.trigger(form, "acCompleteAudit");
    const qint64 next =
        db.scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_PREVIOUS_ID = :ID", {{"ID", auditID}}).toInt64();
    EXPECT_EQ(paperFiles(next, "C1"), QStringList{"confirmation.pdf|1"});
}

// A member who may open none of the papers would complete them all in her name: the completion dialog does not offer
// it her, and the server refuses it.
TEST_F(AuditLists, ACompletionOfPapersThatTheServerRefusesIsNotOfferedAndChangesNothing)
{
    services.restart("MARIA");
    TAuditDataMethodsAllAudits& form = allAudits(auditID);
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](auto& dialog) {
        EXPECT_FALSE(dialog.chCompleteDocuments.isEnabled());
        ui.trigger(dialog, "acCancel");
    });
    ui.trigger(form, "acCompleteAudit");
    // Without this the test could pass with no dialog shown, because the check on the box runs
    // only inside the handler.
    ui.verify();
    // This local connection hides the fixture's maria, which is the employee's identifier, until
    // the end of the test.
    Connection maria(db.options("MARIA"));
    EXPECT_THAT(errorOf([&] {
                    maria.defaultTransaction().execute(
                        SqlText::dynamic("execute procedure COMPLETE_AUDIT(:ID, 0, 1, 0)"), {{"ID", auditID}});
                }),
                testing::HasSubstr("ERRNOPERMISSIONS"));
    // Neither the cancelled dialog nor the refused procedure may leave a trace: the stage is still
    // 0, there is no finish date and no following engagement.
    EXPECT_EQ(db.rows("select AUDIT_STAGE, AUDIT_FINISHED from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", auditID}}),
              QStringList{"0|<null>"});
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_AUDITS where AUDIT_PREVIOUS_ID = :ID", {{"ID", auditID}}), 0);
}

// Takes a snapshot of the original's rows before the copy is made and compares it at the end, so
// damage done by either the copying or the deleting would show.
TEST_F(AuditLists, CopiesToAnotherClientAndDeletesTheCopyWithoutTouchingTheOriginal)
{
    const qint64 other = addClient("Other client");
    const QStringList original = rowsOf(auditID);
    services.restart("ANNA");
    TAuditDataMethodsAllAudits& form = allAudits(auditID);
    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](TAuditDataMethodsCopyAudit& dialog) {
        ui.check(dialog, "chChangeContractor");
        GridDriver clients(dialog.grContractors);
        clients.click(clients.rowOf("CONTRACTOR_NAME", "Other client"));
        ui.trigger(dialog, "acCopy");
    });
    ui.trigger(form, "acCopyAudit");
    // The other client was created in this test and had no engagement, so the one found under it
    // must be the copy.
    const qint64 copy =
        db.scalar("select AUDIT_ID from AUDIT_AUDITS where CONTRACTOR_ID = :OTHER", {{"OTHER", other}}).toInt64();
    ASSERT_GT(copy, 0);
    // A copy takes both files with their flags, unlike completion, which passes on only the pinned
    // one.
    EXPECT_EQ(paperFiles(copy, "A1"), QStringList({"notes.txt|0", "letter.pdf|1"}));

    // Loads the list again and places it on the copy, so that the delete command acts on the copy
    // and not on the original.
    TAuditDataMethodsAllAudits& again = allAudits(copy);
    ui.expectDialog<TAuditDataMethodsDeleteAudit>([&](auto& dialog) {
        ui.check(dialog, "chDelete");
        ui.screenshot(dialog, "delete-engagement");
        EXPECT_THAT(lookFaults(dialog), testing::IsEmpty());
        // Ticking the box is not enough: acDelete also asks for confirmation, and the answer has
        // to be ready before it is triggered.
        ui.expectMessage("Delete selected engagement?", "Yes");
        ui.trigger(dialog, "acDelete");
    });
    ui.trigger(again, "acDeleteAudit");
    EXPECT_EQ(rowsOf(copy), QStringList());
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", copy}}), 0);
    EXPECT_EQ(rowsOf(auditID), original);
    EXPECT_EQ(paperFiles(auditID, "A1"), QStringList({"notes.txt|0", "letter.pdf|1"}));
}

// Select is offered for a planned engagement as well; the refusal comes only when it is triggered.
// Anna is in no team of the planned one, yet the list of all engagements shows it.
TEST_F(AuditLists, ThePlannedOneCannotBeOpenedAndTheOtherOpensAsTheCurrentEngagement)
{
    const qint64 planned =
        insertRow(db, "AUDIT_AUDITS", {{"AUDIT_NAME", "Planned"}, {"CONTRACTOR_ID", client}, {"AUDIT_IS_PLANNED", 1}},
                  "AUDIT_ID")
            .toInt64();
    services.restart("ANNA");
    TAuditDataMethodsAllAudits& form = allAudits(planned);
    EXPECT_EQ(shownCommands(form), QStringList({"acEditAudit", "acDeleteAudit", "acSelectAudit"}));
    ui.expectError("Audit is planned");
    ui.trigger(form, "acSelectAudit");

    // Both engagements belong to the same client, so it is enough to move the row in the list of
    // engagements.
    EXPECT_TRUE(form.fbdsAudits.locate("AUDIT_ID", auditID));
    ui.trigger(form, "acSelectAudit");
    EXPECT_EQ(audits().CurrentAuditID(), auditID);
    // Opening also records the engagement as Anna's working one in the database, not just in the
    // running program.
    EXPECT_EQ(db.scalar("select WORKING_AUDIT from EMPLOYEE_AUDIT_WORK where EMPLOYEE_ID = :ANNA", {{"ANNA", anna}}),
              auditID);
}

TEST_F(AuditLists, AllEngagementsOpensAtTheCurrentEngagementElseAtTheFirstClientThatHasAny)
{
    addClient("Abbey Bakers"); // first by name, with no engagement
    const qint64 zenith = addClient("Zenith Freight");
    const qint64 theirs = addBareEngagement(db, methodID, {{"CONTRACTOR_ID", zenith}, {"AUDIT_NAME", "Zenith audit"}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :ANNA, 0)",
               {{"ID", theirs}, {"ANNA", anna}});
    services.restart("ANNA");
    audits().Load();
    // Sets the current engagement, shows the window and returns the client and engagement it
    // stands on, as in "Zenith Freight | Zenith audit". The window is closed each time, so that
    // the next call opens it afresh and it has to find its place again.
    const auto opened = [&](qint64 current) {
        audits().SetCurrentAuditID(current);
        audits().Show();
        auto* form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
        if (!form)
            return QString("nothing");
        const QString at =
            form->fbdsContractors["CONTRACTOR_NAME"].toString() + " | " + form->fbdsAudits["AUDIT_NAME"].toString();
        form->close();
        UiDriver::settle();
        return at;
    };
    // Zenith Freight comes last by name, so the window can stand there only because its engagement
    // is the current one.
    EXPECT_EQ(opened(theirs), "Zenith Freight | Zenith audit");
    const QString ours =
        db.scalar("select AUDIT_NAME from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", auditID}}).toString();
    // With -1 there is no current engagement: Abbey Bakers is passed over for having none, and
    // Client comes before Zenith Freight.
    EXPECT_EQ(opened(-1), "Client | " + ours) << "no engagement is open";
}

// Sets up one active, one completed and one planned engagement, all with Anna in the team, so that
// each state filter has exactly one name to show.
TEST_F(AuditLists, TheUsersEngagementsFollowTheQuickFilters)
{
    const qint64 completed = addBareEngagement(db, methodID, {{"AUDIT_NAME", "Closed"}, {"AUDIT_TYPE", 3}});
    const qint64 planned =
        insertRow(db, "AUDIT_AUDITS", {{"AUDIT_NAME", "Planned"}, {"AUDIT_TYPE", 1}, {"AUDIT_IS_PLANNED", 1}},
                  "AUDIT_ID")
            .toInt64();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :ID", {{"ID", completed}});
    // The open one follows the closed one, so that its code stands one level in.
    db.execute("update AUDIT_AUDITS set AUDIT_SHIF = 'CM-2025', AUDIT_PREVIOUS_ID = :PREVIOUS where AUDIT_ID = :ID",
               {{"PREVIOUS", completed}, {"ID", auditID}});
    db.execute("update AUDIT_AUDITS set AUDIT_SHIF = 'CM-2024' where AUDIT_ID = :ID", {{"ID", completed}});
    for (const qint64 audit : {completed, planned})
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :ANNA, 0)",
                   {{"ID", audit}, {"ANNA", anna}});
    services.restart("ANNA");
    audits().Load();
    audits().ChooseAudit(false);
    auto* form = TFormUtils::FindForm<TAuditDataMethodsUserAudits>();
    ASSERT_TRUE(form);
    // Sorts the names, so the checks on the filters do not depend on the order of rows; the order
    // and the indentation are checked separately through the grid.
    const auto listed = [&] {
        QStringList names;
        for (const Row& row : form->fbdsAudits.allRows())
            names << row["AUDIT_NAME"].toString();
        names.sort();
        return names;
    };
    EXPECT_EQ(listed(), QStringList{"Annual audit"}) << "active ones at first";
    UiDriver::screenshot(*form, "engagement-choose");
    ui.trigger(*form, "acQFStateCompleted");
    EXPECT_EQ(listed(), QStringList{"Closed"});
    ui.trigger(*form, "acQFStatePlanned");
    EXPECT_EQ(listed(), QStringList{"Planned"});
    ui.trigger(*form, "acQFStateAll");
    EXPECT_EQ(listed(), QStringList({"Annual audit", "Closed", "Planned"}));
    // A fixed size makes the check for cut-off codes independent of the size the window happened
    // to open with.
    form->resize(1366, 768);
    GridDriver grid(form->tlAudits);
    // The planned engagement has no code and comes first; the two spaces before CM-2025 stand for
    // one level below CM-2024, the engagement it follows.
    EXPECT_EQ(grid.rows({"AUDIT_SHIF"}), (QStringList{"", "CM-2024", "  CM-2025"}));
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(grid.showsWhole(row, "AUDIT_SHIF")) << "the code is cut off in row " << row;

    // No type pressed lists every type, as all five do.
    for (const char* type : {"acQFatInitial", "acQFatSubsequent", "acQFatIntermediate", "acQFatOther"})
        ui.trigger(*form, type);
    EXPECT_EQ(listed(), QStringList{"Closed"}) << "follow-up only";
    // Releases the last type too. Taken literally, no type pressed would empty the list; instead
    // all three names come back.
    ui.trigger(*form, "acQFatFollowUp");
    EXPECT_EQ(listed(), QStringList({"Annual audit", "Closed", "Planned"}));

    // The filters stay for the next time.
    form->Close();
    audits().ChooseAudit(false);
    // The window was closed and opened again, so it is looked up anew instead of using the earlier
    // pointer.
    form = TFormUtils::FindForm<TAuditDataMethodsUserAudits>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(UiDriver::action(*form, "acQFStateAll").isChecked());
    // Checks that the released type was remembered as well as the pressed state, so both groups of
    // filters are covered.
    EXPECT_FALSE(UiDriver::action(*form, "acQFatFollowUp").isChecked());
}

} // namespace
} // namespace quenley::test
