#include "financials/lead_schedule/lead_schedule_range.h"

#include "financials/lead_schedule/lead_schedule_form.h"
#include "platform/office/workbook.h"

#include <algorithm>
#include <map>
#include <set>

namespace quenley {
namespace {

/// The marker of a range to be filled: the logical value TRUE.
bool IsMarked(const CellRange& cell)
{
    const QVariant value = cell.value();
    return value.isValid() && value.toDouble() == 1 && cell.text().trimmed().compare("TRUE", Qt::CaseInsensitive) == 0;
}

qint64 KeyOf(const QVariant& value)
{
    bool number = false;
    const double key = value.toDouble(&number);
    return value.isValid() && value.typeId() != QMetaType::QString && number ? qint64(key) : 0;
}

bool IsNumeric(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::BigInt || type == FieldType::Decimal ||
           type == FieldType::Double;
}

/// The runs of equal keys, each as the rows from the first to the last, by key: each key is formatted in one call,
/// however many runs it has.
template <class Key>
std::map<Key, std::vector<std::pair<int, int>>> RunsOf(const std::vector<Key>& keys)
{
    std::map<Key, std::vector<std::pair<int, int>>> runs;
    for (size_t first = 0; first < keys.size();) {
        size_t last = first;
        while (last + 1 < keys.size() && keys[last + 1] == keys[first])
            ++last;
        runs[keys[first]].emplace_back(int(first), int(last));
        first = last + 1;
    }
    return runs;
}

} // namespace

void WriteLeadScheduleRange(Workbook& workbook, const QString& name, const DataSet& rows)
{
    const std::optional<CellRange> named = workbook.namedRange(name);
    if (!named)
        return;
    const CellArea area = named->area();
    Worksheet sheet = named->sheet();
    CellRange marker = sheet.cell(area.firstRow, area.firstColumn);
    if (!IsMarked(marker))
        return;
    const double baseSize = marker.format().fontSize.value_or(10);
    const int first = area.firstRow;
    const int c1 = area.firstColumn;
    const int c2 = area.lastColumn;
    int last = area.lastRow;

    const std::vector<Row> records = rows.rows();
    const int n = int(records.size());
    const auto accountOf = [&](int record) {
        const Value account = records[record]["ACCOUNT_ID"];
        return account.isNull() ? qint64(0) : account.toInt64();
    };

    // The rows that were there, by their key. Accounts claim their records first, each the first one of its account
    // not claimed yet (an account's breakdown rows share its account), so that headings and totals, which take the
    // free numbers after them, never take the record of an account that comes later.
    QVariantList keys;
    if (last > first)
        for (const QVariantList& row : sheet.range({first + 1, c1, last, c1}).values())
            keys << (row.isEmpty() ? QVariant() : row[0]);
    std::vector<int> assigned(keys.size(), 0);
    std::vector<bool> claimed(n + 1, false);
    std::map<qint64, std::vector<int>> recordsOfAccount;
    for (int record = 0; record < n; ++record)
        if (accountOf(record) > 0)
            recordsOfAccount[accountOf(record)].push_back(record + 1);
    int removed = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qint64 key = KeyOf(keys[i]);
        if (key <= 0)
            continue;
        int found = 0;
        if (const auto candidates = recordsOfAccount.find(key); candidates != recordsOfAccount.end())
            for (const int record : candidates->second)
                if (!claimed[record]) {
                    found = record;
                    break;
                }
        if (found > 0) {
            claimed[found] = true;
            assigned[i] = found;
        } else {
            assigned[i] = n + 1;
            ++removed;
        }
    }
    int pointer = 1;
    const auto nextFree = [&] {
        while (pointer <= n && claimed[pointer])
            ++pointer;
        if (pointer > n)
            return n + 2;
        claimed[pointer] = true;
        return pointer++;
    };
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (assigned[i] == 0)
            assigned[i] = nextFree();
    // Rows for the records that found none.
    int missing = 0;
    for (int record = 1; record <= n; ++record)
        missing += claimed[record] ? 0 : 1;
    if (missing > 0) {
        sheet.insertRows(last + 1, missing);
        for (int i = 0; i < missing; ++i)
            assigned.push_back(nextFree());
        last += missing;
    }
    // The rows in record order, then the accounts that are gone, then the spare rows. Rows that stand in that order
    // already, as they do when nothing moved, are left where they are: the values below write their keys.
    if (last > first && !std::is_sorted(assigned.begin(), assigned.end())) {
        CellValues column;
        for (const int key : assigned)
            column << QVariantList{double(key)};
        sheet.range({first + 1, c1, last, c1}).setValues(column);
        sheet.sortRows(first + 1, last, c1);
    }

    int next = first + n + 1;
    if (removed > 0) {
        // Struck out below the range, each with the account it stood for.
        CellValues gone;
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (assigned[i] == n + 1)
                gone << QVariantList{keys[i]};
        sheet.range({next, c1, next + removed - 1, c1}).setValues(gone);
        sheet.range({next, c1, next + removed - 1, c2}).setFormat({.struckOut = true});
        next += removed;
    }
    if (last >= next)
        sheet.deleteRows(next, last - next + 1);

