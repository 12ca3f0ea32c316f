/*
 * Adds three entries for a file paper to either of two base menus, the paper's own or a
 * reference's. The handlers hold the item by reference and resolve it to the file paper when they
 * run, so the item must outlive the menu. Opening and saving are offered with view access, while
 * loading needs the right to change content and a paper not kept read-only.
 */
#include "engagement/files/file_item_menu.h"

#include "engagement/files/file_item.h"
#include "engagement/model/reference_item.h"
#include "engagement/views/item_commands.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

/// The paper itself, also behind a reference.
TAuditDataItemFile& FileOf(IAuditDataItem& item)
{
    // Both casts are to references, so an item that is not a file paper throws std::bad_cast
    // instead of giving null.
    if (auto* reference = dynamic_cast<TAuditDataRefItem*>(&item))
        return dynamic_cast<TAuditDataItemFile&>(reference->Item());
    return dynamic_cast<TAuditDataItemFile&>(item);
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("TAuditDataItemPopupMenuFile", text);
}

} // namespace

template <class Base>
TFileItemMenu<Base>::TFileItemMenu(IAuditDataItem& item) : Base(item)
{
    Action& form = this->AddEntry(
        "miItemBuildInForm", Tr("Built-in form"), "form", kBuildInFormTag,
        [&item] {
            FileOf(item).BuildInForm();
            return true;
        },
        [&item] { return CanViewAt(item.AccessLevel()); });
    Action& load = this->AddEntry(
        "miItemLoadFromFile", Tr("Load from file"), "load", TMenuTag::Edit,
        [&item] {
            const QString path = askOpenFile({.title = Tr("Load from file"), .filter = FileOf(item).FileFilter()});
            if (!path.isEmpty())
                FileOf(item).LoadFromFile(path);
            return !path.isEmpty();
        },
        [&item] { return TItemReviewRules::CanChangeContent(item) && !FileOf(item).KeptReadOnly(); });
    Action& save = this->AddEntry(
        "miItemSaveToFile", Tr("Save to file"), "save", TMenuTag::View,
        [&item] {
            if (!item.ACL().CanSave)
                throw Error(Tr("You have no permission to perform this action."));
            if (FileOf(item).TellsNoDocument())
                return false;
            const QString path =
                askSaveFile({.title = Tr("Save to file"), .fileName = safeFileName(FileOf(item).GetDefaultFileName())});
            if (!path.isEmpty())
                FileOf(item).SaveToFile(path);
            return false;
        },
        // Offered as Preview is; one without the right to save is told so when he chooses it.
        [&item] { return CanViewAt(item.AccessLevel()); });
    // Right after Preview.
    for (Action* entry : {&save, &load, &form}) {
        this->removeAction(entry);
        const QList<QAction*> entries = this->actions();
        // Each entry goes in at index 2, so the last one inserted ends up first: after two
        // existing actions come form, load, save. With two or fewer actions, the null makes
        // insertAction append.
        this->insertAction(entries.size() > 2 ? entries[2] : nullptr, entry);
    }
}

// The constructor's body is visible only here, so a further base class needs its own line here and
// an extern one in the header.
template class TFileItemMenu<TAuditDataItemPopupMenu>;
template class TFileItemMenu<TAuditDataRefItemPopupMenu>;

} // namespace quenley
