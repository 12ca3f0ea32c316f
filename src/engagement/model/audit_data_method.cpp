/*
 * Holds one open engagement: its header values and options, its tree of sections, its main window
 * and the lookups that turn UIDs into sections and papers. The constructor reads the header
 * through a view limited to the user, then registers for database events; each event reads the
 * data again, alerts the windows and calls the owner's callback. The section tree is built on
 * first request and dropped by Unload, which also runs when the last window is gone. In the
 * lookups a negative ID means that nothing was found. The destructor stops the events first, then
 * closes the window, and only then releases the parts and the tree that the window may use.
 */
#include "engagement/model/audit_data_method.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/modules/contractors.h"
#include "core/modules/engagement_parts.h"
#include "core/modules/organisation.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "engagement/model/item_classes.h"
#include "platform/widgets/busy.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/base/form_utils.h"

#include <QApplication>

namespace quenley {
namespace {

// Used for opening and for each refresh. The view shows an engagement only to those with access,
// so a missing row is taken as a lack of permission, not as an error of the database.
const Sql kHeader{"select STEP_ID, NAMESPACE_ID, STEP_NAME, AUDIT_SHIF, AUDIT_NAME, AUDIT_NOTE, AUDIT_PERIOD, "
                  "AUDIT_TYPE, ENGAGEMENT_TYPE, AUDIT_IS_PROJECT, AUDIT_COMPLETED, AUDIT_ACCOUNTING_TYPE, "
                  "AUDIT_ACC_USE_CONTROLTB, SMALL_TEAM, CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_EMAIL, "
                  "ORGANISATION_ID, EDIT_METHOD, IS_TEAM_LEADER, IS_MANAGER, IS_PARTNER "
                  "from VIEW_USER_AUDITS where AUDIT_ID = :AUDIT_ID"};
const Sql kOptions{"select DISABLE_DEPENDENCIES, DISABLE_STATEMENT_CALCULATION from VIEW_USER_AUDIT_AUDITS_OPTS "
                   "where AUDIT_ID = :AUDIT_ID"};
const Sql kOrganisation{"select ORGANISATION_ID from VIEW_USER_AUDITS where AUDIT_ID = :AUDIT_ID"};
// Asks for the engagement as well as the paper, so the ID of a paper from another engagement finds
// nothing.
const Sql kItemPlace{
    "select ITEM_TYPE, STEP_ID from TM_AUDIT_STEP_ITEMS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};

// Namespace 0 asks for elements without one; -1 for those of the engagement's own.
const Sql kItemByUID{"select first 1 ITEM_ID from VIEW_USER_AUDIT_STEP_ITEMS_NS "
                     "where ITEM_UID = :UID and AUDIT_ID = :AUDIT_ID and NAMESPACE_ID %namespace%",
                     {{{"namespace", "is null"}}, {{"namespace", "= :NAMESPACE_ID"}}}};
// Ignores namespaces; when several of them hold the same UID, "first 1" without an order leaves
// open which paper comes back.
const Sql kItemByAnyUID{"select first 1 ITEM_ID from VIEW_USER_AUDIT_STEP_ITEMS_NS "
                        "where ITEM_UID = :UID and AUDIT_ID = :AUDIT_ID"};
// Two variants are needed because in SQL a comparison "= NULL" is never true: variant 0 tests "is
// null", variant 1 binds the ID.
const Sql kStepByUID{"select first 1 STEP_ID from VIEW_USER_AS_AUDIT_STEPS "
                     "where STEP_UID = :UID and AUDIT_ID = :AUDIT_ID and NAMESPACE_ID %namespace%",
                     {{{"namespace", "is null"}}, {{"namespace", "= :NAMESPACE_ID"}}}};
const Sql kItemByNamespaceName{"select first 1 ITEM_ID from VIEW_USER_AUDIT_STEP_ITEMS_NS "
                               "where ITEM_UID = :UID and AUDIT_ID = :AUDIT_ID and NAMESPACE = :NAMESPACE"};
const Sql kStepByNamespaceName{"select first 1 STEP_ID from VIEW_USER_AS_AUDIT_STEPS_NS "
                               "where STEP_UID = :UID and AUDIT_ID = :AUDIT_ID and NAMESPACE = :NAMESPACE"};

bool AuditMethodsGranted()
{
    return VelServices->GetUser().GetACL("AuditMethods") == aclWrite;
}

} // namespace

TAuditDataMethod::TAuditDataMethod(qint64 auditID, std::function<void(IAuditDataMethod*)> onChanged)
    : FAuditID(auditID), FOnChanged(std::move(onChanged))
{
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        Query row = read.query(kHeader, {{"AUDIT_ID", auditID}});
        // Ends the construction before anything is registered, so a refused opening leaves nothing
        // to undo.
        if (!row.next())
            throw Error(tr("You have no permission to perform this action."));
        FRootStepID = row["STEP_ID"].toId();
        // A missing namespace becomes 0, the value for which FindItemID and FindStepID choose the
        // "is null" variant.
        FNameSpaceID = row["NAMESPACE_ID"].isNull() ? 0 : row["NAMESPACE_ID"].toInt64();
        Read(row);
        row.close();
        ReadOptions(read);
    }
    try {
        // The caption may bring engagement parts into being. When a constructor throws, the
        // destructor does not run, so the handler below has to release them itself.
        FCaption = MakeCaption();
    } catch (...) {
        ReleaseParts();
        throw;
    }
    // Registered last for the same reason: if an earlier step throws, no registration is left
    // behind that calls into a destroyed object.
    Listen();
}

// The engagement's own row, its team and its client. The client is the one the row names now, so an engagement given
// another client while open follows that one, and no longer the one it opened with.
void TAuditDataMethod::Listen()
{
    // The new registration is made before the old one is dropped, so no event falls between them.
    // For engagement 7 with client 12 the names are
    // "AUDIT_BRU_7,TEAM_CHANGED_7,CONTRACTOR_BRU_12".
    IVelDBConnection& connection = VelServices->GetDBConnection();
    const int previous = std::exchange(
        FEvents, connection.RegisterEvent(
                     QString("AUDIT_BRU_%1,TEAM_CHANGED_%1,CONTRACTOR_BRU_%2").arg(FAuditID).arg(FContractorID),
                     [this](const QString&) { OnEvent(); }));
    connection.UnregisterEvent(previous);
    // Remembers which client the registration names; UpdateData compares against it to see when to
    // register again.
    FEventsContractorID = FContractorID;
}

QString AuditCaption(const QString& client, int period, const QString& code)
{
    // Client "North", period 2024 and code "A1" give "North (2024) A1".
    return QString("%1 (%2) %3").arg(client).arg(period).arg(code);
}

// The user's caption format fills in the engagement's common data; without one, client, period and code.
QString TAuditDataMethod::MakeCaption()
{
    const QString& format = AppProperties().MethodProperties.CaptionFormat;
    // Falls back to the plain caption also when a format is set but no feature supplies the common
    // data that would fill it.
    if (format.isEmpty() || !HasEngagementPart<IAuditDataCommonDatasets>())
        return AuditCaption(FContractorName, FPeriod, FCode);
    return Part<IAuditDataCommonDatasets>().GetCaption(format);
}

TVelGUIUpdater& TAuditDataMethod::GUIUpdater()
{
    if (!FGUIUpdater)
        FGUIUpdater = std::make_unique<TVelGUIUpdater>(*this);
    return *FGUIUpdater;
}

TAuditDataMethod::~TAuditDataMethod()
{
    // The services may already be gone when the program shuts down. Where they exist, events are
    // stopped first, so none arrives while the members below are being taken apart.
    if (VelServices)
        VelServices->GetDBConnection().UnregisterEvent(FEvents);
    // Must come before the parts and the tree are released, since the window works on both and its
    // destroyed handler calls into this object.
    CloseEditForm();
    ReleaseParts();
    Unload();
}

// Shared by the constructor and UpdateData, so it takes just the values that may change while the
// engagement is open. The root section and the namespace are read once, in the constructor.
void TAuditDataMethod::Read(const Query& row)
{
    FMethodName = row["STEP_NAME"].toString();
    FCode = row["AUDIT_SHIF"].toString();
    FName = row["AUDIT_NAME"].toString();
    FNote = row["AUDIT_NOTE"].toString();
    FPeriod = row["AUDIT_PERIOD"].toInt();
    FAuditType = TAuditType(row["AUDIT_TYPE"].toInt());
    FEngagementKind = TEngagementKind(row["ENGAGEMENT_TYPE"].toInt());
    FIsProject = row["AUDIT_IS_PROJECT"].toBool();
    FCompleted = row["AUDIT_COMPLETED"].toBool();
    FAuditAccountingType = TAuditAccountingType(row["AUDIT_ACCOUNTING_TYPE"].toInt());
    FAuditAccountingUseControlTB = row["AUDIT_ACC_USE_CONTROLTB"].toBool();
    FIsSmallTeam = row["SMALL_TEAM"].toBool();
    FContractorID = row["CONTRACTOR_ID"].toId();
    FContractorName = row["CONTRACTOR_NAME"].toString();
    FContractorEmail = row["CONTRACTOR_EMAIL"].toString();
    FCanEditMethod = row["EDIT_METHOD"].toBool();
    FIsTeamLeader = row["IS_TEAM_LEADER"].toBool();
    FIsManager = row["IS_MANAGER"].toBool();
    FIsPartner = row["IS_PARTNER"].toBool();
}

// An engagement without an options row counts as having both options off.
void TAuditDataMethod::ReadOptions(Transaction& transaction)
{
    const std::optional<Record> options = transaction.row(kOptions, {{"AUDIT_ID", FAuditID}});
    FDisabledActivators = options && (*options)["DISABLE_DEPENDENCIES"].toBool();
    FDisabledStatementAutoCalculation = options && (*options)["DISABLE_STATEMENT_CALCULATION"].toBool();
}

void TAuditDataMethod::UpdateData()
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    Query row = read.query(kHeader, {{"AUDIT_ID", FAuditID}});
    // One who has left the team keeps what was read last; the next opening refuses.
    if (!row.next())
        return;
    Read(row);
    row.close();
    ReadOptions(read);
    // Registers again only when the client has changed and a registration exists. If client 12 was
    // replaced by 15, Listen swaps CONTRACTOR_BRU_12 for CONTRACTOR_BRU_15.
    if (FContractorID != FEventsContractorID && FEvents >= 0)
        Listen();
}

