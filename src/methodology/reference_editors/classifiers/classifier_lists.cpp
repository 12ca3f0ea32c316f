/*
 * Implements two flat classifier lists, sectors and engagement types, with one body of code driven
 * by a descriptor. Each thin list class hands its static TClassifierKind to TClassifierList, which
 * builds a TClassifierDM from the kind's column prefix, statements and generator. The editor form,
 * the XML writer and the XML reader then work on that module's one cached data set, Rows. Columns
 * are addressed as prefix plus suffix throughout, so the names selected must agree with the
 * prefix. In an engagement, applying changes also runs the procedure for item activation.
 */
#include "methodology/reference_editors/classifiers/classifier_lists.h"

#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "platform/data/changed_columns.h"

namespace quenley {
namespace {

// The first table of each pair serves the methodology, the second the engagement. The engagement's
// names are shortened unevenly (SECTOR_TYPE, SECT_TYPE, SECT_TYP), so none can be formed from
// another by a rule.
const Macros kSectorsInMethod{{"view", "VIEW_AUDIT_METHOD_SECTOR_TYPE"},
                              {"add", "ADD_AUDIT_METHOD_SECTOR_TYPE"},
                              {"update", "UPDATE_AUDIT_METHOD_SECTOR_TYPE"},
                              {"delete", "DELETE_AUDIT_METHOD_SECTOR_TYPE"},
                              {"idparam", ""}};
const Macros kSectorsInAudit{{"view", "VIEW_AS_AUDIT_METHOD_SECT_TYPE"},
                             {"add", "ADD_AS_AUDIT_METHOD_SECTOR_TYPE"},
                             {"update", "UPDATE_AS_AUDIT_METHOD_SECT_TYP"},
                             {"delete", "DELETE_AS_AUDIT_METHOD_SECT_TYP"},
                             {"idparam", ", :ROOT_ID"}};
const Macros kTypesInMethod{{"view", "VIEW_AUDIT_METHOD_AUDIT_TYPE"},
                            {"add", "ADD_AUDIT_METHOD_AUDIT_TYPE"},
                            {"update", "UPDATE_AUDIT_METHOD_AUDIT_TYPE"},
                            {"delete", "DELETE_AUDIT_METHOD_AUDIT_TYPE"},
                            {"idparam", ""}};
const Macros kTypesInAudit{{"view", "VIEW_AS_AUDIT_METHOD_AUDIT_TYPE"},
                           {"add", "ADD_AS_AUDIT_METHOD_AUDIT_TYPE"},
                           {"update", "UPDATE_AS_AUDIT_METHOD_AUDIT_T"},
                           {"delete", "DELETE_AS_AUDIT_METHOD_AUDIT_T"},
                           {"idparam", ", :ROOT_ID"}};

// The columns are the prefix of kSectorKind plus _ID, _CODE, _NAME and _DESCRIPTION; renaming one
// here breaks the fields that TClassifierDM builds from the prefix. %root% is not in the macro
// tables above and has to be supplied by the expansion itself.
const Sql kSectors{"select SECTOR_ID, SECTOR_CODE, SECTOR_NAME, SECTOR_DESCRIPTION from %view% "
                   "where %root% = :ROOT_ID order by SECTOR_CODE, SECTOR_NAME",
                   BothModes(kSectorsInMethod, kSectorsInAudit)};
const Sql kAddSector{"execute procedure %add% (:SECTOR_ID, :ROOT_ID, :SECTOR_CODE, :SECTOR_NAME, :SECTOR_DESCRIPTION)",
                     BothModes(kSectorsInMethod, kSectorsInAudit)};
// The procedure writes only the columns named as changed (the data set's CHANGED_COLUMNS), and a colleague's change of
// another one, stored while the editor stood open, is kept.
const Sql kUpdateSector{"execute procedure %update% (:SECTOR_ID, :ROOT_ID, :SECTOR_CODE, :SECTOR_NAME, "
                        ":SECTOR_DESCRIPTION, :CHANGED_COLUMNS)",
                        BothModes(kSectorsInMethod, kSectorsInAudit)};
// The engagement's idparam brings its own comma: a methodology gets (:OLD_SECTOR_ID ), an
// engagement (:OLD_SECTOR_ID , :ROOT_ID). A comma written here would leave the methodology's call
// with an empty argument.
const Sql kDeleteSector{"execute procedure %delete% (:OLD_SECTOR_ID %idparam%)",
                        BothModes(kSectorsInMethod, kSectorsInAudit)};

const Sql kTypes{"select TYPE_ID, TYPE_CODE, TYPE_NAME, TYPE_DESCRIPTION from %view% "
                 "where %root% = :ROOT_ID order by TYPE_CODE, TYPE_NAME",
                 BothModes(kTypesInMethod, kTypesInAudit)};
const Sql kAddType{"execute procedure %add% (:TYPE_ID, :ROOT_ID, :TYPE_CODE, :TYPE_NAME, :TYPE_DESCRIPTION)",
                   BothModes(kTypesInMethod, kTypesInAudit)};
const Sql kUpdateType{"execute procedure %update% (:TYPE_ID, :ROOT_ID, :TYPE_CODE, :TYPE_NAME, :TYPE_DESCRIPTION, "
                      ":CHANGED_COLUMNS)",
                      BothModes(kTypesInMethod, kTypesInAudit)};
const Sql kDeleteType{"execute procedure %delete% (:OLD_TYPE_ID %idparam%)", BothModes(kTypesInMethod, kTypesInAudit)};

const Sql kUpdateActivation{"execute procedure UPDATE_AUDIT_ITEMS_ACTIVATION(:AUDIT_ID)"};

// The values follow the member order of TClassifierKind. The statements are held by reference, and
// the lists keep a reference to the kind, so both must stay objects of static lifetime.
// QT_TRANSLATE_NOOP only marks the message for translation under the context TAuditReferenceList;
// the lookup has to use that same context.
const TClassifierKind kSectorKind{
    "SECTOR",
    kSectors,
    kAddSector,
    kUpdateSector,
    kDeleteSector,
    "GEN_AUDIT_METHOD_SECTOR_TYPE_ID",
    QT_TRANSLATE_NOOP("TAuditReferenceList",
                      "Error while %1 economy sector:\n  ID: %2\n  Code: %3\n  Name: %4\n\nException: %5")};
const TClassifierKind kTypeKind{
    "TYPE",
    kTypes,
    kAddType,
    kUpdateType,
    kDeleteType,
    "GEN_AUDIT_METHOD_AUDIT_TYPE_ID",
    QT_TRANSLATE_NOOP("TAuditReferenceList",
                      "Error while %1 type of audit:\n  ID: %2\n  Code: %3\n  Name: %4\n\nException: %5")};

class TAuditStructClassifierForm : public TCodeNameListEditor
{
public:
    TAuditStructClassifierForm(TClassifierList& list, const TWindowInfo& info)
        : TCodeNameListEditor(
              list, list.Data().Rows,
              {list.Kind().Prefix + "_CODE", list.Kind().Prefix + "_NAME", list.Kind().Prefix + "_DESCRIPTION"}, info)
    {
    }
};

class TAuditStructSectorTypeForm : public TAuditStructClassifierForm
{
    // Gives the caption a translation context of its own; moved to the shared base, it would be
    // looked up under another one.
    Q_DECLARE_TR_FUNCTIONS(TAuditStructSectorTypeForm)

public:
    explicit TAuditStructSectorTypeForm(TClassifierList& list)
        : TAuditStructClassifierForm(list, {.Caption = tr("Sectors of the economy"),
                                            .Icon = "organisation",
                                            .HelpContext = 302207,
                                            .Size = {110, 26}})
    {
    }
};

class TAuditStructAuditTypeForm : public TAuditStructClassifierForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructAuditTypeForm)

public:
    explicit TAuditStructAuditTypeForm(TClassifierList& list)
        : TAuditStructClassifierForm(
              list,
              {.Caption = tr("Types of engagement"), .Icon = "engagement", .HelpContext = 302202, .Size = {110, 26}})
    {
    }
};

} // namespace

