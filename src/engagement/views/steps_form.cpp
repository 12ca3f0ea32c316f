#include "engagement/views/steps_form.h"

#include "engagement/views/access_look.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/popup_menus.h"
#include "engagement/views/steps_grid_form.h"
#include "engagement/views/steps_tree_form.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/theme/icons.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/base/form_utils.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quenley {
namespace {

constexpr int kStepIdRole = Qt::UserRole + 1;
constexpr int kFilledRole = Qt::UserRole + 2;

} // namespace

TAuditDataStepsForm::TAuditDataStepsForm(IAuditDataMethod& method)
    : TTemplateForm({.Caption = tr("Engagement"), .Icon = "engagement", .HelpContext = 201100, .Size = {130, 34}}),
      FMethod(method),
      vtlSections(new QTreeWidget),
      gbDescription(new QGroupBox(tr("Description"))),
      meDescription(new QPlainTextEdit),
      lbAccess(new QLabel),
      fraItems(new TAuditDataFrameItems(method)),
      acStepsExpandAll(this, "acStepsExpandAll", tr("Expand all"), "expand-all", [this] { vtlSections->expandAll(); }),
      acStepsCollapseAll(this, "acStepsCollapseAll", tr("Collapse all"), "collapse-all",
                         [this] {
                             // Only the top node stays open: closing it would drop the whole engagement.
                             for (int i = 0; i < vtlSections->topLevelItemCount(); ++i) {
                                 QTreeWidgetItem* top = vtlSections->topLevelItem(i);
                                 for (int j = 0; j < top->childCount(); ++j)
                                     top->child(j)->setExpanded(false);
                             }
                         }),
      acDescription(this, "acDescription", tr("Description"), "note",
                    {.hint = tr("Description panel"),
                     .run =
                         [this] {
                             gbDescription->setVisible(acDescription.isChecked());
                             FocusChanged(vtlSections->currentItem(), nullptr);
                         },
                     .toggle = true,
                     .on = true}),
      acStepsWordWrap(this, "acStepsWordWrap", tr("Wordwrap"), "word-wrap",
                      {.run = [this] { ApplyWordWrap(); }, .toggle = true, .on = true}),
      acClose(this, "acClose", tr("Close"), "close", [this] {
          fraItems->SetItems({});
          acStepsWordWrap.setChecked(false);
          Close();
      })
{
    vtlSections->setObjectName("vtlSections");
    vtlSections->setHeaderLabels({tr("Sections")});
    vtlSections->header()->setStretchLastSection(true);
    vtlSections->setTextElideMode(Qt::ElideNone);
    connect(vtlSections, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
        if (!(node->flags() & Qt::ItemIsSelectable)) {
            node->setExpanded(false);
            return;
        }
        if (!node->data(0, kFilledRole).toBool())
            FillSectionNode(node);
        node->setIcon(0, icon("folder-open"));
    });
    connect(vtlSections, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) { NodeCollapsed(node); });
    connect(vtlSections, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node, QTreeWidgetItem* previous) { FocusChanged(node, previous); });

    gbDescription->setObjectName("gbDescription");
    meDescription->setObjectName("meDescription");
    meDescription->setReadOnly(true);
    (new QVBoxLayout(gbDescription))->addWidget(meDescription);

    lbAccess->setObjectName("lbAccess");
    fraItems->setObjectName("fraItems");
    fraItems->OnItemChanged = [this](IAuditDataItem* item) {
        if (item)
            ShowAccess(item->AccessLevel(), true);
        else
            ShowAccess(aalDenied, false);
    };

    StoreChecked(acStepsWordWrap);
    StoreChecked(acDescription);
    LoadEngagement();
}

Layout TAuditDataStepsForm::BuildLayout()
{
    return Column{
        Splitter{Column{ToolBar{&acStepsExpandAll, &acStepsCollapseAll, &acDescription, &acStepsWordWrap}.iconsOnly(),
                        Splitter{Item{vtlSections}, Item{gbDescription}.lines(5)}.vertical()}
                     .flush()
                     .named("pnlSteps")
                     .width(40),
                 Item{fraItems}.named("pnlItems")}
            .named("cxSplitter1"),
        Across{Stretch{}, Item{lbAccess}}.named("StatusBar")}
        .flush();
}

void TAuditDataStepsForm::LoadEngagement()
{
    const WaitCursor wait;
    setWindowTitle(FMethod.ContractorName() + "(" + QString::number(FMethod.Period()) + ")");
    FMethod.RootStep();
    FillSectionNode(nullptr);
    if (AppProperties().MethodProperties.ExpandedByDefault)
        vtlSections->expandAll();
    ApplyWordWrap();
}

