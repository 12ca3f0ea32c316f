/*
 * Keeps a file item in step with its database row, in a methodology or in an engagement's copy.
 * Loading reads the settings and whether there is content, while the bytes are fetched separately
 * by ReadStoredData. FStoredSettings remembers the row's settings, and whether it is set decides
 * if SaveDetails updates the row or writes a new one. Copying, package reading and TakeFile change
 * the fields in memory and leave that record alone, so the next save still compares with the
 * item's own row.
 */
#include "methodology/item_editors/file_items/file_item.h"

#include "core/modules/file_plugins.h"
#include "methodology/item_editors/file_items/file_form.h"
#include "methodology/model/item_kinds.h"
#include "methodology/xml/item_document.h"
#include "platform/reflect/enums.h"
#include "platform/widgets/busy.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

// HAS_DATA tells whether a file is stored without fetching its bytes, which may be many.
const Sql kLoadFile{"select FILE_NAME, FILE_TYPE, FILE_READONLY, FILE_ISTEMPLATE,"
                    " iif(FILE_DATA is null, 0, 1) as HAS_DATA"
                    " from %tm%IT_FILE_DETAILS where ITEM_ID = :ITEM_ID %and_audit%",
                    BothModes()};
const Sql kLoadFileData{"select FILE_DATA from %tm%IT_FILE_DETAILS where ITEM_ID = :ITEM_ID %and_audit%", BothModes()};
const Sql kSaveFileWithData{"update or insert into %tm%IT_FILE_DETAILS (%audit_column% ITEM_ID, FILE_NAME, FILE_TYPE,"
                            " FILE_READONLY, FILE_ISTEMPLATE, FILE_DATA) values (%audit_value% :ITEM_ID, :FILE_NAME,"
                            " :FILE_TYPE, :FILE_READONLY, :FILE_ISTEMPLATE, :FILE_DATA)",
                            BothModes()};
// Leaves FILE_DATA out, so a row that already exists would keep its content.
const Sql kSaveFile{"update or insert into %tm%IT_FILE_DETAILS (%audit_column% ITEM_ID, FILE_NAME, FILE_TYPE,"
                    " FILE_READONLY, FILE_ISTEMPLATE) values (%audit_value% :ITEM_ID, :FILE_NAME, :FILE_TYPE,"
                    " :FILE_READONLY, :FILE_ISTEMPLATE)",
                    BothModes()};
// A stored row: each setting only where the editor changed it, the file where one is held.
const Sql kUpdateFile{"update %tm%IT_FILE_DETAILS set FILE_NAME = iif(:C_NAME = 1, :FILE_NAME, FILE_NAME),"
                      " FILE_TYPE = iif(:C_TYPE = 1, :FILE_TYPE, FILE_TYPE),"
                      " FILE_READONLY = iif(:C_READONLY = 1, :FILE_READONLY, FILE_READONLY),"
                      " FILE_ISTEMPLATE = iif(:C_ISTEMPLATE = 1, :FILE_ISTEMPLATE, FILE_ISTEMPLATE),"
                      " FILE_DATA = iif(:C_DATA = 1, :FILE_DATA, FILE_DATA)"
                      " where ITEM_ID = :ITEM_ID %and_audit%",
                      BothModes()};
// Touches no setting, so FStoredSettings stays valid after it.
const Sql kSaveFileData{"update %tm%IT_FILE_DETAILS set FILE_DATA = :FILE_DATA where ITEM_ID = :ITEM_ID %and_audit%",
                        BothModes()};

} // namespace

TAuditStructFile::TAuditStructFile(const TStepItemPlace& place) : TAuditStructContentItem(place, sitFile) {}

std::optional<QByteArray> TAuditStructFile::ReadStoredData()
{
    const Value data = Store().Scalar(kLoadFileData, {{"ITEM_ID", ID()}});
    // A null column means that the item has no file, and is reported as no value rather than as
    // empty bytes.
    return data.isNull() ? std::nullopt : std::optional(data.toBytes());
}

void TAuditStructFile::LoadDetails()
{
    const WaitCursor wait;
    UnloadDetails();
    // Forgotten before the read, so that an item without a row ends with none and its next save
    // inserts one. Its fields then keep the values they had.
    FStoredSettings.reset();
    if (const std::optional<Record> row = Store().Row(kLoadFile, {{"ITEM_ID", ID()}})) {
        FFileName = (*row)["FILE_NAME"].toString();
        // An unknown type name is shown as aftCustom. The record below holds aftCustom too, so
        // C_TYPE stays 0 on a save and the row keeps its unknown name until the user picks another
        // type.
        FFileType = reflect::enumFromName<TAttachedFileType>((*row)["FILE_TYPE"].toString()).value_or(aftCustom);
        FFileReadOnly = (*row)["FILE_READONLY"].toBool();
        FIsTemplate = (*row)["FILE_ISTEMPLATE"].toBool();
        SetStoredState((*row)["HAS_DATA"].toBool());
        FStoredSettings = TStoredSettings{FFileName, FFileType, FFileReadOnly, FIsTemplate};
    }
}

