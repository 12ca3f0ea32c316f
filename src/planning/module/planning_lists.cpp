/*
 * Gives planning lists their shared row commands: editing the focused row in its own window and
 * copying it under a new name. Both post a pending edit first, so the opened window or the copy
 * procedure works from the stored row. HasKey guards the edit command; CopyListRow leaves that
 * check to its caller.
 */
#include "planning/module/planning_lists.h"

#include "core/database/vel_dm.h"
#include "platform/data/query.h"
#include "platform/widgets/messages.h"

#include <QCoreApplication>

namespace quenley {
namespace {

constexpr int kNameSize = 60;

} // namespace

bool HasKey(const DataSet& data, const QString& keyField)
{
    return data.isOpen() && !data.isEmpty() && !data[keyField].isNull();
}

ActionOptions EditRowCommand(DataSet& data, QString keyField, std::function<void(qint64 key)> open)
{
    return {.shortcut = "Ctrl+E",
            .run =
                [&data, keyField, open = std::move(open)] {
                    if (data.isEditing())
                        data.post();
                    open(data[keyField].toInt64());
                },
            .enabled = [&data, keyField] { return HasKey(data, keyField); }};
}

void CopyListRow(DataSet& data, const TListCopy& copy, const QString& title)
{
    if (data.isEditing())
        data.post();
    const QString proposal =
        QCoreApplication::translate("TListCopy", "Copy of %1").arg(data[copy.nameField].toString()).left(kNameSize);
    const std::optional<QString> name = askText(title, QCoreApplication::translate("TListCopy", "New name"), proposal);
    if (!name)
        return;
    // The procedure copies all or nothing; its failure reaches the user with nothing stored.
    Transaction write(VelDM->cnVel);
    const Value key =
        write.scalar(copy.procedure, {{copy.keyParam, data[copy.keyField]}, {"NEW_NAME", name->left(kNameSize)}});
    // The commit comes before the refresh, so the list is reread with the copy in it and `locate`
    // can focus it.
    write.commit();
    data.refresh();
    data.locate(copy.keyField, key);
}

} // namespace quenley
