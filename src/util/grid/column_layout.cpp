#include "util/grid/column_layout.h"

#include "platform/grid/data_grid.h"
#include "platform/widgets/editors/color_editor.h"
#include "util/settings/app_storage.h"

namespace quenley {
namespace {

/// Each column with the key that ties stored values to it.
std::vector<std::pair<GridColumn*, QString>> KeyedColumns(const DataGrid& grid)
{
    std::vector<std::pair<GridColumn*, QString>> keyed;
    QStringList taken;
    for (GridColumn* column : grid.columns().all())
        keyed.emplace_back(column, QString());
    // By age rather than position, so that moving a column does not hand its key to another of the same field.
    std::ranges::sort(keyed, {}, [](const auto& entry) { return entry.first->id(); });
    for (auto& [column, key] : keyed) {
        const QString id = QString::number(column->id());
        key = column->spec().fieldName.isEmpty() ? "Column." + id : column->spec().fieldName;
        if (taken.contains(key))
            key += '.' + id;
        for (int counter = 0; taken.contains(key); ++counter)
            key += '_' + QString::number(counter);
        taken << key;
    }
    return keyed;
}

QString SortMarker(const GridColumn::Spec& spec)
{
    return spec.sortRank == 0 ? "smNoneEh" : spec.sortOrder == Qt::AscendingOrder ? "smUpEh" : "smDownEh";
}

/// Whether the footer is one that the user may choose.
bool HasPlainFooter(const GridColumn& column)
{
    const std::vector<GridTotal>& footers = column.spec().footers;
    return footers.empty() || (!footers[0].text && footers[0].field.isEmpty());
}

void SaveColumn(const GridColumn& column, TAppStorage& storage, const QString& path, GridMemories parts, bool titles)
{
    const GridColumn::Spec& spec = column.spec();
    storage.WriteBoolean(path + "Visible", !spec.hidden);
    storage.WriteInteger(path + "Width", spec.exactWidth);
    storage.WriteBoolean(path + "ReadOnly", spec.custom.readOnly);
    storage.WriteBoolean(path + "EndEllipsis", spec.elide);
    storage.WriteBoolean(path + "HideDuplicates", spec.hideDuplicates);
    if (spec.custom.color.isValid())
        storage.WriteInteger(path + "Color", colorToValue(spec.custom.color).toInt());
    storage.WriteString(path + "EditMask", spec.custom.editMask);
    storage.WriteString(path + "DisplayFormat", spec.custom.format);
    if (HasPlainFooter(column)) {
        const auto function = spec.footers.empty() ? std::nullopt : spec.footers[0].function;
        storage.WriteInteger(path + "Summary", function ? int(*function) : -1);
    }
    if (parts & GridMemory::Filter)
        storage.WriteString(path + "FilterExpression", spec.filter);
    if (parts & GridMemory::Sort) {
        storage.WriteInteger(path + "SortIndex", spec.sortRank);
        storage.WriteString(path + "SortMarker", SortMarker(spec));
    }
    if (titles && (!column.field() || column.title() != column.field()->label()))
        storage.WriteString(path + "Title", column.title());
}

void LoadSummary(GridColumn& column, int stored)
{
    GridTotal total = column.spec().footers.empty() ? GridTotal() : column.spec().footers[0];
    const bool isFunction = stored >= 0 && stored <= int(Aggregate::Average);
    total.function = isFunction ? std::optional(Aggregate(stored)) : std::nullopt;
    column.footer(std::move(total));
}

void LoadColumn(GridColumn& column, const TAppStorage& storage, const QString& path, GridMemories parts, bool titles)
{
    constexpr int kWidest = 5000;
    const GridColumn::Spec spec = column.spec();
    const int color = storage.ReadInteger(path + "Color", -1);
    column.hidden(!storage.ReadBoolean(path + "Visible", !spec.hidden))
        .exactWidth(std::clamp(storage.ReadInteger(path + "Width", spec.exactWidth), 0, kWidest))
        .elide(storage.ReadBoolean(path + "EndEllipsis", spec.elide))
        .hideDuplicates(storage.ReadBoolean(path + "HideDuplicates", spec.hideDuplicates))
        .customise({.readOnly = storage.ReadBoolean(path + "ReadOnly", spec.custom.readOnly),
                    .format = storage.ReadString(path + "DisplayFormat", spec.custom.format),
                    .editMask = storage.ReadString(path + "EditMask", spec.custom.editMask),
                    .color = color < 0 ? QColor() : colorFromValue(color)});
    if (HasPlainFooter(column) && storage.Exists(path + "Summary"))
        LoadSummary(column, storage.ReadInteger(path + "Summary", -1));
    if (parts & GridMemory::Filter)
        column.filter(storage.ReadString(path + "FilterExpression", spec.filter));
    if (parts & GridMemory::Sort) {
        const QString marker = storage.ReadString(path + "SortMarker", SortMarker(spec));
        column.sorted(marker == "smDownEh" ? Qt::DescendingOrder : Qt::AscendingOrder,
                      marker == "smNoneEh" ? 0 : storage.ReadInteger(path + "SortIndex", spec.sortRank));
    }
    if (titles)
        column.title(storage.ReadString(path + "Title", spec.title));
}

} // namespace

void SaveColumnLayout(const DataGrid& grid, TAppStorage& storage, const QString& path, GridMemories parts, bool titles)
{
    for (const auto& [column, key] : KeyedColumns(grid)) {
        const QString columnPath = path + "Columns/" + key + '/';
        storage.Delete(columnPath);
        storage.WriteInteger(columnPath + "Index", grid.columns().indexOf(*column));
        SaveColumn(*column, storage, columnPath, parts, titles);
    }
}

void LoadColumnLayout(DataGrid& grid, const TAppStorage& storage, const QString& path, GridMemories parts, bool titles)
{
    std::multimap<int, GridColumn*> positions;
    for (const auto& [column, key] : KeyedColumns(grid)) {
        const QString columnPath = path + "Columns/" + key + '/';
        if (storage.Exists(columnPath)) {
            positions.emplace(storage.ReadInteger(columnPath + "Index", grid.columns().indexOf(*column)), column);
            LoadColumn(*column, storage, columnPath, parts, titles);
        }
    }
    for (const auto& [position, column] : positions)
        grid.columns().move(*column, position);
}

void SaveGroupLevels(const DataGrid& grid, TAppStorage& storage, const QString& path)
{
    storage.Delete(path + "GroupLevels");
    storage.WriteBoolean(path + "GroupLevels/Panel", grid.options().groupPanel);
    for (int level = 0; const GridColumn* column : grid.columns().groupKeys()) {
        const QString item = path + QString("GroupLevels/Item%1/").arg(level++);
        storage.WriteString(item + "ColumnName", column->name());
        storage.WriteBoolean(item + "Descending", column->spec().sortOrder == Qt::DescendingOrder);
    }
}

void LoadGroupLevels(DataGrid& grid, const TAppStorage& storage, const QString& path)
{
    const bool hadPanel = grid.options().groupPanel;
    grid.setOption(&GridOptions::groupPanel, storage.ReadBoolean(path + "GroupLevels/Panel", hadPanel));
    if (!storage.Exists(path + "GroupLevels") || !(hadPanel || grid.options().groupPanel))
        return;
    for (GridColumn* column : grid.columns().groupKeys())
        column->grouped(0);
    for (int level = 0;; ++level) {
        const QString item = path + QString("GroupLevels/Item%1/").arg(level);
        if (!storage.Exists(item))
            break;
        if (GridColumn* column = grid.columns().find(storage.ReadString(item + "ColumnName"))) {
            const bool descending = storage.ReadBoolean(item + "Descending");
            column->sorted(descending ? Qt::DescendingOrder : Qt::AscendingOrder, column->spec().sortRank);
            grid.columns().groupBy(*column);
        }
    }
}

} // namespace quenley
