/*
 * Passes a grid's questions and changes straight on to the data set and keeps no rows of its own;
 * a tree key field is what turns the flat rows into a tree.
 */
#include "platform/grid/grid_source.h"

namespace quenley {

bool GridSource::isTree() const
{
    return !m_dataSet.treeKeyField().isEmpty();
}

std::vector<RowId> GridSource::children(RowId parent) const
{
    // A flat set has every row at the top level: kNoRow yields them all, and a row yields an empty
    // list.
    if (!isTree())
        return parent == kNoRow ? m_dataSet.rowIds() : std::vector<RowId>();
    std::vector<RowId> ids;
    for (const Row& child : m_dataSet.childrenOf(parent))
        ids.push_back(child.id());
    return ids;
}

RowId GridSource::parentOf(RowId id) const
{
    return isTree() ? m_dataSet.parentOf(id).id() : kNoRow;
}

Value GridSource::keyOf(RowId id) const
{
    return m_dataSet.value(id, m_dataSet.treeKeyField());
}

GridOperations GridSource::operations() const
{
    GridOperations allowed;
    allowed.setFlag(GridOperation::Insert, m_dataSet.canInsert());
    allowed.setFlag(GridOperation::Update, m_dataSet.canEdit());
    allowed.setFlag(GridOperation::Delete, m_dataSet.canRemove());
    return allowed;
}

bool GridSource::canWrite(int field) const
{
    return !m_dataSet.field(field).isReadOnly();
}

void GridSource::write(int field, const Value& value)
{
    m_dataSet.set(field, value);
}

void GridSource::refresh()
{
    m_dataSet.refresh();
}

} // namespace quenley
