#include "rights_sweep_fixture.h"

#include "core/errors/server_exceptions.h"
#include "core/rights/acl_dm.h"
#include "platform/data/errors.h"
#include "support/error_text.h"
#include "support/sample/sample_rows.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

/// What every employee reaches, each group with the reason it is open. An entry is an object's name, or the start of
/// names followed by "*", and the operations it covers; none means all of them.
const QStringList kEveryEmployee{
    // Lookups, the firm's details and its staff, which every window and every printed paper shows.
    "NOM_* select", "VIEW_NOM_* select", "ORGANISATION* select", "VIEW_ORGANISATION* select",
    "VIEW_AUDIT_HEAD_OFFICE select", "EMPLOYEE select", "VIEW_EMPLOYEE select", "VIEW_EMPLOYEE_AUDIT select",
    "VIEW_EMPLOYEE_WITH_POSITION select", "EMPLOYEE_OFFICES select", "HR_POSITIONS select", "VIEW_HR_POSITIONS select",
    "HR_WORKCALENDAR select", "VIEW_HR_WORKCALENDAR select", "HR_PLANNED_LEAVE select", "VIEW_HR_PLANNED_LEAVE select",
    "HR_WORKCALENDAR_* select", "WORKCALENDAR_WORKDAYS_BETWEEN", "CRM_* select", "VIEW_CRM_PRICELISTS select",
    "GET_CRM_PRODUCTS", "GET_CRM_CONTRACTOR_GROUPS", "RISK_CATEGOR* select", "CONTROL_* select", "CIELA_NORM_ID select",
    "VIEW_RISK_CATEGOR* select", "VIEW_CONTROL_COMPONENTS select", "VIEW_CONTROL_PRINCIPLES select",
    "VIEW_CONTROL_FOCUS select", "VIEW_PM_TASK_OBJECTIVES select",
    // The workflow templates, which every window that starts a workflow offers: their groups, modules and departments,
    // their tasks with their options and events. The files of their tasks are for those who work with tasks.
    "PM_WORKFLOW_GROUPS select", "VIEW_PM_WORKFLOW_GROUPS select", "PM_WORKFLOWS select", "VIEW_PM_WORKFLOWS select",
    "PM_WORKFLOW_MODULES select", "VIEW_PM_WORKFLOW_MODULES select", "VIEW_PM_WORKFLOWS_FOR_MODULE select",
    "PM_WORKFLOW_DEPARTMENTS select", "VIEW_PM_WORKFLOW_DEPARTMENTS select", "PM_WORKFLOW_CUSTOM_ACTIONS select",
    "VIEW_PM_WORKFLOW_CUSTOM_ACTIONS select", "PM_WORKFLOW_TASKS select", "VIEW_PM_WORKFLOW_TASKS select",
    "PM_WORKFLOW_TASK_CUSTOM_ACTIONS select", "VIEW_PM_WORKFLOW_TASK_CUST_ACT select", "PM_WORKFLOW_TASK_ORDER select",
    "VIEW_PM_WORKFLOW_TASK_ORDER select", "PM_WORKFLOW_TASK_PRODUCTS select", "VIEW_PM_WORKFLOW_TASK_PROD select",
    "PM_WORKFLOW_TASK_CHARACTIC select", "VIEW_PM_WORKFLOW_TASK_CHARACTC select", "PM_WORKFLOW_TASK_CHR_FLT select",
    "VIEW_PM_WORKFLOW_TASK_CHR_FLT select", "PM_WORKFLOW_TASK_STATUSES select", "VIEW_PM_WORKFLOW_TASK_STATUSES select",
    "PM_WORKFLOW_TASKS_TAG select", "VIEW_PM_WORKFLOW_TASKS_TAG select", "PM_WORKFLOW_EVENTS select",
    "VIEW_PM_WORKFLOW_EVENTS select", "PM_WORKFLOW_TASK_EVENTS select", "VIEW_PM_WORKFLOW_TASK_EVENTS select",
    // The resources that tasks book, and the catalogue of what a workflow's tasks may run and offer, which every task
    // window names.
    "PM_RESOURCE* select", "VIEW_PM_RESOURCES select", "CP_* select", "VIEW_CP_* select",
    // The methodologies' names, namespaces, types of engagement and sectors, which a new engagement is chosen by, the
    // report templates that everybody prints with, the import specifications that everybody imports with, the plans and
    // their assessments with the entities that engagements
    // audit, which the plans' coverage shows to everybody.
    "VIEW_AUDIT_METHODS select", "VIEW_AUDIT_METHOD_* select", "AUDIT_NAMESPACES select", "REPORT_REPORTS select",
    "REPORT_TYPES select", "SMI_TYPES select", "SMI_SPECIFICATIONS select", "RA_* select", "AUDITED_ENTITY_* select",
    "AUDIT_AUDITEES select",
    // The logins' names, which the team lists show; no password is kept in the database.
    "EMPLOYEE_ACCOUNTS select",
    // The user's own record, levels, settings, locks and choice of engagement, and the database's parameters. Of the
    // settings that all users share, only the windows' column captions are open to him (tried on their own).
    "VIEW_CURRENT_EMPLOYEE select", "VIEW_CURRENT_EMPLOYEE_WP select", "VIEW_ACL_USERS select",
    "VIEW_USER_ACCOUNTS select", "VIEW_CORE_PARAMETERS select", "CORE_UPDATE_PROPERTIES_DATA", "CORE_LOCK_OBJECT",
    "UPDATE_WORKING_AUDIT", "GET_USER_ACL_STEP_ITEM", "UPDATE_USER_AD_AUDIT_STEP_STATE",
    // Whether he may change an engagement: whether he is on its team, and whether it is completed. Whether he may move
    // a task's status or take it over, which answers a task that he may not change as one that is not there.
    "GET_IS_AUDIT_EDITABLE", "PM_TASK_MAY_CHANGE",
    // Who holds which lock, which every client reads before an edit, and the program's installer for the logon.
    "CORE_LOCKED_OBJECTS select", "CORE_UPDATES select",
    // Document numbers, the telephone hook (empty here), namespaces by name, and the connection's own scratch table.
    "CORE_COUNTER* select", "CORE_COUNTER_GET_VALUE", "CORE_COUNTER_RELEASE_VALUE", "GET_CURRENT_CALLER_CONTRACTOR",
    "ADD_NAMESPACE", "GTT_ID",
    // The key pairs of a return from offline, which only the transaction that records them sees. Only the transaction
    // that merges a return draws keys or records what it brought.
    "GET_GTT_ID_PAIR_DEF",
    // A new folder has no owner yet: the window of the record that will own it makes it before the record's first
    // save. The key of a paper's folder tells nothing without the files, which only the team sees.
    "VIEW_AD_ATTACHMENT_FOLDERS insert", "GET_FOLDER_ID_STEP_ITEM",
    // A tickmark and its links are written only for an engagement on whose team the user is: a row without one fails.
    "VIEW_USER_AD_TICKMARKS_S insert", "VIEW_USER_AD_TICKMARKS_ITEMS_S insert",
    // The named layouts of the analyses, which every user shares and stores.
    "PIVOTGRID_* select", "PIVOTGRID_ITEMS", "PIVOTGRID_GET_TYPE", "PIVOTGRID_ADD_TYPE",
    // The rows that an import of a trial balance hands to the server, which only the transaction that wrote them sees.
    "GTT_AD_TRIALBALANCE",
    // Each employee's own mail accounts, queue and log of sent messages, and the messaging options that all share.
    // Of an account that is not his own, MESSAGE_ACCOUNT_QUEUED tells him nothing (the messaging tests).
    "ADD_MESSAGE_ACCOUNTS", "ADD_MESSAGE_EMAIL_SENT", "VIEW_USER_MESSAGE_EMAIL_QUEUE insert", "MESSAGE_ACCOUNT_QUEUED",
    "VIEW_MESSAGE_OPTIONS select",
    // The address book, which shows the firm's own addresses to all and the clients' to those who may read clients.
    "VIEW_CONTACTS select",
    // Each employee's own dashboard, which the server files under the caller.
    "CORE_UPDATE_DASHBOARD",
    // The languages that names are kept in, which any window may offer.
    "CORE_LANGUAGES select",
    // Who he is, a new row's key drawn one at a time (GeneratorRights), whether he may send through a mail account, a
    // quote's line priced from the price lists that he reads, and what the windows compute from their own values: a
    // task's status after a resolution, a time to bill rounded.
    "CURRENT_EMPLOYEE_ID", "NEXT_KEY", "USER_MAY_USE_MESSAGE_ACCOUNT", "FDOCS_LINE_SUM", "PM_TASK_STATUS_OF_RESOLUTION",
    "TIMESHEET_ROUNDED_TIME", "TIMESHEET_TIME_SUM", "WEEKDAYS_BEFORE"};

