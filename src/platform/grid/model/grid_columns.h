#pragma once

#include "platform/grid/grid_column.h"

#include <QObject>

#include <memory>

namespace quenley {

/// The columns of one grid in their order, hidden ones included. A column keeps its address until it
/// is removed.
class GridColumns : public QObject
{
    Q_OBJECT

public:
    using List = std::vector<GridColumn*>;

    /// At the end, unless a position is given.
    GridColumn& add(GridColumn column, int position = -1);
    void remove(const GridColumn& column);
    void clear();
    /// A position beyond the last puts the column last.
    void move(const GridColumn& column, int position);

    int count() const { return static_cast<int>(m_all.size()); }
    int indexOf(const GridColumn& column) const;
    const List& all() const { return m_all; }
    /// In the order of display, which has the pinned columns last.
    const List& visible() const { return m_visible; }
    int visibleIndexOf(const GridColumn* column) const;
    /// Those that the user may show and hide.
    List offered() const;
    /// By name, else by field name, in any case; null when there is none.
    GridColumn* find(const QString& name) const;

    /// From the first sort key, and from the outermost group level.
    List sortKeys() const;
    List groupKeys() const;
    /// What places the records of a table: the group levels, then the sort keys that group nothing.
    List orderKeys() const;
    /// With `add`, the column becomes a further sort key instead of the only one.
    void sortBy(GridColumn& column, Qt::SortOrder order, bool add = false);
    void clearSort();
    /// As the innermost level, unless one is given.
    void groupBy(GridColumn& column, int level = -1);
    void clearFilters();
    bool hasFilters() const;

    int footerRows() const;

    /// Finds the fields of the columns again. Until columns are added, there is one for every field
    /// that is not hidden.
    void bind(const DataSet* dataSet);

signals:
    void changed(quenley::GridColumn::Change change);
    void aboutToRemove(const quenley::GridColumn* column);

private:
    GridColumn& insert(GridColumn column, int position);
    void followFields();
    void update(GridColumn::Change change);
    List ranked(int GridColumn::Spec::*rank) const;

    std::vector<std::unique_ptr<GridColumn>> m_owned;
    List m_all;
    List m_visible;
    const DataSet* m_dataSet = nullptr;
    int m_nextId = 0;
    bool m_automatic = true;
};

} // namespace quenley
