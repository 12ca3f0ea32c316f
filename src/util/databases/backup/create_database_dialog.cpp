/*
 * Asks for confirmation, then creates an entry's database as a local file or through its server;
 * the modal dialog's result becomes what CreateDatabase returns.
 */
#include "util/databases/backup/create_database_dialog.h"

#include "platform/widgets/messages.h"

#include <QFile>

namespace quenley {

bool TDatabaseItem::CreateDatabase()
{
    return TFDCreateDatabaseDialog(*this).exec() == QDialog::Accepted;
}

TFDCreateDatabaseDialog::TFDCreateDatabaseDialog(const TDatabaseItem& database)
    : TFDToolsDialog(tr("Create database"), 9102), FDatabase(database)
{
    edDatabase.setValue(database.DatabaseName);
    edServer.setValue(database.ServerName);
    edPort.setValue(database.Port);
    Build(Column{edDatabase, Across{edServer, Item{edPort}.width(8)}.hidden(database.LocalConnection),
                 Buttons{Button{acCreate}.primary(), acCancel}},
          {72, 0});
}

bool TFDCreateDatabaseDialog::MayReplaceFile() const
{
    // Looks at this computer's disk, so Create asks it only for a local database.
    if (!QFile::exists(FDatabase.DatabaseName))
        return true;
    const QString question =
        tr("The database %1 already exists.\nReplace it with an empty one? All its data will be lost.");
    return ask(question.arg(FDatabase.DatabaseName), {Answer::No, Answer::Yes}, MessageKind::Warning) == Answer::Yes;
}

void TFDCreateDatabaseDialog::Create()
{
    if (FDatabase.DatabaseName.trimmed().isEmpty())
        throw Error(tr("File is not set."));
    if (!confirm(tr("Create database?")))
        return;
    // A No to the replacement short-circuits before the file is touched. After a No or a false
    // result the dialog stays open, and CreateDatabase returns true only once accept() has run.
    if (FDatabase.LocalConnection ? MayReplaceFile() && FDatabase.CreateLocalDatabaseFromFDB(FDatabase.DatabaseName)
                                  : FDatabase.CreateLocalDatabaseFromFBK())
        accept();
}

} // namespace quenley
