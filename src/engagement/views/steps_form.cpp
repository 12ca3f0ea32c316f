/*
 * Shows an engagement as a tree of sections beside a list of the focused section's papers, and
 * lets the team leader set permissions in a panel below. Focus drives it: a new current node in
 * the tree runs FocusChanged, which fills the description, the access status and, through
 * ShowSectionItems, the list. StepOf turns a node back into its section when needed, because a
 * reload frees the section objects. FEditProps widens the filters to hidden and inactive elements,
 * and FUseItems says whether the panel edits the focused paper or the focused section.
 */
#include "engagement/views/steps_form.h"

#include "engagement/model/audit_data_step.h"
#include "engagement/views/access_look.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/popup_menus.h"
#include "engagement/views/settings_frame.h"
#include "engagement/views/steps_grid_form.h"
#include "engagement/views/steps_tree_form.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/wrapped_rows.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/base/form_utils.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quenley {

// The callbacks reach members that are initialized after the one they are given to, so they must
// not be called before the constructor's body. Around the release of a node's content, `releasing`
// empties the papers' list while the section objects still exist, and `released` can fill it again
// afterwards.
TAuditDataStepsForm::TAuditDataStepsForm(IAuditDataMethod& method)
    : TTemplateForm({.Caption = tr("Engagement"), .Icon = "engagement", .HelpContext = 201100, .Size = {130, 34}}),
      FMethod(method),
      vtlSections(new QTreeWidget),
      lbAccess(new QLabel),
      fraItems(new TAuditDataFrameItems(method)),
      FNodes(*vtlSections, method,
             {.fill = [this](QTreeWidgetItem* node) { FillSectionNode(node); },
              .hasContent = [this](IAuditDataStep& step) { return HasSubsections(step); },
              .releasing = [this](QTreeWidgetItem*) { fraItems->SetItems({}); },
              .released =
                  [this](QTreeWidgetItem* node) {
                      // Null as the previous node makes FocusChanged clear the description and
                      // fill the list again, although the focus has not moved.
                      if (vtlSections->currentItem() == node)
                          FocusChanged(node, nullptr);
                  }}),
      acStepsExpandAll(this, "acStepsExpandAll", tr("Expand all"), "expand-all", [this] { vtlSections->expandAll(); }),
      acStepsCollapseAll(this, "acStepsCollapseAll", tr("Collapse all"), "collapse-all",
                         [this] { FNodes.CollapseAllBelowTop(); }),
      Description(this, [this] { FocusChanged(vtlSections->currentItem(), nullptr); }),
      acStepsWordWrap(this, "acStepsWordWrap", tr("Wordwrap"), "word-wrap", {.toggle = true, .on = true}),
      Props(
          this, method, [this] { EnterEditPropMode(); }, [this](bool save) { LeaveEditPropMode(save); },
          [this] { return FEditProps; }),
      Archive(this, method, false),
      acClose(this, "acClose", tr("Close"), "close", [this] {
          // When LetGo answers false, the command ends here and the window stays open with its
          // list filled.
          if (!Props.LetGo(*this, HasPropertyChanges()))
              return;
          fraItems->SetItems({});
          acStepsWordWrap.setChecked(false);
          Close();
      })
{
    vtlSections->setObjectName("vtlSections");
    vtlSections->setHeaderLabels({tr("Sections")});
    vtlSections->header()->setStretchLastSection(true);
    vtlSections->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vtlSections, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { guard([&] { SectionMenu(at); }); });
    connect(vtlSections, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node, QTreeWidgetItem* previous) { FocusChanged(node, previous); });

    lbAccess->setObjectName("lbAccess");
    fraItems->setObjectName("fraItems");
    // Without a paper the status shows the level of the section whose papers the list holds, as it does when the list
    // is filled; entering and leaving properties mode fills it again.
    fraItems->OnItemChanged = [this](IAuditDataItem* item) {
        if (item)
            ShowAccess(item->AccessLevel(), true);
        else if (const IAuditDataStep* step = FocusedStep())
            ShowAccess(step->AccessLevel(), true);
        else
            ShowAccess(aalDenied, false);
    };
    // In properties mode the panel follows the element that the user picks or moves into: a paper of the list, or
    // the section of the tree.
    connect(&fraItems->Tree(), &QTreeWidget::currentItemChanged, this, [this] {
        // An emptied list has no focused paper and gives an ID below zero; the panel then stays on
        // the element it had.
        if (FEditProps && fraItems->ItemID() >= 0) {
            FUseItems = true;
            guard([this] { RefreshSettingsTarget(); });
        }
    });
    FFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus that moves into the panel itself, or out of the window, changes nothing, so the
        // leader can work in the panel without losing the element being edited.
        if (!FEditProps || (now != vtlSections && now != &fraItems->Tree()))
            return;
        FUseItems = now == &fraItems->Tree();
        guard([this] { RefreshSettingsTarget(); });
    });

    Props.OfferActive(
        [this] {
            const IAuditDataElement* target = SettingsTarget();
            return target && target->Active();
        },
        [this](bool active) { SetTargetActive(active); });
    // The rows follow the command also when a stored state is put back without running it.
    connect(&acStepsWordWrap, &QAction::toggled, this, [this] { ApplyWordWrap(); });
    StoreChecked(acStepsWordWrap);
    StoreChecked(Description.acDescription);
    StoreColumns(fraItems->Tree());
    StoreValue(
        "fraItems_DetailsHeight", [this] { return fraItems->Description.StoredHeight(); },
        [this](const QString& text) { fraItems->Description.RestoreHeight(text); });
    // The papers' panel keeps its own two toggles under its name.
    for (auto [name, toggle] : {std::pair{"fraItems_ShowHidden", &fraItems->acHidden},
                                std::pair{"fraItems_ShowDescription", &fraItems->Description.acDescription}})
        StoreValue(
            name, [toggle] { return QString::number(toggle->isChecked()); },
            [toggle](const QString& text) {
                // trigger() flips the toggle and also runs its command, which setChecked would not
                // do. Because it flips, it is called only when the states differ: with "1" stored
                // and the toggle already on, an unconditional trigger would switch it off.
                if (toggle->isChecked() != (text == "1"))
                    toggle->trigger();
            });
    // Comes last, because filling the tree moves the focus and so uses the widgets, commands and
    // callbacks set up above.
    LoadEngagement();
}

