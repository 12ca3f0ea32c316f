#pragma once

#include "app/main_window/main_commands.h"
#include "app/main_window/template_main.h"
#include "platform/widgets/ribbon/application_menu.h"

class QLineEdit;

namespace quenley {

class DateEditor;

/// The main window. It keeps its commands in step with the user's permissions and the current engagement.
class TMain : public TTemplateMain
{
    Q_DECLARE_TR_FUNCTIONS(TMain)

public:
    TMain();

    /// -1 when no engagement is current.
    static qint64 CurrentAuditID();

    /// The names of the commands that stay hidden because their feature is missing.
    QStringList UnavailableCommands() const { return FCommands.Unavailable(); }

protected:
    void BuildRibbon(Ribbon& ribbon) override;
    void DoCreate() override;
    void DoLoadFormSettings() override;
    void AfterShowHook() override;
    void DoClose(TCloseAction& action) override;
    void BeforeDestruction() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpSearchBox();
    void SetUpDateBox();
    bool InstallWaitingOfflineData();
    void FollowCurrentAudit();
    void Search();
    static QList<ApplicationMenu::Entry> RecentProjects();
    static void OpenRecentProject(qint64 auditID);

    TMainCommands FCommands{*this};
    QLineEdit* dxbAuditSearch;
    DateEditor* dxdpTimesheetDate;
};

} // namespace quenley
