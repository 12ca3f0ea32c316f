/*
 * Builds each named query on first use; later calls return the same object, whatever `ReadOnly`
 * they then pass.
 */
#include "util/data/query_list.h"

namespace quenley {

TQueryList::TQueryList(Connection& adb) : FOwnPair(std::make_unique<TTransactionPair>(adb)), ftp(*FOwnPair) {}

TQueryList::TQueryList(TTransactionPair& atp) : ftp(atp) {}

Query& TQueryList::Item(const QString& Name, bool ReadOnly)
{
    return FItems.try_emplace(Name, ReadOnly ? ftp.rt() : ftp.wt()).first->second;
}

} // namespace quenley
