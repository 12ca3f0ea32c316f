/*
 * Keeps the user's choice of looks and passes it to the shared Theme. The setters, which stored
 * values go through too, pass on only a change from the value held here.
 */
#include "ui/settings/theme_settings.h"

#include "platform/widgets/theme/theme.h"

namespace quenley {

void TTheme::SetSkinPaletteName(const QString& name)
{
    if (std::exchange(FSkinPaletteName, name) != name)
        Theme::instance().setPaletteName(name);
}

void TTheme::SetUseNativeStyle(bool native)
{
    if (std::exchange(FUseNativeStyle, native) != native)
        Theme::instance().setNativeStyle(native);
}

void TTheme::UpdateSkins() const
{
    Theme::instance().setNativeStyle(FUseNativeStyle);
    // Compared with what Theme has, not with the field, so a default that no setter passed on
    // still arrives.
    if (Theme::instance().paletteName() != FSkinPaletteName)
        Theme::instance().setPaletteName(FSkinPaletteName);
}

void TTheme::describe(reflect::Properties& p)
{
    p.add("UseNativeStyle", this, &TTheme::UseNativeStyle, &TTheme::SetUseNativeStyle);
    p.add("SkinImageSet", FImageSet);
    p.add("SkinPaletteName", this, &TTheme::SkinPaletteName, &TTheme::SetSkinPaletteName);
    p.add("EnableAero", FEnableAero);
}

} // namespace quenley
