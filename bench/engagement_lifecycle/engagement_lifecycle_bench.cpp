#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"
#include "support/benchmark.h"
#include "support/sample/sample_rows.h"
#include "support/sample/sample_staff.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

constexpr int kSections = 500;
constexpr int kItemsPerSection = 10;
constexpr int kTeam = 30;

/// A methodology of `sections` sections in two levels, each with its items. Returns its ID.
qint64 buildMethodology(int sections)
{
    const auto method = TAuditStructMethods::GetMethod(TAuditStructMethods::NewMethod("B", "Benchmark"));
    SaveScope save(method->Store().Work());
    for (int top = 0; top < sections / 10; ++top) {
        TStepNode& parent = method->Add({QString::number(top), "Area " + QString::number(top)});
        for (int child = 0; child < 10; ++child) {
            TStepNode& section = child == 0 ? parent : parent.Add({QString("%1.%2").arg(top).arg(child), "Section"});
            for (int item = 0; item < kItemsPerSection; ++item) {
                std::unique_ptr<TBasicStepItem> added =
                    StepItemsFactory().CreateStructItem(section, item % 2 ? sitDocument : sitChecklist);
                added->SetShif(QString("%1.%2.%3").arg(top).arg(child).arg(item));
                added->SetName("Working paper " + QString::number(item));
                section.Items().Add(std::move(added));
            }
        }
    }
    return method->ID();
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
    qint64 large = engagementOn(buildMethodology(kSections));
    qint64 small = engagementOn(buildMethodology(kSections / 10));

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
    return {{"engagement-copy", 12, copying}, {"engagement-delete", 12, deleting}};
}

} // namespace quenley::bench
