#pragma once

#include "engagement/views/item_commands.h"

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace quenley {

/// An engagement's sections and their papers in one tree. A section is read when its node opens and let go when it
/// closes. Nodes keep IDs only and find their objects again from the engagement's root.
class TAuditDataStepsFrame : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataStepsFrame)

public:
    enum Column { colName, colChecked, colComment, colAttachments, ColumnCount };

    explicit TAuditDataStepsFrame(IAuditDataMethod& engagement, QWidget* parent = nullptr);

    /// Fills the tree from the engagement's root; false empties it.
    void SetRootStep(bool shown);
    void LoadTree();

    /// Lists hidden, inactive and denied sections and papers too, for the team leader; no menus and no opening.
    void EnterEditPropMode();
    void LeaveEditPropMode(bool save);
    bool EditProps() const { return FEditProps; }

    /// The objects of a node, found again; null when the node is of the other kind or its object has gone.
    IAuditDataStep* StepOf(QTreeWidgetItem* node) const;
    IAuditDataItem* ItemOf(QTreeWidgetItem* node) const;
    IAuditDataItem* FocusedItem() const;
    IAuditDataStep* FocusedStep() const;

    /// Told whenever the focus moves: the section or the paper, or neither.
    std::function<void(IAuditDataStep*, IAuditDataItem*)> OnItemChanged;

    QTreeWidget& Tree() const { return *tlSteps; }

private:
    QTreeWidgetItem* AddSection(QTreeWidgetItem* parent, IAuditDataStep& step, const QString& text);
    void FillSection(QTreeWidgetItem* node);
    void Collapsed(QTreeWidgetItem* node);
    void UpdateNode(QTreeWidgetItem* node);
    void FocusChanged();
    void Open(QTreeWidgetItem* node, int column);
    void ReloadParentOfFocused();
    void ContextMenu(const QPoint& at);
    void ApplyWordWrap();

    IAuditDataMethod& FEngagement;
    bool FShown = false;
    bool FEditProps = false;
    QTreeWidget* tlSteps;

public:
    TItemCommands Commands;
    Action acExpandAll;
    Action acCollapseAll;
    Action acWordWrap;
    TDescriptionPanel Description;
    Action acHidden;
};

} // namespace quenley
