#pragma once

#include "core/modules/engagement_parts.h"
#include "core/scripts/script_objects.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "risk/assessments/statement_twins.h"
#include "services/reports/report_template.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <optional>

class QWidget;

namespace quenley {

class TAuditDataReportTemplate;

/// The variance of a line against an earlier period: none when both values are missing, else the difference, and the
/// percent of the later value that it makes, rounded half to even (0 when the later value is 0).
struct TStatementVariance
{
    std::optional<qint64> Value;
    std::optional<qint64> Percent;
};
TStatementVariance StatementVariance(const Value& later, const Value& earlier);

/// The lines of one statement, initial version in thousands, with what the team decided about each and the risks and
/// papers of the current one. A posted line is stored at once, in a transaction of its own.
class TAuditDataAssessmentsStatementDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAssessmentsStatementDM)

public:
    TAuditDataAssessmentsStatementDM(IAuditDataMethod& engagement, const TStatementTwin& twin);

    /// The lines as they are shown: a tree or flat, and filtered by level and values.
    void OpenDatasets();
    void CloseDatasets();

    /// The lines as a tree by their parents, or flat in the statement's order; switching reads an open list again.
    void SetActiveTreeview(bool on);
    bool ActiveTreeview() const { return FActiveTreeview; }
    /// Shows the lines down to that depth, the top being 0; -1 shows every level.
    void SetDisplayLevel(int level);
    int DisplayLevel() const { return FDisplayLevel; }
    /// Hides the lines whose three values are all 0 or missing, material or not.
    void SetOnlyNonZeroValues(bool on);
    bool OnlyNonZeroValues() const { return FOnlyNonZeroValues; }
    /// The depth of the deepest line, shown or not; 0 for a flat statement or a closed list.
    int MaxLevel() const;

    /// Marks material, one save each, every line shown whose current value is above the threshold in absolute terms;
    /// none is cleared. A refused save ends the pass there; the lines saved before stay saved.
    void SetMaterialItems(qint64 threshold);

    Transaction ReadTransaction;
    DataSet mtStatement, mtRisks, qryDocuments;

private:
    void ApplyFilter();

    IAuditDataMethod& FMethod;
    const TStatementTwin& FTwin;
    QString FAllAssertions;
    bool FActiveTreeview = true;
    int FDisplayLevel = -1;
    bool FOnlyNonZeroValues = false;
};

/// The analysis of one statement, with its window and its page of the engagement file.
class TAuditDataAssessmentsStatement : public IVelReportTemplateOwner, public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAssessmentsStatement)

public:
    TAuditDataAssessmentsStatement(IAuditDataMethod& engagement, const TStatementTwin& twin);
    ~TAuditDataAssessmentsStatement() override;

    void Edit();
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings);
    void ExportToRawFile(Transaction& read, const QString& base);
    void ImportFromRawFile(Transaction& write, const QString& base);
    /// "Audit" / the statement's analysis over its lines, their risks and papers, and the engagement's common data.
    std::unique_ptr<TAuditDataReportTemplate> GetReportTemplate(TAuditDataAssessmentsStatementDM& dm);
    /// The same over a data module of its own, read afresh and flat, for report scripts.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

    /// The engagement's, in thousands; 0 while none is chosen.
    qint64 OverallMateriality() const;
    qint64 PerformanceMateriality() const;
    /// Reads the engagement's materiality anew at the next question, as another member may have decided it.
    void ReloadMateriality();

    IAuditDataMethod& Method() const { return FMethod; }
    const TStatementTwin& Twin() const { return FTwin; }

private:
    IAuditDataMethod& FMethod;
    const TStatementTwin& FTwin;
    QPointer<QWidget> FEditForm;
    std::unique_ptr<TAuditDataAssessmentsStatementDM> FDM;
};

/// The analyses of the engagement's two statements.
class TAuditDataAssessments : public IAuditDataAssessments
{
public:
    explicit TAuditDataAssessments(IAuditDataMethod& engagement);
    ~TAuditDataAssessments() override;

    void EditIncomeStatement() override { GetIncomeStatement().Edit(); }
    void EditStatementFP() override { GetStatementFP().Edit(); }
    /// That of the statement of financial position, then that of the income statement.
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    void ExportToRawFile(Transaction& read, const QString& base) override;
    void ImportFromRawFile(Transaction& write, const QString& base) override;

    TAuditDataAssessmentsStatement& GetStatementFP();
    TAuditDataAssessmentsStatement& GetIncomeStatement();

private:
    IAuditDataMethod& FMethod;
    std::unique_ptr<TAuditDataAssessmentsStatement> FStatementFP, FIncomeStatement;
};

/// Registers the analyses with every engagement, and their copy option.
void RegisterStatementAssessments();

} // namespace quenley
