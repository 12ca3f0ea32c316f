/*
 * Turns an import specification into an XML document and back, and gives the translated names of
 * sources and modes. Writing and reading share the root name, the version and two tables of stored
 * words, so a change to one side usually needs the other. Reading starts from a default
 * specification, overwrites it element by element and returns it only once the whole root has been
 * parsed without an error; whatever is refused leaves as an Error that names the document.
 */
#include "services/import/import_specification.h"

#include "platform/system/error.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace quenley {
namespace {

constexpr auto kRoot = "import-specification";
constexpr int kVersion = 1;
// Caps the fixed widths as well as the mappings.
constexpr int kMostMappings = 1000;

// The position of a word is the value of its enumerator: Xls is 2 and is stored as "xls". Both
// directions cast between index and enum, so a new source needs its word at the same place, and
// reordering would change the meaning of stored documents.
const QStringList kSources{"text", "xlsx", "xls", "ods"};
// Tied to TImportMode by position in the same way: AppendUpdate is 2, hence "append-update".
const QStringList kModes{"append", "update", "append-update", "delete", "copy", "append-new"};

QString tr(const char* text)
{
    return QCoreApplication::translate("TImportSpecification", text);
}

// Reading compares with "1" alone, so another spelling such as "true" counts as false.
QString bit(bool value)
{
    return value ? "1" : "0";
}

// A missing attribute gives the fallback, which is not checked against the range. One that is
// present must be a whole number from least to most, both included: with 0 to 65535, "65535"
// passes, while "65536", "abc" and an empty value throw.
int number(const QXmlStreamAttributes& attributes, const char* name, int fallback, int least, int most)
{
    if (!attributes.hasAttribute(name))
        return fallback;
    bool ok = false;
    const int value = attributes.value(name).toInt(&ok);
    if (!ok || value < least || value > most)
        throw Error(tr("The value \"%1\" of \"%2\" is out of its range.").arg(attributes.value(name), name));
    return value;
}

// The fallback stands in for a missing attribute only. One that is present but empty stays empty,
// so a specification stored without a text qualifier does not get the quote back.
QString text(const QXmlStreamAttributes& attributes, const char* name, const QString& fallback = {})
{
    return attributes.hasAttribute(name) ? attributes.value(name).toString() : fallback;
}

} // namespace

QString sourceName(TImportSource source)
{
    switch (source) {
    case TImportSource::Text:
        return tr("Text file");
    case TImportSource::Xlsx:
        return tr("Excel workbook (XLSX)");
    case TImportSource::Xls:
        return tr("Excel 97-2003 workbook (XLS)");
    case TImportSource::Ods:
        return tr("OpenDocument spreadsheet (ODS)");
    }
    return {};
}

QString modeName(TImportMode mode)
{
    switch (mode) {
    case TImportMode::Append:
        return tr("Append");
    case TImportMode::Update:
        return tr("Update");
    case TImportMode::AppendUpdate:
        return tr("Append and update");
    case TImportMode::Delete:
        return tr("Delete");
    case TImportMode::Copy:
        return tr("Replace all");
    case TImportMode::AppendNew:
        return tr("Append new only");
    }
    return {};
}

