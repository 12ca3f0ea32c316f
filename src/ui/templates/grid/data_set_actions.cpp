/*
 * Binds one set of record commands to what they act on: a data set directly, one grid, or
 * whichever of several grids had the focus last. The constructor binds the data set first and lays
 * the grid's handlers over that, and FollowFocus rebinds the same actions to a list of grids.
 * Handlers and rules look up the position and state when they run, and refer to the data set and
 * grids without owning them, so those must outlive the actions. AutoEditToggle separately builds
 * the options of a toggle that switches typing-to-edit for the grids of a window.
 */
#include "ui/templates/grid/data_set_actions.h"

#include "platform/grid/data_grid.h"
#include "platform/widgets/messages.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace quenley {

TDataSetActions::TDataSetActions(QWidget& owner, DataSet& dataSet, DataGrid* grid)
    : acDSFirst(&owner, "acDSFirst", tr("First"), "first", {.hint = tr("First record")}),
      acDSPrior(&owner, "acDSPrior", tr("Prior"), "previous", {.hint = tr("Prior record")}),
      acDSNext(&owner, "acDSNext", tr("Next"), "next", {.hint = tr("Next record")}),
      acDSLast(&owner, "acDSLast", tr("Last"), "last", {.hint = tr("Last record")}),
      acDSInsert(&owner, "acDSInsert", tr("Insert"), "add", {.hint = tr("Insert record")}),
      acDSDelete(&owner, "acDSDelete", tr("Delete"), "delete", {.hint = tr("Delete record")}),
      acDSEdit(&owner, "acDSEdit", tr("Edit"), "edit", {.hint = tr("Edit record")}),
      acDSPost(&owner, "acDSPost", tr("Post"), "post", {.hint = tr("Apply record changes")}),
      acDSCancel(&owner, "acDSCancel", tr("Cancel"), "undo", {.hint = tr("Discard record changes")}),
      m_owner(owner)
{
    // The order matters: WorkThrough gives Post and Cancel no rule of their own and leaves them
    // the one set here.
    WorkOn(dataSet);
    if (grid)
        WorkThrough(*grid);
}

RibbonItems TDataSetActions::EditItems()
{
    return {ribbon::large(acDSInsert), ribbon::large(acDSDelete), acDSEdit, acDSPost, acDSCancel};
}

void TDataSetActions::WorkOn(DataSet& dataSet)
{
    // Capturing the reference parameter binds the data set itself, so these closures still work
    // after this method returns.
    const Rule hasPrior = [&] { return dataSet.position() > 0; };
    // With 5 rows, position 4 is not below 4, so Next and Last are off on the last row. With no
    // rows the bound is -1 and they are off as well.
    const Rule hasNext = [&] { return dataSet.position() < dataSet.rowCount() - 1; };
    const Rule isEditing = [&] { return dataSet.isEditing(); };
    const Handler remove = [&] {
        if (confirm(tr("Delete record?")))
            dataSet.remove();
    };
    acDSFirst.onRun([&] { dataSet.first(); }).enabledWhen(hasPrior);
    acDSPrior.onRun([&] { dataSet.previous(); }).enabledWhen(hasPrior);
    acDSNext.onRun([&] { dataSet.next(); }).enabledWhen(hasNext);
    acDSLast.onRun([&] { dataSet.last(); }).enabledWhen(hasNext);
    acDSInsert.onRun([&] { dataSet.insert(); }).enabledWhen([&] { return dataSet.canInsert(); });
    acDSDelete.onRun(remove).enabledWhen([&] { return dataSet.canRemove() && !dataSet.isEmpty(); });
    acDSEdit.onRun([&] { dataSet.edit(); }).enabledWhen([&] { return dataSet.canEdit() && !dataSet.isEditing(); });
    // As a grid's Post does: a new record that nothing was entered in goes, rather than being stored blank or
    // refused for its required fields.
    const Handler post = [&] {
        // Has to precede isUntouchedNew, or a value not yet collected from an editor would leave
        // the new record looking blank and have it cancelled.
        dataSet.collectEdits();
        if (dataSet.isUntouchedNew())
            dataSet.cancel();
        else
            dataSet.post();
    };
    acDSPost.onRun(post).enabledWhen(isEditing);
    acDSCancel.onRun([&] { dataSet.cancel(); }).enabledWhen(isEditing);
}

