/*
 * Shows sections and papers together in one tree, with a toolbar and a description panel. LoadTree
 * rebuilds the tree from the engagement, and FillSection lists a section's content when FNodes
 * asks for it. Nodes carry an ID and a flag that tells papers from sections; StepOf and ItemOf
 * find the object again from these, so a node can outlast a reload of the engagement. FocusChanged
 * passes the focused section or paper to the description and to OnItemChanged. The view mode, the
 * properties mode and the two switches for hidden elements decide what is listed.
 */
#include "engagement/views/steps_frame.h"

#include "engagement/model/audit_data_step.h"
#include "engagement/views/popup_menus.h"
#include "methodology/model/item_kinds.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/wrapped_rows.h"
#include "ui/settings/vel_properties.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>

namespace quenley {
namespace {

// Papers keep their ID in the same role as sections, so ItemID reads both alike. The ID alone
// therefore does not tell the kind of a node; the flag in kIsItemRole does.
constexpr int kIdRole = TSectionNodes::IdRole;
constexpr int kIsItemRole = TSectionNodes::FreeRole;

// Null and a node without the flag both count as "not a paper".
bool IsItemNode(const QTreeWidgetItem* node)
{
    return node && node->data(0, kIsItemRole).toBool();
}

/// Sections at the levels above this one open as soon as they are listed; the top node is level 0.
constexpr int kOpenLevels = 3;

// Counts the ancestors: a section directly below the top node has level 1, its subsections level
// 2. The node must not be null.
int Level(const QTreeWidgetItem* node)
{
    int level = 0;
    for (const QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        ++level;
    return level;
}

/// Enter opens the focused paper as a double click would.
class StepsTree : public QTreeWidget
{
public:
    // Must be set before a key can reach the tree, as calling an empty std::function throws. The
    // frame's constructor does so.
    std::function<void(QTreeWidgetItem*, int)> onOpen;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Qt reports the main key as Key_Return and the one on the keypad as Key_Enter. On a
        // section both go to the base class, like the other keys.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && IsItemNode(currentItem())) {
            onOpen(currentItem(), currentColumn());
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

} // namespace

// Builds the widgets and commands but lists nothing itself; the tree is filled when LoadTree runs,
// as from SetRootStep. The callbacks use members that are initialized later, so they must not be
// called before the constructor's body.
TAuditDataStepsFrame::TAuditDataStepsFrame(IAuditDataMethod& engagement, QWidget* parent)
    : QWidget(parent),
      FEngagement(engagement),
      tlSteps(new StepsTree),
      tbButtons(new QToolBar(tr("Buttons"))),
      FNodes(*tlSteps, engagement,
             {.fill = [this](QTreeWidgetItem* node) { FillSection(node); },
              .hasContent = [this](IAuditDataStep& step) { return HasContent(step); },
              .released = [this](QTreeWidgetItem*) { FocusChanged(); }}),
      Commands(
          this, engagement, [this] { return FocusedItem(); }, [this] { UpdateNode(tlSteps->currentItem()); },
          [this] { ReloadParentOfFocused(); }),
      acExpandAll(this, "acExpandAll", tr("Expand all"), "expand-all",
                  {.shortcut = "Ctrl+E", .run = [this] { tlSteps->expandAll(); }}),
      acCollapseAll(this, "acCollapseAll", tr("Collapse all"), "collapse-all",
                    {.shortcut = "Ctrl+W", .run = [this] { FNodes.CollapseAllBelowTop(); }}),
      acWordWrap(this, "acWordWrap", tr("Wordwrap"), "word-wrap",
                 {.run = [this] { ApplyWordWrap(); }, .toggle = true, .on = true}),
      Description(
          this, [this] { FocusChanged(); }, tr("Show description panel")),
      acHidden(this, "acHidden", tr("Hidden"), "hidden",
               {.hint = tr("Show hidden documents"),
                .run =
                    [this] {
                        // With hidden papers shown anyway, the list stays as it is.
                        if (!FShowHidden)
                            LoadTree();
                    },
                .toggle = true})
{
    // The cast holds because the initializer list made tlSteps as a StepsTree; another class there
    // would make it undefined behaviour.
    static_cast<StepsTree*>(tlSteps)->onOpen = [this](QTreeWidgetItem* node, int column) { Open(node, column); };
    tlSteps->setObjectName("tlSteps");
    tlSteps->setColumnCount(ColumnCount);
    // The captions follow the order of the column constants. The three empty ones belong to the
    // columns that are headed by an icon instead.
    tlSteps->setHeaderLabels({tr("Name"), tr("Type"), QString(), QString(), QString(), tr("№")});
    tlSteps->headerItem()->setIcon(colChecked, icon("complete"));
    tlSteps->headerItem()->setIcon(colComment, icon("comment"));
    tlSteps->headerItem()->setIcon(colAttachments, icon("attachment"));
    // The name column is to take the spare width. With the last section stretched as well, the
    // number column would claim a share of it.
    tlSteps->header()->setStretchLastSection(false);
    tlSteps->header()->setMinimumSectionSize(24);
    tlSteps->header()->setSectionResizeMode(colName, QHeaderView::Stretch);
    for (int column : {colChecked, colComment, colAttachments})
        tlSteps->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    tlSteps->header()->resizeSection(colType, 110);
    tlSteps->header()->resizeSection(colNo, 40);
    connect(tlSteps, &QTreeWidget::currentItemChanged, this, [this] { FocusChanged(); });
    connect(tlSteps, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node, int column) { Open(node, column); });
    tlSteps->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tlSteps, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { guard([&] { ContextMenu(tlSteps->viewport()->mapToGlobal(at)); }); });

