/*
 * Fills one connected planning example: a universe with its auditees, a weighted risk catalogue, a
 * table of recommended effort, an assessment of five entities, a strategic plan over three years
 * and the annual plan of the first. Each stage stores IDs from earlier ones, which fixes the order
 * of the blocks. The list of entities carries the figures through: it is inserted and assessed
 * once, then read again for both plans. The strategic plan counts years as offsets from its first,
 * while the annual plan stores its work by week.
 */
#include "app/sample/sample_planning.h"

#include "platform/data/decimal.h"

namespace quenley {
namespace {

// One audited entity with what the later stages store for it. The level, hours and periodicity are
// written out here, not read back from the effort table, and match one of its rows: billing's 5,
// 80 and 3 are those of the band from 6 to 10. A change to that table has to be made here too.
struct Entity
{
    const char* code;
    const char* name;
    std::array<int, 4> values; ///< of the factors: cash handled, past findings, regulation, change
    int level;
    int hours;
    int periodicity;
    std::array<int, 3> auditHours;    ///< in 2026, 2027 and 2028
    std::array<int, 3> followUpHours; ///< the same
    std::vector<const char*> auditees;
    qint64 id = 0;
};

/// The factor values of an entity as the assessment window stores them, then its accepted results, which the
/// server scores from those values.
void assess(SampleDatabase& db, qint64 assessment, const Entity& entity, const std::array<qint64, 4>& factors)
{
    Params values{{"ASSESSMENT_ID", assessment}, {"ENTITY_ID", entity.id}};
    // The procedure takes twenty pairs of factor and value, of which the sample uses four. Pair 4
    // gets factors[3] and values[3]; pairs 5 to 20 are bound as null, because their placeholders
    // are still in the statement.
    for (int index = 1; index <= 20; ++index) {
        const bool given = index <= 4;
        values.set(QString("FACTOR_%1").arg(index), given ? Value(factors[index - 1]) : Value());
        values.set(QString("VALUE_%1").arg(index), given ? Value(entity.values[index - 1]) : Value());
    }
    // Builds ":FACTOR_1, :VALUE_1, :FACTOR_2, :VALUE_2" and so on up to 20. The procedure takes
    // them by position, so the pairs have to stay in this order, under the names set above.
    QStringList arguments;
    for (int index = 1; index <= 20; ++index)
        arguments << QString(":FACTOR_%1, :VALUE_%1").arg(index);
    db.execute("execute procedure PLANNING_MATRIX_SET_FACTORS(:ASSESSMENT_ID, :ENTITY_ID, " + arguments.join(", ") +
                   ")",
               values);
    db.execute("execute procedure PLANNING_MATRIX_UPDATE_ENTITY(:ASSESSMENT_ID, :ENTITY_ID, :HOURS, :PERIODICITY, "
               ":LEVEL)",
               {{"ASSESSMENT_ID", assessment},
                {"ENTITY_ID", entity.id},
                {"HOURS", entity.hours},
                {"PERIODICITY", entity.periodicity},
                {"LEVEL", entity.level}});
}

} // namespace

void addSamplePlanning(SampleDatabase& db, const SampleYears& years)
{
    // A code that names the year by its last two digits, as "PR-26".
    const auto coded = [&](const char* prefix) {
        // Padded to two digits with a zero: a year such as 2105 would give "05", not "5".
        return QString("%1-%2").arg(prefix).arg(years.year(2026) % 100, 2, 10, QChar('0'));
    };
    // The audit universe and the structure whose auditees the audits cover.
    const Value universe = insertRow(
        db, "NOM_AUDIT_UNIVERSE",
        {{"UNIVERSE_CODE", "HF"}, {"UNIVERSE_NAME", "Harlow & Finch"}, {"UNIVERSE_DATE", years.date(2026, 1, 1)}},
        "UNIVERSE_ID");
    const Value practice = insertRow(
        db, "NOM_AUDITED_ENTITIES",
        {{"ENTITY_CODE", "P"}, {"ENTITY_NAME", "Practice"}, {"IS_GROUP", 1}, {"UNIVERSE_ID", universe}}, "ENTITY_ID");
    const Value structure =
        insertRow(db, "NOM_AUDITEE_STRUCTURES",
                  {{"STRUCTURE_CODE", "HF"}, {"STRUCTURE_NAME", "Offices and departments"}}, "STRUCTURE_ID");
    // Keyed by name, since that is how the entities list their auditees. The lookup by `at` throws
    // for a name that isn't here, so a renamed auditee has to be renamed there as well.
    std::map<QString, Value> auditees;
    for (const auto& [code, name] : {std::pair{"LDS", "Head office"}, std::pair{"SOF", "Sofia branch"},
                                     std::pair{"ASR", "Assurance"}, std::pair{"TAX", "Tax"}})
        auditees[name] =
            insertRow(db, "NOM_AUDITEES", {{"AUDITEE_CODE", code}, {"AUDITEE_NAME", name}, {"STRUCTURE_ID", structure}},
                      "AUDITEE_ID");

    // The firm's own processes, which its internal audits look at.
    const Value processes = insertRow(db, "NOM_AUDITEE_PROCESSES",
                                      {{"PROCESSES_CODE", "HF"},
                                       {"PROCESSES_NAME", "Processes of the practice"},
                                       {"PROCESSES_DATE", years.date(2026, 1, 1)}},
                                      "PROCESSES_ID");
    for (const auto& [code, name] : {std::pair{"P1", "Client acceptance and continuance"},
                                     {"P2", "Engagement performance and review"},
                                     {"P3", "Billing and collection"},
                                     {"P4", "Recruitment and training"}})
        insertRow(db, "NOM_AUDITEE_PROCESS_ITEMS",
                  {{"PROCESS_CODE", code}, {"PROCESS_NAME", name}, {"PROCESSES_ID", processes}}, "PROCESS_ID");
    // What the staff book with their events.
    for (const auto& [code, name] : {std::pair{"MR1", "Meeting room, Leeds"}, {"PRJ", "Projector"}})
        insertRow(db, "PM_RESOURCES",
                  {{"RESOURCE_CODE", code}, {"RESOURCE_NAME", name}, {"RESOURCE_INTRODUCED", years.date(2024, 1, 1)}},
                  "RESOURCE_ID");

    // The risk catalogue version: what could go wrong, and the factors that tell how likely it is.
    const Value risks =
        insertRow(db, "VIEW_RA_RISK_VERSIONS",
                  {{"VERSION_CODE", coded("PR")}, {"VERSION_NAME", years.text("Practice risks 2026")}}, "VERSION_ID");
    // Filled in the order the factors are inserted, which has to be that of Entity::values.
    // `assess` pairs the two by position, so a swap would store a value under another factor. The
    // catalogue must hold exactly four factors, one for each place.
    std::array<qint64, 4> factors{};
    int next = 0;
    // The risks' weights add up to 1, as 0.4 + 0.3 + 0.3. They are written as text so that Decimal
    // is built from the digits and not from a binary fraction.
    for (const auto& [code, name, weight, riskFactors] :
         {std::tuple{"F", "Fraud", "0.4",
                     std::vector<std::pair<const char*, const char*>>{{"Cash handled", "1"}, {"Past findings", "1.5"}}},
          std::tuple{"C", "Compliance", "0.3", std::vector<std::pair<const char*, const char*>>{{"Regulation", "2"}}},
          std::tuple{"S", "Systems", "0.3", std::vector<std::pair<const char*, const char*>>{{"Change", "1"}}}}) {
        const Value risk = insertRow(
            db, "VIEW_RA_RISKS",
            {{"RISK_CODE", code}, {"RISK_NAME", name}, {"RISK_DEFAULT_WEIGHT", Decimal(weight)}, {"VERSION_ID", risks}},
            "RISK_ID");
        for (const auto& [factor, factorWeight] : riskFactors) {
            // `next` runs on across the risks, so the codes come out as F1, F2, C3 and S4: the
            // number is the factor's place in the array plus one.
            factors[next] = insertRow(db, "VIEW_RA_RISK_FACTORS",
                                      {{"RISK_ID", risk},
                                       {"FACTOR_CODE", QString("%1%2").arg(code).arg(next + 1)},
                                       {"FACTOR_NAME", factor},
                                       {"FACTOR_WEIGHT", Decimal(factorWeight)}},
                                      "FACTOR_ID")
                                .toInt64();
            ++next;
        }
    }

    // Scores of up to 3 are low, up to 6 medium, and above that high.
    const Value riskHours =
        insertRow(db, "VIEW_AUDIT_RISK_WORK_VERSIONS",
                  {{"VERSION_CODE", coded("RH")}, {"VERSION_NAME", years.text("Audit effort 2026")}}, "VERSION_ID");
    // Each band starts where the one before it ends, so scores from 0 to 10 are covered without a
    // gap.
    for (const auto& [low, high, level, hours, periodicity] :
         {std::tuple{0, 3, 1, 24, 1}, std::tuple{3, 6, 3, 40, 2}, std::tuple{6, 10, 5, 80, 3}})
        insertRow(db, "VIEW_AUDIT_RISK_WORK_TABLE",
                  {{"VERSION_ID", riskHours},
                   {"SCORE_LOW", low},
                   {"SCORE_HIGH", high},
                   {"RISK_LEVEL", level},
                   {"RECOMMENDED_HOURS", hours},
                   {"AUDIT_PERIODICITY", periodicity}},
                  "ESTIMATION_ID");

    // Joins the universe, the risk version, the effort version and the auditee structure, so all
    // four have to be stored first.
    const Value assessment = insertRow(db, "RA_ASSESSMENTS",
                                       {{"ASSESSMENT_CODE", coded("RA")},
                                        {"ASSESSMENT_NAME", years.text("Risk assessment 2026")},
                                        {"AUDIT_PERIOD", years.year(2026)},
                                        {"UNIVERSE_ID", universe},
                                        {"RISK_VERSION_ID", risks},
                                        {"RISKWORK_VERSION_ID", riskHours},
                                        {"AUDITEE_STRUCTURE_ID", structure}},
                                       "ASSESSMENT_ID");
    // The order matters: the annual plan refers to entities by index, 0 for billing, 1 for
    // engagement acceptance and 4 for quality control, so new ones belong at the end. Follow-up
    // hours fall in the year after an audit: engagement acceptance is audited for 40 hours in 2026
    // and followed up for 8 in 2027.
    std::vector<Entity> entities{
        {"BIL", "Billing and fees", {5, 4, 3, 2}, 5, 80, 3, {80, 80, 80}, {0, 16, 16}, {"Head office", "Sofia branch"}},
        {"ENG", "Engagement acceptance", {2, 2, 4, 1}, 3, 40, 2, {40, 0, 40}, {0, 8, 0}, {"Assurance"}},
        {"IT", "Information systems", {1, 2, 2, 5}, 3, 40, 2, {0, 40, 0}, {0, 0, 8}, {"Head office"}},
        {"HR", "Staff and training", {1, 1, 2, 1}, 1, 24, 1, {0, 24, 0}, {0, 0, 0}, {"Head office", "Sofia branch"}},
        {"QC", "Quality control", {2, 3, 5, 2}, 5, 80, 3, {80, 0, 80}, {0, 16, 0}, {"Assurance", "Tax"}}};
    // Taken by reference because the new ID has to stay in the vector for the plans below; a copy
    // would lose it.
    for (Entity& entity : entities) {
        entity.id = insertRow(db, "NOM_AUDITED_ENTITIES",
                              {{"ENTITY_CODE", entity.code},
                               {"ENTITY_NAME", entity.name},
                               {"UNIVERSE_ID", universe},
                               {"PARENT_ID", practice}},
                              "ENTITY_ID")
                        .toInt64();
        assess(db, assessment.toInt64(), entity, factors);
        for (const char* auditee : entity.auditees)
            db.execute("execute procedure UPDATE_AUDITED_ENTITY_AUDITEES(:ENTITY_ID, :AUDITEE_ID, :ASSESSMENT_ID, 1)",
                       {{"ENTITY_ID", entity.id}, {"AUDITEE_ID", auditees.at(auditee)}, {"ASSESSMENT_ID", assessment}});
    }

    // Three years of audits on the assessment, with last year's follow-up of billing carried over and the staff's
    // training planned beside them.
    const Value training = insertRow(db, "VIEW_TIMESHEET_ACTIVITIES",
                                     {{"ACTIVITY_CODE", "TRN"},
                                      {"ACTIVITY_NAME", "Internal training"},
                                      {"ACTIVITY_USE_IN_PLAN", 1},
                                      {"ACTIVITY_PRICE_FORMATION", 0}},
                                     "ACTIVITY_ID");
    const Value strategic = insertRow(db, "VIEW_RA_STRATEGIC_PLANS",
                                      {{"SPLAN_CODE", coded("SP")},
                                       {"SPLAN_NAME", years.text("Internal audit 2026-2028")},
                                       {"SPLAN_YEAR", years.year(2026)},
                                       {"SPLAN_PERIOD_YEARS", 3},
                                       {"ASSESSMENT_ID", assessment}},
                                      "SPLAN_ID");
    // Stores one entity's hours for one year. The matching columns make it replace the row of the
    // same plan, entity and offset, or add one if there is none. Offset 0 is the plan's first
    // year, so 2 is 2028.
    const QString storeYear = "update or insert into AUDITED_ENTITY_STRATEGIC_PLAN (SPLAN_ID, ENTITY_ID, YEAR_OFFSET, "
                              "HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP) values (:SPLAN_ID, :ENTITY_ID, :YEAR_OFFSET, "
                              ":AUDIT, :FOLLOWUP) matching (SPLAN_ID, ENTITY_ID, YEAR_OFFSET)";
    // The offset is also the index into the hour arrays, so the plan's period of three years, this
    // loop and the size of those arrays go together. A year without work still gets a row, with
    // zeros.
    for (const Entity& entity : entities)
        for (int year = 0; year < 3; ++year)
            db.execute(storeYear, {{"SPLAN_ID", strategic},
                                   {"ENTITY_ID", entity.id},
                                   {"YEAR_OFFSET", year},
                                   {"AUDIT", entity.auditHours[year]},
                                   {"FOLLOWUP", entity.followUpHours[year]}});
    const qint64 billing = entities[0].id;
    // Offset -1 is 2025, the year before the plan starts, which the loop above doesn't reach. The
    // annual plan puts the same 12 hours in week 6.
    db.execute(storeYear,
               {{"SPLAN_ID", strategic}, {"ENTITY_ID", billing}, {"YEAR_OFFSET", -1}, {"AUDIT", 0}, {"FOLLOWUP", 12}});
    for (int year = 0; year < 3; ++year)
        db.execute("update or insert into RA_STRATEGIC_PLAN_ACTIVITIES (SPLAN_ID, ACTIVITY_ID, YEAR_OFFSET, "
                   "PLANNED_HOURS) values (:SPLAN_ID, :ACTIVITY_ID, :YEAR_OFFSET, 120) "
                   "matching (SPLAN_ID, ACTIVITY_ID, YEAR_OFFSET)",
                   {{"SPLAN_ID", strategic}, {"ACTIVITY_ID", training}, {"YEAR_OFFSET", year}});

    // The annual plan of 2026, as its window saves it: the weeks given, and every entity's totals with the assessment
    // it was planned on. Billing's follow-up of last year comes first, in February.
    const Value plan = insertRow(db, "VIEW_RA_YEAR_PLANS",
                                 {{"PLAN_CODE", coded("AP")},
                                  {"PLAN_NAME", years.text("Annual plan 2026")},
                                  {"PLAN_YEAR", years.year(2026)},
                                  {"PLAN_VERSION", 1},
                                  {"STRATEGIC_PLAN_ID", strategic},
                                  {"PLAN_APPROVED", 0},
                                  {"PLAN_USE_DAYS", 0},
                                  {"PLAN_WORKHOURS_PER_DAY", 8}},
                                 "PLAN_ID");
    constexpr int kAudit = 0, kPreviousFollowUp = 3;
    // Each entry is the entity's index, the week, the hours and their type. The audit hours add up
    // to the strategic plan's for offset 0: billing 40 + 40 = 80, engagement acceptance 40,
    // quality control 80, and none for the other two.
    const std::tuple<int, int, int, int> weeks[] = {{0, 6, 12, kPreviousFollowUp}, {0, 10, 40, kAudit},
                                                    {0, 11, 40, kAudit},           {1, 16, 40, kAudit},
                                                    {4, 40, 40, kAudit},           {4, 41, 40, kAudit}};
    std::map<qint64, int> audited;
    for (const auto& [entity, week, hours, type] : weeks) {
        // The type isn't among the matching columns, so an entity has one row a week: a second
        // type of hours in the same week would replace the first, not stand beside it.
        db.execute("update or insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, PLANNED_HOURS, "
                   "HOURS_TYPE) values (:PLAN_ID, :ENTITY_ID, :PLAN_WEEK, :HOURS, :TYPE) "
                   "matching (PLAN_ID, ENTITY_ID, PLAN_WEEK)",
                   {{"PLAN_ID", plan},
                    {"ENTITY_ID", entities[entity].id},
                    {"PLAN_WEEK", week},
                    {"HOURS", hours},
                    {"TYPE", type}});
        // Last year's follow-up stays out of the total, so billing comes to 80 hours, not 92.
        if (type == kAudit)
            audited[entities[entity].id] += hours;
    }
    // Runs over all the entities, not just those with weeks: `audited` gives 0 for an ID it
    // doesn't hold yet, so information systems and staff and training get their rows too.
    for (const Entity& entity : entities) {
        db.execute(
            "update or insert into AUDITED_ENTITY_PLAN (PLAN_ID, ENTITY_ID, HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP) "
            "values (:PLAN_ID, :ENTITY_ID, :AUDIT, 0) matching (PLAN_ID, ENTITY_ID)",
            {{"PLAN_ID", plan}, {"ENTITY_ID", entity.id}, {"AUDIT", audited[entity.id]}});
        db.execute("update or insert into AUDITED_ENTITY_PLAN_ITEMS (PLAN_ID, ENTITY_ID, ASSESSMENT_ID) "
                   "values (:PLAN_ID, :ENTITY_ID, :ASSESSMENT_ID) matching (PLAN_ID, ENTITY_ID)",
                   {{"PLAN_ID", plan}, {"ENTITY_ID", entity.id}, {"ASSESSMENT_ID", assessment}});
    }
    // Training takes 40 hours in each of these weeks, 80 of the 120 that the strategic plan sets
    // for the year.
    for (const int week : {2, 27})
        db.execute("update or insert into RA_PLAN_WEEK_ACTIVITIES (PLAN_ID, ACTIVITY_ID, PLAN_WEEK, PLANNED_HOURS) "
                   "values (:PLAN_ID, :ACTIVITY_ID, :PLAN_WEEK, 40) matching (PLAN_ID, ACTIVITY_ID, PLAN_WEEK)",
                   {{"PLAN_ID", plan}, {"ACTIVITY_ID", training}, {"PLAN_WEEK", week}});
}

} // namespace quenley