void TAuditDataMethod::OnEvent()
{
    // Must precede the two notifications, because the windows and the owner read the values from
    // this object.
    UpdateData();
    GUIUpdater().AlertClients();
    if (FOnChanged)
        FOnChanged(this);
}

bool TAuditDataMethod::CanEditMethod()
{
    // Two conditions have to hold: a right within this engagement, by permission or as team
    // leader, and the user's general write right. A team leader without the latter is refused.
    return (FCanEditMethod || FIsTeamLeader) && AuditMethodsGranted();
}

void TAuditDataMethod::CheckEditCompleted()
{
    if (FCompleted)
        throw Error(tr("The audit is completed"));
}

// The reference stays valid only until Unload destroys the tree, so a caller must not keep it
// beyond that.
TAuditDataStep& TAuditDataMethod::LoadRootStep()
{
    if (!FRootStep) {
        // A planned engagement has no method yet, and so no root section to build.
        if (IsPlanned())
            throw Error(tr("No method is attached"));
        FRootStep = std::make_unique<TAuditDataStep>(*this, nullptr, FRootStepID);
        // With its row, and so the user's access to it, also when no window of the engagement is open yet.
        FRootStep->Load();
    }
    return *FRootStep;
}

// Makes a section of its own, without a parent and outside the shared tree. The caller owns it,
// and Unload does not touch it.
std::unique_ptr<TAuditDataStep> TAuditDataMethod::GetStep(qint64 stepID)
{
    auto step = std::make_unique<TAuditDataStep>(*this, nullptr, stepID);
    step->Load();
    return step;
}

