#pragma once

#include "financials/sampling/custom_sample.h"
#include "financials/sampling/samples_dm.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

class TReportTemplate;

/// One sample over its ledger: every row with its marks, coloured by them. "Create sample" draws the sample anew in
/// the order the grid shows; the reviewed and error marks and the notes stay. Nothing is stored before Save, and
/// closing with marks unsaved asks whether to apply them.
class TAuditDataSamplesSample : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataSamplesSample)

public:
    TAuditDataSamplesSample(TCustomSample& sample, TAuditDataSamplesDM& dm, bool readOnly);

    /// Draws the sample, after the question.
    void CreateSample();
    /// Draws it without asking.
    void DrawSample();
    void Print();
    /// The report set "Samples.Table.<ledger>" with the window's rows as "Data" and the kind and value field as
    /// parameters.
    std::unique_ptr<TReportTemplate> Report();

    TAuditDataSamplesDM& DM() { return FDM; }

    DataGrid grRecords{"grRecords"};
    Action acCreateSample, acPrint;

protected:
    QString StoragePath() const override;
    Layout BuildLayout() override;
    void DoSaveData() override;

private:
    TCustomSample& FSample;
    TAuditDataSamplesDM& FDM;
    bool FReadOnly;
};

/// Opens the sample window modally for one stored sample.
void ShowSample(TCustomSample& sample, DataSet& source, const QString& keyField, qint64 sampleID,
                const QString& tableName, bool readOnly);

} // namespace quenley
