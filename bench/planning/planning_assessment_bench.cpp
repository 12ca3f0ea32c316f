/*
 * Times TAssessmentMatrix::Save against a loop of single-row inserts into the same table. One
 * shared Assessment fills the test database on first use and hands its ID to both sides. Each side
 * clears what is stored for that ID, loads the matrix and sets up its input in prepare, so that
 * work holds just the writes and their commit. A count of stored rows then throws if either side
 * wrote too few or too many.
 */
#include "core/database/vel_dm.h"
#include "planning/assessments/assessment_matrix.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "support/benchmark.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

// These sizes are bound into kFill as parameters and reused by the checks, so changing one here
// changes both. Entity codes are padded to four digits: lpad cuts longer numbers, so entity 10000
// would get the code E1000 again. Risk codes have two digits and repeat from 100 risks on.
constexpr int kEntities = 1000;
constexpr int kRisks = 10;
constexpr int kFactorsPerRisk = 5;
constexpr int kAuditees = 300;
constexpr int kEmployees = 200;

/// A universe of 1,000 entities, a catalogue version of 10 risks with 5 factors each, a risk-hours version of five
/// ranges, a structure of 300 auditees, 200 employees, and an assessment of them.
const char* const kFill = R"(execute block (ENTITIES integer = :ENTITIES, RISKS integer = :RISKS,
    FACTORS integer = :FACTORS, AUDITEES integer = :AUDITEES, EMPLOYEES integer = :EMPLOYEES)
returns (ASSESSMENT_ID bigint)
as
declare I integer; declare J integer; declare UNIVERSE bigint; declare VERSION bigint; declare RISK bigint;
declare HOURS bigint; declare STRUCTURE bigint;
begin
    insert into NOM_AUDIT_UNIVERSE (UNIVERSE_CODE, UNIVERSE_NAME) values ('BU', 'Benchmark') returning UNIVERSE_ID
        into :UNIVERSE;
    I = 0;
    while (I < ENTITIES) do
    begin
        insert into NOM_AUDITED_ENTITIES (ENTITY_CODE, ENTITY_NAME, UNIVERSE_ID)
        values ('E' || lpad(:I, 4, '0'), 'Entity ' || :I, :UNIVERSE);
        I = I + 1;
    end
    insert into RA_RISK_VERSIONS (VERSION_CODE) values ('BR') returning VERSION_ID into :VERSION;
    I = 0;
    while (I < RISKS) do
    begin
        insert into RA_RISKS (RISK_CODE, RISK_NAME, RISK_DEFAULT_WEIGHT, VERSION_ID)
        values ('R' || lpad(:I, 2, '0'), 'Risk ' || :I, 0.1, :VERSION) returning RISK_ID into :RISK;
        J = 0;
        while (J < FACTORS) do
        begin
            insert into RA_RISK_FACTORS (RISK_ID, FACTOR_CODE, FACTOR_NAME, FACTOR_WEIGHT)
            values (:RISK, 'F' || :J, 'Factor ' || :J, 1.5);
            J = J + 1;
        end
        I = I + 1;
    end
    insert into AUDIT_RISK_WORK_VERSIONS (VERSION_CODE) values ('BH') returning VERSION_ID into :HOURS;
    I = 0;
    while (I < 5) do
    begin
        insert into AUDIT_RISK_WORK_TABLE (VERSION_ID, SCORE_LOW, SCORE_HIGH, RISK_LEVEL, RECOMMENDED_HOURS,
            AUDIT_PERIODICITY)
        values (:HOURS, :I * 10, :I * 10 + 10, :I + 1, 40 * (:I + 1), 5 - :I);
        I = I + 1;
    end
    insert into NOM_AUDITEE_STRUCTURES (STRUCTURE_CODE, STRUCTURE_NAME) values ('BS', 'Benchmark')
        returning STRUCTURE_ID into :STRUCTURE;
    I = 0;
    while (I < AUDITEES) do
    begin
        insert into NOM_AUDITEES (AUDITEE_CODE, AUDITEE_NAME, STRUCTURE_ID) values (:I, 'Auditee ' || :I, :STRUCTURE);
        I = I + 1;
    end
    I = 0;
    while (I < EMPLOYEES) do
    begin
        insert into EMPLOYEE (EMPLOYEE_FIRSTNAME, EMPLOYEE_LASTNAME) values ('Auditor', :I);
        I = I + 1;
    end
    insert into RA_ASSESSMENTS (ASSESSMENT_NAME, AUDIT_PERIOD, UNIVERSE_ID, RISK_VERSION_ID, RISKWORK_VERSION_ID,
        AUDITEE_STRUCTURE_ID)
    values ('Benchmark', 2026, :UNIVERSE, :VERSION, :HOURS, :STRUCTURE) returning ASSESSMENT_ID into :ASSESSMENT_ID;
    suspend;