std::unique_ptr<IAuditDataItem> TAuditDataMethod::GetItem(qint64 itemID)
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    // The type has to be read first, since it decides which class CreateDataItem makes. Null is
    // returned when the engagement has no such paper.
    const std::optional<Record> place = read.row(kItemPlace, {{"ITEM_ID", itemID}, {"AUDIT_ID", FAuditID}});
    if (!place)
        return nullptr;
    return TAuditDataItemClasses::CreateDataItem(*this, (*place)["STEP_ID"].toInt64(), itemID,
                                                 (*place)["ITEM_TYPE"].toString(), true);
}

std::unique_ptr<IAuditDataItem> TAuditDataMethod::GetItemByUID(qint64 uid, bool skipNamespace)
{
    qint64 id = -1;
    // The engagement's own namespace takes precedence; the search across all namespaces follows
    // only when this one fails, or at once with skipNamespace.
    if (!skipNamespace)
        id = FindItemID(uid, FNameSpaceID);
    if (id < 0) {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        id = read.scalar(kItemByAnyUID, {{"UID", uid}, {"AUDIT_ID", FAuditID}}).toId();
    }
    return id < 0 ? nullptr : GetItem(id);
}

qint64 TAuditDataMethod::FindItemID(qint64 uid, qint64 namespaceID)
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const auto find = [&](qint64 ns) {
        // Resolves -1 to the engagement's own namespace, which may itself be 0 and then uses the
        // "is null" variant.
        const qint64 own = ns == -1 ? FNameSpaceID : ns;
        if (own == 0)
            return read.scalar(kItemByUID.variant(0), {{"UID", uid}, {"AUDIT_ID", FAuditID}}).toId();
        return read.scalar(kItemByUID.variant(1), {{"UID", uid}, {"AUDIT_ID", FAuditID}, {"NAMESPACE_ID", own}}).toId();
    };
    qint64 id = find(namespaceID);
    // Only a search in a specific namespace gets a second try. With own namespace 3, asking for 5
    // tries 5 and then 3; asking for 0 or -1 tries once.
    if (id < 0 && namespaceID >= 1)
        id = find(-1);
    return id;
}

