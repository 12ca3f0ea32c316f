/*
 * Checks the numbering of counters against a real database: rows are inserted with plain SQL, then
 * numbers are drawn with GetValue and handed back with ReleaseValue. The fixture's tests work
 * through one database and one connection, apart from the one that holds a second transaction
 * open. The last test starts a server and lets two logins draw at once from two threads.
 */
#include "core/counters/counters.h"
#include "platform/data/errors.h"
#include "support/database/test_database.h"
#include "support/database/test_server.h"

#include <future>

namespace quenley::test {
namespace {

using testing::ElementsAre;

// A Sunday, the last day of the week that begins on 4 March. The SQL text in
// ACallerWaitsForAnotherWhoIsBeginningThePeriod repeats this date and must change with it.
const QDate kToday(2024, 3, 10);

class Counters : public testing::Test
{
protected:
    // Columns that are not named keep the table's defaults. Some tests write COUNTER_ID 1 into
    // their SQL, so the counter they insert first must get that id.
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

    // The order matters: the connection is opened from the database's options, and the counters
    // work on the connection.
    TestDatabase db;
    Connection connection{db.options()};
    TVelCounters counters{connection};
};

TEST_F(Counters, AtItsEndACounterWrapsOrRefuses)
{
    // After 3 the counter goes on with 2, not with 1.
    EXPECT_THAT(take(counterWith("COUNTER_END, COUNTER_RESET_OVERFLOW", "3, 1"), 5), ElementsAre(1, 2, 3, 2, 3));

    const qint64 strict = counterWith("COUNTER_END", "3");
    EXPECT_THAT(take(strict, 3), ElementsAre(1, 2, 3));
    EXPECT_THAT([&] { take(strict, 1); },
                testing::Throws<DatabaseError>(testing::Property(&DatabaseError::exceptionKey, "CounterOverflow")));
    // The refused fourth call used up nothing, so 3 is still the last number and can go back.
    EXPECT_TRUE(counters.ReleaseValue(strict, {3}));

    // An unknown counter yields an empty value or false, not an exception.
    EXPECT_EQ(counters.GetValue(999, kToday), TCounterValue());
    EXPECT_FALSE(counters.ReleaseValue(999, {1}));
}

/// A period ends when the day, or the number of the week, the month or the year, is another: the same week or month
/// of another year goes on with the numbers of the one that came first.
TEST_F(Counters, APeriodEndsWhenItsNumberChanges)
{
    struct Request
    {
        QDate forDate;
        TCounterValue expected;
    };
    const QDate sunday(2024, 3, 10), monday(2024, 3, 4), march(2024, 3, 1);
    // Recurrence 0 is the day, 1 the week, 2 the month and 3 the year. The expected date is the
    // first day of the period that the number belongs to, and a period's first number is 2. In the
    // weekly case 364 days after 10 March 2024 is 9 March 2025, again in week 10, so it continues
    // with 4 under the Monday of 2024. The request for 3 March in between has its own count and
    // does not disturb that of week 10.
    const struct
    {
        int recurrence;
        std::vector<Request> requests;
    } cases[] = {
        {0, {{{2024, 3, 5}, {2, {2024, 3, 5}}}, {{2024, 3, 5}, {3, {2024, 3, 5}}}, {{2024, 3, 6}, {2, {2024, 3, 6}}}}},
        {1,
         {{sunday, {2, monday}},
          {monday, {3, monday}},
          {{2024, 3, 3}, {2, {2024, 2, 26}}},
          {sunday.addDays(364), {4, monday}},
          {sunday.addDays(7), {2, {2024, 3, 11}}}}},
        {2,
         {{{2023, 1, 20}, {2, {2023, 1, 1}}},
          {{2024, 1, 5}, {3, {2023, 1, 1}}},
          {{2024, 2, 29}, {2, {2024, 2, 1}}},
          {march.addYears(1), {2, march.addYears(1)}}}},
        {3, {{sunday, {2, {2024, 1, 1}}}, {{2024, 12, 31}, {3, {2024, 1, 1}}}, {{2025, 1, 1}, {2, {2025, 1, 1}}}}},
    };
    for (const auto& [recurrence, requests] : cases) {
        SCOPED_TRACE(recurrence);
        const qint64 counter =
            counterWith("COUNTER_RESET_AUTO, COUNTER_RESET_RECURRENCE", QString("1, %1").arg(recurrence));
        for (const auto& [forDate, expected] : requests)
            EXPECT_EQ(counters.GetValue(counter, forDate), expected) << forDate.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(Counters, AVersionSetUpByHandAppliesFromItsDate)
{
    const qint64 counter = counterWith("COUNTER_VALUE", "6");
    db.execute("insert into CORE_COUNTER_VERSIONS (COUNTER_ID, VERSION_DATE, VERSION_VALUE) values (1, :DAY, 100)",
               {{"DAY", kToday}});
    // The day before the version still counts on from 6 and carries no date. From the version's
    // day on the count runs from 100, even three years later, since this counter has no automatic
    // reset.
    EXPECT_EQ(counters.GetValue(counter, kToday.addDays(-1)), TCounterValue{7});
    EXPECT_EQ(counters.GetValue(counter, kToday.addYears(3)), (TCounterValue{101, kToday}));
}

TEST_F(Counters, OnlyTheLastNumberCanBeGivenBack)
{
    for (const char* automatic : {"0", "1"}) {
        const qint64 counter = counterWith("COUNTER_VALUE, COUNTER_RESET_AUTO", QString("5, ") + automatic);
        const TCounterValue earlier = counters.GetValue(counter, kToday);
        const TCounterValue last = counters.GetValue(counter, kToday);
        // A refusal must leave the counter as it is, or giving back the last number would fail
        // next.
        EXPECT_FALSE(counters.ReleaseValue(counter, earlier));
        EXPECT_TRUE(counters.ReleaseValue(counter, last));
        EXPECT_EQ(counters.GetValue(counter, kToday), last);
    }
}

TEST_F(Counters, ACallerWaitsForAnotherWhoIsBeginningThePeriod)
{
    const qint64 counter = counterWith("COUNTER_RESET_AUTO", "1");
    Transaction other(db.admin());
    // Begins the period without committing it, so 2 is taken but not yet visible to the fixture's
    // connection.
    ASSERT_EQ(other.scalar(SqlText::dynamic("select COUNTER_VALUE from CORE_COUNTER_GET_VALUE(1, '2024-03-10')")), 2);

    // The commit needs a thread of its own because GetValue blocks this one. The pause gives that
    // call time to start waiting; 3 shows that it then saw the committed 2.
    const auto committing = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.commit();
    });
    EXPECT_EQ(counters.GetValue(counter, kToday).Number, 3);
}

/// Two logins on the server take numbers at the same moment, with and without periods: no number is handed out twice,
/// and a number can be given back only by the login that took it, and only one step back.
TEST(CountersOnServer, TwoLoginsNeverGetOneNumberAndOnlyWhoTookANumberGivesItBack)
{
    TestServer server;
    TestDatabase db(server);
    for (const QString login : {"ANNA", "BEN"}) {
        server.addLogin(login);
        const Value employee =
            db.scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME, EMPLOYEE_LASTNAME) values (:L, 'X') "
                      "returning EMPLOYEE_ID",
                      {{"L", login}});
        db.execute("insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID) values (:L, :E)",
                   {{"L", login}, {"E", employee}});
        db.execute("execute procedure ACL_UPDATE_ACCOUNT(:L)", {{"L", login}});
    }
    Connection annasConnection(db.options("ANNA")), bensConnection(db.options("BEN"));
    TVelCounters anna(annasConnection), ben(bensConnection);

