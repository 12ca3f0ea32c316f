#pragma once

#include "core/modules/engagement_elements.h"
#include "methodology/model/tree/step_items.h"

#include <functional>
#include <optional>

namespace quenley {

struct TXMLBRMPStepType;
struct TStoredSection;

/// What the user enters for a section.
struct TStepDetails
{
    QString Shif = {};
    QString Name = {};
    QString Description = {};
    qint64 NameSpaceID = 0; ///< 0 for none.
    qint64 UID = -1;        ///< -1 for none.
    int Revision = 0;

    bool operator==(const TStepDetails&) const = default;
};

using TSaveStructItemProc = std::function<void(TBasicStepItem&)>;

/// A section of a methodology or of an engagement's copy. Its subsections and items are read when first asked for.
///
/// Every change is stored at once, positions included. When it fails, or the save around it is rolled back, the tree
/// in memory goes back with the database: what was added is freed, so hold sections and items as QPointer or by ID.
class TStepNode : public QObject, public IAuditStructItem
{
    Q_DECLARE_TR_FUNCTIONS(TStepNode)

public:
    ~TStepNode() override;

    qint64 ID() const override { return FID; }
    TBaseObjectType BaseObjectType() const override { return botStep; }
    TAuditMethod* Method() const override { return &FMethod; }
    TMethodStore& Store() const override;
    void DoChange() override { FChanged = true; }

    /// Null for the root.
    TStepNode* Parent() const { return FParent; }
    bool IsRoot() const { return !FParent; }
    /// Whether `other` is this section or lies below it.
    bool Contains(const TStepNode& other) const;
    /// Its position among its siblings.
    int No() const;
    QString ShifName() const { return JoinShifName(Shif(), Name()); }
    /// The names from the top down, each after a "/".
    QString Path(bool includeRoot = false) const;
    QString Namespace() const;
    TAuditStructActivator Activator() const { return TAuditStructActivator(*this); }

    const TStepDetails& Details() const { return FRow.Details; }
    const QString& Shif() const { return Details().Shif; }
    const QString& Name() const { return Details().Name; }
    const QString& Description() const { return Details().Description; }
    qint64 NameSpaceID() const { return Details().NameSpaceID; }
    qint64 UID() const { return Details().UID; }
    int Revision() const { return Details().Revision; }
    bool Visible() const { return FRow.Visible; }
    bool Active() const { return FRow.Active; }
    /// The current member's level on the section, which changing it or what it holds needs at Full; and that level as
    /// the section's review marks leave it, which adding a section or an item to it needs at Full. In a methodology he
    /// controls every section.
    TAuditAccessLevel AccessLevel() const;
    TAuditAccessLevel AccessPermissions() const;

    /// Texts are cut to 20, 255 and 4096 characters.
    void SetDetails(const TStepDetails& details);
    void SetShif(const QString& value);
    void SetName(const QString& value);
    void SetDescription(const QString& value);
    void SetVisible(bool value);
    void SetActive(bool value);

    const TOwnedList<TStepNode>& Children();
    int Count() { return Children().Count(); }
    TStepNode& Child(int index) { return Children()[index]; }
    TStepItems& Items();

    bool Loaded() const { return FLoaded; }
    bool Changed() const { return FChanged; }
    /// Reads the subsections and items, unless they are in memory; with `loadDetails` also the items' details.
    void Load(bool loadDetails = false);
    /// Frees the subsections and items, so that they are read afresh.
    void Unload();
    /// Drops the details of the items that are in memory.
    void UnloadItems(bool recursive);
    /// Writes the section and all that is in memory below it.
    virtual void Save();

    /// A new subsection. The position -1 is the end.
    TStepNode& Add(const TStepDetails& details, int position = -1);
    /// Moves a subsection within this section or into another; `position` is the one that it has afterwards. Moving
    /// it into itself, or below itself, does nothing.
    void MoveTo(TStepNode& node, TStepNode& destination, int position = -1);
    /// Deletes and frees a subsection with all that it holds.
    void Remove(TStepNode& node);
    void Delete(int index) { Remove(Child(index)); }
    /// Deletes all subsections and items.
    void DeleteAll();
    /// Takes the source's texts and flags, and appends copies of its subsections and items. A section that lies
    /// within the source stays as it is.
    void CopyFrom(TStepNode& source);
    /// Adds a file item, or a link, for each file of the folder; with `recursive` a subsection for each subfolder.
    void ImportFilesFromFolder(const QString& folder, bool recursive, bool createLink);

    /// Writes the subtree, with an entry for each item; `saveProc` is called after each entry.
    void SaveToXMLNode(const TXMLBRMPStepType& node, const TSaveStructItemProc& saveProc = {});
    /// Adds a subsection from an element, with its subtree. The items get their rows but not yet their content.
    TStepNode& AddFromXMLNode(const TXMLBRMPStepType& node, TImportContext& import);

protected:
    struct TRow
    {
        TStepDetails Details;
        bool Visible = true;
        bool Active = true;

        bool operator==(const TRow&) const = default;
    };

    TStepNode(TAuditMethod& method, TStepNode* parent, qint64 id);

    /// False when the section has no row.
    bool LoadRow();
    /// Reads the whole tree in one go and fills every section that is not loaded; with `loadDetails` also the items'
    /// details.
    void LoadAll(bool loadDetails);
    /// Takes the element's rule, and adds its subsections and items.
    void LoadContentFromXMLNode(const TXMLBRMPStepType& node, TImportContext& import);
    /// Stores the row, also when the section has none yet.
    void SetRow(TRow row);
    TRow RowOf(const TXMLBRMPStepType& node) const;

private:
    struct TFetched;

    void ReadRow(TStoredSection&& row);
    /// The rows of the subsections and items of this section, or of the whole tree below it.
    TFetched Fetch(bool whole);
    void Fill(TFetched& rows);
    void LoadAll(TFetched& rows, bool loadDetails);
    /// Stores of the row only the columns that differ from what this section holds.
    void ChangeRow(const TRow& row);
    void StoreRow(TRow row, std::optional<int> changedColumns);
    TStepNode& NewChild(qint64 id, int position);
    void Adopt(std::unique_ptr<TStepNode> node, int position);
    TStepNode& AddStored(TRow row, qint64 id, int position);
    /// Inserts or updates the row; of a stored row only the columns given, or all of them.
    void SaveCurrent(std::optional<int> changedColumns = std::nullopt);
    void SaveChildOrder();

    TAuditMethod& FMethod;
    TStepNode* FParent;
    qint64 FID;
    TRow FRow;
    TOwnedList<TStepNode> FChildren;
    TStepItems FItems{*this};
    bool FLoaded = false;
    bool FChanged = false;
    /// The section has a row that this tree read or wrote: a save that finds none is refused, not added again.
    bool FStored = false;
};

} // namespace quenley
