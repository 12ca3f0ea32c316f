#include "platform/office/host/dialog_colours.h"

#include "platform/office/host/kit.h"

namespace quenley::office {

void colourDialogs(const QVariantMap& colours)
{
    // Each change would be made again with each picture of a dialog.
    static QVariantMap applied;
    if (colours.isEmpty() || colours == applied)
        return;
    // The kit has no setting for them: they are the style settings of the office's application, which its windows
    // copy as they open. The library exports their accessors. The windows open share the application's settings
    // until it changes them; setting its own style settings again first gives it settings of its own.
    const auto settingsOf = officeFunction<void*()>("_ZN11Application11GetSettingsEv");
    const auto styleOf = officeFunction<void*(void*)>("_ZNK11AllSettings16GetStyleSettingsEv");
    const auto setStyle =
        officeFunction<void(void*, const void*)>("_ZN11AllSettings16SetStyleSettingsERK13StyleSettings");
    void* settings = settingsOf();
    setStyle(settings, styleOf(settings));
    void* style = styleOf(settings);
    for (const auto& [name, value] : colours.asKeyValueRange()) {
        // StyleSettings::Set<name>(const Color&); a colour is 0xTTRRGGBB with T the transparency.
        const QByteArray setter = "Set" + name.toLatin1();
        const QByteArray symbol = "_ZN13StyleSettings" + QByteArray::number(setter.size()) + setter + "ERK5Color";
        const quint32 colour = value.toUInt() & 0xffffff;
        officeFunction<void(void*, const quint32*)>(symbol.constData())(style, &colour);
    }
    applied = colours;
}

} // namespace quenley::office
