#include "ui/templates/data/db_form.h"

#include "core/database/vel_dm.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "ui/templates/data/work_status_bar.h"

#include <QLayout>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <memory>

namespace quenley {

TTemplateDBWindow::TTemplateDBWindow(TWindowKind kind, const TWindowInfo& info, Transaction* AIBTransaction)
    : TTemplateSavingWindow(kind, info),
      FOwnTransaction(AIBTransaction ? nullptr : std::make_unique<Transaction>(VelDM->cnVel)),
      IBTransaction(AIBTransaction ? *AIBTransaction : *FOwnTransaction),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh",
                {.shortcut = "F5",
                 .hint = tr("Refresh data"),
                 .run = [this] { acRefreshExecute(); },
                 .enabled = [this] { return !FIsFresh; }}),
      fbeMain(VelDM->cnVel),
      FWriteTransaction(&IBTransaction),
      FStatusBar(new TWorkStatusBar(this))
{
    layout()->addWidget(FStatusBar);
    // A dialog's status bar names Refresh; a window in the main window, and one with a ribbon of its own, shows its
    // icon alone there, its hint naming it.
    if (kind == wkSDIForm)
        AddToStatusBar({acRefresh});
    else if (kind != wkRibbonForm)
        AddToStatusBar({ribbon::iconOnly(acRefresh)});
    connect(&fbeMain, &EventListener::posted, this, [this] { FIsFresh = false; });
}

TTemplateDBWindow::~TTemplateDBWindow()
{
    // A window that goes without having been closed has saved nothing.
    if (FSavepoint)
        guard([this] { FSavepoint->rollback(); });
}

void TTemplateDBWindow::WriteThrough(Transaction& transaction)
{
    FWriteTransaction = &transaction;
    for (DataSet* dataSet : DatasetList.Items())
        dataSet->setTransactions(IBTransaction, transaction);
    if (FOwnTransaction)
        FOwnTransaction->setOptions(Transaction::ReadOnly);
}

void TTemplateDBWindow::AddToStatusBar(const RibbonItems& items)
{
    FStatusBar->AddItems(items);
}

void TTemplateDBWindow::WithoutRefresh()
{
    FStatusBar->RemoveItems(&acRefresh);
    acRefresh.setShortcuts({});
    acRefresh.enabledWhen([] { return false; }).visibleWhen([] { return false; });
}

void TTemplateDBWindow::AfterConstruction()
{
    // A window that the user may only read keeps its data sets from editing, whatever grids or editors show them.
    if (ReadOnly) {
        for (DataSet* dataSet : DatasetList.Items())
            dataSet->setReadOnly(true);
    }
    TTemplateSavingWindow::AfterConstruction();
    InitDatasets();
    if (!DoNotOpenDatasets)
        OpenDatasets();
}

void TTemplateDBWindow::Work(int steps, const std::function<void()>& work)
{
    const WaitCursor waitCursor;
    const QScopedValueRollback working(Working, true);
    const auto endWork = qScopeGuard([this] { FStatusBar->EndWork(); });
    FStatusBar->BeginWork(steps);
    work();
}

void TTemplateDBWindow::OpenDatasets()
{
    Work(std::ssize(DatasetList.Items()), [this] {
        IBTransaction.start();
        // Setting it again would make a later Cancel keep the edits made so far.
        if (!FOwnTransaction && !(FSavepoint && FSavepoint->isHeld()))
            FSavepoint.emplace(IBTransaction);
        BeforeOpenDatasets();
        for (DataSet* dataSet : std::vector(DatasetList.Items())) {
            // What a row's statement writes is unsaved until the window ends its transaction, while the row differs
            // from what it was read as; an edit posted without a change writes nothing. A data set that writes through
            // a function of its own is taken at its post. A statement that the server refuses wrote nothing, so it
            // leaves the window as it found it.
            dataSet->beforeWrite.remove(this);
            dataSet->beforeWrite.add(
                this, [this, dataSet](const Change& change, Query&) { FRowsWritten.Note(*dataSet, change); });
            dataSet->writeFailed.remove(this);
            dataSet->writeFailed.add(this, [this, dataSet](const Change& change, const std::exception&) {
                FRowsWritten.Failed(*dataSet, change);
            });
            for (Hook<>* written : {&dataSet->afterPost, &dataSet->afterRemove}) {
                written->remove(this);
                if (dataSet->source().write) {
                    written->add(this, [this] { FWritten = FWrittenForGood = true; });
                } else if (written == &dataSet->afterRemove) {
                    written->add(this, [this] { FWritten = true; });
                }
            }
            dataSet->open();
            FStatusBar->Step();
        }
        AfterOpenDatasets();
    });
}

