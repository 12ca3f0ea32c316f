#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "engagement/reports/errors/errors_report.h"
#include "engagement/views/items_frame.h"
#include "financials/materiality/materiality_form.h"
#include "financials/misstatements/errors_form.h"
#include "services/reports/choose_report_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/report/printed_pdf.h"
#include "ui/settings/vel_properties.h"

#include <QLineEdit>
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

/// The assistant opens the summary of adjustments beside an entry on the letter A2, which the manager has completed and
/// which is therefore read-only for her: Edit and Post are not offered there, while on her own cash program they are.
TEST_F(ErrorsJourney, EditAndPostAreOfferedOnlyOnTheEntriesOfPapersTheMemberMayChange)
{
    const qint64 letter = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'A2'",
                                    {{"A", firm.engagement}})
                              .toInt64();
    db.execute("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 0, 'Engagement fee', null, null, 0, null)",
               {{"A", firm.engagement}, {"I", letter}});
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TAuditReportErrorsForm>("acShowAllMistakes");
    QStringList offered;
    const auto rows = window.dgAdjustments.shownRows();
    for (int row = 0; row < std::ssize(rows); ++row) {
        window.dgAdjustments.moveToRow(row);
        ui.settle();
        offered << QString("%1 edit=%2 post=%3")
                       .arg(rows[row]["ADJUSTMENT_NOTE"].toString())
                       .arg(UiDriver::isEnabled(window, "acEdit"))
                       .arg(UiDriver::isEnabled(window, "acPost"));
    }
    offered.sort();
    EXPECT_EQ(offered, QStringList({"Bank charges edit=1 post=1", "Engagement fee edit=0 post=0",
                                    "Uncleared cheque edit=1 post=1"}));
}

/// Calder Mills' threshold of non-material misstatements is cut to 0.3 thousand, below its performance materiality of
/// 5 thousand, and the assistant records two more entries on the bank account, of 400 and 300. The summary of
/// adjustments and the cash program's own errors window show both thresholds in thousands as the materiality window
/// shows them, and both warn of the 400, which is over the threshold of 300 though not over the performance
/// materiality, and not of the 300.
TEST_F(ErrorsJourney, BothWindowsReadTheThresholdOfNonMaterialMisstatementsAlikeAndWarnByIt)
{
    db.execute("execute procedure UPDATE_AD_AUDIT_MATERIALITY(:A, 10, null, null, null, 50, null, null, null, 0.3)",
               {{"A", firm.engagement}});
    for (const auto& [amount, note] : {std::pair{400, "Interest accrued"}, {300, "Petty cash"}}) {
        const qint64 entry = db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 0, :N, null, null, 0, "
                                       "null)",
                                       {{"A", firm.engagement}, {"I", cash}, {"N", note}})
                                 .toInt64();
        db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, (select ACCOUNT_ID from "
                   "AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '503'), 1, 0, 0, 0, 0, :CB, 0)",
                   {{"A", firm.engagement}, {"E", entry}, {"CB", amount}});
    }
    const auto warned = [&](const DataGrid& grid, const auto& colour) {
        const TErrorsColors& colours = AppProperties().ColorsProperties.ErrorsColors;
        QStringList notes;
        for (const Row& row : grid.shownRows())
            if (colour(row) == colours.Warning)
                notes << row["ADJUSTMENT_NOTE"].toString();
        notes.sort();
        return notes;
    };
    const QStringList all{"Bank charges", "Interest accrued", "Uncleared cheque"};
    app.restart("OKAFOR");
    TAuditDataStepsForm& engagement = OpenEngagement(app, "Calder Mills Ltd");
    QString decided;
    ui.expectDialog<TAuditDataGlobalParametersMaterialityForm>([&](TAuditDataGlobalParametersMaterialityForm& window) {
        EXPECT_EQ(UiDriver::text(window, "IMPLEMENTATION_MATERIALITY"), "5");
        decided = UiDriver::text(window, "MATERIAL_MISSTATEMENTS");
        ui.trigger(window, "acCancel");
    });
    app.trigger("acAuditGlobalParametersMateriality");
    EXPECT_EQ(decided, "0.30");

    auto& summary = app.open<TAuditReportErrorsForm>("acShowAllMistakes");
    EXPECT_EQ(summary.edPerformanceMateriality.text(), "5");
    EXPECT_EQ(summary.edMaterialMisstatements.text(), decided);
    EXPECT_EQ(warned(summary.dgAdjustments, [&](const Row& row) { return summary.AdjustmentColor(row); }), all);
    ui.screenshot(summary, "summary-of-adjustments-below-a-thousand");
    summary.Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ui.expectDialog<TAuditDataErrorsForm>([&](TAuditDataErrorsForm& window) {
        TAuditDataFrameErrors& frame = window.fraErrors;
        EXPECT_EQ(UiDriver::find<QLineEdit>(frame, "edImplementationMateriality").text(), "5");
        EXPECT_EQ(UiDriver::find<QLineEdit>(frame, "edMaterialMisstatements").text(), decided);
        EXPECT_EQ(warned(frame.dgAdjustments, [&](const Row& row) { return frame.AdjustmentColor(row); }), all);
        ui.screenshot(window, "errors-below-a-thousand");
        window.close();
    });
    ui.trigger(FocusPaper(engagement, "B.1", "B11"), "acItemErrors");
}

} // namespace
} // namespace quenley::test
