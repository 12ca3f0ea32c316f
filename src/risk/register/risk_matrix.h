#pragma once

#include "core/modules/risks.h"
#include "core/scripts/script_objects.h"
#include "engagement/tickmarks/step_items_dm.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "risk/register/score_matrix_frame.h"
#include "services/reports/report_template.h"

#include <QCoreApplication>
#include <QPointer>

#include <map>
#include <memory>

class QWidget;

namespace quenley {

/// The risks of the engagement or of a section with their ratings and counts, the coverage of each of their
/// assertions, the heat map's counts and the current risk's details. Every list comes from the server whole: the
/// coverage of all risks in one call, never a query per risk or per cell.
class TAuditDataRiskMatrixDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskMatrixDM)

public:
    /// A section of 0 is the whole engagement.
    TAuditDataRiskMatrixDM(IAuditDataMethod& engagement, qint64 stepID);
    ~TAuditDataRiskMatrixDM();

    void OpenDataSets();
    void CloseDataSets();
    bool IsOpen() const { return mtRisks.isOpen(); }
    /// Reads again and goes back to the risk that was current.
    void Reload();
    /// "Audit.RiskMatrix" with the engagement's common data, the tables read first.
    std::unique_ptr<TReportTemplate> GetReportTemplate();

    /// The coverage of one of a risk's assertions: 0 none of its lines, 1 all covered, 2 some, 3 none covered; -1
    /// when the risk does not concern the assertion.
    int AssertionStatus(qint64 riskID, qint64 assertionID) const;
    /// "SFP: " and "IS: " with the captions of the two sides' statuses, on two lines; empty when both are 0.
    static QString StatusText(int sfp, int is);
    /// The field names of an assertion's status and text in a risk's row.
    static QString StatusField(qint64 assertionID) { return "RiskAssert_" + QString::number(assertionID); }
    static QString StatusTextField(qint64 assertionID) { return "RiskAssertStatus_" + QString::number(assertionID); }

    /// The heat map's texts: the number of risks in each cell; a rating of 0 has no cell.
    const TUserScoreMatrix& UserScoreMatrix() const { return FUserScoreMatrix; }

    void SubstantiveProcedureAdd(qint64 riskID, qint64 itemID);
    void SubstantiveProcedureRemove(qint64 riskID, qint64 itemID);

    IAuditDataMethod& Method() const { return FMethod; }
    qint64 StepID() const { return FStepID; }

    Transaction ReadTransaction;
    DataSet mtAssertionsList, mtRiskMatrix, mtRisks, mtAssertions, mtIdentifiedIn, mtControlActions, mtSFPItems,
        mtISItems;
    TAuditDataStepItemsRisksAffectedDocumentsDM DMAffectedDocuments;
    TAuditDataStepItemsControlActionsControlTestsDM DMControlTests;
    TAuditDataStepItemsRisksSubstantiveProceduresDM DMSubstantiveProcedures;

private:
    struct TStatus
    {
        int Sfp = 0, Is = 0;
    };

    void FillAssertions();
    void FollowCurrentRisk();

    IAuditDataMethod& FMethod;
    qint64 FStepID;
    std::map<std::pair<qint64, qint64>, TStatus> FStatuses;
    TUserScoreMatrix FUserScoreMatrix;
};

/// The risk matrix of the engagement (section 0) or of a section: its window, its report and its page of the
/// engagement file.
class TAuditDataRiskMatrix : public IAuditDataRiskMatrix, public IVelReportTemplateOwner, public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRiskMatrix)

public:
    explicit TAuditDataRiskMatrix(IAuditDataMethod& engagement, qint64 stepID = 0);
    ~TAuditDataRiskMatrix() override;

    IAuditDataMethod& Method() const { return FMethod; }
    qint64 StepID() const { return FStepID; }
    /// Shows the window, making it on first use.
    void Edit() override;
    /// Frees the report's data and closes the window.
    void Unload() override;
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

private:
    IAuditDataMethod& FMethod;
    qint64 FStepID;
    std::unique_ptr<TAuditDataRiskMatrixDM> FDM;
    QPointer<QWidget> FEditForm;
};

/// Registers the engagement's risk matrix and its script objects.
void RegisterRiskMatrix();

} // namespace quenley
