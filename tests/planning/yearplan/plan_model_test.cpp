/*
 * Checks the arithmetic behind yearly and strategic plans: cutting a working year into weeks,
 * reading its start from a DD.MM number, converting hours to days, keeping running totals, and
 * filling footer rows. The calendar, unit, footer and resource tests compare fixed inputs with
 * results worked out by hand. The model tests instead build a plan, change its cells through
 * references, and compare the totals it keeps with sums taken afresh. Each test builds its own
 * objects, so none depends on another having run first.
 */
#include "planning/strategic/plan_footers.h"
#include "planning/strategic/plan_resources.h"
#include "planning/yearplan/plan_model.h"
#include "planning/yearplan/plan_weeks.h"

#include <gtest/gtest.h>

#include <random>

namespace quenley::test {
namespace {

// The day comes before the month, and all three arguments are plain ints, so a swap compiles
// unnoticed: (2025, 1, 4) means 1 April 2025, not 4 January.
std::vector<TPlanWeekDates> WeeksFrom(int year, int day, int month)
{
    return PlanWeeks(TPlanWorkingYear::Of(year, {day, month}));
}

TEST(PlanWeeks, EveryDayOfTheWorkingYearLiesInOneWeekFromMondayToSunday)
{
    struct Case
    {
        int year, day, month;
        size_t weeks;
        QDate lastFirst;
        QDate lastLast;
    };
    // The week count follows from the weekday of the start. In 2012, 1 January is a Sunday and
    // forms a week alone; the other 365 days make 52 full weeks and one day, so 1 + 52 + 1 = 54.
    const Case cases[] = {
        {2026, 1, 1, 53, QDate(2026, 12, 28), QDate(2026, 12, 31)}, // starts on a Thursday
        {2025, 1, 4, 53, QDate(2026, 3, 30), QDate(2026, 3, 31)},   // across two calendar years
        {2012, 1, 1, 54, QDate(2012, 12, 31), QDate(2012, 12, 31)}, // 366 days from a Sunday: a week for the last day
        {2021, 1, 2, 53, QDate(2022, 1, 31), QDate(2022, 1, 31)},   // from Monday 1 February 2021
    };
    for (const Case& c : cases) {
        const std::vector<TPlanWeekDates> weeks = WeeksFrom(c.year, c.day, c.month);
        // Must be an ASSERT: front() and back() below are undefined on an empty vector.
        ASSERT_EQ(weeks.size(), c.weeks) << c.year;
        const TPlanWorkingYear year = TPlanWorkingYear::Of(c.year, {c.day, c.month});
        EXPECT_EQ(weeks.front().First, year.Start);
        EXPECT_EQ(weeks.back().First, c.lastFirst) << c.year;
        EXPECT_EQ(weeks.back().Last, c.lastLast) << c.year;
        for (size_t i = 0; i < weeks.size(); ++i) {
            EXPECT_EQ(weeks[i].Week, static_cast<int>(i) + 1);
            // Only the year's end may cut a week short of Sunday, as in 2026, whose last week ends
            // on Thursday 31 December.
            EXPECT_TRUE(weeks[i].Last.dayOfWeek() == Qt::Sunday || weeks[i].Last == year.End)
                << weeks[i].Last.toString(Qt::ISODate).toStdString();
            if (i > 0) {
                // Together with the checks on the first start and the last end, this shows that
                // the weeks leave no gap and never overlap. The first week is exempt from the
                // Monday rule below because a year may start on any weekday.
                EXPECT_EQ(weeks[i].First, weeks[i - 1].Last.addDays(1));
                EXPECT_EQ(weeks[i].First.dayOfWeek(), Qt::Monday);
            }
        }
    }
    const std::vector<TPlanWeekDates> thursday = WeeksFrom(2026, 1, 1);
    EXPECT_EQ(thursday[0].Last, QDate(2026, 1, 4));
    EXPECT_EQ(thursday[1].First, QDate(2026, 1, 5));
}

TEST(PlanWeeks, AWeekCountsInTheNextMonthWhenThatBeginsEarlyInTheWeek)
{
    const std::vector<TPlanWeekDates> weeks = WeeksFrom(2025, 1, 4);
    const auto week = [&](QDate first) {
        for (const TPlanWeekDates& dates : weeks)
            if (dates.First == first)
                return dates;
        // ADD_FAILURE records the failure and carries on; a fatal ASSERT would not compile in a
        // lambda that returns a value.
        ADD_FAILURE() << first.toString(Qt::ISODate).toStdString();
        return TPlanWeekDates{};
    };
    EXPECT_EQ(week(QDate(2025, 10, 27)).Month, 10) << "1 November is a Saturday";
    EXPECT_EQ(week(QDate(2025, 9, 29)).Month, 10) << "1 October is a Wednesday";
    // The working year ends on 31 March, so this week holds only two days, both in March. It still
    // counts in April, because the month is judged as if the week ran on to Sunday.
    EXPECT_EQ(week(QDate(2026, 3, 30)).Month, 4) << "1 April 2026 is a Wednesday";
    EXPECT_EQ(week(QDate(2026, 3, 30)).Year, 2026);
    EXPECT_EQ(week(QDate(2025, 12, 29)).Month, 12) << "December's last week stays in December";
    EXPECT_EQ(week(QDate(2025, 12, 29)).Year, 2025);
}

TEST(PlanPeriodStart, DaysBeyondTheMonthAreItsLastAndNonsenseIsRefused)
{
    EXPECT_EQ((TPlanPeriodStart{31, 4}).In(2026), QDate(2026, 4, 30));
    EXPECT_EQ((TPlanPeriodStart{29, 2}).In(2025), QDate(2025, 2, 28));
    EXPECT_EQ((TPlanPeriodStart{29, 2}).In(2028), QDate(2028, 2, 29));
    const TPlanWorkingYear leap = TPlanWorkingYear::Of(2027, {29, 2});
    // The end is the day before the next start, and each year fits the day to its own February:
    // 2028 has a 29th, so this year runs to 28 February.
    EXPECT_EQ(leap.Start, QDate(2027, 2, 28));
    EXPECT_EQ(leap.End, QDate(2028, 2, 28));
    EXPECT_FALSE(PlanWeeks(TPlanWorkingYear::Of(2026, *TPlanPeriodStart::Parse(31.04))).empty());

    const auto parsed = TPlanPeriodStart::Parse(15.03);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Day, 15);
    EXPECT_EQ(parsed->Month, 3);
    EXPECT_EQ(TPlanPeriodStart::OfStored(Value()).Month, 1) << "empty is the 1st of January";

