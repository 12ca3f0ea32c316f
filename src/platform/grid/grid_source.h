#pragma once

#include "platform/data/data_set.h"
#include "platform/grid/grid_options.h"

namespace quenley {

/// What a grid shows: the rows of a data set, as a tree when the data set is one.
/// ObjectTree refines it for rows that stand for objects.
class GridSource : public QObject
{
public:
    explicit GridSource(DataSet& dataSet) : m_dataSet(dataSet) {}

    DataSet& dataSet() const { return m_dataSet; }

    virtual bool isTree() const;
    /// The top level for kNoRow.
    virtual std::vector<RowId> children(RowId parent) const;
    virtual RowId parentOf(RowId id) const;
    /// Whether the node has children that children() will know only after fetchChildren().
    virtual bool canFetchChildren(RowId) const { return false; }
    virtual void fetchChildren(RowId) {}
    /// Names a node across reloads.
    virtual Value keyOf(RowId id) const;

    virtual GridOperations operations() const;
    virtual bool canWrite(int field) const;
    /// The user is about to change the current row.
    virtual void edit() { m_dataSet.edit(); }
    /// Sets a value of the current row.
    virtual void write(int field, const Value& value);
    virtual void refresh();

private:
    DataSet& m_dataSet;
};

} // namespace quenley
