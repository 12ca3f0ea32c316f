#include "core/modules/engagement_manager.h"
#include "engagement/lifecycle/new_audit_dm.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_tree_form.h"
#include "support/benchmark.h"
#include "support/engagement_window.h"
#include "support/large_methodology/large_methodology.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/sample/sample_staff.h"
#include "support/services/test_services.h"
#include "ui/templates/base/form_utils.h"

namespace quenley::bench {
namespace {

constexpr int kTeam = 30;
constexpr int kQuestionsPerChecklist = 8;
constexpr int kOtherEngagements = 200;

/// The shared large methodology, with questions in its checklists: 20,000 in the large one. Returns its root.
qint64 methodologyWithQuestions(test::TestDatabase& db, int sections)
{
    const qint64 root = buildMethodology(sections, "B", "Benchmark");
    db.execute("insert into IT_CHECKLIST_ITEMS (STEPITEM_ID, ITEM_NO, ITEM_NAME) "
               "with recursive N (N) as (select 1 from RDB$DATABASE union all select N + 1 from N where N < :COUNT) "
               "select D.ITEM_ID, N.N, 'Question ' || N.N from IT_CHECKLIST_DETAILS D "
               "join VIEW_AUDIT_STEP_ITEMS_MT I on I.ITEM_ID = D.ITEM_ID and I.METHOD_ID = :ROOT cross join N",
               {{"ROOT", root}, {"COUNT", kQuestionsPerChecklist}});
    return root;
}

/// The program's services with an engagement of a team of thirty on a large methodology, and one on a tenth of it.
struct Engagements
{
    test::TestServices services;
    test::TestDatabase& db = services.database();
    std::vector<qint64> team = [this] {
        std::vector<qint64> members;
        for (int member = 0; member < kTeam; ++member)
            members.push_back(test::addSampleEmployee(db, "Member", QString::number(member)));
        return members;
    }();
    qint64 largeMethod = methodologyWithQuestions(db, kSections);
    qint64 smallMethod = methodologyWithQuestions(db, kSections / 10);
    qint64 large = engagementOn(largeMethod);
    qint64 small = engagementOn(smallMethod);
    qint64 client = test::insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Client"}}, "CONTRACTOR_ID").toInt64();

    qint64 engagementOn(qint64 methodID)
    {
        const qint64 audit =
            test::insertRow(
                db, "AUDIT_AUDITS",
                {{"AUDIT_NAME", "Annual audit"}, {"AUDIT_STEP_ID", methodID}, {"AUDIT_TEAM_LEADER", team.front()}},
                "AUDIT_ID")
                .toInt64();
        for (const qint64 member : team)
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:AUDIT_ID, :MEMBER, 0)",
                       {{"AUDIT_ID", audit}, {"MEMBER", member}});
        db.execute("execute procedure COPY_METHOD(:METHOD_ID, :AUDIT_ID)",
                   {{"METHOD_ID", methodID}, {"AUDIT_ID", audit}});
        db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:AUDIT_ID)", {{"AUDIT_ID", audit}});
        return audit;
    }

    qint64 copy(qint64 audit)
    {
        return db
            .scalar("execute procedure COPY_AUDIT(:AUDIT_ID, null, null, 'ATTACHMENTS;ACCCHART;')",
                    {{"AUDIT_ID", audit}})
            .toInt64();
    }
};

/// Made once for both, and freed when the benchmarks are done: the services must not outlive the application.
Engagements& engagements()
{
    static Engagements* const instance = [] {
        auto* made = new Engagements;
        atFinish([made] { delete made; });
        return made;
    }();
    return *instance;
}

/// As the engagement dialog does it: the row when it opens, the whole staff on the team, then the save that copies
/// the methodology and gives the team its levels.
void create(qint64 methodID)
{
    Engagements& data = engagements();
    TAuditDataMethodsNewAuditDM dialog(-1, data.client, true);
    dialog.LoadData();
    dialog.fbdsAudit.setValues(
        {{"AUDIT_NAME", "Annual audit"}, {"AUDIT_STEP_ID", methodID}, {"AUDIT_TEAM_LEADER", data.team.front()}});
    dialog.TeamMembersAddAll();
    dialog.SaveData();
    dialog.UnloadData();
}

Measurement creating()
{
    Engagements& data = engagements();
    return {seconds([&] { create(data.largeMethod); }), seconds([&] { create(data.smallMethod); })};
}

/// Opening an engagement of the user's among 200 others of the user's, against the same with hardly any other.
Measurement crowding()
{
    Engagements& data = engagements();
    RegisterEngagementModel();
    RegisterEngagementViews();
    const qint64 target = test::addBareEngagement(data.db, data.smallMethod);
    const double alone = seconds([&] { openAsTree(target); }, 5);
    for (int other = 0; other < kOtherEngagements; ++other)
        test::addBareEngagement(data.db, data.smallMethod, {{"AUDIT_NAME", "Other " + QString::number(other)}});
    return {seconds([&] { openAsTree(target); }, 5), alone};
}

Measurement copying()
{
    Engagements& data = engagements();
    return {seconds([&] { data.copy(data.large); }), seconds([&] { data.copy(data.small); })};
}

Measurement deleting()
{
    Engagements& data = engagements();
    const qint64 large = data.copy(data.large);
    const qint64 small = data.copy(data.small);
    const auto deleteAudit = [&](qint64 audit) {
        data.db.execute("execute procedure DELETE_AUDIT(:AUDIT_ID)", {{"AUDIT_ID", audit}});
    };
    return {seconds([&] { deleteAudit(large); }), seconds([&] { deleteAudit(small); })};
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Ten times the methodology may take twelve times as long: what is done once per section or item is fine.
    return {{"engagement-crowded", 1.3, crowding},
            {"engagement-create", 12, creating},
            {"engagement-copy", 12, copying},
            {"engagement-delete", 12, deleting}};
}

} // namespace quenley::bench
