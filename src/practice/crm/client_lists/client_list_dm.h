#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "ui/templates/data/data_modules.h"

namespace quenley {

/// The rows of one kind that belong to a client: its premises, contact persons, products or markets.
///
/// The client windows read and write them in the module's own transactions, each change as it is posted. The client
/// editor turns CachedUpdates on, gives its own transactions, and writes the changes together with the client: all of
/// them or, when the database refuses one, none, with the error passed on. For a user who may only read clients the
/// rows are read only from the start.
class TCRMContractorsDMClientList : public TTemplateDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsDMClientList)

    Transaction FOwnRead;
    Transaction FOwnWrite;

public:
    /// The statements have the parameter CONTRACTOR_ID; a new row takes it.
    const Value& ContractorID() const { return FContractorID; }
    void SetContractorID(const Value& contractorID);

    bool CachedUpdates() const { return List.source().cached; }
    void SetCachedUpdates(bool cached) { List.setCached(cached); }

    /// The lists to pick from first, then the client's rows.
    virtual void OpenDataSets();
    virtual void CloseDataSets();
    bool IsOpen() const { return List.isOpen(); }

    /// Writes what is pending in the write transaction, or throws and leaves it all pending. A deleted row that is
    /// gone already counts as deleted; one that the database keeps as in use comes back into the list, the rest is
    /// written, and the user is told which stays.
    void ApplyUpdates();
    void CancelUpdates();
    /// Ends the edit of the current row, if any.
    void PostChanges();
    void CancelChanges();

    /// In place of the module's own transactions.
    void SetTransactions(Transaction& read, Transaction& write);

    bool ReadOnly() const { return List.isReadOnly(); }
    /// Also closes every editing path of the grid.
    void SetReadOnly(bool readOnly)
    {
        List.setReadOnly(readOnly);
        View.setReadOnly(readOnly);
    }

    /// The same grid wherever the rows are shown. A host places it once, with ViewLayout().
    virtual Grid ViewLayout() = 0;
    /// The commands that the hosts offer beside the grid.
    virtual MenuItems Commands() { return {}; }
    /// The grid with the commands above it and in its menu, for a frame that shows nothing else.
    Layout FrameLayout();

    DataSet List;
    DataGrid View;

protected:
    explicit TCRMContractorsDMClientList(const QString& viewName);

    /// A list to pick from, in the module's read transaction. Its statement may name CONTRACTOR_ID.
    DataSet& AddLookup(const SqlText& select, std::vector<Field> fields = {});

private:
    std::vector<std::unique_ptr<DataSet>> FLookups;
    Value FContractorID;
    /// The deleted rows that a colleague had deleted already, as the writes found them.
    int FGoneDeletions = 0;
    /// The deleted rows that the database refused to delete as in use, as the writes found them.
    std::vector<RowId> FInUse;
};

} // namespace quenley
