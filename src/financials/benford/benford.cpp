#include "financials/benford/benford.h"

#include "platform/data/data_set.h"
#include "platform/system/error.h"

#include <QCoreApplication>

#include <cmath>
#include <map>

namespace quenley {
namespace {

qint64 PowerOfTen(int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

/// Up to this many times nine runs of digits before a group are summed one by one.
constexpr qint64 kSummedRuns = 100;

int DigitCount(quint64 value)
{
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

} // namespace

qint64 TBenfordTest::Threshold() const
{
    return PowerOfTen(Position + Digits - 1);
}

std::vector<TBenfordGroup> CountBenford(const DataSet& data, const QString& field, const TBenfordTest& test)
{
    if (test.Position < 1 || test.Digits < 1 || test.Position + test.Digits > 18)
        throw Error(QCoreApplication::translate("TAuditReportBenford", "Position and digits must be from 1 on and "
                                                                       "together below 19."));
    const int index = data.fieldIndex(field);
    if (index < 0 || !isNumeric(data.field(index).type()))
        throw Error(QCoreApplication::translate("TAuditReportBenford", "The selected column is not numeric."));
    const Field& described = data.field(index);
    const bool raw = !described.isCalculated() && described.type() != FieldType::Double;
    const qint64 unit = described.type() == FieldType::Decimal ? PowerOfTen(described.scale()) : 1;
    const qint64 threshold = test.Threshold();
    const qint64 groupSize = PowerOfTen(test.Digits);

    std::map<qint64, TBenfordGroup> groups;
    for (const RowId id : data.rowIds()) {
        if (data.isNull(id, index))
            continue;
        // The integer part of the value, from the cell as stored where the field allows it: a million rows are
        // counted without making a value of each.
        qint64 whole = 0;
        if (raw) {
            // Compared by the integer part: the threshold in the field's units would not fit 64 bits at the later
            // positions.
            whole = data.rawInteger(id, index) / unit;
            if (whole < threshold)
                continue;
        } else {
            const double value = data.value(id, index).toDouble();
            if (!(value >= double(threshold)) || value >= 9.2e18)
                continue;
            whole = qint64(value);
        }
        const int length = DigitCount(quint64(whole));
        const qint64 group = (whole / PowerOfTen(length - test.Position - test.Digits + 1)) % groupSize;
        TBenfordGroup& counted = groups[group];
        counted.Digits = group;
        ++counted.Matches;
        counted.Value += raw ? Decimal::fromUnits(data.rawInteger(id, index), unit == 1 ? 0 : described.scale())
                             : data.value(id, index).toDecimal();
    }
    std::vector<TBenfordGroup> result;
    result.reserve(groups.size());
    for (auto& [digits, group] : groups)
        result.push_back(std::move(group));
    return result;
}

double BenfordExpected(qint64 digits, const TBenfordTest& test)
{
    if (test.Position == 1)
        return 100.0 * std::log10(1.0 + 1.0 / double(digits));
    // Each run of digits before the group, k from `lower` to 10 × `lower` - 1, adds ln(1 + 1 / u), u = k × step +
    // digits.
    const qint64 lower = PowerOfTen(test.Position - 2);
    const double step = double(PowerOfTen(test.Digits));
    const auto at = [&](double k) { return k * step + double(digits); };
    if (lower <= kSummedRuns) {
        double sum = 0;
        for (qint64 k = lower; k <= 10 * lower - 1; ++k)
            sum += std::log1p(1.0 / at(double(k)));
        return 100.0 * sum / std::log(10.0);
    }
    // Further on there are thousands of runs and more, up to 9 × 10^15, which one by one would not end: their sum is
    // the integral of the term with the Euler-Maclaurin corrections, whose next one is below 10^-14 of it there. The
    // integral is that of (u + 1) ln(u + 1) - u ln u, written so that no two large numbers are taken from each other.
    const double first = at(double(lower));
    const double last = at(double(10 * lower - 1));
    const double integral =
        (std::log1p((last - first) / (first + 1.0)) + last * std::log1p(1.0 / last) - first * std::log1p(1.0 / first)) /
        step;
    const auto slope = [&](double u) { return -step / (u * (u + 1.0)); };
    const double sum =
        integral + (std::log1p(1.0 / first) + std::log1p(1.0 / last)) / 2.0 + (slope(last) - slope(first)) / 12.0;
    return 100.0 * sum / std::log(10.0);
}

} // namespace quenley
