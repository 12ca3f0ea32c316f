#pragma once

#include "platform/grid/pivot/pivot_view.h"
#include "platform/widgets/actions/action.h"
#include "ui/grid/pivot_layouts.h"
#include "ui/templates/base/template_form.h"

#include <QComboBox>

namespace quenley {

/// The analysis of a list's records as a pivot, with the named layouts of that list that every user shares.
class TDBGridEhCenterDxPGDialog : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TDBGridEhCenterDxPGDialog)

public:
    /// `layoutType` names the list whose layouts are offered. A single `keyField` starts in the data area as a count.
    TDBGridEhCenterDxPGDialog(Connection& connection, DataSet& data, std::vector<RowId> records,
                              const QString& layoutType, const QString& keyField = {});

    PivotView& Pivot() { return pGrid; }
    TPivotGridSettings& Layouts() { return FLayouts; }
    /// The layout chosen in the list; -1 for none.
    int CurrentLayout() const { return cbLayouts.currentIndex() - 1; }
    void ApplyLayout(int index);
    /// Stores the pivot's arrangement under the chosen layout, or else under a new name.
    void SaveLayout();
    void SaveLayoutAs(const QString& name);

protected:
    Layout BuildLayout() override;
    void DoCreate() override;

private:
    void AskAndSaveLayoutAs();
    void DeleteLayout();
    void FillLayouts(int current);

    PivotView pGrid;
    QComboBox cbLayouts;
    TPivotGridSettings FLayouts;
    Action acPrint{this, "acPrint", tr("Print"), "print", [this] { Print(); }};
    Action acExport{this, "acExport", tr("Export..."), "export", [this] { Export(); }};
    Action acFilter{this,
                    "acFilter",
                    tr("Filter"),
                    "filter",
                    {.run = [this] { pGrid.setFilterAreaShown(acFilter.isChecked()); }, .toggle = true, .on = true}};
    Action acLayoutSave{this, "acLayoutSave", tr("Save layout"), "save", [this] { SaveLayout(); }};
    Action acLayoutSaveAs{this, "acLayoutSaveAs", tr("Save layout as..."), "save-as", [this] { AskAndSaveLayoutAs(); }};
    Action acLayoutDelete{this,
                          "acLayoutDelete",
                          tr("Delete layout"),
                          "delete",
                          {.run = [this] { DeleteLayout(); }, .enabled = [this] { return CurrentLayout() >= 0; }}};
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(); }};

    void Print();
    void Export();
};

/// Opens the analysis of the records that the grid shows, and returns to the record that was current.
void ShowGridPivot(DataGrid& grid);

} // namespace quenley
