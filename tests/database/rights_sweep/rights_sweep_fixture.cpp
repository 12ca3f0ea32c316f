/*
 * Seeds a test database with a sample firm, two engagements built from the same methodology,
 * sign-offs, tasks and a set of logins with different levels, and then sweeps or queries it as
 * those logins. The constructor does the seeding in a fixed order, because later steps read keys
 * that earlier ones leave in fields such as staff, engagement and privateTask. The seeding goes
 * through db, while the helpers ending in As open a connection of their own for the given login.
 * Target builders such as elements and tasksOf gather the row keys and procedure arguments that
 * sweepAs hands to the sweep, together with the catalogue read at the end of construction.
 */
#include "rights_sweep_fixture.h"

#include "app/sample/sample_rows.h"
#include "methodology/item_editors/item_editors.h"
#include "methodology/model/item_kinds.h"
#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_organisation.h"
#include "support/sample/sample_rows.h"

#include <QFile>

#include <optional>
#include <utility>

namespace quenley::test {
namespace {

// Shared by OUTSIDER and MEMBER, so these two logins differ in team membership and step levels and
// not in their application rights.
const std::map<QString, TACLType> kAuditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}};
/// Nothing but "Work on engagements".
const std::map<QString, TACLType> kWorker{{"Audits", aclWrite}};

/// The levels of the sample firm's roles.
std::map<QString, TACLType> managerLevels()
{
    return {{"Audits", aclWrite}, {"Contractors", aclWrite},    {"AuditMethods", aclWrite}, {"Methods", aclRead},
            {"HR", aclRead},      {"ReportTemplates", aclRead}, {"Nomenclatures", aclRead}};
}

std::map<QString, TACLType> partnerLevels()
{
    // Starts from a copy of the manager's levels. Indexing then raises Methods from read to write
    // and adds Planning, which the manager's map has no entry for, so a change to the manager's
    // levels reaches the partner too.
    std::map<QString, TACLType> levels = managerLevels();
    levels["Methods"] = aclWrite;
    levels["Planning"] = aclWrite;
    return levels;
}

QDateTime at(int month, int day, int hour, int minute)
{
    // The year is fixed, so the sign-off times do not depend on the day the tests run.
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

/// The kinds as the suite found them.
std::optional<TStepItemsFactory> kindsBefore;

} // namespace

void RightsSweepOnServer::SetUpTestSuite()
{
    // The copy has to be taken before the editors are registered, or the teardown would put back
    // the changed factory.
    kindsBefore = StepItemsFactory();
    RegisterItemEditors();
}

void RightsSweepOnServer::TearDownTestSuite()
{
    // Relies on SetUpTestSuite having filled the optional, since it is dereferenced without a
    // check. The exchange empties it at the same time, so the saved factory is not kept past the
    // suite.
    StepItemsFactory() = *std::exchange(kindsBefore, std::nullopt);
}

RightsSweepOnServer::RightsSweepOnServer()
{
    // Comes before any insert made here, so that the keys stored in the fields below are already
    // drawn from the separated ranges.
    separateKeys();
    addEngagement();
    addOtherEngagement();
    addAccounts();
    signOff();
    addTasks();
    addChecklistReferences();
    // Taken once the data is in place and kept for the life of the fixture, so that repeated calls
    // of sweepAs work from the same list of objects.
    objects = catalogue(db.admin());
}

/// Each generator draws from a range of its own, so that a key of one kind (a question, say) never equals a key of
/// another (a paper) and a sweep that points at papers by ITEM_ID meets no question by chance.
void RightsSweepOnServer::separateKeys()
{
    // System generators are left alone. Ordering by name gives a generator the same range on each
    // run as long as the set of generators does not change, and trim removes the padding that
    // would otherwise end up inside the quoted name.
    const QStringList generators = db.rows("select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS "
                                           "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1");
    // The first generator restarts at 100000, the second at 200000 and so on. The ranges stay
    // apart as long as no generator hands out more than 100000 keys.
    for (int i = 0; i < std::ssize(generators); ++i)
        db.execute(QString("alter sequence \"%1\" restart with %2").arg(generators[i]).arg((i + 1) * 100000));
}

