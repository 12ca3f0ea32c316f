/*
 * Counts nested levels of work on a read and a write transaction, so that inner levels leave the
 * commit to the outermost. TReadScope goes through PushRT and PopRT, while TSaveScope moves the
 * write depth itself and leaves commit and rollback to its SaveScope. Without FWT both sides use
 * FRT and rtCount.
 */
#include "util/data/transaction_pair.h"

#include "util/data/connection_extensions.h"

namespace quenley {
namespace {

void Push(Transaction& transaction, unsigned& depth, bool autoStart)
{
    if (autoStart)
        transaction.start();
    ++depth;
}

void Leave(unsigned& depth)
{
    // A Commit or Rollback inside a level has already set the depth to 0, and an unsigned counter
    // would wrap.
    if (depth > 0)
        --depth;
}

void Pop(Transaction& transaction, unsigned& depth, bool autoCommit, bool commitRetaining)
{
    Leave(depth);
    if (commitRetaining)
        transaction.commitRetaining();
    if (autoCommit && depth == 0)
        transaction.commit();
}

} // namespace

TTransactionPair::TTransactionPair(Connection& AConnection)
    : FOwnRT(NewReadTransaction(AConnection)), FOwnWT(NewWriteTransaction(AConnection)), FRT(*FOwnRT), FWT(FOwnWT.get())
{
}

TTransactionPair::TTransactionPair(Transaction& ATransaction) : FRT(ATransaction) {}

TTransactionPair::TTransactionPair(Transaction& AReadTransaction, Transaction& AWriteTransaction)
    : FRT(AReadTransaction), FWT(&AWriteTransaction)
{
}

// The other pair keeps ownership, so it must outlive this one.
TTransactionPair::TTransactionPair(TTransactionPair& ATransactionPair)
    : FRT(ATransactionPair.FRT), FWT(ATransactionPair.FWT)
{
}

void TTransactionPair::PushRT(bool AutoStart)
{
    Push(FRT, rtCount, AutoStart);
}

void TTransactionPair::PushWT(bool AutoStart)
{
    Push(wt(), WriteDepth(), AutoStart);
}

void TTransactionPair::PopRT(bool AutoCommit, bool CommitRetaining)
{
    Pop(FRT, rtCount, AutoCommit, CommitRetaining);
}

void TTransactionPair::PopWT(bool AutoCommit, bool CommitRetaining)
{
    Pop(wt(), WriteDepth(), AutoCommit, CommitRetaining && FWT);
}

void TTransactionPair::Commit()
{
    CommitRT();
    CommitWT();
}

void TTransactionPair::CommitRT()
{
    // Reset first, so the depth is 0 even when the commit throws.
    rtCount = 0;
    FRT.commit();
}

void TTransactionPair::CommitWT()
{
    WriteDepth() = 0;
    wt().commit();
}

void TTransactionPair::Rollback()
{
    RollbackRT();
    RollbackWT();
}

void TTransactionPair::RollbackRT()
{
    rtCount = 0;
    FRT.rollback();
}

void TTransactionPair::RollbackWT()
{
    WriteDepth() = 0;
    wt().rollback();
}

// Only an exception newer than the scope holds back the commit: a count of 1 at both ends still
// commits.
TReadScope::TReadScope(TTransactionPair& pair) : FPair(pair), FExceptions(std::uncaught_exceptions())
{
    FPair.PushRT();
}

TReadScope::~TReadScope() noexcept(false)
{
    // After an error the transaction is left to the next level that ends well.
    FPair.PopRT(std::uncaught_exceptions() == FExceptions);
}

TSaveScope::TSaveScope(TTransactionPair& pair)
    : FPair(pair), FScope(pair.wt(), pair.WriteDepth() == 0 ? SaveScope::Commit : SaveScope::KeepOpen)
{
    // Counted after FScope has read the depth, or no level would see 0 and commit.
    ++FPair.WriteDepth();
}

TSaveScope::~TSaveScope() noexcept(false)
{
    Leave(FPair.WriteDepth());
}

} // namespace quenley
