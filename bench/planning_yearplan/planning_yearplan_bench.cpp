/*
 * Times the year plan window in two ways: opening it against running two plain queries for its
 * rows and weeks, and filling a large rectangle of cells against filling a small one. Both work on
 * a shared Firm, which starts the services, fills the database, commits and checks the row counts
 * before any window is made. The windows are rendered off screen with grab, so painting is part of
 * the time without anyone looking at them.
 */
#include "core/database/vel_dm.h"
#include "planning/yearplan/year_plan_form.h"
#include "platform/data/query.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/system/error.h"
#include "support/benchmark.h"
#include "support/engagement_data.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

// kFirm takes no parameters and repeats these numbers as literals, so a change here needs the same
// change in the block. If kEntities or kAuditees differs from it, the check in Firm throws.
constexpr int kEntities = 1000;
constexpr int kEmployees = 200;
constexpr int kAuditees = 300;

// One universe of 1,000 entities assessed for 2026 (a year plan reads no risk factors, so the assessment has none),
// with 300 auditees that they cover in turn, a strategic plan whose first year gives each entity audit hours, 200
// employees of 8 hours a day, and the year plan with every entity's 53 weeks stored.
const char* const kFirm = R"(execute block returns (PLAN_ID bigint)
as
declare I integer = 0;
declare W integer;
declare UNIVERSE_ID bigint;
declare STRUCTURE_ID bigint;
declare ASSESSMENT_ID bigint;
declare SPLAN_ID bigint;
declare ENTITY_ID bigint;
declare EMPLOYEE_ID bigint;
begin
    insert into NOM_AUDIT_UNIVERSE (UNIVERSE_CODE) values ('U') returning UNIVERSE_ID into :UNIVERSE_ID;
    insert into NOM_AUDITEE_STRUCTURES (STRUCTURE_CODE, STRUCTURE_NAME) values ('S', 'Units')
        returning STRUCTURE_ID into :STRUCTURE_ID;
    while (I < 300) do
    begin
        insert into NOM_AUDITEES (AUDITEE_NAME, STRUCTURE_ID) values ('Auditee ' || :I, :STRUCTURE_ID);
        I = I + 1;
    end
    insert into RA_ASSESSMENTS (ASSESSMENT_NAME, AUDIT_PERIOD, UNIVERSE_ID, AUDITEE_STRUCTURE_ID)
        values ('Risks', 2026, :UNIVERSE_ID, :STRUCTURE_ID) returning ASSESSMENT_ID into :ASSESSMENT_ID;
    insert into RA_STRATEGIC_PLAN (SPLAN_NAME, SPLAN_YEAR, SPLAN_PERIOD_YEARS, ASSESSMENT_ID)
        values ('Three years', 2026, 3, :ASSESSMENT_ID) returning SPLAN_ID into :SPLAN_ID;
    insert into RA_PLANS (PLAN_NAME, PLAN_YEAR, PLAN_VERSION, STRATEGIC_PLAN_ID) values ('2026', 2026, 1, :SPLAN_ID)
        returning PLAN_ID into :PLAN_ID;
    I = 0;
    while (I < 1000) do
    begin
        insert into NOM_AUDITED_ENTITIES (ENTITY_CODE, ENTITY_NAME, UNIVERSE_ID)
            values ('E' || lpad(:I, 4, '0'), 'Entity ' || :I, :UNIVERSE_ID) returning ENTITY_ID into :ENTITY_ID;
        insert into AUDITED_ENTITY_RISK_ASSESSMENTS (ASSESSMENT_ID, ENTITY_ID, ASSESSMENT_SCORE, ACCEPTED_HOURS,
            ACCEPTED_PERIODICITY, ACCEPTED_RISKLEVEL) values (:ASSESSMENT_ID, :ENTITY_ID, 3, 40, 1, 3);
        insert into AUDITED_ENTITY_AUDITEES (ENTITY_ID, AUDITEE_ID, ASSESSMENT_ID)
            select :ENTITY_ID, AUDITEE_ID, :ASSESSMENT_ID from NOM_AUDITEES
            where AUDITEE_NAME = 'Auditee ' || mod(:I, 300);
        insert into AUDITED_ENTITY_STRATEGIC_PLAN (SPLAN_ID, ENTITY_ID, YEAR_OFFSET, HOURS_FOR_AUDIT,
            HOURS_FOR_FOLLOWUP) values (:SPLAN_ID, :ENTITY_ID, 0, 40, 8);
        W = 1;
        while (W <= 53) do
        begin
            insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS, HOURS_TYPE)
                values (:PLAN_ID, :ENTITY_ID, :W, mod(:I + :W, 5), mod(:W, 2));
            W = W + 1;
        end
        I = I + 1;
    end
    I = 0;
    while (I < 200) do
    begin
        insert into EMPLOYEE (EMPLOYEE_FIRSTNAME, EMPLOYEE_LASTNAME) values ('Employee', :I)
            returning EMPLOYEE_ID into :EMPLOYEE_ID;
        insert into EMPLOYEE_POSITIONS (EMPLOYEE_ID, WORK_HOURS, APPOINTED) values (:EMPLOYEE_ID, 8, '2020-01-01');
        I = I + 1;
    end
    suspend;
