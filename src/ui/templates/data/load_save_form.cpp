/*
 * Runs the load, save and unload cycle of windows that edit through an optional data module, and
 * tells whether work is unsaved. Loading ends in ForgetNotedChange, which records the data as
 * loaded and resets the count of row writes; HasUnsavedChanges judges against that record. Closing
 * goes through UnloadData, which saves first when IsSaving says so. The SDI form adds Save and
 * Cancel, which either close the window or reload it in place.
 */
#include "ui/templates/data/load_save_form.h"

#include "platform/data/transaction.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "ui/templates/data/data_modules.h"

#include <QScopedValueRollback>

namespace quenley {

void TTemplatePDBWindow::LoadData()
{
    if (FDataModule)
        FDataModule->LoadData();
    ForgetNotedChange();
}

void TTemplatePDBWindow::SaveData()
{
    if (FDataModule)
        FDataModule->SaveData();
}

void TTemplatePDBWindow::UnloadData()
{
    if (IsSaving())
        FocusingOnError([this] { SaveData(); });
    if (FDataModule)
        FDataModule->UnloadData();
}

void TTemplatePDBWindow::RefreshData()
{
    UnloadData();
    LoadData();
}

// Adds to what earlier calls gave. These data sets get their baseline at the next
// ForgetNotedChange, such as the one that ends LoadData.
void TTemplatePDBWindow::TrackChanges(std::vector<const DataSet*> dataSets,
                                      std::vector<const Transaction*> transactions)
{
    FTracksChanges = true;
    std::ranges::move(dataSets, std::back_inserter(FTrackedDataSets));
    std::ranges::move(transactions, std::back_inserter(FTrackedTransactions));
}

void TTemplatePDBWindow::TrackOwnEdits(std::function<bool()> waiting)
{
    FTracksChanges = true;
    FOwnEditsWaiting = std::move(waiting);
}

// Replaces the earlier list and takes its baseline at once, so call it when these data sets hold
// their loaded rows.
void TTemplatePDBWindow::TrackLaterData(std::vector<const DataSet*> dataSets)
{
    FTracksChanges = true;
    FLaterDataSets = std::move(dataSets);
    FLaterAsLoaded.Take(FLaterDataSets);
}

void TTemplatePDBWindow::ForgetNotedChange()
{
    FChangeNoted = false;
    FLaterAsLoaded.Take(FLaterDataSets);
    std::vector<const DataSet*> dataSets = FTrackedDataSets;
    if (FDataModule)
        std::ranges::copy(FDataModule->DatasetList.Items(), std::back_inserter(dataSets));
    FRowsAsLoaded.Take(dataSets);
    FRowsWritten.Forget();
    FRowWrites = 0;
    if (FDataModule)
        FollowRowWrites();
}

// The rows that the module's data sets write as they are posted are its update transaction's writes as well; only
// those of them that differ from what was read, and any other write, leave something to save.
void TTemplatePDBWindow::FollowRowWrites()
{
    Transaction* const update = &FDataModule->UpdateTransaction;
    for (DataSet* dataSet : FDataModule->DatasetList.Items()) {
        // Removed before the test below, so that loading again does not count a row twice and a
        // data set that now writes elsewhere is no longer counted.
        dataSet->beforeWrite.remove(this);
        dataSet->writeFailed.remove(this);
        if (dataSet->writeTransaction() != update)
            continue;
        dataSet->beforeWrite.add(this, [this, dataSet](const Change& change, Query&) {
            FRowsWritten.Note(*dataSet, change);
            ++FRowWrites;
        });
        dataSet->writeFailed.add(this, [this, dataSet](const Change& change, const std::exception&) {
            FRowsWritten.Failed(*dataSet, change);
            // Takes back the count made before the write; otherwise one refused row would hide one
            // other write, as 1 > 1 is false.
            --FRowWrites;
        });
    }
}

bool TTemplatePDBWindow::HasUnsavedChanges() const
{
    // With neither a module nor anything tracked there is nothing to judge by, so work counts as
    // unsaved.
    if (!FDataModule && !FTracksChanges)
        return true;
    const auto waits = [this](const DataSet* dataSet) { return FRowsAsLoaded.HoldsEdits(dataSet); };
    const auto laterWaits = [this](const DataSet* dataSet) { return FLaterAsLoaded.HoldsEdits(dataSet); };
    if (FChangeNoted || (FOwnEditsWaiting && FOwnEditsWaiting()) || std::ranges::any_of(FTrackedDataSets, waits) ||
        std::ranges::any_of(FLaterDataSets, laterWaits) ||
        std::ranges::any_of(FTrackedTransactions, &Transaction::hasWrites))
        return true;
    // Writes beyond the counted rows came from elsewhere: 3 writes with 2 rows means unsaved,
    // while 2 with 2 leaves it to whether rows differ.
    return FDataModule && (std::ranges::any_of(FDataModule->DatasetList.Items(), waits) ||
                           FDataModule->UpdateTransaction.writeCount() > FRowWrites || FRowsWritten.Differ());
}

void TTemplatePDBWindow::AfterConstruction()
{
    TTemplateSavingWindow::AfterConstruction();
    if (AutoLoad)
        LoadData();
}

void TTemplatePDBWindow::DoClose(TCloseAction& action)
{
    TTemplateSavingWindow::DoClose(action);
    UnloadData();
}

TTemplatePDBSDIForm::TTemplatePDBSDIForm(const TWindowInfo& info, TWindowKind kind) : TTemplatePDBWindow(kind, info)
{
    SaveChanges = false;
    FreeOnClose = true;
    acSave.onRun([this] { acSaveExecute(); });
    acCancel.onRun([this] { acCancelExecute(); });
}

void TTemplatePDBSDIForm::LoadData()
{
    DoLoadData();
    ForgetNotedChange();
}

void TTemplatePDBSDIForm::SaveData()
{
    DropBlankNewRecords();
    DoSaveData();
    // Reached only when DoSaveData did not throw, so a failed save leaves the decision as it was.
    if (!PersistSaveChanges)
        SetSaveChanges(false);
}

void TTemplatePDBSDIForm::acSaveExecute()
{
    if (CloseAfterUpdate)
        return SaveAndClose();
    FocusingOnError([this] { SaveData(); });
    ReloadUnsaved();
}

void TTemplatePDBSDIForm::acCancelExecute()
{
    if (CloseAfterUpdate)
        return CancelAndClose();
    SetSaveChanges(false);
    ReloadUnsaved();
}

void TTemplatePDBSDIForm::ReloadUnsaved()
{
    if (UnloadAfterUpdate) {
        // After a save SaveChanges can still be true when PersistSaveChanges is set, and
        // UnloadData would then save a second time.
        const QScopedValueRollback withoutSaving(SaveChanges, false);
        UnloadData();
    }
    if (LoadAfterUpdate)
        LoadData();
}

void TTemplatePDBSDIForm::DoClose(TCloseAction& action)
{
    // Read first, because SaveData may clear SaveChanges during the close.
    const bool saves = IsSaving();
    TTemplatePDBWindow::DoClose(action);
    if (saves)
        ModalResult = mrOk;
}

void TTemplatePDBSDIRibbonForm::BuildRibbon(Ribbon& ribbon)
{
    ribbon.addTab({"rtMain", tr("General"), {{"brGeneral", tr("General"), SaveCancelGroup().items}}});
}

} // namespace quenley
