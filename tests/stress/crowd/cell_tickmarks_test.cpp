#include "platform/data/errors.h"
#include "platform/data/rows/row_writer.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"

#include <QDateTime>

#include <gmock/gmock.h>

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <set>
#include <thread>

// Three members put tickmarks on the cells of a lead schedule and take them off again, each on an account of the
// chart as the schedule showed it a moment before, while the team leader deletes the accounts and adds them again under
// their codes, as the chart's window does, and a member who may only read reads the schedule's tickmarks. Each write
// is stored, or refused in words the program has for it: a change at the same moment, an account gone, an account
// that bears a tickmark. At the end every tickmark told as placed and not taken off stands on its cell, none told
// refused or taken off does, and none stands on an account that no schedule shows; nor did one meanwhile: no
// account's deletion was committed before the removal of a tickmark on it began.
//
// What the reader reads is not the judge of that. Firebird 3.0.11 lets a reader, even one that reads the database as
// it was when it began, pass over a row just as another's statement that changed it is undone, as a deletion of an
// account that the account's tickmark refuses is: such a reader then sees a tickmark on an account that stands. A
// deletion, too, may pass over its row so, and changes nothing; the window's deletion runs again, as it does here.

namespace quenley::test::crowd {
namespace {

/// Thirty seconds, or QUENLEY_CROWD_SECONDS.
int raceSeconds()
{
    bool given = false;
    const int seconds = qEnvironmentVariableIntValue("QUENLEY_CROWD_SECONDS", &given);
    return given && seconds > 0 ? seconds : 30;
}

/// Whether the program tells the error in its own words as one of `keys`, or as a change at the same moment. "RowGone"
/// is also a data set's refusal of a row that it finds gone.
bool toldAs(const std::exception& error, std::initializer_list<const char*> keys)
{
    const auto* refusal = dynamic_cast<const DatabaseError*>(&error);
    if (const auto* gone = dynamic_cast<const ValidationError*>(&error))
        return std::ranges::count(keys, std::string_view("RowGone")) > 0 &&
               gone->message() == RowWriter::rowIsGone().message();
    if (!refusal)
        return false;
    if (refusal->kind() == DatabaseError::Kind::LockConflict)
        return true;
    return std::ranges::any_of(keys, [&](const char* key) { return refusal->exceptionKey() == key; });
}

TEST(CellTickmarks, PlacedAndTakenOffWhileTheirAccountsAreDeletedAndAddedAgainNoneIsLostNorLeftWithoutItsAccount)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const QStringList tickers{"ANNA", "BEN", "CARA"};
    std::map<QString, qint64> employees;
    for (const QString& login : tickers + QStringList{"LEADER"})
        employees[login] = app.addUser(login, {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
    employees["READER"] = app.addUser("READER", {{"Audits", aclWrite}});
    const qint64 audit = addBareEngagement(db, addSampleMethodology());
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", audit}});
    for (const auto& [login, employee] : employees) {
        const bool reads = login == "READER";
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", audit}, {"E", employee}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, :LEVEL, :SAVE, 1)",
                   {{"ID", root}, {"A", audit}, {"E", employee}, {"LEVEL", reads ? 2 : 3}, {"SAVE", reads ? 0 : 1}});
    }
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
               {{"E", employees["LEADER"]}, {"A", audit}});
    const Value schedule = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = "
                                     "'B12' and ITEM_TYPE = 'sitLeadSchedule'",
                                     {{"A", audit}});
    ASSERT_FALSE(schedule.isNull());
    db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('v', 'AGREED')");
    const QStringList codes{"5101", "5102", "5103", "5104", "5105", "5106"};
    for (const QString& code : codes)
        db.execute("insert into AS_AUDIT_ACCOUNTCHART (AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) values (:A, :C, :C)",
                   {{"A", audit}, {"C", code}});
    app.stop();
    db.admin().close();

    const Params on{{"A", audit}, {"I", schedule}};
    // The accounts as the schedule's window shows them, which it reads before a tickmark is put on one.
    const Sql chart{"select ACCOUNT_ID, ACCOUNT_SHIF from VIEW_AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and "
                    "ACCOUNT_SHIF starting with '510' order by ACCOUNT_SHIF"};
    const auto accountsAs = [&](Connection& connection) {
        Transaction read(connection, Transaction::ReadOnly);
        std::vector<std::pair<Value, QString>> accounts;
        for (Query rows = read.query(chart, on); rows.next();) {
            const Record row = rows.record();
            accounts.emplace_back(row["ACCOUNT_ID"], row["ACCOUNT_SHIF"].toString());
        }
        return accounts;
    };

