/*
 * Takes the current row through an edit, which opens on that row or on a new one, takes values and
 * ends in a post or a cancel. Values go through set, which begins the edit itself if none is open.
 * post checks the row, hands its changes to commitChange and then publishes it; cancel puts back
 * the image held in beforeEdit, or takes a new row out of use. leaveRow ties this to the cursor:
 * it posts or drops the pending edit, first here and then in the open details.
 */
#include "platform/data/connection.h"
#include "platform/data/errors.h"
#include "platform/data/rows/data_set_view.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

#include <ranges>

namespace quenley {

void DataSet::setReadOnly(bool readOnly)
{
    // The pending edit ends before the flag changes, because set refuses a read-only data set. If
    // posting throws, the flag stays as it was.
    if (readOnly)
        d->leaveRow();
    if (std::exchange(d->readOnly, readOnly) != readOnly)
        emit stateChanged();
}

bool DataSet::isReadOnly() const
{
    return d->readOnly;
}

bool DataSet::Private::offers(ChangeKind kind) const
{
    // A table that can write nothing still takes changes if it has no select or is cached. Once it
    // can write one kind, the kind asked for must be writable too: with updates alone, Delete is
    // not offered, cached or not.
    const bool staysInMemory = !table->canWriteAnything() && (table->source.select.isEmpty() || table->source.cached);
    return table->isOpen && !readOnly && (staysInMemory || table->canWrite(kind));
}

bool DataSet::canInsert() const
{
    return d->offers(ChangeKind::Insert) && (!master() || master()->current());
}

bool DataSet::canEdit() const
{
    // A posted row whose insert is still pending counts as new here, so changing it takes the
    // right to insert, not to update.
    const bool isNew = state() == State::Insert || changeOf(currentId()) == ChangeKind::Insert;
    return isNew ? canInsert() : d->offers(ChangeKind::Update);
}

bool DataSet::canRemove() const
{
    return d->offers(ChangeKind::Delete);
}

bool DataSet::isModified() const
{
    return isEditing() && d->modified;
}

bool DataSet::isUntouchedNew() const
{
    return d->editState == State::Insert && !d->modified &&
           std::ranges::none_of(d->openDetails(), [](Private* detail) { return !detail->q.isEmpty(); });
}

void DataSet::Private::requireWritable() const
{
    requireOpen();
    if (readOnly)
        throw DataError(tr("The data cannot be changed."));
}

void DataSet::edit()
{
    if (isEditing())
        return;
    d->requireWritable();
    if (isEmpty())
        return append();
    beforeEdit();
    d->beforeEdit = d->table->store.image(d->current);
    d->setState(State::Edit);
}

void DataSet::append()
{
    d->beginInsert(true, {});
}

void DataSet::insert()
{
    d->beginInsert(false, {});
}

void DataSet::Private::beginInsert(bool atEnd, const Record& values)
{
    requireWritable();
    leaveRow();
    q.beforeInsert();

    // An insert goes before the current row, or to the end if there is none, whatever the sort
    // order says. With three rows and the cursor at position 1, insert gives the new row position
    // 1 and append gives it 3.
    const bool isLast = atEnd || current == kNoRow;
    const RowId id = table->addRow(isLast ? kNoRow : current);
    try {
        initialize(id, values);
    } catch (...) {
        table->setLive(id, false);
        throw;
    }
    show(id, isLast ? q.rowCount() : q.position());
    beforeInsert = std::exchange(current, id);
    beforeEdit.clear();
    setState(State::Insert);
    announceCursor();
    try {
        q.newRow();
        // Values set by the newRow handlers do not count as entries, so a row that they alone
        // filled can still be dropped as untouched.
        modified = false;
        settle();
    } catch (...) {
        q.cancel();
        throw;
    }
}

/// `values` are those about to be set: a key among them spares the generator.
void DataSet::Private::initialize(RowId id, const Record& values)
{
    // Later sources win over earlier ones: initial value, scope, master link, then the key. A null
    // is skipped, so it does not wipe out what an earlier source gave.
    const auto assign = [&](int column, const Value& value) {
        if (column >= 0 && !value.isNull())
            table->setValue(id, column, table->fields[column].coerce(value));
    };
    for (int column = 0; column < q.fieldCount(); ++column)
        assign(column, table->fields[column].initialValue());

    const DataSource& source = table->source;
    if (const Value* scope = table->params.find(table->scopeParameter()))
        assign(q.fieldIndex(source.scope.column), *scope);
    for (size_t i = 0; i < link.columns.size(); ++i)
        assign(link.columns[i], link.key[i]);

    if (source.key.generator.isEmpty())
        return;
    const QString key = table->keyFields().value(0);
    const Value* given = values.find(key);
    if (given && !given->isNull())
        assign(table->indexOf(key), *given);
    else
        assign(table->indexOf(key),
               Value(source.key.draw ? source.key.draw()
                                     : table->writing().connection().nextGeneratorValue(source.key.generator)));
}

void DataSet::set(const FieldRef& field, const Value& value)
{
    d->requireWritable();
    const int column = d->table->indexOf(field);
    const Field& target = d->table->fields[column];
    if (target.isCalculated())
        throw DataError(QString("The calculated field \"%1\" cannot be set.").arg(target.name()));
    // Checked before edit() is called, so a refused value does not open an edit on a row that was
    // only being browsed.
    const Value coerced = target.coerce(value);
    target.validate(coerced);
    edit();

    // Set even if the value turns out to be equal: entering a value that a new row already has is
    // enough for leaveRow to post the row.
    d->modified = true;
    const RowStore& rows = d->table->store;
    const Cell cell = rows.cell(d->current, column);
    if (!rows.isUnreadBlob(cell, column) && rows.value(cell, column) == coerced)
        return;
    d->table->setValue(d->current, column, coerced);
    for (Private* detail : d->openDetails())
        detail->followMaster();
    afterSet(target);
}

void DataSet::setValues(const Record& values)
{
    edit();
    for (const auto& [name, value] : values) {
        const int column = fieldIndex(name);
        // A new row got its key in initialize, and a null for it in the record must not erase
        // that. Unknown and calculated fields are passed over silently, while set throws for a
        // calculated one.
        const bool keepsNewKey = value.isNull() && state() == State::Insert && !source().key.generator.isEmpty() &&
                                 column == fieldIndex(d->table->keyFields().value(0));
        if (column >= 0 && !field(column).isCalculated() && !keepsNewKey)
            set(column, value);
    }
}

void DataSet::setText(const FieldRef& field, const QString& text)
{
    set(field, this->field(field).parse(text));
}

void DataSet::onChange(const QString& field, std::function<void()> handler)
{
    afterSet.add([field, handler = std::move(handler)](const Field& changed) {
        if (changed.name().compare(field, Qt::CaseInsensitive) == 0)
            handler();
    });
}

void DataSet::Private::leaveRow()
{
    // Handlers that run during a post may lead back here, and the flag keeps them from posting the
    // same row again.
    if (!table->isOpen || posting)
        return;
    q.collectEdits();
    if (q.isUntouchedNew())
        q.cancel();
    else if (editState != State::Browse)
        q.post();
    for (Private* detail : openDetails())
        detail->leaveRow();
}

void DataSet::Private::checkRequired() const
{
    QStringList names;
    QString labels;
    for (int column = 0; column < q.fieldCount(); ++column) {
        const Field& field = table->fields[column];
        if (!field.isRequired())
            continue;
        if (isText(field.type()) ? q[column].toString().trimmed().isEmpty() : q.isNull(current, column)) {
            // The pattern removes an ampersand that no other follows, so a doubled one leaves one
            // behind: "R&&D &name" becomes "R&D name".
            names << field.name();
            // A label that a form shows with a mnemonic ("&Risk") is named here as it reads.
            labels += "\n• " + QString(field.label()).remove(QRegularExpression("&(?!&)"));
        }
    }
    if (!names.isEmpty())
        throw ValidationError(tr("Not all required fields are filled in.\nFill in the fields:") + labels, names);
}

/// A text that would be stored cut short is refused whole, with the first field that has one.
void DataSet::Private::checkLengths() const
{
    for (int column = 0; column < q.fieldCount(); ++column) {
        const Field& field = table->fields[column];
        if (field.isCalculated() || field.type() != FieldType::String)
            continue;
        if (const Value value = q[column]; field.isTooLong(value))
            throw field.tooLong(Field::characterCount(value.toString()));
    }
}

void DataSet::post()
{
    if (!isOpen() || d->posting)
        return;
    collectEdits();
    if (!isEditing())
        return;
    const RowId id = d->current;
    {
        // The flag is put back even when a check throws. The row then stays in edit with its
        // values and can be corrected and posted again.
        const QScopedValueRollback posting(d->posting, true);
        beforePost();
        if (!d->isEditing(id))
            return;
        d->checkRequired();
        d->checkLengths();
        const auto differs = [&](int column) { return d->table->store.differs(id, column, d->beforeEdit); };
        // A new row is committed even if nothing was entered. An edited one is committed only if a
        // column differs from the image, so an edit without effect writes nothing.
        if (state() == State::Insert)
            d->commitChange(id, ChangeKind::Insert, {});
        else if (std::ranges::any_of(std::views::iota(0, fieldCount()), differs))
            d->commitChange(id, ChangeKind::Update, d->beforeEdit);
    }
    d->beforeEdit.clear();
    d->setState(State::Browse);
    d->table->publish(id);
    afterPost();
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    const RowId id = d->current;
    if (state() == State::Insert) {
        // The rows to drop are found by this row's link values, so they are dealt with before the
        // row itself goes.
        d->dropChangesOfDetails(id);
        d->table->setLive(id, false);
        if (positionOf(d->beforeInsert) >= 0) {
            d->current = d->beforeInsert;
            d->setState(State::Browse);
            d->announceCursor();
        }
    } else {
        d->table->restore(id, std::exchange(d->beforeEdit, {}));
    }
    d->setState(State::Browse);
    d->table->publish(id);
    afterCancel();
}

void DataSet::remove()
{
    // Removing a row that is still being inserted is no more than a cancel: nothing is committed,
    // and the remove events stay silent.
    const bool wasNew = state() == State::Insert;
    cancel();
    if (wasNew || isEmpty())
        return;
    d->requireWritable();
    beforeRemove();
    const RowId id = d->current;
    // The commit comes first. If it throws, the row is still live and its details still have their
    // changes.
    d->commitChange(id, ChangeKind::Delete, d->table->store.image(id));
    d->dropChangesOfDetails(id);
    d->table->setLive(id, false);
    d->table->publish(id);
    afterRemove();
}

// A failure ends the edit, so the caller of a whole-record append or update is not left with a
// half-filled row in edit.
void DataSet::Private::completeEdit(const Record& values)
{
    try {
        q.setValues(values);
        q.post();
    } catch (...) {
        q.cancel();
        throw;
    }
}

RowId DataSet::append(const Record& values)
{
    d->beginInsert(true, values);
    const RowId id = d->current;
    d->completeEdit(values);
    return id;
}

void DataSet::update(RowId id, const Record& values)
{
    if (!moveTo(id))
        throw DataError("Only a row that the data set shows can be updated.");
    d->completeEdit(values);
}

void DataSet::remove(RowId id)
{
    if (moveTo(id))
        remove();
}

} // namespace quenley