// Attributes go to the element started last, so each group must follow its own writeEmptyElement.
// The groups are written whatever the source is, so the text settings of a workbook import survive
// too.
QByteArray TImportSpecification::write() const
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute("version", QString::number(kVersion));
    if (!Description.isEmpty())
        xml.writeAttribute("description", Description);

    xml.writeEmptyElement("source");
    // Stored as a fixed word, not as the translated name, so a document reads the same in every
    // language.
    xml.writeAttribute("kind", kSources.at(int(Source)));
    xml.writeAttribute("file", SourceFileName);
    xml.writeAttribute("sheet", SheetName);
    xml.writeAttribute("sheet-index", QString::number(SheetIndex));

    xml.writeEmptyElement("text");
    xml.writeAttribute("code-page", QString::number(CodePage));
    xml.writeAttribute("fixed", bit(Fixed));
    xml.writeAttribute("delimiter", FieldDelimiter);
    xml.writeAttribute("qualifier", TextQualifier);
    QStringList widths;
    for (const int width : FixedWidths)
        widths << QString::number(width);
    xml.writeAttribute("widths", widths.join(','));
    xml.writeAttribute("trim", bit(TrimSpaces));

    xml.writeEmptyElement("rows");
    xml.writeAttribute("first", QString::number(FirstRow));
    xml.writeAttribute("last", QString::number(LastRow));
    xml.writeAttribute("names", QString::number(FieldNamesRow));

    xml.writeEmptyElement("formats");
    xml.writeAttribute("decimal", DecimalSeparator);
    xml.writeAttribute("thousands", ThousandSeparator);
    xml.writeAttribute("date", DateFormat);
    xml.writeAttribute("true", BooleanTrue);
    xml.writeAttribute("false", BooleanFalse);

    xml.writeEmptyElement("conditions");
    xml.writeAttribute("load-when", LoadWhen);
    xml.writeAttribute("skip-if", SkipIf);

    xml.writeEmptyElement("mode");
    xml.writeAttribute("kind", kModes.at(int(Mode)));
    xml.writeAttribute("keys", KeyFields.join(';'));

    for (const TImportMapping& Mapping : Mappings) {
        xml.writeEmptyElement("map");
        xml.writeAttribute("field", Mapping.Field);
        xml.writeAttribute("column", Mapping.Column);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

TImportSpecification TImportSpecification::read(const QByteArray& bytes, const QString& origin)
{
    const QString name = origin.isEmpty() ? tr("The specification") : QString("\"%1\"").arg(origin);
    // Builds the Error without throwing it, which is why callers write "throw refuse(...)".
    const auto refuse = [&](const QString& cause) -> Error {
        return Error(tr("%1 is not an import specification that this program can run: %2").arg(name, cause));
    };
    if (bytes.trimmed().isEmpty())
        throw refuse(tr("it is empty."));

    // What the document leaves out keeps the member's initial value. The attribute fallbacks below
    // repeat those values, so a default changed in the struct must be changed here as well.
    TImportSpecification Result;
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement())
        throw refuse(tr("it is not an XML document (it may be the file of another program)."));
    if (xml.name() != QLatin1String(kRoot))
        throw refuse(tr("its document is a \"%1\" (it may be the file of another program).").arg(xml.name()));
    // Errors raised inside know the cause but not the document; the handler below wraps them with
    // its name.
    try {
        // A document without a version counts as 0 and is accepted. From 2 to 1000 it is refused
        // as newer, above that as out of range.
        const int version = number(xml.attributes(), "version", 0, 0, 1000);
        if (version > kVersion)
            throw Error(tr("it was written by a newer version of the program."));
        Result.Description = text(xml.attributes(), "description");
        Result.Mappings.clear();
        while (xml.readNextStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            const auto element = xml.name();
            if (element == QLatin1String("source")) {
                const qsizetype kind = kSources.indexOf(text(a, "kind", "text"));
                // The index is -1 for an unknown word, so this must come before the cast to the
                // enum.
                if (kind < 0)
                    throw Error(tr("it reads a source of the kind \"%1\". The import reads text files and workbooks "
                                   "(XLSX, XLS, ODS), not database connections, address books or closed database "
                                   "formats.")
                                    .arg(a.value("kind")));
                Result.Source = TImportSource(kind);
                Result.SourceFileName = text(a, "file");
                Result.SheetName = text(a, "sheet");
                // The upper bound is inclusive.
                Result.SheetIndex = number(a, "sheet-index", 0, 0, 65535);
            } else if (element == QLatin1String("text")) {
                Result.CodePage = number(a, "code-page", 65001, 0, 65535);
                Result.Fixed = text(a, "fixed") == "1";
                Result.FieldDelimiter = text(a, "delimiter", ";");
                Result.TextQualifier = text(a, "qualifier", "\"");
                // A second "text" element replaces the widths of the first instead of adding to
                // them.
                Result.FixedWidths.clear();
                // Empty parts are dropped: "10,,5" gives the widths 10 and 5.
                for (const QString& width : text(a, "widths").split(',', Qt::SkipEmptyParts)) {
                    bool ok = false;
                    const int value = width.trimmed().toInt(&ok);
                    if (!ok || value < 1 || value > 100000 || Result.FixedWidths.size() >= kMostMappings)
                        throw Error(tr("the field widths \"%1\" are not whole numbers.").arg(a.value("widths")));
                    Result.FixedWidths << value;
                }
                Result.TrimSpaces = text(a, "trim", "1") == "1";
            } else if (element == QLatin1String("rows")) {
                // Rows count from 1, so 0 is refused here, while the two below accept it as "to
                // the end" and "none".
                Result.FirstRow = number(a, "first", 1, 1, 100000000);
                Result.LastRow = number(a, "last", 0, 0, 100000000);
                Result.FieldNamesRow = number(a, "names", 0, 0, 100000000);
            } else if (element == QLatin1String("formats")) {
                Result.DecimalSeparator = text(a, "decimal", ".");
                Result.ThousandSeparator = text(a, "thousands");
                Result.DateFormat = text(a, "date", "dd.MM.yyyy");
                Result.BooleanTrue = text(a, "true", "TRUE");
                Result.BooleanFalse = text(a, "false", "FALSE");
            } else if (element == QLatin1String("conditions")) {
                Result.LoadWhen = text(a, "load-when");
                Result.SkipIf = text(a, "skip-if");
            } else if (element == QLatin1String("mode")) {
                const qsizetype mode = kModes.indexOf(text(a, "kind", "append"));
                if (mode < 0)
                    throw Error(tr("the import mode \"%1\" is not known.").arg(a.value("kind")));
                Result.Mode = TImportMode(mode);
                Result.KeyFields = text(a, "keys").split(';', Qt::SkipEmptyParts);
            } else if (element == QLatin1String("map")) {
                if (Result.Mappings.size() >= kMostMappings)
                    throw Error(tr("it maps more than %1 fields.").arg(kMostMappings));
                // Appended in document order, which is the order in which they were written.
                Result.Mappings.push_back({text(a, "field"), text(a, "column")});
            }
            // Moves to the end of this element, past any children, so that the loop finds its next
            // sibling. Elements with an unknown name are passed over the same way.
            xml.skipCurrentElement();
        }
    } catch (const Error& Fault) {
        throw refuse(Fault.message());
    }
    // The loop ends alike at the root's closing tag and at a parse error; only this check tells
    // them apart, and it keeps a half-read specification from being returned.
    if (xml.hasError())
        throw refuse(tr("it is damaged (%1, line %2).").arg(xml.errorString()).arg(xml.lineNumber()));
    return Result;
}

} // namespace quenley
