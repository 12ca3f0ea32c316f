/*
 * Turns key presses in a grid into moves, folding, commands, editing or a search by typing. A key
 * passes through a chain of handlers, each returning false to let the next one try, and a final
 * false leaves it to the window. Moves of the focus go through moveTo, apart from those the grid
 * makes itself when it adds records, and moveTo also maintains the anchor of a Shift selection.
 * The text typed so far in a search is shared state: while it is not empty, printable keys go to
 * the search first, until a pause or another handled key ends it.
 */
#include "platform/grid/input/grid_keyboard.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/input/filter_editor.h"
#include "platform/grid/model/column_filter.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/view/grid_view.h"

#include <QKeyEvent>

namespace quenley {
namespace {

// Milliseconds without a further key after which the typed text is forgotten.
constexpr int kIncrementalSearchPause = 1500;

// Keys on the number pad carry a modifier of their own. Without masking it, the pad's Enter would
// fail the test for no modifiers in handleEditKey.
Qt::KeyboardModifiers modifiersOf(const QKeyEvent& key)
{
    return key.modifiers() & ~Qt::KeypadModifier;
}

} // namespace

bool isEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

GridKeyboard::GridKeyboard(GridView& view) : m_view(view), m_grid(view.grid())
{
    m_typingOver.setSingleShot(true);
    // GridKeyboard is no QObject, so the view serves as the context of the connection.
    QObject::connect(&m_typingOver, &QTimer::timeout, &view, [this] { endIncrementalSearch(); });
}

// Holds for Escape alone, and while there is an edit, a running search or a search text for it to
// end. The model is asked first because the data set is used only once it is open.
bool GridKeyboard::claims(const QKeyEvent& key) const
{
    const bool editing = m_grid.model().isOpen() && m_grid.dataSet()->isEditing();
    return key.key() == Qt::Key_Escape && (editing || !m_typed.isEmpty() || !m_grid.searchText().isEmpty());
}

bool GridKeyboard::handle(const QKeyEvent& key)
{
    // The handlers below use the data set and the current column without checking them again.
    if (!m_grid.model().isOpen() || !m_grid.currentColumn())
        return false;
    // During a search, Space and + belong to the typed text, so they must get here before the
    // handlers that would tick a cell or unfold a row.
    if (!m_typed.isEmpty() && key.key() != Qt::Key_Escape && (key.key() == Qt::Key_Backspace || key.text() >= " "))
        return handleTyping(key);
    // Where + is a shifted key, it still opens what is folded.
    const bool plain =
        modifiersOf(key) == Qt::NoModifier || (key.key() == Qt::Key_Plus && modifiersOf(key) == Qt::ShiftModifier);
    // The order matters: folding comes before moving, or Left and Right would never reach a tree
    // node, and typing comes last, as it takes any printable key.
    const bool handled =
        (plain && handleTreeKey(key.key())) || handleShortcut(key) || handleMove(key) || handleEditKey(key);
    // Typing itself returns through handleTyping and so keeps the search alive.
    if (handled)
        endIncrementalSearch();
    return handled || handleTyping(key);
}

void GridKeyboard::moveTo(int row, GridColumn* column, bool extend, bool wholeRecords)
{
    GridSelection& selection = m_grid.selection();
    const GridColumns& columns = m_grid.columns();
    // Shift needs a starting point. When nothing is selected or the anchor record has no row any
    // more, it is the cell that has the focus before this move. Shift+Down twice from row 3 thus
    // keeps row 3 as the anchor and ends on row 5.
    if (!extend || selection.isEmpty() || m_grid.model().rowOf(m_anchorRecord) < 0) {
        m_anchorRecord = m_grid.dataSet()->currentId();
        m_anchorColumn = columns.visibleIndexOf(m_grid.currentColumn());
    }
    m_grid.moveToRow(row);
    m_grid.setCurrentColumn(column);

    // Read after the move, which may have ended on a row without a record, such as a group
    // heading.
    const RowId record = m_grid.current().id();
    if (!extend) {
        m_anchorRecord = record;
        // Asked from the grid and not taken from `column`, which may be null.
        m_anchorColumn = columns.visibleIndexOf(m_grid.currentColumn());
        // Ticks are not lost by merely moving.
        if (!m_grid.options().selectionCheckBoxes || selection.kind() == GridSelectionKind::Rectangle)
            selection.clear();
    } else if (record == kNoRow) {
        // Crossing a heading leaves selection and anchor alone, so the next extending move goes on
        // from the same anchor.
        return;
    } else if (!wholeRecords && selection.kind() != GridSelectionKind::Records &&
               selection.allows(GridSelectionKind::Rectangle) && m_anchorColumn < std::ssize(columns.visible())) {
        // The anchor column is an index into the visible columns and may be too large once some
        // are hidden. With index 5 and 4 columns left, the test above fails and whole records are
        // selected, if allowed.
        selection.selectRectangle(m_anchorRecord, columns.visible()[m_anchorColumn], record, m_grid.currentColumn());
    } else if (selection.allows(GridSelectionKind::Records)) {
        selection.selectRange(m_anchorRecord, record);
    }
}

bool GridKeyboard::handleMove(const QKeyEvent& key)
{
    if (key.modifiers() & Qt::AltModifier)
        return false;
    const bool extend = key.modifiers() & Qt::ShiftModifier;
    const bool toEnd = key.modifiers() & Qt::ControlModifier;
    const GridColumns::List& columns = m_grid.columns().visible();
    const int lastColumn = static_cast<int>(columns.size()) - 1;
    const int lastRow = m_grid.model().rowCount() - 1;
    // Two lines less than are in sight, so that some context remains: 20 lines give 18, and 2
    // lines still give 1.
    const int page = std::max(1, static_cast<int>(m_view.places().lines().size()) - 2);
    // Home and End run along the record, unless Ctrl is held or whole rows are selected.
    const bool alongRows = toEnd || m_grid.options().rowSelect;
    const int forwards = m_view.isRightToLeft() ? -1 : 1;
    int row = m_grid.currentRow();
    int column = m_grid.columns().visibleIndexOf(m_grid.currentColumn());

    switch (key.key()) {
    case Qt::Key_Down:
        if (!toEnd) {
            moveDown(extend);
            return true;
        }
        row = lastRow;
        break;
    case Qt::Key_Up:
        // From the top row, Up goes on into the filter row. With Shift it does not, as that
        // extends a selection.
        if (row <= 0 && !extend && m_grid.options().filterRow) {
            m_view.filterEditor().open(*columns[column]);
            return true;
        }
        row = toEnd ? 0 : row - 1;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        row += key.key() == Qt::Key_PageUp ? -page : page;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Ctrl adds the full width and leaves the rest to the clamp below: from column 2 of 5,
        // Ctrl+Right gives 2 + 4 = 6, clamped to 4, and Ctrl+Left gives -2, clamped to 0.
        column += (key.key() == Qt::Key_Right ? forwards : -forwards) * (toEnd ? lastColumn : 1);
        break;
    case Qt::Key_Home:
        (alongRows ? row : column) = 0;
        break;
    // One value serves both axes. With 100 rows and 5 columns, End along a record sets column 99,
    // which is clamped to 4.
    case Qt::Key_End:
        (alongRows ? row : column) = std::max(lastRow, lastColumn);
        break;
    default:
        return false;
    }
    // Only the column is clamped here; the row is handed on as computed, even when a page up has
    // taken it below 0.
    moveTo(row, columns[std::clamp(column, 0, lastColumn)], extend);
    return true;
}

void GridKeyboard::moveDown(bool extend)
{
    const GridModel& model = m_grid.model();
    // Compares records and not row numbers; a grid without records counts as being at its end.
    const bool atEnd = model.records().empty() || model.records().back() == m_grid.current().id();
    const bool isBlankNew = m_grid.holdsUntouchedNewRecord();
    // Past the last record, Down begins a new one only where inserting and automatic editing are
    // on and the grid is no tree; otherwise it just posts. On a new record still untouched it does
    // nothing, so holding the key does not pile up blank ones.
    if (!atEnd || extend)
        moveTo(m_grid.currentRow() + 1, nullptr, extend);
    else if (!m_grid.allows(GridOperation::Insert) || !m_grid.options().autoEdit || model.isTree())
        m_grid.post();
    else if (!isBlankNew)
        m_grid.appendRecord();
}

bool GridKeyboard::handleTreeKey(int key)
{
    const int row = m_grid.currentRow();
    const GridModel& model = m_grid.model();
    // In a flat grid, a record without a panel has nothing to fold, so its keys go on to the other
    // handlers.
    if (row < 0 || (!model.isTree() && model.rows()[row].isRecord() && !model.rows()[row].expandable))
        return false;
    const GridRow entry = model.rows()[row];
    // A record's panel opens and closes with the signs only: the arrows go on moving between its cells.
    const bool isNode = model.isTree() || !entry.isRecord();
    // In a tree, the arrows fold a record only from the first visible column or with whole-row
    // selection. In other columns they have to move between cells.
    const bool arrowsFold = isNode && (m_grid.options().rowSelect || !entry.isRecord() ||
                                       m_grid.currentColumn() == m_grid.columns().visible().front());
    const bool inwards = arrowsFold && key == (m_view.isRightToLeft() ? Qt::Key_Left : Qt::Key_Right);
    const bool outwards = arrowsFold && key == (m_view.isRightToLeft() ? Qt::Key_Right : Qt::Key_Left);
    // In a cell that can be edited, + and - are text to type and must not fold the record.
    const bool signsFold = !entry.isRecord() || !typingEdits();

    // A heading may always be closed, a record only if the options allow it. When there is nothing
    // to close, the outward arrow goes to the parent, and at level 0 the key is left to
    // handleMove.
    if (entry.expandable && !entry.expanded && (inwards || (signsFold && key == Qt::Key_Plus))) {
        m_grid.setRowExpanded(row, true);
    } else if (entry.expanded && (!entry.isRecord() || m_grid.options().collapsible) &&
               (outwards || (signsFold && key == Qt::Key_Minus))) {
        m_grid.setRowExpanded(row, false);
    } else if (outwards && entry.level > 0) {
        // Walks up to the nearest row of a lower level. With levels 0, 1, 2, 2 and the focus on
        // row 3, it passes row 2 and stops at row 1. It relies on such a row being above each
        // entry whose level is over 0.
        int parent = row;
        while (model.rows()[parent].level >= entry.level)
            --parent;
        moveTo(parent, nullptr, false);
    } else {
        return false;
    }
    return true;
}

bool GridKeyboard::handleShortcut(const QKeyEvent& key)
{
    const GridEditActions actions = m_grid.options().editActions;
    const bool withControl = modifiersOf(key) == Qt::ControlModifier;
    GridSelection& selection = m_grid.selection();
    // An action that the options exclude does not match, and its key goes on to the later
    // handlers. Ctrl+Delete acts on the selection if there is one, else on records. A cell's
    // button function is run from a copy, so it survives even if it removes its own column.
    if (key.matches(QKeySequence::Copy) && actions & GridEditAction::Copy)
        m_grid.copy();
    else if (key.matches(QKeySequence::Cut) && actions & GridEditAction::Cut)
        m_grid.cut();
    else if (key.matches(QKeySequence::Paste) && actions & GridEditAction::Paste)
        m_grid.paste();
    else if (withControl && key.key() == Qt::Key_Delete && actions & GridEditAction::Delete)
        selection.isEmpty() ? m_grid.removeSelectedRecords() : m_grid.deleteSelection();
    else if (key.matches(QKeySequence::SelectAll) && actions & GridEditAction::SelectAll &&
             selection.allows(GridSelectionKind::All))
        selection.selectAll();
    else if (withControl && key.key() == Qt::Key_Space && selection.allows(GridSelectionKind::Columns))
        selection.selectColumns({m_grid.currentColumn()});
    else if (key.matches(QKeySequence::Find) && m_grid.options().searchPanel != SearchPanel::Never)
        m_grid.showSearchPanel();
    else if (withControl && isEnter(key) && m_grid.current() && m_grid.currentColumn() &&
             m_grid.offersButton(m_grid.current().id(), *m_grid.currentColumn()))
        std::function(m_grid.currentColumn()->spec().button)();
    else if (modifiersOf(key) == Qt::AltModifier && key.key() == Qt::Key_Down && typingEdits())
        m_view.cellEditor().dropDown();
    else
        return false;
    return true;
}

bool GridKeyboard::handleEditKey(const QKeyEvent& key)
{
    if (modifiersOf(key) != Qt::NoModifier)
        return false;

    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return enter();
    case Qt::Key_Escape:
        return escape();
    case Qt::Key_Space:
        return space();
    case Qt::Key_F2:
        editOnF2();
        return true;
    case Qt::Key_Insert:
        m_grid.insertRecord();
        // Where records may not be added, Insert counts as not handled.
        return m_grid.allows(GridOperation::Insert);
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // The key goes along to the editor, so that it acts on the cell's text at once.
        return typingEdits() && m_view.cellEditor().openWith(key);
    default:
        return false;
    }
}