end)";

// RDB$DATABASE holds exactly one row, so the four counts come back as one record. The counts cover
// whole tables, with no filter on the plan.
const Sql kCounts{"/* owner */ select (select count(*) from VIEW_PLANNING_ENTITIES) as ENTITIES, "
                  "(select count(*) from AUDITED_ENTITY_WEEK_PLAN) as WEEKS, "
                  "(select count(*) from NOM_AUDITEES) as AUDITEES, "
                  "(select count(*) from EMPLOYEE_POSITIONS) as POSITIONS from RDB$DATABASE"};
// What the window reads of its rows, with nothing around it.
const Sql kBareRows{"/* owner */ select E.ENTITY_ID, E.ENTITY_CODE, E.ENTITY_NAME, H.HOURS_FOR_AUDIT, "
                    "H.HOURS_FOR_FOLLOWUP from VIEW_PLANNING_ENTITIES E "
                    "left join AUDITED_ENTITY_STRATEGIC_PLAN H on H.ENTITY_ID = E.ENTITY_ID and H.YEAR_OFFSET = 0"};
// Returns 53 rows for each entity, 53,000 in all. Weeks with no hours are rows too: entity 0 in
// week 5 is stored with mod(0 + 5, 5) = 0 hours.
const Sql kBareWeeks{"/* owner */ select ENTITY_ID, PLAN_WEEK, PLANNED_HOURS, HOURS_TYPE "
                     "from AUDITED_ENTITY_WEEK_PLAN where PLAN_ID = :PLAN_ID"};

// Holds the running services together with the ID of the plan that every window here opens.
struct Firm
{
    // The members below are initialised before this body runs, so services already exists, though
    // not yet started, and Plan is 0 until the block returns the real ID.
    Firm()
    {
        // Has to come before the first use of database().
        services.start();
        Transaction write(services.database().admin());
        Plan = write.scalar(SqlText::dynamic(kFirm)).toInt64();
        // The counts are read in a second transaction, which sees the new rows only once they are
        // committed.
        write.commit();
        Transaction read(services.database().admin(), Transaction::ReadOnly);
        // The first three counts must match exactly, which also shows that the view yields one row
        // per entity. Positions need only reach 200, so others already in the database do no harm.
        const std::optional<Record> counts = read.row(kCounts);
        read.commit();
        if ((*counts)["ENTITIES"].toInt() != kEntities || (*counts)["WEEKS"].toInt() != kEntities * 53 ||
            (*counts)["AUDITEES"].toInt() != kAuditees || (*counts)["POSITIONS"].toInt() < kEmployees)
            throw Error("The planning firm is not what it should be");
    }

    test::TestServices services{test::TestServices::Embedded, test::TestServices::NotStarted};
    qint64 Plan = 0;
};

// The fixed size keeps the painted area, and so the cost of painting, the same for every window.
// grab renders the widget into a pixmap, which forces layout and painting at once; the pixmap
// itself is dropped.
void Painted(TAuditPlanningYearPlanForm& form)
{
    form.resize(1366, 768);
    form.grab();
}

