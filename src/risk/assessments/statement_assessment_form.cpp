#include "risk/assessments/statement_assessment_form.h"

#include "engagement/reports/audit_report_template.h"
#include "platform/widgets/messages.h"
#include "ui/settings/vel_properties.h"

namespace quenley {

TAuditDataAssessmentsStatementForm::TAuditDataAssessmentsStatementForm(TAuditDataAssessmentsStatement& owner)
    : TTemplateForm({.Caption = QCoreApplication::translate("TAuditDataAssessments", owner.Twin().Caption),
                     .Icon = "chart",
                     .HelpContext = owner.Twin().HelpContext}),
      DM(owner.Method(), owner.Twin()),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P",
               .run =
                   [this] {
                       TAuditDataAssessmentsStatementDM report(FOwner.Method(), FOwner.Twin());
                       report.OpenDatasets(false);
                       FOwner.GetReportTemplate(report)->ShowReports();
                   }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh",
                {.shortcut = "F5",
                 .run =
                     [this] {
                         const Value current = DM.mtStatement.isEmpty() ? Value() : DM.mtStatement["ITEM_ID"];
                         DM.CloseDatasets();
                         DM.OpenDatasets();
                         DM.mtStatement.locate("ITEM_ID", current);
                     }}),
      acSetMaterialOverall(this, "acSetMaterialOverall", tr("Overall materiality"), "percent",
                           {.run =
                                [this] {
                                    SetMaterialItems(tr("Set as material all items greater than overall materiality?"),
                                                     OverallMateriality());
                                },
                            .enabled = [this] { return !FOwner.Method().Completed(); }}),
      acSetMaterialPerformance(this, "acSetMaterialPerformance", tr("Performance materiality"), "percent",
                               {.run =
                                    [this] {
                                        SetMaterialItems(
                                            tr("Set as material all items greater than implementation materiality?"),
                                            PerformanceMateriality());
                                    },
                                .enabled = [this] { return !FOwner.Method().Completed(); }}),
      FOwner(owner)
{
    DM.OpenDatasets();
}

TAuditDataAssessmentsStatementForm::~TAuditDataAssessmentsStatementForm()
{
    DM.CloseDatasets();
}

qint64 TAuditDataAssessmentsStatementForm::OverallMateriality() const
{
    return HasEngagementPart<IAuditDataGlobalParameters>()
               ? FOwner.Method().Part<IAuditDataGlobalParameters>().Materiality().Value()
               : 0;
}

qint64 TAuditDataAssessmentsStatementForm::PerformanceMateriality() const
{
    return HasEngagementPart<IAuditDataGlobalParameters>()
               ? FOwner.Method().Part<IAuditDataGlobalParameters>().Materiality().ImplementationMateriality()
               : 0;
}

void TAuditDataAssessmentsStatementForm::SetMaterialItems(const QString& question, qint64 threshold)
{
    FOwner.Method().CheckEditCompleted();
    if (!confirm(question))
        return;
    DM.SetMaterialItems(threshold);
}

Layout TAuditDataAssessmentsStatementForm::BuildLayout()
{
    const bool completed = FOwner.Method().Completed();
    const QColor readOnlyColor = palette().color(QPalette::Window);
    const MenuItems lineCommands{acPrint, acRefresh};
    return Column{
        ToolBar{acPrint, acRefresh,
                SubMenu{tr("Set material items"), "flag", {acSetMaterialOverall, acSetMaterialPerformance}}},
        Label{tr("Performance materiality: %1").arg(PerformanceMateriality())},
        Splitter{
            Grid{dgStatement, DM.mtStatement}
                .columns({GridColumn{"ITEM_NAME"}.stretch().readOnly(), GridColumn{"ITEM_SHIF"}.hidden(),
                          GridColumn{"CURRENT_VALUE"}.width(100).readOnly(),
                          GridColumn{"PreviousValueVarP"}.width(80).readOnly(),
                          GridColumn{"PreviousValueVarV"}.width(90).readOnly(),
                          GridColumn{"PREVIOUS_VALUE"}.width(100).readOnly(),
                          GridColumn{"PrePreviousValueVarP"}.width(80).readOnly(),
                          GridColumn{"PrePreviousValueVarV"}.width(90).readOnly(),
                          GridColumn{"PREPREVIOUS_VALUE"}.width(100).readOnly(),
                          GridColumn{"IS_MATERIAL"}
                              .title(tr("M"))
                              .titleHint(tr("Material"))
                              .checkBox()
                              .width(40)
                              .postAtOnce()
                              .readOnly(completed),
                          GridColumn{"CONTROL_ACTION"}.width(80).postAtOnce().readOnly(completed).style(
                              [readOnlyColor](const Row& row, CellStyle& look) {
                                  // Greyed where it cannot be chosen; a material line with no work is a fault.
                                  if (row["IS_MATERIAL"].orElse(0).toInt() != 1)
                                      look.background = readOnlyColor;
                                  else if (row["CONTROL_ACTION"].orElse(0).toInt() == 0)
                                      look.color = Qt::red;
                              }),
                          GridColumn{"ASSERTIONS"}.width(160).readOnly(), GridColumn{"NOTE"}.hidden(),
                          GridColumn{"ITEM_NO"}.hidden()})
                .updateOnly()
                .readOnly(completed)
                .expanded()
                .canEdit([](const GridCell& cell) {
                    // The work planned is chosen for a material line.
                    return !cell.is("CONTROL_ACTION") || cell.row["IS_MATERIAL"].orElse(0).toInt() == 1;
                })
                .contextMenu(lineCommands),
            Tabs{Page{tr("Comment"), Input{"NOTE"}.memo().readOnly(completed).of(DM.mtStatement)},
                 Page{tr("Risks"), Grid{"dgRisks", DM.mtRisks}
                                       .columns({GridColumn{"RISK_NAME"}.stretch(), GridColumn{"RISK_LIKELIHOOD"},
                                                 GridColumn{"RISK_IMPACT"}, GridColumn{"RISK_DESCRIPTION"}.width(250)})
                                       .readOnly()},
                 Page{tr("Documents"),
                      Grid{"dgDocuments", DM.qryDocuments}
                          .columns({GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch()})
                          .readOnly()}}
                .named("lgDetails")}
            .vertical()}
        .flush();
}

} // namespace quenley
