/*
 * Shows the papers of one section as a flat list with a toolbar above and a description below. The
 * rows hold paper IDs only, and the section and its papers are looked up again whenever one is
 * needed. A new section, the "Hidden" switch and the properties mode all rebuild the list through
 * LoadItems, while a command on a single paper redraws just its row. Every change of focus ends in
 * FocusChanged, which fills the description and tells the listener. SetItems has to supply the
 * section first; until then the list is empty.
 */
#include "engagement/views/items_frame.h"

#include "engagement/model/audit_data_step.h"
#include "engagement/views/item_commands.h"
#include "engagement/views/popup_menus.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/empty_text.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace quenley {
namespace {

// Kept in the name column. An ID outlives the paper object, which is freed when its section
// reloads, so a pointer here could dangle.
constexpr int kItemIdRole = Qt::UserRole + 1;

/// Enter opens the focused paper as a double click would.
class ItemsTree : public QTreeWidget
{
public:
    // Must be set before the first key press, since calling an empty std::function throws.
    std::function<void(int)> onOpen;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Without a focused row the key goes on to the base class. The column is passed along
        // because it decides what opens: Enter on the comment column opens the comment.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
            onOpen(currentColumn());
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

} // namespace

TAuditDataFrameItems::TAuditDataFrameItems(IAuditDataMethod& engagement, QWidget* parent)
    : QWidget(parent),
      FEngagement(engagement),
      Commands(
          this, engagement, [this] { return GetItem(); }, [this] { RefreshFocused(); },
          [this] {
              // The section drops its loaded papers before the list is read again. The old rows
              // survive that moment because they refer to papers by ID.
              if (IAuditDataStep* step = FSection ? FSection() : nullptr)
                  step->UnloadItems();
              LoadItems();
          }),
      Description(this, [this] { FocusChanged(); }),
      acHidden(this, "acHidden", tr("Hidden"), "hidden",
               {.hint = tr("Show hidden documents"), .run = [this] { LoadItems(); }, .toggle = true})
{
    auto* tree = new ItemsTree;
    tree->onOpen = [this](int column) { Open(column); };
    tlItems = tree;
    tlItems->setObjectName("tlItems");
    showEmptyText(*tlItems);
    tlItems->setColumnCount(ColumnCount);
    tlItems->setHeaderLabels({tr("Name"), tr("Type"), QString(), QString(), QString(), tr("№")});
    tlItems->headerItem()->setIcon(colChecked, icon("complete"));
    tlItems->headerItem()->setIcon(colComment, icon("comment"));
    tlItems->headerItem()->setIcon(colAttachments, icon("attachment"));
    tlItems->setRootIsDecorated(false);
    tlItems->setUniformRowHeights(true);
    tlItems->setTextElideMode(Qt::ElideRight);
    // The name column alone takes up spare width; otherwise the last column, the number, would
    // stretch as well.
    tlItems->header()->setStretchLastSection(false);
    tlItems->header()->setSectionResizeMode(colName, QHeaderView::Stretch);
    for (int column : {colChecked, colComment, colAttachments})
        tlItems->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    tlItems->header()->resizeSection(colType, 110);
    tlItems->header()->setMinimumSectionSize(24);
    tlItems->header()->resizeSection(colNo, 40);
    connect(tlItems, &QTreeWidget::currentItemChanged, this, [this] { FocusChanged(); });
    connect(tlItems, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) { Open(column); });
    tlItems->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tlItems, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { guard([&] { ContextMenu(at); }); });

    tbButtons = new QToolBar(tr("Buttons"));
    tbButtons->setObjectName("tbButtons");
    tbButtons->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Commands.AddTo(*tbButtons, true, {&Description.acDescription, &acHidden});

    Description.PlaceBelow(*this, *tbButtons, *tlItems);
}

void TAuditDataFrameItems::SetItems(TSectionSource section)
{
    FSection = std::move(section);
    Description.Show({});
    LoadItems();
}

// Rebuilds all rows and focuses the first one, so the earlier focus is not kept.
void TAuditDataFrameItems::LoadItems()
{
    const WaitCursor wait;
    // Clearing and refilling would otherwise report focus changes halfway through. With signals
    // blocked, FocusChanged has to be called by hand at the end, which also covers an empty list.
    const QSignalBlocker block(tlItems);
    tlItems->clear();
    IAuditDataStep* step = FSection ? FSection() : nullptr;
    if (step) {
        const bool showHidden = acHidden.isChecked();
        for (int i = 0; i < step->ItemCount(); ++i) {
            IAuditDataItem& item = step->Item(i);
            // The properties mode lists every paper. Otherwise "Hidden" lifts only the visibility
            // test: an inactive paper, or one the user may not view, stays out even with the
            // switch on.
            if (!FEditProps &&
                (!(showHidden || item.IsVisible()) || !item.IsActive() || !CanViewAt(item.AccessLevel())))
                continue;
            auto* node = new QTreeWidgetItem(tlItems);
            node->setData(colName, kItemIdRole, item.ID());
            // The new row is already counted, so numbers start at 1 and run without gaps: if the
            // second of three papers is skipped, the third shows 2.
            node->setText(colNo, QString::number(tlItems->topLevelItemCount()));
            RefreshNode(*node, item);
        }
    }
    if (tlItems->topLevelItemCount() > 0)
        tlItems->setCurrentItem(tlItems->topLevelItem(0));
    FocusChanged();
}

