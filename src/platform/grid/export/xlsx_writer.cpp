/*
 * Writes a table as a workbook with libxlsxwriter. writeXlsx lets SheetWriter fill a temporary
 * file, checks that file and copies it to the target. SheetWriter goes down the sheet from heading
 * to titles to lines, with m_row as the next row to fill; a streamed sheet cannot go back to a row
 * once left, so the order of the steps in write matters. Cell formats are created once for each
 * distinct look and shared, and error codes passed to check become exceptions.
 */
#include "platform/grid/export/xlsx_writer.h"

#include "platform/archive/zipped_xml.h"
#include "platform/data/value_format.h"
#include "platform/grid/data_grid.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/on_demand_library.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>

namespace quenley {
namespace {

OnDemandLibrary& xlsxwriter()
{
    static OnDemandLibrary library(QUENLEY_XLSXWRITER_SONAME);
    return library;
}
#define XLSX_FUNCTION(name) QUENLEY_ON_DEMAND(xlsxwriter(), name)

// The most characters a cell of a workbook holds; the library refuses a longer text, so writeText
// cuts it.
constexpr int kLongestText = 32767;
// Spreadsheets keep 15 significant digits; a longer integer is written as text rather than
// rounded.
constexpr qint64 kLargestExactInteger = 999'999'999'999'999;
constexpr int kProgressStep = 10240;
constexpr int kFontSize = 10;
const QColor kShade(0xf0, 0xf1, 0xf3);

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throwFailedWrite(QCoreApplication::translate("Grid", "The workbook cannot be written: %1")
                             .arg(XLSX_FUNCTION(lxw_strerror)(error)));
}

lxw_color_t colorOf(const QColor& color)
{
    // The alpha goes, as the library takes plain RGB. It reads 0 as no colour at all, so black has
    // a constant of its own.
    const lxw_color_t rgb = color.rgb() & 0xffffff;
    return rgb == 0 ? lxw_color_t{LXW_COLOR_BLACK} : rgb;
}

/// A spreadsheet's number for the value; nothing for text and for what it could not hold unchanged.
std::optional<double> numberOf(const Value& value)
{
    // The milliseconds of a day: times are fractions of one, so 6:00 is 21,600,000 / 86,400,000 =
    // 0.25.
    constexpr double kDay = 86'400'000;
    const FieldType type = value.type();
    if (type == FieldType::BigInt && std::abs(value.toDouble()) > kLargestExactInteger)
        return {};
    if (isNumeric(type))
        return value.toDouble();
    if (type == FieldType::Time)
        return value.toTime().msecsSinceStartOfDay() / kDay;
    // Spreadsheets disagree about the days before March 1900.
    if (!isTemporal(type) || value.toDate() < QDate(1900, 3, 1))
        return {};
    // Days are counted from 30 December 1899: 1 March 1900 is 61, and 18:00 on that day 61.75.
    const double day = static_cast<double>(QDate(1899, 12, 30).daysTo(value.toDate()));
    return type == FieldType::Date ? day : day + value.toTime().msecsSinceStartOfDay() / kDay;
}

// Owns the workbook from the constructor to the end of write, which closes it and so can run once
// for an object. If write throws before that, the destructor closes it.
class SheetWriter
{
public:
    SheetWriter(const GridTable& table, const XlsxOptions& options, const QString& path)
        : m_table(table), m_options(options), m_folder(QFile::encodeName(privateTempFolder()))
    {
        // A table object needs the whole sheet in memory.
        lxw_workbook_options settings{.constant_memory = options.look != XlsxOptions::Look::Table,
                                      .tmpdir = m_folder.data()};
        m_book = XLSX_FUNCTION(workbook_new_opt)(QFile::encodeName(path).constData(), &settings);
        m_sheet = m_book ? XLSX_FUNCTION(workbook_add_worksheet)(m_book, nullptr) : nullptr;
        if (!m_sheet)
            check(LXW_ERROR_CREATING_TMPFILE);
        for (const GridColumn* column : table.columns()) {
            const QString pattern = column->field() ? column->field()->displayFormat() : QString();
            m_numberFormats << (options.numberFormat
                                    ? options.numberFormat(*column)
                                    : spreadsheetFormat(column->hasOwnText() ? FieldType::String : column->type(),
                                                        pattern));
        }
    }

