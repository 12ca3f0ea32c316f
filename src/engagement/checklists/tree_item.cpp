/*
 * Carries the edits of a tree's elements to the database and brings back what the server kept.
 * Column writes and marks are read back in the same transaction, and a difference counts as a
 * refusal that restores the element and raises an error. Column changes go out at once through
 * StoreElement, or wait under FCachedUpdates for DoSave, which walks the tree from FRoot. LoadTree
 * reads access, then elements, then references, since each reference is attached to an element
 * already built. FTreeGuard is replaced and released along with the tree.
 */
#include "engagement/checklists/tree_item.h"

#include "core/database/vel_dm.h"
#include "core/services/vel_services.h"
#include "engagement/model/access_rules.h"
#include "engagement/model/element_base.h"
#include "platform/data/errors.h"
#include "platform/data/prefetched_rows.h"
#include "platform/data/rows/row_writer.h"
#include "platform/widgets/busy.h"

namespace quenley {

QString RefusedWriteMessage()
{
    return TAuditDataTreeItem::tr(
        "The change was not stored: the engagement is locked, or your access to this working paper does not allow "
        "it. What is stored is shown again.");
}

TAuditDataTreeItem::TAuditDataTreeItem(const TAuditDataItemPlace& place, QString itemType,
                                       const TTreeItemStatements& statements)
    : TAuditDataItem(place, std::move(itemType)), FStatements(statements)
{
}

TAuditDataTreeItem::~TAuditDataTreeItem() = default;

bool TAuditDataTreeItem::GetChanged() const
{
    return Changed() || (FRoot && FRoot->Changed());
}

void TAuditDataTreeItem::SetRoot(std::unique_ptr<TAuditDataTreeElement> root)
{
    FRoot = std::move(root);
    // The guard is renewed with each tree because DoSave registers rollback handlers against it,
    // and these hold references to elements of that tree.
    FTreeGuard = std::make_unique<QObject>();
    if (FRoot)
        FRoot->SetOwner(this);
}

void TAuditDataTreeItem::DoUnload()
{
    // The guard goes before the elements that the rollback handlers refer to.
    FTreeGuard.reset();
    FRoot.reset();
}

Params TAuditDataTreeItem::Key(const TAuditDataTreeElement& element) const
{
    return {{"ITEM_ID", element.ID()}, {"AUDIT_ID", FMethod.AuditID()}};
}

// Includes the root. The pointers are valid only until the tree is replaced or unloaded.
std::map<qint64, TAuditDataTreeElement*> TAuditDataTreeItem::ElementsByID() const
{
    std::map<qint64, TAuditDataTreeElement*> elements;
    std::function<void(TAuditDataTreeElement&)> add = [&](TAuditDataTreeElement& element) {
        elements[element.ID()] = &element;
        for (int i = 0; i < element.Count(); ++i)
            add(element.Element(i));
    };
    if (FRoot)
        add(*FRoot);
    return elements;
}

namespace {

bool SameValue(const Value& a, const Value& b)
{
    // Nullness is compared separately, so a null and an empty text do not pass as the same value.
    return a.isNull() == b.isNull() && a == b;
}

TReviewMarks StoredMarks(const Record& row)
{
    const auto read = [&row](const QString& prefix) {
        return TReviewMark{row[prefix].toBool(),
                           row[prefix + "_ON"].isNull() ? QDateTime() : row[prefix + "_ON"].toDateTime(),
                           row[prefix + "_BY"].toId()};
    };
    return {read("COMPLETED"), read("CHECKED"), read("CHECKED_BY_MANAGER"), read("CHECKED_BY_PARTNER")};
}

} // namespace

// Returns true when every column reads back as written, and false when some were refused and have
// been restored in the element. The caller marks accepted columns as stored and reports the
// refusal. Throws when the row is gone, or when a database error left a column unstored.
bool TAuditDataTreeItem::WriteElement(Transaction& transaction, TAuditDataTreeElement& element, const Record& columns)
{
    std::exception_ptr failure;
    for (const auto& [column, value] : columns) {
        // Kept in a local because the macro receives a pointer into its buffer.
        const QByteArray name = column.toLatin1();
        try {
            transaction.execute(FStatements.StoreColumn.with({{"column", name.constData()}}),
                                Params(Key(element)).set("VALUE", value));
        } catch (const DatabaseError&) {
            // A view that refuses by raising: the read-back below restores, and the server's message is the report.
            if (!failure)
                failure = std::current_exception();
        }
    }
    // A view may ignore a write without raising, so success is judged by what the same transaction
    // now reads, not by the statements having run.
    const std::optional<Record> stored = transaction.row(FStatements.StoredRow, Key(element));
    if (!stored) {
        // The element went with a colleague's change of the paper's structure, or the paper is no longer the member's
        // to read: what was written went nowhere, and no try again would store it.
        for (const auto& [column, value] : columns)
            if (const Value* known = element.StoredValues().find(column))
                element.RestoreWorkingValue(column, *known);
        throw RowWriter::rowIsGone();
    }
    Record refused;
    for (const auto& [column, value] : columns) {
        const Value* now = stored ? stored->find(column) : nullptr;
        if (now && SameValue(*now, value))
            continue;
        const Value* known = element.StoredValues().find(column);
        // With 'B' written and 'A' read back, 'A' is what gets restored. A column missing from the
        // row that was read falls back to the value last known as stored, then to null.
        refused.set(column, now ? *now : known ? *known : Value());
    }
    for (const auto& [column, value] : refused) {
        element.RestoreWorkingValue(column, value);
        // Known as stored in the form the element holds it: a null that it holds as an empty note or as the default
        // answer would otherwise seem its own change, and its next write, of another column, would write this one as
        // well, over what another member stores meanwhile.
        if (stored) {
            const Record held = element.WorkingValues();
            const Value* own = held.find(column);
            element.MarkStored({{column, own ? *own : value}});
        }
    }
    // An error is passed on only if some column differs after all; when each value reads back as
    // written, it is dropped.
    if (failure && !refused.isEmpty())
        std::rethrow_exception(failure);
    return refused.isEmpty();
}

void TAuditDataTreeItem::StoreElement(TAuditDataTreeElement& element)
{
    // With cached updates the new value stays in the element, and the change flags lead DoSave to
    // it later.
    if (FCachedUpdates) {
        element.DoChange();
        DoChange();
        return;
    }
    const Record columns = element.ChangedColumns();
    if (columns.isEmpty())
        return;
    const WaitCursor wait;
    try {
        // Stands inside the try, so a refusal here also puts the stored values back into the
        // element.
        FMethod.CheckEditCompleted();
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        // Throwing inside the save scope abandons the whole write, including columns that were
        // accepted.
        if (!WriteElement(transaction, element, columns))
            throw Error(RefusedWriteMessage());
    } catch (...) {
        // Nothing of the write is stored: every column shows what is.
        for (const auto& [column, value] : columns)
            if (const Value* known = element.StoredValues().find(column))
                element.RestoreWorkingValue(column, *known);
        throw;
    }
    // Reached only after the save scope has closed without an exception, so FStored never runs
    // ahead of the database.
    element.MarkStored(columns);
}

void TAuditDataTreeItem::DoSave()
{
    if (!FRoot)
        return;
    // Works in the transaction of the paper's save, which can still be rolled back after this
    // method has returned.
    Transaction& work = Work();
    SaveScope save(work);
    bool refused = false;
    std::function<void(TAuditDataTreeElement&)> write = [&](TAuditDataTreeElement& element) {
        // Only a change held for this save, or a file attached, leaves an element apart from what is stored.
        const Record columns = element.FChanged ? element.ChangedColumns() : Record();
        if (!element.FChanged) {
            // Nothing to write.
        } else if (columns.isEmpty() || WriteElement(work, element, columns)) {
            // The stored values are copied before MarkStored alters them, for the rollback handler
            // below.
            const Record before = element.StoredValues();
            element.MarkStored(columns);
            element.FChanged = false;
            // If the stored note was 'A' and 'B' was written, FStored holds 'B' by now. A rollback
            // sets it to 'A' again and raises FChanged, so the next save finds the note changed
            // and writes it once more.
            work.onRollback(FTreeGuard.get(), [&element, before] {
                element.SetStoredValues(before);
                element.FChanged = true;
            });
        } else {
            refused = true;
        }
        // The children are visited even when this element has no change of its own.
        for (int i = 0; i < element.Count(); ++i)
            write(element.Element(i));
    };
    write(*FRoot);
    // Thrown only after the whole walk, so each refused element already shows its stored values
    // when the error is reported.
    if (refused)
        throw Error(RefusedWriteMessage());
}

QString TAuditDataTreeItem::ReadNote(const TAuditDataTreeElement& element)
{
    const WaitCursor wait;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    return read.scalar(FStatements.LoadNote, Key(element)).toString();
}

// Expects the new marks to be in the element already; `before` holds the earlier ones, to return
// to on failure.
void TAuditDataTreeItem::StoreMarks(TAuditDataTreeElement& element, const std::vector<TReviewMarkKind>& kinds,
                                    const TReviewMarks& before)
{
    const WaitCursor wait;
    bool refused = false;
    try {
        FMethod.CheckEditCompleted();
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        for (TReviewMarkKind kind : kinds)
            transaction.execute(FStatements.StoreMark.with(ReviewMarkMacros(kind)),
                                Params(Key(element)).merge(MarkParams(element.Marks[kind])));
        const std::optional<Record> stored = transaction.row(FStatements.StoredRow, Key(element));
        if (!stored)
            throw RowWriter::rowIsGone();
        for (TReviewMarkKind kind : kinds) {
            // Relies on the first macro of a mark being the one that carries its column name.
            const QString column = QString::fromLatin1(ReviewMarkMacros(kind).front().second);
            // Only the set flag decides; a date or employee that reads back differently is not a
            // refusal.
            refused = refused || !stored || (*stored)[column].toBool() != element.Marks[kind].Set;
        }
        if (refused) {
            // All the marks are taken from the row, so one that a colleague set meanwhile shows up
            // as well.
            element.Marks = stored ? StoredMarks(*stored) : before;
            throw Error(RefusedWriteMessage());
        }
    } catch (...) {
        // After a refusal the element already holds the marks read from the row, which `before`
        // must not overwrite.
        if (!refused)
            element.Marks = before;
        throw;
    }
}

qint64 TAuditDataTreeItem::MakeFolder(TAuditDataTreeElement& element)
{
    const WaitCursor wait;
    qint64 folder = -1;
    try {
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        folder = transaction.scalar(FStatements.Folder, Key(element)).toId();
    } catch (const DatabaseError&) {
        // The procedure refuses an element that is gone as one the member may not change: told as gone, as the
        // element's other writes are.
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        if (!read.row(FStatements.StoredRow, Key(element)))
            throw RowWriter::rowIsGone();
        throw;
    }
    element.FolderID = folder;
    // Recorded as stored, so that the new folder is not written again as a change of the element.
    if (folder >= 0)
        element.MarkStored({{"FOLDER_ID", folder}});
    return folder;
}

// The method must be editable and not completed, the paper editable at the member's level, and
// neither paper nor element signed off. AddReference and RemoveReference return silently when this
// is false.
bool TAuditDataTreeItem::CanChangeReferences(TAuditDataTreeElement& element)
{
    return FMethod.CanEditMethod() && !FMethod.Completed() && CanEditAt(AccessLevel()) &&
           !SignedOffFor(AccessLevel(), Marks(), CurrentEmployeeID()) && !element.ReferencesSignedOff();
}

std::unique_ptr<TAuditDataTreeRefItem> TAuditDataTreeItem::NewReference(TAuditDataTreeElement& owner, const Query& row)
{
    auto reference =
        std::make_unique<TAuditDataTreeRefItem>(owner, row["STEPITEM_ID"].toInt64(), row["ITEM_TYPE"].toString());
    reference->Read(row);
    return reference;
}

void TAuditDataTreeItem::LoadTree(
    Transaction& read, const Params& key, const Sql& access, const Sql& elements, const Sql& references,
    const std::function<std::unique_ptr<TAuditDataTreeElement>(const std::vector<Record>&)>& build)
{
    // The access row comes first. When none is returned and access is checked for the engagement,
    // the paper is denied.
    if (const std::vector<Record> rows = readRecords(read, access, key); !rows.empty())
        ReadAccess(rows.front());
    else if (EngagementAccessChecked())
        FACL = {aalDenied, false};
    std::vector<Record> rows;
    for (const Query& row : read.query(elements, key))
        rows.push_back(row.record());
    // The root has to be in place before ElementsByID, which walks it; without a root the
    // references are not read.
    SetRoot(build(rows));
    if (FRoot) {
        Query rows = read.query(references, key);
        ReadReferences(rows, ElementsByID());
    }
}

void TAuditDataTreeItem::ReadReferences(Query& rows, const std::map<qint64, TAuditDataTreeElement*>& elements)
{
    for (const Query& row : rows) {
        // A reference whose element did not make it into the tree is skipped.
        const auto element = elements.find(row["ITEM_ID"].toInt64());
        if (element != elements.end())
            element->second->RefItems().Add(NewReference(*element->second, row));
    }
    // Done once from the root after the last row, as each call covers everything below.
    if (FRoot)
        FRoot->UpdateReferences();
}

void TAuditDataTreeItem::AddReference(TAuditDataTreeElement& element, qint64 itemID)
{
    if (!CanChangeReferences(element))
        return;
    const WaitCursor wait;
    {
        // The inner block ends the write before the list is touched, so a failure leaves the list
        // as it was and the read below starts its own transaction.
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        transaction.execute(FStatements.AddReference,
                            Params(Key(element)).set("STEPITEM_ID", itemID).merge(AddReferenceParams()));
    }
    // The procedure adds a paper once; so does the list.
    if (element.FindReference(itemID))
        return;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    Query row = read.query(FStatements.Reference, Params(Key(element)).set("STEPITEM_ID", itemID));
    // When the view returns no row for the paper, the list stays unchanged.
    if (row.next()) {
        element.RefItems().Add(NewReference(element, row));
        element.UpdateReferences();
    }
}

void TAuditDataTreeItem::RemoveReference(TAuditDataTreeElement& element, qint64 itemID)
{
    if (!CanChangeReferences(element))
        return;
    const WaitCursor wait;
    {
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        transaction.execute(FStatements.RemoveReference, Params(Key(element)).set("STEPITEM_ID", itemID));
    }
    element.RemoveReferences(itemID);
}

void TAuditDataTreeItem::ReloadReferences(TAuditDataTreeElement& element)
{
    const WaitCursor wait;
    element.RefItems().Clear();
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    Query rows = read.query(FStatements.References, Key(element));
    for (const Query& row : rows)
        element.RefItems().Add(NewReference(element, row));
    // Newly read references still need their enabled state, which depends on the element and is
    // not in the row.
    element.UpdateReferences();
}

} // namespace quenley
