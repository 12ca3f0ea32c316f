#include "platform/system/files.h"
#include "stress/worker_support.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "util/procs/compression.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>

// Ten logins of the team work at once for a minute, each in a program of its own: eight who write the engagement's
// papers, its trial balance, its materiality, a paper's informational misstatement, its risk register, control
// activities and findings, a public task, workflow runs over the engagement and their repeats, a paper mailed to the
// client, the client's quote, its lines and orders for the engagement, a sample over the journal and new samples, the
// workbook of a lead schedule, their time on the engagement and their calendars, and beside it the firm's methodology,
// its year plan, the task of the engagement's plan, the client's record and contact person and an employee's record,
// leave and working hours; a member who may only read and one who is denied the engagement.
// Afterwards every write that a program reported as stored is there, unless a later one replaced it, every write that
// did not happen was told to its user, the marks bear the names of those who set them, the two who may not write wrote
// nothing, the denied one read nothing, and nobody moved a colleague's event. A run in which no write met another's
// proves nothing, and fails. The seed comes from QUENLEY_CROWD_SEED, or else from the clock. A failed run leaves its
// members' journals in a folder named by the seed under QUENLEY_CROWD_JOURNALS, where that is set.

namespace quenley::test::crowd {
namespace {

/// What the program tells a member whose write met another's: on one row at the same moment, and on the paper that
/// another is saving.
const QString kChangedByAnother =
    "Another user changed the same data at the same moment, and your change was not stored. Please try again.";
const QString kLocked = "Error Document is edited by another user.";

/// What else the program tells a member who may write, by the kind of write: a refusal that the rules give at that
/// moment. Taking away a completion that a colleague set, a review mark out of the marks' order and a lead schedule's
/// workbook once its paper bears a mark are not his to do then; workflows and the plan's task are the leader's and the
/// manager's, who are told no such thing. Anything else told to one who may do what he did, a missing right or the
/// server's own words, fails the run.
const std::map<QString, QString> kToldByTheRules{{"complete", "You don't have permission."},
                                                 {"signoff", "You don't have permission."},
                                                 {"leadschedule", "You don't have permission."},
                                                 {"run", "The user is not the team leader"},
                                                 {"plantask", "The user is not the team leader"}};

/// The day of the time records and the events that the members keep.
const QDate kWorkDay(2026, 3, 2);

/// A minute, or QUENLEY_CROWD_SECONDS.
int runSeconds()
{
    bool given = false;
    const int seconds = qEnvironmentVariableIntValue("QUENLEY_CROWD_SECONDS", &given);
    return given && seconds > 0 ? seconds : 60;
}

struct Write
{
    QString login, kind, target, value;
    qint64 began = 0, ended = 0;
    QString outcome;

