/*
 * Works out what the answers of a checklist mean: which questions and references are on, what the
 * answers weigh and which conclusion the score reaches. BuildChecklistTree turns rows into the
 * question tree. Activation is then looked up towards the root and weight is summed towards the
 * leaves, both from the current answers at each call, so nothing has to be refreshed in the tree
 * after a change. SetValue is the way to change an answer, as it also stores it and updates the
 * references.
 */
#include "engagement/checklists/checklist_questions.h"

#include "engagement/checklists/tree_item.h"
#include "platform/data/query.h"
#include "platform/reflect/enums.h"
#include "platform/system/error.h"

namespace quenley {

QString TAuditDataItemChecklistConclusions::GetConclusion(int score) const
{
    const Entry* reached = nullptr;
    for (const Entry& entry : FItems) {
        // Stopping here relies on ascending thresholds. With 0, 10 and 20, a score of 15 stops at
        // 20 and keeps 10; in another order a reachable threshold could be missed.
        if (entry.Points > score)
            break;
        reached = &entry;
    }
    return reached ? QString("%1 (%2)").arg(reached->Text).arg(reached->Points) : QString();
}

TAuditDataItemChecklistRefItem::TAuditDataItemChecklistRefItem(TAuditDataItemChecklistItems& owner, qint64 itemID,
                                                               QString itemType)
    : TAuditDataTreeRefItem(owner, itemID, std::move(itemType))
{
}

void TAuditDataItemChecklistRefItem::Read(const Query& row)
{
    TAuditDataTreeRefItem::Read(row);
    // A name that is no known activation counts as ciaBoth, which leaves the reference on under
    // any answer.
    ActivationOn =
        reflect::enumFromName<TChecklistItemActivation>(row["ITEM_ACTIVATED_ON"].toString()).value_or(ciaBoth);
}

bool TAuditDataItemChecklistItems::ReferenceOn(const TAuditDataTreeRefItem& reference) const
{
    const auto& checklistReference = static_cast<const TAuditDataItemChecklistRefItem&>(reference);
    // A caption has no answer to compare, so its references follow the caption alone.
    return Enabled() && (InfoCaption || ActivationMatches(checklistReference.ActivationOn, Value));
}

TAuditDataItemChecklistItems::TAuditDataItemChecklistItems(qint64 id, TAuditDataItemChecklistItems* parent)
    : TAuditDataTreeElement(id, parent)
{
}

int TAuditDataItemChecklistItems::VisibleCount() const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        count += GetItem(i).Shown();
    return count;
}

void TAuditDataItemChecklistItems::SetValue(TItemTriState value)
{
    if (value == Value)
        return;
    TAuditDataTreeItem* owner = Owner();
    // The answer is set before storing, because the owner receives the element and not the new
    // value.
    Value = value;
    try {
        if (owner)
            owner->StoreElement(*this);
    } catch (...) {
        // The references are brought in line with the answer even when storing fails, before the
        // error goes on to the caller.
        UpdateReferences();
        throw;
    }
    UpdateReferences();
}

quenley::Record TAuditDataItemChecklistItems::WorkingValues() const
{
    quenley::Record values = TAuditDataTreeElement::WorkingValues();
    // A caption has no answer, so the column is left out rather than written as unanswered.
    if (!InfoCaption)
        values.set("ITEM_VALUE", TriStateToStored(Value));
    return values;
}

void TAuditDataItemChecklistItems::RestoreWorkingValue(const QString& column, const quenley::Value& stored)
{
    if (column == "ITEM_VALUE")
        Value = StoredTriState(stored, DefaultValue);
    else
        TAuditDataTreeElement::RestoreWorkingValue(column, stored);
}

bool ActivationMatches(TChecklistItemActivation activation, TItemTriState answer)
{
    // ciaBoth also holds for an unanswered parent, whereas ciaYes and ciaNo both fail on itsNone.
    return activation == ciaBoth || (activation == ciaYes && answer == itsYes) ||
           (activation == ciaNo && answer == itsNo);
}

bool TAuditDataItemChecklistItems::Enabled() const
{
    const TAuditDataItemChecklistItems* parent = Parent();
    if (!parent || !parent->Parent())
        return true;
    // The parent's state comes before its answer: an answer given earlier under a branch now
    // switched off must not enable anything below it.
    if (!parent->Enabled())
        return false;
    return parent->InfoCaption || ActivationMatches(ActivationOn, parent->Value);
}

int TAuditDataItemChecklistItems::Weight() const
{
    int weight = 0;
    if (!InfoCaption && Enabled())
        weight = Value == itsYes ? WeightOnY : Value == itsNo ? WeightOnN : 0;
    // Children are visited even when this question is disabled; each then finds itself disabled
    // and adds 0. A Yes worth 5 over an enabled No worth 2 gives 7.
    for (int i = 0; i < Count(); ++i)
        weight += GetItem(i).Weight();
    return weight;
}

TItemTriState StoredTriState(const Value& value, TItemTriState fallback)
{
    if (value.isNull())
        return fallback;
    // Shifts the stored -1, 0 and 1 to none, No and Yes. A value out of range, such as 5, gives
    // the fallback like a null.
    const int ordinal = value.toInt() + 1;
    return ordinal >= itsNone && ordinal <= itsYes ? TItemTriState(ordinal) : fallback;
}

namespace {

void fill(TAuditDataItemChecklistItems& question, const Record& row, bool disabledActivators)
{
    question.ReadRow(row, disabledActivators);
    question.InfoCaption = RowValue(row, "ITEM_INFO_CAPTION").toBool();
    question.RefType = RowEnum(row, "ITEM_REF_TYPE", irtElements);
    question.ActivationOn = RowEnum(row, "ITEM_ACTIVATION_ON", ciaBoth);
    question.WeightOnY = RowValue(row, "ITEM_WEIGHT_ON_Y").toInt();
    question.WeightOnN = RowValue(row, "ITEM_WEIGHT_ON_N").toInt();
    question.DefaultValue = StoredTriState(RowValue(row, "ITEM_DEFAULT_VALUE"), itsNone);
    // Needs DefaultValue from the line before: a question without a stored answer starts with its
    // default.
    question.Value = StoredTriState(RowValue(row, "ITEM_VALUE"), question.DefaultValue);
}

} // namespace

std::unique_ptr<TAuditDataItemChecklistItems> BuildChecklistTree(const std::vector<Record>& rows,
                                                                 bool disabledActivators)
{
    auto root = BuildElementTree<TAuditDataItemChecklistItems>(
        rows, [disabledActivators](TAuditDataItemChecklistItems& question, const Record& row) {
            fill(question, row, disabledActivators);
        });
    if (root) {
        root->IsVisible = true;
        root->InfoCaption = true;
        root->ActivationOn = ciaBoth;
        root->WeightOnY = root->WeightOnN = 0;
        root->DefaultValue = itsNone;
        // The stored values are taken again after the root became a caption, since WorkingValues
        // then no longer contains ITEM_VALUE.
        root->SetStoredValues(root->WorkingValues());
    }
    return root;
}

} // namespace quenley