    struct Case
    {
        Value value;
        bool refused;
    };
    // A day too large for its month passes, since it is cut to the last day, but a month outside 1
    // to 12 does not. 15.3 is the same number as 15.30 and so asks for month 30. An empty value is
    // refused here although OfStored reads it as 1 January.
    for (const Case& c : {Case{1.01, false}, Case{31.02, false}, Case{31.12, false}, Case{15.3, true}, Case{0.5, true},
                          Case{31.13, true}, Case{Value(), true}})
        EXPECT_EQ(PeriodStartRefusal(c.value).has_value(), c.refused) << c.value.toString().toStdString();
    EXPECT_EQ(*PeriodStartRefusal(15.3), "Invalid start of period. Use format: DD.MM");
}

TEST(PlanUnits, DaysAreShownRoundedUpAndTypedDaysStoredAsHours)
{
    const TPlanUnits six(true, 6);
    EXPECT_EQ(six.Entered(2), 12);
    // 13 hours at 6 a day are 2.17 days, shown as 3.
    EXPECT_EQ(six.Text(13), "3");
    EXPECT_EQ(six.Text(0), "");
    EXPECT_EQ(six.Shown(4), 1);
    // Rounding up goes towards the larger number, not away from zero: -3.2 becomes -3.
    EXPECT_EQ(TPlanUnits::DivideUp(-32, 10), -3);
    EXPECT_EQ(TPlanUnits(true, 8).Text(20), "3");
    EXPECT_EQ(TPlanUnits::ReadTyped("two"), 0);
    EXPECT_EQ(TPlanUnits::ReadTyped(" 7 "), 7);

    const TPlanUnits broken(true, 0);
    EXPECT_FALSE(broken.InDays()) << "without hours per day a plan shows hours";
    EXPECT_EQ(broken.Text(13), "13");
    EXPECT_EQ(broken.Entered(2), 2);
}

/// Sums every row's weeks from scratch, for comparing with the running totals.
void ExpectTotalsAgree(TPlan& plan)
{
    TAllocatedResources planSum{};
    std::map<int, TAllocatedResources> weekSums;
    for (qint64 key : plan.AuditKeys()) {
        TPlanAudit& audit = *plan.Audit(key);
        TAllocatedResources rowSum{};
        for (const auto& week : audit.Weeks()) {
            rowSum[week->HoursType()] += week->AllocatedResources();
            weekSums[week->Week()][week->HoursType()] += week->AllocatedResources();
            planSum[week->HoursType()] += week->AllocatedResources();
        }
        EXPECT_EQ(rowSum, audit.Allocated()) << key;
    }
    // Indexing the map creates an entry for a week no row has filled, so such a week is compared
    // with zeros.
    for (const auto& week : plan.Weeks())
        EXPECT_EQ(weekSums[week->Week()], week->Allocated()) << week->Week();
    EXPECT_EQ(planSum, plan.Allocated());
}

TEST(PlanModel, TotalsOfRowsWeeksAndThePlanFollowEveryChangeOfHoursAndType)
{
    TPlan plan;
    for (int week = 1; week <= 53; ++week)
        plan.AddWeek(week);
    for (qint64 key : {1, 2, 3, -7}) {
        TPlanAudit* audit = plan.AddAudit(key);
        ASSERT_TRUE(audit);
        for (int week = 1; week <= 53; ++week)
            audit->AddWeek(week);
    }
    EXPECT_EQ(plan.AddAudit(2), nullptr) << "one row to a key";

    TPlanAuditWeek& cell = *plan.Audit(1)->Week(10);
    cell.SetAllocatedResources(16);
    // A change of type has to move the 16 hours already entered from the old type to the new one
    // in the row, the week and the plan alike.
    cell.SetHoursType(phtFollowUp);
    EXPECT_EQ(plan.Audit(1)->AllocatedResources(phtAudit), 0);
    EXPECT_EQ(plan.Audit(1)->AllocatedResources(phtFollowUp), 16);
    EXPECT_EQ(plan.Week(10)->AllocatedResources(phtFollowUp), 16);
    EXPECT_EQ(plan.AllocatedResources(phtFollowUp), 16);

    // The fixed seed gives the same 2000 steps on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int step = 0; step < 2000; ++step) {
        const qint64 key = std::array<qint64, 4>{1, 2, 3, -7}[random() % 4];
        TPlanAuditWeek& week = *plan.Audit(key)->Week(1 + random() % 53);
        // The row with the negative key never changes type here; its steps always set hours.
        // Values from 0 to 39 also cover clearing a cell.
        if (random() % 3 == 0 && key > 0)
            week.SetHoursType(static_cast<THoursType>(random() % 4));
        else
            week.SetAllocatedResources(static_cast<int>(random() % 40));
    }
    ExpectTotalsAgree(plan);
}