bool GridKeyboard::activate()
{
    if (!m_grid.handlers().activate || !m_grid.current())
        return false;
    // The window's handler may read the record, so pending changes are stored first. If that
    // throws, the handler is not run.
    m_grid.post();
    m_grid.handlers().activate();
    return true;
}

bool GridKeyboard::enter()
{
    const int row = m_grid.currentRow();
    // The current row holds no record, so it is a heading, and Enter folds or unfolds it.
    if (row >= 0 && !m_grid.current()) {
        m_grid.setRowExpanded(row, !m_grid.model().rows()[row].expanded);
        return true;
    }
    // During an edit, Enter belongs to the entry and does not run the window's handler.
    if (!m_grid.dataSet()->isEditing() && activate())
        return true;
    // Remembered before the post ends the edit. Enter counts as handled if it finished an edit;
    // otherwise it stays free for the window.
    const bool wasEditing = m_grid.dataSet()->isEditing();
    if (m_grid.options().enterAsTab ? tab(true) : typingEdits() && m_view.cellEditor().open())
        return true;
    m_grid.post();
    return wasEditing;
}

// Takes back one thing for each press, the latest first: the typed search, then the edit, then the
// search text. With all three present it takes three presses.
bool GridKeyboard::escape()
{
    if (!m_typed.isEmpty())
        endIncrementalSearch();
    else if (m_grid.dataSet()->isEditing() && m_grid.model().operations())
        m_grid.cancel();
    else if (!m_grid.searchText().isEmpty())
        m_grid.setSearchText({});
    else
        return false;
    return true;
}

