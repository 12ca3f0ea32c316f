#include "util/databases/dialogs/database_edit_dialog.h"

#include "platform/system/desktop.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"
#include "util/databases/database_list.h"
#include "util/databases/dialogs/entry_icons.h"

namespace quenley {

namespace {

enum TConnectionChoice { ccStandalone, ccNetwork };

} // namespace

bool TDatabaseItem::Edit(const TDatabaseItem* original)
{
    return TFDDatabaseEditDialog(*this, original).exec() == QDialog::Accepted;
}

TFDDatabaseEditDialog::TFDDatabaseEditDialog(TDatabaseItem& database, const TDatabaseItem* original)
    // A new entry has no name yet to follow the colon.
    : TFDToolsDialog(database.Name.isEmpty() ? tr("Database") : tr("Database: %1").arg(database.Name), 9101),
      FDatabase(database),
      FOriginal(original),
      icbConnection("icbConnection", tr("Database connection &type"),
                    {tr("Standalone (work on your computer)"), tr("Network (connect to a database server)")},
                    {.iconOf = [](const Value& choice) { return ConnectionIcon(choice == ccStandalone); }}),
      icbLocation("icbLocation", tr("Database con&fig location"),
                  {tr("Current user"), tr("All users of this computer"),
                   tr("Application folder (usable when using a shared folder)")},
                  {.iconOf = [](const Value& choice) { return LocationIcon(choice.toEnum<TConfigLocation>()); },
                   .placeholder = tr("Select config location...")})
{
    edServer.setSuggestions({"localhost", "127.0.0.1", computerName(), computerAddress()});
    lbLocationError.setObjectName("lbLocationError");
    lbLocationError.setTextFormat(Qt::PlainText);
    lbLocationError.setWordWrap(true);
    lbLocationError.setPalette(QPalette(themeColor(Tone::Negative), {}, {}, {}, {}, {}, {}));

    Build(BuildLayout(), {92, 0});
    icbConnection.changed.add([this] { ShowChoices(); });
    icbLocation.changed.add([this] { ShowChoices(); });
    ShowEntry();
    if (!FEditable)
        LockEntry();
}

Layout TFDDatabaseEditDialog::BuildLayout()
{
    return Column{Tabs{Page{tr("General"), edName, edDatabaseID, icbConnection,
                            Across{edServer, Item{edPort}.width(8)}.named("lgServer"), Across{edDatabase, acChoose},
                            icbLocation, lbLocationError, Stretch{}},
                       Page{tr("Default options"), Group{tr("Database connection"), edUser, edPassword},
                            Group{tr("Backup"), edBackupFolder, cbUseDBID, rgBackupLocation}}
                           .hidden()},
                  Buttons{acCreate, acBackup, acRestore, Stretch{}, Button{acSave}.primary(), acCancel}};
}

bool TFDDatabaseEditDialog::IsAvailable(TConfigLocation location) const
{
    return !FDatabase.DatabaseList() || FDatabase.DatabaseList()->CanEdit(location);
}

void TFDDatabaseEditDialog::ShowEntry()
{
    edName.setValue(FDatabase.Name);
    edDatabaseID.setValue(FDatabase.DatabaseID);
    icbConnection.setValue(FDatabase.LocalConnection ? ccStandalone : ccNetwork);
    edServer.setValue(FDatabase.ServerName);
    edPort.setValue(FDatabase.Port);
    edDatabase.setValue(FDatabase.DatabaseName);
    icbLocation.setValue(FDatabase.Location);
    edUser.setValue(FDatabase.UserName());
    edPassword.setValue(FDatabase.Password());
    edBackupFolder.setValue(FDatabase.DefaultBackupOptions.BackupFolder);
    cbUseDBID.setValue(FDatabase.DefaultBackupOptions.UseDBIDAsName);
    rgBackupLocation.SetLocal(FDatabase.DefaultBackupOptions.UseGbak);
    ShowChoices();
}

void TFDDatabaseEditDialog::ShowChoices()
{
    View().item("lgServer").setVisible(icbConnection.value() == ccNetwork);

    const auto location = icbLocation.value().toEnum<TConfigLocation>();
    const bool isRefused = !icbLocation.value().isNull() && !IsAvailable(location);
    View().item("lbLocationError").setVisible(isRefused);
    if (isRefused) {
        lbLocationError.setText(
            tr("Selected config location is not available.") + u'\n' +
            tr("The file %1 is read-only or damaged.").arg(FDatabase.DatabaseList()->FileOf(location)));
    }
}

void TFDDatabaseEditDialog::LockEntry()
{
    for (const char* name :
         {"icbLocation", "edName", "edDatabase", "lgServer", "icbConnection", "edUser", "edPassword"})
        View().item(name).setEnabled(false);
}

void TFDDatabaseEditDialog::ChooseFile()
{
    const QString file = askOpenFile({.title = tr("Choose database..."),
                                      .filter = tr("Firebird database (*.fdb)|*.fdb|All files (*.*)|*.*"),
                                      .fileName = edDatabase.text(),
                                      .extension = "fdb",
                                      .mustExist = false});
    if (!file.isEmpty())
        edDatabase.setValue(file);
}

const TDatabaseItem* TFDDatabaseEditDialog::OtherDatabaseWithID(const QString& id) const
{
    if (id.isEmpty() || !FDatabase.DatabaseList())
        return nullptr;
    const bool local = icbConnection.value() != ccNetwork;
    const auto port = [](const QString& text) { return text.trimmed().isEmpty() ? QString("3050") : text.trimmed(); };
    TDatabaseItem typed;
    typed.ServerName = edServer.text();
    typed.Port = edPort.text();
    typed.TakePortFromServerName();
    for (const TDatabaseItem* other : FDatabase.DatabaseList()->Items()) {
        if (other == &FDatabase || other == FOriginal || other->DatabaseID != id)
            continue;
        const bool same = other->LocalConnection == local && other->DatabaseName == edDatabase.text() &&
                          (local || (other->ServerName.compare(typed.ServerName, Qt::CaseInsensitive) == 0 &&
                                     port(other->Port) == port(typed.Port)));
        if (!same)
            return other;
    }
    return nullptr;
}

TDatabaseItem& TFDDatabaseEditDialog::Apply()
{
    if (icbLocation.value().isNull())
        throw Error(tr("Select config location."));
    const auto location = icbLocation.value().toEnum<TConfigLocation>();
    if (!IsAvailable(location))
        throw Error(tr("Selected config location is not available."));
    // The ID names the folder of the database's offline copies: two databases under one ID would each offer the
    // other's copies, and merge a return prepared from the one into the other.
    if (const TDatabaseItem* other = OtherDatabaseWithID(edDatabaseID.text()))
        throw Error(tr("\"%1\" has the database ID \"%2\" and names another database. Both would keep their offline "
                       "copies in one folder, and each would take the other's back. Give this database an ID of its "
                       "own.")
                        .arg(other->Name, edDatabaseID.text()));

    FDatabase.Location = location;
    FDatabase.Name = edName.text();
    FDatabase.SetUserName(edUser.text());
    FDatabase.SetPassword(edPassword.text());
    FDatabase.ServerName = edServer.text();
    FDatabase.DatabaseName = edDatabase.text();
    FDatabase.Port = edPort.text();
    FDatabase.TakePortFromServerName();
    FDatabase.DatabaseID = edDatabaseID.text();
    FDatabase.LocalConnection = icbConnection.value() != ccNetwork;
    FDatabase.DefaultBackupOptions.BackupFolder = edBackupFolder.text();
    FDatabase.DefaultBackupOptions.UseGbak = rgBackupLocation.IsLocal();
    FDatabase.DefaultBackupOptions.UseDBIDAsName = cbUseDBID.isChecked();
    return FDatabase;
}

void TFDDatabaseEditDialog::Save()
{
    Apply();
    accept();
}

} // namespace quenley
