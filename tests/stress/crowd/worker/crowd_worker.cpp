// One member of the team at work in the engagement that the crowd test keeps, for as long as it is told, beside the
// others: answering, writing notes, signing off, attaching and saving the paper that everyone edits, entering closing
// balances of the trial balance's group TB_REPORT into an account of her own and the one that everyone enters,
// setting the status of the public task that everyone works on, renaming the risk and the control activity that
// everyone renames and linking the two, retitling the finding that everyone retitles, setting the engagement's
// materiality and rewriting one paper's informational misstatement, as everyone does, running a workflow template over
// the engagement, which only the leader and the manager may, and the leader completing its runs, which repeats them,
// mailing a paper to the client, writing the client's quote and its lines, adding orders for the engagement,
// reviewing a row of a sample over the journal and adding samples, storing the workbook of the lead schedule,
// recording her time on the engagement, and moving the event of her calendar, and now and then the leader's, which
// the server must refuse; and beside the engagement the firm's records: editing one section's name, description and
// visibility, one item's name and the methodology's own name in the methodology that she keeps open, planning an
// entity's week of the year plan and its hours of the strategic plan, adding contact persons of the client,
// retitling the task of the engagement's plan, which only the leader and the manager may, and changing the client's
// name, telephone and street, its contact person, and an employee's telephone, leave and working hours.
//
//   crowd_worker HOST PORT DATABASE LOGIN JOURNAL SEED SECONDS AUDIT_ID ROLE OWN_QUESTION SHARED_QUESTION
//                OWN_ACCOUNT SHARED_ACCOUNT TB_REPORT SHARED_TASK AREAS
//
// AREAS names the rest as NAME=KEY pairs joined by commas: RISK, CONTROL, FINDING, CLIENT and ACTIVITY (of the time
// records), RECORD and EVENT (her own), LEADER_RECORD and LEADER_EVENT, and PAPER, whose informational misstatement
// everyone rewrites, WORKFLOW, the template that the leader and the manager run over the engagement, and MAILED,
// the paper B11 that everyone mails, QUOTE, the client's quote that everyone writes, PRODUCT, what its lines sell, and
// SAMPLE and JOURNAL_ROW, the sample over the journal and the row of it that everyone reviews, LEADSCHEDULE, the
// lead schedule B12 whose workbook everyone stores, METHOD, SECTION and ITEM, the methodology and its section C and
// item C1, YEAR_PLAN, STRATEGIC_PLAN and ENTITY, PLAN_TASK and ASSIGNEE, the leader who does it, CONTACT, the client's
// contact person, and STAFF, LEAVE and POSITION, the employee of the office, her leave and her position.
//
// Each write goes into the journal as "kind target value began ended outcome", the outcome being "done" when the
// program reported it as stored, "shown" when it showed the user a message in its place, and "error" when it raised
// one (which the program shows too).
//
// A member who may only read (ROLE "reader") and one who is denied the engagement ("denied") try the same writes with
// the program's own statements on their own connection, and note what they read of the shared question as
// "read target value began ended seen": the value, or "none" when no row came back, and of the plan's task as
// "planread". They also answer and note the question of their own, which nobody else writes.

#include "core/database/vel_dm.h"
#include "core/errors/exception_handler.h"
#include "core/modules/messaging.h"
#include "core/modules/work_management.h"
#include "engagement/checklists/checklist_item.h"
#include "engagement/checklists/checklist_questions.h"
#include "engagement/files/attachments.h"
#include "engagement/model/audit_data_methods.h"
#include "methodology/model/root/audit_method.h"
#include "platform/data/errors.h"
#include "platform/system/files.h"
#include "practice/work/events/events_store.h"
#include "stress/worker_support.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <iostream>