// Follows the same order as FindItemID, for sections; a change to the fallback in one belongs in
// the other.
qint64 TAuditDataMethod::FindStepID(qint64 uid, qint64 namespaceID)
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const auto find = [&](qint64 ns) {
        const qint64 own = ns == -1 ? FNameSpaceID : ns;
        if (own == 0)
            return read.scalar(kStepByUID.variant(0), {{"UID", uid}, {"AUDIT_ID", FAuditID}}).toId();
        return read.scalar(kStepByUID.variant(1), {{"UID", uid}, {"AUDIT_ID", FAuditID}, {"NAMESPACE_ID", own}}).toId();
    };
    qint64 id = find(namespaceID);
    if (id < 0 && namespaceID >= 1)
        id = find(-1);
    return id;
}

qint64 TAuditDataMethod::FindItemIDNS(qint64 uid, const QString& namespaceName)
{
    // An empty name stands for elements without a namespace. The same search serves as the
    // fallback for a name that finds nothing; being called with 0, it does not go on to the
    // engagement's own namespace.
    if (namespaceName.isEmpty())
        return FindItemID(uid, 0);
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const qint64 id =
        read.scalar(kItemByNamespaceName, {{"UID", uid}, {"AUDIT_ID", FAuditID}, {"NAMESPACE", namespaceName}}).toId();
    return id < 0 ? FindItemID(uid, 0) : id;
}

qint64 TAuditDataMethod::FindStepIDNS(qint64 uid, const QString& namespaceName)
{
    if (namespaceName.isEmpty())
        return FindStepID(uid, 0);
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const qint64 id =
        read.scalar(kStepByNamespaceName, {{"UID", uid}, {"AUDIT_ID", FAuditID}, {"NAMESPACE", namespaceName}}).toId();
    return id < 0 ? FindStepID(uid, 0) : id;
}

