/*
 * Writes grid captions to a JSON document in the application storage and applies them again. Grids
 * are matched by key and columns by name, so the order of either may change between saving and
 * loading.
 */
#include "core/settings/grid_captions.h"

#include "core/database/vel_dm.h"
#include "platform/grid/data_grid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quenley {
namespace {

QJsonObject CaptionsOf(const TGridListEntry& entry)
{
    QJsonArray columns;
    // Each column becomes an object with a single pair, its name and its title, such as {"AMOUNT":
    // "Total"}.
    for (const GridColumn* column : entry.Grid->columns().all())
        columns << QJsonObject{{column->name(), column->title()}};
    return {{"name", entry.Key}, {"columns", columns}};
}

void SetCaptions(DataGrid& grid, const QJsonArray& columns)
{
    for (const QJsonValue& element : columns) {
        const QJsonObject caption = element.toObject();
        // Only the first pair is used, so an empty object or a title that is not text is skipped.
        if (caption.isEmpty() || !caption.begin()->isString())
            continue;
        // A stored column that the grid does not have is passed over.
        if (GridColumn* column = grid.columns().find(caption.begin().key()))
            column->title(caption.begin()->toString());
    }
}

QByteArray StoredDocument(const QString& name)
{
    try {
        return VelDM->LoadAppSettings(name);
    } catch (const Error&) {
        // Empty bytes parse to a document without grids, so after a failed read the captions stay
        // as they are.
        return {};
    }
}

} // namespace

void SaveGridsLayoutToJSON(const std::optional<TGridList>& grids, const QString& name)
{
    // No list differs from an empty one, which still stores a document with an empty "grids"
    // array.
    if (!grids) {
        VelDM->SaveAppStorage(name, std::nullopt);
        return;
    }
    QJsonArray entries;
    for (const TGridListEntry& entry : *grids)
        entries << CaptionsOf(entry);
    VelDM->SaveAppStorage(name, QJsonDocument(QJsonObject{{"grids", entries}}).toJson(QJsonDocument::Compact));
}

void LoadGridsLayoutFromJSON(const TGridList& grids, const QString& name)
{
    const QJsonArray stored = QJsonDocument::fromJson(StoredDocument(name)).object().value("grids").toArray();
    for (const QJsonValue& element : stored) {
        // Finds the first match only, so keys must be unique within the list.
        const auto entry = std::ranges::find(grids, element["name"].toString(), &TGridListEntry::Key);
        if (entry != grids.end())
            SetCaptions(*entry->Grid, element["columns"].toArray());
    }
}

} // namespace quenley
