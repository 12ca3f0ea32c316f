/*
 * Covers user settings, locale formats, colors and the temporary folder, from the stored value to
 * what editors and cells show. Much of this state belongs to the whole process: the theme, the
 * default locale, the application palette and the static folder settings. Tests that change the
 * locale, palette or folder choice therefore put it back before they end, and one that is added
 * here should do likewise.
 */
#include "core/settings/temp_folder.h"
#include "platform/data/value_format.h"
#include "platform/widgets/editors/editors.h"
#include "platform/widgets/theme/theme.h"
#include "support/services/test_services.h"
#include "ui/resources/audit_resources.h"
#include "ui/resources/vel_resources.h"
#include "ui/settings/color_settings.h"
#include "util/procs/colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScopeGuard>

#include <cstdlib>

namespace quenley {
namespace {

// Stands for a section that a module adds to the settings. describe ties the stored name to the
// field, and that is what lets the value be written and read back.
struct TModuleSettings : reflect::Object
{
    QString Display = "name";

    void describe(reflect::Properties& p) override { p.add("Display", Display); }
};

// Goes through a money field's display text, so the result follows whichever formats are applied
// at the time of the call.
QString Money(const char* amount)
{
    return Field{"AMOUNT", FieldType::Decimal}.money().displayText(Value(amount).toDecimal());
}

TEST(UserSettings, SurviveARestartInTheStoredForm)
{
    TVelProperties::RegisterSection<TModuleSettings>("ModuleProperties");
    test::TestServices services;
    AppProperties().FileProperties.DocumentOptions.ReadWriteMethod = rwmDirect;
    AppProperties().ColorsProperties.RiskScoreColors.RiskScoreHigh = QColor(1, 2, 3);
    VelProperties->ViewerSettings.UseInternalViewers = false;
    VelProperties->GUI.Theme.SetSkinPaletteName(Theme::paletteNames().last());
    VelProperties->DisplayFormats.UseCustomEditMemoFont = true;
    VelProperties->DisplayFormats.EditMemoFont.setPointSize(17);
    VelProperties->Section<TModuleSettings>().Display = "code;name";

    services.stop();
    // The theme outlives the services, so it is set back to Default here. Otherwise the palette
    // check below would pass on a leftover instead of the stored name.
    Theme::instance().setPaletteName("Default");
    services.useFreshProfile();
    services.start();

    const auto stored = [](const QString& path) { return VelDM->AppStorage.ReadString("VelProperties/" + path); };
    EXPECT_EQ(stored("App/FileProperties/DocumentOptions/ReadWriteMethod"), "rwmDirect");
    // A color is stored as one number with red in the lowest byte: 1 + 2 * 256 + 3 * 65536 =
    // 197121. Enumerations are stored by name and booleans as 0 or 1.
    EXPECT_EQ(stored("App/ColorsProperties/RiskScoreColors/RiskScoreHigh"), QString::number(1 + 2 * 256 + 3 * 65536));
    EXPECT_EQ(stored("ViewerSettings/UseInternalViewers"), "0");
    EXPECT_EQ(AppProperties().FileProperties.DocumentOptions.ReadWriteMethod, rwmDirect);
    EXPECT_EQ(TDMResources::cxsRiskScore(rsHigh).background, QColor(1, 2, 3));
    EXPECT_FALSE(VelProperties->ViewerSettings.UseInternalViewers);
    EXPECT_EQ(Theme::instance().paletteName(), Theme::paletteNames().last());
    EXPECT_EQ(MemoEditor("meNote").font().pointSize(), 17);
    EXPECT_EQ(VelProperties->Section<TModuleSettings>().Display, "code;name");
}

TEST(UserSettings, ABadValueCostsOnlyItselfAndUnknownOnesAreKept)
{
    TAppStorage storage;
    storage.LoadFromXml("<Configuration><VelProperties><App><ProgramProperties><RootFontSize>900</RootFontSize>"
                        "<ItemMinFontSize>9</ItemMinFontSize></ProgramProperties></App>"
                        "<PrintOptions><DefaultPrintType>dptFax</DefaultPrintType></PrintOptions>"
                        "<Later><Value>1</Value></Later></VelProperties></Configuration>");
    TVelProperties properties(storage);

    // Loading meets a font size of 900 and a print type that does not exist. These two end up as
    // 12 and dptPreview, while the valid 9 beside them is taken. Saving must then leave the
    // unknown Later entry in the storage.
    properties.LoadProperties();
    properties.SaveProperties();

    EXPECT_EQ(properties.App.ProgramProperties.RootFontSize, 12);
    EXPECT_EQ(properties.App.ProgramProperties.ItemMinFontSize, 9);
    EXPECT_EQ(properties.PrintOptions.DefaultPrintType, dptPreview);
    EXPECT_TRUE(storage.Exists("VelProperties/Later/Value"));
}

TEST(LocaleFormats, FollowWhereTheSystemPutsTheSign)
{
    // A format has three sections, for positive, negative and zero, and '' shows nothing for zero.
    // The two codes work independently: currency code 0 gives parentheses, 8 a minus in front and
    // 3 a minus behind, while number code 1 puts the minus in front.
    struct
    {
        int currencyCode, numberCode;
        const char *currency, *number;
    } const cases[] = {{0, 0, ",##0.00;(,##0.00);''", "0;(0);''"},     {8, 1, ",##0.00;-,##0.00;''", "0;-0;''"},
                       {3, 3, ",##0.00;,##0.00-;''", "0;0-;''"},       {9, 2, ",##0.00;- ,##0.00;''", "0;- 0;''"},
                       {10, 9, ",##0.00;,##0.00 -;''", "0;,##0 -;''"}, {6, 4, ",##0.00;;''", "0;0 -;''"}};
    for (const auto& [currencyCode, numberCode, currency, number] : cases) {
        const TLocaleFormatSettings settings({.NegCurrFormat = currencyCode, .NegNumberFormat = numberCode});
        EXPECT_EQ(settings.Formats().FullCurrencyFormat, currency);
        EXPECT_EQ(settings.Formats().FullNumberFormatInt, number);
    }
}

TEST(LocaleFormats, TheUsersOwnApplyToShowingAndTypingUntilSwitchedOff)
{
    // Fixes the system side of the comparison, so that the expected texts do not depend on the
    // machine's locale. The last line of the test gives it back.
    QLocale::setDefault(QLocale("en_US"));
    TLocaleFormatSettings settings;
    // Whole minutes on purpose: the short time format has no seconds, so any would be lost when
    // the text is parsed back.
    const QDateTime moment(QDate(2026, 3, 5), QTime(14, 7));
    settings.ApplyFormats();
    EXPECT_EQ(Money("1234.5"), "1,234.50");
    EXPECT_EQ(Money("0"), "");

    settings.Custom.DecimalSeparator = ',';
    settings.Custom.ThousandSeparator = '.';
    settings.Custom.DateSeparator = '-';
    settings.Custom.TimeSeparator = '.';
    settings.Custom.ShortDateFormat = "DD/MM/YYYY";
    settings.Custom.ShortTimeFormat = "h:nn ampm";
    settings.Custom.TimePMString = "сл.об.";
    settings.CustomFormats.FullCurrencyFormat = ",##0.0;(,##0.0);nil";
    // Takes effect at once, without another ApplyFormats. The comma, point, slash and colon in a
    // format are placeholders for the chosen separators, so -1234.5 under (,##0.0) becomes
    // (1.234,5) and 14:07 becomes 2.07 with the custom afternoon text. Typing must accept the same
    // forms.
    settings.SetOverrideSystemSettings(true);

    EXPECT_EQ(Money("-1234.5"), "(1.234,5)");
    EXPECT_EQ(Money("0"), "nil");
    EXPECT_EQ(parseValue("1.234,5", FieldType::Decimal), Value("1234.5").toDecimal());
    EXPECT_EQ(formatValue(moment), "05-03-2026 2.07 сл.об.");
    EXPECT_EQ(parseValue("05-03-2026 2.07 сл.об.", FieldType::DateTime), moment);
    EXPECT_EQ(settings.Formats().Currency4EditFormat, "0.0000");

    settings.SetOverrideSystemSettings(false);
    EXPECT_EQ(Money("1234.5"), "1,234.50");
    EXPECT_EQ(formatValue(moment.date()), "3/5/2026");
    QLocale::setDefault(QLocale::system());
}

TEST(Colors, AreFoundByTheirEnumerations)
{
    TColorsProperties colors;
    // The numbers are codes, not a ranking: 1 is the low level and 0 the medium one.
    EXPECT_EQ(colors.RiskLevelColors.GetRiskLevelColor(1), colors.RiskLevelColors.RiskLevelLow);
    EXPECT_EQ(colors.RiskLevelColors.GetRiskLevelColor(0), colors.RiskLevelColors.RiskLevelMedium);
    QPalette dark = QGuiApplication::palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    QGuiApplication::setPalette(dark);
    EXPECT_EQ(colors.RiskScoreColors.GetRiskScoreColor(rsUndefined), QColor(30, 30, 30));
    // On a dark ground the shade goes a tenth of the way to white: 30 + (255 - 30) / 10 = 52.5,
    // rounded to 53.
    EXPECT_EQ(TCommonColors::DarkWindow(), QColor(53, 53, 53));
    QGuiApplication::setPalette(QPalette());
    EXPECT_EQ(colors.RiskCAAssertionStatusColors.GetColor(rasNoCoverage), QColor(255, 198, 198));
    colors.PlanningColors.SetAuditTypeColor(atFollowUp, Qt::red);
    EXPECT_EQ(colors.PlanningColors.TypeFollowUp, Qt::red);
    EXPECT_EQ(colors.PlanningColors.GetAuditTypeColor(atFollowUp), Qt::red);
}

// The shade of cells that cannot be chosen, and of inactive rows, stands apart from a list's ground in every palette:
// a tenth darker on a light one, and on a dark one, where a tenth off near black would leave it as it was, a tenth
// of the way to white.
TEST(Colors, TheDarkWindowShadeShowsOnTheListsGroundInEveryPalette)
{
    const auto restore = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
    for (const QString& name : Theme::paletteNames()) {
        Theme::instance().setPaletteName(name);
        const QColor ground = QGuiApplication::palette().color(QPalette::Base);
        const QColor shade = TCommonColors::DarkWindow();
        // The margin of 15 is what a plain tenth darker would miss on a dark ground: from 30 it
        // moves just 3, whereas a tenth of the way to white moves about 22.
        EXPECT_GE(std::abs(shade.lightness() - ground.lightness()), 15)
            << name.toStdString() << ": " << shade.name().toStdString() << " on " << ground.name().toStdString();
        EXPECT_EQ(TVelDMResources::cxsInactiveCell().background, shade) << name.toStdString();
        if (!Theme::instance().isDark()) {
            EXPECT_EQ(shade, DarkenColor(ground, 10)) << name.toStdString();
        }
    }
}

TEST(NumericStyle, GreysNothingAndZeroAndReddensDebts)
{
    const auto colorOf = [](const Value& value) {
        CellStyle style;
        TVelDMResources::GetContentStyleTVNumericValue(value, style);
        return style.color;
    };
    // An invalid color means the style was left alone, so positive numbers and text keep the
    // cell's usual color. An empty value is treated like zero.
    EXPECT_EQ(colorOf(-0.5), themeColor(Tone::Negative));
    EXPECT_EQ(colorOf(0), themeColor(Tone::Muted));
    EXPECT_EQ(colorOf({}), themeColor(Tone::Muted));
    EXPECT_FALSE(colorOf(12).isValid());
    EXPECT_FALSE(colorOf("text").isValid());
}

TEST(TempFolder, IsTheCustomOneOnlyWhenChosenAndInUse)
{
    const QString usual = GetTempFolder();
    const QTemporaryDir parent;
    // Switching the choice on without naming a folder changes nothing.
    TTempFolderSettings::SetUseCustomTempFolder(true);
    EXPECT_EQ(GetTempFolder(), usual);

    TTempFolderSettings::SetCustomTempFolder(parent.filePath("a/b"));
    // An empty name given while the custom folder is in use is ignored, so a/b stays in force. The
    // path comes back with a closing slash, and both levels exist on disk although the test made
    // just their parent.
    TTempFolderSettings::SetCustomTempFolder({});
    EXPECT_EQ(GetTempFolder(), parent.filePath("a/b/"));
    EXPECT_TRUE(QFileInfo(parent.filePath("a/b")).isDir());

    TTempFolderSettings::SetUseCustomTempFolder(false);
    EXPECT_EQ(GetTempFolder(), usual);
}

} // namespace
} // namespace quenley
