#include "platform/data/rows/row_writer.h"

#include <QRegularExpression>

namespace quenley {
namespace {

const Sql kColumnNames{"select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :NAME"};

constexpr auto kScopeParameter = "ROW$SCOPE";

/// Rows with nulls in ever different places must not keep a statement prepared for each.
constexpr size_t kMostPlans = 64;

QString quoted(const QString& name)
{
    return '"' + name.toUpper() + '"';
}

} // namespace

RowParameters::RowParameters(RowTable& table, const Query& query) : m_table(table)
{
    const Params params = table.selectParams();
    for (int i = 0; i < query.parameterNames().size(); ++i) {
        const QString& name = query.parameterNames()[i];
        const bool hasPrefix = table.fieldIndex(name) < 0 && (name.startsWith("OLD_") || name.startsWith("NEW_"));
        const QString field = hasPrefix ? name.mid(4) : name;
        if (const int column = table.fieldIndex(field); column >= 0)
            m_sources.push_back({i, column, hasPrefix && name.startsWith("OLD_"),
                                 table.keyFields().contains(field, Qt::CaseInsensitive)});
        else if (name == kScopeParameter)
            m_constants.emplace_back(i, params[table.scopeParameter()]);
        else if (const Value* value = params.find(name))
            m_constants.emplace_back(i, *value);
    }
}

void RowParameters::bind(RowId id, Query& query, bool oldKey) const
{
    for (const auto& [parameter, value] : m_constants)
        query.set(parameter, value);
    for (const auto& [parameter, column, isOld, isKey] : m_sources) {
        const bool old = isOld || (oldKey && isKey);
        // A row's own values go as they are stored: a text is not turned into a string and back to UTF-8.
        std::optional<StoredValue> stored = old ? std::nullopt : m_table.storedValue(id, column);
        if (stored)
            RowTable::setStored(query, parameter, std::move(*stored));
        else
            query.set(parameter, old ? m_table.oldValue(id, column) : m_table.owner->value(id, column));
    }
}

int RowParameters::columnOf(const Query& query, const QString& parameter) const
{
    const auto source = std::ranges::find_if(
        m_sources, [&](const Source& source) { return query.parameterNames()[source.parameter] == parameter; });
    return source == m_sources.end() ? -1 : source->column;
}

namespace {

/// A data set's own update or delete statement, not a procedure's call, changes its row or finds none: a procedure's
/// count says nothing of the row.
bool WritesByKey(const SqlText& sql)
{
    static const QRegularExpression statement(R"(^\s*(update\s+(?!or\s+insert\b)|delete\s+from\b))",
                                              QRegularExpression::CaseInsensitiveOption);
    return statement.match(sql.text()).hasMatch();
}

} // namespace

ValidationError RowWriter::rowIsGone()
{
    return ValidationError(tr("The record has been deleted by another user, or is no longer available to you."), {});
}

void RowWriter::write(const std::vector<RowId>& ids)
{
    if (ids.empty())
        return;
    DataSet& owner = *m_table.owner;
    for (const RowId id : ids) {
        const Change change{owner.changeOf(id), owner.row(id)};
        if (change.kind == ChangeKind::None || !m_table.canWrite(change.kind))
            continue;
        try {
            writeRow(change);
        } catch (const DatabaseError& error) {
            // The message can then say which record the server refused, as when the data set refuses one itself.
            const DatabaseError named = error.ofRecord(owner.recordName(change.row.id()));
            owner.writeFailed(change, named);
            throw named;
        } catch (const std::exception& error) {
            owner.writeFailed(change, error);
            throw;
        }
    }

    auto putBack = [weakTable = m_table.weak_from_this(), generation = m_table.generation,
                    written = m_table.changes.take(ids)] {
        if (const auto table = weakTable.lock(); table && table->generation == generation)
            table->changes.putBack(written);
    };
    if (m_table.writeTransaction && m_table.canWriteAnything())
        m_table.writeTransaction->onRollback(&owner, std::move(putBack));
}

void RowWriter::writeRow(const Change& change)
{
    if (m_table.source.write) {
        m_table.source.write(change);
    } else {
        const SqlText& own = m_table.ownStatement(change.kind);
        const std::pair key(change.kind, own.isEmpty() ? columnsToWrite(change) : std::vector<int>());
        if (own.isEmpty() && change.kind == ChangeKind::Update && key.second.empty())
            return;
        auto plan = m_plans.find(key);
        if (plan == m_plans.end()) {
            if (m_plans.size() == kMostPlans)
                m_plans.clear();
            plan = m_plans.try_emplace(key, m_table, own.isEmpty() ? generate(key.first, key.second) : own).first;
        }
        run(change, plan->second);
    }
    if (m_table.source.refreshAfterWrite && change.kind != ChangeKind::Delete)
        m_table.readAgain(change.row.id(), false);
}

void RowWriter::run(const Change& change, Plan& plan)
{
    Query& query = plan.query;
    plan.parameters.bind(change.row.id(), query);
    m_table.owner->beforeWrite(change, query);
    const auto execute = [&] {
        try {
            query.execute();
        } catch (const TextTooLongError& error) {
            // A procedure's argument may be shorter than the column that the row was read from.
            const int column = plan.parameters.columnOf(query, error.parameter());
            if (column < 0)
                throw;
            const Field& field = m_table.fields[column];
            throw field.tooLong(Field::characterCount(query.parameter(error.parameter()).toString()), error.limit());
        }
    };
    execute();
    // An update or a delete of a stored row that finds it gone, deleted by another user meanwhile or no longer in the
    // view, is refused: the window would otherwise show as saved, or as deleted by this user, what nobody stored. A
    // row that its window deleted first (deletedAhead), or that the database took along with its branch, may be found
    // gone by the data set's own delete.
    const bool byKey = WritesByKey(query.sql());
    const bool update = change.kind == ChangeKind::Update && (m_table.source.update.isEmpty() || byKey);
    const bool remove = change.kind == ChangeKind::Delete && !m_table.takenAlong.contains(change.row.id()) &&
                        (m_table.source.remove.isEmpty() || byKey);
    if (update || remove) {
        // A statement that changed no row did nothing, so it may run again.
        for (int run = 1; query.rowsAffected() == 0; ++run) {
            if (run == kRunsOnARow)
                throw rowIsGone();
            execute();
        }
    }
    while (query.next()) {
        for (const auto& [name, value] : query.record()) {
            if (const int column = m_table.fieldIndex(name); column >= 0)
                m_table.setValue(change.row.id(), column, m_table.fields[column].coerce(value));
        }
    }
}

std::vector<int> RowWriter::columnsToWrite(const Change& change)
{
    if (change.kind == ChangeKind::Delete)
        return {};
    const RowId id = change.row.id();
    const RowImage& original = m_table.changes.find(id)->original;
    std::vector<int> columns = writableColumns();
    std::erase_if(columns, [&](int column) { return !m_table.store.differs(id, column, original); });
    return columns;
}

const std::vector<int>& RowWriter::writableColumns()
{
    if (m_writable)
        return *m_writable;
    if (!m_table.targetColumns) {
        QSet<QString> names;
        for (const Value& name : m_table.writing().column(kColumnNames, {{"NAME", m_table.source.writeTo.toUpper()}}))
            names << name.toString();
        if (names.isEmpty())
            throw DataError(QString("There is no table or view %1.").arg(m_table.source.writeTo));
        m_table.targetColumns = names;
    }
    m_writable.emplace();
    for (int column = 0; column < std::ssize(m_table.fields); ++column) {
        const QString name = m_table.fields[column].name().toUpper();
        if (m_table.targetColumns->contains(name) && name != m_table.source.scope.column.toUpper())
            m_writable->push_back(column);
    }
    return *m_writable;
}

SqlText RowWriter::generate(ChangeKind kind, const std::vector<int>& columns) const
{
    const DataSource& source = m_table.source;
    const QString target = sqlIdentifier(source.writeTo);
    QStringList names, values, assignments, conditions;
    for (const int column : columns) {
        names << quoted(m_table.fields[column].name());
        values << ':' + m_table.fields[column].name();
        assignments << names.last() + " = " + values.last();
    }
    for (const QString& key : m_table.keyFields())
        conditions << quoted(key) + " = :OLD_" + key;
    if (kind != ChangeKind::Insert && conditions.isEmpty())
        throw DataError(QString("The rows of %1 cannot be changed without a key.").arg(target));
    if (!source.scope.column.isEmpty()) {
        names << quoted(source.scope.column);
        values << QString(":") + kScopeParameter;
        conditions << names.last() + " = " + values.last();
    }

    const QString where = conditions.join(" and ");
    if (kind == ChangeKind::Delete)
        return SqlText::dynamic(QString("delete from %1 where %2").arg(target, where));
    if (kind == ChangeKind::Update)
        return SqlText::dynamic(QString("update %1 set %2 where %3").arg(target, assignments.join(", "), where));

    // A key that the row lacks comes from a trigger, and the row must learn it.
    QStringList returned;
    for (const QString& key : m_table.keyFields()) {
        if (!names.contains(quoted(key)))
            returned << quoted(key);
    }
    const QString row =
        names.isEmpty() ? "default values" : QString("(%1) values (%2)").arg(names.join(", "), values.join(", "));
    return SqlText::dynamic(QString("insert into %1 %2").arg(target, row) +
                            (returned.isEmpty() ? QString() : " returning " + returned.join(", ")));
}

} // namespace quenley
