#include "core/database/vel_dm.h"
#include "methodology/model/root/audit_method.h"
#include "platform/data/table_file.h"
#include "platform/system/files.h"
#include "stress/crash/crash_operations.h"
#include "stress/crash/engagement_rows.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/mail/mail_sink.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/sandbox.h"
#include "util/procs/compression.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <set>

#include <unistd.h>

// The program killed at random moments of its saves, copies, imports, new engagements, completions, deletions,
// backups, merges of offline returns, consolidations of a trial balance, draws of a sample, runs of the mail queue,
// new workflows, imports of a trial balance and imports of a ledger file, and then the server under it. The first
// kills of a run go one to each of those that a random moment meets too seldom, within the shortest time that it has
// taken, until each has met one; after them every other kill comes just after one of those has begun. A kill aimed at
// an import or a merge lands once it has begun to write what it read, before it commits. Afterwards the database is
// sound, each operation is there whole or not at all, a copy holds in every table and file what its source holds, a
// return is merged whole or not at all and the next merge brings one that was cut, a message is neither lost nor sent
// again once logged and only the one in flight at a kill goes out twice, under one Message-ID, each of the aimed-at
// operations met a killed program (an import or a merge in its writing), and some operations were cut before their
// end (a run in which every kill came after the commit proves nothing). The seed comes from QUENLEY_CRASH_SEED, or else
// from the clock; a failure names it, and the same seed makes the same operations and the same moments again.
// QUENLEY_CRASH_OPERATIONS makes a run shorter. A failed run keeps its folder, with the database as the server left it.

namespace quenley::test::crash {
namespace {

constexpr int kFullRun = 200;

int operationCount()
{
    bool given = false;
    const int count = qEnvironmentVariableIntValue("QUENLEY_CRASH_OPERATIONS", &given);
    return given && count > 0 ? count : kFullRun;
}

const int kOperations = operationCount();
constexpr int kServerKills = 20;
constexpr int kLongestWaitMs = 120'000;
/// Rare or short, so that a moment drawn at random seldom meets them, or, as a methodology's import, seldom meets their
/// writing: kills are aimed at them.
constexpr Operation kAimedAt[] = {Operation::New,      Operation::Complete,     Operation::Delete, Operation::Backup,
                                  Operation::Merge,    Operation::Consolidate,  Operation::Draw,   Operation::Mail,
                                  Operation::Workflow, Operation::TrialBalance, Operation::Ledger, Operation::Import};

quint64 chosenSeed()
{
    bool given = false;
    const quint64 seed = qEnvironmentVariable("QUENLEY_CRASH_SEED").toULongLong(&given);
    return given ? seed : quint64(QDateTime::currentMSecsSinceEpoch());
}

/// What may be stored of one thing that a sequence of operations replaced: the last version that was stored for
/// certain, and every version begun after it whose end nobody saw. `initial` is what was there before them all.
std::set<int> possibleVersions(const std::map<int, Entry>& journal, Operation operation, int initial)
{
    std::set<int> possible{initial};
    for (const auto& [number, entry] : journal) {
        if (entry.operation != operation)
            continue;
        if (entry.done)
            possible = {number};
        else
            possible.insert(number);
    }
    return possible;
}

std::pair<int, int> doneAndUnsure(const std::map<int, Entry>& journal, Operation operation)
{
    std::pair<int, int> counts;
    for (const auto& [number, entry] : journal)
        if (entry.operation == operation)
            ++(entry.done ? counts.first : counts.second);
    return counts;
}

class Crash : public testing::Test
{
protected:
    Crash()
    {
        std::cout << "Seed " << seed << " (set QUENLEY_CRASH_SEED to repeat it)" << std::endl;
        methodID = addSampleMethodology();
        // Below the checklist's first root, which is the one that its tree shows.
        const qint64 root = db.scalar("select first 1 ITEM_ID from IT_CHECKLIST_ITEMS where STEPITEM_ID = :C and "
                                      "PARENT_ID is null order by ITEM_ID",
                                      {{"C", checklist()}})
                                .toInt64();
        for (const auto& [number, name] : {std::pair{0, "Known client?"}, {1, "Fees agreed?"}})
            questions.push_back(
                insertRow(
                    db, "IT_CHECKLIST_ITEMS",
                    {{"STEPITEM_ID", checklist()}, {"PARENT_ID", root}, {"ITEM_NO", 100 + number}, {"ITEM_NAME", name}},
                    "ITEM_ID")
                    .toInt64());
        TAuditStructMethods::GetMethod(methodID)->ExportMethod(package);
        const Value client = insertRow(
            db, "CRM_CONTRACTORS", {{"CONTRACTOR_CODE", "CRASH"}, {"CONTRACTOR_NAME", "Crash Ltd"}}, "CONTRACTOR_ID");
        auditID = addBareEngagement(db, methodID, {{"CONTRACTOR_ID", client}});
        addSource(client);
        const Value section =
            db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'B.1' and AUDIT_ID = :A", {{"A", auditID}});
        for (const auto& [code, name, type] :
             {std::tuple{"B14", "text.txt", "aftCustom"}, {"B15", "workbook.xlsx", "aftSpreadsheet"}}) {
            const Value paper = db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, "
                                          "ITEM_SHIF, ITEM_NAME) values (:A, :S, -1, 'sitFile', :CODE, :CODE) "
                                          "returning ITEM_ID",
                                          {{"A", auditID}, {"S", section}, {"CODE", code}});
            db.execute(
                "insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME, FILE_TYPE, FILE_ISTEMPLATE, FILE_DATA) "
                "values (:I, :A, :NAME, :TYPE, 0, :DATA)",
                {{"I", paper}, {"A", auditID}, {"NAME", name}, {"TYPE", type}, {"DATA", CompressStream(contentOf(0))}});
        }
        writeReturn();
        addSubBalances();
        addJournalSample();
        addMailAccount();
        addWorkflow();
        engagementShape = shapeOf(auditID);
        methodShape = methodShapeOf(methodID);
        app.stop();
        db.admin().close();
        // As users' databases have it, so that a killed server loses nothing that it had committed.
        gfix({"-write", "sync"});
    }

    /// A failed run leaves the test's folder, and in it the database, the worker's journal, the backups and what the
    /// server logged meanwhile, for the failure to be read; the failure says where.
    void TearDown() override
    {
        if (!HasFailure())
            return;
        for (QTemporaryDir* kept : {&folder, &backups, &returns})
            kept->setAutoRemove(false);
        // The database's own folder goes with the database object: a second name keeps the file as the server left it.
        const QString database = folder.filePath("test.fdb");
        if (::link(QFile::encodeName(db.fileName()), QFile::encodeName(database)) != 0)
            QFile::copy(db.fileName(), database);
        QFile log(QUENLEY_FIREBIRD_LOG);
        QFile logged(folder.filePath("firebird.log"));
        if (log.open(QIODevice::ReadOnly) && log.seek(logStart) && logged.open(QIODevice::WriteOnly))
            logged.write(log.readAll());
        ADD_FAILURE() << "The test's folder " << Sandbox::keep().toStdString() << " is kept: the database, the "
                      << "worker's journal and the server's log since the test began are in "
                      << folder.path().toStdString() << ", the backups in " << backups.path().toStdString();
    }

    /// The return of an offline copy that every merge brings: a note on B21, and a tickmark made there with a file of
    /// its own, under the copy's keys, which the server replaces by its own each time. Each merge's package is the
    /// worker's login's, who takes it offline as the merge begins and merges them all.
    void writeReturn()
    {
        const QString folder = returns.filePath("template");
        QDir().mkpath(folder);
        const Value b21 = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B21' and AUDIT_ID = :A",
                                    {{"A", auditID}});
        const auto id = [](const char* name) { return ColumnInfo{.name = name, .type = FieldType::BigInt}; };
        const auto text = [](const char* name) { return ColumnInfo{.name = name, .type = FieldType::String}; };
        const auto write = [&](const QString& suffix, const std::vector<ColumnInfo>& columns,
                               const std::vector<Value>& row) {
            QFile file(folder + "/WorkingPapers" + suffix);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            TableFileWriter writer(file, columns);
            writer.write(row);
            writer.finish();
        };
        write("-notes-i", {id("ITEM_ID"), id("AUDIT_ID"), text("DOCUMENT_NOTE")},
              {b21, Value(auditID), Value("Merged")});
        write("-tm-i", {id("TICKMARK_ID"), id("AUDIT_ID"), text("TICKMARK_SYMBOLS"), text("TICKMARK_TEXT")},
              {Value(qint64(900001)), Value(auditID), Value("v"), Value("Merged")});
        write("-sitm-i", {id("TICKMARK_ID"), id("ITEM_ID"), id("AUDIT_ID")},
              {Value(qint64(900001)), b21, Value(auditID)});
        write("-tm-files-i",
              {id("TICKMARK_ID"), id("AUDIT_ID"), id("FILE_ID"), text("FILE_NAME"),
               ColumnInfo{.name = "FILE_DATA", .type = FieldType::Blob}},
              {Value(qint64(900001)), Value(auditID), Value(qint64(900002)), Value("merged.bin"),
               Value(CompressStream(contentOf(kReturnedVersion)))});
    }

