/*
 * Adds to the office canvas what a sheet needs around and above its tiles: row and column headers,
 * the cell cursor, the fill handle, a list button and note tooltips. The office's notices arrive
 * in receive(), which stores the cell and lets followCursor() move the highlight and the button.
 * Whatever may shift rows or columns starts m_headerTimer instead, and loadHeaders() then asks the
 * office for the sections and sets the frozen size. Positions from the office are in twips and
 * pass through m_tiles to become pixels; header sections come in device pixels and are divided by
 * the ratio.
 */
#include "platform/office/view/sheet_canvas.h"

#include "platform/office/cell_area.h"
#include "platform/office/view/office_keys.h"
#include "platform/office/view/office_menu.h"
#include "platform/office/view/office_session.h"
#include "platform/office/workbook.h"
#include "platform/widgets/theme/theme.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>

#define LOK_USE_UNSTABLE_API
#include <LibreOfficeKit/LibreOfficeKitEnums.h>

namespace quenley {

namespace {

using Sections = QList<SheetHeader::Section>;

// An inch is 1440 twips or 2540 hundredths of a millimetre.
constexpr double kMillimetreHundredthsPerTwip = 2540.0 / 1440;

/// The office lists where each row or column ends, in device pixels, after the one before the first.
Sections readSections(const QJsonValue& list, qreal devicePixelRatio)
{
    Sections sections;
    // Empty until the first entry, which yields no section and just gives the next one its start.
    // Ends of 0, 100 and 160 at a ratio of 2 become the sections 0 to 50 and 50 to 80.
    std::optional<int> start;
    for (const QJsonValue& entry : list.toArray()) {
        const int end = qRound(entry["size"].toVariant().toInt() / devicePixelRatio);
        const QString label = entry["text"].toVariant().toString();
        // A row's label is its number. A column's letters convert to 0, so they are parsed as an
        // address in row 1: C as C1.
        const int number =
            label.toInt() ? label.toInt() : CellArea::parse(label + '1').value_or(CellArea()).firstColumn;
        // Hidden rows or columns have no length and get no section.
        if (start && end > *start)
            sections.append({number, label, *start, end});
        start = end;
    }
    return sections;
}

Sections frozenSections(Sections sections, int count)
{
    sections.removeIf([&](const SheetHeader::Section& section) { return section.number > count; });
    return sections;
}

Sections scrolled(Sections sections, int offset)
{
    for (SheetHeader::Section& section : sections) {
        section.start -= offset;
        section.end -= offset;
    }
    return sections;
}

int lengthOf(const Sections& sections)
{
    return sections.isEmpty() ? 0 : sections.last().end;
}

} // namespace

SheetCanvas::SheetCanvas(OfficeSession& session, QWidget* parent)
    : OfficeCanvas(session, parent), m_corner(new QToolButton(this)), m_listButton(new QToolButton(viewport()))
{
    setViewportMargins(fontMetrics().horizontalAdvance("0000000"), fontMetrics().height() + 6, 0, 0);
    connectHeader(m_columns, {"SelectColumn", "Col", "ColumnWidth", "Column", "SetOptimalColumnWidthDirect"});
    connectHeader(m_rows, {"SelectRow", "Row", "RowHeight", "Row", "SetOptimalRowHeightDirect"});

    m_corner->setAutoRaise(true);
    m_corner->setToolTip(tr("Select all"));
    connect(m_corner, &QToolButton::clicked, this, [this] { m_session.execute("SelectAll"); });
    m_listButton->setArrowType(Qt::DownArrow);
    m_listButton->setAutoFillBackground(true);
    m_listButton->hide();
    connect(m_listButton, &QToolButton::clicked, this, [this] { m_session.execute("DataSelect"); });
    for (QToolButton* button : {m_corner, m_listButton})
        button->setFocusPolicy(Qt::NoFocus);

    // With its interval left at 0 the timer fires once control is back in the event loop, so
    // several starts in a row lead to one load.
    m_headerTimer.setSingleShot(true);
    connect(&m_headerTimer, &QTimer::timeout, this, &SheetCanvas::loadHeaders);
    connect(&session, &OfficeSession::stateChanged, this, [this](const QString& command) {
        if (command.startsWith("FreezePanes"))
            m_headerTimer.start();
    });
}

QString SheetCanvas::currentNote()
{
    // The centre lies clear of the edges, where neighbouring cells meet.
    return noteAt(m_cell.center());
}

void SheetCanvas::connectHeader(SheetHeader& header, const Axis& axis)
{
    connect(&header, &SheetHeader::selected, this, [this, axis](int number, Qt::KeyboardModifiers modifiers) {
        setFocus();
        // Headers count from 1, while this argument counts from 0; the resize command further down
        // takes the header's number unchanged.
        m_session.execute(axis.select, {{axis.selected, number - 1},
                                        {"Modifier", QVariant::fromValue(ushort(toOfficeModifiers(modifiers)))}});
    });
    connect(&header, &SheetHeader::resized, this, [this, axis, &header](int number, int pixels) {
        // Just a length is converted, so x serves for row heights too.
        const int length = qRound(m_tiles.toTwips(QPoint(pixels, 0)).x() * kMillimetreHundredthsPerTwip);
        // The office refuses a protected sheet's sizes to the user, but not to its owner.
        if (auto* book = dynamic_cast<Workbook*>(&m_session.document()); book && book->isResizingProtectedAllowed()) {
            if (Worksheet sheet = book->activeSheet(); sheet.isProtected()) {
                &header == &m_columns ? sheet.resizeColumn(number, length) : sheet.resizeRow(number, length);
                return;
            }
        }
        // The argument is an unsigned short. Without the limit of 65535, a length of 65536 would
        // wrap round to 0.
        m_session.execute(axis.resize, {{axis.resized, number},
                                        {axis.resize, QVariant::fromValue(ushort(std::min(length, USHRT_MAX)))}});
    });
    connect(&header, &SheetHeader::fitRequested, this, [this, axis] { m_session.execute(axis.fit); });
    header.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&header, &QWidget::customContextMenuRequested, this,
            [this, &header] { showHeaderMenu(&header == &m_columns); });
}