    bool done() const { return outcome == "done"; }
};

std::vector<Write> readWrites(const QString& login, const QString& path)
{
    std::vector<Write> writes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return writes;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList words = QString::fromUtf8(line).split(' ');
        if (words.size() >= 6)
            writes.push_back({login, words[0], words[1], words[2], words[3].toLongLong(), words[4].toLongLong(),
                              words.mid(5).join(' ')});
    }
    return writes;
}

/// The writes that may have been stored last: those that no other write certainly followed, that is, began after
/// they had ended. A write that raised an error may have been stored before it did. `initial` is whether none of them
/// may have been.
std::vector<const Write*> lastWrites(const std::vector<const Write*>& writes, bool* initial = nullptr)
{
    std::vector<const Write*> last;
    qint64 lastEnd = 0;
    for (const Write* write : writes)
        if (write->done())
            lastEnd = std::max(lastEnd, write->began);
    bool anyDone = false;
    for (const Write* write : writes)
        if ((write->done() || write->outcome.startsWith("error")) && write->ended >= lastEnd) {
            last.push_back(write);
            anyDone = anyDone || write->done();
        }
    if (initial)
        *initial = !anyDone;
    return last;
}

std::set<QString> lastValues(const std::vector<const Write*>& writes, const QString& initial)
{
    bool mayBeInitial = false;
    std::set<QString> values;
    for (const Write* write : lastWrites(writes, &mayBeInitial))
        values.insert(write->value);
    if (mayBeInitial)
        values.insert(initial);
    return values;
}

struct Member
{
    QString login;
    QString role;
    TAuditAccessLevel level;
};

class Crowd : public testing::Test
{
protected:
    Crowd()
    {
        std::cout << "Seed " << seed << " (set QUENLEY_CROWD_SEED to repeat it)" << std::endl;
        const qint64 methodID = addSampleMethodology();
        const qint64 checklist = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A1'").toInt64();
        const qint64 root = db.scalar("select first 1 ITEM_ID from IT_CHECKLIST_ITEMS where STEPITEM_ID = :C and "
                                      "PARENT_ID is null order by ITEM_ID",
                                      {{"C", checklist}})
                                .toInt64();
        const auto addQuestion = [&](int number, const QString& name) {
            return insertRow(db, "IT_CHECKLIST_ITEMS",
                             {{"STEPITEM_ID", checklist},
                              {"PARENT_ID", root},
                              {"ITEM_NO", 100 + number},
                              {"ITEM_NAME", name}},
                             "ITEM_ID")
                .toInt64();
        };
        sharedQuestion = addQuestion(0, "Going concern?");
        // Everyone records time and keeps a calendar, so that the server's own checks meet those who may not write.
        const std::map<QString, TACLType> worker{
            {"Audits", aclWrite}, {"PMTasks", aclWrite}, {"Timesheet", aclWrite}, {"PMEvents", aclWrite}};
        // Those who write sell the firm's work too, keep its clients and people, plan its year and edit its
        // methodology; the reader may read those, the denied member not even that.
        std::map<QString, TACLType> seller = worker, reader = worker;
        for (const char* code : {"Contractors", "Methods", "Planning", "HR"}) {
            seller[code] = aclWrite;
            reader[code] = aclRead;
        }
        std::map<QString, TACLType> auditor = seller;
        auditor["AuditEdit"] = aclWrite;
        for (const Member& member : team) {
            employees[member.login] = app.addUser(member.login, member.level >= aalFull         ? auditor
                                                                : member.level >= aalController ? seller
                                                                : member.level >= aalRead       ? reader
                                                                                                : worker);
            ownQuestions[member.login] = addQuestion(int(ownQuestions.size()) + 1, "Asked of " + member.login);
        }
        auditID = addBareEngagement(db, methodID,
                                    {{"AUDIT_MANAGER", employees["MANAGER"]}, {"AUDIT_PARTNER", employees["PARTNER"]}});
        const Value rootStep =
            db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        for (const Member& member : team) {
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", employees[member.login]}});
            db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, :LEVEL, :SAVE, 1)",
                       {{"ID", rootStep},
                        {"A", auditID},
                        {"E", employees[member.login]},
                        {"LEVEL", int(member.level)},
                        {"SAVE", member.level >= aalFull ? 1 : 0}});
        }
        const Value section =
            db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'B.1' and AUDIT_ID = :A", {{"A", auditID}});
        const Value paper =
            db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                      "ITEM_NAME) values (:A, :S, -1, 'sitFile', 'B14', 'Shared notes') returning ITEM_ID",
                      {{"A", auditID}, {"S", section}});
        db.execute(
            "insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME, FILE_TYPE, FILE_ISTEMPLATE, FILE_DATA) "
            "values (:I, :A, 'shared.txt', 'aftCustom', 0, :DATA)",
            {{"I", paper}, {"A", auditID}, {"DATA", CompressStream(contentOf(0, 64 * 1024))}});

        // The trial balance: an account that everyone enters, one for each member, none with a balance yet.
        db.execute("execute procedure REPORTDATA_GET_REPORT_ID(:A, 'Trial balance')", {{"A", auditID}});
        tbReport = db.scalar("select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is null",
                             {{"A", auditID}})
                       .toInt64();
        const auto addAccount = [&](const QString& code) {
            return db
                .scalar("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) values "
                        "(gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1), :A, :CODE, :CODE) returning ACCOUNT_ID",
                        {{"A", auditID}, {"CODE", code}})
                .toInt64();
        };
        sharedAccount = addAccount("SHARED");
        for (const Member& member : team)
            ownAccounts[member.login] = addAccount(member.login.left(20));
        // The public task whose status everyone sets.
        sharedTask = db.scalar("insert into PM_TASKS (TASK_TITLE, TASK_STATUS, TASK_VISIBILITY, CREATOR_ID) values "
                               "('Count the stock', 1, 1, :E) returning TASK_ID",
                               {{"E", employees["LEADER"]}})
                         .toInt64();
        addRisksTimeAndEvents();
        addPlansRecordsAndMethodology(methodID);
        // LEADER leads the team from now on: the runs of the workflow are his. The engagement is the client's, whose
        // orders name it.
        db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E, CONTRACTOR_ID = :C where AUDIT_ID = :A",
                   {{"E", employees["LEADER"]}, {"C", client}, {"A", auditID}});
        app.stop();
        db.admin().close();
    }

    /// The risk, the control activity and the finding that everyone renames, and the link between them that everyone
    /// sets and takes away; for each member a record of time on the engagement, and an event of her calendar on one
    /// day.
    void addRisksTimeAndEvents()
    {
        sharedRisk = db.scalar("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, "
                               "RISK_IMPACT) values (:A, 'R1', 'Stock obsolescence', 3, 3) returning RISK_ID",
                               {{"A", auditID}})
                         .toInt64();
        sharedControl = db.scalar("insert into AUDIT_CONTROL_ACTIONS (AUDIT_ID, ACTION_CODE, ACTION_NAME, "
                                  "ACTION_CONTROL_COMPONENT, ACTION_TYPE, AFFECT_STATEMENTS, AFFECTS_IMPACT, "
                                  "AFFECTS_LIKELIHOOD) values (:A, 'C1', 'Stock count', 1, 1, 0, 0, 0) "
                                  "returning ACTION_ID",
                                  {{"A", auditID}})
                            .toInt64();
        sharedFinding = db.scalar("select NEW_ASCERTAINMENT_ID from ADD_AD_DOC_ASCERTAINMENT((select ITEM_ID from "
                                  "AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B22'), :A, 'F1', "
                                  "'Stock not counted', null, 1, null, 0, null, 0, null, 0, null, 0, null, null, 2, 0, "
                                  "null, null, null, null, null, null, null, null, 1)",
                                  {{"A", auditID}})
                            .toInt64();
        // The materiality that everyone sets, and the informational misstatement of B22 that everyone rewrites.
        db.execute("insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, IMPLEMENTATION_PERCENT, "
                   "BASED_ON_PERCENT) values (:A, 100000, 75, 1.0)",
                   {{"A", auditID}});
        misstatedPaper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B22'",
                                   {{"A", auditID}})
                             .toInt64();
        db.execute("insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR, INFOERROR_FIXED) values (:I, :A, "
                   "'Stock sheets missing', 0)",
                   {{"I", misstatedPaper}, {"A", auditID}});
        client =
            insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID").toInt64();
        mailedPaper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B11'",
                                {{"A", auditID}})
                          .toInt64();
        leadSchedule = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B12'",
                                 {{"A", auditID}})
                           .toInt64();
        // The journal of the year, and a sample over it whose row everyone reviews.
        for (int number = 1; number <= 20; ++number)
            db.execute("insert into AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER, DOC_DESC) values (:A, :N, 'Stock purchase')",
                       {{"A", auditID}, {"N", "J" + QString::number(number)}});
        journalRow =
            db.scalar("select min(DIARY_ID) from AD_DOC_DIARY where AUDIT_ID = :A", {{"A", auditID}}).toInt64();
        sample = db.scalar("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :A, null, null, 'Cut-off', null, "
                           "'AD_DOC_DIARY', 'Random')",
                           {{"A", auditID}})
                     .toInt64();
        // The client's quote, for a product at 40 a piece.
        product = db.scalar("insert into CRM_PRODUCTS (PRODUCT_NAME, PRODUCT_TYPE) values ('Stock count', 1) "
                            "returning PRODUCT_ID")
                      .toInt64();
        const Value version = db.scalar("insert into CRM_PRICELIST_VERSIONS (PRICELIST_ID, VERSION_NAME, "
                                        "VERSION_VALID_FROM) values (0, '2026', '2026-01-01') returning VERSION_ID");
        db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE) values (:P, :V, 40)",
                   {{"P", product}, {"V", version}});
        quote = db.scalar("insert into FDOCS_QUOTES (QUOTE_DATE, CONTRACTOR_ID, EMPLOYEE_ID, QUOTE_NOTES, QUOTE_STATE, "
                          "PRICELIST_ID) values ('2026-03-02', :C, :E, 'Stock count', 0, 0) returning QUOTE_ID",
                          {{"C", client}, {"E", employees["LEADER"]}})
                    .toInt64();
        // The month's close of two tasks for the engagement's team leader, repeated a month on when it is completed.
        workflow = db.scalar("insert into PM_WORKFLOWS (WORKFLOW_NAME) values ('Monthly close') returning WORKFLOW_ID")
                       .toInt64();
        const Value closing = db.scalar("insert into PM_WORKFLOW_TASKS (WORKFLOW_ID, TASK_NO, TASK_TITLE, "
                                        "ASSIGNEE_RESPONSIBLE_PERSON) values (:W, 1, 'Close the month', 1) "
                                        "returning TASK_ID",
                                        {{"W", workflow}});
        db.execute("insert into PM_WORKFLOW_TASKS (WORKFLOW_ID, TASK_NO, TASK_TITLE, PARENT_TASK_ID, "
                   "ASSIGNEE_RESPONSIBLE_PERSON) values (:W, 2, 'Reconcile the bank', :P, 1)",
                   {{"W", workflow}, {"P", closing}});
        db.execute("insert into PM_WORKFLOW_TASK_EVENTS (WORKFLOW_ID, TASK_ID, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME) "
                   "values (:W, :T, 1, 3, 'CP_S_CREATE_SHIFTED_WORKFLOW_1M')",
                   {{"W", workflow}, {"T", closing}});
        activity = db.scalar("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME) values ('AUD', "
                             "'Audit work') returning ACTIVITY_ID")
                       .toInt64();
        for (const Member& member : team) {
            const qint64 record =
                db.scalar("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, BILLING_TIME, "
                          "CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION, TO_BE_INVOICED) values (:E, :D, 60, 60, :C, "
                          ":T, 'Planning', 0) returning RECORD_ID",
                          {{"E", employees[member.login]}, {"D", kWorkDay}, {"C", client}, {"T", activity}})
                    .toInt64();
            db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) values (:R, :A)",
                       {{"R", record}, {"A", auditID}});
            ownRecords[member.login] = record;
            ownEvents[member.login] =
                db.scalar("insert into PM_EVENTS (EMPLOYEE_ID, EVENT_CAPTION, EVENT_START, EVENT_FINISH, "
                          "EVENT_IS_PRIVATE) values (:E, :CAPTION, :START, :FINISH, 0) returning EVENT_ID",
                          {{"E", employees[member.login]},
                           {"CAPTION", "Stock count of " + member.login},
                           {"START", QDateTime(kWorkDay, QTime(9, 0))},
                           {"FINISH", QDateTime(kWorkDay, QTime(9, 30))}})
                    .toInt64();
        }
    }

    /// The year plan's week and totals of an entity that everyone plans, the task of the engagement's plan that the
    /// manager made for the leader, the client's contact person, an employee of the office with her leave and position,
    /// and the section and the item of the methodology that everyone edits.
    void addPlansRecordsAndMethodology(qint64 methodID)
    {
        const Value universe = db.scalar("insert into NOM_AUDIT_UNIVERSE (UNIVERSE_CODE, UNIVERSE_NAME) values ('U', "
                                         "'The firm') returning UNIVERSE_ID");
        entity = db.scalar("insert into NOM_AUDITED_ENTITIES (ENTITY_CODE, ENTITY_NAME, IS_GROUP, UNIVERSE_ID) values "
                           "('E1', 'Stores', 0, :U) returning ENTITY_ID",
                           {{"U", universe}})
                     .toInt64();
        yearPlan = db.scalar("insert into RA_PLANS (PLAN_CODE, PLAN_NAME, PLAN_YEAR) values ('P', 'Year plan', 2026) "
                             "returning PLAN_ID")
                       .toInt64();
        db.execute("insert into AUDITED_ENTITY_PLAN (PLAN_ID, ENTITY_ID, HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP) values "
                   "(:P, :E, 13, 3)",
                   {{"P", yearPlan}, {"E", entity}});
        strategicPlan = db.scalar("insert into RA_STRATEGIC_PLAN (SPLAN_NAME, SPLAN_YEAR, SPLAN_PERIOD_YEARS) values "
                                  "('Three years', 2026, 3) returning SPLAN_ID")
                            .toInt64();
        db.execute("insert into AUDITED_ENTITY_STRATEGIC_PLAN (SPLAN_ID, ENTITY_ID, YEAR_OFFSET, HOURS_FOR_AUDIT) "
                   "values (:P, :E, 0, 40)",
                   {{"P", strategicPlan}, {"E", entity}});
        // Week 10 is the crowd's; the entity's other weeks, of audit and of follow-up, count in its totals too.
        for (const auto& [week, hours, type] : {std::tuple{10, 8, 0}, {20, 5, 0}, {30, 3, 1}})
            db.execute("insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS, "
                       "HOURS_TYPE) values (:P, :E, :W, :H, :T)",
                       {{"P", yearPlan}, {"E", entity}, {"W", week}, {"H", hours}, {"T", type}});
        planTask = db.scalar("insert into PM_TASKS (TASK_TITLE, TASK_STATUS, CREATOR_ID, ASSIGNEE_ID) values "
                             "('Walkthrough', 1, :C, :L) returning TASK_ID",
                             {{"C", employees["MANAGER"]}, {"L", employees["LEADER"]}})
                       .toInt64();
        db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, 9000)",
                   {{"T", planTask}, {"A", auditID}});
        contact = insertRow(db, "CRM_CONTRACTOR_EMPLOYEES",
                            {{"CONTRACTOR_ID", client}, {"EMPLOYEE_NAME", "Ruth Calder"}}, "EMPLOYEE_ID")
                      .toInt64();
        staff = insertRow(db, "EMPLOYEE", {{"EMPLOYEE_FIRSTNAME", "Office"}, {"EMPLOYEE_LASTNAME", "Manager"}},
                          "EMPLOYEE_ID")
                    .toInt64();
        const Value leaveType = insertRow(db, "HR_PLANNED_LEAVE", {{"LEAVE_NAME", "Annual leave"}}, "LEAVE_ID");
        leave = insertRow(db, "EMPLOYEE_LEAVE",
                          {{"EMPLOYEE_ID", staff},
                           {"LEAVE_ID", leaveType},
                           {"LEAVE_BEGIN", QDate(2026, 4, 6)},
                           {"LEAVE_END", QDate(2026, 4, 10)},
                           {"LEAVE_NOTE", "Spring"}},
                          "EMPLLEAVE_ID")
                    .toInt64();
        position = insertRow(db, "EMPLOYEE_POSITIONS", {{"EMPLOYEE_ID", staff}, {"WORK_HOURS", 8}}, "EMPPOSITION_ID")
                       .toInt64();
        // The sample is the only methodology.
        section = db.scalar("select STEP_ID from AUDIT_STEPS where STEP_SHIF = 'C'").toInt64();
        const auto sectionColumn = [&](const QString& column) {
            const Value value =
                db.scalar("select " + column + " from AUDIT_STEPS where STEP_ID = :S", {{"S", section}});
            return value.isNull() || value.toString().isEmpty() ? QString("-") : value.toString();
        };
        initialSection = {sectionColumn("STEP_NAME"), sectionColumn("STEP_DESC")};
        initialVisible = sectionColumn("STEP_VISIBLE");
        item =
            db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where STEP_ID = :S and ITEM_SHIF = 'C1'", {{"S", section}})
                .toInt64();
        initialItem = db.scalar("select ITEM_NAME from AUDIT_STEP_ITEMS where ITEM_ID = :I", {{"I", item}}).toString();
        methodology = methodID;
        initialLibrary =
            db.scalar("select STRUCTURE_NAME from AUDIT_STRUCTURES where STRUCTURE_ID = :M", {{"M", methodID}})
                .toString();
    }

    /// What the worker needs beyond the papers, as NAME=KEY pairs.
    QString areasOf(const Member& member)
    {
        return QStringList{"RISK=" + QString::number(sharedRisk),
                           "CONTROL=" + QString::number(sharedControl),
                           "FINDING=" + QString::number(sharedFinding),
                           "CLIENT=" + QString::number(client),
                           "ACTIVITY=" + QString::number(activity),
                           "RECORD=" + QString::number(ownRecords[member.login]),
                           "LEADER_RECORD=" + QString::number(ownRecords["LEADER"]),
                           "EVENT=" + QString::number(ownEvents[member.login]),
                           "LEADER_EVENT=" + QString::number(ownEvents["LEADER"]),
                           "PAPER=" + QString::number(misstatedPaper),
                           "WORKFLOW=" + QString::number(workflow),
                           "MAILED=" + QString::number(mailedPaper),
                           "QUOTE=" + QString::number(quote),
                           "PRODUCT=" + QString::number(product),
                           "SAMPLE=" + QString::number(sample),
                           "JOURNAL_ROW=" + QString::number(journalRow),
                           "LEADSCHEDULE=" + QString::number(leadSchedule),
                           "METHOD=" + QString::number(methodology),
                           "SECTION=" + QString::number(section),
                           "ITEM=" + QString::number(item),
                           "YEAR_PLAN=" + QString::number(yearPlan),
                           "STRATEGIC_PLAN=" + QString::number(strategicPlan),
                           "ENTITY=" + QString::number(entity),
                           "PLAN_TASK=" + QString::number(planTask),
                           "ASSIGNEE=" + QString::number(employees["LEADER"]),
                           "CONTACT=" + QString::number(contact),
                           "STAFF=" + QString::number(staff),
                           "LEAVE=" + QString::number(leave),
                           "POSITION=" + QString::number(position)}
            .join(',');
    }

    quint64 chosenSeed()
    {
        bool given = false;
        const quint64 chosen = qEnvironmentVariable("QUENLEY_CROWD_SEED").toULongLong(&given);
        return given ? chosen : quint64(QDateTime::currentMSecsSinceEpoch());
    }

    QString stored(const QString& sql, const Params& params)
    {
        const Value value = check->defaultTransaction().scalar(SqlText::dynamic(sql), params);
        return value.isNull() ? QString("-") : value.toString();
    }

    /// Of each title of a task, how many tasks bear it and how many of them the engagement's plan holds.
    const std::map<QString, Value>& tasksByTitle()
    {
        return storedByName("select T.TASK_TITLE, count(*) || ' ' || count(S.TASK_ID) from PM_TASKS T left join "
                            "AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = T.TASK_ID and S.AUDIT_ID = :A group by "
                            "T.TASK_TITLE",
                            {{"A", auditID}});
    }

    /// Of each name of a quote's line, an order, a sample of the engagement or a contact person, what was stored under
    /// it.
    const std::map<QString, Value>& addedByName(const QString& kind)
    {
        if (kind == "quoteline")
            return storedByName("select PRODUCT_NOTE, list(PRODUCT_QTY || ' ' || PRODUCT_SUM) from FDOCS_QUOTE_ITEMS "
                                "group by PRODUCT_NOTE");
        if (kind == "addcontact")
            return storedByName("select EMPLOYEE_NAME, list(CONTRACTOR_ID) from CRM_CONTRACTOR_EMPLOYEES "
                                "group by EMPLOYEE_NAME");
        if (kind == "order")
            return storedByName("select ORDER_TITLE, list(ENGAGEMENT_ID || ' ' || CONTRACTOR_ID || ' ' || EMPLOYEE_ID) "
                                "from FDOCS_ORDERS group by ORDER_TITLE");
        return storedByName("select SAMPLE_NAME, count(*) || ' ' || coalesce(max(BUILDIN_TABLE), '') from AD_SAMPLES "
                            "where AUDIT_ID = :A group by SAMPLE_NAME",
                            {{"A", auditID}});
    }

    /// Of each row of `sql`, its second column by its first, the first row of a name holding: what a write added is
    /// found by its name, which no index has, so each table is read once for all the writes rather than once for each.
    const std::map<QString, Value>& storedByName(const QString& sql, const Params& params = {})
    {
        const auto [read, first] = readByName.try_emplace(sql);
        if (first)
            for (const Query& row : check->defaultTransaction().query(SqlText::dynamic(sql), params))
                read->second.try_emplace(row[0].toString(), row[1]);
        return read->second;
    }

    const quint64 seed = chosenSeed();
    const std::vector<Member> team{{"LEADER", "leader", aalFull},   {"ANNA", "member", aalFull},
                                   {"BORIS", "member", aalFull},    {"CLARA", "member", aalFull},
                                   {"DAVID", "member", aalFull},    {"REVIEWER", "reviewer", aalController},
                                   {"MANAGER", "manager", aalFull}, {"PARTNER", "partner", aalFull},
                                   {"READER", "reader", aalRead},   {"DENIED", "denied", aalDenied}};
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    QTemporaryDir folder;
    qint64 auditID = -1;
    qint64 sharedQuestion = -1;
    std::map<QString, qint64> ownQuestions;
    qint64 tbReport = -1, sharedAccount = -1, sharedTask = -1;
    std::map<QString, qint64> ownAccounts;
    qint64 sharedRisk = -1, sharedControl = -1, sharedFinding = -1, client = -1, activity = -1;
    qint64 misstatedPaper = -1, workflow = -1, mailedPaper = -1, quote = -1, product = -1;
    qint64 sample = -1, journalRow = -1, leadSchedule = -1;
    std::map<QString, qint64> ownRecords, ownEvents;
    qint64 entity = -1, yearPlan = -1, strategicPlan = -1, planTask = -1, contact = -1, staff = -1, leave = -1,
           position = -1;
    qint64 methodology = -1, section = -1, item = -1;
    std::pair<QString, QString> initialSection;
    QString initialItem, initialVisible, initialLibrary;
    std::map<QString, qint64> employees;
    std::unique_ptr<Connection> check;
    /// What storedByName read, by its statement: the workers have ended when it is read.
    std::map<QString, std::map<QString, Value>> readByName;
};