/// The administrator leads the team, so that on the server the work can be written as him.
void RightsSweepOnServer::addEngagement()
{
    const SampleOrganisation organisation = addSampleOrganisation(db);
    staff = addSampleStaff(db, organisation);
    partner = staff.partner;
    administrator = db.scalar("select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT").toInt64();
    method = addSampleMethodology();
    SampleDatabase writer(db.admin());
    fillSampleMethodology(writer, method);

    const Value client =
        insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_CODE", "CALDER"}, {"CONTRACTOR_NAME", "Calder Mills Ltd"}},
                  "CONTRACTOR_ID");
    // Fetched before the engagement is added because the engagement row has to name its folder.
    // The key is used again below as the owner of an attachment.
    const Value folder = db.scalar("select FOLDER_ID from NEW_ENGAGEMENT_FOLDER");
    engagement = addBareEngagement(db, method,
                                   {{"CONTRACTOR_ID", client},
                                    {"AUDIT_SHIF", "CM-2025"},
                                    {"AUDIT_MANAGER", staff.manager},
                                    {"AUDIT_PARTNER", staff.partner},
                                    {"FOLDER_ID", folder}});
    // The assistant joins this team but not that of the other engagement, where addOtherEngagement
    // adds the partner and the manager alone.
    for (qint64 employee : {staff.partner, staff.manager, staff.assistant})
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                   {{"A", engagement}, {"E", employee}});

    letter = paper(engagement, "A2").toInt64();
    // Matching on paper and engagement makes this work whether or not the paper already has a row,
    // and it leaves one row per paper.
    for (const char* code : {"A1", "A2", "B11", "C1"})
        db.execute("update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT) "
                   "values (:I, :A, 'Done') matching (ITEM_ID, AUDIT_ID)",
                   {{"I", paper(engagement, code)}, {"A", engagement}});
    const Value letterFolder =
        db.scalar("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:I, :A)", {{"I", letter}, {"A", engagement}});
    // The symbol has to be listed before a tickmark with it is placed, here and later in
    // tickmarkAs, which passes the same 'v'.
    db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('v', 'AGREED')");
    const Value tickmark = db.scalar("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', 'x')",
                                     {{"I", letter}, {"A", engagement}});
    // The call above selects just the new key, so the folder of the tickmark is read back from its
    // row.
    const Value tickmarkFolder =
        db.scalar("select FOLDER_ID from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
                  {{"T", tickmark}, {"A", engagement}});
    // The insert names no folder. The returning clause brings back the one the row received, so no
    // second query is needed.
    const Value findingFolder = db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT) "
                                          "values (:I, :A, 'Late') returning FOLDER_ID",
                                          {{"I", letter}, {"A", engagement}});
    db.execute("insert into AD_DOCUMENT_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, 'Signed copy')",
               {{"I", letter}, {"A", engagement}});
    // One attachment for each sort of owner: the engagement, a paper, a tickmark and a finding.
    // The file row carries nothing but the folder, so that key is its link to the engagement.
    for (const Value& owner : {folder, letterFolder, tickmarkFolder, findingFolder})
        db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'evidence.pdf', 'x')",
                   {{"F", owner}});
    // The trial balance of the bank account, which the cash lead schedule B12 shows, in its three versions, and a
    // posted entry with a line in the letter A2 and in the checklist C1.
    const Value group =
        db.scalar("execute procedure REPORTDATA_GET_REPORT_ID(:A, 'Trial balance')", {{"A", engagement}});
    bank = db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '1200'",
                     {{"A", engagement}})
               .toInt64();
    // The version is part of the procedure's name, which cannot be bound as a parameter, so it is
    // put into the text: START gives UPDATE_AD_TB_START. The figures are the same in the three
    // versions.
    for (const char* version : {"START", "FINISH", "PREVIOUS"})
        db.execute(QString("execute procedure UPDATE_AD_TB_%1(:ACC, :A, :R, 0, 0, 0, 0, 120, 0)").arg(version),
                   {{"ACC", bank}, {"A", engagement}, {"R", group}});
    // The two entries post the same amount to the same bank account and differ in the paper they
    // belong to.
    for (const char* code : {"A2", "C1"}) {
        const Value entry =
            db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 1, 'Accrual', 10, 2, 0, :R)",
                      {{"A", engagement}, {"I", paper(engagement, code)}, {"R", group}});
        db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, :ACC, 0, 0, 0, 0, 0, 0, 10)",
                   {{"A", engagement}, {"E", entry}, {"ACC", bank}});
    }
}

// A second client's engagement, there to be kept out of reach of those who work on the first one.
// It comes from the same methodology, so codes such as A1 and A2 exist in both and a lookup by
// code must also name the engagement.
void RightsSweepOnServer::addOtherEngagement()
{
    const Value client =
        insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_CODE", "BRIGHT"}, {"CONTRACTOR_NAME", "Brightwater Foods Ltd"}},
                  "CONTRACTOR_ID");
    other = addBareEngagement(db, method,
                              {{"CONTRACTOR_ID", client},
                               {"AUDIT_SHIF", "BW-2025"},
                               {"AUDIT_MANAGER", staff.manager},
                               {"AUDIT_PARTNER", staff.partner},
                               {"FOLDER_ID", db.scalar("select FOLDER_ID from NEW_ENGAGEMENT_FOLDER")}});
    for (qint64 employee : {staff.partner, staff.manager})
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", other}, {"E", employee}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", other}});
    // The partner gets 4 and the manager 3, as addAccounts gives them on the root of the first
    // engagement.
    for (const auto& [employee, level] : {std::pair{staff.partner, 4}, std::pair{staff.manager, 3}})
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, :L, 1, 1)",
                   {{"ID", root}, {"A", other}, {"E", employee}, {"L", level}});

    const qint64 otherLetter = paper(other, "A2").toInt64();
    // The texts written here differ from those in the first engagement, whose note on A2 says
    // 'Signed copy'. A result that shows one of them therefore tells which engagement it was read
    // from.
    db.execute("insert into AD_DOCUMENT_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) "
               "values (:I, :A, 'Fee agreed at 9,800 pounds')",
               {{"I", otherLetter}, {"A", other}});
    const Value letterFolder =
        db.scalar("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:I, :A)", {{"I", otherLetter}, {"A", other}});
    db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
               "values (:F, 'Signed engagement letter.txt', 'Brightwater Foods Ltd accepts the terms.')",
               {{"F", letterFolder}});
    // The question with the lowest key. A1 must have at least one question, because front on an
    // empty vector is undefined.
    const qint64 otherQuestion = questionsOf(other, "A1").front();
    // A plain update, unlike the update or insert in sign, so it counts on the question's row
    // being there already.
    db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 1, ITEM_NOTE = 'Confirmed with the previous auditor' "
               "where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", otherQuestion}, {"A", other}});

    // Three calls build up one row, since each mark has its own columns. The partner gives both
    // CHECKED and CHECKED_BY_PARTNER, and the manager's own review mark is not set.
    signPaper(other, "A1", "COMPLETED", staff.manager, at(1, 20, 10, 0));
    signPaper(other, "A1", "CHECKED", staff.partner, at(1, 21, 9, 0));
    signPaper(other, "A1", "CHECKED_BY_PARTNER", staff.partner, at(1, 21, 9, 0));
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", otherQuestion, other, "COMPLETED", staff.manager, at(1, 20, 10, 0));
    signPaper(other, "A2", "COMPLETED", staff.manager, at(1, 22, 11, 0));
}