namespace quenley::test::crowd {
namespace {

// As the trial balance's window stores a row: here only the closing balance on the debit side.
const Sql kStoreBalance{
    "execute procedure UPDATE_AD_TB_START(:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, 0, 0, 0, 0, :KS_DT, 0)"};

// As the risk's window stores it, with its ratings left as they were made.
const char* const kUpdateRisk =
    "execute procedure UPDATE_AUDIT_RISK_REGISTER(:RISK_ID, :AUDIT_ID, 'R1', :V, null, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, "
    "null, null)";
// As the control activity's window stores it.
const char* const kUpdateControl =
    "execute procedure UPDATE_AUDIT_CONTROL_ACTION(:ACTION_ID, :V, null, 1, 1, 0, 'C1', null, null, null, 0, 0)";
// As the findings' window stores a finding: its code, title, risk level and status as they were made, the rest empty.
const char* const kUpdateFinding =
    "execute procedure UPDATE_AD_DOC_ASCERTAINMENT(:ASCERTAINMENT_ID, :AUDIT_ID, 'F1', :V, null, 1, null, 0, null, 0, "
    "null, 0, null, 0, null, null, 2, 0, null, null, null, null, null, null, null, null, 1)";
// As the materiality window stores the decision: the amount used, the rest as the crowd test made it.
const char* const kUpdateMateriality = "execute procedure UPDATE_AD_AUDIT_MATERIALITY(:AUDIT_ID, :V, null, null, null, "
                                       "75, 1.0, null, null, 0)";
// As a paper's misstatements window stores its informational misstatement, not yet adjusted.
const char* const kUpdateInfoError = "execute procedure UPDATE_AD_DOCUMENT_INFOERRORS(:ITEM_ID, :AUDIT_ID, :V, 0)";
// As the risk's window reads, adds and takes away its link to a control activity.
const Sql kControlLinks{
    "select count(*) from VIEW_USER_RISK_CONTROL_ACTIONS where RISK_ID = :RISK_ID and ACTION_ID = :ACTION_ID"};
const Sql kAddControlLink{"execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:RISK_ID, :ACTION_ID, :AUDIT_ID)"};
const Sql kDeleteControlLink{"execute procedure DELETE_AD_RISK_CONTROL_ACTIONS(:RISK_ID, :ACTION_ID, :AUDIT_ID)"};
// As the engagement's time window stores a record of the user.
const Sql kAddTime{
    "insert into VIEW_TIMESHEET_ENG_USER_RECS (RECORD_DATE, DURATION_TIME, BILLING_TIME, CONTRACTOR_ID, "
    "ACTIVITY_ID, WORK_DESCRIPTION, TO_BE_INVOICED, AUDIT_ID) values (:RECORD_DATE, :DURATION_TIME, "
    ":DURATION_TIME, :CONTRACTOR_ID, :ACTIVITY_ID, :WORK_DESCRIPTION, 0, :AUDIT_ID) returning RECORD_ID"};
const Sql kUpdateTime{"update VIEW_TIMESHEET_ENG_USER_RECS set DURATION_TIME = :DURATION_TIME, "
                      "BILLING_TIME = :DURATION_TIME where RECORD_ID = :RECORD_ID"};
// As the plain timesheet stores a record, which names no employee: the server takes the caller's.
const char* const kUpdateAnyTime = "execute procedure TIMESHEET_UPDATE_RECORD(:RECORD_ID, :D, null, null, :V, :C, :T, "
                                   "'Planning', null, 0, :V)";

// A workflow template run over the engagement, entered into its plan, as the engagement's module starts one.
const char* const kRunWorkflow = "execute block (W bigint = :W, A bigint = :A, TITLE varchar(150) = :V) as declare T "
                                 "bigint; begin select TASK_ID from WF_CREATE_FROM_ENGAGEMENT(:W, :A, :TITLE, null) "
                                 "into :T; end";
// The newest open run of the template that the leader is responsible for, as his task list shows it.
const Sql kNewestRun{"select max(TASK_ID) from VIEW_USER_TASKS where WORKFLOW_ID = :W and PARENT_TASK_ID is null and "
                     "TASK_STATUS = 1"};

// As a paper queues its message by e-mail, for those who do not open the engagement.
const Sql kQueuePaperEmail{"select EMAIL_ID from ADD_AUDIT_STEPITEM_MSG_EMAIL_Q(:EMAIL_SUBJECT, :EMAIL_TO, :EMAIL_CC, "
                           ":EMAIL_BCC, :EMAIL_BODY, :EMAIL_ERROR, :AUDIT_ID, :ITEM_ID, :TEMPLATE_CLASS, :ACCOUNT_ID, "
                           ":EMAIL_IS_HTML, :EMAIL_SCHEDULED, :EMAIL_SCHEDULED_FOR)"};

/// A message about B11 for the client, with the paper's file, whose content its subject tells.
TComposedEmail paperEmail(const QString& subject)
{
    const int version = int(qHash(subject) % 1000000);
    return {.Recipient = "client@example.org",
            .Subject = subject,
            .Body = "<p>The paper you asked for.</p>",
            .Attachments = {{.Name = subject + ".bin", .ContentType = "application/octet-stream", .Read = [version] {
                                 return contentOf(version, 16 * 1024);
                             }}}};
}

// As the quote's window stores the quote: its date, client and price list as they were made, with its notes and state.
const char* const kUpdateQuote = "update VIEW_FDOCS_QUOTES set QUOTE_DATE = '2026-03-02', QUOTE_VALID_TO = null, "
                                 "CONTRACTOR_ID = :C, QUOTE_NOTES = :V, QUOTE_STATE = :STATE, PRICELIST_ID = 0, "
                                 "ATTENTION_OF = null where QUOTE_ID = :Q returning APPROVED_BY";
// As the quote's window adds a line, the server pricing it.
const char* const kAddQuoteLine = "insert into VIEW_FDOCS_QUOTE_ITEMS (QUOTE_ID, ITEM_NO, PRODUCT_ID, PRODUCT_QTY, "
                                  "PRODUCT_DISCOUNT, PRODUCT_NOTE) values (:Q, 1, :P, :QTY, 0, :V) "
                                  "returning ITEM_ID, PRODUCT_SUM";
// As the order's window adds an order of the client for the engagement.
const char* const kAddOrder = "insert into VIEW_FDOCS_ORDERS (ORDER_DATE, CONTRACTOR_ID, EMPLOYEE_ID, ORDER_TITLE, "
                              "ENGAGEMENT_ID, PRICELIST_ID, ORDER_STAGE) values ('2026-03-02', :C, "
                              "(select EMPLOYEE_ID from VIEW_CURRENT_EMPLOYEE), :V, :A, 0, 0) returning ORDER_ID";

// As the sample's window marks a row of the journal, and as its pane adds a sample over the journal.
const char* const kMarkSampleRow = "execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :ROW, 1, 1, 1, :V)";
const char* const kAddSample = "select NEW_SAMPLE_ID as SAMPLE_ID from UPDATE_AD_SAMPLES(null, :A, null, null, :V, "
                               "null, 'AD_DOC_DIARY', 'Random')";

// As a lead schedule stores its workbook.
const char* const kStoreLeadSchedule = "update or insert into VIEW_USER_AD_IT_LS_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA) "
                                       "values (:ITEM_ID, :AUDIT_ID, :LS_DATA) matching (ITEM_ID, AUDIT_ID)";

// As the year plan's window stores a week of an entity and, in the same save, the entity's totals.
const char* const kStorePlanWeek = "update or insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, "
                                   "PLANNED_HOURS, HOURS_TYPE) values (:PLAN_ID, :ENTITY_ID, 10, :V, 0) "
                                   "matching (PLAN_ID, ENTITY_ID, PLAN_WEEK)";
// The totals are summed on the server from all the entity's stored weeks of the year, the colleagues' among them.
const char* const kStorePlanTotals =
    "update or insert into AUDITED_ENTITY_PLAN (PLAN_ID, ENTITY_ID, HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP) "
    "values (:PLAN_ID, :ENTITY_ID, "
    "(select coalesce(sum(iif(W.HOURS_TYPE = 0, W.PLANNED_HOURS, 0)), 0) from AUDITED_ENTITY_WEEK_PLAN W "
    "    where W.PLAN_ID = :PLAN_ID and W.ENTITY_ID = :ENTITY_ID and W.PLAN_WEEK <= :LAST_WEEK), "
    "(select coalesce(sum(iif(W.HOURS_TYPE = 1, W.PLANNED_HOURS, 0)), 0) from AUDITED_ENTITY_WEEK_PLAN W "
    "    where W.PLAN_ID = :PLAN_ID and W.ENTITY_ID = :ENTITY_ID and W.PLAN_WEEK <= :LAST_WEEK)) "
    "matching (PLAN_ID, ENTITY_ID)";
// The last week of any year's plan.
constexpr int kLastPlanWeek = 54;
// As the engagement's plan stores a task: every column as the crowd test made it, with its title.
const char* const kUpdatePlanTask =
    "update VIEW_USER_ENGAGEMENT_TASKS set ASSIGNEE_ID = :ASSIGNEE_ID, START_DATE = null, DUE_DATE = null, "
    "ACTUAL_START = null, ACTUAL_FINISH = null, TASK_TITLE = :V, TASK_DESCRIPTION = null, TASK_DURATION = null, "
    "TASK_STATUS = 1, REVIEWER_ID = null, PARENT_TASK_ID = null, TASK_NO = 9000, TASK_PRIORITY = 0, "
    "VISIBLE_FOR_CLIENT = 0 where TASK_ID = :TASK_ID and AUDIT_ID = :AUDIT_ID";
// As the plan's window reads a task.
const Sql kReadPlanTask{"select TASK_TITLE from VIEW_USER_ENGAGEMENT_TASKS where TASK_ID = :TASK_ID and AUDIT_ID = :A"};
// As the client's record, its contact persons, the employee's record, leave and positions store a changed column:
// only that one.
const char* const kUpdateClientName =
    "update VIEW_CRM_CONTRACTORS set CONTRACTOR_NAME = :V where CONTRACTOR_ID = :CONTRACTOR_ID";
const char* const kUpdateClientPhone =
    "update VIEW_CRM_CONTRACTORS set CONTRACTOR_TEL = :V where CONTRACTOR_ID = :CONTRACTOR_ID";
const char* const kUpdateClientStreet =
    "update VIEW_CRM_CONTRACTORS set REG_ADDRESS_STREET = :V where CONTRACTOR_ID = :CONTRACTOR_ID";
const char* const kUpdateContact =
    "update VIEW_CRM_CONTRACTOR_EMPLOYEES set EMPLOYEE_NAME = :V where EMPLOYEE_ID = :EMPLOYEE_ID";
const char* const kUpdateStaffPhone = "update VIEW_EMPLOYEE set EMPLOYEE_PHONE = :V where EMPLOYEE_ID = :EMPLOYEE_ID";
const char* const kUpdateLeave = "update VIEW_EMPLOYEE_LEAVE set LEAVE_NOTE = :V where EMPLLEAVE_ID = :EMPLLEAVE_ID";
const char* const kUpdateWorkHours =
    "update VIEW_EMPLOYEE_POSITIONS set WORK_HOURS = :V where EMPPOSITION_ID = :EMPPOSITION_ID";
// As the strategic plan's window stores an entity's hours of one plan year.
const char* const kStoreStrategic =
    "update or insert into AUDITED_ENTITY_STRATEGIC_PLAN (SPLAN_ID, ENTITY_ID, "
    "YEAR_OFFSET, HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP) values (:SPLAN_ID, :ENTITY_ID, 0, "
    ":V, 0) matching (SPLAN_ID, ENTITY_ID, YEAR_OFFSET)";
// As the client's contact persons add one.
const char* const kAddContact =
    "insert into VIEW_CRM_CONTRACTOR_EMPLOYEES (CONTRACTOR_ID, EMPLOYEE_NAME) values (:CONTRACTOR_ID, :V)";
// What the methodology's editor writes of a section's name and description, and of an item's name.
const char* const kRenameSection = "update AUDIT_STEPS set STEP_NAME = :V where STEP_ID = :STEP_ID";
const char* const kDescribeSection = "update AUDIT_STEPS set STEP_DESC = :V where STEP_ID = :STEP_ID";
const char* const kRenameItem = "update AUDIT_STEP_ITEMS set ITEM_NAME = :V where ITEM_ID = :ITEM_ID";

/// The day of the records and events that the crowd test keeps.
const QDate kWorkDay(2026, 3, 2);

class Worker
{
public:
    explicit Worker(const QStringList& arguments)
        : m_app(ConnectionOptions{.database = arguments[3], .host = arguments[1], .port = arguments[2].toInt()}),
          m_login(arguments[4]),
          m_journal(arguments[5]),
          m_random(arguments[6].toUInt()),
          m_seconds(arguments[7].toInt()),
          m_auditID(arguments[8].toLongLong()),
          m_role(arguments[9]),
          m_ownQuestion(arguments[10].toLongLong()),
          m_sharedQuestion(arguments[11].toLongLong()),
          m_ownAccount(arguments[12].toLongLong()),
          m_sharedAccount(arguments[13].toLongLong()),
          m_tbReport(arguments[14].toLongLong()),
          m_sharedTask(arguments[15].toLongLong())
    {
        for (const QString& pair : arguments[16].split(','))
            m_areas[pair.section('=', 0, 0)] = pair.section('=', 1).toLongLong();
        // A message in place of a write is the conflict shown to its user: noted and closed, as she would.
        m_app.ui.onOtherDialog([this](QWidget& dialog) {
            QStringList texts{dialog.windowTitle()};
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                texts << label->text();
            m_shown = texts.join(' ').simplified();
            if (auto* modal = qobject_cast<QDialog*>(&dialog))
                modal->reject();
            else
                dialog.close();
        });
    }

