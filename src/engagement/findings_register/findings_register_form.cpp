/*
 * Shows a read-only register of findings, live or archived, with the details of the current one,
 * and runs batch commands on the selected ones. The constructor defines the datasets and commands;
 * BeforeOpenDatasets then picks the views by the archive and quick-load flags, and
 * AfterOpenDatasets starts reading the remaining rows in parts. A menu command goes through
 * Confirmed, or through a dialog and SetValue, to the operations class. Most then reopen the
 * register, because its snapshot would not show the change. The generation number of the main
 * dataset tells delayed reads and remembered rights that the rows have been opened anew.
 */
#include "engagement/findings_register/findings_register_form.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/core_dialogs.h"
#include "core/services/reports.h"
#include "core/services/vel_services.h"
#include "core/types/captions.h"
#include "engagement/findings/finding_fields.h"
#include "engagement/findings_register/findings_register.h"
#include "methodology/model/item_kinds.h"
#include "platform/grid/grid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "util/grid/grid_selection.h"

#include <QScopeGuard>
#include <QTimer>

namespace quenley {
namespace {

using Ops = TAuditCommonReportsFindingsOperations;

// The register paints its first screen at once and reads the rest in parts while the user looks, each part between
// two turns of the event loop.
constexpr int kFirstRows = 100;
// After the first 100 rows, parts of this size bring the register to 1100, 2100 and so on; one of
// 2350 findings is complete after three parts. A larger part means fewer turns but a longer pause
// in each.
constexpr int kPartRows = 1000;

// Each set fills both names in kRegister: the view that gives the rows and the view that gives
// their order. The two have to belong together, as the rows are joined to the keys of the order
// view.
const Macros kLive{{"VIEW_NAME", "VIEW_FINDINGS_REGISTER"}, {"ORDER_VIEW", "VIEW_FINDINGS_REGISTER_ORDER"}};
const Macros kArchived{{"VIEW_NAME", "VIEW_ENGAGEMENT_ASCERTS_OLD"}, {"ORDER_VIEW", "VIEW_FINDINGS_ARCHIVE_ORDER"}};
// Differs from kArchived only in the view of the rows. The order view is the same, so quick load
// keeps the archive's order.
const Macros kArchivedQuick{{"VIEW_NAME", "VIEW_ENGAGEMENT_ASCERTS_OLD_QL"},
                            {"ORDER_VIEW", "VIEW_FINDINGS_ARCHIVE_ORDER"}};

// The left join gives a row for each key of the order view, even where the other view has none for
// it; the columns of such a row are all null, its ASCERTAINMENT_ID included. HasCurrent()
// therefore tests the key and not only whether there are rows. The view names are macros, and the
// sets at the end are the ones this form asks for.
const Sql kRegister{
    "select a.ASCERTAINMENT_ID, a.ITEM_ID, a.AUDIT_ID, a.EXPIRATION_STATUS, a.ASCERTAINMENT_CODE, "
    "a.ASCERTAINMENT_TITLE, a.FINDING_STATE, a.ASCERTAINMENT_RISK_LEVEL, a.DEADLINE_DATE, a.WP_CODE, a.WP_NAME, "
    "a.WP_TYPE, a.ASCERTAINMENT, a.ASCERTAINMENT_IN_REPORT, a.RECOMMENDATIONS, a.RECOMMENDATIONS_IN_REPORT, "
    "a.CONTROLLER_COMMENT, a.CONTROLLER_COMMENT_IN_REPORT, a.CONCLUSION, a.CONCLUSION_IN_REPORT, a.AREA_MANAGER_ID, "
    "a.AREA_MANAGER_NAME, a.RESPONSIBLE_PERSON_ID, a.RESPONSIBLE_PERSON_NAME, a.RESPONSIBLE_PERSON_POSITION, "
    "a.CORRECTIVE_MEASURES, a.AUDITEE_COMMENT, a.AUDITEE_COMMENT_IN_REPORT, a.REQUESTED_NEW_DEADLINE, "
    "a.REVIEWED_DATE, a.CLOSED_DATE, a.OPENED_ON, a.PROCESS_ID, a.PROCESS_CODE, a.PROCESS_NAME, a.SUBSIDARY_ID, "
    "a.SUBSIDIARY_CODE, a.SUBSIDIARY_NAME, a.IDENTIFIED_BY, a.IDENTIFIED_BY_NAME, a.IDENTIFIED_ON, "
    "a.RESPONSIBLE_EMPLOYEE_ID, a.RESPONSIBLE_EMPLOYEE_NAME, a.AUDITEE_STRUCTURE_ID, a.AUDITEE_CODE, "
    "a.AUDITEE_NAME, a.CONTRACTOR_ID, a.CONTRACTOR_CODE, a.CONTRACTOR_NAME, a.CONTRACTOR_VATID, a.CONTRACTOR_UIC, "
    "a.AUDIT_NAME, a.AUDIT_SHIF, a.AUDIT_IS_COMPLETED, a.AUDITED_ENTITY_ID, a.AUDITED_ENTITY_CODE, "
    "a.AUDITED_ENTITY_NAME, a.FINDING_RESOLUTION, a.FINDING_TYPE_ID, a.FINDING_TYPE_NAME, a.AREA_MANAGER_RESPONSE, "
    "a.SHOW_IN_TRACKING_SYSTEM, a.AUDIT_FINAL_REPORT_NUMBER, a.FOLDER_ID, a.DISCUSSION_THREAD_ID, "
    "a.HAS_ATTACHMENTS "
    // The keys come in the register's order along the index of the order kept beside the findings (process, highest
    // risk first, paper, key) and lead the join, which keeps that order; each wide row is read as it is fetched, so the
    // first screen comes without sorting the rest.
    "from (select o.ASCERTAINMENT_ID from &ORDER_VIEW o order by o.PROCESS_CODE, o.PROCESS_NAME, o.RISK_ORDER, "
    "o.ITEM_SHIF, o.ITEM_NAME, o.ITEM_TYPE, o.ASCERTAINMENT_ID) k "
    "left join &VIEW_NAME a on a.ASCERTAINMENT_ID = k.ASCERTAINMENT_ID",
    {kLive, kArchived, kArchivedQuick}};

// Archived findings show their archived details.
const Sql kDetails{"select DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT "
                   "from &DETAILS where ASCERTAINMENT_ID = :ASCERTAINMENT_ID order by DATA_ID",
                   {{{"DETAILS", "VIEW_FINDINGS_REGISTER_DATA"}}, {{"DETAILS", "VIEW_ENGAGEMENT_ASCRT_DATA_OLD"}}}};

// Unlike kDetails it has no parameter: it reads the details of all findings at once, sorted so
// that those of one finding stand together. Variant 0 is the live view and variant 1 the archive,
// as in kDetails.
const Sql kPrintedDetails{
    "select DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, "
    "ASCERT_EFFECT from &DETAILS order by ASCERTAINMENT_ID, DATA_ID",
    {{{"DETAILS", "VIEW_FINDINGS_REGISTER_DATA"}}, {{"DETAILS", "VIEW_ENGAGEMENT_ASCRT_DATA_OLD"}}}};

// What the member may do with one finding now, read committed beside the register's own view of the moment it opened.
const Sql kRights{"select MAY_CHANGE, FULL_ACCESS from VIEW_FINDINGS_REGISTER_RIGHTS where ASCERTAINMENT_ID = :ID"};

// ChoosePerson opens it with the engagement of the current finding, so the choice is limited to
// the persons listed for that engagement.
const Sql kContactPersons{"select EMPLOYEE_ID, EMPLOYEE_NAME, EMPLOYEE_POSITION from VIEW_USER_AUDIT_CONTR_EMPLOYEES "
                          "where AUDIT_ID = :AUDIT_ID order by EMPLOYEE_NAME"};

using F = TAuditCommonReportsFindingsForm;

/// The register's own beside a finding's common columns: the paper's kind, the opening date, the engagement's client,
/// the final report and whether files are attached.
std::vector<Field> RegisterFields()
{
    // Used twice, to define the main dataset and, in MainGrid(), to hide columns as their fields
    // are hidden. A register column added here with its label is thus known to both, but it also
    // has to stand in kRegister.
    std::vector<Field> fields = TFindingFields::Common();
    const auto text = [](const char* name, const QString& label) { return Field{name, label}; };
    fields.insert(
        fields.end(),
        {Field{"WP_TYPE", F::tr("Document type")}.choices(StepItemKindChoices()),
         Field{"OPENED_ON", F::tr("Opened on"), FieldType::Date}.hidden(),
         Field{"CONTRACTOR_ID", F::tr("Client ID"), FieldType::BigInt}.hidden(),
         text("CONTRACTOR_CODE", F::tr("Client code")).hidden(), text("CONTRACTOR_NAME", F::tr("Client name")),
         text("CONTRACTOR_VATID", F::tr("Client VAT ID")).hidden(),
         text("CONTRACTOR_UIC", F::tr("Client UIC")).hidden(), text("AUDIT_NAME", F::tr("Engagement name")),
         text("AUDIT_SHIF", F::tr("Engagement code")), text("AUDIT_FINAL_REPORT_NUMBER", F::tr("Final report number")),
         Field{"HAS_ATTACHMENTS", F::tr("Has attachments"), FieldType::Integer}.boolean().hidden()});
    return fields;
}

} // namespace

// Defines the datasets first and the commands after them. The commands are gathered into
// FWebItems, FFindingItems and FPopup, from which RibbonGroups() and MainGrid() take them later,
// so a command left out of these lists exists without appearing there.
TAuditCommonReportsFindingsForm::TAuditCommonReportsFindingsForm()
    : TTemplateDBGridForm({.Caption = tr("Findings and recommendations"),
                           .Icon = "finding",
                           .HelpContext = 203020,
                           .Context = tr("Findings and Recommendations"),
                           .Report = "CommonReports.Findings",
                           .Tab = tr("Findings and Recommendations")})
{
    ReadOnly = true;
    // The register is read as of the moment it opens: it walks the index of its order a part at a time while others
    // commit, and read committed would miss a finding moved from behind the walk to before it.
    IBTransaction.setOptions({.readOnly = true, .snapshot = true});
    // Starts with the live view. BeforeOpenDatasets later exchanges only the source and keeps the
    // fields, which works because kRegister asks the three views for the same columns.
    ibdsMain.define({.select = kRegister.with(kLive), .key = {"ASCERTAINMENT_ID"}}, RegisterFields());
    ibdsMain.setReadOnly(true);
    ibdsMain.setFirstRows(kFirstRows);
    const std::vector<Field> details{Field{"DATA_ID", tr("ID"), FieldType::BigInt}.hidden(),
                                     Field{"ASCERTAINMENT_ID", FieldType::BigInt}.hidden(),
                                     Field{"ASCERT_STATE", tr("State"), FieldType::Memo},
                                     Field{"ASCERT_CRITERION", tr("Criterion"), FieldType::Memo},
                                     Field{"ASCERT_REASON", tr("Cause"), FieldType::Memo},
                                     Field{"ASCERT_EFFECT", tr("Effect"), FieldType::Memo}};
    fbdsDetails.define({.select = kDetails.variant(0), .key = {"DATA_ID"}}, details);
    // The current finding of the register supplies the ASCERTAINMENT_ID that kDetails asks for.
    fbdsDetails.setMaster(&ibdsMain, "ASCERTAINMENT_ID");
    fbdsDetails.setReadOnly(true);
    qryPrintedDetails.define({.select = kPrintedDetails.variant(0), .key = {"DATA_ID"}}, details);
    // The query has no parameter for the master to fill, so this link serves to pick the current
    // finding's rows out of all those read.
    qryPrintedDetails.setMaster(&ibdsMain, "ASCERTAINMENT_ID");
    qryPrintedDetails.setReadOnly(true);
    qryContactPersons.define({.select = kContactPersons, .key = {"EMPLOYEE_ID"}},
                             {Field{"EMPLOYEE_ID", FieldType::BigInt}.hidden(), Field{"EMPLOYEE_NAME", tr("Name")},
                              Field{"EMPLOYEE_POSITION", tr("Position")}});
    qryContactPersons.setReadOnly(true);

    // Two kinds of rule: the first two decide whether a command is seen, the third whether it can
    // run. The third need not test the archive mode, since the visibility rules used with it
    // already do. They capture `this` and so follow the state at the time they are asked.
    const Rule live = [this] { return !FShowArchived; };
    const Rule ownerLive = [this] { return !FShowArchived && IsOwner(); };
    const Rule ownerCurrent = [this] { return IsOwner() && HasCurrent(); };

    Action& show = Command(
        "acShowInWeb", tr("Show"), "visible",
        [this] {
            Confirmed(
                tr("Show selected findings in tracking system?"),
                [](const QList<qint64>& ids) { Ops::SetTrackingVisibility(ids, true); }, true);
        },
        ownerLive, ownerCurrent);
    Action& hide = Command(
        "acHideInWeb", tr("Hide"), "hidden",
        [this] {
            Confirmed(
                tr("Hide selected findings in tracking system?"),
                [](const QList<qint64>& ids) { Ops::SetTrackingVisibility(ids, false); }, true);
        },
        ownerLive, ownerCurrent);
    FWebItems = {show, hide};

    Action& archived =
        Command("acShowArchived", tr("Show archived"), "archive", [this] { SetShowArchived(!FShowArchived); });
    archived.checkedWhen([this] { return FShowArchived; });
    // Can be pressed only over the archive, the one place where BeforeOpenDatasets looks at
    // FQuickLoad.
    Action& quick = Command(
        "acQuickLoad", tr("Quick load"), "run", [this] { SetQuickLoad(!FQuickLoad); }, {},
        [this] { return FShowArchived; });
    // It tells only of the archive: greyed over the live findings, it is drawn released and keeps its choice.
    quick.checkedWhen([this] { return FQuickLoad && FShowArchived; });
    Action& archive = Command(
        "acArchive", tr("Archive"), "archive",
        [this] { Confirmed(tr("Archiving the selected findings?"), &Ops::Archive, true); }, ownerLive, ownerCurrent);
    // Its visibility is the reverse of that of acArchive: an owner sees the one over live findings
    // and the other over archived ones.
    Action& restore = Command(
        "acRestore", tr("Restore"), "restore",
        [this] { Confirmed(tr("Restore the selected findings from the archive?"), &Ops::Restore, true); },
        [this] { return FShowArchived && IsOwner(); }, ownerCurrent);
    // The templates know the findings as "Findings" and the details of each as "Details", which follow the finding
    // that the report comes to; they are read in one go, rather than once for each finding.
    acPrintTemplate.onRun([this] {
        dgMainGrid.post();
        // The report covers the whole register, so the rows not read yet are fetched first.
        // Without this, a report started right after opening could hold little more than the first
        // 100 findings.
        FetchAll();
        qryPrintedDetails.close();
        // Set anew for each report, as the user may have switched between live and archived
        // findings since the last one.
        qryPrintedDetails.setSource({.select = kPrintedDetails.variant(FShowArchived ? 1 : 0), .key = {"DATA_ID"}});
        // Closes the details also when ShowReports() throws, so that those of all findings are not
        // held in memory until the next report.
        const auto closed = qScopeGuard([this] { qryPrintedDetails.close(); });
        VelServices->Get<IVelReports>().ShowReports(
            "CommonReports.Findings",
            {{ibdsMain, tr("Findings"), "Findings"}, {qryPrintedDetails, tr("Details"), "Details"}});
    });
    FFindingItems = {ribbon::large(archived), quick, ribbon::separator(), acPrintTemplate, archive, restore, acRefresh};
    // The register stays open until its window is closed; the ribbon offers no Close.
    acClose.visibleWhen([] { return false; });

    // The grid's menu: values typed or chosen once and written into every selected finding.
    Action& code = Popup("acFindingCode", tr("Code"), "edit", [this] { EditText("ASCERTAINMENT_CODE"); });
    Action& title = Popup("acFindingTitle", tr("Title"), "edit", [this] { EditText("ASCERTAINMENT_TITLE"); });
    Action& due = Popup("acFindingDueDate", tr("Due date"), "calendar", [this] { EditDate("DEADLINE_DATE"); });
    Action& manager =
        Popup("acFindingAreaManager", tr("Area manager"), "user", [this] { ChoosePerson("AREA_MANAGER_ID"); });
    Action& responsible = Popup("acFindingResponsiblePerson", tr("Responsible person"), "user",
                                [this] { ChoosePerson("RESPONSIBLE_PERSON_ID"); });
    MenuItems statuses;
    // The position in this list is the value written to FINDING_STATE, from 0 for "Identified" to
    // 7 for "Expired". Moving a caption would make its command write another state.
    const QStringList statusCaptions{tr("Identified"),    tr("Open"),     tr("In progress"), tr("Implemented"),
                                     tr("Risk accepted"), tr("Reviewed"), tr("Closed"),      tr("Expired")};
    for (int state = 0; state < statusCaptions.size(); ++state)
        statuses.push_back(
            Popup(qPrintable(QString("acFindingStatus%1").arg(state)), statusCaptions[state], "flag", [this, state] {
                // `state` is captured by value in both lambdas, because the loop variable is long
                // gone when the user picks the command.
                Confirmed(
                    tr("Change status of selected findings?"),
                    [state](const QList<qint64>& ids) { Ops::SetFieldValue(ids, "FINDING_STATE", state); }, true);
            }));
    MenuItems levels;
    // The risk levels count from 1 and the captions from 0: "High" is written as 3 and stands at
    // index 2, hence the `level - 1` below.
    const QStringList levelCaptions{tr("Low"), tr("Medium"), tr("High")};
    for (int level = 1; level <= 3; ++level)
        levels.push_back(
            Popup(qPrintable(QString("acFindingRisk%1").arg(level)), levelCaptions[level - 1], "risk", [this, level] {
                Confirmed(
                    tr("Change risk level of selected findings?"),
                    [level](const QList<qint64>& ids) { Ops::SetFieldValue(ids, "ASCERTAINMENT_RISK_LEVEL", level); },
                    true);
            }));
    // The command keeps the pointer `field`, not a copy of the text, so only a string literal or
    // something that lives as long as the form may be passed.
    const auto textCommand = [this](const char* name, const QString& caption, const char* field) -> MenuItem {
        return Popup(name, caption, "edit", [this, field] { EditText(field); });
    };
    const MenuItems auditor{textCommand("acFindingText", tr("Finding"), "ASCERTAINMENT"),
                            textCommand("acFindingRecommendations", tr("Recommendations"), "RECOMMENDATIONS"),
                            textCommand("acFindingReviewerComment", tr("Reviewer's comment"), "CONTROLLER_COMMENT"),
                            textCommand("acFindingConclusion", tr("Conclusion"), "CONCLUSION")};
    const MenuItems auditee{
        textCommand("acFindingAuditeeComment", tr("Auditee's comment"), "AUDITEE_COMMENT"),
        textCommand("acFindingAreaManagerResponse", tr("Area manager's response"), "AREA_MANAGER_RESPONSE"),
        textCommand("acFindingCorrectiveMeasures", tr("Corrective measures"), "CORRECTIVE_MEASURES"),
        MenuItem(Popup("acFindingRequestedDueDate", tr("Requested due date"), "calendar",
                       [this] { EditDate("REQUESTED_NEW_DEADLINE"); }))};
    Action& notify = Popup(
        "acSendFindingNotification", tr("Send finding notification"), "mail-send",
        [this] {
            Confirmed(tr("Send notification about selected findings to Area manager and Responsible person?"),
                      &Ops::SendFindingNotification, true);
        },
        TNeed::FullAccess);
    const auto subscription = [this](const char* name, const QString& caption, const QString& icon,
                                     const QString& question, std::function<void(const QList<qint64>&)> work,
                                     TNeed need) {
        // `question` and `work` are copied into the command, as the parameters end with this call.
        // The false leaves the register unread afterwards, so a subscription costs neither a
        // reload nor the user's selection.
        return MenuItem(Popup(
            name, caption, icon, [this, question, work] { Confirmed(question, work, false); }, need));
    };
    // Following a discussion oneself needs only leave to read the paper; subscribing the client's people, full access.
    const MenuItems subscriptions{
        subscription(
            "acSubscribeMe", tr("Subscribe me"), "user-add", tr("Subscribe current user?"),
            [](const QList<qint64>& ids) { Ops::UpdateFindingSubscription(ids, true, false); }, TNeed::Read),
        subscription(
            "acUnsubscribeMe", tr("Unsubscribe me"), "user-remove", tr("Unsubscribe current user?"),
            [](const QList<qint64>& ids) { Ops::UpdateFindingSubscription(ids, false, false); }, TNeed::Read),
        subscription(
            "acSubscribeAuditees", tr("Subscribe auditees"), "user-add", tr("Subscribe auditees?"),
            [](const QList<qint64>& ids) { Ops::UpdateFindingSubscription(ids, true, true); }, TNeed::FullAccess),
        subscription(
            "acUnsubscribeAuditees", tr("Unsubscribe auditees"), "user-remove", tr("Unsubscribe auditees?"),
            [](const QList<qint64>& ids) { Ops::UpdateFindingSubscription(ids, false, true); }, TNeed::FullAccess),
        subscription(
            "acSubscribeAreaManagers", tr("Subscribe area managers"), "user-add", tr("Subscribe area managers?"),
            [](const QList<qint64>& ids) { Ops::UpdateAreaManagerFindingSubscription(ids, true); }, TNeed::FullAccess),
        subscription(
            "acUnsubscribeAreaManagers", tr("Unsubscribe area managers"), "user-remove",
            tr("Unsubscribe area managers?"),
            [](const QList<qint64>& ids) { Ops::UpdateAreaManagerFindingSubscription(ids, false); },
            TNeed::FullAccess)};
    // Kept in a member because the grid takes its context menu only when MainGrid() runs. The
    // order here is the order of the menu.
    FPopup = {code,
              title,
              due,
              manager,
              responsible,
              SubMenu{tr("Change status"), "flag", statuses},
              SubMenu{tr("Risk level"), "risk", levels},
              SubMenu{tr("Auditor"), "edit", auditor},
              SubMenu{tr("Auditee"), "client", auditee},
              notify,
              SubMenu{tr("Subscription"), "users", subscriptions}};
}

// The constructor holds the returned references while it adds more commands, and the actions also
// capture `this`. FCommands must therefore be a container that leaves its elements in place as it
// grows, such as std::deque; a std::vector would move them and leave the references dangling.
Action& TAuditCommonReportsFindingsForm::Command(const char* name, const QString& caption, const QString& icon,
                                                 Handler run, Rule visible, Rule enabled)
{
    return FCommands.emplace_back(this, name, caption, icon,
                                  ActionOptions{.run = std::move(run), .enabled = enabled, .visible = visible});
}

// Ties the commands of the grid's menu to one pattern: seen only over live findings, and enabled
// by what MayDo() answers for `need` on the current finding.
Action& TAuditCommonReportsFindingsForm::Popup(const char* name, const QString& caption, const QString& icon,
                                               Handler run, TNeed need)
{
    return Command(
        name, caption, icon, std::move(run), [this] { return !FShowArchived; }, [this, need] { return MayDo(need); });
}

// The commands start from the current finding, so they are offered by what the member may do with it; the server
// refuses a batch whole where another selected finding is not his to change.
bool TAuditCommonReportsFindingsForm::MayDo(TNeed need) const
{
    // Comes first, so that the key read below belongs to an existing row.
    if (!HasCurrent() || FShowArchived)
        return false;
    // Needs no query: a finding that stands in the register is taken as readable.
    if (need == TNeed::Read)
        return true;
    const qint64 id = ibdsMain["ASCERTAINMENT_ID"].toInt64();
    // The rule is asked for many commands in turn, so the answer is kept for one finding within
    // one opening of the register. Moving to another row or reopening makes the key or the
    // generation differ, and the rights are read again. A right changed on the server while the
    // user stays on the same row is noticed only after one of these.
    if (!FRights || FRights->ID != id || FRights->Generation != ibdsMain.generation()) {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        const std::optional<Record> row = read.row(kRights, {{"ID", id}});
        // A finding without a row in the rights view gives false for both rights, and that answer
        // is remembered like any other.
        FRights = TCurrentRights{.Generation = ibdsMain.generation(),
                                 .ID = id,
                                 .Change = row && (*row)["MAY_CHANGE"].toInt() == 1,
                                 .FullAccess = row && (*row)["FULL_ACCESS"].toInt() == 1};
    }
    // TNeed::Read has returned above; what is not TNeed::Change is answered by full access.
    return need == TNeed::Change ? FRights->Change : FRights->FullAccess;
}

Grid TAuditCommonReportsFindingsForm::MainGrid()
{
    // Extends the template's own grid. The columns appear in the order of the joined lists, and
    // listing one does not make it visible: OPENED_ON is named here, yet its field is marked
    // hidden in RegisterFields(). Multiple selection is what gives the batch commands more than
    // one finding.
    return TTemplateDBGridForm::MainGrid()
        .readOnly()
        .multiSelect()
        .groupPanel()
        .filterRow()
        .wrapText()
        .rowHeight(50)
        .rowSizing()
        .navigator()
        .contextMenu(FPopup)
        .columns(TFindingFields::HiddenAsTheirFields(
            TFindingFields::Joined({TFindingFields::FindingColumns(),
                                    {"WP_TYPE", "ASCERTAINMENT", "ASCERTAINMENT_IN_REPORT", "RECOMMENDATIONS"},
                                    TFindingFields::AnswerColumns(),
                                    {"OPENED_ON"},
                                    TFindingFields::ConcernColumns(),
                                    TFindingFields::EngagementColumns(),
                                    {"AUDIT_FINAL_REPORT_NUMBER"}}),
            RegisterFields()));
}

TGridList TAuditCommonReportsFindingsForm::GetGridList()
{
    TGridList grids{{"Ascertainments", tr("Findings"), &dgMainGrid}};
    // The details grid is created by the layout under this name and is no member of the form, so
    // it is looked up by name. As long as it does not exist, the list holds the findings alone.
    if (auto* details = findChild<DataGrid*>("grDetails"))
        grids.push_back({"Details", tr("Details"), details});
    return grids;
}

Layout TAuditCommonReportsFindingsForm::BuildLayout()
{
    // Opened, the details take a third: a row of them whole below three findings on the smallest screen.
    return Splitter{Group{tr("Findings and recommendations"), MainGrid()}.stretch(2),
                    Group{tr("Details"), Grid{"grDetails", fbdsDetails}.readOnly().wrapText().rowHeight(60).rowSizing()}
                        .collapsible(true)
                        .named("lgDetails")}
        .vertical()
        .flush();
}

std::vector<RibbonGroup> TAuditCommonReportsFindingsForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    // The register is read-only: the list's record commands could never run, and its Print stands among the
    // findings' own commands.
    std::erase_if(groups, [](const RibbonGroup& group) { return group.name == "dxbRecord"; });
    for (RibbonGroup& group : groups)
        std::erase_if(group.items, [this](const RibbonItem& item) { return item.action == &acPrintTemplate; });
    // Inserted only after the loop that removes acPrintTemplate: done earlier, the loop would take
    // it out of the findings group as well, and the ribbon would have no Print left.
    groups.insert(groups.begin(),
                  {{"dxbWebSystem", tr("Web system"), FWebItems}, {"dxbFindings", tr("Findings"), FFindingItems}});
    return groups;
}

