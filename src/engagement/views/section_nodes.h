#pragma once

#include "core/modules/engagement.h"

#include <QCoreApplication>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace quenley {

/// An engagement's sections as the nodes of a tree, the way the engagement window's tree of sections and the steps
/// frame both list them. A node keeps its section's ID only and finds the object again from the engagement's root,
/// since the engagement frees its objects when it reloads. A node is filled when it first opens; closing it lets the
/// section's content go, so that the next opening reads it again from the database.
class TSectionNodes
{
    Q_DECLARE_TR_FUNCTIONS(TSectionNodes)

public:
    /// The section's ID. The tree's own data roles start at `FreeRole`.
    static constexpr int IdRole = Qt::UserRole + 1;
    static constexpr int FreeRole = Qt::UserRole + 3;

    struct THooks
    {
        /// Lists what stands below the node of a section.
        std::function<void(QTreeWidgetItem*)> fill;
        /// Whether the tree would list anything below the section, which gives its node the button that opens it.
        std::function<bool(IAuditDataStep&)> hasContent;
        /// Run as a node closes: before its section lets go of its content, and after the node was emptied.
        std::function<void(QTreeWidgetItem*)> releasing;
        std::function<void(QTreeWidgetItem*)> released;
    };

    TSectionNodes(QTreeWidget& tree, IAuditDataMethod& engagement, THooks hooks);
    ~TSectionNodes();
    Q_DISABLE_COPY_MOVE(TSectionNodes)

    /// A node for the section under `parent`, or at the top without one. A section denied to the user is shown, but
    /// greyed and locked: it can be neither focused nor opened. Disabling the node would disable those below it as
    /// well, and the engagement's own node is often denied to members who may open its sections.
    QTreeWidgetItem* Add(QTreeWidgetItem* parent, IAuditDataStep& step, const QString& text);
    /// Fills the node unless it was filled, and opens it.
    void Open(QTreeWidgetItem* node);
    /// The section of the node, found again from the root; null when it has gone.
    IAuditDataStep* StepOf(QTreeWidgetItem* node) const;

    /// Closes every section but the top one: closing that would let go of the whole engagement.
    void CollapseAllBelowTop();
    /// After a command of the section's menu: an open node is read again when `reread`; a node with nothing below
    /// it gets its button back when the section now has something to list.
    void Refresh(QTreeWidgetItem* node, bool reread);
    /// Greys the node unless the section is active and visible, by its own flags and by its activation rules.
    void ShowActive(QTreeWidgetItem* node, const IAuditDataStep& step);
    static bool ShownNormally(const IAuditDataElement& element);

private:
    void Fill(QTreeWidgetItem* node);
    void Release(QTreeWidgetItem* node);
    void ShowButton(QTreeWidgetItem* node, bool shown);

    QTreeWidget& FTree;
    IAuditDataMethod& FEngagement;
    THooks FHooks;
    QMetaObject::Connection FExpanded;
    QMetaObject::Connection FCollapsed;
};

} // namespace quenley
