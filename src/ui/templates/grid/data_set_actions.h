#pragma once

#include "platform/widgets/actions/action.h"
#include "platform/widgets/ribbon/ribbon_item.h"

#include <QCoreApplication>

#include <vector>

namespace quenley {

class DataGrid;
class DataSet;

/// The commands on the records of a data set. With a grid they follow its order, selection and options.
class TDataSetActions
{
    Q_DECLARE_TR_FUNCTIONS(TDataSetActions)

public:
    TDataSetActions(QWidget& owner, DataSet& dataSet, DataGrid* grid = nullptr);

    /// Insert, Delete, Edit, Post and Cancel.
    RibbonItems EditItems();
    RibbonItems MoveItems() { return {acDSFirst, acDSPrior, acDSNext, acDSLast}; }
    /// The commands work on the records of whichever of `grids` the focus of the window is in or was in last, and
    /// of the first until then: in a window of a master beside its details, Delete deletes the detail that the user
    /// chose, not its master.
    void FollowFocus(std::vector<DataGrid*> grids);

    Action acDSFirst;
    Action acDSPrior;
    Action acDSNext;
    Action acDSLast;
    Action acDSInsert;
    Action acDSDelete;
    Action acDSEdit;
    Action acDSPost;
    Action acDSCancel;

private:
    QWidget& m_owner;

    void WorkOn(DataSet& dataSet);
    void WorkThrough(DataGrid& grid);
};

/// "Auto edit", an action named acAutoEdit of `window`, at first `on`: whether typing in its grids starts editing
/// their records, or only F2 and the navigator do. It is offered while one of them takes a change, and drawn
/// released while none does, since then it switches nothing on.
ActionOptions AutoEditToggle(QWidget& window, bool on);

} // namespace quenley
