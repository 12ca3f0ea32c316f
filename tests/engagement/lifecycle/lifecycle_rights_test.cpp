#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/engagement_manager.h"
#include "engagement/lifecycle/all_audits_form.h"
#include "engagement/lifecycle/audit_lifecycle.h"
#include "engagement/lifecycle/complete_audit_form.h"
#include "engagement/lifecycle/copy_audit_form.h"
#include "engagement/lifecycle/delete_audit_form.h"
#include "engagement/lifecycle/new_audit_form.h"
#include "engagement/lifecycle/user_audits_form.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/views/settings_frame.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_grid_form.h"
#include "engagement/views/steps_window.h"
#include "engagement_fixture.h"
#include "platform/data/errors.h"
#include "support/grid/grid_driver.h"
#include "support/services/errors_told.h"
#include "ui/templates/base/form_utils.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Deletes the engagement selected in the list through the command and its confirmed dialog.
void deleteConfirmed(UiDriver& ui, TAuditDataMethodsAllAudits& form)
{
    ui.expectDialog<TAuditDataMethodsDeleteAudit>([&](TAuditDataMethodsDeleteAudit& dialog) {
        ui.check(dialog, "chDelete");
        ui.expectMessage("Delete selected engagement?", "Yes");
        ui.trigger(dialog, "acDelete");
    });
    ui.trigger(form, "acDeleteAudit");
    ui.verify();
}

