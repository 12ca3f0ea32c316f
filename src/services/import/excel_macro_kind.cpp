/*
 * Stores the settings of an Excel macro import as XML, reads them back and runs the import. The
 * settings come in through LoadImportFromStream or EditImport and stay in FSettings, which Import
 * reads on each run. If a macro is named, Import lets it write a reshaped copy into a temporary
 * folder; it then turns the settings into a TImportSpecification and hands the workbook to
 * TImportEngine. Execute asks for the file first, while Run takes it from its caller; both end in
 * Import, where an Error is reworded with file, sheet and row.
 */
#include "services/import/excel_macro_kind.h"

#include "core/services/processing_form.h"
#include "platform/data/data_set.h"
#include "platform/office/conversion.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "services/import/excel_macro_form.h"
#include "services/import/import_engine.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace quenley {
namespace {

constexpr auto kRoot = "TExcelMacroImportSettings";
constexpr auto kModule = "QuenleyModule";

// An empty item needs quotes too, or a list with one empty item would look like an empty list. The
// test against ' ' also catches tabs, line breaks and other control characters.
bool needsQuotes(const QString& item)
{
    return item.isEmpty() || std::ranges::any_of(item, [](QChar c) { return c <= ' ' || c == '"' || c == ','; });
}

} // namespace

QString commaText(const QStringList& items)
{
    QStringList parts;
    for (const QString& item : items)
        parts << (needsQuotes(item) ? '"' + QString(item).replace('"', "\"\"") + '"' : item);
    return parts.join(',');
}

// Blanks as well as commas end an unquoted item, so a b gives two items, while "a ""b""",c gives a
// "b" and c. A quote that is never closed takes the rest of the text, and a text of only blanks
// gives no items.
QStringList fromCommaText(const QString& text)
{
    QStringList items;
    qsizetype at = 0;
    const auto skipSpace = [&] {
        while (at < text.size() && text[at] <= ' ')
            ++at;
    };
    skipSpace();
    while (at < text.size()) {
        QString item;
        if (text[at] == '"') {
            for (++at; at < text.size(); ++at) {
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        item += '"';
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                item += text[at];
            }
        } else {
            while (at < text.size() && text[at] > ' ' && text[at] != ',')
                item += text[at++];
        }
        items << item;
        skipSpace();
        if (at < text.size() && text[at] == ',') {
            ++at;
            skipSpace();
            // A comma at the very end still announces an item, so "a," gives "a" and an empty one.
            if (at == text.size())
                items << QString();
        }
    }
    return items;
}

QByteArray TExcelMacroImportSettings::write() const
{
    // Quotes are legal in element text and are put back after escaping; a value that itself holds
    // "&quot;" has become "&amp;quot;" by then, so the replacement leaves it alone. Name and text
    // go in with one call, so a "%1" in the macro is not taken for a place marker.
    const auto element = [](const char* name, const QString& value) {
        QString escaped = value.toHtmlEscaped();
        return value.isEmpty() ? QString("\t<%1/>\r\n").arg(name)
                               : QString("\t<%1>%2</%1>\r\n").arg(name, escaped.replace("&quot;", "\""));
    };
    QString text = QString("<%1>\r\n").arg(kRoot);
    text += element("MacroSource", commaText(MacroSource));
    text += element("MacroName", MacroName);
    text += element("SheetName", SheetName);
    text += element("FirstRow", QString::number(FirstRow));
    text += element("KeyFields", KeyFields);
    text += element("FieldMap", commaText(FieldMap));
    text += QString("</%1>\r\n").arg(kRoot);
    return text.toUtf8();
}

TExcelMacroImportSettings TExcelMacroImportSettings::read(const QByteArray& bytes)
{
    const auto refuse = [](const QString& cause) {
        return Error(TExcelMacroDataImportItem::tr("These are no settings of a macro import: %1").arg(cause));
    };
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String(kRoot))
        throw refuse(TExcelMacroDataImportItem::tr("the document is not a \"%1\".").arg(kRoot));
    // Elements that the document lacks keep the defaults of the struct, such as "Sheet1" and row
    // 1; unknown ones are passed over, and a repeated one replaces the value read before.
    TExcelMacroImportSettings Result;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        // Reading the text also moves past the closing tag, which the loop needs even for an
        // unknown element.
        const QString value = xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (name == "MacroSource")
            Result.MacroSource = fromCommaText(value);
        else if (name == "MacroName")
            Result.MacroName = value.trimmed();
        else if (name == "SheetName")
            Result.SheetName = value;
        else if (name == "FirstRow") {
            bool ok = false;
            Result.FirstRow = value.trimmed().toInt(&ok);
            if (!ok || Result.FirstRow < 1)
                throw refuse(TExcelMacroDataImportItem::tr("the first row \"%1\" is not a number from 1.").arg(value));
        } else if (name == "KeyFields")
            Result.KeyFields = value.trimmed();
        else if (name == "FieldMap")
            Result.FieldMap = fromCommaText(value);
    }
    // readNextStartElement returns false both at the root's end and at damaged XML, so this check
    // tells a complete document from a cut one.
    if (xml.hasError())
        throw refuse(
            TExcelMacroDataImportItem::tr("it is damaged (%1, line %2).").arg(xml.errorString()).arg(xml.lineNumber()));
    return Result;
}

QStringList TExcelMacroImportSettings::Keys() const
{
    QStringList Names;
    for (const QString& Each : KeyFields.split(';', Qt::SkipEmptyParts))
        Names << Each.trimmed();
    return Names;
}

