/*
 * Keeps the documents, spreadsheets and HTML pages of an engagement as compressed bytes in the
 * database and opens them in the built-in editors. The base class reads a paper's flags first and
 * its content only when a view, edit or export asks for it; the derived classes choose the editor
 * and how the bytes reach it. An edit loads the content, hands it to the editor and, once
 * accepted, goes through StoreEdit() to DoSave(). FData holds the content in hand and FStoredData
 * the content last known to be stored, which decides how DoSave() writes.
 */
#include "engagement/items/built_in_items.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/template_data.h"
#include "core/services/vel_services.h"
#include "engagement/file_plugins/office_document_plugin.h"
#include "engagement/model/item_classes.h"
#include "engagement/model/output_text.h"
#include "methodology/model/item_kinds.h"
#include "methodology/office/office_serializers.h"
#include "platform/data/errors.h"
#include "platform/data/prefetched_rows.h"
#include "platform/data/rows/row_writer.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/internal_error.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "platform/xml/xml.h"
#include "ui/editors/vel_editors.h"
#include "util/office/open_xml_tools.h"
#include "util/procs/compression.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quenley {
namespace {

// The view reads the engagement's own document when there is one, else the methodology's copy; it writes the
// engagement's own.
const std::vector<Macros> kKinds{{{"view", "VIEW_USER_DOCUMENT_DETAILS"},
                                  {"readonly", "DOCUMENT_READONLY"},
                                  {"istemplate", "DOCUMENT_ISTEMPLATE"},
                                  {"data", "DOCUMENT_DATA"}},
                                 {{"view", "VIEW_USER_SPREADSHEET_DETAILS"},
                                  {"readonly", "SPREADSHEET_READONLY"},
                                  {"istemplate", "SPREADSHEET_ISTEMPLATE"},
                                  {"data", "SPREADSHEET_DATA"}},
                                 {{"view", "VIEW_USER_HTML_DETAILS"},
                                  {"readonly", "HTML_READONLY"},
                                  {"istemplate", "HTML_ISTEMPLATE"},
                                  {"data", "HTML_DATA"}}};

// The names after "&" are filled in from one entry of kKinds: for a spreadsheet "&readonly"
// becomes SPREADSHEET_READONLY and "&view" VIEW_USER_SPREADSHEET_DETAILS. HAS_DATA tells whether
// there is content without fetching it.
const Sql kDetails{"select &readonly as IS_READONLY, &istemplate as IS_TEMPLATE, iif(&data is null, 0, 1) as HAS_DATA, "
                   "IS_OWN, ACTUAL_ACCESS_LEVEL, CAN_SAVE from &view where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID",
                   kKinds};
// Those of every paper of the kind, for a run that writes them all.
const Sql kEngagementDetails{"select ITEM_ID, &readonly as IS_READONLY, &istemplate as IS_TEMPLATE, "
                             "iif(&data is null, 0, 1) as HAS_DATA, IS_OWN, ACTUAL_ACCESS_LEVEL, CAN_SAVE from &view "
                             "where AUDIT_ID = :AUDIT_ID",
                             kKinds};
const Sql kData{"select &data from &view where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID", kKinds};
// Creates the row when the engagement has none for this item and otherwise overwrites it, whatever
// it holds now.
const Sql kStore{"update or insert into &view (ITEM_ID, AUDIT_ID, &data) values (:ITEM_ID, :AUDIT_ID, :DATA) "
                 "matching (ITEM_ID, AUDIT_ID)",
                 kKinds};
// The store of an edit: only over what the edit began from.
const Sql kStoreOver{"update &view set &data = :DATA where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID "
                     "and &data is not distinct from :STORED",
                     kKinds};

// Finds the entry of kKinds whose "view" value equals the given name, letter for letter. The view
// named in each TKind below must therefore also stand in kKinds, or the first statement built for
// that kind throws. The reference stays valid because kKinds is constant and lives as long as the
// program.
const Macros& MacrosOf(const char* view)
{
    for (const Macros& macros : kKinds)
        for (const auto& [name, value] : macros)
            if (QLatin1String(name) == QLatin1String("view") && QLatin1String(value) == QLatin1String(view))
                return macros;
    throw InternalError("No stored document for " + QString::fromLatin1(view));
}

const TAuditDataItemBuiltIn::TKind kDocument{sitDocument, "TAuditDataItemDocument", "VIEW_USER_DOCUMENT_DETAILS",
                                             "DOCUMENT",  "document.xsl",           "RVF File (*.rvf)|*.rvf",
                                             "rvf"};
const TAuditDataItemBuiltIn::TKind kSpreadsheet{
    sitSpreadSheet, "TAuditDataItemSpreadsheet", "VIEW_USER_SPREADSHEET_DETAILS",
    "SPREADSHEET",  "spreadsheet.xsl",           "XLSX File (*.xlsx)|*.xlsx",
    "xlsx"};
// An HTML page is saved as one: an ".xls" name would hand it to a spreadsheet program.
const TAuditDataItemBuiltIn::TKind kHTML{sitHTML, "TAuditDataItemHTML", "VIEW_USER_HTML_DETAILS",
                                         "HTML",  "HTML.xsl",           "HTML File (*.html;*.htm)|*.html;*.htm",
                                         "html"};

} // namespace

