/*
 * Fills an object's members from one row through each attribute's Assign, skipping fields the row
 * lacks; a DataError leaves only that member unassigned and the loop goes on.
 */
#include "ui/templates/data/db_fields.h"

#include "platform/data/data_set.h"
#include "platform/data/errors.h"

namespace quenley {

void LoadFromRow(const Row& row, const std::vector<DBFieldAttribute>& members)
{
    for (const DBFieldAttribute& member : members) {
        if (!row || !row.dataSet().hasField(member.FieldName))
            continue;
        try {
            member.Assign(member.UseText ? Value(row.text(member.FieldName)) : row[member.FieldName]);
        } catch (const DataError&) {
            // The other members are still worth loading.
        }
    }
}

} // namespace quenley