bool GridKeyboard::space()
{
    const RowId record = m_grid.current().id();
    if (m_grid.toggleCell(*m_grid.currentColumn()))
        return true;
    // Where typing edits, Space is passed on and starts the editor as a character.
    if (record == kNoRow || !m_grid.options().selectionCheckBoxes || typingEdits())
        return false;
    m_grid.selection().setRecordSelected(record, !m_grid.selection().containsRecord(record));
    return true;
}

void GridKeyboard::editOnF2()
{
    const GridOptions& options = m_grid.options();
    // A declined or impossible question about the whole selection falls through to editing the
    // single cell.
    if (options.setSelectionValue && !m_grid.selection().isEmpty() && m_grid.allows(GridOperation::Update) &&
        m_grid.askSelectionValue())
        return;
    if (options.autoEdit || options.editModeOnF2 || m_grid.dataSet()->isEditing()) {
        // Stays on the same row but drops the selection, unless it consists of ticks, and sets the
        // anchor here.
        moveTo(m_grid.currentRow(), nullptr, false);
        // A check box has no editor to open: its record goes into editing, so that a click or Space switches it.
        if (!m_view.cellEditor().open() && m_grid.current() && m_grid.currentColumn() &&
            m_grid.canEdit(m_grid.current().id(), *m_grid.currentColumn()))
            m_grid.model().source()->edit();
    }
}

