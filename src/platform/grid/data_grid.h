#pragma once

#include "platform/data/data_set.h"
#include "platform/grid/grid_detail.h"
#include "platform/grid/grid_handlers.h"
#include "platform/grid/grid_options.h"
#include "platform/grid/model/grid_columns.h"

#include <QFrame>

class QTimer;

namespace quenley {

class GridModel;
class GridSelection;
class GridSource;
class GridView;
class Navigator;
class SearchBar;
class GroupPanel;
struct GridBlock;

/// The program's table and tree. Declare it in a layout with Grid; a window that needs it later keeps
/// it as a member:
///
///     DataGrid grUnits{"grUnits"};
///     ... Grid{grUnits, DM.Units}.columns({"UNIT_CODE", "UNIT_NAME"}).filterRow() ...
///
/// The focused record is the data set's current row. The user's sorting, filters and groups belong to
/// the grid and leave the data set's own order and rows alone. A data set with setTree() shows as a
/// tree. The operations throw what the data set throws.
class DataGrid : public QFrame
{
    Q_OBJECT

public:
    explicit DataGrid(const QString& name = {}, QWidget* parent = nullptr);
    ~DataGrid() override;

    // What it shows

    void setDataSet(DataSet* dataSet);
    /// For an ObjectTree, which stays the caller's.
    void setSource(GridSource* source);
    DataSet* dataSet() const;

    GridColumns& columns();
    const GridColumns& columns() const;
    /// Throws Error for an unknown name.
    GridColumn& column(const QString& name);
    void setColumns(std::vector<GridColumn> columns);

    const GridOptions& options() const;
    void setOptions(const GridOptions& options);
    /// `grid.setOption(&GridOptions::wrapText, on)`
    template <typename Type>
    void setOption(Type GridOptions::*option, std::type_identity_t<Type> value)
    {
        GridOptions changed = options();
        changed.*option = std::move(value);
        setOptions(changed);
    }
    void setReadOnly(bool readOnly);
    GridHandlers& handlers();
    /// The window's own buttons in the navigator.
    void setNavigatorItems(const MenuItems& items);

    /// Applies the filter and style handlers again, after something they depend on changed.
    void refilter();
    QString searchText() const;
    void setSearchText(const QString& text);
    void showSearchPanel();

    void expandAll();
    void collapseAll();
    bool isExpanded(const Row& node) const;
    void setExpanded(const Row& node, bool expanded);
    /// As the user does it, to a node, a group or a record's panel on display.
    void setRowExpanded(int row, bool expanded);

    /// Panels below the records; see GridDetail.
    void setDetail(GridDetail detail);
    bool hasDetail(const Row& record) const;
    bool isDetailShown(const Row& record) const;
    /// As the user opens or closes it; a record without a panel stays as it is.
    void showDetail(const Row& record, bool shown);
    /// The widget of the record's open panel, while the record is in sight; null otherwise.
    QWidget* detailPanel(const Row& record);

    /// Covers the rows with a notice while it exists.
    class Loading
    {
    public:
        explicit Loading(DataGrid& grid, const QString& text = {});
        ~Loading();
        Q_DISABLE_COPY_MOVE(Loading)

    private:
        QPointer<DataGrid> m_grid;
    };

    // Focus and selection

    /// None when the data set's current row is one that the grid's filters hide.
    Row current() const;
    /// The rows that pass the grid's filters, in the order of display.
    std::vector<Row> shownRows() const;
    /// Every record of a table, in the order that the grid's groups and sort give them: its filters and search aside.
    std::vector<RowId> arrangedRecords() const;
    /// Whether the user's sort, filters, search or groups show the records otherwise than the source has them, so
    /// that a place among the rows on display is no place in the source. Commands that move records by where they
    /// are dropped ask this first.
    bool isRearranged() const;
    /// Null when no column is visible.
    GridColumn* currentColumn() const;
    void setCurrentColumn(GridColumn* column);
    /// Among the rows on display, group rows included; -1 for none.
    int currentRow() const;
    /// Posts the record that it leaves. A row beyond either end stands for the first or the last.
    void moveToRow(int row);

    GridSelection& selection() const { return *m_selection; }
    /// The selected records in the order they were selected; without any, the current one, if any.
    std::vector<Row> selectedRows() const;
    void selectRows(const std::vector<Row>& rows);
    /// The selected cells; without any, the current one, if any.
    GridBlock selectedBlock() const;
    /// Makes each selected record current in turn, and returns to the one that was.
    /// Without a selection that is only the current one, whose edit is left open.
    void visitSelection(const std::function<void(const GridColumns::List& selectedColumns)>& visit);

    // Editing

