#include "engagement/reports/written_reports.h"
#include "engagement_work_fixture.h"

#include "engagement/reports/tickmarks/tickmarks_report_form.h"
#include "platform/grid/view/grid_view.h"
#include "support/grid/grid_driver.h"
#include "ui/templates/base/form_utils.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

using testing::HasSubstr;

using TickmarksReport = EngagementWork;

// A row for each paper a tickmark was made on, and one with no paper for a tickmark made on none, which a section's
// report leaves out with the tickmarks of other sections.
TEST_F(TickmarksReport, ListsEachTickmarkOncePerPaperAndASectionOnlyItsOwn)
{
    TAuditReportTickmarks whole(engagement()), sectionB(engagement(), sectionID("B"));
    const auto rows = [](TAuditReportTickmarks& report) {
        QStringList rows;
        for (const Row& row : report.DM().ibqData.rows())
            rows << row["TICKMARK_CODE"].toString() + ':' + row["ITEM_SHIF"].toString();
        return rows.join(' ');
    };
    EXPECT_EQ(rows(whole), "AGREED:A1 AGREED:B11 QUERY:");
    EXPECT_EQ(rows(sectionB), "AGREED:B11");
}

// The references and the attached files follow the tickmark in focus; Refresh keeps the focus on it.
TEST_F(TickmarksReport, TheWindowShowsTheReferencesAndFilesOfTheFocusedTickmark)
{
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_DESC = 'Age the receivables at the year end to test the provision "
               "for doubtful debts.' where AUDIT_ID = :A and ITEM_SHIF = 'C1'",
               {{"A", auditID}});
    reports().Show(TAuditReport::Tickmarks);
    auto* window = TFormUtils::FindForm<TAuditReportTickmarksForm>();
    ASSERT_NE(window, nullptr);
    TAuditReportTickmarksDM& dm = reports().ReportAs<TAuditReportTickmarks>(TAuditReport::Tickmarks).DM();
    EXPECT_EQ(column(dm.RefItemsDM().qryDocuments, "ITEM_SHIF"), "C1");
    EXPECT_EQ(column(dm.AttachmentsDM().qryAttachments, "FILE_NAME"), "invoice.pdf");
    services.ui.screenshot(*window, "tickmarks_report");
    // At the width of the screen the referring paper's name reads whole beside its kind and state.
    window->resize(1366, 600);
    UiDriver::settle();
    const GridDriver references(*window, "dgDocuments");
    // So does its description, on the lines it needs in the narrow pane.
    for (const char* column : {"ITEM_NAME", "ITEM_DESC"})
        EXPECT_TRUE(references.showsWhole(0, column))
            << qPrintable(references.cell(0, column)) << " in " << references->width() << " px";
    const GridDriver tickmarks(window->dgTickmarks);
    EXPECT_EQ(tickmarks->view().places().maximumScrollX(), 0) << "the list beside them";

    dm.ibqData.locate("TICKMARK_CODE", "QUERY");
    EXPECT_EQ(column(dm.RefItemsDM().qryDocuments, "ITEM_SHIF"), "");
    EXPECT_EQ(column(dm.AttachmentsDM().qryAttachments, "FILE_NAME"), "");
    window->Refresh();
    EXPECT_EQ(dm.ibqData["TICKMARK_CODE"].toString(), "QUERY");
    window->Close();
}

// A template prints each tickmark with its own references and files; the PDF among the engagement's reports is
// listed once it is written.
TEST_F(TickmarksReport, PrintsEachTickmarkWithItsOwnDetailsIntoAPdf)
{
    const QString text =
        WrittenReports(reports().ReportAs<TAuditReportTickmarks>(TAuditReport::Tickmarks)).pdf("Tickmarks");
    EXPECT_THAT(text.toStdString(), HasSubstr("Agreed to invoice"));
    const qsizetype agreed = text.indexOf("Agreed to invoice"), query = text.indexOf("Query raised");
    const qsizetype reference = text.indexOf("Completion review"), attached = text.indexOf("invoice.pdf");
    EXPECT_LT(agreed, reference);
    EXPECT_LT(agreed, attached);
    EXPECT_LT(attached, query) << "the file is printed with the tickmark it belongs to";
    EXPECT_EQ(text.count("invoice.pdf"), 2) << "once for each paper's row of the tickmark";
}

} // namespace
} // namespace quenley::test
