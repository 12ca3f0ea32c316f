#include "core/counters/counters.h"
#include "platform/data/errors.h"
#include "support/database/test_database.h"

#include <future>

namespace quenley::test {
namespace {

using testing::ElementsAre;

const QDate kToday(2024, 3, 10);

class Counters : public testing::Test
{
protected:
    qint64 counterWith(const QString& columns, const QString& values)
    {
        return db
            .scalar(QString("insert into CORE_COUNTERS (%1) values (%2) returning COUNTER_ID").arg(columns, values))
            .toInt64();
    }

    std::vector<qint64> take(qint64 counter, int count)
    {
        std::vector<qint64> numbers(count);
        std::ranges::generate(numbers, [&] { return counters.GetValue(counter, kToday).Number; });
        return numbers;
    }

    TestDatabase db;
    Connection connection{db.options()};
    TVelCounters counters{connection};
};

TEST_F(Counters, AtItsEndACounterWrapsOrRefuses)
{
    EXPECT_THAT(take(counterWith("COUNTER_END, COUNTER_RESET_OVERFLOW", "3, 1"), 5), ElementsAre(1, 2, 3, 2, 3));

    const qint64 strict = counterWith("COUNTER_END", "3");
    EXPECT_THAT(take(strict, 3), ElementsAre(1, 2, 3));
    EXPECT_THAT([&] { take(strict, 1); },
                testing::Throws<DatabaseError>(testing::Property(&DatabaseError::exceptionKey, "CounterOverflow")));
    EXPECT_TRUE(counters.ReleaseValue(strict, {3}));

    EXPECT_EQ(counters.GetValue(999, kToday), TCounterValue());
    EXPECT_FALSE(counters.ReleaseValue(999, {1}));
}

TEST_F(Counters, EachPeriodStartsAfreshAlsoWhenItsNumberComesRoundAgain)
{
    const QDate starts[] = {kToday, {2024, 3, 4}, {2024, 3, 1}, {2024, 1, 1}};
    for (int recurrence = 0; recurrence < 4; ++recurrence) {
        SCOPED_TRACE(recurrence);
        const qint64 counter =
            counterWith("COUNTER_RESET_AUTO, COUNTER_RESET_RECURRENCE", QString("1, %1").arg(recurrence));
        const QDate start = starts[recurrence];
        EXPECT_EQ(counters.GetValue(counter, kToday), (TCounterValue{2, start}));
        EXPECT_EQ(counters.GetValue(counter, start), (TCounterValue{3, start}));
        EXPECT_EQ(counters.GetValue(counter, start.addDays(-1)).Number, 2);
        EXPECT_EQ(counters.GetValue(counter, kToday.addDays(364)).Number, 2) << "the same week and month a year later";
        EXPECT_EQ(counters.GetValue(counter, kToday), (TCounterValue{4, start}));
    }
}

TEST_F(Counters, AVersionSetUpByHandAppliesFromItsDate)
{
    const qint64 counter = counterWith("COUNTER_VALUE", "6");
    db.execute("insert into CORE_COUNTER_VERSIONS (COUNTER_ID, VERSION_DATE, VERSION_VALUE) values (1, :DAY, 100)",
               {{"DAY", kToday}});
    EXPECT_EQ(counters.GetValue(counter, kToday.addDays(-1)), TCounterValue{7});
    EXPECT_EQ(counters.GetValue(counter, kToday.addYears(3)), (TCounterValue{101, kToday}));
}

TEST_F(Counters, OnlyTheLastNumberCanBeGivenBack)
{
    for (const char* automatic : {"0", "1"}) {
        const qint64 counter = counterWith("COUNTER_VALUE, COUNTER_RESET_AUTO", QString("5, ") + automatic);
        const TCounterValue earlier = counters.GetValue(counter, kToday);
        const TCounterValue last = counters.GetValue(counter, kToday);
        EXPECT_FALSE(counters.ReleaseValue(counter, earlier));
        EXPECT_TRUE(counters.ReleaseValue(counter, last));
        EXPECT_EQ(counters.GetValue(counter, kToday), last);
    }
}

TEST_F(Counters, ACallerWaitsForAnotherWhoIsBeginningThePeriod)
{
    const qint64 counter = counterWith("COUNTER_RESET_AUTO", "1");
    Transaction other(db.admin());
    ASSERT_EQ(other.scalar(SqlText::dynamic("select COUNTER_VALUE from CORE_COUNTER_GET_VALUE(1, '2024-03-10')")), 2);

    const auto committing = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.commit();
    });
    EXPECT_EQ(counters.GetValue(counter, kToday).Number, 3);
}

} // namespace
} // namespace quenley::test
