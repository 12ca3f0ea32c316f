/*
 * Runs indicator formulas against small in-memory data sets and compares results, differences,
 * percents, alerts and error texts with figures worked out by hand. The fixture fills the source
 * tables and builds the engines once per test; add() then appends indicator rows, Compute() writes
 * its results back into those rows, and values() reads them as display text. Errors arrive through
 * a static viewer, which the fixture points at its own list for as long as it lives. The last test
 * needs no engines: it composes the script text and looks at that alone.
 */
#include "financials/indicators/indicators_dm.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// One set of figures in memory: line 21300 of the income statement is 120, 100 and 80 over the three periods, line
/// 10500 of the statement of financial position 3, 0 and 4, and account 501 closes at 250.50 on the debit side.
class IndicatorSet : public testing::Test
{
protected:
    IndicatorSet()
    {
        using Dm = TAuditDataGlobalParametersFinancialIndicatorsDM;
        // Columns come first, since the rows loaded below name their fields. Both statements share
        // one layout, with a value column for each of the three periods.
        set.Indicators.createTable(Dm::IndicatorFields());
        set.StatementFP.createTable(Dm::StatementFields());
        set.IncomeStatement.createTable(Dm::StatementFields());
        std::vector<Field> balance{Field{"ITEM_SHIF", FieldType::String, 20}};
        for (const char* amount : {"NS_DT", "NS_KT", "OB_DT", "OB_KT", "KS_DT", "KS_KT"})
            balance.push_back(Field{amount, FieldType::Decimal, 2});
        set.TrialBalance.createTable(std::move(balance));
        set.IncomeStatement.load(
            {{"ITEM_SHIF", "21300"}, {"CURRENT_VALUE", 120}, {"PREVIOUS_VALUE", 100}, {"PREPREVIOUS_VALUE", 80}});
        set.StatementFP.load(
            {{"ITEM_SHIF", "10500"}, {"CURRENT_VALUE", 3}, {"PREVIOUS_VALUE", 0}, {"PREPREVIOUS_VALUE", 4}});
        // 25050 units at two decimals make exactly 250.50, with no binary rounding; F5 below
        // expects that very text.
        set.TrialBalance.load({{"ITEM_SHIF", "501"}, {"KS_DT", Decimal::fromUnits(25050, 2)}, {"KS_KT", Decimal()}});
        // The engines are built before any indicator exists, so Compute() has to take the formulas
        // from the rows as they stand when it is called.
        set.BuildEngines();
        Dm::ErrorViewer = [this](const QString& text) { shown << text; };
    }

    // The viewer is static and its lambda holds this fixture's address, so it must be dropped
    // before the fixture goes; a later message would otherwise write to a destroyed list.
    ~IndicatorSet() override { TAuditDataGlobalParametersFinancialIndicatorsDM::ErrorViewer = nullptr; }

    void add(const QString& code, const QString& source, bool expression = true, bool allPeriods = false,
             const QString& alert = {}, double alertValue = 0, bool above = true)
    {
        // Results start at 0 where a period applies, while an indicator for all periods starts
        // with null in the older results and the differences. An untouched value can thus be told
        // from a cleared one: 0.00 is as seeded, a dash is null.
        set.Indicators.load({{"FORMULA_CODE", code},
                             {"FORMULA_NAME", "Indicator " + code},
                             {"FORMULA_SOURCE", source},
                             {"FORMULA_EXPRESSION", expression ? 1 : 0},
                             {"FORMULA_ALL_PERIODS", allPeriods ? 1 : 0},
                             {"ALERT_MESSAGE", alert},
                             {"ALERT_VALUE", Decimal::fromDouble(alertValue)},
                             {"ALERT_WHEN_ABOVE", above ? 1 : 0},
                             {"CURRENT_RESULT", Decimal()},
                             {"PREVIOUS_RESULT", allPeriods ? Value() : Value(Decimal())},
                             {"PREPREVIOUS_RESULT", allPeriods ? Value() : Value(Decimal())},
                             {"ALERT", 0},
                             {"CurrentDiffValue", allPeriods ? Value() : Value(0)},
                             {"CurrentDiffPercent", allPeriods ? Value() : Value(0.0)},
                             {"PreviousDiffValue", allPeriods ? Value() : Value(0)},
                             {"PreviousDiffPercent", allPeriods ? Value() : Value(0.0)}});
    }