TClassifierDM::TClassifierDM(TMethodStore& store, const TClassifierKind& kind) : TReferenceListDM(store)
{
    const QString& prefix = kind.Prefix;
    Rows.define({.select = store.Text(kind.Select),
                 .key = DrawnKey(prefix + "_ID", kind.Generator),
                 .insert = store.Text(kind.Insert),
                 .update = store.Text(kind.Update),
                 .remove = store.Text(kind.Remove),
                 .cached = true},
                {Field{prefix + "_ID", tr("ID")}.readOnly().hidden(), Field{prefix + "_CODE", tr("Code")},
                 Field{prefix + "_NAME", tr("Name")}.required(),
                 Field{prefix + "_DESCRIPTION", tr("Description")}.hidden()});
    // Only the update statement has a :CHANGED_COLUMNS parameter, so inserts and deletes are left
    // alone. The prefix is captured by copy because the handler runs after this constructor has
    // returned. For a sector with only its name changed, SECTOR_NAME is the one column of the
    // three to be named.
    Rows.beforeWrite.add([prefix](const Change& change, Query& statement) {
        if (change.kind == ChangeKind::Update)
            statement.set(
                {{"CHANGED_COLUMNS", changedColumns(change.row, QStringList{prefix + "_CODE", prefix + "_NAME",
                                                                            prefix + "_DESCRIPTION"})}});
    });
    NameRowsInErrors(Rows, kind.ErrorMessage, prefix + "_ID", prefix + "_CODE", prefix + "_NAME");
}

