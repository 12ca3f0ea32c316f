#include "engagement/files/file_item_menu.h"

#include "engagement/files/file_item.h"
#include "engagement/model/reference_item.h"

namespace quenley {
namespace {

/// The paper itself, also behind a reference.
TAuditDataItemFile& FileOf(IAuditDataItem& item)
{
    if (auto* reference = dynamic_cast<TAuditDataRefItem*>(&item))
        return dynamic_cast<TAuditDataItemFile&>(reference->Item());
    return dynamic_cast<TAuditDataItemFile&>(item);
}

} // namespace

TAuditDataItemPopupMenuFile::TAuditDataItemPopupMenuFile(IAuditDataItem& item) : TAuditDataItemPopupMenu(item)
{
    Action& form = AddEntry(
        "miItemBuildInForm", tr("Built-in form"), "form", kBuildInFormTag,
        [&item] {
            FileOf(item).BuildInForm();
            return true;
        },
        [&item] { return CanViewAt(item.AccessLevel()); });
    // Right after Preview.
    removeAction(&form);
    const QList<QAction*> entries = actions();
    insertAction(entries.size() > 2 ? entries[2] : nullptr, &form);
}

} // namespace quenley
