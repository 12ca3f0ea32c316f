#pragma once

#include "engagement/views/item_commands.h"
#include "engagement/views/section_nodes.h"

#include <QWidget>

class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace quenley {

/// An engagement's sections and their papers in one tree. A section is read when its node opens and let go when it
/// closes. Nodes keep IDs only and find their objects again from the engagement's root.
class TAuditDataStepsFrame : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataStepsFrame)

public:
    enum Column { colName, colType, colChecked, colComment, colAttachments, colNo, ColumnCount };
    /// What the tree lists: sections only, the root's papers only, or both.
    enum TViewMode { vmSteps, vmItems, vmBoth };

    explicit TAuditDataStepsFrame(IAuditDataMethod& engagement, QWidget* parent = nullptr);

    /// Fills the tree from the engagement's root; false empties it.
    void SetRootStep(bool shown);
    void LoadTree();

    TViewMode ViewMode() const { return FViewMode; }
    /// Lists anew in the mode.
    void SetViewMode(TViewMode mode);
    /// The section or paper of that ID gets the focus when its node is listed; -1 for none.
    qint64 SelectedID() const { return FSelectedID; }
    void SetSelectedID(qint64 id) { FSelectedID = id; }
    /// Hidden sections and papers are listed whatever "Hidden" says.
    void SetShowHidden(bool show);
    /// The ID of the focused section or paper; -1 for none.
    qint64 ItemID() const;
    /// Whether the focused section or paper is active; setting it changes it in memory and redraws it.
    bool ItemActive() const;
    void SetItemActive(bool active);
    void SetToolbarVisible(bool visible);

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
    void AddPaper(QTreeWidgetItem* parent, IAuditDataItem& item);
    /// Opens the sections of the top three levels, reading each as it opens.
    void ExpandTopLevels();
    void FillSection(QTreeWidgetItem* node);
    /// Whether the section has anything to list: in properties mode, and while hidden ones are shown, every
    /// subsection and paper counts.
    bool HasContent(IAuditDataStep& step) const;
    /// The section whose papers stand under the node: the node's own, or the root's for the top level.
    IAuditDataStep* SectionOfPapers(QTreeWidgetItem* node) const;
    void Number(QTreeWidgetItem* node, int position);
    void UpdateNode(QTreeWidgetItem* node);
    void FocusChanged();
    void Open(QTreeWidgetItem* node, int column);
    void ReloadParentOfFocused();
    void ContextMenu(const QPoint& at);
    void ApplyWordWrap();

    IAuditDataMethod& FEngagement;
    bool FShown = false;
    bool FEditProps = false;
    bool FShowHidden = false;
    TViewMode FViewMode = vmBoth;
    qint64 FSelectedID = -1;
    QTreeWidget* tlSteps;
    QToolBar* tbButtons;
    TSectionNodes FNodes;

public:
    TItemCommands Commands;
    Action acExpandAll;
    Action acCollapseAll;
    Action acWordWrap;
    TDescriptionPanel Description;
    Action acHidden;
};

} // namespace quenley
