/*
 * Draws a table page by page with a QPainter. The constructor adds up the column widths, chooses
 * one scale for the whole print and cuts the columns into bands; print then goes through the lines
 * once for each band and gives each picture a page at the end. Positions are in unscaled pixels,
 * with m_y as the top of the free space on the current page. Texts and table lines ask makeRoom
 * for their height first; it may turn the page, which changes font and pen, so these are set after
 * that call.
 */
#include "platform/grid/export/grid_printer.h"

#include "platform/grid/data_grid.h"
#include "platform/system/error.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace quenley {
namespace {

constexpr int kPadding = 4;
constexpr double kScreenResolution = 96;
/// Print is read closer than a screen.
constexpr double kLargestScale = 0.85;
/// Below this share of the largest scale the text is too small to read: a wider table goes on across pages.
constexpr double kSmallestShare = 0.6;
const QColor kShade(0xec, 0xee, 0xf1);
const QColor kRule(0xb4, 0xb9, 0xc1);

/// Lays the table out in the pixels of the screen, and lets the painter scale them to the page. A table too wide for
/// the page at a legible size is printed in bands of whole columns, one after the other, each with its titles.
class PagePrinter
{
    Q_DECLARE_TR_FUNCTIONS(PagePrinter)

public:
    PagePrinter(const GridTable& table, QPagedPaintDevice& device)
        : m_table(table), m_device(device), m_painter(&device), m_font(table.grid().font()), m_edges(1, 0)
    {
        for (int column = 0; column < table.columnCount(); ++column)
            m_edges.push_back(m_edges.back() + table.width(column));
        const double largest = device.logicalDpiX() / kScreenResolution * kLargestScale;
        // The scale that just fits the table, held between the two limits; the added pixel leaves
        // room for the right border and keeps a table without columns from dividing by zero. At
        // 1200 dpi the limits are 10.625 and 6.375. On a page 9600 dots wide a table of 799 pixels
        // would fit at 12 and gets 10.625; one of 1999 would need 4.8, gets 6.375, and goes on in
        // bands on a page of 1506 pixels.
        const double scale = std::clamp(device.width() / (m_edges.back() + 1.0), largest * kSmallestShare, largest);
        m_painter.scale(scale, scale);
        m_page = QSize(device.width(), device.height()) / scale;
        m_lineHeight = QFontMetrics(m_font).height() + 2 * kPadding;
        for (int column = 0; column < table.columnCount(); ++column) {
            // With edges 0, 300, 700, 1200 and a page of 900, column 2 would end at 1200 and so
            // begins a band: m_bands becomes 0, 2 and, with the count, 3. A column wider than the
            // page has a band to itself.
            if (m_bands.empty() || m_edges[column + 1] - m_edges[m_bands.back()] > m_page.width())
                m_bands.push_back(column);
        }
        m_bands.push_back(table.columnCount());
    }

    void print(const PrintTexts& texts)
    {
        if (!m_painter.isActive())
            throw Error(tr("The printer cannot be used."));
        for (size_t band = 0; band + 1 < m_bands.size(); ++band) {
            if (band > 0)
                newPage();
            m_first = m_bands[band];
            m_last = m_bands[band + 1];
            printTexts(texts.heading);
            printTitles();
            for (const GridTable::Line& line : m_table.lines())
                printLine(line);
            printTexts(texts.footer);
        }
        for (const PrintPicture& picture : texts.pictures) {
            newPage();
            printTexts({picture.title});
            const QRectF area(0, m_y + kPadding, m_page.width(), m_page.height() - m_y - kPadding - m_lineHeight);
            // A picture may change pen, font or transform; the page number and the pictures after
            // it need the painter as it was.
            m_painter.save();
            picture.paint(m_painter, area);
            m_painter.restore();
        }
        printPageNumber();
    }

private:
    /// In pixels, so that the painter's scale applies to it on any device.
    QFont fontFor(const CellStyle& style) const
    {
        QFont font = style.applyTo(m_font);
        font.setPixelSize(qRound(font.pointSizeF() * kScreenResolution / 72));
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    }

    /// The columns' place in the band being printed; empty for columns outside it.
    QRect span(int column, int columns, int top, int height) const
    {
        // A title over columns 1 to 3 in a band of columns 2 to 4 gets columns 2 and 3 here, and
        // the band before prints it over column 1.
        const int from = std::max(column, m_first);
        const int to = std::min(column + columns, m_last);
        if (to <= from)
            return {};
        return {m_edges[from] - m_edges[m_first], top, m_edges[to] - m_edges[from], height};
    }

    /// The columns' whole width, which sets the height of their row in every band alike.
    QRect fullSpan(int column, int columns) const { return {0, 0, m_edges[column + columns] - m_edges[column], 0}; }

    static QRect inside(const QRect& box, const CellStyle& style)
    {
        return box.adjusted(kPadding + style.indent, kPadding, -kPadding, -kPadding);
    }

    int heightOf(const QString& text, const CellStyle& style, const QRect& box)
    {
        m_painter.setFont(fontFor(style));
        const int height = m_painter.boundingRect(inside(box, style), Qt::TextWordWrap, text).height();
        // At most three quarters of a page, so that one long text cannot outgrow the page; the
        // inner maximum keeps the upper bound from falling below the lower, which std::clamp
        // forbids.
        return std::clamp(height + 2 * kPadding, m_lineHeight, std::max(m_lineHeight, m_page.height() * 3 / 4));
    }

