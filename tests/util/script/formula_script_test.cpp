/*
 * Drives a script engine through single formulas and compiled programs. One test reads a two-row
 * table through named lookups, one evaluates formulas against names that an earlier compile
 * declared, and one calls a compiled function that never returns.
 */
#include "util/script/formula_script.h"

#include "platform/data/data_set.h"

using namespace quenley;

namespace {

TEST(FormulaScript, LooksValuesUpByCodeWithoutMovingTheTable)
{
    DataSet Lines;
    Lines.createTable({Field{"ITEM_SHIF", FieldType::String}, Field{"CURRENT_VALUE", FieldType::BigInt}});
    Lines.append({{"ITEM_SHIF", "11200"}, {"CURRENT_VALUE", -420}});
    Lines.append({{"ITEM_SHIF", "11300"}, {"CURRENT_VALUE", 7}});
    TFormulaScript Script;
    Script.AddLookup("SFPCurrent", Lines, "ITEM_SHIF", "CURRENT_VALUE");
    Script.AddLookup("Broken", Lines, "ITEM_SHIF", "NO_SUCH_FIELD");

    // The text and the number find the same row, and div binds tighter than plus: 420 + (-420 div
    // 2) = 420 - 210 = 210.
    EXPECT_EQ(script::toInteger(Script.evaluate("ABS(SFPCurrent['11200']) + SFPCurrent[11200] div 2")), 210);
    EXPECT_EQ(script::toInteger(Script.evaluate("SFPCurrent.Value['11300'] + SFPCurrent.value['11300']")), 14);
    EXPECT_THROW(Script.evaluate("SFPCurrent.Total"), Error);
    // Appending left the table on its second row, index 1, and the lookups must not disturb that.
    EXPECT_EQ(Lines.position(), 1);
    EXPECT_TRUE(script::isNull(Script.evaluate("SFPCurrent['none'] * 2")));
    EXPECT_TRUE(script::isNull(Script.evaluate("Broken['11200']")));
    EXPECT_THROW(Script.compile("begin SFPCurrent['11200'] := 1 end."), script::ScriptError);
}

TEST(FormulaScript, ConditionsAndDivisionEvaluateOnlyWhatTheyNeedAndNeverFail)
{
    TFormulaScript Script;
    Script.compile("var Calls: Integer; function Counted: Integer; begin Inc(Calls); Result := 9 end; begin end.");
    // The order matters: Calls comes last, so its 0 proves that no earlier formula ran Counted,
    // not even DIVIDE(Counted, 0).
    const std::pair<const char*, double> Cases[] = {{"IIF(1 > 2, Counted, 3)", 3},
                                                    {"IFF(True, 2, 1 / 0)", 2},
                                                    {"IIF(True, 1 / 0, 5)", 0},
                                                    {"DIVIDE(10, 4)", 2.5},
                                                    {"DIVIDE(Counted, 0)", 0},
                                                    {"DIVIDE(1, 'text')", 0},
                                                    {"Calls", 0}};
    for (const auto& [Formula, Expected] : Cases)
        EXPECT_EQ(script::toFloat(Script.evaluate(Formula)), Expected) << Formula;
}

TEST(FormulaScript, ARunawayScriptIsNotForgiven)
{
    TFormulaScript Script;
    // IIF turns a failed 1 / 0 into 0, but endless recursion inside its branch must still reach
    // the caller.
    Script.compile("function Again: Integer; begin Result := IIF(True, Again, 0) end; begin end.");
    EXPECT_THROW(Script.call("Again"), script::RunawayError);
}

} // namespace
