/*
 * Works out the date, time and number formats in force, the system's or the user's own, and hands
 * them to the editors and grids. TFormatSettings::Of turns a QLocale into formats as users write
 * them, and DatePattern and TimePattern turn those into Qt's letters on the way out. InitFormats
 * fills FInForce and FFormats from FSystem, Custom and CustomFormats; ApplyFormats does that
 * first, then replaces the shared displayFormats() and announces the change.
 */
#include "ui/settings/locale_format_settings.h"

#include "platform/data/value_format.h"
#include "platform/widgets/theme/theme.h"

#include <QRegularExpression>

namespace quenley {
namespace {

QString TextOf(QChar separator)
{
    return separator.isNull() ? QString("") : QString(separator);
}

QChar SeparatorIn(const QString& pattern, QChar fallback)
{
    const auto found = std::ranges::find_if(pattern, [](QChar c) { return c.isPunct(); });
    return found == pattern.end() ? fallback : *found;
}

/// Converts the parts of a format that are not quoted.
QString Converted(const QString& format, const std::function<QString(QString)>& convert)
{
    // Both kinds of quote become single ones, so after the split the even parts lie outside quotes
    // and the odd ones inside. For d "de" m the parts are d, de and m, and only the first and last
    // are converted.
    QStringList parts = QString(format).replace('"', '\'').split('\'');
    for (qsizetype i = 0; i < parts.size(); i += 2)
        parts[i] = convert(parts[i]);
    return parts.join('\'');
}

/// The negative section of an amount, with %1 for the digits; empty leaves the sign to the first section.
QString NegativeCurrency(int code)
{
    const std::pair<QList<int>, const char*> forms[] = {
        {{0, 4, 14, 15}, "(%1)"}, {{1, 2, 5, 8, 12}, "-%1"}, {{3, 7, 11, 13}, "%1-"}, {{9}, "- %1"}, {{10}, "%1 -"}};
    for (const auto& [codes, form] : forms) {
        if (codes.contains(code))
            return form;
    }
    return {};
}

TNumberFormats SystemFormats(const TFormatSettings& system)
{
    const auto negativeAmount = [&](const char* digits) {
        return NegativeCurrency(system.NegCurrFormat).replace("%1", digits);
    };
    // Sections for positive, negative and zero amounts. With NegCurrFormat 0 the digits ,##0.00
    // give ,##0.00;(,##0.00);'' and the quoted nothing blanks out zero.
    const auto amount = [&](const char* digits) { return QString("%1;%2;''").arg(digits, negativeAmount(digits)); };
    const auto number = [&](const char* digits, const char* amountDigits) {
        // An index outside 0 to 4 yields an empty form, and the negative section then follows the
        // currency's, with the amount's digits instead of the number's.
        QString form = QStringList{"(%1)", "-%1", "- %1", "%1-", "%1 -"}.value(system.NegNumberFormat);
        return QString("%1;%2;''").arg(digits, form.isEmpty() ? negativeAmount(amountDigits) : form.arg(digits));
    };
    const char* const anyDecimals = "0.###############";
    return {.FullCurrencyFormat = amount(",##0.00"),
            .FullCurrency4Format = amount(",##0.0000"),
            .FullCurrencyFormatInt = amount(",##0"),
            .CurrencyEditFormat = "0.00",
            .Currency4EditFormat = "0.0000",
            .CurrencyEditFormatInt = "0",
            .FullNumberFormat = number(anyDecimals, ",##0.00"),
            .FullNumberFormatInt = number("0", ",##0"),
            .NumberEditFormat = anyDecimals,
            .NumberEditFormatInt = "0"};
}

} // namespace

TFormatSettings TFormatSettings::Of(const QLocale& locale)
{
    // Audit files outlive a two-digit year.
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat).replace(QRegularExpression("y+"), "yyyy");
    // Qt's t is the time zone, which is dropped along with the space it leaves: "h:mm:ss AP t"
    // becomes "h:mm:ss ampm", and TimePattern later turns ampm back into AP.
    const auto time = [&](QLocale::FormatType type) {
        return locale.timeFormat(type).remove('t').trimmed().replace("AP", "ampm", Qt::CaseInsensitive);
    };
    // A sample amount shows where the locale puts the sign. The blank in place of the symbol is
    // trimmed off, so a trailing sign is the last character: "(1.00)" gives 0, "1.00-" gives 3 and
    // anything else 1.
    const QString owed = locale.toCurrencyString(-1.0, " ").trimmed();
    return {.CurrencyString = locale.currencySymbol(),
            .DateSeparator = SeparatorIn(shortDate, '/'),
            .TimeSeparator = SeparatorIn(time(QLocale::ShortFormat), ':'),
            .ListSeparator = locale.decimalPoint() == "," ? ';' : ',',
            .ShortDateFormat = shortDate,
            .LongDateFormat = locale.dateFormat(QLocale::LongFormat),
            .TimeAMString = locale.amText(),
            .TimePMString = locale.pmText(),
            .ShortTimeFormat = time(QLocale::ShortFormat),
            .LongTimeFormat = time(QLocale::LongFormat),
            .ThousandSeparator = locale.groupSeparator().front(),
            .DecimalSeparator = locale.decimalPoint().front(),
            .NegCurrFormat = owed.contains('(')                     ? 0
                             : owed.endsWith(locale.negativeSign()) ? 3
                                                                    : 1};
}

