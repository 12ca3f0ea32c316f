/*
 * Computes financial indicators by turning their stored formulas into script programs and running
 * them over the statements and trial balance. The module's constructor defines two sets, one
 * before and one after the audit, and builds three engines for each, one per period. OpenDataSets
 * then opens a set's tables in one read transaction and calls Compute, which composes the
 * programs, compiles and runs them, and stores values, differences and alerts in the indicator
 * rows held in memory. The link between a program and its indicators is the row position, so
 * composing and storing must see the same rows in the same order.
 */
#include "financials/indicators/indicators_dm.h"

#include "core/database/vel_dm.h"
#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "platform/script/script_error.h"
#include "platform/widgets/busy.h"

#include <QRegularExpression>

#include <cmath>

namespace quenley {
namespace {

// As read, an indicator "for all periods" has no earlier values; the others have zeros until computed.
const Sql kIndicators{
    "select FORMULA_ID, FORMULA_CODE, FORMULA_NAME, FORMULA_DESCRIPTION, FORMULA_TYPE, FORMULA_EXPRESSION, "
    "FORMULA_SOURCE, FORMULA_ALL_PERIODS, ALERT_VALUE, ALERT_WHEN_ABOVE, ALERT_MESSAGE, "
    "cast(0 as numeric(18, 4)) as CURRENT_RESULT, "
    "cast(iif(FORMULA_ALL_PERIODS = 1, null, 0) as numeric(18, 4)) as PREVIOUS_RESULT, "
    "cast(iif(FORMULA_ALL_PERIODS = 1, null, 0) as numeric(18, 4)) as PREPREVIOUS_RESULT, "
    "cast(0 as smallint) as ALERT, "
    "cast(iif(FORMULA_ALL_PERIODS = 1, null, 0) as bigint) as \"CurrentDiffValue\", "
    "cast(iif(FORMULA_ALL_PERIODS = 1, null, 0) as double precision) as \"CurrentDiffPercent\", "
    "cast(iif(FORMULA_ALL_PERIODS = 1, null, 0) as bigint) as \"PreviousDiffValue\", "
    "cast(iif(FORMULA_ALL_PERIODS = 1, null, 0) as double precision) as \"PreviousDiffPercent\" "
    "from TM_AUDIT_FINANCIAL_INDICATORS where AUDIT_ID = :AUDIT_ID order by FORMULA_CODE"};

// The statements by line code; the initial ones computed from the initial trial balance, the final ones as stored.
const Sql kStatement{
    "select L.ITEM_SHIF, sum(R.CURRENT_VALUE) as CURRENT_VALUE, sum(R.PREVIOUS_VALUE) as PREVIOUS_VALUE, "
    "sum(R.PREPREVIOUS_VALUE) as PREPREVIOUS_VALUE from &procedure(:AUDIT_ID, &version) R "
    "join &lines L on L.ITEM_ID = R.ITEM_ID and L.AUDIT_ID = :AUDIT_ID "
    "where coalesce(L.ITEM_SHIF, '') <> '' group by L.ITEM_SHIF order by L.ITEM_SHIF",
    {{{"procedure", "GET_RD_SFP"}, {"version", "1"}, {"lines", "TM_AUDIT_ACCOUNT_ITEMS"}},
     {{"procedure", "GET_RD_IS"}, {"version", "1"}, {"lines", "TM_AUDIT_ACCOUNT_ISITEMS"}},
     {{"procedure", "GET_RD_SFP"}, {"version", "0"}, {"lines", "TM_AUDIT_ACCOUNT_ITEMS"}},
     {{"procedure", "GET_RD_IS"}, {"version", "0"}, {"lines", "TM_AUDIT_ACCOUNT_ISITEMS"}}}};

// The main trial balance: the initial version before the audit, the control version after it.
const Sql kTrialBalance{"select ACCOUNT_SHIF as ITEM_SHIF, sum(NS_DT) as NS_DT, sum(NS_KT) as NS_KT, "
                        "sum(OB_DT) as OB_DT, sum(OB_KT) as OB_KT, sum(KS_DT) as KS_DT, sum(KS_KT) as KS_KT "
                        "from &view where AUDIT_ID = :AUDIT_ID and PARENT_REPORT_ID is null "
                        "group by ACCOUNT_SHIF order by ACCOUNT_SHIF",
                        {{{"view", "VIEW_AD_TB_START"}}, {{"view", "VIEW_AD_TB_FINISH"}}}};

// The index is the period: 0 current, 1 one back, 2 two back. Both arrays, the Engines array and
// the two period captions below are indexed alike, so their order must change together.
const char* const kPeriodColumns[] = {"CURRENT_VALUE", "PREVIOUS_VALUE", "PREPREVIOUS_VALUE"};
const char* const kResultColumns[] = {"CURRENT_RESULT", "PREVIOUS_RESULT", "PREPREVIOUS_RESULT"};

std::vector<Field> LineFields()
{
    return {
        Field{"ITEM_SHIF", FieldType::String, 20},
        Field{"CURRENT_VALUE", TAuditDataGlobalParametersFinancialIndicatorsDM::tr("Current"), FieldType::BigInt},
        Field{"PREVIOUS_VALUE", TAuditDataGlobalParametersFinancialIndicatorsDM::tr("Period -1"), FieldType::BigInt},
        Field{"PREPREVIOUS_VALUE", TAuditDataGlobalParametersFinancialIndicatorsDM::tr("Period -2"),
              FieldType::BigInt}};
}

// The heading is itself a script comment, so the listing shown after a compile error still reads
// as program text. The period must be 0 to 2, as it indexes the array unchecked.
QString PeriodHeader(int period)
{
    const char* const headers[] = {"// Current:", "// Period -1:", "// Period -2:"};
    return headers[period];
}

QString PeriodName(int period)
{
    // QT_TRANSLATE_NOOP only marks the literals for the translation tools; the lookup happens in
    // tr() below. The context named here must therefore stay the class whose tr() is called.
    const char* const names[] = {QT_TRANSLATE_NOOP("TAuditDataGlobalParametersFinancialIndicatorsDM", "Current period"),
                                 QT_TRANSLATE_NOOP("TAuditDataGlobalParametersFinancialIndicatorsDM", "Period -1"),
                                 QT_TRANSLATE_NOOP("TAuditDataGlobalParametersFinancialIndicatorsDM", "Period -2")};
    return TAuditDataGlobalParametersFinancialIndicatorsDM::tr(names[period]);
}

// An installed ErrorViewer takes the text in place of the dialog, so nothing waits for the user
// then.
void ShowError(const QString& text)
{
    if (TAuditDataGlobalParametersFinancialIndicatorsDM::ErrorViewer) {
        TAuditDataGlobalParametersFinancialIndicatorsDM::ErrorViewer(text);
        return;
    }
    QString shown = text;
    VelServices->GetDialogs().EditText(shown, {.ReadOnly = true, .Caption = "script.pas"});
}

/// The change from `earlier` to `later` in percent of `earlier`, in floating point.
double ChangePercent(const Decimal& later, const Decimal& earlier)
{
    // The caller must rule out a zero `earlier`. The divisor keeps its sign: 150 after 120 gives
    // 25, but 50 after -100 gives -150 although the value rose.
    return 100.0 * (later - earlier).toDouble() / earlier.toDouble();
}

} // namespace

// Empty until someone assigns it, and shared by every instance since it is static.
TAuditDataGlobalParametersFinancialIndicatorsDM::TErrorViewer
    TAuditDataGlobalParametersFinancialIndicatorsDM::ErrorViewer;

QString TIndicatorProgram::Locate(int line) const
{
    for (const Source& source : Sources)
        if (line >= source.FirstLine && line < source.FirstLine + source.LineCount)
            return TAuditDataGlobalParametersFinancialIndicatorsDM::tr("Indicator %1, line %2")
                .arg(source.Indicator)
                .arg(line - source.FirstLine + 1);
    return {};
}

// All four tables read through the caller's transaction, which has to be active when they are
// opened.
TFinancialIndicatorSet::TFinancialIndicatorSet(Transaction& read)
    : Indicators(read), StatementFP(read), IncomeStatement(read), TrialBalance(read)
{
}

// ReadTransaction is declared before the two sets, so it exists when they are built on it and is
// destroyed after them. Nothing is read here; that waits for OpenDataSets.
TAuditDataGlobalParametersFinancialIndicatorsDM::TAuditDataGlobalParametersFinancialIndicatorsDM(
    IAuditDataMethod& engagement)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      Initial(ReadTransaction),
      Final(ReadTransaction),
      FAuditID(engagement.AuditID())
{
    DefineSet(Initial, false);
    DefineSet(Final, true);
}

TAuditDataGlobalParametersFinancialIndicatorsDM::~TAuditDataGlobalParametersFinancialIndicatorsDM()
{
    // Closes the tables and ends the transaction while all members still exist.
    CloseDataSets();
}

std::vector<Field> TAuditDataGlobalParametersFinancialIndicatorsDM::StatementFields()
{
    return LineFields();
}

// The names must match the column aliases of kIndicators. Results carry four decimals but are
// shown with two, and alerts are judged on the stored value: 1.0049 is displayed as 1.00 and yet
// does not trigger an alert for values at or below 1.
std::vector<Field> TAuditDataGlobalParametersFinancialIndicatorsDM::IndicatorFields()
{
    const QString value = tr("Value");
    return {
        Field{"FORMULA_ID", FieldType::BigInt}.hidden(),
        Field{"FORMULA_CODE", tr("Code"), FieldType::String, 20},
        Field{"FORMULA_NAME", tr("Name"), FieldType::String, 255},
        Field{"FORMULA_DESCRIPTION", tr("Description"), FieldType::String, 1024},
        Field{"FORMULA_TYPE", FieldType::String, 20}.hidden(),
        Field{"FORMULA_EXPRESSION", FieldType::Integer}.boolean().hidden(),
        Field{"FORMULA_SOURCE", FieldType::String, 4096}.hidden(),
        Field{"FORMULA_ALL_PERIODS", FieldType::Integer}.boolean().hidden(),
        Field{"ALERT_VALUE", tr("Range"), FieldType::Decimal, 2}.format(",0.00"),
        Field{"ALERT_WHEN_ABOVE", FieldType::Integer}.boolean().hidden(),
        Field{"ALERT_MESSAGE", tr("Alert message"), FieldType::String, 1024},
        Field{"CURRENT_RESULT", value + "|" + tr("Current"), FieldType::Decimal, 4}.format(",0.00"),
        Field{"PREVIOUS_RESULT", value + "|" + tr("Period -1"), FieldType::Decimal, 4}.format(",0.00"),
        Field{"PREPREVIOUS_RESULT", value + "|" + tr("Period -2"), FieldType::Decimal, 4}.format(",0.00"),
        Field{"ALERT", tr("Alert"), FieldType::Integer}.boolean(),
        Field{"CurrentDiffValue", tr("Difference Current/Period-1|Value"), FieldType::BigInt}.format(",0"),
        Field{"CurrentDiffPercent", tr("Difference Current/Period-1|Percent"), FieldType::Double}.format("0.00 %"),
        Field{"PreviousDiffValue", tr("Difference Period-1/Period-2|Value"), FieldType::BigInt}.format(",0"),
        Field{"PreviousDiffPercent", tr("Difference Period-1/Period-2|Percent"), FieldType::Double}.format("0.00 %")};
}

void TAuditDataGlobalParametersFinancialIndicatorsDM::DefineSet(TFinancialIndicatorSet& set, bool final)
{
    set.Indicators.define({.select = kIndicators}, IndicatorFields());
    // The variants of kStatement stand in the order initial SFP, initial IS, final SFP, final IS.
    // The initial set therefore takes 0 and 1, the final one 2 and 3.
    set.StatementFP.define({.select = kStatement.variant(final ? 2 : 0)}, StatementFields());
    set.IncomeStatement.define({.select = kStatement.variant(final ? 3 : 1)}, StatementFields());
    std::vector<Field> balance{Field{"ITEM_SHIF", FieldType::String, 20}};
    for (const char* amount : {"NS_DT", "NS_KT", "OB_DT", "OB_KT", "KS_DT", "KS_KT"})
        balance.push_back(Field{amount, FieldType::Decimal, 2}.money());
    set.TrialBalance.define({.select = kTrialBalance.variant(final ? 1 : 0)}, std::move(balance));
    // The parameter is bound once here, which is why OpenDataSets can open the tables without
    // passing any.
    for (DataSet* table : {&set.StatementFP, &set.IncomeStatement, &set.TrialBalance, &set.Indicators})
        table->setParams({{"AUDIT_ID", FAuditID}});

    // The engines come last, over tables whose columns are defined by now. The tables are still
    // closed, so the rows a lookup answers from are there only once OpenDataSets has opened them.
    set.BuildEngines();
}

// Each engine gets fourteen lookups by line or account code: six for a statement in a named
// period, six for the trial balance and two that depend on the engine. In the engine for period
// -1, SFPValue reads PREVIOUS_VALUE while SFPCurrent still reads CURRENT_VALUE. The trial balance
// lookups are the same in all three engines, so a formula built on them alone gives equal results
// for every period.
void TFinancialIndicatorSet::BuildEngines()
{
    TFinancialIndicatorSet& set = *this;
    for (int period = 0; period < 3; ++period) {
        auto engine = std::make_unique<TFormulaScript>();
        for (int column = 0; column < 3; ++column) {
            const char* const suffixes[] = {"Current", "Previous", "PrePrevious"};
            engine->AddLookup(QString("SFP") + suffixes[column], set.StatementFP, "ITEM_SHIF", kPeriodColumns[column]);
            engine->AddLookup(QString("IS") + suffixes[column], set.IncomeStatement, "ITEM_SHIF",
                              kPeriodColumns[column]);
        }
        for (const auto& [name, column] : {std::pair{"TBOBDr", "NS_DT"},
                                           {"TBOBCr", "NS_KT"},
                                           {"TBTODr", "OB_DT"},
                                           {"TBTOCr", "OB_KT"},
                                           {"TBCBDr", "KS_DT"},
                                           {"TBCBCr", "KS_KT"}})
            engine->AddLookup(name, set.TrialBalance, "ITEM_SHIF", column);
        // One formula serves all three periods: SFPValue answers the period of its program.
        engine->AddLookup("SFPValue", set.StatementFP, "ITEM_SHIF", kPeriodColumns[period]);
        engine->AddLookup("ISValue", set.IncomeStatement, "ITEM_SHIF", kPeriodColumns[period]);
        Engines[period] = std::move(engine);
    }
}

// Builds one script per period in two parts: the functions of the indicators written as functions,
// then a Calculate function that fills an array with one slot per indicator row. Sources are first
// noted with offsets inside their own part, because the final line numbers are known only when the
// parts are joined.
std::array<TIndicatorProgram, 3>
TAuditDataGlobalParametersFinancialIndicatorsDM::ComposePrograms(const DataSet& indicators)
{
    static const QRegularExpression header("function\\s+FinancialIndicatorsIndicator\\s*:",
                                           QRegularExpression::CaseInsensitiveOption);
    // The editor's starting text ends in a main block of its own, which would stand before Calculate.
    static const QRegularExpression mainBlock("\\bbegin\\s*end\\s*\\.\\s*$", QRegularExpression::CaseInsensitiveOption);

    // The row position i becomes both the slot in Results and the suffix of the function's name.
    // Rows without a formula are skipped but keep their slot, so Compute can read the results by
    // the same position.
    const std::vector<Row> rows = indicators.rows();
    std::array<QStringList, 3> functions, body;
    std::array<std::vector<std::pair<int, TIndicatorProgram::Source>>, 3> functionSources, bodySources;
    for (int i = 0; i < int(rows.size()); ++i) {
        const Row& row = rows[i];
        QString source = row["FORMULA_SOURCE"].toString();
        // With line ends made uniform, the line counts recorded below agree with the lines the
        // engine reports.
        source.replace("\r\n", "\n");
        if (source.trimmed().isEmpty())
            continue;
        const QString name = (row["FORMULA_CODE"].toString() + ' ' + row["FORMULA_NAME"].toString()).trimmed();
        // An indicator for all periods enters the first program only. Its slots in the other two
        // arrays stay unset, and Compute does not read them.
        const int periods = row["FORMULA_ALL_PERIODS"].toBool() ? 1 : 3;
        for (int period = 0; period < periods; ++period) {
            if (row["FORMULA_EXPRESSION"].toBool()) {
                // A formula "A / B" in row 2 becomes "Results[2] := A / B;". The prefix shares the
                // formula's first line, so line numbers within the formula do not shift. The
                // closing semicolon is added here.
                const QStringList lines = ("  Results[" + QString::number(i) + "] := " + source + ";").split('\n');
                // The body's size before the append is the zero-based offset of the source.
                // FirstLine stays 0 until the program is joined.
                bodySources[period].push_back({int(body[period].size()), {0, int(lines.size()), name}});
                body[period] << lines;
            } else {
                QString function = source;
                // Every source declares its function under the same name, so the row position is
                // added to keep the names apart within one program.
                const QRegularExpressionMatch found = header.match(function);
                if (found.hasMatch())
                    function.replace(found.capturedStart(), found.capturedLength(),
                                     "function FinancialIndicatorsIndicator_" + QString::number(i) + ":");
                function.remove(mainBlock);
                // Blank lines around the function are dropped before counting, so the line shown
                // in an error counts from the function's first line that is not blank.
                const QStringList lines = function.trimmed().split('\n');
                functionSources[period].push_back({int(functions[period].size()), {0, int(lines.size()), name}});
                functions[period] << lines;
                // This call is generated and not recorded as a source, so an error placed on it
                // names no indicator.
                body[period] << "  Results[" + QString::number(i) + "] := FinancialIndicatorsIndicator_" +
                                    QString::number(i) + ";";
            }
        }
    }

    std::array<TIndicatorProgram, 3> programs;
    for (int period = 0; period < 3; ++period) {
        TIndicatorProgram& program = programs[period];
        program.Lines = functions[period];
        for (auto [offset, source] : functionSources[period]) {
            // The functions open the program, so a zero-based offset needs only 1 added to become
            // a line number.
            source.FirstLine = offset + 1;
            program.Sources.push_back(source);
        }
        // Results runs from 0 to the number of rows less one, which needs at least one row;
        // Compute returns early for an empty table. The type varCurrency holds four decimals, as
        // the result columns do.
        program.Lines << "function Calculate: Variant;"
                      << "var"
                      << "  Results: Variant;"
                      << "begin" << QString("  Results:= VarArrayCreate([0,%1], varCurrency);").arg(rows.size() - 1);
        const int bodyStart = int(program.Lines.size());
        for (auto [offset, source] : bodySources[period]) {
            source.FirstLine = bodyStart + offset + 1;
            program.Sources.push_back(source);
        }
        // The program ends with its single, empty main block; the work is done only when Compute
        // calls Calculate.
        program.Lines << body[period] << "  result:= Results;"
                      << "end;"
                      << "begin end.";
    }
    return programs;
}

void TAuditDataGlobalParametersFinancialIndicatorsDM::OpenDataSets()
{
    const WaitCursor wait;
    // CloseDataSets ends the transaction, so opening again after it starts a new one.
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    for (TFinancialIndicatorSet* set : {&Initial, &Final}) {
        if (set->Indicators.isOpen())
            continue;
        // Indicators is opened last and is the table tested above, so finding it open means that
        // the other three were opened before it.
        for (DataSet* table : {&set->StatementFP, &set->IncomeStatement, &set->TrialBalance, &set->Indicators})
            table->open();
        // The error has already been shown. Leaving here when the initial set fails means the
        // final set is not opened, and no second message follows in this call.
        if (!set->Compute())
            return;
    }
}

// The computed values exist only in these tables, so closing them discards the figures, and the
// next OpenDataSets reads and computes again. Calling this with nothing open does no harm to the
// transaction, as it is committed only when active.
void TAuditDataGlobalParametersFinancialIndicatorsDM::CloseDataSets()
{
    for (TFinancialIndicatorSet* set : {&Initial, &Final})
        for (DataSet* table : {&set->StatementFP, &set->IncomeStatement, &set->TrialBalance, &set->Indicators})
            table->close();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

// Works in three passes: compile all programs, run all programs, then store. Nothing is written
// until every period has succeeded, so a failure in the last one still leaves all rows as read
// rather than half computed.
bool TFinancialIndicatorSet::Compute()
{
    TFinancialIndicatorSet& set = *this;
    DataSet& indicators = set.Indicators;
    if (indicators.isEmpty())
        return true;
    const std::array<TIndicatorProgram, 3> programs =
        TAuditDataGlobalParametersFinancialIndicatorsDM::ComposePrograms(indicators);

    for (int period = 0; period < 3; ++period) {
        try {
            set.Engines[period]->compile(programs[period].Lines.join('\n'));
        } catch (const script::ScriptError& error) {
            // The message lists all three programs under their period headings and puts the
            // reason, the position and, where known, the indicator right after the one that
            // failed. Later programs are listed although they have not been compiled yet.
            QStringList text{"/*", "Compiler error", "*/"};
            for (int shown = 0; shown < 3; ++shown) {
                text << PeriodHeader(shown) << programs[shown].Lines << QString();
                if (shown == period) {
                    text << error.reason() << error.position().toString();
                    const QString place = programs[shown].Locate(error.position().line);
                    if (!place.isEmpty())
                        text << place;
                }
                if (shown < 2)
                    text << QString() << QString();
            }
            ShowError(text.join('\n'));
            return false;
        }
    }

    std::array<script::Array, 3> results;
    for (int period = 0; period < 3; ++period) {
        try {
            results[period] = script::toArray(set.Engines[period]->call("Calculate"));
        } catch (const script::ScriptError& error) {
            // A run-time error lists only the program that failed. The message stands inside a
            // script comment above it, so the line number reported by Locate is that of the
            // indicator, not of the listing.
            QStringList text{"/*", PeriodName(period), "ERROR: " + error.message()};
            const QString place = programs[period].Locate(error.position().line);
            if (!place.isEmpty())
                text << place;
            text << "*/" << QString() << programs[period].Lines;
            ShowError(text.join('\n'));
            return false;
        }
    }

    const DataSet::Batch batch(indicators);
    // These are the rows ComposePrograms numbered, in the same order, so i finds the right slot in
    // each result array. Values are written by row id.
    const std::vector<Row> rows = indicators.rows();
    for (int i = 0; i < int(rows.size()); ++i) {
        const RowId id = rows[i].id();
        const Row row = indicators.row(id);
        // Without a formula there is nothing to show, so the zeros as read are blanked. ALERT is
        // left at the 0 it was read with.
        if (row["FORMULA_SOURCE"].toString().trimmed().isEmpty()) {
            for (const char* field : {"CURRENT_RESULT", "PREVIOUS_RESULT", "PREPREVIOUS_RESULT", "CurrentDiffValue",
                                      "CurrentDiffPercent", "PreviousDiffValue", "PreviousDiffPercent"})
                indicators.store(id, field, Value());
            continue;
        }
        const bool allPeriods = row["FORMULA_ALL_PERIODS"].toBool();
        // An indicator without a message never alerts, whatever its value and limit.
        const bool alerting = !row["ALERT_MESSAGE"].toString().isEmpty();
        // A missing limit counts as zero.
        const Decimal alertValue = row["ALERT_VALUE"].isNull() ? Decimal() : row["ALERT_VALUE"].toDecimal();
        const bool above = row["ALERT_WHEN_ABOVE"].toBool();
        bool alert = false;
        std::array<Decimal, 3> values;
        for (int period = 0; period < (allPeriods ? 1 : 3); ++period) {
            values[period] = script::toDecimal(results[period].at(i));
            indicators.store(id, kResultColumns[period], values[period]);
            // The limit itself counts as crossed, and one period is enough. With a limit of 1.00
            // for low values, results of 1.20, 1.00 and 1.50 set the alert because of period -1.
            if (alerting)
                alert = alert || (above ? values[period] >= alertValue : values[period] <= alertValue);
        }
        indicators.store(id, "ALERT", alert ? 1 : 0);
        if (allPeriods) {
            for (const char* field : {"PREVIOUS_RESULT", "PREPREVIOUS_RESULT", "CurrentDiffValue", "CurrentDiffPercent",
                                      "PreviousDiffValue", "PreviousDiffPercent"})
                indicators.store(id, field, Value());
            continue;
        }
        // Differences are whole numbers with halves rounded to even, so small ratios lose theirs:
        // 1.75 after 1.25 differs by 0.5, which is stored as 0, while the percentage below still
        // shows 40.
        indicators.store(id, "CurrentDiffValue", (values[0] - values[1]).toInt64(Rounding::HalfEven));
        indicators.store(id, "PreviousDiffValue", (values[1] - values[2]).toInt64(Rounding::HalfEven));
        // With an earlier value of zero no percentage can be formed, and the field keeps the 0 it
        // was read with. The same holds for the second pair.
        if (!values[1].isZero())
            indicators.store(id, "CurrentDiffPercent", ChangePercent(values[0], values[1]));
        if (!values[2].isZero())
            indicators.store(id, "PreviousDiffPercent", ChangePercent(values[1], values[2]));
    }
    // Storing is done, so the table is put back on its first row, which is the one whose details a
    // window shows at first.
    indicators.first();
    return true;
}

} // namespace quenley
