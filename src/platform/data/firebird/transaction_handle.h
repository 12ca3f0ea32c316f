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

    qint64 writes = 0;           ///< statements whose work is not yet committed
    std::vector<int> savepoints; ///< the oldest first
    std::vector<Statement*> cursors;

private:
    void closeCursors() noexcept;

    std::shared_ptr<Attachment> m_attachment;
    Ref<Firebird::ITransaction> m_handle;
};

} // namespace quenley::firebird
