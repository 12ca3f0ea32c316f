#pragma once

#include <QAction>
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace quenley {

/// One entry of a ribbon group or toolbar. An action converts to a small button with its caption; the functions of
/// namespace `ribbon` make the other kinds.
struct RibbonItem
{
    enum class Kind { Large, Small, IconOnly, Editor, Row, Separator, NewColumn };

    RibbonItem(QAction* action) : action(action) {}
    RibbonItem(QAction& action) : action(&action) {}
    explicit RibbonItem(Kind kind) : kind(kind) {}

    /// Shows this text in place of the action's own.
    RibbonItem captioned(const QString& text) const;
    /// Adds an arrow that drops these down, beside the part that triggers the action. Null is a separator.
    RibbonItem withDropDown(const QList<QAction*>& actions) const;
    /// Makes the whole button drop these down; the action only lends its caption, icon and state.
    RibbonItem withSubMenu(const QList<QAction*>& actions) const;

    /// The name under which a customised arrangement refers to the item.
    QString key() const;
    /// The caption without mnemonics.
    QString text() const;
    /// Whether there is anything to show: a sub-menu or a row is hidden when all its entries are.
    bool isShown() const;
    /// Every action of the item, those of its menu and row included.
    QList<QAction*> actions() const;

    Kind kind = Kind::Small;
    QPointer<QAction> action;
    QPointer<QWidget> editor;
    QString caption;
    QList<QAction*> menu;
    bool menuOnly = false;
    std::vector<RibbonItem> children;
};

using RibbonItems = std::vector<RibbonItem>;

namespace ribbon {

RibbonItem large(RibbonItem item);
RibbonItem iconOnly(RibbonItem item);
/// An embedded editor, which needs an object name. With `follows` it is visible and enabled as that action is.
RibbonItem editor(QWidget* widget, const QString& label = {}, QAction* follows = nullptr);
/// Icons and editors side by side, in the place of one small button.
RibbonItem row(RibbonItems items);
RibbonItem separator();
RibbonItem newColumn();

} // namespace ribbon

/// Large buttons stand side by side; everything else is stacked three to a column.
/// A group is hidden while it has nothing to show, and so is a tab.
struct RibbonGroup
{
    QString name;
    QString caption;
    RibbonItems items;
    QAction* captionButton = nullptr;
};

namespace ribbon {

/// Takes the action's items out of every group, for a window whose own command stands where a template's would.
void remove(std::vector<RibbonGroup>& groups, const QAction* action);

} // namespace ribbon

struct RibbonTab
{
    QString name;
    QString caption;
    std::vector<RibbonGroup> groups;
    QString context = {}; ///< The name of a context, for a tab that comes and goes with it.
};

struct RibbonContext
{
    QString name;
    QString caption;
    QColor color = {}; ///< The palette's highlight when invalid.
};

/// All that a user can customise.
struct RibbonArrangement
{
    std::vector<RibbonTab> tabs;
    RibbonItems quickAccess;
    QSet<QString> hiddenTabs;
};

} // namespace quenley
