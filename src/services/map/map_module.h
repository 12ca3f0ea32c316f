#pragma once

#include "core/modules/map.h"
#include "services/map/map_settings.h"

#include <memory>

namespace quenley {

/// The map service: the settings that every map of the database follows, and the modal map window.
class TCoreMap : public ICoreMap
{
public:
    static constexpr const char* kSettingsName = "TCoreMap-Settings";

    bool UpdateLocation(const TMapAddress& address, TGPSCoordinates& coordinates) override;
    void ShowMap(const TGPSCoordinates& coordinates) override;

    /// Read on first use.
    TCoreMapSettings& MapSettings();
    /// Unreadable stored settings give the defaults.
    void ReloadMapSettings();
    /// Stores them only for a user who may write "Administration".
    void SaveMapSettings();

private:
    std::unique_ptr<TCoreMapSettings> FMapSettings;
};

void RegisterMap();

} // namespace quenley
