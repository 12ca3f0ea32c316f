/*
 * Shows the registered settings pages in a tree, with the chosen page beside it. FillTree makes
 * the nodes once from PropFrames(), so pages must be registered before the window is created. A
 * change of the current node goes through SelectionChanged, which stores and destroys the old page
 * before ShowPage creates the new one, so FFrame holds at most one page. FShownNode remembers the
 * node whose content is on the right.
 */
#include "ui/options/settings_form.h"

#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/theme.h"
#include "ui/options/pages/pages.h"

#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>

namespace quenley {

namespace {

constexpr int kHelpContext = 110;

class TSettingsWindow : public IVelSettingsWindow
{
public:
    void Show(const QString& group, const QString& item) override
    {
        TInstance<TVelFormProperties> form;
        // SelectPage searches the nodes that FillTree made, so DoCreate must have run by this
        // point.
        form.SelectPage(group, item);
        form.ShowModal();
    }
};

} // namespace

TVelFormProperties::TVelFormProperties()
    : TTemplateSDIForm({.Caption = tr("Settings"), .Icon = "settings", .HelpContext = kHelpContext, .Size = {140, 36}}),
      tvCategories(new QTreeWidget(this)),
      lblPage(new QLabel(this)),
      pnlFrame(new QScrollArea(this))
{
    tvCategories->setObjectName("tvCategories");
    tvCategories->setHeaderHidden(true);
    lblPage->setObjectName("lblPage");
    QFont heading = font();
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    lblPage->setFont(heading);
    lblPage->setContentsMargins(spacing::kItems, 0, 0, 0);
    pnlFrame->setObjectName("pnlFrame");
    pnlFrame->setFrameShape(QFrame::NoFrame);
    pnlFrame->setWidgetResizable(true);
}

Layout TVelFormProperties::BuildLayout()
{
    return Column{
        Splitter{Item{tvCategories}.width(30).stretch(0), Column{lblPage, Item{pnlFrame}.stretch(1)}.stretch(1)},
        Buttons{acClose}};
}

void TVelFormProperties::DoCreate()
{
    FillTree();
    // Connected after the tree is filled, so that filling and sorting it show no page, and before
    // the first node is made current, so that this choice already passes through SelectionChanged.
    connect(tvCategories, &QTreeWidget::currentItemChanged, this, guarded([this] { SelectionChanged(); }));
    tvCategories->setCurrentItem(tvCategories->topLevelItem(0));
}

void TVelFormProperties::FillTree()
{
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    QHash<QString, QTreeWidgetItem*> groups;
    for (const auto& [type, page] : PropFrames()) {
        // A reference into the hash: a category met for the first time yields a null pointer, and
        // the assignment below stores its new node for the pages that follow.
        QTreeWidgetItem*& group = groups[page.Category()];
        if (!group) {
            group = new QTreeWidgetItem(tvCategories, {page.Category()});
            group->setFont(0, bold);
        }
        // Only page nodes get an entry; a category node is recognised later by having none. The
        // pointer stays good because std::map does not move its elements.
        FPages[new QTreeWidgetItem(group, {page.Name()})] = &page;
    }
    // The map is ordered by class, which means nothing to the user, so categories and the pages
    // within them are sorted by caption. Sorting moves the nodes without replacing them, so the
    // keys of FPages hold.
    tvCategories->sortItems(0, Qt::AscendingOrder);
    tvCategories->expandAll();
}

void TVelFormProperties::SelectPage(const QString& group, const QString& item)
{
    for (const auto& [node, page] : FPages.asKeyValueRange()) {
        // Both captions are translated at this moment, so the caller must pass them in the
        // language now in force.
        if (page->Category() == group && page->Name() == item)
            tvCategories->setCurrentItem(node);
    }
}

/// A page that cannot be stored stays, with what the user typed.
void TVelFormProperties::SelectionChanged()
{
    QTreeWidgetItem* node = tvCategories->currentItem();
    // The second test also ends the way back after a failed save: the queued call makes FShownNode
    // current again, which leads here once more, and the page must not be saved a second time.
    if (!node || node == FShownNode)
        return;
    if (FFrame && !guard([this] { FFrame->SaveSettings(); })) {
        // Queued so that the tree finishes its current change first. If page A fails to save on a
        // click on B, FFrame and FShownNode still mean A, and only the tree's selection has to go
        // back.
        QMetaObject::invokeMethod(
            this, [this] { tvCategories->setCurrentItem(FShownNode); }, Qt::QueuedConnection);
        return;
    }
    // Must come before ShowPage: QScrollArea::setWidget deletes the widget it held, which FFrame
    // would otherwise still own.
    FFrame.reset();
    ShowPage(*node);
}

void TVelFormProperties::ShowPage(QTreeWidgetItem& node)
{
    FShownNode = &node;
    lblPage->setText(node.text(0));
    const TPropFrameItem* page = FPages.value(&node);
    if (!page) {
        auto* hint = new QLabel(tr("Choose a page on the left."));
        hint->setAlignment(Qt::AlignCenter);
        hint->setForegroundRole(QPalette::PlaceholderText);
        // The scroll area owns the hint and deletes it when the next widget is set; FFrame stays
        // empty, so there is nothing to save.
        return pnlFrame->setWidget(hint);
    }
    // Owned here until it is complete, so an error in LoadSettings destroys the half-made page.
    // Afterwards FFrame is the owner, and as a member it goes before the base class deletes the
    // child widgets.
    std::unique_ptr<TTemplatePropertiesFrame> frame = page->CreateFrame();
    frame->setContentsMargins(spacing::kItems, 0, 0, 0);
    frame->LoadSettings();
    pnlFrame->setWidget(frame.get());
    FFrame = std::move(frame);
}

bool TVelFormProperties::CloseQuery()
{
    // Not guarded here: an error from SaveSettings leaves this method before it can answer true.
    // FFrame is empty while a category is shown.
    if (FFrame)
        FFrame->SaveSettings();
    return true;
}

void RegisterSettingsWindow()
{
    RegisterService<IVelSettingsWindow, TSettingsWindow>();
    RegisterGeneralPages();
    RegisterDatabasePages();
    RegisterVisualisationPages();
    RegisterItemPages();
}

} // namespace quenley