// Takes one of three ways: a known row is updated by changed columns, and a new one is written
// with or without the content column, depending on whether content is held.
void TAuditStructFile::SaveDetails()
{
    Params params{{"ITEM_ID", ID()},
                  {"FILE_NAME", FFileName},
                  {"FILE_TYPE", reflect::enumName(FFileType)},
                  {"FILE_READONLY", FFileReadOnly},
                  {"FILE_ISTEMPLATE", FIsTemplate}};
    // The former record is copied, as it serves both the comparison here and the rollback below.
    const std::optional<TStoredSettings> stored = FStoredSettings;
    if (stored) {
        // A row that is gone is refused rather than written anew.
        params.set("C_NAME", stored->FileName != FFileName ? 1 : 0);
        // If the editor changed just the name, C_NAME is 1 and the other setting flags are 0. The
        // statement then assigns those columns their own current values, whatever the parameters
        // hold.
        params.set("C_TYPE", stored->FileType != FFileType ? 1 : 0);
        params.set("C_READONLY", stored->FileReadOnly != FFileReadOnly ? 1 : 0);
        params.set("C_ISTEMPLATE", stored->IsTemplate != FIsTemplate ? 1 : 0);
        // When no content is held the flag is 0, so the null passed as FILE_DATA is not written
        // over the stored file.
        params.set("C_DATA", DataLoaded() ? 1 : 0);
        params.set("FILE_DATA", DataLoaded() ? DataValue() : Value());
        Store().ExecuteOnRow(kUpdateFile, params);
    } else if (DataLoaded()) {
        Store().Execute(kSaveFileWithData, params.set("FILE_DATA", DataValue()));
    } else {
        Store().Execute(kSaveFile, params);
    }
    // Moved forward at once, so that a second save in the same work compares with what was just
    // written.
    FStoredSettings = TStoredSettings{FFileName, FFileType, FFileReadOnly, FIsTemplate};
    // After a rollback the row has its former values again, so the former record must return. For
    // a row that was new this is none, and the next save inserts it again.
    Store().Work().onRollback(this, [this, stored] { FStoredSettings = stored; });
}

void TAuditStructFile::SaveData()
{
    if (!DataLoaded())
        return;
    SaveScope save(Store().Work());
    Store().Execute(kSaveFileData, {{"ITEM_ID", ID()}, {"FILE_DATA", DataValue()}});
}

void TAuditStructFile::CopyDetails(TBasicStepItem& source, bool)
{
    // The cast is unchecked: the source must be a file item.
    auto& file = static_cast<TAuditStructFile&>(source);
    FFileName = file.FFileName;
    FFileType = file.FFileType;
    FFileReadOnly = file.FFileReadOnly;
    FIsTemplate = file.FIsTemplate;
    // The source's stored settings are not taken over, because they describe another row.
    CopyContentFrom(file);
}

void TAuditStructFile::WriteDetails(const xml::Document& document)
{
    const TXMLBRMPFileDocumentType node = GetFileDocument(document);
    node.FileName = FFileName;
    node.FileType = FFileType;
    node.FileReadOnly = FFileReadOnly;
    node.IsTemplate = FIsTemplate;
}

void TAuditStructFile::ReadDetails(const xml::Document& document, TImportContext&)
{
    const TXMLBRMPFileDocumentType node = GetFileDocument(document);
    FFileName = node.FileName();
    // A name that this version does not know is taken as a file of any kind, which the database accepts.
    FFileType = reflect::enumFromName<TAttachedFileType>(node.Element().attribute("FileType")).value_or(aftCustom);
    FFileReadOnly = node.FileReadOnly();
    FIsTemplate = node.IsTemplate();
    // The fields were set directly rather than through the setters, so the change is announced
    // once for all of them.
    DoChange();
}

bool TAuditStructFile::Edit()
{
    return EditItemInForm<TAuditStructFilesForm>(*this);
}

// Loading comes first, because LoadDetails overwrites all four settings and would undo the ones
// set here. The read-only flag is left as loaded, and a name that no plugin knows is not marked as
// a template.
void TAuditStructFile::TakeFile(const QString& path)
{
    Load();
    LoadFromFile(path);
    SetFileName(path);
    SetFileType(aftAuto);
    const TFilePluginClass* plugin = TAuditDataFilePlugins::GetByFileName(path);
    SetIsTemplate(plugin && plugin->SupportTemplates);
}

} // namespace quenley
