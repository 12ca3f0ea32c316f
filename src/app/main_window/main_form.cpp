#include "app/main_window/main_form.h"

#include "app/main_window/command_rules.h"
#include "app/main_window/main_ribbon.h"
#include "core/database/db_connection.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/timesheet.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/editors/line_editor.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/application_menu.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "util/procs/command_line.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace quenley {

namespace {

constexpr int kSearchBoxCharacters = 22;

IAuditDataMethodsOfflineData* OfflineData()
{
    return HasModule<IAuditDataMethodsOfflineData>() ? &AuditApp->Get<IAuditDataMethodsOfflineData>() : nullptr;
}

} // namespace

TMain::TMain() : dxbAuditSearch(new QLineEdit(this)), dxdpTimesheetDate(new DateEditor("TimesheetDate", tr("Date")))
{
    SetUpSearchBox();
    SetUpDateBox();
    StoreValue(
        "ActiveTab", [this] { return OwnRibbon()->ownActiveTab(); },
        [this](const QString& tab) { OwnRibbon()->setActiveTab(tab); });
}

qint64 TMain::CurrentAuditID()
{
    return AuditApp && HasModule<IAuditDataMethods>() ? AuditApp->Audits().CurrentAuditID() : -1;
}

void TMain::SetUpSearchBox()
{
    Action& search = FCommands.Add("acAuditSearch", tr("Search"), "search",
                                   {[this] { Search(); }, HasModule<IAuditDataMethods>()}, {.shortcut = "Ctrl+D"});
    dxbAuditSearch->setObjectName("dxbAuditSearch");
    dxbAuditSearch->setPlaceholderText(search.text());
    dxbAuditSearch->setFixedWidth(fontMetrics().averageCharWidth() * kSearchBoxCharacters);
    dxbAuditSearch->addAction(&search, QLineEdit::TrailingPosition);
    dxbAuditSearch->installEventFilter(this);
}

void TMain::SetUpDateBox()
{
    // The box is the program's own date editor: it keeps every key as typed and reads the whole text in the user's
    // short date edit format, so that a date typed in another form is refused with a word rather than read as some
    // other day. It shows the user's short date, also after it is changed in the settings.
    const auto open = [this] { AuditApp->Timesheet().TimesheetForDate(dxdpTimesheetDate->value().toDate()); };
    FCommands.Add("acTimesheetSelectedDaySheet", tr("Timesheet for date"), "calendar-day",
                  {open, HasModule<IAuditTimesheet>()});
    dxdpTimesheetDate->setParent(this);
    dxdpTimesheetDate->setObjectName("dxdpTimesheetDate");
    dxdpTimesheetDate->installEventFilter(this);
}

void TMain::BuildRibbon(Ribbon& ribbon)
{
    const TMainRibbon arrangement(FCommands, *dxbAuditSearch, *dxdpTimesheetDate);
    ApplicationMenu& menu = arrangement.Fill(ribbon);
    arrangement.Fill(*rsbStatusBar);
    menu.setPane(tr("Recent projects"), &TMain::RecentProjects, tr("The engagements you open are listed here."));
    connect(&menu, &ApplicationMenu::entryChosen, this,
            guarded([](const QVariant& key) { OpenRecentProject(key.toLongLong()); }));
}

/// The engagements that the user opened last and may open still, read as the application menu opens.
QList<ApplicationMenu::Entry> TMain::RecentProjects()
{
    QList<ApplicationMenu::Entry> entries;
    if (!AuditApp || !HasModule<IAuditDataMethods>())
        return entries;
    guard([&] {
        for (const TRecentAudit& audit : AuditApp->Audits().RecentAudits())
            entries << ApplicationMenu::Entry{audit.Caption, audit.Name, audit.AuditID};
    });
    return entries;
}

/// As "Select engagement" opens one: an engagement that the user may no longer see is refused by its opening.
void TMain::OpenRecentProject(qint64 auditID)
{
    IAuditDataMethods& audits = AuditApp->Audits();
    audits.EditAudit(auditID);
    audits.Save();
}