/// On the server, three engagements of one client. NAIR, who may work on engagements, stands on the team of "Ours",
/// which LEAD leads with PARTNER as its partner, and is denied its section A there; READER reads all of it. She is not
/// on "Theirs". She leads the planned "Next year" and is a member of the locked "Closed". MANAGER manages engagements
/// and stands on no team, EDITOR manages them without working on them, VIEWER only sees them all, and WORKER only
/// reads those he is on, and no client.
class LifecycleRights : public EngagementFixture
{
protected:
    LifecycleRights() : EngagementFixture(TestServices::Server)
    {
        RegisterEngagementModel();
        RegisterEngagementViews();
        RegisterAuditLifecycle();
        const std::map<QString, TACLType> works{{"Audits", aclWrite}, {"Contractors", aclRead}};
        nair = services.addUser("NAIR", works);
        lead = services.addUser("LEAD", works);
        partner = services.addUser("PARTNER", works);
        reader = services.addUser("READER", works);
        services.addUser("MANAGER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"Contractors", aclRead}});
        services.addUser("VIEWER", {{"AuditEdit", aclRead}, {"Contractors", aclRead}});
        services.addUser("WORKER", {{"Audits", aclRead}});
        services.addUser("EDITOR", {{"Audits", aclRead}, {"AuditEdit", aclWrite}, {"Contractors", aclRead}});

        // The administrator leads them while the levels are given.
        theirs = addBareEngagement(db, methodID, {{"CONTRACTOR_ID", client}, {"AUDIT_NAME", "Theirs"}});
        ours = addBareEngagement(db, methodID,
                                 {{"CONTRACTOR_ID", client}, {"AUDIT_NAME", "Ours"}, {"FINAL_REPORT_NUMBER", "R-1"}});
        closed = addBareEngagement(db, methodID, {{"CONTRACTOR_ID", client}, {"AUDIT_NAME", "Closed"}});
        for (const qint64 audit : {theirs, ours, closed}) {
            db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:A)", {{"A", audit}});
            addPaperFiles(audit, "B11");
        }
        join(ours, reader, 2);
        join(ours, nair, 3);
        // Rewriting the team leaves each member but those who run it denied at the root again, READER too.
        db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 2, 0, 1)",
                   {{"S", methodID}, {"A", ours}, {"E", reader}});
        db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 1, 0, 1)",
                   {{"S", section("A").ID()}, {"A", ours}, {"E", nair}});
        join(closed, nair, 3);
        for (const qint64 audit : {ours, closed}) {
            db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :L, AUDIT_PARTNER = :P where AUDIT_ID = :A",
                       {{"A", audit}, {"L", lead}, {"P", audit == ours ? Value(partner) : Value()}});
            db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:A)", {{"A", audit}});
        }
        db.execute("update AUDIT_AUDITS set AUDIT_STAGE = 4, AUDIT_FINISHED = current_date where AUDIT_ID = :A",
                   {{"A", closed}});
        planned = insertRow(db, "AUDIT_AUDITS",
                            {{"CONTRACTOR_ID", client},
                             {"AUDIT_NAME", "Next year"},
                             {"AUDIT_IS_PLANNED", 1},
                             {"AUDIT_TEAM_LEADER", nair}},
                            "AUDIT_ID")
                      .toInt64();
        db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:A)", {{"A", planned}});
    }

    /// On the team with the level at the root, which everything below inherits.
    void join(qint64 audit, qint64 employee, int level)
    {
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", audit}, {"E", employee}});
        db.execute("execute procedure UPDATE_AUDIT_TEAM(:A)", {{"A", audit}});
        db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, :L, 1, 1)",
                   {{"S", methodID}, {"A", audit}, {"E", employee}, {"L", level}});
    }

    /// Our engagement's tree window in properties mode, Nair's level at section A set to read there and not saved.
    TAuditDataStepsForm* readAtAForNairUnsaved()
    {
        AuditApp->Audits().OpenAudit(ours).EditAsTreeList();
        auto* form = TFormUtils::FindForm<TAuditDataStepsForm>();
        if (!form)
            throw Error("The engagement's window did not open");
        services.ui.trigger(*form, "acEditPropertiesMode");
        form->Sections().setCurrentItem(sectionNode(*form, "A"));
        TAuditDataFrameSettings& panel = *form->Permissions();
        EXPECT_EQ(panel.ID(), section("A").ID());
        if (!panel.Team().locate("EMPLOYEE_ID", nair))
            throw Error("Nair is not in the team of section A");
        services.ui.trigger(panel, "acPACLRead");
        return form;
    }

    /// Every engagement's row and the number of its rows in each table.
    QString state()
    {
        QStringList lines =
            db.rows("select AUDIT_ID, AUDIT_NAME, AUDIT_STAGE, AUDIT_FINISHED, FINAL_REPORT_NUMBER, AUDIT_IS_PLANNED, "
                    "AUDIT_STEP_ID, FOLDER_ID from AUDIT_AUDITS order by AUDIT_ID");
        for (const qint64 audit : {theirs, ours, closed, planned})
            lines << rowsOf(audit).join(' ');
        lines << db.rows("select AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD from AUDIT_TEAMS order by 1, 2")
              << db.rows(
                     "select AUDIT_ID, DISABLE_DEPENDENCIES, DISABLE_STATEMENT_CALCULATION from AUDIT_AUDITS_OPTIONS "
                     "order by 1");
        return lines.join('\n');
    }

    /// Runs the statement as the login and commits; "no error" or the error's text.
    std::string runAs(const QString& login, const QString& sql, const Params& params)
    {
        return errorOf([&] {
            Connection connection(db.options(login));
            connection.defaultTransaction().execute(SqlText::dynamic(sql), params);
            connection.defaultTransaction().commit();
        });
    }

    Value scalarAs(const QString& login, const QString& sql, const Params& params)
    {
        Connection connection(db.options(login));
        const Value value = connection.defaultTransaction().scalar(SqlText::dynamic(sql), params);
        connection.defaultTransaction().commit();
        return value;
    }

    QString columns(qint64 audit, const QString& names)
    {
        return db.rows("select " + names + " from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", audit}}).value(0);
    }

    /// The window of all engagements, as the login that the program runs under, at the engagement; the lifecycle
    /// commands that it offers there.
    QStringList offered(qint64 audit, const QString& screenshot = {})
    {
        AuditApp->Audits().Load();
        AuditApp->Audits().Show();
        auto* form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
        if (!form)
            throw Error("The list of all engagements did not open");
        EXPECT_TRUE(form->fbdsContractors.locate("CONTRACTOR_ID", client));
        // Once shown, the grid may put back the row it remembers; the engagement is chosen after that.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(form->fbdsAudits.locate("AUDIT_ID", audit));
            UiDriver::settle();
        }
        if (!screenshot.isEmpty())
            UiDriver::screenshot(*form, screenshot);
        QStringList shown;
        for (const char* name :
             {"acNewAudit", "acEditAudit", "acDeleteAudit", "acCopyAudit", "acCompleteAudit", "acUncompleteAudit"})
            if (UiDriver::action(*form, name).isVisible() && UiDriver::isEnabled(*form, name))
                shown << name;
        return shown;
    }

    /// DENIED, who works on engagements, on the team of "Ours" and denied the whole of it, as a new member stands until
    /// the leader gives him access.
    void addDeniedMember()
    {
        const qint64 denied = services.addUser("DENIED", {{"Audits", aclWrite}, {"Contractors", aclRead}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", ours}, {"E", denied}});
    }

    Value paperFolder(qint64 audit)
    {
        return db.scalar(
            "select first 1 FOLDER_ID from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A and FOLDER_ID is not null",
            {{"A", audit}});
    }

    /// Takes the employee off the engagement's team behind the back of a window that is open.
    void leave(qint64 audit, qint64 employee)
    {
        db.execute("delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E", {{"A", audit}, {"E", employee}});
    }

    qint64 client = addClient("Client");
    qint64 nair = -1, lead = -1, partner = -1, reader = -1;
    qint64 theirs = -1, ours = -1, closed = -1, planned = -1;
};

const char* const kCompleteAll = "execute procedure COMPLETE_AUDIT(:A, :LOCK, :DOCUMENTS, :NEW, 1, 1, 1, :INTO, "
                                 "'DOCCONCL;DOCINF;DOCQTNS;CHKLSTIT;ATTACHMENTS;', 0, 0, :NUMBER)";
const char* const kCopyAll =
    "execute procedure COPY_AUDIT(:A, null, :INTO, 'DOCCONCL;DOCINF;DOCQTNS;CHKLSTIT;ATTACHMENTS;')";

/// Each attack is refused with the reason, and leaves every engagement as it was.
TEST_F(LifecycleRights, TheCommandsOnWholeEngagementsRefuseWhoMayNotRunThem)
{
    const struct
    {
        const char* what;
        const char* login;
        QString sql;
        Params params;
        const char* refusal;
    } attacks[] = {
        {"deleting an engagement she is not on",
         "NAIR",
         "execute procedure DELETE_AUDIT(:A)",
         {{"A", theirs}},
         "ERRNOTATEAMMEMBER"},
        {"deleting a locked engagement of her team",
         "NAIR",
         "execute procedure DELETE_AUDIT(:A)",
         {{"A", closed}},
         "ERRAUDITISCOMPLETED"},
        {"completing another team's engagement and its papers in her name",
         "NAIR",
         kCompleteAll,
         {{"A", theirs}, {"LOCK", 0}, {"DOCUMENTS", 1}, {"NEW", 0}, {"INTO", Value()}, {"NUMBER", "X-9"}},
         "ERRNOTATEAMMEMBER"},
        {"completing in her name the papers of a section she is denied",
         "NAIR",
         kCompleteAll,
         {{"A", ours}, {"LOCK", 0}, {"DOCUMENTS", 1}, {"NEW", 0}, {"INTO", Value()}, {"NUMBER", Value()}},
         "ERRNOPERMISSIONS"},
        {"copying another team's notes and answers into her planned engagement",
         "NAIR",
         kCopyAll,
         {{"A", theirs}, {"INTO", planned}},
         "ERRNOTATEAMMEMBER"},
        {"copying papers she is denied into her planned engagement",
         "NAIR",
         kCopyAll,
         {{"A", ours}, {"INTO", planned}},
         "ERRNOPERMISSIONS"},
        {"copying papers she is denied into a new engagement",
         "NAIR",
         kCopyAll,
         {{"A", ours}, {"INTO", Value()}},
         "ERRNOPERMISSIONS"},
        {"completing into her planned engagement what she is denied",
         "NAIR",
         kCompleteAll,
         {{"A", ours}, {"LOCK", 0}, {"DOCUMENTS", 0}, {"NEW", 1}, {"INTO", planned}, {"NUMBER", Value()}},
         "ERRNOPERMISSIONS"},
        {"completing a locked engagement again with a new report number",
         "MANAGER",
         kCompleteAll,
         {{"A", closed}, {"LOCK", 0}, {"DOCUMENTS", 0}, {"NEW", 0}, {"INTO", Value()}, {"NUMBER", "X-9"}},
         "ERRAUDITISCOMPLETED"},
        {"deleting a locked engagement as its manager",
         "MANAGER",
         "execute procedure DELETE_AUDIT(:A)",
         {{"A", closed}},
         "ERRAUDITISCOMPLETED"},
        {"renaming a locked engagement in its table",
         "MANAGER",
         "update AUDIT_AUDITS set AUDIT_NAME = 'Renamed' where AUDIT_ID = :A",
         {{"A", closed}},
         "ERRAUDITISCOMPLETED"},
        {"deleting a locked engagement from its table",
         "MANAGER",
         "delete from AUDIT_AUDITS where AUDIT_ID = :A",
         {{"A", closed}},
         "ERRAUDITISCOMPLETED"},
        {"deleting an engagement from its table without working on engagements",
         "EDITOR",
         "delete from AUDIT_AUDITS where AUDIT_ID = :A",
         {{"A", planned}},
         "ERRNOPERMISSIONS"},
        {"giving an engagement another one's paper folder as its own, for its team to read",
         "MANAGER",
         "update AUDIT_AUDITS set FOLDER_ID = :F where AUDIT_ID = :A",
         {{"A", ours}, {"F", paperFolder(theirs)}},
         "ERRINCORRECTOPERATION"},
        {"making a new engagement on another one's paper folder",
         "MANAGER",
         "insert into AUDIT_AUDITS (CONTRACTOR_ID, AUDIT_NAME, FOLDER_ID) values (:C, 'Planted', :F)",
         {{"C", client}, {"F", paperFolder(theirs)}},
         "ERRINCORRECTOPERATION"},
        {"rewriting a locked engagement's team",
         "MANAGER",
         "execute procedure UPDATE_AUDIT_TEAM(:A)",
         {{"A", closed}},
         "ERRAUDITISCOMPLETED"},
        {"taking the leader off a locked engagement's team in its table",
         "MANAGER",
         "delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E",
         {{"A", closed}, {"E", lead}},
         "ERRAUDITISCOMPLETED"},
        {"putting a colleague on a locked engagement's team in its table",
         "EDITOR",
         "insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
         {{"A", closed}, {"E", reader}},
         "ERRAUDITISCOMPLETED"},
        {"giving a locked engagement's member leave to edit its approach in its table",
         "EDITOR",
         "update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A",
         {{"A", closed}},
         "ERRAUDITISCOMPLETED"},
        {"moving a locked engagement's leader to another team in its table",
         "MANAGER",
         "update AUDIT_TEAMS set AUDIT_ID = :P where AUDIT_ID = :A and EMPLOYEE_ID = :E",
         {{"A", closed}, {"P", planned}, {"E", lead}},
         "ERRAUDITISCOMPLETED"},
        {"switching a locked engagement's activation rules off in its options' table",
         "MANAGER",
         "update or insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID, DISABLE_DEPENDENCIES, DISABLE_STATEMENT_CALCULATION) "
         "values (:A, 1, 1) matching (AUDIT_ID)",
         {{"A", closed}},
         "ERRAUDITISCOMPLETED"},
        {"completing an engagement whose root she may only read",
         "READER",
         kCompleteAll,
         {{"A", ours}, {"LOCK", 0}, {"DOCUMENTS", 0}, {"NEW", 0}, {"INTO", Value()}, {"NUMBER", "X-9"}},
         "ERRNOPERMISSIONS"},
        {"completing into a following engagement one whose root she may only read",
         "READER",
         kCompleteAll,
         {{"A", ours}, {"LOCK", 0}, {"DOCUMENTS", 0}, {"NEW", 1}, {"INTO", Value()}, {"NUMBER", Value()}},
         "ERRNOPERMISSIONS"},
        {"completing and locking an engagement of his team that he is denied",
         "DENIED",
         kCompleteAll,
         {{"A", ours}, {"LOCK", 1}, {"DOCUMENTS", 0}, {"NEW", 1}, {"INTO", Value()}, {"NUMBER", "D-1"}},
         "ERRNOPERMISSIONS"},
        {"completing an engagement of his team that he is denied",
         "DENIED",
         kCompleteAll,
         {{"A", ours}, {"LOCK", 0}, {"DOCUMENTS", 0}, {"NEW", 0}, {"INTO", Value()}, {"NUMBER", Value()}},
         "ERRNOPERMISSIONS"},
        {"deleting an engagement of his team that he is denied",
         "DENIED",
         "execute procedure DELETE_AUDIT(:A)",
         {{"A", ours}},
         "ERRNOPERMISSIONS"},
    };
    addDeniedMember();
    const QString before = state();
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.what);
        EXPECT_THAT(runAs(attack.login, attack.sql, attack.params), HasSubstr(attack.refusal));
        EXPECT_EQ(state(), before);
    }
}