void TTemplateDBWindow::CloseDatasets(bool EndTrans)
{
    const bool save = IsSaving();
    Work(std::ssize(DatasetList.Items()) + 1, [&] {
        if (save) {
            // The connection went while the window's transaction was open, and the server undid it; until it ends,
            // every Save is refused with the loss again, and asks to reconnect again, so that the edits could only be
            // dropped. When all the window wrote in it are its data sets' rows, which its rollback makes pending again,
            // nothing is lost with it: it ends, and the rows are written again on the new connection.
            const bool writeLost = FWriteTransaction != &IBTransaction && FWriteTransaction->hasLostItsConnection();
            const bool ownLost = FOwnTransaction && IBTransaction.hasLostItsConnection();
            if (writeLost || ownLost) {
                const bool undone = FWrittenForGood;
                if (writeLost)
                    FWriteTransaction->rollback();
                if (ownLost)
                    IBTransaction.rollback();
                // What the window stored in it besides its rows (its own statements, a data set's own writes, rows
                // applied and read again) went with it, and the rows cannot be written again without it: the window
                // reads the data as they are stored now, and says so, rather than refuse every Save with the loss.
                if (undone)
                    return ReadAgainAfterLoss();
            }
            // Committed before the data sets close, so that a commit that fails loses no edits.
            const bool commits = EndTrans && (FOwnTransaction || FWriteTransaction != &IBTransaction);
            FocusingOnError([&] {
                const SaveScope scope(*FWriteTransaction, commits ? SaveScope::Commit : SaveScope::KeepOpen);
                ApplyOrCancel(true);
            });
        } else {
            ApplyOrCancel(false);
        }
        // Read again, the rows can no longer be compared with what they were read as before.
        if (FRowsWritten.Differ())
            FWritten = FWrittenForGood = true;
        FRowsWritten.Forget();
        DatasetList.Close();
        FStatusBar->Step();
        AfterCloseDatasets();
        if (EndTrans)
            EndTransaction(save);
    });
}

void TTemplateDBWindow::ReadAgainAfterLoss()
{
    ApplyOrCancel(false);
    FWritten = FWrittenForGood = false;
    FRowsWritten.Forget();
    DatasetList.Close();
    AfterCloseDatasets();
    OpenDatasets();
    throw Error(tr("The connection to the server was lost, and the server undid what this window had stored since it "
                   "was last saved. The window now shows the data as they are stored."));
}

void TTemplateDBWindow::ApplyOrCancel(bool save)
{
    if (save)
        DropBlankNewRecords();
    BeforeApplyUpdates();
    for (const std::vector<DataSet*>& family : DatasetList.Families()) {
        for (DataSet* dataSet : family) {
            save ? dataSet->post() : dataSet->cancel();
            BeforeApplyDataset(*dataSet, save);
        }
        if (save)
            applyUpdates(family);
        else
            std::ranges::for_each(family, &DataSet::cancelUpdates);
        for (DataSet* dataSet : family) {
            AfterApplyDataset(*dataSet, save);
            FStatusBar->Step();
        }
    }
    BeforeCloseDatasets();
}

void TTemplateDBWindow::EndTransaction(bool save)
{
    FWritten = FWrittenForGood = false;
    FRowsWritten.Forget();
    const auto end = [save](Transaction& transaction) { save ? transaction.commit() : transaction.rollback(); };
    if (FWriteTransaction != &IBTransaction)
        end(*FWriteTransaction);
    if (FOwnTransaction)
        end(IBTransaction);
    else if (FSavepoint)
        save ? FSavepoint->release() : FSavepoint->rollback();
}

void TTemplateDBWindow::ReopenDatasets()
{
    try {
        CloseDatasets(true);
    } catch (...) {
        if (!std::ranges::all_of(DatasetList.Items(), &DataSet::isOpen))
            OpenDatasets();
        throw;
    }
    OpenDatasets();
}

void TTemplateDBWindow::ApplyAndReopen(bool save)
{
    const QScopedValueRollback decision(SaveChanges, save);
    ReopenDatasets();
}

void TTemplateDBWindow::Write(const SqlText& sql, const Params& params)
{
    FWriteTransaction->execute(sql, params);
    FWritten = FWrittenForGood = true;
}

void TTemplateDBWindow::WriteOnRow(const SqlText& sql, const Params& params)
{
    FWriteTransaction->executeOnRow(sql, params);
    FWritten = FWrittenForGood = true;
}

void TTemplateDBWindow::acRefreshExecute()
{
    // The connection went while the window's own transaction was open, and the server undid it. With no edits to
    // keep, the transaction ends and the data are read again on the new connection; it would otherwise fail every
    // Refresh until the window is closed.
    if (FOwnTransaction && IBTransaction.hasLostItsConnection() && !HasUnsavedChanges())
        IBTransaction.rollback();
    if (!AskWhenClose || !EndTransOnRefresh || ReadOnly || !HasUnsavedChanges()) {
        CloseDatasets(EndTransOnRefresh);
        return OpenDatasets();
    }
    const Answer answer = ask(tr("Apply updates before refreshing data?"));
    if (answer == Answer::Cancel)
        return;
    // No keeps the edits too, in the transaction that stays open.
    const QScopedValueRollback keepsEdits(SaveChanges, true);
    CloseDatasets(answer == Answer::Yes);
    FIsFresh = !fbeMain.names().isEmpty();
    OpenDatasets();
}

bool TTemplateDBWindow::CloseQuery()
{
    return !Working && TTemplateSavingWindow::CloseQuery();
}

bool TTemplateDBWindow::HasUnsavedChanges() const
{
    return FWritten || FRowsWritten.Differ() || std::ranges::any_of(DatasetList.Items(), &HoldsEdits) ||
           std::ranges::any_of(findChildren<DataSet*>(), &HoldsEdits);
}

void TTemplateDBWindow::DoClose(TCloseAction& action)
{
    TTemplateSavingWindow::DoClose(action);
    // A window with nothing to save closes with the server gone: its transaction's end can lose nothing, and refusing
    // would keep the user in the program until the server is back.
    const bool unsaved = IsSaving() && HasUnsavedChanges();
    try {
        CloseDatasets(true);
    } catch (const DatabaseError& error) {
        if (unsaved || error.kind() != DatabaseError::Kind::ConnectionLost)
            throw;
        try {
            EndTransaction(false);
        } catch (const DatabaseError&) {
        }
    }
}

} // namespace quenley
