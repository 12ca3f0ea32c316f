/*
 * Paints a data grid and routes its input, with one geometry shared by drawing, hit testing and
 * scrolling. Changes of content, scroll position, size or font only mark that geometry stale;
 * places() builds it anew when next asked. It uses left-to-right coordinates, which mirrored()
 * converts to and from the viewport's. After a change of content the open record panels are placed
 * once the event loop turns, while scrolling and resizing place them at once. Painting, hints and
 * such placing run through quietly(), which reports an error later.
 */
#include "platform/grid/view/grid_view.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/input/column_menus.h"
#include "platform/grid/input/filter_editor.h"
#include "platform/grid/input/grid_keyboard.h"
#include "platform/grid/input/grid_mouse.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/system/error.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/theme.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace quenley {

using Area = GridHit::Area;

namespace {

/// The widgets of a panel that Tab reaches, in the order it reaches them.
std::vector<QWidget*> tabStopsIn(QWidget& panel)
{
    // The focus chain is a ring, so the walk ends at the first widget outside the panel.
    // isVisibleTo(&panel) finds the stops even while the panel itself is hidden. A widget with a
    // focus proxy is skipped, as focus would land on the proxy.
    std::vector<QWidget*> stops;
    for (QWidget* widget = panel.nextInFocusChain(); widget != &panel && panel.isAncestorOf(widget);
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled() &&
            widget->isVisibleTo(&panel))
            stops.push_back(widget);
    }
    return stops;
}

/// Keeps what its panel leaves of the keys, clicks and wheel turns from the grid around it, which would take them for
/// its own rows. Tab goes through the panel's widgets and on past the grid, Shift+Tab from the first of them and
/// Escape come back onto its record.
class DetailHolder : public QWidget
{
public:
    DetailHolder(GridView& view, RowId id) : m_view(view), m_id(id) {}

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (const auto* key = static_cast<QKeyEvent*>(event);
                key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
                m_view.leavePanel(m_id, false);
            event->accept();
            return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }

    bool focusNextPrevChild(bool next) override
    {
        const std::vector<QWidget*> stops = tabStopsIn(*this);
        QWidget* focused = QApplication::focusWidget();
        const auto at = std::ranges::find_if(stops, [&](QWidget* stop) { return stop == focused; });
        // With stops A, B, C, Tab from C and Shift+Tab from A leave the panel, and so does either
        // key when the focused widget is not a stop.
        if (at == stops.end() || (next ? at + 1 == stops.end() : at == stops.begin())) {
            m_view.leavePanel(m_id, next);
            return true;
        }
        (next ? *(at + 1) : *(at - 1))->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    GridView& m_view;
    RowId m_id;
};

} // namespace

GridView::GridView(DataGrid& grid)
    : QAbstractScrollArea(&grid),
      m_grid(grid),
      m_cellEditor(std::make_unique<CellEditor>(*this)),
      m_filterEditor(std::make_unique<FilterEditor>(*this)),
      m_keyboard(std::make_unique<GridKeyboard>(*this)),
      m_mouse(std::make_unique<GridMouse>(*this))
{
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport before a paint, so the painting has to cover all of it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(24);
    connect(&grid.model(), &GridModel::changed, this, &GridView::contentChanged);
    // A panel made for a record of the rows read before would stand under another record now.
    connect(&grid.model(), &GridModel::reloaded, this, [this] {
        for (auto& [id, panel] : m_panels)
            dropPanel(panel);
        m_panels.clear();
    });
    connect(&Theme::instance(), &Theme::changed, this, &GridView::contentChanged);
    connect(&grid.selection(), &GridSelection::changed, viewport(), qOverload<>(&QWidget::update));
}

// Defined here, where the classes that the header only declares are complete, as unique_ptr needs
// to delete them. The panels go with the members, before QWidget deletes its remaining children,
// so none is deleted twice.
GridView::~GridView() = default;

GridHighlights& GridView::changeHighlights()
{
    // update() only schedules the paint, so what the caller then writes through the reference is
    // in place by the time it runs.
    viewport()->update();
    return m_highlights;
}

void GridView::setHover(const GridHit& hit)
{
    if (hit != m_highlights.hover)
        changeHighlights().hover = hit;
}

