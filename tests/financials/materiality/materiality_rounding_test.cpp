#include "financials/materiality/materiality_dm.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using Dm = TAuditDataGlobalParametersMaterialityDM;

TEST(MaterialityFigures, ABenchmarkRoundsHalvesToEvenThePerformanceMaterialityAsItIsStored)
{
    // A benchmark's materiality: percent and value.
    const std::tuple<Value, Value, qint64> benchmarks[] = {
        {Decimal::fromUnits(15, 1), Decimal(1000001), 15000}, // 15,000.015
        {Decimal(5), Decimal(10010), 500},                    // 500.5 to the even 500
        {Decimal(5), Decimal(10030), 502},                    // 501.5 to the even 502
        {Decimal(5), Value(), 0},                             // a value that is null counts as 0
    };
    for (const auto& [percent, value, expected] : benchmarks)
        EXPECT_EQ(Dm::BenchmarkMateriality(percent, value), expected) << value.toString().toStdString();
    // The performance materiality rounds a half away from zero, as its stored column does: 500.5 and 501.5.
    EXPECT_EQ(Dm::PerformanceMateriality(1001, 50), 501);
    EXPECT_EQ(Dm::PerformanceMateriality(1003, 50), 502);
    EXPECT_EQ(Dm::PerformanceMateriality(6, 75), 5);
    EXPECT_EQ(Dm::PerformanceMateriality(Value(), 85), 0);
    EXPECT_EQ(Dm::RangeText(Decimal(1), Decimal(2)), "1 - 2 %");
    EXPECT_EQ(Dm::RangeText(Decimal::fromUnits(5, 1), Decimal::fromUnits(25, 1)), "0.5 - 2.5 %");
}

} // namespace
} // namespace quenley::test
