#pragma once

#include "core/modules/risks.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid_column.h"

#include <QCoreApplication>

#include <memory>

namespace quenley {

class TAuditDataReportTemplate;

/// The control activities of an engagement, or of the papers of one section and those below it, with what the current
/// one bears on and where it was found, read through one read-only transaction. With `assessment` the list carries the
/// answers, which post at once, and the scores, and the papers that test the current activity follow it too.
class TAuditDataControlActionsDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataControlActionsDM)

public:
    TAuditDataControlActionsDM(IAuditDataMethod& engagement, qint64 stepID, bool assessment);

    void OpenDatasets();
    void CloseDatasets();
    /// Reads again and goes back to the activity that was current, or to `focus`.
    void Refresh(const Value& focus = {});
    qint64 CurrentID() const;
    bool Assessment() const { return FAssessment; }

    /// The papers that test an activity; the window reads them again.
    void ControlTestAdd(qint64 actionID, qint64 itemID);
    void ControlTestRemove(qint64 actionID, qint64 itemID);

    /// "Audit" / "ControlActivities", or "Audit" / "AssessmentCAs" with the scores and the tests, over these data
    /// sets and the engagement's common data.
    std::unique_ptr<TAuditDataReportTemplate> GetReportTemplate();

    Transaction ReadTransaction;
    DataSet qryControlActions, qryIdentifiedIn, qrySFPItems, qryISItems, qryAssertions, qryRisks, qryControlTests;

private:
    std::vector<DataSet*> Details();

    IAuditDataMethod& FMethod;
    qint64 FStepID;
    bool FAssessment;
};

/// The columns of a list of an activity's risks, as the register shows them: the ratings by name, the score and level
/// coloured by the level, and the significance by its own colours.
std::vector<GridColumn> RiskListColumns(IAuditDataRisks& risks);

/// The fields of such a list whose ratings are shown by name, and the level of the score.
Field RiskRatingField(const char* name, const QString& label);
Field RiskScoreLevelField(IAuditDataRisks& risks);

} // namespace quenley
