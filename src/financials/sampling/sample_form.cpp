#include "financials/sampling/sample_form.h"

#include "core/modules/audit_app.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement_manager.h"
#include "engagement/reports/audit_report_template.h"
#include "platform/grid/grid.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "ui/settings/vel_properties.h"

#include <QScopeGuard>

namespace quenley {

TAuditDataSamplesSample::TAuditDataSamplesSample(TCustomSample& sample, TAuditDataSamplesDM& dm, bool readOnly)
    : TTemplatePDBSDIForm({.Caption = tr("Sample"), .Icon = "sample", .HelpContext = 204020, .Size = {140, 36}}),
      // A manual selection draws nothing: the user ticks its rows, so "Create sample" is not offered for it rather
      // than asking and then changing no row.
      acCreateSample(
          this, "acCreateSample", tr("Create sample"), "sample",
          {.run = [this] { CreateSample(); }, .enabled = [this] { return !FReadOnly && !FSample.IsManual(); }}),
      acPrint(this, "acPrint", tr("Print"), "print", [this] { Print(); }),
      FSample(sample),
      FDM(dm),
      FReadOnly(readOnly)
{
    const WaitCursor busy;
    FDM.OpenDataSets(FSample.IsManual());
    // The marks wait in the window until Save; a close with some of them unsaved asks.
    TrackChanges({&FDM.mtRecords});
    if (FReadOnly) {
        FDM.mtRecords.setReadOnly(true);
        ReadOnly = true;
        AskWhenClose = false;
    }
}

QString TAuditDataSamplesSample::StoragePath() const
{
    return TTemplatePDBSDIForm::StoragePath() + FDM.TableName() + '.' + FSample.FieldName + '/';
}

Layout TAuditDataSamplesSample::BuildLayout()
{
    const TSampleColors& colors = AppProperties().ColorsProperties.SampleColors;
    std::vector<GridColumn> columns{GridColumn{"IN_SAMPLE"}.width(70), GridColumn{"REVIEWED"}.width(70),
                                    GridColumn{"ERROR_FOUND"}.width(70)};
    for (int i = 3; i < FDM.mtRecords.fieldCount(); ++i) {
        const Field& field = FDM.mtRecords.field(i);
        if (!field.isHidden())
            columns.push_back(GridColumn{field.name()});
    }
    columns.push_back(GridColumn{"ERROR_DESC"}.width(200).hidden());
    return Column{Buttons{acCreateSample, acPrint, Stretch{}},
                  Splitter{Grid{grRecords, FDM.mtRecords}
                               .columns(std::move(columns))
                               .updateOnly()
                               .groupPanel()
                               .groupFooters()
                               .searchPanel()
                               .filterRow()
                               .style([colors](const GridCell& cell, CellStyle& style) {
                                   if (cell.row["ERROR_FOUND"].toBool())
                                       style.background = colors.ErrorFound;
                                   else if (cell.row["REVIEWED"].toBool())
                                       style.background = colors.Reviewed;
                                   else if (cell.row["IN_SAMPLE"].toBool())
                                       style.background = colors.InSample;
                               }),
                           Group{tr("Notes"), Input{FDM.mtRecords, "ERROR_DESC"}.memo().noCaption()}.lines(5)}
                      .vertical(),
                  SaveCancelButtons()};
}

void TAuditDataSamplesSample::CreateSample()
{
    if (ask(tr("Clear existing and create new sample?"), {Answer::Yes, Answer::No}) != Answer::Yes)
        return;
    DrawSample();
}

void TAuditDataSamplesSample::DrawSample()
{
    const DataGrid::Loading loading(grRecords, tr("Creating sample..."));
    FDM.mtRecords.post();
    // The sample is drawn over every row of the ledger, in the order the window sorts them: a filter or a search only
    // narrows what the window shows, and leaves no row of an earlier draw marked.
    const std::vector<RowId> order = grRecords.arrangedRecords();
    // Marking moves through the rows; the one in focus stays where the user left it.
    const RowId current = FDM.mtRecords.currentId();
    FDM.SampleMode = true;
    const auto done = qScopeGuard([this, current] {
        FDM.SampleMode = false;
        FDM.mtRecords.moveTo(current);
    });
    FSample.ApplySample(FDM.mtRecords, order);
}

void TAuditDataSamplesSample::DoSaveData()
{
    const WaitCursor busy;
    FDM.SaveChanges();
}

void TAuditDataSamplesSample::Print()
{
    // The grid is not redrawn row by row while the report walks the rows.
    const DataSet::Batch quiet(FDM.mtRecords);
    Report()->ShowReports();
}

std::unique_ptr<TReportTemplate> TAuditDataSamplesSample::Report()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("Samples", "Table." + FDM.TableName());
    // The engagement's own data give the page its title and client, when the sample's engagement is the one open.
    if (HasModule<IAuditDataMethods>())
        if (IAuditDataMethod* engagement = AuditApp->Audits().CurrentAudit();
            engagement && engagement->AuditID() == FSample.AuditID() && HasEngagementPart<IAuditDataCommonDatasets>())
            engagement->Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    report->DatasetList.AddDataSet(FDM.mtRecords, tr("Data"), "Data");
    report->Params.AddParam("Sample.Name", FSample.SampleName());
    report->Params.AddParam("Sample.FieldName", FSample.FieldName);
    // What the report shows of the value field is its caption, as its column and the parameters' list show it.
    const int field = FDM.mtRecords.fieldIndex(FSample.FieldName);
    report->Params.AddParam("Sample.FieldCaption", field < 0 ? FSample.FieldName : FDM.mtRecords.field(field).label());
    return report;
}

void ShowSample(TCustomSample& sample, DataSet& source, const QString& keyField, qint64 sampleID,
                const QString& tableName, bool readOnly)
{
    TAuditDataSamplesDM dm(sampleID, sample.AuditID(), tableName, keyField, source, sample.FieldName);
    TInstance<TAuditDataSamplesSample>(sample, dm, readOnly).ShowModal();
}

} // namespace quenley
