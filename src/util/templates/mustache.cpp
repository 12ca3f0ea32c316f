#include "util/templates/mustache.h"

#include <QRegularExpression>

namespace quenley {

namespace {

using TReplacer = std::function<std::optional<QString>(const QRegularExpressionMatch&)>;

/// A match for which `replacer` has nothing stays as it is.
QString ReplaceMatches(const QString& text, const QRegularExpression& pattern, const TReplacer& replacer)
{
    QString result;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(text)) {
        if (const auto replacement = replacer(match)) {
            result += text.mid(copied, match.capturedStart() - copied) + *replacement;
            copied = match.capturedEnd();
        }
    }
    return result + text.mid(copied);
}

} // namespace

QString TMustacheParser::Parse(const QString& text) const
{
    return FillPlaceholders(ExpandSections(text));
}

QString TMustacheParser::ExpandSections(const QString& text) const
{
    // Blanks inside the braces are allowed, as the template check allows them.
    static const QRegularExpression section(R"(\{\{#\s*(.*?)\s*\}\}(.*?)\{\{/\s*\1\s*\}\})",
                                            QRegularExpression::DotMatchesEverythingOption);
    return ReplaceMatches(text, section, [this](const QRegularExpressionMatch& match) -> std::optional<QString> {
        TMustacheObject* object = FList.GetItemByName(match.captured(1));
        // The section of an object that is not there stays, and so do its tags; the sections inside it are filled.
        if (!object)
            return "{{#" + match.captured(1) + "}}" + ExpandSections(match.captured(2)) + "{{/" + match.captured(1) +
                   "}}";
        QString rows;
        object->ForEach([&] { rows += Parse(match.captured(2)); });
        return rows;
    });
}

QString TMustacheParser::FillPlaceholders(const QString& text) const
{
    // The object's name holds no double brace, or a stray section tag would swallow the placeholder after it.
    static const QRegularExpression placeholder(R"(\{\{((?:(?!\{\{|\}\}).)*?)\.(.*?)\}\})");
    return ReplaceMatches(text, placeholder, [this](const QRegularExpressionMatch& match) {
        const TMustacheObject* object = FList.GetItemByName(match.captured(1));
        return object ? object->GetPropertyValue(match.captured(2)) : std::nullopt;
    });
}

} // namespace quenley
