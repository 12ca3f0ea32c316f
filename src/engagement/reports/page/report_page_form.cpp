/*
 * Shows a report as a fixed-width white page in a tree that SetRows rebuilds whole. Top-level item
 * 0 is the title and row n, counted from 1, is top-level item n, kept at index n - 1 of the row
 * list; a row's text is a child of its item. RowItem, the paper's menu and derived forms rely on
 * that numbering. Derived forms add commands, adjust the rows as they are made and refresh the
 * data before printing, while the destructor lets the report go and unloads it.
 */
#include "engagement/reports/page/report_page_form.h"

#include "engagement/views/popup_menus.h"
#include "platform/widgets/guard.h"
#include "services/reports/report_template.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quenley {

namespace {

/// The page is as wide as a printed one would be on the screen.
constexpr int kPageWidth = 745;

// The size is relative to the font passed in: with a base of 9 points, the title's 8 more give 17.
QFont Larger(QFont font, int points, bool bold)
{
    font.setPointSizeF(font.pointSizeF() + points);
    font.setBold(bold);
    return font;
}

} // namespace

// FTree takes FWorkspace as its parent in the initialiser list, so FWorkspace must stay declared
// before FTree.
TAuditReportPageForm::TAuditReportPageForm(IAuditReportBase& report, IVelReportTemplateOwner& templates,
                                           const TWindowInfo& info)
    : TTemplateForm(info),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P",
               .run =
                   [this] {
                       // Runs before the template is made, so that the template is built on the
                       // refreshed data.
                       BeforePrint();
                       FTemplates.GetReportTemplate()->ShowReports();
                   },
               .enabled = [this] { return !FRows.empty(); }}),
      FReport(report),
      FTemplates(templates),
      FDataItems(report.Method()),
      FWorkspace(new QWidget(this)),
      FTree(new QTreeWidget(FWorkspace))
{
    FWorkspace->setObjectName("Workspace");
    FWorkspace->setBackgroundRole(QPalette::Dark);
    FWorkspace->setAutoFillBackground(true);
    auto* across = new QHBoxLayout(FWorkspace);
    across->setContentsMargins(0, 12, 0, 0);
    // The stretches on both sides keep the fixed-width page in the middle of the workspace.
    across->addStretch();
    across->addWidget(FTree);
    across->addStretch();

    FTree->setObjectName("vst");
    FTree->setFixedWidth(kPageWidth);
    FTree->setFrameShape(QFrame::NoFrame);
    FTree->setHeaderHidden(true);
    FTree->setRootIsDecorated(false);
    FTree->setWordWrap(true);
    FTree->setUniformRowHeights(false);
    // The user cannot fold a row, so the texts below the rows stay in view; expandAll in SetRows
    // still works.
    FTree->setItemsExpandable(false);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The margins are the page's own: the frame's padding would show the workspace through it.
    FTree->setStyleSheet("QTreeWidget { padding: 21px 23px; background-color: palette(base); }");
    // The title and the page's word that it is empty are no rows of the report: the current row, which the focus
    // frames, passes from them by the keys to the paper below, or to none; a click on them leaves no paper current.
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // The setCurrentItem call below brings the handler here again, with null or a selectable
        // row, and this return ends the recursion.
        if (!current || (current->flags() & Qt::ItemIsSelectable))
            return;
        QTreeWidgetItem* below = QApplication::mouseButtons() == Qt::NoButton ? FTree->itemBelow(current) : nullptr;
        FTree->setCurrentItem(below && (below->flags() & Qt::ItemIsSelectable) ? below : nullptr, 0,
                              QItemSelectionModel::NoUpdate);
    });
    // A right click on the title makes the paper below it current, as any click does, but asks for no paper's menu.
    connect(FTree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (const QTreeWidgetItem* under = FTree->itemAt(at); under && !(under->flags() & Qt::ItemIsSelectable))
            return;
        guard([&] { ShowFocusedPaperMenu(FTree->viewport()->mapToGlobal(at)); });
    });
    // With no rows RowMade is not called, which matters because a derived form's override cannot
    // be reached from this constructor.
    SetRows({});
}

