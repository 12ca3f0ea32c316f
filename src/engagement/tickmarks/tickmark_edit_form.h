#pragma once

#include "engagement/files/attachments_frame.h"
#include "engagement/tickmarks/step_items_frame.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

/// One tickmark in one transaction that also carries its links and its attached files: Save commits them together,
/// Cancel rolls them back together. A variant says where a new tickmark is placed.
class TAuditDataTickmarksEditDM : public TTemplateDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTickmarksEditDM)

public:
    /// A tickmark ID below 1 is a new tickmark.
    TAuditDataTickmarksEditDM(IAuditDataMethod& method, qint64 tickmarkID, const Sql& insert);
    ~TAuditDataTickmarksEditDM() override;

    IAuditDataMethod& Method() const { return FMethod; }
    qint64 TickmarkID() const { return FTickmarkID; }
    bool IsNew() const { return FIsNew; }
    TAuditDataStepItemsTickmarksItemsDM& RefItemsDM() { return FRefItemsDM; }
    TAuditDataAttachmentsTemplateDM& AttachmentsDM() { return FAttachmentsDM; }

    void OpenDataSets();
    /// Posts the tickmark and commits everything.
    void SaveChanges();
    void CancelChanges();
    void CloseDataSets();
    void SetReadOnly(bool readOnly);
    /// Posts a tickmark still being added, so that it has its ID and folder; false while it has no symbol.
    bool EnsurePosted();

    Transaction FBTransaction;
    DataSet mtTickmarks;
    DataSet mtNomTickmarks;

protected:
    /// The variant's parameters of the insert.
    virtual Params InsertParams() const = 0;

private:
    void AfterPost();

    IAuditDataMethod& FMethod;
    qint64 FTickmarkID;
    bool FIsNew;
    TAuditDataStepItemsTickmarksItemsDM FRefItemsDM;
    TAuditDataAttachmentsTemplateDM FAttachmentsDM;
};

/// A tickmark made on a working paper.
class TAuditDataTickmarksEditStepItemDM : public TAuditDataTickmarksEditDM
{
public:
    TAuditDataTickmarksEditStepItemDM(IAuditDataMethod& method, qint64 itemID, qint64 tickmarkID);

protected:
    Params InsertParams() const override { return {{"ITEM_ID", FItemID}}; }

private:
    qint64 FItemID;
};

/// A tickmark made on a cell of a lead schedule: the paper, the account of the row and the number of the value
/// column. It is linked to the paper as well.
class TAuditDataTickmarksEditLeadScheduleDM : public TAuditDataTickmarksEditDM
{
public:
    TAuditDataTickmarksEditLeadScheduleDM(IAuditDataMethod& method, qint64 itemID, qint64 accountID, int accountValue,
                                          qint64 tickmarkID);

protected:
    Params InsertParams() const override;

private:
    qint64 FItemID;
    qint64 FAccountID;
    int FAccountValue;
};

/// Adds, edits or shows one tickmark. The references and the files can be reached once the tickmark has a symbol:
/// entering them stores the new tickmark in the dialog's transaction first.
class TAuditDataTickmarksEditForm : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTickmarksEditForm)

public:
    TAuditDataTickmarksEditForm(std::unique_ptr<TAuditDataTickmarksEditDM> dm, bool readOnly);
    ~TAuditDataTickmarksEditForm() override;

    TAuditDataTickmarksEditDM& DM() const { return *FDM; }
    /// Shows the window; the new tickmark's ID when it was saved, else null.
    Value AddTickmark();

    /// The papers chosen in the picker are linked; a new tickmark is posted first.
    void AddRefs(const std::vector<qint64>& itemIDs);
    void RemoveRefs();

    Action acAddRef;
    Action acRemoveRef;
    QTabWidget* lgDetails = nullptr;

protected:
    Layout BuildLayout() override;
    void AfterConstruction() override;
    void DoLoadData() override;
    void DoSaveData() override;
    void UnloadData() override;

private:
    bool HasSymbol() const;
    void DetailsTabChanging(int index);

    std::unique_ptr<TAuditDataTickmarksEditDM> FDM;
    bool FReadOnly;
    int FDetailsIndex = 0;
    TInstance<TAuditDataStepItemsFrameTemplate> fraRefItems;
    TInstance<TAuditDataAttachmentsFrameTemplate> fraAttachments;
};

} // namespace quenley
