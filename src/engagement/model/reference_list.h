#pragma once

#include "core/types/audit_types.h"
#include "engagement/model/reference_item.h"
#include "util/listeners/vel_listeners.h"

#include <memory>
#include <vector>

class QMenu;

namespace quenley {

/// The references of one holder (a checklist question, a program procedure) to papers of other sections. The list owns
/// them and tells its listeners of each one added (leChildAdd) and removed (leChildRemove), with the reference's
/// position as the tag, before a removed one is freed; its own end tells nobody.
class TAuditDataRefItems : public IVelListenerHost
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRefItems)

public:
    using TPopupMenuFactory = std::function<std::unique_ptr<QMenu>(TAuditDataRefItems&)>;
    /// The lists' menu, which the engagement windows register; until then a list has none.
    static void RegisterPopupMenu(TPopupMenuFactory factory);

    explicit TAuditDataRefItems(IAuditDataItemRefHolder& owner);
    ~TAuditDataRefItems() override;
    Q_DISABLE_COPY_MOVE(TAuditDataRefItems)

    IAuditDataItemRefHolder& Owner() { return FOwner; }
    int RefCount() const { return int(FItems.size()); }
    /// Raises std::out_of_range outside the list.
    TAuditDataRefItem& Item(int index);

    TAuditDataRefItem& Add(std::unique_ptr<TAuditDataRefItem> item);
    void Delete(int index);
    /// Takes the reference out without freeing it.
    std::unique_ptr<TAuditDataRefItem> Extract(int index);
    void Clear();

    /// The holder records or drops the reference to that paper.
    void AddReference(qint64 itemID) { FOwner.AddReference(itemID); }
    void RemoveReference(qint64 itemID) { FOwner.RemoveReference(itemID); }
    /// Asks for the section, adds a paper with the file's content (or a link to it) there and refers to it; an empty
    /// name asks for the file. Returns the paper's ID, or -1 when the user cancelled.
    qint64 AddFromFile(const QString& fileName, bool createLink);
    /// The same with an empty paper of the kind.
    qint64 NewItem(const QString& itemType);

    /// How far the papers referred to have come, over the references that are on: the first that holds of none,
    /// all checked, all completed, some completed, otherwise some.
    TRefItemsState ItemsState() const;

    TVelListeners& Listeners() override { return *FListeners; }
    /// Made on first use and kept with the list; null while no window offers one.
    QMenu* PopupMenu();

private:
    /// Refers to the new paper, lets the holder read its references again and tells the listeners.
    qint64 Referred(qint64 itemID);
    qint64 TargetStep();

    IAuditDataItemRefHolder& FOwner;
    std::unique_ptr<TVelListeners> FListeners;
    std::vector<std::unique_ptr<TAuditDataRefItem>> FItems;
    std::unique_ptr<QMenu> FPopupMenu;
};

} // namespace quenley
