#pragma once

#include "core/modules/engagement.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "util/script/formula_script.h"

#include <QCoreApplication>

#include <array>
#include <functional>
#include <memory>

namespace quenley {

/// The figures of one state of the engagement, before the audit (the initial statements and trial balance) or after
/// it (the final statements and the control trial balance), and its indicators computed over them for three periods.
struct TFinancialIndicatorSet
{
    /// Tables in memory, for a caller that fills them itself.
    TFinancialIndicatorSet() = default;
    explicit TFinancialIndicatorSet(Transaction& read);

    /// The engines over the tables: SFPValue and ISValue answer the period of their engine.
    void BuildEngines();
    /// Computes the indicators as read, the set's tables being open. False when a program failed: its error was shown
    /// and the values stay as read.
    bool Compute();

    DataSet Indicators, StatementFP, IncomeStatement, TrialBalance;
    /// Current, period -1, period -2.
    std::array<std::unique_ptr<TFormulaScript>, 3> Engines;
};

/// One program of a set, as it was given to its engine, and where each indicator's source stands in it.
struct TIndicatorProgram
{
    QStringList Lines;
    /// The first line of each indicator's source in the program (counted from 1), with its code and name.
    struct Source
    {
        int FirstLine = 0;
        int LineCount = 0;
        QString Indicator;
    };
    std::vector<Source> Sources;

    /// "Indicator F1 Current ratio, line 2" for a line of the program that holds an indicator's source.
    QString Locate(int line) const;
};

/// The engagement's financial indicators over both sets. Nothing is stored: each life of the module computes once.
/// A formula that does not compile or fails shows its error and ends the computation, and the values stay as read.
class TAuditDataGlobalParametersFinancialIndicatorsDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataGlobalParametersFinancialIndicatorsDM)

public:
    /// Shows a failure's text; the tests replace it.
    using TErrorViewer = std::function<void(const QString& text)>;

    explicit TAuditDataGlobalParametersFinancialIndicatorsDM(IAuditDataMethod& engagement);
    ~TAuditDataGlobalParametersFinancialIndicatorsDM();
    Q_DISABLE_COPY_MOVE(TAuditDataGlobalParametersFinancialIndicatorsDM)

    /// The initial set, then the final one; a set already open is left as it is.
    void OpenDataSets();
    void CloseDataSets();

    /// The three programs of a set, for the indicators as read.
    static std::array<TIndicatorProgram, 3> ComposePrograms(const DataSet& indicators);
    /// The fields of a set's indicator table and of its statements.
    static std::vector<Field> IndicatorFields();
    static std::vector<Field> StatementFields();

    static TErrorViewer ErrorViewer;

    Transaction ReadTransaction;
    TFinancialIndicatorSet Initial, Final;
    DataSet& mtInitialIndicators = Initial.Indicators;
    DataSet& mtFinalIndicators = Final.Indicators;

private:
    void DefineSet(TFinancialIndicatorSet& set, bool final);

    qint64 FAuditID;
};

} // namespace quenley
