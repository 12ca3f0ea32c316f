#pragma once

#include "engagement/model/audit_data_item.h"
#include "methodology/model/tree/step_node.h"
#include "util/listeners/vel_listeners.h"

#include <QMenu>

#include <functional>
#include <memory>
#include <vector>

namespace quenley {

class TAuditDataArchiveSettings;
class TProgressStepsDialog;

/// A section of an open engagement. Its row comes with its parent's list or, for the root, on the first count; its
/// subsections and papers are read when first asked for and dropped by Unload.
class TAuditDataStep : public TAuditDataElementBase<IAuditDataStep>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataStep)

public:
    using TPopupMenuFactory = std::function<std::unique_ptr<QMenu>(TAuditDataStep&)>;
    /// The sections' menu, which the engagement windows register; until then a section has none.
    static void RegisterPopupMenu(TPopupMenuFactory factory);

    /// Without a parent it is the root, or a section read on its own.
    TAuditDataStep(IAuditDataMethod& method, TAuditDataStep* parent, qint64 id);
    ~TAuditDataStep() override;

    bool IsRoot() const override { return FIsRoot; }
    IAuditDataStep* ParentStep() override { return FParent; }
    TAuditDataStep* Parent() const { return FParent; }
    TAuditDataStep& Root();
    int No() const { return FNo; }
    qint64 NameSpaceID() const { return FNameSpaceID; }
    QString Caption() const { return ShifName(); }
    QString ShifName() const override;
    QString Path(bool includeRoot) override;

    TAuditAccessLevel AccessPermissions() override;

    /// Reads the section's own row.
    void Load();
    int Count() override;
    TAuditDataStep& Child(int index) override;
    int IndexOf(const TAuditDataStep& step);
    int ItemCount() override;
    TAuditDataItem& Item(int index) override;
    int IndexOfItem(const TAuditDataItem& item);
    bool HasChildren() override;
    bool HasItems() override;
    bool HasDisplayableChildren() override;
    bool HasDisplayableItems() override;
    bool ChildrenLoaded() const { return bool(FChildren); }
    bool ItemsLoaded() const { return bool(FItems); }
    void CheckChildrenLoaded();
    void CheckItemsLoaded(bool forceLoad = false);
    void Unload() override;
    void UnloadItems() override;
    /// Made on first use and kept with the section; null while no window offers one.
    QMenu* PopupMenu();
    /// What report scripts made for the section and keep with it, by name.
    TStepCachedItems& GetCachedItems() { return FCachedItems; }
    /// Those who hold the section's papers hear of each one read (leChildAdd) and, before it is freed by a reload or
    /// an unload, of each one dropped (leChildRemove), with its position as the tag; and leDestroy when the section
    /// goes.
    TVelListeners& ItemsListeners();

    /// Adds a subsection with these details at the end, when the user may edit the method and has at least Full
    /// access here. Returns its ID, or -1 when nothing was added.
    qint64 AddChildStep(const TStepDetails& details);

    /// A new empty paper of the kind, named "New document", stored and then shown in its editor. Returns its ID.
    qint64 NewItem(const QString& itemType);
    /// A new file paper with the file's content, or a link to the file, named after it. Returns its ID.
    qint64 AddFromFile(const QString& fileName, bool createLink);

    /// Writes the file of every paper that the user may save into `folder`, and each subsection's into a subfolder
    /// named after it. Raises "You have no permission to perform this action." for a section without the right to
    /// save, after what was written before it.
    void SaveFilesToFolder(const QString& folder);

    /// The merge data of every link below the section, from the linked files into the engagement (above Read here)
    /// or the other way (above Denied); a section without that level passes over its subtree. What was not loaded
    /// before is dropped again.
    void LoadLinkTemplateData();
    void SaveLinkTemplateData();

    /// Appends the section's "Step" element to `node`, with those of the subsections and papers that the user may see.
    /// An inactive section writes nothing. `status` may be null.
    void SaveToAuditArchive(TAuditDataArchiveSettings& settings, const xml::Element& node,
                            TProgressStepsDialog* status);

protected:
    const Sql& MarkStatement() const override;
    const char* KeyColumn() const override;

private:
    void Fill(const Query& row);
    void CheckRowLoaded();
    void ExchangeLinkTemplateData(bool load);
    void DropItems();
    /// Reads the papers again after one was added, and returns its ID.
    qint64 Added(qint64 itemID);
    SqlText StepsView() const;

    TAuditDataStep* FParent;
    bool FIsRoot;
    qint64 FNameSpaceID = 0;
    int FNo = 0;
    bool FRowLoaded = false;
    bool FHasChildren = false, FHasItems = false, FHasDisplayableChildren = false, FHasDisplayableItems = false;
    std::unique_ptr<std::vector<std::unique_ptr<TAuditDataStep>>> FChildren;
    std::unique_ptr<std::vector<std::unique_ptr<TAuditDataItem>>> FItems;
    std::unique_ptr<QMenu> FPopupMenu;
    TStepCachedItems FCachedItems;
    std::unique_ptr<TVelListeners> FItemsListeners;
};

} // namespace quenley
