#pragma once

#include "platform/grid/grid.h"
#include "platform/widgets/actions/action.h"

#include <QCoreApplication>

#include <functional>

namespace quenley {

/// A register kept in a tree of groups, as the workflow templates, the resources and the products are: the groups,
/// whose first row stands for the records without a group, and beside them the records of the focused group. It
/// ties the two lists together, and moves groups and records by dragging them onto a group.
///
///     TGroupedRecords FGrouped{{.groups = ibdsMain, .groupGrid = dgMainGrid, .records = fbqResources,
///                               .recordGrid = tvResources, .recordKey = "RESOURCE_ID",
///                               .moveRecords = [](const Value& group, const QList<qint64>& keys) { ... }}};
class TGroupedRecords
{
    Q_DECLARE_TR_FUNCTIONS(TGroupedRecords)

public:
    struct Options
    {
        DataSet& groups; ///< GROUP_ID, PARENT_ID; the first row has a null key
        DataGrid& groupGrid;
        DataSet& records; ///< opened with the parameter GROUP_ID, so that a null one lists those without a group
        DataGrid& recordGrid;
        QString recordKey;
        QString recordGroup = "GROUP_ID"; ///< the record's column that names its group
        /// Moves the records of these keys to the group, null for none, and stores that.
        std::function<void(const Value& group, const QList<qint64>& keys)> moveRecords;
        std::function<bool()> readOnly = [] { return false; };
        /// Shown when the first row is to be deleted; without it the row is not refused here.
        QString noGroupIsNoGroup = {};
    };

    explicit TGroupedRecords(Options options);

    /// The group tree's grid with what the register needs of it: expanded, the first row read-only, groups and
    /// records dropped on it.
    Grid GroupGrid(Grid grid);
    /// After the groups are opened: the first row is focused, and the records without a group listed.
    void Open();

    /// Whether `group` may be put below `target`; the row for "no group" stands for the top.
    bool CanMoveGroup(const Row& group, const Row& target) const;
    bool CanDrop(const GridDrop& drop) const;
    void Drop(const GridDrop& drop);

private:
    Options F;
};

} // namespace quenley