end)";

const Sql kClear{"/* owner */ delete from AUDITED_ENTITY_RF_ASSESSMENTS where ASSESSMENT_ID = :ASSESSMENT_ID"};
// Totals are kept per entity in a table of their own, so deleting the factor values alone would
// leave the previous run's totals in place for the next save.
const Sql kClearResults{"/* owner */ delete from AUDITED_ENTITY_RISK_ASSESSMENTS where ASSESSMENT_ID = :ASSESSMENT_ID"};
const Sql kCount{"select count(*) from AUDITED_ENTITY_RF_ASSESSMENTS where ASSESSMENT_ID = :ASSESSMENT_ID"};
// Stores one factor value per call, with the names in the braces of the execute call matching
// these four parameters.
const Sql kBareInsert{"/* owner */ insert into AUDITED_ENTITY_RF_ASSESSMENTS (ASSESSMENT_ID, ENTITY_ID, FACTOR_ID, "
                      "ASSESSMENT_VALUE) values (:ASSESSMENT_ID, :ENTITY_ID, :FACTOR_ID, :VALUE)"};

// Member order matters here: id is initialised by a lambda that uses services, so services must
// stay declared above it.
struct Assessment
{
    test::TestServices services{test::TestServices::Server};
    // Runs once, while the struct is being constructed. The block in kFill suspends once, so it
    // returns a single row whose one column, the new ASSESSMENT_ID, is what scalar picks up.
    qint64 id = [this] {
        Transaction write(services.database().admin());
        write.start();
        const qint64 made = write
                                .scalar(SqlText::dynamic(kFill), {{"ENTITIES", kEntities},
                                                                  {"RISKS", kRisks},
                                                                  {"FACTORS", kFactorsPerRisk},
                                                                  {"AUDITEES", kAuditees},
                                                                  {"EMPLOYEES", kEmployees}})
                                .toInt64();
        // The benchmark works through other transactions on VelDM, which see none of these rows
        // until this commit.
        write.commit();
        return made;
    }();
};

// Builds the data on the first call and returns the same object afterwards, so the slow fill is
// paid once.
Assessment& assessment()
{
    return shared<Assessment>();
}

// Both deletes share a transaction, so values and totals disappear together. On the first run
// there is nothing stored, and the deletes simply match no rows.
void clear(qint64 id)
{
    Transaction write(VelDM->cnVel);
    write.execute(kClear, {{"ASSESSMENT_ID", id}});
    write.execute(kClearResults, {{"ASSESSMENT_ID", id}});
    write.commit();
}

// Expects exactly 1,000 × 10 × 5 = 50,000 rows. Only the number of rows is compared, not the
// values in them.
void expectStored(qint64 id)
{
    const int stored = VelDM->fdtVel.scalar(kCount, {{"ASSESSMENT_ID", id}}).toInt();
    if (stored != kEntities * kRisks * kFactorsPerRisk)
        throw Error(QString("%1 factor values were stored").arg(stored));
}