// Adds logins that climb from no rights at all to leading roles, then gives the team its step
// levels and records what lies under the section denied to MEMBER. It needs the staff and the
// engagement from addEngagement, and the keys it records are used as sweep targets.
void RightsSweepOnServer::addAccounts()
{
    // NOBODY exists as a login on the server and is given no levels here. NEWCOMER is added as a
    // user but also without levels, and OUTSIDER has an auditor's levels but is put on no team.
    services.server().addLogin("NOBODY");
    services.addUser("NEWCOMER");
    services.addUser("OUTSIDER", kAuditor);
    // The three sample employees exist already and just receive logins, whereas addUser returns
    // the key of the employee it adds.
    services.addAccount(staff.partner, "HARLOW", partnerLevels());
    services.addAccount(staff.manager, "OKAFOR", managerLevels());
    services.addAccount(staff.assistant, "NAIR", kWorker);
    const qint64 member = services.addUser("MEMBER", kAuditor);
    reader = services.addUser("READER", kWorker);
    deniedMember = services.addUser("DENIED", kWorker);

    const Params inEngagement{{"A", engagement}};
    for (qint64 employee : {member, reader, deniedMember})
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                   {{"A", engagement}, {"E", employee}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", inEngagement);
    const std::pair<qint64, int> levels[] = {{staff.partner, 4}, {staff.manager, 3}, {staff.assistant, 3},
                                             {member, 3},        {reader, 2},        {deniedMember, 1}};
    // The fifth argument follows from the level: 3 and 4 pass 1, while 2 and 1 pass 0. So the
    // reader is set with 2 and 0, and the denied member with 1 and 0.
    for (const auto& [employee, level] : levels)
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, :L, :S, 1)",
                   {{"ID", root}, {"A", engagement}, {"E", employee}, {"L", level}, {"S", level > 2 ? 1 : 0}});

    denied = ids("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'A'", inEngagement);
    // MEMBER has level 3 on the root but gets 1 and 0 on section A, the same pair that DENIED has
    // for the whole engagement. This makes one login that may work in some sections and not in
    // another.
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 1, 0, 1)",
               {{"ID", denied.front()}, {"A", engagement}, {"E", member}});
    // Goes by the link rows that point to section A, and the papers below are found through the
    // same links. A paper whose step has no such link is therefore not counted as denied.
    deniedSections = ids("select L.ID_FROM from AS_AUDIT_STEP_LINKS L where L.AUDIT_ID = :A and L.ID_TO = :S",
                         {{"A", engagement}, {"S", denied.front()}});
    deniedPapers = ids("select I.ITEM_ID from AS_AUDIT_STEP_ITEMS I join AS_AUDIT_STEP_LINKS L "
                       "on L.ID_FROM = I.STEP_ID and L.AUDIT_ID = I.AUDIT_ID where I.AUDIT_ID = :A and L.ID_TO = :S",
                       {{"A", engagement}, {"S", denied.front()}});
    // The keys are written into the text because a list cannot be bound to one parameter. An empty
    // list would leave "in ()", which is not valid SQL, so there has to be at least one denied
    // paper.
    deniedFolders = ids("select FOLDER_ID from VIEW_AD_FOLDER_OWNERS where AUDIT_ID = :A and ITEM_ID in (" +
                            list(deniedPapers) + ")",
                        inEngagement);
    // A snapshot: folders that a test creates later are not in it, and foldersOf has to be asked
    // again for those.
    engagementFolders = foldersOf(engagement);
}

