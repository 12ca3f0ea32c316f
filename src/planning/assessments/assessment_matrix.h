#pragma once

#include "planning/riskhours/effort.h"
#include "platform/data/data_set.h"

#include <QCoreApplication>

namespace quenley {

class Transaction;

/// The matrix of one risk assessment: a row per assessed entity of its universe, a value of 0 to 5 for every factor
/// of its risk version, each risk's score and result, the total, and what the risk-hours version gives for it, beside
/// the values accepted. A factor without a value counts as 3, as it is stored.
class TAssessmentMatrix
{
    Q_DECLARE_TR_FUNCTIONS(TAssessmentMatrix)

public:
    struct Factor
    {
        qint64 ID;
        QString Code, Name, Description;
        Decimal Weight;
        int Field = -1;
    };
    struct Risk
    {
        qint64 ID;
        QString Name;
        Decimal Weight;
        std::vector<Factor> Factors;
        int Score = -1, Result = -1;
    };
    struct Range
    {
        std::optional<Decimal> High;
        int Level, Hours, Periodicity;
    };

    static constexpr int kDefaultValue = 3;

    /// Reads the assessment whole; an assessment that does not exist gives an empty matrix.
    void Load(Transaction& read, qint64 assessmentID);
    /// Writes the rows that changed: their changed factor values, then their accepted values, with the total that
    /// the server computes. Throws on the first refusal; the caller's save scope undoes the rest.
    void Save(Transaction& write) const;

    /// The first range whose high score is at least the total, else the last; none without ranges.
    const Range* RangeOf(const Decimal& total) const;
    static QString FactorField(qint64 factorID);

    qint64 AssessmentID = 0;
    qint64 RiskHoursVersionID = 0; ///< 0 when the assessment does not exist
    TEffortUnit Unit;
    std::vector<Risk> Risks;
    std::vector<Range> Ranges;
    DataSet Rows;

private:
    void DefineRows();
    Decimal Total(const Row& row) const;
    Decimal RiskScore(const Row& row, const Risk& risk) const;
    Decimal RiskResult(const Row& row, const Risk& risk) const;
};

} // namespace quenley