    for (const char* automatic : {"0", "1"}) {
        SCOPED_TRACE(automatic);
        const qint64 counter =
            db.scalar(QString("insert into CORE_COUNTERS (COUNTER_RESET_AUTO) values (%1) returning COUNTER_ID")
                          .arg(automatic))
                .toInt64();
        // Each run opens its own connection under its login, so the two threads share only the
        // counter.
        const auto take = [&](const char* login, std::vector<qint64>& numbers) {
            Connection connection(db.options(login));
            TVelCounters counters(connection);
            for (int i = 0; i < 100; ++i)
                numbers.push_back(counters.GetValue(counter, kToday).Number);
        };
        std::vector<qint64> annas, bens;
        auto annaTaking = std::async(std::launch::async, take, "ANNA", std::ref(annas));
        take("BEN", bens);
        // Waits for Anna's thread, and passes on its exception, before her numbers are read.
        annaTaking.get();
        std::vector<qint64> all = annas;
        all.insert(all.end(), bens.begin(), bens.end());
        std::ranges::sort(all);
        // In sorted order a number handed out twice would stand next to itself.
        EXPECT_EQ(std::ranges::adjacent_find(all), all.end());
        EXPECT_EQ(all.size(), 200u);

        // Say Ben draws 201 and Anna 202. Ben cannot return 202, Anna can; now 201 is the last,
        // but Anna did not take it, and Ben is refused too, as one step back has already been
        // made. The next draw is therefore 202 again.
        const TCounterValue bens1 = ben.GetValue(counter, kToday);
        const TCounterValue annas1 = anna.GetValue(counter, kToday);
        EXPECT_FALSE(ben.ReleaseValue(counter, annas1)) << "Ben gave back Anna's number";
        EXPECT_TRUE(anna.ReleaseValue(counter, annas1));
        EXPECT_FALSE(anna.ReleaseValue(counter, bens1)) << "Anna gave back Ben's number";
        EXPECT_FALSE(ben.ReleaseValue(counter, bens1)) << "a number given back a second step";
        EXPECT_EQ(ben.GetValue(counter, kToday), annas1);
    }
}

} // namespace
} // namespace quenley::test