void TAuditDataFrameItems::RefreshNode(QTreeWidgetItem& node, IAuditDataItem& item)
{
    node.setText(colName, item.ShifName());
    node.setToolTip(colName, item.ShifName());
    node.setText(colType, item.ItemTypeName());
    // Checked outweighs completed: 0 is no mark, 1 is completed only, and 2 or 3 is checked,
    // whether completed or not.
    const int state = 2 * int(item.Checked()) + int(item.Completed());
    node.setIcon(colChecked, state == 0 ? QIcon() : state == 1 ? icon("complete") : icon("approve"));
    node.setToolTip(colChecked, state == 0 ? QString() : state == 1 ? tr("Completed") : tr("Checked"));
    node.setIcon(colComment, item.HasComment() ? icon("comment") : QIcon());
    node.setIcon(colAttachments, item.AttachmentCount() > 0 ? icon("attachment") : QIcon());
    // A paper shown normally keeps no colour of its own, so that it follows the palette the user chooses later.
    const bool normal = item.Active() && item.Visible() && item.ActIsActive() && item.ActIsVisible();
    for (int column = 0; column < ColumnCount; ++column)
        node.setData(column, Qt::ForegroundRole, normal ? QVariant() : QVariant(palette().placeholderText()));
}

// A paper shown greyed keeps the greyed text of the palette in use, also of one chosen while it is listed.
void TAuditDataFrameItems::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    // A valid foreground marks a greyed row, as RefreshNode leaves it unset on normal ones; those
    // are skipped and follow the new palette by themselves.
    for (QTreeWidgetItemIterator it(tlItems); *it; ++it)
        for (int column = 0; column < ColumnCount; ++column)
            if ((*it)->data(column, Qt::ForegroundRole).isValid())
                (*it)->setData(column, Qt::ForegroundRole, palette().placeholderText());
}

void TAuditDataFrameItems::RefreshFocused()
{
    QTreeWidgetItem* node = tlItems->currentItem();
    if (IAuditDataItem* item = GetItem(); node && item)
        RefreshNode(*node, *item);
}

// Null when no row is focused, no section is set, or the section no longer holds the paper. The
// pointer is for immediate use and should not be kept across a reload.
IAuditDataItem* TAuditDataFrameItems::GetItem()
{
    const qint64 id = ItemID();
    IAuditDataStep* step = id < 0 || !FSection ? nullptr : FSection();
    if (!step)
        return nullptr;
    for (int i = 0; i < step->ItemCount(); ++i)
        if (step->Item(i).ID() == id)
            return &step->Item(i);
    return nullptr;
}

qint64 TAuditDataFrameItems::ItemID() const
{
    const QTreeWidgetItem* node = tlItems->currentItem();
    return node ? node->data(colName, kItemIdRole).toLongLong() : -1;
}

bool TAuditDataFrameItems::ShowDescription() const
{
    return Description.Shown();
}

// Also runs when the description panel is toggled, as its text is emptied while hidden. The
// listener therefore may be called for an unchanged paper, and gets null when there is none.
void TAuditDataFrameItems::FocusChanged()
{
    IAuditDataItem* item = GetItem();
    Description.Show(item ? item->Description() : QString());
    if (OnItemChanged)
        OnItemChanged(item);
}

void TAuditDataFrameItems::EnterEditPropMode()
{
    // Only the team leader gets in; a repeated call does not reload the list.
    if (FEditProps || !FEngagement.IsTeamLeader())
        return;
    FEditProps = true;
    LoadItems();
}

void TAuditDataFrameItems::LeaveEditPropMode()
{
    if (!FEditProps)
        return;
    FEditProps = false;
    LoadItems();
}

void TAuditDataFrameItems::ContextMenu(const QPoint& at)
{
    if (FEditProps)
        return;
    const QPoint screen = tlItems->viewport()->mapToGlobal(at);
    if (QTreeWidgetItem* node = tlItems->itemAt(at)) {
        // Focus moves first, because GetItem and the later RefreshFocused both work on the current
        // row.
        tlItems->setCurrentItem(node);
        if (IAuditDataItem* item = GetItem())
            ShowItemMenu(*item, screen, tlItems, [this](int tag) {
                if (TMenuTag::ChangesItemRow(tag))
                    RefreshFocused();
            });
        return;
    }
    // On the empty space below the papers: the section's own menu.
    if (auto* step = dynamic_cast<TAuditDataStep*>(FSection ? FSection() : nullptr))
        ShowStepMenu(*step, screen, tlItems, [this](int tag) {
            if (TMenuTag::ChangesItemList(tag))
                LoadItems();
        });
}

void TAuditDataFrameItems::Open(int column)
{
    // Double click and Enter both arrive here, and both do nothing in the properties mode.
    if (!FEditProps)
        Commands.Open(column == colComment       ? TItemCommands::TOpenPlace::Comment
                      : column == colAttachments ? TItemCommands::TOpenPlace::Attachments
                                                 : TItemCommands::TOpenPlace::Other);
}

} // namespace quenley