    tbButtons->setObjectName("tbButtons");
    tbButtons->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbButtons->addActions({&acExpandAll, &acCollapseAll, &acWordWrap});
    tbButtons->addSeparator();
    Commands.AddTo(*tbButtons, false, {&Description.acDescription, &acHidden});
    // The tree calls the adjustments and the findings by its own names.
    for (const auto& [command, caption] :
         {std::pair{&Commands.acItemErrors, tr("Errors")}, std::pair{&Commands.acItemAscertainments, tr("Findings")}}) {
        command->setText(caption);
        command->setToolTip(caption);
    }
    // Projects, contracts and the like have neither errors and findings nor completion and review.
    Commands.HideReviewOutsideAudits();
    Commands.OfferRisksInProjects();
    Commands.SetFocusedSection([this] { return FocusedStep(); });

    Description.PlaceBelow(*this, *tbButtons, *tlSteps);
    // The wrap is on from the start without its command having run, so it is applied here once.
    ApplyWordWrap();
}

// Reloads even when `shown` is unchanged, unlike SetViewMode and SetShowHidden, so a second call
// with true builds the tree anew.
void TAuditDataStepsFrame::SetRootStep(bool shown)
{
    FShown = shown;
    LoadTree();
}

void TAuditDataStepsFrame::LoadTree()
{
    const WaitCursor wait;
    {
        // Whatever was shown goes first, so that a reload never stands a second root beside stale nodes.
        const QSignalBlocker block(tlSteps);
        // With the signals blocked, FocusChanged does not run while the old nodes are being
        // deleted; it is called once at the end instead.
        tlSteps->clear();
    }
    tlSteps->setRootIsDecorated(FViewMode != vmItems);
    if (FShown) {
        IAuditDataStep& root = FEngagement.RootStep();
        if (FViewMode == vmItems) {
            // In this mode the root's papers stand at the top level without a section node above
            // them. SectionOfPapers knows this and takes the root for a row without a parent.
            for (int i = 0; i < root.ItemCount(); ++i)
                AddPaper(nullptr, root.Item(i));
        } else {
            // Only the top node is opened here, which has FillSection list the first level.
            FNodes.Open(AddSection(nullptr, root, FEngagement.Name()));
            // The window shows its first level at once; the next two open right after, reading a section each.
            QTimer::singleShot(0, this, [this] { ExpandTopLevels(); });
        }
        if (AppProperties().MethodProperties.ExpandedByDefault)
            tlSteps->expandAll();
        // AddSection or AddPaper may already have made the node with FSelectedID current; only
        // otherwise does the focus go to the first row.
        if (!tlSteps->currentItem() && tlSteps->topLevelItemCount() > 0)
            tlSteps->setCurrentItem(tlSteps->topLevelItem(0));
    }
    // Needed for an empty tree too: the description is cleared and the listener hears that neither
    // a section nor a paper is focused.
    FocusChanged();
}

void TAuditDataStepsFrame::SetViewMode(TViewMode mode)
{
    if (mode == FViewMode)
        return;
    FViewMode = mode;
    LoadTree();
}

void TAuditDataStepsFrame::SetShowHidden(bool show)
{
    if (show == FShowHidden)
        return;
    FShowHidden = show;
    LoadTree();
}

// Gives the ID of the focused section or paper, or -1 when nothing is focused or the node's object
// is no longer found in the engagement.
qint64 TAuditDataStepsFrame::ItemID() const
{
    const QTreeWidgetItem* node = tlSteps->currentItem();
    return node && (StepOf(tlSteps->currentItem()) || FocusedItem()) ? node->data(0, kIdRole).toLongLong() : -1;
}

// Without a focused element the answer is false.
bool TAuditDataStepsFrame::ItemActive() const
{
    if (const IAuditDataItem* item = FocusedItem())
        return item->Active();
    const IAuditDataStep* step = FocusedStep();
    return step && step->Active();
}

// The object is changed before the row is drawn, because UpdateNode and ShowActive take the look
// of the row from the object.
void TAuditDataStepsFrame::SetItemActive(bool active)
{
    QTreeWidgetItem* node = tlSteps->currentItem();
    if (auto* item = dynamic_cast<TAuditDataItem*>(FocusedItem())) {
        item->SetActive(active);
        UpdateNode(node);
    } else if (auto* step = dynamic_cast<TAuditDataStep*>(FocusedStep())) {
        step->SetActive(active);
        FNodes.ShowActive(node, *step);
    }
}

void TAuditDataStepsFrame::SetToolbarVisible(bool visible)
{
    tbButtons->setVisible(visible);
}

QTreeWidgetItem* TAuditDataStepsFrame::AddSection(QTreeWidgetItem* parent, IAuditDataStep& step, const QString& text)
{
    QTreeWidgetItem* node = FNodes.Add(parent, step, text);
    node->setData(0, kIsItemRole, false);
    QFont font = node->font(0);
    font.setBold(true);
    node->setFont(0, font);
    // The node is already in the tree when it is counted, so numbers start at 1. Subsections and
    // papers share one count: after two subsections, the first paper gets number 3.
    Number(node, parent ? parent->childCount() : tlSteps->topLevelItemCount());
    if (step.ID() == FSelectedID)
        tlSteps->setCurrentItem(node);
    return node;
}

// The roles are set before UpdateNode, which finds the paper through them and through the row's
// parent. In another order ItemOf would return null and the row would stay blank.
void TAuditDataStepsFrame::AddPaper(QTreeWidgetItem* parent, IAuditDataItem& item)
{
    auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tlSteps);
    row->setData(0, kIdRole, item.ID());
    row->setData(0, kIsItemRole, true);
    Number(row, parent ? parent->childCount() : tlSteps->topLevelItemCount());
    UpdateNode(row);
    if (item.ID() == FSelectedID)
        tlSteps->setCurrentItem(row);
}

