#include "ui/grid/pivot_layouts.h"

#include "platform/data/connection.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "util/procs/compression.h"

namespace quenley {
namespace {

const Sql kGetType{"select TYPE_ID from PIVOTGRID_GET_TYPE(:ITEM_NAME)"};
const Sql kLayouts{"select ITEM_ID, ITEM_NAME from PIVOTGRID_ITEMS where TYPE_ID = :TYPE_ID order by ITEM_NAME"};
const Sql kStoreWithData{"update or insert into PIVOTGRID_ITEMS (ITEM_ID, TYPE_ID, ITEM_NAME, ITEM_DATA)"
                         " values (:ITEM_ID, :TYPE_ID, :ITEM_NAME, :ITEM_DATA)"};
const Sql kStore{"update or insert into PIVOTGRID_ITEMS (ITEM_ID, TYPE_ID, ITEM_NAME)"
                 " values (:ITEM_ID, :TYPE_ID, :ITEM_NAME)"};
const Sql kLayoutData{"select ITEM_DATA from PIVOTGRID_ITEMS where ITEM_ID = :ITEM_ID"};
const Sql kDelete{"delete from PIVOTGRID_ITEMS where ITEM_ID = :ITEM_ID"};

/// Runs the work in a transaction of its own, which it commits, or else rolls back and throws.
template <typename Work>
auto InTransaction(Connection& connection, TransactionOptions options, Work work)
{
    Transaction transaction(connection, options);
    transaction.start();
    try {
        if constexpr (std::is_void_v<decltype(work(transaction))>) {
            work(transaction);
            transaction.commit();
        } else {
            auto result = work(transaction);
            transaction.commit();
            return result;
        }
    } catch (...) {
        transaction.rollback();
        throw;
    }
}

} // namespace

TPivotGridItem::TPivotGridItem(TPivotGridSettings& owner) : FOwner(owner) {}

TPivotGridItem::TPivotGridItem(TPivotGridSettings& owner, qint64 id, QString name)
    : FOwner(owner), FName(std::move(name)), FID(id)
{
}

void TPivotGridItem::SetName(const QString& name)
{
    if (name == FName)
        return;
    FName = name;
    FChanged = true;
}

void TPivotGridItem::LoadDataFromStream(const QByteArray& layout)
{
    FData = CompressStream(layout);
    FChanged = true;
}

QByteArray TPivotGridItem::SaveDataToStream() const
{
    if (FID < 0)
        return {};
    if (FData)
        return DecompressStream(*FData);
    const QByteArray stored = InTransaction(FOwner.FConnection, Transaction::ReadOnly, [this](Transaction& read) {
        return read.scalar(kLayoutData, {{"ITEM_ID", FID}}).toBytes();
    });
    return stored.isEmpty() ? QByteArray() : DecompressStream(stored);
}

std::function<void()> TPivotGridItem::Write(Transaction& transaction, qint64 typeId)
{
    if (!FChanged || typeId < 0)
        return {};
    const qint64 id = FID >= 0 ? FID : FOwner.FConnection.nextGeneratorValue("GEN_PIVOTGRID_ITEM_ID");
    Params params{{"ITEM_ID", id}, {"TYPE_ID", typeId}, {"ITEM_NAME", FName}};
    if (FData)
        params.set("ITEM_DATA", *FData);
    transaction.execute(FData ? kStoreWithData : kStore, params);
    return [this, id] {
        FID = id;
        FChanged = false;
        FData.reset();
    };
}

void TPivotGridItem::Save()
{
    qint64 typeId = -1;
    const std::function<void()> stored = InTransaction(FOwner.FConnection, {}, [&](Transaction& transaction) {
        typeId = FOwner.ResolveType(transaction);
        return Write(transaction, typeId);
    });
    // A type made in a transaction that failed is gone again, so it is kept only now.
    FOwner.FTypeID = typeId;
    if (stored)
        stored();
}

TPivotGridSettings::TPivotGridSettings(Connection& connection, QString type)
    : FConnection(connection), FType(std::move(type))
{
}

TPivotGridSettings::TPivotGridSettings(Connection& connection, const QString& category, const QString& type)
    : TPivotGridSettings(connection, category + '.' + type)
{
}

TPivotGridItem& TPivotGridSettings::Add(std::unique_ptr<TPivotGridItem> item)
{
    FItems.push_back(std::move(item));
    return *FItems.back();
}

int TPivotGridSettings::IndexOf(const QString& name) const
{
    const auto found = std::ranges::find(FItems, name, [](const auto& item) { return item->Name(); });
    return found == FItems.end() ? -1 : static_cast<int>(found - FItems.begin());
}

qint64 TPivotGridSettings::ResolveType(Transaction& transaction) const
{
    if (FTypeID >= 0)
        return FTypeID;
    const Value id = transaction.scalar(kGetType, {{"ITEM_NAME", FType}});
    return id.isNull() ? -1 : id.toInt64();
}

void TPivotGridSettings::Load()
{
    std::vector<std::unique_ptr<TPivotGridItem>> loaded;
    qint64 typeId = -1;
    InTransaction(FConnection, {}, [&](Transaction& transaction) {
        typeId = ResolveType(transaction);
        if (typeId < 0)
            return;
        for (const Query& row : transaction.query(kLayouts, {{"TYPE_ID", typeId}}))
            loaded.push_back(
                std::make_unique<TPivotGridItem>(*this, row["ITEM_ID"].toInt64(), row["ITEM_NAME"].toString()));
    });
    FTypeID = typeId;
    for (auto& item : loaded)
        FItems.push_back(std::move(item));
}

void TPivotGridSettings::Save()
{
    qint64 typeId = -1;
    const std::vector<std::function<void()>> stored = InTransaction(FConnection, {}, [&](Transaction& transaction) {
        std::vector<std::function<void()>> marks;
        typeId = ResolveType(transaction);
        for (const auto& item : FItems) {
            if (std::function<void()> mark = item->Write(transaction, typeId))
                marks.push_back(std::move(mark));
        }
        return marks;
    });
    FTypeID = typeId;
    for (const auto& mark : stored)
        mark();
}

void TPivotGridSettings::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw Error(tr("There is no layout %1 in the list.").arg(index));
    if (const qint64 id = FItems[index]->ID(); id >= 0)
        InTransaction(FConnection, {}, [id](Transaction& transaction) {
            transaction.execute(kDelete, {{"ITEM_ID", id}});
        });
    FItems.erase(FItems.begin() + index);
}

} // namespace quenley