    /// Whether the options and the source let the user do that.
    bool allows(GridOperation operation) const;
    bool canEdit(RowId id, const GridColumn& column) const;
    /// Whether the record's cell offers the column's button.
    bool offersButton(RowId id, const GridColumn& column) const;
    /// Whether the current record's cell is edited by choosing from a list, so that it shows the list's arrow.
    bool dropsDown(const GridColumn& column) const;
    /// Whether a cell of the current record that is on display could be edited.
    bool canEditCurrentRecord() const;
    /// Whether a press on the record's check box in the column could change it.
    bool canToggle(RowId id, const GridColumn& column) const;
    /// How the current record's cell is edited; nothing when it is not.
    std::optional<CellInput> inputFor(const GridColumn& column) const;
    void appendRecord();
    /// Before the current record.
    void insertRecord();
    /// Whether removeSelectedRecords would delete: the options and the source allow it, and each record that it
    /// would take meets the rule of the handlers.
    bool canRemoveRecords() const;
    /// Asks first, unless the options say otherwise.
    void removeSelectedRecords();
    /// Opens the editor of the current cell, if it has one, or flips its check box.
    void editCell();
    /// Stores what the open editor holds, and closes it.
    void commitEditor();
    /// Ends the current record's editing as moving off it does: a new record that nothing was set in since it began
    /// goes, however it is posted (Post, Enter, a command that needs the rows stored), and another is posted.
    void post();
    /// A new record that nothing was set in since it began, neither by the user nor by code after its `newRow`: the
    /// initial values and the master's link are no entry. A detail's row entered under it is.
    bool holdsUntouchedNewRecord() const;
    void cancel();
    /// Sets a cell of the current record as the user would, if the user could; text is read as typed text is.
    void writeCell(const GridColumn& column, const Value& value);
    /// Flips the check box of a cell of the current record; false when it has none that may change.
    bool toggleCell(const GridColumn& column);
    /// Writes the value into every selected cell that takes one, posting each record of a selection.
    /// Goes on after a refusal, and returns the messages of the refusals.
    QStringList setSelectionValue(const Value& value);

    /// Asks for a value and sets it likewise; false when the user cancels.
    bool askSelectionValue();

    /// As text with tabs. Without a selection, the current cell.
    void copy();
    /// Every record that passes the filters, with the visible columns.
    void copyAll();
    void cut();
    /// From the first selected cell on, appending records where that is allowed.
    void paste();
    /// Removes selected records, or empties selected cells.
    void deleteSelection();

    // For the grid's own parts and for exports

    GridModel& model() const { return *m_model; }
    GridView& view() const { return *m_view; }
    GroupPanel& groupPanel() const { return *m_groupPanel; }
    /// Hands the search panel, which stands above the rows, to a host that places it among its own controls, such as
    /// beside the grid's tool bar; it stays the grid's and goes with it.
    QWidget& releaseSearchPanel();

    /// Sets who supplies a new menu for the corner cell of any grid.
    static void setCornerMenu(std::function<QMenu*(DataGrid&)> provider);
    /// Null without a provider.
    QMenu* makeCornerMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    /// The focus or the selection is elsewhere, or the rows changed. Sent once for many changes.
    void stateChanged();

protected:
    bool event(QEvent* event) override;

private:
    void cursorMoved();
    void scheduleSettle();
    void settle();
    bool mayMoveCursor() const;
    std::optional<int> expectedRecordIndex() const;
    void moveToRecord(int index);
    void focusCollapsedParent();
    void postRecord();
    void announceCurrent();
    void startRecord(void (DataSet::*start)());
    void arrangePanels();
    Navigator& navigator();
    void leaveRecord();
    void fillSelection(const Value& value);
    /// The records that removeSelectedRecords takes.
    std::vector<Row> recordsToRemove() const;
    void copyBlock(const GridBlock& block);

    /// What was in focus when the grid last settled.
    struct Focus
    {
        RowId id = kNoRow;
        int generation = -1;
        int recordIndex = 0;
        Value key;
        bool removed = false;
        int movesSince = 0;
    };

    std::unique_ptr<GridSource> m_ownSource;
    std::unique_ptr<GridModel> m_model;
    std::unique_ptr<GridSelection> m_selection;
    GridView* m_view;
    SearchBar* m_searchBar;
    GroupPanel* m_groupPanel;
    Navigator* m_navigator = nullptr;
    QTimer* m_settleTimer;
    GridColumn* m_currentColumn = nullptr;
    QString m_focusedGroup;
    RowId m_cursor = kNoRow;
    Focus m_focus;
    bool m_rowsChanged = false;
    bool m_cursorMoved = false;
};

} // namespace quenley
