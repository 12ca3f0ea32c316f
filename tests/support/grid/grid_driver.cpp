/*
 * Works a data grid as a user does, with mouse and key events sent to its view, and reads back
 * what its model and layout hold. A row is named by its index among the rows shown and a column by
 * its name; cellRect() and titleRect() scroll the place into view and measure it. The points taken
 * from them go through clickAt(), rightClickAt() or drag() to send(), which mirrors them for the
 * view at the last moment. Typing goes through the grid's cell editor and post(). A target that
 * cannot be used, such as a hidden column or a read-only cell, throws an Error.
 */
#include "support/grid/grid_driver.h"

#include "platform/grid/input/cell_editor.h"
#include "platform/grid/panels/group_panel.h"
#include "platform/grid/view/grid_view.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

namespace quenley::test {
namespace {

void replaceText(QWidget& editor, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(&editor)) {
        // findText() gives -1 for a text that is not in the list. That is an error, except for an
        // empty text, where index -1 clears the choice.
        const int index = combo->findText(text);
        if (index < 0 && !text.isEmpty())
            throw Error(QString("The cell does not offer \"%1\"").arg(text));
        combo->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so it is emitted here for code that listens to it.
        emit combo->activated(index);
        return;
    }
    // Called by name because QWidget itself has no selectAll(). With everything selected, the key
    // that follows replaces the old text instead of adding to it.
    QMetaObject::invokeMethod(&editor, "selectAll");
    // The whole text travels in one key event. An empty text would type nothing, so Delete removes
    // the selection instead.
    QKeyEvent key(QEvent::KeyPress, text.isEmpty() ? Qt::Key_Delete : Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &key);
    // A popup left open by the typing, such as a list of suggestions, would take the next key or
    // click.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->hide();
}

} // namespace

GridDriver::GridDriver(DataGrid& grid) : m_grid(grid)
{
    // Brings the grid to the front through every level of nested tabs up to its window. A
    // QTabWidget keeps its pages in an inner stack, so the tab widget is the page's grandparent,
    // and indexOf() confirms that the widget really is one of its pages.
    for (QWidget* page = &grid; !page->isWindow(); page = page->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
            tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
    }
    UiDriver::settle();
}

GridDriver::GridDriver(QWidget& window, const QString& name) : GridDriver(UiDriver::find<DataGrid>(window, name)) {}

QStringList GridDriver::rows(const QStringList& columns) const
{
    UiDriver::settle();
    // Without names the visible columns are read, in their order; a column that is named is read
    // even when it is hidden.
    GridColumns::List wanted = columns.isEmpty() ? m_grid.columns().visible() : GridColumns::List();
    for (const QString& name : columns)
        wanted.push_back(&m_grid.column(name));

    const GridModel& model = m_grid.model();
    QStringList lines;
    for (const GridRow& row : model.rows()) {
        QStringList cells;
        for (const GridColumn* column : wanted)
            cells << (row.isRecord() ? column->text(row.id) : QString());
        // A group stands in brackets. In a tree a record is indented by two spaces a level, so
        // level 2 with the cells A and B gives four spaces and "A|B". Rows of other kinds add no
        // line, so an index in this list can differ from the grid's row index.
        if (row.kind == GridRow::Kind::Group)
            lines << '[' + model.groupText(row.group) + ']';
        else if (row.isRecord())
            lines << QString(model.isTree() ? 2 * row.level : 0, ' ') + cells.join('|');
    }
    return lines;
}

QStringList GridDriver::titles() const
{
    QStringList titles;
    for (const GridColumn* column : m_grid.columns().visible())
        titles << column->title();
    return titles;
}

QString GridDriver::cell(int row, const QString& column) const
{
    return m_grid.column(column).text(m_grid.model().rows().at(row).id);
}

QString GridDriver::footer(const QString& column, int footerRow) const
{
    return m_grid.model().footer(m_grid.column(column), footerRow).text;
}

CellStyle GridDriver::style(int row, const QString& column) const
{
    return m_grid.model().style(m_grid.model().rows().at(row), m_grid.column(column));
}

