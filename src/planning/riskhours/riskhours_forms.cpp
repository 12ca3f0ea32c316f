/*
 * Maintains the versions of the risk-hours table in a list and the score ranges of one version in
 * a modal editor. The list's edit action goes through the planning module, which opens the editor
 * with the version's key. The editor caches its rows until they are saved and takes from its
 * version whether hours are shown as days. Both forms check a row before it is posted, and
 * RegisterRiskHours adds the windows and the texts for the server's own refusals.
 */
#include "planning/riskhours/riskhours_forms.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/services/vel_services.h"
#include "planning/module/planning_lists.h"
#include "planning/module/planning_module.h"
#include "planning/riskhours/effort.h"
#include "platform/widgets/messages.h"
#include "ui/editors/vel_editors.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

const Sql kVersions{"select VERSION_ID, VERSION_CODE, VERSION_NAME, VERSION_DATE, VERSION_USE_DAYS, "
                    "VERSION_HOUR_PER_DAY, VERSION_DESCRIPTION_TYPE from VIEW_AUDIT_RISK_WORK_VERSIONS "
                    "order by VERSION_CODE, VERSION_NAME, VERSION_DATE"};
const Sql kDescription{"select VERSION_DESCRIPTION from VIEW_AUDIT_RISK_WORK_VERSIONS where VERSION_ID = :VERSION_ID"};
// Stores the description and sets its type to 1, the value that new versions also start with.
const Sql kStoreDescription{"update VIEW_AUDIT_RISK_WORK_VERSIONS set VERSION_DESCRIPTION = :DESCRIPTION, "
                            "VERSION_DESCRIPTION_TYPE = 1 where VERSION_ID = :VERSION_ID"};
const Sql kCopyVersion{"select NEW_ID from AUDIT_RISK_WORK_VER_COPY(:VERSION_ID, :NEW_NAME)"};
const Sql kVersion{"select VERSION_ID, VERSION_USE_DAYS, VERSION_HOUR_PER_DAY from VIEW_AUDIT_RISK_WORK_VERSIONS "
                   "where VERSION_ID = :VERSION_ID"};
// An empty low score sorts first and an empty high score last, because an empty bound means that
// the range is open on that side.
const Sql kRanges{"select ESTIMATION_ID, VERSION_ID, SCORE_LOW, SCORE_HIGH, RISK_LEVEL, RECOMMENDED_HOURS, "
                  "AUDIT_PERIODICITY from VIEW_AUDIT_RISK_WORK_TABLE where VERSION_ID = :VERSION_ID "
                  "order by SCORE_LOW nulls first, SCORE_HIGH nulls last"};

constexpr int kHelpContext = 600000;

} // namespace

// acEdit needs no more than a row with a key, so it also works in a ReadOnly form; the
// description, the copy and the auto-edit switch do not. The grid starts without auto edit, and
// acAutoEdit passes its checked state on to it.
TAuditPlanningRiskHoursVersionsForm::TAuditPlanningRiskHoursVersionsForm()
    : TTemplateDBDxGridForm({.Caption = tr("Prioritisation"),
                             .Icon = "sort",
                             .HelpContext = kHelpContext,
                             .Context = tr("Planning"),
                             .Permission = "Planning"}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             EditRowCommand(ibdsMain, "VERSION_ID",
                            [](qint64 version) { AuditApp->Planning().EditRiskHoursTable(version); })),
      acEditDescription(
          this, "acEditDescription", tr("Edit description"), "note",
          {.run = [this] { EditDescription(); }, .enabled = [this] { return HasVersion() && !ReadOnly; }}),
      acCopy(this, "acCopy", tr("Copy"), "copy",
             {.run = [this] { CopyVersion(); }, .enabled = [this] { return HasVersion() && !ReadOnly; }}),
      acAutoEdit(this, "acAutoEdit", tr("Auto edit"), "edit",
                 {.hint = tr("Typing in the list changes the focused version"),
                  .run = [this] { dgMainGrid.setOption(&GridOptions::autoEdit, acAutoEdit.isChecked()); },
                  .enabled = [this] { return !ReadOnly; },
                  .toggle = true})
{
    CommitAtOnce();
    ibdsMain.define({.select = kVersions,
                     .writeTo = "VIEW_AUDIT_RISK_WORK_VERSIONS",
                     .key = {"VERSION_ID", "GEN_AUDIT_RISK_WORK_VERSIONS_ID"}},
                    {Field{"VERSION_ID"}.hidden(), Field{"VERSION_CODE", tr("Code")}.required().width(10),
                     Field{"VERSION_NAME", tr("Name")}, Field{"VERSION_DATE", tr("Date"), FieldType::Date},
                     Field{"VERSION_USE_DAYS", tr("Use days"), FieldType::Integer}.boolean().initially(0),
                     Field{"VERSION_HOUR_PER_DAY", tr("Hours/Day"), FieldType::Integer}.initially(8).range(
                         0, 24, tr("A day has from 1 to 24 hours.")),
                     Field{"VERSION_DESCRIPTION_TYPE", FieldType::Integer}.hidden().initially(1)});
    // Days are hours divided by the hours of a day: the version needs them before it can count in days.
    ibdsMain.beforePost.add([this] {
        if (ibdsMain["VERSION_USE_DAYS"].toBool() && ibdsMain["VERSION_HOUR_PER_DAY"].toInt() <= 0)
            throw ValidationError(tr("Enter the hours of a day to count this version in days."),
                                  {"VERSION_HOUR_PER_DAY"});
    });
}