    ~SheetWriter()
    {
        if (m_book)
            XLSX_FUNCTION(workbook_close)(m_book);
    }

    Q_DISABLE_COPY_MOVE(SheetWriter)

    void write()
    {
        setWidths();
        for (const QStringList& cells : m_options.heading) {
            for (int column = 0; column < cells.size(); ++column)
                writeText(column, cells[column], format({.bold = m_row == 0}, "@", Frame::None));
            ++m_row;
        }
        const int firstRow = m_row;
        if (!isAsShown())
            writeCaptions();
        else if (m_table.hasTitles())
            writeTitles();
        // Rows above m_row stay in view: with two heading lines and two title levels these are
        // rows 0 to 3.
        XLSX_FUNCTION(worksheet_freeze_panes)(m_sheet, m_row, 0);
        writeLines();
        if (m_options.look == XlsxOptions::Look::Table && m_table.columnCount() > 0)
            addTable(firstRow);
        // The library frees the workbook even if closing fails, so m_book is emptied before check
        // can throw; otherwise the destructor would close it a second time.
        check(XLSX_FUNCTION(workbook_close)(std::exchange(m_book, nullptr)));
    }

private:
    enum class Frame { None, Cell, Title, VerticalTitle };

    bool isAsShown() const { return m_options.look == XlsxOptions::Look::AsShown; }

    void setWidths()
    {
        const double digit = m_table.grid().fontMetrics().horizontalAdvance(u'0');
        for (int column = 0; column < m_table.columnCount(); ++column) {
            const GridColumn& shown = *m_table.columns()[column];
            // Sheet widths are counted in digits: 120 pixels at 8 a digit make 15.
            double characters = m_table.width(column) / digit;
            if (!isAsShown())
                characters = std::max(characters, shown.caption().size() + 4.0);
            // A number that does not fit would show as ###.
            for (int row = 0; row < m_table.footerRows() && isNumeric(shown.type()); ++row)
                characters = std::max(characters, m_table.footer(row, column).text.size() + 2.0);
            check(XLSX_FUNCTION(worksheet_set_column)(m_sheet, column, column, characters, nullptr));
        }
    }

    void writeCaptions()
    {
        for (int column = 0; column < m_table.columnCount(); ++column)
            writeText(column, m_table.columns()[column]->caption(), format({.bold = true}, {}, Frame::None));
        ++m_row;
    }

    void writeTitles()
    {
        for (int level = 0; level < m_table.titles().levels; ++level, ++m_row) {
            for (const TitleCell& title : m_table.titles().cells) {
                // A title over several levels is met again in each of its rows, since cells must
                // come row by row: one at level 1 over two levels is written at levels 1 and 2.
                if (title.level <= level && level < title.level + title.levelSpan)
                    writeTitle(title, level == title.level);
            }
        }
    }

    void writeTitle(const TitleCell& title, bool isItsFirstRow)
    {
        const GridColumn& column = *m_table.columns()[title.column];
        const CellStyle style{
            .background = kShade, .bold = true, .alignment = title.isLeaf ? column.titleAlignment() : Qt::AlignHCenter};
        lxw_format* look =
            format(style, {}, title.isLeaf && column.spec().verticalTitle ? Frame::VerticalTitle : Frame::Title);
        // The merge covers the whole block at once, so it is made in the first row; the covered
        // cells are still written below, blank but with the look, to carry border and colour.
        if (isItsFirstRow)
            merge(title.column, title.columnSpan, title.levelSpan);
        for (int index = title.column; index <= title.lastColumn(); ++index)
            writeText(index, isItsFirstRow && index == title.column ? title.text : QString(), look);
        if (isItsFirstRow && title.isLeaf && !column.spec().titleHint.isEmpty())
            check(XLSX_FUNCTION(worksheet_write_comment)(m_sheet, m_row, title.column,
                                                         column.spec().titleHint.toUtf8().constData()));
    }