    /// The group "Consolidated" of the trial balance, the sum of three months that each hold every account of a chart
    /// of kChartAccounts: a consolidation writes the group's row of each account in one go, which takes a while.
    void addSubBalances()
    {
        db.execute("execute procedure REPORTDATA_GET_REPORT_ID(:A, 'Trial balance')", {{"A", auditID}});
        const Value root = db.scalar(
            "select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is null", {{"A", auditID}});
        const auto group = [&](const Value& parent, int number, const QString& name, int type) {
            const Value id = db.scalar("select gen_id(GEN_AUDIT_TB_REPORTS_ID, 1) from RDB$DATABASE");
            db.execute("insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                       "values (:ID, :A, :P, :N, :NAME, :T)",
                       {{"ID", id}, {"A", auditID}, {"P", parent}, {"N", number}, {"NAME", name}, {"T", type}});
            return id;
        };
        consolidated = group(root, 9, "Consolidated", 2).toInt64();
        for (int month = 1; month <= 3; ++month)
            months.push_back(group(consolidated, month, QString("Month %1").arg(month), 0).toInt64());
        db.execute(
            "execute block (A bigint = :A, M1 bigint = :M1, M2 bigint = :M2, M3 bigint = :M3) as "
            "declare I integer = 0; declare ACCOUNT bigint; begin "
            "while (I < " +
                QString::number(kChartAccounts) +
                ") do begin "
                "ACCOUNT = gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1); "
                "insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                "values (:ACCOUNT, :A, 'C' || lpad(:I, 4, '0'), 'Account ' || :I); "
                "insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT) "
                "select :ACCOUNT, :A, M.ID, :I, 0, M.N, :I, :I + M.N, :I from (select :M1 as ID, 1 as N "
                "from RDB$DATABASE union all select :M2, 2 from RDB$DATABASE union all select :M3, 3 "
                "from RDB$DATABASE) M; "
                "I = I + 1; end end",
            {{"A", auditID}, {"M1", months[0]}, {"M2", months[1]}, {"M3", months[2]}});
        consolidatedRows = rows("select C.ACCOUNT_ID, sum(S.NS_DT), sum(S.NS_KT), sum(S.OB_DT), sum(S.OB_KT), "
                                "sum(S.KS_DT), sum(S.KS_KT) from AS_AUDIT_ACCOUNTCHART C join AD_TB_START S on "
                                "S.ACCOUNT_ID = C.ACCOUNT_ID and S.AUDIT_ID = C.AUDIT_ID and S.REPORT_ID in "
                                "(:M1, :M2, :M3) where C.AUDIT_ID = :A group by C.ACCOUNT_ID order by 1",
                                {{"A", auditID}, {"M1", months[0]}, {"M2", months[1]}, {"M3", months[2]}});
        ASSERT_EQ(consolidatedRows.size(), kChartAccounts);
        // The group that the imports of the trial balance fill, empty until the first.
        importedGroup = group(root, 10, "Imported", 0).toInt64();
    }

    /// A journal of kLedgerRows lines, and a random sample over it that nothing has drawn yet.
    void addJournalSample()
    {
        db.execute("execute block (A bigint = :A) as declare I integer = 0; begin while (I < " +
                       QString::number(kLedgerRows) +
                       ") do begin insert into VIEW_USER_AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER, KONT_SUM) values "
                       "(:A, 'J-' || :I, 10 + :I); I = I + 1; end end",
                   {{"A", auditID}});
        sampleID = db.scalar("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :A, null, '<Sample/>', "
                             "'Crash sample', 'Year end', 'AD_DOC_DIARY', 'TRandomSample')",
                             {{"A", auditID}})
                       .toInt64();
    }

    /// A public account on the mail server of the test; each worker stores its password under its own firm key.
    void addMailAccount()
    {
        db.scalar("select NEW_ACCOUNT_ID from ADD_MESSAGE_ACCOUNTS(null, 'Crash mail', 'e-mail', 'auditor', null, "
                  "'localhost', 'office@example.com', 'Crash Ltd', 1, 0, 1, 1, :PORT)",
                  {{"PORT", mail.port()}});
    }

    /// The template "Crash flow" of a root task with kWorkflowTasks - 1 tasks below it, and kWorkflowClients clients
    /// coded "FLOW" for it.
    void addWorkflow()
    {
        const Value workflow = db.scalar("insert into PM_WORKFLOWS (WORKFLOW_NAME) values ('Crash flow') "
                                         "returning WORKFLOW_ID");
        db.execute("insert into PM_WORKFLOW_MODULES (WORKFLOW_ID, MODULE_ID) values (:W, 'Contractors')",
                   {{"W", workflow}});
        const Value root = db.scalar("insert into PM_WORKFLOW_TASKS (WORKFLOW_ID, TASK_NO, TASK_TITLE) values "
                                     "(:W, 1, 'Year end') returning TASK_ID",
                                     {{"W", workflow}});
        for (int task = 2; task <= kWorkflowTasks; ++task)
            db.execute("insert into PM_WORKFLOW_TASKS (WORKFLOW_ID, TASK_NO, TASK_TITLE, PARENT_TASK_ID) values "
                       "(:W, :N, 'Step ' || :N, :P)",
                       {{"W", workflow}, {"N", task}, {"P", root}});
        for (int client = 1; client <= kWorkflowClients; ++client)
            insertRow(db, "CRM_CONTRACTORS",
                      {{"CONTRACTOR_CODE", "FLOW"}, {"CONTRACTOR_NAME", QString("Flow client %1").arg(client)}},
                      "CONTRACTOR_ID");
    }

