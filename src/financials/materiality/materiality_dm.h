#pragma once

#include "core/modules/engagement.h"
#include "core/types/audit_types.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "util/script/formula_script.h"

#include <QCoreApplication>

#include <memory>

namespace quenley {

/// The engagement's materiality: the stored decision, the benchmarks evaluated over the initial statements and the
/// trial balance, and the risks that affect materiality. A benchmark never raises: one that fails shows 0.
class TAuditDataGlobalParametersMaterialityDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataGlobalParametersMaterialityDM)

public:
    /// Opens the decision at once, so that it can be read. `readOnly` keeps every table from being written, as on a
    /// completed engagement or for a member who may only read.
    TAuditDataGlobalParametersMaterialityDM(IAuditDataMethod& engagement, bool readOnly);
    ~TAuditDataGlobalParametersMaterialityDM();
    Q_DISABLE_COPY_MOVE(TAuditDataGlobalParametersMaterialityDM)

    /// Opens the rest, the figures before the benchmarks that read them.
    void Load();
    /// Writes the decision when it changed; a read-only module writes nothing. A refusal leaves the edits.
    void Save();
    bool IsReadOnly() const { return FReadOnly; }
    qint64 AuditID() const { return FAuditID; }

    /// Takes the current benchmark as the overall materiality: its materiality, percent and name.
    void UseSelectedValue();
    /// The performance materiality as the window shows it while the decision is edited: halves to even, while the
    /// stored column rounds them away from zero.
    static qint64 PerformanceMateriality(const Value& overall, const Value& percent);
    /// MATERIALITY_VALUE: the percent of the benchmark's value, halves to even; a null value counts as 0.
    static qint64 BenchmarkMateriality(const Value& percent, const Value& result);
    /// "1 - 2 %"
    static QString RangeText(const Value& minimum, const Value& maximum);

    Transaction ReadTransaction;
    Transaction WriteTransaction;
    DataSet mtMateriality, mtStatementFP, mtIncomeStatement, mtTrialBalance, mtFSLines, mtMaterialityIndicators,
        mtRisks;

private:
    /// As the engagement's risk assessment ranks a score.
    TRiskScore ScoreLevel(qint64 score) const;
    /// FORMULA_RESULT of one benchmark, or 0.00 after any failure.
    Value Evaluate(const Row& benchmark);
    void EvaluateAll();
    void UpdatePerformanceMateriality();
    void WritePercent();

    IAuditDataMethod& FEngagement;
    qint64 FAuditID;
    bool FReadOnly;
    std::unique_ptr<TFormulaScript> FScript;
    bool FUpdatingPerformance = false;
};

/// Has the engagement file read the engagement's materiality once.
void RegisterMaterialityArchiveReading();

} // namespace quenley
