/*
 * Supplies shared cell styles, number formats for fields, the phone button and the spelling
 * folders. Styles take their colours from the theme and fields their formats from VelProperties at
 * each call; nothing is cached here, so a result kept by the caller does not follow later changes.
 */
#include "ui/resources/vel_resources.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/system/folders.h"
#include "platform/widgets/editors/spelling.h"
#include "platform/widgets/theme/theme.h"
#include "ui/settings/vel_properties.h"

#include <QStandardPaths>

namespace quenley {
namespace {

const TNumberFormats& Formats()
{
    return VelProperties->LocaleFormatSettings.Formats();
}

} // namespace

CellStyle TVelDMResources::cxsRedText()
{
    return {.color = themeColor(Tone::Negative)};
}

CellStyle TVelDMResources::cxsGrayText()
{
    return {.color = themeColor(Tone::Muted)};
}

CellStyle TVelDMResources::cxsGrayBoldText()
{
    return {.color = themeColor(Tone::Muted), .bold = true};
}

CellStyle TVelDMResources::cxsInactiveCell()
{
    // Sets the background, where the text styles above set the colour of the text.
    return {.background = TCommonColors::DarkWindow()};
}

CellStyle TVelDMResources::cxsWarningValue()
{
    return {.color = themeColor(Tone::Warning)};
}

CellStyle TVelDMResources::cxsInfoValue()
{
    return {.color = themeColor(Tone::Accent)};
}

void TVelDMResources::GetContentStyleTVNumericValue(const Value& value, CellStyle& style)
{
    // Null is tested first and the type before the comparison, so text is never compared with 0.
    // Null and 0 turn grey, -5 turns red, 7 and any text keep their colour. Only the text colour
    // is written; a background or bold set earlier stays.
    if (value.isNull())
        style.color = cxsNullValue().color;
    else if (isNumeric(value.type()) && value <= 0)
        style.color = (value == 0 ? cxsZeroValue() : cxsNegativeValue()).color;
}

Field TVelDMResources::erCurrency4EditItem(Field field)
{
    // Pairs the format for showing with the one for editing, as the three methods below do. The
    // field is taken by value, so the caller must use the returned one.
    return field.format(Formats().FullCurrency4Format, Formats().Currency4EditFormat);
}

Field TVelDMResources::erCurrencyEditItemInt(Field field)
{
    return field.format(Formats().FullCurrencyFormatInt, Formats().CurrencyEditFormatInt);
}

Field TVelDMResources::erNumberEditItem(Field field)
{
    return field.format(Formats().FullNumberFormat, Formats().NumberEditFormat);
}

Field TVelDMResources::erNumberEditItemInt(Field field)
{
    return field.format(Formats().FullNumberFormatInt, Formats().NumberEditFormatInt);
}

EditorOptions TVelDMResources::erPhoneNumber()
{
    // The number is read when the button is pressed, so it is the one then in the editor.
    const auto call = [](Editor& editor) { VelServices->GetUser().CallNumber(editor.value().toString()); };
    return {.buttons = {{.icon = "phone", .hint = tr("Call phone"), .run = call}}};
}

void TVelDMResources::LoadDictionaries()
{
    // The program's own folders come first, then every hunspell folder found in the system's data
    // locations, which may be none.
    SpellChecker::instance().offerDictionaries(
        QStringList{programFolder() + "/spell", resourcePath("spell")} +
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "hunspell", QStandardPaths::LocateDirectory));
}

} // namespace quenley