/// What a login that is no employee's meets of the functions, which are open to every login: those that compute from
/// their arguments alone, and whether he may send through an account, which answers 0 to him (below).
const QStringList kEveryLogin{"PM_TASK_STATUS_OF_RESOLUTION", "TIMESHEET_ROUNDED_TIME", "TIMESHEET_TIME_SUM",
                              "WEEKDAYS_BEFORE", "USER_MAY_USE_MESSAGE_ACCOUNT"};

/// What working with tasks gives, whoever's tasks he meets: he reads the templates' files, edits and copies the
/// templates, makes tasks of his own, and is told whether he may write a task's activities or hand the task over,
/// which changes nothing.
const QStringList kTasksRight{"PM_WORKFLOW* insert update delete",
                              "VIEW_PM_WORKFLOW* insert update delete",
                              "PM_WORKFLOW_TASK_FILES select",
                              "VIEW_PM_WORKFLOW_TASK_FILES select",
                              "COPY_PM_WORKFLOW",
                              "VIEW_USER_TASKS* insert",
                              "PM_TASK_CAN_EDIT_ACTIVITY",
                              "PM_TASK_CAN_CHANGE_ASSIGNMENT"};

/// The tasks of an engagement's plan, which every member who may read the plan sees in it.
const QStringList kPlanTasks{"VIEW_PM_TASKS select", "VIEW_USER_ENGAGEMENT_TASKS select",
                             "VIEW_USER_AUDIT_PM_TASKS_S select", "VIEW_USER_AD_AUDIT_SCH_TASK_S select",
                             "VIEW_REP_AUDIT_PLAN select"};

/// What an auditor who may manage engagements and edit their approach reaches of an engagement he is not on.
const QStringList kEngagementManager{
    // Managing engagements is managing all of them: the row, its team, contract, options and folder, new ones,
    // copies, completion and deletion.
    "AUDIT_AUDITS", "VIEW_AUDITS select",
    // The audit register lists them as that list does, with their dates; their time worked stays the team's.
    "VIEW_REP_AUDITS select", "VIEW_REP_AUDIT_PERIODS select", "VIEW_AUDIT_AUDITS select", "AUDIT_AUDITS_OPTIONS",
    "VIEW_AUDIT_AUDITS_OPTS select", "AUDIT_TEAMS", "VIEW_AUDIT_TEAM select", "GET_AUDIT_TEAM", "AUDIT_CONTRACT_*",
    "VIEW_AUDIT_CONTRACT_*", "ADD_AUDIT", "UPDATE_AUDIT", "UPDATE_AUDIT_AUDITS_OPTIONS", "UPDATE_AUDIT_TEAM",
    "UPDATE_AUDIT_TEAMMEMBER", "NEW_ENGAGEMENT_FOLDER", "ORGANISATIONS_COPY", "COPY_AUDIT", "COPY_METHOD",
    "COMPLETE_AUDIT", "DELETE_AUDIT", "GET_MAY_DELETE_AUDIT", "GET_MAY_COMPLETE_AUDIT"};

/// What a member reaches of a section that he is denied.
const QStringList kDeniedMember{
    // A section lists every paper with the member's level and its marks, number, score and whether it has a comment
    // and files, whatever the level, and the engagement's grid shows them all; the windows grey or hide what the level
    // does not let him open. What is written in the paper keeps to those who may read it.
    "VIEW_USER_AUDIT_*", "VIEW_USER_AS_AUDIT_STEPS*", "GET_USER_AUDIT_GRID_ITEMS", "VIEW_USER_CHECKLIST_DETAILS select",
    "VIEW_USER_PROGRAM_DETAILS select",
    // The engagements on whose team he stands, to choose from, with the marks of their sections, which the tree shows,
    // the papers that test a control activity, and a link paper's kind and his level on it, without its address.
    "VIEW_USER_AUDITS select", "VIEW_USER_AD_AUDIT_STEPS select", "VIEW_USER_CA_CONTROLTESTS select",
    "VIEW_USER_AD_CA_CONTROL_TESTS select", "VIEW_USER_LINK_DETAILS select",
    // The references of a checklist's questions belong to the engagement's copy of the methodology, and show the paper
    // that they name as the lists do.
    "VIEW_USER_IT_CHECKLIST_REFS_NC select", "VIEW_USER_CHECKLIST_PAPER_REFS select",
    // The engagement's copy of the methodology is the whole team's to read, through the team's views of its tables.
    // Changing it needs the team row's right to edit the method and full access to the section. The statement lines
    // that a lead schedule covers are a part of it.
    "TM_* select", "VIEW_USER_AS_IT_LS_FSITEMS select",
    // A tickmark is added to any paper of an engagement on whose team the member is.
    "ADD_AD_AUDIT_STEP_ITEMS_TM", "ADD_AD_IT_LEADSCHEDULE_TM",
    // The engagement's list of findings covers the whole engagement for its team.
    "VIEW_ENGAGEMENT_ASCERTAINMENTS select",
    // Messages about a paper go to the team.
    "ADD_AUDIT_STEPITEM_MSG_EMAIL_Q",
    // The marks of the questions and procedures of the whole engagement, for the approach's editors: only those of the
    // papers that he may read, which the sweep cannot tell apart (RightsSweepOnServer.TheMarksOfTheLines...).
    "GET_USER_MARKED_LINES",
    // The sections that hold work signed off for him, for the approach's editor: only those that he has full access
    // to, which tells of a denied section no more than his deletion of the section above it would be told
    // (RightsSweepOnServer.TheSectionsThatHoldSignedWork...).
    "GET_USER_SIGNED_SECTIONS"};

/// What a member reads of the papers that he may read: the team's views of their content and of the engagement's copy
/// of its methodology, and the procedures that return them. The tables stay closed.
const QStringList kReadingMember{"VIEW_* select", "TM_* select", "GET_USER_*",
                                 // A new key for a row of the engagement's copy, for one whose team row lets him edit
                                 // it: it only draws the key and tells whether the copy has it (DrawnKeysOnServer).
                                 "NEXT_FREE_AUDIT_KEY",
                                 // The trial balance's versions, checks and mapping, which the server derives.
                                 "GET_AD_TB_*", "GET_RD_TB_*", "GET_TB_*",
                                 // The statements, which the server computes from the trial balance.
                                 "GET_RD_*"};

/// The trial balance belongs to the whole engagement rather than to a section: a member with full access at its root
/// reads it and changes it, whatever his level on a section or a paper.
const QStringList kWholeTrialBalance{
    "GET_AD_TB_*", "GET_RD_TB_*", "GET_TB_*", "VIEW_AD_TB_* select", "VIEW_USER_TB_ACCESS select", "UPDATE_AD_TB_*",
    "IMPORT_TB_DATA_*", "REPORTDATA_*",
    // The materiality decision belongs to the whole engagement in the same way.
    "ADD_AD_AUDIT_MATERIALITY*", "UPDATE_AD_AUDIT_MATERIALITY*", "DELETE_AD_AUDIT_MATERIALITY*",
    "SET_AD_AUDIT_MATER_IND_PERCENT*", "VIEW_AUDIT_MATERIALITY select", "VIEW_USER_AD_AUDIT_MATER_INDIC select",
    // So do the client's ledgers and their samples.
    "UPDATE_AD_SAMPLES", "DELETE_AD_SAMPLES", "UPDATE_SAMPLE_RECORD",
    // So do the statements computed from the trial balance.
    "GET_RD_*", "CALC_RD_*", "COPY_RD_*", "UPDATE_RD_*", "VIEW_RD_TB_* select", "VIEW_USER_RD_*",
    // So does the risk register, with the links of its risks.
    "ADD_AUDIT_RISK_REGISTER", "UPDATE_AUDIT_RISK_REGISTER", "DELETE_AUDIT_RISK_REGISTER", "UPDATE_AD_RISK_*",
    "ADD_AD_RISK_SUBSTANTIVEPROC", "DELETE_AD_CA_RISK_SUBSTANTPROC",
    // So do the control activities that the team identified, and their links.
    "ADD_AUDIT_CONTROL_ACTION", "UPDATE_AUDIT_CONTROL_ACTION", "DELETE_AUDIT_CONTROL_ACTION", "UPDATE_AD_CA_*",
    "ADD_AD_RISK_CONTROL_ACTIONS", "UPDATE_AD_RISK_CONTROL_ACTIONS", "DELETE_AD_RISK_CONTROL_ACTIONS",
    // And their assessment and the papers that test them, which a member links only when he may read them.
    "UPDATE_AUDIT_CA_ASSESSMENT", "ADD_AD_CA_CONTROL_TESTS", "DELETE_AD_CA_CONTROL_TESTS",
    // The same through the views of a return from offline: a test names its paper and writes nothing in it.
    "VIEW_USER_AD_CA_SP_S",
    // So does the analysis of the statements' lines.
    "UPDATE_AD_ACCOUNTITEMS_MAT", "UPDATE_AD_INCOMESTATEMENT_MAT", "VIEW_USER_AD_SFP_MATERIALITY select",
    "VIEW_USER_AD_IS_MATERIALITY select"};