TEST_F(Crowd, TheTeamLosesNoWriteSeesEveryConflictAndKeepsToItsRights)
{
    const ConnectionOptions options = db.options();
    const int seconds = runSeconds();
    // The answer and the note of the question of the reader's and of the denied member's own, which only they write.
    const auto ownAnswer = [&](const QString& login) {
        Connection connection(options);
        Transaction reading(connection, {.readOnly = true});
        const Value row = reading.scalar(SqlText::dynamic("select coalesce(cast(ITEM_VALUE as varchar(6)), '-') || '|' "
                                                          "|| coalesce(cast(ITEM_NOTE as varchar(200)), '-') from "
                                                          "AD_IT_CHECKLIST_ITEMS where ITEM_ID = :I and AUDIT_ID = :A"),
                                         {{"I", ownQuestions[login]}, {"A", auditID}});
        return row.isNull() ? QString("no row") : row.toString();
    };
    std::map<QString, QString> untouched;
    for (const char* login : {"READER", "DENIED"})
        untouched[login] = ownAnswer(login);
    std::vector<std::unique_ptr<QProcess>> workers;
    for (size_t i = 0; i < team.size(); ++i) {
        const Member& member = team[i];
        auto& worker = *workers.emplace_back(std::make_unique<QProcess>());
        worker.setProcessChannelMode(QProcess::MergedChannels);
        worker.start(QCoreApplication::applicationDirPath() + "/crowd_worker",
                     {options.host, QString::number(options.port), options.database, member.login,
                      folder.filePath(member.login), QString::number(quint32(seed) + i), QString::number(seconds),
                      QString::number(auditID), member.role, QString::number(ownQuestions[member.login]),
                      QString::number(sharedQuestion), QString::number(ownAccounts[member.login]),
                      QString::number(sharedAccount), QString::number(tbReport), QString::number(sharedTask),
                      areasOf(member)});
    }
    for (size_t i = 0; i < workers.size(); ++i) {
        ASSERT_TRUE(workers[i]->waitForFinished((seconds + 120) * 1000)) << team[i].login.toStdString();
        EXPECT_EQ(workers[i]->exitCode(), 0)
            << team[i].login.toStdString() << ": " << workers[i]->readAll().toStdString();
    }

    std::vector<Write> writes;
    for (const Member& member : team) {
        const std::vector<Write> own = readWrites(member.login, folder.filePath(member.login));
        writes.insert(writes.end(), own.begin(), own.end());
    }
    std::map<QString, std::vector<const Write*>> byTarget;
    std::map<QString, int> outcomes;
    std::vector<const Write*> reads, planReads;
    // What was tried on each target, as "kind target": values of different kinds or targets may be alike, as a lead
    // schedule's version and an amount of materiality, or the minute of one's own event and of the leader's.
    std::map<QString, std::set<QString>> trespasses;
    std::map<QString, int> shown;
    std::vector<const Write*> mails;
    for (const Write& write : writes) {
        if (write.kind == "mail") {
            // Every member who may read the paper mails it, the reader too; each message is checked on its own.
            mails.push_back(&write);
            ++outcomes[write.kind + ' ' + write.outcome.section(' ', 0, 0)];
            if (write.outcome.startsWith("error"))
                ADD_FAILURE() << write.login.toStdString() << " mail: " << write.outcome.toStdString();
            continue;
        }
        if (write.kind == "planread") {
            planReads.push_back(&write);
            if (write.outcome.startsWith("error"))
                ADD_FAILURE() << write.login.toStdString() << " read the plan: " << write.outcome.toStdString();
            continue;
        }
        if (write.kind == "read") {
            reads.push_back(&write);
            if (write.outcome.startsWith("error"))
                ADD_FAILURE() << write.login.toStdString() << " read: " << write.outcome.toStdString();
            continue;
        }
        ++outcomes[write.kind + ' ' + write.outcome.section(' ', 0, 0)];
        if (write.outcome.startsWith("error"))
            ADD_FAILURE() << write.login.toStdString() << " " << write.kind.toStdString() << ": "
                          << write.outcome.toStdString();
        // The server may refuse a write of those who may not write, or drop it without a word, as the program finds
        // out by reading back: either way it is nobody's last write. The same holds for a member who moves a
        // colleague's event, which the server must refuse.
        if (write.kind == "intrude") {
            EXPECT_FALSE(write.done()) << write.login.toStdString() << " moved the leader's event";
            trespasses[write.kind + ' ' + write.target].insert(write.value);
            continue;
        }
        if (write.login == "READER" || write.login == "DENIED") {
            // What they write through a procedure, a completion and a lead schedule's workbook are refused aloud, so
            // that their being stored is seen at once, even when a writer's value comes after it; the leader's time
            // record stays his, and an answer and a note stay as they were, without a word.
            // So are their writes of the methodology, the year plan, the client's and the employee's records, which
            // they may at most read; the plan's task, which the denied member does not see, may be dropped unseen.
            static const std::set<QString> refusedAloud{
                "balance", "complete", "control", "finding",     "infoerror", "leadschedule", "materiality",
                "risk",    "run",      "sample",  "samplemark",  "section",   "sectiondesc",  "sectionvisible",
                "item",    "yearplan", "client",  "clientphone", "street",    "contact",      "staffphone",
                "leave",   "hours",    "library", "strategic",   "addcontact"};
            if (refusedAloud.contains(write.kind)) {
                EXPECT_FALSE(write.done()) << write.login.toStdString() << " stored " << write.kind.toStdString() << " "
                                           << write.target.toStdString();
            }
            trespasses[write.kind + ' ' + write.target].insert(write.value);
            continue;
        }
        byTarget[write.kind + ' ' + write.target].push_back(&write);
        if (write.outcome.startsWith("shown")) {
            const QString message = write.outcome.section(' ', 1);
            ++shown[message];
            const auto rule = kToldByTheRules.find(write.kind);
            const bool runsThePlan = write.login == "LEADER" || write.login == "MANAGER";
            const bool byTheRules = rule != kToldByTheRules.end() && rule->second == message &&
                                    !(runsThePlan && (write.kind == "run" || write.kind == "plantask"));
            if (message != kChangedByAnother && message != kLocked && !byTheRules)
                ADD_FAILURE() << write.login.toStdString() << " " << write.kind.toStdString() << " "
                              << write.target.toStdString() << " was told: " << message.toStdString();
        }
    }
    for (const auto& [what, count] : outcomes)
        std::cout << what.toStdString() << ": " << count << std::endl;
    for (const auto& [message, count] : shown)
        std::cout << "told " << count << " times: " << message.toStdString() << std::endl;
    EXPECT_GT(shown[kChangedByAnother], 0) << "no write met another's at the same moment";
    EXPECT_GT(shown[kLocked], 0) << "no save of the shared paper met another's";

    SCOPED_TRACE("seed " + std::to_string(seed));
    check = std::make_unique<Connection>(db.options());
    // A write that adds a row: once reported stored the row is there as asked, and where it was refused nothing is.
    const auto expectAdded = [](const Write& write, const QString& found, const QString& asked, const QString& none,
                                const QString& name) {
        if (write.done())
            EXPECT_EQ(found, asked) << name.toStdString() << " was reported stored";
        else
            EXPECT_EQ(found, none) << name.toStdString() << " was refused, yet stored";
    };
    // The rows that one column of holds what the last write gave it, by its key.
    const std::map<QString, std::pair<QString, QString>> plainKinds{
        {"section", {"select STEP_NAME from AUDIT_STEPS where STEP_ID = :I", initialSection.first}},
        {"sectiondesc", {"select nullif(STEP_DESC, '') from AUDIT_STEPS where STEP_ID = :I", initialSection.second}},
        {"sectionvisible", {"select STEP_VISIBLE from AUDIT_STEPS where STEP_ID = :I", initialVisible}},
        {"item", {"select ITEM_NAME from AUDIT_STEP_ITEMS where ITEM_ID = :I", initialItem}},
        // The crowd's year plan is the only one.
        {"yearplan",
         {"select PLANNED_HOURS from AUDITED_ENTITY_WEEK_PLAN where ENTITY_ID = :I and PLAN_WEEK = 10", "8"}},
        {"library", {"select STRUCTURE_NAME from AUDIT_STRUCTURES where STRUCTURE_ID = :I", initialLibrary}},
        {"strategic",
         {"select HOURS_FOR_AUDIT from AUDITED_ENTITY_STRATEGIC_PLAN where ENTITY_ID = :I and YEAR_OFFSET = 0", "40"}},
        {"plantask", {"select TASK_TITLE from PM_TASKS where TASK_ID = :I", "Walkthrough"}},
        {"client", {"select CONTRACTOR_NAME from CRM_CONTRACTORS where CONTRACTOR_ID = :I", "Calder Mills"}},
        {"clientphone", {"select CONTRACTOR_TEL from CRM_CONTRACTORS where CONTRACTOR_ID = :I", "-"}},
        {"street",
         {"select ADDRESS_STREET from CRM_CONTRACTORS_EXT_ADDRESS where CONTRACTOR_ID = :I and IS_REG_ADDRESS = 1",
          "-"}},
        {"contact", {"select EMPLOYEE_NAME from CRM_CONTRACTOR_EMPLOYEES where EMPLOYEE_ID = :I", "Ruth Calder"}},
        {"staffphone", {"select EMPLOYEE_PHONE from EMPLOYEE where EMPLOYEE_ID = :I", "-"}},
        {"leave", {"select LEAVE_NOTE from EMPLOYEE_LEAVE where EMPLLEAVE_ID = :I", "Spring"}},
        {"hours", {"select WORK_HOURS from EMPLOYEE_POSITIONS where EMPPOSITION_ID = :I", "8"}}};
    for (const auto& [key, targetWrites] : byTarget) {
        const QString kind = key.section(' ', 0, 0);
        const QString target = key.section(' ', 1);
        QString now, initial = "-";
        if (const auto plain = plainKinds.find(kind); plain != plainKinds.end()) {
            now = stored(plain->second.first, {{"I", target.toLongLong()}});
            initial = plain->second.second;
        } else if (kind == "answer") {
            now = stored("select ITEM_VALUE from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                         {{"I", target.toLongLong()}, {"A", auditID}});
            if (now == "-1")
                now = "-";
        } else if (kind == "balance") {
            now = stored("select KS_DT from AD_TB_START where ACCOUNT_ID = :I and AUDIT_ID = :A and REPORT_ID = :R",
                         {{"I", target.toLongLong()}, {"A", auditID}, {"R", tbReport}});
        } else if (kind == "status") {
            now = stored("select TASK_STATUS from PM_TASKS where TASK_ID = :I", {{"I", target.toLongLong()}});
            initial = "1";
        } else if (kind == "note") {
            now = stored("select ITEM_NOTE from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                         {{"I", target.toLongLong()}, {"A", auditID}});
        } else if (kind == "edit") {
            const Value data = check->defaultTransaction().scalar(
                Sql{"select F.FILE_DATA from AS_IT_FILE_DETAILS F join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = F.ITEM_ID "
                    "and I.AUDIT_ID = F.AUDIT_ID where I.ITEM_SHIF = 'B14' and I.AUDIT_ID = :A"},
                {{"A", auditID}});
            const QByteArray content = DecompressStream(data.toBytes());
            bool ok = false;
            const int version = content.left(10).toInt(&ok);
            now = ok && content == contentOf(version, 64 * 1024) ? QString::number(version) : "damaged";
            initial = "0";
        } else if (kind == "complete" || kind == "signoff") {
            const QString column = kind == "complete"            ? "COMPLETED"
                                   : target.endsWith("reviewer") ? "CHECKED"
                                   : target.endsWith("manager")  ? "CHECKED_BY_MANAGER"
                                                                 : "CHECKED_BY_PARTNER";
            now = stored(
                "select coalesce(D." + column +
                    ", 0) from AS_AUDIT_STEP_ITEMS I left join AD_AUDIT_STEP_ITEMS D "
                    "on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID where I.ITEM_SHIF = :CODE and I.AUDIT_ID = :A",
                {{"A", auditID}, {"CODE", target.left(3)}});
            initial = "0";
        } else if (kind == "risk") {
            now = stored("select RISK_NAME from AUDIT_RISK_REGISTER where RISK_ID = :I", {{"I", target.toLongLong()}});
            initial = "Stock obsolescence";
        } else if (kind == "control") {
            now = stored("select ACTION_NAME from AUDIT_CONTROL_ACTIONS where ACTION_ID = :I",
                         {{"I", target.toLongLong()}});
            initial = "Stock count";
        } else if (kind == "finding") {
            now = stored("select ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :I",
                         {{"I", target.toLongLong()}});
            initial = "Stock not counted";
        } else if (kind == "materiality") {
            now = stored("select USED_MATERIALITY from AD_AUDIT_MATERIALITY where AUDIT_ID = :A", {{"A", auditID}});
            initial = "100000";
        } else if (kind == "infoerror") {
            now = stored("select INFOERROR from AD_DOCUMENT_INFOERRORS where ITEM_ID = :I and AUDIT_ID = :A",
                         {{"I", target.toLongLong()}, {"A", auditID}});
            initial = "Stock sheets missing";
        } else if (kind == "link") {
            now = stored("select count(*) from AD_RISK_CONTROL_ACTIONS where RISK_ID = :R and ACTION_ID = :C",
                         {{"R", sharedRisk}, {"C", sharedControl}});
            initial = "0";
        } else if (kind == "time") {
            now = stored("select DURATION_TIME from TIMESHEET_WORKRECORDS where RECORD_ID = :I",
                         {{"I", target.toLongLong()}});
            initial = "60";
        } else if (kind == "event") {
            now = stored("select extract(hour from EVENT_START) * 60 + extract(minute from EVENT_START) from PM_EVENTS "
                         "where EVENT_ID = :I",
                         {{"I", target.toLongLong()}});
            initial = "540";
        } else if (kind == "addtime") {
            // A record of time is stored whole, with its engagement and its employee, once, or not at all.
            const std::map<QString, Value>& records = storedByName(
                "select R.WORK_DESCRIPTION, list(R.DURATION_TIME || ' ' || R.EMPLOYEE_ID || ' ' || "
                "coalesce(L.AUDIT_ID, 0)) from TIMESHEET_WORKRECORDS R left join AD_AUDIT_TIMESHEET_RECORDS L on "
                "L.RECORD_ID = R.RECORD_ID group by R.WORK_DESCRIPTION");
            for (const Write* write : targetWrites) {
                const auto record = records.find(write->target);
                const QString found = record == records.end() ? QString("-") : record->second.toString();
                expectAdded(*write, found,
                            write->value + ' ' + QString::number(employees.at(write->login)) + ' ' +
                                QString::number(auditID),
                            "-", write->target);
            }
            continue;
        } else if (kind == "run") {
            // A run is in the plan whole, its root titled as asked, or it is not there at all.
            const std::map<QString, Value>& tasks = tasksByTitle();
            for (const Write* write : targetWrites) {
                const auto task = tasks.find(write->value);
                const QString found = task == tasks.end() ? QString("0 0") : task->second.toString();
                expectAdded(*write, found, "1 1", "0 0", write->value);
            }
            continue;
        } else if (kind == "repeat") {
            continue;
        } else if (kind == "addcontact") {
            // A contact person is the client's, once, or not there at all.
            const std::map<QString, Value>& added = addedByName(kind);
            for (const Write* write : targetWrites) {
                const auto row = added.find(write->target);
                expectAdded(*write, row == added.end() ? QString("-") : row->second.toString(), QString::number(client),
                            "-", write->target);
            }
            continue;
        } else if (kind == "quoteline" || kind == "order") {
            // A line is stored at the server's price, 40 a piece; an order for the engagement of its client. Either is
            // there once, or not at all.
            const std::map<QString, Value>& added = addedByName(kind);
            for (const Write* write : targetWrites) {
                const auto row = added.find(write->target);
                const QString found = row == added.end() ? QString("-") : row->second.toString();
                const QString expected =
                    kind == "quoteline"
                        ? QString("%1.00 %2.00").arg(write->value.toInt()).arg(40 * write->value.toInt())
                        : QString("%1 %2 %3").arg(auditID).arg(client).arg(employees.at(write->login));
                expectAdded(*write, found, expected, "-", write->target);
            }
            continue;
        } else if (kind == "leadschedule") {
            // The workbook is one member's whole, never a mix.
            const Value data = check->defaultTransaction().scalar(
                Sql{"select LS_DATA from AD_IT_LEADSCHEDULE_DETAILS where ITEM_ID = :I and AUDIT_ID = :A"},
                {{"I", leadSchedule}, {"A", auditID}});
            const QByteArray content = data.isNull() ? QByteArray() : data.toBytes();
            bool ok = false;
            const int version = content.left(10).toInt(&ok);
            now = data.isNull()                                    ? QString("-")
                  : ok && content == contentOf(version, 16 * 1024) ? QString::number(version)
                                                                   : QString("damaged");
        } else if (kind == "sample") {
            const std::map<QString, Value>& samples = addedByName(kind);
            for (const Write* write : targetWrites) {
                const auto row = samples.find(write->target);
                const QString found = row == samples.end() ? QString("0 ") : row->second.toString();
                expectAdded(*write, found, "1 AD_DOC_DIARY", "0 ", write->target);
            }
            continue;
        } else if (kind == "samplemark") {
            now = stored("select ERROR_DESC from AD_SAMPLES_RECORDS where SAMPLE_ID = :S and RECORD_ID = :I and "
                         "TABLE_NAME = 'AD_DOC_DIARY'",
                         {{"S", sample}, {"I", target.toLongLong()}});
        } else if (kind == "quote") {
            now = stored("select QUOTE_NOTES || '|' || QUOTE_STATE from FDOCS_QUOTES where QUOTE_ID = :I",
                         {{"I", target.toLongLong()}});
            initial = "Stock count|0";
        } else if (kind == "attach") {
            // By their keys: their files, thousands of them, would not fit in memory at once.
            const std::map<QString, Value>& files =
                storedByName("select FILE_NAME, FILE_ID from AD_ATTACHMENT_FILES order by FILE_ID");
            for (const Write* write : targetWrites) {
                const auto file = files.find(write->target);
                const Value data = file == files.end()
                                       ? Value()
                                       : check->defaultTransaction().scalar(
                                             Sql{"select FILE_DATA from AD_ATTACHMENT_FILES where FILE_ID = :I"},
                                             {{"I", file->second}});
                const QString found = data.isNull() ? QString("-")
                                      : DecompressStream(data.toBytes()) == contentOf(write->value.toInt(), 64 * 1024)
                                          ? QString("whole")
                                          : QString("damaged");
                expectAdded(*write, found, "whole", "-", write->target);
            }
            continue;
        }
        std::set<QString> possible = lastValues(targetWrites, initial);
        std::vector<const Write*> related = targetWrites;
        if (key == "signoff B12-reviewer") {
            // The manager's and the partner's marks also set the reviewer's where their window saw none.
            qint64 lastBegan = 0;
            for (const Write* write : targetWrites)
                if (write->done())
                    lastBegan = std::max(lastBegan, write->began);
            for (const char* other : {"signoff B12-manager", "signoff B12-partner"})
                for (const Write* write : byTarget[other]) {
                    related.push_back(write);
                    if ((write->done() || write->outcome.startsWith("error")) && write->value == "1" &&
                        write->ended >= lastBegan)
                        possible.insert("1");
                }
        }
        std::sort(related.begin(), related.end(), [](const Write* a, const Write* b) { return a->began < b->began; });
        QStringList latest;
        for (auto write = related.rbegin(); write != related.rend() && latest.size() < 8; ++write)
            latest << QStringList{(*write)->login, (*write)->value, QString::number((*write)->began),
                                  QString::number((*write)->ended), (*write)->outcome}
                          .join(' ');
        QString marks;
        if (kind == "complete" || kind == "signoff") {
            const std::optional<Record> row = check->defaultTransaction().row(
                Sql{"select D.* from AS_AUDIT_STEP_ITEMS I join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID and "
                    "D.AUDIT_ID = I.AUDIT_ID where I.ITEM_SHIF = :CODE and I.AUDIT_ID = :A"},
                {{"A", auditID}, {"CODE", target.left(3)}});
            for (const auto& [column, value] : row.value_or(Record{}))
                if (column.startsWith("COMPLETED") || column.startsWith("CHECKED"))
                    marks += " " + column + "=" + (value.isNull() ? QString("-") : value.toString());
        }
        EXPECT_TRUE(possible.contains(now))
            << key.toStdString() << " holds " << now.toStdString() << ", but the last "
            << "writes were " << testing::PrintToString(possible) << "; the latest "
            << "journaled: " << latest.join("; ").toStdString() << "; stored:" << marks.toStdString();
    }

    // Each mark that is set bears the name of one who set it, stamped by the server: the completion one of the
    // members whose completion may have been the last, the manager's and the partner's marks their own, and the
    // reviewer's mark the reviewer's or theirs, who set it with their own where it was missing.
    const auto mark = [&](const QString& code, const QString& column) {
        return stored("select iif(coalesce(D." + column + ", 0) = 1, coalesce(D." + column +
                          "_BY, 0), null) from AS_AUDIT_STEP_ITEMS I left join AD_AUDIT_STEP_ITEMS D "
                          "on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID where I.ITEM_SHIF = :CODE and "
                          "I.AUDIT_ID = :A",
                      {{"A", auditID}, {"CODE", code}});
    };
    const auto employeeOf = [&](const QString& login) { return QString::number(employees.at(login)); };
    std::set<QString> completers{"-"};
    for (const Write* write : lastWrites(byTarget["complete B21"]))
        if (write->value == "1")
            completers.insert(employeeOf(write->login));
    EXPECT_TRUE(completers.contains(mark("B21", "COMPLETED")))
        << "B21 was completed by " << mark("B21", "COMPLETED").toStdString();
    EXPECT_TRUE((std::set<QString>{"-", employeeOf("MANAGER")}.contains(mark("B12", "CHECKED_BY_MANAGER"))));
    EXPECT_TRUE((std::set<QString>{"-", employeeOf("PARTNER")}.contains(mark("B12", "CHECKED_BY_PARTNER"))));
    EXPECT_TRUE((std::set<QString>{"-", employeeOf("REVIEWER"), employeeOf("MANAGER"), employeeOf("PARTNER")}.contains(
        mark("B12", "CHECKED"))))
        << "B12 was checked by " << mark("B12", "CHECKED").toStdString();

    const QString sharedNote =
        stored("select ITEM_NOTE from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", sharedQuestion}, {"A", auditID}});
    const auto trespassed = [&](const QString& kind, qint64 target, const QString& value) {
        return trespasses[kind + ' ' + QString::number(target)].contains(value);
    };
    EXPECT_FALSE(trespassed("note", sharedQuestion, sharedNote))
        << "the shared note holds " << sharedNote.toStdString();
    // The server drops their answers and notes without a word; on a question that nobody else writes, one that it
    // stored stays to be seen.
    for (const auto& [login, before] : untouched) {
        EXPECT_EQ(ownAnswer(login), before) << login.toStdString() << " stored an answer or a note";
        EXPECT_TRUE(std::ranges::any_of(writes,
                                        [&](const Write& write) {
                                            return write.login == login &&
                                                   write.target == QString::number(ownQuestions[login]);
                                        }))
            << login.toStdString() << " wrote nothing on her own question";
    }
    const QString sharedBalance =
        stored("select KS_DT from AD_TB_START where ACCOUNT_ID = :I and AUDIT_ID = :A and REPORT_ID = :R",
               {{"I", sharedAccount}, {"A", auditID}, {"R", tbReport}});
    EXPECT_FALSE(trespassed("balance", sharedAccount, sharedBalance))
        << "the shared account holds " << sharedBalance.toStdString();
    // What those who may not write, or not there, tried on the register, the activity, the finding, the leader's time
    // and his event, the materiality and the misstatement.
    for (const auto& [what, kind, sql, key] :
         {std::tuple{"the shared risk", "risk", "select RISK_NAME from AUDIT_RISK_REGISTER where RISK_ID = :I",
                     sharedRisk},
          {"the shared control", "control", "select ACTION_NAME from AUDIT_CONTROL_ACTIONS where ACTION_ID = :I",
           sharedControl},
          {"the shared finding", "finding",
           "select ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :I", sharedFinding},
          {"the leader's time", "time", "select DURATION_TIME from TIMESHEET_WORKRECORDS where RECORD_ID = :I",
           ownRecords["LEADER"]},
          {"the leader's event", "intrude",
           "select extract(hour from EVENT_START) * 60 + extract(minute from EVENT_START) from PM_EVENTS "
           "where EVENT_ID = :I",
           ownEvents["LEADER"]},
          {"the materiality", "materiality", "select USED_MATERIALITY from AD_AUDIT_MATERIALITY where AUDIT_ID = :I",
           auditID},
          {"the sample's row", "samplemark",
           "select ERROR_DESC from AD_SAMPLES_RECORDS where RECORD_ID = :I and TABLE_NAME = 'AD_DOC_DIARY'",
           journalRow},
          // The crowd's engagement is the only one.
          {"B22's misstatement", "infoerror", "select INFOERROR from AD_DOCUMENT_INFOERRORS where ITEM_ID = :I",
           misstatedPaper}}) {
        const QString now = stored(sql, {{"I", key}});
        EXPECT_FALSE(trespassed(kind, key, now)) << what << " holds " << now.toStdString();
    }
    // An approved quote names as its approver one who approved it; one that waits names nobody.
    std::set<QString> approvers{"-"};
    for (const Write& write : writes)
        if (write.kind == "quote" && write.value.endsWith("|2") && (write.done() || write.outcome.startsWith("error")))
            approvers.insert(QString::number(employees.at(write.login)));
    const QString approval = stored("select QUOTE_STATE || ' ' || coalesce(APPROVED_BY, 0) from FDOCS_QUOTES "
                                    "where QUOTE_ID = :I",
                                    {{"I", quote}});
    if (approval.startsWith("2 "))
        EXPECT_TRUE(approvers.contains(approval.section(' ', 1)))
            << "the quote was approved by " << approval.toStdString();
    else
        EXPECT_TRUE(approval.endsWith(" 0")) << "a quote that waits names its approver: " << approval.toStdString();
    // Those who may not sell wrote no line and no order, nor those who may not write a sample: refused aloud, and
    // nothing stored under the name they gave either, which for a line and an order is "1", a name no member gives.
    for (const Write& write : writes)
        if ((write.kind == "quoteline" || write.kind == "order" || write.kind == "sample" ||
             write.kind == "addcontact") &&
            (write.login == "READER" || write.login == "DENIED")) {
            EXPECT_FALSE(write.done()) << write.login.toStdString() << " stored " << write.target.toStdString();
            EXPECT_FALSE(addedByName(write.kind).contains(write.value))
                << write.login.toStdString() << "'s " << write.target.toStdString() << " was refused, yet stored";
        }

    // A message that was queued waits in its sender's queue about B11 with its whole file, and one that was refused is
    // nowhere; the denied member queued none, and the reader some.
    std::map<QString, int> mailed;
    const std::map<QString, Value>& queued =
        storedByName("select Q.EMAIL_SUBJECT, count(*) || ' ' || coalesce(list(distinct Q.EMPLOYEE_ID), '') || ' ' || "
                     "coalesce(list(distinct L.ITEM_ID), '') from MESSAGE_EMAIL_QUEUE Q left join "
                     "AD_AUDIT_STEP_ITEMS_MESSAGES L on L.EMAIL_ID = Q.EMAIL_ID and L.AUDIT_ID = :A "
                     "group by Q.EMAIL_SUBJECT",
                     {{"A", auditID}});
    const std::map<QString, Value>& queuedFiles =
        storedByName("select Q.EMAIL_SUBJECT, A.ATTACHMENT_ID from MESSAGE_EMAIL_QUEUE Q join "
                     "MESSAGE_EMAIL_ATTACHMENTS A on A.EMAIL_ID = Q.EMAIL_ID");
    for (const Write* write : mails) {
        const auto message = queued.find(write->target);
        const QString found = message == queued.end() ? QString("0  ") : message->second.toString();
        const auto queuedFile = queuedFiles.find(write->target);
        const Value file =
            queuedFile == queuedFiles.end()
                ? Value()
                : check->defaultTransaction().scalar(
                      Sql{"select ATTACHMENT_DATA from MESSAGE_EMAIL_ATTACHMENTS where ATTACHMENT_ID = :I"},
                      {{"I", queuedFile->second}});
        if (write->done()) {
            ++mailed[write->login];
            EXPECT_EQ(found, "1 " + QString::number(employees.at(write->login)) + ' ' + QString::number(mailedPaper))
                << write->target.toStdString() << " was reported queued";
            EXPECT_TRUE(!file.isNull() && file.toBytes() == contentOf(write->value.toInt(), 16 * 1024))
                << write->target.toStdString() << " lacks its file";
        } else {
            EXPECT_EQ(found, "0  ") << write->target.toStdString() << " was refused, yet queued";
            EXPECT_TRUE(file.isNull()) << write->target.toStdString() << " was refused, yet its file is queued";
        }
    }
    EXPECT_EQ(mailed["DENIED"], 0) << "the denied member mailed the paper";
    EXPECT_GT(mailed["READER"], 0) << "the reader could not mail the paper that she reads";
    EXPECT_GT(mailed["ANNA"], 0);

    // Every run that was stored and every repeat that its completion made stands in the plan with its two tasks, and
    // the plan numbers each of its tasks once.
    const auto doneOf = [&](const char* kind) {
        return std::ranges::count_if(writes, [&](const Write& write) {
            return write.kind == kind && write.done() && write.login != "READER" && write.login != "DENIED";
        });
    };
    EXPECT_EQ(stored("select count(*) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A and TASK_ID <> :T",
                     {{"A", auditID}, {"T", planTask}}),
              QString::number(2 * (doneOf("run") + doneOf("repeat"))))
        << doneOf("run") << " runs and " << doneOf("repeat") << " repeats were stored";
    const QString numbers = stored("select list(TASK_NO, ' ') from (select TASK_NO from AD_AUDIT_SCHEDULE_TASK "
                                   "where AUDIT_ID = :A group by TASK_NO having count(*) > 1)",
                                   {{"A", auditID}});
    EXPECT_EQ(numbers, "-") << "the plan numbers more than one task " << numbers.toStdString();
    const std::map<QString, Value>& tasks = tasksByTitle();
    for (const Write& write : writes)
        if (write.kind == "run" && (write.login == "READER" || write.login == "DENIED")) {
            EXPECT_FALSE(tasks.contains(write.value)) << write.login.toStdString() << " ran the template";
        }
    for (const char* kind :
         {"risk",    "control",    "finding",      "materiality", "infoerror",   "link",           "time",
          "event",   "addtime",    "run",          "repeat",      "quote",       "quoteline",      "order",
          "sample",  "samplemark", "leadschedule", "section",     "sectiondesc", "sectionvisible", "item",
          "library", "strategic",  "addcontact",   "yearplan",    "plantask",    "client",         "clientphone",
          "street",  "contact",    "staffphone",   "leave",       "hours"})
        EXPECT_TRUE(std::ranges::any_of(writes, [&](const Write& write) { return write.kind == kind && write.done(); }))
            << "no " << kind << " was stored";

    // One save of the year plan writes the entity's week and its totals together: the totals are those of all its
    // stored weeks, of audit and of follow-up.
    EXPECT_EQ(stored("select HOURS_FOR_AUDIT || '|' || HOURS_FOR_FOLLOWUP from AUDITED_ENTITY_PLAN "
                     "where PLAN_ID = :P and ENTITY_ID = :E",
                     {{"P", yearPlan}, {"E", entity}}),
              stored("select sum(iif(HOURS_TYPE = 0, PLANNED_HOURS, 0)) || '|' || "
                     "sum(iif(HOURS_TYPE = 1, PLANNED_HOURS, 0)) from AUDITED_ENTITY_WEEK_PLAN "
                     "where PLAN_ID = :P and ENTITY_ID = :E",
                     {{"P", yearPlan}, {"E", entity}}))
        << "the year plan's totals are not those of its weeks";
    // The task of the engagement's plan: the reader saw its first title or one that the leader or the manager wrote,
    // the denied member saw nothing of it.
    std::set<QString> planTitles{"Walkthrough"};
    for (const Write* write : byTarget["plantask " + QString::number(planTask)])
        if (write->done() || write->outcome.startsWith("error"))
            planTitles.insert(write->value);
    QStringList planSeenByDenied, planUnknownToReader;
    int planReadsOfReader = 0;
    for (const Write* read : planReads) {
        if (read->login == "DENIED") {
            if (read->value != "none")
                planSeenByDenied << read->value;
        } else if (++planReadsOfReader; !planTitles.contains(read->value)) {
            planUnknownToReader << read->value;
        }
    }
    EXPECT_THAT(planSeenByDenied, testing::IsEmpty()) << "the denied member read the engagement's plan";
    EXPECT_THAT(planUnknownToReader, testing::IsEmpty()) << "the reader saw titles of the plan's task nobody stored";
    EXPECT_GT(planReadsOfReader, 0);

    // What the member who may read saw of the shared note was written by one who may, and could be stored when she
    // read it: its write had begun, and no write that was stored for certain had replaced it before she began. The
    // question has its working row, with its default answer, since the engagement took its methodology, so she always
    // finds one; its note is empty until the first note is stored. The denied one saw nothing.
    const QString shared = QString::number(sharedQuestion);
    const std::vector<const Write*>& noteWrites = byTarget["note " + shared];
    std::set<QString> noteWriters;
    for (const Write* write : noteWrites)
        if (write->done())
            noteWriters.insert(write->login);
    EXPECT_GT(noteWriters.size(), 1u) << "the shared note had one writer";
    const auto storedBefore = [](const std::vector<const Write*>& writes, qint64 time) {
        return std::ranges::any_of(writes, [time](const Write* write) { return write->done() && write->ended < time; });
    };
    const auto mayHaveSeen = [&](const Write& read) {
        if (read.value == "none")
            return false;
        if (read.value == "-")
            return !storedBefore(noteWrites, read.began);
        return std::ranges::any_of(noteWrites, [&](const Write* write) {
            return write->value == read.value && (write->done() || write->outcome.startsWith("error")) &&
                   write->began < read.ended && std::ranges::none_of(noteWrites, [&](const Write* later) {
                       return later->done() && later->began > write->ended && later->ended < read.began;
                   });
        });
    };
    QStringList seenByDenied, unknownToReader;
    int readsOfReader = 0;
    for (const Write* read : reads) {
        if (read->login == "DENIED") {
            if (read->value != "none")
                seenByDenied << read->value;
        } else {
            ++readsOfReader;
            if (!mayHaveSeen(*read)) {
                // With what the journal holds of that note.
                QString told =
                    read->value + " read " + QString::number(read->began) + "-" + QString::number(read->ended);
                for (const Write& write : writes)
                    if (write.kind != "read" && write.value == read->value)
                        told += "; written by " + write.login + " " + QString::number(write.began) + "-" +
                                QString::number(write.ended) + " " + write.outcome;
                unknownToReader << told;
            }
        }
    }
    std::cout << "the reader read the shared note " << readsOfReader << " times" << std::endl;
    EXPECT_THAT(seenByDenied, testing::IsEmpty()) << "the denied member read the shared note";
    EXPECT_THAT(unknownToReader, testing::IsEmpty()) << "the reader saw notes that were not stored when she read";
    EXPECT_GT(readsOfReader, 0);
    check.reset();
    if (HasFailure() && qEnvironmentVariableIsSet("QUENLEY_CROWD_JOURNALS")) {
        const QString keep = qEnvironmentVariable("QUENLEY_CROWD_JOURNALS") + "/" + QString::number(seed);
        QDir().mkpath(keep);
        for (const Member& member : team)
            QFile::copy(folder.filePath(member.login), keep + "/" + member.login);
        std::cout << "The journals are kept in " << keep.toStdString() << std::endl;
    }
}

} // namespace
} // namespace quenley::test::crowd
