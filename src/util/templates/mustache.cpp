#include "util/templates/mustache.h"

#include <QRegularExpression>

namespace quenley {

QString TMustacheParser::Parse(const QString& text, TMustacheValues values) const
{
    QString result;
    for (const TPiece& piece : ExpandSections(text, values))
        result += piece.Filled ? piece.Text : FillPlaceholders(piece.Text, values);
    return result;
}

TMustacheParser::TPieces TMustacheParser::ExpandSections(const QString& text, TMustacheValues values) const
{
    // Blanks inside the braces are allowed, as the template check allows them.
    static const QRegularExpression section(R"(\{\{#\s*(.*?)\s*\}\}(.*?)\{\{/\s*\1\s*\}\})",
                                            QRegularExpression::DotMatchesEverythingOption);
    TPieces pieces;
    // Template text next to template text is one piece, so that placeholders are found in it as in the template.
    const auto add = [&pieces](const QString& part, bool filled) {
        if (!filled && !pieces.empty() && !pieces.back().Filled)
            pieces.back().Text += part;
        else
            pieces.push_back({part, filled});
    };
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : section.globalMatch(text)) {
        add(text.mid(copied, match.capturedStart() - copied), false);
        copied = match.capturedEnd();
        const QString name = match.captured(1);
        TMustacheObject* object = FList.GetItemByName(name);
        // The section of an object that is not there stays, and so do its tags; the sections inside it are filled.
        if (!object) {
            add("{{#" + name + "}}", false);
            for (TPiece& inner : ExpandSections(match.captured(2), values))
                add(inner.Text, inner.Filled);
            add("{{/" + name + "}}", false);
            continue;
        }
        QString rows;
        object->ForEach([&] { rows += Parse(match.captured(2), values); });
        add(rows, true);
    }
    add(text.mid(copied), false);
    return pieces;
}

QString TMustacheParser::FillPlaceholders(const QString& text, TMustacheValues values) const
{
    // The object's name holds no double brace, or a stray section tag would swallow the placeholder after it.
    static const QRegularExpression placeholder(R"(\{\{((?:(?!\{\{|\}\}).)*?)\.(.*?)\}\})");
    QString result;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        const TMustacheObject* object = FList.GetItemByName(match.captured(1));
        const std::optional<QString> value = object ? object->GetPropertyValue(match.captured(2)) : std::nullopt;
        if (!value)
            continue;
        result += text.mid(copied, match.capturedStart() - copied) +
                  (values == TMustacheValues::Html ? value->toHtmlEscaped() : *value);
        copied = match.capturedEnd();
    }
    return result + text.mid(copied);
}

} // namespace quenley