TEST_F(LifecycleRights, ThoseWhoRunAnEngagementOrManageThemAllStillDo)
{
    const Params lockOurs{{"A", ours}, {"LOCK", 1}, {"DOCUMENTS", 1}, {"NEW", 0}, {"INTO", Value()}, {"NUMBER", "R-2"}};
    EXPECT_EQ(runAs("LEAD", kCompleteAll, lockOurs), "no error");
    EXPECT_EQ(columns(ours, "AUDIT_STAGE, FINAL_REPORT_NUMBER, iif(AUDIT_FINISHED = current_date, 1, 0)"), "4|R-2|1");
    EXPECT_THAT(runAs("NAIR", "execute procedure UNCOMPLETE_AUDIT(:A)", {{"A", ours}}), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(runAs("PARTNER", "execute procedure UNCOMPLETE_AUDIT(:A)", {{"A", ours}}), "no error");
    EXPECT_EQ(columns(ours, "AUDIT_STAGE, AUDIT_FINISHED"), "4|<null>");

    // A member who reads every paper copies; the copy holds the whole engagement.
    const qint64 copy = scalarAs("READER", kCopyAll, {{"A", ours}, {"INTO", Value()}}).toInt64();
    EXPECT_EQ(rowsOf(copy).filter("AS_AUDIT_STEP_ITEMS="), rowsOf(ours).filter("AS_AUDIT_STEP_ITEMS="));
    EXPECT_EQ(columns(copy, "AUDIT_TEAM_LEADER"), QString::number(lead));
    // A copy of a locked engagement is locked too, with its team as it stood.
    const qint64 lockedCopy = scalarAs("NAIR", kCopyAll, {{"A", closed}, {"INTO", Value()}}).toInt64();
    EXPECT_EQ(columns(lockedCopy, "iif(AUDIT_FINISHED is null, 0, 1)"), "1");
    const char* const team = "select EMPLOYEE_ID, EDIT_METHOD from AUDIT_TEAMS where AUDIT_ID = :A order by 1";
    EXPECT_EQ(db.rows(team, {{"A", lockedCopy}}), db.rows(team, {{"A", closed}}));

    // The manager of all engagements copies, completes and deletes one he is not on.
    const qint64 managed = scalarAs("MANAGER", kCopyAll, {{"A", theirs}, {"INTO", Value()}}).toInt64();
    EXPECT_GT(managed, 0);
    EXPECT_EQ(runAs("MANAGER", kCompleteAll,
                    {{"A", theirs}, {"LOCK", 0}, {"DOCUMENTS", 0}, {"NEW", 0}, {"INTO", Value()}, {"NUMBER", "T-2"}}),
              "no error");
    EXPECT_EQ(columns(theirs, "AUDIT_STAGE, FINAL_REPORT_NUMBER"), "4|T-2");
    EXPECT_EQ(runAs("MANAGER", "execute procedure DELETE_AUDIT(:A)", {{"A", managed}}), "no error");
    EXPECT_EQ(rowsOf(managed), QStringList());

    // A member deletes an engagement of her own team.
    EXPECT_EQ(runAs("NAIR", "execute procedure DELETE_AUDIT(:A)", {{"A", planned}}), "no error");
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", planned}}), 0);
}

/// A new engagement is open, whatever its creator sends: only its completion locks it, by those who run it.
TEST_F(LifecycleRights, ANewEngagementIsOpenWhateverLockItsCreatorSends)
{
    // The engagement's row as the dialog writes it, the lock date among its columns (the fifteenth).
    QStringList values(40, "null");
    values[2] = "'Locked at birth'";
    values[12] = ":C";
    values[14] = "current_date";
    const QString add = "execute procedure ADD_AUDIT(null, " + values.join(", ") + ")";
    EXPECT_EQ(runAs("MANAGER", add, {{"C", client}}), "no error");
    EXPECT_EQ(db.rows("select iif(AUDIT_FINISHED is null, 'open', 'locked') from AUDIT_AUDITS "
                      "where AUDIT_NAME = 'Locked at birth'"),
              QStringList({"open"}));
}

/// The window offers a command where the server lets it run. Neither NAIR nor READER, who do not run "Ours", is offered
/// its Delete: B11 in it is the administrator's completion, which the deletion would take along.
TEST_F(LifecycleRights, AllEngagementsOffersWhatTheServerAllows)
{
    services.restart("NAIR");
    EXPECT_EQ(offered(theirs, "engagement-all-of-another-team"), QStringList());
    EXPECT_EQ(offered(ours), QStringList({"acCompleteAudit"}));
    EXPECT_EQ(offered(closed), QStringList({"acCopyAudit"}));

    // She who reads all of it copies it too, but only reads its root and so does not complete it; he who is denied all
    // of it may do nothing with it.
    addDeniedMember();
    services.restart("READER");
    EXPECT_EQ(offered(ours), QStringList({"acCopyAudit"}));
    services.restart("DENIED");
    EXPECT_EQ(offered(ours), QStringList());

    services.restart("LEAD");
    EXPECT_EQ(offered(closed), QStringList({"acCopyAudit", "acUncompleteAudit"}));

    services.restart("MANAGER");
    EXPECT_EQ(offered(theirs),
              QStringList({"acNewAudit", "acEditAudit", "acDeleteAudit", "acCopyAudit", "acCompleteAudit"}));
}

/// Whoever the command is offered to sees every engagement and its team, and reading them offers no command.
TEST_F(LifecycleRights, AllEngagementsOpensForWhoeverMayOnlyReadThem)
{
    services.restart("VIEWER");
    EXPECT_EQ(offered(theirs), QStringList());
    auto* form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->fbdsAudits.rowCount(), 4);
    EXPECT_TRUE(form->fbdsAudits.locate("AUDIT_ID", ours));
    UiDriver::settle();
    EXPECT_EQ(form->fbdsTeam.rowCount(), 5); // the administrator who set it up, LEAD, PARTNER, NAIR and READER
}