void GridView::invalidate()
{
    m_placesStale = true;
    viewport()->update();
}

void GridView::contentChanged()
{
    // Widths measured from the old content must not reach the next geometry. Three changes in one
    // turn start one timer for the panels: the first sets m_panelsPending, and the others find it
    // set.
    m_contentWidths.widths.clear();
    invalidate();
    // Once the changes of this turn are done, as the rows are not built again for each of them.
    if ((!m_panels.empty() || !m_grid.model().shownDetails().empty()) && !std::exchange(m_panelsPending, true))
        QTimer::singleShot(0, this, [this] { quietly([this] { placePanels(); }); });
}

void GridView::placePanels()
{
    // Cleared before the work, so that a change made while a panel is being built can schedule
    // another pass.
    m_panelsPending = false;
    const GridModel& model = m_grid.model();
    for (auto panel = m_panels.begin(); panel != m_panels.end();) {
        if (model.isDetailShown(panel->first)) {
            ++panel;
            continue;
        }
        dropPanel(panel->second);
        panel = m_panels.erase(panel);
    }
    if (m_panels.empty() && model.shownDetails().empty())
        return;
    const GridGeometry& geometry = places();
    // The last pixel row of the body. A panel from 400 to 599 over a body that ends at 499 gets a
    // mask of 499 - 400 + 1 = 100 rows.
    const int bodyBottom = geometry.bodyArea().bottom();
    // A panel scrolled out of sight is hidden but kept, so what its widgets hold is there again
    // when the record returns.
    std::set<QWidget*> inSight;
    for (const GridGeometry::Line& line : geometry.lines()) {
        const RowId id = model.rows()[line.row].id;
        if (line.detail == 0 || !model.isDetailShown(id))
            continue;
        std::unique_ptr<QWidget>& panel = m_panels[id];
        if (!panel)
            panel = makePanel(id);
        const QRect place = geometry.detailContent(line.row);
        panel->setGeometry(mirrored(place));
        // The last row may be in sight only in part; the footer stays in front of its panel.
        if (place.bottom() > bodyBottom)
            panel->setMask(QRegion(0, 0, place.width(), std::max(1, bodyBottom - place.top() + 1)));
        else
            panel->clearMask();
        panel->show();
        inSight.insert(panel.get());
    }
    for (const auto& [id, panel] : m_panels) {
        if (!inSight.contains(panel.get()))
            panel->hide();
    }
}

/// Later, as the panel's own widgets may be handling the event that closed it.
void GridView::dropPanel(std::unique_ptr<QWidget>& panel)
{
    // Ownership is given up first, so that the pointer does not delete the widget at once.
    if (QWidget* gone = panel.release()) {
        gone->hide();
        gone->deleteLater();
    }
}

QWidget* GridView::detailPanel(RowId id)
{
    // Placing first makes a panel that was opened a moment ago and hides one scrolled away.
    // isVisibleTo(this) asks about the panel within the grid, whether or not the grid's window is
    // shown.
    placePanels();
    const auto found = m_panels.find(id);
    return found != m_panels.end() && found->second->isVisibleTo(this) ? found->second.get() : nullptr;
}

std::unique_ptr<QWidget> GridView::makePanel(RowId id)
{
    const GridDetail& detail = m_grid.model().detail();
    const Row row = m_grid.dataSet()->row(id);
    std::unique_ptr<QWidget> panel;
    if (detail.make) {
        panel = detail.make(row);
    } else {
        auto text = std::make_unique<QPlainTextEdit>();
        text->setObjectName("detailText");
        text->setReadOnly(true);
        text->setFrameShape(QFrame::NoFrame);
        text->setFont(m_grid.font());
        text->setPlainText(detail.text(row));
        // On the panel's own shade, as part of the grid rather than a box of its own.
        QPalette palette = text->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        text->setPalette(palette);
        text->viewport()->setAutoFillBackground(false);
        panel = std::move(text);
    }
    if (!panel)
        throw Error(tr("The panel of a record could not be made."));
    auto holder = std::make_unique<DetailHolder>(*this, id);
    holder->setObjectName("detailPanel");
    auto* layout = new QVBoxLayout(holder.get());
    layout->setContentsMargins({});
    // The layout already belongs to the holder, so addWidget() makes the holder the panel's parent
    // and owner, which is why the unique_ptr lets go.
    layout->addWidget(panel.release());
    holder->setParent(viewport());
    return holder;
}