void TDataSetActions::WorkThrough(DataGrid& grid)
{
    const Rule hasPrior = [&] { return grid.currentRow() > 0; };
    // Asks only for a current row, so unlike in WorkOn, Next and Last stay enabled on the last
    // one.
    const Rule hasRows = [&] { return grid.currentRow() >= 0; };
    acDSFirst.onRun([&] { grid.moveToRow(0); }).enabledWhen(hasPrior);
    acDSPrior.onRun([&] { grid.moveToRow(grid.currentRow() - 1); }).enabledWhen(hasPrior);
    acDSNext.onRun([&] { grid.moveToRow(grid.currentRow() + 1); }).enabledWhen(hasRows);
    // No row count is looked up: moveToRow has to settle on the last row for an index past the
    // end, as it must for Next on the last row.
    acDSLast.onRun([&] { grid.moveToRow(INT_MAX); }).enabledWhen(hasRows);
    acDSInsert.onRun([&] { grid.insertRecord(); }).enabledWhen([&] { return grid.allows(GridOperation::Insert); });
    // Acts on the selection rather than on the data set's current record, and the question WorkOn
    // asks before removing is not asked here.
    acDSDelete.onRun([&] { grid.removeSelectedRecords(); }).enabledWhen([&] { return grid.canRemoveRecords(); });
    acDSEdit.onRun([&] { grid.editCell(); }).enabledWhen([&] { return grid.canEditCurrentRecord(); });
    acDSPost.onRun([&] { grid.post(); });
    acDSCancel.onRun([&] { grid.cancel(); });
}

// The list must not be empty, because its first grid serves when none has had the focus. It is
// copied, so later changes to the caller's vector have no effect.
void TDataSetActions::FollowFocus(std::vector<DataGrid*> grids)
{
    // The window keeps the widget that had its focus last, also while the focus is elsewhere.
    const auto focused = [&owner = m_owner, grids]() -> DataGrid& {
        const QWidget* focus = owner.focusWidget();
        // The focus is often on a cell editor inside the grid rather than on the grid itself,
        // hence the test for an ancestor.
        for (DataGrid* grid : grids)
            if (focus && (focus == grid || grid->isAncestorOf(focus)))
                return *grid;
        return *grids.front();
    };
    // The lookup is a local closure, so each rule and handler keeps its own copy; a reference to
    // it would dangle once this method returns.
    const Rule hasPrior = [focused] { return focused().currentRow() > 0; };
    const Rule hasRows = [focused] { return focused().currentRow() >= 0; };
    // A grid may have no data set, and then Post and Cancel are off.
    const Rule isEditing = [focused] { return focused().dataSet() && focused().dataSet()->isEditing(); };
    acDSFirst.onRun([focused] { focused().moveToRow(0); }).enabledWhen(hasPrior);
    acDSPrior.onRun([focused] { focused().moveToRow(focused().currentRow() - 1); }).enabledWhen(hasPrior);
    acDSNext.onRun([focused] { focused().moveToRow(focused().currentRow() + 1); }).enabledWhen(hasRows);
    acDSLast.onRun([focused] { focused().moveToRow(INT_MAX); }).enabledWhen(hasRows);
    acDSInsert.onRun([focused] { focused().insertRecord(); }).enabledWhen([focused] {
        return focused().allows(GridOperation::Insert);
    });
    acDSDelete.onRun([focused] { focused().removeSelectedRecords(); }).enabledWhen([focused] {
        return focused().canRemoveRecords();
    });
    acDSEdit.onRun([focused] { focused().editCell(); }).enabledWhen([focused] {
        return focused().canEditCurrentRecord();
    });
    acDSPost.onRun([focused] { focused().post(); }).enabledWhen(isEditing);
    acDSCancel.onRun([focused] { focused().cancel(); }).enabledWhen(isEditing);
}

ActionOptions AutoEditToggle(QWidget& window, bool on)
{
    // Where no grid of the window takes a change, as in a list that the user may only read, there is nothing to start
    // editing: the toggle is greyed and drawn released, and keeps what the user chose for when a grid takes changes.
    const Rule takesChange = [&window] {
        // One grid that allows either updating or inserting is enough. The grids are searched for
        // at each evaluation, so those created later count too.
        return std::ranges::any_of(window.findChildren<DataGrid*>(), [](const DataGrid* grid) {
            return grid->allows(GridOperation::Update) || grid->allows(GridOperation::Insert);
        });
    };
    // Shared because run writes the choice and checked reads it; a bool captured by value would
    // give each closure its own.
    const auto chosen = std::make_shared<bool>(on);
    // The action made from these options must be a descendant of the window with the object name
    // acAutoEdit, since run finds it by that name to read its state.
    return {.hint = TDataSetActions::tr("Start editing a record by typing in it"),
            .run =
                [&window, chosen] {
                    *chosen = window.findChild<QAction*>("acAutoEdit")->isChecked();
                    for (DataGrid* grid : window.findChildren<DataGrid*>())
                        grid->setOption(&GridOptions::autoEdit, *chosen);
                },
            .enabled = takesChange,
            .checked = [chosen, takesChange] { return *chosen && takesChange(); },
            .toggle = true,
            .on = on};
}

} // namespace quenley
