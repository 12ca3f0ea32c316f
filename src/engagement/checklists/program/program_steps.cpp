#include "engagement/checklists/program/program_steps.h"

#include "engagement/checklists/tree_item.h"
#include "platform/reflect/enums.h"

#include <map>

namespace quenley {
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
    const Value on = column(row, mark + "_ON");
    return {column(row, mark).toBool(), on.isNull() ? QDateTime() : on.toDateTime(), column(row, mark + "_BY").toId()};
}

} // namespace

TAuditDataItemProgramItems::TAuditDataItemProgramItems(qint64 id, TAuditDataItemProgramItems* parent)
    : TAuditDataTreeElement(id, parent)
{
}

TAuditAccessLevel TAuditDataItemProgramItems::AccessPermissions() const
{
    TAuditDataTreeItem* owner = Owner();
    return owner ? owner->AccessPermissions() : aalDenied;
}

void TAuditDataItemProgramItems::Read(const Record& row, bool disabledActivators)
{
    Shif = column(row, "ITEM_SHIF").toString();
    Name = column(row, "ITEM_NAME").toString();
    Description = column(row, "ITEM_DESCRIPTION").toString();
    InfoCaption = column(row, "ITEM_INFO_CAPTION").toBool();
    OrderType = enumOf(column(row, "ITEM_ORDER_TYPE"), iotNone);
    Numbering = enumOf(column(row, "ITEM_NUMBERING"), inArabic);
    RefType = enumOf(column(row, "ITEM_REF_TYPE"), irtNone);
    const QString bullet = column(row, "ITEM_BULLET").toString();
    Bullet = bullet.isEmpty() ? QChar('-') : bullet.front();
    HasNote = column(row, "HAS_NOTE").toBool();
    FolderID = column(row, "FOLDER_ID").toId();
    Active = column(row, "ITEM_ACTIVE").isNull() || column(row, "ITEM_ACTIVE").toBool();
    const bool isRoot = column(row, "PARENT_ID").isNull();
    const auto flag = [&](const char* name) {
        const Value value = column(row, QString::fromLatin1(name));
        return isRoot || value.isNull() || value.toBool();
    };
    ActIsActive = flag("ACT_IS_ACTIVE");
    ActIsVisible = flag("ACT_IS_VISIBLE");
    DeriveEffectiveFlags(disabledActivators);
    Marks = {markOf(row, "COMPLETED"), markOf(row, "CHECKED"), markOf(row, "CHECKED_BY_MANAGER"),
             markOf(row, "CHECKED_BY_PARTNER")};
    Record stored;
    if (FolderID >= 0)
        stored.set("FOLDER_ID", FolderID);
    SetStoredValues(std::move(stored));
}

std::unique_ptr<TAuditDataItemProgramItems> BuildProgramTree(const std::vector<Record>& rows, bool disabledActivators)
{
    std::unique_ptr<TAuditDataItemProgramItems> root;
    std::map<qint64, TAuditDataItemProgramItems*> procedures;
    for (const Record& row : rows) {
        const qint64 id = column(row, "ITEM_ID").toInt64();
        TAuditDataItemProgramItems* procedure = nullptr;
        if (column(row, "PARENT_ID").isNull()) {
            if (root)
                continue;
            root = std::make_unique<TAuditDataItemProgramItems>(id, nullptr);
            procedure = root.get();
        } else if (const auto parent = procedures.find(column(row, "PARENT_ID").toInt64());
                   parent != procedures.end()) {
            procedure = &parent->second->AddChild(id);
        } else {
            continue;
        }
        procedure->Read(row, disabledActivators);
        procedures[id] = procedure;
    }
    if (root)
        root->InfoCaption = true;
    return root;
}

} // namespace quenley