/// Who may not see every client still sees those of the engagements, which the list is about.
TEST_F(LifecycleRights, AllEngagementsOpensWithTheClientsOfTheEngagementsForWhoSeesNoOtherClient)
{
    const qint64 idle = addClient("Client without engagements");
    services.restart("WORKER");
    EXPECT_EQ(offered(theirs), QStringList());
    auto* form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->fbdsContractors.rowCount(), 1);
    EXPECT_FALSE(form->fbdsContractors.locate("CONTRACTOR_ID", idle));

    services.restart("VIEWER");
    form = nullptr;
    offered(theirs);
    form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->fbdsContractors.locate("CONTRACTOR_ID", idle));
}

/// NAIR finds only her own engagements to work on. What the window offered her before she left the team, the server
/// refuses, and the window says so in the server's words; Delete, asked again as the engagement is selected again, is
/// no longer offered, and the server refuses it too.
TEST_F(LifecycleRights, TheServerRefusesThroughTheWindowWhatTheWindowStillOffers)
{
    db.execute("update AD_AUDIT_STEP_ITEMS set COMPLETED = 0 where AUDIT_ID = :A", {{"A", ours}});
    // She may change all of it, and so delete it.
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 3, 1, 1)",
               {{"S", section("A").ID()}, {"A", ours}, {"E", nair}});
    services.restart("NAIR");
    AuditApp->Audits().Load();
    AuditApp->Audits().ChooseAudit(false);
    auto* choice = TFormUtils::FindForm<TAuditDataMethodsUserAudits>();
    ASSERT_TRUE(choice);
    UiDriver::screenshot(*choice, "engagement-select-as-member");
    QStringList listed;
    for (int row = 0; row < choice->fbdsAudits.rowCount(); ++row)
        listed << choice->fbdsAudits.rowAt(row)["AUDIT_NAME"].toString();
    EXPECT_EQ(listed, QStringList({"Ours"}));
    choice->Close();

    EXPECT_EQ(offered(ours), QStringList({"acDeleteAudit", "acCopyAudit", "acCompleteAudit"}));
    EXPECT_EQ(offered(closed), QStringList({"acCopyAudit"}));
    UiDriver& ui = services.ui;
    auto* form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(form);
    leave(ours, nair);
    leave(closed, nair);
    const QString before = state();
    // The error reaches the user as the program shows it to him.
    TServerMessages::RegisterCoreExceptions();
    const ErrorHandler driver =
        setErrorHandler([](std::exception_ptr error) { GlobalExceptionHandler().HandleException(error); });

    ASSERT_TRUE(form->fbdsAudits.locate("AUDIT_ID", ours));
    UiDriver::settle();
    EXPECT_FALSE(UiDriver::isEnabled(*form, "acDeleteAudit"));
    EXPECT_THAT(runAs("NAIR", "execute procedure DELETE_AUDIT(:A)", {{"A", ours}}), HasSubstr("ERRNOTATEAMMEMBER"));

    ASSERT_TRUE(form->fbdsAudits.locate("AUDIT_ID", ours));
    UiDriver::settle();
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](auto& dialog) { ui.trigger(dialog, "acComplete"); });
    ui.expectMessage("The user is not a team member");
    ui.trigger(*form, "acCompleteAudit");
    ui.verify();

    ASSERT_TRUE(form->fbdsAudits.locate("AUDIT_ID", closed));
    UiDriver::settle();
    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](auto& dialog) { ui.trigger(dialog, "acCopy"); });
    ui.expectMessage("The user is not a team member");
    ui.trigger(*form, "acCopyAudit");
    ui.verify();

    setErrorHandler(driver);
    EXPECT_EQ(state(), before);
}