/// What "Work on engagements" at write level does with a whole engagement on whose team the employee stands with full
/// access at its root, whatever his level on its papers: he completes and deletes it, and asks what of that the server
/// would let him do. A member who may only read the root does neither.
const QStringList kTeamEngagementCommands{"COMPLETE_AUDIT", "DELETE_AUDIT", "GET_MAY_COMPLETE_AUDIT",
                                          "GET_MAY_DELETE_AUDIT"};

/// And copies it, with its notes and answers, where he may read every paper.
const QStringList kCopyOfAReadableEngagement{"COPY_AUDIT"};

/// What "Work on engagements" lists of the engagements that the employee is not on: their rows and teams, which the
/// list of all engagements and the audit register show, and a completion chooses its planned engagement from.
const QStringList kEngagementLists{"VIEW_AUDITS select", "VIEW_AUDIT_TEAM select", "VIEW_REP_AUDITS select",
                                   "VIEW_REP_AUDIT_PERIODS select"};

TEST_F(RightsSweepOnServer, ALoginThatIsNoEmployeesReachesNothing)
{
    const SweepResult result = sweepAs("NOBODY", arguments());
    const QStringList open = unexpected(result, kEveryLogin);
    EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
}

/// A function is open to every login, one that is no employee's too: those that read what is stored tell him nothing
/// of it. An employee without permissions prices a quote's line from the price lists, which he reads, and is told that
/// he may send through the public mail account.
TEST_F(RightsSweepOnServer, TheFunctionsOpenToEveryLoginTellALoginOfNoEmployeeNothingStored)
{
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (9001, 'Audit', 1)");
    db.execute("insert into CRM_PRICELIST_VERSIONS (VERSION_ID, PRICELIST_ID, VERSION_NAME, VERSION_VALID_FROM) "
               "values (9001, 0, 'Now', '2020-01-01')");
    db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE) values (9001, 9001, 14500)");
    const Value account =
        insertRow(db, "MESSAGE_ACCOUNTS",
                  {{"ACCOUNT_NAME", "Firm"}, {"ACCOUNT_IS_PUBLIC", 1}, {"EMPLOYEE_ID", partner}}, "ACCOUNT_ID");
    const QString price = "select FDOCS_LINE_SUM(0, current_date, 9001, 1) from RDB$DATABASE";
    const QString mayUse = "select USER_MAY_USE_MESSAGE_ACCOUNT(:A) from RDB$DATABASE";
    EXPECT_EQ(scalarAs("NEWCOMER", price), "14500.00");
    EXPECT_EQ(scalarAs("NEWCOMER", mayUse, {{"A", account}}), "1");
    EXPECT_THAT(runAs("NOBODY", price), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(scalarAs("NOBODY", mayUse, {{"A", account}}), "0");
}

TEST_F(RightsSweepOnServer, ANewcomerWithoutPermissionsReachesOnlyWhatEveryEmployeeMay)
{
    const SweepResult result = sweepAs("NEWCOMER", arguments());
    const QStringList open = unexpected(result, kEveryEmployee);
    EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
}

// Beside the engagement's own files, which go with its row (below).
TEST_F(RightsSweepOnServer, AnAuditorOffTheTeamReachesNothingOfTheEngagement)
{
    SweepTarget target = arguments();
    std::vector<qint64> folders = engagementFolders;
    std::erase(folders,
               db.scalar("select FOLDER_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}}).toInt64());
    target.rows = {{"AUDIT_ID", {engagement}}, {"FOLDER_ID", folders}};
    target.onlyListed = true;
    const SweepResult result = sweepAs("OUTSIDER", target);
    const QStringList open = unexpected(result, kEveryEmployee + kEngagementManager);
    EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
}

// The team check that the reading and planning procedures run first: the team alone, whatever the member's access
// and whether the engagement is completed.
TEST_F(RightsSweepOnServer, TheTeamCheckRefusesOnlyWhoIsNotOnTheEngagementsTeam)
{
    const QString check = "execute procedure CHECK_IS_TEAM_MEMBER_OF(:A)";
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    for (const QString login : {"NAIR", "READER", "DENIED", "MEMBER"})
        EXPECT_EQ(runAs(login, check, {{"A", engagement}}), "no error") << login.toStdString();
    for (const QString login : {"OUTSIDER", "NEWCOMER"})
        EXPECT_THAT(runAs(login, check, {{"A", engagement}}), HasSubstr("ERRNOTATEAMMEMBER")) << login.toStdString();
    EXPECT_THAT(runAs("NAIR", check, {{"A", other}}), HasSubstr("ERRNOTATEAMMEMBER"));
    EXPECT_THAT(runAs("NAIR", "execute procedure CHECK_IS_AUDIT_EDITABLE(:A)", {{"A", engagement}}),
                HasSubstr("ERRAUDITISCOMPLETED"));
}

// The same answer without the refusal, for whoever asks of himself: the team and the engagement's completion alone.
TEST_F(RightsSweepOnServer, TheEditableAnswerIsTheEditabilityCheckWithoutItsRefusal)
{
    const QString editable = "select IS_EDITABLE from GET_IS_AUDIT_EDITABLE(:A)";
    const auto answers = [&](qint64 audit) {
        QStringList each;
        for (const QString login : {"NAIR", "READER", "DENIED", "MEMBER", "OUTSIDER", "NEWCOMER"})
            each << login + " " + scalarAs(login, editable, {{"A", audit}});
        return each;
    };
    EXPECT_EQ(answers(engagement), QStringList({"NAIR true", "READER true", "DENIED true", "MEMBER true",
                                                "OUTSIDER false", "NEWCOMER false"}));
    EXPECT_EQ(scalarAs("NAIR", editable, {{"A", other}}), "false");
    EXPECT_THAT(runAs("NOBODY", "execute procedure GET_IS_AUDIT_EDITABLE(:A)", {{"A", engagement}}),
                HasSubstr("no permission"));
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_EQ(answers(engagement), QStringList({"NAIR false", "READER false", "DENIED false", "MEMBER false",
                                                "OUTSIDER false", "NEWCOMER false"}));
}

// Whoever manages engagements edits one he is not on, and in its dialog its own files: he reads and adds them while
// it is open. Working on engagements gives nothing of one's own files off the team.
TEST_F(RightsSweepOnServer, TheEngagementsOwnFilesGoWithItsRowToWhoeverManagesEngagements)
{
    const auto folderOf = [&](qint64 audit) {
        return Params{{"F", db.scalar("select FOLDER_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", audit}})}};
    };
    const QString files = "select count(*) from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F";
    const QString add =
        "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'x.txt', 'x')";
    const QString stored = "select count(*) from AD_ATTACHMENT_FILES where FOLDER_ID = :F";
    const QString before = db.scalar(stored, folderOf(engagement)).toString();
    ASSERT_NE(before, "0");
    EXPECT_EQ(scalarAs("OUTSIDER", files, folderOf(engagement)), before);
    EXPECT_EQ(runAs("OUTSIDER", add, folderOf(engagement)), "no error");
    EXPECT_EQ(db.scalar(stored, folderOf(engagement)).toInt(), before.toInt() + 1);

    EXPECT_EQ(scalarAs("NAIR", files, folderOf(other)), "0");
    EXPECT_THAT(runAs("NAIR", add, folderOf(other)), HasSubstr("ERRNOTATEAMMEMBER"));

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", other}});
    EXPECT_THAT(runAs("OUTSIDER", add, folderOf(other)), HasSubstr("ERRAUDITISCOMPLETED"));
}

TEST_F(RightsSweepOnServer, AMemberDeniedASectionReachesNothingInIt)
{
    SweepTarget target = elements(engagement, deniedPapers, deniedSections);
    target.arguments = arguments().arguments;
    // The procedures that list a paper's lines are asked for a checklist of the section he is denied.
    target.arguments["STEPITEM_ID"] = paper(engagement, "A1");
    const SweepResult result = sweepAs("MEMBER", target);
    const QStringList open =
        unexpected(result, kEveryEmployee + kEngagementManager + kDeniedMember + kWholeTrialBalance);
    EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
}