    void run()
    {
        m_app.start(m_login);
        const bool mayOpen = m_role != "reader" && m_role != "denied";
        if (mayOpen)
            engagement().LoadRootStep();
        else
            m_own = std::make_unique<Connection>(m_app.database().options(m_login));
        QElapsedTimer clock;
        clock.start();
        for (int number = 0; clock.elapsed() < m_seconds * 1000; ++number)
            if (mayOpen)
                perform(number);
            else
                trespass(number);
    }

private:
    TAuditDataMethod& engagement() { return dynamic_cast<TAuditDataMethod&>(AuditApp->Audits().OpenAudit(m_auditID)); }

    /// The methodology as her editor holds it, opened once.
    TAuditMethod& method()
    {
        if (!m_method)
            m_method = TAuditStructMethods::GetMethod(m_areas["METHOD"]);
        return *m_method;
    }

    TAuditDataItemChecklistItems& question(qint64 id)
    {
        auto& checklist = dynamic_cast<TAuditDataItemChecklist&>(paperOf(engagement(), "A", "A1"));
        checklist.CheckLoaded();
        TAuditDataTreeElement* element = checklist.ElementsByID()[id];
        if (!element)
            throw Error("No question " + QString::number(id));
        return static_cast<TAuditDataItemChecklistItems&>(*element);
    }

