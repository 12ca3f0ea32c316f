#pragma once

#include "core/modules/engagement_attachments.h"
#include "engagement/model/element_base.h"
#include "platform/data/transaction.h"

#include <memory>

namespace quenley {

/// Where a paper stands: its engagement, section and ID.
struct TAuditDataItemPlace
{
    IAuditDataMethod& Method;
    qint64 StepID;
    qint64 ID;
};

/// A working paper of an open engagement, and the base of the kinds. It keeps its working state (marks, comment,
/// number, score) and writes each piece the moment it changes; opening and editing are guarded by access and state.
/// A kind supplies what it shows and stores through the Do... functions.
class TAuditDataItem : public TAuditDataElementBase<IAuditDataItem>, public IAuditDataFileHolder
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItem)

public:
    TAuditDataItem(const TAuditDataItemPlace& place, QString itemType);
    ~TAuditDataItem() override;

    QString ItemType() const override { return FItemType; }
    QString ItemTypeName() override;
    int ImageIndex() override;
    QMenu* PopupMenu() override;
    qint64 StepID() const override { return FStepID; }
    int No() const { return FNo; }
    void SetNo(int no) { FNo = no; }
    qint64 NameSpaceID() const { return FNameSpaceID; }
    qint64 FolderID() const { return FFolderID; }
    QString Number() const override { return FNumber; }
    void SetNumber(const QString& number) override;
    int DocumentScore() const override { return FDocumentScore; }
    void SetDocumentScore(int score) override;
    QString Comment() override;
    /// Only in memory; EditComment stores.
    void SetComment(const QString& comment);
    bool HasComment() const override { return FHasComment; }
    /// The list's, once the paper has handed it out.
    int AttachmentCount() const override;
    IAuditDataFileHolder& FileHolder() override { return *this; }
    qint64 HideParams() const override { return FHideParams; }
    bool TBC() const override { return FTBC; }
    bool TBD() const override { return FTBD; }
    bool Loaded() const { return FLoaded; }
    bool Changed() const { return FChanged; }
    void DoChange() override { FChanged = true; }

    bool ReadOnly() override;
    TAuditAccessLevel AccessPermissions() override;

    /// The light load of one paper by its ID.
    void BaseLoad();
    /// Takes a row of the papers' user view, as a section's list reads them.
    void Fill(const Query& row);

    void CheckLoaded() override;
    void Load();
    void Unload();
    void DefaultOpenAction() override;
    void View() override;
    void Edit() override;
    void Save() override;
    bool EditComment() override;
    /// Makes sure the paper has an attachment folder, and returns it.
    qint64 UpdateFolderID() override;

    TAuditAccessLevel GetAccessPermissions() override { return AccessPermissions(); }
    /// Made on first request and kept while the paper lives, so that windows may hold its attachments.
    IAuditDataAttachments& GetFileAttachments() override;
    IAuditDataMethod* GetMethod() override { return &FMethod; }

    /// The name offered when the paper is written to a file.
    virtual QString GetDefaultFileName() const { return QString::number(FID) + ".xml"; }
    /// Writes the paper's file; a kind without one writes nothing.
    virtual void SaveToFile(const QString& /*fileName*/) {}
    virtual void LoadFromFile(const QString& /*fileName*/) {}

protected:
    void StoreMarks(const std::vector<TReviewMarkKind>& kinds) override;
    /// Copies the marks, number, score and comment of the paper that this one stands for.
    void TakeWorkingState(const TAuditDataItem& other);
    /// The paper's own transaction, for the kinds' content; rolled back by Unload.
    Transaction& Work();

    virtual void DoView() {}
    virtual void DoEdit() {}
    virtual void DoLoad() {}
    virtual void DoSave() {}
    virtual void DoUnload() {}

private:
    void CheckNamespace();
    void SaveComment();
    void SaveNumber();
    void SaveDocumentScore();
    void Write(const SqlText& sql, const Params& params);

    qint64 FStepID;
    QString FItemType;
    int FNo = 0;
    qint64 FNameSpaceID = 0;
    qint64 FFolderID = -1;
    QString FNumber;
    int FDocumentScore = 0;
    QString FComment;
    bool FHasComment = false;
    int FAttachmentCount = 0;
    qint64 FHideParams = 0;
    bool FTBC = false, FTBD = false;
    bool FLoaded = false, FChanged = false;
    std::unique_ptr<Transaction> FWork;
    int FImageIndex = -1;
    QString FItemTypeName;
    std::unique_ptr<QMenu> FPopupMenu;
    std::unique_ptr<IAuditDataAttachments> FFileAttachments;
};

/// Stands for a kind that no feature has registered: it lists, carries marks and access, and opens to nothing.
class TAuditDataItemUnknown : public TAuditDataItem
{
public:
    using TAuditDataItem::TAuditDataItem;
};

} // namespace quenley