void TAuditCommonReportsFindingsForm::BeforeOpenDatasets()
{
    // FQuickLoad counts only over the archive: with FShowArchived false the live view is taken
    // whatever the other flag holds.
    const Macros& view = !FShowArchived ? kLive : FQuickLoad ? kArchivedQuick : kArchived;
    ibdsMain.setSource({.select = kRegister.with(view), .key = {"ASCERTAINMENT_ID"}});
    // Changes together with the main source, so that the details come from the same side, live or
    // archived, as the findings they belong to.
    fbdsDetails.setSource({.select = kDetails.variant(FShowArchived ? 1 : 0), .key = {"DATA_ID"}});
}

void TAuditCommonReportsFindingsForm::AfterOpenDatasets()
{
    TTemplateDBGridForm::AfterOpenDatasets();
    // Called after each opening, because a reopened register holds only its first rows again and
    // the former chain of reads has ended.
    FetchRestLater();
}

void TAuditCommonReportsFindingsForm::FetchRestLater()
{
    // The generation is copied when the shot is scheduled and compared when it runs. If the
    // register was reopened in between, the two differ and the old chain stops, leaving the
    // reading to the chain started by AfterOpenDatasets. Otherwise each shot reads one part and
    // schedules the next until fetchMore() answers false. A whole register schedules nothing.
    if (!ibdsMain.isFetchedWhole())
        QTimer::singleShot(0, this, [this, generation = ibdsMain.generation()] {
            guard([&] {
                if (ibdsMain.isOpen() && ibdsMain.generation() == generation && ibdsMain.fetchMore(kPartRows))
                    FetchRestLater();
            });
        });
}