    const CellArea filled{first, c1, first + n, c2};
    workbook.defineName(name, sheet.range(filled));
    if (n == 0)
        return;
    CellRange data = sheet.range({first + 1, c1, first + n, c2});
    sheet.range({first, c1, first, c2}).copyFormatsTo(data);
    // The key column takes the header's look, but shows its accounts as numbers, not as the marker's TRUE.
    sheet.range({first + 1, c1, first + n, c1}).setFormat({.numberFormat = "0"});

    // The fields of the columns: the key column holds the account, the others what their header names.
    const QVariantList header = sheet.range({first, c1, first, c2}).values().value(0);
    std::vector<int> fields{rows.fieldIndex("ACCOUNT_ID")};
    int nameColumn = -1;
    for (int c = 1; c < c2 - c1 + 1; ++c) {
        const QString title = c < header.size() ? header[c].toString().trimmed() : QString();
        const int field = title.isEmpty() || title.startsWith('=') ? -1 : rows.fieldIndex(title);
        fields.push_back(field);
        if (title == "ITEM_NAME")
            nameColumn = c;
    }

    CellValues values = data.values();
    for (int r = 0; r < n; ++r) {
        const Row& row = records[r];
        const qint64 account = accountOf(r);
        const bool total = row["IS_SUBTOTAL"].toBool();
        QVariantList& cells = values[r];
        while (cells.size() < int(fields.size()))
            cells << QVariant();
        for (int c = 0; c < int(fields.size()); ++c) {
            const int field = fields[c];
            if (field < 0) {
                // A column of the auditor's keeps its content beside accounts; headings and totals show nothing.
                if (account < 1)
                    cells[c] = QVariant();
                continue;
            }
            const Field& definition = rows.field(field);
            const QString fieldName = definition.name();
            const bool shown = account >= 1 || total || fieldName == "ITEM_NAME" || fieldName == "ITEM_CODE";
            const Value value = rows.value(row.id(), field);
            if (!shown || value.isNull())
                cells[c] = shown ? QVariant() : QVariant(QString());
            else if (IsNumeric(definition.type()))
                cells[c] =
                    definition.type() == FieldType::Decimal ? value.toDecimal().toDouble() : double(value.toInt64());
            else if (definition.type() == FieldType::Memo)
                cells[c] = value.toString();
            else
                cells[c] = rows.text(row.id(), field);
        }
    }
    data.setValues(values);

    // Bold headings and totals, sizes by level, italic totals; the name indented by level, totals right-aligned.
    const int maxLevel = rows.isEmpty() ? -1 : rows.aggregate(Aggregate::Max, "ITEM_LEVEL").toInt();
    const std::vector<int> sizes = LeadScheduleLevelSizes(maxLevel, qRound(baseSize));
    const auto sizeOf = [&](int level) {
        return sizes.empty() ? baseSize : double(sizes[std::clamp(level, 0, int(sizes.size()) - 1)]);
    };
    using TRowFormat = std::tuple<bool, bool, double>;
    std::vector<TRowFormat> formats;
    std::vector<std::pair<bool, int>> names;
    for (int r = 0; r < n; ++r) {
        const Row& row = records[r];
        const bool total = row["IS_SUBTOTAL"].toBool();
        const int level = row["ITEM_LEVEL"].toInt();
        formats.emplace_back(accountOf(r) < 1, total, total ? sizeOf(std::max(level - 1, 0)) : sizeOf(level));
        names.emplace_back(total, level);
    }
    for (const auto& [format, runs] : RunsOf(formats)) {
        const auto& [bold, italic, size] = format;
        std::vector<CellArea> areas;
        for (const auto& [from, to] : runs)
            areas.push_back({first + 1 + from, c1, first + 1 + to, c2});
        sheet.setFormat(areas, {.fontSize = size, .bold = bold, .italic = italic});
    }
    if (nameColumn >= 0)
        for (const auto& [format, runs] : RunsOf(names)) {
            CellFormat cell{.indent = format.second};
            if (format.first)
                cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
            std::vector<CellArea> areas;
            for (const auto& [from, to] : runs)
                areas.push_back({first + 1 + from, c1 + nameColumn, first + 1 + to, c1 + nameColumn});
            sheet.setFormat(areas, cell);
        }

    // A header's formula goes into every row of its column, its relative references moved.
    for (int c = 1; c < c2 - c1 + 1; ++c) {
        CellRange title = sheet.cell(first, c1 + c);
        try {
            if (title.formula().startsWith('='))
                title.copyTo(sheet.range({first + 1, c1 + c, first + n, c1 + c}));
        } catch (const std::exception&) {
            // A column whose formula cannot be copied keeps what it has.
        }
    }
}

} // namespace quenley
