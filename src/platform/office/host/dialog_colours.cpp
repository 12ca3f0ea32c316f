#include "platform/office/host/dialog_colours.h"

#include "platform/office/host/kit.h"

#include <utility>
#include <vector>

namespace quenley::office {

void colourDialogs(const QVariantMap& colours)
{
    // Each change would be made again with each picture of a dialog.
    static QVariantMap applied;
    if (colours.isEmpty() || colours == applied)
        return;
    applied = colours;
    // The kit has no setting for them: they are the style settings of the office's application, which its windows
    // copy as they open. The library exports their accessors; a build without one of them keeps its own colours,
    // for a dialog in the office's colours is better than none. The windows open share the application's settings
    // until it changes them; setting its own style settings again first gives it settings of its own.
    using Setter = void(void*, const quint32*);
    std::vector<std::pair<Setter*, quint32>> changes;
    void* (*settingsOf)() = nullptr;
    void* (*styleOf)(void*) = nullptr;
    void (*setStyle)(void*, const void*) = nullptr;
    try {
        settingsOf = officeFunction<void*()>("_ZN11Application11GetSettingsEv");
        styleOf = officeFunction<void*(void*)>("_ZNK11AllSettings16GetStyleSettingsEv");
        setStyle = officeFunction<void(void*, const void*)>("_ZN11AllSettings16SetStyleSettingsERK13StyleSettings");
        for (const auto& [name, value] : colours.asKeyValueRange()) {
            // StyleSettings::Set<name>(const Color&); a colour is 0xTTRRGGBB with T the transparency.
            const QByteArray setter = "Set" + name.toLatin1();
            const QByteArray symbol = "_ZN13StyleSettings" + QByteArray::number(setter.size()) + setter + "ERK5Color";
            changes.emplace_back(officeFunction<Setter>(symbol.constData()), value.toUInt() & 0xffffff);
        }
    } catch (const std::runtime_error&) {
        return;
    }
    void* settings = settingsOf();
    setStyle(settings, styleOf(settings));
    void* style = styleOf(settings);
    for (const auto& [set, colour] : changes)
        set(style, &colour);
}

} // namespace quenley::office
