#include "ui/templates/data/work_status_bar.h"

#include "platform/widgets/busy.h"
#include "platform/widgets/ribbon/ribbon_tool_bar.h"

#include <QProgressBar>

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
    show();
}

void TWorkStatusBar::RemoveItems(const QAction* action)
{
    std::erase_if(FItems, [action](const RibbonItem& item) { return item.action == action; });
    FToolBar->setItems(FItems);
    setVisible(!FItems.empty());
}

void TWorkStatusBar::BeginWork(int steps)
{
    FProgress->setRange(0, steps);
    FProgress->setValue(0);
    FTimer.start();
}

void TWorkStatusBar::Step()
{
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
    setVisible(!FItems.empty());
}

} // namespace quenley
