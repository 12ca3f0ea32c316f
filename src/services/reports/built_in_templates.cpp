/*
 * Builds complete report templates from short XML descriptions. The constructor reads the house
 * files and then the file for the report type, collecting their styles, reusable parts and
 * captions. Index lists the reports of that file for the chosen language, and Load picks one by
 * key. Load and Blank both pass through Complete, which adds page and frame, expands the parts,
 * translates the captions and hands the result over for completion against the field catalog.
 */
#include "services/reports/built_in_templates.h"

#include "platform/report/model/schema.h"
#include "platform/report/model/template_xml.h"
#include "platform/report/report_error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"

#include <QDir>
#include <QRegularExpression>

namespace quenley {
namespace {

using report::Node;

/// In the order in which a caption gives them: {Name|Име|Nombre}.
const QStringList Languages{"EN", "BG", "ES"};
// Matches {Name} and {Name|Име|Nombre} but not the braces of ${a}, which belong to the parameters
// of a part.
const QRegularExpression Caption(R"((?<!\$)\{([^{}]+)\})");
const QRegularExpression Parameter(R"(\$\{(\w+)\})");
constexpr int DeepestUse = 10;

Node ReadNodes(const QString& Path)
{
    return report::parseNodes(readFile(Path), Path);
}

QString FileOf(const QString& ReportType, const QString& Folder)
{
    const QString Within = Folder.isEmpty() ? QString() : safeFileName(Folder) + '/';
    // Goes from the most specific file to the most general: for "Invoice.Sales" it tries
    // invoice_sales.xml, then invoice.xml. The path is empty when none exists.
    for (QStringList Parts = ReportType.toLower().split('.'); !Parts.isEmpty(); Parts.removeLast()) {
        const QFileInfo File(
            QString("%1:%2%3.xml").arg(TBuiltInTemplates::SearchPath, Within, safeFileName(Parts.join('_'))));
        if (File.exists())
            return File.absoluteFilePath();
    }
    return {};
}

/// Visits the content and the attributes of every node.
void ForEachText(Node& Root, const std::function<void(QString&)>& Visit)
{
    Root.forEach([&](Node& Each) {
        Visit(Each.text);
        // Visits the values of the attributes; their names are left alone.
        std::ranges::for_each(Each.attributes, Visit);
    });
}

QString Replaced(const QString& Text, const QRegularExpression& Pattern,
                 const std::function<QString(const QString&)>& Replacement)
{
    QString Result;
    qsizetype Copied = 0;
    // Copies the text between the matches and puts the replacement for group 1 in place of each.
    // What is put in is not searched again.
    for (const QRegularExpressionMatch& Match : Pattern.globalMatch(Text)) {
        Result += Text.mid(Copied, Match.capturedStart() - Copied) + Replacement(Match.captured(1));
        Copied = Match.capturedEnd();
    }
    return Result + Text.mid(Copied);
}

// Takes a copy because ForEachText wants a node it may change. {Name} gives a list of one text,
// {Name|Име|Nombre} a list of three.
QList<QStringList> CaptionsIn(Node File)
{
    QList<QStringList> Captions;
    ForEachText(File, [&](const QString& Text) {
        for (const QRegularExpressionMatch& Match : Caption.globalMatch(Text))
            Captions << Match.captured(1).split('|');
    });
    return Captions;
}

/// Bands that stand directly in the report go on a page, which takes the report's attributes that are a page's.
void ImplyPage(Node& Report)
{
    // One page of its own is enough to leave the report as it is.
    if (!Report.childrenOfKind("page").isEmpty())
        return;
    Node Page{"page"};
    for (const report::Property& Property : report::findKind("page")->properties)
        Page.set(Property.name, Report.take(Property.name));
    for (const Node& Child : std::exchange(Report.children, {})) {
        // What the schema lets a report contain stays in the report; the rest, including kinds the
        // schema does not know, goes on the page.
        const report::Kind* Kind = report::findKind(Child.kind);
        (Kind && report::findKind("report")->canContain(*Kind) ? Report : Page).children << Child;
    }
    Report.children << Page;
}

/// The designer shows the bands in the order of the file, so those at the foot of the page go last.
void MoveFootersDown(Node& Page)
{
    // Stable, so that both the footers and the other bands keep their order among themselves.
    std::ranges::stable_partition(Page.children, [](const Node& Band) { return Band.kind != "pageFooter"; });
}

} // namespace

TBuiltInTemplates::TBuiltInTemplates(const QString& ReportType, const QString& Language, const QString& Folder)
    : FLanguage(Languages.indexOf(Language.toUpper()))
{
    QList<Node> Files;
    for (const QFileInfo& File : QDir(resourcePath("reports/house")).entryInfoList({"*.xml"}, QDir::Files, QDir::Name))
        Files << ReadNodes(File.filePath());
    // Comes after the house files, so that its parts and captions replace house ones of the same
    // name; styles are added to theirs instead. Without a file FFile stays empty.
    if (const QString Path = FileOf(ReportType, Folder); !Path.isEmpty())
        Files << (FFile = ReadNodes(Path));

    for (const Node& File : std::as_const(Files)) {
        FStyles += File.childrenOfKind("style");
        for (const Node& Part : File.childrenOfKind("part"))
            FParts.insert(Part.name(), Part);
        for (const QStringList& Texts : CaptionsIn(File)) {
            // Only a caption written out in all languages enters the dictionary, under its first
            // text. A bare {Name} elsewhere is looked up by that.
            if (Texts.size() == Languages.size())
                FCaptions.insert(Texts.first(), Texts);
        }
    }
}

QList<TBuiltInTemplates::TEntry> TBuiltInTemplates::Index() const
{
    QList<TEntry> Entries;
    for (const Node& Report : FFile.childrenOfKind("report")) {
        // A report without a languages attribute is offered in every known language. Testing
        // FLanguage first keeps -1 from being used as an index.
        const bool IsShipped =
            FLanguage >= 0 && (!Report.has("languages") || Report.get("languages").contains(Languages[FLanguage]));
        const QStringList Defaults = Report.get("default").split(' ', Qt::SkipEmptyParts);
        if (IsShipped && !Report.name().isEmpty())
            Entries.append(
                {Report.get("key"), Translated(Report.name()), Defaults.contains("print"), Defaults.contains("save")});
    }
    return Entries;
}

Node TBuiltInTemplates::Load(const QString& Key, const report::FieldCatalog& Catalog) const
{
    for (const Node& Report : FFile.childrenOfKind("report")) {
        if (Report.get("key") == Key)
            return Complete(Report, Catalog);
    }
    return report::readTemplate({});
}

Node TBuiltInTemplates::Blank(const QString& Title) const
{
    // Braces in the title would be read as a caption when Complete translates the texts: "{A}[1]"
    // becomes "A1".
    const QString Literal = QString(Title).remove('{').remove('}').remove('[').remove(']');
    return Complete({"report", {{"name", Literal}}}, {});
}

Node TBuiltInTemplates::Complete(Node Report, const report::FieldCatalog& Catalog) const
{
    // These attributes steer the building and are taken out, so they do not reach the finished
    // template. The name ends up as the report's title, while a title of its own goes to the
    // frame.
    const QString Name = Report.take("name");
    const QString Title = Report.has("title") ? Report.take("title") : Name;
    const QString Frame = Report.has("frame") ? Report.take("frame") : "plain";
    Report.take("key");
    Report.take("languages");
    Report.take("default");
    ImplyPage(Report);
    Report.set("title", Name);
    for (Node& Page : Report.children) {
        // A page with a name of its own gets no frame, nor does any page when the frame is "none".
        // A page's title goes before the report's.
        if (Page.kind == "page" && !Page.has("name") && Frame != "none")
            Page.children.prepend(
                {"use", {{"part", Frame}, {"title", Page.has("title") ? Page.take("title") : Title}}});
    }
    // Expansion comes first, since a part can bring in page footers that must move down and
    // captions that must be translated.
    ExpandParts(Report);
    std::ranges::for_each(Report.children, MoveFootersDown);
    Report.children = FStyles + Report.children;
    ForEachText(Report, [this](QString& Text) { Text = Translated(Text); });
    return report::completeTemplate(Report, Catalog);
}

/// `<use part="x" a="1"/>` stands for the children of `<part name="x" a="default">`, with 1 in place of ${a}.
void TBuiltInTemplates::ExpandParts(Node& Parent, int Depth) const
{
    for (Node Child : std::exchange(Parent.children, {})) {
        if (Child.kind != "use") {
            // Plain nesting keeps the depth; only a part used within a part adds to it. The limit
            // stops a part that uses itself, which would otherwise expand without end.
            ExpandParts(Child, Depth);
            Parent.children << Child;
            continue;
        }
        if (!FParts.contains(Child.get("part")) || Depth > DeepestUse)
            throw report::ReportError(Child.get("part"), "there is no such part, or it uses itself.");
        Node Part = FParts[Child.get("part")];
        // The part's attributes are the defaults, and those of the use overwrite them. Part is a
        // copy, so the stored one keeps its parameters for the next use.
        QMap<QString, QString> Arguments = std::exchange(Part.attributes, {});
        Arguments.insert(Child.attributes);
        ForEachText(Part, [&](QString& Text) {
            Text = Replaced(Text, Parameter, [&](const QString& Name) { return Arguments.value(Name); });
        });
        // A parameter with neither argument nor default becomes empty. An attribute left empty
        // that way is dropped, as if it had not been written.
        Part.forEach(
            [](Node& Each) { Each.attributes.removeIf([](const auto& Entry) { return Entry.value().isEmpty(); }); });
        // Runs after the replacement, so that a use inside the part receives the values already
        // filled in.
        ExpandParts(Part, Depth + 1);
        Parent.children += Part.children;
    }
}

QString TBuiltInTemplates::Translated(const QString& Text) const
{
    return Replaced(Text, Caption, [this](const QString& Written) {
        const QStringList Texts = Written.contains('|') ? Written.split('|') : FCaptions.value(Written, {Written});
        // In BG, {Name|Име|Nombre} gives "Име". A bare {Name} takes its texts from the dictionary
        // and, when it is not there, stays "Name" without the braces.
        return Texts.value(FLanguage, Texts.first());
    });
}

QStringList TBuiltInTemplates::Untranslated() const
{
    QStringList Missing;
    for (const QStringList& Texts : CaptionsIn(FFile)) {
        // Reports a bare caption the dictionary lacks and a written-out one with the wrong number
        // of texts: {A|B} is listed as "A". A caption that occurs twice is listed twice.
        if (Texts.size() == 1 ? !FCaptions.contains(Texts.first()) : Texts.size() != Languages.size())
            Missing << Texts.first();
    }
    return Missing;
}

} // namespace quenley
