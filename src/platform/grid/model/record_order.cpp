/*
 * Sorts records by giving each an integer rank for one column at a time and sorting on those
 * ranks. rank() picks the cheapest way that suits the column: raw integers where the field stores
 * them, otherwise distinct keys that are sorted once and numbered. sortValue() chooses between
 * text and value by the same test, so that grouping finds equal cells side by side.
 */
#include "platform/grid/model/record_order.h"

#include "platform/data/data_set.h"
#include "platform/system/collation.h"

#include <QHash>

#include <numeric>

namespace quenley {
namespace {

/// A record with a number that orders as its cell does, so that the sort itself compares only numbers.
struct Ranked
{
    qint64 rank;
    RowId id;
};

// The smallest number, so nulls come first in ascending order and last in descending order.
constexpr qint64 kNullRank = std::numeric_limits<qint64>::min();

bool sortsByText(const GridColumn& column)
{
    return column.spec().text || !column.field() || column.field()->lookup().dataSet() ||
           (isText(column.type()) && column.hasOwnText());
}

/// Ranks by keys of any type. Equal keys are ranked once.
template <typename Key, typename KeyOf, typename Orderable>
void rankDistinct(std::vector<Ranked>& records, KeyOf keyOf, Orderable orderable)
{
    QHash<Key, int> numbers;
    std::vector<std::invoke_result_t<Orderable, const Key&>> distinct;
    for (Ranked& record : records) {
        const Key key = keyOf(record.id);
        // A new hash entry is 0, which therefore means "not seen", and numbers start at 1. Keys b,
        // a, b give the records 0, 1, 0 for now; sorting the distinct keys turns that into ranks
        // 1, 0, 1.
        int& number = numbers[key];
        if (number == 0) {
            distinct.push_back(orderable(key));
            number = static_cast<int>(distinct.size());
        }
        record.rank = number - 1;
    }

    std::vector<int> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return distinct[a] < distinct[b]; });
    std::vector<int> ranks(order.size());
    for (int rank = 0; int number : order)
        ranks[number] = rank++;
    for (Ranked& record : records)
        record.rank = ranks[record.rank];
}

void rank(std::vector<Ranked>& records, const GridColumn& column, const DataSet& dataSet)
{
    const int field = column.fieldIndex();
    if (sortsByText(column) || isText(column.type())) {
        rankDistinct<QString>(
            records, [&](RowId id) { return sortValue(column, id).toString(); },
            [](const QString& text) { return collationKey(text, Qt::CaseSensitive); });
    } else if (column.field()->isCalculated() || column.type() == FieldType::Double) {
        rankDistinct<Value>(
            records, [&](RowId id) { return column.value(id); }, [](const Value& value) { return value; });
    } else {
        // Blobs are told apart only as null or not null.
        const bool isBlob = column.type() == FieldType::Blob;
        for (Ranked& record : records)
            record.rank = dataSet.isNull(record.id, field) ? kNullRank
                          : isBlob                         ? 0
                                                           : dataSet.rawInteger(record.id, field);
    }
}

} // namespace

Value sortValue(const GridColumn& column, RowId id)
{
    if (sortsByText(column))
        return column.text(id);
    if (column.type() == FieldType::Blob)
        return {};
    const Value value = column.value(id);
    // Empty values become one plain null, so they fall into a single group.
    return value.isEmpty() ? Value() : value;
}

void sortRecords(std::vector<RowId>& records, const std::vector<GridColumn*>& keys, const DataSet& dataSet)
{
    if (keys.empty() || records.size() < 2)
        return;
    std::vector<Ranked> ranked;
    ranked.reserve(records.size());
    for (RowId id : records)
        ranked.push_back({0, id});

    // The least important key goes first. Sorting by name and then stably by city leaves the names
    // in order within each city.
    for (const GridColumn* key : keys | std::views::reverse) {
        rank(ranked, *key, dataSet);
        // Descending uses std::greater and not a reversed result, which would also turn round the
        // records that rank equal.
        if (key->spec().sortOrder == Qt::AscendingOrder)
            std::ranges::stable_sort(ranked, std::less(), &Ranked::rank);
        else
            std::ranges::stable_sort(ranked, std::greater(), &Ranked::rank);
    }
    std::ranges::transform(ranked, records.begin(), &Ranked::id);
}

} // namespace quenley
