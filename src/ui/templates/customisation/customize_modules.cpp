/*
 * Stores, restores and exchanges the arrangement of a layout or a ribbon. TVelDMCustomize has the
 * commands and moves the arrangement as bytes between the control, the shared settings and files;
 * its two descendants turn those bytes into the state of their control. Loading, resetting and
 * importing change what is shown, while the shared settings change in SaveLayout.
 */
#include "ui/templates/customisation/customize_modules.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/system/files.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/layout/layout_designer.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/ribbon_customizer.h"

namespace quenley {
namespace {

constexpr int kHelpRibbonCustomisation = 132;
constexpr int kHelpLayoutDesign = 133;

FileRequest LayoutFile(const QString& title)
{
    return {.title = title,
            .filter = TVelDMCustomize::tr("INI Files (*.ini)|*.ini"),
            .fileName = "layout.ini",
            .extension = "ini"};
}

QString OwnerSuffix(const LayoutView& view)
{
    // For "Editor_Main" the index is 6 and the suffix "_Main". For "Editor" indexOf gives -1,
    // which is raised to 0, so the whole name is used. The view needs a parent.
    const QString owner = view.parent()->objectName();
    return owner.mid(std::max<qsizetype>(owner.indexOf('_'), 0));
}

} // namespace

bool CanCustomize()
{
    return MayAdministerFirm();
}

void TVelDMCustomize::LoadLayout()
{
    // Covers the reading and the arranging, so bytes that the control rejects with an Error also
    // end in the built-in arrangement. When nothing is stored, the control stays as it is.
    try {
        if (const QByteArray stored = VelDM->LoadAppSettings(FName); !stored.isEmpty())
            Arrange(stored);
    } catch (const Error& error) {
        showError(error.message());
        ResetLayout();
    }
}

void TVelDMCustomize::SaveLayout()
{
    VelDM->SaveAppStorage(FName, Arrangement());
}

void TVelDMCustomize::ResetLayout()
{
    ArrangeAsBuiltIn();
}

MenuItems TVelDMCustomize::Commands()
{
    if (!CanCustomize())
        return {};
    MenuItems items = StorageCommands();
    items.insert(items.begin(), {DesignCommand(), Separator{}});
    return items;
}

MenuItems TVelDMCustomize::StorageCommands()
{
    return {acLoad, acSave, acReset, Separator{}, acImportFromFile, acExportToFile};
}

void TVelDMCustomize::AskAndReset()
{
    if (confirm(tr("Reset layout?")))
        ResetLayout();
}

void TVelDMCustomize::ImportFromFile()
{
    // An empty name means that no file was chosen. The imported arrangement is shown but not
    // stored until SaveLayout.
    if (const QString file = askOpenFile(LayoutFile(acImportFromFile.text())); !file.isEmpty())
        Arrange(readFile(file));
}

void TVelDMCustomize::ExportToFile()
{
    if (const QString file = askSaveFile(LayoutFile(acExportToFile.text())); !file.isEmpty())
        replaceFile(file, Arrangement());
}

// The backup is what ResetLayout returns to, so construct this once the view has its built-in
// arrangement and before LoadLayout changes it.
TVelDMLayoutControlCustomize::TVelDMLayoutControlCustomize(const QString& name, LayoutView& view)
    : TVelDMCustomize(name + OwnerSuffix(view)), FLayoutControl(view), FBackupData(view.saveArrangement())
{
}

QByteArray TVelDMLayoutControlCustomize::Arrangement()
{
    return FLayoutControl.saveArrangement();
}

void TVelDMLayoutControlCustomize::Arrange(const QByteArray& arrangement)
{
    FLayoutControl.restoreArrangement(arrangement);
}

void TVelDMLayoutControlCustomize::ArrangeAsBuiltIn()
{
    Arrange(FBackupData);
}

void TVelDMLayoutControlCustomize::ToggleDesigner()
{
    // FDesigner is a QPointer and becomes null when the designer is deleted, whether here or by
    // the user closing it. That also unchecks acDesignMode.
    if (FDesigner) {
        delete FDesigner;
        return;
    }
    auto* designer = new LayoutDesigner(FLayoutControl);
    designer->setAttribute(Qt::WA_DeleteOnClose);
    setHelpContext(*designer, kHelpLayoutDesign);
    designer->setStorageCommands(
        {acSave, acLoad, acReset, SubMenu{tr("File"), "file", {acImportFromFile, acExportToFile}}});
    designer->show();
    FDesigner = designer;
}

TVelDMBarManagerCustomize::TVelDMBarManagerCustomize(const QString& name, Ribbon& ribbon)
    : TVelDMCustomize(name), FRibbon(ribbon)
{
    connect(&ribbon, &Ribbon::customizationRequested, this,
            guarded([this](bool quickAccess) { ShowCustomizationForm(quickAccess); }));
}

bool TVelDMBarManagerCustomize::ShowCustomizationForm(bool forQuickAccessToolbar)
{
    using Subject = RibbonCustomizer::Subject;
    RibbonCustomizer customizer(FRibbon, forQuickAccessToolbar ? Subject::QuickAccess : Subject::Tabs);
    setHelpContext(customizer, kHelpRibbonCustomisation);
    // Other users can still open the window, but without the commands that reach the shared
    // settings.
    if (CanCustomize())
        customizer.setStorageMenu(acCustomization.text(), acCustomization.icon(),
                                  makeMenu(&customizer, StorageCommands()));
    // The customizer lives on the stack while exec() runs. The QPointer becomes null when it is
    // destroyed, so afterwards the methods below work on the ribbon alone.
    FCustomizer = &customizer;
    return customizer.exec() == QDialog::Accepted;
}

QByteArray TVelDMBarManagerCustomize::Arrangement()
{
    // Puts pending changes into the ribbon first; otherwise a save or export from the open window
    // would miss them.
    if (FCustomizer)
        FCustomizer->apply();
    return FRibbon.saveLayout();
}

void TVelDMBarManagerCustomize::Arrange(const QByteArray& arrangement)
{
    FRibbon.restoreLayout(arrangement);
    // The open window would otherwise go on showing the previous arrangement, and its next apply()
    // could bring that back.
    if (FCustomizer)
        FCustomizer->reload();
}

void TVelDMBarManagerCustomize::ArrangeAsBuiltIn()
{
    FRibbon.setArrangement(FRibbon.builtInArrangement());
    if (FCustomizer)
        FCustomizer->reload();
}

} // namespace quenley
