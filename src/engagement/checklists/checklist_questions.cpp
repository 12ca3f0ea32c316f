#include "engagement/checklists/checklist_questions.h"

#include "methodology/item_editors/lines/line_numbering.h"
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

TAuditDataItemChecklistItems::TAuditDataItemChecklistItems(qint64 id, TAuditDataItemChecklistItems* parent)
    : FID(id), FParent(parent)
{
}

TAuditDataItemChecklistItems& TAuditDataItemChecklistItems::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        throw Error(
            QCoreApplication::translate("TAuditDataItemChecklistItems", "List index out of bounds (%1)").arg(index));
    return *FItems[index];
}

TAuditDataItemChecklistItems& TAuditDataItemChecklistItems::AddChild(qint64 id)
{
    auto& child = *FItems.emplace_back(std::make_unique<TAuditDataItemChecklistItems>(id, this));
    child.FNo = Count() - 1;
    return child;
}

QString TAuditDataItemChecklistItems::GetNumbering() const
{
    if (!FParent)
        return {};
    QList<int> path;
    for (const TAuditDataItemChecklistItems* item = this; item->FParent; item = item->FParent)
        path.prepend(item->FNo);
    return LineNumbering({FParent->OrderType, FParent->Numbering, FParent->Bullet}, Shif, path);
}

QString TAuditDataItemChecklistItems::Caption() const
{
    return (GetNumbering() + ' ' + Shif + ' ' + Name).trimmed();
}

bool ActivationMatches(TChecklistItemActivation activation, TItemTriState answer)
{
    return activation == ciaBoth || (activation == ciaYes && answer == itsYes) ||
           (activation == ciaNo && answer == itsNo);
}

bool TAuditDataItemChecklistItems::Enabled() const
{
    if (!FParent || !FParent->FParent)
        return true;
    if (!FParent->Enabled())
        return false;
    return FParent->InfoCaption || ActivationMatches(ActivationOn, FParent->Value);
}

int TAuditDataItemChecklistItems::Weight() const
{
    int weight = 0;
    if (!InfoCaption && Enabled())
        weight = Value == itsYes ? WeightOnY : Value == itsNo ? WeightOnN : 0;
    for (const auto& child : FItems)
        weight += child->Weight();
    return weight;
}

TAuditAccessLevel TAuditDataItemChecklistItems::AccessPermissions(TAuditAccessLevel itemLevel,
                                                                  TAuditAccessLevel itemPermissions,
                                                                  qint64 currentEmployee) const
{
    TAuditAccessLevel level = itemLevel;
    if (CheckedBySomeone())
        level = aalRead;
    else if (itemLevel == aalController)
        level = aalController;
    else if (Completed.Set)
        level = Completed.By == currentEmployee ? aalFull : aalRead;
    return std::min(level, itemPermissions);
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

TChecklistMark markOf(const Record& row, const QString& mark)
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
    question.Completed = markOf(row, "COMPLETED");
    question.Checked = markOf(row, "CHECKED");
    question.CheckedByManager = markOf(row, "CHECKED_BY_MANAGER");
    question.CheckedByPartner = markOf(row, "CHECKED_BY_PARTNER");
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
        questions[id] = question;
    }
    if (root) {
        root->IsVisible = true;
        root->InfoCaption = true;
        root->ActivationOn = ciaBoth;
        root->WeightOnY = root->WeightOnN = 0;
        root->DefaultValue = itsNone;
    }
    return root;
}

} // namespace quenley
