#pragma once

#include "platform/data/decimal.h"

#include <vector>

namespace quenley {

class DataSet;

/// Which digits of a value's integer part are tested: `Digits` of them from `Position` (the first is 1).
struct TBenfordTest
{
    int Position = 1;
    int Digits = 1;

    /// The smallest value that has a digit after the tested ones: 10 to the power (position + digits - 1).
    qint64 Threshold() const;
};

/// One digit group that occurred among the values.
struct TBenfordGroup
{
    qint64 Digits = 0;
    qint64 Matches = 0;
    Decimal Value;
};

/// The digit groups of a numeric field over every row of the data set, in the order of their digits. A value counts
/// when it is at least the threshold, so negative values, zero and values with too few digits are left out; an empty
/// value is no number and is left out too.
std::vector<TBenfordGroup> CountBenford(const DataSet& data, const QString& field, const TBenfordTest& test);

/// The share in percent that Benford's law expects for the group: for the first digits 100 × log10(1 + 1 / d), at a
/// later position the sum of that over every possible run of digits before it.
double BenfordExpected(qint64 digits, const TBenfordTest& test);

} // namespace quenley
