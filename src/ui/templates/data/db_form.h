#pragma once

#include "platform/data/event_listener.h"
#include "platform/data/transaction.h"
#include "ui/templates/data/data_set_list.h"
#include "ui/templates/data/saving_window.h"

namespace quenley {

class TWorkStatusBar;

/// The one implementation of the templates for a window that edits data sets. It opens them when it is made, and saves
/// or discards when it closes.
///
/// It works in a transaction of its own, or, given its caller's, under a savepoint in that: then saving leaves the
/// commit to the caller, and cancelling leaves the caller's earlier work alone.
class TTemplateDBWindow : public TTemplateSavingWindow
{
    Q_DECLARE_TR_FUNCTIONS(TTemplateDBWindow)

    std::unique_ptr<Transaction> FOwnTransaction;

public:
    ~TTemplateDBWindow() override;

    virtual void OpenDatasets();
    /// Applies or discards the changes as SaveChanges says and closes the data sets; with `EndTrans` also ends the
    /// transaction or the savepoint. After a save that fails they are still open, with their changes.
    void CloseDatasets(bool EndTrans);
    /// CloseDatasets(true), then OpenDatasets.
    virtual void ReopenDatasets();

    Transaction& IBTransaction;
    Action acRefresh;

protected:
    TTemplateDBWindow(TWindowKind kind, const TWindowInfo& info, Transaction* AIBTransaction);

    /// A data set of DatasetList, in the window's transaction: `DataSet& Units = AddDataSet();`
    DataSet& AddDataSet() { return DatasetList.Add(IBTransaction, *FWriteTransaction); }
    /// From then on IBTransaction only reads, and the data sets write in `transaction`, which the window ends too.
    void WriteThrough(Transaction& transaction);
    void AddToStatusBar(const RibbonItems& items);
    /// For a window whose lists its own commands read: it offers no Refresh, on its status bar or by F5. Call it in the
    /// constructor.
    void WithoutRefresh();
    /// ReopenDatasets with that decision, after which the window still asks when it closes.
    void ApplyAndReopen(bool save);
    /// Runs a statement that changes data in the window's transaction outside its data sets, such as a delete that the
    /// user has confirmed in a question of its own. It is the window's work as their edits are: saved with them or
    /// discarded with them, so that closing and Refresh ask about it. A write that is to stand at once goes through a
    /// transaction of its own, which is no concern of the window's.
    void Write(const SqlText& sql, const Params& params = {});
    /// The same for a statement that changes a stored row by its key, refused as Transaction::executeOnRow refuses it
    /// when the row is gone.
    void WriteOnRow(const SqlText& sql, const Params& params = {});

    /// The last chance to define data sets and set their parameters: the controls and settings are there.
    virtual void InitDatasets() {}
    virtual void BeforeOpenDatasets() {}
    virtual void AfterOpenDatasets() {}
    /// These four are part of the save: an error in one rolls all of it back. They also run when it is discarded.
    virtual void BeforeApplyUpdates() {}
    virtual void BeforeApplyDataset(DataSet&, bool /*Save*/) {}
    virtual void AfterApplyDataset(DataSet&, bool /*Save*/) {}
    virtual void BeforeCloseDatasets() {}
    virtual void AfterCloseDatasets() {}

    virtual void acRefreshExecute();

    void AfterConstruction() override;
    bool CloseQuery() override;
    /// A change or a new record waits in a data set, or a row written or removed since the transaction last ended
    /// differs from what is stored.
    bool HasUnsavedChanges() const override;
    void DoClose(TCloseAction& action) override;

    TDataSetList DatasetList;
    /// Given events to listen for, Refresh rests after use until one of them arrives.
    EventListener fbeMain;
    /// The window calls OpenDatasets itself.
    bool DoNotOpenDatasets = false;
    /// Off: Refresh neither asks nor commits.
    bool EndTransOnRefresh = true;
    /// While the data sets are being opened or closed.
    bool Working = false;

private:
    void Work(int steps, const std::function<void()>& work);
    void ApplyOrCancel(bool save);
    /// After a connection loss that undid what the window had stored: discards the edits, reads the data again and
    /// throws the message that says so.
    [[noreturn]] void ReadAgainAfterLoss();
    void EndTransaction(bool save);

    Transaction* FWriteTransaction;
    std::optional<Savepoint> FSavepoint;
    TWorkStatusBar* FStatusBar;
    bool FIsFresh = false;
    /// A write outside the rows since the transaction or savepoint began, or rows written that differed from what
    /// they were read as when they were read again.
    bool FWritten = false;
    /// Of those, what no data set writes again when the transaction is rolled back: the window's own statements, the
    /// writes of a data set's own function, and rows read again since they were written.
    bool FWrittenForGood = false;
    TRowsWritten FRowsWritten;
};

class TTemplateDBForm : public TTemplateDBWindow
{
protected:
    explicit TTemplateDBForm(const TWindowInfo& info = {}, Transaction* AIBTransaction = nullptr)
        : TTemplateDBWindow(wkForm, info, AIBTransaction)
    {
    }
};

/// Refresh is not on its status bar: BuildRibbon places it.
class TVelTemplateDBFormRibbon : public TTemplateDBWindow
{
protected:
    explicit TVelTemplateDBFormRibbon(const TWindowInfo& info = {}, Transaction* AIBTransaction = nullptr)
        : TTemplateDBWindow(wkRibbonForm, info, AIBTransaction)
    {
    }
};

/// Stands alone, with a ribbon of its own.
class TTemplateDBSDIForm : public TTemplateDBWindow
{
protected:
    explicit TTemplateDBSDIForm(const TWindowInfo& info = {}, Transaction* AIBTransaction = nullptr)
        : TTemplateDBWindow(wkSDIRibbonForm, info, AIBTransaction)
    {
    }
};

/// A dialog without a ribbon.
class TTemplateDBSDILayoutControlForm : public TTemplateDBWindow
{
protected:
    explicit TTemplateDBSDILayoutControlForm(const TWindowInfo& info = {}, Transaction* AIBTransaction = nullptr)
        : TTemplateDBWindow(wkSDIForm, info, AIBTransaction)
    {
    }
};

using TTemplateDBLayoutControlForm = TTemplateDBForm;

} // namespace quenley
