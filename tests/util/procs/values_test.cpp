/*
 * Checks the parsing of switches and of stored values, whose written form must be the same under
 * every locale. Numbers and dates are converted both ways; text that cannot be read gives a
 * default or no value instead of an error.
 */
#include "util/procs/command_line.h"
#include "util/procs/invariant_values.h"

#include <QLocale>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

TEST(CommandLine, LowerCasesNamesButNotValues)
{
    // The first argument is the program and is skipped even with two dashes. A repeated switch
    // keeps its last value, one without a value becomes yes, and enclosing quotes are removed
    // unless nothing stands between them.
    const TSwitches switches =
        ParseCommandLine({"--program", "--EmbDB=/Data/My Work.fdb", "--UpdateOnly", "--config=a", "--config=\"My.xml\"",
                          "--quotes=\"\"", "-single", "--two-words", "glued--x"});
    EXPECT_EQ(
        switches,
        (TSwitches{{"embdb", "/Data/My Work.fdb"}, {"updateonly", "yes"}, {"config", "My.xml"}, {"quotes", "\"\""}}));
}

TEST(InvariantValues, NumbersIgnoreTheLocale)
{
    // Bulgarian writes a decimal comma, so a conversion that followed the locale would fail here.
    QLocale::setDefault(QLocale("bg_BG"));
    const std::pair<double, QString> cases[] = {
        {1.5, "1.5"}, {8, "8"}, {-1234567.125, "-1234567.125"}, {1e20, "1E20"}, {2.5e-7, "2.5E-7"}};
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(FloatToInvariant(number), text);
        EXPECT_EQ(InvariantToFloat(text), number);
    }
    EXPECT_EQ(InvariantToFloat(u"1,5"), 0);
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::system());
}

TEST(InvariantValues, MidnightIsLeftOutAndBadDatesGiveTheDefault)
{
    const QDate day(2024, 3, 5);
    for (const auto& [time, text] :
         {std::pair(QTime(0, 0), "2024/03/05"), std::pair(QTime(14, 7, 9), "2024/03/05 14:07:09")}) {
        EXPECT_EQ(DateTimeToInvariant({day, time}), text);
        EXPECT_EQ(InvariantToDateTime(text), QDateTime(day, time));
    }
    // A year of two digits means 20xx, and leading zeros and seconds may be missing.
    EXPECT_EQ(InvariantToDateTime("24/3/5 9:30"), QDateTime(day, {9, 30}));
    for (const char* bad : {"", "05.03.2024", "2024/02/30", "2024/03/05 25:00:00"})
        EXPECT_EQ(InvariantToDateTime(bad, day.startOfDay()), day.startOfDay()) << bad;
}

TEST(InvariantValues, BooleansAreWordsOrNumbers)
{
    // A number is true unless it is zero, even -0.5. Other words give no value, which differs from
    // false.
    const std::pair<QString, std::optional<bool>> cases[] = {
        {"TRUE", true}, {"1", true}, {"-0.5", true}, {"False", false}, {"0", false}, {"yes", {}}, {"", {}}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(TextToBool(text), value) << qPrintable(text);
}

} // namespace
} // namespace quenley::test
