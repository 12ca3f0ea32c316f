/*
 * Stores the two flags and the document of three item kinds and opens each document in the editor
 * of its kind. One set of statements serves them all: macros put in the table and columns of the
 * kind, for a methodology or an engagement. Loading fetches the flags and whether there is
 * content, and remembers the flags as stored; saving compares against these, or inserts the row
 * when none are remembered. A spreadsheet in an engagement goes its own way, because a workbook of
 * the engagement's own takes precedence over the copied one.
 */
#include "methodology/item_editors/file_items/document_items.h"

#include "core/services/vel_services.h"
#include "methodology/item_editors/file_items/document_forms.h"
#include "methodology/model/item_kinds.h"
#include "methodology/xml/item_document.h"
#include "platform/widgets/busy.h"
#include "ui/editors/vel_editors.h"
#include "ui/templates/base/form_utils.h"
#include "util/procs/compression.h"

namespace quenley {
namespace {

// The three kinds keep the same columns under their own prefixes: each has a variant for a methodology and one for an
// engagement's copy.
std::vector<Macros> KindModes(const char* table, const char* copyTable, const char* readOnly, const char* isTemplate,
                              const char* data)
{
    // The columns have the same names in both modes; only the table differs.
    const Macros columns{{"readonly", readOnly}, {"istemplate", isTemplate}, {"data", data}};
    Macros methodology = columns;
    methodology.emplace_back("table", table);
    Macros engagement = columns;
    engagement.emplace_back("table", copyTable);
    return BothModes(methodology, engagement);
}

// One flat list over kinds and modes. KindMacros picks an entry by its table name alone, so no two
// kinds may share a table.
std::vector<Macros> AllKindModes()
{
    std::vector<Macros> modes;
    for (const auto& kind :
         {KindModes("IT_DOCUMENT_DETAILS", "TM_IT_DOCUMENT_DETAILS", "DOCUMENT_READONLY", "DOCUMENT_ISTEMPLATE",
                    "DOCUMENT_DATA"),
          KindModes("IT_SPREADSHEET_DETAILS", "TM_IT_SPREADSHEET_DETAILS", "SPREADSHEET_READONLY",
                    "SPREADSHEET_ISTEMPLATE", "SPREADSHEET_DATA"),
          KindModes("IT_HTML_DETAILS", "TM_IT_HTML_DETAILS", "HTML_READONLY", "HTML_ISTEMPLATE", "HTML_DATA")})
        modes.insert(modes.end(), kind.begin(), kind.end());
    return modes;
}

// Has to stand above the statements that take it, since the constants of a file are initialised in
// the order in which they are written.
const std::vector<Macros> kKindModes = AllKindModes();

// HAS_DATA tells whether there is a document without fetching its bytes.
const Sql kLoadDocument{"select &readonly as IS_READONLY, &istemplate as IS_TEMPLATE,"
                        " iif(&data is null, 0, 1) as HAS_DATA from &table where ITEM_ID = :ITEM_ID %and_audit%",
                        kKindModes};
const Sql kLoadDocumentData{"select &data from &table where ITEM_ID = :ITEM_ID %and_audit%", kKindModes};
// Without a matching clause, the row is looked up by the table's primary key.
const Sql kSaveDocumentWithData{"update or insert into &table (%audit_column% ITEM_ID, &readonly, &istemplate, &data)"
                                " values (%audit_value% :ITEM_ID, :IS_READONLY, :IS_TEMPLATE, :DATA)",
                                kKindModes};
// Leaves out the data column, so that a document already in the row is kept.
const Sql kSaveDocument{"update or insert into &table (%audit_column% ITEM_ID, &readonly, &istemplate)"
                        " values (%audit_value% :ITEM_ID, :IS_READONLY, :IS_TEMPLATE)",
                        kKindModes};
// A column takes its new value only when its C_ parameter is 1 and otherwise keeps what the row
// has now. Flags that this item did not change are thus not put back to the values it once loaded.
const Sql kUpdateDocument{"update &table set &readonly = iif(:C_READONLY = 1, :IS_READONLY, &readonly),"
                          " &istemplate = iif(:C_ISTEMPLATE = 1, :IS_TEMPLATE, &istemplate),"
                          " &data = iif(:C_DATA = 1, :DATA, &data) where ITEM_ID = :ITEM_ID %and_audit%",
                          kKindModes};
const Sql kSaveDocumentData{"update &table set &data = :DATA where ITEM_ID = :ITEM_ID %and_audit%", kKindModes};

// In an engagement's copy a spreadsheet reads the engagement's own workbook when there is one.
const Sql kLoadEngagementSpreadsheet{
    "select S.SPREADSHEET_READONLY as IS_READONLY, S.SPREADSHEET_ISTEMPLATE as IS_TEMPLATE,"
    " iif(coalesce(D.SPREADSHEET_DATA, S.SPREADSHEET_DATA) is null, 0, 1) as HAS_DATA,"
    " iif(D.ITEM_ID is null, 0, 1) as IS_AD"
    " from TM_IT_SPREADSHEET_DETAILS S"
    " left join VIEW_USER_AD_IT_SPREADSHEET_DET D on D.ITEM_ID = S.ITEM_ID and D.AUDIT_ID = S.AUDIT_ID"
    " where S.ITEM_ID = :ITEM_ID and S.AUDIT_ID = :AUDIT_ID"};
// An engagement's own row with a NULL document falls back to the copied one here, but IS_AD is
// still 1, so a later save goes to the engagement's row.
const Sql kLoadEngagementSpreadsheetData{
    "select coalesce(D.SPREADSHEET_DATA, S.SPREADSHEET_DATA) as DATA, iif(D.ITEM_ID is null, 0, 1) as IS_AD"
    " from TM_IT_SPREADSHEET_DETAILS S"
    " left join VIEW_USER_AD_IT_SPREADSHEET_DET D on D.ITEM_ID = S.ITEM_ID and D.AUDIT_ID = S.AUDIT_ID"
    " where S.ITEM_ID = :ITEM_ID and S.AUDIT_ID = :AUDIT_ID"};
// The row is found by item and engagement together. The flags are not part of it and are saved
// separately.
const Sql kSaveEngagementWorkbook{
    "update or insert into VIEW_USER_AD_IT_SPREADSHEET_DET (ITEM_ID, AUDIT_ID, SPREADSHEET_DATA)"
    " values (:ITEM_ID, :AUDIT_ID, :DATA) matching (ITEM_ID, AUDIT_ID)"};

// The names are those of the methodology's tables; KindMacros puts "TM_" in front for an
// engagement.
const TAuditStructTextDocument::TKind kDocumentKind{"IT_DOCUMENT_DETAILS"};
const TAuditStructTextDocument::TKind kSpreadsheetKind{"IT_SPREADSHEET_DETAILS"};
const TAuditStructTextDocument::TKind kHTMLKind{"IT_HTML_DETAILS"};

} // namespace

TAuditStructTextDocument::TAuditStructTextDocument(const TStepItemPlace& place, const char* itemType, TKind kind)
    : TAuditStructContentItem(place, itemType), FKind(kind)
{
}

Macros TAuditStructTextDocument::KindMacros() const
{
    // For the HTML kind this gives "IT_HTML_DETAILS" in a methodology and "TM_IT_HTML_DETAILS" in
    // an engagement.
    const QString table = (Store().IsEngagement() ? QString("TM_") : QString()) + FKind.Table;
    for (const Macros& macros : kKindModes) {
        if (std::ranges::any_of(macros, [&](const auto& macro) {
                return QLatin1String(macro.first) == QLatin1String("table") && QLatin1String(macro.second) == table;
            }))
            return macros;
    }
    // Reached when a kind names a table that AllKindModes does not list; a new kind has to be
    // added there as well.
    throw Error(tr("The kind has no table."));
}

void TAuditStructTextDocument::ReadFlags(const Record& row)
{
    FIsReadOnly = row["IS_READONLY"].toBool();
    FIsTemplate = row["IS_TEMPLATE"].toBool();
    SetStoredState(row["HAS_DATA"].toBool());
    // Being set also tells WriteFlags that the row exists, so that it updates instead of
    // inserting.
    FStoredFlags = {FIsReadOnly, FIsTemplate};
}

// Unset `data` leaves the stored document alone, whereas a NULL value in it empties the column.
void TAuditStructTextDocument::WriteFlags(const std::optional<Value>& data)
{
    // Taken before the member changes, as both the comparison and the rollback handler need the
    // old state.
    const std::optional<std::pair<bool, bool>> stored = FStoredFlags;
    Params params = FlagParams();
    if (stored) {
        // A row that is gone is refused rather than written anew.
        params.set("C_READONLY", stored->first != FIsReadOnly ? 1 : 0);
        // Loaded as (false, true) and now (true, true), the item sends C_READONLY 1 and
        // C_ISTEMPLATE 0, and only the read-only flag is set.
        params.set("C_ISTEMPLATE", stored->second != FIsTemplate ? 1 : 0);
        params.set("C_DATA", data ? 1 : 0);
        // The statement names DATA in any case, so it is bound even when C_DATA is 0 and the value
        // is not used.
        params.set("DATA", data.value_or(Value()));
        Store().Work().executeOnRow(kUpdateDocument.with(KindMacros()), params);
    } else if (data) {
        Store().Work().execute(kSaveDocumentWithData.with(KindMacros()), params.set("DATA", *data));
    } else {
        Store().Work().execute(kSaveDocument.with(KindMacros()), params);
    }
    FStoredFlags = {FIsReadOnly, FIsTemplate};
    // After a rollback the row has its old flags again, or does not exist. Without this the next
    // save would see no difference and skip the flags, or try to update a row that was never
    // inserted.
    Store().Work().onRollback(this, [this, stored] { FStoredFlags = stored; });
}

Params TAuditStructTextDocument::FlagParams() const
{
    return Store().Scoped({{"ITEM_ID", ID()}, {"IS_READONLY", FIsReadOnly}, {"IS_TEMPLATE", FIsTemplate}});
}

std::optional<QByteArray> TAuditStructTextDocument::ReadStoredData()
{
    const Value data = Store().Work().scalar(kLoadDocumentData.with(KindMacros()), Store().Scoped({{"ITEM_ID", ID()}}));
    return data.isNull() ? std::nullopt : std::optional(data.toBytes());
}

void TAuditStructTextDocument::LoadDetails()
{
    const WaitCursor wait;
    // Held bytes go first, so that the next use reads the document afresh and a save does not
    // write the old ones.
    UnloadDetails();
    // Stays unset when no row is found, and the next save then inserts one.
    FStoredFlags.reset();
    if (const std::optional<Record> row =
            Store().Work().row(kLoadDocument.with(KindMacros()), Store().Scoped({{"ITEM_ID", ID()}})))
        ReadFlags(*row);
}

void TAuditStructTextDocument::SaveDetails()
{
    // Content that is not in memory is passed as unset, so that saving the flags alone cannot
    // empty the stored document.
    WriteFlags(DataLoaded() ? std::optional(DataValue()) : std::nullopt);
}

// Stores the content without the flags. It is a plain update, so the item's row has to exist
// already.
void TAuditStructTextDocument::SaveData()
{
    if (!DataLoaded())
        return;
    SaveScope save(Store().Work());
    Store().Work().execute(kSaveDocumentData.with(KindMacros()),
                           Store().Scoped({{"ITEM_ID", ID()}, {"DATA", DataValue()}}));
}

void TAuditStructTextDocument::CopyDetails(TBasicStepItem& source, bool)
{
    // The cast is not checked, so the source has to be a text document item. FStoredFlags is not
    // copied, because it describes the source's row and not this item's.
    auto& document = static_cast<TAuditStructTextDocument&>(source);
    FIsReadOnly = document.FIsReadOnly;
    FIsTemplate = document.FIsTemplate;
    CopyContentFrom(document);
}

// The flags go by the names of the file item's document; the content goes in the data entry.
void TAuditStructTextDocument::WriteDetails(const xml::Document& document)
{
    const TXMLBRMPFileDocumentType node = GetFileDocument(document);
    node.FileReadOnly = FIsReadOnly;
    node.IsTemplate = FIsTemplate;
}

void TAuditStructTextDocument::ReadDetails(const xml::Document& document, TImportContext&)
{
    const TXMLBRMPFileDocumentType node = GetFileDocument(document);
    // A package of an older version has neither, and leaves the values of a new item.
    if (node.Element().hasAttribute("FileReadOnly"))
        FIsReadOnly = node.FileReadOnly();
    if (node.Element().hasAttribute("IsTemplate"))
        FIsTemplate = node.IsTemplate();
    DoChange();
}

void TAuditStructTextDocument::EditData()
{
    if (!HasFile())
        return;
    // Remembered so that an edit without a result lets go of bytes read only for it; otherwise the
    // next save would write them back unchanged.
    const bool held = DataLoaded();
    if (!held)
        LoadData();
    QByteArray content = CompressedData();
    // The editor gets a local copy of the compressed bytes, and the item changes only when it
    // reports a result.
    if (Editor().EditZStream(content, {}, {}))
        SetCompressedData(content);
    else if (!held)
        UnloadDetails();
}

// ---------------------------------------------------------------------------------------------------------------------

TAuditStructDocument::TAuditStructDocument(const TStepItemPlace& place)
    : TAuditStructTextDocument(place, sitDocument, kDocumentKind)
{
}

void TAuditStructDocument::LoadFromStream(const QByteArray& document)
{
    SetCompressedData(CompressStream(document));
}

QByteArray TAuditStructDocument::SaveToStream()
{
    if (!HasFile())
        return {};
    if (!DataLoaded())
        LoadData();
    // The flag is asked again because the read may have found nothing. Unlike PackageData, this
    // keeps the bytes it read.
    return HasFile() ? DecompressStream(CompressedData()) : QByteArray();
}

// Opens the window with the item's flags and dependencies; the document itself is edited through
// EditData.
bool TAuditStructDocument::Edit()
{
    return EditItemInForm<TAuditStructDocumentForm>(*this);
}

// EditData calls this, so a kind supplies only its editor and shares the reading, unpacking state
// and taking back of the content.
IVelEditor& TAuditStructDocument::Editor() const
{
    return VelServices->GetEditors().RichView();
}

// ---------------------------------------------------------------------------------------------------------------------

TAuditStructSpreadsheet::TAuditStructSpreadsheet(const TStepItemPlace& place)
    : TAuditStructTextDocument(place, sitSpreadSheet, kSpreadsheetKind)
{
}

bool TAuditStructSpreadsheet::Edit()
{
    return EditItemInForm<TAuditStructSpreadsheetForm>(*this);
}

IVelEditor& TAuditStructSpreadsheet::Editor() const
{
    return VelServices->GetEditors().Spreadsheet();
}

std::optional<QByteArray> TAuditStructSpreadsheet::ReadStoredData()
{
    // Only an engagement can have a second workbook, so a methodology reads as the other kinds do.
    if (!Store().IsEngagement())
        return TAuditStructTextDocument::ReadStoredData();
    const std::optional<Record> row =
        Store().Work().row(kLoadEngagementSpreadsheetData, Store().Scoped({{"ITEM_ID", ID()}}));
    if (!row || (*row)["DATA"].isNull())
        return std::nullopt;
    // Where the bytes came from decides where SaveDetails and SaveData write them, so the mark is
    // renewed together with the content.
    FIsAD = (*row)["IS_AD"].toBool();
    return (*row)["DATA"].toBytes();
}

void TAuditStructSpreadsheet::LoadDetails()
{
    if (!Store().IsEngagement())
        return TAuditStructTextDocument::LoadDetails();
    // Takes the same steps as the base class, but with the query that also looks at the
    // engagement's own workbook.
    const WaitCursor wait;
    UnloadDetails();
    StoredFlagsReset();
    if (const std::optional<Record> row =
            Store().Work().row(kLoadEngagementSpreadsheet, Store().Scoped({{"ITEM_ID", ID()}}))) {
        ReadFlags(*row);
        FIsAD = (*row)["IS_AD"].toBool();
    }
}

// The flags belong to the copy of the methodology, an engagement's own workbook to its working data.
void TAuditStructSpreadsheet::SaveDetails()
{
    // Without an own workbook the base class writes flags and content to the copy; without held
    // content it writes the flags alone.
    if (!FIsAD || !DataLoaded())
        return TAuditStructTextDocument::SaveDetails();
    // Passes no data, so that the engagement's content does not get into the copied row; the next
    // statement stores it in its own.
    WriteFlags(std::nullopt);
    Store().Work().execute(kSaveEngagementWorkbook, Store().Scoped({{"ITEM_ID", ID()}, {"DATA", DataValue()}}));
}

void TAuditStructSpreadsheet::SaveData()
{
    // When no content is held, the base method returns without writing anything.
    if (!FIsAD || !DataLoaded())
        return TAuditStructTextDocument::SaveData();
    SaveScope save(Store().Work());
    Store().Work().execute(kSaveEngagementWorkbook, Store().Scoped({{"ITEM_ID", ID()}, {"DATA", DataValue()}}));
}

// ---------------------------------------------------------------------------------------------------------------------

TAuditStructHTML::TAuditStructHTML(const TStepItemPlace& place) : TAuditStructTextDocument(place, sitHTML, kHTMLKind) {}

bool TAuditStructHTML::Edit()
{
    return EditItemInForm<TAuditStructHTMLForm>(*this);
}

// The editor receives the compressed bytes here too, as EditData hands them over in the same way
// for every kind.
IVelEditor& TAuditStructHTML::Editor() const
{
    return VelServices->GetEditors().HTML();
}

} // namespace quenley
