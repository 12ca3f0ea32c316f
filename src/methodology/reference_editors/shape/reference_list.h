#pragma once

#include "methodology/model/packages/import_context.h"
#include "methodology/model/root/audit_method.h"
#include "ui/templates/data/data_set_list.h"

#include <QCoreApplication>

#include <map>
#include <optional>

namespace quenley {

class TVelTemplateBaseForm;

/// The data of one reference list: data sets that read and write in the store of its methodology, or of the
/// engagement's copy. Changes wait in them until the list is saved.
class TReferenceListDM
{
public:
    explicit TReferenceListDM(TMethodStore& store) : Store(store) {}
    virtual ~TReferenceListDM() = default;

    bool IsAudit() const { return Store.IsEngagement(); }
    bool IsOpen() const;
    /// Opens the data sets in the order they were added, lookups first.
    void Open();
    /// Writes every change, then what the list does after a save; all or nothing.
    void Apply();
    bool HasChanges() const { return DatasetList.HasChanges(); }

    TMethodStore& Store;
    TDataSetList DatasetList;

protected:
    /// Reads in the store's transaction; its changes are cached.
    DataSet& AddDataSet();
    /// Reads with `select` and writes the list's own table, or its engagement twin, restricted to the owner. A row
    /// added in the grid of the list's own table draws its key as the store does (DrawnKey); one of a `twin` that is
    /// not the copy's, from `generator`.
    DataSource OwnTable(const Sql& select, const QString& table, const QString& key, const char* generator = nullptr,
                        const QString& twin = {}) const;
    /// The key `field` of a row that the user adds in the list's grid, drawn as the store draws the keys of the rows
    /// that the list adds itself (TMethodStore::NextID): past a key that a stored row has, which a server restarted
    /// without its last generator steps on disk gives out again.
    DataSource::Key DrawnKey(const QString& field, const char* generator) const;
    /// A write that fails names the row: `message` has the verb, the ID, the code, the name and the server's text.
    void NameRowsInErrors(DataSet& dataSet, const char* message, const QString& idField, const QString& codeField,
                          const QString& nameField);
    /// The row's values, and beside each of `columns` a flag "<column>_CHANGED", 1 where the editor changed it since it
    /// read the row: an update that writes only those keeps what a colleague stored meanwhile in the others.
    static Record WithChangedFlags(const Row& row, const QStringList& columns);
    /// In a tree whose database deletes a row's branch with it: a row removed takes what hangs below it along, so that
    /// the editor shows what the save will leave.
    static void RemoveBranches(DataSet& tree);
    /// Run inside the save, before and after the rows are written.
    virtual void BeforeApply() {}
    virtual void AfterApply() {}

private:
    friend class TAuditReferenceList;
    /// Run once the save's scope has ended and nothing was refused.
    virtual void AfterSave() {}
};

/// What every reference list shares: it is made with its methodology, or with an engagement's copy of one, and works
/// on that one's tables; it reads nothing until it is used; its editor saves it whole or not at all.
class TAuditReferenceList : public IAuditStructMethodItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReferenceList)

public:
    explicit TAuditReferenceList(TAuditMethod& method) : FMethod(method) {}

    TAuditMethod& Method() const { return FMethod; }
    TMethodStore& Store() const { return FMethod.Store(); }
    bool IsAudit() const { return Store().IsEngagement(); }

    /// Refuses the copy of an engagement that may not be changed, then shows the editor.
    bool Edit() override;
    void Load() override;
    /// Writes the changes, and keeps the rows in memory as they now are.
    void Save() override;
    /// Drops every change that was not saved; the next use reads the database again.
    void Unload();
    bool IsLoaded() const { return FDM && FDM->IsOpen(); }

    TReferenceListDM& BaseDM();

protected:
    virtual std::unique_ptr<TReferenceListDM> CreateDM() = 0;
    virtual std::unique_ptr<TVelTemplateBaseForm> CreateEditor() = 0;

    /// Tells the methodology that the list has changed.
    void DoChange() { FMethod.DoChange(); }
    /// For an import: the ID that a row of the document gets here, entered into the list's map.
    qint64 ImportedID(qint64 documentID, TIDMap* map, const TImportContext& import, const char* generator);

private:
    TAuditMethod& FMethod;
    std::unique_ptr<TReferenceListDM> FDM;
};

/// The same, with its own data module.
template <class DM>
class TReferenceListOf : public TAuditReferenceList
{
public:
    using TAuditReferenceList::TAuditReferenceList;

    DM& Data() { return static_cast<DM&>(BaseDM()); }

protected:
    std::unique_ptr<TReferenceListDM> CreateDM() override { return std::make_unique<DM>(Store()); }
};

/// The read transaction of an engagement's list refuses a completed engagement and one whose team the user is not in.
void CheckEngagementEditable(TMethodStore& store);

/// In a tree that a document gives by each entry's key and its parent's (0 for none), the first entry that stands
/// below itself, so that a reader can refuse the document before the list changes: no tree shows such an entry, and
/// no copy into an engagement takes it.
std::optional<qint64> FirstBelowItself(const std::map<qint64, qint64>& parentOf);

} // namespace quenley