TAuditReportPageForm::~TAuditReportPageForm()
{
    FTree->clear();
    FDataItems.Clear();
    FReport.ReleaseReportForm();
    FReport.Unload();
}

Layout TAuditReportPageForm::BuildLayout()
{
    MenuItems commands = ToolCommands();
    if (!commands.empty())
        commands.push_back(Separator{});
    commands.push_back(acPrint);
    return Column{ToolBar{std::move(commands)}, Item{FWorkspace}.noCaption().stretch(1)}.flush();
}

void TAuditReportPageForm::SetRows(std::vector<TReportPageRow> rows)
{
    FRows = std::move(rows);
    const bool hasNotes = std::ranges::any_of(FRows, [](const TReportPageRow& row) { return !row.Note.isEmpty(); });
    // The 23 is the side padding of the style sheet, so 745 - 46 leaves 699 pixels. With notes the
    // columns take 50 + 569 + 80, without them 25 + 674; change the padding and this line
    // together.
    const int usable = kPageWidth - 2 * 23;
    FTree->clear();
    FTree->setColumnCount(hasNotes ? 3 : 2);
    FTree->setColumnWidth(0, hasNotes ? 50 : 25);
    FTree->setColumnWidth(1, hasNotes ? usable - 50 - 80 : usable - 25);
    if (hasNotes)
        FTree->setColumnWidth(2, 80);

    const QFont base = FTree->font();
    auto* title = new QTreeWidgetItem(FTree, {windowTitle()});
    // Leaving out ItemIsSelectable is what tells the title from a paper's row in the handlers of
    // the constructor.
    title->setFlags(Qt::ItemIsEnabled);
    title->setFont(0, Larger(base, 8, true));
    title->setTextAlignment(0, Qt::AlignHCenter | Qt::AlignTop);
    title->setFirstColumnSpanned(true);

    int number = 0;
    for (const TReportPageRow& row : FRows) {
        auto* item = new QTreeWidgetItem(FTree, {QString::number(++number), row.ItemName, row.Note});
        for (int column : {0, 1})
            item->setFont(column, Larger(base, 4, true));
        item->setForeground(2, palette().brush(QPalette::Disabled, QPalette::Text));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignTop);
        if (!row.Text.isEmpty()) {
            // The empty first column puts the text under the paper's name instead of under its
            // number.
            auto* text = new QTreeWidgetItem(item, {QString(), row.Text});
            text->setFont(1, Larger(base, 2, false));
        }
        // The item is already in the tree, so an override can find the row's number from its
        // index.
        RowMade(*item, row);
    }
    // A page with its title alone would look as if it had not been made.
    if (FRows.empty()) {
        auto* nothing = new QTreeWidgetItem(FTree, {tr("No working paper has anything for this report.")});
        nothing->setFlags(Qt::ItemIsEnabled);
        nothing->setFont(0, Larger(base, 2, false));
        nothing->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
        nothing->setTextAlignment(0, Qt::AlignHCenter | Qt::AlignTop);
        nothing->setFirstColumnSpanned(true);
    }
    FTree->setRootIsDecorated(false);
    // New items start folded and the user cannot open them, so without this the texts would stay
    // hidden.
    FTree->expandAll();
    FTree->scrollToTop();
}

// On an empty page item 1 is the message that there are no papers, not a row.
QTreeWidgetItem* TAuditReportPageForm::RowItem(int n) const
{
    return FTree->topLevelItem(n);
}

void TAuditReportPageForm::ShowFocusedPaperMenu(const QPoint& at)
{
    QTreeWidgetItem* focused = FTree->currentItem();
    if (!focused)
        return;
    if (focused->parent())
        focused = focused->parent();
    const int n = FTree->indexOfTopLevelItem(focused);
    // Index 0 is the title. On an empty page the message has index 1, which is above the row count
    // of 0, so it gets no menu either.
    if (n <= 0 || n > int(FRows.size()))
        return;
    if (IAuditDataItem* paper = FDataItems.GetItem(FRows[n - 1].ItemID))
        ShowItemMenu(*paper, at, FTree, {});
}

} // namespace quenley
