#pragma once

#include "platform/data/transaction.h"
#include "ui/templates/data/data_set_list.h"

#include <QCoreApplication>

namespace quenley {

/// The root of the classes that hold a feature's statements and data sets.
class TTemplateDataModule : public QObject
{
protected:
    TTemplateDataModule() = default;
};

/// A data module with one transaction, which is committed or rolled back as a whole: typically a list to pick from.
///
///     class TUnitsDM : public TTemplateDBDataModule
///     {
///     public:
///         TUnitsDM() : TTemplateDBDataModule(Transaction::ReadOnly) { Units.define({.select = kUnits}); }
///         DataSet& Units = AddDataSet();
///     };
class TTemplateDBDataModule : public TTemplateDataModule
{
    std::unique_ptr<Transaction> FOwnTransaction;

public:
    /// Starts the transaction and opens the data sets.
    virtual void OpenDatasets();
    /// Saves or discards as SaveChanges says, closes the data sets and ends the transaction. After a save that fails
    /// they are still open, with their changes.
    virtual void CloseDatasets();

    /// These set SaveChanges and call CloseDatasets.
    void SaveData();
    void CancelData();

    /// The first data set, for a caller in another feature, which does not know the module's class.
    DataSet& MainDataSet() const { return *DatasetList.Items().at(0); }

    Transaction& IBTransaction;
    TDataSetList DatasetList;
    bool SaveChanges = false;

protected:
    explicit TTemplateDBDataModule(const TransactionOptions& options = {});
    /// Works in a transaction that its caller ends.
    explicit TTemplateDBDataModule(Transaction& callers);

    /// A data set of DatasetList, in the module's transaction.
    DataSet& AddDataSet() { return DatasetList.Add(IBTransaction, IBTransaction); }
};

/// A data module that reads in one transaction and writes in another: typically what an editor loads and saves.
/// LoadData comes first, then SaveData any number of times, then UnloadData.
class TTemplateDBDataModuleUT : public TTemplateDataModule
{
    std::unique_ptr<Transaction> FOwnRead;
    std::unique_ptr<Transaction> FOwnUpdate;

public:
    void LoadData();
    /// One save: it is committed whole, or rolled back with the edits still in the data sets.
    void SaveData();
    /// Rolls back what was written since the last save.
    void UnloadData();

    Transaction& ReadTransaction;
    Transaction& UpdateTransaction;
    TDataSetList DatasetList;
    /// For descendants; the template does not read it.
    bool SaveChanges = true;
    bool AutoStartUpdateTransaction = true;

protected:
    TTemplateDBDataModuleUT();
    /// Works in transactions that its caller ends, as a part of another module does.
    TTemplateDBDataModuleUT(Transaction& callersRead, Transaction& callersUpdate);

    /// A data set of DatasetList, in the module's transactions.
    DataSet& AddDataSet() { return DatasetList.Add(ReadTransaction, UpdateTransaction); }

    virtual void DoLoadData() { DatasetList.Open(); }
    virtual void DoSaveData() { DatasetList.ApplyUpdates(); }
    virtual void DoUnloadData() { DatasetList.Close(); }
};

} // namespace quenley