const GridGeometry& GridView::places() const
{
    // invalidate() leaves the old object alive; it is replaced here, at the next call. A reference
    // taken earlier must not be used after that.
    if (m_placesStale || !m_places) {
        m_places = std::make_unique<GridGeometry>(m_grid.model(), m_grid.font(), viewport()->size(),
                                                  horizontalScrollBar()->value(), verticalScrollBar()->value(),
                                                  &m_contentWidths);
        m_placesStale = false;
    }
    return *m_places;
}

QRect GridView::mirrored(const QRect& rect) const
{
    // In a right-to-left layout, a rectangle at x 20 and 80 wide in a viewport 500 wide moves to
    // 500 - 20 - 80 = 400, and mirroring again brings back 20. Left to right, it is unchanged.
    return QStyle::visualRect(layoutDirection(), viewport()->rect(), rect);
}

QPoint GridView::mirrored(QPoint point) const
{
    return QStyle::visualPos(layoutDirection(), viewport()->rect(), point);
}

void GridView::arrange()
{
    // The vertical bar counts rows, not pixels. With 100 rows, of which the last 20 fit, the last
    // top row is 80, so the page step is 20 and the maximum 80.
    const int lastTop = places().topRowEndingAt(m_grid.model().rowCount() - 1);
    verticalScrollBar()->setPageStep(std::max(1, m_grid.model().rowCount() - lastTop));
    verticalScrollBar()->setMaximum(lastTop);
    // Lowering the vertical maximum can move the bar's value, which makes the geometry stale
    // through scrollContentsBy(), so places() is asked anew each time.
    horizontalScrollBar()->setPageStep(std::max(1, places().scrollRight() - places().scrollLeft()));
    horizontalScrollBar()->setMaximum(places().maximumScrollX());
    m_cellEditor->place();
    m_filterEditor->place();
    placePanels();
}

void GridView::scrollTo(int row, int column)
{
    // The bars clamp a value to their ranges, so these must fit the present rows before one is
    // set.
    arrange();
    if (row >= 0) {
        // The new-item row comes into sight with the last record.
        const std::vector<GridRow>& rows = m_grid.model().rows();
        const bool beforeNewItem = row + 2 == std::ssize(rows) && rows.back().kind == GridRow::Kind::NewItem;
        // The smallest top row that still shows the row's end. min() keeps it from exceeding the
        // row, as std::clamp requires. With least 12 and row 30, a value of 5 becomes 12, 20 stays
        // and 40 becomes 30.
        const int least = std::min(row, places().topRowEndingAt(beforeNewItem ? row + 1 : row));
        verticalScrollBar()->setValue(std::clamp(verticalScrollBar()->value(), least, row));
    }
    if (column >= 0) {
        const GridGeometry::Slot slot = places().columnSlots()[column];
        // In a space from 0 to 400, a column at 500 and 100 wide gives min(500, 200) = 200, and
        // one at -50 gives -50. A column at 100 and 600 wide gives min(100, 300) = 100, so its
        // start wins over its end.
        const int shift = std::min(slot.x - slot.clipLeft, std::max(0, slot.x + slot.width - slot.clipRight));
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift);
    }
}

void GridView::scrollToCurrent()
{
    const int column = m_grid.columns().visibleIndexOf(m_grid.currentColumn());
    // When whole rows are selected the horizontal position stays, unless an editor is open and its
    // cell must be seen.
    scrollTo(m_grid.currentRow(), m_grid.options().rowSelect && !m_cellEditor->isOpen() ? -1 : column);
}

void GridView::scrollContentsBy(int, int)
{
    m_highlights.hover = {};
    invalidate();
    quietly([this] {
        m_cellEditor->place();
        m_filterEditor->place();
        placePanels();
    });
}

void GridView::quietly(const std::function<void()>& work)
{
    // Only the last text is remembered: errors A, A, B, A are reported as A, B, A. The exception
    // is captured for the timer, so the report comes after the paint or scroll event that failed.
    try {
        work();
    } catch (...) {
        if (const QString text = errorText(); std::exchange(m_lastError, text) != text)
            QTimer::singleShot(0, this, [error = std::current_exception()] { reportError(error); });
    }
}

