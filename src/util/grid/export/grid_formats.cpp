/*
 * Turns a GridTable into the bytes of a file in the chosen format. ExportGrid() picks the writer
 * and the encoding; the text formats differ mainly in separator, quoting and byte order mark. XLS
 * and RTF are made by converting another format, XLSX and HTML, so a change to those two shows up
 * there as well.
 */
#include "util/grid/export/grid_formats.h"

#include "platform/data/table_file.h"
#include "platform/grid/export/text_writers.h"
#include "platform/office/conversion.h"
#include "platform/system/code_pages.h"
#include "platform/system/error.h"
#include "util/grid/export/text_table.h"
#include "util/grid/export/xml_export.h"
#include "util/progress/progress_dialog.h"

#include <QBuffer>
#include <QCoreApplication>

namespace quenley {
namespace {

constexpr int kUtf16CodePage = 1200;
constexpr int kXlsRows = 65536;
constexpr int kXlsColumns = 256;
constexpr size_t kCellsWorthProgress = 300'000;

struct TTexts
{
    Q_DECLARE_TR_FUNCTIONS(GridExport)
};

// FF FE is the byte order mark of little-endian UTF-16, which tells a reader the encoding.
QByteArray AsUtf16(const QString& text)
{
    return "\xFF\xFE" + encodeText(text, kUtf16CodePage);
}

QByteArray AsUtf8(const QString& text)
{
    return "\xEF\xBB\xBF" + text.toUtf8();
}

// Title rows count towards the limit: 65,535 lines under one title level just fit, under two they
// throw. The check comes before the workbook is built, so a table that is too large fails at once.
QByteArray AsXls(const GridTable& table, XlsxOptions::Look look)
{
    // The conversion would drop the rest without a word.
    if (std::ssize(table.lines()) + table.titles().levels > kXlsRows || table.columnCount() > kXlsColumns)
        throw Error(TTexts::tr("An XLS file holds at most %L1 rows and %L2 columns. Export to XLSX instead.")
                        .arg(kXlsRows)
                        .arg(kXlsColumns));
    return convertDocument(ExportGridAsXlsx(table, {.look = look}), OfficeFormat::Xlsx, OfficeFormat::Xls);
}

// A column backed by a field and without its own text keeps its type and raw values; any other is
// written as the text it shows. The column list and the values must use the same test, or a value
// would not match its declared type.
QByteArray AsInterchange(const GridTable& table)
{
    const auto isPlain = [](const GridColumn* column) { return column->field() && !column->hasOwnText(); };
    std::vector<ColumnInfo> columns;
    for (const GridColumn* column : table.columns()) {
        const Field* field = column->field();
        columns.push_back(isPlain(column) ? ColumnInfo{column->name(), field->type(), field->size(), field->scale()}
                                          : ColumnInfo{column->name(), FieldType::String});
    }
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    TableFileWriter writer(file, columns);
    for (RowId id : table.records()) {
        std::vector<Value> values;
        for (const GridColumn* column : table.columns())
            values.push_back(isPlain(column) ? column->value(id) : column->text(id));
        writer.write(values);
    }
    writer.finish();
    return file.data();
}

} // namespace

QByteArray ExportGridAsXlsx(const GridTable& table, XlsxOptions options)
{
    // Declared outside the condition because `options.progress` refers to it until writeXlsx()
    // returns. For a small table it is never shown.
    TryProgressDialog progress;
    // With 10 columns, 30,000 lines make exactly 300,000 cells and show nothing; one more line
    // brings up the dialog.
    if (table.lines().size() * table.columns().size() > kCellsWorthProgress) {
        progress.InitValues(0, int(table.lines().size()), 0, 0, {}, TTexts::tr("Exporting..."));
        progress.SetShowCancel(false);
        progress.Show();
        options.progress = [&progress](int lines) { progress.SetPosition(lines); };
    }
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    writeXlsx(table, file, options);
    return file.data();
}

QByteArray ExportGrid(const GridTable& table, TGridFormat format)
{
    using enum TGridFormat;
    switch (format) {
    case TextTable:
        return AsUtf16(TDBGridEhExportAsTextTable(table).Text());
    case TabDelimited:
        return encodeText(delimitedText(table, {}));
    case UnicodeText:
        return AsUtf16(delimitedText(table, {}));
    case Csv:
        // Where the locale writes 1,5 for one and a half, the comma is taken and the semicolon
        // separates the values.
        return AsUtf8(delimitedText(table, {QLocale().decimalPoint() == ',' ? u';' : u',', true}));
    case TabText:
        return AsUtf8(delimitedText(table, {}));
    case SemicolonText:
        return AsUtf8(delimitedText(table, {u';', true}));
    case Rtf:
        return convertDocument(htmlText(table).toUtf8(), OfficeFormat::Html, OfficeFormat::Rtf);
    case Html:
        return htmlText(table).toUtf8();
    case Xls:
        return AsXls(table, XlsxOptions::Look::AsShown);
    case XlsDataOnly:
        return AsXls(table, XlsxOptions::Look::DataOnly);
    case Xlsx:
        return ExportGridAsXlsx(table);
    case Xml:
        return ExportGridAsXML(table);
    case Interchange:
        break;
    }
    return AsInterchange(table);
}

} // namespace quenley