// Leaves papers, lines and a section at different stages of review. A1 and one of its questions
// carry all of the marks given here, while A2 and B11 are completed but not checked.
void RightsSweepOnServer::signOff()
{
    signPaper(engagement, "A1", "COMPLETED", staff.assistant, at(1, 14, 10, 30));
    signPaper(engagement, "A1", "CHECKED", staff.manager, at(1, 15, 9, 10));
    signPaper(engagement, "A1", "CHECKED_BY_PARTNER", staff.partner, at(1, 16, 16, 45));
    // Kept so that tests can aim at a line that is signed up to the partner. Its three marks
    // repeat the signers and times of the paper it belongs to.
    question = questionsOf(engagement, "A1").front();
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "COMPLETED", staff.assistant, at(1, 14, 10, 30));
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "CHECKED", staff.manager, at(1, 15, 9, 10));
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "CHECKED_BY_PARTNER", staff.partner,
         at(1, 16, 16, 45));

    // Signed by the administrator, so this paper's mark belongs to none of the other logins that
    // work on the engagement.
    signPaper(engagement, "A2", "COMPLETED", administrator, at(1, 19, 11, 0));
    signPaper(engagement, "B11", "COMPLETED", staff.assistant, at(2, 3, 15, 20));
    // This procedure is completed and nothing more, whereas checkedProcedure below is also
    // checked. Together they give a line on either side of the check.
    procedure = proceduresOf(engagement, "B11").front();
    sign("AD_IT_PROGRAM_ITEMS", "ITEM_ID", procedure, engagement, "COMPLETED", staff.assistant, at(2, 3, 15, 0));
    signPaper(engagement, "B21", "COMPLETED", staff.manager, at(2, 4, 11, 0));
    checkedProcedure = proceduresOf(engagement, "B21").front();
    sign("AD_IT_PROGRAM_ITEMS", "ITEM_ID", checkedProcedure, engagement, "COMPLETED", staff.manager, at(2, 4, 10, 0));
    sign("AD_IT_PROGRAM_ITEMS", "ITEM_ID", checkedProcedure, engagement, "CHECKED", staff.manager, at(2, 4, 10, 30));
    // Sections are signed through the same helper, but by STEP_ID in their own table.
    sign("AD_AUDIT_STEPS", "STEP_ID", section(engagement, "B.2").toInt64(), engagement, "COMPLETED", staff.manager,
         at(2, 6, 17, 0));
}

/// As the administrator, straight into the tables: the rules of the task views are what the sweep tries.
void RightsSweepOnServer::addTasks()
{
    // Neither user is the assignee or creator of a task below, and the two differ in having write
    // or read on tasks.
    services.addUser("TASKER", {{"PMTasks", aclWrite}});
    services.addUser("TASKREADER", {{"PMTasks", aclRead}});
    const Value client = db.scalar("select CONTRACTOR_ID from CRM_CONTRACTORS where CONTRACTOR_CODE = 'CALDER'");
    // The manager both creates and holds each task, so the three tasks differ in title and
    // visibility alone.
    const auto task = [&](const char* title, int visibility) {
        return insertRow(db, "PM_TASKS",
                         {{"TASK_TITLE", title},
                          {"TASK_STATUS", 2},
                          {"TASK_VISIBILITY", visibility},
                          {"ASSIGNEE_ID", staff.manager},
                          {"CREATOR_ID", staff.manager},
                          {"CONTRACTOR_ID", client}},
                         "TASK_ID")
            .toInt64();
    };
    privateTask = task("Chase the bank letter", 2);
    ownTask = task("Book the stock count", 0);
    publicTask = task("Agree the fee", 1);
    // Each kind with its own row, as its view writes it.
    const std::pair<const char*, const char*> kinds[] = {
        {"PHONECALL", "insert into PM_TASK_ACTIVITY_PHONECALL (ACTIVITY_ID, CONTACT_PHONE) values (:ID, '0207')"},
        {"MEETING", "insert into PM_TASK_ACTIVITY_MEETING (ACTIVITY_ID, MEETING_LOCATION) values (:ID, 'Mill')"},
        {"EMAIL", "insert into PM_TASK_ACTIVITY_EMAIL (ACTIVITY_ID, RECIPIENT_EMAIL) values (:ID, 'cfo@calder.test')"},
        {"REMINDER", "insert into PM_TASK_ACTIVITY_REMINDER (ACTIVITY_ID, REMIND_DATE) values (:ID, '2026-03-02')"},
        {"FEEDBACK", "insert into PM_TASK_ACTIVITY_FEEDBACK (ACTIVITY_ID, FEEDBACK_UNTIL) values (:ID, '2026-03-09')"},
        {"CONTRACT", "insert into PM_TASK_ACTIVITY_CONTRACT (ACTIVITY_ID, ENGAGEMENT_ID) values (:ID, null)"},
        {"QUOTE", "insert into PM_TASK_ACTIVITY_QUOTE (ACTIVITY_ID, QUOTE_ID) values (:ID, null)"},
        {"PHONECALLEXT",
         "insert into PM_TASK_ACTIVITY_PHONECALL_EXT (ACTIVITY_ID, TALKED_ABOUT) values (:ID, 'Stock')"},
        {"COMPLETE", "insert into PM_TASK_ACTIVITY_COMPLETE (ACTIVITY_ID, FINAL_RESOLUTION) values (:ID, 0)"}};
    // Three tasks with nine kinds each make 27 activities.
    for (const qint64 owner : {privateTask, ownTask, publicTask}) {
        for (const auto& [kind, own] : kinds) {
            // The general row goes in first, because the row of the kind takes over its
            // ACTIVITY_ID.
            const Value activity = insertRow(db, "PM_TASK_ACTIVITY",
                                             {{"TASK_ID", owner},
                                              {"ACTIVITY_TYPE", kind},
                                              {"EMPLOYEE_ID", staff.manager},
                                              {"ACTIVITY_NOTE", "Ask for the signed copy"}},
                                             "ACTIVITY_ID");
            db.execute(own, {{"ID", activity}});
            // Kept in the order of the kinds table, so the first activity of a task is its phone
            // call, which tasksOf passes as an argument.
            taskActivities[owner].push_back(activity.toInt64());
        }
        // The task was inserted without a folder key, so the one it was given is read back before
        // a file can be put in it.
        taskFolders[owner] = db.scalar("select FOLDER_ID from PM_TASKS where TASK_ID = :T", {{"T", owner}}).toInt64();
        db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'bank.pdf', 'x')",
                   {{"F", taskFolders[owner]}});
    }

    const Value workflow = insertRow(db, "PM_WORKFLOWS", {{"WORKFLOW_NAME", "New client take-on"}}, "WORKFLOW_ID");
    const Value first =
        insertRow(db, "PM_WORKFLOW_TASKS",
                  {{"WORKFLOW_ID", workflow}, {"TASK_NO", 1}, {"TASK_TITLE", "Collect documents"}}, "TASK_ID");
    // The second template task names the first as its parent, so the first must be inserted before
    // it.
    const Value second = insertRow(
        db, "PM_WORKFLOW_TASKS",
        {{"WORKFLOW_ID", workflow}, {"TASK_NO", 2}, {"TASK_TITLE", "Check identity"}, {"PARENT_TASK_ID", first}},
        "TASK_ID");
    // The first task has to stay in front: it is the one with a file, and tasksOf finds the
    // workflow through it.
    templateTasks = {first.toInt64(), second.toInt64()};
    db.execute("insert into PM_WORKFLOW_TASK_FILES (TASK_ID, FILE_NAME, FILE_DATA) values (:T, 'checklist.txt', 'x')",
               {{"T", first}});
}