void GridView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    m_highlights.focused = hasFocus();
    // The editor's geometry is in the viewport's coordinates; mirroring takes it to those of
    // places(), which the painter is given too.
    m_highlights.editor = m_cellEditor->isOpen() ? mirrored(m_cellEditor->widget()->geometry()) : QRect();
    quietly([&] { GridPainter(painter, *viewport(), m_grid, places(), m_highlights).paint(); });
}

bool GridView::event(QEvent* event)
{
    switch (event->type()) {
    // Qt asks here before it tries shortcuts; an accepted key arrives as an ordinary key press
    // instead.
    case QEvent::ShortcutOverride:
        if (m_keyboard->claims(*static_cast<QKeyEvent*>(event)))
            event->accept();
        break;
    case QEvent::ContextMenu:
        guard([&] { showContextMenu(*static_cast<QContextMenuEvent*>(event)); });
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
        invalidate();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::event(event);
}

bool GridView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        guard([&] { m_mouse->handle(*static_cast<QMouseEvent*>(event)); });
        return true;
    case QEvent::Leave:
        setHover({});
        break;
    case QEvent::ToolTip:
        quietly([&] { showHint(*static_cast<QHelpEvent*>(event)); });
        return true;
    case QEvent::ContextMenu:
        guard([&] { showContextMenu(*static_cast<QContextMenuEvent*>(event)); });
        return true;
    case QEvent::Resize: {
        // A list made lower, as when a pane below it opens, keeps in sight the current row that it showed.
        const int current = m_grid.currentRow();
        const auto shows = [current](const GridGeometry& places) {
            return current >= 0 && places.bodyArea().contains(places.rowRect(current));
        };
        // Judged by the geometry of the old size, so this must come before invalidate(). Where
        // that geometry is already stale, the row counts as not shown and the list is not scrolled
        // to it.
        const bool shown = m_places && !m_placesStale && shows(*m_places);
        invalidate();
        quietly([&] {
            arrange();
            if (shown && !shows(places()))
                scrollTo(current, -1);
        });
        break;
    }
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    // A running drag has the first claim to Escape; the keyboard sees the key only when there was
    // none to cancel.
    if (event->key() == Qt::Key_Escape && m_mouse->cancelDrag())
        return;
    event->setAccepted(guardOr(true, [&] { return m_keyboard->handle(*event); }));
}

