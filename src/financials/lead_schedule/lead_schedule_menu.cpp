/*
 * Builds the context menu entries of a lead schedule, once for the paper and once for a reference
 * to it. Each command resolves the item to the real paper through LeadScheduleOf and then calls
 * the paper's own methods, which do the loading and locking. Access is judged on the item the menu
 * was opened for, the kind on the paper behind it.
 */
#include "financials/lead_schedule/lead_schedule_menu.h"

#include "engagement/model/reference_item.h"
#include "financials/lead_schedule/lead_schedule_item.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

/// The paper itself, also behind a reference.
TAuditDataItemLeadSchedule& LeadScheduleOf(IAuditDataItem& item)
{
    // The casts are to references, so an item that is no lead schedule raises std::bad_cast
    // instead of giving null.
    if (auto* reference = dynamic_cast<TAuditDataRefItem*>(&item))
        return dynamic_cast<TAuditDataItemLeadSchedule&>(reference->Item());
    return dynamic_cast<TAuditDataItemLeadSchedule&>(item);
}

QString Tr(const char* text)
{
    // Both menus share this one translation context, whichever base the template has.
    return QCoreApplication::translate("TAuditDataItemPopupMenuLeadSchedule", text);
}

/// Whether the paper keeps a workbook; the kind is read with the paper's details.
bool IsWorkbook(IAuditDataItem& item)
{
    TAuditDataItemLeadSchedule& paper = LeadScheduleOf(item);
    // Before the load the kind still has its default, and a workbook would pass for the built-in
    // grid.
    paper.CheckLoaded();
    return paper.IsWorkbook();
}

} // namespace

// The actions capture the item by reference, so it must outlive the menu.
template <class Base>
TLeadScheduleMenu<Base>::TLeadScheduleMenu(IAuditDataItem& item) : Base(item)
{
    Action& form = this->AddEntry(
        "miItemBuildInForm", Tr("Built-in form"), "table", kBuildInFormTag,
        [&item] {
            LeadScheduleOf(item).BuildInForm();
            return true;
        },
        [&item] { return CanViewAt(item.AccessLevel()); });
    Action& load = this->AddEntry(
        "miItemLoadFromFile", Tr("Load from file"), "load", TMenuTag::Edit,
        [&item] {
            TAuditDataItemLeadSchedule& paper = LeadScheduleOf(item);
            // What Edit refuses, a loaded workbook would change too: refused before a file is chosen.
            if (!paper.ConfirmEdit())
                return false;
            // IsWorkbook, given with this entry, loads the paper and with it the plugin whose
            // filter is used here.
            const QString path =
                askOpenFile({.title = Tr("Load from file"), .filter = paper.Plugin()->PluginClass().Filter()});
            if (!path.isEmpty())
                paper.LoadFromFile(path);
            return !path.isEmpty();
        },
        [&item] { return CanEditAt(item.AccessLevel()); }, [&item] { return IsWorkbook(item); });
    Action& save = this->AddEntry(
        "miItemSaveToFile", Tr("Save to file"), "save", TMenuTag::View,
        [&item] {
            if (!item.ACL().CanSave)
                throw Error(Tr("You have no permission to perform this action."));
            TAuditDataItemLeadSchedule& paper = LeadScheduleOf(item);
            const QString path = askSaveFile({.title = Tr("Save to file"),
                                              .filter = paper.Plugin()->PluginClass().Filter(),
                                              .fileName = safeFileName(paper.GetDefaultFileName())});
            if (!path.isEmpty())
                paper.SaveToFile(path);
            return false;
        },
        [&item] { return CanViewAt(item.AccessLevel()) && item.ACL().CanSave; }, [&item] { return IsWorkbook(item); });
    // Right after Preview.
    for (Action* entry : {&save, &load, &form}) {
        // Taken out first, so that position 2 is counted without the entry itself. Each insertion
        // pushes the earlier ones down: save, load, form go in, and form, load, save stand at 2, 3
        // and 4. With two or fewer actions left, the null position appends at the end.
        this->removeAction(entry);
        const QList<QAction*> entries = this->actions();
        this->insertAction(entries.size() > 2 ? entries[2] : nullptr, entry);
    }
}

// These match the extern declarations in the header; a menu on another base needs its line in both
// places.
template class TLeadScheduleMenu<TAuditDataItemPopupMenu>;
template class TLeadScheduleMenu<TAuditDataRefItemPopupMenu>;

} // namespace quenley
