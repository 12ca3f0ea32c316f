#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

/// An audit universe of one entity with its structure, and a year plan that gives the entity a week of hours.
class PlanningRightsOnServer : public RightsSweepOnServer
{
protected:
    PlanningRightsOnServer()
    {
        universe = db.scalar("insert into NOM_AUDIT_UNIVERSE (UNIVERSE_CODE, UNIVERSE_NAME) values ('U', 'Group') "
                             "returning UNIVERSE_ID");
        entity = db.scalar("insert into NOM_AUDITED_ENTITIES (ENTITY_CODE, ENTITY_NAME, UNIVERSE_ID) "
                           "values ('E1', 'Shipping', :U) returning ENTITY_ID",
                           {{"U", universe}});
        structure =
            db.scalar("insert into NOM_AUDITEE_STRUCTURES (STRUCTURE_CODE, STRUCTURE_NAME) values ('S', 'Units') "
                      "returning STRUCTURE_ID");
        plan = db.scalar("insert into RA_PLANS (PLAN_CODE, PLAN_NAME, PLAN_YEAR, PLAN_VERSION) "
                         "values ('Y26', 'Year plan', 2026, 1) returning PLAN_ID");
        db.execute("insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS) "
                   "values (:P, :E, 3, 8)",
                   {{"P", plan}, {"E", entity}});
    }

    /// The universes, the structures and the plan's week hours as stored.
    QStringList stored()
    {
        return db.rows("select 'U', UNIVERSE_NAME from NOM_AUDIT_UNIVERSE union all select 'E', ENTITY_NAME "
                       "from NOM_AUDITED_ENTITIES union all select 'S', STRUCTURE_NAME from NOM_AUDITEE_STRUCTURES "
                       "union all select 'P', PLAN_NAME from RA_PLANS union all select 'W', PLANNED_HOURS "
                       "from AUDITED_ENTITY_WEEK_PLAN order by 1, 2");
    }

    Value universe, entity, structure, plan;
};

// The audit universe and its lists change only with "Nomenclatures" at write level, a year plan only with "Planning"
// at write level: OKAFOR reads the lists but plans nothing, HARLOW plans but only reads the lists.
TEST_F(PlanningRightsOnServer, TheUniverseChangesOnlyForItsWritersAndAYearPlanOnlyForThePlanners)
{
    const Params p{{"U", universe}, {"E", entity}, {"S", structure}, {"P", plan}};
    const char* const universeWrites[] = {
        "insert into NOM_AUDIT_UNIVERSE (UNIVERSE_CODE) values ('X')",
        "update NOM_AUDITED_ENTITIES set ENTITY_NAME = 'Renamed' where ENTITY_ID = :E",
        "delete from NOM_AUDIT_UNIVERSE where UNIVERSE_ID = :U",
        "select NEW_ID from COPY_AUDIT_UNIVERSE(:U)",
        "select NEW_ID from NOM_AUDITEE_STRUCTURES_COPY(:S, 'Copied')",
    };
    const char* const planWrites[] = {
        "update RA_PLANS set PLAN_NAME = 'Renamed' where PLAN_ID = :P",
        "update AUDITED_ENTITY_WEEK_PLAN set PLANNED_HOURS = 80 where PLAN_ID = :P",
        "insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS) values (:P, :E, 4, 8)",
        "delete from RA_PLANS where PLAN_ID = :P",
    };
    const QStringList before = stored();
    for (const char* login : {"OKAFOR", "HARLOW"}) {
        SCOPED_TRACE(login);
        for (const char* sql : universeWrites) {
            SCOPED_TRACE(sql);
            EXPECT_NE(runAs(login, sql, p), "no error");
        }
        EXPECT_EQ(scalarAs(login, "select count(*) from NOM_AUDITED_ENTITIES where UNIVERSE_ID = :U", p), "1");
    }
    for (const char* sql : planWrites) {
        SCOPED_TRACE(sql);
        EXPECT_NE(runAs("OKAFOR", sql, p), "no error");
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(runAs("HARLOW", planWrites[1], p), "no error");
    EXPECT_EQ(db.scalar("select PLANNED_HOURS from AUDITED_ENTITY_WEEK_PLAN where PLAN_ID = :P", p).toInt(), 80);
}

} // namespace
} // namespace quenley::test