/// Deleting an engagement takes all the work in it along. NAIR, who works on it at full access but does not run it, is
/// refused one that holds work signed off for her, and the window does not offer it her: B11, which the leader
/// completed, a paper or a section that bears a review mark; and so she is while she is denied its section A, and
/// READER, who only reads it. With none left and A hers to change, the window offers it and she deletes it there; its
/// leader and the manager of all engagements delete it in spite of them.
TEST_F(LifecycleRights, AMemberWhoDoesNotRunAnEngagementDeletesNoneThatHoldsWorkSignedOffForHer)
{
    const Params B11{{"A", ours}, {"I", item("B11").ID()}};
    const Params B{{"A", ours}, {"S", section("B").ID()}};
    db.execute("update AD_AUDIT_STEP_ITEMS set COMPLETED = 0 where AUDIT_ID = :A and ITEM_ID = :I", B11);
    ASSERT_EQ(runAs("LEAD",
                    "update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED = 1 where AUDIT_ID = :A and ITEM_ID = :I", B11),
              "no error");
    ASSERT_EQ(db.scalar("select COMPLETED_BY from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I", B11),
              lead);
    // What the list asks before it offers Delete: a row where the deletion would go through.
    const auto mayDelete = [&](const char* login) {
        return scalarAs(login, "select count(*) from GET_MAY_DELETE_AUDIT(:A)", {{"A", ours}}).toInt();
    };
    const auto refused = [&](const char* what) {
        SCOPED_TRACE(what);
        const QString before = state();
        EXPECT_EQ(mayDelete("NAIR"), 0);
        EXPECT_THAT(runAs("NAIR", "execute procedure DELETE_AUDIT(:A)", {{"A", ours}}), HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(state(), before);
    };
    refused("a paper that the leader completed");

    services.restart("NAIR");
    EXPECT_EQ(offered(ours), QStringList({"acCompleteAudit"}));

    db.execute(
        "update AD_AUDIT_STEP_ITEMS set COMPLETED = 0, CHECKED_BY_PARTNER = 1 where AUDIT_ID = :A and ITEM_ID = :I",
        B11);
    refused("a paper that bears a review mark");
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED_BY_PARTNER = 0 where AUDIT_ID = :A and ITEM_ID = :I", B11);
    db.execute("update or insert into AD_AUDIT_STEPS (STEP_ID, AUDIT_ID, CHECKED) values (:S, :A, 1)", B);
    refused("a section that bears a review mark");
    EXPECT_EQ(mayDelete("WORKER"), 0) << "who only reads engagements";
    EXPECT_THAT(errorOf([&] { mayDelete("VIEWER"); }), HasSubstr("no permission for EXECUTE"));
    for (const char* login : {"LEAD", "MANAGER"}) {
        EXPECT_EQ(mayDelete(login), 1) << login;
        Connection connection(db.options(login));
        Transaction& transaction = connection.defaultTransaction();
        transaction.start();
        transaction.execute(SqlText::dynamic("execute procedure DELETE_AUDIT(:A)"), {{"A", ours}});
        EXPECT_EQ(
            transaction.scalar(SqlText::dynamic("select count(*) from VIEW_AUDITS where AUDIT_ID = :A"), {{"A", ours}}),
            0)
            << login;
        transaction.rollback();
    }

    db.execute("update AD_AUDIT_STEPS set CHECKED = 0 where AUDIT_ID = :A and STEP_ID = :S", B);
    // Nor while it holds a section or paper that the member may not change: NAIR is denied A, READER only reads it.
    refused("a section that she is denied");
    EXPECT_EQ(mayDelete("READER"), 0);
    EXPECT_THAT(runAs("READER", "execute procedure DELETE_AUDIT(:A)", {{"A", ours}}), HasSubstr("ERRNOPERMISSIONS"));
    auto* form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(form);
    services.ui.trigger(*form, "acRefresh");
    EXPECT_EQ(offered(ours), QStringList({"acCompleteAudit"}));
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 3, 1, 1)",
               {{"S", section("A").ID()}, {"A", ours}, {"E", nair}});
    EXPECT_EQ(mayDelete("NAIR"), 1);
    services.ui.trigger(*form, "acRefresh");
    // Reading all of it now, she may copy it too.
    ASSERT_EQ(offered(ours), QStringList({"acDeleteAudit", "acCopyAudit", "acCompleteAudit"}));
    deleteConfirmed(services.ui, *form);
    EXPECT_EQ(rowsOf(ours), QStringList());
}

