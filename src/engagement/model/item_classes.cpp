/*
 * Keeps one process-wide map from a kind's identifier to the creator and menus registered for it,
 * and builds papers and pop-up menus from that map. Registering and looking up a kind both go
 * through KindOf, which refuses an identifier that the methodology's factory does not give back
 * unchanged. Where the map has no creator, Create falls back to the unknown paper; where it has no
 * menu, CreatePopupMenu falls back to the entry under the empty identifier.
 */
#include "engagement/model/item_classes.h"

#include "engagement/model/reference_item.h"
#include "methodology/model/item_kinds.h"

#include <QMenu>

namespace quenley {
namespace {

using TKindClasses = TAuditDataItemClasses::TKind;

/// By the kind's identifier; a paper whose identifier names no kind reads as the unknown kind.
TAuditDataItemClasses::TKinds& Kinds()
{
    // Built on the first call, so features can register during start-up in any order. The entry
    // under the empty identifier holds the base menus and is there from the beginning.
    static TAuditDataItemClasses::TKinds kinds{{QString(), {}}};
    return kinds;
}

TKindClasses& BaseMenus()
{
    // The subscript adds the entry again if Restore put in a map without it, so the reference is
    // valid in any case.
    return Kinds()[QString()];
}

/// The kind that a stored identifier stands for, or null for one that names none.
TKindClasses* KindOf(const QString& itemType, bool add = false)
{
    // For an identifier it does not know, the factory answers with another kind, which the
    // comparison catches. The unknown kind's own identifier would match itself, so it is refused
    // separately.
    const QString& kind = StepItemsFactory().TypeByID(itemType).ID();
    if (kind != itemType || kind == sitUnknown)
        return nullptr;
    // Only registration adds an entry; a lookup must not, or Registrations would list kinds that
    // nobody registered. Adding other kinds leaves this pointer valid, as std::map does not move
    // its elements.
    if (add)
        return &Kinds()[kind];
    const auto found = Kinds().find(kind);
    return found == Kinds().end() ? nullptr : &found->second;
}

} // namespace

void TAuditDataItemClasses::Register(const QString& itemType, TCreator creator)
{
    if (TKindClasses* kind = KindOf(itemType, true); kind && !kind->Creator)
        kind->Creator = std::move(creator);
}

bool TAuditDataItemClasses::Has(const QString& itemType)
{
    const TKindClasses* kind = KindOf(itemType);
    // A kind may have an entry for its menus alone, so the creator is tested as well.
    return kind && kind->Creator;
}

std::unique_ptr<TAuditDataItem> TAuditDataItemClasses::Create(const TAuditDataItemPlace& place, const QString& itemType)
{
    if (const TKindClasses* kind = KindOf(itemType); kind && kind->Creator)
        return kind->Creator(place);
    return std::make_unique<TAuditDataItemUnknown>(place, itemType);
}

std::unique_ptr<TAuditDataItem> TAuditDataItemClasses::CreateDataItem(IAuditDataMethod& method, qint64 stepID,
                                                                      qint64 itemID, const QString& itemType,
                                                                      bool baseLoad)
{
    std::unique_ptr<TAuditDataItem> item = Create({method, stepID, itemID}, itemType);
    if (baseLoad)
        item->BaseLoad();
    return item;
}

void TAuditDataItemClasses::RegisterPopupMenus(const QString& itemType, TPopupMenuFactory itemMenu,
                                               TPopupMenuFactory refItemMenu)
{
    TKindClasses* kind = KindOf(itemType, true);
    if (!kind)
        return;
    // Each menu is filled on its own and the first one stays, so two calls may supply one menu
    // each.
    if (itemMenu && !kind->ItemMenu)
        kind->ItemMenu = std::move(itemMenu);
    if (refItemMenu && !kind->RefItemMenu)
        kind->RefItemMenu = std::move(refItemMenu);
}

void TAuditDataItemClasses::RegisterBasePopupMenus(TPopupMenuFactory itemMenu, TPopupMenuFactory refItemMenu)
{
    // Unlike a kind's menus, these are overwritten by a later call, and an empty factory takes the
    // base menu away.
    BaseMenus().ItemMenu = std::move(itemMenu);
    BaseMenus().RefItemMenu = std::move(refItemMenu);
}

TAuditDataItemClasses::TKinds TAuditDataItemClasses::Registrations()
{
    return Kinds();
}

void TAuditDataItemClasses::Restore(TKinds kinds)
{
    Kinds() = std::move(kinds);
}

std::unique_ptr<QMenu> TAuditDataItemClasses::CreatePopupMenu(IAuditDataItem& item)
{
    const bool reference = dynamic_cast<TAuditDataRefItem*>(&item) != nullptr;
    const auto menuOf = [reference](const TKindClasses& kind) { return reference ? kind.RefItemMenu : kind.ItemMenu; };
    const TKindClasses* kind = KindOf(item.ItemType());
    // The choice is made per menu: a kind with only ItemMenu uses it for its papers, while
    // references to them get the base RefItemMenu. menuOf returns a copy, which the const
    // reference keeps alive until the function returns.
    const TPopupMenuFactory& factory = kind && menuOf(*kind) ? menuOf(*kind) : menuOf(BaseMenus());
    return factory ? factory(item) : nullptr;
}

} // namespace quenley
