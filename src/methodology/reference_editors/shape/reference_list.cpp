/*
 * Loads, edits, saves and drops a reference list in the store of its methodology or of an
 * engagement's copy. The list builds its data module on first use; loading opens the module's data
 * sets for the owner, the editor changes them in memory, and saving applies them in one save
 * scope. An edit that is cancelled or read-only ends by dropping the module with whatever it held.
 * The helpers that choose tables and keys, name a failed row and check imported IDs and trees are
 * there for the individual lists to share.
 */
#include "methodology/reference_editors/shape/reference_list.h"

#include "core/errors/server_exceptions.h"
#include "methodology/model/root/step_access.h"
#include "platform/data/errors.h"
#include "platform/data/tree_branches.h"
#include "platform/widgets/busy.h"
#include "ui/templates/data/saving_window.h"

namespace quenley {
namespace {

const Sql kCheckEditable{"execute procedure CHECK_IS_AUDIT_EDITABLE(:AUDIT_ID)"};
const Sql kCheckWholeMethod{"execute procedure CHECK_CAN_CHANGE_AUDIT_METHOD(:AUDIT_ID)"};

/// Whether the server lets the user change the parts of an engagement's copy that belong to the whole engagement, as
/// its lists do: they need full access at the engagement's root.
bool MayChangeWholeMethod(TMethodStore& store)
{
    // The procedure refuses by raising an error, so a database error here is read as a no.
    try {
        store.Work().execute(kCheckWholeMethod, store.Scoped());
    } catch (const DatabaseError&) {
        return false;
    }
    return true;
}

QString ServerText(const std::exception& error)
{
    if (const auto* database = dynamic_cast<const DatabaseError*>(&error))
        return TServerMessages::GetTranslatedMessage(*database);
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->message();
    return QString::fromLocal8Bit(error.what());
}

QString Verb(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Delete:
        return TAuditReferenceList::tr("deleting");
    case ChangeKind::Insert:
        return TAuditReferenceList::tr("inserting");
    default:
        return TAuditReferenceList::tr("updating");
    }
}

} // namespace

bool TReferenceListDM::IsOpen() const
{
    // The data sets open in the order they were added, so the last one being open stands for all.
    // If opening fails halfway, this stays false and the next Load() tries again.
    const auto& items = DatasetList.Items();
    return !items.empty() && items.back()->isOpen();
}

void TReferenceListDM::Open()
{
    for (DataSet* dataSet : DatasetList.Items())
        dataSet->setParams(Store.Scoped(dataSet->params()));
    DatasetList.Open();
}

void TReferenceListDM::Apply()
{
    BeforeApply();
    DatasetList.ApplyUpdates();
    AfterApply();
}

DataSet& TReferenceListDM::AddDataSet()
{
    DataSet& dataSet = DatasetList.Add(Store.Work(), Store.Work());
    return dataSet;
}

DataSource TReferenceListDM::OwnTable(const Sql& select, const QString& table, const QString& key,
                                      const char* generator, const QString& twin) const
{
    // For a table X the methodology writes X and an engagement writes TM_X, unless `twin` names
    // its table. A twin also switches the key, in both modes, from DrawnKey() to the plain
    // generator.
    return {.select = Store.Text(select),
            .writeTo = IsAudit() ? (twin.isEmpty() ? "TM_" + table : twin) : table,
            .key = generator && twin.isEmpty()
                       ? DrawnKey(key, generator)
                       : DataSource::Key{key, generator ? QString::fromLatin1(generator) : QString()},
            .scope = {IsAudit() ? "AUDIT_ID" : "STEP_ID", "ROOT_ID"},
            .cached = true};
}

DataSource::Key TReferenceListDM::DrawnKey(const QString& field, const char* generator) const
{
    // The generator's name is captured as a pointer, so it must outlive the data set, as a string
    // literal does.
    return {field, QString::fromLatin1(generator), [&store = Store, generator] { return store.NextID(generator); }};
}