    void printBox(const QRect& box, const QString& text, const CellStyle& style, Qt::Alignment vertical)
    {
        if (box.isEmpty())
            return;
        m_painter.setPen(QPen(kRule, 0.6));
        m_painter.setBrush(style.background.isValid() ? QBrush(style.background) : QBrush());
        m_painter.drawRect(box);

        // What cannot wrap, such as an amount, shrinks rather than lose digits.
        QFont font = fontFor(style);
        const QRect room = inside(box, style);
        m_painter.setFont(font);
        if (const int width = m_painter.boundingRect(room, Qt::TextWordWrap, text).width(); width > room.width()) {
            // A font of 12 pixels whose longest word takes 80 where 50 are free becomes 12 * 50 /
            // 80 = 7 pixels.
            font.setPixelSize(std::max(5, font.pixelSize() * room.width() / width));
            m_painter.setFont(font);
        }
        m_painter.setPen(style.greyed ? Qt::gray : style.color.isValid() ? style.color : Qt::black);
        m_painter.drawText(room, (*style.alignment | vertical).toInt() | Qt::TextWordWrap, text);
    }

    /// Whether a new page had to begin.
    bool makeRoom(int height)
    {
        if (m_y + height <= m_page.height() - m_lineHeight)
            return false;
        newPage();
        return true;
    }

    void newPage()
    {
        printPageNumber();
        m_device.newPage();
        ++m_pageNumber;
        m_y = 0;
    }

    void printPageNumber()
    {
        m_painter.setFont(fontFor({.sizeDelta = -1}));
        m_painter.setPen(Qt::darkGray);
        m_painter.drawText(QRect({}, m_page), Qt::AlignRight | Qt::AlignBottom, tr("Page %1").arg(m_pageNumber));
    }

    void printTexts(const QStringList& lines)
    {
        for (const QString& line : lines) {
            const int height = heightOf(line, {}, QRect(0, 0, m_page.width(), 0)) - kPadding;
            makeRoom(height);
            m_painter.setFont(fontFor({}));
            m_painter.setPen(Qt::black);
            m_painter.drawText(QRect(0, m_y, m_page.width(), height), Qt::TextWordWrap, line);
            m_y += height;
        }
    }

    void printTitles()
    {
        if (!m_table.hasTitles())
            return;
        CellStyle style{.background = kShade, .bold = true};
        int height = m_lineHeight;
        // Levels share one height, so a title over several of them needs only its part: 60 pixels
        // over 3 levels ask for 20 each.
        for (const TitleCell& title : m_table.titles().cells)
            height = std::max(height,
                              heightOf(title.text, style, fullSpan(title.column, title.columnSpan)) / title.levelSpan);
        for (const TitleCell& title : m_table.titles().cells) {
            style.alignment = title.isLeaf ? m_table.columns()[title.column]->titleAlignment() : Qt::AlignHCenter;
            printBox(span(title.column, title.columnSpan, m_y + title.level * height, title.levelSpan * height),
                     title.text, style, Qt::AlignVCenter);
        }
        m_y += m_table.titles().levels * height;
    }

    // Fetches the whole line before drawing, even the cells outside the band: the tallest of them
    // sets the height, so a row is equally high in each band and the bands' pages can be laid side
    // by side. Knowing the height first also lets the line move to a new page in one piece.
    void printLine(const GridTable::Line& line)
    {
        std::vector<std::pair<int, GridTable::Cell>> cells;
        int height = 0;
        // The last cell in the list is the one just added, so the step passes over the columns it
        // spans.
        for (int column = 0; column < m_table.columnCount(); column += cells.back().second.span) {
            const GridTable::Cell& cell = cells.emplace_back(column, m_table.cell(line, column)).second;
            height = std::max(height, heightOf(cell.text, cell.style, fullSpan(column, cell.span)));
        }
        if (makeRoom(height))
            printTitles();
        for (auto& [column, cell] : cells) {
            if (!line.isRecord() && !cell.style.background.isValid())
                cell.style.background = kShade;
            printBox(span(column, cell.span, m_y, height), cell.text, cell.style, Qt::AlignTop);
        }
        m_y += height;
    }

    const GridTable& m_table;
    QPagedPaintDevice& m_device;
    QPainter m_painter;
    QFont m_font;
    // The left edge of each column in pixels, and after them the right edge of the last.
    std::vector<int> m_edges;
    /// The first column of each band, and after them the column count.
    std::vector<int> m_bands;
    int m_first = 0;
    int m_last = 0;
    QSize m_page;
    int m_lineHeight = 0;
    int m_y = 0;
    int m_pageNumber = 1;
};

} // namespace

void printGrid(const GridTable& table, QPagedPaintDevice& device, const PrintTexts& texts)
{
    // The painter ends with this temporary, when printing is done. The device's page layout is
    // taken as it is; texts.landscape is not read here.
    PagePrinter(table, device).print(texts);
}

} // namespace quenley
