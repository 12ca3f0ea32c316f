#include "ui/grid/pivot_form.h"

#include "core/database/vel_dm.h"
#include "platform/widgets/messages.h"
#include "ui/grid/grid_help.h"
#include "util/grid/grid_files.h"

namespace quenley {

TDBGridEhCenterDxPGDialog::TDBGridEhCenterDxPGDialog(Connection& connection, DataSet& data, std::vector<RowId> records,
                                                     const QString& layoutType, const QString& keyField)
    : TTemplateSDIForm({.Caption = "PivotGrid", .Icon = "pivot", .HelpContext = kHelpDataAnalysis, .Size = {150, 42}}),
      FLayouts(connection, layoutType)
{
    cbLayouts.setObjectName("cbLayouts");
    cbLayouts.setMinimumContentsLength(24);
    cbLayouts.setToolTip(tr("Stored layouts"));
    pGrid.setObjectName("pGrid");
    pGrid.setSource(data, std::move(records));
    if (!keyField.isEmpty() && data.hasField(keyField)) {
        PivotLayout layout = pGrid.pivotLayout();
        layout.move(keyField, PivotArea::Data);
        layout.find(keyField)->summary = PivotSummary::Count;
        pGrid.setPivotLayout(layout);
    }
    connect(&cbLayouts, &QComboBox::activated, this, [this](int index) { ApplyLayout(index - 1); });
}

Layout TDBGridEhCenterDxPGDialog::BuildLayout()
{
    return Column{ToolBar{acPrint, acExport, acFilter, Separator{}, &cbLayouts, acLayoutSave, acLayoutSaveAs,
                          acLayoutDelete, Separator{}, acClose},
                  Item{pGrid}}
        .flush();
}

void TDBGridEhCenterDxPGDialog::DoCreate()
{
    FLayouts.Load();
    FillLayouts(-1);
}

void TDBGridEhCenterDxPGDialog::FillLayouts(int current)
{
    cbLayouts.clear();
    cbLayouts.addItem(tr("(no stored layout)"));
    for (int index = 0; index < FLayouts.Count(); ++index)
        cbLayouts.addItem(FLayouts.Item(index).Name());
    cbLayouts.setCurrentIndex(current + 1);
}

void TDBGridEhCenterDxPGDialog::ApplyLayout(int index)
{
    if (index < 0 || index >= FLayouts.Count())
        return;
    const QByteArray stored = FLayouts.Item(index).SaveDataToStream();
    if (!stored.isEmpty())
        pGrid.setPivotLayout(PivotLayout::fromBytes(stored));
    acFilter.setChecked(pGrid.pivotLayout().filterAreaShown);
    cbLayouts.setCurrentIndex(index + 1);
}

void TDBGridEhCenterDxPGDialog::SaveLayout()
{
    const int index = CurrentLayout();
    if (index < 0)
        return AskAndSaveLayoutAs();
    TPivotGridItem& item = FLayouts.Item(index);
    item.LoadDataFromStream(pGrid.pivotLayout().toBytes());
    item.Save();
}

void TDBGridEhCenterDxPGDialog::SaveLayoutAs(const QString& name)
{
    auto item = std::make_unique<TPivotGridItem>(FLayouts);
    item->SetName(name);
    item->LoadDataFromStream(pGrid.pivotLayout().toBytes());
    item->Save(); // before it joins the list: a layout that failed to store is not offered
    FLayouts.Add(std::move(item));
    FillLayouts(FLayouts.Count() - 1);
}

void TDBGridEhCenterDxPGDialog::AskAndSaveLayoutAs()
{
    const std::optional<QString> name = askText(tr("Save layout"), tr("Name"));
    if (name && !name->trimmed().isEmpty())
        SaveLayoutAs(name->trimmed());
}

void TDBGridEhCenterDxPGDialog::DeleteLayout()
{
    const int index = CurrentLayout();
    if (index < 0 || !confirm(tr("Delete the layout \"%1\"?").arg(FLayouts.Item(index).Name())))
        return;
    FLayouts.Delete(index);
    FillLayouts(-1);
}

void TDBGridEhCenterDxPGDialog::Print()
{
    QStringList heading{windowTitle()};
    if (CurrentLayout() >= 0)
        heading.front() = FLayouts.Item(CurrentLayout()).Name();
    heading << pGrid.filterTexts();
    PrintPreviewGrid(pGrid.resultGrid(), heading);
}

void TDBGridEhCenterDxPGDialog::Export()
{
    SaveGridToFile(pGrid.resultGrid());
}

void ShowGridPivot(DataGrid& grid)
{
    DataSet* data = grid.dataSet();
    if (!data || !data->isOpen())
        return;
    grid.post();
    const RowId current = data->currentId();
    const auto returnToRecord = qScopeGuard([&] {
        if (data->isOpen() && current != kNoRow)
            data->moveTo(current);
    });
    std::vector<RowId> records;
    for (const Row& row : grid.shownRows())
        records.push_back(row.id());
    // The layouts belong to the list: the class of the window or frame that holds the grid, and the grid's name.
    QString owner;
    for (QWidget* parent = grid.parentWidget(); parent && owner.isEmpty(); parent = parent->parentWidget()) {
        if (const auto* control = dynamic_cast<const TTemplateControl*>(parent))
            owner = control->ClassName();
    }
    if (owner.isEmpty() && grid.window())
        owner = grid.window()->objectName();
    const QString key = data->source().key.fields;
    TInstance<TDBGridEhCenterDxPGDialog> dialog(VelDM->cnVel, *data, std::move(records),
                                                "DataAnalysis." + owner + '.' + grid.objectName(),
                                                key.contains(';') ? QString() : key);
    dialog.ShowModal();
}

} // namespace quenley
