/*
 * Declares a window that edits column titles in a table of its own, shown in a second grid, with
 * one action that writes them back and one that closes without doing so.
 */
#pragma once

#include "platform/data/data_set.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/base/base_form.h"

namespace quenley {

/// Edits the captions of a grid's columns. Only Save changes the grid.
class TryDXGridColumnCaptionsDialog : public TVelTemplateBaseForm
{
    Q_DECLARE_TR_FUNCTIONS(TryDXGridColumnCaptionsDialog)

protected:
    explicit TryDXGridColumnCaptionsDialog(DataGrid& gridView);

    Layout BuildLayout() override;

private:
    void LoadColumns();
    void SaveColumns();

    // Held by reference, so the grid has to outlive the dialog.
    DataGrid& FGridView;
    DataSet FColumns;
    DataGrid tlColumns{"tlColumns"};
    Action acSave{this, "acSave", tr("Save"), "save", {.run = [this] { SaveColumns(); }, .primary = true}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

} // namespace quenley
