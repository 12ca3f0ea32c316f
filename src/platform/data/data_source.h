#pragma once

#include "platform/data/row.h"
#include "platform/data/sql.h"

#include <functional>

namespace quenley {

enum class ChangeKind { None, Insert, Update, Delete };

/// A row that differs from the database. A deleted row can still be read.
struct Change
{
    ChangeKind kind;
    Row row;
};

/// Where a DataSet's rows come from and go to. Name only what applies, in this order.
struct DataSource
{
    struct Key
    {
        QString fields = {};    ///< "UNIT_ID", or several: "AUDIT_ID;ITEM_ID"
        QString generator = {}; ///< gives a new row its first key field
        /// Draws that key in place of the generator's next value, for a store that passes over keys that stored rows
        /// have already.
        std::function<qint64()> draw = {};
    };

    /// A column that has a parameter's value in every row, whether or not it is selected.
    struct Scope
    {
        QString column = {};
        QString parameter = {}; ///< by default named like the column
    };

    /// None for a table in memory.
    SqlText select = {};
    /// A view or table, written with generated statements that find a row by its old key. An
    /// insert names the columns that are not null, an update those that changed; fields that are
    /// not its columns are left out. Updating a row that is gone is an error.
    QString writeTo = {};
    Key key = {};
    /// Written by the generated insert, and matched with the key.
    Scope scope = {};

    /// Replace the generated statements. `:NAME` is the row's field, or else the data set's
    /// parameter; `:OLD_NAME` is the field's old value. Outputs are copied to fields by name.
    SqlText insert = {};
    SqlText update = {};
    SqlText remove = {};
    /// Reads one row again, with the same parameters. By default the select narrowed by the key.
    SqlText refresh = {};
    /// Writes a change by other means, in place of all statements.
    std::function<void(const Change&)> write = {};

    /// Changes wait for applyUpdates() instead of being written at post.
    bool cached = false;
    /// Reads a row again after writing it, for what triggers and joins fill in.
    bool refreshAfterWrite = false;
};

} // namespace quenley
