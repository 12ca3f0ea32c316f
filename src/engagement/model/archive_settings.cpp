/*
 * Collects what one export run gathers for its web viewer and writes it as two scripts,
 * files_json.js and steps_json.js. AddFile groups files into rows by ID; SaveJSON joins the rows
 * and turns the steps tree into JSON. Row values are escaped when AddFile receives them, the steps
 * tree only while it is written. Style sheets and pending PDF conversions are kept for the run as
 * well, and SetDestFolder has to come before the calls that build a path from the folder.
 */
#include "engagement/model/archive_settings.h"

#include "platform/system/files.h"
#include "util/procs/text_procs.h"

#include <QDir>

namespace quenley {
namespace {

/// A JSON string with the standard escapes, in plain ASCII.
void AppendString(QByteArray& out, const QString& text)
{
    out += '"';
    for (const QChar c : text) {
        // The loop goes by UTF-16 units, so a character beyond 0xFFFF comes out as two escapes,
        // the surrogate pair that JSON expects.
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20 || u > 0x7e)
                out += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
            else
                out += char(u);
        }
    }
    out += '"';
}

// Writes attributes first, then child elements grouped by tag, calling itself for each child. An
// element with the attribute x = 1 and the children b, c, b becomes {"x":"1","b":[{},{}],"c":{}}.
void AppendElement(QByteArray& out, const xml::Element& element)
{
    out += '{';
    bool first = true;
    // Attributes and child groups share this separator state, so the comma is right also when an
    // element has no attributes.
    const auto member = [&](const QString& name) {
        if (!first)
            out += ',';
        first = false;
        AppendString(out, name);
        out += ':';
    };
    for (const xml::Attribute& attribute : element.attributes()) {
        member(attribute.name);
        AppendString(out, attribute.value);
    }
    // Children in the order their tags first appear; a tag that repeats becomes an array of all its elements.
    const QList<xml::Element> children = element.children();
    QStringList tags;
    for (const xml::Element& child : children)
        if (!tags.contains(child.name()))
            tags.append(child.name());
    for (const QString& tag : tags) {
        QList<xml::Element> named;
        for (const xml::Element& child : children)
            if (child.name() == tag)
                named.append(child);
        member(tag);
        // A tag that occurs once is written as a plain object, not as an array of one, so a reader
        // of the output has to handle both shapes.
        if (named.size() == 1) {
            AppendElement(out, named.first());
            continue;
        }
        out += '[';
        for (qsizetype i = 0; i < named.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendElement(out, named[i]);
        }
        out += ']';
    }
    out += '}';
}

} // namespace

xml::Element TAuditDataSavedItems::GetItem(qint64 id) const
{
    const auto found = FItems.find(id);
    if (found == FItems.end())
        throw Error(tr("Item not found"));
    return found->second;
}

void TAuditDataSavedItems::SetItem(qint64 id, const xml::Element& element)
{
    const auto found = FItems.find(id);
    if (found == FItems.end())
        throw Error(tr("Item not found"));
    found->second = element;
}

void TAuditDataSavedItems::Add(qint64 id, const xml::Element& element)
{
    // emplace leaves an existing entry as it is, so a refused duplicate does not alter the element
    // already held.
    if (!FItems.emplace(id, element).second)
        throw Error(tr("Duplicates not allowed"));
}

TAuditDataArchiveFileItem::TAuditDataArchiveFileItem(QString code, QString name, QString type, QString description)
    : FCode(std::move(code)), FName(std::move(name)), FType(std::move(type)), FDescription(std::move(description))
{
}

void TAuditDataArchiveFileItem::AddFile(const QString& type, const QString& name)
{
    // The pairs hold the path first and the type second, the reverse of the parameters; the search
    // compares paths alone.
    if (std::ranges::find(FFiles, name, &std::pair<QString, QString>::first) == FFiles.end())
        FFiles.emplace_back(name, type);
}

QString TAuditDataArchiveFileItem::ToString() const
{
    // arg() with several values replaces the markers in one pass, so a "%2" inside a code or a
    // name is not taken for a marker. The comma left after the last file is allowed in a script
    // array, though not in strict JSON.
    QString text = QString("[\"%1\", \"%2\", \"%3\", \"%4\",[").arg(FCode, FName, FType, FDescription);
    for (const auto& [file, type] : FFiles)
        text += QString("{ type: \"%1\", file: \"%2\" }, ").arg(type, file);
    return text + "]]";
}

