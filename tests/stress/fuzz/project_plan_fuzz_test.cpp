#include "methodology/reference_editors/project_plan/project_plan.h"
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"
#include "stress/fuzz/reference_list_fuzz.h"
#include "support/services/test_services.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

// A plan file that the editor of another methodology exported, or that is damaged: its tasks join the plan, or it is
// refused and the plan holds the tasks it had and no others. Every tenth that joined is saved too: stored whole, or
// refused with the stored plan as it was.
TEST(ProjectPlanFuzz, PlanFilesJoinThePlanOrAreRefusedAndChangeNothing)
{
    TestServices services;
    TestDatabase& db = services.database();
    const OpenMethodology methodology;
    RefusedWrites refusing(db, "AUDIT_SCHEDULE_TASK");
    methodology.method->LoadMethod();
    auto& plan = methodology.list<TAuditProjectPlan>(TReferenceList::ProjectPlan);
    const qint64 planning = plan.New({.Title = "Planning", .Duration = 8, .SetReviewer = 1});
    plan.New({.Title = "Cash count", .ParentID = planning, .Code = "CC"});
    plan.Save();
    QTemporaryDir seedFolder;
    const QString written = seedFolder.filePath("plan.xml");
    plan.ExportToFile(written);
    plan.Unload();

    Fuzzer fuzzer(
        "project plans",
        {readFile(written),
         R"(<ProjectPlan><Task ID="7" No="1" Title="Fieldwork" Duration="16" SetAssignee="1" )"
         R"(VisibleForClient="false"><Description>Bank letters</Description><Sections>)"
         R"(<Section ID="1" UID="1" Namespace="" Impact="2"/></Sections></Task>)"
         R"(<Task ID="8" No="2" Title="Close-out" ParentID="7" CompleteIfWPsCompleted="true"/></ProjectPlan>)"});
    fuzzer.dictionary = {"<Task ",         "ID=\"",    "ParentID=\"", "Duration=\"",          "VisibleForClient=\"",
                         "SetAssignee=\"", "\"true\"", "\"-1\"",      "99999999999999999999", "<Section ",
                         "<Item ",         "&amp;"};
    SavesEveryTenth saving(db, {.table = "AUDIT_SCHEDULE_TASK", .key = "TASK_ID", .shown = "TASK_TITLE"},
                           methodology.id, refusing);
    ASSERT_EQ(saving.original.size(), 2);
    const auto titles = [&] {
        QStringList shown;
        for (const Row& task : plan.Data().Plan.rows())
            shown << task["TASK_TITLE"].toString();
        return shown;
    };
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const QString path = Fuzzer::folder().filePath("plan.xml");
        replaceFile(path, input);
        plan.Load();
        const QStringList before = titles();
        try {
            plan.ImportFromFile(path);
        } catch (const std::exception& refusal) {
            EXPECT_EQ(titles(), before) << "a refused file left tasks in the plan: " << refusal.what();
            plan.Unload();
            throw;
        }
        saving.after(
            before.size(), titles().size(), [&] { plan.Save(); }, [&] { plan.Unload(); });
    });
    saving.expectSavedAndRefused();
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