TEST(PlanModel, AWeekChangedAndChangedBackIsNotChanged)
{
    TPlan plan;
    plan.AddWeek(1);
    TPlanAuditWeek& week = plan.AddAudit(5)->AddWeek(1);
    week.SetAllocatedResources(8);
    week.SetHoursType(phtPrevAudit);
    // Makes 8 hours of phtPrevAudit the state that Changed() compares with. Both values count:
    // restoring the hours alone, as below, still leaves the week changed.
    week.MarkLoaded();
    EXPECT_FALSE(week.Changed());
    week.SetAllocatedResources(0);
    EXPECT_TRUE(week.Changed()) << "back to 0 is a change, and is written";
    week.SetAllocatedResources(8);
    week.SetHoursType(phtAudit);
    EXPECT_TRUE(week.Changed());
    week.SetHoursType(phtPrevAudit);
    EXPECT_FALSE(week.Changed());
}

TEST(PlanFooters, YearPlanColumnsCompareTheAllocationWithTheStaff)
{
    const TPlanUnits hours;
    const auto texts = [](const std::array<TFooterCell, 7>& rows) {
        QStringList list;
        for (const TFooterCell& row : rows)
            list << row.Text;
        return list;
    };
    EXPECT_EQ(texts(YearPlanFooter({.Available = 100, .Commitments = 60, .Others = 20, .WorkHours = 40}, hours)),
              QStringList({"100", "60", "20", "80", "20", "20%", ""}));
    const auto over = YearPlanFooter({.Available = 100, .Commitments = 120, .Others = 10, .WorkHours = 40}, hours);
    // 100 - (120 + 10) = -30 hours, which is -30% of what is available; 30 hours at 40 per person
    // round up to 1.
    EXPECT_EQ(texts(over), QStringList({"100", "120", "10", "130", "-30", "-30%", "1"}));
    EXPECT_TRUE(over[4].Lower);
    EXPECT_TRUE(over[5].Lower);
    EXPECT_EQ(YearPlanFooter({.Commitments = 8}, hours)[5].Text, "0%") << "a week without staff";
    EXPECT_EQ(YearPlanFooter({.Available = 10, .Commitments = 51, .WorkHours = 40}, hours)[6].Text, "2");

    const TPlanUnits days(true, 8);
    // Each cell is converted from hours on its own, so shown days need not add up: 60 and 20 hours
    // show as 8 and 3, but their sum of 80 as 10, not 11. The percentage still comes from the
    // hours.
    EXPECT_EQ(texts(YearPlanFooter({.Available = 100, .Commitments = 60, .Others = 20, .WorkHours = 40}, days)),
              QStringList({"13", "8", "3", "10", "3", "20%", ""}));
}

