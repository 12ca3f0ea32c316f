#pragma once

#include "financials/sampling/custom_sample.h"
#include "platform/data/decimal.h"

namespace quenley {

/// A number or a percentage of the rows, drawn at random.
class TRandomSample : public TCustomSample
{
public:
    using TCustomSample::TCustomSample;

    static QString Name() { return "TRandomSample"; }
    QString ClassName() const override { return Name(); }
    QString SampleName() const override;
    void ApplySample(DataSet& rows, const std::vector<RowId>& order) override;
    bool EditProperties(DataSet& source) override;
    void describe(reflect::Properties& p) override;

    /// How many rows the sample takes of `count`: Population of them, or Population percent rounded half to even.
    qint64 SampleSize(qint64 count) const;

    int Population = 10;
    bool PercentOfPopulation = true;
};

/// Monetary-unit sampling: the rows that hold a sampling point, the points an interval apart over the cumulative
/// amounts of the value field, from the start value on.
class TMonetarySample : public TCustomSample
{
public:
    using TCustomSample::TCustomSample;

    static QString Name() { return "TMonetarySample"; }
    QString ClassName() const override { return Name(); }
    QString SampleName() const override;
    void ApplySample(DataSet& rows, const std::vector<RowId>& order) override;
    bool EditProperties(DataSet& source) override;
    void describe(reflect::Properties& p) override;

    /// 99 above 99 and 50 below 50.
    void SetConfidence(int value);
    int Confidence() const { return FConfidence; }
    /// The engagement's performance materiality in currency units, read once: its stored thousands times 1000; 0
    /// while none is stored.
    qint64 ImplementationMateriality();
    Decimal EffectivePrecision();
    /// The precision over the reliability factor of the confidence, to four decimals, halves to even.
    Decimal Interval();

    /// The reliability factor of a confidence level from 50 to 99 per cent.
    static Decimal ReliabilityFactor(int confidence);
    static Decimal IntervalOf(const Decimal& precision, int confidence);

    Decimal StartValue;
    Decimal Precision;
    bool UseImplementationMateriality = false;

private:
    int FConfidence = 95;
    std::optional<qint64> FImplementationMateriality;
};

/// The rows that the user ticks himself.
class TManualSample : public TCustomSample
{
public:
    using TCustomSample::TCustomSample;

    static QString Name() { return "TManualSample"; }
    QString ClassName() const override { return Name(); }
    QString SampleName() const override;
    void ApplySample(DataSet&, const std::vector<RowId>&) override {}
    bool EditProperties(DataSet& source) override;
    bool IsManual() const override { return true; }
};

/// Registers the three kinds.
void RegisterSampleKinds();

} // namespace quenley
