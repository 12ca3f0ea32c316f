#pragma once

#include "platform/reflect/reflect.h"

namespace quenley {

enum TSkinImageSet : int { imsDefault, imsOriginal, imsAlternate };

/// The user's choice of looks. Setting a value shows it at once in every open window.
class TTheme : public reflect::Object
{
public:
    const QString& SkinPaletteName() const { return FSkinPaletteName; }
    void SetSkinPaletteName(const QString& name);
    bool UseNativeStyle() const { return FUseNativeStyle; }
    void SetUseNativeStyle(bool native);

    /// Applies the values, whatever the windows show now.
    void UpdateSkins() const;

    void describe(reflect::Properties& p) override;

private:
    QString FSkinPaletteName = "Default";
    bool FUseNativeStyle = false;
    // Part of the stored document, but without a counterpart on this desktop.
    TSkinImageSet FImageSet = imsDefault;
    bool FEnableAero = false;
};

struct TVelGui : reflect::Object
{
    TTheme Theme;

    void describe(reflect::Properties& p) override { p.add("Theme", Theme); }
};

} // namespace quenley