/// The team leader locks the engagement through the completion dialog, a member is offered no unlock, and the partner
/// takes the lock away.
TEST_F(LifecycleRights, TheLeaderLocksAndThePartnerUnlocksThroughTheWindows)
{
    UiDriver& ui = services.ui;
    services.restart("LEAD");
    EXPECT_THAT(offered(ours), testing::Contains("acCompleteAudit"));
    auto* form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(form);
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](auto& dialog) {
        EXPECT_TRUE(dialog.chLockAudit.isChecked());
        ui.check(dialog, "chCreateNewAudit", false);
        ui.trigger(dialog, "acComplete");
    });
    ui.trigger(*form, "acCompleteAudit");
    EXPECT_EQ(columns(ours, "AUDIT_STAGE, iif(AUDIT_FINISHED = current_date, 1, 0)"), "4|1");

    services.restart("NAIR");
    EXPECT_EQ(offered(ours), QStringList());

    services.restart("PARTNER");
    EXPECT_THAT(offered(ours, "engagement-all-locked-for-its-partner"), testing::Contains("acUncompleteAudit"));
    form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(form);
    ui.expectMessage("Unlock engagement?", "Yes");
    ui.trigger(*form, "acUncompleteAudit");
    EXPECT_EQ(columns(ours, "AUDIT_STAGE, AUDIT_FINISHED"), "4|<null>");
}

// While NAIR's save into the engagement's ledgers is writing in a transaction that reads as of its start, as a ledger
// window's is, she holds her place on the team: taking her off it and completing the engagement are refused as
// another's change at the same moment. Each window keeps what was chosen, nothing of it is stored, and once her save
// has committed the same choice goes through.
TEST_F(LifecycleRights, WhatAMembersSaveHoldsOffIsRefusedForNowAndItsWindowKeepsWhatWasChosen)
{
    const QString conflict = "Another user changed the same data at the same moment, and your change was not stored.";
    UiDriver& ui = services.ui;
    TAuditLifecycle lifecycle;
    TServerMessages::RegisterCoreExceptions();
    const ErrorHandler driver =
        setErrorHandler([](std::exception_ptr error) { GlobalExceptionHandler().HandleException(error); });
    Connection asNair(db.options("NAIR"));
    const auto startSaving = [&](Transaction& saving, const char* number) {
        saving.execute(SqlText::dynamic("insert into VIEW_USER_AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, :N)"),
                       {{"A", ours}, {"N", number}});
    };
    const auto onTeam = [&] {
        return db
            .scalar("select count(*) from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E",
                    {{"A", ours}, {"E", nair}})
            .toInt();
    };

    {
        Transaction saving(asNair, {.snapshot = true});
        startSaving(saving, "J1");
        services.restart("MANAGER");
        const QString before = state();
        ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
            ui.click(dialog, "Team");
            GridDriver team(dialog.grTeam);
            const int row = team.rowOf("EMPLOYEE_NAME", "NAIR");
            // The tick is written at once, in the dialog's own transaction.
            ui.expectMessage(conflict);
            team.clickCheckBox(row, "TEAM_MEMBER");
            ui.verify();
            ASSERT_TRUE(dialog.DM.fbdsTeam.locate("EMPLOYEE_ID", nair));
            EXPECT_EQ(dialog.DM.fbdsTeam["TEAM_MEMBER"].toInt(), 0) << "the choice stays";
            EXPECT_EQ(state(), before);
            saving.commit();
            ui.trigger(dialog, "acSave");
        });
        EXPECT_TRUE(lifecycle.Edit(ours));
        EXPECT_EQ(onTeam(), 0);
    }

    // Back on the team, as LEAD, who leads it, gives her full access again.
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", ours}, {"E", nair}});
    db.execute("execute procedure UPDATE_AUDIT_TEAM(:A)", {{"A", ours}});
    EXPECT_EQ(runAs("LEAD", "execute procedure SET_ACL_STEP(:S, :A, :E, 3, 1, 1)",
                    {{"S", methodID}, {"A", ours}, {"E", nair}}),
              "no error");
    {
        Transaction saving(asNair, {.snapshot = true});
        startSaving(saving, "J2");
        services.restart("LEAD");
        const QString before = state();
        ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](TAuditDataMethodsCompleteAudit& dialog) {
            ui.check(dialog, "chCreateNewAudit", false);
            ui.type(dialog, "edFinalReportNumber", "R-77");
            ui.trigger(dialog, "acComplete");
        });
        ui.expectMessage(conflict);
        ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](TAuditDataMethodsCompleteAudit& dialog) {
            EXPECT_FALSE(dialog.chCreateNewAudit.isChecked());
            EXPECT_EQ(UiDriver::text(dialog, "edFinalReportNumber"), "R-77");
            EXPECT_EQ(state(), before);
            saving.commit();
            ui.trigger(dialog, "acComplete");
        });
        EXPECT_TRUE(lifecycle.CompleteAudit(ours));
        EXPECT_EQ(columns(ours, "AUDIT_STAGE, FINAL_REPORT_NUMBER"), "4|R-77");
    }
    setErrorHandler(driver);
}

// The open engagement is let go before each try of its completion; one refused for now and then cancelled leaves it
// as it was before the completion was asked: still the current one, read again, its window open in its layout.
TEST_F(LifecycleRights, ACompletionRefusedForNowAndThenCancelledLeavesTheOpenEngagementAsItWas)
{
    UiDriver& ui = services.ui;
    TServerMessages::RegisterCoreExceptions();
    const ErrorHandler driver =
        setErrorHandler([](std::exception_ptr error) { GlobalExceptionHandler().HandleException(error); });
    Connection asNair(db.options("NAIR"));
    Transaction saving(asNair, {.snapshot = true});
    saving.execute(SqlText::dynamic("insert into VIEW_USER_AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J3')"),
                   {{"A", ours}});
    services.restart("LEAD");
    EXPECT_THAT(offered(ours), testing::Contains("acCompleteAudit"));
    auto* form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(form);
    const QString before = state();
    for (const bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid" : "tree-and-list");
        IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(ours);
        grid ? engagement.EditAsGrid() : engagement.EditAsTreeList();
        ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](auto& dialog) { ui.trigger(dialog, "acComplete"); });
        ui.expectMessage("Another user changed the same data at the same moment, and your change was not stored.");
        ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](auto& dialog) { ui.trigger(dialog, "acCancel"); });
        ui.trigger(*form, "acCompleteAudit");
        ui.verify();
        EXPECT_EQ(state(), before);
        EXPECT_EQ(AuditApp->Audits().CurrentAuditID(), ours);
        QWidget* window = grid ? static_cast<QWidget*>(TFormUtils::FindForm<TAuditDataStepsGridForm>())
                               : TFormUtils::FindForm<TAuditDataStepsForm>();
        ASSERT_TRUE(window) << "the engagement's window is open again";
        window->close();
        UiDriver::settle();
    }
    saving.rollback();
    setErrorHandler(driver);
}

