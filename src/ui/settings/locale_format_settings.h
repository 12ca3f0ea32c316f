#pragma once

#include "platform/reflect/reflect.h"

#include <QLocale>

namespace quenley {

/// How dates, times and numbers are written in a region.
///
/// Date and time formats are written as users know them: d, m and y, or h, n (or m) and s, in either case, with "/"
/// and ":" standing for the separators and "ampm" for the half of the day. A null separator is none.
struct TFormatSettings
{
    static TFormatSettings Of(const QLocale& locale);

    QString CurrencyString;
    QChar DateSeparator;
    QChar TimeSeparator;
    QChar ListSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QString TimeAMString;
    QString TimePMString;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QChar ThousandSeparator;
    QChar DecimalSeparator;
    int NegCurrFormat = 1;   ///< Where an amount has its sign, from 0 to 15.
    int NegNumberFormat = 1; ///< The same for plain numbers, from 0 to 4.

    /// A format as a pattern for Qt and for a Field.
    QString DatePattern(const QString& format) const;
    QString TimePattern(const QString& format) const;
};

/// Patterns for amounts (two decimals, or four) and numbers (up to fifteen); "Int" has none. "Full" ones are for
/// display and show zero as nothing.
struct TNumberFormats
{
    QString FullCurrencyFormat;
    QString FullCurrency4Format;
    QString FullCurrencyFormatInt;
    QString CurrencyEditFormat;
    QString Currency4EditFormat;
    QString CurrencyEditFormatInt;
    QString FullNumberFormat;
    QString FullNumberFormatInt;
    QString NumberEditFormat;
    QString NumberEditFormatInt;
};

/// The system's formats, or the user's own in their place.
class TLocaleFormatSettings : public reflect::Object
{
public:
    explicit TLocaleFormatSettings(const TFormatSettings& system = TFormatSettings::Of(QLocale()));

    /// The user's own. Changes to them show after ApplyFormats.
    TFormatSettings Custom;
    TNumberFormats CustomFormats;

    bool OverrideSystemSettings() const { return FOverrideSystemSettings; }
    /// A change applies the formats.
    void SetOverrideSystemSettings(bool override);

    /// What is in force.
    const TFormatSettings& FormatSettings() const { return FInForce; }
    const TNumberFormats& Formats() const { return FFormats; }
    QString ShortDateEditFormat() const { return FInForce.DatePattern(FInForce.ShortDateFormat); }

    /// Works out the formats in force and shows them in every editor and grid.
    void ApplyFormats();

    void describe(reflect::Properties& p) override;

private:
    void InitFormats();

    TFormatSettings FSystem;
    TFormatSettings FInForce;
    TNumberFormats FFormats;
    bool FOverrideSystemSettings = false;
};

} // namespace quenley
