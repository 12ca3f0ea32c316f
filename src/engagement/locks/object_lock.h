#pragma once

#include <QCoreApplication>
#include <QString>

namespace quenley {

// The keys under which every client of a database locks a stored document. They are stored and compared as text, so
// they are written exactly so: in the file-item and lead-schedule keys the two characters "%d" stay as they are.

/// "AD_FILE-%d1234-56" for item 1234 of engagement 56.
QString FileItemLockKey(qint64 itemID, qint64 auditID);
/// "AD_LEADSCHEDULE-%d77-56".
QString LeadScheduleLockKey(qint64 itemID, qint64 auditID);
/// "AD_ATTACHMENT_FILES-900".
QString AttachmentLockKey(qint64 fileID);

/// The lock of one stored document while it is edited outside the program or replaced from disk. A lock that its
/// holder has not renewed for three hours counts as abandoned and is taken over. Every lock and release is committed
/// at once in a transaction of its own, so that the other users see it. Ages are measured by the server's clock, and
/// a lock counts as taken only once the row names this user.
class TObjectLock
{
    Q_DECLARE_TR_FUNCTIONS(TObjectLock)

public:
    static constexpr int kAbandonedAfterMinutes = 180;

    TObjectLock() = default;
    /// Releases a lock still held; an error then is dropped, as the lock is taken over in time.
    ~TObjectLock();
    TObjectLock(const TObjectLock&) = delete;
    TObjectLock& operator=(const TObjectLock&) = delete;

    /// True when this object holds the lock of `key` now. An empty key, of an object not stored yet, is granted
    /// without a row. Somebody else's lock younger than three hours refuses; two users who find no row at the same
    /// moment both insert, and the second fails with the database's error.
    bool Lock(const QString& key);
    /// Releases what this object holds; nothing when it holds nothing. It holds nothing afterwards, also when the
    /// release fails.
    void Unlock();
    bool IsLocked() const { return FIsLocked; }
    /// Renews the lock this object holds, and answers whether it still does: a colleague may have taken it over once it
    /// was three hours old, and released it since. A lock lost so is no longer this object's, and its row is left to
    /// the taker.
    bool Renew();
    /// After the caller released the row itself, with the rows of other locks in one transaction.
    void Forget() { FIsLocked = false; }

    /// Whether somebody other than the current user holds a row for the key, whatever its age.
    static bool LockedByOther(const QString& key);
    /// Whether somebody other than the current user holds the lock of the key now: his row is younger than three
    /// hours, so that Lock would refuse it. For one who may replace a document without taking its lock.
    static bool HeldByOther(const QString& key);

private:
    QString FKey;
    bool FIsLocked = false;
};

/// Holds a lock for one operation: released when the block ends, however it ends.
class TObjectLockScope
{
public:
    explicit TObjectLockScope(TObjectLock& lock) : FLock(lock) {}
    ~TObjectLockScope();
    TObjectLockScope(const TObjectLockScope&) = delete;
    TObjectLockScope& operator=(const TObjectLockScope&) = delete;

private:
    TObjectLock& FLock;
};

} // namespace quenley