void TAuditDataMethod::Unload()
{
    // Destroys the sections, so any reference into the tree becomes invalid; the next LoadRootStep
    // builds it anew.
    FRootStep.reset();
}

void TAuditDataMethod::Edit()
{
    EditAs(AppProperties().MethodProperties.MethodEditType);
}

void TAuditDataMethod::EditAs(TMethodEditType layout)
{
    if (TFormUtils::Kept(FEditForm) && FEditLayout != layout) {
        // A window that refuses to close keeps its layout; asking again would only ask again.
        FEditForm->close();
        // Lets the events caused by closing run, so that the visibility tested next shows whether
        // the window really gave way.
        QApplication::processEvents();
        if (FEditForm && FEditForm->isVisible())
            return;
        // Deleting the window fires its destroyed handler, which may unload the tree. FEditForm
        // then reads as null, and the branch below makes the window in the new layout.
        delete FEditForm.data();
    }
    if (!FEditForm) {
        FEditForm = CreateEngagementWindow(layout, *this);
        FEditLayout = layout;
        // Once the window is gone, and no other window is open that may hold its sections and papers, the tree goes
        // too: the next window reads it afresh, with what others changed meanwhile.
        QObject::connect(FEditForm, &QObject::destroyed, [this] {
            if (!TFormUtils::AnyTemplateFormOpen())
                Unload();
        });
    }
    // Also reached when a window with the wanted layout exists already: it is brought to the front
    // instead of being made twice.
    FEditForm->show();
    FEditForm->raise();
    FEditForm->activateWindow();
}

void TAuditDataMethod::CloseEditForm()
{
    if (!FEditForm)
        return;
    QPointer<QWidget> window = FEditForm;
    // Cleared before closing, so code that runs during the close no longer finds the window here.
    // The local guarded pointer turns null if closing deletes the window, and deleting null does
    // nothing. Unlike EditAs, this does not accept a refusal to close.
    FEditForm = nullptr;
    window->close();
    delete window.data();
}

void TAuditDataMethod::EditOrganisation()
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const qint64 organisationID = read.scalar(kOrganisation, {{"AUDIT_ID", FAuditID}}).toId();
    // Ends the transaction before the editor opens, so it is not held while the user works there.
    read.commit();
    AuditApp->CRMOrganisation().EditOrganisation(organisationID, nullptr);
    // An embedded database sends no events, so the common data would not hear of the change.
    if (VelServices->GetDBConnection().Embedded() && HasEngagementPart<IAuditDataCommonDatasets>()) {
        Part<IAuditDataCommonDatasets>().LoadOrganisation();
        Part<IAuditDataCommonDatasets>().LoadHeadOffice();
    }
}

void TAuditDataMethod::EditContractor()
{
    AuditApp->CRMContractors().EditContractor(FContractorID);
    // Takes over the client's new name and address at once, without waiting for an event, which an
    // embedded database would not send.
    UpdateData();
    if (VelServices->GetDBConnection().Embedded() && HasEngagementPart<IAuditDataCommonDatasets>())
        Part<IAuditDataCommonDatasets>().LoadContractor();
}

void TAuditDataMethod::PrintCommonTemplates()
{
    Part<IAuditDataCommonDatasets>().ShowReports();
}

void TAuditDataMethod::SearchItems()
{
    Part<IAuditDataSearch>().SearchItems();
}

// The working paper chosen in the search opens as a double click would.
void TAuditDataMethod::OpenItemMatching(const QString& criteria)
{
    const qint64 itemID = Part<IAuditDataSearch>().SearchForItem(criteria);
    // A negative ID means that no paper was chosen, so nothing opens.
    if (itemID < 0)
        return;
    // The paper is made for this one action and destroyed when the block ends; a null result is
    // passed over silently.
    if (const std::unique_ptr<IAuditDataItem> item = GetItem(itemID))
        item->DefaultOpenAction();
}

} // namespace quenley
