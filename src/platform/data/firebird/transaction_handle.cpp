/*
 * Runs a transaction from start to end and moves blobs within it. Calls to the server go through
 * handle(), which refuses once the transaction is over. Ending follows a fixed order: the open
 * cursors are closed, the snapshot that guards the versions read is rolled back, and then the
 * transaction itself commits or rolls back.
 */
#include "platform/data/firebird/transaction_handle.h"

#include "platform/data/errors.h"
#include "platform/data/firebird/statement.h"
#include "platform/data/transaction.h"

#include <QBuffer>
#include <QCoreApplication>

#include <ibase.h>

#include <bit>

namespace quenley::firebird {
namespace {

// A segment's length has 16 bits, so it must stay below 65,536.
constexpr unsigned kSegmentBytes = 65000;

std::vector<unsigned char> parametersFor(const TransactionOptions& options)
{
    std::vector<unsigned char> block{isc_tpb_version3};
    block.push_back(options.readOnly ? isc_tpb_read : isc_tpb_write);
    // Read committed takes the newest committed version of a row even when another transaction has
    // a newer one pending.
    if (options.snapshot)
        block.push_back(isc_tpb_concurrency);
    else
        block.insert(block.end(), {isc_tpb_read_committed, isc_tpb_rec_version});

    // The timeout is held to what fits a single byte: 300 becomes 255, and 0 means not to wait at
    // all. It is sent as a four-byte number with the lowest byte first, so 10 goes out as 10, 0,
    // 0, 0.
    const auto seconds = static_cast<unsigned char>(std::min(options.lockTimeout, 255));
    if (seconds > 0)
        block.insert(block.end(), {isc_tpb_wait, isc_tpb_lock_timeout, 4, seconds, 0, 0, 0});
    else
        block.push_back(isc_tpb_nowait);
    return block;
}

[[noreturn]] void failCopy(const QIODevice& device)
{
    throw DataError(
        QCoreApplication::translate("Connection", "The data could not be copied: %1").arg(device.errorString()));
}

} // namespace

TransactionHandle::TransactionHandle(std::shared_ptr<Attachment> attachment, const TransactionOptions& options)
    : m_attachment(std::move(attachment)), m_readCommitted(!options.snapshot), m_readOnly(options.readOnly)
{
    const std::vector<unsigned char> block = parametersFor(options);
    Status status(m_attachment.get());
    m_handle.reset(m_attachment->handle().startTransaction(&status, block.size(), block.data()));
}

TransactionHandle::~TransactionHandle()
{
    rollback();
}

Firebird::ITransaction* TransactionHandle::handle() const
{
    // Called only because it throws when the connection is lost.
    m_attachment->handle();
    if (!m_handle)
        throw DataError("The result of a query was read after its transaction had ended.");
    return m_handle.get();
}

void TransactionHandle::commit()
{
    // Checked first, so that committing a transaction that is over fails before anything is
    // closed.
    handle();
    closeCursors();
    endKeeper();
    Status status(m_attachment.get());
    // When the commit fails, the reference stays in m_handle and the transaction can still be
    // rolled back.
    consume(m_handle, &Firebird::ITransaction::commit<Status>, status);
}

void TransactionHandle::commitRetaining()
{
    Status status(m_attachment.get());
    handle()->commitRetaining(&status);
    // Cleared only after the server has agreed; until then the work still counts as uncommitted.
    // The handle stays in use, and cursors are not closed here.
    writes = 0;
    cursorsMayHaveWritten = false;
    savepoints.clear();
}

void TransactionHandle::rollback() noexcept
{
    closeCursors();
    endKeeper();
    // Leaves m_handle null even on failure, so a further call, such as the destructor's, does
    // nothing.
    discard(m_handle, &Firebird::ITransaction::rollback<Status>);
}

void TransactionHandle::endKeeper() noexcept
{
    // The keeper is ended even if statements still hold it. It is a snapshot and so has no keeper
    // of its own, which ends the recursion.
    if (const std::shared_ptr<TransactionHandle> keeper = m_keeper.lock())
        keeper->rollback();
}

void TransactionHandle::closeCursors() noexcept
{
    // Each closeCursor() removes its own entry from the list, so a loop with an iterator would not
    // do.
    while (!cursors.empty())
        cursors.back()->closeCursor();
}

void TransactionHandle::executeImmediate(const QString& text)
{
    Status status(m_attachment.get(), &text);
    m_attachment->handle().execute(&status, handle(), 0, text.toUtf8(), SQL_DIALECT_V6, nullptr, nullptr, nullptr,
                                   nullptr);
}

qint64 TransactionHandle::writeBlob(QIODevice& source)
{
    Status status(m_attachment.get());
    ISC_QUAD id{};
    Ref<Firebird::IBlob> blob(m_attachment->handle().createBlob(&status, handle(), &id, 0, nullptr));
    char segment[kSegmentBytes];
    // A length of 0 is the end of the data and stops the loop; a negative one is an error.
    while (const qint64 length = source.read(segment, sizeof segment)) {
        if (length < 0)
            failCopy(source);
        blob->putSegment(&status, length, segment);
    }
    // The blob is complete only once it is closed, so its ID is handed out after that.
    consume(blob, &Firebird::IBlob::close<Status>, status);
    return std::bit_cast<qint64>(id);
}

void TransactionHandle::readBlob(qint64 id, QIODevice& target)
{
    Status status(m_attachment.get());
    auto quad = std::bit_cast<ISC_QUAD>(id);
    Ref<Firebird::IBlob> blob(m_attachment->handle().openBlob(&status, handle(), &quad, 0, nullptr));
    char segment[kSegmentBytes];
    unsigned length = 0;
    // A segment larger than the buffer arrives in several pieces with another result code; only
    // RESULT_NO_DATA ends the loop.
    while (blob->getSegment(&status, sizeof segment, segment, &length) != Firebird::IStatus::RESULT_NO_DATA) {
        if (target.write(segment, length) != length)
            failCopy(target);
    }
    consume(blob, &Firebird::IBlob::close<Status>, status);
}

QByteArray TransactionHandle::readBlob(qint64 id)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    readBlob(id, buffer);
    return buffer.data();
}

std::shared_ptr<TransactionHandle> TransactionHandle::keepVersionsRead()
{
    if (!m_readCommitted)
        return nullptr;
    std::shared_ptr<TransactionHandle> keeper = m_keeper.lock();
    if (!keeper) {
        keeper =
            std::make_shared<TransactionHandle>(m_attachment, TransactionOptions{.readOnly = true, .snapshot = true});
        // Held weakly here, so the snapshot ends with the last statement that holds it.
        m_keeper = keeper;
    }
    return keeper;
}

bool TransactionHandle::isTemporaryBlob(qint64 id)
{
    // The upper half of a stored blob's ID names its table. A temporary blob has none: 0:5 is
    // temporary, 80:5 is stored.
    return std::bit_cast<ISC_QUAD>(id).gds_quad_high == 0;
}

} // namespace quenley::firebird