    const qint64 end = QDateTime::currentMSecsSinceEpoch() + raceSeconds() * 1000;
    const auto running = [end] { return QDateTime::currentMSecsSinceEpoch() < end; };
    std::mutex told;
    QStringList unexpected;
    const auto keep = [&](const QString& who, const std::exception& error) {
        const std::lock_guard lock(told);
        unexpected << who + ": " + error.what();
    };
    std::atomic<int> placed = 0, takenOff = 0, refusedMarks = 0, deleted = 0, refusedDeletions = 0, reads = 0;
    std::atomic<int> accountsPassedOver = 0;
    // When each write was committed, from before its commit to after it, in milliseconds: the tickmarks' placing and
    // removal, and the accounts' deletion; and on which account each tickmark was put.
    using Span = std::pair<qint64, qint64>;
    std::mutex timed;
    std::map<qint64, Span> takenOffAt, deletedAt;
    std::map<qint64, qint64> accountOf;
    const auto committing = [&](Transaction& write, std::map<qint64, Span>& at, qint64 key) {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        write.commit();
        const std::lock_guard lock(timed);
        at[key] = {before, QDateTime::currentMSecsSinceEpoch()};
    };
    // Of each member, the tickmarks standing as the program told him, and those it told him it refused.
    std::map<QString, std::set<qint64>> standing, refused;

    const auto ticking = [&](const QString& login) {
        Connection connection(db.options(login));
        std::set<qint64>& mine = standing[login];
        for (int number = 0; running(); ++number) {
            if (!mine.empty() && number % 2 == 1) {
                const qint64 tickmark = *mine.begin();
                try {
                    Transaction write(connection);
                    write.execute(SqlText::dynamic("execute procedure DELETE_AD_TICKMARKS(:T, :A)"),
                                  Params{on}.set("T", tickmark));
                    committing(write, takenOffAt, tickmark);
                    mine.erase(tickmark);
                    ++takenOff;
                } catch (const std::exception& error) {
                    if (!toldAs(error, {"ChangedByAnotherUser"}))
                        keep(login + " taking off", error);
                }
                continue;
            }
            const auto accounts = accountsAs(connection);
            if (accounts.empty())
                continue;
            const Value account = accounts[(number / 2 + tickers.indexOf(login)) % accounts.size()].first;
            Transaction write(connection);
            const qint64 tickmark =
                write.scalar(SqlText::dynamic("select NEXT_KEY('GEN_AD_TICKMARKS_ID', 1) from RDB$DATABASE")).toInt64();
            try {
                write.execute(SqlText::dynamic("execute procedure ADD_AD_IT_LEADSCHEDULE_TM(:T, :I, :A, :ACC, 1, 'v', "
                                               "'Agreed to the bank letter')"),
                              Params{on}.set("T", tickmark).set("ACC", account));
                write.commit();
                {
                    const std::lock_guard lock(timed);
                    accountOf[tickmark] = account.toInt64();
                }
                mine.insert(tickmark);
                ++placed;
            } catch (const std::exception& error) {
                refused[login].insert(tickmark);
                ++refusedMarks;
                if (!toldAs(error, {"ChangedByAnotherUser", "ReferenceGone"}))
                    keep(login + " placing", error);
            }
        }
    };
    const auto keepingTheChart = [&] {
        Connection connection(db.options("LEADER"));
        for (int number = 0; running(); ++number) {
            const auto accounts = accountsAs(connection);
            if (accounts.empty())
                continue;
            const auto& [account, code] = accounts[number % accounts.size()];
            try {
                Transaction write(connection);
                write.executeOnRow(
                    SqlText::dynamic("delete from TM_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_ID = :ACC"),
                    Params{on}.set("ACC", account));
                committing(write, deletedAt, account.toInt64());
                ++deleted;
            } catch (const std::exception& error) {
                ++refusedDeletions;
                if (!toldAs(error, {"ChangedByAnotherUser", "AccountHasTickmarkInLS", "RowGone"}))
                    keep("LEADER deleting", error);
                continue;
            }
            // The account comes back under its code, with a key of its own, as the chart's window adds it.
            for (int tries = 0; tries < 100; ++tries)
                try {
                    Transaction write(connection);
                    const Value key = write.scalar(
                        SqlText::dynamic("select NEXT_KEY('GEN_AUDIT_ACCOUNTCHART_ID', 1) from RDB$DATABASE"));
                    write.execute(SqlText::dynamic("insert into TM_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, "
                                                   "ACCOUNT_SHIF, ACCOUNT_NAME) values (:K, :A, :C, :C)"),
                                  Params{on}.set("K", key).set("C", code));
                    write.commit();
                    break;
                } catch (const std::exception& error) {
                    if (!toldAs(error, {"ChangedByAnotherUser"})) {
                        keep("LEADER adding", error);
                        break;
                    }
                }
        }
    };
    const auto reading = [&] {
        Connection connection(db.options("READER"));
        while (running()) {
            try {
                // One snapshot for the tickmarks and the accounts, as one look at the schedule.
                Transaction read(connection, {.readOnly = true, .snapshot = true});
                read.scalar(SqlText::dynamic("select count(*) from VIEW_USER_IT_LEADSCHEDULE_TM where AUDIT_ID = :A "
                                             "and ITEM_ID = :I"),
                            on);
                accountsPassedOver +=
                    read.scalar(SqlText::dynamic("select count(*) from VIEW_USER_IT_LEADSCHEDULE_TM T "
                                                 "where T.AUDIT_ID = :A and T.ITEM_ID = :I and not exists "
                                                 "(select 1 from VIEW_AS_AUDIT_ACCOUNTCHART C where "
                                                 "C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID)"),
                                on)
                        .toInt();
                read.commit();
                ++reads;
            } catch (const std::exception& error) {
                if (!toldAs(error, {}))
                    keep("READER", error);
            }
        }
    };
    std::vector<std::thread> users;
    for (const QString& login : tickers)
        users.emplace_back(ticking, login);
    users.emplace_back(keepingTheChart);
    users.emplace_back(reading);
    for (std::thread& user : users)
        user.join();
    std::cout << placed << " tickmarks placed, " << takenOff << " taken off, " << refusedMarks << " refused; "
              << deleted << " accounts deleted and added again, " << refusedDeletions << " deletions refused; " << reads
              << " reads of the schedule, " << accountsPassedOver << " tickmarks read without their account"
              << std::endl;