void TAuditCommonReportsFindingsForm::FetchAll()
{
    // Zero stands for all remaining rows, not for none.
    ibdsMain.fetchMore(0);
}

void TAuditCommonReportsFindingsForm::SetShowArchived(bool on)
{
    if (on == FShowArchived)
        return;
    // Set before the reopening, as BeforeOpenDatasets reads it to choose the views.
    FShowArchived = on;
    ReopenDatasets();
}

void TAuditCommonReportsFindingsForm::SetQuickLoad(bool on)
{
    if (on == FQuickLoad)
        return;
    FQuickLoad = on;
    // Over live findings the choice is only stored. Reopening would read the same live view again
    // for nothing.
    if (FShowArchived)
        ReopenDatasets();
}

void TAuditCommonReportsFindingsForm::RefreshDatasets()
{
    // Copied before the reopening, after which the former current row is gone.
    const Value current = HasCurrent() ? ibdsMain["ASCERTAINMENT_ID"] : Value();
    ReopenDatasets();
    // Looks first among the rows already read, so that a finding near the top does not force the
    // whole register to be fetched. Only when it is missing there are all rows read and searched
    // again. The second result is not tested: a finding that has left the register, as after
    // archiving, is simply not found.
    if (!current.isNull() && !ibdsMain.locate("ASCERTAINMENT_ID", current)) {
        FetchAll();
        ibdsMain.locate("ASCERTAINMENT_ID", current);
    }
}