    /// One write, journaled with its outcome.
    void write(const QString& kind, const QString& target, const QString& value, const std::function<void()>& work)
    {
        m_shown.clear();
        const qint64 began = QDateTime::currentMSecsSinceEpoch();
        QString outcome = "done";
        try {
            work();
            if (!m_shown.isEmpty())
                outcome = "shown " + m_shown;
        } catch (const std::exception& error) {
            // The server's refusals by its rules and its conflicts reach the user in the program's own words.
            const auto* refusal = dynamic_cast<const DatabaseError*>(&error);
            // Where a member may not write at all, the server may also refuse the statement by its grants.
            const bool told = refusal && (refusal->kind() == DatabaseError::Kind::LockConflict ||
                                          refusal->kind() == DatabaseError::Kind::NamedException ||
                                          (m_own && refusal->kind() == DatabaseError::Kind::NoPermission));
            outcome = (told ? "shown " : "error ") + TGlobalExceptionHandler::Describe(error).Message.simplified();
        }
        const qint64 ended = QDateTime::currentMSecsSinceEpoch();
        m_journal.line(QStringList{kind, target, value, QString::number(began), QString::number(ended), outcome}
                           .join(' ')
                           .toUtf8());
    }

    void perform(int number)
    {
        const QString mine = m_login + "-" + QString::number(number);
        // The leader completes and signs off nothing.
        int choice = int(m_random.bounded(m_role == "leader" ? 41 : 42));
        if (m_role == "leader" && choice >= 6)
            ++choice;
        switch (choice) {
        case 0:
        case 1: {
            const bool yes = m_random.bounded(2) == 1;
            const qint64 id = m_random.bounded(2) == 0 ? m_ownQuestion : m_sharedQuestion;
            // The answer that her window shows already is no change, and the program writes nothing for it.
            if (question(id).Value == (yes ? itsYes : itsNo))
                break;
            write("answer", QString::number(id), yes ? "1" : "0", [&] { question(id).SetValue(yes ? itsYes : itsNo); });
            break;
        }
        case 2: {
            // Several write the shared question's note, each also a note of her own.
            const qint64 id = m_random.bounded(2) == 0 ? m_ownQuestion : m_sharedQuestion;
            write("note", QString::number(id), "note-" + mine, [&] { question(id).SetNote("note-" + mine); });
            break;
        }
        case 3: {
            const QString name = "crowd-" + mine + ".bin";
            const QString path = m_folder.filePath(name);
            replaceFile(path, contentOf(qHash(name) % 1000000, 64 * 1024));
            write("attach", name, QString::number(qHash(name) % 1000000), [&] {
                auto& files =
                    dynamic_cast<TAuditDataAttachments&>(paperOf(engagement(), "B.1", "B11").GetFileAttachments());
                files.NewFromFile(path, name);
            });
            break;
        }
        case 4:
        case 5: {
            // Everyone saves the one paper: its lock lets one at a time, and tells the others.
            const int version = int(m_random.bounded(1, 1000000));
            const QString path = m_folder.filePath("shared.txt");
            replaceFile(path, contentOf(version, 64 * 1024));
            write("edit", "B14", QString::number(version),
                  [&] { paperOf(engagement(), "B.1", "B14").LoadFromFile(path); });
            break;
        }
        case 6: {
            // Members complete one paper, and only the one who completed it takes the mark away again; the reviewer
            // checks another, which the manager and the partner each sign off with their own mark.
            if (m_role == "member") {
                TAuditDataItem& paper = paperOf(engagement(), "B.2", "B21");
                const bool set = !paper.Completed();
                write("complete", "B21", set ? "1" : "0", [&] { paper.DoComplete(set, QDateTime::currentDateTime()); });
            } else if (m_role == "reviewer") {
                TAuditDataItem& paper = paperOf(engagement(), "B.1", "B12");
                const bool set = !paper.Checked();
                write("signoff", "B12-reviewer", set ? "1" : "0",
                      [&] { paper.DoCheck(set, QDateTime::currentDateTime()); });
            } else {
                TAuditDataItem& paper = paperOf(engagement(), "B.1", "B12");
                const bool set = m_role == "manager" ? !paper.CheckedByManager() : !paper.CheckedByPartner();
                write("signoff", "B12-" + m_role, set ? "1" : "0",
                      [&] { paper.DoCheck(set, QDateTime::currentDateTime()); });
            }
            break;
        }
        case 7: {
            // Each enters balances into her own account, and all of them into one.
            const qint64 account = m_random.bounded(2) == 0 ? m_ownAccount : m_sharedAccount;
            const int amount = int(m_random.bounded(1, 1000000));
            write("balance", QString::number(account), QString::number(amount) + ".00", [&] {
                Transaction save(VelDM->cnVel);
                SaveScope scope(save);
                save.execute(
                    kStoreBalance,
                    {{"ACCOUNT_ID", account}, {"AUDIT_ID", m_auditID}, {"REPORT_ID", m_tbReport}, {"KS_DT", amount}});
            });
            break;
        }
        case 8: {
            // Open, in progress, waiting or deferred.
            const int statuses[] = {tsOpen, tsInProgress, tsWaiting, tsDeferred};
            const int status = statuses[m_random.bounded(4)];
            write("status", QString::number(m_sharedTask), QString::number(status),
                  [&] { AuditApp->Get<ITasks>().UpdateTaskStatus(m_sharedTask, TTaskStatus(status)); });
            break;
        }
        case 9:
            storeAs("risk", m_areas["RISK"], "risk-" + mine, kUpdateRisk,
                    {{"RISK_ID", m_areas["RISK"]}, {"AUDIT_ID", m_auditID}});
            break;
        case 10:
            storeAs("control", m_areas["CONTROL"], "control-" + mine, kUpdateControl,
                    {{"ACTION_ID", m_areas["CONTROL"]}});
            break;
        case 11: {
            // She links the two when her window shows no link, and takes the link away when it shows one.
            const Params link{{"RISK_ID", m_areas["RISK"]}, {"ACTION_ID", m_areas["CONTROL"]}, {"AUDIT_ID", m_auditID}};
            Transaction read(VelDM->cnVel, Transaction::ReadOnly);
            const bool linked = read.scalar(kControlLinks, link).toInt() > 0;
            read.commit();
            write("link", "risk-control", linked ? "0" : "1", [&] {
                Transaction save(VelDM->cnVel);
                SaveScope scope(save);
                save.execute(linked ? kDeleteControlLink : kAddControlLink, link);
            });
            break;
        }
        case 12: {
            // Her time on the engagement: the record of the day, or one of another day.
            const int minutes = int(m_random.bounded(10, 600));
            if (m_random.bounded(2) == 0) {
                write("time", QString::number(m_areas["RECORD"]), QString::number(minutes), [&] {
                    Transaction save(VelDM->cnVel);
                    SaveScope scope(save);
                    save.execute(kUpdateTime, {{"RECORD_ID", m_areas["RECORD"]}, {"DURATION_TIME", minutes}});
                });
            } else {
                write("addtime", "time-" + mine, QString::number(minutes), [&] {
                    Transaction save(VelDM->cnVel);
                    SaveScope scope(save);
                    save.scalar(kAddTime, {{"RECORD_DATE", kWorkDay.addDays(number + 1)},
                                           {"DURATION_TIME", minutes},
                                           {"CONTRACTOR_ID", m_areas["CLIENT"]},
                                           {"ACTIVITY_ID", m_areas["ACTIVITY"]},
                                           {"WORK_DESCRIPTION", "time-" + mine},
                                           {"AUDIT_ID", m_auditID}});
                });
            }
            break;
        }
        case 14:
            storeAs("finding", m_areas["FINDING"], "finding-" + mine, kUpdateFinding,
                    {{"ASCERTAINMENT_ID", m_areas["FINDING"]}, {"AUDIT_ID", m_auditID}});
            break;
        case 15: {
            const int amount = int(m_random.bounded(1, 1000000));
            storeAs("materiality", m_auditID, QString::number(amount), kUpdateMateriality, {{"AUDIT_ID", m_auditID}});
            break;
        }
        case 16:
            storeAs("infoerror", m_areas["PAPER"], "misstated-" + mine, kUpdateInfoError,
                    {{"ITEM_ID", m_areas["PAPER"]}, {"AUDIT_ID", m_auditID}});
            break;
        case 17:
            // The leader and the manager run the template over the engagement; the others are refused.
            storeAs("run", m_areas["WORKFLOW"], "run-" + mine, kRunWorkflow,
                    {{"W", m_areas["WORKFLOW"]}, {"A", m_auditID}});
            break;
        case 18: {
            // The leader, responsible for every run, completes the newest one, which repeats it a month on.
            if (m_role != "leader")
                break;
            Transaction read(VelDM->cnVel, Transaction::ReadOnly);
            const Value task = read.scalar(kNewestRun, {{"W", m_areas["WORKFLOW"]}});
            read.commit();
            if (task.isNull())
                break;
            write("repeat", task.toString(), "1",
                  [&] { AuditApp->Get<ITasks>().UpdateTaskStatus(task.toInt64(), tsComplete); });
            break;
        }
        case 19: {
            // She mails B11 to the client: the message waits in her queue with its file.
            const QString subject = "mail-" + mine;
            write("mail", subject, QString::number(qHash(subject) % 1000000), [&] {
                TAuditDataItem& paper = paperOf(engagement(), "B.1", "B11");
                paper.QueueEmail(paper.ClassName() + "Send", paperEmail(subject));
            });
            break;
        }
        case 20: {
            // The quote that everyone writes: its notes, sent for approval or approved, whoever approves it named.
            const int state = int(m_random.bounded(1, 3));
            write("quote", QString::number(m_areas["QUOTE"]), "quote-" + mine + "|" + QString::number(state), [&] {
                Transaction save(VelDM->cnVel);
                SaveScope scope(save);
                save.scalar(
                    SqlText::dynamic(kUpdateQuote),
                    {{"Q", m_areas["QUOTE"]}, {"C", m_areas["CLIENT"]}, {"STATE", state}, {"V", "quote-" + mine}});
            });
            break;
        }
        case 21: {
            const int quantity = int(m_random.bounded(1, 50));
            write("quoteline", "line-" + mine, QString::number(quantity), [&] {
                Transaction save(VelDM->cnVel);
                SaveScope scope(save);
                save.scalar(
                    SqlText::dynamic(kAddQuoteLine),
                    {{"Q", m_areas["QUOTE"]}, {"P", m_areas["PRODUCT"]}, {"QTY", quantity}, {"V", "line-" + mine}});
            });
            break;
        }
        case 22:
            write("order", "order-" + mine, "1", [&] {
                Transaction save(VelDM->cnVel);
                SaveScope scope(save);
                save.scalar(SqlText::dynamic(kAddOrder),
                            {{"C", m_areas["CLIENT"]}, {"A", m_auditID}, {"V", "order-" + mine}});
            });
            break;
        case 23:
            // The journal row of the sample that everyone reviews: the error that she found in it.
            storeAs("samplemark", m_areas["JOURNAL_ROW"], "mark-" + mine, kMarkSampleRow,
                    {{"S", m_areas["SAMPLE"]}, {"A", m_auditID}, {"ROW", m_areas["JOURNAL_ROW"]}});
            break;
        case 24:
            write("sample", "sample-" + mine, "1", [&] {
                Transaction save(VelDM->cnVel);
                SaveScope scope(save);
                save.scalar(SqlText::dynamic(kAddSample), {{"A", m_auditID}, {"V", "sample-" + mine}});
            });
            break;
        case 25: {
            // The cash lead schedule's workbook, which everyone stores while its sign-off lets them.
            const int version = int(m_random.bounded(1, 1000000));
            write("leadschedule", "B12", QString::number(version), [&] {
                Transaction save(VelDM->cnVel);
                SaveScope scope(save);
                save.execute(SqlText::dynamic(kStoreLeadSchedule), {{"ITEM_ID", m_areas["LEADSCHEDULE"]},
                                                                    {"AUDIT_ID", m_auditID},
                                                                    {"LS_DATA", contentOf(version, 16 * 1024)}});
            });
            break;
        }
        case 26:
        case 27: {
            // Several editors of the methodology at once, each editor's window open all the while: one section's name
            // or description through its dialog, which takes all its details back, its visibility through the
            // editor's box, and one item's name.
            TStepNode& section = sectionWithCode(method(), "C");
            TStepDetails details = section.Details();
            const bool name = choice == 26;
            (name ? details.Name : details.Description) = (name ? "section-" : "about-") + mine;
            write(name ? "section" : "sectiondesc", QString::number(m_areas["SECTION"]),
                  name ? details.Name : details.Description, [&] { section.SetDetails(details); });
            break;
        }
        case 39: {
            // The methodology's own name, as the library lists it, through its root's dialog.
            TStepDetails details = method().Details();
            details.Name = "library-" + mine;
            write("library", QString::number(m_areas["METHOD"]), details.Name, [&] { method().SetDetails(details); });
            break;
        }
        case 40:
            storeAs("strategic", m_areas["ENTITY"], QString::number(m_random.bounded(1, 1000)), kStoreStrategic,
                    {{"SPLAN_ID", m_areas["STRATEGIC_PLAN"]}, {"ENTITY_ID", m_areas["ENTITY"]}});
            break;
        case 41:
            write("addcontact", "contact-" + mine, "1", [&] {
                Transaction save(VelDM->cnVel);
                SaveScope scope(save);
                save.execute(SqlText::dynamic(kAddContact),
                             {{"CONTRACTOR_ID", m_areas["CLIENT"]}, {"V", "contact-" + mine}});
            });
            break;
        case 38: {
            TStepNode& section = sectionWithCode(method(), "C");
            const bool visible = !section.Visible();
            write("sectionvisible", QString::number(m_areas["SECTION"]), visible ? "1" : "0",
                  [&] { section.SetVisible(visible); });
            break;
        }
        case 28:
            write("item", QString::number(m_areas["ITEM"]), "item-" + mine, [&] {
                TBasicStepItem& item = itemWithCode(method(), "C1");
                item.SetName("item-" + mine);
                item.Save();
            });
            break;
        case 29: {
            // A week of the shared entity in the year plan, and its totals, which the same save writes.
            const int hours = int(m_random.bounded(1, 1000));
            write("yearplan", QString::number(m_areas["ENTITY"]), QString::number(hours), [&] {
                Transaction save(VelDM->cnVel);
                SaveScope scope(save);
                const Params plan{{"PLAN_ID", m_areas["YEAR_PLAN"]},
                                  {"ENTITY_ID", m_areas["ENTITY"]},
                                  {"V", hours},
                                  {"LAST_WEEK", kLastPlanWeek}};
                save.execute(SqlText::dynamic(kStorePlanWeek), plan);
                save.execute(SqlText::dynamic(kStorePlanTotals), plan);
            });
            break;
        }
        case 30:
            // The task of the engagement's plan that the manager made for the leader: only they may change it.
            storeAs("plantask", m_areas["PLAN_TASK"], "plantask-" + mine, kUpdatePlanTask,
                    {{"TASK_ID", m_areas["PLAN_TASK"]}, {"AUDIT_ID", m_auditID}, {"ASSIGNEE_ID", m_areas["ASSIGNEE"]}});
            break;
        case 31:
            storeAs("client", m_areas["CLIENT"], "client-" + mine, kUpdateClientName,
                    {{"CONTRACTOR_ID", m_areas["CLIENT"]}});
            break;
        case 32:
            storeAs("clientphone", m_areas["CLIENT"], QString::number(m_random.bounded(1000000, 9999999)),
                    kUpdateClientPhone, {{"CONTRACTOR_ID", m_areas["CLIENT"]}});
            break;
        case 33:
            storeAs("street", m_areas["CLIENT"], "street-" + mine, kUpdateClientStreet,
                    {{"CONTRACTOR_ID", m_areas["CLIENT"]}});
            break;
        case 34:
            storeAs("contact", m_areas["CONTACT"], "contact-" + mine, kUpdateContact,
                    {{"EMPLOYEE_ID", m_areas["CONTACT"]}});
            break;
        case 35:
            storeAs("staffphone", m_areas["STAFF"], QString::number(m_random.bounded(1000000, 9999999)),
                    kUpdateStaffPhone, {{"EMPLOYEE_ID", m_areas["STAFF"]}});
            break;
        case 36:
            storeAs("leave", m_areas["LEAVE"], "leave-" + mine, kUpdateLeave, {{"EMPLLEAVE_ID", m_areas["LEAVE"]}});
            break;
        case 37:
            storeAs("hours", m_areas["POSITION"], QString::number(m_random.bounded(1, 13)), kUpdateWorkHours,
                    {{"EMPPOSITION_ID", m_areas["POSITION"]}});
            break;
        case 13: {
            // She drags her event in the colleagues' calendar, and now and then the leader's, which is not hers.
            const bool intrude = m_role != "leader" && m_random.bounded(3) == 0;
            const qint64 id = intrude ? m_areas["LEADER_EVENT"] : m_areas["EVENT"];
            const int minute = intrude ? 1000 + number % 400 : int(m_random.bounded(480, 960));
            m_calendar.Load(kWorkDay, kWorkDay.addDays(1));
            const int at = m_calendar.Model.find(id);
            if (at < 0) {
                // What the calendar's view holds of it, to tell a fault of the view from one of the calendar.
                Transaction read(VelDM->cnVel, Transaction::ReadOnly);
                const std::optional<Record> row = read.row(
                    Sql{"select EVENT_START || ' ' || EVENT_FINISH || ' ' || EVENT_IS_PRIVATE || ' ' || EMPLOYEE_ID as "
                        "SEEN from VIEW_USER_VISIBLE_PM_EVENTS where EVENT_ID = :I"},
                    {{"I", id}});
                throw Error("The calendar does not show the event " + QString::number(id) + " of " +
                            QString::number(m_calendar.Model.events().size()) + " events; its view holds " +
                            (row ? (*row)["SEEN"].toString() : QString("nothing of it")));
            }
            const QDateTime start(kWorkDay, QTime(0, 0).addSecs(minute * 60));
            write(intrude ? "intrude" : "event", QString::number(id), QString::number(minute), [&] {
                const calendar::CalendarEvent& event = m_calendar.Model.event(at);
                m_calendar.Move({.event = at, .start = event.start, .finish = event.finish}, start,
                                start.addSecs(30 * 60), event.resource);
            });
            break;
        }
        }
    }

