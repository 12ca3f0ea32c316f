/*
 * Offers the map to the rest of the program as the module ICoreMap, together with its page in the
 * settings window. TCoreMap reads the stored settings on first use and passes them to each map
 * window it opens. The page edits a copy and hands it back through MapSettings() and
 * SaveMapSettings(). Both writes to the database depend on MayAdminister(). RegisterMap() has to
 * run before the module can be asked for.
 */
#include "services/map/map_module.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "services/map/map_form.h"
#include "ui/options/properties_frame.h"

namespace quenley {
namespace {

bool MayAdminister()
{
    return MayAdministerFirm();
}

/// "General" of the group "Map" in the settings window.
class TVelMapPropertiesFrameSettings : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TVelMapPropertiesFrameSettings)

public:
    Layout BuildLayout() override
    {
        // The choices stand in the order of the enumerations: "Bing maps - Area" is the third
        // entry and mtBingMapsArea is 2. A new choice needs the same place in both.
        return Column{
            Radio("rgMapType", tr("Map type"),
                  {tr("OpenStreetMap"), tr("Bing maps - Road"), tr("Bing maps - Area"), tr("Bing maps - Hybrid")},
                  FEdit.MapType),
            Radio("rgLocationService", tr("Information provider"), {tr("OpenStreetMap"), tr("Bing maps")},
                  FEdit.LocationService),
            Check("cbShowOffices", tr("Show organisation offices"), FEdit.ShowOffices),
            Secret("edBingApiKey", tr("Bing map ApiKey"), FEdit.BingApiKey, 200)};
    }

    void LoadSettings() override
    {
        if (!MayAdminister()) {
            setEnabled(false);
            return;
        }
        TCoreMap& map = Module();
        // Read afresh, so that the page starts from what the database holds now and not from what
        // this session read earlier.
        map.ReloadMapSettings();
        FEdit = map.MapSettings();
        TTemplatePropertiesFrame::LoadSettings();
    }

    void SaveSettings() override
    {
        // Must match the test in LoadSettings(): without the right FEdit was never filled, and
        // saving it would replace the firm's settings with defaults.
        if (!MayAdminister())
            return;
        // The base class comes first, so that FEdit holds the user's entries before it is copied
        // into the module.
        TTemplatePropertiesFrame::SaveSettings();
        Module().MapSettings() = FEdit;
        Module().SaveMapSettings();
    }

private:
    // The cast relies on RegisterMap() registering TCoreMap, and no other class, for ICoreMap.
    static TCoreMap& Module() { return static_cast<TCoreMap&>(AuditApp->Get<ICoreMap>()); }

    TCoreMapSettings FEdit;
};

} // namespace

TCoreMapSettings& TCoreMap::MapSettings()
{
    if (!FMapSettings)
        ReloadMapSettings();
    return *FMapSettings;
}

void TCoreMap::ReloadMapSettings()
{
    QByteArray stored;
    try {
        stored = VelDM->LoadAppSettings(kSettingsName);
    } catch (const Error&) {
        // Unreadable settings are the defaults.
    }
    bool keptInClear = false;
    // Replaces the object, so a reference obtained earlier from MapSettings() is no longer valid.
    // If loading failed, the text is empty and FromJson() returns the defaults.
    FMapSettings = std::make_unique<TCoreMapSettings>(TCoreMapSettings::FromJson(stored, &keptInClear));
    if (keptInClear && MayAdminister()) {
        // An older document kept the key readable by anyone with the database: the first administrator to read it
        // stores it again encrypted, as only an administrator may change the settings. They stay in use if that fails.
        try {
            VelDM->SaveAppStorage(kSettingsName, FMapSettings->ToJson());
        } catch (const Error&) {
        }
    }
}

void TCoreMap::SaveMapSettings()
{
    if (MayAdminister())
        VelDM->SaveAppStorage(kSettingsName, MapSettings().ToJson());
}

void TCoreMap::ShowMap(const TGPSCoordinates& coordinates)
{
    TCoreMapForm form(MapSettings(), TMapServices::Load());
    form.MapFrame().SetMainLocationCoordinates(coordinates);
    form.MapFrame().SetMainLocationVisible(true);
    // Centring uses the pin's point, so it follows the setting of the coordinates.
    form.MapFrame().CenterMainLocation();
    // The result is ignored: a pin moved in this window is not passed on.
    form.exec();
}

// The coordinates are both the starting point and the result, and they are written only after OK.
// The address merely fills the search dialog in advance; no search starts by itself.
bool TCoreMap::UpdateLocation(const TMapAddress& address, TGPSCoordinates& coordinates)
{
    TCoreMapForm form(MapSettings(), TMapServices::Load());
    form.MapFrame().SetMainLocationCoordinates(coordinates);
    form.MapFrame().SetMainLocationVisible(true);
    form.MapFrame().CenterMainLocation();
    form.MapFrame().SetSearchAddress(address);
    if (form.exec() != QDialog::Accepted)
        return false;
    coordinates = form.MapFrame().MainLocationCoordinates();
    return true;
}

void RegisterMap()
{
    RegisterModule<ICoreMap, TCoreMap>();
    // QT_TRANSLATE_NOOP only marks the titles for translation and passes them on untranslated.
    RegisterPropFrame<TVelMapPropertiesFrameSettings>("TVelMapPropertiesFrameSettings",
                                                      QT_TRANSLATE_NOOP("TVelMapPropertiesFrameSettings", "Map"),
                                                      QT_TRANSLATE_NOOP("TVelMapPropertiesFrameSettings", "General"));
}

} // namespace quenley
