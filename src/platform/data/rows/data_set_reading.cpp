/*
 * Answers questions about the rows: values and texts, totals, searches and tree relations. Cells
 * are read through value, which works out calculated fields and takes the others from the table. A
 * search runs over the live rows of the table; find and findAll then keep the shown ones in
 * display order, while findAnywhere takes hidden ones too. The tree functions build on these
 * searches. ids gives the row at a position and positions the position of a row, so the two must
 * agree.
 */
#include "platform/data/errors.h"
#include "platform/data/rows/data_set_view.h"

#include <ranges>

namespace quenley {
namespace {

std::vector<Row> rowsOf(const DataSet& dataSet, const std::vector<RowId>& ids)
{
    std::vector<Row> rows;
    rows.reserve(ids.size());
    for (const RowId id : ids)
        rows.emplace_back(dataSet, id);
    return rows;
}

/// Lets the text "5" find the number 5, and the other way round.
Value comparable(const Value& value, FieldType type)
{
    try {
        // Conversion is tried only if one side is text and the other is not. If it fails, the
        // value stays as it was, so the search goes on instead of throwing.
        return isText(type) != isText(value.type()) ? value.convertedTo(type) : value;
    } catch (const DataError&) {
        return value;
    }
}

bool matches(const Value& value, const Value& wanted, Match match)
{
    // Loose matching is for text cells and a wanted value that is not null; the rest is compared
    // as plain values, whatever match was asked for.
    if (match == Match::Exact || value.type() != FieldType::String || wanted.isNull())
        return value == wanted;
    if (match == Match::Prefix)
        return value.toString().startsWith(wanted.toString(), Qt::CaseInsensitive);
    return value.toString().compare(wanted.toString(), Qt::CaseInsensitive) == 0;
}

/// The rows of the table with these values, whether shown or not.
std::vector<RowId> search(const DataSet& dataSet, RowTable& table, const Record& record, Match match)
{
    if (!table.isOpen)
        return {};
    std::vector<int> columns;
    std::vector<Value> values;
    // The index serves an exact search on stored fields. One calculated field or a looser match is
    // enough to make the search read the live rows one by one.
    bool indexed = match == Match::Exact;
    for (const auto& [name, value] : record) {
        columns.push_back(table.indexOf(name));
        const Field& field = table.fields[columns.back()];
        values.push_back(comparable(value, field.type()));
        indexed = indexed && !field.isCalculated();
    }

    std::vector<RowId> found = indexed ? table.indexes.find(table.store, columns, values) : table.order;
    std::erase_if(found, [&](RowId id) {
        bool fits = table.isLive(id);
        for (size_t i = 0; fits && !indexed && i < columns.size(); ++i)
            fits = matches(dataSet.value(id, columns[i]), values[i], match);
        return !fits;
    });
    return found;
}

std::vector<RowId> shownOf(const DataSet& dataSet, std::vector<RowId> ids)
{
    // The search does not follow the display order. Sorting by position makes the first hit of
    // find the one highest in the view.
    std::erase_if(ids, [&](RowId id) { return dataSet.positionOf(id) < 0; });
    std::ranges::sort(ids, {}, [&](RowId id) { return dataSet.positionOf(id); });
    return ids;
}

Value calculate(Aggregate function, const std::vector<Value>& values)
{
    if (function == Aggregate::Count)
        return values.size();
    // Without values a sum is zero, while the minimum, maximum and average are null. This also
    // keeps the division at the end from a count of zero.
    if (values.empty())
        return function == Aggregate::Sum ? Value(Decimal()) : Value();
    if (function == Aggregate::Min)
        return std::ranges::min(values);
    if (function == Aggregate::Max)
        return std::ranges::max(values);

    Decimal sum;
    for (const Value& value : values)
        sum += value.toDecimal();
    return function == Aggregate::Sum ? sum : sum / values.size();
}

} // namespace

const std::vector<RowId>& DataSet::rowIds() const
{
    return d->ids;
}

RowId DataSet::rowIdAt(int position) const
{
    return position >= 0 && position < rowCount() ? d->ids[position] : kNoRow;
}

int DataSet::positionOf(RowId id) const
{
    // A row added since positions was last sized lies past its end and counts as not shown, like
    // one marked -1.
    return id >= 0 && id < std::ssize(d->positions) ? d->positions[id] : -1;
}

int DataSet::rowIdLimit() const
{
    return d->table->store.rowCount();
}

std::vector<Row> DataSet::rows() const
{
    return rowsOf(*this, d->ids);
}

std::vector<Row> DataSet::allRows() const
{
    // These come in the table's own order, whatever the filter, sort or master link of this data
    // set.
    std::vector<RowId> ids = d->table->order;
    std::erase_if(ids, [this](RowId id) { return !d->table->isLive(id); });
    return rowsOf(*this, ids);
}

Value DataSet::value(RowId id, const FieldRef& field) const
{
    // Before the first open the columns of the select are not known by name.
    if (!isOpen())
        return {};
    const int column = d->table->indexOf(field);
    const Field& described = d->table->fields[column];
    if (!described.isCalculated())
        return d->table->value(id, column);
    // An aggregate field has a value without a row, so it may be asked with kNoRow. Other
    // calculated fields give null there.
    if (id == kNoRow && !described.m_aggregate)
        return {};
    return described.m_calculation(row(id)).convertedTo(described.type());
}

Value DataSet::oldValue(RowId id, const FieldRef& field) const
{
    if (!isOpen() || this->field(field).isCalculated())
        return value(id, field);
    // The row in edit has changes that are not committed yet, so its image from before the edit
    // goes along.
    return d->table->oldValue(id, d->table->indexOf(field), d->isEditing(id) ? &d->beforeEdit : nullptr);
}

QString DataSet::text(RowId id, const FieldRef& field) const
{
    if (!isOpen())
        return {};
    const int column = d->table->indexOf(field);
    const Field& described = d->table->fields[column];
    if (id == kNoRow && !described.m_aggregate)
        return {};
    // For a blob a null value is passed on, so its text is formed without reading the content.
    return described.displayText(described.type() == FieldType::Blob ? Value() : value(id, column), row(id));
}

QString DataSet::recordName(RowId id) const
{
    if (!isOpen() || id == kNoRow)
        return {};
    // The user's own name for it comes first; a name looked up elsewhere, as a product's for a link to it, then; a
    // code after those; last a name shown beside, as a department's.
    const auto rank = [](const Field& field) {
        const bool ownEntry = !field.isReadOnly() && field.type() != FieldType::Blob;
        const QString& name = field.lookup().textField.isEmpty() ? field.name() : field.lookup().textField;
        if (ownEntry && name.endsWith("_NAME", Qt::CaseInsensitive))
            return field.lookup().textField.isEmpty() ? 0 : 1;
        if (ownEntry && name.endsWith("_CODE", Qt::CaseInsensitive))
            return 2;
        return name.endsWith("_NAME", Qt::CaseInsensitive) && field.type() != FieldType::Blob ? 3 : -1;
    };
    // The lowest rank with a text that is not blank wins, and within a rank the first column. A
    // row with a blank "ITEM_NAME" and an "ITEM_CODE" of "A7" is called "A7".
    for (int wanted = 0; wanted <= 3; ++wanted) {
        for (int column = 0; column < fieldCount(); ++column) {
            if (rank(field(column)) != wanted)
                continue;
            if (const QString name = text(id, column).trimmed(); !name.isEmpty())
                return name;
        }
    }
    return {};
}

bool DataSet::isNull(RowId id, const FieldRef& field) const
{
    if (!isOpen())
        return true;
    const int column = d->table->indexOf(field);
    return d->table->fields[column].isCalculated() ? value(id, column).isNull() : d->table->store.isNull(id, column);
}

qint64 DataSet::rawInteger(RowId id, int field) const
{
    return isOpen() ? d->table->store.bits(id, field) : 0;
}

std::string_view DataSet::rawText(RowId id, int field) const
{
    return isOpen() ? d->table->store.text(id, field) : std::string_view();
}

Value DataSet::aggregate(Aggregate function, const FieldRef& field) const
{
    if (!isOpen())
        return calculate(function, {});
    // Kept totals hold for one revision. The first request after a change clears them all, not
    // just the one asked for.
    if (std::exchange(d->aggregatesRevision, revision()) != revision())
        d->aggregates.clear();
    const int column = d->table->indexOf(field);
    if (const auto known = d->aggregates.find({function, column}); known != d->aggregates.end())
        return known->second;

    std::vector<Value> values;
    // Nulls are left out and do not weigh on an average: 2, null and 4 give 6 / 2 = 3, and a count
    // of 2.
    for (const RowId id : d->ids) {
        if (Value cell = value(id, column); !cell.isNull())
            values.push_back(std::move(cell));
    }
    const Value result = calculate(function, values);
    // A calculation may depend on more than this data set.
    if (!d->table->fields[column].isCalculated())
        d->aggregates[{function, column}] = result;
    return result;
}

Decimal DataSet::sum(const FieldRef& field) const
{
    return aggregate(Aggregate::Sum, field).toDecimal();
}

Row DataSet::find(const Record& values, Match match) const
{
    const std::vector<RowId> found = shownOf(*this, search(*this, *d->table, values, match));
    return row(found.empty() ? kNoRow : found.front());
}

Row DataSet::find(const QString& field, const Value& value, Match match) const
{
    return find({{field, value}}, match);
}

std::vector<Row> DataSet::findAll(const Record& values) const
{
    return rowsOf(*this, shownOf(*this, search(*this, *d->table, values, Match::Exact)));
}

Row DataSet::findAnywhere(const QString& field, const Value& value) const
{
    const std::vector<RowId> found = search(*this, *d->table, {{field, value}}, Match::Exact);
    return row(found.empty() ? kNoRow : found.front());
}

void DataSet::setTree(const QString& keyField, const QString& parentField)
{
    d->rearrange([&] {
        d->treeKey = keyField;
        d->treeParent = parentField;
    });
}

const QString& DataSet::treeKeyField() const
{
    return d->treeKey;
}

const QString& DataSet::treeParentField() const
{
    return d->treeParent;
}

Row DataSet::parentOf(RowId id) const
{
    // The parent is looked for among the shown rows. A row whose parent is hidden therefore counts
    // as a root, as does one that names itself as its parent.
    const Value key = value(id, d->treeParent);
    const RowId parent = key.isNull() ? kNoRow : find(d->treeKey, key).id();
    return row(parent == id ? kNoRow : parent);
}

std::vector<Row> DataSet::childrenOf(RowId id) const
{
    // For kNoRow the roots are returned. The test by parentOf is needed after findAll too: it
    // takes out a row that is its own parent and, if a key occurs twice, leaves the children to
    // the row that find gives.
    std::vector<Row> children = id == kNoRow ? rows() : findAll({{d->treeParent, value(id, d->treeKey)}});
    std::erase_if(children, [&](const Row& child) { return parentOf(child.id()).id() != id; });
    return children;
}

std::vector<Row> DataSet::descendantsOf(RowId id) const
{
    std::vector<Row> descendants;
    // A stack takes the place of recursion. Children are pushed in reverse so that they come off
    // in display order: if 1 has the children 2 and 3, and 2 has the child 4, the result is 2, 4,
    // 3.
    std::vector<Row> pending{row(id)};
    while (!pending.empty()) {
        const Row next = pending.back();
        pending.pop_back();
        if (next.id() != id)
            descendants.push_back(next);
        // A row has one parent, so the only cycle to meet leads back to the start.
        for (const std::vector<Row> children = childrenOf(next.id());
             const Row& child : children | std::views::reverse) {
            if (child.id() != id)
                pending.push_back(child);
        }
    }
    return descendants;
}

} // namespace quenley
