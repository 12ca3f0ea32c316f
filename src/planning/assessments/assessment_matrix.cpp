/*
 * Turns one stored risk assessment into an editable table that scores itself, and writes the edits
 * back. Load fetches the ranges and the risks with their factors, DefineRows makes the columns
 * from them, and Load then fills a row per entity. During editing the calculated fields lead from
 * factor values to risk score, weighted result, total and the range that gives the recommendation.
 * Save sends the changes through two stored procedures. Risks and Rows must be rebuilt together,
 * because the columns point into Risks and the factors hold field indexes of Rows.
 */
#include "planning/assessments/assessment_matrix.h"

#include "platform/data/query.h"
#include "platform/data/transaction.h"

#include <QHash>

namespace quenley {
namespace {

const Sql kAssessment{"select ASSESSMENT_ID, UNIVERSE_ID, RISK_VERSION_ID, RISKWORK_VERSION_ID from RA_ASSESSMENTS "
                      "where ASSESSMENT_ID = :ASSESSMENT_ID"};
const Sql kUnit{"select VERSION_USE_DAYS, VERSION_HOUR_PER_DAY from VIEW_AUDIT_RISK_WORK_VERSIONS "
                "where VERSION_ID = :VERSION_ID"};
// RangeOf takes the first match, so the ranges must come in ascending order, with an open-ended
// one last.
const Sql kRanges{"select SCORE_HIGH, RISK_LEVEL, RECOMMENDED_HOURS, AUDIT_PERIODICITY from VIEW_AUDIT_RISK_WORK_TABLE "
                  "where VERSION_ID = :VERSION_ID order by SCORE_LOW nulls first, SCORE_HIGH nulls last"};
// The order keeps the factors of a risk adjacent, which Load relies on for grouping; RISK_ID
// separates two risks of equal code and name. The inner join leaves out a risk without factors, so
// it gets no columns.
const Sql kFactors{"select R.RISK_ID, R.RISK_NAME, R.RISK_DEFAULT_WEIGHT, F.FACTOR_ID, F.FACTOR_CODE, F.FACTOR_NAME, "
                   "F.FACTOR_DESCRIPTION, F.FACTOR_WEIGHT from VIEW_RA_RISKS R "
                   "join VIEW_RA_RISK_FACTORS F on F.RISK_ID = R.RISK_ID where R.VERSION_ID = :VERSION_ID "
                   "order by R.RISK_CODE, R.RISK_NAME, R.RISK_ID, F.FACTOR_CODE, F.FACTOR_NAME, F.FACTOR_ID"};
const Sql kEntities{"select ENTITY_ID, ENTITY_CODE, ENTITY_NAME from VIEW_PLANNING_ENTITIES "
                    "where UNIVERSE_ID = :UNIVERSE_ID order by ENTITY_CODE, ENTITY_NAME"};
const Sql kValues{"select ENTITY_ID, FACTOR_ID, ASSESSMENT_VALUE from AUDITED_ENTITY_RF_ASSESSMENTS "
                  "where ASSESSMENT_ID = :ASSESSMENT_ID"};
const Sql kResults{"select ENTITY_ID, ACCEPTED_HOURS, ACCEPTED_PERIODICITY, ACCEPTED_RISKLEVEL "
                   "from AUDITED_ENTITY_RISK_ASSESSMENTS where ASSESSMENT_ID = :ASSESSMENT_ID"};
// Save builds these parameter names from a slot number, so the pairs here must run from 1 to
// kFactorsPerCall without a gap.
const Sql kSetFactors{
    "execute procedure PLANNING_MATRIX_SET_FACTORS(:ASSESSMENT_ID, :ENTITY_ID, "
    ":FACTOR_1, :VALUE_1, :FACTOR_2, :VALUE_2, :FACTOR_3, :VALUE_3, :FACTOR_4, :VALUE_4, :FACTOR_5, :VALUE_5, "
    ":FACTOR_6, :VALUE_6, :FACTOR_7, :VALUE_7, :FACTOR_8, :VALUE_8, :FACTOR_9, :VALUE_9, :FACTOR_10, :VALUE_10, "
    ":FACTOR_11, :VALUE_11, :FACTOR_12, :VALUE_12, :FACTOR_13, :VALUE_13, :FACTOR_14, :VALUE_14, "
    ":FACTOR_15, :VALUE_15, :FACTOR_16, :VALUE_16, :FACTOR_17, :VALUE_17, :FACTOR_18, :VALUE_18, "
    ":FACTOR_19, :VALUE_19, :FACTOR_20, :VALUE_20)"};
// The accepted values that the window changed; the others stay as a colleague may have stored them meanwhile.
const Sql kUpdateEntity{"execute procedure PLANNING_MATRIX_UPDATE_ENTITY(:ASSESSMENT_ID, :ENTITY_ID, :ACCEPTED_HOURS, "
                        ":ACCEPTED_PERIODICITY, :ACCEPTED_RISKLEVEL, :CHANGED_COLUMNS)"};

/// The values that one call of PLANNING_MATRIX_SET_FACTORS stores at most.
constexpr int kFactorsPerCall = 20;

// Both the scores and Save read a factor through this function, so a null counts as 3 on the
// screen and is stored as 3.
Decimal ValueOf(const Value& value)
{
    return Decimal(value.isNull() ? TAssessmentMatrix::kDefaultValue : value.toInt());
}

} // namespace

// The name is built from the ID, not the code, so factors with the same code in different risks
// keep separate fields: factor 42 has the field RFactor42.
QString TAssessmentMatrix::FactorField(qint64 factorID)
{
    return "RFactor" + QString::number(factorID);
}

// The order matters: the unit, ranges and risks are read first because DefineRows builds captions
// and columns from them, and the rows can only be filled once those columns exist.
void TAssessmentMatrix::Load(Transaction& read, qint64 assessmentID)
{
    AssessmentID = assessmentID;
    RiskHoursVersionID = 0;
    Risks.clear();
    Ranges.clear();
    const std::optional<Record> assessment = read.row(kAssessment, {{"ASSESSMENT_ID", assessmentID}});
    if (assessment) {
        const Value version = (*assessment)["RISKWORK_VERSION_ID"];
        RiskHoursVersionID = version.toInt64();
        if (const std::optional<Record> unit = read.row(kUnit, {{"VERSION_ID", version}}))
            Unit = {(*unit)["VERSION_USE_DAYS"].toBool(), (*unit)["VERSION_HOUR_PER_DAY"].toInt()};
        for (const Query& range : read.query(kRanges, {{"VERSION_ID", version}}))
            Ranges.push_back(
                {range["SCORE_HIGH"].isNull() ? std::nullopt : std::optional(range["SCORE_HIGH"].toDecimal()),
                 range["RISK_LEVEL"].toInt(), range["RECOMMENDED_HOURS"].toInt(), range["AUDIT_PERIODICITY"].toInt()});
        for (const Query& factor : read.query(kFactors, {{"VERSION_ID", (*assessment)["RISK_VERSION_ID"]}})) {
            const qint64 risk = factor["RISK_ID"].toInt64();
            // A new risk starts whenever the ID differs from that of the previous record: records
            // of risks 7, 7, 9 give two risks, with two factors and one.
            if (Risks.empty() || Risks.back().ID != risk)
                Risks.push_back({risk, factor["RISK_NAME"].toString(), factor["RISK_DEFAULT_WEIGHT"].toDecimal(), {}});
            Risks.back().Factors.push_back({factor["FACTOR_ID"].toInt64(), factor["FACTOR_CODE"].toString(),
                                            factor["FACTOR_NAME"].toString(), factor["FACTOR_DESCRIPTION"].toString(),
                                            factor["FACTOR_WEIGHT"].toDecimal()});
        }
    }
    // This also runs for an assessment that does not exist, so that Rows then has its fixed
    // columns and no column of an earlier assessment.
    DefineRows();
    if (!assessment)
        return;

    // Each stored value finds its factor's field; one of a factor of another version has none and stays out.
    QHash<qint64, QHash<qint64, int>> values;
    for (const Query& value : read.query(kValues, {{"ASSESSMENT_ID", assessmentID}}))
        values[value["ENTITY_ID"].toInt64()].insert(value["FACTOR_ID"].toInt64(), value["ASSESSMENT_VALUE"].toInt());
    // An entity not yet accepted is stored with a level of 0, which is none of the levels: it shows none.
    const auto level = [](const Value& stored) { return stored.isNull() || stored.toInt() == 0 ? Value() : stored; };
    QHash<qint64, Record> results;
    for (const Query& result : read.query(kResults, {{"ASSESSMENT_ID", assessmentID}}))
        results.insert(result["ENTITY_ID"].toInt64(), {{"Hours", result["ACCEPTED_HOURS"].toInt()},
                                                       {"Periodicity", result["ACCEPTED_PERIODICITY"].toInt()},
                                                       {"RiskLevel", level(result["ACCEPTED_RISKLEVEL"])}});

    const DataSet::Batch batch(Rows);
    for (const Query& entity : read.query(kEntities, {{"UNIVERSE_ID", (*assessment)["UNIVERSE_ID"]}})) {
        const qint64 id = entity["ENTITY_ID"].toInt64();
        Record row{{"ID", id}, {"Code", entity["ENTITY_CODE"]}, {"Name", entity["ENTITY_NAME"]}};
        const QHash<qint64, int> stored = values.value(id);
        // The loop goes over the factors of the risk version, not over the stored values, so every
        // factor field gets a value. With factors 1 and 2 and only a 5 stored for factor 1, the
        // row holds 5 and 3.
        for (const Risk& risk : Risks)
            for (const Factor& factor : risk.Factors)
                row.set(FactorField(factor.ID), stored.value(factor.ID, kDefaultValue));
        // An entity without a stored result looks like one stored but not yet accepted: efforts
        // and periodicity of 0 and no level.
        row.merge(results.value(id, {{"Hours", 0}, {"Periodicity", 0}, {"RiskLevel", Value()}}));
        Rows.load(row);
    }
    Rows.first();
}

// Builds the columns in a fixed sequence: the entity, then for each risk its factors, score and
// result, then the total with its recommendation, and last the accepted values. It needs Risks and
// Unit already loaded.
void TAssessmentMatrix::DefineRows()
{
    std::vector<Field> fields{Field{"ID", FieldType::BigInt}.hidden(),
                              Field{"Code", tr("Audited Entities|Code"), FieldType::String, 20}.readOnly(),
                              Field{"Name", tr("Audited Entities|Name"), FieldType::String, 150}.readOnly()};
    for (const Risk& risk : Risks) {
        for (const Factor& factor : risk.Factors)
            fields.push_back(
                Field{FactorField(factor.ID), risk.Name + "|" + factor.Code, FieldType::Integer}
                    .range(0, 5, tr("A factor's value is a whole number from 0 to 5."))
                    .initially(kDefaultValue)
                    // A cleared value is the default, which the scores count and the save stores.
                    .onSetText([](const QString& text) -> Value {
                        // Blanks around the number are dropped, so " 4 " gives 4, while "2.5" is
                        // refused here. A whole number such as 7 passes this step and is left to
                        // the field's range.
                        const QString typed = text.trimmed();
                        if (typed.isEmpty())
                            return kDefaultValue;
                        bool whole = false;
                        const int number = typed.toInt(&whole);
                        if (!whole)
                            throw ValidationError(
                                tr("\"%1\" is not a factor value: enter a whole number from 0 to 5.").arg(typed), {});
                        return number;
                    }));
        // The calculated fields keep this pointer, so Risks must not grow, shrink or be reassigned
        // while the table is in use. A copy would not do: the factors get their field indexes only
        // after createTable, and a copy made here would keep -1.
        const Risk* const r = &risk;
        fields.push_back(
            Field{"RiskScore" + QString::number(risk.ID), risk.Name + "|" + tr("Score"), FieldType::Decimal, 2}
                .format("0.00")
                .calculated([this, r](const Row& row) { return Value(RiskScore(row, *r)); }));
        fields.push_back(
            Field{"RiskResult" + QString::number(risk.ID), risk.Name + "|" + tr("Result"), FieldType::Decimal, 2}
                .format("0.00")
                .calculated([this, r](const Row& row) { return Value(RiskResult(row, *r)); }));
    }
    // Makes the calculation for one member of Range. It finds the range from the full total, not
    // from the two decimals shown: a total of 2.004 appears as 2.00 but lies above a high score of
    // 2. Without ranges the result is 0.
    const auto calculated = [this](int Range::*member) {
        return [this, member](const Row& row) -> Value {
            const Range* range = RangeOf(Total(row));
            return range ? range->*member : 0;
        };
    };
    const QString days = Unit.Days ? tr("Recommended days") : tr("Recommended hours");
    fields.push_back(Field{"TotalResult", tr("Total result"), FieldType::Decimal, 2}.format("0.00").calculated(
        [this](const Row& row) { return Value(Total(row)); }));
    fields.push_back(Field{"CalculatedRiskLevel", tr("Calculated Risk Level"), FieldType::Integer}
                         .choices(PlanningRiskLevels())
                         .calculated(calculated(&Range::Level)));
    Field recommended = Field{"RecommendedHours", days, FieldType::Integer}.calculated(calculated(&Range::Hours));
    Unit.Apply(recommended);
    fields.push_back(recommended);
    fields.push_back(
        Field{"MinPeriodicity", tr("Min Periodicity"), FieldType::Integer}.calculated(calculated(&Range::Periodicity)));
    Field hours{"Hours", Unit.Days ? tr("Accepted values|Days") : tr("Accepted values|Hours"), FieldType::Integer};
    hours.range(0, {}, tr("An effort is not below 0."));
    Unit.Apply(hours);
    fields.push_back(hours);
    fields.push_back(Field{"RiskLevel", tr("Accepted values|Risk Level"), FieldType::Integer}
                         .choices(PlanningRiskLevels())
                         .range(0, 5, tr("A risk level is one of 1 to 5.")));
    fields.push_back(Field{"Periodicity", tr("Accepted values|Periodicity"), FieldType::Integer}.range(
        0, {}, tr("A periodicity is not below 0.")));
    Rows.createTable(std::move(fields));
    Rows.setCached(true);
    // The indexes exist only once the table is created. They must be set before the first row is
    // scored, since RiskScore reads the factors by index.
    for (Risk& risk : Risks) {
        for (Factor& factor : risk.Factors)
            factor.Field = Rows.fieldIndex(FactorField(factor.ID));
        risk.Score = Rows.fieldIndex("RiskScore" + QString::number(risk.ID));
        risk.Result = Rows.fieldIndex("RiskResult" + QString::number(risk.ID));
    }
}

// Sums value times weight over the factors: values 4 and 2 with weights 0.75 and 0.25 give 3.5.
Decimal TAssessmentMatrix::RiskScore(const Row& row, const Risk& risk) const
{
    Decimal score;
    for (const Factor& factor : risk.Factors)
        score += ValueOf(row[factor.Field]) * factor.Weight;
    return score;
}

// Each result is rounded before Total adds it up, so the total is a sum of rounded parts. A score
// of 3.5 with a risk weight of 0.33333 is 1.166655 and counts as 1.1667.
Decimal TAssessmentMatrix::RiskResult(const Row& row, const Risk& risk) const
{
    return (RiskScore(row, risk) * risk.Weight).rounded(4);
}

Decimal TAssessmentMatrix::Total(const Row& row) const
{
    Decimal total;
    for (const Risk& risk : Risks)
        total += RiskResult(row, risk);
    return total;
}

// A high score belongs to its own range: with highs of 2, 3.5 and none, a total of 2 takes the
// first, 2.1 the second and 4 the last. The loop passes over a range without a high score, so such
// a range is reached only as the last one. A total above every high score also takes the last.
const TAssessmentMatrix::Range* TAssessmentMatrix::RangeOf(const Decimal& total) const
{
    for (const Range& range : Ranges)
        if (range.High && *range.High >= total)
            return &range;
    return Ranges.empty() ? nullptr : &Ranges.back();
}

// Rows keeps its changes and old values here, so a save repeated after a refusal sends the same
// differences again.
void TAssessmentMatrix::Save(Transaction& write) const
{
    for (const Row& row : Rows.allRows()) {
        if (Rows.changeOf(row.id()) == ChangeKind::None)
            continue;
        const Record entity{{"ASSESSMENT_ID", AssessmentID}, {"ENTITY_ID", row["ID"]}};
        Record factors = entity;
        int count = 0;
        // Sends the collected slots and starts an empty set. Unused slots are set explicitly to
        // empty, because the statement names all of them: with 5 values, slots 6 to 20 are empty.
        const auto flush = [&] {
            for (int slot = count + 1; slot <= kFactorsPerCall; ++slot)
                factors.set(QString("FACTOR_%1").arg(slot), {}).set(QString("VALUE_%1").arg(slot), {});
            write.execute(kSetFactors, factors);
            factors = entity;
            count = 0;
        };
        for (const Risk& risk : Risks) {
            for (const Factor& factor : risk.Factors) {
                const Value value = row[factor.Field];
                // An untouched factor is not sent, so a value that someone else stored for it
                // meanwhile is not overwritten.
                if (value == Rows.oldValue(row.id(), factor.Field))
                    continue;
                ++count;
                factors.set(QString("FACTOR_%1").arg(count), factor.ID)
                    .set(QString("VALUE_%1").arg(count), ValueOf(value).toInt64());
                // A full set goes out at once and the next value starts again at slot 1: 45
                // changed factors make calls of 20, 20 and 5.
                if (count == kFactorsPerCall)
                    flush();
            }
        }
        // Sends the remainder. After exactly 20 or 40 changes nothing is left, and no call without
        // factors is made.
        if (count > 0)
            flush();
        // Every name stands between two commas, as in ",ACCEPTED_HOURS,ACCEPTED_RISKLEVEL,". With
        // no accepted value changed the list is a single comma.
        QString changed = ",";
        for (const auto& [field, column] : {std::pair{"Hours", "ACCEPTED_HOURS"},
                                            {"Periodicity", "ACCEPTED_PERIODICITY"},
                                            {"RiskLevel", "ACCEPTED_RISKLEVEL"}})
            if (Rows.changeOf(row.id()) == ChangeKind::Insert || !(row[field] == Rows.oldValue(row.id(), field)))
                changed += QString(column) + ",";
        // This runs for every changed row, even if only factors changed, and after its factor
        // calls. A null goes as 0, which Load shows again as no level.
        write.execute(kUpdateEntity,
                      Record(entity)
                          .set("ACCEPTED_HOURS", row["Hours"].isNull() ? 0 : row["Hours"].toInt())
                          .set("ACCEPTED_PERIODICITY", row["Periodicity"].isNull() ? 0 : row["Periodicity"].toInt())
                          .set("ACCEPTED_RISKLEVEL", row["RiskLevel"].isNull() ? 0 : row["RiskLevel"].toInt())
                          .set("CHANGED_COLUMNS", changed));
    }
}

} // namespace quenley