Grid TAuditPlanningRiskHoursVersionsForm::MainGrid()
{
    return TTemplateDBDxGridForm::MainGrid()
        .columns({"VERSION_CODE", GridColumn{"VERSION_NAME"}.stretch(), GridColumn{"VERSION_DATE"}.postAtOnce(),
                  GridColumn{"VERSION_USE_DAYS"}.checkBox(), "VERSION_HOUR_PER_DAY"})
        .newItemRow()
        .option(&GridOptions::autoEdit, false)
        .onActivate(acEdit)
        .contextMenu({acEdit, acEditDescription, acCopy, acAutoEdit});
}

std::vector<RibbonGroup> TAuditPlanningRiskHoursVersionsForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBDxGridForm::RibbonGroups();
    groups.insert(
        groups.begin(),
        {"dxbPrioritisation", tr("Prioritisation"), {ribbon::large(acEdit), acEditDescription, acCopy, acAutoEdit}});
    return groups;
}

void TAuditPlanningRiskHoursVersionsForm::DoClose(TCloseAction& action)
{
    // The pending row is cancelled before the template closes the window, so the template finds no
    // open edit to store.
    dgMainGrid.cancel();
    TTemplateDBDxGridForm::DoClose(action);
}

bool TAuditPlanningRiskHoursVersionsForm::HasVersion() const
{
    return ibdsMain.isOpen() && !ibdsMain.isEmpty() && !ibdsMain["VERSION_ID"].isNull();
}

void TAuditPlanningRiskHoursVersionsForm::EditDescription()
{
    // The description is written by key, past the data set, so a new row must be stored first. If
    // the post is refused, the exception ends the method before the editor opens.
    if (ibdsMain.isEditing())
        ibdsMain.post();
    const Value version = ibdsMain["VERSION_ID"];
    // The editor changes `document` in place; a declined edit returns before the transaction
    // starts and writes nothing.
    QByteArray document = VelDM->fdtVel.scalar(kDescription, {{"VERSION_ID", version}}).toString().toUtf8();
    if (!VelServices->GetEditors().RichView().EditStream(document, "description.rtf",
                                                         ibdsMain["VERSION_NAME"].toString()))
        return;
    Transaction write(VelDM->cnVel);
    // A version that a colleague deleted while the description was being typed is not said to keep it.
    write.executeOnRow(kStoreDescription, {{"VERSION_ID", version}, {"DESCRIPTION", QString::fromUtf8(document)}});
    write.commit();
    // The update went past the data set, so the focused row is read again to show what is now
    // stored.
    ibdsMain.refreshRow();
}

void TAuditPlanningRiskHoursVersionsForm::CopyVersion()
{
    CopyListRow(ibdsMain, {kCopyVersion, "VERSION_ID", "VERSION_ID", "VERSION_NAME"}, windowTitle());
}

