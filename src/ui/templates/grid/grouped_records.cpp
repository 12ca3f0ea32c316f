#include "ui/templates/grid/grouped_records.h"

#include "platform/system/error.h"
#include "platform/widgets/messages.h"

namespace quenley {

TGroupedRecords::TGroupedRecords(Options options) : F(std::move(options))
{
    DataSet& groups = F.groups;
    DataSet& records = F.records;
    // The row for "no group" stands for the top, where a group has no parent.
    groups.beforePost.add([&groups] {
        if (groups["PARENT_ID"].toInt64() == 0)
            groups.set("PARENT_ID", Value());
    });
    if (!F.noGroupIsNoGroup.isEmpty()) {
        groups.beforeRemove.add([&groups, message = F.noGroupIsNoGroup] {
            if (groups["GROUP_ID"].isNull())
                throw Error(message);
        });
    }
    // By parameter rather than as a detail, so that the row for "no group" lists the records without one.
    records.setParam("GROUP_ID", Value());
    groups.afterScroll.add([&groups, &records] {
        if (records.isOpen() && records.params()["GROUP_ID"] != groups["GROUP_ID"])
            records.open({{"GROUP_ID", groups["GROUP_ID"]}});
    });
    // A group still being typed is stored first, so that its records can name it.
    records.beforeInsert.add([&groups] { groups.post(); });
    records.newRow.add([&groups, &records, field = F.recordGroup] { records.set(field, groups["GROUP_ID"]); });
}

Grid TGroupedRecords::GroupGrid(Grid grid)
{
    DataSet& groups = F.groups;
    return grid.expanded()
        .canEdit([&groups](const GridCell& cell) {
            return !cell.row["GROUP_ID"].isNull() || groups.state() == DataSet::State::Insert;
        })
        .onDrop([this](const GridDrop& drop) { return CanDrop(drop); }, [this](const GridDrop& drop) { Drop(drop); })
        .draggable([&groups](const Row& row) { return !row["GROUP_ID"].isNull() && row.id() != groups.rowIdAt(0); });
}

void TGroupedRecords::Open()
{
    F.groups.first();
    F.records.open({{"GROUP_ID", F.groups["GROUP_ID"]}});
}

bool TGroupedRecords::CanMoveGroup(const Row& group, const Row& target) const
{
    if (!group || !target || group["GROUP_ID"].isNull() || group.id() == F.groups.rowIdAt(0))
        return false;
    // Already there: below its parent, or at the top, for which the row for "no group" stands.
    if (target["GROUP_ID"] == group["PARENT_ID"] || (target["GROUP_ID"].isNull() && group["PARENT_ID"].isNull()))
        return false;
    // Never below itself, nor below one of its own, which would make a ring of groups.
    for (Row above = target; above; above = F.groups.parentOf(above.id())) {
        if (above.id() == group.id())
            return false;
    }
    return true;
}

bool TGroupedRecords::CanDrop(const GridDrop& drop) const
{
    if (drop.rows.empty() || F.readOnly())
        return false;
    if (drop.from == &F.recordGrid)
        return drop.target && drop.target.id() != F.groups.currentId();
    if (drop.from == &F.groupGrid)
        return CanMoveGroup(drop.rows.front(), drop.target);
    return false;
}

void TGroupedRecords::Drop(const GridDrop& drop)
{
    if (drop.from == &F.recordGrid) {
        if (!confirm(tr("Move selected records to new group?")))
            return;
        QList<qint64> keys;
        for (const Row& row : drop.rows)
            keys << row[F.recordKey].toInt64();
        F.moveRecords(drop.target["GROUP_ID"], keys);
        F.records.refresh();
        return;
    }
    if (!CanMoveGroup(drop.rows.front(), drop.target) || !confirm(tr("Move selected group?")))
        return;
    F.groups.update(drop.rows.front().id(), {{"PARENT_ID", drop.target["GROUP_ID"]}});
}

} // namespace quenley