    qint64 checklist() { return db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A1'").toInt64(); }

    /// The engagement that the copies are made of, which nothing else changes, with work in every part that a copy
    /// carries: marks, comments, numbers and scores of papers and a section, answers and notes, a paper's texts, its
    /// document, a workbook and a questionnaire's answers, a tickmark, and files in a folder. Findings come only with
    /// an option of their own, which the copy dialog offers once findings are kept, and then without their files.
    void addSource(const Value& client)
    {
        sourceID = addBareEngagement(db, methodID,
                                     {{"CONTRACTOR_ID", client},
                                      {"AUDIT_SHIF", "SOURCE"},
                                      {"AUDIT_NAME", "Source"},
                                      {"AUDIT_NOTE", "What the copies are made of"}});
        const Value administrator = db.scalar("select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT");
        const auto paper = [&](const char* code) {
            return db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :CODE",
                             {{"A", sourceID}, {"CODE", code}});
        };
        const Params acceptance{{"I", paper("A1")}, {"A", sourceID}, {"E", administrator}};
        const Params letter{{"I", paper("A2")}, {"A", sourceID}, {"E", administrator}};
        db.execute(
            "insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY, "
            "CHECKED, CHECKED_ON, CHECKED_BY, COMMENT, DOCUMENT_NUMBER, DOCUMENT_SCORE) values (:I, :A, 1, "
            "timestamp '2026-01-14 10:30:00', :E, 1, timestamp '2026-01-15 09:10:00', :E, 'Reviewed', 'WP-1', 3)",
            acceptance);
        db.execute("insert into AD_AUDIT_STEPS (STEP_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY) values "
                   "((select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'B'), :A, 1, "
                   "timestamp '2026-02-01 17:00:00', :E)",
                   {{"A", sourceID}, {"E", administrator}});
        for (const auto& [name, answer, note] :
             {std::tuple{"Known client?", 1, "Known since 2019"}, {"Fees agreed?", 0, "Waiting for the letter"}})
            db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = :V, ITEM_NOTE = :N, COMPLETED = 1, "
                       "COMPLETED_ON = timestamp '2026-01-14 10:00:00', COMPLETED_BY = :E where AUDIT_ID = :A and "
                       "ITEM_ID = (select ITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_NAME = :Q)",
                       {{"A", sourceID}, {"E", administrator}, {"V", answer}, {"N", note}, {"Q", name}});
        db.execute("insert into AD_DOCUMENT_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, 'Signed copy')",
                   letter);
        db.execute("insert into AD_DOCUMENT_CONCLUSIONS (ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION) values (:I, :A, "
                   "'Terms agreed')",
                   letter);
        db.execute("insert into AD_IT_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, DOCUMENT_DATA) values (:I, :A, :D)",
                   {{"I", paper("A2")}, {"A", sourceID}, {"D", CompressStream(contentOf(7, 4096))}});
        db.execute("update or insert into AD_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID, SPREADSHEET_DATA) values "
                   "(:I, :A, :D) matching (ITEM_ID, AUDIT_ID)",
                   {{"I", paper("B22")}, {"A", sourceID}, {"D", CompressStream(contentOf(8, 4096))}});
        db.execute("update or insert into AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS) "
                   "values (:I, :A, 'Yes') matching (ITEM_ID, AUDIT_ID)",
                   {{"I", paper("A11")}, {"A", sourceID}});
        const Value folder =
            db.scalar("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:I, :A)", {{"I", paper("B11")}, {"A", sourceID}});
        for (const auto& [name, pinned] : {std::pair{"bank letter.pdf", 1}, {"working.xlsx", 0}})
            db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_PINNED, "
                       "FILE_DATA) values (:F, :N, 'Evidence', :P, :D)",
                       {{"F", folder}, {"N", name}, {"P", pinned}, {"D", CompressStream(contentOf(pinned, 4096))}});
        db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('v', 'AGREED')");
        db.scalar("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', 'Agreed to the ledger')",
                  {{"I", paper("A2")}, {"A", sourceID}});
        tables = engagementTables(db.admin());
        sourceRows = engagementRows(db.admin(), tables, sourceID);
        sourceFiles = engagementFiles(db.admin(), sourceID);
        freshShape = shapeOf(sourceID);
    }

    /// How many sections, papers, files and questions an engagement has; `unindexed` counts them without the indexes
    /// on the engagement's key, so that a failure tells rows that are gone from an index that lost them.
    QString shapeOf(qint64 audit, bool unindexed = false)
    {
        const QString key = unindexed ? "AUDIT_ID + 0" : "AUDIT_ID";
        return rows(QString("select (select count(*) from AS_AUDIT_STEPS where %1 = :A), (select count(*) from "
                            "AS_AUDIT_STEP_ITEMS where %1 = :A), (select count(*) from AS_IT_FILE_DETAILS where "
                            "%1 = :A), (select count(*) from AS_IT_CHECKLIST_ITEMS where %1 = :A) from RDB$DATABASE")
                        .arg(key),
                    {{"A", audit}})
            .join(' ');
    }

    QString methodShapeOf(qint64 root)
    {
        return rows("select (select count(*) from AUDIT_STEP_LINKS where ID_TO = :R), (select count(*) from "
                    "AUDIT_STEP_LINKS L join AUDIT_STEP_ITEMS I on I.STEP_ID = L.ID_FROM where L.ID_TO = :R), "
                    "(select count(*) from AUDIT_STEP_LINKS L join AUDIT_STEP_ITEMS I on I.STEP_ID = L.ID_FROM "
                    "join IT_CHECKLIST_ITEMS Q on Q.STEPITEM_ID = I.ITEM_ID where L.ID_TO = :R) from RDB$DATABASE",
                    {{"R", root}})
            .join(' ');
    }

    QStringList rows(const QString& sql, const Params& params = {})
    {
        if (!m_check)
            return db.rows(sql, params);
        QStringList lines;
        for (const Query& row : m_check->defaultTransaction().query(SqlText::dynamic(sql), params)) {
            QStringList values;
            for (int i = 0; i < std::ssize(row.columns()); ++i)
                values << row[i].orElse("<null>").toString();
            lines << values.join('|');
        }
        return lines;
    }

    Value scalar(const QString& sql, const Params& params = {})
    {
        return m_check->defaultTransaction().scalar(SqlText::dynamic(sql), params);
    }

    QProcess& startWorker(int run, int first, int last)
    {
        const ConnectionOptions options = db.options();
        worker = std::make_unique<QProcess>();
        worker->setProcessChannelMode(QProcess::MergedChannels);
        worker->start(QCoreApplication::applicationDirPath() + "/crash_worker",
                      {options.host, QString::number(options.port), options.database, "SYSDBA", journal,
                       QString::number(seed), QString::number(run), QString::number(first), QString::number(last),
                       package, QString::number(auditID), QString::number(sourceID), backups.path(), returns.path()});
        // Each step of the start has the longest wait of its own: a loaded machine slows every step, and one that
        // does not end is named, with what the worker and the server were doing.
        QString step;
        QElapsedTimer inStep, started;
        inStep.start();
        started.start();
        while (!isReady(journal, run)) {
            if (const QString now = startingStep(journal, run); now != step) {
                step = now;
                inStep.restart();
            }
            const bool ended = worker->waitForFinished(20);
            if (ended || inStep.hasExpired(kLongestWaitMs))
                throw Error(QString("Run %1 did not get ready: %2 in %3 after %4 s (%5 s since the worker started); "
                                    "%6; the server's attachments: %7; its output: %8")
                                .arg(run)
                                .arg(ended ? worker->exitStatus() == QProcess::CrashExit
                                                 ? QString("the worker crashed")
                                                 : QString("the worker ended with code %1").arg(worker->exitCode())
                                           : QString("the worker was still"))
                                .arg(step.isEmpty() ? QString("its start, before the log-on") : step)
                                .arg(inStep.elapsed() / 1000)
                                .arg(started.elapsed() / 1000)
                                .arg(processState(worker->processId()), serverActivity(),
                                     QString::fromLocal8Bit(worker->readAll())));
        }
        return *worker;
    }

    /// A running process's state and where the kernel has it wait, as /proc tells them.
    static QString processState(qint64 pid)
    {
        if (pid <= 0)
            return "no process";
        QFile stat(QString("/proc/%1/stat").arg(pid)), wchan(QString("/proc/%1/wchan").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return "no process";
        const QByteArray line = stat.readAll();
        const QByteArray state = line.mid(line.lastIndexOf(')') + 2, 1);
        return QString("its state %1, waiting in %2")
            .arg(QString::fromLatin1(state),
                 wchan.open(QIODevice::ReadOnly) ? QString::fromLatin1(wchan.readAll()) : QString("-"));
    }

    /// The server's other attachments, each with its programme and what its statements run and since when.
    QString serverActivity()
    {
        try {
            Connection monitor(db.options());
            QStringList attachments;
            for (const Query& row : monitor.defaultTransaction().query(
                     Sql{"select A.MON$REMOTE_PROCESS || ' ' || coalesce(A.MON$REMOTE_PID, 0) || ' ' || "
                         "coalesce(list(S.MON$STATE || ' ' || S.MON$TIMESTAMP || ' ' || "
                         "substring(S.MON$SQL_TEXT from 1 for 120), ' | '), 'idle') from MON$ATTACHMENTS A "
                         "left join MON$STATEMENTS S on S.MON$ATTACHMENT_ID = A.MON$ATTACHMENT_ID and S.MON$STATE <> 0 "
                         "where A.MON$ATTACHMENT_ID <> current_connection and A.MON$SYSTEM_FLAG = 0 "
                         "group by A.MON$REMOTE_PROCESS, A.MON$REMOTE_PID"}))
                attachments << row[0].orElse("?").toString();
            return attachments.isEmpty() ? QString("none") : attachments.join("; ");
        } catch (const std::exception& error) {
            return QString("not read: ") + error.what();
        }
    }

    /// How a kill's moment is chosen: at random; a little after the next of the operations that such a moment meets
    /// too seldom has begun, each of them in turn; or at the next run of one of those that no kill has met yet, within
    /// the shortest time that such an operation has taken, so that a run's first kills meet each of them by
    /// construction rather than by chance.
    enum class Aim { Random, InTurn, Unmet };

    /// Whether a kill has met a run of `operation`; of one that writes what it read, while it wrote.
    bool met(Operation operation) const
    {
        const QString name = kOperationNames[int(operation)];
        return appliesWhatItRead(operation) ? killedWriting.contains(name) : killedDuring.contains(name);
    }

    /// How the next kill is aimed: at what no kill has met yet while there is some and the kills aimed so seldom
    /// missed, else every other one in turn.
    Aim nextAim(int kill)
    {
        const bool unmet =
            std::any_of(std::begin(kAimedAt), std::end(kAimedAt), [&](Operation operation) { return !met(operation); });
        if (unmet && unmetKills < kUnmetTries * int(std::size(kAimedAt)))
            return Aim::Unmet;
        return kill % 2 == 0 ? Aim::InTurn : Aim::Random;
    }

    /// Waits for the moment of a kill, as `aim` says, among the operations from `first` to `last`. Says which it was.
    QString awaitMoment(QProcess& process, int first, int last, Aim aim)
    {
        const auto isAimedAt = [](Operation operation) {
            return std::find(std::begin(kAimedAt), std::end(kAimedAt), operation) != std::end(kAimedAt);
        };
        std::optional<int> next;
        if (aim == Aim::Unmet) {
            ++unmetKills;
            // The nearest of them, however far: a run's kills leave fewer operations undone that way.
            for (int number = first; number <= last && !next; ++number)
                if (const Operation operation = operationOf(seed, number); isAimedAt(operation) && !met(operation))
                    next = number;
        } else if (aim == Aim::InTurn) {
            const Operation target = kAimedAt[aimedKills++ % std::size(kAimedAt)];
            for (int number = first; number < first + 15 && !next; ++number)
                if (operationOf(seed, number) == target)
                    next = number;
            for (int number = first; number < first + 15 && !next; ++number)
                if (isAimedAt(operationOf(seed, number)))
                    next = number;
        }
        if (next) {
            const QDeadlineTimer deadline(kLongestWaitMs);
            while (!hasBegun(journal, *next))
                if (process.waitForFinished(2) || deadline.hasExpired())
                    return QString("the worker ended before operation %1").arg(*next);
            const Operation aimedAt = operationOf(seed, *next);
            const std::map<int, Entry> entries = readJournal(journal);
            // An import reads its file before it writes a row, and a merge places its return first: the kill is
            // aimed at the writing, which is where one that stores a part of it would show. In turn, it is drawn
            // within the longest such writing, to meet one that commits in parts between them; at one that no kill
            // has met, within the shortest, to meet it at all.
            if (appliesWhatItRead(aimedAt)) {
                const int bound = aim == Aim::Unmet ? shortest(entries, aimedAt, &Entry::appliedMs, 500)
                                                    : longestApply(entries, aimedAt);
                while (!isApplying(journal, *next))
                    if (process.waitForFinished(2) || deadline.hasExpired())
                        return QString("the worker ended before operation %1 wrote").arg(*next);
                const int delay = int(moments.bounded(bound));
                process.waitForFinished(delay);
                return QString("%1 ms after operation %2 began to write, which took %3 %4 ms")
                    .arg(delay)
                    .arg(*next)
                    .arg(aim == Aim::Unmet ? "no less than" : "up to")
                    .arg(bound);
            }
            // A deletion and a completion are over soonest.
            const bool soonOver = aimedAt == Operation::Delete || aimedAt == Operation::Complete;
            const int guess = soonOver ? 80 : 250;
            const int bound = aim == Aim::Unmet ? shortest(entries, aimedAt, &Entry::tookMs, guess) : guess;
            const int delay = int(moments.bounded(bound));
            process.waitForFinished(delay);
            return QString("%1 ms after operation %2 began").arg(delay).arg(*next);
        }
        const int moment = int(moments.bounded(1200));
        process.waitForFinished(moment);
        return QString("%1 ms after the worker got ready").arg(moment);
    }

    /// The longest that the writing of such an operation took until its commit, of those that the journal saw end;
    /// before the first, a guess.
    static int longestApply(const std::map<int, Entry>& entries, Operation operation)
    {
        int longest = 0;
        for (const auto& [number, entry] : entries)
            if (entry.operation == operation)
                longest = std::max(longest, entry.appliedMs);
        return longest > 0 ? longest : 500;
    }

    /// The shortest time that such an operation took, as `time` of its entries has it, of those that the journal saw
    /// end; before the first, `guess`. A kill aimed at one that no kill has met lands within it, and one that misses
    /// all the same leaves a shorter time for the next.
    static int shortest(const std::map<int, Entry>& entries, Operation operation, int Entry::*time, int guess)
    {
        int shortest = guess;
        for (const auto& [number, entry] : entries)
            if (entry.operation == operation && entry.*time > 0)
                shortest = std::min(shortest, entry.*time);
        return shortest;
    }

    /// The next operation's number.
    int nextOperation() const
    {
        const std::map<int, Entry> entries = readJournal(journal);
        return entries.empty() ? 0 : entries.rbegin()->first + 1;
    }

    /// The output of gfix on the test's database, as the administrator. A killed worker's attachment lives on in the
    /// server until the request it was running ends, and a validation has to wait for it.
    QString gfix(const QStringList& arguments)
    {
        const ConnectionOptions options = db.options();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ISC_USER", "SYSDBA");
        environment.insert("ISC_PASSWORD", options.password);
        const QDeadlineTimer deadline(kLongestWaitMs);
        for (;;) {
            QProcess gfix;
            gfix.setProcessEnvironment(environment);
            gfix.setProcessChannelMode(QProcess::MergedChannels);
            gfix.start("gfix",
                       arguments +
                           QStringList{QString("%1/%2:%3").arg(options.host).arg(options.port).arg(options.database)});
            const bool finished = gfix.waitForFinished(kLongestWaitMs);
            const QString output = QString::fromLocal8Bit(gfix.readAll()).trimmed();
            if (finished && gfix.exitCode() == 0)
                return output;
            if (!output.contains("secondary server attachments") || deadline.hasExpired()) {
                ADD_FAILURE() << "gfix " << arguments.join(' ').toStdString() << ": " << output.toStdString()
                              << serverFindings().toStdString();
                return output;
            }
            if (deadline.remainingTime() < kLongestWaitMs - 5'000)
                dropDeadWorkers();
            QThread::msleep(200);
        }
    }

    /// The server at times keeps the attachment of a killed worker long after its socket has closed. Ended here, as
    /// an administrator would end it, so that the validation can run.
    void dropDeadWorkers()
    {
        Connection monitor(db.options());
        Transaction& transaction = monitor.defaultTransaction();
        std::vector<std::pair<Value, qint64>> dead;
        for (const Query& row : transaction.query(Sql{"select MON$ATTACHMENT_ID, MON$REMOTE_PID from MON$ATTACHMENTS "
                                                      "where MON$REMOTE_PROCESS containing 'crash_worker'"}))
            if (!QFileInfo::exists(QString("/proc/%1").arg(row[1].toInt64())))
                dead.emplace_back(row[0], row[1].toInt64());
        for (const auto& [attachment, process] : dead) {
            std::cout << "Ending the attachment of the killed worker " << process << std::endl;
            transaction.execute(Sql{"delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID"}, {{"ID", attachment}});
        }
        transaction.commit();
    }

    /// A full validation finds no error. A killed server leaves two kinds of leftovers that are none: pages it had
    /// taken but not yet used, which the validation counts as warnings, and rows that nobody can see any more, such as
    /// those of a committed deletion, whose garbage collection it cut after their index entries were gone and before
    /// the rows themselves were. The validation counts each of those as an index error ("missing entries for
    /// record"), and a sweep ends the collection that the kill cut. So errors are counted again after a sweep, and
    /// those that remain are real: an index that lost a row that can still be read.
    void validate()
    {
        const QString report = gfix({"-v", "-full", "-n"});
        if (!report.isEmpty())
            std::cout << report.toStdString() << std::endl;
        if (validationErrors(report) == 0)
            return;
        gfix({"-sweep"});
        const QString swept = gfix({"-v", "-full", "-n"});
        std::cout << "After a sweep: " << (swept.isEmpty() ? "no finding" : swept.toStdString()) << std::endl;
        EXPECT_EQ(validationErrors(swept), 0) << swept.toStdString() << serverFindings().toStdString();
        ++sweptClean;
    }

    /// What the server logged of the database's errors since the test began: gfix prints only a summary, or the last
    /// error alone, such as a read past the file's end where the validation followed a damaged record's pointer.
    QString serverFindings() const
    {
        QFile log(QUENLEY_FIREBIRD_LOG);
        if (!log.open(QIODevice::ReadOnly) || !log.seek(logStart))
            return {};
        QStringList findings;
        for (const QString& entry : QString::fromLocal8Bit(log.readAll()).split("\n\n", Qt::SkipEmptyParts))
            if (entry.contains(db.fileName()) && entry.contains("rror") && !entry.contains("Validation "))
                findings << entry.trimmed();
        return findings.isEmpty() ? QString() : "\nThe server's log:\n" + findings.mid(0, 20).join('\n');
    }

    /// The errors that a report of gfix counts, less its warnings.
    static int validationErrors(const QString& report)
    {
        static const QRegularExpression kCount(R"(^\s*Number of .+ errors\s*:\s*(\d+)\s*$)",
                                               QRegularExpression::MultilineOption);
        int errors = 0;
        for (const QRegularExpressionMatch& match : kCount.globalMatch(report))
            errors += match.captured(1).toInt();
        return errors;
    }

    /// Each operation that the journal names is there whole, or, when its end was not seen, not at all.
    void checkStored()
    {
        const std::map<int, Entry> entries = readJournal(journal);
        m_check = std::make_unique<Connection>(db.options());
        const auto stored = [&](const QString& code) {
            return versionOf(DecompressStream(
                scalar("select F.FILE_DATA from AS_IT_FILE_DETAILS F join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = "
                       "F.ITEM_ID and I.AUDIT_ID = F.AUDIT_ID where I.ITEM_SHIF = :CODE and I.AUDIT_ID = :A",
                       {{"CODE", code}, {"A", auditID}})
                    .toBytes()));
        };
        for (const auto& [code, operation] : {std::pair{"B14", Operation::Text}, {"B15", Operation::Workbook}}) {
            const int version = stored(code);
            const std::set<int> possible = possibleVersions(entries, operation, 0);
            EXPECT_TRUE(possible.contains(version))
                << code << " holds version " << version << " (-1: cut short, mixed or empty), but may hold only "
                << testing::PrintToString(possible);
        }

        // Odd saves answer Yes and No, even ones No and Yes; an unanswered checklist has neither.
        const QStringList answers = rows("select coalesce(ITEM_VALUE, '-') from AD_IT_CHECKLIST_ITEMS where AUDIT_ID = "
                                         ":A and ITEM_ID in (:Q1, :Q2) order by ITEM_ID",
                                         {{"A", auditID}, {"Q1", questions[0]}, {"Q2", questions[1]}});
        std::set<QString> possibleAnswers;
        for (const int version : possibleVersions(entries, Operation::Answers, -1))
            possibleAnswers.insert(version < 0 ? "" : version % 2 == 1 ? "1 0" : "0 1");
        // A question without an answer is stored as -1 once its row exists for something else.
        QString given = answers.join(' ');
        if (given.remove("-1").remove('-').trimmed().isEmpty())
            given.clear();
        EXPECT_TRUE(possibleAnswers.contains(given))
            << "answers " << given.toStdString() << ", possible " << testing::PrintToString(possibleAnswers);

        checkEngagements(entries);

        const auto [imported, maybeImported] = doneAndUnsure(entries, Operation::Import);
        const QStringList methods =
            rows("select STRUCTURE_ID from AUDIT_STRUCTURES where STRUCTURE_ID <> :M", {{"M", methodID}});
        EXPECT_GE(methods.size(), imported);
        EXPECT_LE(methods.size(), imported + maybeImported);
        for (const QString& method : methods)
            EXPECT_EQ(methodShapeOf(method.toLongLong()), methodShape) << "methodology " << method.toStdString();

        std::map<QString, QByteArray> attached;
        for (const Query& row : m_check->defaultTransaction().query(
                 SqlText::dynamic(
                     "select F.FILE_NAME, F.FILE_DATA from AS_AUDIT_STEP_ITEMS I join AD_AUDIT_STEP_ITEMS D "
                     "on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID join AD_ATTACHMENT_FILES F on "
                     "F.FOLDER_ID = D.FOLDER_ID where I.ITEM_SHIF = 'B11' and I.AUDIT_ID = :A"),
                 {{"A", auditID}}))
            attached[row[0].toString()] = row[1].isNull() ? QByteArray() : DecompressStream(row[1].toBytes());
        for (const auto& [number, entry] : entries) {
            if (entry.operation != Operation::Attach)
                continue;
            const QString name = QString("attached-%1.bin").arg(number);
            const auto found = attached.find(name);
            if (found == attached.end()) {
                EXPECT_FALSE(entry.done) << name.toStdString() << " was attached, and is gone";
                continue;
            }
            EXPECT_EQ(versionOf(found->second), number) << name.toStdString() << " is not whole";
            attached.erase(found);
        }
        EXPECT_TRUE(attached.empty()) << "files nobody attached";
        checkMerged(entries);
        checkConsolidated(entries);
        checkImported(entries);
        checkLedgers(entries);
        checkSample(entries);
        checkMail(entries);
        checkWorkflows(entries);
        m_check.reset();
    }

    /// The group holds nothing before its first consolidation, and after it the sum of its months for every account:
    /// never a part of them.
    void checkConsolidated(const std::map<int, Entry>& entries)
    {
        const QStringList stored =
            rows("select ACCOUNT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT from AD_TB_START where AUDIT_ID = :A "
                 "and REPORT_ID = :R order by 1",
                 {{"A", auditID}, {"R", consolidated}});
        const auto [done, unsure] = doneAndUnsure(entries, Operation::Consolidate);
        if (done > 0 || !stored.isEmpty()) {
            EXPECT_EQ(stored, consolidatedRows) << "the consolidated group holds " << stored.size() << " of "
                                                << consolidatedRows.size() << " accounts, or other amounts";
        }
    }

    /// The group holds the balances of one import, whole: every account of the chart with the amount of the last import
    /// seen to end, or of one begun after it, or nothing before the first.
    void checkImported(const std::map<int, Entry>& entries)
    {
        const QStringList stored =
            rows("select C.ACCOUNT_SHIF, S.KS_DT from AD_TB_START S join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = "
                 "S.ACCOUNT_ID and C.AUDIT_ID = S.AUDIT_ID where S.AUDIT_ID = :A and S.REPORT_ID = :R order by 1",
                 {{"A", auditID}, {"R", importedGroup}});
        const std::set<int> possible = possibleVersions(entries, Operation::TrialBalance, -1);
        const int version = importedVersion(stored);
        EXPECT_TRUE(possible.contains(version))
            << "the imported group holds " << stored.size() << " accounts of version " << version
            << " (-2: a part of one, or a mixture), but may hold only " << testing::PrintToString(possible) << ": "
            << stored.mid(0, 5).join(", ").toStdString();
    }

    /// The import whose amounts the group holds for every account of the chart; -1 when it holds none, -2 when it
    /// holds some of them or a mixture.
    static int importedVersion(const QStringList& stored)
    {
        if (stored.isEmpty())
            return -1;
        if (stored.size() != kChartAccounts)
            return -2;
        const int version = int((stored[0].section('|', 1).section('.', 0, 0).toLongLong() - 1) / 1000);
        for (int account = 0; account < kChartAccounts; ++account)
            if (stored[account] !=
                QString("%1|%2.00").arg(chartCodeOf(account)).arg(importedAmountOf(version, account)))
                return -2;
        return version;
    }

    /// The journal holds every entry of a ledger import seen to end, and of one cut all or none: never a part of one,
    /// and never an entry twice.
    void checkLedgers(const std::map<int, Entry>& entries)
    {
        std::map<int, QStringList> imported;
        for (const QString& line :
             rows("select DOC_NUMBER, KONT_SUM from AD_DOC_DIARY where AUDIT_ID = :A and DOC_NUMBER starting with 'L' "
                  "order by DIARY_ID",
                  {{"A", auditID}}))
            imported[line.mid(1).section('-', 0, 0).toInt()] << line;
        for (const auto& [number, entry] : entries) {
            if (entry.operation != Operation::Ledger)
                continue;
            const QStringList stored = imported.contains(number) ? imported.extract(number).mapped() : QStringList();
            QStringList whole;
            for (int line = 0; line < kLedgerEntries; ++line)
                whole << QString("%1|%2.00").arg(ledgerDocumentOf(number, line)).arg(ledgerAmountOf(number, line));
            EXPECT_TRUE(stored == whole || (stored.isEmpty() && !entry.done))
                << "ledger import " << number << " left " << stored.size() << " of " << kLedgerEntries
                << " entries, or others: " << stored.mid(0, 3).join(", ").toStdString();
        }
        for (const auto& [number, stored] : imported)
            ADD_FAILURE() << stored.size() << " entries of a ledger that no import " << number << " read";
    }

    /// The sample holds the lines of one draw, whole: as many as the last draw seen to end took, or one begun after
    /// it, or none before the first.
    void checkSample(const std::map<int, Entry>& entries)
    {
        const int drawn = scalar("select count(*) from AD_SAMPLES_RECORDS where SAMPLE_ID = :S and AUDIT_ID = :A "
                                 "and IN_SAMPLE = 1",
                                 {{"S", sampleID}, {"A", auditID}})
                              .toInt();
        std::set<int> possible;
        for (const int version : possibleVersions(entries, Operation::Draw, -1))
            possible.insert(version < 0 ? 0 : sampleSizeOf(version));
        EXPECT_TRUE(possible.contains(drawn))
            << "the sample holds " << drawn << " lines, but may hold only " << testing::PrintToString(possible);
    }

    /// The mail queue delivers at least once. The messages of each mail run are queued all or none, and each is then
    /// either still queued or in the sent log. Every message that the mail server took is one of them (none
    /// invented) and is still queued or logged (none lost), and every logged one was taken. One logged is never taken
    /// again. Since the last kill each was taken at most once more, and at most one of those taken is still queued:
    /// the one in flight when the kill came, between the server's answer and its move to the sent log. The next run
    /// sends that one again, under the same Message-ID.
    void checkMail(const std::map<int, Entry>& entries)
    {
        std::map<QString, int> received;
        std::map<QString, std::set<QByteArray>> messageIDs;
        static const QRegularExpression kMessageID(R"(^Message-Id:\s*(\S+)\r$)",
                                                   QRegularExpression::MultilineOption |
                                                       QRegularExpression::CaseInsensitiveOption);
        for (const QByteArray& message : mail.messages()) {
            const QString to = QString::fromLatin1(message.left(message.indexOf("\r\n")).mid(15));
            ++received[to];
            messageIDs[to].insert(kMessageID.match(QString::fromLatin1(message)).captured(1).toLatin1());
        }
        std::set<QString> queuedByRuns;
        std::set<QString> inFlight;
        for (const auto& [number, entry] : entries) {
            if (entry.operation != Operation::Mail)
                continue;
            int stored = 0;
            for (int index = 0; index < kMailsPerRun; ++index) {
                const QString address = mailAddressOf(number, index);
                const std::string name = address.toStdString();
                queuedByRuns.insert(address);
                const int queued =
                    scalar("select count(*) from MESSAGE_EMAIL_QUEUE where EMAIL_TO = :T", {{"T", address}}).toInt();
                const int sent =
                    scalar("select count(*) from MESSAGE_EMAIL_SENT where EMAIL_TO = :T", {{"T", address}}).toInt();
                const int taken = received.contains(address) ? received[address] : 0;
                const int before = takenBefore.contains(address) ? takenBefore[address] : 0;
                stored += queued + sent;
                EXPECT_LE(queued + sent, 1) << name << " is stored twice: queued " << queued << ", logged " << sent;
                if (taken > 0) {
                    EXPECT_EQ(queued + sent, 1)
                        << "lost: the mail server took " << name << " " << taken << " times, and it is neither "
                        << "queued nor logged as sent";
                }
                if (sent > 0) {
                    EXPECT_GT(taken, 0) << "lost: " << name << " is logged as sent, and the mail server never took it";
                    if (const auto logged = takenWhenLogged.find(address); logged != takenWhenLogged.end()) {
                        EXPECT_EQ(taken, logged->second)
                            << "sent again after it was logged as sent: " << name << " taken " << logged->second
                            << " times then, " << taken << " now";
                    } else {
                        takenWhenLogged[address] = taken;
                    }
                }
                EXPECT_LE(taken - before, 1) << "taken " << taken - before << " times since the last kill: " << name;
                if (taken > before && queued > 0)
                    inFlight.insert(address);
                takenBefore[address] = taken;
                if (entry.done) {
                    EXPECT_EQ(sent, 1) << name << " was sent in a run seen to end, and is not logged";
                }
            }
            EXPECT_TRUE(stored == 0 || stored == kMailsPerRun) << "run " << number << " queued " << stored;
            if (entry.done) {
                EXPECT_EQ(stored, kMailsPerRun) << "run " << number;
            }
        }
        EXPECT_LE(inFlight.size(), 1u) << "more than the one message in flight was taken and left queued by one kill: "
                                       << testing::PrintToString(inFlight);
        takenTwice = 0;
        for (const auto& [address, count] : received) {
            EXPECT_TRUE(queuedByRuns.contains(address))
                << "invented: the mail server took " << address.toStdString() << ", which no run queued";
            EXPECT_EQ(messageIDs[address].size(), 1u)
                << address.toStdString()
                << " was sent again under another Message-ID: " << testing::PrintToString(messageIDs[address]);
            if (count > 1)
                ++takenTwice;
        }
    }

    /// Each new workflow seen to end made a tree for every client, and one cut made none: each tree whole, with the
    /// template's every task.
    void checkWorkflows(const std::map<int, Entry>& entries)
    {
        for (const auto& [number, entry] : entries) {
            if (entry.operation != Operation::Workflow)
                continue;
            const QStringList trees =
                rows("select R.CONTRACTOR_ID, (select count(*) from PM_TASK_LINK_WORKFLOW L join PM_TASK_LINK_WORKFLOW "
                     "O on O.INSTANCE_ID = L.INSTANCE_ID where L.TASK_ID = R.TASK_ID) from PM_TASKS R "
                     "where R.TASK_TITLE = :T order by 1",
                     {{"T", workflowTitleOf(number)}});
            EXPECT_TRUE(trees.isEmpty() || trees.size() == kWorkflowClients)
                << "workflow " << number << ": " << trees.join(", ").toStdString();
            if (entry.done) {
                EXPECT_EQ(trees.size(), kWorkflowClients) << "workflow " << number;
            }
            for (const QString& tree : trees)
                EXPECT_TRUE(tree.endsWith('|' + QString::number(kWorkflowTasks)))
                    << "workflow " << number << ": " << tree.toStdString();
        }
    }

    /// The returns merged, by the numbers of the merges that brought them.
    std::set<int> mergedReturns()
    {
        std::set<int> merged;
        for (const QString& id :
             rows("select RETURN_ID from CORE_OFFLINE_RETURNS where AUDIT_ID = :A", {{"A", auditID}}))
            if (id.startsWith(QString("%1-").arg(seed)))
                merged.insert(id.section('-', 1).toInt());
        return merged;
    }

    /// Each return that a merge seen to end brought, or met waiting, is there, once and whole: a note, and a tickmark
    /// of its own with its file; one whose merge was cut is there only once a later merge brought it.
    void checkMerged(const std::map<int, Entry>& entries)
    {
        const std::set<int> merged = mergedReturns();
        int lastDone = -1;
        for (const auto& [number, entry] : entries)
            if (entry.operation == Operation::Merge && entry.done)
                lastDone = number;
        for (const auto& [number, entry] : entries) {
            // A merge cut before its return was in place left nothing for the next one to bring.
            if (entry.operation == Operation::Merge && number <= lastDone && (entry.done || entry.placed)) {
                EXPECT_TRUE(merged.contains(number)) << "the return of merge " << number << " is not there";
            }
        }
        for (const int number : merged) {
            const auto entry = entries.find(number);
            EXPECT_TRUE(entry != entries.end() && entry->second.operation == Operation::Merge)
                << "a return that no merge brought: " << number;
        }
        const QStringList tickmarks =
            rows("select T.TICKMARK_ID, F.FILE_NAME from AD_TICKMARKS T left join AD_ATTACHMENT_FILES F "
                 "on F.FOLDER_ID = T.FOLDER_ID where T.AUDIT_ID = :A and T.TICKMARK_TEXT = 'Merged'",
                 {{"A", auditID}});
        EXPECT_EQ(tickmarks.size(), qsizetype(merged.size())) << tickmarks.join(", ").toStdString();
        for (const QString& tickmark : tickmarks)
            EXPECT_TRUE(tickmark.endsWith("|merged.bin") && !tickmark.startsWith("900001|"))
                << tickmark.toStdString() << foundThroughTable(tickmark.section('|', 0, 0).toLongLong()).toStdString();
        for (const Query& file : m_check->defaultTransaction().query(
                 SqlText::dynamic("select F.FILE_DATA from AD_TICKMARKS T join AD_ATTACHMENT_FILES F "
                                  "on F.FOLDER_ID = T.FOLDER_ID where T.AUDIT_ID = :A and T.TICKMARK_TEXT = 'Merged'"),
                 {{"A", auditID}}))
            EXPECT_EQ(versionOf(DecompressStream(file[0].toBytes())), kReturnedVersion)
                << "a returned file is not whole";
        EXPECT_EQ(
            rows("select DOCUMENT_NOTE from AD_DOCUMENT_NOTES N join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = N.ITEM_ID "
                 "and I.AUDIT_ID = N.AUDIT_ID where I.ITEM_SHIF = 'B21' and N.AUDIT_ID = :A",
                 {{"A", auditID}}),
            merged.empty() ? QStringList{} : QStringList{"Merged"});
        mergedAgain = 0;
        for (const int number : merged)
            if (const auto entry = entries.find(number); entry != entries.end() && !entry->second.done)
                ++mergedAgain;
    }

    /// Where a merged tickmark's folder and files are found, by the keys' indexes and by reading the tables through:
    /// found only the second way, a row is there and only an index lost its entry.
    QString foundThroughTable(qint64 tickmark)
    {
        const Value folder = scalar("select FOLDER_ID from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
                                    {{"T", tickmark}, {"A", auditID}});
        QString found = QString(": folder %1").arg(folder.orElse("<null>").toString());
        for (const char* table : {"AD_ATTACHMENT_FOLDERS", "AD_ATTACHMENT_FILES"}) {
            const auto count = [&](const QString& plan) {
                return scalar(QString("select count(*) from %1 where FOLDER_ID = :F %2").arg(table, plan),
                              {{"F", folder}})
                    .toInt();
            };
            found += QString(", rows in %1 by its index %2, read through %3")
                         .arg(table)
                         .arg(count(""))
                         .arg(count(QString("plan (%1 natural)").arg(table)));
        }
        return found;
    }

    /// The copies of the source, less those deleted, each holding what the source holds; the new engagements and
    /// those that followed a completion, each with the whole of its methodology's copy; and the backups, each whole.
    void checkEngagements(const std::map<int, Entry>& entries)
    {
        const auto [copied, maybeCopied] = doneAndUnsure(entries, Operation::Copy);
        int deleted = 0, maybeDeleted = 0;
        std::set<qint64> gone;
        for (const auto& [number, entry] : entries)
            if (entry.operation == Operation::Delete && entry.target >= 0) {
                ++(entry.done ? deleted : maybeDeleted);
                if (entry.done)
                    gone.insert(entry.target);
            }
        const QStringList copies = rows("select AUDIT_ID from AUDIT_AUDITS where AUDIT_SHIF = 'SOURCE' and "
                                        "AUDIT_ID <> :S",
                                        {{"S", sourceID}});
        EXPECT_GE(copies.size(), copied - deleted - maybeDeleted);
        EXPECT_LE(copies.size(), copied + maybeCopied - deleted);
        for (const QString& copy : copies) {
            const qint64 id = copy.toLongLong();
            EXPECT_FALSE(gone.contains(id)) << "copy " << id << " was deleted, and is there";
            if (wholeCopies.contains(id))
                continue;
            SCOPED_TRACE("copy " + copy.toStdString());
            const QStringList differing = differences(sourceRows, engagementRows(*m_check, tables, id));
            EXPECT_TRUE(differing.isEmpty()) << differing.mid(0, 20).join('\n').toStdString();
            EXPECT_EQ(engagementFiles(*m_check, id), sourceFiles);
            EXPECT_TRUE(rows("select AUDIT_NOTE from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", id}})
                            .value(0)
                            .startsWith("<--- Copy "));
            wholeCopies.insert(id);
        }

        for (const auto& [number, entry] : entries) {
            if (entry.operation == Operation::New) {
                const QStringList made = rows("select AUDIT_ID from AUDIT_AUDITS where AUDIT_NAME = :N",
                                              {{"N", QString("New %1").arg(number)}});
                if (entry.done) {
                    EXPECT_EQ(made.size(), 1) << "new engagement " << number;
                }
                EXPECT_LE(made.size(), 1);
                for (const QString& audit : made)
                    EXPECT_EQ(shapeOf(audit.toLongLong()), freshShape) << "new engagement " << number;
            } else if (entry.operation == Operation::Backup) {
                const QString file = backups.filePath(QString("backup-%1.fbk").arg(number));
                if (entry.done) {
                    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString() << " was reported made";
                }
                if (QFileInfo::exists(file) && !wholeBackups.contains(number)) {
                    EXPECT_TRUE(restores(file)) << file.toStdString() << " is not whole";
                    wholeBackups.insert(number);
                }
            }
        }

        const auto [completed, maybeCompleted] = doneAndUnsure(entries, Operation::Complete);
        const QStringList following =
            rows("select AUDIT_ID from AUDIT_AUDITS where AUDIT_PREVIOUS_ID = :A", {{"A", auditID}});
        EXPECT_GE(following.size(), completed);
        EXPECT_LE(following.size(), completed + maybeCompleted);
        for (const QString& next : following)
            EXPECT_EQ(shapeOf(next.toLongLong()), engagementShape)
                << "following engagement " << next.toStdString() << ", read without the indexes "
                << shapeOf(next.toLongLong(), true).toStdString();
    }

    /// Whether the backup file restores, as the database tools restore it, into a database of its own.
    bool restores(const QString& file)
    {
        const ConnectionOptions options = db.options();
        const QString restored = backups.filePath("restored.fdb");
        QFile::remove(restored);
        QProcess gbak;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ISC_USER", "SYSDBA");
        environment.insert("ISC_PASSWORD", options.password);
        gbak.setProcessEnvironment(environment);
        gbak.setProcessChannelMode(QProcess::MergedChannels);
        gbak.start("gbak", {"-c", file, QString("%1/%2:%3").arg(options.host).arg(options.port).arg(restored)});
        const bool whole = gbak.waitForFinished(kLongestWaitMs) && gbak.exitCode() == 0;
        if (!whole)
            std::cout << QString::fromLocal8Bit(gbak.readAll()).toStdString() << std::endl;
        QFile::remove(restored);
        return whole;
    }

    /// Whether the operation whose end the journal did not see left nothing behind: it was cut before its commit.
    /// Null where its traces do not tell.
    std::optional<bool> wasCut(int number, const Entry& entry)
    {
        switch (entry.operation) {
        case Operation::Attach:
            return scalar("select count(*) from AD_ATTACHMENT_FILES where FILE_NAME = :N",
                          {{"N", QString("attached-%1.bin").arg(number)}})
                       .toInt() == 0;
        case Operation::New:
            return scalar("select count(*) from AUDIT_AUDITS where AUDIT_NAME = :N",
                          {{"N", QString("New %1").arg(number)}})
                       .toInt() == 0;
        case Operation::Backup:
            return !QFileInfo::exists(backups.filePath(QString("backup-%1.fbk").arg(number)));
        case Operation::Delete:
            if (entry.target < 0)
                return std::nullopt;
            return scalar("select count(*) from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", entry.target}}).toInt() == 1;
        case Operation::Merge:
            return !mergedReturns().contains(number);
        case Operation::Mail:
            return scalar("select (select count(*) from MESSAGE_EMAIL_QUEUE where EMAIL_TO starting with :T) + "
                          "(select count(*) from MESSAGE_EMAIL_SENT where EMAIL_TO starting with :T) from RDB$DATABASE",
                          {{"T", QString("run%1-").arg(number)}})
                       .toInt() == 0;
        case Operation::Workflow:
            return scalar("select count(*) from PM_TASKS where TASK_TITLE = :T", {{"T", workflowTitleOf(number)}})
                       .toInt() == 0;
        case Operation::Draw:
            return scalar("select count(*) from AD_SAMPLES_RECORDS where SAMPLE_ID = :S and IN_SAMPLE = 1",
                          {{"S", sampleID}})
                       .toInt() != sampleSizeOf(number);
        case Operation::TrialBalance:
            return importedVersion(rows("select C.ACCOUNT_SHIF, S.KS_DT from AD_TB_START S join AS_AUDIT_ACCOUNTCHART "
                                        "C on C.ACCOUNT_ID = S.ACCOUNT_ID and C.AUDIT_ID = S.AUDIT_ID where S.AUDIT_ID "
                                        "= :A and S.REPORT_ID = :R order by 1",
                                        {{"A", auditID}, {"R", importedGroup}})) != number;
        case Operation::Ledger:
            return scalar("select count(*) from AD_DOC_DIARY where AUDIT_ID = :A and DOC_NUMBER starting with :L",
                          {{"A", auditID}, {"L", QString("L%1-").arg(number)}})
                       .toInt() == 0;
        case Operation::Text:
        case Operation::Workbook:
            return versionOf(DecompressStream(
                       scalar("select F.FILE_DATA from AS_IT_FILE_DETAILS F join AS_AUDIT_STEP_ITEMS I on "
                              "I.ITEM_ID = F.ITEM_ID and I.AUDIT_ID = F.AUDIT_ID where I.ITEM_SHIF = :CODE and "
                              "I.AUDIT_ID = :A",
                              {{"CODE", entry.operation == Operation::Text ? "B14" : "B15"}, {"A", auditID}})
                           .toBytes())) != number;
        default:
            return std::nullopt;
        }
    }

    /// `killed` is false where the kill of the server did not end the worker, which went on until it was killed
    /// itself: what that kill met was met by no kill of the server.
    void checkAfter(const QString& what, bool killed = true)
    {
        SCOPED_TRACE(QString("seed %1, after %2").arg(seed).arg(what).toStdString());
        validate();
        checkStored();
        const std::map<int, Entry> entries = readJournal(journal);
        if (entries.empty() || entries.rbegin()->second.done)
            return;
        const auto& [number, entry] = *entries.rbegin();
        m_check = std::make_unique<Connection>(db.options());
        const std::optional<bool> cut = wasCut(number, entry);
        m_check.reset();
        if (cut.value_or(false))
            ++cutShort;
        if (!killed)
            return;
        ++killedDuring[kOperationNames[int(entry.operation)]];
        if (entry.applying && entry.appliedMs < 0)
            ++killedWriting[kOperationNames[int(entry.operation)]];
    }

    /// The kills by what they met, and how many operations they are known to have cut before their commit. Each of
    /// the operations that kills were aimed at has met one, and one that writes what it read met it in its writing; a
    /// run made shorter may miss one.
    void reportKills(bool shortened)
    {
        for (const Operation operation : kAimedAt)
            EXPECT_TRUE(shortened || met(operation))
                << "no kill met a run of " << kOperationNames[int(operation)]
                << (appliesWhatItRead(operation) ? " while it wrote what it had read" : "");
        std::cout << unmetKills << " kills aimed at what no kill had met yet" << std::endl;
        for (const auto& [kind, count] : killedDuring) {
            std::cout << "killed during " << kind.toStdString() << ": " << count;
            if (const auto writing = killedWriting.find(kind); writing != killedWriting.end())
                std::cout << ", " << writing->second << " of them while it wrote what it had read";
            std::cout << std::endl;
        }
        std::cout << cutShort << " operations cut before their end" << std::endl;
        std::cout << mergedAgain << " returns merged again after their merge was cut" << std::endl;
        std::cout << sweptClean << " validations found index errors that a sweep ended" << std::endl;
        std::cout << takenTwice << " messages sent again after a kill had left them in doubt" << std::endl;
        EXPECT_GT(cutShort, 0) << "every kill came after the operation's commit";
    }

    /// Where the server's log stood as the test began. The engine logs to its installation's log, when it may.
    const qint64 logStart = QFileInfo(QUENLEY_FIREBIRD_LOG).size();
    const quint64 seed = chosenSeed();
    QRandomGenerator moments{quint32(seed)};
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    QTemporaryDir folder;
    const QString package = folder.filePath("method.brm");
    const QString journal = folder.filePath("journal");
    qint64 methodID = -1;
    qint64 auditID = -1;
    std::vector<qint64> questions;
    QString engagementShape, methodShape, freshShape;
    qint64 sourceID = -1;
    std::vector<EngagementTable> tables;
    std::map<QString, QStringList> sourceRows;
    QStringList sourceFiles;
    QTemporaryDir backups;
    QTemporaryDir returns;
    static constexpr int kReturnedVersion = 9;
    static constexpr int kWorkflowTasks = 8;
    MailSink mail;
    qint64 consolidated = -1;
    qint64 importedGroup = -1;
    std::vector<qint64> months;
    QStringList consolidatedRows;
    qint64 sampleID = -1;
    int mergedAgain = 0;
    /// Of each mail run's message, by address: how often the mail server had taken it at the last check, and how often
    /// when it was first seen logged as sent.
    std::map<QString, int> takenBefore;
    std::map<QString, int> takenWhenLogged;
    int takenTwice = 0;
    std::set<qint64> wholeCopies;
    std::set<int> wholeBackups;
    std::map<QString, int> killedDuring;
    /// Of those, the kills that met an import or a merge after it had begun to write and before it had committed.
    std::map<QString, int> killedWriting;
    int cutShort = 0;
    int sweptClean = 0;
    int aimedKills = 0;
    int unmetKills = 0;
    /// Kills aimed at what no kill has met, a kind for each and as many again for those that missed: beyond them, the
    /// check says which was never met.
    static constexpr int kUnmetTries = 2;
    std::unique_ptr<QProcess> worker;
    std::unique_ptr<Connection> m_check;
};