    /// "current|period -1|period -2|difference|percent|difference|percent|alert" of an indicator.
    QString values(const QString& code)
    {
        const Row row = set.Indicators.find("FORMULA_CODE", code);
        QStringList parts;
        // Null turns into a dash and the rest goes through the field's own formatting, so
        // expectations cover decimals, the percent sign and Yes or No as well as the numbers.
        for (const char* field : {"CURRENT_RESULT", "PREVIOUS_RESULT", "PREPREVIOUS_RESULT", "CurrentDiffValue",
                                  "CurrentDiffPercent", "PreviousDiffValue", "PreviousDiffPercent", "ALERT"})
            parts << (row[field].isNull() ? "-" : set.Indicators.field(field).displayText(row[field], row));
        return parts.join('|');
    }

    TFinancialIndicatorSet set;
    QStringList shown;
};

// F2 has no source and sits between computed rows: its results turn from 0 to null, and F3 to F5
// must not move up into its place.
TEST_F(IndicatorSet, ComputesEachPeriodWithItsDifferencesAndKeepsTheRowsOfEmptySourcesAligned)
{
    add("F1", "ISValue['21300']");
    add("F2", "");
    // The function form carries a main block of its own, which has to be cut off before the
    // function can join the others in one program.
    add("F3",
        "function FinancialIndicatorsIndicator: Variant; begin\r\n  Result := ISValue['21300'] * 2\r\nend;\r\n"
        "begin\r\nend.",
        false);
    add("F4", "SFPValue['10500']");
    add("F5", "TBCBDr['501']", true, true);
    ASSERT_TRUE(set.Compute());
    EXPECT_THAT(shown, testing::IsEmpty());
    // 120 - 100 = 20 is 20 % of 100, and 100 - 80 = 20 is 25 % of 80: the base is the older period
    // each time.
    EXPECT_EQ(values("F1"), "120.00|100.00|80.00|20|20.00 %|20|25.00 %|No");
    EXPECT_EQ(values("F2"), "-|-|-|-|-|-|-|No");
    EXPECT_EQ(values("F3"), "240.00|200.00|160.00|40|20.00 %|40|25.00 %|No");
    // Against a period -1 of 0 the percent keeps its 0.
    EXPECT_EQ(values("F4"), "3.00|0.00|4.00|3|0.00 %|-4|-100.00 %|No");
    // One for all periods: only the current value.
    EXPECT_EQ(values("F5"), "250.50|-|-|-|-|-|-|No");
}

TEST_F(IndicatorSet, ARowIsInAlertWhenAnyPeriodCrossesItsValueAndItHasAMessage)
{
    // Gives 1.2, 1.6 and 1.1 for 120, 100 and 80. Only period -1 passes 1.5, so a check of the
    // current result alone would miss the alert.
    add("A1", "IIF(ISValue['21300'] = 100, 1.6, IIF(ISValue['21300'] = 120, 1.2, 1.1))", true, false, "High", 1.5);
    // With above set to false the alert is for values under the limit, and 2 is over 1.5.
    add("A2", "2", true, false, "Low", 1.5, false);
    add("A3", "99", true, false, "", 1.5);
    ASSERT_TRUE(set.Compute());
    EXPECT_THAT(values("A1").toStdString(), testing::EndsWith("|Yes"));
    EXPECT_THAT(values("A2").toStdString(), testing::EndsWith("|No"));
    EXPECT_THAT(values("A3").toStdString(), testing::EndsWith("|No"));
}

