#include "util/databases/dialogs/database_list_dialog.h"

#include "platform/widgets/messages.h"
#include "util/databases/dialogs/entry_icons.h"

namespace quenley {

bool TDatabaseList::Edit()
{
    const QByteArray before = SaveToStream();
    TFDDatabaseListDialog(*this).exec();
    return SaveToStream() != before;
}

TFDDatabaseListDialog::TFDDatabaseListDialog(TDatabaseList& databaseList)
    : TFDToolsDialog(tr("Databases"), 9100), FDatabaseList(databaseList)
{
    Column commands;
    for (Action* command : {&acNew, &acEdit, &acCopy, &acDelete, &acBackup, &acRestore})
        commands.add(Button{*command}.width(14));
    Build(Column{Across{Item{lvDatabases}.stretch(1), commands.add(Stretch{}).stretch(0)},
                 Buttons{acRemoteSupport, Stretch{}, acClose}},
          {96, 23});
    connect(&lvDatabases, &QTreeWidget::itemDoubleClicked, &acEdit, &Action::execute);
    // The default entry is chosen, so that its commands are at hand.
    Fill(FDatabaseList.DefaultDatabase());
}

ActionOptions TFDDatabaseListDialog::OnSelected(Handler run)
{
    return {.run = std::move(run), .enabled = [this] { return lvDatabases.SelectedIndex() >= 0; }};
}

void TFDDatabaseListDialog::Fill(const TDatabaseItem* selected)
{
    lvDatabases.clear();
    for (int index = 0; const TDatabaseItem* database : FDatabaseList.Items()) {
        QTreeWidgetItem& row = lvDatabases.AddRow(index++, {database->Name, database->DatabaseString()});
        row.setIcon(0, LocationIcon(database->Location));
        row.setIcon(1, ConnectionIcon(database->LocalConnection));
        row.setToolTip(1, database->DatabaseString());
        if (database == selected)
            lvDatabases.setCurrentItem(&row);
    }
}

void TFDDatabaseListDialog::AddEdited(TDatabaseItem& draft)
{
    if (!draft.Edit())
        return;
    TDatabaseItem& added = FDatabaseList.Add();
    added.Assign(draft);
    Fill(&added);
}

void TFDDatabaseListDialog::New()
{
    TDatabaseItem draft(&FDatabaseList);
    AddEdited(draft);
}

void TFDDatabaseListDialog::Copy()
{
    TDatabaseItem draft(&FDatabaseList);
    draft.Assign(Selected());
    draft.Name = tr("Copy of %1").arg(draft.Name);
    if (!FDatabaseList.CanEdit(draft.Location))
        draft.Location = clUser;
    AddEdited(draft);
}

void TFDDatabaseListDialog::EditSelected()
{
    // The edit dialog changes its entry before it creates, backs up or restores, and may be cancelled afterwards.
    TDatabaseItem& database = Selected();
    TDatabaseItem draft(&FDatabaseList);
    draft.Assign(database);
    if (draft.Edit(&database)) {
        database.Assign(draft);
        Fill(&database);
    }
}

/// Asked first: the list is saved as the dialog closes, and a deleted entry takes with it the connection, the stored
/// password and the ID that names the database's offline copies, which one click beside Backup would otherwise lose.
void TFDDatabaseListDialog::Delete()
{
    if (!confirm(tr("Delete the entry \"%1\" from the list of databases?\nThe database itself is kept.")
                     .arg(Selected().Name)))
        return;
    FDatabaseList.DeleteDatabase(Selected());
    Fill(nullptr);
}

} // namespace quenley