    EXPECT_THAT(unexpected, testing::IsEmpty());
    QStringList stoodOnAnAccountGone;
    for (const auto& [tickmark, account] : accountOf) {
        const auto deletion = deletedAt.find(account);
        const auto removal = takenOffAt.find(tickmark);
        if (deletion != deletedAt.end() && removal != takenOffAt.end() &&
            deletion->second.second < removal->second.first)
            stoodOnAnAccountGone << QString("%1 on %2").arg(tickmark).arg(account);
    }
    EXPECT_THAT(stoodOnAnAccountGone, testing::IsEmpty())
        << "tickmarks that stood on an account whose deletion was committed";
    Connection check(db.options());
    Transaction& stored = check.defaultTransaction();
    for (const QString& login : tickers) {
        SCOPED_TRACE(login.toStdString());
        std::set<qint64> cells;
        for (const Value& cell :
             stored.column(Sql{"select C.TICKMARK_ID from AD_IT_LEADSCHEDULE_TICKMARKS C join AD_TICKMARKS T on "
                               "T.TICKMARK_ID = C.TICKMARK_ID and T.AUDIT_ID = C.AUDIT_ID where C.AUDIT_ID = :A and "
                               "T.CREATED_BY = :E"},
                           {{"A", audit}, {"E", employees[login]}}))
            cells.insert(cell.toInt64());
        EXPECT_EQ(cells, standing[login]) << "the tickmarks on cells, against those told as standing";
        std::vector<qint64> storedThoughRefused;
        std::ranges::set_intersection(cells, refused[login], std::back_inserter(storedThoughRefused));
        EXPECT_THAT(storedThoughRefused, testing::IsEmpty());
    }
    EXPECT_EQ(stored
                  .scalar(Sql{"select count(*) from AD_IT_LEADSCHEDULE_TICKMARKS C where C.AUDIT_ID = :A and not "
                              "exists (select 1 from AS_AUDIT_ACCOUNTCHART K where K.ACCOUNT_ID = C.ACCOUNT_ID and "
                              "K.AUDIT_ID = C.AUDIT_ID)"},
                          {{"A", audit}})
                  .toInt(),
              0)
        << "tickmarks on cells of accounts gone";
    EXPECT_EQ(
        stored.scalar(Sql{"select count(*) from AD_TICKMARKS where AUDIT_ID = :A"}, {{"A", audit}}).toInt(),
        stored.scalar(Sql{"select count(*) from AD_IT_LEADSCHEDULE_TICKMARKS where AUDIT_ID = :A"}, {{"A", audit}})
            .toInt())
        << "tickmarks without their cell";
    EXPECT_EQ(stored
                  .scalar(Sql{"select list(ACCOUNT_SHIF, ' ') from (select ACCOUNT_SHIF from AS_AUDIT_ACCOUNTCHART "
                              "where AUDIT_ID = :A and ACCOUNT_SHIF starting with '510' order by ACCOUNT_SHIF)"},
                          {{"A", audit}})
                  .toString(),
              codes.join(' '))
        << "the chart holds each account once";
    // Writes that met: tickmarks on an account being deleted, and deletions of an account that bore one.
    EXPECT_GT(deleted, 0);
    EXPECT_GT(refusedDeletions, 0);
    EXPECT_GT(refusedMarks, 0);
    EXPECT_GT(reads, 0);
}

} // namespace
} // namespace quenley::test::crowd
