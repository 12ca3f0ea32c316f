#include "services/dashboard/dashboard.h"

#include "core/database/vel_dm.h"
#include "core/services/process_state.h"
#include "core/services/vel.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/next_paint.h"
#include "services/dashboard/dashboard_form.h"
#include "services/dashboard/dashboard_layout.h"
#include "services/dashboard/dashboard_store.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

const QString kConfigRoot = "Config";

TVelDashboardProperties& Properties()
{
    return VelProperties->Section<TVelDashboardProperties>();
}

xml::Document EmptyConfig()
{
    xml::Document config;
    config.ensureRoot(kConfigRoot);
    return config;
}

} // namespace

void TVelDashboardProperties::describe(reflect::Properties& p)
{
    p.add("Visible", Visible);
}

TVelDashboard::TVelDashboard() : FDashboardItems(CreateDashboardItems()), FXMLConfig(EmptyConfig()) {}

TVelDashboard::~TVelDashboard()
{
    delete FForm.data();
}

std::vector<TVelDashboardCustomItem*> TVelDashboard::Items() const
{
    std::vector<TVelDashboardCustomItem*> items;
    for (const auto& item : FDashboardItems)
        items.push_back(item.get());
    return items;
}

TVelDashboardForm* TVelDashboard::Form() const
{
    return FForm;
}

bool TVelDashboard::Visible() const
{
    return Properties().Visible;
}

void TVelDashboard::SetVisible(bool visible)
{
    if (std::exchange(Properties().Visible, visible) != visible)
        UpdateDashboard();
}

void TVelDashboard::UpdateDashboard()
{
    if (Visible())
        Show();
    else
        Hide();
}

void TVelDashboard::Show()
{
    if (!VelMainForm)
        return;
    if (FForm) {
        FForm->ShowIt();
        return;
    }
    FForm = &TFormUtils::CreateForm<TVelDashboardForm>(Items());
    // A dashboard that cannot be shown goes at once, storing nothing, and the program goes on without it.
    try {
        Load();
        FForm->ShowDashboardItems();
    } catch (...) {
        delete FForm.data();
        throw;
    }
    FForm->OnClosed = [this] { Closed(); };
}

void TVelDashboard::Hide()
{
    if (!FForm)
        return;
    const QScopedValueRollback hiding(FHiding, true);
    FForm->EndEdit();
    FForm->Close();
}

/// The window has closed by its close box or by Hide; an error keeps it open. It is not closed with the main window,
/// which saves it and takes it along, so that it opens again at the next start.
void TVelDashboard::Closed()
{
    Save();
    FForm = nullptr;
    if (!FHiding)
        Properties().Visible = false;
}

void TVelDashboard::Load()
{
    std::optional<TDashboardData> stored = TDashboardStore(VelDM->cnVel).Load();
    LoadConfig(stored && !stored->Config.isEmpty() ? stored->Config : TDashboardLayout::DefaultConfig());
    LayoutView& layout = FForm->DashboardLayout();
    // A damaged layout gives way to the one the program ships, and the next save replaces it.
    try {
        TDashboardLayout::Read(layout,
                               stored && !stored->Layout.isEmpty() ? stored->Layout : TDashboardLayout::Default());
    } catch (const Error&) {
        try {
            TDashboardLayout::Read(layout, TDashboardLayout::Default());
        } catch (const Error&) {
        }
    }
}

/// Damaged settings leave every tile with its defaults.
void TVelDashboard::LoadConfig(const QByteArray& stored)
{
    try {
        FXMLConfig = xml::Document::fromBytes(stored, {.name = "Config"});
        const xml::Element root = FXMLConfig.ensureRoot(kConfigRoot);
        for (const auto& item : FDashboardItems)
            item->Load(root);
    } catch (const Error&) {
        FXMLConfig = EmptyConfig();
    }
}

void TVelDashboard::Save()
{
    if (!FForm)
        return;
    const QByteArray layout = TDashboardLayout::Write(FForm->DashboardLayout());
    const xml::Element root = FXMLConfig.ensureRoot(kConfigRoot);
    for (const auto& item : FDashboardItems)
        item->Save(root);
    TDashboardStore(VelDM->cnVel).Save({layout, FXMLConfig.toBytes()});
}

void TVelDashboard::Edit()
{
    if (FForm)
        FForm->Edit();
}

bool TVelDashboard::IsCustomizing() const
{
    return FForm && FForm->IsCustomizing();
}

void TVelDashboard::LoadDashboardFromFile(const QString& fileName)
{
    if (!FForm)
        return;
    TDashboardLayout::Read(FForm->DashboardLayout(), readFile(fileName));
    FForm->ShowDashboardItems();
}

void TVelDashboard::SaveDashboardToFile(const QString& fileName)
{
    if (FForm)
        replaceFile(fileName, TDashboardLayout::Write(FForm->DashboardLayout()));
}

void TVelDashboard::ResetDashboard()
{
    if (!FForm)
        return;
    TDashboardLayout::Read(FForm->DashboardLayout(), TDashboardLayout::Default());
    FForm->ShowDashboardItems();
}

namespace {

void ShowAtStart()
{
    try {
        // Another module may stand behind the interface, as a test's does.
        if (auto* dashboard = dynamic_cast<TVelDashboard*>(&AuditApp->Get<IVelDashboard>()))
            dashboard->UpdateDashboard();
    } catch (...) {
        showError(TVelDashboard::tr("Error while creating Dashboard."));
    }
}

} // namespace

void RegisterDashboard()
{
    if (!AnyDashboardItemClass())
        return;
    RegisterModule<IVelDashboard, TVelDashboard>();
    TVelProperties::RegisterSection<TVelDashboardProperties>("Dashboard");
    TVel::AddInitializedEvent([] {
        // The tiles read the user's events and tasks: they come once the main window is on the screen, so that the
        // start reads only what its first paint shows.
        if (VelMainForm)
            afterNextPaint(*VelMainForm, ShowAtStart);
        return true;
    });
}

} // namespace quenley
