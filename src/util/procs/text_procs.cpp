/*
 * Small text helpers without shared state. JsonEscape is a pattern list for ReplacePatterns, and
 * SpaceChars is SeparateChars with blanks.
 */
#include "util/procs/text_procs.h"

#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace quenley {

QString ReplacePatterns(QStringView text, const QList<TPatternRec>& patterns)
{
    QString result;
    result.reserve(text.size());
    while (!text.isEmpty()) {
        const auto found = std::ranges::find_if(patterns, [&](const TPatternRec& pattern) {
            // An empty pattern would match everywhere without moving on, and the loop would never
            // end.
            return !pattern.Old.isEmpty() && text.startsWith(pattern.Old);
        });
        const bool isMatch = found != patterns.end();
        result += isMatch ? QStringView(found->New) : text.first(1);
        text = text.mid(isMatch ? found->Old.size() : 1);
    }
    return result;
}

QString JsonEscape(QStringView text)
{
    // "\r\n" must stand before "\r", or a Windows line break would come out as two.
    static const QList<TPatternRec> escapes{{"\"", "\\\""}, {"'", "\\'"},  {"\\", "\\\\"}, {"\r\n", "\\n"},
                                            {"\t", "\\t"},  {"\n", "\\n"}, {"\r", "\\n"}};
    return ReplacePatterns(text, escapes);
}

QString QuoteSQLLiteral(QString text)
{
    return text.replace("'", "''");
}

QString ProtectText(const QString& value, int size, QChar fill)
{
    return value.rightJustified(size, fill);
}

QString SpaceChars(const QString& value, int count)
{
    return SeparateChars(value, QString(std::max(count, 0), u' '));
}

QString SeparateChars(const QString& value, const QString& separator)
{
    QString result;
    for (const QChar character : value) {
        // Nothing goes before a low surrogate, as that would tear apart a character made of two
        // code units.
        if (!result.isEmpty() && !character.isLowSurrogate())
            result += separator;
        result += character;
    }
    return result;
}

QString FormatIBAN(const QString& text)
{
    constexpr qsizetype kGroupSize = 4;
    // Existing blanks go first, so text that is already grouped comes out unchanged: "ab123 45"
    // gives "AB12 345".
    const QString compact = text.toUpper().remove(u' ');
    QStringList groups;
    for (qsizetype start = 0; start < compact.size(); start += kGroupSize)
        groups << compact.mid(start, kGroupSize);
    return groups.join(u' ');
}

bool IsPlausibleEMail(QStringView text)
{
    // A length and an "@" are all it asks for: "a@bc" passes, "a@b" does not.
    return text.size() > 3 && text.contains(u'@');
}

int VarToIntDef(const QVariant& value, int fallback)
{
    bool isInteger = false;
    const qint64 number = value.toLongLong(&isInteger);
    // The null test stands beside the conversion, so a null gives the fallback whatever the
    // conversion reports. A number such as 3000000000 does too, rather than wrapping round.
    return isInteger && !value.isNull() && std::in_range<int>(number) ? int(number) : fallback;
}

QString NewGUIDWithDashes()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString NewGUIDHex()
{
    return NewGUIDWithDashes().remove(u'-');
}

} // namespace quenley
