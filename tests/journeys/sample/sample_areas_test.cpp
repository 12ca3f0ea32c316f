#include "engagement/findings_register/findings_register_form.h"
#include "financials/materiality/materiality_form.h"
#include "engagement/reports/errors/errors_report.h"
#include "financials/statements/statement_form.h"
#include "risk/register/risk_matrix_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

#include <QTabWidget>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;

/// The copy of the sample firm that the program's switch opens, with Calder Mills' engagement open as the
/// administrator who opened it works on it.
class SampleAreas : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.startWith({"--sample"}));
        OpenEngagement(app, "Calder Mills Ltd");
    }

    TestApp app{TestApp::Embedded, TestApp::NotStarted};
    UiDriver& ui = app.ui;
};

// The lines take the trial balance in thousands: the initial version as the client sent it, the final one after the
// posted cut-off entry of 1,850, which lowers the debtors and the turnover; the petty cash entry is not posted.
TEST_F(SampleAreas, TheStatementsShowTheirLinesFromTheTrialBalanceAndTheFinalOneHoldsThePostedEntry)
{
    auto& position = app.open<TAuditReportDataStatementForm>("acRDStatementFP");
    EXPECT_THAT(GridDriver(position.dgInitial).rows({"ITEM_SHIF", "CURRENT_VALUE"}),
                ElementsAre("A|72", "A1|48", "A2|24"));
    EXPECT_THAT(GridDriver(position.dgFinal).rows({"ITEM_SHIF", "CURRENT_VALUE"}),
                ElementsAre("A|70", "A1|46", "A2|24"));
    position.close();
    UiDriver::settle();
    auto& income = app.open<TAuditReportDataStatementForm>("acRDIncomeStatement");
    // Its final version is in the order of the codes.
    EXPECT_THAT(GridDriver(income.dgFinal).rows({"ITEM_SHIF", "CURRENT_VALUE"}), ElementsAre("K|-236", "R|411"));
}

TEST_F(SampleAreas, MaterialityIsDecidedOnTurnover)
{
    ui.expectDialog<TAuditDataGlobalParametersMaterialityForm>([&](TAuditDataGlobalParametersMaterialityForm& window) {
        EXPECT_EQ(window.DM.mtMateriality["USED_MATERIALITY"].toInt64(), 6);
        EXPECT_EQ(window.DM.mtMateriality["IMPLEMENTATION_MATERIALITY"].toInt64(), 5);
        EXPECT_EQ(window.DM.mtMateriality["MATERIALITY_BASE"].toString(), "Turnover");
        EXPECT_THAT(GridDriver(window.dgIndicators).rows({"FORMULA_CODE", "MATERIALITY_PERCENT", "MATERIALITY_VALUE"}),
                    ElementsAre("M1|1.5|6", "M2|7.5|13"));
        ui.trigger(window, "acCancel");
    });
    app.trigger("acAuditGlobalParametersMateriality");
}

TEST_F(SampleAreas, TheSummaryOfDifferencesListsTheErrorsAndBothEntries)
{
    auto& window = app.open<TAuditReportErrorsForm>("acShowAllMistakes");
    EXPECT_THAT(GridDriver(window.dgAdjustments).rows({"ADJUSTMENT_NOTE", "ADJUSTMENT_FIXED"}),
                testing::UnorderedElementsAre("Sales cut-off: invoice 20417 belongs to January 2026.|Yes",
                                              "Petty cash counted on 31 December 2025 was 40 short of the book.|No"));
    EXPECT_THAT(GridDriver(window.dgSFPErrors).rows({"ACCOUNTITEM_SHIF", "ERROR_VALUE"}), ElementsAre("A1|2"));
    EXPECT_THAT(GridDriver(window.dgISErrors).rows({"ACCOUNTISITEM_SHIF", "ERROR_VALUE"}), ElementsAre("R|2"));
}

// R1 is rated likelihood 2 and impact 4, R2 3 and 3, and R3, found in the receivables program, 4 and 3: each has a
// cell of its own on the heat map, and each is rated after the controls and at the end.
TEST_F(SampleAreas, TheHeatMapShowsTheRisksRatedThroughToTheirResidualScores)
{
    auto& window = app.open<TAuditDataRiskMatrixForm>("acAuditRiskMatrix");
    for (const auto& [likelihood, impact] : {std::pair{2, 4}, {3, 3}, {4, 3}})
        EXPECT_EQ(window.fraHeatMap.CellText(likelihood, impact), "1") << likelihood << impact;
    EXPECT_THAT(GridDriver(window.dgRisks).rows({"RISK_CODE", "RISK_SCORE", "RISK_SCORE_CAI", "RESIDUAL_RISK_SCORE"}),
                testing::UnorderedElementsAre("R1|8|4|3", "R2|9|9|6", "R3|12|12|4"));
    ASSERT_TRUE(window.DM.mtRisks.locate("RISK_CODE", "R3"));
    EXPECT_EQ(window.DM.mtRisks["SP_COUNT"].toInt(), 1);
    EXPECT_EQ(window.DM.mtIdentifiedIn.rowCount(), 1);
}

TEST_F(SampleAreas, TheFindingsRegisterHoldsThePointsForTheLetterToTheDirectors)
{
    auto& window = app.open<TAuditCommonReportsFindingsForm>("acCommonReportsFindings");
    UiDriver::settle();
    EXPECT_EQ(GridDriver(window, "dgMainGrid").rows({"ASCERTAINMENT_CODE", "ASCERTAINMENT_TITLE"}),
              (QStringList{"F2|No review of supplier changes", "F1|Sales invoiced before delivery"}));
}

} // namespace
} // namespace quenley::test
