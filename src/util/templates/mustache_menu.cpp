/*
 * Lets a user pick a placeholder from a menu with one submenu per object. The submenus are built
 * from the list when the menu first opens, and a click passes ready template text to the caller's
 * function.
 */
#include "platform/widgets/guard.h"
#include "util/templates/mustache_objects.h"

#include <QMenu>

namespace quenley {

namespace {

using TAddItemProc = std::function<void(const QString&)>;

/// Captions come from field labels, where "&" is no mnemonic.
QString Literal(QString caption)
{
    return caption.replace("&", "&&");
}

void FillObjectMenu(QMenu& menu, const TMustacheObject& object, const TAddItemProc& addItem)
{
    // The inner lambda copies the text and `addItem`, because an action fires after this call has
    // returned.
    const auto offer = [&](const QString& caption, const QString& text) {
        menu.addAction(Literal(caption), guarded([=] { addItem(text); }));
    };
    if (object.IsEnumerable()) {
        offer(object.Caption(), QString("{{#%1}}{{/%1}}").arg(object.Name()));
        menu.addSeparator();
    }
    for (const auto& [name, caption] : object.Properties())
        offer(caption, QString("{{%1.%2}}").arg(object.Name(), name));
}

} // namespace

QMenu* TMustacheObjectList::CreatePopupMenu(QWidget* owner, TAddItemProc addItem) const
{
    auto* menu = new QMenu(owner);
    const auto fill = [this, menu, addItem = std::move(addItem)] {
        for (int index = 0; index < Count(); ++index)
            FillObjectMenu(*menu->addMenu(Literal((*this)[index].Caption())), (*this)[index], addItem);
    };
    // Single shot, since a second run would append all the submenus again.
    QObject::connect(menu, &QMenu::aboutToShow, menu, guarded(fill), Qt::SingleShotConnection);
    return menu;
}

} // namespace quenley