void TMain::DoCreate()
{
    TTemplateMain::DoCreate();
    const WaitCursor wait;
    if (InstallWaitingOfflineData())
        return;

    IVelACLUser& user = VelServices->GetUser();
    // Not on an offline copy, whose administrator's login stands for the member who took it.
    FCommands.Show({"dxiConvertDocuments"}, user.IsDBOwner() && ParseCommandLine().contains("service") &&
                                                !VelServices->GetDBConnection().IsOffline());
    FCommands["acServiceUserDetails"].setText(user.GetFullName().replace('&', "&&"));
    FollowCurrentAudit();
}

/// True when an offline copy has taken in new engagements, after which the program restarts.
bool TMain::InstallWaitingOfflineData()
{
    if (!VelServices->GetDBConnection().IsOffline())
        return false;
    FCommands["acExportOfflineData"].setText(tr("Prepare for return"));
    return OfflineData() && OfflineData()->CheckDataInit();
}

void TMain::FollowCurrentAudit()
{
    const auto apply = [this](IAuditDataMethod* current) { ApplyEngagementRules(FCommands, *OwnRibbon(), current); };
    if (!HasModule<IAuditDataMethods>())
        return apply(nullptr);

    IAuditDataMethods& audits = AuditApp->Audits();
    audits.Load();
    audits.SetOnChangeAudit(apply);
    // The engagement worked on last may be one that the user can no longer open, as when taken off its team: its
    // refusal is shown and the program starts with none, where it ended the start at every logon.
    IAuditDataMethod* current = nullptr;
    guard([&] { current = audits.CurrentAudit(); });
    apply(current);
    if (audits.CurrentAuditID() >= 0)
        OwnRibbon()->setActiveTab("rtAudit");
}

void TMain::DoLoadFormSettings()
{
    ApplyPermissionRules(FCommands, *OwnRibbon());
    dxdpTimesheetDate->setValue(QDate::currentDate());
    TTemplateMain::DoLoadFormSettings();
}

void TMain::AfterShowHook()
{
    const bool mayMerge = OfflineData() && !VelServices->GetDBConnection().IsOffline() &&
                          VelServices->GetUser().GetACL("OfflineData") == aclWrite;
    if (mayMerge && OfflineData()->CheckForReturningData() &&
        confirm(tr("Offline data is prepared for return.\nDo you want to merge data?"), MessageKind::Information))
        OfflineData()->ImportOfflineData();
}

void TMain::DoClose(TCloseAction& action)
{
    if (HasModule<IAuditDataMethods>())
        guard([] { AuditApp->Audits().Save(); });
    TTemplateMain::DoClose(action);
}

void TMain::BeforeDestruction()
{
    if (AuditApp && HasModule<IAuditDataMethods>())
        AuditApp->Audits().SetOnChangeAudit({});
}

bool TMain::eventFilter(QObject* watched, QEvent* event)
{
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == dxbAuditSearch && key == Qt::Key_Escape) {
        dxbAuditSearch->clear();
    } else if (watched == dxbAuditSearch && enter) {
        FCommands["acAuditSearch"].execute();
    } else if (watched == dxdpTimesheetDate && enter) {
        // A text that is no date is refused by the editor, which says so; no timesheet opens then.
        if (guard([this] { dxdpTimesheetDate->confirm(); }))
            FCommands["acTimesheetSelectedDaySheet"].execute();
    } else {
        return TTemplateMain::eventFilter(watched, event);
    }
    return true;
}

void TMain::Search()
{
    IAuditDataMethod* engagement = RequireCurrentAudit();
    if (!engagement)
        return;
    const QString criteria = dxbAuditSearch->text();
    dxbAuditSearch->clear();
    if (criteria.isEmpty())
        engagement->SearchItems();
    else
        engagement->OpenItemMatching(criteria);
}

} // namespace quenley