TAuditPlanningRiskHoursTableForm::TAuditPlanningRiskHoursTableForm(qint64 versionID)
    : TTemplateDBSDIGridForm({.Caption = tr("Edit prioritisation"),
                              .Icon = "sort",
                              .HelpContext = kHelpContext,
                              .Size = {90, 30},
                              .SDIForm = true,
                              .Permission = "Planning"})
{
    Version.define({.select = kVersion, .key = {"VERSION_ID"}}, {});
    Version.setReadOnly(true);
    Version.setParam("VERSION_ID", versionID);
    // With cached rows, a posted range stays in the data set until the form saves, so the overlap
    // check below runs over the data set, where it also meets ranges that are not saved yet.
    ibdsMain.define({.select = kRanges,
                     .writeTo = "VIEW_AUDIT_RISK_WORK_TABLE",
                     .key = {"ESTIMATION_ID", "GEN_AUDIT_RISK_WORK_TABLE_ID"},
                     .cached = true},
                    {Field{"ESTIMATION_ID"}.hidden(),
                     Field{"VERSION_ID", FieldType::BigInt}.hidden().initially(versionID),
                     Field{"SCORE_LOW", tr("Score low"), FieldType::Decimal, 2}.format("0.00"),
                     Field{"SCORE_HIGH", tr("Score high"), FieldType::Decimal, 2}.format("0.00"),
                     Field{"RISK_LEVEL", tr("Risk level"), FieldType::Integer}.required().choices(PlanningRiskLevels()),
                     Field{"RECOMMENDED_HOURS", tr("Hours"), FieldType::Integer}.required(),
                     Field{"AUDIT_PERIODICITY", tr("Periodicity"), FieldType::Integer}.range(0, {})});
    // New ranges get this same key through the initial value of VERSION_ID, so they belong to the
    // version whose ranges are loaded.
    ibdsMain.setParam("VERSION_ID", versionID);
    // Two ranges of a version share no score; the server refuses an overlap too, but names no range.
    ibdsMain.beforePost.add([this] {
        const Value low = ibdsMain["SCORE_LOW"], high = ibdsMain["SCORE_HIGH"];
        // Equal bounds pass, and so does a range with one or both bounds empty.
        if (!low.isNull() && !high.isNull() && low.toDecimal() > high.toDecimal())
            throw ValidationError(tr("The low score of a range is above its high score."), {"SCORE_LOW"});
        // The edited range is among the rows, so it is skipped by its key; otherwise it would
        // collide with itself.
        const Value own = ibdsMain["ESTIMATION_ID"];
        for (const Row& row : ibdsMain.rows()) {
            if (row["ESTIMATION_ID"] == own)
                continue;
            const Value otherLow = row["SCORE_LOW"], otherHigh = row["SCORE_HIGH"];
            // An empty bound is open and cannot lie below or above anything. Bounds may touch: 10
            // to 20 passes beside 0 to 10, because 10 <= 10 makes the other range `below`. Against
            // 5 to 15, neither 15 <= 10 nor 5 >= 20 holds, so the post is refused.
            const bool below = !otherHigh.isNull() && !low.isNull() && otherHigh.toDecimal() <= low.toDecimal();
            const bool above = !otherLow.isNull() && !high.isNull() && otherLow.toDecimal() >= high.toDecimal();
            if (!below && !above)
                throw ValidationError(tr("The range overlaps the range from %1 to %2.")
                                          .arg(otherLow.isNull() ? QString("-") : otherLow.toDecimal().toString(),
                                               otherHigh.isNull() ? QString("-") : otherHigh.toDecimal().toString()),
                                      {"SCORE_LOW"});
        }
    });
}

void TAuditPlanningRiskHoursTableForm::AfterOpenDatasets()
{
    // The unit depends on the version's row, so it is set up after the data sets have opened, not
    // in the constructor. With 8 hours per day, a stored 16 then shows as 2, and a typed 3 is
    // stored as 24.
    const TEffortUnit unit{Version["VERSION_USE_DAYS"].toBool(), Version["VERSION_HOUR_PER_DAY"].toInt()};
    Field& effort = ibdsMain.fieldByName("RECOMMENDED_HOURS");
    effort.label(unit.Caption());
    unit.Apply(effort);
    dgMainGrid.column("RECOMMENDED_HOURS").title(unit.Caption());
}

Grid TAuditPlanningRiskHoursTableForm::MainGrid()
{
    return TTemplateDBSDIGridForm::MainGrid()
        .columns({"SCORE_LOW", "SCORE_HIGH", GridColumn{"RISK_LEVEL"}.stretch(),
                  GridColumn{"RECOMMENDED_HOURS"}.align(Qt::AlignRight), "AUDIT_PERIODICITY"})
        .newItemRow();
}

void RegisterRiskHours()
{
    // The list ignores the key, and the opener answers true whatever the user does there.
    RegisterPlanningWindow(TPlanningWindow::RiskHoursVersions, [](qint64) {
        TFormUtils::ShowForm<TAuditPlanningRiskHoursVersionsForm>();
        return true;
    });
    // True means that the editor closed with mrOk; a cancelled window answers false.
    RegisterPlanningWindow(TPlanningWindow::RiskHoursTable, [](qint64 versionID) {
        return TInstance<TAuditPlanningRiskHoursTableForm>(versionID).ShowModal() == mrOk;
    });
    // These texts stand in for server exceptions, looked up by name. The overlap and the missing
    // hours per day are also checked in the forms, but the forms know only the rows they have
    // loaded. A version in use has no check in the forms.
    FIBExceptionsList().RegisterException(
        "RiskHoursRangeOverlaps",
        QCoreApplication::translate(
            "TAuditPlanningRiskHoursTableForm",
            "Two ranges of a risk-hours version overlap: a score falls into one range at most."));
    FIBExceptionsList().RegisterException(
        "RiskHoursPerDayMissing",
        QCoreApplication::translate("TAuditPlanningRiskHoursVersionsForm",
                                    "A version that counts in days needs the hours of a day."));
    FIBExceptionsList().RegisterException(
        "RiskHoursVersionIsUsed",
        QCoreApplication::translate("TAuditPlanningRiskHoursVersionsForm",
                                    "A risk assessment uses this risk-hours version, so it cannot be deleted."));
}

} // namespace quenley