/// What is written in a paper of the engagement's copy of its methodology, its questions, procedures, their objectives
/// and the details of each kind of paper, is read only by a member who may read the paper.
const QStringList kPaperContentClosed{"!TM_IT_CHECKLIST_* select",     "!TM_IT_CHKLIST_CONCLUSIONS select",
                                      "!TM_IT_PROGRAM_DETAILS select", "!TM_IT_PROGRAM_ITEM* select",
                                      "!TM_IT_PROGRAM_TARGETS select", "!TM_IT_QUESTIONNAIRE_* select",
                                      "!TM_IT_LEADSCHEDULE_* select",  "!TM_IT_FILE_* select",
                                      "!TM_IT_LINK_* select",          "!TM_IT_DOCUMENT_* select",
                                      "!TM_IT_SPREADSHEET_* select",   "!TM_IT_HTML_* select"};

/// So are the references of its questions and procedures. A sweep that points at the papers that a reference names,
/// rather than at the paper of its line, meets those of a member's own lines too.
const QStringList kLineReferencesClosed{"!TM_IT_CHKLIST_REF_ITEMS select", "!TM_IT_PROGRAM_REF_ITEMS select"};

/// The parts of the engagement's approach that belong to the whole engagement rather than to a section: its types of
/// engagement and sectors, its parameters, the statement lines with their activation rules, the trial balance's groups
/// and the tasks of its plan. A new section stands alone until it is linked to its parent, where its place is checked.
const QStringList kWholeApproach{"NEXT_FREE_AUDIT_KEY",
                                 "ADD_AS_AUDIT_METHOD_*",
                                 "UPDATE_AS_AUDIT_METHOD_*",
                                 "ADD_AS_AUDIT_SCHEDULE_TASK*",
                                 "UPDATE_AS_AUDIT_SCHEDULE_TASK*",
                                 "TM_AUDIT_PARAMETERS insert",
                                 "TM_AUDIT_ACCOUNT_* insert",
                                 "TM_AUDIT_ACTIVATOR_* insert",
                                 "UPDATE_AS_AUDIT_TB_REPORTS",
                                 "VIEW_USER_AS_AUDIT_TB_REP_S insert",
                                 "ADD_AS_STEP",
                                 "TM_AUDIT_STEPS insert"};

/// The same member once his team row lets him edit the engagement's approach: that right is for the sections and
/// papers where he has full access, and the section that he is denied keeps its questions, procedures and their
/// references as they are.
TEST_F(RightsSweepOnServer, AMemberWhoMayEditTheMethodChangesNothingOfASectionHeIsDenied)
{
    letEditTheApproach({"MEMBER"});
    SweepTarget target = elements(engagement, deniedPapers, deniedSections);
    target.arguments = arguments().arguments;
    // The procedures that list a paper's lines are asked for a checklist of the section he is denied.
    target.arguments["STEPITEM_ID"] = paper(engagement, "A1");
    const SweepResult result = sweepAs("MEMBER", target);
    // The references of the questions and procedures of the papers that he may change go by those papers, also when
    // they name one of the section he is denied.
    const QStringList ownLinesReferences{"TM_IT_CHKLIST_REF_ITEMS select update delete",
                                         "TM_IT_PROGRAM_REF_ITEMS select update delete"};
    const QStringList open =
        unexpected(result, kEveryEmployee + kEngagementManager + kDeniedMember + kWholeTrialBalance + kWholeApproach +
                               kPaperContentClosed + ownLinesReferences);
    EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
}

/// NAIR holds nothing but "Work on engagements", and is not on the team of Brightwater Foods.
TEST_F(RightsSweepOnServer, AnAuditorWhoOnlyWorksOnEngagementsReachesNothingOfOneSheIsNotOn)
{
    const SweepResult result = sweepAs("NAIR", wholeEngagement(other));
    const QStringList open = unexpected(result, kEveryEmployee + kEngagementLists);
    EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
}

/// Every section and paper of the engagement, with its questions, procedures and files, under a member who may read
/// them and one who is denied them all.
TEST_F(RightsSweepOnServer, AMemberWhoMayReadChangesNothingAndADeniedOneReadsNothing)
{
    const SweepTarget target = elements(engagement, papersOf(engagement), sectionsOf(engagement));
    for (const auto& [login, allowed] : {std::pair{"READER", kEveryEmployee + kEngagementLists + kDeniedMember +
                                                                 kReadingMember + kCopyOfAReadableEngagement},
                                         std::pair{"DENIED", kEveryEmployee + kEngagementLists + kDeniedMember +
                                                                 kPaperContentClosed + kLineReferencesClosed}}) {
        SCOPED_TRACE(login);
        const SweepResult result = sweepAs(login, target);
        const QStringList open = unexpected(result, allowed);
        EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
    }
}

/// What a member denied the engagement's root still meets of the whole engagement, beyond its sections and papers.
const QStringList kDeniedEngagement{
    // The team's levels on the sections and papers, which the team list shows, his own team rows, and whether he may
    // open the trial balance.
    "VIEW_ACL_STEPS select", "VIEW_ACL_STEP_ITEMS select", "VIEW_CURRENT_EMPLOYEE_TEAMS select",
    "VIEW_USER_TB_ACCESS select",
    // The engagement's copy of the methodology's lists, which is the whole team's to read as TM_* is.
    "VIEW_AS_AUDIT_* select", "VIEW_USER_AS_AUDIT_* select", "VIEW_AUDIT_CONTROL_ACTION_AS_W select"};

/// Of that copy, the chart of accounts holds the client's accounts, which the trial balance imports: it is read as the
/// trial balance is, from read access to the root up.
const QStringList kChartOfAccounts{"!TM_AUDIT_ACCOUNTCHART select", "!VIEW_AS_AUDIT_ACCOUNTCHART select"};

/// Every row of the engagement in every area, whatever its columns: its trial balance, statements, materiality,
/// ledgers and samples, risk register and control activities, misstatements, findings, plan, time and the files of
/// the engagement and of its records. The member who may read changes none of it, and the denied one reads none of it.
/// Their team rows' right to edit the engagement's approach changes nothing of that: the right reaches only what their
/// access does, and the parts of the approach that belong to the whole engagement need full access at its root.
TEST_F(RightsSweepOnServer, AMemberWhoMayReadChangesNothingOfTheEngagementAndADeniedOneReadsNothing)
{
    const SweepTarget target = wholeEngagement(engagement);
    for (const int editMethod : {0, 1}) {
        db.execute("update AUDIT_TEAMS set EDIT_METHOD = :M where AUDIT_ID = :A and EMPLOYEE_ID in (:R, :D)",
                   {{"M", editMethod}, {"A", engagement}, {"R", reader}, {"D", deniedMember}});
        for (const auto& [login, allowed] :
             {std::pair{"READER", kEveryEmployee + kEngagementLists + kDeniedMember + kReadingMember +
                                      kCopyOfAReadableEngagement + kDeniedEngagement},
              std::pair{"DENIED", kEveryEmployee + kEngagementLists + kDeniedMember + kDeniedEngagement +
                                      kChartOfAccounts + kPaperContentClosed + kLineReferencesClosed}}) {
            SCOPED_TRACE(QString("%1, edit method %2").arg(login).arg(editMethod).toStdString());
            const SweepResult result = sweepAs(login, target);
            const QStringList open = unexpected(result, allowed);
            EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
        }
    }
}

/// NAIR has full access to the whole engagement, but A1 and its questions are checked, A2 was completed by the
/// administrator, B21 and its procedures by OKAFOR, and section B.2 too: she reads them and changes nothing of them.
TEST_F(RightsSweepOnServer, AMemberWithFullAccessChangesNothingThatAnotherCompletedOrThatIsChecked)
{
    const SweepTarget target = elements(
        engagement,
        {paper(engagement, "A1").toInt64(), paper(engagement, "A2").toInt64(), paper(engagement, "B21").toInt64()},
        {section(engagement, "B.2").toInt64()});
    // The sweep's update writes a row back as it is. The working views take that, as it changes nothing; the cases of
    // the attacks try what changes.
    const QStringList rewrittenAsItIs{"VIEW_USER_AD_AUDIT_STEPS update", "VIEW_USER_AD_AUDIT_STEP_ITEMS update",
                                      "VIEW_USER_AD_IT_CHECKLIST_ITEMS update", "VIEW_USER_AD_IT_PROGRAM_ITEMS update"};
    const SweepResult result = sweepAs("NAIR", target);
    const QStringList open = unexpected(result, kEveryEmployee + kEngagementLists + kDeniedMember + kReadingMember +
                                                    kTeamEngagementCommands + kCopyOfAReadableEngagement +
                                                    rewrittenAsItIs + kWholeTrialBalance);
    EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
}

