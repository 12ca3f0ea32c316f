/*
 * Turns values into the text a user reads, and typed text back into values. Formatting chooses by
 * the value's type: a number goes through a pattern that is first parsed into sections, a date or
 * time through a Qt pattern. Parsing is the more lenient side, since it tries several forms before
 * it gives up. Both directions take their default date and time patterns, separators and words for
 * the halves of the day from the one displayFormats() object, so a change to it shows with the
 * next call.
 */
#include "platform/data/value_format.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <climits>
#include <cmath>

namespace quenley {
namespace {

struct Separators
{
    QString decimalPoint;
    QString group;
};

// A separator set to an empty string counts as set and does not fall back to the locale: with an
// empty group separator, 1234 under "#,##0" stays "1234".
Separators userSeparators()
{
    const QLocale locale;
    return {displayFormats().decimalPoint.value_or(locale.decimalPoint()),
            displayFormats().groupSeparator.value_or(locale.groupSeparator())};
}

/// One section of a number pattern.
struct NumberPattern
{
    QString prefix;
    QString suffix;
    int wholeDigits = 0;
    int leastDecimals = 0;
    int mostDecimals = 0;
    bool hasDigits = false;
    bool hasPoint = false;
    bool grouped = false;
    /// Grouped by the blanks between its digits ("### ##0") rather than by the user's separator.
    bool groupedByBlanks = false;
    bool quoted = false;

    // Quotes fill a section even when they hold nothing: in "0;;''" the third section shows zero
    // as no text, while the empty second leaves negative numbers to the first.
    bool isEmpty() const { return !hasDigits && !quoted && prefix.isEmpty(); }

    void addLiteral(QChar c) { (hasDigits ? suffix : prefix) += c; }

    void add(QChar c)
    {
        // Once a literal has followed the digits, the rest is literal too, so a section has a
        // single run of digits.
        if (!suffix.isEmpty())
            return addLiteral(c);
        if (c == '0' || c == '#')
            addDigit(c == '0');
        else if (c == '.')
            hasPoint = true;
        else if (c == ',')
            grouped = true;
        else
            addLiteral(c);
    }