/// The window of 1,000 rows by 53 weeks with its footers, to its first paint.
Measurement opening()
{
    // Fetched outside the lambdas, so that filling the database never counts as time spent opening
    // the window.
    Firm& data = shared<Firm>();
    const Side ours{.work = [&data] {
        // The form is a local of the measured lambda, so its construction, loading, first paint
        // and destruction are all timed.
        TInstance<TAuditPlanningYearPlanForm> form(data.Plan);
        if (form.mtPlan.rowCount() != kEntities || form.Weeks().size() != 53)
            throw Error(QString("The plan shows %1 rows").arg(form.mtPlan.rowCount()));
        Painted(form);
    }};
    // Reads the same plan with two queries in one read-only transaction. The join adds no rows,
    // because each entity has a single strategic plan row with YEAR_OFFSET 0.
    const Side bare{.work = [&data] {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        DataSet rows(read);
        rows.define({.select = kBareRows});
        rows.open();
        DataSet weeks(read);
        weeks.define({.select = kBareWeeks});
        weeks.open({{"PLAN_ID", data.Plan}});
        // The row counts are taken after this commit, so the code relies on both data sets still
        // holding their rows once the transaction has ended.
        read.commit();
        if (rows.rowCount() != kEntities || weeks.rowCount() != kEntities * 53)
            throw Error("The bare rows are short");
    }};
    return compare(ours, bare);
}

/// "Set value" over a rectangle of rows by weeks, with the footers following and the window painted again.
Side Filling(Firm& data, std::unique_ptr<TInstance<TAuditPlanningYearPlanForm>>& form, int rows, int weeks)
{
    // rows and weeks are captured by value because they are parameters and are gone when the Side
    // is returned. form refers to the caller's pointer, which must outlive the Side.
    return {.work =
                [&form, rows, weeks] {
                    form->SetSelectionValue("7");
                    // Painting again is timed with the edit, so the cost of showing the new values
                    // is included.
                    form->grab();
                    if (form->Plan()->Week(2 + weeks - 1)->AllocatedResources(phtAudit) +
                            form->Plan()->Week(2 + weeks - 1)->AllocatedResources(phtFollowUp) <
                        7 * rows)
                        throw Error("The rectangle was not filled");
                },
            .prepare =
                [&data, &form, rows, weeks] {
                    // Each run gets a new window loaded from the plan, so no run starts with the
                    // selection of an earlier one.
                    form = std::make_unique<TInstance<TAuditPlanningYearPlanForm>>(data.Plan);
                    // The first layout and paint happen here, outside the measured work, which
                    // leaves only the repaint after the edit to be timed.
                    Painted(*form);
                    if (form->ReadOnly)
                        throw Error("The plan opened read-only");
                    // The rectangle runs from the first row to row number rows, so rows must lie
                    // between 1 and 1,000. Its columns start at W2 and end at W(1 + weeks): 20
                    // weeks give W2 to W21, and 2 weeks give W2 and W3.
                    const std::vector<RowId>& ids = form->mtPlan.rowIds();
                    form->grPlan.selection().selectRectangle(
                        ids[0], &form->grPlan.column("W2"), ids[rows - 1],
                        &form->grPlan.column(QStringLiteral("W%1").arg(1 + weeks)));
                },
            .after = [&form] { form.reset(); }};
}

Measurement editing()
{
    // Each side has its own pointer, declared before compare is called so that it lives as long as
    // the lambdas that use it. The large rectangle is 100 × 20 = 2,000 cells and the small one 10
    // × 2 = 20, both in windows of the full 1,000 rows.
    Firm& data = shared<Firm>();
    std::unique_ptr<TInstance<TAuditPlanningYearPlanForm>> large;
    std::unique_ptr<TInstance<TAuditPlanningYearPlanForm>> small;
    return compare(Filling(data, large, 100, 20), Filling(data, small, 10, 2));
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The number is the highest ratio allowed between the first side and the second. Opening may
    // take twice as long as the bare queries, and editing a hundred times as many cells may take
    // twelve times as long, so work repeated in full for every cell would break the limit.
    return {{"yearplan-open", 2, opening}, {"yearplan-edit", 12, editing}};
}

} // namespace quenley::bench
