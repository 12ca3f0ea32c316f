/*
 * Implements a reference that holds its own copy of a paper's row and fetches the paper itself
 * only when needed. Item fetches it once and keeps it; the setters change the paper first and then
 * bring the copy into line. Comment editing and marking go through the paper only if it has been
 * fetched already, and otherwise run the base class's code on the reference.
 */
#include "engagement/model/reference_item.h"

#include "engagement/model/archive_settings.h"
#include "engagement/model/output_text.h"
#include "methodology/model/item_kinds.h"

namespace quenley {

// The section ID is 0, so code that needs the paper's section must ask Item for it and not the
// reference.
TAuditDataRefItem::TAuditDataRefItem(IAuditDataItemRefHolder& holder, qint64 itemID, QString itemType)
    : TAuditDataItem({holder.Method(), 0, itemID}, std::move(itemType)), FHolder(holder)
{
}

TAuditDataItem& TAuditDataRefItem::Item()
{
    if (!FItem) {
        std::unique_ptr<IAuditDataItem> item = FMethod.GetItem(FID);
        // Ownership passes to FItem only after the cast succeeds; otherwise the local pointer
        // still frees what GetItem returned.
        if (auto* paper = dynamic_cast<TAuditDataItem*>(item.get())) {
            item.release();
            FItem.reset(paper);
        } else {
            // The unknown paper is kept like a found one, so the search is not repeated and Item
            // always has an object to return.
            FItem = std::make_unique<TAuditDataItemUnknown>(TAuditDataItemPlace{FMethod, 0, FID}, sitUnknown);
        }
    }
    return *FItem;
}

QString TAuditDataRefItem::GetDefaultFileName() const
{
    // Fetching the paper fills FItem, which a const method may not do, hence the cast.
    return const_cast<TAuditDataRefItem*>(this)->Item().GetDefaultFileName();
}

bool TAuditDataRefItem::HasContent() const
{
    // A report paper is a placeholder in the tree.
    return ItemType() != sitReport;
}

void TAuditDataRefItem::SetComment(const QString& comment)
{
    // An unchanged value returns before Item is called, so the paper is not fetched for nothing.
    if (comment == Comment())
        return;
    // The paper comes first: if it raises an error, the reference keeps its old comment, and a
    // second try is not stopped by the comparison above.
    Item().SetComment(comment);
    TAuditDataItem::SetComment(comment);
}

void TAuditDataRefItem::SetNumber(const QString& number)
{
    if (number == Number())
        return;
    Item().SetNumber(number);
    // FItem cannot be null here, as the call to Item has just filled it.
    TakeWorkingState(*FItem);
}

void TAuditDataRefItem::SetDocumentScore(int score)
{
    if (score == DocumentScore())
        return;
    Item().SetDocumentScore(score);
    TakeWorkingState(*FItem);
}

void TAuditDataRefItem::SaveToAuditArchive(TAuditDataArchiveSettings& settings, const xml::Element& node)
{
    // The test uses the reference's own access level, so a denied paper is not even fetched.
    if (AccessLevel() > aalDenied)
        Item().SaveToAuditArchive(settings, node);
}

void TAuditDataRefItem::SaveArchiveFile(TAuditDataArchiveSettings& settings, const xml::Element& node)
{
    if (AccessLevel() > aalDenied && !settings.SavedItems().Contains(FID))
        Item().SaveArchiveFile(settings, node);
}

void TAuditDataRefItem::WriteXML(const xml::Element& node)
{
    // Written from the reference's own row without fetching the paper, so the setters and mark
    // methods must keep that copy current.
    const xml::Element element = node.appendChild("RefItem");
    element.setAttribute("No", QString::number(No()));
    element.setAttribute("ID", QString::number(FID));
    element.setAttribute("Shif", FShif);
    element.setAttribute("Name", FName);
    element.setAttribute("ItemType", ItemType());
    element.setAttribute("ReadOnly", BoolText(FIsReadOnly));
    element.setAttribute("IsActive", BoolText(FIsActive));
    AppendMarkElements(element, FMarks);
    if (HasComment())
        element.appendChild("Comment", Comment());
}

bool TAuditDataRefItem::EditComment()
{
    if (!FItem)
        return TAuditDataItem::EditComment();
    const bool changed = FItem->EditComment();
    // Taken over whatever EditComment returned, so the copy matches the paper in either case.
    TakeWorkingState(*FItem);
    return changed;
}

void TAuditDataRefItem::DoCheck(bool checked, const QDateTime& date)
{
    // A paper that is fetched but not loaded is passed over too; the mark is then made on the
    // reference itself.
    if (FItem && FItem->Loaded()) {
        FItem->DoCheck(checked, date);
        TakeWorkingState(*FItem);
    } else {
        TAuditDataItem::DoCheck(checked, date);
    }
}

void TAuditDataRefItem::DoComplete(bool completed, const QDateTime& date)
{
    // Chooses between paper and reference by the same test as DoCheck; keep the two alike.
    if (FItem && FItem->Loaded()) {
        FItem->DoComplete(completed, date);
        TakeWorkingState(*FItem);
    } else {
        TAuditDataItem::DoComplete(completed, date);
    }
}

} // namespace quenley