void TClassifierDM::AfterApply()
{
    // A methodology has no engagement whose items could be switched, so nothing runs there.
    if (IsAudit())
        Store.Work().execute(kUpdateActivation, Store.Scoped());
}

qint64 TClassifierList::New(const QString& code, const QString& name, const QString& description, qint64 id)
{
    // Zero counts as a given ID; only a negative one draws a number.
    if (id < 0)
        id = Store().NextID(FKind.Generator);
    const QString& prefix = FKind.Prefix;
    // The row goes into the cached set, and the list is not marked as changed here; ReadRows does
    // that once for all its rows.
    Data().Rows.append({{prefix + "_ID", id},
                        {prefix + "_CODE", code},
                        {prefix + "_NAME", name},
                        {prefix + "_DESCRIPTION", description}});
    return id;
}

void TClassifierList::WriteRows(const TXMLCollection<TXMLBRMPClassifierType>& elements)
{
    Load();
    const QString& prefix = FKind.Prefix;
    for (const Row& row : Data().Rows.rows()) {
        const TXMLBRMPClassifierType element = elements.Add();
        element.ID = row[prefix + "_ID"].toInt64();
        element.Code = row.text(prefix + "_CODE");
        element.Name = row.text(prefix + "_NAME");
        element.Description = row.text(prefix + "_DESCRIPTION");
    }
}

void TClassifierList::ReadRows(const TXMLCollection<TXMLBRMPClassifierType>& elements, TIDMap& map,
                               const TImportContext& import)
{
    Load();
    // Entries are appended without comparing their code or name with the rows already listed. The
    // map handed to ImportedID belongs to the import context, where other lists can look up what
    // became of a document's ID, as the control activities do for risks.
    for (const TXMLBRMPClassifierType& element : elements.All())
        New(element.Code(), element.Name(), element.Description(),
            ImportedID(element.ID(), &map, import, FKind.Generator));
    if (elements.Count() > 0)
        DoChange();
}

TAuditSectorType::TAuditSectorType(TAuditMethod& method) : TClassifierList(method, kSectorKind) {}

void TAuditSectorType::SaveToXMLDocument(const xml::Document& document)
{
    WriteRows(GetSectors(document));
}

void TAuditSectorType::LoadFromXMLDocument(const xml::Document& document, TImportContext& import)
{
    ReadRows(GetSectors(document), import.NomIDs.Sectors, import);
}

std::unique_ptr<TVelTemplateBaseForm> TAuditSectorType::CreateEditor()
{
    return std::make_unique<TInstance<TAuditStructSectorTypeForm>>(*this);
}

TAuditAuditType::TAuditAuditType(TAuditMethod& method) : TClassifierList(method, kTypeKind) {}

void TAuditAuditType::SaveToXMLDocument(const xml::Document& document)
{
    WriteRows(GetAuditTypes(document));
}

void TAuditAuditType::LoadFromXMLDocument(const xml::Document& document, TImportContext& import)
{
    // The types have a map of their own: their IDs come from another generator, so a sector and a
    // type may bear the same number.
    ReadRows(GetAuditTypes(document), import.NomIDs.AuditTypes, import);
}

std::unique_ptr<TVelTemplateBaseForm> TAuditAuditType::CreateEditor()
{
    return std::make_unique<TInstance<TAuditStructAuditTypeForm>>(*this);
}

} // namespace quenley
