/*
 * Makes a window act as a tab or on its own. MainTabs decides which: when it finds the main
 * window's tabs, showing and hiding go through them, otherwise through the window itself.
 */
#include "ui/templates/base/template_form.h"

#include "core/services/process_state.h"
#include "platform/widgets/ribbon/window_tabs.h"

#include <QEvent>

namespace quenley {

TTemplateWindow::TTemplateWindow(TWindowKind kind, const TWindowInfo& info)
    : TVelTemplateStoredBaseForm(info, kind == wkRibbonForm || kind == wkSDIRibbonForm),
      FKind(kind),
      FNotMDIChild(info.SDIForm)
{
    FreeOnClose = CanBeMDIChild();
}

QString TTemplateWindow::StoragePath() const
{
    // A wkForm class TNotes keeps its values under TNotes/ as a tab and under TNotes-SDI/ with
    // SDIForm, so neither overwrites the other's placement.
    return ClassName() + (CanBeMDIChild() && FNotMDIChild ? "-SDI/" : "/");
}

/// Null for a window that stands alone, and for any while there is no main window.
WindowTabs* TTemplateWindow::MainTabs() const
{
    return IsMDIChild() && !IsModal() && VelMainForm ? VelMainForm->findChild<WindowTabs*>() : nullptr;
}

void TTemplateWindow::ShowIt()
{
    if (WindowTabs* tabs = MainTabs())
        tabs->showWindow(this);
    else
        TVelTemplateStoredBaseForm::ShowIt();
}

void TTemplateWindow::DoShowHide()
{
    WindowTabs* const tabs = MainTabs();
    if (tabs && tabs->currentWidget() == this)
        Withdraw();
    else if (!tabs && isActiveWindow() && !isMinimized())
        showMinimized();
    else
        ShowIt();
}

void TTemplateWindow::changeEvent(QEvent* event)
{
    TVelTemplateStoredBaseForm::changeEvent(event);
    const bool takesApplicationAlong = IsModal() || !CanBeMDIChild();
    // Minimising or restoring such a window does the same to the main one; setFlag leaves its
    // other states, such as maximised, unchanged.
    if (event->type() == QEvent::WindowStateChange && takesApplicationAlong && VelMainForm)
        VelMainForm->setWindowState(VelMainForm->windowState().setFlag(Qt::WindowMinimized, isMinimized()));
}

} // namespace quenley
