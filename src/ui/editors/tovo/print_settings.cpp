/*
 * Loads and saves the print settings, and sets the footer that a new object starts with. Plain
 * values go through describe() under "SynEditPrint", while each band's default font and items,
 * which describe() leaves out, are stored by LoadItems and SaveItems under a prefix of their own.
 * Loading writes over the present values, so band items that the storage lacks stay as they were.
 */
#include "ui/editors/tovo/print_settings.h"

#include "util/settings/app_storage.h"
#include "util/settings/persistent.h"

#include <QCoreApplication>

namespace quenley {

namespace {

// The names are parts of the storage keys, so changing one would lose saved items. The order
// differs from the enum's, so an alignment must not serve as an index.
const std::pair<const char*, TPrintAlignment> kPositions[] = {
    {"Left", paLeft}, {"Middle", paCenter}, {"Right", paRight}};

/// A position is stored as its lines, and beside them the font of each.
void LoadItems(TPrintBand& band, const TAppStorage& storage, const QString& prefix)
{
    band.DefaultFont.setFamily(storage.ReadString(prefix + "FontName", band.DefaultFont.family()));
    band.DefaultFont.setPointSize(std::max(storage.ReadInteger(prefix + "FontSize", band.DefaultFont.pointSize()), 1));
    for (const auto& [name, alignment] : kPositions) {
        // A missing key keeps the items that the band has, such as the default footer, while a
        // stored empty text removes them.
        if (!storage.Exists(prefix + name))
            continue;
        band.Items.removeIf([alignment = alignment](const TPrintItem& item) { return item.Alignment == alignment; });
        const QString text = storage.ReadString(prefix + name);
        const QStringList fonts = storage.ReadString(prefix + name + "Fonts").split('\n');
        int line = 0;
        // Splitting an empty text would give one empty piece, and so an item.
        for (const QString& piece : text.isEmpty() ? QStringList() : text.split('\n')) {
            QFont font = band.DefaultFont;
            if (!fonts.value(line).isEmpty())
                font.fromString(fonts[line]);
            band.Items.append({piece, font, alignment, ++line});
        }
    }
}

void SaveItems(const TPrintBand& band, TAppStorage& storage, const QString& prefix)
{
    storage.WriteString(prefix + "FontName", band.DefaultFont.family());
    storage.WriteInteger(prefix + "FontSize", band.DefaultFont.pointSize());
    for (const auto& [name, alignment] : kPositions) {
        QStringList texts;
        QStringList fonts;
        // The line number is not stored and loading counts anew, so the items of one position must
        // stand in line order.
        for (const TPrintItem& item : band.Items) {
            if (item.Alignment == alignment) {
                texts << item.Text;
                fonts << item.Font.toString();
            }
        }
        storage.WriteString(prefix + name, texts.join('\n'));
        storage.WriteString(prefix + name + "Fonts", fonts.join('\n'));
    }
}

} // namespace

double TPrintMargins::MillimetresPer(TUnitSystem unit)
{
    // Indexed by TUnitSystem, so the order must follow the enum: 2 in usInch are 2 * 25.4 = 50.8
    // mm.
    constexpr double factors[] = {1, 10, 25.4, 0.0254};
    return factors[unit];
}

void TPrintMargins::describe(reflect::Properties& p)
{
    p.add("UnitSystem", UnitSystem);
    p.add("Left", Left);
    p.add("Right", Right);
    p.add("Top", Top);
    p.add("Bottom", Bottom);
    p.add("Gutter", Gutter);
    p.add("Header", Header);
    p.add("Footer", Footer);
    p.add("HFInternalMargin", HFInternalMargin);
    p.add("LeftHFTextIndent", LeftHFTextIndent);
    p.add("RightHFTextIndent", RightHFTextIndent);
    p.add("MirrorMargins", MirrorMargins);
}

void TPrintBand::describe(reflect::Properties& p)
{
    p.add("FrameTypes", FrameTypes);
    p.add("LineColor", LineColor);
    p.add("ShadedColor", ShadedColor);
    p.add("MirrorPosition", MirrorPosition);
}

TPrintSettings::TPrintSettings()
{
    Footer.FrameTypes = TPrintBand::ftLine;
    Footer.Items = {{QCoreApplication::translate("TPrintSettings", "Printed on $DATE$"), Footer.DefaultFont, paLeft, 1},
                    {QCoreApplication::translate("TPrintSettings", "Page $PAGENUM$ of $PAGECOUNT$"), Footer.DefaultFont,
                     paRight, 1}};
}

void TPrintSettings::Load(const TAppStorage& storage, const QString& path)
{
    ReadPersistent(storage, path + "SynEditPrint", *this);
    LoadItems(Header, storage, path + "Header_");
    LoadItems(Footer, storage, path + "Footer_");
}

void TPrintSettings::Save(TAppStorage& storage, const QString& path) const
{
    WritePersistent(storage, path + "SynEditPrint", *this);
    SaveItems(Header, storage, path + "Header_");
    SaveItems(Footer, storage, path + "Footer_");
}

void TPrintSettings::describe(reflect::Properties& p)
{
    p.add("Margins", Margins);
    p.add("Header", Header);
    p.add("Footer", Footer);
    p.add("LineNumbers", LineNumbers);
    p.add("LineNumbersInMargin", LineNumbersInMargin);
    p.add("Highlight", Highlight);
    p.add("Colors", Colors);
    p.add("Wrap", Wrap);
    p.add("LineOffset", LineOffset);
    p.add("PageOffset", PageOffset);
}

} // namespace quenley
