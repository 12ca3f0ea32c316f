/*
 * Drives one grid through 1500 random steps for each seed from 1 to 6 and checks the model's rows
 * after each step. A step sends a mouse event or a key press, or changes the ledger or the grid by
 * program. Choices are drawn through below() from one generator seeded with the test parameter, so
 * an added or dropped draw changes the rest of a seed's run.
 */
#include "platform/grid/model/grid_model.h"
#include "platform/grid/view/grid_view.h"
#include "support/grid/sample_ledger.h"

#include <QRandomGenerator>

namespace quenley::test {
namespace {

/// Mixes the user's input with changes by the program, in an order that nobody would think of testing.
class GridRandomUse : public LedgerTest, public testing::WithParamInterface<int>
{
protected:
    int below(int limit) { return random.bounded(limit); }
    Qt::KeyboardModifiers modifiers()
    {
        // 0 gives Ctrl, 1 gives Shift, and 2 to 5 are cut to 2, so four draws in six press no
        // modifier.
        return std::array{Qt::ControlModifier, Qt::ShiftModifier, Qt::NoModifier}[std::min(below(6), 2)];
    }

    void useMouse(DataGrid& grid)
    {
        QWidget* viewport = grid.view().viewport();
        const QEvent::Type type = std::array{QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                                             QEvent::MouseButtonRelease, QEvent::MouseMove}[below(4)];
        // A release or double click happens where the last press or move left the pointer. In a
        // viewport 600 wide, x runs from -10 to 609, so some events fall outside it.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove)
            pointer = {below(viewport->width() + 20) - 10, below(viewport->height() + 40) - 30};
        QMouseEvent event(type, pointer, viewport->mapToGlobal(pointer), Qt::LeftButton, Qt::LeftButton, modifiers());
        QApplication::sendEvent(viewport, &event);
    }

    void useKeyboard()
    {
        using enum Qt::Key;
        const std::array keys{Key_Up, Key_Down,  Key_Left,   Key_Right,  Key_Tab,  Key_Return, Key_Escape,
                              Key_F2, Key_Space, Key_Insert, Key_Delete, Key_Home, Key_End,    Key_PageDown,
                              Key_1,  Key_A,     Key_C,      Key_V,      Key_Minus};
        QTest::keyClick(window->focusWidget(), keys[below(keys.size())], modifiers());
    }

    void changeByProgram(DataGrid& grid)
    {
        GridColumn& column = *grid.columns().all()[below(grid.columns().count())];
        const std::vector<std::function<void()>> changes = {
            [&] {
                // Where the ledger is a tree, KIND names the parent's CODE, so a new record can
                // point to a parent that is not there, or to itself.
                ledger.cancel(), ledger.append({{"CODE", below(900)}, {"NAME", "New"}, {"KIND", below(900)}});
            },
            [&] {
                // Four possible codes make keys repeat: a fifth append must reuse one.
                ledger.cancel(), ledger.append({{"CODE", below(4)}, {"NAME", "Parent"}});
            },
            [&] { ledger.remove(); },
            [&] { ledger.setPosition(below(8)); },
            [&] { ledger.setSort(below(2) ? "NAME" : ""); },
            [&] { below(4) ? void() : ledger.clear(); },
            [&] { column.grouped(below(3) / 2); },
            [&] { column.hidden(below(4) == 0); },
            [&] { column.filter(below(6) ? "" : "not null"); },
            [&] { grid.setSearchText(below(4) ? "" : "e"); },
            [&] { below(2) ? grid.expandAll() : grid.collapseAll(); },
            [&] {
                grid.setColumns({"CODE", "NAME", "KIND", GridColumn{"DEBIT"}.sum(), "POSTED", "CHECKED"});
            }};
        guard(changes[below(int(changes.size()))]);
    }

    QRandomGenerator random{quint32(GetParam())};
    QPoint pointer;
};

TEST_P(GridRandomUse, NeverCrashesAndShowsEachRecordAtMostOnce)
{
    // Seeds 3 and 6 show a tree, and 2, 4 and 6 get the extra options; 1 and 5 have neither.
    if (GetParam() % 3 == 0)
        ledger.setTree("CODE", "KIND");
    Grid declared = ledgerGrid().filterRow().groupPanel().newItemRow().navigator().multiSelect().frozen(1);
    if (GetParam() % 2 == 0)
        declared.groupFooters().wrapText().selectionCheckBoxes().draggable().onDrop({}, [](const GridDrop&) {});
    GridDriver grid = show(declared.option(&GridOptions::confirmDelete, false), {640, 360});
    ui.onOtherDialog([](QWidget& dialog) { dialog.close(); });
    const ErrorHandler strict =
        setErrorHandler([](std::exception_ptr error) { EXPECT_THROW(std::rethrow_exception(error), Error); });

    for (int step = 0; step < 1500; ++step) {
        const int choice = below(10);
        choice < 5 ? useMouse(*grid) : choice < 9 ? useKeyboard() : changeByProgram(*grid);
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (below(4) == 0)
            UiDriver::settle();

        // Rows of other kinds pass; a record must still be in the ledger, and insert() tells false
        // when its id was already shown.
        std::set<RowId> shown;
        for (const GridRow& row : grid->model().rows())
            ASSERT_TRUE(!row.isRecord() || (ledger.positionOf(row.id) >= 0 && shown.insert(row.id).second)) << step;
    }
    // The window goes while the strict handler is still set, so an error handed to it on closing
    // is checked too.
    window.reset();
    setErrorHandler(strict);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GridRandomUse, testing::Range(1, 7));

} // namespace
} // namespace quenley::test