TEST(PlanFooters, StrategicYearsSayHowManyAuditorsAShortageNeeds)
{
    const TPlanUnits hours;
    const auto rows =
        StrategicYearFooter({.Available = 1000, .Commitments = 1300, .Others = 200, .WorkHours = 400}, hours, false);
    EXPECT_EQ(rows[0].Text, "1000");
    EXPECT_EQ(rows[3].Text, "1500");
    EXPECT_EQ(rows[4].Text, "-500");
    EXPECT_TRUE(rows[4].Lower);
    EXPECT_EQ(rows[5].Text, "-50 %");
    // The shortage of 500 hours at 400 per auditor is 1.25, rounded up to 2.
    EXPECT_EQ(rows[6].Text, "2");
    const auto spare = StrategicYearFooter({.Available = 1000, .Commitments = 100, .WorkHours = 400}, hours, false);
    EXPECT_EQ(spare[6].Text, "") << "no shortage, no auditors";
    EXPECT_FALSE(spare[4].Lower);
    // Unlike the year plan's footer, which shows "0%" when nothing is available, this one leaves
    // the cell blank.
    EXPECT_EQ(StrategicYearFooter({.Commitments = 100, .WorkHours = 400}, hours, false)[5].Text, "")
        << "no percentage of nothing";
    EXPECT_EQ(StrategicYearFooter({.Available = 50}, hours, true)[3].Text, "") << "an empty plan has no sums";
}

TEST(PlanResources, AnyPartOfThePeriodIsSummedFromTheDays)
{
    // 7.5 hours a day for four days, from Monday 5 January 2026.
    const TPlanResources resources(QDate(2026, 1, 5), {75000, 75000, 75000, 75000}, {8, 8, 8, 0});
    EXPECT_EQ(resources.Between(QDate(2026, 1, 5), QDate(2026, 1, 8)).Available, 30);
    EXPECT_EQ(resources.Between(QDate(2026, 1, 5), QDate(2026, 1, 5)).Available, 8) << "7.5 to even";
    // Rounding happens once, after the sum. Three days rounded singly would give 8 + 8 + 8 = 24
    // instead of 22, and a half goes to the even neighbour, so 7.5 rises while 22.5 falls.
    EXPECT_EQ(resources.Between(QDate(2026, 1, 5), QDate(2026, 1, 7)).Available, 22) << "22.5 to even";
    EXPECT_EQ(resources.Between(QDate(2026, 1, 1), QDate(2026, 1, 31)).WorkHours, 24)
        << "days beyond the period count none";
    EXPECT_EQ(TPlanResources().Between(QDate(2026, 1, 1), QDate(2026, 1, 31)).Available, 0);
}

} // namespace
} // namespace quenley::test
