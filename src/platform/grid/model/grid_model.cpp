/*
 * Produces a grid's rows in two stages: a projection of the records that pass, in order and with
 * their groups or tree nodes, and the flat rows made from it by leaving out what is collapsed.
 * Changes that can move records mark the projection as stale through invalidate(), while expanding
 * and collapsing usually drop just the flat rows. Both are made again when next read. The
 * expansion states of nodes and groups are kept by the source's key or the group's path, not by
 * position, so they can outlast a rebuild.
 */
#include "platform/grid/model/grid_model.h"

#include "platform/grid/model/column_filter.h"
#include "platform/grid/model/totals.h"
#include "platform/system/error.h"

namespace quenley {
namespace {

int lookUp(const std::vector<int>& byRowId, RowId id)
{
    return id >= 0 && id < std::ssize(byRowId) ? byRowId[id] : -1;
}

} // namespace

GridModel::GridModel()
{
    connect(&m_columns, &GridColumns::changed, this, &GridModel::columnsChanged);
}

void GridModel::setSource(GridSource* source)
{
    if (m_dataSet)
        m_dataSet->disconnect(this);
    m_source = source;
    m_dataSet = source ? &source->dataSet() : nullptr;
    if (m_dataSet)
        watch(*m_dataSet);
    m_nodeStates.clear();
    m_shownDetails.clear();
    // -1 also differs from the -2 that rebind() takes for no data set, so removing the source
    // emits reloaded() too.
    m_generation = -1;
    rebind();
}

void GridModel::watch(DataSet& dataSet)
{
    connect(&dataSet, &DataSet::reset, this, [this] {
        if (!m_building)
            rebind();
    });
    connect(&dataSet, &DataSet::rowInserted, this, &GridModel::invalidate);
    connect(&dataSet, &DataSet::rowRemoved, this, &GridModel::invalidate);
    connect(&dataSet, &DataSet::rowChanged, this, &GridModel::recordChanged);
    connect(&dataSet, &DataSet::stateChanged, this, &GridModel::changed);
    // Qt has already cleared the QPointer m_dataSet when destroyed() is sent, so setSource() does
    // not touch the dying data set.
    connect(&dataSet, &QObject::destroyed, this, [this] { setSource(nullptr); });
}

void GridModel::rebind()
{
    m_columns.bind(dataSet());
    const int generation = dataSet() ? m_dataSet->generation() : -2;
    const bool isReload = std::exchange(m_generation, generation) != generation;
    if (isReload)
        m_shownDetails.clear();
    invalidate();
    if (isReload)
        emit reloaded();
}

void GridModel::recordChanged()
{
    const bool isNewNode = isTree() && m_dataSet->state() == DataSet::State::Insert;
    // Without a tree, filter, search, sort or groups, values do not decide where a row stands, and
    // clearing the totals is enough. Otherwise the rows are rebuilt, but only when the record is
    // no longer being edited, so that it does not jump away in the middle. A record being inserted
    // into a tree is the exception and causes a rebuild at once.
    const bool valuesPlaceRows = isTree() || isFiltered() || m_handlers.filter || !m_columns.sortKeys().empty() ||
                                 !m_columns.groupKeys().empty();
    if (isNewNode || (valuesPlaceRows && !m_dataSet->isEditing()))
        return invalidate();
    m_totals.clear();
    emit changed();
}

void GridModel::columnsChanged(GridColumn::Change change)
{
    m_totals.clear();
    // The rule filters were made from columns that may since have been altered or removed, and
    // they hold pointers to them.
    m_ruleFilters.reset();
    // A search looks in the visible columns, so while there is one, even a change of look can
    // decide which records pass.
    if (change == GridColumn::Change::Look && m_searchText.isEmpty())
        emit changed();
    else
        invalidate();

    QStringList filters;
    for (const GridColumn* column : m_columns.all()) {
        if (!column->spec().filter.isEmpty())
            filters << column->name() + u'=' + column->spec().filter;
    }
    // Sorted, so that moving a column does not count as a change of filters.
    filters.sort();
    if (std::exchange(m_lastFilters, filters) != filters) {
        m_filteredNodeStates.clear();
        emit filterChanged();
    }
}

void GridModel::invalidate()
{
    if (m_building)
        return;
    m_stale = true;
    m_totals.clear();
    m_rows.reset();
    emit changed();
}

GridOperations GridModel::operations() const
{
    return isOpen() ? m_options.operations & m_source->operations() : GridOperations();
}

void GridModel::setOptions(const GridOptions& options)
{
    if (std::exchange(m_options, options) != options)
        invalidate();
}

void GridModel::setSearchText(const QString& text)
{
    if (std::exchange(m_searchText, text) == text)
        return;
    m_filteredNodeStates.clear();
    invalidate();
    emit filterChanged();
}

QStringList GridModel::searchWords() const
{
    const QString text = m_searchText.simplified();
    if (text.isEmpty())
        return {};
    // With AnyPart, "  red   car " gives the words "red" and "car"; otherwise it is the single
    // text "red car".
    return m_options.searchMatch == TextMatch::AnyPart ? text.split(u' ') : QStringList{text};
}

bool GridModel::isFiltered() const
{
    return !m_lastFilters.isEmpty() || !QStringView(m_searchText).trimmed().isEmpty();
}

const std::vector<GridRow>& GridModel::rows() const
{
    if (m_rows && !m_stale)
        return *m_rows;
    std::vector<GridRow> rows = flatten(false);
    if (m_options.newItemRow && operations().testFlag(GridOperation::Insert))
        rows.push_back({.kind = GridRow::Kind::NewItem});
    m_rowIndexes.assign(m_projection.recordIndexes.size(), -1);
    for (int index = 0; index < std::ssize(rows); ++index) {
        // A group row carries the id of its first record and must not claim that record's place.
        // With a group row above records 4 and 2, m_rowIndexes[4] becomes 1 and m_rowIndexes[2]
        // becomes 2; a record inside something collapsed keeps -1.
        if (rows[index].isRecord())
            m_rowIndexes[rows[index].id] = index;
    }
    return m_rows.emplace(std::move(rows));
}

int GridModel::rowOf(RowId id) const
{
    // Called for its effect: it brings m_rowIndexes up to date.
    rows();
    return lookUp(m_rowIndexes, id);
}

const std::vector<RowId>& GridModel::records() const
{
    return built().records;
}

int GridModel::recordIndexOf(RowId id) const
{
    return lookUp(built().recordIndexes, id);
}

int GridModel::groupDepth() const
{
    return built().groupDepth;
}

std::vector<GridRow> GridModel::expandedRows()
{
    if (isTree()) {
        const QScopedValueRollback fetchAll(m_fetchAll, true);
        invalidate();
        built();
    }
    return flatten(true);
}

std::span<const RowId> GridModel::groupRecords(int index) const
{
    const GridGroup& range = group(index);
    // A view into records(), not a copy. The end is exclusive: a group from 3 to 7 has the four
    // records at 3 to 6.
    return std::span(records()).subspan(range.begin, range.end - range.begin);
}

QString GridModel::groupText(int index) const
{
    const GridColumn& column = *group(index).column;
    const RowId first = groupRecords(index).front();
    if (column.spec().groupText)
        return column.spec().groupText(m_dataSet->row(first));
    const QString text = column.text(first).simplified();
    return column.caption() + ": " + (text.isEmpty() ? tr("(empty)") : text);
}

int GridModel::rowOfGroup(const QString& path) const
{
    const auto found = std::ranges::find_if(
        rows(), [&](const GridRow& row) { return row.kind == GridRow::Kind::Group && group(row.group).path == path; });
    return found == rows().end() ? -1 : static_cast<int>(found - rows().begin());
}

// In a collapsible tree the first answer found wins: the node's own state, then the last call of
// setAllExpanded(), then the handler, or the option if there is none. While filtered, a separate
// set of states applies, and nodes without one are open.
bool GridModel::isExpanded(RowId node) const
{
    if (!isTree())
        return false;
    if (!m_options.collapsible)
        return true;
    const Value key = m_source->keyOf(node);
    if (isFiltered())
        return m_filteredNodeStates.value(key, true);
    if (const auto state = m_nodeStates.find(key); state != m_nodeStates.end())
        return *state;
    if (m_allExpanded)
        return *m_allExpanded;
    return m_handlers.startsExpanded ? m_handlers.startsExpanded(m_dataSet->row(node)) : m_options.expandNodes;
}

bool GridModel::isGroupExpanded(const GridGroup& group) const
{
    return m_groupStates.value(group.path, m_allExpanded.value_or(m_options.expandGroups));
}

// The state goes into the set now in force, so what is opened or closed during a filter leaves the
// states of the unfiltered tree alone.
void GridModel::setExpanded(RowId node, bool expanded)
{
    if (!isTree() || node == kNoRow)
        return;
    if (expanded && m_source->canFetchChildren(node))
        m_source->fetchChildren(node);
    (isFiltered() ? m_filteredNodeStates : m_nodeStates).insert(m_source->keyOf(node), expanded);
    expansionChanged();
}

void GridModel::setRowExpanded(int row, bool expanded)
{
    const GridRow target = rows()[row];
    if (target.isRecord() && !isTree())
        return setDetailShown(target.id, expanded);
    if (target.isRecord())
        return setExpanded(target.id, expanded);
    m_groupStates.insert(group(target.group).path, expanded);
    expansionChanged();
}

void GridModel::setAllExpanded(bool expanded)
{
    // States of single nodes and groups take precedence over m_allExpanded, so they have to go.
    m_nodeStates.clear();
    m_groupStates.clear();
    m_allExpanded = expanded;
    // isExpanded() does not consult m_allExpanded while filtered, so each record gets a state of
    // its own.
    if (isTree() && isFiltered()) {
        for (RowId id : records())
            m_filteredNodeStates.insert(m_source->keyOf(id), expanded);
    }
    invalidate();
}

void GridModel::reveal(RowId id)
{
    // A record already on display needs nothing, and expanding cannot bring back one that is
    // filtered out.
    if (!isOpen() || id == kNoRow || rowOf(id) >= 0 || recordIndexOf(id) < 0)
        return;
    const int index = recordIndexOf(id);
    // Group ranges nest, so each level around the record is opened: for index 5 both 0 to 10 and,
    // inside it, 4 to 8, but not 8 to 10.
    for (const GridGroup& group : built().groups) {
        if (group.begin <= index && index < group.end)
            m_groupStates.insert(group.path, true);
    }
    for (RowId parent = m_source->parentOf(id); parent != kNoRow; parent = m_source->parentOf(parent))
        setExpanded(parent, true);
    // Needed for the groups, whose states were set directly and not through setExpanded().
    expansionChanged();
}

void GridModel::setDetail(GridDetail detail)
{
    m_detail = std::move(detail);
    m_shownDetails.clear();
    expansionChanged();
}

bool GridModel::hasDetail(RowId id) const
{
    if (!hasDetails() || id == kNoRow)
        return false;
    const Row row = m_dataSet->row(id);
    if (m_detail.has)
        return m_detail.has(row);
    // Without a `has` handler, a detail with `make` counts for every record, and one with a text
    // only where the text is not blank.
    return m_detail.make || !m_detail.text(row).trimmed().isEmpty();
}

void GridModel::setDetailShown(RowId id, bool shown)
{
    if (shown == isDetailShown(id) || (shown && !hasDetail(id)))
        return;
    if (shown)
        m_shownDetails.insert(id);
    else
        m_shownDetails.erase(id);
    expansionChanged();
}

// The projection and the totals stay, since this changes neither which records pass nor their
// order.
void GridModel::expansionChanged()
{
    m_rows.reset();
    emit changed();
}

GridCell GridModel::cell(const GridRow& row, const GridColumn& column) const
{
    return {m_dataSet->row(row.id), column, isTree() ? row.level : 0};
}

CellStyle GridModel::style(const GridRow& row, const GridColumn& column) const
{
    CellStyle style = column.style(row.id);
    if (m_handlers.style)
        m_handlers.style(cell(row, column), style);
    if (m_formatRules.empty())
        return style;
    if (!m_ruleFilters) {
        m_ruleFilters.emplace();
        for (const GridFormatRule& rule : m_formatRules) {
            const GridColumn* tested = m_columns.find(rule.column);
            std::shared_ptr<ColumnFilter> condition;
            try {
                if (tested)
                    condition = std::make_shared<ColumnFilter>(*tested, rule.condition);
            } catch (const Error&) {
                // The rules dialog refuses such a condition; one stored for a column that changed is left out.
            }
            // Added even when the condition is null, so that the entries line up with
            // m_formatRules by index.
            m_ruleFilters->emplace_back(tested, std::move(condition));
        }
    }
    for (size_t index = 0; index < m_formatRules.size(); ++index) {
        const GridFormatRule& rule = m_formatRules[index];
        const auto& [tested, condition] = (*m_ruleFilters)[index];
        if (!condition || (!rule.wholeRecord && tested != &column) || !condition->accepts(row.id))
            continue;
        if (rule.background.isValid())
            style.background = rule.background;
        if (rule.color.isValid())
            style.color = rule.color;
        // Colours are replaced, but bold and italic only add up: a bold rule with a yellow
        // background followed by a plain one with a red background gives bold on red.
        style.bold = style.bold || rule.bold;
        style.italic = style.italic || rule.italic;
    }
    return style;
}

void GridModel::setFormatRules(GridFormatRules rules)
{
    m_formatRules = std::move(rules);
    m_ruleFilters.reset();
    emit changed();
}

// The key does not include the records, so a slot must stand for the same ones until m_totals is
// cleared. Groups use their index, from 0 up, and footers use -1 - footerRow, so footer rows 0 and
// 1 take -1 and -2 and never meet a group.
Value GridModel::cachedTotal(const GridTotal& total, const GridColumn& column, int slot,
                             std::span<const RowId> records) const
{
    if (!total.function)
        return totalValue(total, column, *m_dataSet, records);
    const std::pair key{&column, slot};
    if (!m_totals.contains(key))
        m_totals.insert(key, totalValue(total, column, *m_dataSet, records));
    return m_totals.value(key);
}

GridTotalCell GridModel::totalCell(const GridTotal& total, const GridColumn& column, const Value& value) const
{
    GridTotalCell cell{value, totalText(total, column, *m_dataSet, value), {}};
    cell.style.bold = total.function.has_value();
    if (column.spec().negativeRed && isNumeric(value.type()) && value < 0)
        cell.style.color = Qt::red;
    // Applied last, so that the total's own style can override the bold and the red.
    if (total.style)
        total.style(cell.style);
    return cell;
}

GridTotalCell GridModel::footer(const GridColumn& column, int footerRow) const
{
    if (!isOpen() || footerRow >= std::ssize(column.spec().footers))
        return {};
    const GridTotal& total = column.spec().footers[footerRow];
    return totalCell(total, column, cachedTotal(total, column, -1 - footerRow, records()));
}

GridTotalCell GridModel::footerOver(const GridColumn& column, int footerRow, std::span<const RowId> records) const
{
    if (!isOpen() || footerRow >= std::ssize(column.spec().footers))
        return {};
    const GridTotal& total = column.spec().footers[footerRow];
    // Not cached, because this footer's slot belongs to the total over all records().
    return totalCell(total, column, totalValue(total, column, *m_dataSet, records));
}

GridTotalCell GridModel::groupTotal(const GridColumn& column, int group) const
{
    const GridTotal& total = column.groupTotal();
    if (total.isEmpty())
        return {};
    return totalCell(total, column, cachedTotal(total, column, group, groupRecords(group)));
}

} // namespace quenley