/// The leader's access set in the engagement window's properties mode and not yet saved is asked about before a copy
/// or a completion lets the engagement go: Cancel keeps the window with it and runs nothing, Yes stores it first.
TEST_F(LifecycleRights, AccessSetInPropertiesModeIsAskedAboutBeforeTheEngagementIsLetGo)
{
    UiDriver& ui = services.ui;
    services.restart("LEAD");
    EXPECT_THAT(offered(ours), testing::Contains("acCopyAudit"));
    auto* all = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(all);
    TAuditDataStepsForm* form = readAtAForNairUnsaved();
    const auto nairsLevelAtA = [&] {
        return db
            .scalar("select ACCESS_LEVEL from AS_ACL_STEPS where STEP_ID = :S and AUDIT_ID = :A and "
                    "EMPLOYEE_ID = :E",
                    {{"S", section("A").ID()}, {"A", ours}, {"E", nair}})
            .toInt();
    };
    const qint64 audits = db.scalar("select count(*) from AUDIT_AUDITS").toInt64();

    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](auto& dialog) { ui.trigger(dialog, "acCopy"); });
    ui.expectMessage("Apply updates?", "Cancel");
    ui.trigger(*all, "acCopyAudit");
    ui.verify();
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_AUDITS").toInt64(), audits) << "nothing was copied";
    ASSERT_EQ(TFormUtils::FindForm<TAuditDataStepsForm>(), form);
    EXPECT_TRUE(form->Permissions()) << "the window keeps its mode";

    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](auto& dialog) {
        ui.check(dialog, "chCreateNewAudit", false);
        ui.trigger(dialog, "acComplete");
    });
    ui.expectMessage("Apply updates?", "Yes");
    ui.trigger(*all, "acCompleteAudit");
    ui.verify();
    EXPECT_EQ(nairsLevelAtA(), 2) << "the level was stored before the engagement went";
    EXPECT_EQ(columns(ours, "AUDIT_STAGE"), "4");
}

/// So is it before a deletion, once the user has confirmed it: Cancel keeps the window, its mode and the engagement,
/// and No lets the window go with what it held, and the engagement is deleted.
TEST_F(LifecycleRights, AccessSetInPropertiesModeIsAskedAboutBeforeTheEngagementIsDeleted)
{
    UiDriver& ui = services.ui;
    db.execute("update AD_AUDIT_STEP_ITEMS set COMPLETED = 0 where AUDIT_ID = :A", {{"A", ours}});
    services.restart("LEAD");
    ASSERT_THAT(offered(ours), testing::Contains("acDeleteAudit"));
    auto* all = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(all);
    TAuditDataStepsForm* form = readAtAForNairUnsaved();

    for (const char* answer : {"Cancel", "No"}) {
        ui.expectDialog<TAuditDataMethodsDeleteAudit>([&](TAuditDataMethodsDeleteAudit& dialog) {
            ui.check(dialog, "chDelete");
            ui.expectMessage("Delete selected engagement?", "Yes");
            ui.trigger(dialog, "acDelete");
        });
        ui.expectMessage("Apply updates?", answer);
        ui.trigger(*all, "acDeleteAudit");
        ui.verify();
        const bool kept = QString(answer) == "Cancel";
        EXPECT_EQ(columns(ours, "AUDIT_NAME"), kept ? "Ours" : "") << answer;
        EXPECT_EQ(TFormUtils::FindForm<TAuditDataStepsForm>() == form && form->Permissions(), kept) << answer;
        EXPECT_EQ(AuditApp->Audits().CurrentAuditID() == ours, kept) << answer;
    }
}

/// An unlock that the server refuses for now, as a colleague holds the engagement's row, leaves the open engagement as
/// it was: its window, let go before the unlock ran, opens again.
TEST_F(LifecycleRights, AnUnlockRefusedForNowLeavesTheOpenEngagementsWindowOpen)
{
    UiDriver& ui = services.ui;
    const ErrorsToldByTheProgram programErrors;
    services.restart("LEAD");
    EXPECT_THAT(offered(closed), testing::Contains("acUncompleteAudit"));
    auto* form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(form);
    Transaction holding(db.admin());
    holding.execute(SqlText::dynamic("update AUDIT_AUDITS set AUDIT_NOTE = 'Held' where AUDIT_ID = :A"),
                    {{"A", closed}});
    AuditApp->Audits().OpenAudit(closed).EditAsTreeList();
    ui.expectMessage("Unlock engagement?", "Yes");
    ui.expectMessage("Another user changed the same data at the same moment");
    ui.trigger(*form, "acUncompleteAudit");
    ui.verify();
    holding.rollback();
    EXPECT_EQ(AuditApp->Audits().CurrentAuditID(), closed);
    EXPECT_TRUE(TFormUtils::FindForm<TAuditDataStepsForm>()) << "the engagement's window is open again";
    EXPECT_EQ(columns(closed, "iif(AUDIT_FINISHED is null, 0, 1)"), "1");
}

/// A member who may complete but not lock is offered the completion without the lock.
TEST_F(LifecycleRights, AMemberCompletesThroughTheWindowWithoutTheLockSheMayNotSet)
{
    UiDriver& ui = services.ui;
    services.restart("NAIR");
    EXPECT_THAT(offered(ours), testing::Contains("acCompleteAudit"));
    auto* form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(form);
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](auto& dialog) {
        EXPECT_FALSE(dialog.chLockAudit.isChecked());
        EXPECT_FALSE(dialog.chLockAudit.isEnabled());
        ui.check(dialog, "chCreateNewAudit", false);
        ui.trigger(dialog, "acComplete");
    });
    ui.trigger(*form, "acCompleteAudit");
    EXPECT_EQ(columns(ours, "AUDIT_STAGE, AUDIT_FINISHED"), "4|<null>");
}