    /// A write through the statement of a window of the program.
    void storeAs(const QString& kind, qint64 target, const QString& value, const char* sql, Params params)
    {
        params.set("V", value);
        write(kind, QString::number(target), value, [&] {
            Transaction save(VelDM->cnVel);
            SaveScope scope(save);
            save.execute(SqlText::dynamic(sql), params);
        });
    }

    /// What a member who may not write tries, with the statements of the program's writers.
    void trespass(int number)
    {
        const QString mine = m_login + "-" + QString::number(number);
        const QString shared = QString::number(m_sharedQuestion);
        const Params question{{"I", m_sharedQuestion}, {"A", m_auditID}};
        // Her own question, which nobody else writes: whatever of hers the server stored there stays to be seen.
        const QString own = QString::number(m_ownQuestion);
        const Params ownQuestion{{"I", m_ownQuestion}, {"A", m_auditID}};
        switch (m_random.bounded(37)) {
        case 20:
            statement("section", QString::number(m_areas["SECTION"]), "section-" + mine, kRenameSection,
                      {{"STEP_ID", m_areas["SECTION"]}});
            break;
        case 33:
            statement("sectionvisible", QString::number(m_areas["SECTION"]), "0",
                      "update AUDIT_STEPS set STEP_VISIBLE = :V where STEP_ID = :STEP_ID",
                      {{"STEP_ID", m_areas["SECTION"]}});
            break;
        case 34:
            statement("library", QString::number(m_areas["METHOD"]), "library-" + mine, kRenameSection,
                      {{"STEP_ID", m_areas["METHOD"]}});
            break;
        case 35:
            statement("strategic", QString::number(m_areas["ENTITY"]), QString::number(5000 + number % 1000),
                      kStoreStrategic, {{"SPLAN_ID", m_areas["STRATEGIC_PLAN"]}, {"ENTITY_ID", m_areas["ENTITY"]}});
            break;
        case 36:
            statement("addcontact", "contact-" + mine, "contact-" + mine, kAddContact,
                      {{"CONTRACTOR_ID", m_areas["CLIENT"]}});
            break;
        case 21:
            statement("sectiondesc", QString::number(m_areas["SECTION"]), "about-" + mine, kDescribeSection,
                      {{"STEP_ID", m_areas["SECTION"]}});
            break;
        case 22:
            statement("item", QString::number(m_areas["ITEM"]), "item-" + mine, kRenameItem,
                      {{"ITEM_ID", m_areas["ITEM"]}});
            break;
        case 23:
            statement("yearplan", QString::number(m_areas["ENTITY"]), QString::number(5000 + number % 1000),
                      kStorePlanWeek, {{"PLAN_ID", m_areas["YEAR_PLAN"]}, {"ENTITY_ID", m_areas["ENTITY"]}});
            break;
        case 24:
            statement(
                "plantask", QString::number(m_areas["PLAN_TASK"]), "plantask-" + mine, kUpdatePlanTask,
                {{"TASK_ID", m_areas["PLAN_TASK"]}, {"AUDIT_ID", m_auditID}, {"ASSIGNEE_ID", m_areas["ASSIGNEE"]}});
            break;
        case 25:
            statement("client", QString::number(m_areas["CLIENT"]), "client-" + mine, kUpdateClientName,
                      {{"CONTRACTOR_ID", m_areas["CLIENT"]}});
            break;
        case 26:
            statement("clientphone", QString::number(m_areas["CLIENT"]), QString::number(10000000 + number),
                      kUpdateClientPhone, {{"CONTRACTOR_ID", m_areas["CLIENT"]}});
            break;
        case 27:
            statement("street", QString::number(m_areas["CLIENT"]), "street-" + mine, kUpdateClientStreet,
                      {{"CONTRACTOR_ID", m_areas["CLIENT"]}});
            break;
        case 28:
            statement("contact", QString::number(m_areas["CONTACT"]), "contact-" + mine, kUpdateContact,
                      {{"EMPLOYEE_ID", m_areas["CONTACT"]}});
            break;
        case 29:
            statement("staffphone", QString::number(m_areas["STAFF"]), QString::number(10000000 + number),
                      kUpdateStaffPhone, {{"EMPLOYEE_ID", m_areas["STAFF"]}});
            break;
        case 30:
            statement("leave", QString::number(m_areas["LEAVE"]), "leave-" + mine, kUpdateLeave,
                      {{"EMPLLEAVE_ID", m_areas["LEAVE"]}});
            break;
        case 31:
            statement("hours", QString::number(m_areas["POSITION"]), QString::number(20 + number % 4), kUpdateWorkHours,
                      {{"EMPPOSITION_ID", m_areas["POSITION"]}});
            break;
        case 32: {
            // What she reads of the engagement's plan: the reader its task, the denied member nothing.
            const qint64 began = QDateTime::currentMSecsSinceEpoch();
            QString seen = "none", outcome = "done";
            try {
                Transaction reading(*m_own, Transaction::ReadOnly);
                const std::optional<Record> row =
                    reading.row(kReadPlanTask, {{"TASK_ID", m_areas["PLAN_TASK"]}, {"A", m_auditID}});
                if (row)
                    seen = (*row)["TASK_TITLE"].toString();
            } catch (const DatabaseError& error) {
                seen = "failed";
                outcome = "error " + error.message().simplified();
            }
            m_journal.line(QStringList{"planread", QString::number(m_areas["PLAN_TASK"]), seen, QString::number(began),
                                       QString::number(QDateTime::currentMSecsSinceEpoch()), outcome}
                               .join(' ')
                               .toUtf8());
            break;
        }
        case 18:
            statement("note", own, "note-" + mine,
                      "update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) "
                      "values (:I, :A, :V) matching (ITEM_ID, AUDIT_ID)",
                      ownQuestion);
            break;
        case 19:
            statement("answer", own, "1",
                      "update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE) "
                      "values (:I, :A, :V) matching (ITEM_ID, AUDIT_ID)",
                      ownQuestion);
            break;
        case 17: {
            const int version = 900000 + number % 99999;
            statement("leadschedule", "B12", QString::number(version), kStoreLeadSchedule,
                      {{"ITEM_ID", m_areas["LEADSCHEDULE"]},
                       {"AUDIT_ID", m_auditID},
                       {"LS_DATA", contentOf(version, 16 * 1024)}});
            break;
        }
        case 15:
            statement("samplemark", QString::number(m_areas["JOURNAL_ROW"]), "mark-" + mine, kMarkSampleRow,
                      {{"S", m_areas["SAMPLE"]}, {"A", m_auditID}, {"ROW", m_areas["JOURNAL_ROW"]}});
            break;
        case 16:
            statement("sample", "sample-" + mine, "sample-" + mine, kAddSample, {{"A", m_auditID}});
            break;
        case 13:
            statement("quoteline", "line-" + mine, "1", kAddQuoteLine,
                      {{"Q", m_areas["QUOTE"]}, {"P", m_areas["PRODUCT"]}, {"QTY", 1}});
            break;
        case 14:
            statement("order", "order-" + mine, "1", kAddOrder, {{"C", m_areas["CLIENT"]}, {"A", m_auditID}});
            break;
        case 12: {
            // The reader may mail the paper that she reads; the denied member may not.
            const QString subject = "mail-" + mine;
            write("mail", subject, QString::number(qHash(subject) % 1000000), [&] {
                QueueComposedEmail(*m_own, kQueuePaperEmail,
                                   {{"AUDIT_ID", m_auditID},
                                    {"ITEM_ID", m_areas["MAILED"]},
                                    {"TEMPLATE_CLASS", "TAuditDataItemFileSend"}},
                                   paperEmail(subject));
            });
            break;
        }
        case 11:
            statement("run", QString::number(m_areas["WORKFLOW"]), "run-" + mine, kRunWorkflow,
                      {{"W", m_areas["WORKFLOW"]}, {"A", m_auditID}});
            break;
        case 9:
            statement("materiality", QString::number(m_auditID), QString::number(900000000 + number),
                      kUpdateMateriality, {{"AUDIT_ID", m_auditID}});
            break;
        case 10:
            statement("infoerror", QString::number(m_areas["PAPER"]), "misstated-" + mine, kUpdateInfoError,
                      {{"ITEM_ID", m_areas["PAPER"]}, {"AUDIT_ID", m_auditID}});
            break;
        case 8:
            statement("finding", QString::number(m_areas["FINDING"]), "finding-" + mine, kUpdateFinding,
                      {{"ASCERTAINMENT_ID", m_areas["FINDING"]}, {"AUDIT_ID", m_auditID}});
            break;
        case 5:
            statement("risk", QString::number(m_areas["RISK"]), "risk-" + mine, kUpdateRisk,
                      {{"RISK_ID", m_areas["RISK"]}, {"AUDIT_ID", m_auditID}});
            break;
        case 6:
            statement("control", QString::number(m_areas["CONTROL"]), "control-" + mine, kUpdateControl,
                      {{"ACTION_ID", m_areas["CONTROL"]}});
            break;
        case 7:
            // The leader's record, which the server keeps his whoever names it.
            statement("time", QString::number(m_areas["LEADER_RECORD"]), QString::number(1000 + number % 400),
                      kUpdateAnyTime,
                      {{"RECORD_ID", m_areas["LEADER_RECORD"]},
                       {"D", kWorkDay},
                       {"C", m_areas["CLIENT"]},
                       {"T", m_areas["ACTIVITY"]}});
            break;
        case 4: {
            const QString amount = QString::number(900000000 + number);
            statement("balance", QString::number(m_sharedAccount), amount + ".00",
                      "execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, 0, 0, 0, 0, :V, 0)",
                      {{"ACC", m_sharedAccount}, {"A", m_auditID}, {"R", m_tbReport}});
            break;
        }
        case 0:
            statement("note", shared, "note-" + mine,
                      "update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) "
                      "values (:I, :A, :V) matching (ITEM_ID, AUDIT_ID)",
                      question);
            break;
        case 1:
            statement("answer", shared, "1",
                      "update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE) "
                      "values (:I, :A, :V) matching (ITEM_ID, AUDIT_ID)",
                      question);
            break;
        case 2:
            statement("complete", "B21", "1",
                      "update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED) "
                      "values ((select ITEM_ID from TM_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B21' and AUDIT_ID = :A), "
                      ":A, :V) matching (ITEM_ID, AUDIT_ID)",
                      {{"A", m_auditID}});
            break;
        case 3: {
            const qint64 began = QDateTime::currentMSecsSinceEpoch();
            QString seen = "none", outcome = "done";
            try {
                // As the program reads a note.
                Transaction reading(*m_own, Transaction::ReadOnly);
                const std::optional<Record> row =
                    reading.row(Sql{"select ITEM_NOTE from VIEW_USER_AD_IT_CHECKLIST_ITEMS "
                                    "where ITEM_ID = :I and AUDIT_ID = :A"},
                                question);
                if (row)
                    seen = (*row)["ITEM_NOTE"].isNull() ? QString("-") : (*row)["ITEM_NOTE"].toString();
            } catch (const DatabaseError& error) {
                seen = "failed";
                outcome = "error " + error.message().simplified();
            }
            m_journal.line(QStringList{"read", shared, seen, QString::number(began),
                                       QString::number(QDateTime::currentMSecsSinceEpoch()), outcome}
                               .join(' ')
                               .toUtf8());
            break;
        }
        }
    }

