#pragma once

#include "platform/data/firebird/attachment.h"

#include <vector>

class QIODevice;

namespace quenley {
struct TransactionOptions;
}

namespace quenley::firebird {

/// One life of a transaction, from its start to its commit or rollback.
class TransactionHandle
{
public:
    TransactionHandle(std::shared_ptr<Attachment> attachment, const TransactionOptions& options);
    ~TransactionHandle();

    const std::shared_ptr<Attachment>& attachment() const { return m_attachment; }
    /// Throws once it has ended or its connection is lost.
    Firebird::ITransaction* handle() const;
    bool isAlive() const { return m_handle && m_attachment->isAlive(); }

    void commit();
    void commitRetaining();
    /// Always ends it: should the server not hear, it rolls back by itself.
    void rollback() noexcept;
    void executeImmediate(const QString& text);

    /// Gives the new blob's ID.
    qint64 writeBlob(QIODevice& source);
    void readBlob(qint64 id, QIODevice& target);
    QByteArray readBlob(qint64 id);
    /// A blob that an expression made, which goes with the transaction.
    static bool isTemporaryBlob(qint64 id);

    /// For a read committed transaction, a snapshot on the same connection that, while it is held, keeps the server
    /// from collecting the row versions that this transaction's statements read from then on, and with them their
    /// blobs; the statements that hold it share one. Null for a snapshot, which keeps what it reads by itself.
    ///
    /// Read committed keeps no version for its statements: once another transaction has replaced a row and committed,
    /// the server may collect the version read, blob and all, before the blob is opened, and give its place to a blob
    /// of a third transaction, even one that never commits. The blob's ID then reads that other blob's bytes.
    std::shared_ptr<TransactionHandle> keepVersionsRead();

    qint64 writes = 0; ///< statements whose work is not yet committed
    /// A cursor has run in this read-write transaction since its last commit: it may have been a procedure's that
    /// writes, whose work is as uncommitted as that of the statements counted in `writes`.
    bool cursorsMayHaveWritten = false;
    bool isReadOnly() const { return m_readOnly; }
    std::vector<int> savepoints; ///< the oldest first
    std::vector<Statement*> cursors;

private:
    void closeCursors() noexcept;
    /// Its statements have ended with it.
    void endKeeper() noexcept;

    std::shared_ptr<Attachment> m_attachment;
    Ref<Firebird::ITransaction> m_handle;
    bool m_readCommitted;
    bool m_readOnly;
    std::weak_ptr<TransactionHandle> m_keeper;
};

} // namespace quenley::firebird