// One formula that does not compile stops the whole set: F1 is valid, yet it still shows the zeros
// from add() and not 120.
TEST_F(IndicatorSet, AFormulaThatDoesNotCompileNamesItsIndicatorAndLineAndLeavesTheValuesAsRead)
{
    add("F1", "ISValue['21300']");
    // The expression breaks off after the plus sign and the compiler notices at "end", on the
    // third line of the indicator's own source.
    add("F2", "function FinancialIndicatorsIndicator: Variant; begin\n  Result := 1 +\nend;", false);
    EXPECT_FALSE(set.Compute());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_THAT(shown[0].toStdString(), HasSubstr("Compiler error"));
    EXPECT_THAT(shown[0].toStdString(), HasSubstr("Indicator F2 Indicator F2, line 3"));
    EXPECT_EQ(values("F1"), "0.00|0.00|0.00|0|0.00 %|0|0.00 %|No");
}

TEST_F(IndicatorSet, ADivisionByZeroOrAMissingLineIsARunErrorOfItsPeriod)
{
    for (const auto& [source, period, message] :
         {std::tuple{"ISValue['21300'] / SFPValue['10500']", "Period -1", "ERROR: Division by zero"},
          {"ISCurrent['99999'] + 1", "Current period", "ERROR: "}}) {
        SCOPED_TRACE(source);
        // Both cases run on one fixture, so the rows and message of the first must go before the
        // second counts its own.
        set.Indicators.clear();
        shown.clear();
        // D1 computes without error and takes the first place, so the message has to pick out D2
        // and cannot just name the first row.
        add("D1", "1");
        add("D2", source);
        EXPECT_FALSE(set.Compute());
        ASSERT_EQ(shown.size(), 1);
        EXPECT_THAT(shown[0].toStdString(), HasSubstr(period));
        EXPECT_THAT(shown[0].toStdString(), HasSubstr(message));
        EXPECT_THAT(shown[0].toStdString(), HasSubstr("Indicator D2 Indicator D2, line 1"));
    }
}

TEST(IndicatorPrograms, AFunctionIndicatorLosesTheEditorsMainBlockAndTakesItsIndex)
{
    DataSet indicators;
    indicators.createTable(TAuditDataGlobalParametersFinancialIndicatorsDM::IndicatorFields());
    // The empty first row still uses up index 0, which is why F2 gets 1 and the result array runs
    // from 0 to 1.
    indicators.load({{"FORMULA_CODE", "F1"}, {"FORMULA_SOURCE", ""}, {"FORMULA_EXPRESSION", 1}});
    // The function's name is in lower case here: it must be found whatever its case, as Pascal
    // ignores case in names.
    indicators.load({{"FORMULA_CODE", "F2"},
                     {"FORMULA_SOURCE", "function financialindicatorsindicator: Variant; begin\r\n  Result := 0\r\n"
                                        "end;\r\nbegin\r\nend."},
                     {"FORMULA_EXPRESSION", 0}});
    const auto programs = TAuditDataGlobalParametersFinancialIndicatorsDM::ComposePrograms(indicators);
    const QString program = programs[0].Lines.join('\n');
    EXPECT_THAT(program.toStdString(), HasSubstr("function FinancialIndicatorsIndicator_1: Variant;"));
    EXPECT_THAT(program.toStdString(), HasSubstr("  Results[1] := FinancialIndicatorsIndicator_1;"));
    EXPECT_THAT(program.toStdString(), HasSubstr("VarArrayCreate([0,1], varCurrency)"));
    // The program ends with its one main block, and the function's own is gone.
    EXPECT_EQ(program.count("begin end."), 1);
    // If Calculate were absent, indexOf would give -1 and left would return the whole text with
    // its closing "end.", so the check would fail then too.
    EXPECT_THAT(program.left(program.indexOf("function Calculate")).toStdString(), Not(HasSubstr("end.")));
}

} // namespace
} // namespace quenley::test