QList<qint64> TAuditCommonReportsFindingsForm::SelectedIDs() const
{
    return GetListOfSelectedRecordsInt64(dgMainGrid, "ASCERTAINMENT_ID");
}

bool TAuditCommonReportsFindingsForm::HasCurrent() const
{
    // Tested in this order, so that the key is read only from an open dataset with a row.
    return ibdsMain.isOpen() && !ibdsMain.isEmpty() && !ibdsMain["ASCERTAINMENT_ID"].isNull();
}

// On an offline copy the administrator's login stands for the member who took it, whom the server refuses the archive:
// an archived finding would leave the copy's register, and its return would delete the finding on the server.
bool TAuditCommonReportsFindingsForm::IsOwner() const
{
    return VelServices->GetUser().IsDBOwner() && !VelServices->GetDBConnection().IsOffline();
}

void TAuditCommonReportsFindingsForm::Confirmed(const QString& question,
                                                const std::function<void(const QList<qint64>&)>& work, bool refresh)
{
    // The selection is read before the question is asked, and that same list goes to `work`. With
    // nothing selected the user is not asked at all.
    const QList<qint64> ids = SelectedIDs();
    if (ids.isEmpty() || !confirm(question))
        return;
    // An error from `work` leaves the method here and skips the refresh. As a failed batch is
    // undone whole, there would be no change to show.
    work(ids);
    if (refresh)
        RefreshDatasets();
}