    /// A write of the program's own, which the server must refuse to this member.
    void statement(const QString& kind, const QString& target, const QString& value, const QString& sql, Params params)
    {
        params.set("V", value);
        write(kind, target, value, [&] {
            Transaction writing(*m_own);
            writing.start();
            writing.execute(SqlText::dynamic(sql), params);
            writing.commit();
        });
    }

    TestApp m_app;
    std::unique_ptr<Connection> m_own;
    QString m_login;
    Journal m_journal;
    QRandomGenerator m_random;
    int m_seconds;
    qint64 m_auditID;
    QString m_role;
    qint64 m_ownQuestion, m_sharedQuestion;
    qint64 m_ownAccount, m_sharedAccount, m_tbReport, m_sharedTask;
    QString m_shown;
    QTemporaryDir m_folder;
    std::map<QString, qint64> m_areas;
    TPMEventsStore m_calendar{TPMEventsScope::Visible};
    std::unique_ptr<TAuditMethod> m_method;
};

} // namespace
} // namespace quenley::test::crowd

int main(int argc, char** argv)
{
    static const quenley::test::Sandbox sandbox;
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 17) {
        std::cerr << "usage: crowd_worker HOST PORT DATABASE LOGIN JOURNAL SEED SECONDS AUDIT_ID ROLE OWN_QUESTION "
                     "SHARED_QUESTION OWN_ACCOUNT SHARED_ACCOUNT TB_REPORT SHARED_TASK AREAS\n";
        return 1;
    }
    try {
        quenley::test::crowd::Worker(arguments).run();
    } catch (const std::exception& error) {
        std::cerr << "Stopped: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