TAuditDataStepsForm::~TAuditDataStepsForm()
{
    // Qt would cut this connection only in the QObject destructor, after QWidget has deleted the
    // child widgets. A focus change during that deletion would run the lambda on members already
    // destroyed.
    disconnect(FFocusWatch);
}

// The properties panel lies below the whole splitter, since it serves the sections on the left as
// well as the papers on the right.
Layout TAuditDataStepsForm::BuildLayout()
{
    return Column{
        Props.WithPanelBelow(Splitter{
            Column{ToolBar{&acStepsExpandAll, &acStepsCollapseAll, &Description.acDescription, &acStepsWordWrap}
                       .iconsOnly(),
                   Splitter{Item{vtlSections}, Item{Description.gbDescription}.lines(TDescriptionPanel::kLines)}
                       .vertical()}
                .flush()
                .named("pnlSteps")
                .width(40),
            Item{fraItems}.named("pnlItems")}
                                 .named("cxSplitter1")),
        Across{ToolBar{&Props.acEditPropertiesMode, &Archive.acCreateAuditArchive}, Stretch{}, Item{lbAccess}}.named(
            "StatusBar")}
        .flush();
}

bool TAuditDataStepsForm::CloseQuery()
{
    // If the base class refuses, the short circuit spares the user the question about pending
    // changes.
    return TTemplateForm::CloseQuery() && Props.LetGo(*this, HasPropertyChanges());
}

bool TAuditDataStepsForm::HasPropertyChanges() const
{
    // Outside properties mode there is no panel, and so nothing is pending.
    return aclf && aclf->HasChanges();
}

// Does nothing when the mode is already on, the engagement is completed or the user is not its
// team leader. FEditProps is set before the tree is filled, since FillSectionNode and
// HasSubsections read it to decide what to list.
void TAuditDataStepsForm::EnterEditPropMode()
{
    if (FEditProps || FMethod.Completed() || !FMethod.IsTeamLeader())
        return;
    PrepareSettingsFrame(aclf, *Props.pnlSettings, FMethod.AuditID());
    FEditProps = true;
    FUseItems = fraItems->Tree().hasFocus();
    Props.ShowPanel({&Description, &fraItems->Description});
    // Opened before the tree is filled: making the top node current runs FocusChanged, which
    // already calls RefreshItems on the panel.
    aclf->Open();
    // Hidden and inactive sections are listed too.
    FillSectionNode(nullptr);
    fraItems->EnterEditPropMode();
    RefreshSettingsTarget();
}

