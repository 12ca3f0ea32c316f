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

} // namespace

QList<TTemplateVariable> TemplateVariables()
{
    const QString company = QCoreApplication::translate("TemplateVariables", "Sample Ltd.");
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
        {Pattern(R"re(<a href="variable:([\w:]+)">.*?</a>)re"), R"(<\1></\1>)"},
        {Pattern(R"re(><a name="orientation:(\w+)"></a>)re"), R"( orientation="\1">)"}};
    if (document.isEmpty())
        return {};
    QString html = document.toHtml();
    for (const auto& [pattern, replacement] : rewrites)
        html.replace(pattern, replacement);
    return html;
}

} // namespace quenley
