/*
 * Opens, closes, refreshes and fills a set of rows in memory, and lets several data sets show the
 * same rows. Rows, fields, source, parameters and transactions sit in a RowTable shared through
 * d->table, so setting them through one view reaches the others, while filter and edit state
 * belong to the single view. One data set owns the table; its clones hand open() and refresh() on
 * to it. Wholesale changes run inside rebuildAround(), and a closed table is first filled through
 * openWith(), which marks it open only once the fill has succeeded.
 */
#include "platform/data/data_set.h"

#include "platform/data/errors.h"
#include "platform/data/rows/data_set_view.h"

#include <QScopedValueRollback>

namespace quenley {

DataSet::Private::Private(DataSet& dataSet) : q(dataSet)
{
    attach(std::make_shared<RowTable>(dataSet));
}

DataSet::Private::~Private()
{
    attach(nullptr);
}

// Swaps the table that this view shows and keeps the list of views of both tables in step. The
// destructor passes null. `former` holds the old table to the end, so it can still be closed and
// emptied when this was its last holder.
void DataSet::Private::attach(std::shared_ptr<RowTable> other)
{
    const std::shared_ptr<RowTable> former = std::exchange(table, std::move(other));
    if (table)
        table->views.push_back(this);
    if (!former)
        return;
    std::erase(former->views, this);
    // A clone that leaves changes nothing for the rest: the rows stay with their owner.
    if (former->owner != &q)
        return;

    // The clones stay behind, closed. Nothing is settled, as that would run hooks of objects being destroyed.
    former->owner = nullptr;
    former->isOpen = false;
    // This view was erased from the list above, so only the remaining ones are told, before the
    // rows go and again after.
    std::ranges::for_each(former->views, &Private::beginReset);
    former->clearRows();
    std::ranges::for_each(former->views, &Private::endBatch);
}

void DataSet::Private::requireOpen() const
{
    if (!table->isOpen)
        throw DataError(QString("The data set is not open. %1").arg(table->source.select.text()));
}

// Runs `fill` as one wholesale change. It also serves to add rows to a table that is open already,
// as load() does.
void DataSet::Private::openWith(const std::function<void()>& fill)
{
    table->rebuildAround([&] {
        try {
            fill();
            table->isOpen = true;
        } catch (...) {
            // A failed first fill leaves no partial rows in a closed table. One that was open
            // before keeps its rows, including those added before the failure.
            if (!table->isOpen)
                table->clearRows();
            throw;
        }
    });
}

DataSet::DataSet() : d(std::make_unique<Private>(*this)) {}

DataSet::DataSet(Transaction& transaction) : DataSet(transaction, transaction) {}

DataSet::DataSet(Transaction& read, Transaction& write) : DataSet()
{
    setTransactions(read, write);
}

DataSet::~DataSet() = default;

void DataSet::define(DataSource source, std::vector<Field> fields)
{
    close();
    d->table->rebuildAround([&] {
        // A clone needs a table of its own first, or the new source and fields would replace those
        // of the original.
        if (d->isClone()) {
            d->attach(std::make_shared<RowTable>(*this));
            d->forgetRows();
        }
        setSource(std::move(source));
        d->table->setFields(std::move(fields));
    });
}

void DataSet::createTable(std::vector<Field> fields)
{
    define({}, std::move(fields));
    open();
}

void DataSet::cloneFrom(DataSet& original, Filter filter)
{
    close();
    // If this data set owned its former table, attach() closes and empties that one, and its other
    // clones stay behind without an owner.
    d->rearrange([&] {
        d->attach(original.d->table);
        d->forgetRows();
        d->filter = std::move(filter);
    });
}

const DataSource& DataSet::source() const
{
    return d->table->source;
}

void DataSet::setSource(DataSource source)
{
    d->table->source = std::move(source);
    // What was kept here for the former source must not be used with the new one.
    d->table->targetColumns.reset();
}

void DataSet::setCached(bool cached)
{
    d->table->source.cached = cached;
}

void DataSet::setTransactions(Transaction& read, Transaction& write)
{
    d->table->readTransaction = &read;
    d->table->writeTransaction = &write;
}

Transaction* DataSet::readTransaction() const
{
    return d->table->readTransaction;
}

Transaction* DataSet::writeTransaction() const
{
    return d->table->writeTransaction;
}

void DataSet::setParam(const QString& name, Value value)
{
    d->table->params.set(name, std::move(value));
}

void DataSet::setParams(const Params& params)
{
    d->table->params.merge(params);
}

const Params& DataSet::params() const
{
    return d->table->params;
}

int DataSet::fieldCount() const
{
    return static_cast<int>(d->table->fields.size());
}

int DataSet::fieldIndex(const QString& name) const
{
    return d->table->fieldIndex(name);
}

Field& DataSet::field(const FieldRef& field)
{
    return d->table->fields[d->table->indexOf(field)];
}

const Field& DataSet::field(const FieldRef& field) const
{
    return d->table->fields[d->table->indexOf(field)];
}

int DataSet::addField(Field field)
{
    d->table->rebuildAround([&] { d->table->addField(std::move(field)); });
    return fieldCount() - 1;
}

void DataSet::open()
{
    // `opening` stops a hook, master or lookup that leads back here from starting a second open. A
    // clone whose original was destroyed has no owner and stays closed.
    if (isOpen() || d->opening || !d->table->owner)
        return;
    if (d->isClone())
        return d->table->owner->open();
    {
        // The flag falls back even when a hook or the select throws, so a later open() can try
        // again.
        const QScopedValueRollback opening(d->opening, true);
        beforeOpen();
        if (d->link.master)
            d->link.master->open();
        for (DataSet* lookup : d->table->lookupSources()) {
            // A lookup without a select has nothing to read, so it is left as it is.
            if (!lookup->source().select.isEmpty())
                lookup->open();
        }
        d->openWith([this] { source().select.isEmpty() ? d->table->adopt({}, false) : d->select(); });
    }
    afterOpen();
}

void DataSet::open(const Params& params)
{
    // Closing and opening reach the views as a single reset. The parameters are merged, so those
    // not named in `params` keep their values.
    const Batch batch(*this);
    setParams(params);
    close();
    open();
}

void DataSet::setFirstRows(int rows)
{
    d->firstRows = std::max(rows, 0);
}

bool DataSet::fetchMore(int rows)
{
    if (!d->unread || !isOpen())
        return false;
    bool more = false;
    const Batch batch(*this);
    d->table->rebuildAround([&] { more = d->table->appendRows(*d->unread, true, rows); });
    // Dropping the used-up result is what makes isFetchedWhole() true.
    if (!more)
        d->unread.reset();
    return more;
}

bool DataSet::isFetchedWhole() const
{
    return !d->unread;
}

void DataSet::close()
{
    d->unread.reset();
    if (!isOpen())
        return;
    // The rows belong to the owner, so a clone gives up only its own edit, and the table stays
    // open.
    if (d->isClone())
        return cancel();
    beforeClose();
    d->table->rebuildAround([this] {
        d->table->isOpen = false;
        d->table->clearRows();
    });
    afterClose();
}

void DataSet::refresh()
{
    if (d->isClone() && d->table->owner)
        return d->table->owner->refresh();
    // A table in memory has nowhere to read from again: its rows stay, and it is merely opened if
    // closed.
    if (source().select.isEmpty())
        return open();
    d->leaveRow();
    // Checked before close(), which would drop the pending changes.
    if (source().cached && hasChanges())
        throw ValidationError(tr("Save or cancel the changes before refreshing."), {});

    // The current row, then those after it and those before it, nearest first, each by what tells it from the others:
    // where the current row is gone, the cursor goes to the nearest of them that is still there. Their position alone
    // would be another row's once rows before them came or went, and so would that of a row without a key that moved.
    const int formerPosition = position();
    std::vector<Record> wanted;
    if (const QStringList names = identityFields(); !isEmpty() && !names.isEmpty()) {
        const std::vector<RowId>& ids = rowIds();
        const auto identityOf = [&](RowId id) {
            Record identity;
            for (const Row row = this->row(id); const QString& name : names)
                identity.set(name, row[name]);
            return identity;
        };
        wanted.push_back(identityOf(currentId()));
        const int count = static_cast<int>(ids.size());
        // From position 60 of 200 rows, this notes rows 61 to 110, and the next loop rows 59 down
        // to 10.
        for (int at = formerPosition + 1; at < std::min(count, formerPosition + 1 + kNeighboursAtRefresh); ++at)
            wanted.push_back(identityOf(ids[at]));
        for (int at = formerPosition - 1; at >= std::max(0, formerPosition - kNeighboursAtRefresh); --at)
            wanted.push_back(identityOf(ids[at]));
    }

    // Lasts to the end of the method, so views hear of the new rows only when the cursor has its
    // final place.
    const Batch batch(*this);
    close();
    open();
    d->rowLostAtRefresh = {-1, kNoRow};
    if (!wanted.empty() && locate(wanted.front()))
        return;
    // The search moves the cursor itself, as locate() stops at the first neighbour found. The
    // current row, already tried, is skipped; min() keeps an empty list from being stepped past
    // its end. With no match, former position 60 among 40 rows becomes 39.
    if (const auto near = std::find_if(std::next(wanted.begin(), std::min<qsizetype>(1, wanted.size())), wanted.end(),
                                       [this](const Record& identity) { return locate(identity); });
        near == wanted.end())
        setPosition(std::min(formerPosition, rowCount() - 1));
    if (!wanted.empty())
        d->rowLostAtRefresh = {generation(), currentId()};
}

bool DataSet::lostItsRowAtRefresh() const
{
    // The generation is compared too, since a RowId may stand for another row after a close.
    // kNoRow is ruled out so that an empty result does not count as a replacement row.
    return d->rowLostAtRefresh.second != kNoRow && d->rowLostAtRefresh == std::pair(generation(), currentId());
}

QStringList DataSet::identityFields() const
{
    const QStringList key = d->table->keyFields();
    if (!key.isEmpty())
        return key;
    QStringList names;
    for (int column = 0; column < fieldCount(); ++column) {
        const Field& each = field(column);
        if (!each.isCalculated() && each.type() != FieldType::Blob && each.type() != FieldType::Memo)
            names << each.name();
    }
    return names;
}

bool DataSet::refreshRow()
{
    cancel();
    // Taken after cancel(), which can remove a new row and so change the current one.
    const RowId id = currentId();
    if (id == kNoRow)
        return false;
    // A row whose insert is still pending is not in the database, so it is not looked for and goes
    // from view.
    const bool found = changeOf(id) != ChangeKind::Insert && d->table->readAgain(id, true);
    d->table->changes.reset(id, std::nullopt);
    d->table->setLive(id, found);
    d->table->publish(id);
    return found;
}

DataSet::State DataSet::state() const
{
    return d->table->isOpen ? d->editState : State::Closed;
}

int DataSet::generation() const
{
    return d->table->generation;
}

quint64 DataSet::revision() const
{
    // The table counts changes shared by its views, and the view adds its own. The sum tells
    // states apart only as long as neither count goes back.
    return d->table->revision + d->revision;
}

void DataSet::store(RowId id, const FieldRef& field, const Value& value)
{
    if (!d->table->isLive(id))
        return;
    d->table->storeValue(id, d->table->indexOf(field), value);
    d->table->publish(id);
}

RowId DataSet::load(const Record& values)
{
    if (!isOpen())
        d->openWith([this] { d->table->adopt({}, false); });
    // Values are coerced before the row is added, so one that throws leaves no half-filled row.
    // Names that are no fields are skipped.
    std::vector<std::pair<int, Value>> cells;
    for (const auto& [name, value] : values) {
        if (const int column = fieldIndex(name); column >= 0)
            cells.emplace_back(column, field(column).coerce(value));
    }
    const RowId id = d->table->addRow();
    for (const auto& [column, value] : cells)
        d->table->store.setValue(id, column, value);
    d->table->publish(id);
    return id;
}

void DataSet::load(Query& query)
{
    d->openWith([&] {
        d->table->adopt(query.columns(), fieldCount() == 0);
        d->table->appendRows(query, false);
    });
}

void DataSet::load(const DataSet& other, const Record& constants)
{
    d->openWith([&] {
        // Noted before the loop, as the first field added would make the count differ from 0.
        const bool takesFields = fieldCount() == 0;
        std::vector<ColumnInfo> described;
        for (const Field& model : other.d->table->fields) {
            described.push_back(model.column());
            // A calculated field arrives as a plain one and holds the results computed in `other`.
            if (takesFields)
                d->table->addField(Field(model).calculated(nullptr));
        }
        d->table->adopt(described, false);

        // A cell of a fixed size is copied as it is stored when both columns store it alike, so that a long table
        // is copied without making a value of each cell.
        std::vector<std::pair<int, int>> columns, cells;
        for (int from = 0; from < other.fieldCount(); ++from) {
            const int to = fieldIndex(other.field(from).name());
            if (to < 0 || field(to).isCalculated())
                continue;
            const Field& source = other.field(from);
            const Field& target = field(to);
            const FieldType type = target.type();
            const bool fixed = type != FieldType::String && type != FieldType::Memo && type != FieldType::Blob &&
                               type != FieldType::Unknown;
            // Scales must agree because decimals are stored as scaled integers: 12.5 at scale 2 is
            // 1250, which scale 3 would read as 1.25. Such pairs go through a coerced value
            // instead, as do texts, blobs and calculated sources.
            if (!source.isCalculated() && fixed && source.type() == type && source.scale() == target.scale())
                cells.emplace_back(from, to);
            else
                columns.emplace_back(from, to);
        }
        std::vector<std::pair<int, Value>> fixedValues;
        for (const auto& [name, value] : constants)
            if (const int column = fieldIndex(name); column >= 0 && !field(column).isCalculated())
                fixedValues.emplace_back(column, field(column).coerce(value));

        const RowStore& from = other.d->table->store;
        RowStore& to = d->table->store;
        for (const RowId source : other.rowIds()) {
            const RowId id = d->table->addRow();
            for (const auto& [fromColumn, toColumn] : cells) {
                // Null has to be set as such, since bits alone would turn it into a value such as
                // 0.
                if (from.isNull(source, fromColumn))
                    to.setCell(id, toColumn, {});
                else
                    to.setBits(id, toColumn, from.bits(source, fromColumn));
            }
            for (const auto& [fromColumn, toColumn] : columns)
                to.setValue(id, toColumn, field(toColumn).coerce(other.value(source, fromColumn)));
            // Comes last, so a constant wins over the value copied into the same column.
            for (const auto& [column, value] : fixedValues)
                to.setValue(id, column, value);
        }
    });
}

// Called on a clone, this empties the shared table, and so the original and its other views too.
void DataSet::clear()
{
    d->table->rebuildAround([this] { d->table->clearRows(); });
}

} // namespace quenley
