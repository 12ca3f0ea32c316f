#pragma once

#include "platform/data/transaction.h"

#include <memory>

namespace quenley {

/// A read and a write transaction that nested units of work share.
///
/// A level is a counter and nothing else: the outermost pop commits, also after an error. So
/// wrap a save in a TSaveScope and a load in a TReadScope instead of pushing and popping by hand.
class TTransactionPair
{
public:
    /// Makes its own two transactions, which are rolled back when it is destroyed.
    explicit TTransactionPair(Connection& AConnection);
    /// Both sides are this one transaction, and have one depth.
    explicit TTransactionPair(Transaction& ATransaction);
    TTransactionPair(Transaction& AReadTransaction, Transaction& AWriteTransaction);
    /// Shares the other pair's transactions, with depths of its own.
    explicit TTransactionPair(TTransactionPair& ATransactionPair);
    TTransactionPair& operator=(const TTransactionPair&) = delete;

    Transaction& rt() const { return FRT; }
    Transaction& wt() const { return FWT ? *FWT : FRT; }

    void PushRT(bool AutoStart = true);
    void PushWT(bool AutoStart = true);
    void PopRT(bool AutoCommit = true, bool CommitRetaining = false);
    /// A pair on a single transaction ignores `CommitRetaining`.
    void PopWT(bool AutoCommit = true, bool CommitRetaining = false);

    /// Each resets the depth of the sides it ends.
    void Commit();
    void CommitRT();
    void CommitWT();
    void Rollback();
    void RollbackRT();
    void RollbackWT();

    Query CreateRQ(const SqlText& sql = {}) const { return Query(rt(), sql); }
    Query CreateWQ(const SqlText& sql = {}) const { return Query(wt(), sql); }

private:
    friend class TSaveScope;

    unsigned& WriteDepth() { return FWT ? wtCount : rtCount; }

    std::unique_ptr<Transaction> FOwnRT;
    std::unique_ptr<Transaction> FOwnWT;
    Transaction& FRT;
    Transaction* FWT = nullptr;
    unsigned rtCount = 0;
    unsigned wtCount = 0;
};

/// One read level for the rest of a block.
class TReadScope
{
public:
    explicit TReadScope(TTransactionPair& pair);
    TReadScope(const TReadScope&) = delete;
    TReadScope& operator=(const TReadScope&) = delete;
    ~TReadScope() noexcept(false);

private:
    TTransactionPair& FPair;
    int FExceptions;
};

/// One write level for the rest of a block, as a SaveScope: the outermost level commits on
/// success, and an error that leaves the block rolls back what was done in it.
class TSaveScope
{
public:
    explicit TSaveScope(TTransactionPair& pair);
    ~TSaveScope() noexcept(false);

private:
    TTransactionPair& FPair;
    SaveScope FScope;
};

} // namespace quenley