void SheetCanvas::showHeaderMenu(bool ofColumns)
{
    // Completes the command names, for example InsertColumnsBefore, DeleteColumns and HideColumn.
    const QString unit = ofColumns ? "Column" : "Row";
    popUpCommands(m_session, this,
                  {{"Insert" + unit + "sBefore", tr("&Insert")},
                   {"Delete" + unit + "s", tr("&Delete")},
                   {ofColumns ? "ColumnWidth" : "RowHeight", ofColumns ? tr("&Width...") : tr("H&eight...")},
                   {"Hide" + unit, tr("&Hide")},
                   {"Show" + unit, tr("&Show")}});
}

void SheetCanvas::viewChanged()
{
    OfficeCanvas::viewChanged();
    const QRect area = viewport()->geometry();
    m_columns.setGeometry(area.x(), 0, area.width(), area.y());
    m_rows.setGeometry(0, area.y(), area.x(), area.height());
    m_corner->setGeometry(0, 0, area.x(), area.y());
    // Another scroll position or zoom shows other sections, so they are asked for again.
    m_headerTimer.start();
}

void SheetCanvas::receive(int type, const QByteArray& payload)
{
    OfficeCanvas::receive(type, payload);
    switch (type) {
    case LOK_CALLBACK_CELL_CURSOR:
        if (const QRect cell = parseRectangle(payload); !cell.isNull()) {
            m_cell = cell;
            // The same cell is reported again after every change of the zoom or of a row's height.
            const QByteArray address = payload.split(',').mid(4).join();
            if (std::exchange(m_cellAddress, address) != address)
                reveal(cell);
        }
        break;
    case LOK_CALLBACK_CELL_AUTO_FILL_AREA:
        m_fillHandle = parseRectangle(payload);
        break;
    case LOK_CALLBACK_VALIDITY_LIST_BUTTON:
        m_listButton->setVisible(payload.endsWith('1') && !m_session.isReadOnly());
        break;
    case LOK_CALLBACK_SET_PART:
        // The same address on another sheet is another cell; with the old one forgotten, the next
        // report scrolls to it.
        m_cellAddress.clear();
        reloadTiles();
        break;
    case LOK_CALLBACK_INVALIDATE_HEADER:
    case LOK_CALLBACK_INVALIDATE_SHEET_GEOMETRY:
        m_headerTimer.start();
        break;
    // Nothing to store here, but the notice must not end in the default branch: followCursor() has
    // to mark the new selection in the headers.
    case LOK_CALLBACK_TEXT_SELECTION:
        break;
    default:
        return;
    }
    followCursor();
}