TEST_F(Crash, AKilledProgramLeavesEachOperationWholeOrUndone)
{
    int run = 0;
    while (nextOperation() < kOperations && !HasFatalFailure()) {
        const int first = nextOperation();
        QProcess& process = startWorker(++run, first, kOperations - 1);
        const QString moment = awaitMoment(process, first, kOperations - 1, nextAim(run));
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        } else {
            ASSERT_EQ(process.exitCode(), 0) << "run " << run << ", seed " << seed << ": "
                                             << QString::fromLocal8Bit(process.readAll()).toStdString();
        }
        std::cout << "run " << run << ": killed " << moment.toStdString() << std::endl;
        checkAfter(QString("run %1, killed %2, operations from %3").arg(run).arg(moment).arg(first));
    }
    std::cout << run << " runs for " << nextOperation() << " operations" << std::endl;
    reportKills(kOperations < kFullRun);
}

// The kills never let a worker end, so what one leaked, or broke in a way that only the sanitizers see, went unseen:
// one left to its end runs every kind of operation and ends by itself with nothing to report.
TEST_F(Crash, AWorkerLeftToItsEndRunsEveryKindOfOperationAndEndsCleanly)
{
    const int first = nextOperation();
    std::set<Operation> kinds;
    int last = first - 1;
    while (kinds.size() < std::size(kOperationNames))
        kinds.insert(operationOf(seed, ++last));
    QProcess& process = startWorker(1, first, last);
    ASSERT_TRUE(process.waitForFinished((last - first + 1) * kLongestWaitMs));
    const std::string output = QString::fromLocal8Bit(process.readAll()).toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(process.exitCode(), 0) << output;
    std::cout << "operations " << first << " to " << last << " ran to their end" << std::endl;
    checkAfter(QString("a run left to its end, operations %1 to %2").arg(first).arg(last), false);
    EXPECT_EQ(nextOperation(), last + 1);
}