// The flag falls first, so that focus changes caused by the later steps no longer reach the panel
// and the lists are filtered as usual. Then the order counts: the panel commits or rolls back, the
// list lets go of its papers, the engagement is unloaded after a save, and only then is the tree
// filled from it.
void TAuditDataStepsForm::LeaveEditPropMode(bool save)
{
    if (!FEditProps)
        return;
    FEditProps = false;
    fraItems->LeaveEditPropMode();
    if (aclf)
        aclf->Close(save);
    fraItems->SetItems({});
    // What was made active or visible shows from a fresh reading.
    if (save)
        FMethod.Unload();
    FillSectionNode(nullptr);
    Props.HidePanel();
    // The null pointer tells HasPropertyChanges and RefreshSettingsTarget that there is no panel,
    // and lets the next EnterEditPropMode have a new one made.
    delete aclf;
    aclf = nullptr;
}

// Points the panel at the focused paper or section, as FUseItems says. Without such an element the
// ID is -1, and the panel keeps the one it had.
void TAuditDataStepsForm::RefreshSettingsTarget()
{
    if (!FEditProps || !aclf)
        return;
    const IAuditDataStep* step = FocusedStep();
    const qint64 id = FUseItems ? fraItems->ItemID() : step ? step->ID() : -1;
    if (id < 0)
        return;
    // An ID alone does not say whether it is a paper's or a section's, so kind and ID are both set
    // before the panel reads.
    aclf->SetACLItem(FUseItems ? aiItem : aiStep);
    aclf->SetID(id);
    aclf->RefreshItems();
}

// The pointer is for immediate use: the engagement frees its objects when it reloads, so callers
// ask again instead of keeping it.
IAuditDataElement* TAuditDataStepsForm::SettingsTarget()
{
    if (!FEditProps)
        return nullptr;
    if (FUseItems)
        return fraItems->GetItem();
    return FocusedStep();
}

void TAuditDataStepsForm::SetTargetActive(bool active)
{
    IAuditDataElement* target = SettingsTarget();
    if (!target || !aclf)
        return;
    aclf->SetElementActive(active);
    // The lists show it so at once; the stored flag takes effect with Save.
    if (auto* item = dynamic_cast<TAuditDataItem*>(target)) {
        item->SetActive(active);
        fraItems->RefreshFocused();
    } else if (auto* step = dynamic_cast<TAuditDataStep*>(target)) {
        step->SetActive(active);
        if (QTreeWidgetItem* node = vtlSections->currentItem())
            FNodes.ShowActive(node, *step);
    }
}

void TAuditDataStepsForm::LoadEngagement()
{
    const WaitCursor wait;
    // The client and the year, without a blank before the parenthesis: "Calder Mills Ltd(2025)".
    setWindowTitle(FMethod.ContractorName() + "(" + QString::number(FMethod.Period()) + ")");
    FMethod.RootStep();
    FillSectionNode(nullptr);
    if (AppProperties().MethodProperties.ExpandedByDefault)
        vtlSections->expandAll();
    // The toggled signal comes only with a change, so a wrap that is on from the start has to be
    // applied here.
    ApplyWordWrap();
}

IAuditDataStep* TAuditDataStepsForm::StepOf(QTreeWidgetItem* node) const
{
    return FNodes.StepOf(node);
}

IAuditDataStep* TAuditDataStepsForm::FocusedStep() const
{
    return StepOf(vtlSections->currentItem());
}

// Serves two cases. Without a node, the tree is cleared and built from the root, and opening the
// new top node leads back here through the `fill` callback. With a node, its subsections are added
// below it, or nothing if its section can no longer be found.
void TAuditDataStepsForm::FillSectionNode(QTreeWidgetItem* node)
{
    if (!node) {
        vtlSections->clear();
        QTreeWidgetItem* top = FNodes.Add(nullptr, FMethod.RootStep(), FMethod.Name());
        FNodes.Open(top);
        // Moves the focus, and so fills the papers' list through FocusChanged.
        vtlSections->setCurrentItem(top);
        return;
    }
    IAuditDataStep* step = StepOf(node);
    if (!step)
        return;
    // The first level below the engagement opens at once; deeper ones wait for the user.
    const bool underRoot = !node->parent();
    // For the top node underRoot is true, so its readable children with subsections are opened and
    // this method runs for them in turn. They have a parent, underRoot is false there, and the
    // grandchildren stay closed.
    for (int i = 0; i < step->Count(); ++i) {
        IAuditDataStep& child = step->Child(i);
        // A section that the user may not view is still listed; the test below merely keeps it
        // closed.
        if (!FEditProps && (!child.IsActive() || !child.IsVisible()))
            continue;
        QTreeWidgetItem* added = FNodes.Add(node, child, child.ShifName());
        if (underRoot && CanViewAt(child.AccessLevel()) && HasSubsections(child))
            FNodes.Open(added);
    }
}