bool GridView::focusNextPrevChild(bool next)
{
    if (hasFocus() && guardOr(true, [&] { return m_keyboard->tab(next); }))
        return true;
    // Tab goes on into the open panel of the current record before it leaves the grid.
    if (const Row current = m_grid.current(); next && hasFocus() && current && m_grid.isDetailShown(current)) {
        // detailPanel() gives nothing for a record out of sight, so the record is brought into
        // view first.
        scrollToCurrent();
        if (QWidget* panel = detailPanel(current.id())) {
            if (const std::vector<QWidget*> stops = tabStopsIn(*panel); !stops.empty()) {
                stops.front()->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void GridView::leavePanel(RowId id, bool onwards)
{
    if (!onwards) {
        if (const int row = m_grid.model().rowOf(id); row >= 0 && row != m_grid.currentRow())
            m_grid.moveToRow(row);
        setFocus(Qt::BacktabFocusReason);
        return;
    }
    // The window's next widget after the grid, its panels left behind.
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        // The chain is a ring, so the loop ends at the grid at the latest, which then takes the
        // focus itself. isAncestorOf() skips the widgets of the grid's own panels.
        if (isAncestorOf(widget) || widget->window() != window() || widget->focusProxy())
            continue;
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisible()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    setFocus(Qt::TabFocusReason);
}

void GridView::showContextMenu(const QContextMenuEvent& event)
{
    if (event.reason() == QContextMenuEvent::Mouse)
        return popUpContextMenu(viewport()->mapFromGlobal(event.globalPos()));
    scrollToCurrent();
    // From the keyboard the menu opens at the centre of the current cell, or of the body when that
    // cell is empty.
    const QRect cell = places().cellRect(m_grid.currentRow(), m_grid.columns().visibleIndexOf(m_grid.currentColumn()));
    popUpContextMenu(mirrored((cell.isEmpty() ? places().bodyArea() : cell).center()));
}

void GridView::popUpContextMenu(QPoint point)
{
    const GridHit hit = hitAt(point);
    GridColumn* column = hit.column >= 0 ? m_grid.columns().visible()[hit.column] : nullptr;
    const bool onRecord = hit.area == Area::Cell || hit.area == Area::Indicator;
    const auto& spaceItems = m_grid.handlers().spaceMenu;
    const auto& ownItems = !onRecord && spaceItems ? spaceItems : m_grid.handlers().contextMenu;
    QMenu* menu = nullptr;
    if (hit.area == Area::Title || hit.area == Area::TitleEdge || hit.area == Area::Filter) {
        menu = makeTitleMenu(m_grid, column);
    } else if (hit.area == Area::Footer) {
        menu = makeFooterMenu(m_grid, *column, hit.row);
    } else if (hit.area == Area::Corner || (!ownItems && m_grid.options().titles)) {
        // Also the fallback where no handler supplies items but titles are shown. With neither
        // titles nor a handler, or with an empty list of items, no menu opens.
        menu = m_grid.makeCornerMenu();
    } else if (const MenuItems items = ownItems ? ownItems() : MenuItems(); !items.empty()) {
        menu = makeMenu(this, items);
    }
    if (menu) {
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(viewport()->mapToGlobal(point));
    }
}

void GridView::showHint(const QHelpEvent& event)
{
    // Cut before the escaping below, so that no escaped character is split. An empty text makes
    // showText() hide a hint still on show.
    const QString hint = hintFor(hitAt(event.pos())).left(2000);
    // As markup of our own, so that markup in the data is shown and long text wraps.
    const QString style = hint.size() > 80 ? "pre-wrap" : "pre";
    QToolTip::showText(event.globalPos(),
                       hint.isEmpty() ? hint : "<p style='white-space:" + style + "'>" + hint.toHtmlEscaped() + "</p>",
                       this);
}

QString GridView::hintFor(const GridHit& hit) const
{
    const GridColumn* column = hit.column >= 0 ? m_grid.columns().visible()[hit.column] : nullptr;
    if (hit.area == Area::Corner)
        return hit.part != GridHit::Part::CheckBox ? tr("Grid menu")
               : m_grid.selection().coversAll()    ? tr("Clear the selection")
                                                   : tr("Select all");
    if (hit.area == Area::Filter)
        return column ? tr("A text to find, or a condition such as > 100, <> 0, like a%, null") : tr("Clear filters");
    if (!column)
        return {};
    if (hit.area == Area::Footer)
        return m_grid.model().footer(*column, hit.row).text;
    if (hit.area == Area::Title)
        return column->spec().titleHint.isEmpty() ? column->caption() : column->spec().titleHint;
    return hit.area == Area::Cell && m_grid.model().rows()[hit.row].isRecord() ? cellHint(hit) : QString();
}

QString GridView::cellHint(const GridHit& hit) const
{
    const GridModel& model = m_grid.model();
    const GridRow row = model.rows()[hit.row];
    const GridColumn& column = *model.columns().visible()[hit.column];
    if (hit.part == GridHit::Part::Button && hit.row == m_grid.currentRow() && m_grid.offersButton(row.id, column) &&
        !column.spec().buttonHint.isEmpty())
        return column.spec().buttonHint;
    if (const QString own = model.handlers().hint ? model.handlers().hint(model.cell(row, column)) : QString();
        !own.isEmpty())
        return own;

    const QString text = column.text(row.id);
    // For any other display, the text is offered only where an icon stands alone and the column
    // has text of its own.
    if (column.display() != GridColumn::Display::Automatic)
        return column.display() == GridColumn::Display::IconOnly && column.hasOwnText() ? text : QString();
    const CellStyle style = model.style(row, column);
    const QRect room = places().parts(row, hit.column, style, places().cellRect(hit.row, hit.column)).text;
    // Measured in the font that the style gives: 140 pixels of text in a room of 100 is cut, so
    // the hint shows it whole.
    const bool cut = QFontMetrics(style.applyTo(m_grid.font())).horizontalAdvance(text) > room.width();
    return cut && !style.blank && !model.options().wrapText ? text : QString();
}

} // namespace quenley
