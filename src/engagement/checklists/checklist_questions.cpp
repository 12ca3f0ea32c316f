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
    ActivationOn =
        reflect::enumFromName<TChecklistItemActivation>(row["ITEM_ACTIVATED_ON"].toString()).value_or(ciaBoth);
}

bool TAuditDataItemChecklistItems::ReferenceOn(const TAuditDataTreeRefItem& reference) const
{
    const auto& checklistReference = static_cast<const TAuditDataItemChecklistRefItem&>(reference);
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
    Value = value;
    try {
        if (owner)
            owner->StoreElement(*this);
    } catch (...) {
        UpdateReferences();
        throw;
    }
    UpdateReferences();
}

quenley::Record TAuditDataItemChecklistItems::WorkingValues() const
{
    quenley::Record values = TAuditDataTreeElement::WorkingValues();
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
    return activation == ciaBoth || (activation == ciaYes && answer == itsYes) ||
           (activation == ciaNo && answer == itsNo);
}

bool TAuditDataItemChecklistItems::Enabled() const
{
    const TAuditDataItemChecklistItems* parent = Parent();
    if (!parent || !parent->Parent())
        return true;
    if (!parent->Enabled())
        return false;
    return parent->InfoCaption || ActivationMatches(ActivationOn, parent->Value);
}

int TAuditDataItemChecklistItems::Weight() const
{
    int weight = 0;
    if (!InfoCaption && Enabled())
        weight = Value == itsYes ? WeightOnY : Value == itsNo ? WeightOnN : 0;
    for (int i = 0; i < Count(); ++i)
        weight += GetItem(i).Weight();
    return weight;
}

TItemTriState StoredTriState(const Value& value, TItemTriState fallback)
{
    if (value.isNull())
        return fallback;
    const int ordinal = value.toInt() + 1;
    return ordinal >= itsNone && ordinal <= itsYes ? TItemTriState(ordinal) : fallback;
}

namespace {

/// A column of the row; null when the statement did not select it.
Value column(const Record& row, const QString& name)
{
    const Value* value = row.find(name);
    return value ? *value : Value();
}

template <class E>
E enumOf(const Value& value, E fallback)
{
    return reflect::enumFromName<E>(value.toString()).value_or(fallback);
}

TReviewMark markOf(const Record& row, const QString& mark)
{
    return {.Set = column(row, mark).toBool(),
            .On = column(row, mark + "_ON").isNull() ? QDateTime() : column(row, mark + "_ON").toDateTime(),
            .By = column(row, mark + "_BY").toId()};
}

void fill(TAuditDataItemChecklistItems& question, const Record& row, bool disabledActivators)
{
    question.Shif = column(row, "ITEM_SHIF").toString();
    question.Name = column(row, "ITEM_NAME").toString();
    question.Description = column(row, "ITEM_DESCRIPTION").toString();
    question.InfoCaption = column(row, "ITEM_INFO_CAPTION").toBool();
    question.OrderType = enumOf(column(row, "ITEM_ORDER_TYPE"), iotNone);
    question.Numbering = enumOf(column(row, "ITEM_NUMBERING"), inArabic);
    question.RefType = enumOf(column(row, "ITEM_REF_TYPE"), irtElements);
    question.ActivationOn = enumOf(column(row, "ITEM_ACTIVATION_ON"), ciaBoth);
    const QString bullet = column(row, "ITEM_BULLET").toString();
    question.Bullet = bullet.isEmpty() ? QChar('-') : bullet.front();
    question.WeightOnY = column(row, "ITEM_WEIGHT_ON_Y").toInt();
    question.WeightOnN = column(row, "ITEM_WEIGHT_ON_N").toInt();
    question.DefaultValue = StoredTriState(column(row, "ITEM_DEFAULT_VALUE"), itsNone);
    question.Value = StoredTriState(column(row, "ITEM_VALUE"), question.DefaultValue);
    question.HasNote = column(row, "HAS_NOTE").toBool();
    question.FolderID = column(row, "FOLDER_ID").toId();
    question.Active = column(row, "ITEM_ACTIVE").isNull() || column(row, "ITEM_ACTIVE").toBool();
    const bool isRoot = column(row, "PARENT_ID").isNull();
    question.ActIsActive = isRoot || column(row, "ACT_IS_ACTIVE").isNull() || column(row, "ACT_IS_ACTIVE").toBool();
    question.ActIsVisible = isRoot || column(row, "ACT_IS_VISIBLE").isNull() || column(row, "ACT_IS_VISIBLE").toBool();
    question.IsActive = question.Active && (question.ActIsActive || disabledActivators);
    question.IsVisible = question.ActIsVisible || disabledActivators;
    question.Marks = {markOf(row, "COMPLETED"), markOf(row, "CHECKED"), markOf(row, "CHECKED_BY_MANAGER"),
                      markOf(row, "CHECKED_BY_PARTNER")};
}

} // namespace

std::unique_ptr<TAuditDataItemChecklistItems> BuildChecklistTree(const std::vector<Record>& rows,
                                                                 bool disabledActivators)
{
    std::unique_ptr<TAuditDataItemChecklistItems> root;
    std::map<qint64, TAuditDataItemChecklistItems*> questions;
    for (const Record& row : rows) {
        const qint64 id = column(row, "ITEM_ID").toInt64();
        TAuditDataItemChecklistItems* question = nullptr;
        if (column(row, "PARENT_ID").isNull()) {
            if (root)
                continue;
            root = std::make_unique<TAuditDataItemChecklistItems>(id);
            question = root.get();
        } else if (const auto parent = questions.find(column(row, "PARENT_ID").toInt64()); parent != questions.end()) {
            question = &parent->second->AddChild(id);
        } else {
            continue;
        }
        fill(*question, row, disabledActivators);
        // What was read is what is stored: a save writes only what changes from here.
        question->SetStoredValues(question->WorkingValues());
        questions[id] = question;
    }
    if (root) {
        root->IsVisible = true;
        root->InfoCaption = true;
        root->ActivationOn = ciaBoth;
        root->WeightOnY = root->WeightOnN = 0;
        root->DefaultValue = itsNone;
        root->SetStoredValues(root->WorkingValues());
    }
    return root;
}

} // namespace quenley