void TAuditDataStepsFrame::Number(QTreeWidgetItem* node, int position)
{
    node->setText(colNo, QString::number(position));
}

// Opens sections level by level. With kOpenLevels at 3, the top node (0 + 1 < 3) has its children
// opened, those (1 + 1 < 3) have theirs opened, and at level 2 (2 + 1 = 3) it stops. So levels 0,
// 1 and 2 stand open.
void TAuditDataStepsFrame::ExpandTopLevels()
{
    const std::function<void(QTreeWidgetItem*)> open = [&](QTreeWidgetItem* node) {
        if (Level(node) + 1 >= kOpenLevels)
            return;
        // Papers, nodes that cannot be selected and nodes without an expand indicator are passed
        // over. A child is expanded before the recursion, since its own children are listed only
        // when it opens.
        for (int i = 0; i < node->childCount(); ++i)
            if (QTreeWidgetItem* child = node->child(i);
                !IsItemNode(child) && (child->flags() & Qt::ItemIsSelectable) &&
                child->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) {
                child->setExpanded(true);
                open(child);
            }
    };
    // This runs from a timer, and the user may have closed the top node or the tree may have been
    // reloaded by then; a closed top node is left as it is.
    for (int i = 0; i < tlSteps->topLevelItemCount(); ++i)
        if (tlSteps->topLevelItem(i)->isExpanded())
            open(tlSteps->topLevelItem(i));
}

