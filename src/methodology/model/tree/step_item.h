#pragma once

#include "core/modules/engagement_elements.h"
#include "methodology/model/activator.h"

#include <QObject>

#include <memory>

namespace quenley {

class TBasicStepItem;
class TStepNode;
struct TStoredItem;
struct TXMLBRMPDocumentType;

namespace xml {
class Document;
}

/// Where an item belongs.
struct TStepItemPlace
{
    /// A section of an open tree.
    TStepItemPlace(TStepNode& owner) : Owner(&owner) {}
    /// On its own, with its own transaction: a new item of a stored section, or a stored item, which Reload reads.
    TStepItemPlace(qint64 auditID, qint64 stepID, qint64 itemID = -1) : AuditID(auditID), StepID(stepID), ItemID(itemID)
    {
    }

    TStepNode* Owner = nullptr;
    qint64 AuditID = -1;
    qint64 StepID = -1;
    qint64 ItemID = -1;
};

/// What the items of all kinds share. A listed item has the values of its row; the kind's details are read by Load.
/// A kind overrides Edit and the protected operations at the end, and registers with StepItemsFactory.
/// What an item keeps of its row besides its key, place, kind and name: read from the server as it is, changed in
/// memory and written back by its save.
struct TItemDetails
{
    QString Shif;
    QString Description;
    Decimal ExpectedHours;
    qint64 HideParams = 0;
    qint64 NamespaceID = 0; ///< 0 for none.
    qint64 UID = -1;        ///< -1 for none.
    int Revision = 0;
    bool Visible = true;
    bool Active = true;
    bool VisibleForClient = false;
    bool CopyOnNextAudit = false;
    bool TBD = false;
    bool TBC = false;
};

class TBasicStepItem : public QObject, public IAuditStructItem
{
    Q_DECLARE_TR_FUNCTIONS(TBasicStepItem)

public:
    ~TBasicStepItem() override;

    /// -1 until it is saved.
    qint64 ID() const override { return FID; }
    TBaseObjectType BaseObjectType() const override { return botDocument; }
    TAuditMethod* Method() const override;
    TMethodStore& Store() const override;
    void DoChange() override { FChanged = true; }

    /// Null for an item on its own.
    TStepNode* Owner() const { return FOwner; }
    qint64 StepID() const;
    /// Its position in the owner's list, or -1.
    int No() const;
    const QString& ItemType() const { return FItemType; }
    QString ShifName() const { return JoinShifName(FDetails.Shif, FName); }
    /// That of its section.
    QString Path(bool includeRoot = false) const;
    QString Namespace() const;
    TAuditStructActivator Activator() const { return TAuditStructActivator(*this); }

    const QString& Shif() const { return FDetails.Shif; }
    const QString& Name() const { return FName; }
    const QString& Description() const { return FDetails.Description; }
    bool Visible() const { return FDetails.Visible; }
    bool Active() const { return FDetails.Active; }
    /// The current member's level on the paper: the server lets him change it at Full and show its content from Read.
    /// In a methodology he controls every item.
    TAuditAccessLevel AccessLevel() const;
    /// Whether the server stores a change of the item: of an engagement's copy, that takes full access to the paper and
    /// to its section. An item on its own, such as the engagement window's copy of a paper, asks the server once.
    bool MayChange() const;
    /// Whether the server stores a change of whether the paper is active, beside MayChange: the team leader sets it on
    /// any paper, anyone else not on one that keeps signed work, whose work it would take out of the engagement's.
    bool MaySetActive() const;
    bool VisibleForClient() const { return FDetails.VisibleForClient; }
    bool CopyInNextAudit() const { return FDetails.CopyOnNextAudit; }
    /// To be completed, and to be checked.
    bool TBD() const { return FDetails.TBD; }
    bool TBC() const { return FDetails.TBC; }
    const Decimal& ExpectedHours() const { return FDetails.ExpectedHours; }
    /// Bits of THidePage.
    qint64 HideParams() const { return FDetails.HideParams; }
    /// 0 for none.
    qint64 NamespaceID() const { return FDetails.NamespaceID; }
    /// -1 for none.
    qint64 UID() const { return FDetails.UID; }
    int Revision() const { return FDetails.Revision; }