    void addDigit(bool always)
    {
        hasDigits = true;
        if (!hasPoint) {
            // A "#" counts only behind a "0": "#,##0" asks for one whole digit, "0##" for three.
            wholeDigits += always || wholeDigits > 0;
            return;
        }
        ++mostDecimals;
        // The last "0" sets the minimum: "0.0#" shows one or two decimals, "0.#0" always two.
        if (always)
            leastDecimals = mostDecimals;
    }
};

std::vector<NumberPattern> parseSections(const QString& pattern)
{
    std::vector<NumberPattern> sections(1);
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Fetched anew for each character, because emplace_back may move the sections in memory.
        NumberPattern& section = sections.back();
        section.quoted |= !quote.isNull();
        const bool betweenDigits = i + 1 < pattern.size() && (pattern[i + 1] == '#' || pattern[i + 1] == '0');
        // A blank groups only between whole digits; before anything else it begins the suffix, as
        // in "0 %".
        if (quote.isNull() && c == ' ' && section.hasDigits && !section.hasPoint && section.suffix.isEmpty() &&
            betweenDigits)
            section.grouped = section.groupedByBlanks = true;
        else if (c == quote)
            quote = {};
        else if (!quote.isNull())
            section.addLiteral(c);
        else if (c == '\'' || c == '"')
            quote = c;
        else if (c == ';')
            sections.emplace_back();
        else
            section.add(c);
    }
    return sections;
}

QString formatMagnitude(const Decimal& number, const NumberPattern& pattern, const Separators& separators)
{
    if (!pattern.hasDigits)
        return pattern.prefix;

    const QString plain = number.abs().rounded(pattern.mostDecimals).normalized().toString();
    QString whole = plain.section('.', 0, 0);
    // The lone zero goes, and the padding brings back as many digits as the pattern demands: 0.5
    // is ".5" under "#.##" but "0.50" under "0.00".
    if (whole == "0")
        whole.clear();
    whole = whole.rightJustified(pattern.wholeDigits, '0');
    // Runs from the right, so an insertion does not shift the places still to come: 1234567 is
    // split at 4, then at 1.
    for (qsizetype at = whole.size() - 3; pattern.grouped && at > 0; at -= 3)
        whole.insert(at, pattern.groupedByBlanks ? QString(' ') : separators.group);

    const QString decimals = plain.section('.', 1).leftJustified(pattern.leastDecimals, '0');
    return pattern.prefix + whole + (decimals.isEmpty() ? QString() : separators.decimalPoint + decimals) +
           pattern.suffix;
}

QString formatWith(const Decimal& number, const QString& pattern, const Separators& separators)
{
    const std::vector<NumberPattern> sections = parseSections(pattern);
    if (sections.front().isEmpty())
        return number.toString().replace('.', separators.decimalPoint);

    const auto has = [&](size_t index) { return index < sections.size() && !sections[index].isEmpty(); };
    // The sign is taken after rounding by the section that would show the number. Otherwise -0.004
    // under "0.00" would read "-0.00"; under "0.00;(0.00);-" it counts as zero and shows "-".
    const int sign = number.rounded(sections[number.sign() < 0 && has(1)].mostDecimals).sign();
    if (sign == 0 && has(2))
        return formatMagnitude(0, sections[2], separators);
    // The magnitude carries no sign, so a negative section has to bring its own mark, such as the
    // brackets in "(0.00)".
    if (sign < 0 && has(1))
        return formatMagnitude(number, sections[1], separators);
    return (sign < 0 ? "-" : "") + formatMagnitude(number, sections[0], separators);
}

QString temporalPattern(FieldType type, const QString& pattern)
{
    if (!pattern.isEmpty())
        return pattern;
    const DisplayFormats& formats = displayFormats();
    if (type == FieldType::DateTime)
        return formats.datePattern() + ' ' + formats.timePattern();
    return type == FieldType::Date ? formats.datePattern() : formats.timePattern();
}

/// Each of the locale's words for the halves of the day, with the user's own for it.
std::vector<std::pair<QString, QString>> dayHalves()
{
    // Unset and empty words are left out. parseTemporal searches for the user's words, and
    // replacing an empty string would put text between all the characters.
    std::vector<std::pair<QString, QString>> halves;
    if (!displayFormats().amText.value_or("").isEmpty())
        halves.emplace_back(QLocale().amText(), *displayFormats().amText);
    if (!displayFormats().pmText.value_or("").isEmpty())
        halves.emplace_back(QLocale().pmText(), *displayFormats().pmText);
    return halves;
}

QString withUserDayHalves(QString text, const QString& pattern)
{
    for (const auto& [standard, own] : dayHalves()) {
        if (pattern.contains("AP", Qt::CaseInsensitive))
            text.replace(standard, own, Qt::CaseInsensitive);
    }
    return text;
}

QString formatTemporal(const Value& value, const QString& pattern)
{
    if (value.type() == FieldType::Time)
        return withUserDayHalves(QLocale().toString(value.toTime(), pattern), pattern);
    // As UTC, which has every hour of every day.
    return withUserDayHalves(QLocale().toString(QDateTime(value.toDate(), value.toTime(), Qt::UTC), pattern), pattern);
}

/// Also takes one-digit days and months, a missing time and ISO dates.
Value parseTemporal(QString text, FieldType type, const QString& pattern)
{
    // Qt's parser looks for the locale's words, so the user's own are turned back first.
    for (const auto& [standard, own] : dayHalves())
        text.replace(own, standard, Qt::CaseInsensitive);
    const QLocale locale;
    if (type == FieldType::Time) {
        const Value time = locale.toTime(text, temporalPattern(type, pattern));
        // What the pattern refuses may still be a 24-hour time, with or without seconds.
        return time.orElse(QTime::fromString(text, "H:mm")).orElse(QTime::fromString(text, "H:mm:ss"));
    }
    // Matches the first letter of "dd" and "MM" but spares "ddd" and "MMMM": "dd.MM.yyyy" becomes
    // "d.M.yyyy", which takes "5.3.2024".
    static const QRegularExpression twoDigits("(?<!d)d(?=d(?!d))|(?<!M)M(?=M(?!M))");
    const QString date = displayFormats().datePattern();
    for (QString candidate : QStringList{temporalPattern(type, pattern), date + " H:mm", date + " H:mm:ss", date}) {
        const Value exact = locale.toDateTime(text, candidate);
        // The candidate is tried as it stands before its shortened form; remove() changes only the
        // loop's copy.
        if (const Value moment = exact.orElse(locale.toDateTime(text, candidate.remove(twoDigits))); !moment.isNull())
            return moment;
    }
    return QDateTime::fromString(text, Qt::ISODate);
}

std::optional<Value> parseBoolean(const QString& text)
{
    for (const bool flag : {false, true}) {
        // Accepts the word on display, the invariant text, and 0 or 1.
        const QStringList words{formatValue(flag), Value(flag).toString(), QString::number(flag)};
        if (words.contains(text, Qt::CaseInsensitive))
            return Value(flag);
    }
    return std::nullopt;
}

std::optional<Value> parseNumber(QString text, FieldType type, const QString& pattern)
{
    const NumberPattern section = parseSections(pattern).front();
    // The first section's prefix and suffix may be typed or left out: under "0.00%" both "12%" and
    // "12" give 12.
    text.remove(section.prefix.trimmed()).remove(section.suffix.trimmed());
    if (section.groupedByBlanks)
        text.remove(' ');
    const Separators separators = userSeparators();
    const std::optional<Decimal> number = Decimal::parse(text, separators.decimalPoint, separators.group);
    if (!number)
        return std::nullopt;
    if (type == FieldType::Decimal || type == FieldType::Double)
        return Value(*number).convertedTo(type);

    // The limit is on the magnitude, so an Integer runs from -2147483647 to 2147483647. A fraction
    // is refused, not rounded: 12.5 fails, while 12.00 passes.
    const Decimal largest = type == FieldType::Integer ? INT_MAX : LLONG_MAX;
    if (number->normalized().scale() > 0 || number->abs() > largest)
        return std::nullopt;
    return Value(number->toInt64());
}

} // namespace