void RightsSweepOnServer::addChecklistReferences()
{
    // Each question of C1 refers to A2, and each question of A1 to B11. Matching on question,
    // engagement and paper updates a reference that is already there instead of adding a second
    // one. The loop variable hides the member question, which keeps the value from signOff.
    for (const auto& [checklist, referred] : {std::pair{"C1", "A2"}, std::pair{"A1", "B11"}})
        for (const qint64 question : questionsOf(engagement, checklist))
            db.execute("update or insert into AS_IT_CHKLIST_REF_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO) "
                       "values (:Q, :A, :P, 0) matching (ITEM_ID, AUDIT_ID, STEPITEM_ID)",
                       {{"Q", question}, {"A", engagement}, {"P", paper(engagement, referred)}});
}

// The query must select a single integer column. Text that is not a number, such as two columns
// joined by a bar, turns into 0 without an error.
std::vector<qint64> RightsSweepOnServer::ids(const QString& sql, const Params& params)
{
    std::vector<qint64> keys;
    for (const QString& key : db.rows(sql, params))
        keys.push_back(key.toLongLong());
    return keys;
}

// Keys 5 and 7 become "5, 7", ready to stand between brackets in an SQL list. No keys give an
// empty text, which callers have to guard against.
QString RightsSweepOnServer::list(const std::vector<qint64>& keys)
{
    QStringList numbers;
    for (qint64 key : keys)
        numbers << QString::number(key);
    return numbers.join(", ");
}

Value RightsSweepOnServer::paper(qint64 audit, const QString& code)
{
    // The engagement is part of the condition because the two engagements share their codes: A2
    // alone would fit a paper in each.
    return db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :CODE",
                     {{"A", audit}, {"CODE", code}});
}

Value RightsSweepOnServer::section(qint64 audit, const QString& code)
{
    return db.scalar("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = :CODE",
                     {{"A", audit}, {"CODE", code}});
}

std::vector<qint64> RightsSweepOnServer::questionsOf(qint64 audit, const QString& paperCode)
{
    // Lines without a parent are left out, so what remains are the entries below a heading. The
    // order by key makes front return the same question on each call.
    return ids("select ITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :P "
               "and PARENT_ID is not null order by ITEM_ID",
               {{"A", audit}, {"P", paper(audit, paperCode)}});
}

std::vector<qint64> RightsSweepOnServer::proceduresOf(qint64 audit, const QString& paperCode)
{
    // The counterpart of questionsOf for work programmes, with the same rule on parents and the
    // same order.
    return ids("select ITEM_ID from AS_IT_PROGRAM_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :P "
               "and PARENT_ID is not null order by ITEM_ID",
               {{"A", audit}, {"P", paper(audit, paperCode)}});
}

std::vector<qint64> RightsSweepOnServer::foldersOf(qint64 audit)
{
    // The union adds the engagement's own folder to those of its parts and drops a key that both
    // halves return. A null folder is filtered out because ids could not read it as a key.
    return ids("select FOLDER_ID from VIEW_AD_FOLDER_OWNERS where AUDIT_ID = :A union "
               "select FOLDER_ID from AUDIT_AUDITS where AUDIT_ID = :A and FOLDER_ID is not null",
               {{"A", audit}});
}

// Aims at everything that belongs to an engagement. Rows with an AUDIT_ID are found by it, and
// rows that carry just a folder, as attachments do, by the folder list.
SweepTarget RightsSweepOnServer::wholeEngagement(qint64 audit)
{
    SweepTarget target =
        argumentsFor(audit, paper(audit, "A2").toInt64(), section(audit, "A").toInt64(), staff.partner);
    target.rows = {{"AUDIT_ID", {audit}}, {"FOLDER_ID", foldersOf(audit)}};
    target.onlyListed = true;
    return target;
}

