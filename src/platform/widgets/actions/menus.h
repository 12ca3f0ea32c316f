#pragma once

#include <QString>

#include <initializer_list>
#include <variant>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QWidget;

namespace quenley {

struct MenuItem;

/// A menu or a toolbar as a table: `{acAdd, acEdit, Separator{}, SubMenu{tr("Export"), "export", {acPdf}}}`.
using MenuItems = std::vector<MenuItem>;

/// With a caption, a menu shows it as the heading of the entries that follow.
struct Separator
{
    QString caption;
};

/// A nested menu; on a toolbar, a drop-down button.
struct SubMenu
{
    QString caption;
    QString icon;
    MenuItems items;
};

struct MenuItem
{
    MenuItem(QAction& action);
    MenuItem(QAction* action); ///< Null adds nothing.
    MenuItem(QWidget* widget); ///< A QMenu becomes a nested menu; any other widget is embedded.
    MenuItem(Separator separator);
    MenuItem(SubMenu menu);

    std::variant<QAction*, QWidget*, Separator, SubMenu> content;
};

/// The groups in a row, with a separator between each two.
MenuItems joinGroups(std::initializer_list<MenuItems> groups);

/// The menu evaluates its actions' rules before it opens.
QMenu* makeMenu(QWidget* parent, const MenuItems& items);
/// The action of a nested menu: hidden while every entry is, greyed while every shown entry is.
QAction* makeMenuAction(QWidget& host, const SubMenu& menu);
/// The same for a menu of a class of its own.
void fillMenu(QMenu& menu, const MenuItems& items);
void addItems(QMenu& menu, const MenuItems& items);

/// Shows a menu at the mouse pointer and returns at once.
void popUpMenu(QWidget* parent, const MenuItems& items);
void setContextMenu(QWidget& widget, const MenuItems& items);

/// A flat toolbar with captions beside the icons.
QToolBar* makeToolBar(QWidget* parent, const MenuItems& items);
void addItems(QToolBar& bar, const MenuItems& items);
/// A caption for a bar's items, keeping the room from the bar's edge and from the next button that the buttons keep
/// for their icons.
QLabel* barCaption(const QString& text);

} // namespace quenley