void TReferenceListDM::NameRowsInErrors(DataSet& dataSet, const char* message, const QString& idField,
                                        const QString& codeField, const QString& nameField)
{
    dataSet.writeFailed.add([=](const Change& change, const std::exception& error) {
        const bool deleting = change.kind == ChangeKind::Delete;
        // All values go into one arg() call, so a "%1" inside a name is not replaced in turn. A
        // deleted row is named by its ID, with code and name left blank.
        const QString text = TAuditReferenceList::tr(message).arg(
            Verb(change.kind), change.row[idField].toString(), deleting ? QString() : change.row.text(codeField),
            deleting ? QString() : change.row.text(nameField), ServerText(error));
        throw Error(text);
    });
}

Record TReferenceListDM::WithChangedFlags(const Row& row, const QStringList& columns)
{
    Record values = row.record();
    // A code edited from "A" to "B" gets the flag 1; one edited and then put back equals its old
    // value and gets 0.
    for (const QString& column : columns)
        values.set(column + "_CHANGED", row[column] != row.oldValue(column) ? 1 : 0);
    return values;
}

void TReferenceListDM::RemoveBranches(DataSet& tree)
{
    removeBranchesAlong(tree);
}

void CheckEngagementEditable(TMethodStore& store)
{
    if (!store.IsEngagement())
        return;
    try {
        store.Work().execute(kCheckEditable, store.Scoped());
    } catch (const DatabaseError& error) {
        throw Error(TServerMessages::GetTranslatedMessage(error));
    }
}

TReferenceListDM& TAuditReferenceList::BaseDM()
{
    // Built on first use, because CreateDM() is virtual and the base constructor could not reach
    // the derived list's version.
    if (!FDM)
        FDM = CreateDM();
    return *FDM;
}

bool TAuditReferenceList::Edit()
{
    CheckEngagementEditable(Store());
    Load();
    // A member who may not change the engagement's own lists, or a login that only reads the library, sees them as
    // they are, with Close.
    const bool readOnly = IsAudit() ? !MayChangeWholeMethod(Store()) : !CanEditAt(LibraryAccess());
    if (readOnly) {
        for (DataSet* dataSet : BaseDM().DatasetList.Items())
            dataSet->setReadOnly(true);
    }
    const std::unique_ptr<TVelTemplateBaseForm> editor = CreateEditor();
    if (auto* saving = dynamic_cast<TTemplateSavingWindow*>(editor.get()); saving && readOnly)
        saving->ReadOnly = true;
    if (editor->ShowModal() == mrOk && !readOnly)
        return true;
    // A read-only edit ends here even on OK, so the data sets marked read-only above are not
    // reused by a later Load().
    Unload();
    return false;
}

void TAuditReferenceList::Load()
{
    if (IsLoaded())
        return;
    const WaitCursor wait;
    BaseDM().Open();
}

void TAuditReferenceList::Save()
{
    if (!IsLoaded() || !FDM->HasChanges())
        return;
    const WaitCursor wait;
    {
        // The scope ends before AfterSave() runs, and an error from Apply() skips AfterSave()
        // altogether.
        SaveScope save(Store().Work());
        FDM->Apply();
    }
    FDM->AfterSave();
}

void TAuditReferenceList::Unload()
{
    FDM.reset();
}

qint64 TAuditReferenceList::ImportedID(qint64 documentID, TIDMap* map, const TImportContext& import,
                                       const char* generator)
{
    // With kept IDs, 12 maps to 12; otherwise it maps to the number drawn, say 507. Without a map,
    // duplicates are not looked for.
    const qint64 id = import.KeepsIDs ? documentID : Store().NextID(generator);
    if (map) {
        if (map->contains(documentID))
            throw Error(tr("The document holds the ID %1 twice").arg(documentID));
        map->insert(documentID, id);
    }
    return id;
}

std::optional<qint64> FirstBelowItself(const std::map<qint64, qint64>& parentOf)
{
    // With 1 under 2 and 2 under 1, the walk from 1 goes to 2 and back to 1, so 1 is returned. A
    // parent that is not in the map ends the walk, and the step limit ends it where a loop does
    // not contain the starting entry.
    for (const auto& [id, parent] : parentOf) {
        qint64 above = parent;
        // Above an entry that hangs below a loop, the walk goes round the loop: the loop's own entries are found.
        for (size_t steps = 0; steps <= parentOf.size(); ++steps) {
            if (above == id)
                return id;
            const auto next = parentOf.find(above);
            if (next == parentOf.end())
                break;
            above = next->second;
        }
    }
    return std::nullopt;
}

} // namespace quenley
