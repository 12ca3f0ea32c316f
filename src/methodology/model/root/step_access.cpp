/*
 * Answers what the current member may do with sections and items, and which of them hold signed
 * work. Outside an engagement the answer comes from LibraryAccess alone and nothing is signed.
 * Within one, the first question about an unknown ID reads the view for the whole engagement into
 * FSteps or FItems, and later questions are answered from there. Where EngagementAccessChecked is
 * false, the stored levels are ignored and full control is assumed. The sets of signed work and
 * the team leader flag are read separately, once, when first needed.
 */
#include "methodology/model/root/step_access.h"

#include "core/rights/acl.h"
#include "core/rights/element_access.h"
#include "methodology/model/method_store.h"

namespace quenley {
namespace {

const Sql kStepAccess{"select STEP_ID, PARENT_ID, ACTUAL_ACCESS_LEVEL, COMPLETED, COMPLETED_BY, CHECKED, "
                      "CHECKED_BY_MANAGER, CHECKED_BY_PARTNER from VIEW_USER_AUDIT_STEPS where AUDIT_ID = :AUDIT_ID"};

const Sql kItemAccess{"select ITEM_ID, STEP_ID, ACTUAL_ACCESS_LEVEL, COMPLETED, COMPLETED_BY, CHECKED,"
                      " CHECKED_BY_MANAGER, CHECKED_BY_PARTNER from VIEW_USER_AUDIT_STEP_ITEMS_NC"
                      " where AUDIT_ID = :AUDIT_ID"};

// The marks of the questions and procedures that bear any, with their paper, in the papers that the member reads.
const Sql kMarkedLines{"select PAPER_ID, COMPLETED, COMPLETED_BY, CHECKED, CHECKED_BY_MANAGER, CHECKED_BY_PARTNER"
                       " from GET_USER_MARKED_LINES(:AUDIT_ID)"};

// The sections that hold work signed off for the member, at any depth, among those he has full access to: what the
// server keeps from being deleted and, below the team leader, from being set inactive.
const Sql kSignedSections{"select STEP_ID from GET_USER_SIGNED_SECTIONS(:AUDIT_ID)"};

const Sql kLeadsTeam{"select IS_TEAM_LEADER from VIEW_USER_AUDITS where AUDIT_ID = :AUDIT_ID"};

TReviewMark MarkOf(const Query& row, const char* column, const char* by = nullptr)
{
    // By is -1 when the mark has no column for its author or that column is null.
    return {.Set = row[column].toBool(), .By = by && !row[by].isNull() ? row[by].toInt64() : -1};
}

} // namespace

TAuditAccessLevel LibraryAccess()
{
    return MayWrite("Methods") ? aalController : aalRead;
}

TAuditAccessLevel TStepAccess::Level(qint64 stepID)
{
    return Entry(stepID).Level;
}

// Level gives the access as assigned; this one also weighs the section's review marks and who set
// them against the current employee.
TAuditAccessLevel TStepAccess::Permissions(qint64 stepID)
{
    const TEntry& entry = Entry(stepID);
    return EffectiveAccess(entry.Level, entry.Marks, CurrentEmployeeID());
}

TAuditAccessLevel TStepAccess::ItemLevel(qint64 itemID)
{
    if (!FStore.IsEngagement())
        return LibraryAccess();
    return ItemEntry(itemID).Level;
}

bool TStepAccess::ItemSignedOff(qint64 itemID)
{
    return FStore.IsEngagement() && ItemEntry(itemID).SignedOff;
}

// True when the item itself is signed off for the member or when one of its marked lines is, even
// if the item bears no mark.
bool TStepAccess::ItemKeepsSignedWork(qint64 itemID)
{
    if (!FStore.IsEngagement() || !EngagementAccessChecked())
        return false;
    ReadSignedWork();
    return FPapersKeepingWork->contains(itemID);
}

bool TStepAccess::StepHoldsSignedWork(qint64 stepID)
{
    if (!FStore.IsEngagement() || !EngagementAccessChecked())
        return false;
    // An engagement without signed sections leaves an empty set, which still counts as read and is
    // not queried again.
    if (!FStepsHoldingWork) {
        std::set<qint64> steps;
        for (const Query& row : FStore.Work().query(kSignedSections, {{"AUDIT_ID", FStore.AuditID()}}))
            steps.insert(row["STEP_ID"].toInt64());
        FStepsHoldingWork = std::move(steps);
    }
    return FStepsHoldingWork->contains(stepID);
}

void TStepAccess::ReadSignedWork()
{
    if (FPapersKeepingWork)
        return;
    // Both views are read again even if their entries are in memory, so the set is built from the
    // item marks as they stand now.
    ReadItems();
    Read();
    std::set<qint64> papers;
    for (const auto& [id, entry] : FItems)
        if (entry.SignedOff)
            papers.insert(id);
    for (const Query& row : FStore.Work().query(kMarkedLines, {{"AUDIT_ID", FStore.AuditID()}})) {
        const qint64 paper = row["PAPER_ID"].toInt64();
        const TReviewMarks marks{.Completed = MarkOf(row, "COMPLETED", "COMPLETED_BY"),
                                 .Checked = MarkOf(row, "CHECKED"),
                                 .CheckedByManager = MarkOf(row, "CHECKED_BY_MANAGER"),
                                 .CheckedByPartner = MarkOf(row, "CHECKED_BY_PARTNER")};
        // A line has no level of its own, so its marks are judged with the level of the paper that
        // holds it.
        if (SignedOffFor(ItemEntry(paper).Level, marks, CurrentEmployeeID()))
            papers.insert(paper);
    }
    // Assigned last: if a query fails, the set stays unread and the next call starts over instead
    // of using half a result.
    FPapersKeepingWork = std::move(papers);
}

const TStepAccess::TItemEntry& TStepAccess::ItemEntry(qint64 itemID)
{
    auto found = FItems.find(itemID);
    // A miss reads the items of the whole engagement, not just this one, so asking about many
    // items in turn costs one query.
    if (found == FItems.end()) {
        ReadItems();
        found = FItems.find(itemID);
    }
    // An item that the view does not show gets an entry too, which spares further queries for it.
    // It is denied where levels are checked and fully controlled where they are not.
    if (found == FItems.end())
        found = FItems.emplace(itemID, TItemEntry{EngagementAccessChecked() ? aalDenied : aalController}).first;
    return found->second;
}

bool TStepAccess::LeadsTeam()
{
    if (!FStore.IsEngagement())
        return false;
    if (!FLeadsTeam)
        FLeadsTeam = FStore.Work().scalar(kLeadsTeam, {{"AUDIT_ID", FStore.AuditID()}}).toBool();
    return *FLeadsTeam;
}

const TStepAccess::TEntry& TStepAccess::Entry(qint64 stepID)
{
    static const TEntry controller{.Level = aalController};
    static const TEntry reader{.Level = aalRead};
    static const TEntry denied{};
    // A methodology has one level for all its sections, so shared entries without marks serve and
    // FSteps stays unused.
    if (!FStore.IsEngagement())
        return LibraryAccess() == aalController ? controller : reader;
    auto found = FSteps.find(stepID);
    if (found == FSteps.end()) {
        Read();
        found = FSteps.find(stepID);
    }
    if (found == FSteps.end()) {
        // Not asked for again: where levels are not kept, a section that the member's views do not show is still his
        // to control.
        found = FSteps.emplace(stepID, EngagementAccessChecked() ? denied : controller).first;
    }
    return found->second;
}

void TStepAccess::Read()
{
    const bool checked = EngagementAccessChecked();
    for (const Query& row : FStore.Work().query(kStepAccess, {{"AUDIT_ID", FStore.AuditID()}})) {
        // An entry that exists is overwritten in place, so reading again refreshes the level and
        // the marks.
        TEntry& entry = FSteps[row["STEP_ID"].toInt64()];
        // A section without a parent gets -1.
        entry.ParentID = row["PARENT_ID"].isNull() ? -1 : row["PARENT_ID"].toInt64();
        entry.Level = checked ? StoredAccessLevel(row["ACTUAL_ACCESS_LEVEL"].toInt()) : aalController;
        entry.Marks.Completed = MarkOf(row, "COMPLETED", "COMPLETED_BY");
        entry.Marks.Checked = MarkOf(row, "CHECKED");
        entry.Marks.CheckedByManager = MarkOf(row, "CHECKED_BY_MANAGER");
        entry.Marks.CheckedByPartner = MarkOf(row, "CHECKED_BY_PARTNER");
    }
}

void TStepAccess::ReadItems()
{
    const bool checked = EngagementAccessChecked();
    for (const Query& row : FStore.Work().query(kItemAccess, {{"AUDIT_ID", FStore.AuditID()}})) {
        const TAuditAccessLevel level = checked ? StoredAccessLevel(row["ACTUAL_ACCESS_LEVEL"].toInt()) : aalController;
        const TReviewMarks marks{.Completed = MarkOf(row, "COMPLETED", "COMPLETED_BY"),
                                 .Checked = MarkOf(row, "CHECKED"),
                                 .CheckedByManager = MarkOf(row, "CHECKED_BY_MANAGER"),
                                 .CheckedByPartner = MarkOf(row, "CHECKED_BY_PARTNER")};
        // SignedOff is worked out here, once per reading, from the level and all four marks. Where
        // levels are not checked it stays false even for a completed item, and the level is
        // aalController.
        FItems[row["ITEM_ID"].toInt64()] = {.Level = level,
                                            .SignedOff = checked && SignedOffFor(level, marks, CurrentEmployeeID()),
                                            .StepID = row["STEP_ID"].toInt64()};
    }
}

} // namespace quenley
