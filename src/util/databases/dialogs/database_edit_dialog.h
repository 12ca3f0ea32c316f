/*
 * Holds the boxes and commands for one database entry, which it changes in place through a
 * reference. Because Create, Backup and Restore alter that entry while the dialog is still open,
 * cancelling afterwards does not undo them; the list dialog therefore hands over a draft and
 * copies it back only when the edit succeeds.
 */
#pragma once

#include "platform/widgets/editors/editors.h"
#include "util/databases/backup/backup_dialogs.h"
#include "util/databases/database_item.h"
#include "util/databases/dialogs/tools_dialog.h"

#include <QLabel>

namespace quenley {

/// Edits one entry. Save, Create, Backup and Restore all write the boxes into it first.
class TFDDatabaseEditDialog : public TFDToolsDialog
{
    Q_DECLARE_TR_FUNCTIONS(TFDDatabaseEditDialog)

public:
    /// `original` is the entry of the list that `database` is a draft of, if any.
    explicit TFDDatabaseEditDialog(TDatabaseItem& database, const TDatabaseItem* original = nullptr);

private:
    Layout BuildLayout();
    bool IsAvailable(TConfigLocation location) const;
    void ShowEntry();
    void ShowChoices();
    void LockEntry();
    void ChooseFile();
    /// Another entry of the list with that database ID that names another database than the boxes.
    const TDatabaseItem* OtherDatabaseWithID(const QString& id) const;
    TDatabaseItem& Apply();
    void Save();

    TDatabaseItem& FDatabase;
    // Null when the draft stands for no entry of the list, which is the constructor's default, so
    // test it before use.
    const TDatabaseItem* FOriginal;
    // Fixed at construction from the location the entry has then; a later choice in the location
    // box does not alter it. It must stay below FDatabase, which it reads, and IsAvailable must
    // not touch the editors, which are constructed after it.
    const bool FEditable = IsAvailable(FDatabase.Location);

    TextEditor edName{"edName", tr("Database &label"), {.placeholder = tr("database label...")}};
    TextEditor edDatabaseID{"edDatabaseID", tr("Database &ID"), {.placeholder = tr("database ID...")}};
    ComboEditor icbConnection;
    TextEditor edServer{"edServer", tr("Se&rver"), {.placeholder = tr("server...")}};
    TextEditor edPort{"edPort", tr("&Port"), {.placeholder = "3050"}};
    TextEditor edDatabase{"edDatabase", tr("&Database"), {.placeholder = tr("database...")}};
    ComboEditor icbLocation;
    QLabel lbLocationError;

    TextEditor edUser{"edUser", tr("Username"), {.placeholder = tr("default username...")}};
    TextEditor edPassword{"edPassword", tr("Password"), {.placeholder = tr("default password..."), .password = true}};
    TextEditor edBackupFolder{"edBackupFolder", tr("Default backup folder")};
    CheckEditor cbUseDBID{"cbUseDBID", tr("Use Database ID as backup name")};
    TBackupLocationEditor rgBackupLocation;

    Action acChoose{this,
                    "acChoose",
                    tr("C&hoose"),
                    "folder-open",
                    {.run = [this] { ChooseFile(); }, .enabled = [this] { return FEditable; }}};
    // Apply runs first and returns the entry, so the command works with what the boxes hold now.
    // Unlike Choose and Save, this command and the next two do not depend on FEditable.
    Action acCreate{this, "acCreate", tr("&Create"), "add", [this] { Apply().CreateDatabase(); }};
    Action acBackup{this, "acBackup", tr("&Backup"), "backup", [this] { Apply().BackupDatabase(); }};
    Action acRestore{this, "acRestore", tr("Rest&ore"), "restore", [this] { Apply().RestoreDatabase(); }};
    Action acSave{
        this, "acSave", tr("&Save"), "save", {.run = [this] { Save(); }, .enabled = [this] { return FEditable; }}};
};

} // namespace quenley
