/*
 * Gathers the preference objects under one stored path and applies them once they are read. The
 * constructor makes one object for each registered section, so modules must register before it
 * runs; a later registration adds no object here.
 */
#include "ui/settings/vel_properties.h"

#include "platform/system/error.h"
#include "platform/system/internal_error.h"
#include "ui/settings/property_sections.h"
#include "util/settings/persistent.h"

namespace quenley {
namespace {

const char* const kPath = "VelProperties";

} // namespace

TVelProperties::TVelProperties(TAppStorage& storage) : FStorage(storage)
{
    for (const auto& [name, create] : Sections())
        FSections[name] = create();
}

void TVelProperties::LoadProperties()
{
    ReadPersistent(FStorage, kPath, *this);
    // Set only after the read has returned; if a first read throws, SaveProperties goes on writing
    // nothing.
    FLoaded = true;
    // The setters act only on a change, so stored values equal to the defaults get applied here.
    GUI.Theme.UpdateSkins();
    DisplayFormats.ApplyFormats();
    LocaleFormatSettings.ApplyFormats();
}

void TVelProperties::SaveProperties() const
{
    if (FLoaded)
        WritePersistent(FStorage, kPath, *this);
}

void TVelProperties::describe(reflect::Properties& p)
{
    p.add("App", App);
    p.add("GUI", GUI);
    p.add("GridProperties", GridProperties);
    p.add("PrintOptions", PrintOptions);
    p.add("ViewerSettings", ViewerSettings);
    p.add("DisplayFormats", DisplayFormats);
    p.add("LocaleFormatSettings", LocaleFormatSettings);
    for (auto& [name, section] : FSections)
        p.add(name, *section);
}

TPropertySections& registries::PropertySections()
{
    static TPropertySections sections;
    return sections;
}

TPropertySections& TVelProperties::Sections()
{
    return registries::PropertySections();
}

reflect::Object& TVelProperties::FindSection(const std::type_info& type)
{
    for (const auto& [name, section] : FSections) {
        // The exact type must match: Section's static_cast relies on it, and an object of a
        // derived class is not found.
        if (reflect::Object& object = *section; typeid(object) == type)
            return object;
    }
    throw InternalError(QString("The settings %1 are not registered.").arg(reflect::className(type)));
}

} // namespace quenley
