/*
 * Makes the entries of a ribbon and answers questions about them. Captions and menus are added to
 * a copy, so calls can be chained and the entry they start from stays as it was. The queries
 * choose by editor, action, menu and children, and reach into a row by asking each child the same
 * question.
 */
#include "platform/widgets/ribbon/ribbon_item.h"

#include <QRegularExpression>

#include <algorithm>

namespace quenley {

RibbonItem RibbonItem::captioned(const QString& text) const
{
    RibbonItem item = *this;
    item.caption = text;
    return item;
}

RibbonItem RibbonItem::withDropDown(const QList<QAction*>& actions) const
{
    RibbonItem item = *this;
    item.menu = actions;
    return item;
}

RibbonItem RibbonItem::withSubMenu(const QList<QAction*>& actions) const
{
    RibbonItem item = withDropDown(actions);
    item.menuOnly = true;
    return item;
}

QString RibbonItem::key() const
{
    // The editor comes first because such an item may also hold the action it follows. A row is
    // named after its first child, as in "row.bold", so putting another child in front changes its
    // key.
    if (editor)
        return editor->objectName();
    if (!children.empty())
        return "row." + children.front().key();
    return action ? action->objectName() : QString();
}

QString RibbonItem::text() const
{
    // Drops the & and keeps the character after it, so "Save && &Close" becomes "Save & Close".
    static const QRegularExpression mnemonic("&(.)");
    if (!caption.isEmpty())
        return QString(caption).replace(mnemonic, "\\1");
    if (action)
        return action->text().replace(mnemonic, "\\1");
    if (editor)
        return editor->toolTip();

    QStringList texts;
    for (const RibbonItem& child : children)
        texts << child.text();
    texts.removeAll(QString());
    return texts.join(", ");
}

bool RibbonItem::isShown() const
{
    if (kind == Kind::Row)
        return std::ranges::any_of(children, &RibbonItem::isShown);
    if (!action)
        return !editor.isNull();
    const auto visible = [](const QAction* entry) { return entry && entry->isVisible(); };
    // An ordinary drop-down needs only its own action to be visible. A menu-only item also needs a
    // visible menu entry, and null separators don't count.
    return action->isVisible() && (!menuOnly || std::ranges::any_of(menu, visible));
}

QList<QAction*> RibbonItem::actions() const
{
    QList<QAction*> all = menu;
    all.prepend(action);
    for (const RibbonItem& child : children)
        all += child.actions();
    // Clears out both a missing action of the item's own and the null separators of its menu.
    // Duplicates are kept.
    all.removeAll(nullptr);
    return all;
}

namespace ribbon {

RibbonItem large(RibbonItem item)
{
    item.kind = RibbonItem::Kind::Large;
    return item;
}

RibbonItem iconOnly(RibbonItem item)
{
    item.kind = RibbonItem::Kind::IconOnly;
    return item;
}

RibbonItem editor(QWidget* widget, const QString& label, QAction* follows)
{
    RibbonItem item(RibbonItem::Kind::Editor);
    item.editor = widget;
    item.caption = label;
    item.action = follows;
    return item;
}

RibbonItem row(RibbonItems items)
{
    RibbonItem row(RibbonItem::Kind::Row);
    row.children = std::move(items);
    for (RibbonItem& child : row.children) {
        if (child.kind == RibbonItem::Kind::Small)
            child.kind = RibbonItem::Kind::IconOnly;
    }
    return row;
}

RibbonItem separator()
{
    return RibbonItem(RibbonItem::Kind::Separator);
}

RibbonItem newColumn()
{
    return RibbonItem(RibbonItem::Kind::NewColumn);
}

} // namespace ribbon

void ribbon::remove(std::vector<RibbonGroup>& groups, const QAction* action)
{
    // Only an item's own action is compared, so menus and the children of rows are left alone. A
    // group that loses all its items stays in the list.
    for (RibbonGroup& group : groups)
        std::erase_if(group.items, [action](const RibbonItem& item) { return item.action == action; });
}

} // namespace quenley
