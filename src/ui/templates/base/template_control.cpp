#include "ui/templates/base/template_control.h"

#include "core/database/vel_dm.h"
#include "platform/grid/data_grid.h"
#include "platform/reflect/reflect.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "ui/templates/customisation/customisation_dialog.h"
#include "ui/templates/customisation/customize_modules.h"
#include "util/grid/grid_persistence.h"

#include <QBitArray>
#include <QDataStream>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

namespace quenley {
namespace {

/// Whether a header's stored state is one that it wrote, for as many sections as it has, that hides none of them. The
/// header takes whatever it is given: a damaged position of a section crashes it, a damaged count of sections makes it
/// reserve room for billions, and a damaged or foreign bit hides a column that the window shows, with no command to
/// show it again. Its layout, as QHeaderView writes it: a marker and a version; the orientation, the sort indicator's
/// order, section and visibility; the visual and logical positions (none while no section has moved); the hidden
/// sections and their sizes; the length and the count of sections; seven flags and counts of its behaviour; the
/// default and least sizes of a section, the alignment and the resize mode; then each section's size, count and resize
/// mode.
bool IsSoundHeaderState(const QByteArray& state, const QHeaderView& header)
{
    constexpr int kLargest = 1 << 15;
    const auto isSize = [](qint32 size) { return size >= 0 && size <= kLargest; };
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_5_0);
    qint32 marker = 0, version = 0, orientation = 0, sortOrder = 0, sortSection = 0;
    bool sortShown = false;
    in >> marker >> version >> orientation >> sortOrder >> sortSection >> sortShown;
    if (in.status() != QDataStream::Ok || marker != 0xff || version != 0 || orientation != int(header.orientation()))
        return false;
    const int count = header.count();
    QList<qint32> visual, logical;
    in >> visual >> logical;
    const auto isPlacement = [count](QList<qint32> positions) {
        if (positions.isEmpty())
            return true;
        std::ranges::sort(positions);
        return positions.size() == count && positions.front() == 0 && positions.back() == count - 1 &&
               std::ranges::adjacent_find(positions) == positions.end();
    };
    QBitArray hidden;
    QHash<qint32, qint32> hiddenSizes;
    qint32 length = 0, sectionCount = 0;
    in >> hidden >> hiddenSizes >> length >> sectionCount;
    if (in.status() != QDataStream::Ok || !isPlacement(visual) || !isPlacement(logical) || hidden.count(true) > 0 ||
        !hiddenSizes.isEmpty() || sectionCount != count || sortSection < -1 || sortSection >= count)
        return false;
    bool movable = false, clickable = false, highlight = false, stretchLast = false, cascading = false;
    qint32 stretchSections = 0, contentsSections = 0, defaultSize = 0, minimumSize = 0, alignment = 0, mode = 0;
    in >> movable >> clickable >> highlight >> stretchLast >> cascading >> stretchSections >> contentsSections >>
        defaultSize >> minimumSize >> alignment >> mode;
    quint32 items = 0;
    in >> items;
    // The least size is -1 until one is set.
    if (in.status() != QDataStream::Ok || items != quint32(count) || !isSize(defaultSize) || !isSize(minimumSize + 1))
        return false;
    qint64 total = 0;
    for (quint32 item = 0; item < items; ++item) {
        qint32 size = 0, spanned = 0, resizeMode = 0;
        in >> size >> spanned >> resizeMode;
        if (!isSize(size) || spanned != 1 || resizeMode < QHeaderView::Interactive ||
            resizeMode > QHeaderView::ResizeToContents)
            return false;
        total += size;
    }
    // What follows the sections, later versions of the header have extended; it changes no section.
    return in.status() == QDataStream::Ok && total == length;
}

} // namespace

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
        [&tree](const QString& text) {
            const QByteArray state = QByteArray::fromBase64(text.toLatin1());
            if (IsSoundHeaderState(state, *tree.header()))
                tree.header()->restoreState(state);
        });
}

void TTemplateControl::ShowCustomisationForm()
{
    if (!TVelDialogCustomisation::Of(*this))
        TVelDialogCustomisation::ShowFor(*this);
}

} // namespace quenley
