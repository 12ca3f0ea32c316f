#pragma once

#include "platform/widgets/layout/layout_view.h"

class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace quenley {

class DesignOverlay;

/// The tool window in which a user rearranges a live layout: items are dragged, in its tree or in the
/// form itself, shown and left out, renamed and grouped. While it exists, the form takes no other clicks.
class LayoutDesigner : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(LayoutDesigner)

public:
    /// It belongs to the view.
    explicit LayoutDesigner(LayoutView& view);
    ~LayoutDesigner() override;

    /// Offers the commands that store the arrangement.
    void setStorageCommands(const MenuItems& commands);
    void select(const QString& itemName);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Action* command(const QString& name, const QString& caption, const QString& iconName, Handler run, Rule enabled);
    MenuItems editCommands();
    LayoutItem* selected() const;
    void refill();
    void addNode(const LayoutItem& item, QTreeWidgetItem& parent);
    void nodeChanged(const QTreeWidgetItem& node);
    void moveSelected(int step);
    void groupSelected(LayoutKind kind);
    void renameSelected();

    LayoutView& m_view;
    QTreeWidget* m_tree;
    QToolBar* m_storageBar;
    QPointer<DesignOverlay> m_overlay;
    QString m_selected;
};

} // namespace quenley