// Aims at chosen papers and sections of one engagement, along with the checklist and programme
// lines on those papers. The last parameter adds further lines by key, but these bring no folders
// with them.
SweepTarget RightsSweepOnServer::elements(qint64 audit, const std::vector<qint64>& papers,
                                          const std::vector<qint64>& sections, const std::vector<qint64>& also)
{
    const Params inEngagement{{"A", audit}};
    // With no papers the list becomes (-1), which keeps the SQL valid and matches none of the keys
    // drawn from the generators.
    const QString ofPapers = "(" + (papers.empty() ? QString("-1") : list(papers)) + ")";
    std::vector<qint64> lines =
        ids("select ITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and STEPITEM_ID in " + ofPapers +
                " union select ITEM_ID from AS_IT_PROGRAM_ITEMS where AUDIT_ID = :A and STEPITEM_ID in " + ofPapers,
            inEngagement);
    lines.insert(lines.end(), also.begin(), also.end());
    std::vector<qint64> keys = papers;
    keys.insert(keys.end(), lines.begin(), lines.end());
    const std::vector<qint64> folders =
        ids("select FOLDER_ID from VIEW_AD_FOLDER_OWNERS where AUDIT_ID = :A and ITEM_ID in " + ofPapers, inEngagement);
    SweepTarget target = argumentsFor(audit, papers.empty() ? -1 : papers.front(),
                                      sections.empty() ? -1 : sections.front(), staff.partner);
    target.rows = {{"STEPITEM_ID", papers}, {"ITEM_ID", keys}, {"STEP_ID", sections}, {"FOLDER_ID", folders}};
    // Rows are identified by their key together with the engagement, so the key lists alone do not
    // say which engagement is meant.
    target.alsoEqual = {{"AUDIT_ID", audit}};
    target.onlyListed = true;
    return target;
}

std::vector<qint64> RightsSweepOnServer::papersOf(qint64 audit)
{
    // Sorted by code and not by key, so when the result goes to elements, the paper with the first
    // code becomes its ITEM_ID argument.
    return ids("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A order by ITEM_SHIF", {{"A", audit}});
}

std::vector<qint64> RightsSweepOnServer::sectionsOf(qint64 audit)
{
    return ids("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A order by STEP_SHIF", {{"A", audit}});
}

void RightsSweepOnServer::letEditTheApproach(const QStringList& logins)
{
    // Changes existing team rows of the first engagement. A login that is not on that team is
    // passed over without an error, so it has to be added to the team first.
    for (const QString& login : logins)
        db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A and EMPLOYEE_ID = :E",
                   {{"A", engagement}, {"E", employeeOf(login)}});
}

qint64 RightsSweepOnServer::employeeOf(const QString& login)
{
    return db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = :L", {{"L", login}}).toInt64();
}

void RightsSweepOnServer::sign(const QString& table, const QString& key, qint64 id, qint64 audit, const QString& mark,
                               qint64 by, const QDateTime& on)
{
    // The mark names three columns: CHECKED fills CHECKED, CHECKED_ON and CHECKED_BY. Columns that
    // are not named keep their values, so several marks can be put on one row in turn. Table, key
    // and mark go into the text as identifiers and must be real names, while the values are bound.
    db.execute(QString("update or insert into %1 (%2, AUDIT_ID, %3, %3_ON, %3_BY) values (:ID, :A, 1, :ON, :BY) "
                       "matching (%2, AUDIT_ID)")
                   .arg(table, key, mark),
               {{"ID", id}, {"A", audit}, {"ON", on}, {"BY", by}});
}

void RightsSweepOnServer::signPaper(qint64 audit, const QString& code, const QString& mark, qint64 by,
                                    const QDateTime& on)
{
    sign("AD_AUDIT_STEP_ITEMS", "ITEM_ID", paper(audit, code).toInt64(), audit, mark, by, on);
}

// Lets a test write to a paper as if it had not been reviewed yet, then puts the review marks
// back. The completed mark and the dates and names of the reviewers are not touched by these
// statements. If the write throws, the marks stay cleared.
void RightsSweepOnServer::writeBeforeReview(qint64 audit, qint64 item, const std::function<void()>& write)
{
    const Params row{{"I", item}, {"A", audit}};
    // Read before they are cleared, with null taken as 0. For A1 of the first engagement, signed
    // with CHECKED and CHECKED_BY_PARTNER, the line is "1|0|1".
    const QStringList marks =
        db.rows("select coalesce(CHECKED, 0), coalesce(CHECKED_BY_MANAGER, 0), coalesce(CHECKED_BY_PARTNER, 0) "
                "from AD_AUDIT_STEP_ITEMS "
                "where ITEM_ID = :I and AUDIT_ID = :A",
                row);
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = 0, CHECKED_BY_MANAGER = 0, CHECKED_BY_PARTNER = 0 "
               "where ITEM_ID = :I and AUDIT_ID = :A",
               row);
    write();
    // The paper had no row of its own, so there are no marks to restore, even if the write has
    // just created one.
    if (marks.isEmpty())
        return;
    const QStringList flags = marks.front().split('|');
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = :C, CHECKED_BY_MANAGER = :M, CHECKED_BY_PARTNER = :P "
               "where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", item}, {"A", audit}, {"C", flags.value(0)}, {"M", flags.value(1)}, {"P", flags.value(2)}});
}

