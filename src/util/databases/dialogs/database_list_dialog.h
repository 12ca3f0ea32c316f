#pragma once

#include "util/databases/database_list.h"
#include "util/databases/dialogs/tools_dialog.h"

namespace quenley {

/// Adds, copies, edits and deletes the entries of a list, and backs up or restores their databases.
class TFDDatabaseListDialog : public TFDToolsDialog
{
    Q_DECLARE_TR_FUNCTIONS(TFDDatabaseListDialog)

public:
    explicit TFDDatabaseListDialog(TDatabaseList& databaseList);

private:
    TDatabaseItem& Selected() const { return FDatabaseList[lvDatabases.SelectedIndex()]; }
    /// The options of a command that needs a selected row.
    ActionOptions OnSelected(Handler run);
    void Fill(const TDatabaseItem* selected);
    void AddEdited(TDatabaseItem& draft);
    void New();
    void Copy();
    void EditSelected();
    void Delete();

    TDatabaseList& FDatabaseList;
    TToolsListView lvDatabases{"lvDatabases", {tr("Name"), tr("Database")}};
    Action acNew{this, "acNew", tr("&New"), "add", [this] { New(); }};
    Action acEdit{this, "acEdit", tr("&Edit"), "edit", OnSelected([this] { EditSelected(); })};
    Action acCopy{this, "acCopy", tr("C&opy"), "copy", OnSelected([this] { Copy(); })};
    Action acDelete{this, "acDelete", tr("&Delete"), "delete", OnSelected([this] { Delete(); })};
    Action acBackup{this, "acBackup", tr("&Backup"), "backup", OnSelected([this] { Selected().BackupDatabase(); })};
    Action acRestore{this, "acRestore", tr("&Restore"), "restore",
                     OnSelected([this] { Selected().RestoreDatabase(); })};
};

} // namespace quenley
