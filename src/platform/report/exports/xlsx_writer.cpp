/*
 * Writes a document as one worksheet by means of libxlsxwriter, whose functions are looked up in a
 * library loaded on demand. writeXlsx creates the workbook in a temporary folder, Sheet fills it
 * from one grid over the whole document, and closing it produces the file, which is then checked
 * and read back. Cells of the same kind share a format, and an error code handed to check becomes
 * an exception.
 */
#include "platform/archive/zipped_xml.h"
#include "platform/report/document/painting.h"
#include "platform/report/exports/cell_grid.h"
#include "platform/report/exports/writers.h"
#include "platform/script/variant.h"
#include "platform/system/c_pointer.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/on_demand_library.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cerrno>
#include <map>

namespace quenley::report {
namespace {

OnDemandLibrary& xlsxwriter()
{
    static OnDemandLibrary library(QUENLEY_XLSXWRITER_SONAME);
    return library;
}
#define XLSX_FUNCTION(name) QUENLEY_ON_DEMAND(xlsxwriter(), name)

// A plain function for CPointer, whose template argument must be known at compile time, while the
// library's own function is found only at run time.
void freeWorkbook(lxw_workbook* workbook)
{
    XLSX_FUNCTION(lxw_workbook_free)(workbook);
}

// The limits of Excel: a text in characters and a row height in points.
constexpr qsizetype longestCellText = 32767;
constexpr double tallestRow = 409;

void check(lxw_error result)
{
    if (result != LXW_NO_ERROR)
        throwFailedWrite(QCoreApplication::translate("report::Exports", "The workbook could not be written: %1")
                             .arg(XLSX_FUNCTION(lxw_strerror)(result)));
}

lxw_color_t rgbOf(const QColor& color)
{
    // The library takes 0 for no color, so black needs the constant reserved for it. The mask
    // drops the alpha.
    const lxw_color_t rgb = color.rgb() & 0xFFFFFF;
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
}

uint8_t alignmentOf(Qt::Alignment alignment)
{
    static const QHash<int, uint8_t> codes{{Qt::AlignLeft, LXW_ALIGN_LEFT},
                                           {Qt::AlignHCenter, LXW_ALIGN_CENTER},
                                           {Qt::AlignRight, LXW_ALIGN_RIGHT},
                                           {Qt::AlignJustify, LXW_ALIGN_JUSTIFY},
                                           {Qt::AlignTop, LXW_ALIGN_VERTICAL_TOP},
                                           {Qt::AlignVCenter, LXW_ALIGN_VERTICAL_CENTER},
                                           {Qt::AlignBottom, LXW_ALIGN_VERTICAL_BOTTOM}};
    // A value that is not in the table, such as two flags together, gives 0, which sets no
    // alignment. applyLook therefore passes the horizontal and the vertical one separately.
    return codes.value(alignment.toInt());
}

void applyLook(lxw_format* format, const Look& look)
{
    XLSX_FUNCTION(format_set_font_name)(format, look.lettering.font.toUtf8());
    XLSX_FUNCTION(format_set_font_size)(format, look.lettering.size);
    XLSX_FUNCTION(format_set_font_color)(format, rgbOf(look.lettering.color));
    if (look.lettering.bold)
        XLSX_FUNCTION(format_set_bold)(format);
    if (look.lettering.italic)
        XLSX_FUNCTION(format_set_italic)(format);
    if (look.lettering.underline)
        XLSX_FUNCTION(format_set_underline)(format, LXW_UNDERLINE_SINGLE);
    if (look.readsUpwards)
        XLSX_FUNCTION(format_set_rotation)(format, 90);
    if (look.fill.isValid())
        XLSX_FUNCTION(format_set_bg_color)(format, rgbOf(look.fill));
    XLSX_FUNCTION(format_set_text_wrap)(format);
    XLSX_FUNCTION(format_set_align)(format, alignmentOf(look.horizontal));
    XLSX_FUNCTION(format_set_align)(format, alignmentOf(look.vertical));
    XLSX_FUNCTION(format_set_border_color)(format, rgbOf(look.borderColor));
    for (const auto& [edge, setLine] : {std::pair{Qt::LeftEdge, XLSX_FUNCTION(format_set_left)},
                                        {Qt::TopEdge, XLSX_FUNCTION(format_set_top)},
                                        {Qt::RightEdge, XLSX_FUNCTION(format_set_right)},
                                        {Qt::BottomEdge, XLSX_FUNCTION(format_set_bottom)}}) {
        // A cell border has a style instead of a width: above 0.45 mm it is medium, otherwise
        // thin.
        if (look.borders & edge)
            setLine(format, look.borderWidth > 0.45 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    }
}

class Sheet
{
public:
    explicit Sheet(lxw_workbook* workbook)
        : m_workbook(workbook), m_sheet(XLSX_FUNCTION(workbook_add_worksheet)(workbook, nullptr))
    {
    }

    void write(const CellGrid& grid, const PageSetup& paper)
    {
        constexpr uint8_t a4 = 9;
        XLSX_FUNCTION(worksheet_set_paper)(m_sheet, a4);
        XLSX_FUNCTION(worksheet_fit_to_pages)(m_sheet, 1, 0);
        XLSX_FUNCTION(worksheet_gridlines)(m_sheet, LXW_HIDE_ALL_GRIDLINES);
        if (paper.size.width() > paper.size.height())
            XLSX_FUNCTION(worksheet_set_landscape)(m_sheet);
        for (int column = 0; column < grid.columnCount(); ++column) {
            const int pixels = qCeil(grid.widthOf({column}) * Graphic::kPixelsPerMillimetre);
            check(XLSX_FUNCTION(worksheet_set_column_pixels)(m_sheet, column, column, pixels, nullptr));
        }
        for (lxw_row_t row = 0; row < grid.rows.size(); ++row) {
            // Heights are in points and a twip is a twentieth of one, so 1134 twips give 56.7. A
            // row above the limit is held at 409, as Excel has none taller.
            check(XLSX_FUNCTION(worksheet_set_row)(m_sheet, row,
                                                   std::min(twips(grid.rows[row].height) / 20.0, tallestRow), nullptr));
            for (const CellGrid::Cell& cell : grid.rows[row].cells) {
                if (cell.hasContent())
                    writeCell(row, cell);
            }
        }
    }

private:
    void writeCell(lxw_row_t row, const CellGrid::Cell& cell)
    {
        const Item& item = *cell.item;
        lxw_format* format = formatOf(item);
        // Merging comes first, as it writes an empty text into the first cell, which the value
        // then replaces. The library refuses a range of one cell, hence the condition. The last
        // row is inclusive: 2 rows from row 4 end at row 5.
        if (cell.rowSpan > 1 || cell.columnSpan > 1)
            check(XLSX_FUNCTION(worksheet_merge_range)(m_sheet, row, cell.column, row + cell.rowSpan - 1,
                                                       cell.column + cell.columnSpan - 1, "", format));

        // A value goes in as a number and gets its look from the number format set in formatOf, so
        // the sheet can still calculate with it.
        if (!item.value.isNull()) {
            check(XLSX_FUNCTION(worksheet_write_number)(m_sheet, row, cell.column,
                                                        script::toFloat(item.value.toVariant()), format));
        } else if (!item.graphic || item.graphic->paragraphs()) {
            // The library rejects a longer text and check would then throw, so the text is cut
            // instead of losing the whole workbook.
            check(XLSX_FUNCTION(worksheet_write_string)(m_sheet, row, cell.column,
                                                        item.plainText().left(longestCellText).toUtf8(), format));
        } else {
            const QByteArray png = renderGraphic(item);
            lxw_image_options options{.x_scale = 1.0 / kGraphicScale, .y_scale = 1.0 / kGraphicScale};
            check(XLSX_FUNCTION(worksheet_insert_image_buffer_opt)(
                m_sheet, row, cell.column, reinterpret_cast<const uchar*>(png.data()), png.size(), &options));
        }
    }

    lxw_format* formatOf(const Item& item)
    {
        // One step of indent stands for 3 mm, so 7 mm give 2.
        const int indent = qRound(item.indent / 3);
        // The look counts by its address, so items that share one Look can share a format.
        // `format` refers into the map, and assigning to it stores the new one. The workbook owns
        // the formats.
        lxw_format*& format = m_formats[{item.look.get(), item.value.type(), indent}];
        if (!format) {
            format = XLSX_FUNCTION(workbook_add_format)(m_workbook);
            applyLook(format, *item.look);
            XLSX_FUNCTION(format_set_indent)(format, indent);
            if (!item.value.isNull())
                XLSX_FUNCTION(format_set_num_format)(format, spreadsheetFormatOf(item).toUtf8());
        }
        return format;
    }

    lxw_workbook* m_workbook;
    lxw_worksheet* m_sheet;
    std::map<std::tuple<const Look*, FieldType, int>, lxw_format*> m_formats;
};

} // namespace

QByteArray writeXlsx(const Document& document)
{
    const QTemporaryDir folder(privateTempFolder() + "/report");
    check(folder.isValid() ? LXW_NO_ERROR : LXW_ERROR_CREATING_TMPFILE);
    const QString path = folder.filePath("report.xlsx");
    // A named variable, since the options hold only a pointer to its characters.
    QByteArray scratch = QFile::encodeName(folder.path());
    lxw_workbook_options options{.tmpdir = scratch.data()};
    CPointer<lxw_workbook, freeWorkbook> workbook(XLSX_FUNCTION(workbook_new_opt)(QFile::encodeName(path), &options));

    // The orientation comes from the first page, so the document needs at least one.
    Sheet(workbook.get()).write(CellGrid(continuousBlocks(document)), document.pages.front().setup);
    // Closing writes the file and frees the workbook even if it fails, so the pointer is released
    // here to keep it from being freed twice.
    check(XLSX_FUNCTION(workbook_close)(workbook.release()));
    // The writer's own parts go through stdio, whose failures on a full disk it does not see.
    checkZippedXmlWhole(path);
    return readFile(path);
}

} // namespace quenley::report
