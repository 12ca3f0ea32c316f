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
    QString ShifName() const { return JoinShifName(FShif, FName); }
    /// That of its section.
    QString Path(bool includeRoot = false) const;
    QString Namespace() const;
    TAuditStructActivator Activator() const { return TAuditStructActivator(*this); }

    const QString& Shif() const { return FShif; }
    const QString& Name() const { return FName; }
    const QString& Description() const { return FDescription; }
    bool Visible() const { return FVisible; }
    bool Active() const { return FActive; }
    /// The current member's level on the paper: the server lets him change it at Full and show its content from Read.
    /// In a methodology he controls every item.
    TAuditAccessLevel AccessLevel() const;
    /// Whether the server stores a change of the item: of an engagement's copy, that takes full access to the paper and
    /// to its section. An item on its own, such as the engagement window's copy of a paper, asks the server once.
    bool MayChange() const;
    bool VisibleForClient() const { return FVisibleForClient; }
    bool CopyInNextAudit() const { return FCopyOnNextAudit; }
    /// To be completed, and to be checked.
    bool TBD() const { return FTBD; }
    bool TBC() const { return FTBC; }
    const Decimal& ExpectedHours() const { return FExpectedHours; }
    /// Bits of THidePage.
    qint64 HideParams() const { return FHideParams; }
    /// 0 for none.
    qint64 NamespaceID() const { return FNamespaceID; }
    /// -1 for none.
    qint64 UID() const { return FUID; }
    int Revision() const { return FRevision; }

    /// The only setter that writes at once, when the item is stored.
    void SetVisible(bool value);
    void SetShif(const QString& value) { Change(FShif, value); }
    void SetName(const QString& value) { Change(FName, value); }
    void SetDescription(const QString& value) { Change(FDescription, value); }
    void SetActive(bool value) { Change(FActive, value); }
    void SetVisibleForClient(bool value) { Change(FVisibleForClient, value); }
    void SetCopyInNextAudit(bool value) { Change(FCopyOnNextAudit, value); }
    void SetTBD(bool value) { Change(FTBD, value); }
    void SetTBC(bool value) { Change(FTBC, value); }
    void SetExpectedHours(const Decimal& value) { Change(FExpectedHours, value); }
    void SetHideParams(qint64 value) { Change(FHideParams, value); }
    void SetNamespaceID(qint64 value) { Change(FNamespaceID, value); }
    void SetUID(qint64 value) { Change(FUID, value); }
    void SetRevision(int value) { Change(FRevision, value); }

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
    void SetID(qint64 id);
    void SetListed(bool listed);

    TStepNode* FOwner;
    std::unique_ptr<TMethodStore> FOwnStore;
    qint64 FOwnerID;
    qint64 FID;
    QString FItemType;
    QString FShif;
    QString FName;
    QString FDescription;
    Decimal FExpectedHours;
    qint64 FHideParams = 0;
    qint64 FNamespaceID = 0;
    qint64 FUID = -1;
    int FRevision = 0;
    bool FVisible = true;
    bool FActive = true;
    bool FVisibleForClient = false;
    bool FCopyOnNextAudit = false;
    bool FTBD = false;
    bool FTBC = false;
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