// Runs one statement as the login, keeps its effect and returns the error text, or "no error" when
// it succeeds.
std::string RightsSweepOnServer::runAs(const QString& login, const QString& sql, const Params& params)
{
    return errorOf([&] {
        Connection connection(db.options(login));
        connection.defaultTransaction().execute(SqlText::dynamic(sql), params);
        // Inside the guarded block, so an error raised at the commit is returned like one raised
        // by the statement.
        connection.defaultTransaction().commit();
    });
}

// Adds a user who can only read the audit methods and makes that user the team leader. The
// returned function hands the lead to another employee. It uses this fixture and must not be
// called after the fixture is gone.
std::function<void(qint64)> RightsSweepOnServer::letReadingLeadTheTeam()
{
    const qint64 reading = services.addUser("READING", {{"Audits", aclWrite}, {"AuditMethods", aclRead}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", engagement}, {"E", reading}});
    const auto lead = [this, root](qint64 employee) {
        db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
                   {{"A", engagement}, {"E", employee}});
        // The new leader gets level 4 on the root. A previous leader's level is not lowered, so it
        // remains after the lead has moved on.
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 4, 1, 1)",
                   {{"ID", root}, {"A", engagement}, {"E", employee}});
    };
    lead(reading);
    // Has to follow the insert into the team, because it updates team rows and READING would
    // otherwise have none.
    letEditTheApproach({"NAIR", "READING", "MEMBER"});
    return lead;
}

// Tries a change as the login and undoes it, so that many changes can be tried on the same data.
// The second query must return 1 when the change has taken effect.
std::string RightsSweepOnServer::changeAs(const QString& login, const QString& change, const QString& stored,
                                          const Params& params)
{
    return errorOf([&] {
        Connection connection(db.options(login));
        Transaction work(connection);
        work.execute(SqlText::dynamic(change), params);
        // Asked in the same transaction, which sees its own uncommitted work. This catches a write
        // that was ignored without an error, which the statement alone would report as a success.
        if (work.scalar(SqlText::dynamic(stored), params).toInt() != 1)
            throw Error("the change is not stored");
        work.rollback();
    });
}

// Runs the statements in one transaction and returns what the database noted as skipped, as one
// "view|details" entry for each view.
QStringList RightsSweepOnServer::skippedAs(const QString& login, const QStringList& statements, const Params& params)
{
    QStringList skipped;
    const std::string error = errorOf([&] {
        Connection connection(db.options(login));
        Transaction& write = connection.defaultTransaction();
        write.start();
        // All statements share the transaction, so the notes read afterwards cover the whole
        // group.
        for (const QString& sql : statements)
            write.execute(SqlText::dynamic(sql), params);
        // Variables of USER_TRANSACTION last as long as the transaction, so they must be read
        // through the same one and before the commit. The cast gives the parameter a type and
        // leaves 72 characters for a view name after the "SKIPPED:" prefix.
        const auto context = [&](const QString& name) {
            return write
                .scalar(SqlText::dynamic("select rdb$get_context('USER_TRANSACTION', cast(:N as varchar(80))) "
                                         "from RDB$DATABASE"),
                        {{"N", name}})
                .toString();
        };
        // If SKIPPED holds "V1;V2;" and "SKIPPED:V1" holds "3", the first entry is "V1|3".
        // Skipping empty parts drops the piece after the last semicolon.
        for (const QString& view : context("SKIPPED").split(';', Qt::SkipEmptyParts))
            skipped << view + '|' + context("SKIPPED:" + view);
        write.commit();
    });
    // An error takes the place of the list, so a failed run cannot be mistaken for one that
    // skipped nothing.
    return error == "no error" ? skipped : QStringList{QString::fromStdString(error)};
}

QString RightsSweepOnServer::scalarAs(const QString& login, const QString& sql, const Params& params)
{
    Connection connection(db.options(login));
    // Unlike runAs, this lets an error through to the caller and does not commit, so it suits
    // reading.
    return connection.defaultTransaction().scalar(SqlText::dynamic(sql), params).toString();
}

Value RightsSweepOnServer::tickmarkAs(const QString& login, qint64 audit, const Value& item)
{
    Connection connection(db.options(login));
    const Value tickmark = connection.defaultTransaction().scalar(
        SqlText::dynamic("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', 'Agreed')"),
        {{"I", item}, {"A", audit}});
    // The select adds a tickmark as it runs, so it needs a commit to outlast this connection. The
    // key is fetched first.
    connection.defaultTransaction().commit();
    return tickmark;
}

QStringList RightsSweepOnServer::rowsAs(const QString& login, const QString& sql, const Params& params)
{
    Connection connection(db.options(login));
    QStringList lines;
    for (const Query& row : connection.defaultTransaction().query(SqlText::dynamic(sql), params)) {
        QStringList values;
        for (int i = 0; i < std::ssize(row.columns()); ++i) {
            const Value& value = row[i];
            // Nulls are spelled out so that a hidden value can be told from an empty text: 5, null
            // and x become "5|<null>|x".
            values << (value.isNull() ? QString("<null>") : value.toString());
        }
        lines << values.join('|');
    }
    return lines;
}