bool GridKeyboard::tab(bool forwards)
{
    const bool mayEdit = m_grid.model().isOpen() && (m_grid.options().autoEdit || m_grid.dataSet()->isEditing());
    if (!mayEdit || !m_grid.current() || m_grid.options().rowSelect)
        return false;
    const GridColumns::List columns = m_grid.columns().visible();
    const int step = forwards ? 1 : -1;
    // Looks from `column` on in the direction of travel, and gives null when no cell on that side
    // can be edited.
    const auto editableFrom = [&](RowId id, int column) -> GridColumn* {
        for (; column >= 0 && column < std::ssize(columns); column += step) {
            if (m_grid.canEdit(id, *columns[column]))
                return columns[column];
        }
        return nullptr;
    };

    int row = m_grid.currentRow();
    GridColumn* next =
        editableFrom(m_grid.current().id(), m_grid.columns().visibleIndexOf(m_grid.currentColumn()) + step);
    if (!next) {
        // Skips headings to the neighbouring record: from row 4 with a heading at 5 it tries row
        // 6, at its first column going forwards or its last going backwards. Only that one record
        // is tried.
        const std::vector<GridRow>& rows = m_grid.model().rows();
        do
            row += step;
        while (row >= 0 && row < std::ssize(rows) && !rows[row].isRecord());
        if (row >= 0 && row < std::ssize(rows))
            next = editableFrom(rows[row].id, forwards ? 0 : static_cast<int>(columns.size()) - 1);
    }

    // Entering records goes on with the next one; merely passing through the grid adds none.
    const bool isEntering = m_grid.dataSet()->state() == DataSet::State::Insert && m_grid.dataSet()->isModified();
    if (next)
        moveTo(row, next, false);
    else if (forwards && isEntering && !m_grid.model().isTree() && m_grid.options().tabBeginsRecords)
        m_grid.appendRecord();
    else {
        // Where no other record is begun, the one entered is taken, and Tab goes on past the grid.
        if (forwards && isEntering && !m_grid.options().tabBeginsRecords)
            m_grid.post();
        return false;
    }
    return true;
}

