#include "platform/office/host/dialog_colours.h"

#include "platform/office/host/kit.h"
#include "platform/office/host/uno.h"

#include <utility>
#include <vector>

namespace quenley::office {
namespace {

/// Gives the office's windows open now, its dialogs and their lists, the application's settings as they are now.
/// Each control takes the colours that concern it and asks to be painted again, which the kit reports. The kit
/// numbers the windows that it shows; the document's own window has no number, and keeps its settings.
void updateOpenWindows(const void* settings)
{
    const auto first = optionalOfficeFunction<void*()>("_ZN11Application22GetFirstTopLevelWindowEv");
    const auto next =
        optionalOfficeFunction<void*(const void*)>("_ZN11Application21GetNextTopLevelWindowEPKN3vcl6WindowE");
    const auto number = optionalOfficeFunction<unsigned(const void*)>("_ZNK3vcl6Window14GetLOKWindowIdEv");
    const auto update =
        optionalOfficeFunction<void(void*, const void*, bool)>("_ZN3vcl6Window14UpdateSettingsERK11AllSettingsb");
    if (!first || !next || !number || !update)
        return;
    for (void* window = first(); window; window = next(window)) {
        if (number(window) != 0)
            update(window, settings, true);
    }
}

} // namespace

void colourDialogs(const QVariantMap& colours)
{
    // Each change would be made again with each picture of a dialog.
    static QVariantMap applied;
    if (colours.isEmpty() || colours == applied)
        return;
    applied = colours;
    // The kit has no setting for them: they are the style settings of the office's application, which its windows
    // copy as they open. The library exports their accessors; a build without them keeps its own colours, for a
    // dialog in the office's colours is better than none, and one without a single setter keeps that colour. The
    // windows open share the application's settings until it changes them; setting its own style settings again
    // first gives it settings of its own.
    void* (*settingsOf)() = nullptr;
    void* (*styleOf)(void*) = nullptr;
    void (*setStyle)(void*, const void*) = nullptr;
    try {
        settingsOf = officeFunction<void*()>("_ZN11Application11GetSettingsEv");
        styleOf = officeFunction<void*(void*)>("_ZNK11AllSettings16GetStyleSettingsEv");
        setStyle = officeFunction<void(void*, const void*)>("_ZN11AllSettings16SetStyleSettingsERK13StyleSettings");
    } catch (const std::runtime_error&) {
        return;
    }
    void* settings = settingsOf();
    setStyle(settings, styleOf(settings));
    void* style = styleOf(settings);
    for (const auto& [name, value] : colours.asKeyValueRange()) {
        if (name == "DarkIcons")
            continue;
        // StyleSettings::Set<name>(const Color&); a colour is 0xTTRRGGBB with T the transparency.
        const QByteArray setter = "Set" + name.toLatin1();
        const QByteArray symbol = "_ZN13StyleSettings" + QByteArray::number(setter.size()) + setter + "ERK5Color";
        if (auto* set = optionalOfficeFunction<void(void*, const quint32*)>(symbol.constData())) {
            const quint32 colour = value.toUInt() & 0xffffff;
            set(style, &colour);
        }
    }
    // The theme that the office chose for itself, and its dark twin, which the office names after it.
    const auto themeOf =
        optionalOfficeFunction<rtl::OUString(const void*)>("_ZNK13StyleSettings18DetermineIconThemeEv");
    const auto setTheme =
        optionalOfficeFunction<void(void*, const rtl::OUString&)>("_ZN13StyleSettings12SetIconThemeERKN3rtl8OUStringE");
    if (themeOf && setTheme && colours.contains("DarkIcons")) {
        static const rtl::OUString own = [&] {
            rtl::OUString chosen = themeOf(style);
            return chosen.endsWith("_dark") ? chosen.copy(0, chosen.getLength() - 5) : chosen;
        }();
        setTheme(style, colours["DarkIcons"].toBool() ? rtl::OUString(own + "_dark") : own);
    }
    updateOpenWindows(settings);
}

} // namespace quenley::office