bool GridDriver::showsWhole(int row, const QString& column) const
{
    const QRect cell = cellRect(row, column);
    const GridRow& shown = m_grid.model().rows().at(row);
    const CellStyle look = style(row, column);
    // The text is measured in the font of the cell's style, as bold or larger letters need more
    // room than the view's own font.
    QFont font = m_grid.view().font();
    font.setBold(look.bold);
    if (look.sizeDelta != 0)
        font.setPointSize(font.pointSize() + look.sizeDelta);
    const CellParts parts = m_grid.view().places().parts(shown, indexOf(column), look, cell);
    QRect room = parts.text;
    // The selected row's button covers the end of its cell, as the grid paints it.
    if (!parts.button.isEmpty() && row == m_grid.currentRow())
        room.setRight(parts.button.left() - 2);
    const QFontMetrics metrics(font);
    const QString text = this->cell(row, column);
    if (m_grid.options().wrapText && m_grid.column(column).showsWords()) {
        // Wrapped, it shows whole when no word is wider than the cell and its lines are no taller.
        for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
            if (metrics.horizontalAdvance(word) > room.width())
                return false;
        }
        // The height of 1 << 20 pixels is practically unlimited, so the rectangle that comes back
        // tells how tall the wrapped lines are. Words were checked first because wrapping at words
        // does not break one that is too wide.
        return metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, text).height() <=
               cell.height();
    }
    return metrics.horizontalAdvance(text) <= room.width();
}

int GridDriver::rowOf(const QString& column, const QString& text) const
{
    UiDriver::settle();
    // The first match from the top wins, so with equal texts the lower rows are not found. Group
    // rows are passed over but still count in the index.
    for (int row = 0; row < m_grid.model().rowCount(); ++row) {
        if (m_grid.model().rows()[row].isRecord() && cell(row, column) == text)
            return row;
    }
    throw Error(QString("%1 shows no \"%2\" among: %3").arg(m_grid.objectName(), text, rows({column}).join(", ")));
}

int GridDriver::indexOf(const QString& column) const
{
    // An empty name stands for the first visible column. Cell and title positions are found
    // through this method, so a gesture on a hidden column or a disabled grid throws instead of
    // sending an event that a user could not cause.
    const int index = column.isEmpty() ? 0 : m_grid.columns().visibleIndexOf(&m_grid.column(column));
    if (index < 0 || !m_grid.isVisible() || !m_grid.isEnabled())
        throw Error(QString("%1 %2 is hidden or disabled").arg(m_grid.objectName(), column));
    return index;
}

QRect GridDriver::cellRect(int row, const QString& column) const
{
    UiDriver::settle();
    if (row < 0 || row >= m_grid.model().rowCount())
        throw Error(QString("%1 has no row %2").arg(m_grid.objectName()).arg(row));
    // Scrolling has to come before measuring, since it moves the cells.
    m_grid.view().scrollTo(row, indexOf(column));
    const GridGeometry& places = m_grid.view().places();
    const QRect cell = places.cellRect(row, indexOf(column));
    // Only the part of the cell inside its pane is returned, so that points taken from it do not
    // land on what covers or cuts off the rest.
    return cell & places.paneOf(indexOf(column), cell);
}

/// Clear of the cell's check box, expander and button.
QPoint GridDriver::textPoint(int row, const QString& column) const
{
    const QRect cell = cellRect(row, column);
    // A cell wider than 70 pixels is hit left of where its button would be, a narrower one just
    // inside its right edge: a cell from 100 to 159 is hit at 158.
    return {cell.right() - (cell.width() > 70 ? grid_metrics::kButton + 4 : 1), cell.center().y()};
}

QString GridDriver::hint(int row, const QString& column) const
{
    return m_grid.view().hintFor(m_grid.view().places().hitTest(textPoint(row, column)));
}

QString GridDriver::title(const QString& column) const
{
    const GridColumn& shown = m_grid.column(column);
    // The prefix tells a title drawn as an image from one in words, so a test can see which it is
    // even when hint and caption are the same.
    return shown.spec().titleIcon.isNull() ? "words: " + shown.caption() : "image: " + titleHint(column);
}

QString GridDriver::titleHint(const QString& column) const
{
    return m_grid.view().hintFor(m_grid.view().places().hitTest(titleRect(column).center()));
}

QImage GridDriver::shown(int row, const QString& column) const
{
    // The picture is taken from the screen, so the rectangle is mirrored as the view paints it,
    // then moved to window coordinates, which grabWindow() expects. Whatever lies over the cell in
    // the window is in the picture too.
    const QRect cell = m_grid.view().mirrored(cellRect(row, column));
    QWidget* const window = m_grid.window();
    const QPoint corner = m_grid.view().viewport()->mapTo(window, cell.topLeft());
    return window->screen()->grabWindow(window->winId(), corner.x(), corner.y(), cell.width(), cell.height()).toImage();
}