QString formatNumber(const Decimal& number, const QString& pattern)
{
    return formatWith(number, pattern, userSeparators());
}

// Takes the separators from the given locale alone, whatever displayFormats() holds.
QString formatNumber(const Decimal& number, const QString& pattern, const QLocale& locale)
{
    return formatWith(number, pattern, {locale.decimalPoint(), locale.groupSeparator()});
}

QString DisplayFormats::datePattern() const
{
    if (!date.isEmpty())
        return date;
    // Audit files outlive a two-digit year.
    QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
    // The test keeps a year that already has four letters from being doubled to eight.
    return pattern.contains("yyyy") ? pattern : pattern.replace("yy", "yyyy");
}

QString DisplayFormats::timePattern() const
{
    return time.isEmpty() ? QLocale().timeFormat(QLocale::ShortFormat) : time;
}

QString DisplayFormats::minutesPattern() const
{
    QString pattern = timePattern();
    // Takes the separator along with the seconds: "h:mm:ss AP" becomes "h:mm AP".
    pattern.remove(QRegularExpression("[^hHm]ss?"));
    return pattern;
}

DisplayFormats& displayFormats()
{
    static DisplayFormats formats;
    return formats;
}

QString formatValue(const Value& value, const QString& pattern)
{
    switch (value.type()) {
    case FieldType::Boolean:
        return value.toBool() ? QCoreApplication::translate("Value", "Yes")
                              : QCoreApplication::translate("Value", "No");
    case FieldType::BigInt:
        return pattern.isEmpty() ? value.toString() : formatNumber(value.toDecimal(), pattern);
    case FieldType::Double:
        // Negated so that NaN, which fails every comparison, also avoids the conversion to
        // Decimal, as infinity and huge numbers do.
        if (!(std::abs(value.toDouble()) < 1e30))
            return value.toString();
        [[fallthrough]];
    case FieldType::Decimal:
        return formatNumber(value.toDecimal(), pattern);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return formatTemporal(value, temporalPattern(value.type(), pattern));
    case FieldType::Blob:
        return {};
    default:
        return value.toString();
    }
}

std::optional<Value> parseValue(const QString& text, FieldType type, const QString& pattern)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Value();
    if (type == FieldType::Boolean)
        return parseBoolean(trimmed);
    if (isNumeric(type))
        return parseNumber(trimmed, type, pattern);
    // Passes on the untrimmed text, so blanks around it are kept.
    if (!isTemporal(type))
        return Value(text).convertedTo(type);

    const Value value = parseTemporal(trimmed, type, pattern);
    if (value.isNull())
        return std::nullopt;
    // parseTemporal yields a date with a time even when a Date is wanted; this fits the result to
    // the type.
    return value.convertedTo(type);
}

} // namespace quenley
