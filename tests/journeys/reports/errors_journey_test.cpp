#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "engagement/reports/errors/errors_report.h"
#include "services/reports/choose_report_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/report/printed_pdf.h"
#include "ui/settings/vel_properties.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

/// The sample firm on its server. Calder Mills' materiality is decided: 200 thousand overall, 50 % of it for
/// performance, and 6 thousand as the threshold of non-material misstatements. The assistant has recorded on the cash
/// program two errors in the statement of financial position, of +8 and -8 thousand, and two misstatement entries on
/// the bank account, one of 5,000 and one of 7,500.
class ErrorsJourney : public testing::Test
{
protected:
    ErrorsJourney()
    {
        const Params a{{"A", firm.engagement}};
        cash =
            db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B11'", a).toInt64();
        db.execute("execute procedure ADD_AD_AUDIT_MATERIALITY(:A, 200, null, null, null, 50, null, null, null, 6)", a);
        db.execute("execute procedure REPORTDATA_GET_REPORT_ID(:A, 'Trial balance')", a);
        const qint64 line = db.scalar("select gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1) from RDB$DATABASE").toInt64();
        db.execute("insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                   "values (:ID, :A, 0, 'B2', 'Cash at bank')",
                   {{"ID", line}, {"A", firm.engagement}});
        const qint64 bank = db.scalar("select gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1) from RDB$DATABASE").toInt64();
        db.execute("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                   "values (:ID, :A, '503', 'Current account')",
                   {{"ID", bank}, {"A", firm.engagement}});
        for (int value : {8, -8})
            db.execute("execute procedure ADD_AD_ACCOUNTITEM_ERRORS(null, :I, :L, :A, 0, :V, 'Bank confirmation', "
                       "null, null, 0)",
                       {{"I", cash}, {"L", line}, {"A", firm.engagement}, {"V", value}});
        for (const auto& [amount, note] : {std::pair{5000, "Bank charges"}, {7500, "Uncleared cheque"}}) {
            const qint64 entry = db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 0, :N, null, null, "
                                           "0, null)",
                                           {{"A", firm.engagement}, {"I", cash}, {"N", note}})
                                     .toInt64();
            db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, :ACC, 1, 0, 0, 0, 0, :CB, 0)",
                       {{"A", firm.engagement}, {"E", entry}, {"ACC", bank}, {"CB", amount}});
        }
    }

    TestApp app{TestApp::Server};
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    qint64 cash = -1;
};

/// The manager opens the summary of adjustments: the entry over the threshold of 6,000 and both errors over 6 thousand
/// warn, and the errors total 16 thousand. He shows what is not posted, posts the larger entry, which leaves that view,
/// and prints the summary. Once the engagement keeps its trial balance in one column, Print offers its own templates.
TEST_F(ErrorsJourney, WarningsAbsoluteTotalsFilterPostPrintAndTheOneColumnTemplates)
{
    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TAuditReportErrorsForm>("acShowAllMistakes");
    const TErrorsColors& colours = AppProperties().ColorsProperties.ErrorsColors;
    GridDriver adjustments(window.dgAdjustments);
    EXPECT_EQ(adjustments.rows({"ADJUSTMENT_NOTE"}), QStringList({"Bank charges", "Uncleared cheque"}));
    std::vector<bool> warned;
    for (const Row& row : window.dgAdjustments.shownRows())
        warned.push_back(window.AdjustmentColor(row) == colours.Warning);
    EXPECT_EQ(warned, (std::vector<bool>{false, true}));
    qint64 total = 0;
    for (const Row& row : window.dgSFPErrors.shownRows()) {
        EXPECT_EQ(window.ErrorColor(row), colours.Warning);
        total += row["ABS_VALUE"].toInt64();
    }
    EXPECT_EQ(total, 16);

    window.cbState.setCurrentIndex(1);
    ui.settle();
    window.dgAdjustments.moveToRow(1);
    ui.expectMessage("Set selected record as Posted?", "Yes");
    ui.trigger(window, "acPost");
    EXPECT_EQ(adjustments.rows({"ADJUSTMENT_NOTE"}), QStringList({"Bank charges"})) << "posted: no longer shown";
    EXPECT_EQ(db.rows("select ADJUSTMENT_NOTE from AD_ADJUSTMENTS where AUDIT_ID = :A and ADJUSTMENT_FIXED = 1 and "
                      "ADJUSTMENT_FIXED_BY = :E",
                      {{"A", firm.engagement}, {"E", firm.staff.manager}}),
              QStringList({"Uncleared cheque"}));
    ui.screenshot(window, "summary-of-adjustments-not-posted");

    QTemporaryDir folder;
    EXPECT_THAT(PrintedToPdf(ui, window, "acPrint", folder.filePath("adjustments.pdf")).toStdString(),
                AllOf(HasSubstr("Calder Mills"), HasSubstr("Bank charges"), HasSubstr("Uncleared cheque")));
    window.Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", {{"A", firm.engagement}});
    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& oneColumn = app.open<TAuditReportErrorsForm>("acShowAllMistakes");
    EXPECT_FALSE(oneColumn.dgEntries.column("ENTRY_TO_DR").isVisible());
    ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
        EXPECT_EQ(GridDriver(chooser).rows({"REPORT_NAME"}).size(), 5);
        ui.screenshot(chooser, "summary-of-adjustments-one-column-templates");
        ui.trigger(chooser, "acClose");
    });
    ui.trigger(oneColumn, "acPrint");
}

} // namespace
} // namespace quenley::test
