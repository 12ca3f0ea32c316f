#pragma once

#include "platform/grid/data_grid.h"
#include "support/ui/ui_driver.h"

namespace quenley::test {

/// Works a grid with the mouse and the keyboard, and reads what it shows. The grid's window must be on screen.
///
///     GridDriver units(form, "grUnits");
///     units.append({{"UNIT_CODE", "h"}, {"UNIT_NAME", "Hour"}});
///     units.select("UNIT_CODE", "kg");
///     EXPECT_EQ(units.rows(), (QStringList{"kg|Kilogram", "h|Hour"}));
///
/// Rows count from 0 among those on display, and columns go by name. The steps throw when the user could not take
/// them, and end with UiDriver::settle().
class GridDriver
{
public:
    using Entries = std::vector<std::pair<QString, QString>>;

    explicit GridDriver(DataGrid& grid);
    /// Without a name, the window's first grid. Opens the tabs that hide it.
    GridDriver(QWidget& window, const QString& name = {});

    DataGrid* operator->() const { return &m_grid; }
    DataGrid& operator*() const { return m_grid; }

    // Looking

    /// The texts of the given columns, or of all visible ones, joined by "|". A node is indented by two blanks a
    /// level, and a group's row is its caption in square brackets.
    QStringList rows(const QStringList& columns = {}) const;
    QStringList titles() const;
    QString cell(int row, const QString& column) const;
    /// In the row that has the focus.
    QString current(const QString& column) const { return cell(m_grid.currentRow(), column); }
    QString footer(const QString& column, int footerRow = 0) const;
    CellStyle style(int row, const QString& column) const;
    /// The cell as its window last painted it, read from the window's picture on the screen rather than painted anew:
    /// what a change that the grid was not told of leaves behind.
    QImage shown(int row, const QString& column) const;
    /// The first row on display with that text.
    int rowOf(const QString& column, const QString& text) const;
    /// What the pointer resting on the cell or on the column's title would show.
    QString hint(int row, const QString& column) const;
    QString titleHint(const QString& column) const;
    /// "image: " and the hint of a column titled by an image, else "words: " and its caption.
    QString title(const QString& column) const;

    // The user's steps. Without a column, they take the first.

    /// Puts the focus on the row with that text, expanding what hides it.
    void select(const QString& column, const QString& text, Qt::KeyboardModifiers modifiers = {});
    void click(int row, const QString& column = {}, Qt::KeyboardModifiers modifiers = {});
    void doubleClick(int row, const QString& column = {});
    /// At the cell's far end, where its editor, once open, has its button.
    void clickEnd(int row, const QString& column);
    /// Opens the context menu, for UiDriver::chooseFromMenu().
    void rightClick(int row, const QString& column = {});
    /// On the empty space below the last row, which must leave some.
    void rightClickBelowRows();
    /// The row's selection check box, if there are such, else its indicator.
    void clickIndicator(int row, Qt::KeyboardModifiers modifiers = {});
    void clickCheckBox(int row, const QString& column = {});
    /// The selection check box in the titles, which chooses every record or none.
    void clickTitlesCheckBox();
    void clickExpander(int row);

    /// Replaces a cell of the current record, or picks the entry with that text, and leaves the editor.
    void type(const QString& column, const QString& text);
    /// Types the entries into the current record and posts it.
    void edit(const Entries& entries);
    void append(const Entries& entries);
    /// An error goes to the guard, as it does for the user.
    void post();

    void clickTitle(const QString& column, Qt::KeyboardModifiers modifiers = {});
    void rightClickTitle(const QString& column);
    void openCornerMenu();
    void filter(const QString& column, const QString& expression);
    /// Through the filter button of the column's title: ticks these values in its drop-down, then closes it.
    void pickFilterValues(const QString& column, const QStringList& texts);
    void search(const QString& text);

    void dragTitleEdge(const QString& column, int pixels);
    /// The lower edge of the row, in its indicator; down for more pixels.
    void dragRowEdge(int row, int pixels);
    /// To just before another column.
    void dragTitle(const QString& column, const QString& before);
    void dragTitleToGroupPanel(const QString& column);
    void dragCells(int fromRow, const QString& fromColumn, int toRow, const QString& toColumn);
    /// Whether the cell's text shows whole in the room that its icons and indent leave, at the cell's own font, on
    /// as many lines as the cell holds where the grid wraps its texts.
    bool showsWhole(int row, const QString& column) const;
    void dragRow(int row, GridDriver& target, int targetRow, DropPosition position = DropPosition::On,
                 Qt::KeyboardModifiers modifiers = {});

private:
    int indexOf(const QString& column) const;
    /// Scrolls to it.
    QRect cellRect(int row, const QString& column) const;
    QRect titleRect(const QString& column) const;
    QPoint textPoint(int row, const QString& column) const;
    void send(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void clickAt(QPoint point, Qt::KeyboardModifiers modifiers = {});
    void rightClickAt(QPoint point);
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {});

    DataGrid& m_grid;
};

} // namespace quenley::test