TAuditDataItemBuiltIn::TAuditDataItemBuiltIn(const TAuditDataItemPlace& place, const TKind& kind)
    : TAuditDataItem(place, kind.ItemType), FKind(kind)
{
}

// An exception leaving a destructor would end the program, so a failure of Unload() stops here.
// The derived parts are already destroyed at this point, so virtual calls reach no further down
// than this class.
TAuditDataItemBuiltIn::~TAuditDataItemBuiltIn()
{
    try {
        Unload();
    } catch (const std::exception&) {
        // The transaction goes with the paper.
    }
}

// Reads only the flags and the access of the paper; LoadData() fetches the content later. Content
// held from before is dropped. When the view has no row for the item, the flags keep the values
// they had.
void TAuditDataItemBuiltIn::DoLoad()
{
    FData.reset();
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const std::vector<Record> rows =
        readRecords(read, kDetails.with(MacrosOf(FKind.View)), {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
    if (rows.empty())
        return;
    const Record& row = rows.front();
    FHasData = row["HAS_DATA"].toBool();
    FHasOwnData = row["IS_OWN"].toBool();
    FReadOnly = row["IS_READONLY"].toBool();
    FIsTemplate = row["IS_TEMPLATE"].toBool();
    ReadAccess(row);
}

// Fetches the stored content, still compressed. FData is set even when nothing is stored, to an
// empty array, so callers may dereference it after this call.
void TAuditDataItemBuiltIn::LoadData()
{
    FData = QByteArray();
    if (!FHasData)
        return;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const Value data =
        read.scalar(kData.with(MacrosOf(FKind.View)), {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
    if (!data.isNull())
        FData = data.toBytes();
    // What an edit begins from, for DoSave() to compare with. A paper without content returns
    // above and does not set it.
    FStoredData = FData;
}

void TAuditDataItemBuiltIn::DoSave()
{
    // Unset means that no content was loaded or brought in, so there is nothing to write. An empty
    // array is content and is written.
    if (!FData)
        return;
    const Params store{{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}, {"DATA", *FData}};
    // With no known stored content, as after LoadFromFile() or at the first edit of a paper
    // without data, the write is unconditional.
    if (!FStoredData) {
        Work().execute(kStore.with(MacrosOf(FKind.View)), store);
    } else {
        // An edit stores over nothing that a colleague stored while it was open: his version stays. The paper keeps
        // no lock, so the store writes only where what is stored now is what the edit began from, in the one
        // statement, and a colleague's commit cannot land between the compare and the write.
        if (Params over = store;
            Work().execute(kStoreOver.with(MacrosOf(FKind.View)), over.set("STORED", *FStoredData)) == 0) {
            // No row was updated, for one of two reasons. Say the edit began from A and a
            // colleague stored B: the row is found here, and the user learns of the other version.
            // If no row is found, it is gone.
            Query row =
                Work().query(kData.with(MacrosOf(FKind.View)), {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
            if (row.next())
                throw Error(tr("Another user stored the document while you edited it, and his version stays."));
            throw RowWriter::rowIsGone();
        }
    }
    FHasData = true;
    FHasOwnData = true;
    // The next edit of the same paper must compare with what was just written; the older content
    // would no longer match, and the save would be refused as a colleague's change.
    FStoredData = FData;
}

// Saves the edited FData and, when that fails, writes it to a backup file before reporting the
// error, so the user's work survives a refused store. The message names that file.
void TAuditDataItemBuiltIn::StoreEdit()
{
    DoChange();
    try {
        Save();
    } catch (const Abort&) {
        // Must stand before the general handler: an Abort passes on as it is, with no backup file
        // and no message built here.
        throw;
    } catch (const std::exception& error) {
        const QString kept = FreeBackupName(safeFileName(Name()) + "." + DefaultExtension());
        // The backup is decompressed, so that it is an ordinary file of the kind its extension
        // names.
        replaceFile(kept, FData && !FData->isEmpty() ? DecompressStream(*FData) : QByteArray());
        // The server's refusal in the user's words, not its exception's name and the statement.
        const auto* refusal = dynamic_cast<const DatabaseError*>(&error);
        const auto* plain = dynamic_cast<const Error*>(&error);
        const QString reason = refusal ? TServerMessages::GetTranslatedMessage(*refusal)
                               : plain ? plain->message()
                                       : QString::fromUtf8(error.what());
        throw Error(tr("The document could not be stored: %1\nYour edited document is kept as %2")
                        .arg(reason, QDir::toNativeSeparators(kept)));
    }
}

// Both go together: content remembered from an earlier load must not serve as the comparison for a
// later save.
void TAuditDataItemBuiltIn::DoUnload()
{
    FData.reset();
    FStoredData.reset();
}

void TAuditDataItemBuiltIn::WriteXMLDetails(const xml::Element& node)
{
    node.setAttribute("ReadOnly", BoolText(FReadOnly));
    node.setAttribute("Template", BoolText(FIsTemplate));
    node.setAttribute("HasData", BoolText(FHasData));
}

// Returns the stored content decompressed, or an empty array when there is none. It is read anew,
// so it is the database's version and not an unsaved one in memory.
QByteArray TAuditDataItemBuiltIn::SaveToStream()
{
    const WaitCursor wait;
    const bool had = FData.has_value();
    LoadData();
    const QByteArray plain = FData && !FData->isEmpty() ? DecompressStream(*FData) : QByteArray();
    // Content loaded only for this call is dropped again, so that a later save finds FData unset
    // and writes nothing.
    if (!had)
        FData.reset();
    return plain;
}

// Without a file name the user is asked for one, with the item's ID proposed: document 4711 gives
// "4711.rvf". A paper without content writes no file and asks nothing.
void TAuditDataItemBuiltIn::SaveToFile(const QString& fileName)
{
    CheckLoaded();
    if (!FHasData)
        return;
    QString target = fileName;
    if (target.isEmpty()) {
        target = askSaveFile({.filter = FileFilter(),
                              .fileName = QString::number(FID) + "." + DefaultExtension(),
                              .extension = DefaultExtension()});
        if (target.isEmpty())
            return;
    }
    replaceFile(target, SaveToStream());
}

// Replaces the content with that of a file, asking for the file when no name is given. A cancelled
// choice, or a path that is not an existing file, changes nothing.
void TAuditDataItemBuiltIn::LoadFromFile(const QString& fileName)
{
    QString source = fileName;
    if (source.isEmpty()) {
        CheckLoaded();
        source = askOpenFile();
        if (source.isEmpty())
            return;
    }
    if (!QFileInfo(source).isFile())
        return;
    CheckLoaded();
    {
        const WaitCursor wait;
        FData = CompressStream(readFile(source));
        // The file does not derive from the stored content, so there is nothing to compare with,
        // and DoSave() writes over whatever is there.
        FStoredData.reset();
    }
    // On a read-only paper the new content stays in memory and is not stored.
    if (!FReadOnly)
        Save();
}

TAuditDataItemDocument::TAuditDataItemDocument(const TAuditDataItemPlace& place)
    : TAuditDataItemBuiltIn(place, kDocument)
{
}

IVelEditor& TAuditDataItemDocument::Editor() const
{
    return VelServices->GetEditors().RichView();
}

void TAuditDataItemDocument::DoView()
{
    const WaitCursor wait;
    CheckLoaded();
    LoadData();
    Editor().ViewZStream(*FData, {}, {});
}

void TAuditDataItemDocument::DoEdit()
{
    if (FReadOnly)
        throw Error(tr("The document is read-only."));
    LoadData();
    // The editor works on FData itself, which StoreEdit() then saves. When it returns false,
    // nothing is stored.
    if (Editor().EditZStream(*FData, {}, {})) {
        StoreEdit();
    }
}

TAuditDataItemSpreadsheet::TAuditDataItemSpreadsheet(const TAuditDataItemPlace& place)
    : TAuditDataItemBuiltIn(place, kSpreadsheet)
{
}

IVelEditor& TAuditDataItemSpreadsheet::Editor() const
{
    return VelServices->GetEditors().Spreadsheet();
}

// Writes the item's template data into the workbook, which is passed decompressed. An empty
// workbook, or an item without such data, is left as it is.
void TAuditDataItemSpreadsheet::AddTemplateData(QByteArray& workbook, bool onlyCompleted)
{
    if (workbook.isEmpty() || !HasItemTemplateData())
        return;
    try {
        TXLSXDocument document;
        document.OpenBytes(workbook);
        const std::unique_ptr<reflect::Object> data = CreateItemTemplateData(*this);
        TOpenXMLExcelSerializer serializer;
        // Limits the serializer to the completion parameters.
        if (onlyCompleted) {
            serializer.LimitParameters = true;
            serializer.LimitParametersList = TAuditDataItemFileOfficeDocument::CompletionParameters();
        }
        serializer.WriteToWorkbook(*data, document);
        // Assigned only after everything succeeded, so an error leaves the caller's workbook
        // unchanged.
        workbook = document.Bytes();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& error) {
        throw Error(tr("Error while adding data") + "\n" + QString::fromUtf8(error.what()));
    }
}

// Gives the workbook as the user is to see it, decompressed and, for a template, filled with
// current data. The filling happens in a copy: FData keeps the stored bytes, so viewing alone
// changes nothing. Once the paper is completed or checked, only the completion parameters are
// still written.
QByteArray TAuditDataItemSpreadsheet::PreparedWorkbook()
{
    LoadData();
    QByteArray workbook = FData->isEmpty() ? QByteArray() : DecompressStream(*FData);
    if (IsTemplate())
        AddTemplateData(workbook, Completed() || Checked());
    return workbook;
}

void TAuditDataItemSpreadsheet::DoView()
{
    CheckLoaded();
    Editor().ViewStream(PreparedWorkbook(), "workbook.xlsx", {});
}

void TAuditDataItemSpreadsheet::DoEdit()
{
    if (FReadOnly)
        throw Error(tr("Document is read-only."));
    QByteArray workbook = PreparedWorkbook();
    if (Editor().EditStream(workbook, "workbook.xlsx", {})) {
        // Must come before StoreEdit(), which saves FData and also takes the backup from it.
        // Unlike the other two kinds, the editor had a decompressed copy, so the result is
        // compressed again here.
        FData = CompressStream(workbook);
        StoreEdit();
    }
}

TAuditDataItemHTML::TAuditDataItemHTML(const TAuditDataItemPlace& place) : TAuditDataItemBuiltIn(place, kHTML) {}

IVelEditor& TAuditDataItemHTML::Editor() const
{
    return VelServices->GetEditors().HTML();
}

void TAuditDataItemHTML::DoView()
{
    const WaitCursor wait;
    CheckLoaded();
    LoadData();
    Editor().ViewZStream(*FData, {}, {});
}

void TAuditDataItemHTML::DoEdit()
{
    // A read-only page opens as it would to be viewed.
    if (FReadOnly) {
        DoView();
        return;
    }
    LoadData();
    if (Editor().EditZStream(*FData, {}, {})) {
        StoreEdit();
    }
}

// Makes the three kinds known to the archive reading and to the creation of items.
void RegisterBuiltInItems()
{
    // The index picks the same entry of kKinds for both statements: 1 gives the spreadsheet's
    // details for a single paper and for the whole engagement. A kind added to kKinds is
    // registered here without further change, but its item class needs its own line below.
    for (int kind = 0; kind < std::ssize(kKinds); ++kind)
        RegisterArchiveReading({.Paper = kDetails.variant(kind), .Engagement = kEngagementDetails.variant(kind)});
    RegisterAuditDataItemClass<TAuditDataItemDocument>(sitDocument);
    RegisterAuditDataItemClass<TAuditDataItemSpreadsheet>(sitSpreadSheet);
    RegisterAuditDataItemClass<TAuditDataItemHTML>(sitHTML);
}

} // namespace quenley
