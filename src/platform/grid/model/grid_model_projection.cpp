// The part of GridModel that builds its rows.

#include "platform/grid/model/column_filter.h"
#include "platform/grid/model/grid_model.h"
#include "platform/grid/model/record_order.h"
#include "platform/system/error.h"

#include <QScopedValueRollback>

namespace quenley {
namespace {

// Builds the filters of the columns that have one. A filter whose construction throws is left out
// by itself, so the other columns still filter and the build goes on.
std::vector<ColumnFilter> validFilters(const GridColumns& columns)
{
    std::vector<ColumnFilter> filters;
    for (const GridColumn* column : columns.all()) {
        try {
            if (!column->spec().filter.isEmpty())
                filters.emplace_back(*column, column->spec().filter);
        } catch (const Error&) {
            // A stored filter may no longer suit its column; the user was told of one that was typed.
        }
    }
    return filters;
}

// Strikes off the words found in each column's text, so the words may be spread over several
// columns: "red box" passes when one column has "red" and another "box". An empty word list yields
// false, so the caller must test for it first.
bool containsWords(RowId id, const GridColumns::List& columns, const QStringList& words, TextMatch match)
{
    QStringList missing = words;
    for (const GridColumn* column : columns) {
        if (column->display() == GridColumn::Display::CheckBox)
            continue;
        const QString text = column->text(id);
        const auto isFound = [&](const QString& word) { return matchesText(text, word, match); };
        // Reading through as_const keeps the list sharing its data with `words`; removeIf runs
        // only after a hit.
        if (std::ranges::any_of(std::as_const(missing), isFound) && missing.removeIf(isFound) && missing.isEmpty())
            return true;
    }
    return false;
}

} // namespace

// Builds on first use after a change. A filter handler that asks for rows during a build gets the
// projection as it stands, since m_building stops a second build inside the first.
const GridModel::Projection& GridModel::built() const
{
    if (m_stale && !m_building)
        const_cast<GridModel*>(this)->build();
    return m_projection;
}

void GridModel::build()
{
    const QScopedValueRollback building(m_building, true);
    // Cleared before the work, so a change that marks the model stale during the build leads to
    // another one. After an exception the projection stays empty until something marks it stale
    // again.
    m_stale = false;
    m_projection = {};
    m_rows.reset();
    if (!isOpen())
        return;

    try {
        if (isTree())
            buildBranch(kNoRow, 0, predicate(), m_columns.sortKeys());
        else
            buildTable(predicate());
    } catch (...) {
        m_projection = {};
        throw;
    }
    // The inverse of `records`, with -1 for a record not on display: records {7, 3} give index 0
    // at 7 and 1 at 3. Row IDs must lie below rowIdLimit().
    m_projection.recordIndexes.assign(m_dataSet->rowIdLimit(), -1);
    for (int index = 0; RowId id : m_projection.records)
        m_projection.recordIndexes[id] = index++;
}

GridModel::Predicate GridModel::predicate() const
{
    // An empty predicate means that everything passes; callers must test it before calling it.
    if (!isFiltered() && !m_handlers.filter)
        return {};
    // The record being edited passes regardless, or it could vanish while its values are being
    // changed.
    const RowId edited = m_dataSet->isEditing() ? m_dataSet->currentId() : kNoRow;
    return [this, edited, filters = validFilters(m_columns), words = searchWords()](RowId id) {
        if (id == edited)
            return true;
        // The word search comes last, so cell texts are made only for records that passed the
        // other tests.
        return (!m_handlers.filter || m_handlers.filter(m_dataSet->row(id))) &&
               std::ranges::all_of(filters, [id](const ColumnFilter& filter) { return filter.accepts(id); }) &&
               (words.isEmpty() || containsWords(id, m_columns.visible(), words, m_options.searchMatch));
    };
}

void GridModel::buildTable(const Predicate& passes)
{
    std::vector<RowId>& records = m_projection.records;
    records = m_source->children(kNoRow);
    if (passes)
        std::erase_if(records, std::not_fn(passes));

    const GridColumns::List groupKeys = m_columns.groupKeys();
    const GridColumns::List keys = m_columns.orderKeys();
    if (keys.empty())
        return;

    // A new record has no values to be placed by yet, so it waits at the end.
    const bool inserting = m_dataSet->state() == DataSet::State::Insert && std::erase(records, m_dataSet->currentId());
    sortRecords(records, keys, *m_dataSet);
    m_projection.groupDepth = static_cast<int>(groupKeys.size());
    // Needs the records in sorted order. A record being inserted is appended afterwards and so
    // lies outside all groups.
    buildGroups(groupKeys, 0, 0, static_cast<int>(records.size()), {});
    if (inserting)
        records.push_back(m_dataSet->currentId());
}

// Splits [begin, end) into runs of equal values and each run by the next key, adding a group
// before the groups inside it. The path carries the outer values, as in "Country=NO\nCity=Oslo\n",
// so equal values under different parents stay apart.
void GridModel::buildGroups(const GridColumns::List& keys, int level, int begin, int end, const QString& outerPath)
{
    if (level == std::ssize(keys))
        return;
    const GridColumn& key = *keys[level];
    const auto first = m_projection.records.begin();
    while (begin < end) {
        const Value value = sortValue(key, first[begin]);
        const auto isSame = [&](RowId id) { return sortValue(key, id) == value; };
        // A binary search for the end of the run. It works only because sorting has put equal
        // values side by side.
        const int groupEnd = static_cast<int>(std::partition_point(first + begin + 1, first + end, isSame) - first);
        const QString path = outerPath + key.name() + u'=' + value.toString() + u'\n';
        m_projection.groups.push_back({&key, path, level, begin, groupEnd});
        buildGroups(keys, level + 1, begin, groupEnd, path);
        begin = groupEnd;
    }
}

// Adds the nodes depth first, each parent before its children, and keeps `records` and `nodes` the
// same length.
void GridModel::buildBranch(RowId parent, short level, const Predicate& passes, const GridColumns::List& sortKeys)
{
    std::vector<RowId> children = m_source->children(parent);
    sortRecords(children, sortKeys, *m_dataSet);
    for (RowId child : children) {
        // A closed node with unread children is only marked expandable; reading them waits until
        // it is opened or everything is wanted.
        bool unread = m_source->canFetchChildren(child);
        if (unread && (m_fetchAll || isExpanded(child))) {
            m_source->fetchChildren(child);
            unread = false;
        }

        // An index and not a reference, because the recursion appends to the vectors and may move
        // their contents.
        const size_t index = m_projection.records.size();
        m_projection.records.push_back(child);
        m_projection.nodes.push_back({level, unread});
        buildBranch(child, static_cast<short>(level + 1), passes, sortKeys);

        // A node that fails the filter stays for the sake of those below it that pass.
        if (m_projection.records.size() > index + 1) {
            // More records than the node itself means that something below it was kept. Otherwise
            // the node is the last entry, which is why pop_back() below removes the right one.
            m_projection.nodes[index].expandable = true;
        } else if (passes && !passes(child)) {
            m_projection.records.pop_back();
            m_projection.nodes.pop_back();
        }
    }
}

std::vector<GridRow> GridModel::flatten(bool expandAll) const
{
    const Projection& projection = built();
    std::vector<GridRow> rows;
    rows.reserve(projection.records.size() + projection.groups.size() + 1);
    if (projection.nodes.empty()) {
        flattenGroups(rows, expandAll);
        return rows;
    }

    // The level of the last row that was not expanded; deeper rows after it are hidden. With a
    // closed node at level 1, rows at levels 2 and 3 are skipped until one at level 1 or 0 comes.
    int collapsedLevel = std::numeric_limits<int>::max();
    for (size_t index = 0; index < projection.records.size(); ++index) {
        const auto [level, expandable] = projection.nodes[index];
        if (level > collapsedLevel)
            continue;
        const RowId id = projection.records[index];
        const bool expanded = expandable && (expandAll || isExpanded(id));
        rows.push_back({.id = id, .level = level, .expandable = expandable, .expanded = expanded});
        collapsedLevel = expanded ? std::numeric_limits<int>::max() : level;
    }
    return rows;
}

void GridModel::flattenGroups(std::vector<GridRow>& rows, bool expandAll) const
{
    // Bound by position, so the names must follow the order of the members of Projection.
    const auto& [records, indexes, nodes, groups, depth] = m_projection;
    int next = 0; // the first record that is neither added nor hidden yet
    // A record with a panel shows an expander, unless the rows are for a file or the printer.
    const bool details = hasDetails() && !expandAll;
    const auto addRecordsUpTo = [&, &records = records, depth = depth](int end) {
        for (; next < end; ++next) {
            const RowId id = records[next];
            const bool expandable = details && hasDetail(id);
            rows.push_back({.id = id,
                            .level = static_cast<short>(depth),
                            .expandable = expandable,
                            .expanded = expandable && isDetailShown(id)});
        }
    };

    std::vector<GridRow> footers; // of the groups that are open, from the outermost
    // With footers on, each open group has one entry here, so the size equals the depth of open
    // groups. Popping from the back writes inner footers before outer ones.
    const auto closeGroupsFrom = [&](int level) {
        for (; std::ssize(footers) > level; footers.pop_back())
            rows.push_back(footers.back());
    };

    for (int index = 0; index < std::ssize(groups); ++index) {
        const GridGroup& group = groups[index];
        // Inside a closed group: closing [0, 5) moves `next` to 5, which skips its subgroups at 0
        // and 3.
        if (group.begin < next)
            continue;
        closeGroupsFrom(group.level);
        GridRow row{records[group.begin], index, static_cast<short>(group.level),
                    GridRow::Kind::Group, true,  expandAll || isGroupExpanded(group)};
        rows.push_back(row);
        if (!row.expanded)
            next = group.end;
        else if (m_options.groupFooters)
            footers.push_back({row.id, index, row.level, GridRow::Kind::GroupFooter});
        // Only the innermost groups hold records directly. For a closed one `next` is already at
        // its end, so nothing is added.
        if (group.level == depth - 1)
            addRecordsUpTo(group.end);
    }
    closeGroupsFrom(0);
    // All the records when there are no groups, otherwise the one being inserted, which belongs to
    // none.
    addRecordsUpTo(static_cast<int>(records.size()));
}

} // namespace quenley
