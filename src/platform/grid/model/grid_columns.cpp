/*
 * Holds the columns of a grid as owned objects, a list of their order, and a list of the visible
 * ones derived from it. Columns report their changes through a callback to update(), which
 * rebuilds the visible list before it signals the change. Sort and group keys are not stored apart
 * but read from the ranks in each column's spec, where 0 means no key. Binding a data set binds
 * the columns to it and, in automatic mode, makes columns from its fields.
 */
#include "platform/grid/model/grid_columns.h"

#include "platform/data/data_set.h"

namespace quenley {
namespace {

int indexIn(const GridColumns::List& list, const GridColumn* column)
{
    const auto found = std::ranges::find(list, column);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

template <typename Predicate>
GridColumns::List those(const GridColumns::List& list, Predicate wanted)
{
    GridColumns::List result;
    std::ranges::copy_if(list, std::back_inserter(result), wanted);
    return result;
}

} // namespace

// The first column added from outside replaces the automatic ones: clear() removes them and ends
// the automatic mode. followFields() calls insert() instead, to stay in that mode.
GridColumn& GridColumns::add(GridColumn column, int position)
{
    if (m_automatic)
        clear();
    return insert(std::move(column), position);
}

GridColumn& GridColumns::insert(GridColumn column, int position)
{
    // Each column is allocated on its own, so the pointers in the lists stay valid while m_owned
    // grows.
    GridColumn& added = *m_owned.emplace_back(std::make_unique<GridColumn>(std::move(column)));
    added.m_id = m_nextId++;
    added.m_changed = [this](GridColumn::Change change) { update(change); };
    added.bind(m_dataSet);
    m_all.insert(position < 0 || position > count() ? m_all.end() : m_all.begin() + position, &added);
    update(GridColumn::Change::Rows);
    return added;
}

void GridColumns::remove(const GridColumn& column)
{
    const GridColumn* gone = &column;
    emit aboutToRemove(gone);
    std::erase(m_all, gone);
    update(GridColumn::Change::Rows);
    // Destroyed last, so that the column is still alive while aboutToRemove() and changed() are
    // handled.
    std::erase_if(m_owned, [gone](const auto& owned) { return owned.get() == gone; });
}

void GridColumns::clear()
{
    m_automatic = false;
    while (!m_all.empty())
        remove(*m_all.back());
    m_nextId = 0;
}

void GridColumns::move(const GridColumn& column, int position)
{
    const auto from = m_all.begin() + indexOf(column);
    GridColumn* moved = *from;
    m_all.erase(from);
    // count() is already one less here: of four columns, moving the first to position 9 clamps to
    // 3, the end of the remaining three.
    m_all.insert(m_all.begin() + std::clamp(position, 0, count()), moved);
    update(GridColumn::Change::Look);
}

int GridColumns::indexOf(const GridColumn& column) const
{
    return indexIn(m_all, &column);
}

int GridColumns::visibleIndexOf(const GridColumn* column) const
{
    return indexIn(m_visible, column);
}

GridColumns::List GridColumns::offered() const
{
    return those(m_all, [](const GridColumn* column) { return !column->spec().internal; });
}

GridColumn* GridColumns::find(const QString& name) const
{
    GridColumn* byField = nullptr;
    for (GridColumn* column : m_all) {
        if (column->name().compare(name, Qt::CaseInsensitive) == 0)
            return column;
        // Only remembered for now, since a later column that matches by name takes precedence over
        // a match by field.
        if (!byField && column->spec().fieldName.compare(name, Qt::CaseInsensitive) == 0)
            byField = column;
    }
    return byField;
}

GridColumns::List GridColumns::ranked(int GridColumn::Spec::*rank) const
{
    List keys = those(m_all, [rank](const GridColumn* column) { return column->spec().*rank > 0; });
    std::ranges::stable_sort(keys, {}, [rank](const GridColumn* column) { return column->spec().*rank; });
    return keys;
}

GridColumns::List GridColumns::sortKeys() const
{
    return ranked(&GridColumn::Spec::sortRank);
}

GridColumns::List GridColumns::groupKeys() const
{
    return ranked(&GridColumn::Spec::groupRank);
}

GridColumns::List GridColumns::orderKeys() const
{
    List keys = groupKeys();
    std::ranges::copy_if(sortKeys(), std::back_inserter(keys),
                         [](const GridColumn* key) { return key->spec().groupRank == 0; });
    return keys;
}

void GridColumns::sortBy(GridColumn& column, Qt::SortOrder order, bool add)
{
    if (!add)
        clearSort();
    const List keys = sortKeys();
    // The next rank follows the highest: after ranks 1 and 3 comes 4. A column that is already a
    // key keeps its rank when adding, so its direction can change without its place among the
    // keys.
    const int nextRank = keys.empty() ? 1 : keys.back()->spec().sortRank + 1;
    column.sorted(order, column.spec().sortRank > 0 ? column.spec().sortRank : nextRank);
}

void GridColumns::clearSort()
{
    for (GridColumn* column : sortKeys())
        column->sorted(Qt::AscendingOrder, 0);
}

void GridColumns::groupBy(GridColumn& column, int level)
{
    // The keys are ranked anew from 1: with A and B grouped, putting C at level 0 gives C 1, A 2
    // and B 3. The column is taken out first, so the level counts among the others.
    List keys = groupKeys();
    std::erase(keys, &column);
    keys.insert(level < 0 || level > std::ssize(keys) ? keys.end() : keys.begin() + level, &column);
    for (int rank = 1; GridColumn * key : keys)
        key->grouped(rank++);
}

void GridColumns::clearFilters()
{
    for (GridColumn* column : m_all) {
        if (!column->spec().filter.isEmpty())
            column->filter({});
    }
}

bool GridColumns::hasFilters() const
{
    return std::ranges::any_of(m_all, [](const GridColumn* column) { return !column->spec().filter.isEmpty(); });
}

int GridColumns::footerRows() const
{
    int rows = 0;
    for (const GridColumn* column : m_all) {
        const std::vector<GridTotal>& footers = column->spec().footers;
        // Only a footer beyond the count so far can raise it. A column with {sum, empty} gives 1,
        // and a next one with {empty, empty, count} gives 3; empty footers at the end add nothing.
        for (int row = rows; row < std::ssize(footers); ++row) {
            if (!footers[row].isEmpty())
                rows = row + 1;
        }
    }
    return rows;
}

void GridColumns::bind(const DataSet* dataSet)
{
    m_dataSet = dataSet;
    const bool isOpen = dataSet && dataSet->isOpen();
    for (GridColumn* column : m_all)
        column->bind(dataSet);
    if (m_automatic && dataSet && dataSet->fieldCount() > 0)
        followFields();
    for (const GridColumn* column : m_all) {
        if (isOpen && dataSet->fieldCount() > 0 && !column->field() && !column->spec().text)
            qWarning("The grid column %s has no field", qUtf8Printable(column->name()));
    }
}

void GridColumns::followFields()
{
    // those() returns a list of its own, so remove() can change m_all during the loop. While the
    // data set is closed, columns without a field stay.
    for (const GridColumn* column : those(m_all, [](const GridColumn* each) { return !each->field(); })) {
        if (m_dataSet->isOpen())
            remove(*column);
    }
    for (int index = 0; index < m_dataSet->fieldCount(); ++index) {
        const Field& field = m_dataSet->field(index);
        if (!field.isHidden() && !find(field.name()))
            insert(field.name(), -1);
    }
}

void GridColumns::update(GridColumn::Change change)
{
    m_visible = those(m_all, std::mem_fn(&GridColumn::isVisible));
    // A stable partition, so both the pinned columns and the others keep their order among
    // themselves.
    std::ranges::stable_partition(m_visible, [](const GridColumn* column) { return !column->spec().pinnedRight; });
    emit changed(change);
}

} // namespace quenley