void TAuditCommonReportsFindingsForm::SetValue(const char* field, const Value& value)
{
    // Writes to the selected findings, while the callers take the value first offered from the
    // current one. There is no further question, since the user has just accepted a dialog.
    Ops::SetFieldValue(SelectedIDs(), field, value);
    RefreshDatasets();
}

void TAuditCommonReportsFindingsForm::EditText(const char* field)
{
    if (!HasCurrent())
        return;
    // The dialog opens with the current finding's text and changes `text` in place. Once accepted,
    // that one text replaces the field in all selected findings: with three selected, the two
    // others lose their own wording.
    QString text = ibdsMain[field].toString();
    if (VelServices->GetDialogs().EditText(text, {}))
        SetValue(field, text);
}

void TAuditCommonReportsFindingsForm::EditDate(const char* field)
{
    if (!HasCurrent())
        return;
    const Value stored = ibdsMain[field];
    // Where no date is stored, the dialog starts at today. This is only a proposal: nothing is
    // written unless the user accepts it.
    QDate date = stored.isNull() ? QDate::currentDate() : stored.toDate();
    if (VelServices->GetDialogs().ChooseDate(date, {}))
        SetValue(field, date);
}

void TAuditCommonReportsFindingsForm::ChoosePerson(const char* field)
{
    if (!HasCurrent())
        return;
    // The list is always the current finding's client's.
    qryContactPersons.close();
    // The engagement comes from the current finding alone, yet the person chosen is then written
    // into all selected findings, also those of other engagements.
    qryContactPersons.open({{"AUDIT_ID", ibdsMain["AUDIT_ID"]}});
    const Value stored = ibdsMain[field];
    // Puts the list on the person now stored, so that the dialog opens there.
    if (!stored.isNull())
        qryContactPersons.locate("EMPLOYEE_ID", stored);
    // An empty list opens no dialog: the && ends at the first test, `chosen` is false and nothing
    // is written.
    const bool chosen =
        !qryContactPersons.isEmpty() && VelServices->GetDialogs().ChooseRecord(qryContactPersons, {.LocalDS = false});
    // The key is copied while the list is still open, because the next line closes it and the
    // value is needed after that.
    const Value person = chosen ? qryContactPersons["EMPLOYEE_ID"] : Value();
    qryContactPersons.close();
    if (chosen)
        SetValue(field, person);
}

} // namespace quenley