QRect GridDriver::titleRect(const QString& column) const
{
    // Only the column matters here, so no row is named. indexOf() throws for a hidden column
    // before its title is looked for.
    m_grid.view().scrollTo(-1, indexOf(column));
    const GridGeometry& places = m_grid.view().places();
    // Only a leaf is the title of a single column; other title cells are passed over.
    return places.titleRect(*std::ranges::find_if(places.titles().cells, [&](const TitleCell& title) {
        return title.isLeaf && title.column == indexOf(column);
    }));
}

void GridDriver::send(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QWidget* viewport = m_grid.view().viewport();
    if (type == QEvent::MouseButtonPress) {
        // With a popup open the window is left as it is, because activating it could close the
        // popup that the test is working with.
        if (!m_grid.isActiveWindow() && !QApplication::activePopupWidget()) {
            m_grid.activateWindow();
            UiDriver::settle();
        }
        // An event sent straight to a widget does not move the focus as a real click does, so it
        // is set by hand.
        m_grid.view().setFocus(Qt::MouseFocusReason);
    }
    point = m_grid.view().mirrored(point);
    // Qt reports a move with no button of its own but the held one among the pressed buttons, and
    // a release with its button but none pressed any more.
    QMouseEvent event(type, point, viewport->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, modifiers);
    QApplication::sendEvent(viewport, &event);
}

void GridDriver::clickAt(QPoint point, Qt::KeyboardModifiers modifiers)
{
    send(QEvent::MouseButtonPress, point, Qt::LeftButton, modifiers);
    send(QEvent::MouseButtonRelease, point, Qt::LeftButton, modifiers);
    UiDriver::settle();
}

void GridDriver::rightClickAt(QPoint point)
{
    send(QEvent::MouseButtonPress, point, Qt::RightButton, {});
    QWidget* viewport = m_grid.view().viewport();
    // send() mirrored its own copy of the point, so it is mirrored here once more for the menu
    // event. That event is sent explicitly because Qt derives it only from real window input, not
    // from a press passed to sendEvent().
    point = m_grid.view().mirrored(point);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &event);
    UiDriver::settle();
}

void GridDriver::drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    // A first step of the platform's drag distance makes the movement count as a drag even when
    // the target is only a few pixels away. With a distance of 10, a drag from x = 200 goes to 190
    // and then to the target.
    send(QEvent::MouseMove, from + QPoint(-QApplication::startDragDistance(), 0), Qt::LeftButton, modifiers);
    send(QEvent::MouseMove, to, Qt::LeftButton, modifiers);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
    UiDriver::settle();
}

void GridDriver::select(const QString& column, const QString& text, Qt::KeyboardModifiers modifiers)
{
    UiDriver::settle();
    GridModel& model = m_grid.model();
    const auto hasText = [&](const GridRow& row) {
        return row.isRecord() && m_grid.column(column).text(row.id) == text;
    };
    // When no shown row has the text, it is looked up among the expanded rows and revealed, so
    // that a record inside a closed group can be selected too. If it is not there either, rowOf()
    // throws with the texts that are shown.
    if (std::ranges::none_of(model.rows(), hasText)) {
        const std::vector<GridRow> all = model.expandedRows();
        if (const auto found = std::ranges::find_if(all, hasText); found != all.end())
            model.reveal(found->id);
    }
    // A click on the cell that has the focus would open its editor.
    const int row = rowOf(column, text);
    // With a modifier the click is made even on the current row, since it then changes the
    // selection. For a hidden column the row is clicked in its first visible one.
    if (row != m_grid.currentRow() || modifiers || !m_grid.view().hasFocus())
        click(row, m_grid.column(column).isVisible() ? column : QString(), modifiers);
    // Escape gives up an editor that is open by now, so that a following key does not end up in
    // the cell.
    if (m_grid.view().cellEditor().isOpen())
        QTest::keyClick(m_grid.view().cellEditor().widget(), Qt::Key_Escape);
}

void GridDriver::click(int row, const QString& column, Qt::KeyboardModifiers modifiers)
{
    clickAt(textPoint(row, column), modifiers);
}

void GridDriver::clickEnd(int row, const QString& column)
{
    const QRect cell = cellRect(row, column);
    // Ten pixels from the right edge is the end of the cell that textPoint() keeps clear of.
    clickAt({cell.right() - 10, cell.center().y()});
}

