#pragma once

#include "platform/widgets/ribbon/ribbon_item.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace quenley {

class Ribbon;

/// The window in which a user rearranges a ribbon or its quick access toolbar. OK applies the changes.
class RibbonCustomizer : public QDialog
{
    Q_OBJECT

public:
    enum class Subject { Tabs, QuickAccess };

    RibbonCustomizer(Ribbon& ribbon, Subject subject);

    /// Adds a drop-down button with the commands that store and reset the arrangement.
    void setStorageMenu(const QString& caption, const QIcon& icon, QMenu* menu);
    /// Hands the pending changes to the ribbon.
    void apply();
    /// Drops the pending changes and shows the ribbon's arrangement.
    void reload();

    void accept() override;

private:
    QLayout* buildCommandPane();
    QLayout* buildArrangementPane();
    QWidget* commandButton(const QString& name, const QString& caption, const QString& iconName,
                           void (RibbonCustomizer::*handler)(), std::function<bool()> enabled);
    void filterCommands();

    QTreeWidgetItem* tabNode(const RibbonTab& tab, bool visible);
    QTreeWidgetItem* groupNode(const RibbonGroup& group);
    void addItemNodes(QTreeWidgetItem* parent, const RibbonItems& items);
    QTreeWidgetItem* itemNode(const RibbonItem& item);
    RibbonItems itemsUnder(const QTreeWidgetItem* node) const;
    RibbonTab tabAt(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* selected(int type) const;
    void insertAfter(QTreeWidgetItem* parent, QTreeWidgetItem* sibling, QTreeWidgetItem* node);

    void addCommand();
    bool canRemove(const QTreeWidgetItem* node) const;
    void removeNode();
    void moveUp();
    void moveDown();
    void moveNode(int step);
    void addTab();
    void addGroup();
    void rename();

    Ribbon& m_ribbon;
    Subject m_subject;
    RibbonItems m_items;               ///< What the nodes of commands refer to by index.
    std::vector<RibbonGroup> m_groups; ///< Likewise the nodes of groups,
    std::vector<RibbonTab> m_tabs;     ///< and those of tabs.
    QLineEdit* m_search;
    QListWidget* m_commands;
    QTreeWidget* m_tree;
    QDialogButtonBox* m_buttons;
};

} // namespace quenley
