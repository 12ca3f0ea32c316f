/*
 * These tests pin down how timesheet text becomes numbers and back: durations and times of day as
 * typed, minutes as shown, and the time to bill worked out from a duration, a minimum and a step.
 * They call the parsing and rounding functions directly, with tables of inputs and expected
 * results, and need no window or database server. A second group checks how the display settings
 * turn a list of keys into SQL text and field sizes, and how the token editor produces such a
 * list.
 */
#include "practice/timesheet/timesheet_properties.h"
#include "practice/timesheet/timesheet_rules.h"
#include "practice/timesheet/token_edit.h"

#include "platform/data/errors.h"
#include "platform/data/value_format.h"
#include "support/ui/ui_driver.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// The time format of the tests: a colon between hours and minutes.
class TimesheetRules : public testing::Test
{
protected:
    // The old format is copied before the body overwrites it, because displayFormats() is state
    // shared by the whole process.
    TimesheetRules() : FSaved(displayFormats().time) { displayFormats().time = "HH:mm"; }
    // Puts the format back, so that tests run later in the same process don't inherit this one.
    ~TimesheetRules() override { displayFormats().time = FSaved; }

private:
    QString FSaved;
};

TEST_F(TimesheetRules, DurationsAreReadAsPeopleTypeThem)
{
    // The part after a separator counts as minutes, never as a decimal fraction: "1,5" is 60 + 5 =
    // 65. A bare number is hours, so "90" gives 5400, and minutes above 59 carry over, so "1:75"
    // gives 135. Text that can't be read counts as zero rather than failing.
    const std::pair<const char*, qint64> cases[] = {
        {"1:30", 90}, {"1.30", 90},    {"1,30", 90},  {"1/30", 90}, {"1,5", 65}, {"1.5", 65}, {"2", 120}, {":45", 45},
        {"1:", 60},   {" 2:15 ", 135}, {"1:75", 135}, {"90", 5400}, {"abc", 0},  {"", 0},     {"0.5", 5}, {"x:30", 30},
    };
    for (const auto& [text, minutes] : cases)
        EXPECT_EQ(ParseMinutesText(text), minutes) << text;
    // Hours whose minutes no number holds, which came out as a few minutes or as less than nothing.
    for (const char* beyond : {"307445734561825861", "153722867280912931:0", "153722867280912930:9223372036854775807",
                               "-153722867280912931"})
        EXPECT_THROW(ParseMinutesText(beyond), ValidationError) << beyond;
    // The hours make 9223372036854775800 minutes, and 7 more reach the largest qint64 exactly.
    EXPECT_EQ(ParseMinutesText("153722867280912930:7"), 9223372036854775807) << "the most a record can count";
}

TEST_F(TimesheetRules, MinutesShowAsHoursAndTwoDigitsOfMinutes)
{
    const std::pair<qint64, const char*> cases[] = {{0, "0:00"},  {5, "0:05"},    {59, "0:59"},   {61, "1:01"},
                                                    {90, "1:30"}, {600, "10:00"}, {1500, "25:00"}};
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(FormatMinutesText(minutes), text) << minutes;
}

TEST_F(TimesheetRules, TimesOfDayTakeEverySeparatorAndDropSeconds)
{
    // Unlike in a duration, bare digits can hold both parts here: "930" is half past nine, while
    // "9" is the full hour.
    const std::pair<const char*, QTime> readable[] = {
        {"9.30", {9, 30}}, {"9,30", {9, 30}}, {"9/30", {9, 30}},   {"9:30:15", {9, 30}},
        {"9", {9, 0}},     {"930", {9, 30}},  {"17.45", {17, 45}}, {"0:00", {0, 0}},
    };
    for (const auto& [text, time] : readable)
        EXPECT_EQ(ParseTimeText(text), std::optional<Value>(time)) << text;
    for (const char* unreadable : {"25:00", "9:61", "noon", "9:30:15:1", "-1"})
        EXPECT_FALSE(ParseTimeText(unreadable)) << unreadable;
    // Blank text is a valid answer, a null Value inside a filled optional, which keeps a cleared
    // time apart from an unreadable one.
    EXPECT_EQ(ParseTimeText("  "), std::optional<Value>(Value()));
}