/// What a member still writes once his engagement is completed: his own mail accounts, log of sent mail, dashboard,
/// choice of engagement and of its tree's open branches, a folder that no record owns yet, a message about a paper to
/// the team, a copy of the engagement, and the scratch rows in which the server computes the statements.
const QStringList kChangedOnACompletedEngagement{"ADD_MESSAGE_ACCOUNTS",
                                                 "ADD_MESSAGE_EMAIL_SENT",
                                                 "CORE_UPDATE_DASHBOARD",
                                                 "UPDATE_WORKING_AUDIT",
                                                 "UPDATE_USER_AD_AUDIT_STEP_STATE",
                                                 "VIEW_AD_ATTACHMENT_FOLDERS insert",
                                                 "ADD_AUDIT_STEPITEM_MSG_EMAIL_Q",
                                                 "COPY_AUDIT",
                                                 "GET_RD_*"};

/// Once the engagement is completed, its members read it and change nothing of it: NAIR, with full access to it all,
/// and OKAFOR, its manager, each holding nothing but "Work on engagements", over every row of the engagement in every
/// area and over every section and paper with their questions, procedures and files. The manager may unlock it, which
/// is what his role on it is for.
TEST_F(RightsSweepOnServer, NoMemberChangesAnythingOfACompletedEngagement)
{
    TVelACLDM(db.admin())
        .SaveLevels(staff.manager, {{"Contractors", aclNone},
                                    {"AuditMethods", aclNone},
                                    {"Methods", aclNone},
                                    {"HR", aclNone},
                                    {"ReportTemplates", aclNone},
                                    {"Nomenclatures", aclNone}});
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    const SweepTarget targets[] = {wholeEngagement(engagement),
                                   elements(engagement, papersOf(engagement), sectionsOf(engagement))};
    const QStringList allowed = kEveryEmployee + kEngagementLists + kDeniedMember + kReadingMember +
                                kCopyOfAReadableEngagement + kDeniedEngagement + kWholeTrialBalance;
    for (const auto& [login, role] : {std::pair{"NAIR", QStringList()}, {"OKAFOR", QStringList{"UNCOMPLETE_AUDIT"}}})
        for (const SweepTarget& target : targets) {
            SCOPED_TRACE(login);
            const SweepResult result = sweepAs(login, target);
            const QStringList open = unexpected(result, allowed + role);
            EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
            // Of what those lists open, such as the trial balance's own procedures, nothing wrote but the member's own
            // records and the scratch rows of the statements that the server computes.
            SweepResult changed;
            for (const auto& [key, attempt] : result)
                if (attempt.outcome == "changed")
                    changed[key] = attempt;
            const QStringList written = unexpected(changed, kChangedOnACompletedEngagement + role);
            EXPECT_THAT(written, IsEmpty()) << describe(result, written).toStdString();
        }
}

