/*
 * Turns a tree widget's expand and collapse signals into loading and releasing an engagement's
 * sections. Expanding a node calls the window's fill hook once and marks the node as filled;
 * collapsing it unloads the section, deletes the child nodes and clears that mark. Nodes carry
 * IDs, not pointers, so each access to a section resolves the path of IDs from the engagement's
 * root again. Refresh() builds on the same two signals: it closes and reopens a node to have it
 * read anew.
 */
#include "engagement/views/section_nodes.h"

#include "engagement/views/item_commands.h"
#include "platform/widgets/theme/icons.h"

#include <QTreeWidget>

namespace quenley {
namespace {

// Sits between the two public roles: IdRole is UserRole + 1, this is + 2, and windows may use + 3
// onwards.
constexpr int kFilledRole = Qt::UserRole + 2;
static_assert(kFilledRole > TSectionNodes::IdRole && kFilledRole < TSectionNodes::FreeRole);

} // namespace

TSectionNodes::TSectionNodes(QTreeWidget& tree, IAuditDataMethod& engagement, THooks hooks)
    : FTree(tree), FEngagement(engagement), FHooks(std::move(hooks))
{
    // A denied node is recognised by its missing selectable flag, which Add() removes, and is
    // closed again before anything is filled.
    FExpanded = QObject::connect(&FTree, &QTreeWidget::itemExpanded, &FTree, [this](QTreeWidgetItem* node) {
        if (!(node->flags() & Qt::ItemIsSelectable)) {
            node->setExpanded(false);
            return;
        }
        // Open() fills before it expands, so the mark keeps this handler from filling the same
        // node twice.
        if (!node->data(0, kFilledRole).toBool())
            Fill(node);
        node->setIcon(0, icon("folder-open"));
    });
    FCollapsed =
        QObject::connect(&FTree, &QTreeWidget::itemCollapsed, &FTree, [this](QTreeWidgetItem* node) { Release(node); });
}

TSectionNodes::~TSectionNodes()
{
    // The tree may outlive this by a little, as its window's children go last.
    QObject::disconnect(FExpanded);
    QObject::disconnect(FCollapsed);
}

QTreeWidgetItem* TSectionNodes::Add(QTreeWidgetItem* parent, IAuditDataStep& step, const QString& text)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&FTree);
    node->setData(0, IdRole, step.ID());
    node->setText(0, text);
    node->setToolTip(0, text);
    node->setIcon(0, icon("folder"));
    // A node without a parent is never treated as denied, whatever its access level.
    const bool denied = parent && !CanViewAt(step.AccessLevel());
    ShowButton(node, !denied && FHooks.hasContent(step));
    if (denied) {
        node->setFlags(node->flags() & ~Qt::ItemIsSelectable);
        node->setToolTip(0, tr("%1 (access denied)").arg(text));
        node->setIcon(0, icon("lock"));
    }
    if (denied || !ShownNormally(step))
        node->setForeground(0, FTree.palette().placeholderText());
    return node;
}

void TSectionNodes::Open(QTreeWidgetItem* node)
{
    // A filled node keeps its children; only a collapse makes the next opening read again.
    if (!node->data(0, kFilledRole).toBool())
        Fill(node);
    node->setExpanded(true);
    node->setIcon(0, icon("folder-open"));
}

IAuditDataStep* TSectionNodes::StepOf(QTreeWidgetItem* node) const
{
    return node ? StepAtPath(FEngagement, NodePath(node, IdRole)) : nullptr;
}

void TSectionNodes::CollapseAllBelowTop()
{
    // Going one level down is enough, as each collapse deletes the nodes below through Release().
    for (int i = 0; i < FTree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = FTree.topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j)
            top->child(j)->setExpanded(false);
    }
}

void TSectionNodes::Refresh(QTreeWidgetItem* node, bool reread)
{
    if (reread && node->isExpanded()) {
        // The collapse runs Release() and the expansion then runs Fill(), so the order matters.
        node->setExpanded(false);
        node->setExpanded(true);
    } else if (IAuditDataStep* step = StepOf(node); step && node->childCount() == 0) {
        // As the window counts content: where the papers stand in a list beside the tree, they open nothing.
        ShowButton(node, FHooks.hasContent(*step));
    }
}

void TSectionNodes::ShowActive(QTreeWidgetItem* node, const IAuditDataStep& step)
{
    node->setForeground(0, ShownNormally(step) ? FTree.palette().text() : FTree.palette().placeholderText());
}

bool TSectionNodes::ShownNormally(const IAuditDataElement& element)
{
    return element.Active() && element.Visible() && element.ActIsActive() && element.ActIsVisible();
}

void TSectionNodes::Fill(QTreeWidgetItem* node)
{
    // Set before the hook runs, so that an expansion during filling does not start a second one; a
    // section that lists nothing counts as filled too.
    node->setData(0, kFilledRole, true);
    FHooks.fill(node);
}

void TSectionNodes::Release(QTreeWidgetItem* node)
{
    if (FHooks.releasing)
        FHooks.releasing(node);
    IAuditDataStep* step = StepOf(node);
    if (!step)
        return;
    // Asked before the unloading, after which `step` is no longer used.
    const bool hasContent = FHooks.hasContent(*step);
    if (!node->parent())
        FEngagement.Unload();
    else
        step->Unload();
    {
        // Keeps the tree's selection and current-item signals from reaching handlers while the
        // nodes are being deleted.
        const QSignalBlocker block(FTree);
        qDeleteAll(node->takeChildren());
    }
    node->setData(0, kFilledRole, false);
    node->setIcon(0, icon("folder"));
    ShowButton(node, hasContent);
    if (FHooks.released)
        FHooks.released(node);
}

void TSectionNodes::ShowButton(QTreeWidgetItem* node, bool shown)
{
    // Set explicitly because an unfilled node has no children, and Qt's default policy would then
    // draw no button.
    node->setChildIndicatorPolicy(shown ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
}

} // namespace quenley
