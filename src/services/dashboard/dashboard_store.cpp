/*
 * Moves one row of dashboard data between the database and memory, compressing both parts on the
 * way in and decompressing them on the way out. Load and Save each open their own transaction, so
 * neither depends on an earlier call.
 */
#include "services/dashboard/dashboard_store.h"

#include "platform/archive/archive.h"
#include "platform/data/transaction.h"
#include "util/procs/compression.h"

namespace quenley {
namespace {

const Sql kLoadDashboard{"select USER_DASHBOARD, USER_CONFIG from VIEW_CORE_DASHBOARD"};
const Sql kSaveDashboard{"execute procedure CORE_UPDATE_DASHBOARD(:DASHBOARD, :CONFIG)"};

/// Damaged data reads as none, so that the dashboard starts afresh and the next save replaces it.
QByteArray Unpacked(const Value& stored)
{
    const QByteArray data = stored.toBytes();
    try {
        // Empty data never reaches the decompressor, so a part that was never stored is not
        // treated as damage.
        return data.isEmpty() ? data : DecompressStream(data);
    } catch (const ArchiveError&) {
        return {};
    }
}

Value Packed(const QByteArray& data)
{
    // An empty part is stored as a null value, which Unpacked turns back into an empty array.
    return data.isEmpty() ? Value() : Value(CompressStream(data));
}

} // namespace

std::optional<TDashboardData> TDashboardStore::Load()
{
    Transaction read(FConnection, Transaction::ReadOnly);
    const std::optional<Record> row = read.row(kLoadDashboard);
    if (!row)
        return std::nullopt;
    return TDashboardData{Unpacked((*row)["USER_DASHBOARD"]), Unpacked((*row)["USER_CONFIG"])};
}

void TDashboardStore::Save(const TDashboardData& data)
{
    Transaction write(FConnection);
    write.execute(kSaveDashboard, {{"DASHBOARD", Packed(data.Layout)}, {"CONFIG", Packed(data.Config)}});
    write.commit();
}

} // namespace quenley
