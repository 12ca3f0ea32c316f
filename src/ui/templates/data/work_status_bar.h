#pragma once

#include "platform/widgets/ribbon/ribbon_item.h"

#include <QElapsedTimer>
#include <QStatusBar>

class QProgressBar;

namespace quenley {

class RibbonToolBar;

/// The status bar of a data-bound window: its own commands, and the progress of work that takes a while.
/// It stays out of sight while it has neither: no command, or none of them shown, and no work going on.
class TWorkStatusBar : public QStatusBar
{
    Q_DECLARE_TR_FUNCTIONS(TWorkStatusBar)

public:
    explicit TWorkStatusBar(QWidget* parent);

    void AddItems(const RibbonItems& items);
    /// Those of that action.
    void RemoveItems(const QAction* action);

    void BeginWork(int steps);
    void Step();
    void EndWork();

private:
    void ShowWhatApplies();

    RibbonItems FItems;
    RibbonToolBar* FToolBar;
    QProgressBar* FProgress;
    QElapsedTimer FTimer;
};

} // namespace quenley