IAuditDataStep* TAuditDataStepsForm::StepOf(QTreeWidgetItem* node) const
{
    if (!node)
        return nullptr;
    QList<qint64> path;
    for (QTreeWidgetItem* at = node; at; at = at->parent())
        path.prepend(at->data(0, kStepIdRole).toLongLong());
    IAuditDataStep* step = &FMethod.RootStep();
    if (step->ID() != path.takeFirst())
        return nullptr;
    for (qint64 id : path) {
        IAuditDataStep* child = nullptr;
        for (int i = 0; i < step->Count() && !child; ++i)
            if (step->Child(i).ID() == id)
                child = &step->Child(i);
        if (!child)
            return nullptr;
        step = child;
    }
    return step;
}

IAuditDataStep* TAuditDataStepsForm::FocusedStep() const
{
    return StepOf(vtlSections->currentItem());
}

void TAuditDataStepsForm::FillSectionNode(QTreeWidgetItem* node)
{
    const auto addNode = [this](QTreeWidgetItem* parent, IAuditDataStep& step, const QString& text) {
        auto* child = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vtlSections);
        child->setText(0, text);
        child->setToolTip(0, text);
        child->setData(0, kStepIdRole, step.ID());
        child->setIcon(0, icon("folder"));
        // A denied section is shown but cannot be focused or opened. Disabling the node would disable the nodes
        // below it as well, and the engagement's own node is often denied to members who may open its sections.
        const bool denied = parent && !CanViewAt(step.AccessLevel());
        child->setChildIndicatorPolicy(!denied && step.HasDisplayableChildren() ? QTreeWidgetItem::ShowIndicator
                                                                                : QTreeWidgetItem::DontShowIndicator);
        if (denied) {
            child->setFlags(child->flags() & ~Qt::ItemIsSelectable);
            child->setToolTip(0, tr("%1 (access denied)").arg(text));
            child->setIcon(0, icon("lock"));
        }
        const bool normal = step.Active() && step.Visible() && step.ActIsActive() && step.ActIsVisible();
        if (!normal || denied)
            child->setForeground(0, palette().placeholderText());
        return child;
    };
    if (!node) {
        vtlSections->clear();
        IAuditDataStep& root = FMethod.RootStep();
        QTreeWidgetItem* top = addNode(nullptr, root, FMethod.Name());
        FillSectionNode(top);
        top->setExpanded(true);
        top->setIcon(0, icon("folder-open"));
        vtlSections->setCurrentItem(top);
        return;
    }
    IAuditDataStep* step = StepOf(node);
    node->setData(0, kFilledRole, true);
    if (!step)
        return;
    const bool underRoot = !node->parent();
    for (int i = 0; i < step->Count(); ++i) {
        IAuditDataStep& child = step->Child(i);
        if (!child.IsActive() || !child.IsVisible())
            continue;
        QTreeWidgetItem* added = addNode(node, child, child.ShifName());
        if (underRoot && CanViewAt(child.AccessLevel()) && child.HasDisplayableChildren()) {
            FillSectionNode(added);
            added->setExpanded(true);
            added->setIcon(0, icon("folder-open"));
        }
    }
}

void TAuditDataStepsForm::NodeCollapsed(QTreeWidgetItem* node)
{
    fraItems->SetItems({});
    IAuditDataStep* step = StepOf(node);
    if (!step)
        return;
    const bool hasChildren = step->HasDisplayableChildren();
    if (!node->parent())
        FMethod.Unload();
    else
        step->Unload();
    const QSignalBlocker block(vtlSections);
    qDeleteAll(node->takeChildren());
    node->setData(0, kFilledRole, false);
    node->setIcon(0, icon("folder"));
    node->setChildIndicatorPolicy(hasChildren ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
    if (vtlSections->currentItem() == node)
        FocusChanged(node, nullptr);
}

void TAuditDataStepsForm::FocusChanged(QTreeWidgetItem* node, QTreeWidgetItem* previous)
{
    if (node != previous || !gbDescription->isVisible())
        meDescription->clear();
    IAuditDataStep* step = StepOf(node);
    if (!step) {
        ShowSectionItems(nullptr);
        ShowAccess(aalDenied, false);
        return;
    }
    ShowAccess(step->AccessLevel(), true);
    ShowSectionItems(node);
    if (gbDescription->isVisible())
        meDescription->setPlainText(step->Description());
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
    fraItems->SetItems([this, target = QPersistentModelIndex(vtlSections->indexFromItem(target))] {
        return target.isValid() ? StepOf(vtlSections->itemFromIndex(target)) : nullptr;
    });
    // The frame told its own focus; the status shows the section's until a paper is focused.
    if (fraItems->ItemID() < 0)
        ShowAccess(step->AccessLevel(), true);
}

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
    const bool wrap = acStepsWordWrap.isChecked();
    vtlSections->setWordWrap(wrap);
    vtlSections->setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideRight);
    vtlSections->setUniformRowHeights(!wrap);
}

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