bool GridKeyboard::typingEdits() const
{
    if (!m_grid.options().autoEdit && !m_grid.dataSet()->isEditing())
        return false;
    // Without records there is no cell to ask, and typing would begin the first one, so the right
    // to insert decides.
    if (m_grid.model().records().empty())
        return m_grid.allows(GridOperation::Insert);
    return m_grid.canEdit(m_grid.current().id(), *m_grid.currentColumn());
}

bool GridKeyboard::handleTyping(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Backspace && !m_typed.isEmpty()) {
        // Searches again with the shorter text: "abc" becomes "ab", and after the last letter the
        // text is empty and no record is looked for.
        searchIncrementally(m_typed.chopped(1));
        return true;
    }
    // Ctrl or Alt alone makes a command. Both together are how Windows reports AltGr, which types
    // characters such as @ on some layouts, so they count as text.
    const bool isCommand = bool(key.modifiers() & Qt::ControlModifier) != bool(key.modifiers() & Qt::AltModifier);
    if (key.text().isEmpty() || !key.text()[0].isPrint() || isCommand)
        return false;
    // Editing wins over searching, but only for the first character; a search already begun keeps
    // the keys.
    if (m_typed.isEmpty() && typingEdits())
        return m_view.cellEditor().openWith(key);
    searchIncrementally(m_typed + key.text());
    return true;
}

void GridKeyboard::searchIncrementally(const QString& typed)
{
    const IncrementalSearch& how = m_grid.options().incrementalSearch;
    const GridColumns::List columns =
        how.allFields ? m_grid.columns().visible() : GridColumns::List{m_grid.currentColumn()};
    const Qt::CaseSensitivity sensitivity = how.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const std::vector<RowId>& records = m_grid.model().records();
    // A current record that is not in the list gives a negative index, which becomes 0.
    const size_t start =
        how.ignoreCurrentPosition ? 0 : std::max(0, m_grid.model().recordIndexOf(m_grid.current().id()));

    // Stored before the search, so the text keeps growing even while nothing matches.
    m_view.changeHighlights().typed = m_typed = typed;
    m_typingOver.start(kIncrementalSearchPause);
    // Starts with the current record itself, so a longer text stays there as long as it still
    // matches, and wraps round: with 10 records and start 7 the order is 7, 8, 9, 0 to 6.
    for (size_t offset = 0; offset < records.size() && !typed.isEmpty(); ++offset) {
        const RowId id = records[(start + offset) % records.size()];
        for (GridColumn* column : columns) {
            if (matchesText(how.matchFormat ? column->text(id) : column->editText(id), typed, how.match, sensitivity)) {
                // May change which rows exist, so the row number is asked for only afterwards.
                m_grid.model().reveal(id);
                return moveTo(m_grid.model().rowOf(id), column, false);
            }
        }
    }
}

void GridKeyboard::endIncrementalSearch()
{
    // The member and the view's copy are cleared together, or the highlight would outlast the
    // search.
    if (!m_typed.isEmpty())
        m_view.changeHighlights().typed = m_typed = {};
}

} // namespace quenley