TEST_F(RightsSweepOnServer, TheEngagementsOwnFilesAreItsTeamsAndStayOnceItIsCompleted)
{
    const Params folder{
        {"F", db.scalar("select FOLDER_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}})}};
    const QString count = "select count(*) from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F";
    EXPECT_EQ(scalarAs("NEWCOMER", count, folder), "0");
    EXPECT_EQ(scalarAs("MEMBER", count, folder), "1");
    const QString add = "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME) values (:F, 'minutes.txt')";
    EXPECT_THAT(runAs("NEWCOMER", add, folder), HasSubstr("ERRNOTATEAMMEMBER"));
    EXPECT_EQ(runAs("MEMBER", add, folder), "no error");

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(runAs("MEMBER", add, folder), HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_THAT(runAs("MEMBER", "delete from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F", folder),
                HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FILES where FOLDER_ID = :F", folder).toInt(), 2);
}

TEST_F(RightsSweepOnServer, APapersFilesAndTextsAreForTheMembersWhoMayReadIt)
{
    const Params letterFolder{
        {"F", db.scalar("select FOLDER_ID from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                        {{"I", letter}, {"A", engagement}})}};
    EXPECT_EQ(scalarAs("MEMBER", "select count(*) from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F", letterFolder),
              "0");
    EXPECT_EQ(scalarAs("MEMBER", "select count(*) from VIEW_AD_ATTACHMENT_FOLDERS where FOLDER_ID = :F", letterFolder),
              "0");

    const Params denied{{"I", letter}, {"A", engagement}};
    const QString note = "select count(*) from VIEW_DOC_NOTES where ITEM_ID = :I and AUDIT_ID = :A";
    EXPECT_EQ(scalarAs("MEMBER", note, denied), "0");
    EXPECT_EQ(scalarAs("OUTSIDER", note, denied), "0");
    EXPECT_THAT(errorOf([&] { scalarAs("OUTSIDER", "select count(*) from AD_DOCUMENT_NOTES", {}); }),
                HasSubstr("no permission"));
    EXPECT_EQ(runAs("MEMBER", "update VIEW_DOC_NOTES set DOCUMENT_NOTE = 'Lost' where ITEM_ID = :I and AUDIT_ID = :A",
                    denied),
              "no error");
    EXPECT_THAT(
        runAs("MEMBER",
              "insert into VIEW_DOC_CONCLUSIONS (ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION) values (:I, :A, 'Fine')",
              denied),
        HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(db.rows("select DOCUMENT_NOTE from AD_DOCUMENT_NOTES where ITEM_ID = :I and AUDIT_ID = :A", denied),
              QStringList{"Signed copy"});
    EXPECT_TRUE(db.rows("select 1 from AD_DOCUMENT_CONCLUSIONS where AUDIT_ID = :A", denied).isEmpty());

    // In a section where he has full access, the same member writes and reads a paper that nobody has signed.
    const Params open{
        {"I", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B22'",
                        {{"A", engagement}})},
        {"A", engagement}};
    EXPECT_EQ(runAs("MEMBER",
                    "update or insert into VIEW_DOC_CONCLUSIONS (ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION) "
                    "values (:I, :A, 'Fine') matching (ITEM_ID, AUDIT_ID)",
                    open),
              "no error");
    EXPECT_EQ(scalarAs("MEMBER",
                       "select DOCUMENT_CONCLUSION from VIEW_DOC_CONCLUSIONS where ITEM_ID = :I and "
                       "AUDIT_ID = :A",
                       open),
              "Fine");
}

/// The engagement's copy of its methodology changes only for a member whose team row allows editing the method, or for
/// its team leader who may edit approaches, and its sections and papers only where he has full access. The member is
/// told so in the product's words.
TEST_F(RightsSweepOnServer, OnlyAMemberWhoMayEditTheMethodChangesTheEngagementsCopyOfIt)
{
    TServerMessages::RegisterCoreExceptions();
    const auto shownAs = [&](const QString& sql, const Params& params) -> std::string {
        try {
            Connection connection(db.options("MEMBER"));
            connection.defaultTransaction().execute(SqlText::dynamic(sql), params);
            connection.defaultTransaction().commit();
        } catch (const DatabaseError& error) {
            return TServerMessages::GetTranslatedMessage(error).toStdString();
        }
        return "no error";
    };
    const auto idOf = [&](const char* sql, const char* code) {
        return db.scalar(sql, {{"A", engagement}, {"CODE", code}});
    };
    const char* const sectionOf = "select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = :CODE";
    const char* const paperOf = "select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :CODE";
    const struct
    {
        const char* what;
        QString sql;
        Params open, denied;
    } writes[] = {
        {"a new section",
         "execute procedure ADD_AS_STEP(:A, NEXT_KEY('GEN_AUDIT_STEPS_ID', 1), 'X', 'Payables', -1, :S, 1, 1, null)",
         {{"A", engagement}, {"S", idOf(sectionOf, "B")}},
         {{"A", engagement}, {"S", idOf(sectionOf, "A")}}},
        {"a paper's name",
         "update TM_AUDIT_STEP_ITEMS set ITEM_NAME = 'Renamed' where ITEM_ID = :I and AUDIT_ID = :A",
         {{"A", engagement}, {"I", idOf(paperOf, "B11")}},
         {{"A", engagement}, {"I", idOf(paperOf, "A2")}}},
        {"a paper's place",
         "update TM_AUDIT_STEP_ITEMS set STEP_ID = :S where ITEM_ID = :I and AUDIT_ID = :A",
         {{"A", engagement}, {"I", idOf(paperOf, "B12")}, {"S", idOf(sectionOf, "C")}},
         {{"A", engagement}, {"I", idOf(paperOf, "B21")}, {"S", idOf(sectionOf, "A")}}},
        {"a section moved",
         "execute procedure UPDATE_AS_STEP_PARENT(:A, :S, :P)",
         {{"A", engagement}, {"S", idOf(sectionOf, "B.2")}, {"P", idOf(sectionOf, "C")}},
         {{"A", engagement}, {"S", idOf(sectionOf, "B.1")}, {"P", idOf(sectionOf, "A")}}},
    };
    const Params hide{{"A", engagement}, {"I", idOf(paperOf, "C1")}};
    const QString hidePaper = "update TM_AUDIT_STEP_ITEMS set ITEM_VISIBLE = 0 where ITEM_ID = :I and AUDIT_ID = :A";
    const char* const refused = "You don't have permission.";

    for (const auto& write : writes) {
        SCOPED_TRACE(write.what);
        EXPECT_EQ(shownAs(write.sql, write.open), refused);
    }
    EXPECT_EQ(shownAs(hidePaper, hide), refused);

    // A file paper's document is the member's work on the paper, which his full access lets him store while nobody has
    // signed it.
    const Params filePaper{{"A", engagement}, {"I", idOf(paperOf, "B22")}};
    db.execute("insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME) values (:I, :A, 'cash.xlsx')", filePaper);
    EXPECT_EQ(shownAs("update VIEW_USER_FILE_DETAILS set FILE_DATA = 'counted' where ITEM_ID = :I and AUDIT_ID = :A",
                      filePaper),
              "no error");
    EXPECT_EQ(
        shownAs("update TM_IT_FILE_DETAILS set FILE_NAME = 'cash.pdf' where ITEM_ID = :I and AUDIT_ID = :A", filePaper),
        refused);

    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = (select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS "
               "where EMPLOYEE_ACCOUNT = 'MEMBER') where AUDIT_ID = :A",
               {{"A", engagement}});
    EXPECT_EQ(shownAs(hidePaper, hide), "no error");
    EXPECT_EQ(shownAs(writes[1].sql, writes[1].open), "no error");
    EXPECT_EQ(shownAs(writes[1].sql, writes[1].denied), refused);

    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
               {{"A", engagement}, {"E", db.scalar("select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT")}});
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A and EMPLOYEE_ID = (select EMPLOYEE_ID "
               "from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'MEMBER')",
               {{"A", engagement}});
    for (const auto& write : writes) {
        SCOPED_TRACE(write.what);
        EXPECT_EQ(shownAs(write.sql, write.denied), refused);
        EXPECT_EQ(shownAs(write.sql, write.open), "no error");
    }
    EXPECT_EQ(
        db.rows("select STEP_NAME from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'X'", {{"A", engagement}}),
        QStringList{"Payables"});
    EXPECT_EQ(db.rows("select ITEM_NAME from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF in ('A2', 'B11') "
                      "order by ITEM_SHIF",
                      {{"A", engagement}}),
              (QStringList{"Engagement letter", "Renamed"}));
}

/// The grid posts a paper's code, name and description with its document number. Unchanged, they are no change to the
/// method: a member who may edit the method but has full access only to the paper, not to its section, stores the
/// number, and still may not rename the paper.
TEST_F(RightsSweepOnServer, AGridRowPostedUnchangedStoresTheDocumentNumberOfAPaperWithFullAccess)
{
    const Value member = db.scalar("select E.EMPLOYEE_ID from EMPLOYEE_ACCOUNTS E where E.EMPLOYEE_ACCOUNT = 'MEMBER'");
    const Params paper{
        {"A", engagement},
        {"I", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B12'",
                        {{"A", engagement}})}};
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A and EMPLOYEE_ID = :E",
               {{"A", engagement}, {"E", member}});
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 2, 1, 1)",
               {{"S", db.scalar("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'B'",
                                {{"A", engagement}})},
                {"A", engagement},
                {"E", member}});
    db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, 3, 1)",
               {{"I", paper["I"]}, {"A", engagement}, {"E", member}});

    const QString post = "execute procedure UPDATE_AS_AUDIT_GRID_ITEMS(:A, :I, 1, "
                         "(select ITEM_SHIF from TM_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A), %1, "
                         "(select ITEM_DESC from TM_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A), 'WP-7')";
    EXPECT_EQ(runAs("MEMBER",
                    post.arg("(select ITEM_NAME from TM_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A)"),
                    paper),
              "no error");
    EXPECT_THAT(runAs("MEMBER", post.arg("'Renamed'"), paper), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(db.rows("select DOCUMENT_NUMBER from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A", paper),
              QStringList{"WP-7"});
    EXPECT_EQ(db.rows("select ITEM_NAME from AS_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A", paper),
              QStringList{"Cash lead schedule"});
}

/// Copying and deleting an engagement set the transaction's context for its triggers, which a login can set as well;
/// the rules still hold for him.
TEST_F(RightsSweepOnServer, NoLoginPassesTheRulesByClaimingToCopyOrDeleteTheEngagement)
{
    const Params paper{
        {"A", engagement},
        {"I", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B11'",
                        {{"A", engagement}})}};
    for (const QString& claim : {QString("'DeletingAudit', 'Y'"), QString("'NEW_AUDIT_%1', '1'").arg(engagement)}) {
        SCOPED_TRACE(claim.toStdString());
        EXPECT_THAT(
            runAs("MEMBER",
                  "execute block (A bigint = :A, I bigint = :I) as begin "
                  "rdb$set_context('USER_TRANSACTION', " +
                      claim +
                      "); "
                      "update TM_AUDIT_STEP_ITEMS set ITEM_NAME = 'Forged' where ITEM_ID = :I and AUDIT_ID = :A; "
                      "end",
                  paper),
            HasSubstr("ERRNOPERMISSIONS"));
    }
    EXPECT_EQ(db.rows("select ITEM_NAME from AS_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A", paper),
              QStringList{"Cash audit program"});
}

/// Managing engagements reaches those that the manager is not on: a copy and the engagement that follows a completed
/// one get the whole copy of the methodology, which goes with an engagement that he deletes.
TEST_F(RightsSweepOnServer, AManagerOffTheTeamCopiesCompletesAndDeletesTheWholeEngagement)
{
    const auto runAsManager = [&](const QString& sql, const Value& audit) {
        Connection connection(db.options("OUTSIDER"));
        const Value result = connection.defaultTransaction().scalar(SqlText::dynamic(sql), {{"A", audit}});
        connection.defaultTransaction().commit();
        return result;
    };
    const auto outline = [&](const Value& audit) {
        return db.rows("select STEP_SHIF from AS_AUDIT_STEPS where AUDIT_ID = :A union all "
                       "select ITEM_SHIF from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A order by 1",
                       {{"A", audit}});
    };
    const QStringList whole = outline(engagement);
    ASSERT_EQ(whole.size(), 17);

    const Value copy = runAsManager("execute procedure COPY_AUDIT(:A)", engagement);
    EXPECT_EQ(outline(copy), whole);
    // Only those who run the engagement lock it; the manager makes the following one.
    const Value following = runAsManager("execute procedure COMPLETE_AUDIT(:A, 0, 0, 1)", engagement);
    EXPECT_EQ(outline(following), whole);
    runAsManager("execute procedure DELETE_AUDIT(:A)", copy);
    EXPECT_THAT(outline(copy), IsEmpty());
}

/// The windows read a paper's work, answers, workbook and printed report through views that list the papers with the
/// member's level; at "no access" they give nothing of the paper but its place in the tree, and its content comes back
/// as soon as he may read it.
TEST_F(RightsSweepOnServer, APaperWithoutAccessGivesItsMemberNoContent)
{
    const auto paper = [&](const char* code) {
        return db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :CODE",
                         {{"A", engagement}, {"CODE", code}});
    };
    const Value member = db.scalar("select E.EMPLOYEE_ID from EMPLOYEE_ACCOUNTS E where E.EMPLOYEE_ACCOUNT = 'MEMBER'");
    db.execute("insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR) values (:I, :A, 'Undisclosed lease')",
               {{"I", letter}, {"A", engagement}});
    for (const auto& [details, code] :
         {std::pair{"AS_IT_SPREADSHEET_DETAILS", "B22"}, std::pair{"AS_IT_QUESTIONNAIRE_DETAILS", "A11"}})
        db.execute(QString("update or insert into %1 (ITEM_ID, AUDIT_ID) values (:I, :A) matching (ITEM_ID, AUDIT_ID)")
                       .arg(details),
                   {{"I", paper(code)}, {"A", engagement}});
    db.execute("update or insert into AD_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID, SPREADSHEET_DATA) "
               "values (:I, :A, 'ageing') matching (ITEM_ID, AUDIT_ID)",
               {{"I", paper("B22")}, {"A", engagement}});
    db.execute("update or insert into AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS) "
               "values (:I, :A, 'Yes') matching (ITEM_ID, AUDIT_ID)",
               {{"I", paper("A11")}, {"A", engagement}});
    db.execute("insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME, FILE_DATA) "
               "values (:I, :A, 'letter.pdf', 'signed')",
               {{"I", letter}, {"A", engagement}});

    const struct
    {
        const char* code;
        const char* content;
    } reads[] = {
        {"A2", "select COMMENT from VIEW_USER_AD_AUDIT_STEP_ITEMS"},
        {"A2", "select COMMENT from VIEW_REP_AUDIT_DOCUMENTS"},
        {"A2", "select INFOERROR from VIEW_REP_ALL_INFOERRORS"},
        {"A2", "select ASCERTAINMENT from VIEW_REP_AUDIT_FINDINGS"},
        {"A1", "select COMMENT from VIEW_REP_CHECKLIST_DETAILS"},
        {"A11", "select QUESTIONNAIRE_ANSWERS from VIEW_USER_QUESTIONNAIRE_DETAILS"},
        {"B22", "select SPREADSHEET_DATA from VIEW_USER_SPREADSHEET_DETAILS"},
        {"A2", "select FILE_DATA from VIEW_USER_FILE_DETAILS"},
        {"A2", "select FILE_DATA from TM_IT_FILE_DETAILS"},
    };
    const auto setLevel = [&](const char* code, int level) {
        db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, :L, 0)",
                   {{"I", paper(code)}, {"A", engagement}, {"E", member}, {"L", level}});
    };
    const auto contentOf = [&](const char* code, const char* sql) {
        Connection connection(db.options("MEMBER"));
        QStringList values;
        Query query = connection.defaultTransaction().query(SqlText::dynamic(QString(sql) + " where ITEM_ID = :I and "
                                                                                            "AUDIT_ID = :A"),
                                                            {{"I", paper(code)}, {"A", engagement}});
        while (query.next())
            values << query[0].toString();
        return values;
    };

    setLevel("B22", 1);
    for (const auto& read : reads) {
        SCOPED_TRACE(read.content);
        EXPECT_THAT(contentOf(read.code, read.content), IsEmpty());
        EXPECT_EQ(scalarAs("MEMBER",
                           "select ACTUAL_ACCESS_LEVEL from VIEW_USER_AUDIT_STEP_ITEMS_NC "
                           "where ITEM_ID = :I and AUDIT_ID = :A",
                           {{"I", paper(read.code)}, {"A", engagement}}),
                  "1");
    }
    for (const auto& read : reads) {
        SCOPED_TRACE(read.content);
        setLevel(read.code, 2);
        EXPECT_THAT(contentOf(read.code, read.content), testing::SizeIs(1));
    }
}

