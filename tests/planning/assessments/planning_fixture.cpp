/*
 * Fills a test database with one small planning setup: a universe whose group holds two plants,
 * two risks with three factors between them, hours by score range, a structure with two auditees,
 * and an assessment that ties these together. Parents go in before children, because the key each
 * insert returns is bound into later rows. Most keys stay in members, so tests can address rows
 * without looking them up.
 */
#include "planning_fixture.h"

namespace quenley::test {

PlanningUniverse::PlanningUniverse(TestDatabase& database) : db(database)
{
    universe = insert("insert into NOM_AUDIT_UNIVERSE (UNIVERSE_CODE, UNIVERSE_NAME) values ('U', 'Group') "
                      "returning UNIVERSE_ID");
    // Goes in before the plants, which need its key as PARENT_ID. The coverage grid is expected to
    // list only N and S, not this group.
    group = insert("insert into NOM_AUDITED_ENTITIES (ENTITY_CODE, ENTITY_NAME, IS_GROUP, UNIVERSE_ID) "
                   "values ('G', 'Operations', 1, :U) returning ENTITY_ID",
                   {{"U", universe}});
    // Each tuple carries the address of a member, so the loop stores the new key straight into
    // north or south.
    for (auto [key, code, name] : {std::tuple{&north, "N", "North plant"}, {&south, "S", "South plant"}})
        *key = insert("insert into NOM_AUDITED_ENTITIES (ENTITY_CODE, ENTITY_NAME, UNIVERSE_ID, PARENT_ID) "
                      "values (:C, :N, :U, :G) returning ENTITY_ID",
                      {{"C", code}, {"N", name}, {"U", universe}, {"G", group}});
    version = insert("insert into RA_RISK_VERSIONS (VERSION_CODE, VERSION_NAME) values ('RF', 'Factors') "
                     "returning VERSION_ID");
    riskA = insert("insert into RA_RISKS (RISK_CODE, RISK_NAME, RISK_DEFAULT_WEIGHT, VERSION_ID) "
                   "values ('A', 'Fraud', 0.25, :V) returning RISK_ID",
                   {{"V", version}});
    riskB = insert("insert into RA_RISKS (RISK_CODE, RISK_NAME, RISK_DEFAULT_WEIGHT, VERSION_ID) "
                   "values ('B', 'Systems', 0.1, :V) returning RISK_ID",
                   {{"V", version}});
    const QString factor = "insert into RA_RISK_FACTORS (RISK_ID, FACTOR_CODE, FACTOR_NAME, FACTOR_DESCRIPTION, "
                           "FACTOR_WEIGHT) values (:R, :C, :N, 'How it was', :W) returning FACTOR_ID";
    a1 = insert(factor, {{"R", riskA}, {"C", "A1"}, {"N", "History"}, {"W", Decimal::fromDouble(1.5)}});
    a2 = insert(factor, {{"R", riskA}, {"C", "A2"}, {"N", "Controls"}, {"W", 2}});
    b1 = insert(factor, {{"R", riskB}, {"C", "B1"}, {"N", "Change"}, {"W", 1}});
    hours = insert("insert into AUDIT_RISK_WORK_VERSIONS (VERSION_CODE, VERSION_NAME) values ('P', 'Hours') "
                   "returning VERSION_ID");
    const QString range =
        "insert into AUDIT_RISK_WORK_TABLE (VERSION_ID, SCORE_LOW, SCORE_HIGH, RISK_LEVEL, "
        "RECOMMENDED_HOURS, AUDIT_PERIODICITY) values (:V, :L, :H, :R, :W, :P) returning ESTIMATION_ID";
    // The two ranges meet at 3.5: 0 to 3.5 gives level 2 and 40 hours, 3.5 to 4 gives level 4 and
    // 80. Their keys are not kept.
    insert(range, {{"V", hours}, {"L", 0}, {"H", Decimal::fromDouble(3.5)}, {"R", 2}, {"W", 40}, {"P", 3}});
    insert(range, {{"V", hours}, {"L", Decimal::fromDouble(3.5)}, {"H", 4}, {"R", 4}, {"W", 80}, {"P", 1}});
    structure = insert("insert into NOM_AUDITEE_STRUCTURES (STRUCTURE_CODE, STRUCTURE_NAME) values ('ORG', 'Units') "
                       "returning STRUCTURE_ID");
    for (auto [key, code, name] : {std::tuple{&sales, "1", "Sales"}, {&stores, "2", "Stores"}})
        *key = insert("insert into NOM_AUDITEES (AUDITEE_CODE, AUDITEE_NAME, STRUCTURE_ID) values (:C, :N, :S) "
                      "returning AUDITEE_ID",
                      {{"C", code}, {"N", name}, {"S", structure}});
    // Comes last because it binds four earlier keys. No coverage pair is inserted, so tests start
    // with every tick clear.
    assessment = insert("insert into RA_ASSESSMENTS (ASSESSMENT_CODE, ASSESSMENT_NAME, AUDIT_PERIOD, UNIVERSE_ID, "
                        "RISK_VERSION_ID, RISKWORK_VERSION_ID, AUDITEE_STRUCTURE_ID) "
                        "values ('A26', 'Assessment 2026', 2026, :U, :V, :H, :S) returning ASSESSMENT_ID",
                        {{"U", universe}, {"V", version}, {"H", hours}, {"S", structure}});
}

// The statement must end in a returning clause for one key, since the scalar result is the id
// handed back.
qint64 PlanningUniverse::insert(const QString& sql, const Params& params)
{
    return db.scalar(sql, params).toInt64();
}

} // namespace quenley::test
