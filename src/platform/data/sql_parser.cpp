/*
 * Splits SQL into tokens to replace named parameters with `?` markers and to expand macros. Both
 * public functions walk the text with takeToken, which takes a literal, quoted name or comment
 * whole, so that a colon, `&` or `%` inside one is left alone.
 */
#include "platform/data/sql_parser.h"

namespace quenley {
namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

qsizetype wordLength(QStringView text)
{
    return std::ranges::find_if_not(text, isWordCharacter) - text.begin();
}

/// The length of the literal, comment, word or single character that `text` begins with.
qsizetype tokenLength(QStringView text)
{
    // An enclosure that is never closed runs to the end of the text. A doubled quote needs no
    // special case: `'it''s'` is read as two literals side by side, and copying both gives the
    // same text.
    static constexpr std::pair<QStringView, QStringView> enclosures[] = {
        {u"'", u"'"}, {u"\"", u"\""}, {u"--", u"\n"}, {u"/*", u"*/"}};
    for (const auto& [opening, closing] : enclosures) {
        if (text.startsWith(opening)) {
            const qsizetype end = text.indexOf(closing, opening.size());
            return end < 0 ? text.size() : end + closing.size();
        }
    }
    // At least 1, so that the loops over tokens advance even at a character that belongs to no
    // word.
    return std::max<qsizetype>(wordLength(text), 1);
}

QStringView takeToken(QStringView& text)
{
    const QStringView token = text.left(tokenLength(text));
    text = text.mid(token.size());
    return token;
}

// Skips spaces, comments, literals and quoted names, and leaves `text` just behind the word found.
QString takeKeyword(QStringView& text)
{
    while (!text.isEmpty()) {
        if (const QStringView token = takeToken(text); isWordCharacter(token.front()))
            return token.toString().toUpper();
    }
    return {};
}

// The first match wins, so in variants joined by combine() a name from the first list hides the
// same name in the second.
const char* findMacro(const Macros& macros, QStringView name)
{
    for (const auto& [key, value] : macros) {
        if (name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return value;
    }
    return nullptr;
}

} // namespace

ParsedSql parseSql(const QString& sql)
{
    static const QStringList definitions{"ALTER", "COMMENT",  "CREATE", "DECLARE", "DROP",
                                         "GRANT", "RECREATE", "REVOKE", "SET"};
    QStringView head = sql;
    const QString verb = takeKeyword(head);
    // Definitions pass unchanged, because a colon in the body of a procedure or trigger marks a
    // variable, not a parameter.
    if (definitions.contains(verb))
        return {.text = sql, .isDefinition = true};
    const bool isBlock = verb == "EXECUTE" && takeKeyword(head) == "BLOCK";

    ParsedSql parsed;
    int depth = 0;
    for (QStringView rest = sql; !rest.isEmpty();) {
        const QStringView token = takeToken(rest);
        depth += (token == u"(") - (token == u")");
        // Only the header of a block takes parameters. The first AS outside parentheses ends it,
        // and the body is copied as it is, so its `:X` variables survive; an AS within parentheses
        // has a depth above 0 and is passed over.
        if (isBlock && depth == 0 && token.compare(u"as", Qt::CaseInsensitive) == 0) {
            parsed.text.append(token).append(rest);
            break;
        }
        if (token != u":" || wordLength(rest) == 0) {
            parsed.text += token;
            continue;
        }
        const QString name = takeKeyword(rest);
        if (!parsed.names.contains(name))
            parsed.names << name;
        // One entry per `?`, pointing into the names: `A = :x or B = :X` gives two markers, both
        // 0, and the single name X.
        parsed.nameOfMarker.push_back(static_cast<int>(parsed.names.indexOf(name)));
        parsed.text += '?';
    }
    return parsed;
}

QString expandMacros(const QString& sql, const Macros& macros)
{
    QString text;
    for (QStringView rest = sql; !rest.isEmpty();) {
        const QStringView token = takeToken(rest);
        const qsizetype length = token == u"&" || token == u"%" ? wordLength(rest) : 0;
        const bool isEnclosed = token == u"%";
        const char* value = length > 0 ? findMacro(macros, rest.left(length)) : nullptr;
        // An unknown name, or a `%name` without its closing `%`, stays in the text as written.
        if (!value || (isEnclosed && !rest.mid(length).startsWith('%'))) {
            text += token;
            continue;
        }
        text += QString::fromUtf8(value);
        // For `%table%` this skips 5 letters and the closing `%`. The inserted value is not
        // scanned again, so macros within it are not expanded.
        rest = rest.mid(length + isEnclosed);
    }
    return text;
}

} // namespace quenley
