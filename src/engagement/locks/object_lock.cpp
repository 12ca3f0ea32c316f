/*
 * Takes, renews and releases the database rows that keep two users from editing one stored
 * document at the same time. Lock, Renew and the two static questions share one query, which gives
 * ownership and age as the server sees them; Lock and Renew read it again after writing and go by
 * that answer. FKey and FIsLocked hold what the object last obtained, and Unlock works from them,
 * so asking for another key first releases the former one. The scope class ties Unlock to the end
 * of a block.
 */
#include "engagement/locks/object_lock.h"

#include "core/database/vel_dm.h"
#include "platform/data/errors.h"
#include "platform/data/transaction.h"

#include <QDebug>

namespace quenley {
namespace {

// The row as the current user sees it: whether it is this user's own, and its age by the server's clock.
const Sql kLockRow{"select iif(LOCKED_BY is not distinct from CURRENT_EMPLOYEE_ID() and IS_CLIENT_EMPLOYEE = 0, 1, 0) "
                   "as IS_OWN, datediff(minute from LOCK_UPDATED to current_timestamp) as LOCK_AGE "
                   "from CORE_LOCKED_OBJECTS where OBJECT_ID = :OBJECT_ID"};
const Sql kLock{"execute procedure CORE_LOCK_OBJECT(:OBJECT_ID)"};
const Sql kUpdateLock{"execute procedure CORE_UPDATE_LOCK_OBJECT(:OBJECT_ID)"};
const Sql kUnlock{"execute procedure CORE_UNLOCK_OBJECT(:OBJECT_ID)"};

} // namespace

QString FileItemLockKey(qint64 itemID, qint64 auditID)
{
    return "AD_FILE-%d" + QString::number(itemID) + "-" + QString::number(auditID);
}

QString LeadScheduleLockKey(qint64 itemID, qint64 auditID)
{
    return "AD_LEADSCHEDULE-%d" + QString::number(itemID) + "-" + QString::number(auditID);
}

QString AttachmentLockKey(qint64 fileID)
{
    return "AD_ATTACHMENT_FILES-" + QString::number(fileID);
}

TObjectLock::~TObjectLock()
{
    // An exception must not leave a destructor, so a failed release ends in the log.
    try {
        Unlock();
    } catch (const std::exception& error) {
        qInfo() << "The lock" << FKey << "stays until it is taken over:" << error.what();
    }
}

bool TObjectLock::Lock(const QString& key)
{
    // A repeated request for the key already held is answered from memory: no query runs and the
    // row's age is not renewed.
    if (FIsLocked && key == FKey)
        return true;
    // The former key is given up before the new one is tried, so a refusal further down leaves the
    // object holding nothing.
    Unlock();
    if (key.isEmpty())
        return true;
    Transaction transaction(VelDM->cnVel);
    SaveScope save(transaction);
    const Params params{{"OBJECT_ID", key}};
    const std::optional<Record> row = transaction.row(kLockRow, params);
    // Another user's row of 179 minutes refuses here; one of 180 goes on to the update as a
    // takeover. An own row passes at any age.
    if (row && !(*row)["IS_OWN"].toBool() && (*row)["LOCK_AGE"].toInt64() < kAbandonedAfterMinutes)
        return false;
    try {
        transaction.execute(row ? kUpdateLock : kLock, params);
    } catch (const DatabaseError& error) {
        // Another user took the lock between the look and the taking: it is theirs, as if it had been there before.
        if (error.kind() != DatabaseError::Kind::UniqueViolation && error.kind() != DatabaseError::Kind::LockConflict)
            throw;
        return false;
    }
    // The server decides a takeover by its own rules; the lock is ours only when the row now says so.
    const std::optional<Record> after = transaction.row(kLockRow, params);
    if (!after || !(*after)["IS_OWN"].toBool())
        return false;
    FKey = key;
    FIsLocked = true;
    return true;
}

bool TObjectLock::Renew()
{
    if (!FIsLocked)
        return false;
    if (FKey.isEmpty())
        return true;
    Transaction transaction(VelDM->cnVel);
    SaveScope save(transaction);
    const Params params{{"OBJECT_ID", FKey}};
    transaction.execute(kUpdateLock, params);
    const std::optional<Record> row = transaction.row(kLockRow, params);
    // A missing row counts as lost, like one that names another user. With the flag cleared, a
    // later Unlock does not touch the row.
    FIsLocked = row && (*row)["IS_OWN"].toBool();
    return FIsLocked;
}

void TObjectLock::Unlock()
{
    if (!FIsLocked)
        return;
    // Cleared before the statement runs, so that after a failed release the destructor does not
    // try it a second time.
    FIsLocked = false;
    Transaction transaction(VelDM->cnVel);
    SaveScope save(transaction);
    transaction.execute(kUnlock, {{"OBJECT_ID", FKey}});
}

bool TObjectLock::LockedByOther(const QString& key)
{
    Transaction transaction(VelDM->cnVel, Transaction::ReadOnly);
    const std::optional<Record> row = transaction.row(kLockRow, {{"OBJECT_ID", key}});
    return row && !(*row)["IS_OWN"].toBool();
}

bool TObjectLock::HeldByOther(const QString& key)
{
    Transaction transaction(VelDM->cnVel, Transaction::ReadOnly);
    const std::optional<Record> row = transaction.row(kLockRow, {{"OBJECT_ID", key}});
    return row && !(*row)["IS_OWN"].toBool() && (*row)["LOCK_AGE"].toInt64() < kAbandonedAfterMinutes;
}

// The scope keeps a reference, so the lock must outlive it.
TObjectLockScope::~TObjectLockScope()
{
    try {
        FLock.Unlock();
    } catch (const std::exception& error) {
        qInfo() << "A lock stays until it is taken over:" << error.what();
    }
}

} // namespace quenley
