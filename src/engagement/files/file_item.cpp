/*
 * A working paper that keeps one document in the database, one per item and engagement. DoLoad
 * reads the name, kind and flags and creates the plugin for that kind; the content is fetched
 * separately through ReadStoredFile, and DoSave stores what the plugin holds. Viewing, editing and
 * file transfer are passed to the plugin, while the paper decides whether they may happen, from
 * FHasFile, FIsReadOnly and the lock FLock. An edit takes the lock first and loads its working
 * copy under it, and a file that cannot be stored is copied to a backup place. RegisterFileItems
 * makes the class, its menus, its script name and its archive queries known.
 */
#include "engagement/files/file_item.h"
#include "engagement/files/item_report_dm.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/engagement_manager.h"
#include "core/settings/temp_folder.h"
#include "engagement/files/file_item_form.h"
#include "engagement/files/file_item_menu.h"
#include "engagement/model/item_classes.h"
#include "engagement/model/script_objects.h"
#include "methodology/model/item_kinds.h"
#include "platform/data/data_set.h"
#include "platform/data/errors.h"
#include "platform/data/prefetched_rows.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "platform/xml/xml.h"
#include "util/procs/file_procs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quenley {
namespace {

// The list tells whether a document is stored without reading it; the document is read when a plugin needs it.
const Sql kFileDetails{"select FILE_NAME, FILE_TYPE, FILE_READONLY, iif(FILE_DATA is null, 0, 1) as HAS_FILE, "
                       "FILE_ISTEMPLATE, SHOW_PARAMS_DIALOG, ACTUAL_ACCESS_LEVEL, CAN_SAVE "
                       "from VIEW_USER_FILE_DETAILS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
// Those of every document, for a run that writes them all.
const Sql kEngagementFileDetails{
    "select ITEM_ID, FILE_NAME, FILE_TYPE, FILE_READONLY, "
    "iif(FILE_DATA is null, 0, 1) as HAS_FILE, FILE_ISTEMPLATE, SHOW_PARAMS_DIALOG, "
    "ACTUAL_ACCESS_LEVEL, CAN_SAVE from VIEW_USER_FILE_DETAILS where AUDIT_ID = :AUDIT_ID"};
const Sql kFileData{"select FILE_DATA from VIEW_USER_FILE_DETAILS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
// Matches on item and engagement, so a second store replaces the content instead of adding a row.
// The name, kind and flags are not among the columns written.
const Sql kStoreFile{"update or insert into VIEW_USER_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_DATA) "
                     "values (:ITEM_ID, :AUDIT_ID, :FILE_DATA) matching (ITEM_ID, AUDIT_ID)"};

// Read in both directions, by FileTypeNamed and NameOf. A kind missing here would load as
// aftCustom and be written to XML with an empty FileType.
const std::pair<const char*, TAttachedFileType> kFileTypes[] = {
    {"aftAuto", aftAuto},         {"aftCustom", aftCustom}, {"aftSpreadsheet", aftSpreadsheet},
    {"aftDocument", aftDocument}, {"aftPDF", aftPDF},       {"aftWord2003", aftWord2003}};

TAttachedFileType FileTypeNamed(const QString& name)
{
    // The comparison is case-sensitive: "aftPDF" is found, while "aftpdf" or an empty name falls
    // through to aftCustom.
    for (const auto& [text, type] : kFileTypes)
        if (name == text)
            return type;
    return aftCustom;
}

QString NameOf(TAttachedFileType type)
{
    for (const auto& [text, each] : kFileTypes)
        if (each == type)
            return text;
    return {};
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

TAuditDataItemFile::TAuditDataItemFile(const TAuditDataItemPlace& place) : TAuditDataItem(place, sitFile) {}

TAuditDataItemFile::~TAuditDataItemFile()
{
    try {
        // Done here because a base class destructor could no longer reach this class's DoUnload.
        // No exception may leave a destructor, as that would end the program.
        Unload();
    } catch (const std::exception&) {
        // The transaction goes with the paper; a lock still held is released by its own destructor.
    }
}

QString TAuditDataItemFile::LockObjectID() const
{
    // A negative ID marks a paper that is not stored yet and has no key. The engagement is part of
    // the key, so the same item in two engagements is locked separately.
    return FID < 0 ? QString() : FileItemLockKey(FID, FMethod.AuditID());
}

void TAuditDataItemFile::DoLoad()
{
    // Dropped before the read, so that a failed load leaves no plugin of the former kind behind
    // and ItemPlugin loads again. The inner block ends the read transaction before the new plugin
    // starts its own load.
    FPlugin.reset();
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        const std::vector<Record> rows =
            readRecords(read, kFileDetails, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
        // Without a row the fields keep their values, which on a fresh paper means aftCustom and
        // no file.
        if (!rows.empty()) {
            const Record& row = rows.front();
            FDefaultFileName = row["FILE_NAME"].toString();
            FFileType = FileTypeNamed(row["FILE_TYPE"].toString());
            FIsReadOnly = row["FILE_READONLY"].toBool();
            FHasFile = row["HAS_FILE"].toBool();
            FIsTemplate = row["FILE_ISTEMPLATE"].toBool();
            ReadAccess(row);
        }
    }
    // The kind and name choose the plugin's class, so it can be created only after the row has
    // been read.
    FPlugin = TAuditDataFilePlugins::CreatePlugin(FFileType, FDefaultFileName, *this);
    FPlugin->DoLoad();
}

void TAuditDataItemFile::DoSave()
{
    // Without a plugin, or with one that holds no data, nothing is written and the stored document
    // stays as it is.
    if (!FPlugin || !FPlugin->Data())
        return;
    Work().execute(kStoreFile, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}, {"FILE_DATA", *FPlugin->Data()}});
    // Reached when the statement has succeeded; an exception above leaves the flag alone.
    FHasFile = true;
}

void TAuditDataItemFile::DoUnload()
{
    // The report module was built on this paper and is given up with its data. The plugin gets its
    // own DoUnload before it is destroyed.
    FDM.reset();
    if (FPlugin)
        FPlugin->DoUnload();
    FPlugin.reset();
}

// Loads the paper on first use. The reference holds until the next DoLoad or DoUnload, since both
// reset the plugin, so fetch it anew rather than keeping it.
TAuditDataItemFilePlugin& TAuditDataItemFile::ItemPlugin()
{
    if (!FPlugin)
        Load();
    return *FPlugin;
}

std::optional<QByteArray> TAuditDataItemFile::ReadStoredFile()
{
    Query row = Work().query(kFileData, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
    // A missing row and a null column both mean that no document is stored; an empty document that
    // is not null comes back as an empty array.
    if (!row.next() || row.isNull(0))
        return std::nullopt;
    return row[0].toBytes();
}

void TAuditDataItemFile::SaveContent()
{
    // An edit that outlasted its lock may find that a colleague took the document over meanwhile and stored his own
    // version: that version stays. Should the lock's row not be reached, the store tells why.
    if (FLock.IsLocked() && !StillHoldsLock())
        throw Error(tr("Another user took the document over while you edited it, and his version stays."));
    // Without a lock in hand the test above is skipped and the paper is saved directly.
    Save();
}

QString TAuditDataItemFile::GetDefaultFileName() const
{
    // For aftAuto the file name decides the kind, otherwise the stored type does. If neither finds
    // one, the extension stays empty.
    const TFilePluginClass* kind = FFileType == aftAuto ? TAuditDataFilePlugins::GetByFileName(FDefaultFileName)
                                                        : TAuditDataFilePlugins::GetItemByType(FFileType);
    const QString extension = kind ? kind->DefaultFileExtension : QString();
    if (FDefaultFileName.isEmpty())
        return "file_" + QString::number(FID) + extension;
    // The name comes from the methodology: it may name a file only, never a path, wherever it is used.
    const QString name = safeFileName(FDefaultFileName);
    // With a kind whose extension is ".pdf", "Report" becomes "Report.pdf", while "Report.docx"
    // keeps its own extension. Without any name, item 42 gives "file_42.pdf".
    return FileExtensionOf(name).isEmpty() ? name + extension : name;
}

void TAuditDataItemFile::WriteXMLProperties(const xml::Element& node)
{
    // The name, kind and flags written below are filled by DoLoad.
    CheckLoaded();
    TAuditDataItem::WriteXMLProperties(node);
    const QString name = GetDefaultFileName();
    node.setAttribute("DefaultFileName", name);
    // The item's ID keeps two papers with equally named documents apart: "Report.pdf" in item 42
    // is linked as "files/Item_42.pdf".
    node.setAttribute("FileName", "files/Item_" + QString::number(FID) + FileExtensionOf(name));
    node.setAttribute("FileType", NameOf(FFileType));
    node.setAttribute("ReadOnly", BoolText(FIsReadOnly));
    node.setAttribute("Template", BoolText(FIsTemplate));
    node.setAttribute("HasFile", BoolText(FHasFile));
}

void TAuditDataItemFile::SaveArchiveReport(IAuditDataArchiveSettings& settings, const xml::Element& node)
{
    TAuditDataItem::SaveArchiveReport(settings, node);
    xml::Element element = node;
    // The node may be null, which the plugin is told by a null pointer; otherwise it gets the
    // address of the local element.
    ItemPlugin().SaveArchiveReport(settings, node.isNull() ? nullptr : &element);
}

void TAuditDataItemFile::SaveArchiveContent(IAuditDataArchiveSettings& settings, const xml::Element& node)
{
    TAuditDataItem::SaveArchiveContent(settings, node);
    if (FHasFile && !node.isNull())
        node.setAttribute("FileType", NameOf(FFileType));
}

QByteArray TAuditDataItemFile::SaveToAttachmentStream()
{
    const QString copy = MakeTempFileName(GetTempFolder(), "TMP", "tmp");
    // Set before the file is written, so the temporary copy is removed when SaveToFile or readFile
    // throws as well. On success the bytes are read before the guard runs.
    const auto remove = qScopeGuard([&] { QFile::remove(copy); });
    SaveToFile(copy);
    return readFile(copy);
}

QString TAuditDataItemFile::GetAttachmentType()
{
    // Goes by the stored kind alone: an aftAuto document named "x.pdf" is still sent as plain
    // bytes.
    switch (FFileType) {
    case aftPDF:
        return "application/pdf";
    case aftWord2003:
        return "application/msword";
    default:
        return "application/octet-stream";
    }
}

QString TAuditDataItemFile::FileExtension()
{
    return ItemPlugin().FileExtension();
}

QString TAuditDataItemFile::FileFilter()
{
    return ItemPlugin().PluginClass().Filter();
}

bool TAuditDataItemFile::TellsNoDocument()
{
    // FHasFile means nothing until the paper is loaded.
    CheckLoaded();
    if (FHasFile)
        return false;
    showInformation(tr("No document is stored in this paper yet. Load one from a file."));
    return true;
}

void TAuditDataItemFile::DoView()
{
    if (!TellsNoDocument())
        ItemPlugin().DoView();
}

// The tests run from the cheapest to the lock: no document, read-only, then the lock. An edit that
// cannot take place thus never locks the paper.
void TAuditDataItemFile::DoEdit()
{
    if (TellsNoDocument())
        return;
    if (FIsReadOnly)
        throw Error(tr("The file is read-only."));
    // When the lock is refused, the document can still be viewed; either answer ends the command
    // without an edit.
    if (!LockFile()) {
        if (ask(tr("Document is edited by another user. Do you want to open it as read-only?"),
                {Answer::Yes, Answer::No}, MessageKind::Error) == Answer::Yes)
            ItemPlugin().DoView();
        return;
    }
    // The lock taken above lasts while EditFile runs and is given back when this scope ends, also
    // after an exception.
    const TObjectLockScope locked(FLock);
    ItemPlugin().EditFile();
}

bool TAuditDataItemFile::KeptReadOnly()
{
    CheckLoaded();
    return FIsReadOnly;
}

void TAuditDataItemFile::LoadFromFile(const QString& fileName)
{
    // An edit holds the lock already and loads its working copy; that lock stays until the edit ends.
    const bool held = FLock.IsLocked();
    // The methodology forbids changing the document in engagements: replacing it from disk is such a change.
    if (KeptReadOnly())
        throw Error(tr("The file is read-only."));
    // Within an edit the lock is held already, and LockFile is not called a second time.
    if (!held && !LockFile()) {
        showError(tr("Document is edited by another user."));
        return;
    }
    // Filled only if the lock was taken here. Releasing one that an edit holds would open the
    // document to others in the middle of that edit.
    std::optional<TObjectLockScope> release;
    if (!held)
        release.emplace(FLock);
    try {
        ItemPlugin().LoadFromFile(fileName);
    } catch (const std::exception& error) {
        // With no file on disk there is nothing to keep, so the first exception goes on with its
        // type unchanged.
        if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
            throw;
        // If the copy fails too, KeepUnsavedCopy throws its own message, and that one reaches the
        // user instead of the one below.
        const QString kept = KeepUnsavedCopy(fileName);
        // The server's refusal in the user's words, not its exception's name and the statement.
        const auto* refusal = dynamic_cast<const DatabaseError*>(&error);
        // The texts are tried in order: the translated server message, the message of an Error,
        // and last the plain text of any other exception.
        const auto* plain = dynamic_cast<const Error*>(&error);
        const QString reason = refusal ? TServerMessages::GetTranslatedMessage(*refusal)
                               : plain ? plain->message()
                                       : QString::fromUtf8(error.what());
        throw Error(tr("The document could not be stored: %1\nYour edited file is kept as %2")
                        .arg(reason, QDir::toNativeSeparators(kept)));
    }
}

// False means that the lock is known to be lost. A database error leaves the question open and
// counts as still held; exceptions of other types pass through.
bool TAuditDataItemFile::StillHoldsLock()
{
    try {
        return FLock.Renew();
    } catch (const DatabaseError&) {
        return true;
    }
}

void TAuditDataItemFile::SaveToFile(const QString& fileName)
{
    // Namespace 0 needs no registration, and without the methods module the test is left out.
    // BuildInForm applies the same rule.
    if (NameSpaceID() != 0 && HasModule<IAuditDataMethods>() &&
        !AuditApp->Audits().IsNamespaceRegistered(NameSpaceID()))
        throw Error(tr("No access to method"));
    ItemPlugin().SaveToFile(fileName);
}

void TAuditDataItemFile::SaveBackupFile(const QString& fileName)
{
    // A missing file is no error here: there is nothing to back up.
    if (!QFileInfo(fileName).isFile())
        return;
    const QString target = FreeBackupName(GetDefaultFileName());
    if (!QFile::copy(fileName, target))
        throw Error(tr("Cannot write the backup copy %1.").arg(QDir::toNativeSeparators(target)));
}

QString TAuditDataItemFile::KeepUnsavedCopy(const QString& fileName)
{
    const QString target = FreeBackupName(GetDefaultFileName());
    // QFile::copy does not overwrite an existing file, so the target has to be a free name. The
    // message on failure names the original file, as that is then the copy the user has to keep.
    if (!QFile::copy(fileName, target))
        throw Error(tr("The document could not be stored, and no copy could be kept in %1. Keep %2 before you "
                       "close its program.")
                        .arg(QDir::toNativeSeparators(QFileInfo(target).path()), QDir::toNativeSeparators(fileName)));
    return target;
}

void TAuditDataItemFile::BuildInForm()
{
    CheckLoaded();
    if (NameSpaceID() != 0 && HasModule<IAuditDataMethods>() &&
        !AuditApp->Audits().IsNamespaceRegistered(NameSpaceID()))
        throw Error(tr("No access to method"));
    // Exactly read access opens the form read-only, as does a completed or checked paper; anything
    // below read access is refused by the next test.
    const bool readOnly = AccessLevel() <= aalRead || Completed() || Checked();
    if (AccessLevel() < aalRead)
        throw Error(tr("You have no permission to perform this action."));
    TAuditDataItemsFilesForm::Show(*this, readOnly);
    // Once the form has returned, the plugin and report module are dropped, and the next use loads
    // the paper afresh.
    Unload();
}

// Made on first use and dropped by DoUnload, so the reference must not be kept beyond an unload.
TAuditDataItemTemplateDM& TAuditDataItemFile::ItemsFilesDM()
{
    if (!FDM)
        FDM = std::make_unique<TAuditDataItemTemplateDM>(*this);
    return *FDM;
}

void TAuditDataItemFile::Print()
{
    ItemsFilesDM().ShowReports();
}

void RegisterFileItems()
{
    RegisterItemReportArchiveReadings();
    // Both queries deliver the columns that DoLoad reads by name, and the one for the whole
    // engagement adds ITEM_ID to tell the papers apart. A column added to one belongs in the other
    // too.
    RegisterArchiveReading({.Paper = kFileDetails, .Engagement = kEngagementFileDetails});
    RegisterAuditDataItemClass<TAuditDataItemFile>(sitFile);
    // Two menus are registered for the kind, one for the paper itself and one for a reference to
    // it.
    TAuditDataItemClasses::RegisterPopupMenus(
        sitFile,
        [](IAuditDataItem& item) -> std::unique_ptr<QMenu> {
            return std::make_unique<TAuditDataItemPopupMenuFile>(item);
        },
        [](IAuditDataItem& item) -> std::unique_ptr<QMenu> {
            return std::make_unique<TAuditDataRefItemPopupMenuFile>(item);
        });
    RegisterItemScriptProc("Audit.Documents.File", "Audit.File", TAuditDataItemFile::tr("File"));
    // Gives the server's exception of this name the same words that DoEdit and LoadFromFile use
    // for their own refusal.
    FIBExceptionsList().RegisterException("FileIsReadOnly", TAuditDataItemFile::tr("The file is read-only."));
}

} // namespace quenley
