#include "list_fixture.h"
#include "methodology/reference_editors/indicators/financial_indicators.h"
#include "platform/system/files.h"

namespace quenley::test {
namespace {

using enum TReferenceList;

class Indicators : public ListFixture
{
protected:
    QStringList stored(const QString& table = "AUDIT_FINANCIAL_INDICATORS") const
    {
        return db.rows("select FORMULA_CODE || ' ' || FORMULA_NAME || ' ' || FORMULA_EXPRESSION || ' ' || "
                       "ALERT_VALUE || ' ' || ALERT_WHEN_ABOVE || ' ' || coalesce(FORMULA_SOURCE, '-') from " +
                           table + " where " + ownerColumn() + " = :OWNER order by FORMULA_CODE",
                       owner());
    }

    void addIndicator(const QString& code, const QString& name)
    {
        auto& indicators = list<TAuditStructFinancialIndicators>(FinancialIndicators);
        indicators.Load();
        indicators.New({{"FORMULA_CODE", code}, {"FORMULA_NAME", name}, {"FORMULA_SOURCE", "1"}}, -1);
        method->Save();
    }
};

TEST_F(Indicators, TypedIndicatorsAreStoredWithTheirAlertsAndFunctionOutlines)
{
    edit(FinancialIndicators, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgIndicators");
        grid.append({{"FORMULA_CODE", "CR"},
                     {"FORMULA_NAME", "Current ratio"},
                     {"ALERT_VALUE", "12.34567"},
                     {"ALERT_WHEN_ABOVE", "≤"}});
        ui.trigger(editor, "acInsertSFPValue");
        grid.append(
            {{"FORMULA_CODE", "ROE"}, {"FORMULA_NAME", "Return on equity"}, {"FORMULA_EXPRESSION", "Function"}});
        ui.screenshot(editor, "financial_indicators_editor");
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(stored(), (QStringList{"CR Current ratio 1 12.35 0 SFPValue['']",
                                     "ROE Return on equity 0 0.00 1 function FinancialIndicatorsIndicator: Variant; "
                                     "begin\r\n  Result := 0\r\nend;\r\nbegin\r\nend."}));
}

TEST_F(Indicators, AnImportJoinsTheUnsavedEditsAndCancelDiscardsBoth)
{
    addIndicator("CR", "Current ratio");
    const QString file = folder.filePath("indicators.xml");
    replaceFile(file, R"(<FinancialIndicators><FinancialIndicator ID="3" Code="QR" Name="Quick ratio"
        ScriptType="PascalScript" Expression="true" AlertValue="1.5" AlertWhenAbove="false"/></FinancialIndicators>)");
    const auto importAfterRenaming = [&](const QString& ending) {
        edit(FinancialIndicators, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgIndicators");
            grid.select("FORMULA_CODE", "CR");
            grid.type("FORMULA_NAME", "Liquidity");
            ui.expectFile(file);
            ui.trigger(editor, "acImport");
            EXPECT_EQ(grid.rows({"FORMULA_CODE", "FORMULA_NAME"}), (QStringList{"CR|Liquidity", "QR|Quick ratio"}));
            ui.trigger(editor, ending);
        });
    };
    importAfterRenaming("acCancel");
    EXPECT_EQ(stored(), QStringList{"CR Current ratio 1 0.00 1 1"});
    importAfterRenaming("acSave");
    EXPECT_EQ(stored(), (QStringList{"CR Liquidity 1 0.00 1 1", "QR Quick ratio 1 1.50 0 "}));
}

TEST_F(Indicators, ADeletionThatTheDatabaseRefusesIsReportedAndTheSaveGoesOn)
{
    addIndicator("CR", "Current ratio");
    switchToEngagement();
    edit(FinancialIndicators, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgIndicators");
        grid.select("FORMULA_CODE", "CR");
        ui.expectMessage("Delete record?", "Yes");
        ui.trigger(editor, "acGridDelete");
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID",
                   {{"ID", auditID}});
        ui.expectMessage("Unable to delete: CR Current ratio\nException: The audit is completed.");
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(stored("AS_AUDIT_FINANCIAL_INDICATORS"), QStringList{"CR Current ratio 1 0.00 1 1"});
}

} // namespace
} // namespace quenley::test
