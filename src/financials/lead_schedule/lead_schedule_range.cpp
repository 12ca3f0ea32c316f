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

/// Whether a cell as read holds what is to be written: empty is empty, whether as nothing or as an empty text.
bool SameCell(const QVariant& stored, const QVariant& written)
{
    const bool storedEmpty =
        !stored.isValid() || (stored.typeId() == QMetaType::QString && stored.toString().isEmpty());
    const bool writtenEmpty =
        !written.isValid() || (written.typeId() == QMetaType::QString && written.toString().isEmpty());
    if (storedEmpty || writtenEmpty)
        return storedEmpty == writtenEmpty;
    if (written.typeId() == QMetaType::Double)
        return stored.typeId() == QMetaType::Double && stored.toDouble() == written.toDouble();
    return stored.typeId() == QMetaType::QString && stored.toString() == written.toString();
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

/// The sheet and the rows filled, none when the name was left as it was.
std::optional<std::pair<Worksheet, CellArea>> FillRange(Workbook& workbook, const QString& name, const DataSet& rows)
{
    const std::optional<CellRange> named = workbook.namedRange(name);
    if (!named)
        return std::nullopt;
    const CellArea area = named->area();
    Worksheet sheet = named->sheet();
    CellRange marker = sheet.cell(area.firstRow, area.firstColumn);
    if (!IsMarked(marker))
        return std::nullopt;
    const double baseSize = marker.format().fontSize.value_or(10);
    const int first = area.firstRow;
    const int c1 = area.firstColumn;
    const int c2 = area.lastColumn;
    int last = area.lastRow;

    const std::vector<Row> records = rows.rows();
    const int n = int(records.size());
    const auto accountOf = [](const Row& row) {
        const Value account = row["ACCOUNT_ID"];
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
        if (accountOf(records[record]) > 0)
            recordsOfAccount[accountOf(records[record])].push_back(record + 1);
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
        return std::nullopt;
    // The fields of the columns: the key column holds the account, the others what their header names, in any case.
    const QVariantList header = sheet.range({first, c1, first, c2}).values().value(0);
    const int width = c2 - c1 + 1;
    QHash<QString, int> fieldsByName;
    for (int f = 0; f < rows.fieldCount(); ++f)
        fieldsByName.insert(rows.field(f).name().toUpper(), f);
    const int nameField = rows.fieldIndex("ITEM_NAME");
    std::vector<int> fields{rows.fieldIndex("ACCOUNT_ID")};
    int nameColumn = -1;
    for (int c = 1; c < width; ++c) {
        const QString title = c < header.size() ? header[c].toString().trimmed() : QString();
        const int field = title.isEmpty() || title.startsWith('=') ? -1 : fieldsByName.value(title.toUpper(), -1);
        fields.push_back(field);
        if (field >= 0 && field == nameField)
            nameColumn = c;
    }

    // The fields' values. Writing over cells costs the office far more than reading them, and a refill changes few, so
    // each run of field columns side by side is read in one call, and each column written in one call from the first
    // to the last of its rows that differ. A column of the auditor's is not written: it keeps its content beside
    // accounts, and is emptied on headings and totals.
    const auto cellOf = [&](const Row& row, int field) -> QVariant {
        const Field& definition = rows.field(field);
        const QString fieldName = definition.name();
        const bool shown =
            accountOf(row) >= 1 || row["IS_SUBTOTAL"].toBool() || fieldName == "ITEM_NAME" || fieldName == "ITEM_CODE";
        const Value value = rows.value(row.id(), field);
        if (!shown)
            return QString();
        if (value.isNull())
            return {};
        if (IsNumeric(definition.type()))
            return definition.type() == FieldType::Decimal ? value.toDecimal().toDouble() : double(value.toInt64());
        if (definition.type() == FieldType::Memo)
            return value.toString();
        return rows.text(row.id(), field);
    };
    for (int from = 0; from < width;) {
        if (fields[from] < 0) {
            ++from;
            continue;
        }
        int to = from;
        while (to + 1 < width && fields[to + 1] >= 0)
            ++to;
        const CellValues stored = sheet.range({first + 1, c1 + from, first + n, c1 + to}).values();
        for (int c = from; c <= to; ++c) {
            CellValues values;
            values.reserve(n);
            int top = -1, bottom = -1;
            for (int r = 0; r < n; ++r) {
                values << QVariantList{cellOf(records[r], fields[c])};
                if (!SameCell(stored.value(r).value(c - from), values.last()[0])) {
                    top = top < 0 ? r : top;
                    bottom = r;
                }
            }
            if (top >= 0)
                sheet.range({first + 1 + top, c1 + c, first + 1 + bottom, c1 + c})
                    .setValues(values.mid(top, bottom - top + 1));
        }
        from = to + 1;
    }
    std::vector<CellArea> emptied;
    for (int c = 0; c < width; ++c)
        if (fields[c] < 0)
            for (int r = 0; r < n; ++r)
                if (accountOf(records[r]) < 1) {
                    int last = r;
                    while (last + 1 < n && accountOf(records[last + 1]) < 1)
                        ++last;
                    emptied.push_back({first + 1 + r, c1 + c, first + 1 + last, c1 + c});
                    r = last;
                }
    sheet.clearContents(emptied);

    // Every row takes the header's formats; the key column shows its accounts as numbers, not as the marker's TRUE.
    sheet.range({first, c1, first, c2}).copyFormatsTo(sheet.range({first + 1, c1, first + n, c2}));
    sheet.range({first + 1, c1, first + n, c1}).setFormat({.numberFormat = "0"});

    // Bold headings and totals, sizes by level, italic totals; the name indented by level, totals right-aligned. Each
    // look is given in one call to all the rows that have it.
    const int maxLevel = rows.isEmpty() ? -1 : rows.aggregate(Aggregate::Max, "ITEM_LEVEL").toInt();
    const std::vector<int> sizes = LeadScheduleLevelSizes(maxLevel, qRound(baseSize));
    const auto sizeOf = [&](int level) {
        return sizes.empty() ? baseSize : double(sizes[std::clamp(level, 0, int(sizes.size()) - 1)]);
    };
    using TRowFormat = std::tuple<bool, bool, double>;
    std::vector<TRowFormat> formats;
    std::vector<std::pair<bool, int>> names;
    for (const Row& row : records) {
        const bool total = row["IS_SUBTOTAL"].toBool();
        const int level = row["ITEM_LEVEL"].toInt();
        formats.emplace_back(accountOf(row) < 1, total, total ? sizeOf(std::max(level - 1, 0)) : sizeOf(level));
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
    return std::pair{sheet, CellArea{first + 1, c1, first + n, c2}};
}

} // namespace

void WriteLeadScheduleRange(Workbook& workbook, const QString& name, const DataSet& rows)
{
    // The filled rows take the heights that their fonts need once, at the end, rather than after each step.
    std::optional<std::pair<Worksheet, CellArea>> filled;
    workbook.holdingRowHeights([&] { filled = FillRange(workbook, name, rows); });
    if (filled)
        filled->first.fitRowHeights(filled->second.firstRow, filled->second.lastRow);
}

} // namespace quenley
