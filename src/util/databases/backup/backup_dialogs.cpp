/*
 * Asks for a backup file, its location and the options, and hands them to the database item's
 * Backup or Restore. The shared base takes what differs as a TSetUp, and each derived constructor
 * then lays out the dialog through BuildAround. A dialog is accepted only when its run returns
 * true, and that becomes the result of BackupDatabase or RestoreDatabase.
 */
#include "util/databases/backup/backup_dialogs.h"

#include "platform/widgets/messages.h"
#include "util/databases/backup/backup_tool.h"

#include <QFile>

#include <bit>

namespace quenley {

namespace {

// Turns an option's mask into its bit number, so a mask of 8 gives 3. `option` must have exactly
// one bit set, as only the zeros below the lowest one are counted.
Choice Flag(unsigned option, const QString& caption)
{
    return {std::countr_zero(option), caption};
}

} // namespace

bool TDatabaseItem::BackupDatabase()
{
    // In the order of the buttons below, since the answer is compared with these values.
    enum { Yes, Custom, Cancel };
    // Without a backup folder there is no default to offer, so the question is skipped and the
    // dialog opens.
    const int answer = DefaultBackupOptions.BackupFolder.isEmpty()
                           ? Custom
                           : askWithButtons(tr("Create database backup with default parameters?"),
                                            {tr("Yes"), tr("Custom"), tr("Cancel")}, MessageKind::Question,
                                            {{}, tr("Custom backup location")});
    if (answer == Custom)
        return TFDBackupDialog(*this).exec() == QDialog::Accepted;
    return answer == Yes && DefaultBackup();
}

bool TDatabaseItem::RestoreDatabase()
{
    return TFDRestoreDialog(*this).exec() == QDialog::Accepted;
}

TBackupLocationEditor::TBackupLocationEditor()
    : RadioEditor("rgLocation", tr("Backup location"), {tr("Local computer"), tr("Database server")})
{
    // Value 0 is the first label; IsLocal and SetLocal depend on this order.
    SetLocal(true);
}

TFDBackupFileDialog::TFDBackupFileDialog(const TDatabaseItem& database, const TSetUp& setUp)
    : TFDToolsDialog(setUp.Caption, setUp.HelpContext),
      FDatabase(database),
      cbVerbose("cbVerbose", setUp.VerboseCaption),
      cgExtended(Field("cgExtended", FieldType::Integer).choices(setUp.ExtendedOptions), {.columns = 2}),
      FAskFile(setUp.AskFile)
{
}

// Left to the derived constructors because `start` is a member of the derived dialog, which does
// not exist yet while the base is constructed.
void TFDBackupFileDialog::BuildAround(Column items, Action& start)
{
    Build(items.add(Across{edFileName, Button{acBrowse}.iconOnly()})
              .add(rgLocation)
              .add(cbVerbose)
              .add(Group{tr("Extended"), Item{cgExtended}.noCaption().hidden()}.collapsible(true))
              .add(Buttons{Button{start}.primary(), acCancel}),
          {72, 0});
}

QString TFDBackupFileDialog::FileName() const
{
    // Trimming serves the test only; the name is returned as typed, outer spaces included.
    if (edFileName.text().trimmed().isEmpty())
        throw Error(tr("File is not set."));
    return edFileName.text();
}

void TFDBackupFileDialog::Browse()
{
    // A typed name is offered again only if that file exists; otherwise the prompt starts from
    // "backup".
    const QString chosen = FAskFile({.title = tr("Backup to file"),
                                     .filter = tr("Firebird backup file (*.fbk)|*.fbk|All files (*.*)|*.*"),
                                     .fileName = QFile::exists(edFileName.text()) ? edFileName.text() : "backup",
                                     .extension = "fbk"});
    // An empty answer leaves the typed name alone.
    if (!chosen.isEmpty())
        edFileName.setValue(chosen);
}

TFDBackupDialog::TFDBackupDialog(const TDatabaseItem& database)
    : TFDBackupFileDialog(database, {.Caption = tr("Backup"),
                                     .HelpContext = 9103,
                                     .VerboseCaption = tr("Show backup &log"),
                                     .ExtendedOptions = {Flag(boNonTransportable, tr("Non -transportable")),
                                                         Flag(boMetadataOnly, tr("Metadata only")),
                                                         Flag(boNoGarbageCollection, tr("No garbage collection")),
                                                         Flag(boIgnoreChecksums, tr("Ignore checksums")),
                                                         Flag(boConvertExternalTables, tr("Convert external tables")),
                                                         Flag(boIgnoreLimbo, tr("Ignore Limbo"))},
                                     .AskFile = askSaveFile})
{
    BuildAround({}, acBackup);
}

void TFDBackupDialog::Backup()
{
    // A run that failed has told why in its log; the dialog stays with what was typed, for the user to mend and run
    // again, or to cancel.
    const auto options = TBackupOptions::fromInt(cgExtended.value().toInt());
    // FileName throws on an empty box before the run starts, so accept is not reached.
    if (FDatabase.Backup(FileName(), options, cbVerbose.isChecked(), rgLocation.IsLocal()))
        accept();
}

TFDRestoreDialog::TFDRestoreDialog(const TDatabaseItem& database)
    : TFDBackupFileDialog(database, {.Caption = tr("Restore"),
                                     .HelpContext = 9104,
                                     .VerboseCaption = tr("Show restore &log"),
                                     .ExtendedOptions = {Flag(roOneRelationAtATime, tr("One relation at a time")),
                                                         Flag(roDeactivateIndexes, tr("Deactivate indexes")),
                                                         Flag(roNoValidityCheck, tr("No validity check"))},
                                     .AskFile = askOpenFile})
{
    // Starts on "New database", so replacing takes a deliberate choice.
    rgMethod.setValue(0);
    BuildAround({rgMethod}, acRestore);
}

void TFDRestoreDialog::Restore()
{
    // The extended flags hold no replace option; it comes from the radio buttons, where 1 sets
    // roReplace and 0 clears it.
    const auto options = TRestoreOptions::fromInt(cgExtended.value().toInt()).setFlag(roReplace, rgMethod.value() == 1);
    // The tool would refuse a new database over an existing file only after the login, and in its own words.
    if (!options.testFlag(roReplace) && DatabaseFileExists(FDatabase)) {
        // Reached only if this computer can see the file. For a server elsewhere
        // DatabaseFileExists returns false, and the restore goes ahead.
        showError(tr("The database \"%1\" exists already. Choose \"Replace database\" to restore over it, or give "
                     "this entry the name of a new file to restore beside it.")
                      .arg(FDatabase.DatabaseName));
        return;
    }
    if (FDatabase.Restore(FileName(), options, cbVerbose.isChecked(), rgLocation.IsLocal()))
        accept();
}

} // namespace quenley