void SheetCanvas::paintOverlay(QPainter& painter)
{
    OfficeCanvas::paintOverlay(painter);
    painter.setPen(QPen(themeColor(Tone::Accent), 2));
    painter.drawRect(m_tiles.toPixels(m_cell));
    if (!m_session.isReadOnly())
        painter.fillRect(m_tiles.toPixels(m_fillHandle), themeColor(Tone::Accent));
}

bool SheetCanvas::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return OfficeCanvas::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString note = noteAt(m_tiles.toTwips(toDocument(help->pos())));
    // An empty text hides the tooltip. Other notes are converted, so that a character such as < is
    // shown and not read as markup.
    QToolTip::showText(help->globalPos(), note.isEmpty() ? note : Qt::convertFromPlainText(note), this);
    return true;
}

void SheetCanvas::loadHeaders()
{
    const qreal ratio = m_tiles.devicePixelRatio();
    Sections columns;
    Sections rows;
    if (m_session.state("FreezePanes") == "true") {
        // Frozen rows and columns lie at the start of the sheet, so they are read from the
        // unscrolled area and cut at the frozen count.
        const QJsonObject first = headersOf(viewport()->rect());
        columns = frozenSections(readSections(first["columns"], ratio), m_session.state("FreezePanesColumn").toInt());
        rows = frozenSections(readSections(first["rows"], ratio), m_session.state("FreezePanesRow").toInt());
    }
    setFrozenSize({lengthOf(columns), lengthOf(rows)});
    const QPoint offset = scrollOffset();
    const QJsonObject visible = headersOf(viewport()->rect().translated(offset));
    // Frozen sections keep their places; the others move by the scroll offset, so that a column
    // ending at 500 with an offset of 300 ends at 200 in the header.
    m_columns.setSections((frozenSize().width() ? columns : Sections()) +
                          scrolled(readSections(visible["columns"], ratio), offset.x()));
    m_rows.setSections((frozenSize().height() ? rows : Sections()) +
                       scrolled(readSections(visible["rows"], ratio), offset.y()));
    followCursor();
}

// Starts up to one width further left and one height further up, but not before 0: an area at x
// 300 and 800 wide starts at 0, one at x 2000 starts at 1200. The right and bottom edges stay.
QJsonObject SheetCanvas::headersOf(const QRect& pixels)
{
    // The office leaves out a first row or column that is only partly inside the area.
    const QRect wider =
        pixels.adjusted(-std::min(pixels.x(), pixels.width()), -std::min(pixels.y(), pixels.height()), 0, 0);
    const QRect area = m_tiles.toTwips(wider);
    return m_session.query(QString("ViewRowColumnHeaders?x=%1&y=%2&width=%3&height=%4")
                               .arg(area.x())
                               .arg(area.y())
                               .arg(area.width())
                               .arg(area.height()));
}

void SheetCanvas::followCursor()
{
    const QRect cell = toViewport(m_cell);
    QRect marked = cell;
    for (const QRect& part : m_selection)
        marked |= toViewport(part);
    // One span from the first to the last marked pixel, including whatever lies between separate
    // parts of the selection.
    m_columns.setHighlight(marked.left(), marked.right());
    m_rows.setHighlight(marked.top(), marked.bottom());
    const int side = fontMetrics().height();
    // One pixel is left free beside the cell. QRect::bottom() is the last row inside, hence the +
    // 1 that makes both lower edges meet.
    m_listButton->setGeometry(cell.right() + 2, cell.bottom() - side + 1, side, side);
    viewport()->update();
}

QString SheetCanvas::noteAt(const QPoint& twips)
{
    // The notes of all sheets come in one list, so the current sheet's number, the first item
    // here, has to match as well as the position.
    const int sheet = m_session.call("sheets").toList().value(0).toInt();
    for (const QJsonValue& note : m_session.query("ViewAnnotations").value("comments").toArray()) {
        if (note["tab"].toVariant().toInt() == sheet &&
            parseRectangle(note["cellPos"].toString().toUtf8()).contains(twips))
            return note["text"].toString();
    }
    return {};
}

} // namespace quenley
