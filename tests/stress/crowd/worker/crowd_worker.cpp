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
// the server must refuse.
//
//   crowd_worker HOST PORT DATABASE LOGIN JOURNAL SEED SECONDS AUDIT_ID ROLE OWN_QUESTION SHARED_QUESTION
//                OWN_ACCOUNT SHARED_ACCOUNT TB_REPORT SHARED_TASK AREAS
//
// AREAS names the rest as NAME=KEY pairs joined by commas: RISK, CONTROL, FINDING, CLIENT and ACTIVITY (of the time
// records), RECORD and EVENT (her own), LEADER_RECORD and LEADER_EVENT, and PAPER, whose informational misstatement
// everyone rewrites, WORKFLOW, the template that the leader and the manager run over the engagement, and MAILED,
// the paper B11 that everyone mails, QUOTE, the client's quote that everyone writes, PRODUCT, what its lines sell, and
// SAMPLE and JOURNAL_ROW, the sample over the journal and the row of it that everyone reviews, and LEADSCHEDULE, the
// lead schedule B12 whose workbook everyone stores.
//
// Each write goes into the journal as "kind target value began ended outcome", the outcome being "done" when the
// program reported it as stored, "shown" when it showed the user a message in its place, and "error" when it raised
// one (which the program shows too).
//
// A member who may only read (ROLE "reader") and one who is denied the engagement ("denied") try the same writes with
// the program's own statements on their own connection, and note what they read of the shared question as
// "read target value began ended seen": the value, or "none" when no row came back. They also answer and note the
// question of their own, which nobody else writes.

#include "core/database/vel_dm.h"
#include "core/errors/exception_handler.h"
#include "core/modules/messaging.h"
#include "core/modules/work_management.h"
#include "engagement/checklists/checklist_item.h"
#include "engagement/checklists/checklist_questions.h"
#include "engagement/files/attachments.h"
#include "engagement/model/audit_data_methods.h"
#include "platform/data/errors.h"
#include "platform/system/files.h"
#include "practice/work/events/events_store.h"
#include "stress/worker_support.h"
#include "support/app/test_app.h"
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
        int choice = int(m_random.bounded(m_role == "leader" ? 25 : 26));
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
        switch (m_random.bounded(20)) {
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
