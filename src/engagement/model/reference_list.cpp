/*
 * Keeps one holder's references in order, tells listeners of changes, and carries out the commands
 * that create a paper in another section and refer to it. AddFromFile and NewItem settle the
 * section first, then create the paper and hand its ID to Referred, which has the holder record it
 * and reload. ItemsState sums up the marks of the enabled references.
 */
#include "engagement/model/reference_list.h"

#include "core/modules/engagement_parts.h"
#include "engagement/model/new_papers.h"
#include "platform/widgets/messages.h"

#include <QMenu>

#include <algorithm>
#include <stdexcept>

namespace quenley {
namespace {

TAuditDataRefItems::TPopupMenuFactory& MenuFactory()
{
    // Shared by all lists. A list that already has its menu keeps it when another factory is
    // registered later.
    static TAuditDataRefItems::TPopupMenuFactory factory;
    return factory;
}

} // namespace

void TAuditDataRefItems::RegisterPopupMenu(TPopupMenuFactory factory)
{
    MenuFactory() = std::move(factory);
}

TAuditDataRefItems::TAuditDataRefItems(IAuditDataItemRefHolder& owner)
    : FOwner(owner), FListeners(std::make_unique<TVelListeners>(nullptr))
{
}

TAuditDataRefItems::~TAuditDataRefItems()
{
    // The menu refers to the list, the listeners would hear of the references as they go: both first.
    FPopupMenu.reset();
    // Left to the order of declaration, the references would be freed before the listeners.
    // Turning NotifyOnFree off keeps the end of the listeners silent too.
    FListeners->NotifyOnFree = false;
    FListeners.reset();
}

QMenu* TAuditDataRefItems::PopupMenu()
{
    // While no factory is registered nothing is remembered, so a later call can still make the
    // menu.
    if (!FPopupMenu && MenuFactory())
        FPopupMenu = MenuFactory()(*this);
    return FPopupMenu.get();
}

TAuditDataRefItem& TAuditDataRefItems::Item(int index)
{
    if (index < 0 || index >= RefCount())
        throw std::out_of_range("The index is outside the list.");
    return *FItems[size_t(index)];
}

TAuditDataRefItem& TAuditDataRefItems::Add(std::unique_ptr<TAuditDataRefItem> item)
{
    FItems.push_back(std::move(item));
    // Told after the insertion, so a listener can already reach the new reference at that
    // position.
    FListeners->NotifyItems(leChildAdd, RefCount() - 1);
    return *FItems.back();
}

std::unique_ptr<TAuditDataRefItem> TAuditDataRefItems::Extract(int index)
{
    // Called for its range check alone, which raises before any listener hears of a removal.
    Item(index);
    // Told while the reference is still in its place, so a listener can look it up by the index.
    FListeners->NotifyItems(leChildRemove, index);
    std::unique_ptr<TAuditDataRefItem> item = std::move(FItems[size_t(index)]);
    FItems.erase(FItems.begin() + index);
    return item;
}

void TAuditDataRefItems::Delete(int index)
{
    Extract(index).reset();
}

void TAuditDataRefItems::Clear()
{
    // Goes from the end, so the positions of the remaining references do not shift between
    // notifications.
    while (!FItems.empty())
        Delete(RefCount() - 1);
}

qint64 TAuditDataRefItems::TargetStep()
{
    return FOwner.Method().Part<IAuditDataSearch>().SelectTargetStepID();
}

qint64 TAuditDataRefItems::Referred(qint64 itemID)
{
    // The order matters: the holder must record the reference before it reads its references
    // again, and only then can the search find the new one.
    AddReference(itemID);
    FOwner.ReloadReferences();
    const auto found =
        std::ranges::find_if(FItems, [itemID](const auto& reference) { return reference->ID() == itemID; });
    // The position is -1 when the reloaded list does not contain the paper, so listeners must
    // accept that value.
    FListeners->NotifyItems(leChildAdd, found == FItems.end() ? -1 : int(found - FItems.begin()));
    return itemID;
}

qint64 TAuditDataRefItems::AddFromFile(const QString& fileName, bool createLink)
{
    QString file = fileName;
    if (file.isEmpty()) {
        file = askOpenFile({.title = createLink ? tr("Add link") : tr("Add from file"),
                            .filter = createLink ? tr("All files (*.*)|*.*") : QString()});
        if (file.isEmpty())
            return -1;
    }
    // The section is chosen before the paper is created, so cancelling leaves no stray paper
    // behind.
    const qint64 stepID = TargetStep();
    if (stepID < 0)
        return -1;
    return Referred(CreatePaperFromFile(FOwner.Method(), stepID, file, createLink));
}

qint64 TAuditDataRefItems::NewItem(const QString& itemType)
{
    const qint64 stepID = TargetStep();
    if (stepID < 0)
        return -1;
    return Referred(CreateNewPaper(FOwner.Method(), stepID, itemType));
}

TRefItemsState TAuditDataRefItems::ItemsState() const
{
    int enabled = 0, checked = 0, completed = 0;
    // With three enabled references, three completed and one checked give risAllCompleted; one
    // completed gives risHasCompleted; two checked and none completed give only risHasRefs.
    for (const auto& reference : FItems) {
        if (!reference->Enabled())
            continue;
        ++enabled;
        checked += reference->Checked();
        completed += reference->Completed();
    }
    // Must come first: with no enabled reference the next test would compare 0 with 0 and report
    // all as checked.
    if (enabled == 0)
        return risNoRefs;
    if (checked == enabled)
        return risAllChecked;
    if (completed == enabled)
        return risAllCompleted;
    return completed > 0 ? risHasCompleted : risHasRefs;
}

} // namespace quenley
