/*
 * Chooses which rows of a ledger belong to an audit sample, either by random draw or by stepping
 * sampling points over cumulative amounts. A kind first works out its choice in memory as one flag
 * per position of the given row order, then hands the flags to Mark, which writes IN_SAMPLE.
 * Monetary amounts are computed as whole ten-thousandths, so the running totals carry no rounding
 * drift. The parameters come from the dialogs behind EditProperties, and RegisterSampleKinds makes
 * the kinds known to TSamples.
 */
#include "financials/sampling/sample_kinds.h"

#include "core/database/vel_dm.h"
#include "financials/sampling/sample_dialogs.h"
#include "platform/data/data_set.h"
#include "platform/data/decimal_property.h"
#include "platform/widgets/busy.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>

namespace quenley {
namespace {

const Sql kImplementationMateriality{
    "select IMPLEMENTATION_MATERIALITY from VIEW_AUDIT_MATERIALITY where AUDIT_ID = :AUDIT_ID"};

// Shares one translation context with the class TCustomSample; a text that has no translation
// there comes back unchanged.
QString tr(const char* text)
{
    return QCoreApplication::translate("TCustomSample", text);
}

/// A seed that differs from run to run.
QRandomGenerator ClockSeeded()
{
    return QRandomGenerator(quint32(QDateTime::currentMSecsSinceEpoch()) ^
                            quint32(QRandomGenerator::system()->generate()));
}

/// Sets IN_SAMPLE of each row of `order` as `selected` says, touching only the rows that differ, in one batch so that
/// the window redraws once.
void Mark(DataSet& rows, const std::vector<RowId>& order, const std::vector<bool>& selected)
{
    const int field = rows.fieldIndex("IN_SAMPLE");
    if (field < 0)
        throw DataError("The data have no field IN_SAMPLE.");
    // Flags and rows are matched by position, so both vectors must have the same length. Rows
    // outside the order keep their mark, while a row in it that is no longer selected loses its
    // mark.
    const DataSet::Batch batch(rows);
    for (size_t position = 0; position < order.size(); ++position) {
        const RowId id = order[position];
        if (rows.value(id, field).toBool() != selected[position])
            rows.update(id, {{"IN_SAMPLE", bool(selected[position])}});
    }
}

/// A value at four decimals as whole units of 1/10000.
qint64 Units4(const Decimal& value)
{
    // Rounding comes first so that the product is whole and the conversion cuts nothing off:
    // 12.34565 becomes 12.3456 and then 123456.
    return (value.rounded(4, Rounding::HalfEven) * Decimal(10000)).toInt64();
}

} // namespace

QString TRandomSample::SampleName() const
{
    return tr("Random sample");
}

void TRandomSample::describe(reflect::Properties& p)
{
    TCustomSample::describe(p);
    p.add("Population", Population);
    p.add("PercentOfPopulation", PercentOfPopulation);
}

qint64 TRandomSample::SampleSize(qint64 count) const
{
    // Ten percent of 25 rows gives 250, so 2 with rest 50, and the even 2 stays; of 35 rows it
    // gives 3 with rest 50, and the odd 3 goes up to 4.
    qint64 size = Population;
    if (PercentOfPopulation) {
        const qint64 product = count * Population;
        size = product / 100;
        const qint64 rest = product % 100;
        if (rest > 50 || (rest == 50 && size % 2 == 1))
            ++size;
    }
    // ApplySample uses the result as an offset into its draws, so it must lie between 0 and the
    // row count.
    return std::clamp<qint64>(size, 0, count);
}

void TRandomSample::ApplySample(DataSet& rows, const std::vector<RowId>& order)
{
    const WaitCursor busy;
    if (!rows.hasField("IN_SAMPLE"))
        throw DataError("The data have no field IN_SAMPLE.");
    const qint64 count = qint64(order.size());
    if (count == 0)
        return;
    QRandomGenerator random = ClockSeeded();
    std::vector<std::pair<quint32, qint64>> draws;
    draws.reserve(order.size());
    for (qint64 position = 0; position < count; ++position)
        draws.emplace_back(random.bounded(2147483647u), position);
    const qint64 size = SampleSize(count);
    // Brings the rows with the smallest random numbers to the front without a full sort; equal
    // numbers are decided by position. If the size equals the count, nothing is reordered and all
    // rows are selected.
    std::nth_element(draws.begin(), draws.begin() + size, draws.end());
    std::vector<bool> selected(order.size());
    for (qint64 i = 0; i < size; ++i)
        selected[draws[i].second] = true;
    Mark(rows, order, selected);
}

bool TRandomSample::EditProperties(DataSet& source)
{
    return EditRandomSample(*this, source);
}

QString TMonetarySample::SampleName() const
{
    return tr("Monetary sample");
}

void TMonetarySample::describe(reflect::Properties& p)
{
    TCustomSample::describe(p);
    p.add("StartValue", StartValue);
    // Goes through the setter, so a value assigned by way of the properties is clamped too.
    p.add("Confidence", this, &TMonetarySample::Confidence, &TMonetarySample::SetConfidence);
    p.add("Precision", Precision);
    p.add("UseImplementationMateriality", UseImplementationMateriality);
}

void TMonetarySample::SetConfidence(int value)
{
    FConfidence = std::clamp(value, 50, 99);
}

qint64 TMonetarySample::ImplementationMateriality()
{
    // The optional tells "not read yet" from a stored 0 or null, so those are not queried again by
    // this object.
    if (!FImplementationMateriality) {
        const Value stored = VelDM->fdtVel.scalar(kImplementationMateriality, {{"AUDIT_ID", AuditID()}});
        FImplementationMateriality = stored.isNull() ? 0 : stored.toInt64() * 1000;
    }
    return *FImplementationMateriality;
}

Decimal TMonetarySample::EffectivePrecision()
{
    // The typed Precision is left untouched while the materiality replaces it.
    return UseImplementationMateriality ? Decimal(ImplementationMateriality()) : Precision;
}

Decimal TMonetarySample::ReliabilityFactor(int confidence)
{
    // Tenths, from 99 % down to 50 %.
    static constexpr int kFactors[50] = {46, 37, 35, 32, 30, 29, 27, 26, 24, 23, 22, 22, 21, 20, 19, 18, 18,
                                         17, 17, 16, 16, 15, 15, 14, 14, 14, 13, 13, 13, 12, 12, 12, 12, 11,
                                         11, 11, 10, 10, 9,  9,  9,  9,  9,  8,  8,  8,  8,  7,  7,  7};
    // The index counts down from 99: 95 percent takes entry 4, which is 30 tenths or 3.0, and 50
    // percent takes the last entry, 0.7.
    return Decimal::fromUnits(kFactors[99 - std::clamp(confidence, 50, 99)], 1);
}

Decimal TMonetarySample::IntervalOf(const Decimal& precision, int confidence)
{
    // Exactly: the precision in ten-thousandths times ten over the factor in tenths, rounded half to even.
    const __int128 numerator = __int128(Units4(precision)) * 10;
    // The factor's tenths cancel the times ten above: precision 1000 at 95 percent is 100000000 /
    // 30 = 3333333, an interval of 333.3333.
    const qint64 factor = (ReliabilityFactor(confidence) * Decimal(10)).toInt64();
    __int128 quotient = numerator / factor;
    const __int128 rest = numerator % factor;
    const __int128 twice = (rest < 0 ? -rest : rest) * 2;
    // Division truncates toward zero, so rounding up means moving away from zero, in the direction
    // of the numerator's sign.
    if (twice > factor || (twice == factor && quotient % 2 != 0))
        quotient += numerator < 0 ? -1 : 1;
    return Decimal::fromUnits(qint64(quotient), 4);
}

Decimal TMonetarySample::Interval()
{
    return IntervalOf(EffectivePrecision(), FConfidence);
}

void TMonetarySample::ApplySample(DataSet& rows, const std::vector<RowId>& order)
{
    if (FieldName.isEmpty())
        throw Error(tr("Select a data field for the sample!"));
    const int field = rows.fieldIndex(FieldName);
    if (field < 0)
        throw DataError(QString("The data have no field %1.").arg(FieldName));
    if (!rows.hasField("IN_SAMPLE"))
        throw DataError("The data have no field IN_SAMPLE.");
    const WaitCursor busy;

    // Amounts in ten-thousandths, read from the cells as stored where the field allows it.
    const Field& value = rows.field(field);
    const bool raw = !value.isCalculated() && (value.type() == FieldType::Decimal ||
                                               value.type() == FieldType::Integer || value.type() == FieldType::BigInt);
    const int scale = value.type() == FieldType::Decimal ? value.scale() : 0;
    // Scales a raw cell to ten-thousandths: a field with two decimals needs a factor of 100, an
    // integer field 10000.
    qint64 toUnits4 = 1;
    for (int i = scale; i < 4; ++i)
        toUnits4 *= 10;
    const qint64 interval = Units4(Interval());
    qint64 point = Units4(StartValue);
    qint64 total = 0;
    std::vector<bool> selected(order.size());
    for (size_t position = 0; position < order.size(); ++position) {
        const RowId id = order[position];
        qint64 amount = 0;
        if (raw && scale <= 4)
            amount = rows.rawInteger(id, field) * toUnits4;
        else if (!rows.isNull(id, field))
            amount = Units4(rows.value(id, field).toDecimal());
        // The comparison is strict, so a row that ends exactly on the point is not chosen.
        // Negative amounts lower the running total.
        const bool chosen = total + amount > point;
        // With an interval of 0 the point stays put, and the division below must be skipped.
        if (chosen && interval > 0) {
            // A row that holds several points is chosen once; the point moves past its end.
            const qint64 end = total + amount;
            // Rounds the division up. In whole units, with point 50, interval 100 and amounts 30,
            // 40 and 250, the second row ends at 70 and moves the point to 150; the third ends at
            // 320, takes two steps and moves it to 350.
            const qint64 steps = (end - point + interval - 1) / interval;
            point += steps * interval;
        }
        selected[position] = chosen;
        total += amount;
    }
    // Marks are written only after the whole walk, so an error on the way leaves the earlier
    // sample as it was.
    Mark(rows, order, selected);
}

bool TMonetarySample::EditProperties(DataSet& source)
{
    return EditMonetarySample(*this, source);
}

QString TManualSample::SampleName() const
{
    return tr("Manual selection");
}

bool TManualSample::EditProperties(DataSet& source)
{
    return EditManualSample(*this, source);
}

void RegisterSampleKinds()
{
    TSamples& samples = TSamples::Instance();
    // The caption is a function, so it is translated when asked for and not at registration.
    samples.RegisterSample({TRandomSample::Name(), [] { return tr("Random sample"); },
                            [](qint64 audit) { return std::make_unique<TRandomSample>(audit); }});
    samples.RegisterSample({TMonetarySample::Name(), [] { return tr("Monetary sample"); },
                            [](qint64 audit) { return std::make_unique<TMonetarySample>(audit); }});
    samples.RegisterSample({TManualSample::Name(), [] { return tr("Manual selection"); },
                            [](qint64 audit) { return std::make_unique<TManualSample>(audit); }});
}

} // namespace quenley
