#pragma once

#include <QColor>
#include <QFlags>
#include <QString>

namespace quenley {

/// What the user has selected. With None, the current cell stands for the selection.
enum class GridSelectionKind { None = 0, Records = 1, Rectangle = 2, Columns = 4, All = 8 };
using GridSelectionKinds = QFlags<GridSelectionKind>;
Q_DECLARE_OPERATORS_FOR_FLAGS(GridSelectionKinds)

/// The commands of the grid's Edit menu and their keys.
enum class GridEditAction { Cut = 1, Copy = 2, Paste = 4, Delete = 8, SelectAll = 16, All = 31 };
using GridEditActions = QFlags<GridEditAction>;
Q_DECLARE_OPERATORS_FOR_FLAGS(GridEditActions)

/// What the user may do to the records, as far as the source allows it too.
enum class GridOperation { Insert = 1, Update = 2, Delete = 4, All = 7 };
using GridOperations = QFlags<GridOperation>;
Q_DECLARE_OPERATORS_FOR_FLAGS(GridOperations)

/// The parts of the user's view that are stored with the columns' order, width and visibility.
enum class GridMemory { Sort = 1, Filter = 2, Groups = 4, Search = 8 };
using GridMemories = QFlags<GridMemory>;
Q_DECLARE_OPERATORS_FOR_FLAGS(GridMemories)

/// The buttons of the navigator. Those of an operation that is not allowed stay out of sight.
enum class NavigatorButton {
    Moves = 1,
    Insert = 2,
    Delete = 4,
    Edit = 8, ///< edit, post and cancel
    Refresh = 16,
    Search = 32,
    Standard = 47
};
using NavigatorButtons = QFlags<NavigatorButton>;
Q_DECLARE_OPERATORS_FOR_FLAGS(NavigatorButtons)

enum class SearchPanel { Never, OnDemand, Always };

enum class TextMatch { AnyPart, WholeField, Beginning };

/// How typing into a grid that does not edit finds a record.
struct IncrementalSearch
{
    bool caseInsensitive = true;
    bool allFields = false;             ///< else only the current column
    bool ignoreCurrentPosition = false; ///< start at the first row instead of the current one
    bool matchFormat = false;           ///< compare the text shown instead of the plain value
    TextMatch match = TextMatch::Beginning;

    bool operator==(const IncrementalSearch&) const = default;
};

struct GridOptions
{
    // What is shown
    bool titles = true;
    bool indicator = true;
    bool lines = true;
    bool filterRow = false;
    bool groupPanel = false;
    bool groupFooters = false; ///< totals in a row under each group instead of in the group's row
    bool newItemRow = false;
    bool navigator = false;
    NavigatorButtons navigatorButtons = NavigatorButton::Standard;
    SearchPanel searchPanel = SearchPanel::OnDemand;
    bool autoWidth = false;     ///< the columns share the width of the grid
    bool spreadColumns = false; ///< the room the columns leave is shared by them all, not taken by the main text
    bool wrapText = false;      ///< rows grow to show their whole text
    int rowHeight = 0;      ///< of every record in pixels, its text wrapped within when wrapText; 0: as the text needs
    int leastLines = 0;     ///< the least height has room for one record of so many lines of text; 0: of one line
    bool rowSizing = false; ///< the user drags a record's lower edge in the indicator to give every record that height
    int frozenColumns = 0;
    QColor oddRowColor;  ///< invalid: from the palette
    QColor evenRowColor; ///< invalid: from the palette
    QString emptyText;   ///< empty: "No data to display"

    // Sorting, filtering, searching
    bool sortable = true;
    bool instantFilter = true;
    bool expandGroups = true;
    bool expandNodes = false; ///< whether tree nodes start expanded
    bool collapsible = true;  ///< else every node of a tree stays expanded, whatever the user or the code asks
    TextMatch searchMatch = TextMatch::AnyPart;
    IncrementalSearch incrementalSearch;

    // Selection
    bool rowSelect = false; ///< the focus is a whole row, as in a list
    bool multiSelect = false;
    bool selectionCheckBoxes = false;
    GridSelectionKinds allowedSelections =
        GridSelectionKind::Records | GridSelectionKind::Rectangle | GridSelectionKind::Columns | GridSelectionKind::All;
    QString averageFormat; ///< of the average that the navigator shows for selected numbers

    // Editing
    GridOperations operations = GridOperation::All;
    GridEditActions editActions = GridEditAction::All;
    bool autoEdit = true; ///< typing starts editing a record; else the navigator or F2 must
    bool editModeOnF2 = false;
    bool enterAsTab = true;
    /// Tab (and Enter as Tab) from the last cell of a record being entered begins the next record. A list whose
    /// records are each one choice, added by its navigator, turns it off: there the record is only taken.
    bool tabBeginsRecords = true;
    bool postOnNextColumn = false;
    bool setSelectionValue = false; ///< F2 asks for one value for all selected cells
    bool confirmDelete = true;

    // What is stored for the user
    bool storeLayout = true;
    bool useDefaults = true; ///< the user's default grid settings apply to this grid
    GridMemories remember = GridMemory::Sort | GridMemory::Filter | GridMemory::Groups;

    bool operator==(const GridOptions&) const = default;
};

} // namespace quenley
