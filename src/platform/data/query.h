#pragma once

#include "platform/data/sql.h"
#include "platform/data/value.h"

#include <QStringList>

#include <iterator>
#include <memory>

class QIODevice;

namespace quenley {

class Transaction;

namespace firebird {
class Statement;
}

/// One statement, prepared once and run any number of times, with a forward-only result.
///
///     for (const Query& row : transaction.query(kUnits, {{"GROUP_ID", id}}))
///         names << row["UNIT_NAME"].toString();
///
/// Parameters keep their values between runs. They are converted to the type the statement
/// expects. A text too long for its parameter is refused with TextTooLongError by a statement that
/// writes, and cut to the length by a select, which only narrows its search by it. Small and plain integer columns
/// named IS_…, and small ones named AFFECT_…, read as Booleans; plain ones named …_COUNT as BigInt. The result ends
/// with its transaction.
class Query
{
public:
    explicit Query(Transaction& transaction, const SqlText& sql = {});
    Query(Query&& other) noexcept;
    Query& operator=(Query&& other) noexcept;
    ~Query();

    const SqlText& sql() const;
    /// Another text closes the result and forgets the parameters.
    void setSql(const SqlText& sql);
    Transaction& transaction() const;
    void setTransaction(Transaction& transaction);

    /// In upper case, each once, in order of appearance.
    const QStringList& parameterNames() const;
    bool hasParameter(const QString& name) const;
    /// By name, or by position in parameterNames(). Throws DataError for an unknown one.
    Query& set(const FieldRef& parameter, Value value);
    /// Sets those of `params` that the statement names.
    Query& set(const Params& params);
    /// A blob parameter that the next run reads from `source`, piece by piece; a statement that names it in more than
    /// one place reads it whole.
    Query& setStream(const FieldRef& parameter, QIODevice& source);
    Value parameter(const FieldRef& parameter) const;

    /// Has the server check the statement; running it does so as needed.
    void prepare();
    /// Runs the statement; a parameter that was never set is an error. A select stands before its
    /// first row. The outputs of a procedure or RETURNING clause can be read at once, and also
    /// count as one row for next().
    Query& execute(const Params& params = {});
    bool next();
    /// Drops the rest of the result.
    void close();
    int rowsAffected() const;
    /// After an update of stored rows by their key that must find one: throws the refusal of a row that is gone, as
    /// Transaction::executeOnRow does, when it changed none.
    void expectRowsAffected() const;

    /// Known once prepared.
    const std::vector<ColumnInfo>& columns() const;
    /// -1 for an unknown name.
    int columnIndex(const QString& name) const;
    /// Of the current row. A blob is read only now.
    Value operator[](const FieldRef& column) const;
    bool isNull(const FieldRef& column) const;
    Record record() const;
    /// Copies a blob to `target` piece by piece; nothing for null.
    void readBlob(const FieldRef& column, QIODevice& target) const;
    /// Copies a text to `target` piece by piece, as the UTF-8 of what operator[] reads whole; nothing for null.
    void readText(const FieldRef& column, QIODevice& target) const;

    struct Iterator
    {
        Query* query;
        const Query& operator*() const { return *query; }
        void operator++() { query = query->next() ? query : nullptr; }
        bool operator==(std::default_sentinel_t) const { return !query; }
    };
    Iterator begin() { return {next() ? this : nullptr}; }
    std::default_sentinel_t end() const { return {}; }

private:
    friend class RowTable;
    friend class Transaction;
    const firebird::Statement& statement() const;
    /// A select or a selectable procedure: a statement that is read row by row, and delivers nothing until then.
    bool hasCursor() const;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quenley
