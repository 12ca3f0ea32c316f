/*
 * Checks a decimal number type against results worked out beforehand: rounding, arithmetic, limits
 * and the reading of typed text. Where the number of decimals matters, results are compared as
 * text, since equality ignores trailing zeros. The tests share no state.
 */
#include "platform/data/decimal.h"
#include "platform/data/errors.h"
#include "support/database/test_database.h"

namespace quenley {
namespace {

TEST(Decimal, RoundsByEachRule)
{
    using enum Rounding;
    // Ties tell the rules apart: HalfEven takes 2.5 to 2 but 3.5 to 4, while 2.501 is no tie and
    // goes to 3. Negative decimals round left of the point: 1250 at -2 is 12.5 hundreds, so 1200.
    // A result of zero loses its minus sign.
    const std::tuple<const char*, int, Rounding, const char*> cases[] = {
        {"2.5", 0, HalfEven, "2"},       {"3.5", 0, HalfEven, "4"},     {"-2.5", 0, HalfEven, "-2"},
        {"2.501", 0, HalfEven, "3"},     {"2.5", 0, HalfAway, "3"},     {"-1.005", 2, HalfAway, "-1.01"},
        {"-0.004", 2, HalfAway, "0.00"}, {"1.5", 3, HalfAway, "1.500"}, {"1250", -2, HalfEven, "1200"},
        {"-1.9", 0, TowardZero, "-1"},   {"-1.1", 0, Floor, "-2"},      {"1.1", 0, Ceiling, "2"}};
    for (const auto& [number, decimals, rule, expected] : cases)
        EXPECT_EQ(Decimal(number).rounded(decimals, rule).toString(), expected) << number;
}

TEST(Decimal, CalculatesExactly)
{
    EXPECT_EQ(Decimal("0.1") + Decimal("0.2"), Decimal("0.30"));
    EXPECT_EQ((Decimal("1234567890123456.78") - Decimal("0.79")).toString(), "1234567890123455.99");
    EXPECT_EQ((Decimal("1234567890123456.78") * Decimal("1.95583")).toString(), "2414604916540160.4740274");
    EXPECT_EQ((Decimal(-1) / 8).toString(), "-0.125");
    EXPECT_EQ((Decimal(2) / 3).toString(), "0.66666666666666666667");
    EXPECT_EQ((Decimal(5) / Decimal("0.05")).toString(), "100");
    EXPECT_EQ((Decimal(1) / 3 * Decimal("9999999999999999.99")).rounded(2).toString(), "3333333333333333.33");
    EXPECT_LT(Decimal("0.000000000000000000000000000001"), Decimal("1e30"));
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2), Decimal("0.3"));
    // Equal numbers must hash alike, or a QHash would miss a key written with another count of
    // zeros.
    EXPECT_EQ(qHash(Decimal("1.50")), qHash(Decimal("1.5")));
}

TEST(Decimal, RefusesWhatItCannotHold)
{
    EXPECT_THROW(Decimal(1) / 0, DataError);
    EXPECT_THROW(Decimal("1e30") * Decimal("1e30"), DataError);
    EXPECT_THROW(Decimal("1e19").toInt64(), DataError);
    EXPECT_THROW(Decimal::fromDouble(qQNaN()), DataError);
    for (const char* text : {"", "-", ".", "1.2.3", "1,5", "12a", "1e", "1e99"})
        EXPECT_FALSE(Decimal::parse(QString(text))) << text;
}

TEST(Decimal, ReadsWhatAUserTypes)
{
    EXPECT_EQ(Decimal::parse("-1 234,50", QLocale("bg_BG")), Decimal("-1234.5"));
    EXPECT_EQ(Decimal::parse("1,234.50", QLocale("en_US")), Decimal("1234.5"));
    EXPECT_EQ(Decimal::parse("1.234,50", QLocale("de_DE")), Decimal("1234.5"));
    // One digit after a grouping comma is no group of thousands, so this must not be read as 15.
    EXPECT_FALSE(Decimal::parse("1,5", QLocale("en_US")));
}

} // namespace
} // namespace quenley