QString TFormatSettings::DatePattern(const QString& format) const
{
    // Lower case comes first, then m becomes M, because Qt reads m as minutes. With '.' as the
    // separator DD/MM/YYYY gives dd.MM.yyyy; a mark other than "/" stays as typed.
    return Converted(format, [&](const QString& part) {
        return part.toLower().replace('m', 'M').replace('/', TextOf(DateSeparator));
    });
}

QString TFormatSettings::TimePattern(const QString& format) const
{
    static const QRegularExpression halfOfDay("am/pm|ampm|a/p|tt");
    return Converted(format, [&](const QString& part) {
        // The expression knows only lower case, so toLower comes before it. With ':' as the
        // separator HH:NN ampm gives hh:mm AP, which Qt reads on a twelve-hour clock.
        return part.toLower().replace(halfOfDay, "AP").replace('n', 'm').replace(':', TextOf(TimeSeparator));
    });
}

// Custom starts as a copy of the system's settings, so those the user never touched keep these
// values under an override. Only InitFormats runs here: the getters have values, but the shared
// display formats are left alone.
TLocaleFormatSettings::TLocaleFormatSettings(const TFormatSettings& system) : Custom(system), FSystem(system)
{
    InitFormats();
}

void TLocaleFormatSettings::SetOverrideSystemSettings(bool override)
{
    if (std::exchange(FOverrideSystemSettings, override) != override)
        ApplyFormats();
}

void TLocaleFormatSettings::InitFormats()
{
    FInForce = FOverrideSystemSettings ? Custom : FSystem;
    // Built from the system's settings even under an override, so each pass starts afresh and no
    // pattern from an earlier override lingers.
    FFormats = SystemFormats(FSystem);
    if (!FOverrideSystemSettings)
        return;

    // A box left empty keeps the system's pattern, and so do the four-decimal ones, which have no box.
    using F = TNumberFormats;
    for (QString F::*pattern :
         {&F::FullCurrencyFormat, &F::FullCurrencyFormatInt, &F::CurrencyEditFormat, &F::CurrencyEditFormatInt,
          &F::FullNumberFormat, &F::FullNumberFormatInt, &F::NumberEditFormat, &F::NumberEditFormatInt}) {
        if (!(CustomFormats.*pattern).isEmpty())
            FFormats.*pattern = CustomFormats.*pattern;
    }
}

void TLocaleFormatSettings::ApplyFormats()
{
    InitFormats();

    // Starts from the defaults, so with the override off the separators and the texts for the half
    // of the day are those of a fresh DisplayFormats.
    DisplayFormats formats;
    formats.date = ShortDateEditFormat();
    formats.time = FInForce.TimePattern(FInForce.ShortTimeFormat);
    formats.money = FFormats.FullCurrencyFormat;
    formats.moneyEdit = FFormats.CurrencyEditFormat;
    if (FOverrideSystemSettings) {
        // Without a decimal separator 1.5 would read as 15.
        if (!Custom.DecimalSeparator.isNull())
            formats.decimalPoint = Custom.DecimalSeparator;
        formats.groupSeparator = TextOf(Custom.ThousandSeparator);
        formats.amText = Custom.TimeAMString;
        formats.pmText = Custom.TimePMString;
    }
    // The new formats must be in place before the announcement, or whoever redraws on it would
    // read the old ones.
    displayFormats() = formats;
    Theme::instance().formatsChanged();
}

void TLocaleFormatSettings::describe(reflect::Properties& p)
{
    p.add("CustomCurrencyString", Custom.CurrencyString);
    p.add("CustomDateSeparator", Custom.DateSeparator);
    p.add("CustomTimeSeparator", Custom.TimeSeparator);
    p.add("CustomListSeparator", Custom.ListSeparator);
    p.add("CustomShortDateFormat", Custom.ShortDateFormat);
    p.add("CustomLongDateFormat", Custom.LongDateFormat);
    p.add("CustomTimeAMString", Custom.TimeAMString);
    p.add("CustomTimePMString", Custom.TimePMString);
    p.add("CustomShortTimeFormat", Custom.ShortTimeFormat);
    p.add("CustomLongTimeFormat", Custom.LongTimeFormat);
    p.add("CustomThousandSeparator", Custom.ThousandSeparator);
    p.add("CustomDecimalSeparator", Custom.DecimalSeparator);
    p.add("CustomFullCurrencyFormat", CustomFormats.FullCurrencyFormat);
    p.add("CustomFullCurrency4Format", CustomFormats.FullCurrency4Format);
    p.add("CustomFullCurrencyFormatInt", CustomFormats.FullCurrencyFormatInt);
    p.add("CustomCurrencyEditFormat", CustomFormats.CurrencyEditFormat);
    p.add("CustomCurrency4EditFormat", CustomFormats.Currency4EditFormat);
    p.add("CustomCurrencyEditFormatInt", CustomFormats.CurrencyEditFormatInt);
    p.add("CustomFullNumberFormat", CustomFormats.FullNumberFormat);
    p.add("CustomFullNumberFormatInt", CustomFormats.FullNumberFormatInt);
    p.add("CustomNumberEditFormat", CustomFormats.NumberEditFormat);
    p.add("CustomNumberEditFormatInt", CustomFormats.NumberEditFormatInt);
    // Last, so that its setter sees the values above when they are read.
    p.add("OverrideSystemSettings", this, &TLocaleFormatSettings::OverrideSystemSettings,
          &TLocaleFormatSettings::SetOverrideSystemSettings);
}

} // namespace quenley
