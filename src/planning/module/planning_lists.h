#pragma once

#include "platform/data/data_set.h"
#include "platform/widgets/actions/action.h"

#include <functional>

namespace quenley {

/// Whether the focused row of an open list has a value in the key field.
bool HasKey(const DataSet& data, const QString& keyField);

/// The "Edit" of a planning list (Ctrl+E): the row being edited is stored first, then the window of the focused row
/// opens with its key.
ActionOptions EditRowCommand(DataSet& data, QString keyField, std::function<void(qint64 key)> open);

/// How a planning list copies its focused row: a procedure that takes the row's key as `keyParam` and the new name
/// as NEW_NAME, and returns the copy's key as NEW_ID, all or nothing.
struct TListCopy
{
    const Sql& procedure;
    QString keyParam;
    QString keyField;
    QString nameField;
};

/// Proposes "Copy of" and the row's name, cut to the names' 60 characters, lets the user change it, copies, and
/// focuses the copy. Nothing is copied when the user declines.
void CopyListRow(DataSet& data, const TListCopy& copy, const QString& title);

} // namespace quenley
