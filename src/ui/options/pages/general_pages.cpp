#include "core/services/help.h"
#include "core/services/vel_services.h"
#include "core/settings/temp_folder.h"
#include "platform/grid/vertical/property_inspector.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"
#include "ui/options/pages/pages.h"
#include "ui/settings/vel_properties.h"

namespace quenley {

namespace {

class TVelPropertiesFrameViewEdit : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        TViewerSettings& viewers = VelProperties->ViewerSettings;
        return Column{Group{tr("Viewers"),
                            Radio("rgViewers", {}, {tr("Use external viewers"), tr("Use internal viewers")},
                                  viewers.UseInternalViewers, 1)
                                .noCaption(),
                            Check("cbFloatingToolbars", tr("Use floating toolbar in MS Word and MS Excel files"),
                                  viewers.UseFloatingToolbars)}};
    }
};

class TVelHelpPropertiesFrame : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        IVelHelp& help = VelServices->GetHelp();
        return Column{
            Group{tr("Help system"),
                  Radio("rgHelpSystem", {}, {tr("Offline"), tr("Online")}, help.UseExternal, 1).noCaption(),
                  Label{tr("No address is set for the online help, so the help file is used either way."), Label::Muted}
                      .hidden(!help.ExternalUrl.isEmpty())}};
    }
};

class TVelPropertiesFrameTempFolder : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        const Item use = Bind(*new CheckEditor("cbUseCustom", tr("Use custom temp folder")),
                              TTempFolderSettings::UseCustomTempFolder,
                              [](const Value& value) { TTempFolderSettings::SetUseCustomTempFolder(value.toBool()); });
        Item folder = Bind(edFolder, TTempFolderSettings::CustomTempFolder,
                           [](const Value& value) { TTempFolderSettings::SetCustomTempFolder(value.toString()); });
        return Column{use, Across{folder.enabledWhen(Ticked("cbUseCustom")), acSelectFolder}};
    }

    void SelectFolder()
    {
        if (const QString folder = askFolder(tr("Select folder"), edFolder.text()); !folder.isEmpty())
            edFolder.setValue(folder);
    }

    TextEditor edFolder{"edFolder", tr("Folder"), {.locked = true}};
    Action acSelectFolder{this,
                          "acSelectFolder",
                          tr("Select folder"),
                          "folder-open",
                          {.run = [this] { SelectFolder(); }, .enabled = Ticked("cbUseCustom")}};
};

class TAuditPropertiesColorsFrame : public TTemplatePropertiesFrame
{
    Layout BuildLayout() override
    {
        auto* inspector = new PropertyInspector("Properties", this);
        inspector->inspect(&AppProperties().ColorsProperties);
        inspector->changed.add([] { Theme::instance().formatsChanged(); });
        return Column{inspector};
    }
};

} // namespace

void RegisterGeneralPages()
{
    const char* const general = QT_TRANSLATE_NOOP("TOptionPages", "General");
    RegisterPropFrame<TVelPropertiesFrameViewEdit>(kPages, general, QT_TRANSLATE_NOOP("TOptionPages", "View/Edit"));
    RegisterPropFrame<TVelHelpPropertiesFrame>(kPages, general, QT_TRANSLATE_NOOP("TOptionPages", "Help"));
    RegisterPropFrame<TVelPropertiesFrameTempFolder>(kPages, general, QT_TRANSLATE_NOOP("TOptionPages", "Temp folder"));
    RegisterPropFrame<TAuditPropertiesColorsFrame>(kPages, general, QT_TRANSLATE_NOOP("TOptionPages", "Colours"));
}

} // namespace quenley
