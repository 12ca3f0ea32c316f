#include "core/database/vel_dm.h"
#include "platform/system/error.h"
#include "practice/work/workflows/workflows.h"
#include "support/benchmark.h"
#include "support/services/test_services.h"

#include <optional>

namespace quenley::bench {
namespace {

constexpr int kTasks = 50;
constexpr int kMany = 1'000;
constexpr int kFew = 100;
constexpr int kSamples = 5;
constexpr qint64 kWorkflow = 1;

const Sql kLinkedTasks{"select count(*) from PM_TASK_LINK_WORKFLOW"};

/// A template of 50 tasks, a root with seven groups of seven below it, each with a tag and a file, and 1,000 clients.
struct Firm
{
    Firm()
    {
        RegisterWorkflows();
        test::TestDatabase& db = services.database();
        db.execute("insert into NOM_TAGS (TAG_ID, TAG_NAME) values (1, 'Yearly')");
        db.execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME) values (1, 'Onboarding')");
        db.execute(
            QString("execute block as declare I integer = 1; begin "
                    "insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE, TASK_STATUS) "
                    "values (1, 1, 1, 'Root', 1); "
                    "while (I < %1) do begin I = I + 1; "
                    "insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE, PARENT_TASK_ID, "
                    "TASK_START_OFFSET, TASK_DUE_OFFSET, PARENT_TASK_RELATION) values (:I, 1, :I, 'Step ' || :I, "
                    "iif(mod(:I - 2, 7) = 0, 1, :I - 1 - mod(:I - 2, 7)), mod(:I, 5), mod(:I, 5) + 3, 0); end "
                    "insert into PM_WORKFLOW_TASKS_TAG (TASK_ID, TAG_ID) select TASK_ID, 1 from PM_WORKFLOW_TASKS; "
                    "insert into PM_WORKFLOW_TASK_FILES (TASK_ID, FILE_NAME, FILE_DATA) "
                    "select TASK_ID, 'checklist.txt', 'Ask for the statements' from PM_WORKFLOW_TASKS; end")
                .arg(kTasks));
        db.execute(QString("execute block as declare I integer = 0; begin while (I < %1) do begin I = I + 1; "
                           "insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (:I, 'Client ' || :I); "
                           "end end")
                       .arg(kMany));
    }

    test::TestServices services;
};

Firm& firm()
{
    return shared<Firm>();
}

QList<qint64> Clients(int count)
{
    QList<qint64> clients;
    for (qint64 client = 1; client <= count; ++client)
        clients << client;
    return clients;
}

/// "New workflows" for `count` clients, as its command runs it, left uncommitted so that every run starts alike.
Side Generating(int count)
{
    static std::optional<Transaction> write;
    const QList<qint64> clients = Clients(count);
    return {.work = [clients] { GenerateForContractors(*write, kWorkflow, clients, {}, {}); },
            .prepare = [] { write.emplace(VelDM->cnVel); },
            .after = [] { write.reset(); }};
}

/// Every client gets its whole tree, before anything is timed.
void CheckCount(int count)
{
    Transaction write(VelDM->cnVel);
    GenerateForContractors(write, kWorkflow, Clients(count), {}, {});
    const qint64 made = write.scalar(kLinkedTasks).toInt64();
    if (made != qint64(kTasks) * count)
        throw Error(QString("%1 clients got %2 tasks").arg(count).arg(made));
}

Measurement generating()
{
    firm();
    CheckCount(kFew);
    CheckCount(kMany);
    return compare(Generating(kMany), Generating(kFew), kSamples);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Ten times the clients: the tasks, their links, tags and files grow as the clients do, and nothing per run more.
    return {{"workflow-generate", 12, generating}};
}

} // namespace quenley::bench
