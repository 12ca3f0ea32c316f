#include "financials/benford/benford.h"
#include "platform/data/data_set.h"

#include <gmock/gmock.h>

#include <cmath>

namespace quenley {
namespace {

struct Counted
{
    qint64 Digits;
    qint64 Matches;
    QString Value;

    bool operator==(const Counted&) const = default;
};

void PrintTo(const Counted& counted, std::ostream* out)
{
    *out << counted.Digits << ':' << counted.Matches << ':' << counted.Value.toStdString();
}

std::vector<Counted> Count(const std::vector<Value>& values, TBenfordTest test, FieldType type = FieldType::Decimal)
{
    DataSet data;
    data.createTable({Field{"AMOUNT", type, type == FieldType::Decimal ? 2 : 0}});
    for (const Value& value : values)
        data.append({{"AMOUNT", value}});
    std::vector<Counted> result;
    for (const TBenfordGroup& group : CountBenford(data, "AMOUNT", test))
        result.push_back({group.Digits, group.Matches, group.Value.toString()});
    return result;
}

Value Amount(const char* text)
{
    return *Decimal::parse(QString(text));
}

TEST(Benford, CountsTheTestedDigitsOfValuesLongEnough)
{
    // Only values with a digit beyond the tested ones count: for the first digit 10 and above.
    EXPECT_EQ(Count({Amount("5"), Amount("12"), Amount("19"), Amount("250"), Amount("-300")}, {1, 1}),
              (std::vector<Counted>{{1, 2, "31.00"}, {2, 1, "250.00"}}));
    // The second digit may be 0; 7 has none.
    EXPECT_EQ(Count({Amount("105"), Amount("120"), Amount("7")}, {2, 1}),
              (std::vector<Counted>{{0, 1, "105.00"}, {2, 1, "120.00"}}));
    // The first two need 100 or more; the cents are no digits of the integer part.
    EXPECT_EQ(Count({Amount("99.99"), Amount("100.00"), Amount("1234.56"), Amount("987654.32")}, {1, 2}),
              (std::vector<Counted>{{10, 1, "100.00"}, {12, 1, "1234.56"}, {98, 1, "987654.32"}}));
    // Whole numbers count as they are.
    EXPECT_EQ(Count({Value(qint64(31)), Value(qint64(3)), Value(qint64(4099))}, {1, 1}, FieldType::BigInt),
              (std::vector<Counted>{{3, 1, "31"}, {4, 1, "4099"}}));
}

TEST(Benford, AnEmptyValueIsLeftOutRatherThanEndingTheCount)
{
    EXPECT_EQ(Count({Amount("15"), Value(), Amount("17"), Value(), Amount("0")}, {1, 1}),
              (std::vector<Counted>{{1, 2, "32.00"}}));
    EXPECT_TRUE(Count({Value(), Value()}, {1, 1}).empty());
}

TEST(Benford, ExpectsTheSharesOfTheLaw)
{
    const std::vector<std::tuple<qint64, TBenfordTest, double>> cases{
        {1, {1, 1}, 30.1030}, {2, {1, 1}, 17.6091}, {9, {1, 1}, 4.5757},  {0, {2, 1}, 11.9679},
        {9, {2, 1}, 8.4997},  {10, {1, 2}, 4.1393}, {99, {1, 2}, 0.4365}, {0, {3, 1}, 10.1784}};
    for (const auto& [digits, test, expected] : cases) {
        SCOPED_TRACE(testing::Message() << digits << " at " << test.Position << " of " << test.Digits);
        EXPECT_NEAR(BenfordExpected(digits, test), expected, 0.00005);
    }
    // The shares of every group of one test add up to all of it.
    double second = 0;
    for (int digit = 0; digit <= 9; ++digit)
        second += BenfordExpected(digit, {2, 1});
    EXPECT_NEAR(second, 100.0, 1e-9);
}

TEST(Benford, CountsAtTheLastPositionsWithoutTheThresholdOverflowing)
{
    // In cents the threshold of the 17th digit would not fit 64 bits: no amount of the field reaches it.
    EXPECT_TRUE(Count({Amount("5"), Amount("12345"), Amount("-7")}, {16, 2}).empty());
    EXPECT_TRUE(Count({Amount("5"), Amount("12345")}, {17, 1}).empty());
    EXPECT_EQ(Count({Amount("1234567890123456.78"), Amount("999999999999999.99")}, {15, 1}),
              (std::vector<Counted>{{5, 1, "1234567890123456.78"}}));
    EXPECT_EQ(Count({Value(qint64(123456789012345678)), Value(qint64(12345678901234567))}, {17, 1}, FieldType::BigInt),
              (std::vector<Counted>{{7, 1, "123456789012345678"}}));
}

TEST(Benford, ExpectsTheSharesOfTheLawAtEveryPositionAtOnce)
{
    // Where the runs of digits before the group are still few enough, the shares are their sum taken one by one.
    for (const TBenfordTest test : {TBenfordTest{5, 1}, TBenfordTest{6, 1}, TBenfordTest{7, 1}, TBenfordTest{5, 2}}) {
        const qint64 lower = qint64(std::pow(10, test.Position - 2));
        const qint64 step = qint64(std::pow(10, test.Digits));
        for (const qint64 digits : {qint64(0), qint64(1), step - 1}) {
            double sum = 0;
            for (qint64 k = lower; k < 10 * lower; ++k)
                sum += std::log10(1.0 + 1.0 / double(k * step + digits));
            SCOPED_TRACE(testing::Message() << digits << " at " << test.Position << " of " << test.Digits);
            EXPECT_NEAR(BenfordExpected(digits, test), 100.0 * sum, 1e-9);
        }
    }
    // As far on as the count goes, each test's shares add up to all of it, and come near an even share.
    for (const TBenfordTest test : {TBenfordTest{12, 1}, TBenfordTest{17, 1}, TBenfordTest{9, 3}}) {
        double all = 0;
        const int groups = test.Digits == 1 ? 10 : 1000;
        for (int digits = 0; digits < groups; ++digits)
            all += BenfordExpected(digits, test);
        SCOPED_TRACE(testing::Message() << test.Position << " of " << test.Digits);
        EXPECT_NEAR(all, 100.0, 1e-9);
        EXPECT_NEAR(BenfordExpected(0, test), 100.0 / groups, 1e-4);
    }
}

TEST(Benford, RefusesAColumnThatIsNoNumber)
{
    DataSet data;
    data.createTable({Field{"NAME", FieldType::String, 20}});
    EXPECT_THROW(CountBenford(data, "NAME", {1, 1}), Error);
    EXPECT_THROW(CountBenford(data, "MISSING", {1, 1}), Error);
}

} // namespace
} // namespace quenley
