#pragma once

#include "platform/grid/grid_detail.h"
#include "platform/grid/grid_handlers.h"
#include "platform/grid/grid_source.h"
#include "platform/grid/model/format_rules.h"
#include "platform/grid/model/grid_columns.h"

#include <QHash>

#include <set>
#include <span>

namespace quenley {

class ColumnFilter;

/// One row on display.
struct GridRow
{
    enum class Kind : quint8 { Record, Group, GroupFooter, NewItem };

    RowId id = kNoRow; ///< of a group, its first record
    int group = -1;
    short level = 0;
    Kind kind = Kind::Record;
    bool expandable = false;
    bool expanded = false;

    bool isRecord() const { return kind == Kind::Record; }
};

struct GridGroup
{
    const GridColumn* column;
    QString path; ///< its value and those of the groups around it; names it across rebuilds
    int level;
    int begin; ///< its records are this range of GridModel::records()
    int end;
};

/// A total as it is shown.
struct GridTotalCell
{
    Value value;
    QString text;
    CellStyle style;
};

/// The rows that a grid shows of its source: filtered, searched, sorted, grouped or made a tree, with
/// their totals and styles. The data set itself is left as it is, so several grids can share one.
///
/// A change only marks the rows as stale; they are built again when next asked for. The record being
/// edited keeps its place, whatever the filter says, until it is posted.
class GridModel : public QObject
{
    Q_OBJECT

public:
    GridModel();

    void setSource(GridSource* source);
    GridSource* source() const { return m_source; }
    DataSet* dataSet() const { return m_source ? m_dataSet.data() : nullptr; }
    bool isOpen() const { return dataSet() && m_dataSet->isOpen(); }
    bool isTree() const { return isOpen() && m_source->isTree(); }
    /// What both the options and the source allow.
    GridOperations operations() const;

    GridColumns& columns() { return m_columns; }
    const GridColumns& columns() const { return m_columns; }
    GridHandlers& handlers() { return m_handlers; }
    const GridHandlers& handlers() const { return m_handlers; }
    /// Applied after the style handler, in their order, so that a later rule wins. A rule whose column or
    /// condition makes no sense is ignored; ColumnFilter tells why.
    const GridFormatRules& formatRules() const { return m_formatRules; }
    void setFormatRules(GridFormatRules rules);
    const GridOptions& options() const { return m_options; }
    void setOptions(const GridOptions& options);

    const QString& searchText() const { return m_searchText; }
    /// A record passes when each word is found in one of its visible columns.
    void setSearchText(const QString& text);
    QStringList searchWords() const;
    /// Whether the user's column filters or search hide records.
    bool isFiltered() const;
    void invalidate();

    const std::vector<GridRow>& rows() const;
    int rowCount() const { return static_cast<int>(rows().size()); }
    /// -1 for a record that is filtered out or inside something collapsed.
    int rowOf(RowId id) const;
    /// All that pass the filters, in the order of display, whether expanded or not.
    const std::vector<RowId>& records() const;
    /// The position in records(), or -1.
    int recordIndexOf(RowId id) const;
    /// The rows as they would be with everything expanded and every node read.
    std::vector<GridRow> expandedRows();
    /// The levels of grouping.
    int groupDepth() const;

    const GridGroup& group(int index) const { return built().groups[index]; }
    std::span<const RowId> groupRecords(int index) const;
    QString groupText(int index) const;
    /// -1 when no such group is on display.
    int rowOfGroup(const QString& path) const;

    bool isExpanded(RowId node) const;
    void setExpanded(RowId node, bool expanded);
    void setRowExpanded(int row, bool expanded);
    void setAllExpanded(bool expanded);
    /// Expands what hides the record.
    void reveal(RowId id);

    /// The panels below records; a record's row is expandable when it has one, and expanded while it is open.
    const GridDetail& detail() const { return m_detail; }
    void setDetail(GridDetail detail);
    /// Whether the rows can have panels: not in a tree.
    bool hasDetails() const { return m_detail && !isTree(); }
    bool hasDetail(RowId id) const;
    bool isDetailShown(RowId id) const { return m_shownDetails.contains(id); }
    const std::set<RowId>& shownDetails() const { return m_shownDetails; }
    void setDetailShown(RowId id, bool shown);

    GridCell cell(const GridRow& row, const GridColumn& column) const;
    CellStyle style(const GridRow& row, const GridColumn& column) const;
    GridTotalCell footer(const GridColumn& column, int footerRow) const;
    GridTotalCell groupTotal(const GridColumn& column, int group) const;
    /// A footer over only some of the records.
    GridTotalCell footerOver(const GridColumn& column, int footerRow, std::span<const RowId> records) const;

signals:
    /// Anything on display may differ.
    void changed();
    /// The user's filters or search changed.
    void filterChanged();
    /// The RowIds known so far mean nothing any more.
    void reloaded();

private:
    struct Node
    {
        short level;
        bool expandable;
    };

    struct Projection
    {
        std::vector<RowId> records;
        std::vector<int> recordIndexes; ///< by RowId
        std::vector<Node> nodes;        ///< of a tree, beside `records`
        std::vector<GridGroup> groups;  ///< each before the groups inside it
        int groupDepth = 0;
    };

    using Predicate = std::function<bool(RowId)>;

    void watch(DataSet& dataSet);
    void rebind();
    void recordChanged();
    void columnsChanged(GridColumn::Change change);
    void expansionChanged();

    const Projection& built() const;
    void build();
    Predicate predicate() const;
    void buildTable(const Predicate& passes);
    void buildGroups(const GridColumns::List& keys, int level, int begin, int end, const QString& outerPath);
    void buildBranch(RowId parent, short level, const Predicate& passes, const GridColumns::List& sortKeys);
    std::vector<GridRow> flatten(bool expandAll) const;
    void flattenGroups(std::vector<GridRow>& rows, bool expandAll) const;
    bool isGroupExpanded(const GridGroup& group) const;
    GridTotalCell totalCell(const GridTotal& total, const GridColumn& column, const Value& value) const;
    Value cachedTotal(const GridTotal& total, const GridColumn& column, int slot, std::span<const RowId> records) const;

    QPointer<GridSource> m_source;
    QPointer<DataSet> m_dataSet;
    GridColumns m_columns;
    GridOptions m_options;
    GridHandlers m_handlers;
    GridFormatRules m_formatRules;
    /// Of each rule, its column and its condition, made when first needed; null for a rule that cannot apply.
    mutable std::optional<std::vector<std::pair<const GridColumn*, std::shared_ptr<ColumnFilter>>>> m_ruleFilters;
    QString m_searchText;
    QStringList m_lastFilters;
    int m_generation = -1;

    QHash<Value, bool> m_nodeStates;
    QHash<Value, bool> m_filteredNodeStates; ///< while filtered, nodes start expanded
    QHash<QString, bool> m_groupStates;
    GridDetail m_detail;
    std::set<RowId> m_shownDetails; ///< of this generation of the data set
    std::optional<bool> m_allExpanded;
    bool m_fetchAll = false;

    Projection m_projection;
    bool m_stale = true;
    bool m_building = false;
    mutable std::optional<std::vector<GridRow>> m_rows;
    mutable std::vector<int> m_rowIndexes; ///< by RowId
    mutable QHash<std::pair<const GridColumn*, int>, Value> m_totals;
};

} // namespace quenley