/// The list of an engagement's papers, which every tree reads, shows a paper that its member may not read in its place
/// and with its marks, but not its number, its score, whether it has a comment, or how many files it holds. MEMBER is
/// denied section A, and so the letter A2, which has a comment and a file.
TEST_F(RightsSweepOnServer, ThePapersListTellsNothingOfWhatAPaperHoldsToWhoMayNotReadIt)
{
    db.execute("update AD_AUDIT_STEP_ITEMS set DOCUMENT_NUMBER = 'A2-7' where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", letter}, {"A", engagement}});
    const auto listed = [&] {
        return scalarAs("MEMBER",
                        "select HAS_COMMENT || '|' || coalesce(DOCUMENT_NUMBER, '-') || '|' || ATTACHMENTS_COUNT || "
                        "'|' || coalesce(DOCUMENT_SCORE, '-') || '|' || COMPLETED "
                        "from VIEW_USER_AUDIT_STEP_ITEMS_NC where ITEM_ID = :I and AUDIT_ID = :A",
                        {{"I", letter}, {"A", engagement}});
    };
    EXPECT_EQ(listed(), "0|-|0|-|1");
    db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, 2, 0)",
               {{"I", letter}, {"A", engagement}, {"E", employeeOf("MEMBER")}});
    EXPECT_EQ(listed(), "1|A2-7|1|0|1");
}

/// OKAFOR's tasks that are not public, with their activities of every kind and their files, under a login that works
/// with tasks and logins that do not: engagement members who read its papers or are denied them (the private task
/// stands in its plan), and a newcomer. Those without the tasks' right meet the public task and the template's files
/// as well. Each procedure is run on the private task, its activity and folder, the template, the client and the
/// engagement.
TEST_F(RightsSweepOnServer, NobodyReachesAnotherEmployeesTasksThatAreNotOpenToHim)
{
    db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, REVIEWER_ID) values (:T, :A, :R)",
               {{"T", privateTask}, {"A", engagement}, {"R", staff.partner}});
    const struct
    {
        const char* login;
        QStringList allowed;
        bool withTasksRight;
    } logins[] = {{"TASKER", kEveryEmployee + kEngagementLists + kTasksRight, true},
                  {"TASKREADER", kEveryEmployee + kEngagementLists + kTasksRight, true},
                  {"READER", kEveryEmployee + kEngagementLists + kPlanTasks, false},
                  {"DENIED", kEveryEmployee + kEngagementLists, false},
                  {"NEWCOMER", kEveryEmployee, false}};
    for (const auto& [login, allowed, withTasksRight] : logins) {
        SCOPED_TRACE(login);
        const SweepResult result = sweepAs(login, tasksOf(!withTasksRight));
        const QStringList open = unexpected(result, allowed);
        EXPECT_THAT(open, IsEmpty()) << describe(result, open).toStdString();
    }
}

/// A task of an engagement's plan is that engagement's work. OKAFOR manages both engagements and does the task of
/// Calder Mills' plan: he links it to its papers and sections, and to none of Brightwater's; and a task of no plan that
/// hangs on Calder Mills' papers joins Calder Mills' plan, not Brightwater's.
TEST_F(RightsSweepOnServer, APlanTaskLinksOnlyToItsOwnEngagementsPapersAndSections)
{
    db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, 1)",
               {{"T", ownTask}, {"A", engagement}});
    const QString toPaper = "execute procedure LINK_PM_TASK_TO_AUDIT_ITEM(:T, :I, :A)";
    const QString toSection = "execute procedure LINK_PM_TASK_TO_AUDIT_STEP(:T, :S, :A)";
    const auto in = [&](qint64 audit, qint64 task) {
        return Params{{"T", task}, {"A", audit}, {"I", paper(audit, "A2")}, {"S", section(audit, "A")}};
    };
    EXPECT_THAT(runAs("OKAFOR", toPaper, in(other, ownTask)), HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_THAT(runAs("OKAFOR", toSection, in(other, ownTask)), HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_EQ(runAs("OKAFOR", toPaper, in(engagement, ownTask)), "no error");
    EXPECT_EQ(runAs("OKAFOR", toSection, in(engagement, ownTask)), "no error");

    EXPECT_EQ(runAs("OKAFOR", toPaper, in(engagement, publicTask)), "no error");
    const QString toPlan = "execute procedure ADD_AD_AUDIT_SCHEDULE_TO_TASK(:T, :A, null, 9)";
    EXPECT_THAT(runAs("OKAFOR", toPlan, in(other, publicTask)), HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_EQ(runAs("OKAFOR", toPlan, in(engagement, publicTask)), "no error");

    const QString links = "select AUDIT_ID from PM_TASK_LINK_AUDIT_STEPITEM where TASK_ID in (:T, :P) union all "
                          "select AUDIT_ID from PM_TASK_LINK_AUDIT_STEP where TASK_ID in (:T, :P) union all "
                          "select AUDIT_ID from AD_AUDIT_SCHEDULE_TASK where TASK_ID in (:T, :P)";
    EXPECT_EQ(db.rows(links, {{"T", ownTask}, {"P", publicTask}}), QStringList(5, QString::number(engagement)));
}

/// A reviewer named in a plan sees the task in "My tasks", in the client's tab and among the tasks he reads while he
/// may read that plan, never when it is private to another. A task's folder is given to whoever may change the task,
/// and never at read level.
TEST_F(RightsSweepOnServer, APlansReviewerSeesItsTasksWhileHeMayReadThePlan)
{
    const qint64 tasker = employeeOf("TASKER");
    for (const qint64 task : {ownTask, privateTask})
        db.execute("update or insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, REVIEWER_ID) values (:T, :A, :R) "
                   "matching (TASK_ID, AUDIT_ID)",
                   {{"T", task}, {"A", engagement}, {"R", tasker}});
    const auto shown = [&](qint64 task) {
        QStringList views;
        for (const char* view : {"VIEW_USER_CRM_TASKS", "VIEW_USER_CRM_CONTRACTOR_TASKS", "VIEW_PM_TASKS"})
            if (scalarAs("TASKER", QString("select count(*) from %1 where TASK_ID = :T").arg(view), {{"T", task}}) !=
                "0")
                views << view;
        return views;
    };
    const QStringList all{"VIEW_USER_CRM_TASKS", "VIEW_USER_CRM_CONTRACTOR_TASKS", "VIEW_PM_TASKS"};
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}});
    const auto setLevel = [&](int level) {
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, :L, 0, 1)",
                   {{"ID", root}, {"A", engagement}, {"E", tasker}, {"L", level}});
    };
    const struct
    {
        const char* state;
        std::function<void()> make;
        QStringList own, privateOne;
    } states[] = {
        {"off the team", [] {}, {}, {}},
        {"on the team, reading the plan",
         [&] {
             db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                        {{"A", engagement}, {"E", tasker}});
             setLevel(2);
         },
         all,
         {}},
        {"denied the engagement", [&] { setLevel(1); }, {}, {}},
    };
    for (const auto& [state, make, own, privateOne] : states) {
        SCOPED_TRACE(state);
        make();
        EXPECT_EQ(shown(ownTask), own);
        EXPECT_EQ(shown(privateTask), privateOne);
    }

    const QString folder = "select AFOLDER_ID from PM_TASK_GET_FOLDER_ID(:T)";
    EXPECT_EQ(scalarAs("TASKER", folder, {{"T", publicTask}}), QString::number(taskFolders[publicTask]));
    EXPECT_THAT(runAs("TASKER", folder, {{"T", ownTask}}), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_THAT(runAs("TASKREADER", folder, {{"T", publicTask}}), HasSubstr("no permission"));
}

