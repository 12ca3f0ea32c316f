/*
 * Checks comparison, hashing and conversion of values, then number patterns, parsing of typed text
 * and the messages for refused input. Parsing and formatting read shared display formats, so tests
 * that change them put the defaults back at the end; otherwise later tests in the same process
 * would see the changes.
 */
#include "platform/data/errors.h"
#include "platform/data/field.h"
#include "platform/data/value_format.h"
#include "support/database/test_database.h"

namespace quenley {
namespace {

TEST(Value, ComparesAndHashesAcrossTypes)
{
    // Values of different types can be equal, as 2 and 2.00 are, or a date and its midnight. An
    // invalid date equals null.
    const std::pair<Value, Value> equal[] = {{1, true},
                                             {2, Decimal("2.00")},
                                             {0.5, Decimal("0.5")},
                                             {QDate(2024, 2, 29), QDateTime({2024, 2, 29}, {0, 0})},
                                             {QDate(), Value()}};
    for (const auto& [a, b] : equal) {
        EXPECT_EQ(a, b);
        // Equal values must hash alike, or a hash lookup would miss a key stored under another
        // type.
        EXPECT_EQ(qHash(a), qHash(b));
    }
    // Null sorts before negative numbers and differs from empty text, and a number never equals
    // its own text.
    EXPECT_LT(Value(), Value(-1));
    EXPECT_NE(Value(), Value(""));
    EXPECT_NE(Value(1), Value("1"));
    // Converted to double both would round to the same number, so this holds only if integers are
    // compared as integers.
    EXPECT_LT(Value(LLONG_MAX - 1), Value(LLONG_MAX));
}

TEST(Value, SurvivesTextAndVariants)
{
    for (const Value& value :
         {Value(true), Value(1LL << 60), Value(Decimal("-0.05")), Value(1e-300), Value("Одит"),
          Value(QDate(1999, 12, 31)), Value(QTime(23, 59, 1, 5)), Value(QDateTime({2024, 1, 2}, {3, 4, 5}))}) {
        // Text alone does not carry the type, so it is converted back to the original one; the
        // variant has to keep the type by itself.
        EXPECT_EQ(Value(value.toString()).convertedTo(value.type()), value);
        EXPECT_EQ(Value::fromVariant(value.toVariant()).type(), value.type());
    }
    EXPECT_THROW(Value("abc").toInt(), DataError);
    // 1LL << 40 is 1,099,511,627,776, beyond a 32-bit int, and must throw rather than be
    // truncated.
    EXPECT_THROW(Value(1LL << 40).toInt(), DataError);
    EXPECT_THROW(Value("31.02").toDate(), DataError);
}

TEST(ValueFormat, FollowsNumberPatterns)
{
    // Sections are positive, negative and zero. An empty negative section falls back to the first
    // with a minus sign, so -5 under "0;;'nil'" gives -5. A value that rounds to zero loses its
    // sign, as -0.004 does under 0.00. The percent sign is plain text and does not multiply: 12.50
    // becomes 12.5 %. An empty pattern keeps the number's own decimals.
    const std::tuple<const char*, const char*, const char*> cases[] = {{"1234567.895", "#,##0.00", "1,234,567.90"},
                                                                       {"-0.004", "0.00", "0.00"},
                                                                       {"-1234", ",0", "-1,234"},
                                                                       {"12.50", "0.## %", "12.5 %"},
                                                                       {"0", "#", ""},
                                                                       {"7", "000", "007"},
                                                                       {"-5", "0.00;(0.00);-", "(5.00)"},
                                                                       {"0", "0.00;(0.00);-", "-"},
                                                                       {"5", "'No.' 0", "No. 5"},
                                                                       {"1.50", "", "1.50"},
                                                                       {"-5", "0;;'nil'", "-5"},
                                                                       {"0", ",##0.00;;''", ""},
                                                                       // Blanks between the digits group them.
                                                                       {"-1850", "### ### ##0.00;;#", "-1 850.00"},
                                                                       {"1234567.5", "### ### ##0.00", "1 234 567.50"},
                                                                       {"0", "### ### ##0.00;;#", ""},
                                                                       {"12", "0 %", "12 %"}};
    for (const auto& [number, pattern, expected] : cases)
        EXPECT_EQ(formatNumber(Decimal(number), pattern, QLocale("en_US")), expected) << pattern;
    // The pattern's comma and point are symbols; the locale decides which characters are written.
    EXPECT_EQ(formatNumber(Decimal("1234.5"), "#,##0.00", QLocale("de_DE")), "1.234,50");
}

TEST(ValueFormat, ReadsTypedValues)
{
    displayFormats().date = "dd.MM.yyyy";
    EXPECT_EQ(parseValue("1.2.2024", FieldType::Date), Value(QDate(2024, 2, 1)));
    EXPECT_EQ(parseValue("01.02.2024 9:30", FieldType::DateTime), Value(QDateTime({2024, 2, 1}, {9, 30})));
    EXPECT_EQ(parseValue("12.5 %", FieldType::Decimal, "0.00 %"), Value(Decimal("12.5")));
    // Blank input is accepted as null, which differs from the empty result of a refusal; value()
    // would throw on the latter.
    EXPECT_EQ(parseValue(" ", FieldType::Integer).value(), Value());
    EXPECT_FALSE(parseValue("30.02.2024", FieldType::Date));
    EXPECT_FALSE(parseValue("1.5", FieldType::Integer));
    // 3,000,000,000 is above the 32-bit limit of 2,147,483,647.
    EXPECT_FALSE(parseValue("3000000000", FieldType::Integer));

    // Patterns keep their own notation whatever these settings are: ",0.00" still asks for
    // grouping and two decimals, and 1234.5 comes out as 1'234,50.
    displayFormats().decimalPoint = ",";
    displayFormats().groupSeparator = "'";
    displayFormats().pmText = "later";
    EXPECT_EQ(formatValue(Decimal("1234.5"), ",0.00"), "1'234,50");
    EXPECT_EQ(parseValue("1'234,5", FieldType::Decimal), Value(Decimal("1234.5")));
    EXPECT_EQ(formatValue(QTime(15, 0), "h AP"), "3 later");
    EXPECT_EQ(parseValue("3 later", FieldType::Time, "h AP"), Value(QTime(15, 0)));
    displayFormats() = {};
}

TEST(ValueFormat, ARefusedDateTimeOrNumberSaysTheFormThatIsTaken)
{
    displayFormats().date = "d MMM yyyy";
    // The hint shows the current date in the configured format, so the expected text is computed
    // rather than fixed.
    const QString today = formatValue(QDate::currentDate(), "d MMM yyyy");
    // The same text is refused by four kinds of field, each with its own hint. The price example
    // has two decimals like its field, and a field with choices gets no hint about form.
    const std::pair<Field, QString> refused[] = {
        {Field{"APPOINTED", "Employed from", FieldType::Date},
         "Employed from: \"01/01/2026\" is not a valid value: type it as " + today + "."},
        {Field{"HOURS", "Hours", FieldType::Integer},
         "Hours: \"01/01/2026\" is not a valid value: type a whole number."},
        {Field{"PRICE", "Price", FieldType::Decimal, 2}.money(),
         "Price: \"01/01/2026\" is not a valid value: type it as 1234.50."},
        {Field{"KIND", "Kind", FieldType::Integer}.choices({{1, "Assets"}}),
         "Kind: \"01/01/2026\" is not a valid value."},
    };
    for (const auto& [field, message] : refused)
        EXPECT_THAT([&] { field.parse("01/01/2026"); },
                    testing::ThrowsMessage<ValidationError>(testing::StrEq(message.toStdString())))
            << field.name().toStdString();
    // A value typed in the form that the message shows is accepted.
    EXPECT_EQ(Field("APPOINTED", "Employed from", FieldType::Date).parse("1 Jan 2026"), Value(QDate(2026, 1, 1)));
    displayFormats() = {};
}

} // namespace
} // namespace quenley
