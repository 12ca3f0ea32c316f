/*
 * Copies the columns of a grid into a table in memory, where the user edits the captions, and
 * copies the captions back when saving. The constructor fills the table once; after that it is
 * independent of the grid until SaveColumns runs.
 */
#include "ui/templates/customisation/column_captions_dialog.h"

#include "platform/grid/grid.h"

namespace quenley {

TryDXGridColumnCaptionsDialog::TryDXGridColumnCaptionsDialog(DataGrid& gridView)
    : TVelTemplateBaseForm({.Caption = tr("Grid columns"), .Icon = "columns", .Size = {70, 24}}), FGridView(gridView)
{
    setMinimumSize(348, 285);
    LoadColumns();
}

Layout TryDXGridColumnCaptionsDialog::BuildLayout()
{
    return Column{Grid{tlColumns, FColumns}
                      .columns({"FIELD", "CAPTION"})
                      .updateOnly()
                      .unsortable()
                      .autoWidth()
                      .caption(tr("Columns")),
                  Buttons{acSave, acCancel}};
}

void TryDXGridColumnCaptionsDialog::LoadColumns()
{
    FColumns.createTable({Field{"NAME", FieldType::String}, Field{"FIELD", tr("Field"), FieldType::String}.readOnly(),
                          Field{"CAPTION", tr("Caption"), FieldType::String}});
    for (const GridColumn* column : FGridView.columns().all()) {
        // NAME is not shown but is the key by which SaveColumns finds the column again. A column
        // without a field gets an empty label.
        FColumns.append({{"NAME", column->name()},
                         {"FIELD", column->field() ? column->field()->label() : QString()},
                         {"CAPTION", column->title()}});
    }
    FColumns.first();
}

void TryDXGridColumnCaptionsDialog::SaveColumns()
{
    // Ends an edit still open in the grid, so that the caption typed last is among the rows read
    // below.
    tlColumns.post();
    for (const Row& row : FColumns.rows())
        FGridView.column(row["NAME"].toString()).title(row["CAPTION"].toString());
    // Callers store the captions on this result, so it has to follow the loop.
    Close(mrOk);
}

} // namespace quenley