void TAuditDataStepsFrame::FillSection(QTreeWidgetItem* node)
{
    IAuditDataStep* step = StepOf(node);
    if (!step)
        return;
    // Either switch is enough: the one set by the window or the user's own command.
    const bool showHidden = FShowHidden || acHidden.isChecked();
    // A section that the user may not read is left out, as are its papers.
    for (int i = 0; FViewMode != vmItems && i < step->Count(); ++i) {
        IAuditDataStep& child = step->Child(i);
        // Showing hidden elements does not bring back inactive ones, nor those the user may not
        // view; only properties mode lists them. The papers below follow the same rule.
        if (FEditProps || (child.IsActive() && (showHidden || child.IsVisible()) && CanViewAt(child.AccessLevel())))
            AddSection(node, child, child.ShifName());
    }
    // The section's papers follow its subsections, each listed once.
    for (int i = 0; FViewMode != vmSteps && i < step->ItemCount(); ++i) {
        IAuditDataItem& item = step->Item(i);
        if (FEditProps || (item.IsActive() && (showHidden || item.IsVisible()) && CanViewAt(item.AccessLevel())))
            AddPaper(node, item);
    }
}

// A null node stands for the rows at the top level, whose papers are the root's. While nothing is
// shown, there is no section either.
IAuditDataStep* TAuditDataStepsFrame::SectionOfPapers(QTreeWidgetItem* node) const
{
    return node ? StepOf(node) : FShown ? &FEngagement.RootStep() : nullptr;
}

// Tells FNodes whether a section has anything to open, and looks at the same switches as
// FillSection.
bool TAuditDataStepsFrame::HasContent(IAuditDataStep& step) const
{
    if (FEditProps || FShowHidden || acHidden.isChecked())
        return step.HasChildren() || step.HasItems();
    return step.HasDisplayableChildren() || step.HasDisplayableItems();
}

IAuditDataStep* TAuditDataStepsFrame::StepOf(QTreeWidgetItem* node) const
{
    // A paper's ID must not reach FNodes.StepOf, which would take it for a section's ID.
    return IsItemNode(node) ? nullptr : FNodes.StepOf(node);
}

// Searches the papers of the parent's section for the ID, so the cost grows with their number. The
// result is null for a section node, for a null node and for a paper that has gone; use the
// pointer at once, as a reload frees the object.
IAuditDataItem* TAuditDataStepsFrame::ItemOf(QTreeWidgetItem* node) const
{
    if (!IsItemNode(node))
        return nullptr;
    IAuditDataStep* step = SectionOfPapers(node->parent());
    const qint64 id = node->data(0, kIdRole).toLongLong();
    for (int i = 0; step && i < step->ItemCount(); ++i)
        if (step->Item(i).ID() == id)
            return &step->Item(i);
    return nullptr;
}

IAuditDataItem* TAuditDataStepsFrame::FocusedItem() const
{
    return ItemOf(tlSteps->currentItem());
}

IAuditDataStep* TAuditDataStepsFrame::FocusedStep() const
{
    return StepOf(tlSteps->currentItem());
}

// Does nothing for null, for a section and for a paper that can no longer be found, so callers
// need not check first.
void TAuditDataStepsFrame::UpdateNode(QTreeWidgetItem* node)
{
    IAuditDataItem* item = ItemOf(node);
    if (!item)
        return;
    node->setText(colName, item->ShifName());
    node->setToolTip(colName, item->ShifName());
    node->setText(colType, item->ItemTypeName());
    const std::vector<TStepItemType>& kinds = StepItemsFactory().Types();
    const int kind = item->ImageIndex();
    // An index outside the list of kinds, such as -1 or one equal to its size, gets the general
    // document icon instead of reading past the end.
    node->setIcon(colName, icon(kind >= 0 && kind < int(kinds.size()) ? kinds[size_t(kind)].IconName() : "document"));
    // Checked outweighs completed: 0 is neither, 1 is completed only, and 2 and 3 are checked. A
    // paper that is both gives 2 * 1 + 1 = 3 and shows the "approve" icon.
    const int state = 2 * int(item->Checked()) + int(item->Completed());
    node->setIcon(colChecked, state == 0 ? QIcon() : icon(state == 1 ? "complete" : "approve"));
    node->setToolTip(colChecked, state == 0 ? QString() : state == 1 ? tr("Completed") : tr("Checked"));
    node->setIcon(colComment, item->HasComment() ? icon("comment") : QIcon());
    node->setIcon(colAttachments, item->AttachmentCount() > 0 ? icon("attachment") : QIcon());
    const bool normal = TSectionNodes::ShownNormally(*item);
    for (int column = 0; column < ColumnCount; ++column)
        node->setForeground(column, normal ? palette().text() : palette().placeholderText());
}

