/*
 * On an update, gives each listed field that the change left alone its value from the stored
 * record, so a colleague's newer value survives.
 */
#include "financials/trial_balance/others_fields.h"

namespace quenley {

void KeepOthersFields(const Change& change, Query& statement, const std::optional<Record>& stored,
                      std::initializer_list<QString> fields)
{
    if (change.kind != ChangeKind::Update || !stored)
        return;
    for (const QString& name : fields)
        if (change.row[name] == change.row.oldValue(name))
            statement.set({{name, (*stored)[name]}});
}

} // namespace quenley
