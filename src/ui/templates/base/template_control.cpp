#include "ui/templates/base/template_control.h"

#include "core/database/vel_dm.h"
#include "platform/grid/data_grid.h"
#include "platform/reflect/reflect.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "ui/templates/customisation/customisation_dialog.h"
#include "ui/templates/customisation/customize_modules.h"
#include "util/grid/grid_persistence.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace quenley {

TTemplateControl::TTemplateControl(const TEquipment& equipment) : FStored(equipment.Stored)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    if (equipment.HasRibbon) {
        FRibbon = new Ribbon(this);
        FRibbon->setObjectName("Ribbon");
        column->addWidget(FRibbon);
    }
    FLayoutControl = new LayoutView(this);
    FLayoutControl->setObjectName("LayoutControl");
    column->addWidget(FLayoutControl, 1);

    if (FStored) {
        acShowCustomisationForm = std::make_unique<Action>(
            this, "acShowCustomisationForm", tr("Show customisation form"), "customize",
            ActionOptions{.shortcut = equipment.CustomisationShortcut, .run = [this] { ShowCustomisationForm(); }});
    }
}

TTemplateControl::~TTemplateControl() = default;

QString TTemplateControl::ClassName() const
{
    return reflect::className(Class());
}

void TTemplateControl::Construct()
{
    if (objectName().isEmpty())
        setObjectName(ClassName().mid(1));
    FLayoutControl->build(BuildLayout());
    if (FRibbon)
        BuildRibbon(*FRibbon);
    DoCreate();
    AfterConstruction();
}

void TTemplateControl::Destruct() noexcept
{
    guard([this] { BeforeDestruction(); });
    delete TVelDialogCustomisation::Of(*this);
    // Losing the focus calls handlers, which must find their objects alive.
    hide();
}

void TTemplateControl::AfterConstruction()
{
    if (!FStored)
        return;
    FLayoutControlCustomize =
        std::make_unique<TVelDMLayoutControlCustomize>(StoreName() + ":LayoutControl", *FLayoutControl);
    if (FRibbon)
        FBarManagerCustomization = std::make_unique<TVelDMBarManagerCustomize>(StoreName() + "-BM", *FRibbon);
    LoadSettings();
}

void TTemplateControl::LoadSettings()
{
    if (!FStored)
        return;
    if (!FOriginalSettings) {
        CollectSettings();
        FOriginalSettings = AppStorage;
    }
    VelDM->LoadXMLAppStorage(AppStorage, GetStorageName());
    ApplySettings();
}

void TTemplateControl::ResetSettings()
{
    if (!FOriginalSettings)
        return;
    AppStorage = *FOriginalSettings;
    ApplySettings();
}

void TTemplateControl::SaveSettings()
{
    // A window closed while it is being made has not read its settings yet: writing its unset state over them would
    // give its next opening a bare size and layout.
    if (!FStored || !FOriginalSettings)
        return;
    CollectSettings();
    VelDM->SaveXMLAppStorage(AppStorage, GetStorageName());
}

void TTemplateControl::CollectSettings()
{
    for (const TStoredValue& value : FStoredValues)
        AppStorage.WriteString(StoragePath() + value.Name, value.Read());
    DoSaveFormSettings();
}

void TTemplateControl::ApplySettings()
{
    if (DoNotRestorePlacement)
        return;
    DoLoadFormSettings();
    for (const TStoredValue& value : FStoredValues) {
        if (const QString path = StoragePath() + value.Name; AppStorage.Exists(path))
            value.Write(AppStorage.ReadString(path));
    }
}

QList<DataGrid*> TTemplateControl::OwnGrids() const
{
    QList<DataGrid*> grids = FLayoutControl->findChildren<DataGrid*>();
    grids.removeIf([this](const DataGrid* grid) {
        for (const QWidget* above = grid; above != this; above = above->parentWidget()) {
            const auto* frame = dynamic_cast<const TTemplateControl*>(above);
            if (above->isWindow() || (frame && frame->FStored))
                return true;
        }
        return false;
    });
    return grids;
}

void TTemplateControl::DoLoadFormSettings()
{
    if (FBarManagerCustomization)
        FBarManagerCustomization->LoadLayout();
    FLayoutControlCustomize->LoadLayout();
    if (const TGridList grids = GetGridList(); !grids.empty())
        LoadGridsLayoutFromJSON(grids, GridCaptionsName());
    FLayoutControl->restoreState(AppStorage.ReadString(StoragePath() + "LayoutState"));
    for (DataGrid* grid : OwnGrids())
        TGridPersistence::Of(*grid).LoadFromIni(AppStorage, StoragePath());
}

void TTemplateControl::DoSaveFormSettings()
{
    AppStorage.WriteString(StoragePath() + "LayoutState", FLayoutControl->saveState());
    for (DataGrid* grid : OwnGrids())
        TGridPersistence::Of(*grid).SaveToIni(AppStorage, StoragePath());
}

void TTemplateControl::SaveGridListCaptions()
{
    SaveGridsLayoutToJSON(GetGridList(), GridCaptionsName());
}

void TTemplateControl::ResetGridListCaptions()
{
    SaveGridsLayoutToJSON(std::nullopt, GridCaptionsName());
}

void TTemplateControl::StoreValue(const QString& name, std::function<QString()> read,
                                  std::function<void(const QString&)> write)
{
    FStoredValues.push_back({name, std::move(read), std::move(write)});
}

void TTemplateControl::StoreChecked(QAction& toggle)
{
    StoreValue(
        toggle.objectName() + "_Checked", [&toggle] { return QString::number(toggle.isChecked()); },
        [&toggle](const QString& text) { toggle.setChecked(text == "1"); });
}

void TTemplateControl::StoreColumns(QTreeView& tree)
{
    StoreValue(
        tree.objectName() + "_Columns" + QString::number(tree.header()->count()),
        [&tree] { return QString::fromLatin1(tree.header()->saveState().toBase64()); },
        [&tree](const QString& text) { tree.header()->restoreState(QByteArray::fromBase64(text.toLatin1())); });
}

void TTemplateControl::ShowCustomisationForm()
{
    if (!TVelDialogCustomisation::Of(*this))
        TVelDialogCustomisation::ShowFor(*this);
}

} // namespace quenley
