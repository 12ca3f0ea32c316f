/*
 * Runs TObjectLock against rows of CORE_LOCKED_OBJECTS to pin down who is granted a lock, when an
 * old one gives way and what a release leaves behind. Most tests plant a row straight through the
 * database or add a trigger, log in with services.restart, call Lock, and read the row back. What
 * Lock returns is compared with IsLocked and with the stored holder, since the three must agree.
 */
#include "engagement/locks/object_lock.h"
#include "files_fixture.h"

namespace quenley::test {
namespace {

class ObjectLocks : public FilesFixture
{
protected:
    /// Somebody's lock row, renewed that many minutes ago by the server's clock.
    void lockAs(qint64 employee, int minutesAgo, int clientEmployee = 0)
    {
        // Matching on OBJECT_ID makes a repeated call overwrite the row, so a test can hand the
        // same object from one holder to another.
        db.execute(
            "update or insert into CORE_LOCKED_OBJECTS (OBJECT_ID, LOCK_UPDATED, LOCKED_BY, IS_CLIENT_EMPLOYEE) "
            "values (:KEY, dateadd(minute, -1 * cast(:MINUTES as integer), current_timestamp), :BY, :CLIENT) matching (OBJECT_ID)",
            {{"KEY", key}, {"MINUTES", minutesAgo}, {"BY", employee}, {"CLIENT", clientEmployee}});
    }

    QString holder()
    {
        return db
            .rows("select E.EMPLOYEE_FIRSTNAME, L.IS_CLIENT_EMPLOYEE from CORE_LOCKED_OBJECTS L "
                  "left join EMPLOYEE E on E.EMPLOYEE_ID = L.LOCKED_BY where L.OBJECT_ID = :KEY",
                  {{"KEY", key}})
            .value(0, "<none>");
    }

    // The base constructor has filled paperID and auditID by the time this is initialised.
    const QString key = FileItemLockKey(paperID, auditID);
};

TEST_F(ObjectLocks, KeysAreWrittenCharacterForCharacter)
{
    EXPECT_EQ(FileItemLockKey(1234, 56), "AD_FILE-%d1234-56");
    EXPECT_EQ(FileItemLockKey(5, 9), "AD_FILE-%d5-9");
    EXPECT_EQ(LeadScheduleLockKey(77, 56), "AD_LEADSCHEDULE-%d77-56");
    EXPECT_EQ(AttachmentLockKey(900), "AD_ATTACHMENT_FILES-900");
}

TEST_F(ObjectLocks, AnOtherUsersLockHoldsForThreeHoursByTheServersClockAndIsThenTakenOver)
{
    services.restart("ANNA");
    struct Case
    {
        int minutesAgo;
        int clientEmployee;
        bool granted;
    };
    // The limit lies between 179 minutes, refused, and 180, granted. The client flag does not
    // change the rule: 10 minutes is refused and 600 granted, and a takeover writes the flag back
    // to 0.
    for (const Case& c : {Case{179, 0, false}, Case{10, 1, false}, Case{180, 0, true}, Case{600, 1, true}}) {
        lockAs(ben, c.minutesAgo, c.clientEmployee);
        TObjectLock lock;
        EXPECT_EQ(lock.Lock(key), c.granted) << c.minutesAgo << " minutes, client employee " << c.clientEmployee;
        EXPECT_EQ(lock.IsLocked(), c.granted);
        EXPECT_EQ(holder(), c.granted ? "ANNA|0" : QString("BEN|%1").arg(c.clientEmployee));
        EXPECT_EQ(TObjectLock::LockedByOther(key), !c.granted);
        lock.Unlock();
        EXPECT_EQ(holder(), c.granted ? "<none>" : QString("BEN|%1").arg(c.clientEmployee))
            << "a release deletes only one's own row";
    }
}

TEST_F(ObjectLocks, OnesOwnLockOfAnyAgeIsRenewedAndAReleaseAfterATakeoverLeavesTheTakersRow)
{
    services.restart("ANNA");
    lockAs(anna, 5000);
    TObjectLock mine;
    ASSERT_TRUE(mine.Lock(key));
    EXPECT_EQ(db.scalar("select datediff(minute from LOCK_UPDATED to current_timestamp) from CORE_LOCKED_OBJECTS "
                        "where OBJECT_ID = :KEY",
                        {{"KEY", key}}),
              0)
        << "renewed, not refused as abandoned";
    // The object `mine` still counts itself as locked here, so its release has to go by the row's
    // owner and not by its own state alone.
    lockAs(ben, 0); // Ben took it over meanwhile
    mine.Unlock();
    EXPECT_EQ(holder(), "BEN|0");
    EXPECT_FALSE(mine.IsLocked());
}

TEST_F(ObjectLocks, AnObjectNotStoredYetLocksWithoutARowAndAFreedLockReleasesItsRow)
{
    services.restart("ANNA");
    {
        TObjectLock unstored;
        EXPECT_TRUE(unstored.Lock({}));
        EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0);
        TObjectLock held;
        ASSERT_TRUE(held.Lock(key));
        EXPECT_EQ(holder(), "ANNA|0");
    }
    // Unlock was never called: the row went when `held` left the scope.
    EXPECT_EQ(holder(), "<none>");
}

TEST_F(ObjectLocks, ATakeoverThatTheServerRefusesIsNoLock)
{
    // The server has the last word on a takeover: here it keeps every row as it is.
    db.admin().defaultTransaction().executeVerbatim(
        "create trigger KEEP_LOCKS for CORE_LOCKED_OBJECTS before update as begin "
        "new.LOCKED_BY = old.LOCKED_BY; new.LOCK_UPDATED = old.LOCK_UPDATED; end");
    db.admin().defaultTransaction().commit();
    services.restart("ANNA");
    // At 240 minutes the row is past the limit, so a takeover is tried. The trigger puts the old
    // values back without raising an error, so an update that succeeds does not prove that the
    // lock was won.
    lockAs(ben, 240);
    TObjectLock lock;
    EXPECT_FALSE(lock.Lock(key)) << "Ben still holds it, so Anna must not edit as well";
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(holder(), "BEN|0");
}

// The trigger stores Ben's row in a transaction of its own while Anna's insert is under way, so
// hers comes second for the same object. Its test on LOCKED_BY keeps the nested insert, which also
// runs as ANNA, from firing it again.
TEST_F(ObjectLocks, ALockThatAnotherUserTakesAtTheSameMomentIsHisAndNoError)
{
    // Ben takes it after Anna's look found no row, and before her own row is written.
    db.execute("create trigger BEN_COMES_FIRST for CORE_LOCKED_OBJECTS before insert as begin "
               "if (current_user = 'ANNA' and new.LOCKED_BY is distinct from " +
               QString::number(ben) +
               ") then "
               "in autonomous transaction do insert into CORE_LOCKED_OBJECTS (OBJECT_ID, LOCK_UPDATED, LOCKED_BY, "
               "IS_CLIENT_EMPLOYEE) values (new.OBJECT_ID, current_timestamp, " +
               QString::number(ben) + ", 0); end");
    db.execute("grant insert on CORE_LOCKED_OBJECTS to trigger BEN_COMES_FIRST");
    services.restart("ANNA");
    TObjectLock lock;
    // Starts as true so that a Lock that never assigned a result would fail the check below.
    bool granted = true;
    EXPECT_NO_THROW(granted = lock.Lock(key));
    EXPECT_FALSE(granted);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(holder(), "BEN|0");
}

} // namespace
} // namespace quenley::test
