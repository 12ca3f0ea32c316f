#pragma once

#include "core/services/process_object.h"
#include "ui/settings/app_properties.h"
#include "ui/settings/framework_settings.h"
#include "ui/settings/locale_format_settings.h"
#include "ui/settings/theme_settings.h"

namespace quenley {

class TAppStorage;

/// All preferences of the user. They are read once at the start and written to the database at the stop.
class TVelProperties : public reflect::Object
{
public:
    explicit TVelProperties(TAppStorage& storage);

    TAppProperties App;
    TVelGui GUI;
    TGridProperties GridProperties;
    TPropPrint PrintOptions;
    TViewerSettings ViewerSettings;
    TDisplayFormats DisplayFormats;
    TLocaleFormatSettings LocaleFormatSettings;

    /// Adds a module's own settings object, stored under `name`. Called from the module's Register function:
    ///
    ///     TVelProperties::RegisterSection<TTasksProperties>("TaskProperties");
    ///     ... VelProperties->Section<TTasksProperties>().StatusColorOpen ...
    template <std::derived_from<reflect::Object> T>
    static void RegisterSection(const QString& name)
    {
        Sections()[name] = [] { return std::make_unique<T>(); };
    }

    template <std::derived_from<reflect::Object> T>
    T& Section()
    {
        return static_cast<T&>(FindSection(typeid(T)));
    }

    /// Reads the storage and applies the theme, the fonts and the formats.
    void LoadProperties();
    /// Writes the storage, not yet the database. Before the first load it does nothing, or a start that failed would
    /// replace the stored settings with the defaults.
    void SaveProperties() const;

    void describe(reflect::Properties& p) override;

private:
    static std::map<QString, std::function<std::unique_ptr<reflect::Object>()>>& Sections();
    reflect::Object& FindSection(const std::type_info& type);

    TAppStorage& FStorage;
    bool FLoaded = false;
    std::map<QString, std::unique_ptr<reflect::Object>> FSections;
};

inline TProcessObject<TVelProperties> VelProperties;

inline TAppProperties& AppProperties()
{
    return VelProperties->App;
}

} // namespace quenley
