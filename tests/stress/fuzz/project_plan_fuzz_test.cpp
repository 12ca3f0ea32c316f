#include "methodology/model/root/audit_method.h"
#include "methodology/reference_editors/project_plan/project_plan.h"
#include "methodology/reference_editors/reference_editors.h"
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"

#include <gtest/gtest.h>

#include <iostream>

namespace quenley::test {
namespace {

// A plan file that the editor of another methodology exported, or that is damaged: its tasks join the plan, or it is
// refused and the plan holds the tasks it had and no others. Every tenth that joined is saved too: stored whole, or
// refused with the stored plan as it was.
TEST(ProjectPlanFuzz, PlanFilesJoinThePlanOrAreRefusedAndChangeNothing)
{
    TestServices services;
    RegisterReferenceEditors();
    TestDatabase& db = services.database();
    const qint64 methodID = addSampleMethodology();
    const std::unique_ptr<TAuditMethod> method = TAuditStructMethods::GetMethod(methodID);
    method->LoadMethod();
    auto& plan = dynamic_cast<TAuditProjectPlan&>(*method->SystemItem(TReferenceList::ProjectPlan));
    plan.Load();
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
    const auto stored = [&] {
        return db.rows("select TASK_ID || ' ' || TASK_TITLE from AUDIT_SCHEDULE_TASK where STEP_ID = :M "
                       "order by TASK_ID",
                       {{"M", methodID}});
    };
    const QStringList original = stored();
    ASSERT_EQ(original.size(), 2);
    const auto titles = [&] {
        QStringList shown;
        for (const Row& task : plan.Data().Plan.rows())
            shown << task["TASK_TITLE"].toString();
        return shown;
    };
    // What a saved input added is taken away again, so that the plan stays as it began.
    const auto forget = [&] {
        db.execute("delete from AUDIT_SCHEDULE_TASK where STEP_ID = :M and TASK_ID > :LAST",
                   {{"M", methodID}, {"LAST", original.back().section(' ', 0, 0).toLongLong()}});
    };
    int number = 0, saved = 0;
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
        const int loaded = int(titles().size());
        if (++number % 10 != 0 || loaded == before.size()) {
            plan.Unload();
            return;
        }
        try {
            plan.Save();
        } catch (...) {
            plan.Unload();
            EXPECT_EQ(stored(), original) << "a refused save changed the stored plan";
            forget();
            throw;
        }
        plan.Unload();
        EXPECT_EQ(stored().size(), loaded) << "the saved plan holds " << loaded << " tasks";
        ++saved;
        forget();
    });
    std::cout << saved << " saved" << std::endl;
    EXPECT_GT(saved, 0);
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
