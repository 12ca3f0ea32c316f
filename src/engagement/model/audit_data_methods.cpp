#include "engagement/model/audit_data_methods.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "engagement/model/audit_data_item.h"
#include "engagement/model/script_objects.h"
#include "platform/widgets/guard.h"
#include "util/settings/app_storage.h"

#include <QApplication>

namespace quenley {
namespace {

const Sql kNamespaces{"select NAMESPACE_ID, NAMESPACE from AUDIT_NAMESPACES"};
// Only whether the user has any engagement: the first row found ends the search, whatever the firm holds. Every team
// row belongs to an engagement, so the user's teams answer it without the engagements' view, whose tables the server
// would otherwise have to read in before the main window first shows.
const Sql kHasAudits{"select iif(exists (select 1 from VIEW_CURRENT_EMPLOYEE_TEAMS), 1, 0) from RDB$DATABASE"};
const Sql kWorkingAudit{"select WORKING_AUDIT from VIEW_EMPLOYEE_AUDIT_WORK"};
const Sql kSaveWorkingAudit{"execute procedure UPDATE_WORKING_AUDIT(:WORKING_AUDIT)"};
const Sql kFirstAudit{"select first 1 AUDIT_ID from VIEW_USER_AUDITS"};
// Whether the user may still open the engagement, as its opening reads it.
const Sql kStillOpens{"select count(*) from VIEW_USER_AUDITS where AUDIT_ID = :AUDIT_ID"};
// A planned engagement has no method yet, and nobody opens it.
const Sql kRecentAudit{"select CONTRACTOR_NAME, AUDIT_PERIOD, AUDIT_SHIF, AUDIT_NAME from VIEW_USER_AUDITS "
                       "where AUDIT_ID = :AUDIT_ID and AUDIT_HAS_METHOD = 1"};

/// The user's own settings document that keeps the engagements opened last, newest first, and how many it keeps.
const QString kRecentDocument = "RecentProjects";
const QString kRecentKeys = "RecentProjects/Audits";
constexpr int kRecentAudits = 10;

/// How long the announcements of a burst of changes are gathered before the manager reads again.
constexpr int kEventRefreshDelay = 100;

/// Without any level on engagements the manager stays empty.
bool SeesAudits()
{
    return !EngagementAccessChecked() || VelServices->GetUser().GetACL("Audits") != aclNone;
}

QList<qint64> StoredRecentAudits()
{
    TAppStorage storage;
    VelDM->LoadXMLAppStorage(storage, kRecentDocument);
    QList<qint64> keys;
    for (const QString& text : storage.ReadString(kRecentKeys).split(',', Qt::SkipEmptyParts)) {
        bool isKey = false;
        const qint64 key = text.toLongLong(&isKey);
        if (isKey && !keys.contains(key))
            keys << key;
    }
    return keys;
}

} // namespace

// The program hears only the changes of the user's own engagements, often many in one burst: they all come to one
// refresh.
TAuditDataMethods::TAuditDataMethods()
{
    FEventRefresh.setSingleShot(true);
    FEventRefresh.setInterval(kEventRefreshDelay);
    QObject::connect(&FEventRefresh, &QTimer::timeout, guarded([this] { Refresh(); }));
}

void TAuditDataMethods::ListenToOwnAudits()
{
    const qint64 employee = VelServices->GetUser().GetID();
    if (employee == FEventsEmployee)
        return;
    VelServices->GetDBConnection().UnregisterEvent(FEvents);
    FEvents = -1;
    FEventsEmployee = employee;
    if (employee > 0)
        FEvents = VelServices->GetDBConnection().RegisterEvent(OwnAuditsEvent(employee), [this](const QString&) {
            if (!FEventRefresh.isActive())
                FEventRefresh.start();
        });
}

TAuditDataMethods::~TAuditDataMethods()
{
    if (FCurrentAudit)
        CloseCurrent();
    if (VelServices)
        VelServices->GetDBConnection().UnregisterEvent(FEvents);
}

void TAuditDataMethods::DoChangeAudit()
{
    if (FOnChangeAudit)
        FOnChangeAudit(CurrentAudit());
}

void TAuditDataMethods::SetOnChangeAudit(std::function<void(IAuditDataMethod*)> handler)
{
    FOnChangeAudit = std::move(handler);
}

void TAuditDataMethods::ReadNamespacesAndCount(Transaction& read)
{
    FNamespaces.clear();
    for (const Query& row : read.query(kNamespaces))
        FNamespaces[row["NAMESPACE_ID"].toInt64()] = row["NAMESPACE"].toString();
    FHasProjects = read.scalar(kHasAudits).toInt64() != 0;
}

void TAuditDataMethods::Load()
{
    if (!SeesAudits())
        return;
    ListenToOwnAudits();
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    ReadNamespacesAndCount(read);
    if (!FHasProjects) {
        FCurrentAuditID = -1;
        return;
    }
    FCurrentAuditID = read.scalar(kWorkingAudit).toId();
    read.commit();
    DoChangeAudit();
}

void TAuditDataMethods::Save()
{
    if (!SeesAudits())
        return;
    Transaction write(VelDM->cnVel);
    SaveScope save(write);
    write.execute(kSaveWorkingAudit, {{"WORKING_AUDIT", Value::idOrNull(FCurrentAuditID)}});
}

// Another user's change of any engagement brings this, so it keeps the engagement the user works on: the one stored
// in the database is what the user worked on when the program last stopped. One that he may no longer open, as a
// colleague took him off its team, is let go with its windows, whatever other engagements he is on.
void TAuditDataMethods::Refresh()
{
    if (SeesAudits()) {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        ReadNamespacesAndCount(read);
        if (FHasProjects && FCurrentAuditID >= 0 &&
            read.scalar(kStillOpens, {{"AUDIT_ID", FCurrentAuditID}}).toInt64() == 0)
            FCurrentAuditID = -1;
    }
    if (!FHasProjects)
        FCurrentAuditID = -1;
    if (FCurrentAuditID < 0)
        UnloadCurrent();
    DoChangeAudit();
}

IAuditDataMethod* TAuditDataMethods::CurrentAudit()
{
    if (FCurrentAuditID < 0)
        return nullptr;
    return &OpenAudit(FCurrentAuditID);
}

IAuditDataMethod& TAuditDataMethods::OpenAudit(qint64 auditID)
{
    if (FCurrentAudit && FCurrentAudit->AuditID() == auditID)
        return *FCurrentAudit;
    if (FCurrentAudit) {
        CloseCurrent();
        QApplication::processEvents();
        // An event handled meanwhile may have opened one already.
        if (FCurrentAudit && FCurrentAudit->AuditID() == auditID)
            return *FCurrentAudit;
        FCurrentAudit.reset();
    }
    FCurrentAuditID = auditID;
    try {
        FCurrentAudit = std::make_unique<TAuditDataMethod>(auditID, [this](IAuditDataMethod* engagement) {
            if (FOnChangeAudit)
                FOnChangeAudit(engagement);
        });
    } catch (...) {
        FCurrentAudit.reset();
        FCurrentAuditID = -1;
        DoChangeAudit();
        throw;
    }
    DoChangeAudit();
    return *FCurrentAudit;
}

void TAuditDataMethods::EditAudit(qint64 auditID)
{
    OpenAudit(auditID).Edit();
    RememberOpened(auditID);
}

QList<TRecentAudit> TAuditDataMethods::RecentAudits()
{
    if (!SeesAudits())
        return {};
    const QList<qint64> keys = StoredRecentAudits();
    QList<TRecentAudit> recent;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    for (const qint64 key : keys) {
        Query row = read.query(kRecentAudit, {{"AUDIT_ID", key}});
        if (row.next())
            recent << TRecentAudit{key,
                                   AuditCaption(row["CONTRACTOR_NAME"].toString(), row["AUDIT_PERIOD"].toInt(),
                                                row["AUDIT_SHIF"].toString()),
                                   row["AUDIT_NAME"].toString()};
    }
    return recent;
}

void TAuditDataMethods::RememberOpened(qint64 auditID)
{
    QStringList keys{QString::number(auditID)};
    for (const TRecentAudit& audit : RecentAudits()) {
        if (audit.AuditID != auditID && keys.size() < kRecentAudits)
            keys << QString::number(audit.AuditID);
    }
    TAppStorage storage;
    storage.WriteString(kRecentKeys, keys.join(','));
    VelDM->SaveXMLAppStorage(storage, kRecentDocument);
}

void TAuditDataMethods::SetCurrentAuditID(qint64 auditID)
{
    if (auditID == FCurrentAuditID)
        return;
    CloseCurrent();
    FCurrentAuditID = auditID;
    DoChangeAudit();
}

void TAuditDataMethods::UnloadCurrent()
{
    FCurrentAudit.reset();
}

void TAuditDataMethods::CloseCurrent()
{
    UnloadCurrent();
    FCurrentAuditID = -1;
    DoChangeAudit();
}

QString TAuditDataMethods::CurrentAuditCaption()
{
    if (FCurrentAuditID >= 0)
        if (IAuditDataMethod* engagement = CurrentAudit())
            return engagement->Caption();
    return tr("None");
}

void TAuditDataMethods::OpenFirst()
{
    if (!SeesAudits())
        return;
    Value first;
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        first = read.scalar(kFirstAudit);
    }
    if (!first.isNull())
        OpenAudit(first.toInt64());
}

