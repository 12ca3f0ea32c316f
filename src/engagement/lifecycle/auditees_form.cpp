/*
 * Shows one engagement's auditees in a grid and writes each changed mark back through a stored
 * procedure. The constructor defines the dataset, binds it to the engagement and settles whether
 * it may be edited; the grid, the ribbon and the report then all work on that same dataset. The
 * window keeps a reference to the engagement, which must therefore outlive it.
 */
#include "engagement/lifecycle/auditees_form.h"

#include "core/modules/common_datasets.h"
#include "core/modules/engagement_elements.h"
#include "engagement/reports/audit_report_template.h"
#include "services/reports/report_data.h"
#include "ui/settings/vel_properties.h"

namespace quenley {
namespace {

const Sql kAuditees{"select AUDIT_ID, AUDITEE_ID, AUDITEE_CODE, AUDITEE_NAME, IS_AUDITED from VIEW_AUDIT_AUDITEES "
                    "where AUDIT_ID = :AUDIT_ID order by AUDITEE_CODE, AUDITEE_NAME"};
const Sql kUpdateAuditee{"execute procedure UPDATE_AUDIT_AUDITEE(:AUDIT_ID, :AUDITEE_ID, :IS_AUDITED)"};

/// What the engagement covers belongs to the whole of it: the server takes a change only from a member with full
/// access at its root, and only while it is open (CHECK_CAN_CHANGE_AUDITEES).
bool MayMarkAuditees(IAuditDataMethod& engagement)
{
    // All three conditions must hold: a planned engagement is read-only here just as a completed
    // one is, whatever the member's access at the root.
    return !engagement.Completed() && !engagement.IsPlanned() && CanEditAt(engagement.RootStep().AccessLevel());
}

} // namespace

TAuditDataMethodsAuditees::TAuditDataMethodsAuditees(IAuditDataMethod& engagement)
    : TTemplateDBSDIGridForm(
          {.Caption = tr("Auditees"), .Icon = "tree", .HelpContext = 100106, .Size = {90, 30}, .SDIForm = true}),
      acPrintAuditees(this, "acPrintAuditees", tr("Print"), "print", [this] { PrintTemplate(); }),
      FEngagement(engagement)
{
    // AUDITEE_ID alone is enough as the key because the query is limited to one engagement. The
    // hidden fields must stay, since the update takes its parameters by these names.
    ibdsMain.define({.select = kAuditees, .key = {"AUDITEE_ID"}, .update = kUpdateAuditee},
                    {Field{"AUDIT_ID", FieldType::BigInt}.hidden(), Field{"AUDITEE_ID", FieldType::BigInt}.hidden(),
                     Field{"AUDITEE_CODE", tr("Code")}.readOnly(), Field{"AUDITEE_NAME", tr("Name")}.readOnly(),
                     Field{"IS_AUDITED", tr("Audited"), FieldType::Integer}.boolean()});
    ibdsMain.setParam("AUDIT_ID", engagement.AuditID());
    // Settled once, while the window is built; a later change of the engagement's state or of the
    // access level does not reach an open window.
    ibdsMain.setReadOnly(!MayMarkAuditees(engagement));
    // The engagement is the window's, whatever the row says.
    ibdsMain.beforePost.add([this] { ibdsMain.set("AUDIT_ID", FEngagement.AuditID()); });
}

Grid TAuditDataMethodsAuditees::MainGrid()
{
    // Copied into the style function below, which is still called after this method has returned.
    const QColor audited = AppProperties().ColorsProperties.PlanningColors.AuditCoverage;
    return TTemplateDBSDIGridForm::MainGrid()
        .columns({GridColumn{"AUDITEE_CODE"}.width(90), GridColumn{"AUDITEE_NAME"}.stretch(),
                  GridColumn{"IS_AUDITED"}.checkBox().width(80)})
        .style([audited](const GridCell& cell, CellStyle& style) {
            if (cell.column.name() == "IS_AUDITED" && cell.row["IS_AUDITED"].toBool())
                style.background = audited;
        });
}

std::vector<RibbonGroup> TAuditDataMethodsAuditees::RibbonGroups()
{
    return {{"dxbButtons", tr("List"), {ribbon::large(acPrintAuditees), acPrintPreview, acExport}}};
}

void TAuditDataMethodsAuditees::PrintTemplate()
{
    // Posts the row still being edited, so that the report, which is handed this same dataset,
    // includes a mark the user has just changed.
    dgMainGrid.post();
    TAuditDataReportTemplate report("Audit", "Auditees");
    report.DatasetList.AddDataSet(ibdsMain, tr("Data"), "Data");
    FEngagement.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report.DatasetList);
    report.ShowReports();
}

void TAuditDataAuditees::Edit()
{
    TInstance<TAuditDataMethodsAuditees>(FEngagement).ShowModal();
}

} // namespace quenley
