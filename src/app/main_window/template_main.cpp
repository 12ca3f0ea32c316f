#include "app/main_window/template_main.h"

#include "app/main_window/empty_workspace.h"
#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/dashboard.h"
#include "core/services/process_state.h"
#include "core/services/vel_services.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "ui/templates/base/form_utils.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>

namespace quenley {

namespace {

bool AnyFeatureWindowOpen()
{
    return TFormUtils::AnyTemplateFormOpen() || TFormUtils::AnyRibbonFormOpen();
}

} // namespace

TTemplateMain::TTemplateMain()
    : TVelTemplateRibbonForm({.Caption = "Quenley", .HelpContext = 1, .Size = {190, 42}}),
      rsbStatusBar(new QStatusBar(this)),
      FHintPanel(new QLabel(this))
{
    VelMainForm = this;
    FreeOnClose = true;
    rsbStatusBar->setObjectName("rsbStatusBar");
    rsbStatusBar->addPermanentWidget(FHintPanel);
    FFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now && isActiveWindow())
            KeepTheKeys();
    });
}

TTemplateMain::~TTemplateMain()
{
    disconnect(FFocusWatch);
}

/// The window's commands answer their keys only while the focus is within it, and nothing there need take it (the
/// ribbon's buttons take none): after the logon, after a dialog, or once the focused control had gone, Ctrl+D and the
/// other keys went nowhere. The window then holds the focus itself until a control takes it; a control that had it
/// gets it back as the window is activated again.
void TTemplateMain::KeepTheKeys()
{
    if (!focusWidget())
        setFocus(Qt::ActiveWindowFocusReason);
}

void TTemplateMain::DoCreate()
{
    const QString connection = VelServices->GetDBConnection().Name();
    setWindowTitle(QString("%1 (%2)").arg(QCoreApplication::applicationName(), connection));

    TabbedMDIManager = new WindowTabs(OwnRibbon(), this);
    TabbedMDIManager->setPlaceholder(new TEmptyWorkspace(connection));
    LayoutControl().hide();
    auto* rows = static_cast<QBoxLayout*>(layout());
    rows->addWidget(TabbedMDIManager, 1);
    rows->addWidget(rsbStatusBar);
}

bool TTemplateMain::CloseQuery()
{
    FClosing = true;
    if (VelDM)
        VelDM->SetLeaving(true);
    auto stayOpen = qScopeGuard([this] {
        FClosing = false;
        if (VelDM)
            VelDM->SetLeaving(false);
    });
    if (!CloseFeatureWindows())
        return false;
    stayOpen.dismiss();
    return true;
}

/// A window that refuses has edits at stake, so it keeps the program open too.
bool TTemplateMain::CloseFeatureWindows()
{
    if (AnyFeatureWindowOpen() && !confirm(tr("Close application?")))
        return false;
    return TFormUtils::CloseTemplateForms(TFormUtils::Stop) && TFormUtils::CloseRibbonForms(TFormUtils::Stop) &&
           !AnyFeatureWindowOpen();
}

void TTemplateMain::DoClose(TCloseAction& action)
{
    // With the database out of reach the settings are lost, but the user must still be able to leave.
    guard([&] { TVelTemplateRibbonForm::DoClose(action); });
    if (HasModule<IVelDashboard>())
        guard([] { AuditApp->Get<IVelDashboard>().Save(); });
}

bool TTemplateMain::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        const bool handled = TVelTemplateRibbonForm::event(event);
        KeepTheKeys();
        return handled;
    }
    if (event->type() != QEvent::StatusTip)
        return TVelTemplateRibbonForm::event(event);
    FHintPanel->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
}

} // namespace quenley
