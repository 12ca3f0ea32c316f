/*
 * Shows commands and a progress bar in a status bar that hides itself when it has neither to show.
 * Work runs as BeginWork, a Step for each unit done, then EndWork, which hides the progress again.
 */
#include "ui/templates/data/work_status_bar.h"

#include "platform/widgets/busy.h"
#include "platform/widgets/ribbon/ribbon_tool_bar.h"

#include <QProgressBar>

#include <algorithm>

namespace quenley {
namespace {

constexpr int kQuietMilliseconds = 400;

} // namespace

TWorkStatusBar::TWorkStatusBar(QWidget* parent)
    : QStatusBar(parent), FToolBar(new RibbonToolBar(this)), FProgress(new QProgressBar(this))
{
    setObjectName("rsbStatusBar");
    setSizeGripEnabled(false);
    FProgress->setToolTip(tr("Progress"));
    FProgress->setTextVisible(false);
    FProgress->setMaximumWidth(fontMetrics().horizontalAdvance('0') * 24);
    addWidget(FToolBar);
    addPermanentWidget(FProgress);
    EndWork();
}

void TWorkStatusBar::AddItems(const RibbonItems& items)
{
    FItems.insert(FItems.end(), items.begin(), items.end());
    FToolBar->setItems(FItems);
    for (const RibbonItem& item : items) {
        // An action added a second time gets no second connection.
        for (QAction* action : item.actions())
            connect(action, &QAction::visibleChanged, this, &TWorkStatusBar::ShowWhatApplies, Qt::UniqueConnection);
    }
    ShowWhatApplies();
}

void TWorkStatusBar::RemoveItems(const QAction* action)
{
    std::erase_if(FItems, [action](const RibbonItem& item) { return item.action == action; });
    FToolBar->setItems(FItems);
    ShowWhatApplies();
}

void TWorkStatusBar::BeginWork(int steps)
{
    // With zero steps the range is 0 to 0, which Qt draws as a busy indicator.
    FProgress->setRange(0, steps);
    FProgress->setValue(0);
    FTimer.start();
}

void TWorkStatusBar::Step()
{
    // Counts during the quiet time too, so a bar that first appears at 450 ms already stands at
    // the right step, while work done within 400 ms never shows it.
    FProgress->setValue(FProgress->value() + 1);
    if (!FTimer.hasExpired(kQuietMilliseconds))
        return;
    FProgress->show();
    show();
    keepPainting();
}

void TWorkStatusBar::EndWork()
{
    FProgress->hide();
    ShowWhatApplies();
}

// A window whose every command here is hidden, as one that has nothing to read again hides Refresh, keeps no empty
// band under its buttons.
void TWorkStatusBar::ShowWhatApplies()
{
    // isHidden looks at the progress bar's own flag; isVisible would also be false whenever this
    // status bar is hidden, and so could not bring it back.
    setVisible(!FProgress->isHidden() || std::ranges::any_of(FItems, &RibbonItem::isShown));
}

} // namespace quenley