void GridDriver::doubleClick(int row, const QString& column)
{
    const QPoint point = textPoint(row, column);
    // Qt delivers the double click in place of the second press, so one complete click has to come
    // before it.
    send(QEvent::MouseButtonPress, point, Qt::LeftButton, {});
    send(QEvent::MouseButtonRelease, point, Qt::LeftButton, {});
    send(QEvent::MouseButtonDblClick, point, Qt::LeftButton, {});
    UiDriver::settle();
}

void GridDriver::rightClick(int row, const QString& column)
{
    rightClickAt(textPoint(row, column));
}

void GridDriver::rightClickBelowRows()
{
    const QRect body = m_grid.view().places().bodyArea();
    rightClickAt({body.left() + body.width() / 2, body.bottom() - 3});
}

void GridDriver::clickIndicator(int row, Qt::KeyboardModifiers modifiers)
{
    const QRect cell = cellRect(row, {});
    const QRect box = m_grid.view().places().selectionBox(cell);
    // Without a selection box the click goes five pixels from the left edge of the view, at the
    // height of the row.
    clickAt(box.isEmpty() ? QPoint(5, cell.center().y()) : box.center(), modifiers);
}

void GridDriver::clickTitlesCheckBox()
{
    const GridGeometry& places = m_grid.view().places();
    clickAt(places.selectionBox(places.titleArea()).center());
}

void GridDriver::clickCheckBox(int row, const QString& column)
{
    const QRect cell = cellRect(row, column);
    const GridRow entry = m_grid.model().rows()[row];
    const CellStyle look = m_grid.model().style(entry, *m_grid.columns().visible()[indexOf(column)]);
    const QRect box = m_grid.view().places().parts(entry, indexOf(column), look, cell).checkBox;
    if (box.isEmpty())
        throw Error(QString("%1 %2 has no check box").arg(m_grid.objectName(), column));
    clickAt(box.center());
}

void GridDriver::clickExpander(int row)
{
    const QRect cell = cellRect(row, {});
    const GridGeometry& places = m_grid.view().places();
    const GridRow entry = m_grid.model().rows()[row];
    // A record's expander lies in its first column, while a group row has a layout of its own, so
    // each is asked for its own parts.
    clickAt((entry.isRecord() ? places.parts(entry, 0, {}, cell) : places.groupParts(entry, cell)).expander.center());
}

void GridDriver::type(const QString& column, const QString& text)
{
    CellEditor& editor = m_grid.view().cellEditor();
    // Called for its check alone: it throws when the column is hidden or the grid is disabled.
    indexOf(column);
    m_grid.view().setFocus();
    // Moving to the column can be refused; nothing is typed then, and the method returns without
    // an error.
    if (!guard([&] { m_grid.setCurrentColumn(&m_grid.column(column)); }))
        return;
    const std::optional<CellInput> input = m_grid.inputFor(m_grid.column(column));
    if (!input)
        throw Error(QString("%1 %2 is read-only").arg(m_grid.objectName(), column));
    if (!guard([&] { editor.open(); }))
        return;
    // When no editor has opened for the cell, the text is written into it directly. The commit
    // follows in both cases.
    if (editor.isOpen())
        replaceText(*editor.widget(), text);
    else
        guard([&] { m_grid.writeCell(m_grid.column(column), text); });
    guard([&] { editor.commit(); });
    UiDriver::settle();
}

void GridDriver::edit(const Entries& entries)
{
    // Works on the current record, so a test selects the row first. The record is posted once,
    // after the last entry, so its cells are stored together.
    for (const auto& [column, text] : entries)
        type(column, text);
    post();
}

void GridDriver::append(const Entries& entries)
{
    if (!m_grid.allows(GridOperation::Insert))
        throw Error(QString("%1 takes no new records").arg(m_grid.objectName()));
    // If the new record is refused, the entries are not typed, as they would go into whichever
    // record is current.
    if (guard([this] { m_grid.appendRecord(); }))
        edit(entries);
}

void GridDriver::post()
{
    guard([this] { m_grid.post(); });
    UiDriver::settle();
}

void GridDriver::clickTitle(const QString& column, Qt::KeyboardModifiers modifiers)
{
    const QRect title = titleRect(column);
    // Eight pixels from the left keeps the click off the column's edge and off the button at the
    // title's end.
    clickAt({title.left() + 8, title.center().y()}, modifiers);
}

