#include "ui/editors/html/html_markup.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextDocument>

namespace quenley {

namespace {

QRegularExpression Pattern(const QString& text)
{
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::DotMatchesEverythingOption);
}

QString SampleOf(const QString& element)
{
    for (const TTemplateVariable& variable : TemplateVariables()) {
        if (variable.Element == element)
            return variable.Sample;
    }
    return {};
}

/// A variable's anchor becomes its element again. Text typed right after a variable joins its anchor: it stays, as
/// plain text after the element. An anchor whose sample the user has changed is the element alone.
QString WithVariableElements(const QString& html)
{
    static const QRegularExpression anchor = Pattern(R"re(<a href="variable:([\w:]+)">(.*?)</a>)re");
    static const QRegularExpression tags(R"(<[^>]*>)");
    QString result;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : anchor.globalMatch(html)) {
        const QString element = match.captured(1);
        QString inner = match.captured(2);
        const QString sample = SampleOf(element).toHtmlEscaped();
        const qsizetype at = sample.isEmpty() ? -1 : inner.indexOf(sample);
        if (at >= 0)
            inner.remove(at, sample.size());
        // The typed text, without the look of the link that it took on.
        const QString typed = at >= 0 ? inner.remove(tags) : QString();
        result += html.mid(last, match.capturedStart() - last) + QString("<%1></%1>").arg(element) + typed;
        last = match.capturedEnd();
    }
    return result + html.mid(last);
}

} // namespace

QList<TTemplateVariable> TemplateVariables()
{
    // Without a stop of its own, so that the samples that follow it with ".Name" read as names.
    const QString company = QCoreApplication::translate("TemplateVariables", "Sample Ltd");
    const QString caption = QCoreApplication::translate("TemplateVariables", "Customer Name");
    return {{"CLIENT", caption, company},
            {"CLIENT:Name", caption, company + ":Name"},
            {"CLIENT_Name", QCoreApplication::translate("TemplateVariables", "Customer.Name"), company + ".Name"}};
}

QString ToEditableHtml(QString html)
{
    for (const TTemplateVariable& variable : TemplateVariables()) {
        html.replace(Pattern(QString(R"(<%1(?:\s[^>]*)?/?>(?:[^<]*</%1>)?)").arg(variable.Element)),
                     QString(R"(<a href="variable:%1">%2</a>)").arg(variable.Element, variable.Sample.toHtmlEscaped()));
    }
    static const QRegularExpression turnedPage = Pattern(R"re((<(?:div|p)\b[^>]*)\sorientation="(\w+)"([^>]*>))re");
    return html.replace(turnedPage, R"(\1\3<a name="orientation:\2"></a>)");
}

QString InnerHtml(const QTextDocument& document)
{
    static const std::pair<QRegularExpression, QString> rewrites[] = {
        {Pattern(R"(^.*?<body[^>]*>\s*|</body>.*$)"), {}},
        {Pattern(R"( (?:margin-left|margin-right|text-indent): ?0px;| -qt-block-indent:0;)"), {}},
        {Pattern(R"((<p\b[^>]*) margin-top:12px; margin-bottom:12px;)"), R"(\1)"},
        {Pattern(R"( style="\s*")"), {}},
        {Pattern(R"re(><a name="orientation:(\w+)"></a>)re"), R"( orientation="\1">)"}};
    if (document.isEmpty())
        return {};
    QString html = document.toHtml();
    for (const auto& [pattern, replacement] : rewrites)
        html.replace(pattern, replacement);
    return WithVariableElements(html);
}

} // namespace quenley