    /// With neither text nor format it writes no cells, which in a streamed sheet must come row by row.
    void merge(int column, int columns, int rows)
    {
        // The library rejects a merge of a single cell. The last row and column are inclusive: two
        // rows from row 3 end at 3 + 2 - 1 = 4.
        if (columns > 1 || rows > 1)
            check(XLSX_FUNCTION(worksheet_merge_range)(m_sheet, m_row, column, m_row + rows - 1, column + columns - 1,
                                                       "", nullptr));
    }

    void writeLines()
    {
        for (int written = 0; const GridTable::Line& line : m_table.lines()) {
            // Counts the lines passed over below too. The callback gets 1 at the first line, then
            // 10241, 20481 and so on.
            if (m_options.progress && written++ % kProgressStep == 0)
                m_options.progress(written);
            if (!isAsShown() && !line.isRecord())
                continue;
            for (int column = 0; column < m_table.columnCount();)
                column += writeCell(line, column);
            ++m_row;
        }
    }

    /// Returns the number of columns it took.
    int writeCell(const GridTable::Line& line, int column)
    {
        // Asked without text, which most values do not need and which takes time to format; a cell
        // whose value is null has its text all the same.
        GridTable::Cell cell = m_table.cell(line, column, false);
        const GridColumn& shown = *m_table.columns()[column];
        if (!isAsShown()) {
            cell.style = {};
            cell.span = 1;
        } else if (!line.isRecord() && !cell.style.background.isValid()) {
            cell.style.background = kShade;
        }
        // A whole-number total such as a count does not share its column's format: 42 under a date
        // column would show as a day in 1900.
        const bool isCount = !line.isRecord() && cell.value.type() == FieldType::BigInt;
        const Frame frame = isAsShown() ? Frame::Cell : Frame::None;
        lxw_format* look = line.isRecord() ? recordFormat(column, cell.style, frame)
                                           : format(cell.style, isCount ? QString() : m_numberFormats[column], frame);

        merge(column, cell.span, 1);
        // What numberOf refuses falls through to text: a record's integer of 16 digits has a value
        // but no text yet, so the last branch asks the column for it.
        if (const std::optional<double> number = numberOf(cell.value))
            check(XLSX_FUNCTION(worksheet_write_number)(m_sheet, m_row, column, *number, look));
        else if (cell.value.type() == FieldType::String)
            writeText(column, cell.value.toString(), look);
        else if (!isAsShown() && shown.display() == GridColumn::Display::CheckBox)
            check(XLSX_FUNCTION(worksheet_write_boolean)(m_sheet, m_row, column, !cell.text.isEmpty(), look));
        else
            writeText(column, cell.value.isNull() || !line.isRecord() ? cell.text : shown.text(line.row.id), look);
        // The merged cells get the look too, or border and shade would end at the first.
        for (int spanned = 1; spanned < cell.span; ++spanned)
            writeText(column + spanned, {}, look);
        return cell.span;
    }

    void writeText(int column, const QString& text, lxw_format* look)
    {
        check(XLSX_FUNCTION(worksheet_write_string)(m_sheet, m_row, column,
                                                    QStringView(text).left(kLongestText).toUtf8().constData(), look));
    }