SweepTarget RightsSweepOnServer::arguments() const
{
    // The default arguments point at the letter A2 and at section A, the section that is denied to
    // MEMBER.
    return argumentsFor(engagement, letter, denied.front(), partner);
}

// Fills in values by parameter name, with one key under the several names that procedures use for
// it. The row lists are left for the caller to set. For item 12 and step 34, ROW_KEY becomes
// "12|34".
SweepTarget RightsSweepOnServer::argumentsFor(qint64 audit, qint64 item, qint64 step, qint64 employee)
{
    return {.arguments = {{"AUDIT_ID", audit},
                          {"OLD_AUDIT_ID", audit},
                          {"ROOT_ID", audit},
                          {"ITEM_ID", item},
                          {"STEPITEM_ID", item},
                          {"STEP_ID", step},
                          {"EMPLOYEE_ID", employee},
                          {"AAUDIT_ID", audit},
                          {"AITEM_ID", item},
                          {"ASTEP_ID", step},
                          // A return from an offline copy of the engagement, which its merge opens and closes, and
                          // what the helpers of a merge are called with: a key of the copy's with the table it is
                          // of, a row without a key of its own, a kind of paper's lines and a folder of the copy's.
                          {"RETURN_ID", 4242},
                          {"PACKAGE_ID", 1},
                          {"OLD_ID", 900001},
                          {"OBJECT", "AUDIT_RISK_REGISTER"},
                          {"ROW_KEY", QString("%1|%2").arg(item).arg(step)},
                          {"KIND", "sitChecklist"},
                          {"OFFLINE_FOLDER_ID", 900002}}};
}

// Aims at the private and the own task with their activities and folders: 2 tasks, 18 activities
// and 2 folders. With openToAll the public task and the two template tasks are added, making 5
// tasks, 27 activities and 5 folders.
SweepTarget RightsSweepOnServer::tasksOf(bool openToAll)
{
    std::vector<qint64> tasks{privateTask, ownTask};
    if (openToAll)
        tasks.push_back(publicTask);
    std::vector<qint64> activities, folders;
    for (const qint64 task : tasks) {
        activities.insert(activities.end(), taskActivities[task].begin(), taskActivities[task].end());
        folders.push_back(taskFolders[task]);
    }
    // A template task is the folder of its files.
    if (openToAll) {
        // Added after the loop above, because template tasks have no entry in the activity and
        // folder maps, and looking them up there would create empty ones.
        tasks.insert(tasks.end(), templateTasks.begin(), templateTasks.end());
        folders.insert(folders.end(), templateTasks.begin(), templateTasks.end());
    }
    // The workflow's key was not kept when the tasks were added, so it is found again through the
    // first template task.
    const qint64 workflow =
        db.scalar("select WORKFLOW_ID from PM_WORKFLOW_TASKS where TASK_ID = :T", {{"T", templateTasks.front()}})
            .toInt64();
    const qint64 client =
        db.scalar("select CONTRACTOR_ID from PM_TASKS where TASK_ID = :T", {{"T", privateTask}}).toInt64();
    // The engagement's procedures are pointed at Brightwater Foods, which none of the logins swept here is on.
    SweepTarget target = argumentsFor(other, paper(other, "A2").toInt64(), section(other, "A").toInt64(), partner);
    target.rows = {{"TASK_ID", tasks}, {"ACTIVITY_ID", activities}, {"FOLDER_ID", folders}};
    target.onlyListed = true;
    // Overwrites or adds to the general arguments, so OLD_ID now means the workflow and no longer
    // a key of an offline copy. The private task is used whatever openToAll says, and
    // ENGAGEMENT_ID names the first engagement while AUDIT_ID stays on the other.
    for (const auto& [name, value] : std::map<QString, Value>{{"TASK_ID", privateTask},
                                                              {"ROOT_TASK_ID", privateTask},
                                                              {"ACTIVITY_ID", taskActivities[privateTask].front()},
                                                              {"FOLDER_ID", taskFolders[privateTask]},
                                                              {"WORKFLOW_ID", workflow},
                                                              {"OLD_ID", workflow},
                                                              {"CONTRACTOR_ID", client},
                                                              {"ENGAGEMENT_ID", engagement}})
        target.arguments[name] = value;
    return target;
}

// Sweeps the catalogued objects with two connections, the administrator's and one opened for the
// login, and returns the outcome of each attempt.
SweepResult RightsSweepOnServer::sweepAs(const QString& login, SweepTarget target)
{
    Connection connection(db.options(login));
    SweepResult result = sweep(db.admin(), connection, objects, target);
    // With the variable set to /tmp/sweep, the results for MEMBER are also written to
    // /tmp/sweep.MEMBER. The login in the name keeps the files of different logins apart, but a
    // later sweep by the same login replaces its file. A file that cannot be opened is passed
    // over, and the returned result is the same either way.
    if (const QByteArray file = qgetenv("QUENLEY_RIGHTS_SWEEP"); !file.isEmpty()) {
        QFile out(QString::fromLocal8Bit(file) + "." + login);
        if (out.open(QIODevice::WriteOnly)) {
            QStringList keys;
            for (const auto& [key, attempt] : result)
                keys << key;
            out.write(describe(result, keys).toUtf8());
        }
    }
    return result;
}

} // namespace quenley::test