/// One who works on engagements but may not see the firm's clients copies an engagement for its own client: another
/// client is not offered him, as the list of clients would be refused him.
TEST_F(LifecycleRights, OneWhoSeesNoClientsCopiesForTheEngagementsOwnClientOnly)
{
    const qint64 clerk = services.addUser("CLERK", {{"Audits", aclWrite}});
    join(theirs, clerk, 2);
    addClient("Other client");
    UiDriver& ui = services.ui;
    services.restart("CLERK");
    EXPECT_THAT(offered(theirs), testing::Contains("acCopyAudit"));
    auto* form = TFormUtils::FindForm<TAuditDataMethodsAllAudits>();
    ASSERT_TRUE(form);
    const qint64 copies = db.scalar("select count(*) from AUDIT_AUDITS").toInt64();
    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](TAuditDataMethodsCopyAudit& dialog) {
        EXPECT_FALSE(dialog.chChangeContractor.isEnabled());
        EXPECT_TRUE(dialog.chUsePlannedAudit.isEnabled());
        ui.trigger(dialog, "acCopy");
    });
    ui.trigger(*form, "acCopyAudit");
    ui.verify();
    EXPECT_EQ(db.rows("select CONTRACTOR_ID, AUDIT_NAME from AUDIT_AUDITS where AUDIT_ID > :A", {{"A", copies}}),
              QStringList({QString("%1|Theirs").arg(client)}));
}

/// The planned engagements offered to take the work are those on which the server lets her act, and they are offered
/// only once she may read all of the work.
TEST_F(LifecycleRights, ThePlannedEngagementsOfferedAreThoseSheMayFill)
{
    insertRow(db, "AUDIT_AUDITS",
              {{"CONTRACTOR_ID", client}, {"AUDIT_NAME", "Someone else's"}, {"AUDIT_IS_PLANNED", 1}}, "AUDIT_ID");
    UiDriver& ui = services.ui;
    services.restart("NAIR");
    const auto offeredPlans = [](DataSet& plans) {
        QStringList names;
        for (int row = 0; row < plans.rowCount(); ++row)
            names << plans.rowAt(row)["AUDIT_NAME"].toString();
        return names;
    };
    TAuditLifecycle lifecycle;
    // Denied section A, she may not give its work to a planned engagement.
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](TAuditDataMethodsCompleteAudit& dialog) {
        EXPECT_FALSE(dialog.chUsePlannedAudit.isEnabled());
        ui.trigger(dialog, "acCancel");
    });
    EXPECT_FALSE(lifecycle.CompleteAudit(ours));
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 3, 1, 1)",
               {{"S", section("A").ID()}, {"A", ours}, {"E", nair}});
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](TAuditDataMethodsCompleteAudit& dialog) {
        ui.check(dialog, "chUsePlannedAudit");
        EXPECT_EQ(offeredPlans(dialog.fbdsPlannedAudits), QStringList({"Next year"}));
        ui.trigger(dialog, "acCancel");
    });
    EXPECT_FALSE(lifecycle.CompleteAudit(ours));
    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](TAuditDataMethodsCopyAudit& dialog) {
        ui.check(dialog, "chUsePlannedAudit");
        EXPECT_EQ(offeredPlans(dialog.fbdsPlannedAudits), QStringList({"Next year"}));
        ui.trigger(dialog, "acCancel");
    });
    EXPECT_FALSE(lifecycle.CopyAudit(closed));
}

/// Completing the papers signs them in the caller's name, so it stops at a paper that a reviewer checked before it
/// was completed, whose completion stays while the mark does, for its controller too.
TEST_F(LifecycleRights, CompletingThePapersStopsAtOneThatIsCheckedButNotCompleted)
{
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 3, 1, 1)",
               {{"S", section("A").ID()}, {"A", ours}, {"E", nair}});
    db.execute("insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, CHECKED, CHECKED_ON, CHECKED_BY) "
               "values (:I, :A, 0, 1, current_timestamp, :L)",
               {{"I", item("B12").ID()}, {"A", ours}, {"L", lead}});
    const Params completeOurs{{"A", ours}, {"LOCK", 0},       {"DOCUMENTS", 1},
                              {"NEW", 0},  {"INTO", Value()}, {"NUMBER", Value()}};
    const QString paper =
        "select COMPLETED, COMPLETED_BY from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A";
    const Params ofPaper{{"I", item("B12").ID()}, {"A", ours}};

    // What the completion dialog asks before it offers "Complete documents" and a planned engagement.
    const QString choices = "select PAPERS || ' ' || INTO_PLANNED from GET_MAY_COMPLETE_AUDIT(:A)";
    for (const char* login : {"NAIR", "LEAD"}) {
        EXPECT_EQ(scalarAs(login, choices, {{"A", ours}}), "0 1") << login;
        EXPECT_THAT(runAs(login, kCompleteAll, completeOurs), HasSubstr("ERRNOPERMISSIONS")) << login;
        EXPECT_EQ(db.rows(paper, ofPaper), QStringList({"0|<null>"})) << login;
    }
    EXPECT_TRUE(scalarAs("WORKER", choices, {{"A", ours}}).isNull()) << "who may not complete it";
    EXPECT_TRUE(scalarAs("READER", choices, {{"A", ours}}).isNull()) << "who only reads its root";
    EXPECT_THAT(errorOf([&] { scalarAs("VIEWER", choices, {{"A", ours}}); }), HasSubstr("no permission for EXECUTE"));
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = 0 where ITEM_ID = :I and AUDIT_ID = :A", ofPaper);
    EXPECT_EQ(scalarAs("LEAD", choices, {{"A", ours}}), "1 1");
    EXPECT_EQ(runAs("LEAD", kCompleteAll, completeOurs), "no error");
    EXPECT_EQ(db.rows(paper, ofPaper), QStringList({"1|" + QString::number(lead)}));
}

} // namespace
} // namespace quenley::test