// Has to agree with the filter in FillSectionNode, or a node would offer to open and then show
// nothing.
bool TAuditDataStepsForm::HasSubsections(IAuditDataStep& step) const
{
    return FEditProps ? step.HasChildren() : step.HasDisplayableChildren();
}

void TAuditDataStepsForm::FocusChanged(QTreeWidgetItem* node, QTreeWidgetItem* previous)
{
    if (node != previous || !Description.Shown())
        Description.Show({});
    IAuditDataStep* step = StepOf(node);
    if (!step) {
        ShowSectionItems(nullptr);
        ShowAccess(aalDenied, false);
        return;
    }
    ShowAccess(step->AccessLevel(), true);
    ShowSectionItems(node);
    Description.Show(step->Description());
    if (FEditProps) {
        // Picking a section takes the panel away from a paper that it edited before.
        FUseItems = false;
        RefreshSettingsTarget();
    }
}

void TAuditDataStepsForm::ShowSectionItems(QTreeWidgetItem* node)
{
    IAuditDataStep* step = StepOf(node);
    if (!step) {
        fraItems->SetItems({});
        return;
    }
    // The papers are read again, so that what others have done since shows.
    step->UnloadItems();
    QTreeWidgetItem* const target = node;
    // The list gets a function that finds the section, not a pointer to it. The persistent index
    // follows the node when rows move and turns invalid when the node is deleted; the answer is
    // then null. Inside the capture's initializer, `target` is still the outer node pointer.
    fraItems->SetItems([this, target = QPersistentModelIndex(vtlSections->indexFromItem(target))] {
        return target.isValid() ? StepOf(vtlSections->itemFromIndex(target)) : nullptr;
    });
    // The frame told its own focus; the status shows the section's until a paper is focused.
    if (fraItems->ItemID() < 0)
        ShowAccess(step->AccessLevel(), true);
}

void TAuditDataStepsForm::SectionMenu(const QPoint& at)
{
    QTreeWidgetItem* node = vtlSections->itemAt(at);
    // A click beside the nodes gives a null step, which the cast passes on, so no menu appears.
    auto* step = dynamic_cast<TAuditDataStep*>(StepOf(node));
    if (!step || FEditProps)
        return;
    // The menu's commands may rebuild the tree, so the node is looked up again afterwards and may
    // turn out to be gone.
    const QPersistentModelIndex index = vtlSections->indexFromItem(node);
    ShowStepMenu(*step, vtlSections->viewport()->mapToGlobal(at), vtlSections, [this, index](int tag) {
        QTreeWidgetItem* again = index.isValid() ? vtlSections->itemFromIndex(index) : nullptr;
        if (!again)
            return;
        FNodes.Refresh(again, tag == TMenuTag::AddSection);
        // The papers' list shows what was added to the focused section.
        if (again == vtlSections->currentItem() && TMenuTag::ChangesItemList(tag))
            ShowSectionItems(again);
    });
}

// With `known` false there is no element to tell about and `level` is ignored. The tooltip goes
// together with the text, so that no old one stays behind.
void TAuditDataStepsForm::ShowAccess(TAuditAccessLevel level, bool known)
{
    if (known) {
        ShowAccessLevel(*lbAccess, level);
    } else {
        lbAccess->clear();
        lbAccess->setToolTip({});
    }
}

void TAuditDataStepsForm::ApplyWordWrap()
{
    setWrappedRows(*vtlSections, acStepsWordWrap.isChecked());
}

// Ties three layouts of an engagement to the forms that show them; each factory makes its form for
// the engagement it is handed.
void RegisterEngagementViews()
{
    RegisterEngagementMenus();
    RegisterEngagementWindow(metTreeList, [](IAuditDataMethod& engagement) -> QWidget* {
        return &TFormUtils::CreateForm<TAuditDataStepsForm>(engagement);
    });
    RegisterEngagementWindow(metTreeOnly, [](IAuditDataMethod& engagement) -> QWidget* {
        return &TFormUtils::CreateForm<TAuditDataStepsTreeForm>(engagement);
    });
    RegisterEngagementWindow(metGrid, [](IAuditDataMethod& engagement) -> QWidget* {
        return &TFormUtils::CreateForm<TAuditDataStepsGridForm>(engagement);
    });
}

} // namespace quenley
