#include "util/templates/mustache.h"

#include "platform/system/error.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace quenley {

namespace {

// Sections nested deeper than this stay as they stand, so that a template nested without end cannot use up the stack.
constexpr int kMaxSectionDepth = 64;
// A section repeats its body once for each row, and sections inside it repeat theirs for each of those: nested deep
// enough, sections over a few rows each would fill the memory before they were done.
constexpr qsizetype kMaxFilledLength = qsizetype(1) << 25;

/// The closing tags {{/name}} of a template, found once, so that every opening tag finds its first closing tag at
/// once: searching the text for each opening tag in turn takes time with the square of the tags (or the cube, with a
/// pattern that backtracks), and a template of a few thousand unclosed tags stopped the program for seconds. Sections
/// inside a section look in the same list, for the body of a section is a part of the template.
class TClosingTags
{
public:
    struct TTag
    {
        qsizetype Start = 0;
        qsizetype End = 0;
    };

    explicit TClosingTags(const QString& text)
    {
        qsizetype end = -1;
        for (qsizetype at = text.indexOf(u"{{/"); at >= 0; at = text.indexOf(u"{{/", at + 1)) {
            if (end < at + 3 && (end = text.indexOf(u"}}", at + 3)) < 0)
                break;
            FTags[text.mid(at + 3, end - at - 3).trimmed()].push_back({at, end + 2});
        }
    }

    /// The first closing tag of the name that starts at `from` or after it and ends by `to`.
    std::optional<TTag> Find(const QString& name, qsizetype from, qsizetype to) const
    {
        const auto tags = FTags.constFind(name);
        if (tags == FTags.cend())
            return std::nullopt;
        const auto found = std::ranges::lower_bound(*tags, from, {}, &TTag::Start);
        // A tag that ends beyond the part has no closing braces in it, and the tags after it start later still.
        return found == tags->end() || found->End > to ? std::nullopt : std::optional(*found);
    }

private:
    QHash<QString, std::vector<TTag>> FTags;
};

} // namespace

struct TMustacheParser::TTemplate
{
    explicit TTemplate(const QString& text) : Text(text), Closing(text) {}

    const QString& Text;
    const TClosingTags Closing;
};

QString TMustacheParser::Parse(const QString& text, TMustacheValues values) const
{
    const TTemplate source(text);
    return Parse(source, 0, text.size(), values, 0);
}

QString TMustacheParser::Parse(const TTemplate& source, qsizetype from, qsizetype to, TMustacheValues values,
                               int depth) const
{
    QString result;
    for (const TPiece& piece : ExpandSections(source, from, to, values, depth))
        result += piece.Filled ? piece.Text : FillPlaceholders(piece.Text, values);
    return result;
}

TMustacheParser::TPieces TMustacheParser::ExpandSections(const TTemplate& source, qsizetype from, qsizetype to,
                                                         TMustacheValues values, int depth) const
{
    const QString& text = source.Text;
    if (depth >= kMaxSectionDepth)
        return {{text.mid(from, to - from), false}};
    TPieces pieces;
    // Template text next to template text is one piece, so that placeholders are found in it as in the template.
    const auto add = [&pieces](const QString& part, bool filled) {
        if (!filled && !pieces.empty() && !pieces.back().Filled)
            pieces.back().Text += part;
        else
            pieces.push_back({part, filled});
    };
    const auto find = [&text, to](QStringView what, qsizetype at) {
        const qsizetype found = text.indexOf(what, at);
        return found >= 0 && found + what.size() <= to ? found : -1;
    };
    // A section is {{#name}}, its body and the first {{/name}} after it; blanks inside the braces are allowed, as the
    // template check allows them. An opening tag without a closing tag is text.
    qsizetype copied = from;
    qsizetype nameEnd = -1;
    for (qsizetype at = find(u"{{#", from); at >= 0; at = find(u"{{#", at + 1)) {
        if (nameEnd < at + 3 && (nameEnd = find(u"}}", at + 3)) < 0)
            break;
        const QString name = text.mid(at + 3, nameEnd - at - 3).trimmed();
        const qsizetype bodyStart = nameEnd + 2;
        const std::optional<TClosingTags::TTag> close = source.Closing.Find(name, bodyStart, to);
        if (!close)
            continue;
        add(text.mid(copied, at - copied), false);
        copied = close->End;
        TMustacheObject* object = FList.GetItemByName(name);
        // The section of an object that is not there stays, and so do its tags; the sections inside it are filled.
        if (!object) {
            add("{{#" + name + "}}", false);
            for (TPiece& inner : ExpandSections(source, bodyStart, close->Start, values, depth + 1))
                add(inner.Text, inner.Filled);
            add("{{/" + name + "}}", false);
        } else {
            QString rows;
            object->ForEach([&] {
                rows += Parse(source, bodyStart, close->Start, values, depth + 1);
                if (rows.size() > kMaxFilledLength)
                    throw Error(QCoreApplication::translate("TMustacheParser",
                                                            "The section \"%1\" makes a text of more than %2 "
                                                            "characters. Nest fewer sections in it.")
                                    .arg(name)
                                    .arg(kMaxFilledLength));
            });
            add(rows, true);
        }
        // The next section starts after this one.
        at = copied - 1;
    }
    add(text.mid(copied, to - copied), false);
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
