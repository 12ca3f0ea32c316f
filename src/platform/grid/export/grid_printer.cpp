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
const QColor kShade(0xec, 0xee, 0xf1);
const QColor kRule(0xb4, 0xb9, 0xc1);

/// Lays the table out in the pixels of the screen, and lets the painter scale them to the page.
class PagePrinter
{
    Q_DECLARE_TR_FUNCTIONS(PagePrinter)

public:
    PagePrinter(const GridTable& table, QPagedPaintDevice& device)
        : m_table(table), m_device(device), m_painter(&device), m_font(table.grid().font()), m_edges(1, 0)
    {
        for (int column = 0; column < table.columnCount(); ++column)
            m_edges.push_back(m_edges.back() + table.width(column));
        const double scale =
            std::min(device.logicalDpiX() / kScreenResolution * kLargestScale, device.width() / (m_edges.back() + 1.0));
        m_painter.scale(scale, scale);
        m_page = QSize(device.width(), device.height()) / scale;
        m_lineHeight = QFontMetrics(m_font).height() + 2 * kPadding;
    }

    void print(const PrintTexts& texts)
    {
        if (!m_painter.isActive())
            throw Error(tr("The printer cannot be used."));
        printTexts(texts.heading);
        printTitles();
        for (const GridTable::Line& line : m_table.lines())
            printLine(line);
        printTexts(texts.footer);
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

    QRect span(int column, int columns, int top, int height) const
    {
        return {m_edges[column], top, m_edges[column + columns] - m_edges[column], height};
    }

    static QRect inside(const QRect& box, const CellStyle& style)
    {
        return box.adjusted(kPadding + style.indent, kPadding, -kPadding, -kPadding);
    }

    int heightOf(const QString& text, const CellStyle& style, const QRect& box)
    {
        m_painter.setFont(fontFor(style));
        const int height = m_painter.boundingRect(inside(box, style), Qt::TextWordWrap, text).height();
        return std::clamp(height + 2 * kPadding, m_lineHeight, std::max(m_lineHeight, m_page.height() * 3 / 4));
    }

    void printBox(const QRect& box, const QString& text, const CellStyle& style, Qt::Alignment vertical)
    {
        m_painter.setPen(QPen(kRule, 0.6));
        m_painter.setBrush(style.background.isValid() ? QBrush(style.background) : QBrush());
        m_painter.drawRect(box);

        // What cannot wrap, such as an amount, shrinks rather than lose digits.
        QFont font = fontFor(style);
        const QRect room = inside(box, style);
        m_painter.setFont(font);
        if (const int width = m_painter.boundingRect(room, Qt::TextWordWrap, text).width(); width > room.width()) {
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
        printPageNumber();
        m_device.newPage();
        ++m_pageNumber;
        m_y = 0;
        return true;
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
        for (const TitleCell& title : m_table.titles().cells)
            height = std::max(height, heightOf(title.text, style, span(title.column, title.columnSpan, 0, 0)) /
                                          title.levelSpan);
        for (const TitleCell& title : m_table.titles().cells) {
            style.alignment = title.isLeaf ? m_table.columns()[title.column]->titleAlignment() : Qt::AlignHCenter;
            printBox(span(title.column, title.columnSpan, m_y + title.level * height, title.levelSpan * height),
                     title.text, style, Qt::AlignVCenter);
        }
        m_y += m_table.titles().levels * height;
    }

    void printLine(const GridTable::Line& line)
    {
        std::vector<std::pair<int, GridTable::Cell>> cells;
        int height = 0;
        for (int column = 0; column < m_table.columnCount(); column += cells.back().second.span) {
            const GridTable::Cell& cell = cells.emplace_back(column, m_table.cell(line, column)).second;
            height = std::max(height, heightOf(cell.text, cell.style, span(column, cell.span, 0, 0)));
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
    std::vector<int> m_edges;
    QSize m_page;
    int m_lineHeight = 0;
    int m_y = 0;
    int m_pageNumber = 1;
};

} // namespace

void printGrid(const GridTable& table, QPagedPaintDevice& device, const PrintTexts& texts)
{
    PagePrinter(table, device).print(texts);
}

} // namespace quenley