TAuditDataArchiveSettings::TAuditDataArchiveSettings() = default;

TAuditDataArchiveSettings::~TAuditDataArchiveSettings() = default;

void TAuditDataArchiveSettings::SetDestFolder(const QString& folder)
{
    FDestFolder = QDir::fromNativeSeparators(folder);
    // An empty folder stays empty; a "/" added to it would name the root of the file system.
    if (!FDestFolder.isEmpty() && !FDestFolder.endsWith('/'))
        FDestFolder += '/';
}

void TAuditDataArchiveSettings::AddFile(const QString& fileID, const QString& shif, const QString& name,
                                        const QString& type, const QString& file, const QString& fileType,
                                        const QString& description)
{
    // The index operator makes an empty entry for a new ID. For an ID already known, only the file
    // is added, and the name, kind and description of this call are ignored.
    std::unique_ptr<TAuditDataArchiveFileItem>& entry = FFiles[fileID];
    if (!entry)
        entry = std::make_unique<TAuditDataArchiveFileItem>(JsonEscape(shif), JsonEscape(name), JsonEscape(type),
                                                            JsonEscape(description));
    entry->AddFile(JsonEscape(fileType), JsonEscape(file));
}

QByteArray TAuditDataArchiveSettings::StepsToJSON(const xml::Element& root)
{
    QByteArray out;
    if (root.isNull())
        return "{}";
    AppendElement(out, root);
    return out;
}

void TAuditDataArchiveSettings::SaveJSON()
{
    const QString folder = makeFolder(FDestFolder + "js");
    QStringList rows;
    // The map yields its rows by ID compared as text, so "10" comes before "9", whatever the order
    // of the AddFile calls.
    for (const auto& [id, entry] : FFiles)
        rows.append(entry->ToString());
    replaceFile(QDir(folder).filePath("files_json.js"),
                ("var files = { \"aaData\": [" + rows.join(',') + "] }").toUtf8());
    replaceFile(QDir(folder).filePath("steps_json.js"), "var steps = " + StepsToJSON(FStepsDoc.root()) + ';');
}

const xml::Stylesheet& TAuditDataArchiveSettings::PageStylesheet(const QString& fileName)
{
    // The returned reference stays valid while more sheets are added, because a std::map does not
    // move its elements.
    auto found = FStylesheets.find(fileName);
    if (found == FStylesheets.end())
        found =
            FStylesheets.emplace(fileName, xml::Stylesheet(xml::Document::fromFile(FDestFolder + "items/" + fileName)))
                .first;
    return found->second;
}

void TAuditDataArchiveSettings::ConvertToPdf(const QByteArray& content, OfficeFormat from, const QString& pdfPath,
                                             std::function<void(const QString& error)> failed)
{
    if (!FConversions)
        FConversions = std::make_unique<ConversionBatch>();
    // The callback owns copies of the path and of the error handler, as it may run after this call
    // has returned.
    FConversions->add(content, from, OfficeFormat::Pdf,
                      [pdfPath, failed = std::move(failed)](const QByteArray& converted, const QString& error) {
                          if (error.isEmpty())
                              replaceFile(pdfPath, converted);
                          else
                              failed(error);
                      });
}

void TAuditDataArchiveSettings::FinishConversions()
{
    if (FConversions) {
        FConversions->finish();
        // Dropped once finished, so that a later ConvertToPdf starts a new batch.
        FConversions.reset();
    }
}

void TAuditDataArchiveSettings::RemoveItemAttribute(qint64 itemID, const QString& name)
{
    const QString id = QString::number(itemID);
    const auto remove = [&](const xml::Element& element) {
        if (element.attribute("ID") == id)
            element.removeAttribute(name);
    };
    // GetItem raises an error for an unknown ID, hence the question first: a paper may stand in
    // the steps tree without being among the saved items.
    if (FSavedItems.Contains(itemID))
        remove(FSavedItems.GetItem(itemID));
    if (const xml::Element root = FStepsDoc.root())
        for (const xml::Element& item : root.select(".//Items/Item"))
            remove(item);
}

} // namespace quenley