TEST_F(Crash, AKilledServerLeavesEachOperationWholeOrUndone)
{
    // The kills aimed at what no kill had met come first, and as many kills as a run has besides.
    for (int kill = 1, besides = 0; besides < kServerKills && !HasFatalFailure(); ++kill) {
        const int first = nextOperation();
        QProcess& process = startWorker(kill, first, first + 1000);
        const Aim aim = nextAim(besides);
        if (aim != Aim::Unmet)
            ++besides;
        const QString moment = awaitMoment(process, first, first + 1000, aim);
        // Before the restart the server is there: a worker that ended by then met a fault of its own, and every later
        // operation would go untried.
        if (process.state() == QProcess::NotRunning) {
            ASSERT_EQ(process.exitCode(), 0) << "server kill " << kill << ", seed " << seed << ": "
                                             << QString::fromLocal8Bit(process.readAll()).toStdString();
        }
        app.server().restart();
        // The worker's operation fails with the lost connection, and it ends; at times it goes on, on a connection
        // of its own made anew, and is then killed itself.
        QString outlived;
        if (!process.waitForFinished(30'000)) {
            process.kill();
            process.waitForFinished();
            outlived = ", and the worker, which outlived it, too";
        }
        std::cout << "server kill " << kill << ": " << moment.toStdString() << outlived.toStdString() << std::endl;
        checkAfter(QString("server kill %1, %2, operations from %3").arg(kill).arg(moment).arg(first),
                   outlived.isEmpty());
    }
    reportKills(false);
}

// A server killed after an import drew its new root's key and before the save may come back without its generators'
// last steps on disk, and then gives out again keys that stored sections, papers and questions have, and entries of
// the catalogues and namespaces that the import adds where the database lacks them. The next import, and each after
// it, passes over them and stores a whole methodology, and the one stored before stays as it was. On this machine the
// engine's pages reach the disk through the system's cache, which outlives the kill, so the generators are set back to
// where such a restart leaves them: just below the sample's keys. The stored catalogues' entries and namespaces are
// renamed first, so that the first import adds its own.
TEST_F(Crash, ImportsAfterAKilledServerGaveKeysOutAgainStoreWhole)
{
    app.start();
    // The methodology names an author's namespace, and classes a risk and a control activity of its lists.
    Transaction& work = VelDM->cnVel.defaultTransaction();
    const auto add = [&](const char* sql, const Params& params = {}) {
        return work.scalar(SqlText::dynamic(sql), params);
    };
    const Value category =
        add("insert into RISK_CATEGORIES (CATEGORY_CODE, CATEGORY_NAME) values ('FRD', 'Fraud') returning CATEGORY_ID");
    const Value type = add("insert into RISK_CATEGORY_TYPES (CATEGORY_ID, TYPE_CODE, TYPE_NAME) "
                           "values (:C, 'MIS', 'Misappropriation') returning TYPE_ID",
                           {{"C", category}});
    const Value component = add("insert into CONTROL_COMPONENTS (COMPONENT_CODE, COMPONENT_NAME) "
                                "values ('CA', 'Control activities') returning COMPONENT_ID");
    const Value principle = add("insert into CONTROL_PRINCIPLES (CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME) "
                                "values (:C, 'CA1', 'Controls over transactions') returning PRINCIPLE_ID",
                                {{"C", component}});
    const Value focus = add("insert into CONTROL_FOCUS (PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME) "
                            "values (:P, 'CA1a', 'Payments need two signatories') returning FOCUS_ID",
                            {{"P", principle}});
    const Value author = add("insert into AUDIT_NAMESPACES (NAMESPACE) values ('https://methods.example/audit') "
                             "returning NAMESPACE_ID");
    work.execute(SqlText::dynamic("insert into METHOD_RISK_REGISTER (STEP_ID, RISK_NAME, RISK_LIKELIHOOD, "
                                  "RISK_IMPACT, RISK_CATEGORY, RISK_TYPE) values (:M, 'Cash skimmed', 3, 4, :C, :T)"),
                 {{"M", methodID}, {"C", category}, {"T", type}});
    work.execute(SqlText::dynamic("insert into METHOD_CONTROL_ACTIONS (STEP_ID, ACTION_NAME, ACTION_CONTROL_COMPONENT, "
                                  "ACTION_TYPE, AFFECT_STATEMENTS, AFFECTS_IMPACT, AFFECTS_LIKELIHOOD, "
                                  "ACTION_COMPONENT, ACTION_PRINCIPLE, ACTION_FOCUS) "
                                  "values (:M, 'Cash count', 0, 0, 0, 0, 0, :C, :P, :F)"),
                 {{"M", methodID}, {"C", component}, {"P", principle}, {"F", focus}});
    work.execute(SqlText::dynamic("update AUDIT_STEPS set NAMESPACE_ID = :N, STEP_UID = 7001 where STEP_ID = :M"),
                 {{"M", methodID}, {"N", author}});
    work.commit();
    const QString classed = folder.filePath("classed.brm");
    TAuditStructMethods::GetMethod(methodID)->ExportMethod(classed);
    GenID("GEN_AUDIT_STEPS_ID");
    app.server().restart();
    app.restart();
    Transaction& done = VelDM->cnVel.defaultTransaction();
    const std::tuple<const char*, const char*, const char*, const char*> added[] = {
        {"GEN_AUDIT_NAMESPACES_ID", "AUDIT_NAMESPACES", "NAMESPACE_ID", "NAMESPACE = NAMESPACE || ' (was)'"},
        {"GEN_RISK_CATEGORIES_ID", "RISK_CATEGORIES", "CATEGORY_ID",
         "CATEGORY_CODE = 'was' || CATEGORY_ID, CATEGORY_NAME = CATEGORY_NAME || ' (was)'"},
        {"GEN_RISK_CATEGORY_TYPES_ID", "RISK_CATEGORY_TYPES", "TYPE_ID",
         "TYPE_CODE = 'was' || TYPE_ID, TYPE_NAME = TYPE_NAME || ' (was)'"},
        {"GEN_CONTROL_COMPONENTS_ID", "CONTROL_COMPONENTS", "COMPONENT_ID",
         "COMPONENT_CODE = 'was' || COMPONENT_ID, COMPONENT_NAME = COMPONENT_NAME || ' (was)'"},
        {"GEN_CONTROL_PRINCIPLES_ID", "CONTROL_PRINCIPLES", "PRINCIPLE_ID",
         "PRINCIPLE_CODE = 'was' || PRINCIPLE_ID, PRINCIPLE_NAME = PRINCIPLE_NAME || ' (was)'"},
        {"GEN_CONTROL_FOCUS_ID", "CONTROL_FOCUS", "FOCUS_ID",
         "FOCUS_CODE = 'was' || FOCUS_ID, FOCUS_NAME = FOCUS_NAME || ' (was)'"}};
    std::map<QString, qint64> entries;
    for (const auto& [generator, table, key, renamed] : added) {
        done.executeVerbatim(QString("update %1 set %2").arg(table, renamed));
        entries[table] = done.scalar(SqlText::dynamic(QString("select count(*) from %1").arg(table))).toInt64();
        EXPECT_GT(entries[table], 0) << table;
    }
    for (const auto& [generator, table, key] : {std::tuple{"GEN_AUDIT_STEPS_ID", "AUDIT_STEPS", "STEP_ID"},
                                                {"GEN_AUDIT_STEP_ITEMS_ID", "AUDIT_STEP_ITEMS", "ITEM_ID"},
                                                {"GEN_IT_CHECKLIST_ITEMS_ID", "IT_CHECKLIST_ITEMS", "ITEM_ID"}})
        done.executeVerbatim(
            QString("execute block as declare ID bigint; begin ID = gen_id(%1, (select min(%3) from %2) - 1 - "
                    "gen_id(%1, 0)); end")
                .arg(generator, table, key));
    for (const auto& [generator, table, key, renamed] : added)
        done.executeVerbatim(
            QString("execute block as declare ID bigint; begin ID = gen_id(%1, (select min(%3) from %2) - 1 - "
                    "gen_id(%1, 0)); end")
                .arg(generator, table, key));
    done.commit();
    for (int attempt = 1; attempt <= 3; ++attempt)
        EXPECT_EQ(errorOf([&] { TAuditStructMethods::ImportMethodFromFile(classed); }), "no error")
            << "import " << attempt;
    app.stop();
    m_check = std::make_unique<Connection>(db.options());
    // The imports added the entries that they bring.
    for (const auto& [generator, table, key, renamed] : added)
        EXPECT_GT(rows(QString("select count(*) from %1").arg(table)).value(0).toLongLong(), entries[table]) << table;
    const QStringList methods =
        rows("select STRUCTURE_ID from AUDIT_STRUCTURES where STRUCTURE_ID <> :M", {{"M", methodID}});
    EXPECT_EQ(methods.size(), 3);
    for (const QString& method : methods)
        EXPECT_EQ(methodShapeOf(method.toLongLong()), methodShape) << "methodology " << method.toStdString();
    EXPECT_EQ(methodShapeOf(methodID), methodShape);
    m_check.reset();
}

} // namespace
} // namespace quenley::test::crash