    void addTable(int titleRow)
    {
        // The columns of a table must differ in name.
        QByteArrayList names;
        // Sized at the start because list holds pointers into it, which growth would invalidate.
        std::vector<lxw_table_column> columns(m_table.columnCount());
        std::vector<lxw_table_column*> list;
        QByteArray total = QCoreApplication::translate("Grid", "Total").toUtf8();
        for (const QString& caption : m_table.captions()) {
            QByteArray name = caption.toUtf8();
            // Numbers are tried from 2 until the name is free, ignoring case: the captions Sum,
            // sum and an empty one become Sum, sum2 and 2.
            for (int number = 2;
                 name.isEmpty() ||
                 std::ranges::any_of(names, [&](auto& each) { return each.compare(name, Qt::CaseInsensitive) == 0; });
                 ++number)
                name = caption.toUtf8() + QByteArray::number(number);
            lxw_table_column& column = columns[names.size()];
            names << name;
            // The characters lie on the heap, so the pointer holds while names grows and moves its
            // arrays.
            column.header = names.back().data();
            column.header_format = format({.bold = true}, {}, Frame::None);
            list.push_back(&column);
        }
        columns.front().total_string = total.data();
        list.push_back(nullptr);

        QByteArray name = "ResultTable";
        lxw_table_options table{};
        table.name = name.data();
        table.style_type = LXW_TABLE_STYLE_TYPE_LIGHT;
        table.style_type_number = 9;
        table.total_row = LXW_TRUE;
        table.columns = list.data();
        // By now m_row stands below the last record and becomes the total row: captions in row 0
        // and three records end the table at row 4. Without records it still reaches two rows
        // down, for one blank row and the totals.
        check(XLSX_FUNCTION(worksheet_add_table)(m_sheet, titleRow, 0, std::max(m_row, titleRow + 2),
                                                 m_table.columnCount() - 1, &table));
    }

    using CellLook = std::tuple<QRgb, QRgb, int, int, int, int>;

    // The key under which formats are shared: each property of the style that format reads must be
    // in it, or two different looks would get one format. The flags take a bit each and the frame
    // the bits above: bold, underlined and Frame::Title make 1 + 4 + 32 = 37.
    static CellLook lookOf(const CellStyle& style, Frame frame)
    {
        const QColor color = style.greyed ? QColor(Qt::gray) : style.color;
        const auto rgb = [](const QColor& each) { return each.isValid() ? each.rgba() : 0; };
        const int flags =
            style.bold | style.italic << 1 | style.underline << 2 | style.strikeOut << 3 | int(frame) << 4;
        return {rgb(color),      rgb(style.background), flags,
                style.sizeDelta, style.indent,          style.alignment.value_or(Qt::Alignment()).toInt()};
    }

    /// The records of a column mostly look alike: the format of the one before serves again.
    lxw_format* recordFormat(int column, const CellStyle& style, Frame frame)
    {
        m_lastRecordLooks.resize(m_table.columnCount());
        auto& [last, look] = m_lastRecordLooks[column];
        // The comparison spares a lookup in m_formats with its string key; a null look marks a
        // column not met yet.
        if (const CellLook wanted = lookOf(style, frame); !look || wanted != last) {
            last = wanted;
            look = format(style, m_numberFormats[column], frame);
        }
        return look;
    }

