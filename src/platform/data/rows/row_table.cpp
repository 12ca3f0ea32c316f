/*
 * Keeps the store, the indexes, the change log, the live flags and the revision in step while
 * fields and rows change. A field's position is also its column in the store, which
 * addMissingColumns() maintains. New values pass through changed(), which tells the indexes and
 * then the views. Adding a row or switching its live flag only raises the revision; the views
 * learn of it through publish() for one row or rebuildAround() for many.
 */
#include "platform/data/rows/row_table.h"

#include "platform/data/errors.h"
#include "platform/data/rows/data_set_view.h"

#include <QScopeGuard>

namespace quenley {

int RowTable::fieldIndex(const QString& name) const
{
    // The keys are in upper case, so a name already written that way is found without converting
    // it.
    const int index = m_fieldIndexes.value(name, -1);
    return index >= 0 ? index : m_fieldIndexes.value(name.toUpper(), -1);
}

int RowTable::indexOf(const FieldRef& field) const
{
    const int index = field.index >= 0 ? field.index : fieldIndex(field.name);
    if (index < 0 || index >= std::ssize(fields))
        throw DataError(tr("Field \"%1\" not found.").arg(field.index >= 0 ? QString::number(index) : field.name));
    return index;
}

std::vector<int> RowTable::indexesOf(const QStringList& names) const
{
    std::vector<int> columns;
    for (const QString& name : names)
        columns.push_back(indexOf(name));
    return columns;
}

void RowTable::setFields(std::vector<Field> list)
{
    fields.clear();
    m_fieldIndexes.clear();
    for (Field& field : list)
        addField(std::move(field));
}

int RowTable::addField(Field field)
{
    if (fieldIndex(field.name()) >= 0)
        throw DataError(tr("There already is a field \"%1\".").arg(field.name()));
    // The type is settled before the field joins the list: should that throw, the table is
    // unchanged.
    if (isOpen)
        resolveType(field);
    const int index = static_cast<int>(fields.size());
    m_fieldIndexes.insert(field.name().toUpper(), index);
    fields.push_back(std::move(field));
    if (isOpen)
        addMissingColumns();
    return index;
}

void RowTable::adopt(const std::vector<ColumnInfo>& columns, bool addOthers)
{
    for (ColumnInfo column : columns) {
        if (column.type == FieldType::Unknown)
            column.type = FieldType::String;
        const int index = fieldIndex(column.name);
        if (index < 0 && addOthers)
            addField(Field(column));
        // A field just added was built from the column and needs no more. In an open table the
        // store's columns already have their types, so the fields keep theirs.
        if (index < 0 || isOpen)
            continue;
        Field& field = fields[index];
        if (field.m_type == FieldType::Unknown)
            field.m_type = column.type;
        if (field.m_size == 0)
            field.m_size = column.size;
        if (column.type == FieldType::Decimal)
            field.m_scale = column.scale;
    }
    for (Field& field : fields)
        resolveType(field);
    addMissingColumns();
}

// A field without a type must be calculated. It takes the type and scale of the text field it
// looks up, if there is one, and is otherwise a Decimal for money or a String.
void RowTable::resolveType(Field& field) const
{
    if (field.m_type != FieldType::Unknown)
        return;
    const DataSet* lookedUp = field.m_lookedUp.dataSet();
    if (!field.isCalculated())
        throw DataError(
            QString("Field \"%1\" has no type and is no column of: %2").arg(field.name(), source.select.text()));
    const Field model = lookedUp && lookedUp->hasField(field.m_lookedUp.textField)
                            ? lookedUp->field(field.m_lookedUp.textField)
                            : Field(field.name(), field.isMoney() ? FieldType::Decimal : FieldType::String);
    field.m_type = model.type();
    field.m_scale = model.scale();
}

void RowTable::addMissingColumns()
{
    // Counting from the store's columns adds just the new ones. A calculated field gets a column
    // of the type Unknown, which takes no cells but keeps the later positions aligned.
    for (int i = store.columnCount(); i < std::ssize(fields); ++i)
        store.addColumn(fields[i].isCalculated() ? FieldType::Unknown : fields[i].type(), fields[i].scale());
}

std::vector<DataSet*> RowTable::lookupSources() const
{
    std::vector<DataSet*> sources;
    for (const Field& field : fields)
        sources.insert(sources.end(), {field.m_lookup.dataSet(), field.m_lookedUp.dataSet()});
    std::erase(sources, nullptr);
    return sources;
}

Value RowTable::value(RowId id, int column)
{
    if (!isOpen)
        return {};
    if (fields[column].type() != FieldType::Blob)
        return store.value(id, column);
    Cell cell = store.cell(id, column);
    if (store.isUnreadBlob(cell, column)) {
        cell.content = readBlob(id, column, cell.bits);
        // Written straight to the store, with its ID kept in the bits, the blob is read just once
        // and neither raises the revision nor alerts the views.
        store.setCell(id, column, cell);
    }
    return store.value(cell, column);
}

// No result means that the column cannot be given this way; a null cell still gives a result,
// marked as null.
std::optional<StoredValue> RowTable::storedValue(RowId id, int column) const
{
    const FieldType type = store.type(column);
    if (!isOpen || type == FieldType::Unknown || type == FieldType::Memo || type == FieldType::Blob)
        return std::nullopt;
    StoredValue stored{.type = type, .scale = store.scale(column), .isNull = store.isNull(id, column)};
    if (stored.isNull)
        return stored;
    if (type == FieldType::String) {
        const std::string_view text = store.text(id, column);
        stored.text = QByteArray(text.data(), std::ssize(text));
    } else {
        stored.cell = store.bits(id, column);
    }
    return stored;
}

Value RowTable::oldValue(RowId id, int column, const RowImage* edited)
{
    const ChangeLog::Entry* change = changes.find(id);
    // A pending change takes precedence over `edited`, as its image is the older one.
    const RowImage* image = change ? &change->original : edited;
    if (!image)
        return value(id, column);
    if (column >= std::ssize(*image))
        return {};
    const Cell cell = (*image)[column];
    // An old blob is read for this answer only, since the store's cell may hold a newer one.
    return store.isUnreadBlob(cell, column) ? Value(readBlob(id, column, cell.bits)) : store.value(cell, column);
}

RowId RowTable::addRow(RowId before)
{
    const RowId id = store.addRow();
    m_live.push_back(true);
    // A row `before` that is not in the order also puts the new row last.
    order.insert(before == kNoRow ? order.end() : std::ranges::find(order, before), id);
    ++revision;
    return id;
}

void RowTable::setValue(RowId id, int column, const Value& value)
{
    store.setValue(id, column, value);
    changed(id, column);
}

void RowTable::storeValue(RowId id, int column, const Value& value)
{
    store.setValue(id, column, fields[column].coerce(value));
    const auto update = [&](RowImage& image) {
        // An empty image belongs to a new row, which has no old values to adjust.
        if (image.empty())
            return;
        // Columns added since the image was taken are filled with nulls, so that `column` is
        // within it.
        image.resize(store.columnCount());
        image[column] = store.cell(id, column);
    };
    if (ChangeLog::Entry* change = changes.find(id))
        update(change->original);
    for (View* view : views) {
        if (view->isEditing(id))
            update(view->beforeEdit);
    }
    changed(id, column);
}

void RowTable::changed(RowId id, int column)
{
    // The views come last, so that whatever they look up in response finds the revision and the
    // indexes up to date.
    ++revision;
    indexes.rowChanged(id, column);
    for (View* view : views)
        view->announceChange(id, column);
}

RowTable::View& RowTable::viewOf(DataSet& dataSet)
{
    return *dataSet.d;
}

void RowTable::restore(RowId id, const RowImage& image)
{
    store.restore(id, image);
    changed(id, -1);
}

void RowTable::setLive(RowId id, bool live)
{
    m_live[id] = live;
    ++revision;
}

void RowTable::revert(RowId id)
{
    for (const auto& [row, change] : changes.take({id})) {
        // A reverted insert leaves a row that is no longer live. Others are live again before
        // restore() announces their old values.
        setLive(row, change.kind != ChangeKind::Insert);
        if (change.kind != ChangeKind::Insert)
            restore(row, change.original);
    }
}

void RowTable::clearRows()
{
    // The views let go of their rows while the IDs still mean something. IDs start again from 0
    // afterwards, and the new generation tells them from the former ones.
    for (View* view : views)
        view->forgetRows();
    store = {};
    indexes = {};
    changes = {};
    order = std::vector<RowId>();
    m_live.clear();
    ++generation;
    ++revision;
    // The emptied store has lost its columns too, and an open table needs them for its next rows.
    if (isOpen)
        addMissingColumns();
}

void RowTable::publish(RowId id)
{
    for (View* view : views)
        view->place(id);
    // Settling may throw or alter the list of views, so it waits until every view has placed the
    // row, and runs over a copy.
    for (View* view : std::vector(views))
        view->settle();
}

void RowTable::rebuildAround(const std::function<void()>& change)
{
    const std::vector<View*> affected = views;
    std::exception_ptr failure;
    for (View* view : affected)
        view->beginReset();
    {
        // The batches end even if a rebuild throws, and before any view settles.
        const auto endResets = qScopeGuard([&] { std::ranges::for_each(affected, &View::endBatch); });
        try {
            change();
        } catch (...) {
            // A failed change may have altered some rows already, so the views are rebuilt and
            // settled before the error goes on to the caller.
            failure = std::current_exception();
        }
        std::ranges::for_each(affected, &View::rebuild);
    }
    std::ranges::for_each(affected, &View::settle);
    if (failure)
        std::rethrow_exception(failure);
}

const SqlText& RowTable::ownStatement(ChangeKind kind) const
{
    return kind == ChangeKind::Insert ? source.insert : kind == ChangeKind::Update ? source.update : source.remove;
}

bool RowTable::canWrite(ChangeKind kind) const
{
    // The first two cover every kind of change, while a statement covers its own: with just
    // source.insert set, rows can be inserted but not updated or deleted.
    return source.write || !source.writeTo.isEmpty() || !ownStatement(kind).isEmpty();
}

bool RowTable::canWriteAnything() const
{
    return canWrite(ChangeKind::Insert) || canWrite(ChangeKind::Update) || canWrite(ChangeKind::Delete);
}

} // namespace quenley
