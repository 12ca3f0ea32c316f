#pragma once

#include "platform/widgets/editors/editors.h"
#include "platform/widgets/messages.h"
#include "util/databases/database_item.h"
#include "util/databases/dialogs/tools_dialog.h"

namespace quenley {

/// Whether a backup file is on this computer or on the server.
class TBackupLocationEditor : public RadioEditor
{
    Q_DECLARE_TR_FUNCTIONS(TBackupLocationEditor)

public:
    TBackupLocationEditor();

    bool IsLocal() const { return value().toInt() == 0; }
    void SetLocal(bool local) { setValue(local ? 0 : 1); }
};

/// What the backup and the restore dialog have in common: the file, where it is, and how much is logged.
class TFDBackupFileDialog : public TFDToolsDialog
{
    Q_DECLARE_TR_FUNCTIONS(TFDBackupFileDialog)

protected:
    struct TSetUp
    {
        QString Caption;
        int HelpContext;
        QString VerboseCaption;
        /// The value of each is the number of its bit among the options.
        std::vector<Choice> ExtendedOptions;
        QString (*AskFile)(const FileRequest&);
    };

    TFDBackupFileDialog(const TDatabaseItem& database, const TSetUp& setUp);

    /// Appends the shared items, and the buttons, to those of the derived dialog.
    void BuildAround(Column items, Action& start);
    /// Raises an error when the box is empty.
    QString FileName() const;

    const TDatabaseItem& FDatabase;
    TextEditor edFileName{"edFileName", tr("&Filename")};
    CheckEditor cbVerbose;
    TBackupLocationEditor rgLocation;
    FlagsEditor cgExtended;

private:
    void Browse();

    QString (*FAskFile)(const FileRequest&);
    Action acBrowse{this,
                    "acBrowse",
                    tr("Browse"),
                    "folder-open",
                    {.run = [this] { Browse(); }, .visible = [this] { return rgLocation.IsLocal(); }}};
};

class TFDBackupDialog : public TFDBackupFileDialog
{
    Q_DECLARE_TR_FUNCTIONS(TFDBackupDialog)

public:
    explicit TFDBackupDialog(const TDatabaseItem& database);

private:
    void Backup();

    Action acBackup{this, "acBackup", tr("&Backup"), "backup", [this] { Backup(); }};
};

class TFDRestoreDialog : public TFDBackupFileDialog
{
    Q_DECLARE_TR_FUNCTIONS(TFDRestoreDialog)

public:
    explicit TFDRestoreDialog(const TDatabaseItem& database);

private:
    void Restore();

    RadioEditor rgMethod{"rgMethod", tr("Restore method"), {tr("New database"), tr("Replace database")}};
    Action acRestore{this, "acRestore", tr("&Restore"), "restore", [this] { Restore(); }};
};

} // namespace quenley