    /// The only setter that writes at once, when the item is stored.
    void SetVisible(bool value);
    void SetShif(const QString& value) { Change(FDetails.Shif, value); }
    void SetName(const QString& value) { Change(FName, value); }
    void SetDescription(const QString& value) { Change(FDetails.Description, value); }
    void SetActive(bool value) { Change(FDetails.Active, value); }
    void SetVisibleForClient(bool value) { Change(FDetails.VisibleForClient, value); }
    void SetCopyInNextAudit(bool value) { Change(FDetails.CopyOnNextAudit, value); }
    void SetTBD(bool value) { Change(FDetails.TBD, value); }
    void SetTBC(bool value) { Change(FDetails.TBC, value); }
    void SetExpectedHours(const Decimal& value) { Change(FDetails.ExpectedHours, value); }
    void SetHideParams(qint64 value) { Change(FDetails.HideParams, value); }
    void SetNamespaceID(qint64 value) { Change(FDetails.NamespaceID, value); }
    void SetUID(qint64 value) { Change(FDetails.UID, value); }
    void SetRevision(int value) { Change(FDetails.Revision, value); }

    bool Changed() const { return FChanged; }
    bool Loaded() const { return FLoaded; }
    bool Persist() const { return FPersist; }

    /// Reads the details of a stored item, unless they are in memory.
    void Load();
    /// Drops the details, saved or not.
    void Unload();
    /// Reads the row and the details afresh.
    void Reload();
    /// Writes the row, and the details of a loaded or new item, as one save. After a rollback a new item is new again.
    void Save();

    /// Takes the source's content, and its values except the description and CopyInNextAudit; a clone also its ID.
    void CopyFrom(TBasicStepItem& source, bool clone);

    /// Shows the kind's editor; true when the user saved. An editor must close when the item is `destroyed`.
    virtual bool Edit() = 0;
    /// Makes a file item hold, or a link item point to, a file on disk. Other kinds raise an error.
    virtual void TakeFile(const QString& path);

    void SaveToXMLDocumentEntry(const TXMLBRMPDocumentType& entry) const;
    void SaveToXMLDocument(const xml::Document& document);
    /// The item must be in a tree and have its row. The caller saves it afterwards.
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import);
    /// The bytes that travel in a package beside the document; none by default. The item is loaded when they are asked.
    virtual QByteArray PackageData() { return {}; }
    virtual void LoadPackageData(const QByteArray&) {}
    /// Appends the item and all that it refers to, directly or not, as far as the list does not hold them.
    void ScanRefs(std::vector<TBasicStepItem*>& refList);

protected:
    TBasicStepItem(const TStepItemPlace& place, QString itemType);

    template <class T>
    void Change(T& field, const T& value)
    {
        if (field != value) {
            field = value;
            DoChange();
        }
    }

    virtual void LoadDetails() {}
    virtual void UnloadDetails() {}
    /// Runs inside the save, when the row is written and the item has its ID.
    virtual void SaveDetails() {}
    /// The source is loaded and of the same class.
    virtual void CopyDetails(TBasicStepItem& /*source*/, bool /*clone*/) {}
    /// The kind's part of the item's document, whose root has the common part already.
    virtual void WriteDetails(const xml::Document&) {}
    virtual void ReadDetails(const xml::Document&, TImportContext&) {}
    /// The items that the loaded details refer to.
    virtual std::vector<qint64> ReferencedItemIDs() const { return {}; }

private:
    friend class TStepItems;

    void ReadRow(TStoredItem&& row);
    void SaveRow();
    /// The values with a flag of each column, 1 where the item changed it since it was read or written.
    Params ChangedSince(Params values) const;
    void SetID(qint64 id);
    void SetListed(bool listed);

    TStepNode* FOwner;
    std::unique_ptr<TMethodStore> FOwnStore;
    qint64 FOwnerID;
    qint64 FID;
    QString FItemType;
    QString FName;
    TItemDetails FDetails;
    /// The name and details as last read from the store or written to it.
    struct TStoredValues
    {
        QString Name;
        TItemDetails Details;
    } FStored;
    bool FChanged = false;
    bool FLoaded = false;
    bool FPersist = false;
    bool FListed = false;
};

/// Stands for an item whose kind has no class. It can be moved, exported and deleted, and keeps its kind.
class TAuditStructUnknown : public TBasicStepItem
{
public:
    TAuditStructUnknown(const TStepItemPlace& place, const QString& itemType) : TBasicStepItem(place, itemType) {}

    bool Edit() override { return false; }
};

} // namespace quenley