/// Saving the matrix with every factor of every entity changed, as its window saves it, against inserting the same
/// 50,000 values through one prepared statement in a loop.
Measurement assessmentSave()
{
    // Asking for the ID first makes sure the database is filled before anything below queries it.
    const qint64 id = assessment().id;
    // The lambdas hold matrix and values by reference. That works because compare runs them before
    // this function returns.
    TAssessmentMatrix matrix;
    std::vector<std::tuple<qint64, qint64, int>> values;
    const Side ours{.work =
                        [&matrix] {
                            // Saves whatever prepare left changed in the matrix, so it depends on
                            // prepare having run just before. The commit belongs to the measured
                            // work, as it does on the bare side.
                            Transaction write(VelDM->cnVel);
                            matrix.Save(write);
                            write.commit();
                        },
                    .prepare =
                        [&matrix, id] {
                            // Clearing has to come before Load. Otherwise the matrix would come
                            // back with the 4s and 5s of the previous run, and the updates below
                            // would set values that are already there.
                            clear(id);
                            matrix.Load(VelDM->fdtVel, id);
                            if (matrix.Rows.rowCount() != kEntities)
                                throw Error(QString("The matrix holds %1 entities").arg(matrix.Rows.rowCount()));
                            // Lives until prepare returns, so it spans all the row updates and has
                            // ended by the time work calls Save.
                            const DataSet::Batch batch(matrix.Rows);
                            for (const Row& row : matrix.Rows.rows()) {
                                // Collects the 50 factor fields of one entity, so each row gets a
                                // single update instead of 50.
                                Record changed;
                                // The value depends on the factor's ID alone: ID 7 gives 4 + 1 = 5
                                // and ID 8 gives 4 + 0 = 4. The bare side uses the same formula,
                                // so both store equal data.
                                for (const TAssessmentMatrix::Risk& risk : matrix.Risks)
                                    for (const TAssessmentMatrix::Factor& factor : risk.Factors)
                                        changed.set(TAssessmentMatrix::FactorField(factor.ID), 4 + factor.ID % 2);
                                matrix.Rows.update(row.id(), changed);
                            }
                        },
                    .after = [id] { expectStored(id); }};
    const Side bare{.work =
                        [&values, id] {
                            Transaction write(VelDM->cnVel);
                            // Makes one execute call per value, 50,000 in all, inside a single
                            // transaction.
                            for (const auto& [entity, factor, value] : values)
                                write.execute(kBareInsert, {{"ASSESSMENT_ID", id},
                                                            {"ENTITY_ID", entity},
                                                            {"FACTOR_ID", factor},
                                                            {"VALUE", value}});
                            write.commit();
                        },
                    .prepare =
                        [&matrix, &values, id] {
                            // Rows left by the other side must go first, since expectStored counts
                            // every row of the assessment.
                            clear(id);
                            // The matrix is loaded here only for its entity and factor IDs;
                            // nothing in it is changed.
                            matrix.Load(VelDM->fdtVel, id);
                            // The vector is reused between runs, so without this the second run
                            // would try to insert 100,000 values.
                            values.clear();
                            for (const Row& row : matrix.Rows.rows())
                                for (const TAssessmentMatrix::Risk& risk : matrix.Risks)
                                    for (const TAssessmentMatrix::Factor& factor : risk.Factors)
                                        values.emplace_back(row["ID"].toInt64(), factor.ID, 4 + factor.ID % 2);
                        },
                    .after = [id] { expectStored(id); }};
    return compare(ours, bare, 3);
}

} // namespace

// The other benches define this same function, so two of them cannot be linked into one program.
std::vector<Benchmark> benchmarks()
{
    // The save sends twenty values to a call and lets the server check each against the assessment's universe and
    // version, and compute each entity's total: no more than half as much again as storing the values bare.
    return {{"assessment-save", 1.5, assessmentSave}};
}

} // namespace quenley::bench