bool TAuditDataMethods::IsCurrentTeamleader()
{
    IAuditDataMethod* engagement = FCurrentAuditID < 0 ? nullptr : CurrentAudit();
    return engagement && engagement->IsTeamLeader();
}

bool TAuditDataMethods::CanEditCurrentMethod()
{
    IAuditDataMethod* engagement = FCurrentAuditID < 0 ? nullptr : CurrentAudit();
    return engagement && engagement->CanEditMethod();
}

IAuditDataLifecycle& TAuditDataMethods::Lifecycle()
{
    return AuditApp->Get<IAuditDataLifecycle>();
}

void TAuditDataMethods::Show()
{
    Lifecycle().Show(-1);
}

void TAuditDataMethods::ChooseAudit(bool modal)
{
    if (!FHasProjects)
        throw Error(tr("There is nothing to choose"));
    Lifecycle().ChooseAudit(modal, -1);
}

void TAuditDataMethods::ShowContractorAudits(qint64 contractorID)
{
    Lifecycle().Show(contractorID);
}

void TAuditDataMethods::ContractorAudits(qint64 contractorID)
{
    if (!FHasProjects)
        throw Error(tr("There is nothing to choose"));
    Lifecycle().ChooseAudit(true, contractorID);
}

bool TAuditDataMethods::RefreshingAfter(bool ran)
{
    if (ran)
        Refresh();
    return ran;
}

void TAuditDataMethods::New(qint64 contractorID)
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    RefreshingAfter(Lifecycle().New(contractorID));
}

void TAuditDataMethods::Edit(qint64 auditID)
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    RefreshingAfter(Lifecycle().Edit(auditID));
}

bool TAuditDataMethods::CompleteAudit(qint64 auditID)
{
    return RefreshingAfter(Lifecycle().CompleteAudit(auditID));
}

bool TAuditDataMethods::UnCompleteAudit(qint64 auditID)
{
    return RefreshingAfter(Lifecycle().UnCompleteAudit(auditID));
}

bool TAuditDataMethods::CopyAudit(qint64 auditID)
{
    return RefreshingAfter(Lifecycle().CopyAudit(auditID));
}

bool TAuditDataMethods::DeleteAudit(qint64 auditID)
{
    return RefreshingAfter(Lifecycle().DeleteAudit(auditID));
}

void TAuditDataMethods::EditAuditMethod(qint64 auditID)
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    Lifecycle().EditAuditMethod(auditID);
}

void RegisterEngagementModel()
{
    RegisterItemArchiveReadings();
    RegisterModule<IAuditDataMethods, TAuditDataMethods>();
    RegisterEngagementScriptObjects();
}

} // namespace quenley
