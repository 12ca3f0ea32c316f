#pragma once

#include "engagement/model/audit_data_item.h"

#include <functional>
#include <map>

class QMenu;
class QWidget;

namespace quenley {

/// The engagement's half of the kinds of working papers: the class of each kind and the pop-up menus of its papers,
/// registered by the feature of the kind under the identifiers of the methodology's kinds (item_kinds.h). An identifier
/// that names no kind, and a kind without a class of its own (Settings, Statement), give the unknown paper, which
/// keeps its identifier.
class TAuditDataItemClasses
{
public:
    using TCreator = std::function<std::unique_ptr<TAuditDataItem>(const TAuditDataItemPlace&)>;
    /// A menu for the paper, which the paper keeps; the owner is the paper's, so null.
    using TPopupMenuFactory = std::function<std::unique_ptr<QMenu>(IAuditDataItem& item)>;

    /// The first class of a kind stays; an identifier that names no kind is passed over.
    static void Register(const QString& itemType, TCreator creator);
    static bool Has(const QString& itemType);
    static std::unique_ptr<TAuditDataItem> Create(const TAuditDataItemPlace& place, const QString& itemType);
    /// As Create, and with `baseLoad` the paper reads its own row at once.
    static std::unique_ptr<TAuditDataItem> CreateDataItem(IAuditDataMethod& method, qint64 stepID, qint64 itemID,
                                                          const QString& itemType, bool baseLoad);

    /// The menus of a kind's papers, and of references to them from other sections, in place of the base menus.
    /// Either may be empty, which keeps that base menu.
    static void RegisterPopupMenus(const QString& itemType, TPopupMenuFactory itemMenu, TPopupMenuFactory refItemMenu);
    /// The menus of the kinds that have none of their own; the engagement windows register them.
    static void RegisterBasePopupMenus(TPopupMenuFactory itemMenu, TPopupMenuFactory refItemMenu);
    /// The menu of a paper, or of a reference (TAuditDataRefItem) to one; null while nobody offers a menu for it.
    static std::unique_ptr<QMenu> CreatePopupMenu(IAuditDataItem& item);

    /// Every kind's class and menus as they stand, the base menus under the empty identifier; what a caller takes it
    /// puts back with Restore.
    struct TKind
    {
        TCreator Creator;
        TPopupMenuFactory ItemMenu, RefItemMenu;
    };
    using TKinds = std::map<QString, TKind>;
    static TKinds Registrations();
    static void Restore(TKinds kinds);
};

template <std::derived_from<TAuditDataItem> Item>
void RegisterAuditDataItemClass(const QString& itemType)
{
    TAuditDataItemClasses::Register(itemType,
                                    [](const TAuditDataItemPlace& place) { return std::make_unique<Item>(place); });
}

} // namespace quenley
