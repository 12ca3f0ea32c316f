/*
 * Runs the life cycle of data modules: start transactions, open the data sets, write or discard,
 * close. A module either owns its transactions and ends them, or works in those of a caller and
 * leaves them open; the owning pointers, null in the second case, tell which.
 */
#include "ui/templates/data/data_modules.h"

#include "core/database/vel_dm.h"

namespace quenley {

// FOwnTransaction is declared before IBTransaction, so it exists when the reference is bound to
// it. Keep that order.
TTemplateDBDataModule::TTemplateDBDataModule(const TransactionOptions& options)
    : FOwnTransaction(std::make_unique<Transaction>(VelDM->cnVel, options)), IBTransaction(*FOwnTransaction)
{
}

TTemplateDBDataModule::TTemplateDBDataModule(Transaction& callers) : IBTransaction(callers) {}

void TTemplateDBDataModule::OpenDatasets()
{
    IBTransaction.start();
    DatasetList.Open();
}

void TTemplateDBDataModule::CloseDatasets()
{
    // SaveChanges starts as false, so a plain close discards. An error while applying leaves the
    // function before the data sets are closed.
    if (SaveChanges && (IBTransaction.isActive() || DatasetList.HasChanges())) {
        const SaveScope save(IBTransaction, FOwnTransaction ? SaveScope::Commit : SaveScope::KeepOpen);
        DatasetList.ApplyUpdates();
    }
    DatasetList.Close();
    if (FOwnTransaction)
        SaveChanges ? IBTransaction.commit() : IBTransaction.rollback();
}

void TTemplateDBDataModule::SaveData()
{
    // The flag stays set after the call, so a later CloseDatasets saves too unless it is changed.
    SaveChanges = true;
    CloseDatasets();
}

void TTemplateDBDataModule::CancelData()
{
    SaveChanges = false;
    CloseDatasets();
}

TTemplateDBDataModuleUT::TTemplateDBDataModuleUT()
    : FOwnRead(std::make_unique<Transaction>(VelDM->cnVel, Transaction::ReadOnly)),
      FOwnUpdate(std::make_unique<Transaction>(VelDM->cnVel)),
      ReadTransaction(*FOwnRead),
      UpdateTransaction(*FOwnUpdate)
{
}

TTemplateDBDataModuleUT::TTemplateDBDataModuleUT(Transaction& callersRead, Transaction& callersUpdate)
    : ReadTransaction(callersRead), UpdateTransaction(callersUpdate)
{
}

void TTemplateDBDataModuleUT::LoadData()
{
    ReadTransaction.start();
    if (AutoStartUpdateTransaction)
        UpdateTransaction.start();
    DoLoadData();
}

void TTemplateDBDataModuleUT::SaveData()
{
    const SaveScope save(UpdateTransaction, FOwnUpdate ? SaveScope::Commit : SaveScope::KeepOpen);
    DoSaveData();
}

void TTemplateDBDataModuleUT::UnloadData()
{
    DoUnloadData();
    // Stands for both transactions, since the constructors make both or neither.
    if (FOwnUpdate) {
        UpdateTransaction.rollback();
        ReadTransaction.rollback();
    }
}

} // namespace quenley
