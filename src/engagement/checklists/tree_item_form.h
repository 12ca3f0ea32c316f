#pragma once

// The window of a tree paper (tree_item.h), shared by checklists and audit programs: the tree of elements first,
// before the paper's common pages, and beside it the references of the focused element, its note, its attached
// files and its description. The team leader's settings mode lists every element and edits the settings of the
// papers that the focused element refers to; leaving it with Save reloads the paper. A bar below holds Refresh,
// Settings and the kind's status text. A kind adds its columns and rules through the hooks.

#include "engagement/checklists/tree_item.h"
#include "engagement/files/item_edit_form.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid.h"
#include "platform/grid/object_tree.h"
#include "ui/settings/app_properties.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace quenley {

class LayoutView;
class TAuditDataFrameFiles;
class TAuditDataFrameMemo;
class TAuditDataFrameSettings;

/// The look of one level of the tree.
struct TTreeLevelStyle
{
    int Size = 8;
    bool Bold = false;
};

/// The styles of the levels, from the settings' root size and smallest size: the root takes the larger of the two and
/// each level two points less, never below the smallest; the first level is bold, and the second too when there are
/// more than two below the root. A node deeper than the last level takes the last.
std::vector<TTreeLevelStyle> TreeLevelStyles(int rootSize, int minimumSize);

class TAuditDataTreeItemForm : public TTemplateItemEditForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTreeItemForm)

public:
    using TNode = TAuditDataTreeElement*;

    ~TAuditDataTreeItemForm() override;

    TAuditDataTreeItem& TreeItem() const { return FTreeItem; }
    bool EditProps() const { return FEditProps; }
    /// The focused element, or null.
    TAuditDataTreeElement* Focused() const { return Elements.current(); }
    /// The element shown beside the tree, or null.
    TAuditDataTreeElement* Shown() const { return FShown; }
    /// The kind's text in the bar below.
    QString StatusText() const { return lbStatus.text(); }

    ObjectTree<TNode> Elements;
    ObjectTree<int> References;
    DataGrid tlQuestions{"tlQuestions"};
    DataGrid fraIQItems{"fraIQItems"};
    TAuditDataFrameFiles* fraIQFiles;
    TAuditDataFrameMemo* fraIQMemo;
    QPlainTextEdit meIQDescription;
    QLabel lbStatus;
    TAuditDataFrameSettings* aclf = nullptr;

    Action acPrint;
    Action acRefresh;
    Action acPPropMode;
    Action acPSave;
    Action acPCancel;
    Action acAddAttachment;
    Action acAddAdjustment;
    Action acAddRisk;
    Action acAddTickmark;
    Action acClose;

    /// Enters the settings mode, when the user may.
    void EnterSettings();
    /// Leaves it, keeping or dropping what was set; keeping reloads the paper.
    void LeaveSettings(bool save);

protected:
    /// `elementsCaption` heads the tree's first column, and names the page unless `pageCaption` does; `printHint`
    /// says what Print prints.
    TAuditDataTreeItemForm(TAuditDataTreeItem& item, bool readOnly, const TWindowInfo& info,
                           const QString& elementsCaption, const TItemTreeProperties& fonts,
                           const QString& pageCaption = {}, const QString& printHint = {});

    // The hooks of a kind.

    /// Whether the answering mode shows the element; the settings mode shows all.
    virtual bool ShowsElement(const TAuditDataTreeElement& /*element*/) const { return true; }
    /// The kind's columns after the first, and how it styles its cells.
    virtual std::vector<GridColumn> KindColumns() { return {}; }
    virtual void StyleCell(TAuditDataTreeElement& /*element*/, const GridCell& /*cell*/, CellStyle& /*style*/) {}
    /// A double click or Enter on a cell of the tree.
    virtual void ActivateCell(TAuditDataTreeElement& /*element*/, const GridColumn& /*column*/) {}
    /// The text of the bar below; called after loading and after each change.
    virtual QString StatusLine() { return {}; }
    /// The kind's own tabs beside the element's note, files and description, by caption, and what they show of the
    /// element shown beside the tree (null when none is).
    virtual std::vector<std::pair<QString, QWidget*>> KindElementTabs() { return {}; }
    virtual void ShowKindElement(TAuditDataTreeElement* /*element*/) {}
    virtual void Print() = 0;

    /// The tree again, keeping the focus; with an element, only its children are read again.
    void Rebuild(TAuditDataTreeElement* below = nullptr);
    void UpdateStatus() { lbStatus.setText(StatusLine()); }
    /// The references beside the tree show the element's, read again from the database when `reload` says so.
    void ShowReferences(TAuditDataTreeElement* element, bool reload);
    /// Whether the user may change the answers: not read-only and at least full access on the paper.
    bool CanAnswer() const;

    Layout BuildLayout() override;
    void DoLoadData() override;
    void UnloadData() override;
    void DoClose(TCloseAction& action) override;
    /// The questions page keeps its splitters and the tab in front beside the tree.
    void DoLoadFormSettings() override;
    void DoSaveFormSettings() override;

private:
    void FocusChanged();
    void ShowElement(TAuditDataTreeElement* element);
    void LeaveElement();
    /// The references of the element shown, and the state of its row, read again after a menu changed them.
    void ReferencesChanged();
    void RefreshSettingsFrame(bool referencesFocused);
    void RunPageAction(const QString& page, const char* action);
    bool PageCommandShown(const QString& page, qint64 hideBit) const;
    bool PageCommandEnabled(const QString& page, const char* action) const;
    TAuditDataTreeRefItem* ShownReference(int index) const;
    TAuditDataTreeRefItem* FocusedReference() const;

    TAuditDataTreeItem& FTreeItem;
    QString FPageCaption;
    std::vector<TTreeLevelStyle> FLevelStyles;
    LayoutView* FQuestionsPage = nullptr;
    QWidget* FSettingsPanel = nullptr;
    TAuditDataTreeElement* FShown = nullptr;
    bool FEditProps = false;
    bool FReferencesFocused = false;
};

} // namespace quenley
