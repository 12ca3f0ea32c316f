#pragma once

#include "platform/data/errors.h"
#include "support/app/test_app.h"

#include <QDateTime>
#include <QStringList>
#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

namespace quenley::test::crowd {

/// What came of a race between the saves of one row and the writes that read it.
struct SavesRace
{
    std::atomic<int> saves = 0, refusedSaves = 0, writes = 0, refusedWrites = 0, denied = 0;
    std::mutex told;
    QStringList unexpected;
};

/// How a race judges its errors: a save's that is not a change at the same moment is kept as unexpected, or counted
/// as refused like any other where the saves only stand for a colleague's window.
struct SavesRaceRules
{
    bool savesTold = true;
};

/// Tells what came of `race`: the saves of `savesOf` (unless empty), the writes that stored `stored` and those refused
/// as a change at the same moment. Fails the test on any error the race did not expect.
inline void tellAndExpectNothingElse(const SavesRace& race, const char* stored, const char* savesOf = "")
{
    if (*savesOf != 0)
        std::cout << race.saves << " saves of " << savesOf << ", ";
    std::cout << race.writes << " " << stored << ", " << race.refusedWrites << " refused as a change at the same moment"
              << std::endl;
    EXPECT_THAT(race.unexpected, testing::IsEmpty());
}

/// Ends a save as a colleague's window does now and then: every other one is taken back, the rest committed.
inline void takeBackEveryOther(Transaction& save, int number)
{
    if (number % 2 == 0)
        save.rollback();
    else
        save.commit();
}

/// Three pairs of users at once, each on a connection of its own as each user's program has: one saves a row again
/// and again (`save` is given the try's number and ends its transaction itself, committing or taking it back), the
/// other for 30 seconds writes rows whose triggers read that row (`write` commits). A write or save refused as a
/// change at the same moment is counted; any other error is kept, as the rules say.
inline void raceSaves(TestDatabase& db, SavesRace& race, const QString& saver,
                      const std::function<void(Transaction&, int)>& save, const QString& writer,
                      const std::function<void(Transaction&)>& write, SavesRaceRules rules = {})
{
    std::atomic<bool> stop = false;
    const auto refused = [&](const char* what, const std::exception& error) {
        const auto* refusal = dynamic_cast<const DatabaseError*>(&error);
        if (refusal && (refusal->kind() == DatabaseError::Kind::LockConflict ||
                        refusal->message().contains("ChangedByAnotherUser")))
            return true;
        const std::lock_guard lock(race.told);
        race.unexpected << QString(what) + ": " + error.what();
        return false;
    };
    const auto saving = [&] {
        Connection connection(db.options(saver));
        for (int number = 0; !stop; ++number) {
            Transaction transaction(connection);
            try {
                save(transaction, number);
                ++race.saves;
            } catch (const std::exception& error) {
                if (!rules.savesTold || refused("save", error))
                    ++race.refusedSaves;
            }
        }
    };
    const auto writing = [&] {
        Connection connection(db.options(writer));
        const qint64 end = QDateTime::currentMSecsSinceEpoch() + 30'000;
        while (QDateTime::currentMSecsSinceEpoch() < end) {
            Transaction transaction(connection);
            try {
                write(transaction);
                ++race.writes;
            } catch (const std::exception& error) {
                if (refused("write", error))
                    ++race.refusedWrites;
            }
        }
        stop = true;
    };
    std::vector<std::thread> users;
    for (int user = 0; user < 3; ++user) {
        users.emplace_back(saving);
        users.emplace_back(writing);
    }
    for (std::thread& user : users)
        user.join();
}

} // namespace quenley::test::crowd