// At most one of `step` and `item` is set, since StepOf refuses papers and ItemOf refuses
// sections.
void TAuditDataStepsFrame::FocusChanged()
{
    QTreeWidgetItem* node = tlSteps->currentItem();
    IAuditDataStep* step = StepOf(node);
    IAuditDataItem* item = ItemOf(node);
    Description.Show(item ? item->Description() : step ? step->Description() : QString());
    if (OnItemChanged)
        OnItemChanged(step, item);
}

void TAuditDataStepsFrame::Open(QTreeWidgetItem* node, int column)
{
    if (FEditProps || !ItemOf(node))
        return;
    // Commands.Open takes no paper and works on the focused one, so the node has to be current
    // first. The column then chooses the place at which the paper opens.
    tlSteps->setCurrentItem(node);
    Commands.Open(column == colComment       ? TItemCommands::TOpenPlace::Comment
                  : column == colAttachments ? TItemCommands::TOpenPlace::Attachments
                                             : TItemCommands::TOpenPlace::Other);
}

void TAuditDataStepsFrame::ReloadParentOfFocused()
{
    // The paper's section is read again: its structure changed.
    QTreeWidgetItem* node = tlSteps->currentItem();
    QTreeWidgetItem* parent = node ? node->parent() : nullptr;
    if (!parent)
        return;
    // The rows keep IDs only, so the paper objects can be dropped while their rows still stand.
    if (IAuditDataStep* step = StepOf(parent))
        step->UnloadItems();
    // Closing and opening again makes FNodes list the section anew. Only `parent` is used from
    // here on, because the focused row may be deleted with the old content.
    parent->setExpanded(false);
    parent->setExpanded(true);
}

// Has no effect while nothing is shown or for anyone but the team leader. The flag is set before
// LoadTree, whose filters read it.
void TAuditDataStepsFrame::EnterEditPropMode()
{
    if (FEditProps || !FShown || !FEngagement.IsTeamLeader())
        return;
    FEditProps = true;
    LoadTree();
}

void TAuditDataStepsFrame::LeaveEditPropMode(bool save)
{
    if (!FEditProps)
        return;
    FEditProps = false;
    // What was made active or visible shows from a fresh reading.
    if (save)
        FEngagement.Unload();
    LoadTree();
}

void TAuditDataStepsFrame::ContextMenu(const QPoint& at)
{
    if (FEditProps)
        return;
    // The menu is of the focused node; the window hears by ID which node it was, as the objects may have gone since.
    QTreeWidgetItem* node = tlSteps->currentItem();
    // Without a focused node the index is invalid, and nodeAgain then returns null, as it does
    // when the node has been removed meanwhile.
    const QPersistentModelIndex index = tlSteps->indexFromItem(node);
    const auto nodeAgain = [this, index] { return index.isValid() ? tlSteps->itemFromIndex(index) : nullptr; };
    if (IAuditDataItem* item = ItemOf(node)) {
        ShowItemMenu(*item, at, tlSteps, [this, nodeAgain](int tag) {
            // UpdateNode accepts the null of a node that has gone; the section branch below has to
            // test for it before Refresh.
            if (TMenuTag::ChangesItemRow(tag))
                UpdateNode(nodeAgain());
        });
    } else if (auto* step = dynamic_cast<TAuditDataStep*>(StepOf(node))) {
        ShowStepMenu(*step, at, tlSteps, [this, nodeAgain](int tag) {
            QTreeWidgetItem* again = nodeAgain();
            if (again && (TMenuTag::ChangesItemList(tag) || tag == TMenuTag::AddSection))
                FNodes.Refresh(again, true);
        });
    }
}

void TAuditDataStepsFrame::ApplyWordWrap()
{
    setWrappedRows(*tlSteps, acWordWrap.isChecked());
}

} // namespace quenley
