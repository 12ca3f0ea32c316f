/*
 * Runs a table of later and earlier values through StatementVariance and compares the difference,
 * and its percentage of the later value, with the expected figures.
 */
#include "risk/assessments/statement_assessment.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

TEST(StatementVariance, IsOfTheLaterValueRoundedHalfToEvenAndNoneWithoutValues)
{
    struct Case
    {
        Value later, earlier;
        std::optional<qint64> value, percent;
    };
    // -3600 less 1000 is -4600, and -4600 / -3600 is about 1.278, hence 128. A later value of zero
    // gives 0 percent instead of a division.
    const Case cases[] = {
        {200, 100, 100, 50},
        {0, 500, -500, 0},
        {Value(), 300, -300, 0},
        {400, Value(), 400, 100},
        {Value(), Value(), std::nullopt, std::nullopt},
        {-3600, 1000, -4600, 128},
        // 2.5 % and 3.5 % go to the even neighbour.
        {400, 390, 10, 2},
        {200, 193, 7, 4},
    };
    for (const Case& c : cases) {
        const TStatementVariance variance = StatementVariance(c.later, c.earlier);
        EXPECT_EQ(variance.Value, c.value)
            << c.later.toString().toStdString() << " " << c.earlier.toString().toStdString();
        EXPECT_EQ(variance.Percent, c.percent) << c.later.toString().toStdString();
    }
}

} // namespace
} // namespace quenley::test