    lxw_format* format(const CellStyle& style, const QString& numberFormat, Frame frame)
    {
        const QColor color = style.greyed ? QColor(Qt::gray) : style.color;
        const Qt::Alignment alignment = style.alignment.value_or(Qt::Alignment());
        // A reference into the map: a new key brings a null pointer, which is filled in below and
        // so stored for the next call.
        lxw_format*& look = m_formats[{lookOf(style, frame), numberFormat}];
        if (look)
            return look;

        look = XLSX_FUNCTION(workbook_add_format)(m_book);
        XLSX_FUNCTION(format_set_font_size)(look, std::max(1, kFontSize + style.sizeDelta));
        look->bold = style.bold;
        look->italic = style.italic;
        look->font_strikeout = style.strikeOut;
        if (style.underline)
            XLSX_FUNCTION(format_set_underline)(look, LXW_UNDERLINE_SINGLE);
        if (color.isValid())
            XLSX_FUNCTION(format_set_font_color)(look, colorOf(color));
        if (style.background.isValid())
            XLSX_FUNCTION(format_set_bg_color)(look, colorOf(style.background));
        if (!numberFormat.isEmpty())
            XLSX_FUNCTION(format_set_num_format)(look, numberFormat.toUtf8().constData());
        // Without an alignment the spreadsheet applies its own, numbers to the right and text to
        // the left.
        if (alignment) {
            const uint8_t across = alignment & Qt::AlignRight     ? LXW_ALIGN_RIGHT
                                   : alignment & Qt::AlignHCenter ? LXW_ALIGN_CENTER
                                                                  : LXW_ALIGN_LEFT;
            XLSX_FUNCTION(format_set_align)(look, across);
        }
        // One step for each 12 pixels, at most 15: an indent of 40 gives 3.
        if (alignment & Qt::AlignLeft)
            XLSX_FUNCTION(format_set_indent)(look, std::min(style.indent / 12, 15));
        applyFrame(look, frame);
        return look;
    }

    static void applyFrame(lxw_format* look, Frame frame)
    {
        if (frame == Frame::None)
            return;
        XLSX_FUNCTION(format_set_border)(look, LXW_BORDER_THIN);
        XLSX_FUNCTION(format_set_border_color)(look, 0xc8ccd2);
        if (frame == Frame::Cell)
            return;
        XLSX_FUNCTION(format_set_text_wrap)(look);
        XLSX_FUNCTION(format_set_align)(look, LXW_ALIGN_VERTICAL_CENTER);
        if (frame == Frame::VerticalTitle)
            XLSX_FUNCTION(format_set_rotation)(look, 90);
    }

    const GridTable& m_table;
    const XlsxOptions& m_options;
    QByteArray m_folder;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QStringList m_numberFormats;
    std::map<std::pair<CellLook, QString>, lxw_format*> m_formats;
    std::vector<std::pair<CellLook, lxw_format*>> m_lastRecordLooks;
    int m_row = 0;
};

} // namespace

void writeXlsx(const GridTable& table, QIODevice& target, const XlsxOptions& options)
{
    // The target receives nothing until the workbook is complete and checked. The temporary file
    // is removed on leaving, by an exception too, and the second handle on it, declared later, is
    // closed before that.
    QTemporaryFile file(privateTempFolder() + "/XXXXXX.xlsx");
    if (!file.open())
        check(LXW_ERROR_CREATING_TMPFILE);
    SheetWriter(table, options, file.fileName()).write();
    // The writer's own parts go through stdio, whose failures on a full disk it does not see.
    checkZippedXmlWhole(file.fileName());
    QFile written(file.fileName());
    openForReading(written);
    copyStream(written, target);
}

QString spreadsheetFormat(FieldType type, const QString& pattern)
{
    if (isText(type) || type == FieldType::Unknown)
        return "@";
    if (isTemporal(type)) {
        const QString date = displayFormats().datePattern();
        const QString time = displayFormats().timePattern();
        const QString usual = type == FieldType::Date ? date : type == FieldType::Time ? time : date + u' ' + time;
        // A spreadsheet tells minutes from months by their place beside the hours, so lower case
        // serves for both: dd.MM.yyyy h:mm ap becomes dd.mm.yyyy h:mm AM/PM.
        return (pattern.isEmpty() ? usual : pattern).toLower().replace("ap", "AM/PM").replace(u'\'', u'"');
    }

    // Only the digits and separators mean the same there: a percent sign, for one, would multiply.
    QString format;
    QChar quote;
    for (const QChar character : pattern) {
        if (quote.isNull() ? character == u'\'' || character == u'"' : character == quote)
            quote = quote.isNull() ? character : QChar();
        else if (quote.isNull() && QStringView(u"0#.,;").contains(character))
            format += character;
        else
            format += QString(u'\\') + character;
    }
    return format;
}

} // namespace quenley
