#include "methodology/reference_editors/indicators/financial_indicators.h"
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"
#include "stress/fuzz/reference_list_fuzz.h"
#include "support/services/test_services.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

// A file of financial indicators that another program, or another hand, wrote: its indicators join the list, or it
// is refused with a message. Every tenth is saved too: the list is stored whole, or the save is refused and the
// database keeps what it held.
TEST(IndicatorsFuzz, IndicatorFilesJoinTheListOrAreRefused)
{
    TestServices services;
    TestDatabase& db = services.database();
    const OpenMethodology methodology;
    RefusedWrites refusing(db, "AUDIT_FINANCIAL_INDICATORS");
    auto& indicators = methodology.list<TAuditStructFinancialIndicators>(TReferenceList::FinancialIndicators);
    indicators.New({{"FORMULA_CODE", "CR"},
                    {"FORMULA_NAME", "Current ratio"},
                    {"FORMULA_DESCRIPTION", "Current assets over current liabilities"},
                    {"FORMULA_SOURCE", "Result := SFPValue['A'] / SFPValue['L'];"},
                    {"ALERT_VALUE", "1.5"},
                    {"ALERT_MESSAGE", "Liquidity is low"}},
                   -1);
    indicators.New({{"FORMULA_CODE", "ROE"}, {"FORMULA_NAME", "Return on equity"}, {"FORMULA_SOURCE", "1"}}, -1);
    QTemporaryDir seedFolder;
    const QString written = seedFolder.filePath("indicators.xml");
    indicators.Save();
    indicators.SaveToFile(written);
    indicators.Unload();

    Fuzzer fuzzer("financial indicators",
                  {readFile(written),
                   R"(<FinancialIndicators><FinancialIndicator ID="3" Code="QR" Name="Quick ratio" )"
                   R"(ScriptType="PascalScript" Expression="true" AlertValue="1.5" AlertWhenAbove="false"/>)"
                   R"(</FinancialIndicators>)"});
    fuzzer.dictionary = {"<FinancialIndicator ",
                         "ID=\"",
                         "Code=\"",
                         "AlertValue=\"",
                         "AlertWhenAbove=\"",
                         "-1",
                         "1e308",
                         "99999999999999999999",
                         "&amp;",
                         "<![CDATA[",
                         "]]>"};
    SavesEveryTenth saving(db,
                           {.table = "AUDIT_FINANCIAL_INDICATORS",
                            .key = "FORMULA_ID",
                            .shown = "FORMULA_CODE || ' ' || coalesce(ALERT_VALUE, '-')"},
                           methodology.id, refusing);
    ASSERT_EQ(saving.original.size(), 2);
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const QString path = Fuzzer::folder().filePath("input.xml");
        replaceFile(path, input);
        indicators.Load();
        const int before = indicators.Data().Indicators.rowCount();
        try {
            indicators.LoadFromFile(path);
        } catch (...) {
            indicators.Unload();
            throw;
        }
        saving.after(
            before, indicators.Data().Indicators.rowCount(), [&] { indicators.Save(); }, [&] { indicators.Unload(); });
    });
    saving.expectSavedAndRefused();
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