void GridDriver::pickFilterValues(const QString& column, const QStringList& texts)
{
    clickAt(GridGeometry::endButton(titleRect(column)).center());
    QWidget* popup = QApplication::activePopupWidget();
    auto* values = popup ? popup->findChild<QListWidget*>("lbFilterValues") : nullptr;
    if (!values)
        throw std::runtime_error("the title of " + column.toStdString() + " has no filter button");
    for (const QString& text : texts) {
        const QList<QListWidgetItem*> found = values->findItems(text, Qt::MatchExactly);
        // The text has to match exactly one entry; none or several throw, since it would not be
        // clear which one to click.
        if (found.size() != 1)
            throw std::runtime_error("no value " + text.toStdString() + " under the filter button of " +
                                     column.toStdString());
        // Item rectangles are measured in the list's viewport, so the click is sent there and not
        // to the list itself.
        QTest::mouseClick(values->viewport(), Qt::LeftButton, {}, values->visualItemRect(found[0]).center());
    }
    popup->close();
    UiDriver::settle();
}

void GridDriver::rightClickTitle(const QString& column)
{
    rightClickAt(titleRect(column).center());
}

void GridDriver::openCornerMenu()
{
    clickAt({5, m_grid.view().places().titleArea().center().y()});
}

void GridDriver::filter(const QString& column, const QString& expression)
{
    if (!m_grid.options().filterRow)
        throw Error(QString("%1 has no filter row").arg(m_grid.objectName()));
    // The click in the filter row under the title opens the line edit that is then looked up by
    // name, and Return applies the expression.
    clickAt({titleRect(column).left() + 3, m_grid.view().places().filterArea().center().y()});
    auto& line = UiDriver::find<QLineEdit>(m_grid, "edGridFilter");
    replaceText(line, expression);
    QTest::keyClick(&line, Qt::Key_Return);
    UiDriver::settle();
}

void GridDriver::search(const QString& text)
{
    // The search line is opened by its shortcut, so it can be looked up only after this key.
    QTest::keyClick(&m_grid.view(), Qt::Key_F, Qt::ControlModifier);
    auto& line = UiDriver::find<QLineEdit>(m_grid, "edGridSearch");
    replaceText(line, text);
    QTest::keyClick(&line, Qt::Key_Return);
    UiDriver::settle();
}

void GridDriver::dragTitleEdge(const QString& column, int pixels)
{
    const QRect title = titleRect(column);
    const QPoint edge(title.right(), title.center().y());
    drag(edge, edge + QPoint(pixels, 0));
}

void GridDriver::dragRowEdge(int row, int pixels)
{
    const QRect band = cellRect(row, {});
    // The edge is counted from the row's full height because cellRect() may be cut at the pane. A
    // row at 40 with height 20 is gripped at 60, one pixel below its last line.
    const QPoint edge(5, band.top() + m_grid.view().places().rowHeight(row));
    drag(edge, edge + QPoint(0, pixels));
}

void GridDriver::dragTitle(const QString& column, const QString& before)
{
    // Both ends have the same offset from their title's corner, so the pointer travels exactly the
    // distance between the two titles.
    const QPoint inside(12, 8);
    drag(titleRect(column).topLeft() + inside, titleRect(before).topLeft() + inside);
}

void GridDriver::dragTitleToGroupPanel(const QString& column)
{
    const GroupPanel& panel = m_grid.groupPanel();
    // The panel is a widget of its own, so its centre goes through global coordinates to become a
    // point of the viewport, as drag() takes it.
    const QPoint end = panel.mapToGlobal(QPoint(panel.width() / 2, panel.height() / 2));
    drag(titleRect(column).topLeft() + QPoint(12, 8), m_grid.view().viewport()->mapFromGlobal(end));
}

void GridDriver::dragCells(int fromRow, const QString& fromColumn, int toRow, const QString& toColumn)
{
    drag(textPoint(fromRow, fromColumn), textPoint(toRow, toColumn));
}

void GridDriver::dragRow(int row, GridDriver& target, int targetRow, DropPosition position,
                         Qt::KeyboardModifiers modifiers)
{
    const QRect cell = target.cellRect(targetRow, {});
    // One pixel inside the upper or lower edge stands for a drop above or below the row; any other
    // position takes the middle.
    const int y = position == DropPosition::Above   ? cell.top() + 1
                  : position == DropPosition::Below ? cell.bottom() - 1
                                                    : cell.center().y();
    const QPoint end = target->view().viewport()->mapToGlobal(QPoint(cell.center().x(), y));
    // Press and release both go to the viewport of the source grid, as Qt sends them to the widget
    // that was pressed, so the end point in the target is converted to the source's coordinates.
    drag(textPoint(row, {}), m_grid.view().viewport()->mapFromGlobal(end), modifiers);
}

} // namespace quenley::test