TEST_F(TimesheetRules, TheTimeToBillFollowsTheMinimumAndTheStep)
{
    struct Case
    {
        qint64 duration;
        // These are Values rather than numbers so that a case can leave them null, which means no
        // minimum or no step.
        Value minimum, step;
        qint64 billed;
    };
    // A duration of 31 is over the minimum of 30 and goes up to 45, the next multiple of 15, while
    // 45 stays as it is. Zero duration is still billed the minimum of 30.
    const Case cases[] = {
        {0, 30, 15, 30},  {10, 30, 15, 30}, {31, 30, 15, 45}, {45, 30, 15, 45}, {50, 30, 15, 60}, {0, 0, 15, 0},
        {1, 0, 15, 15},   {7, 0, 1, 7},     {7, {}, {}, 7},   {40, 30, 0, 40}, // no step: by the minute
        {20, 30, {}, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundedBillingTime(c.duration, c.minimum, c.step), c.billed)
            << c.duration << " " << c.minimum.toString().toStdString() << " " << c.step.toString().toStdString();
}

TEST(TimesheetDisplay, TheSettingsChooseTheClientsTextAndHealAnUnknownKey)
{
    TTimesheetProperties settings;
    settings.SetContractorDisplay("city;code");
    // Each column is wrapped in COALESCE because joining a null with || would make the whole text
    // null. The alias stays CONTRACTOR_NAME whichever keys are chosen.
    EXPECT_EQ(settings.GetContractorSelectFields("c"),
              "Trim(COALESCE(c.ADDRESS_CITY_NAME, '')||' '|| COALESCE(c.CONTRACTOR_CODE, '')) \"CONTRACTOR_NAME\"");
    EXPECT_EQ(settings.GetContractorFieldSize(), 81);
    EXPECT_EQ(settings.GetContractorGroupByFields(), "ADDRESS_CITY_NAME,CONTRACTOR_CODE");

    // A key outside the table falls back to "name" in the SQL, the size and the setting read back.
    settings.SetContractorDisplay("nickname");
    EXPECT_EQ(settings.GetContractorSelectFields(), "Trim(COALESCE(CONTRACTOR_NAME, '')) \"CONTRACTOR_NAME\"");
    EXPECT_EQ(settings.GetContractorFieldSize(), 150);
    EXPECT_EQ(settings.ContractorDisplay(), "name");

    settings.SetActivityDisplay("");
    EXPECT_EQ(settings.ActivityDisplay(), "name");
    settings.SetActivityDisplay("code;name");
    EXPECT_EQ(settings.GetActivityFieldSize(), 81);
}

/// The option page's token editors take only the tokens of their table, by caption or key, in the user's order, once
/// or twice.
TEST(TimesheetDisplay, TheTokenEditorsTakeOnlyTheirTablesTokens)
{
    TTimesheetTokenEdit client("edContractorDisplay", ContractorDisplayTokens());
    client.setText("CODE;nickname;name");
    EXPECT_EQ(client.text(), "code;name") << "a stored key is read without regard to case, an unknown one is left out";
    EXPECT_TRUE(client.addToken("City"));
    EXPECT_TRUE(client.addToken("code"));
    // A refused token leaves the text unchanged, as the next check shows.
    EXPECT_FALSE(client.addToken("Head office"));
    EXPECT_EQ(client.text(), "code;name;city;code");
    client.resize(420, 90);
    UiDriver::screenshot(client, "timesheet_tokens");
    // Removal goes by the selected entry, not by its key: the first "code" goes and the last one
    // stays.
    client.lbTokens.item(0)->setSelected(true);
    client.btRemove.click();
    EXPECT_EQ(client.text(), "name;city;code");
    client.setText({});
    TTimesheetProperties settings;
    settings.SetContractorDisplay(client.text());
    EXPECT_EQ(settings.ContractorDisplay(), "name") << "an empty editor stores the name";
}

} // namespace
} // namespace quenley::test
