/*
 * Checks which defaults a materiality indicator starts with, how its percentages are limited and
 * rounded, and how it travels in a methodology package. Two tests work through the editor's grid
 * and menu, the third calls the list directly. They all compare with the database, where stored()
 * turns an indicator into one line of text, so that whole rows are compared at once. An expected
 * error is announced before the input that raises it, and ui.verify() follows before the test
 * types on.
 */
#include "list_fixture.h"
#include "methodology/reference_editors/indicators/materiality_indicators.h"

namespace quenley::test {
namespace {

using enum TReferenceList;
using testing::HasSubstr;

class Materiality : public ListFixture
{
protected:
    // Gives one line per indicator of the methodology passed in, in the order of the codes. A
    // missing source is written as '-', since in SQL a single null would turn the whole
    // concatenated line into null.
    QStringList stored(qint64 root) const
    {
        return db.rows("select FORMULA_CODE || ' ' || FORMULA_TYPE || ' ' || FORMULA_EXPRESSION || ' ' || "
                       "FORMULA_RANGE_MINP || ' ' || FORMULA_RANGE_MAXP || ' ' || coalesce(FORMULA_SOURCE, '-') "
                       "from AUDIT_MATERIALITY_INDICATORS where STEP_ID = :ROOT order by FORMULA_CODE",
                       {{"ROOT", root}});
    }
};

TEST_F(Materiality, ANewIndicatorStartsWithTheUsualRangeAndItsSourceIsBuiltFromTheMenu)
{
    edit(MaterialityIndicators, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgIndicators");
        grid.append({{"FORMULA_CODE", "EQ"}, {"FORMULA_NAME", "Equity"}});
        EXPECT_EQ(grid.rows({"FORMULA_TYPE", "FORMULA_EXPRESSION", "FORMULA_RANGE_MINP", "FORMULA_RANGE_MAXP"}),
                  QStringList{"PascalScript|Expression|1.0|5.0"});
        ui.expectError("150 is not a valid value for field 'Max %'. The allowed range is 0.01 to 100");
        grid.type("FORMULA_RANGE_MAXP", "150");
        ui.verify();
        grid.type("FORMULA_RANGE_MAXP", "100");
        // Both insertions go into EQ's source one after the other, as EQ is still the row being
        // edited.
        ui.trigger(editor, "acInsertSFPCurrent");
        ui.trigger(editor, "acInsertSafeDivision");
        grid.append({{"FORMULA_CODE", "PR"},
                     {"FORMULA_NAME", "Profit"},
                     {"FORMULA_TYPE", "JScript"},
                     {"FORMULA_EXPRESSION", "Function"}});
        ui.screenshot(editor, "materiality_editor");
        ui.trigger(editor, "acSave");
    });
    // The flag after the type is 1 for Expression and 0 for Function. PR was given no source, yet
    // is stored with a function body that returns 0.
    EXPECT_EQ(stored(methodID), (QStringList{"EQ PascalScript 1 1.0 100.0 SFPCurrent['']IIF(Y=0,0,X/Y)",
                                             "PR JScript 0 1.0 5.0 function MaterialityIndicator() { return 0; }"}));
}

/// A percentage is held as its column stores it, with one decimal, so what the grid shows is what is stored, and
/// one that rounds to 0 is refused as it would be stored.
TEST_F(Materiality, APercentageOutsideItsRangeIsRefusedAndIsHeldWithTheColumnsOneDecimal)
{
    edit(MaterialityIndicators, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgIndicators");
        grid.append({{"FORMULA_CODE", "EQ"}, {"FORMULA_NAME", "Equity"}});
        // 0.01 lies within the range that the message names, but it is rounded to 0.0 before the
        // check and refused as that.
        for (const auto& [typed, refused] : {std::pair{"0", "0"}, {"150", "150"}, {"-1", "-1"}, {"0.01", "0.0"}}) {
            ui.expectError(QString(refused) +
                           " is not a valid value for field 'Min %'. The allowed range is 0.01 to 100");
            grid.type("FORMULA_RANGE_MINP", typed);
            ui.verify();
        }
        // Four refusals later the field still holds its default.
        EXPECT_EQ(grid.rows({"FORMULA_RANGE_MINP"}), QStringList{"1.0"});
        grid.type("FORMULA_RANGE_MINP", "100");
        EXPECT_EQ(grid.rows({"FORMULA_RANGE_MINP"}), QStringList{"100.0"});
        grid.type("FORMULA_RANGE_MINP", "2.25");
        grid.type("FORMULA_RANGE_MAXP", "7.75");
        // Halves round up: 2.25 becomes 2.3, where rounding to the even digit would give 2.2.
        EXPECT_EQ(grid.rows({"FORMULA_RANGE_MINP", "FORMULA_RANGE_MAXP"}), QStringList{"2.3|7.8"});
        ui.trigger(editor, "acSave");
    });
    const auto& held = list<TAuditStructMaterialityIndicators>(MaterialityIndicators).Data().Indicators.rows();
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.front()["FORMULA_RANGE_MINP"].toDecimal(), Decimal("2.3"));
    EXPECT_EQ(stored(methodID), QStringList{"EQ PascalScript 1 2.3 7.8 -"});
}

TEST_F(Materiality, APackageCarriesThePercentagesUnderNewIDs)
{
    auto& indicators = list<TAuditStructMaterialityIndicators>(MaterialityIndicators);
    indicators.Load();
    indicators.New("AS", "Assets", "Total assets", "PascalScript", "SFPCurrent['A']", true, Decimal("0.5"),
                   Decimal("2"), -1);
    method->Save();
    const QString path = folder.filePath("method.brm");
    method->ExportMethod(path);
    const qint64 copy = TAuditStructMethods::ImportMethodFromFile(path);
    EXPECT_EQ(stored(copy), stored(methodID));
    // The literal row keeps two empty lists from passing as equal.
    EXPECT_EQ(stored(copy), QStringList{"AS PascalScript 1 0.5 2.0 SFPCurrent['A']"});
    // One indicator in each methodology, so a count of 1 would mean that the copy shares the
    // original's key.
    EXPECT_EQ(db.scalar("select count(distinct FORMULA_ID) from AUDIT_MATERIALITY_INDICATORS").toInt(), 2);
}

} // namespace
} // namespace quenley::test