QString TExcelMacroDataImportItem::ImportFilter()
{
    return tr("Excel Macro Import configuration (*.xml)|*.xml|All files (*.*)|*.*");
}

void TExcelMacroDataImportItem::LoadImportFromStream(const QByteArray& AData)
{
    // If read throws, the assignment does not happen and the former settings stay.
    FSettings = AData.isEmpty() ? TExcelMacroImportSettings() : TExcelMacroImportSettings::read(AData);
}

std::optional<QByteArray> TExcelMacroDataImportItem::EditImport()
{
    TExcelMacroImportForm Form(FSettings, FDataSet);
    // The form edits its own copy, so a cancelled dialog leaves FSettings as it was.
    if (Form.exec() != QDialog::Accepted)
        return std::nullopt;
    FSettings = Form.Settings();
    return FSettings.write();
}

bool TExcelMacroDataImportItem::Execute()
{
    const QString File = askOpenFile(
        {.title = tr("Open Excel workbook"),
         .filter = tr("Excel workbooks|*.xls;*.xlsx;*.xlsm|Excel 2003 workbook (*.xls)|*.xls|Excel workbook "
                      "(*.xlsx)|*.xlsx|Excel macro enabled workbook (*.xlsm)|*.xlsm")});
    if (File.isEmpty())
        return false;
    const TImportResult Result = Import(File);
    return Result.Finished;
}

TImportResult TExcelMacroDataImportItem::Run(const QString& SourceFile)
{
    return Import(SourceFile);
}

/// The macro reshapes a copy in the office; the sheet is then read as the wizard reads one, through its last row, with
/// rows and columns counted from the first of its used range.
/// A row that fails stops the import, and the target stays as it was.
TImportResult TExcelMacroDataImportItem::Import(const QString& SourceFile)
{
    const WaitCursor Busy;
    // The window of progress only when the owner asks for it; a caller that imports as part of its own work says no.
    std::optional<TVelFormProcessing> Processing;
    if (FShowProgress)
        Processing.emplace(tr("Loading file..."));
    const auto Status = [&Processing](const QString& Text) {
        if (Processing)
            Processing->SetStatus(Text);
    };
    QString Workbook = SourceFile;
    // The folder is deleted with its contents when this object goes, so it is declared outside the
    // try block and outlives the engine that reads the copy in it.
    const QTemporaryDir Folder;
    // "Reshape" becomes "QuenleyModule.Reshape"; a name that has a dot already stays, and an empty
    // one means that no macro runs.
    const QString MacroName = FSettings.MacroName.contains('.') || FSettings.MacroName.isEmpty()
                                  ? FSettings.MacroName
                                  : QString(kModule) + '.' + FSettings.MacroName;
    int FailedRow = 0;
    try {
        if (!QFileInfo(SourceFile).isFile())
            throw Error(tr("The file does not exist."));
        if (!MacroName.isEmpty()) {
            if (!MacroName.startsWith(QString(kModule) + '.'))
                throw Error(tr("Only the macro of the import settings runs, in the module %1; the workbook's own "
                               "macros never do, so \"%2\" cannot run.")
                                .arg(kModule, MacroName));
            Status(tr("Preparing data..."));
            Workbook = Folder.filePath("IMPORT.xlsx");
            runWorkbookMacro(SourceFile, Workbook, FSettings.MacroSource.join('\n'), MacroName);
        }
        Status(tr("Importing data..."));
        TImportSpecification Spec;
        Spec.Source = sourceOfFile(Workbook);
        // A suffix that sourceOfFile does not know counts as text there, but this import reads
        // only workbooks.
        if (Spec.Source == TImportSource::Text)
            Spec.Source = TImportSource::Xlsx;
        Spec.SheetName = FSettings.SheetName;
        Spec.FirstRow = FSettings.FirstRow;
        Spec.FromUsedRange = true;
        Spec.TrimSpaces = false;
        const QStringList Keys = FSettings.Keys();
        for (const QString& Entry : FSettings.FieldMap) {
            const QString Field = Entry.section('=', 0, 0).trimmed();
            const QString Column = Entry.section('=', 1).trimmed();
            if (Column.isEmpty())
                continue;
            if (!FDataSet.hasField(Field))
                throw Error(tr("The data to import into have no field \"%1\".").arg(Field));
            Spec.Mappings.push_back({Field, Column});
            // Only keys with a mapped column get here. If none is left, the import has nothing to
            // match rows by and appends them all.
            if (Keys.contains(Field))
                Spec.KeyFields << Field;
        }
        Spec.Mode = Spec.KeyFields.isEmpty() ? TImportMode::Append : TImportMode::AppendUpdate;
        TImportEngine Engine(Spec, FDataSet, FAllowed);
        TImportResult Result = Engine.Run(Workbook);
        if (!Result.Errors.isEmpty()) {
            // The engine's line has the form "row: 7, error: text". The part before the first
            // comma is "row: 7", and what follows its first space is 7; the second section keeps
            // the message whole, commas included. By now the engine has taken back its changes.
            FailedRow = Result.Errors.front().section(',', 0, 0).section(' ', 1).toInt();
            throw Error(Result.Errors.front().section(", error: ", 1));
        }
        return Result;
    } catch (const Abort&) {
        throw;
    } catch (const Error& Fault) {
        throw Error(tr("Error while importing data:\r\nException: %1\r\nFile: %2\r\nSheet: %3\r\nRow: %4")
                        .arg(Fault.message(), SourceFile, FSettings.SheetName)
                        .arg(FailedRow));
    }
}

} // namespace quenley