/// A private task is only for those whose it is: standing in a plan, it shows among the tasks that the plan's readers
/// read (VIEW_PM_TASKS, which the task's activities and the plan's own checks read) to none of them but its assignee,
/// creator or completer, where a task of default visibility in the same plan shows to every reader of the plan.
TEST_F(RightsSweepOnServer, APrivateTaskOfAPlanShowsOnlyToThoseWhoseItIs)
{
    for (const qint64 task : {privateTask, ownTask})
        db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, REVIEWER_ID) values (:T, :A, :R)",
                   {{"T", task}, {"A", engagement}, {"R", staff.partner}});
    const auto shownTo = [&](const char* login) {
        return rowsAs(login, "select TASK_TITLE from VIEW_PM_TASKS where TASK_ID in (:P, :O) order by TASK_TITLE",
                      {{"P", privateTask}, {"O", ownTask}});
    };
    const QStringList both{"Book the stock count", "Chase the bank letter"};
    const QStringList open{"Book the stock count"};
    const struct
    {
        const char* login;
        QStringList shown;
    } logins[] = {{"OKAFOR", both}, {"HARLOW", open}, {"NAIR", open}, {"READER", open}, {"DENIED", {}}};
    for (const auto& [login, shown] : logins)
        EXPECT_EQ(shownTo(login), shown) << login;

    // Completed by NAIR, it is hers as well.
    db.execute("update PM_TASKS set COMPLETED_BY = :E where TASK_ID = :T",
               {{"E", employeeOf("NAIR")}, {"T", privateTask}});
    EXPECT_EQ(shownTo("NAIR"), both);
    EXPECT_EQ(shownTo("READER"), open);
}

// The plan's own view agrees with the tasks read: a private task's row stays in the plan for every reader of it, with
// its number and place, so that the plan numbers its tasks as before, but what the task says, who does it and its files
// are withheld from those whose task it is not; they change nothing of it. Every reader of the plan read it whole.
TEST_F(RightsSweepOnServer, APrivateTaskKeepsItsPlaceInThePlanButWithholdsWhatItSaysFromOthers)
{
    int number = 1;
    for (const qint64 task : {ownTask, privateTask})
        db.execute(
            "insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO) values (:T, :A, :R, :N)",
            {{"T", task}, {"A", engagement}, {"R", staff.partner}, {"N", number++}});
    const Params on{{"P", privateTask}, {"O", ownTask}, {"A", engagement}};
    db.execute("update PM_TASKS set TASK_DESCRIPTION = 'Ask the bank twice' where TASK_ID = :P", on);
    const auto planOf = [&](const char* login) {
        return rowsAs(login,
                      "select TASK_NO, TASK_TITLE, TASK_DESCRIPTION is not null, ASSIGNEE_ID is not null, "
                      "FOLDER_ID is not null, TASK_WITHHELD from VIEW_USER_ENGAGEMENT_TASKS "
                      "where AUDIT_ID = :A and TASK_ID in (:P, :O) order by TASK_NO",
                      on);
    };
    const QStringList whole{"1|Book the stock count|false|true|true|0", "2|Chase the bank letter|true|true|true|0"};
    const QStringList withheld{"1|Book the stock count|false|true|true|0", "2|<null>|false|false|false|1"};
    const struct
    {
        const char* login;
        QStringList plan;
    } logins[] = {{"OKAFOR", whole}, {"HARLOW", withheld}, {"NAIR", withheld}, {"READER", withheld}, {"DENIED", {}}};
    for (const auto& [login, plan] : logins)
        EXPECT_EQ(planOf(login), plan) << login;
    // A transfer of the plan, such as an offline copy, carries it in its place as the plan shows it, and private.
    for (const auto& [login, plan] : logins) {
        const QStringList carried =
            plan == whole
                ? QStringList{"Book the stock count|false|true|0|<null>", "Chase the bank letter|true|true|2|<null>"}
            : plan.isEmpty() ? QStringList{}
                             : QStringList{"Book the stock count|false|true|0|<null>", "<null>|false|false|2|<null>"};
        EXPECT_EQ(rowsAs(login,
                         "select TASK_TITLE, TASK_DESCRIPTION is not null, ASSIGNEE_ID is not null, TASK_VISIBILITY, "
                         "PARENT_TASK_ID from VIEW_USER_AUDIT_PM_TASKS_S where AUDIT_ID = :A and TASK_ID in (:P, :O) "
                         "order by TASK_TITLE nulls last",
                         on),
                  carried)
            << login << " in a transfer";
    }

    const auto stored = [&] {
        return db.rows("select T.TASK_TITLE || '|' || S.TASK_NO from PM_TASKS T join AD_AUDIT_SCHEDULE_TASK S "
                       "on S.TASK_ID = T.TASK_ID where T.TASK_ID = :P",
                       on);
    };
    EXPECT_THAT(runAs("HARLOW", "update VIEW_USER_ENGAGEMENT_TASKS set TASK_NO = 7 where TASK_ID = :P", on),
                testing::AnyOf(HasSubstr("ERRPMTASKSCANNOTCHANGEPERSTASK"), HasSubstr("ERRNOTATEAMLEADER")));
    EXPECT_EQ(stored(), QStringList{"Chase the bank letter|2"});
    // Nor does a return written by hand write it through the transfer's view, whose row it reads without its content.
    const QString task = "select TASK_TITLE, TASK_DESCRIPTION, TASK_STATUS, TASK_VISIBILITY from PM_TASKS "
                         "where TASK_ID = :P";
    const QStringList before = db.rows(task, on);
    ASSERT_EQ(before, QStringList{"Chase the bank letter|Ask the bank twice|2|2"});
    for (const char* login : {"HARLOW", "NAIR"})
        for (const char* forged : {"update VIEW_USER_AUDIT_PM_TASKS_S set TASK_TITLE = 'Forged' where TASK_ID = :P",
                                   "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_STATUS = 6 where TASK_ID = :P",
                                   "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_VISIBILITY = 0 where TASK_ID = :P"}) {
            runAs(login, forged, on);
            EXPECT_EQ(db.rows(task, on), before) << login << ": " << forged;
        }
    EXPECT_EQ(runAs("OKAFOR", "update VIEW_USER_ENGAGEMENT_TASKS set TASK_NO = 3 where TASK_ID = :P", on), "no error");
    EXPECT_EQ(stored(), QStringList{"Chase the bank letter|3"}) << "its own people change it whole";
}

} // namespace
} // namespace quenley::test
