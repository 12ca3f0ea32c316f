#include "engagement_work_fixture.h"

#include "engagement/reports/register/audits_list_form.h"
#include "platform/report/preview/preview_window.h"
#include "services/reports/choose_report_form.h"
#include "support/grid/grid_driver.h"
#include "support/report/printed_pdf.h"
#include "ui/templates/base/form_utils.h"

#include <QTemporaryDir>

namespace quenley::test {
namespace {

/// Beside the sample engagement (started on 1 February 2025 and completed on 20 March 2025), engagements started
/// before 2025 and completed in it, started in 2025 and not completed, and started in 2025 and completed in 2026.
class AuditsList : public EngagementWork
{
protected:
    AuditsList()
    {
        dates(auditID, QDate(2025, 2, 1), QDate(2025, 3, 20));
        for (const auto& [code, start, finish] :
             {std::tuple{"EARLY", QDate(2024, 11, 1), QDate(2025, 1, 15)},
              std::tuple{"OPEN", QDate(2025, 5, 1), QDate()}, std::tuple{"LATE", QDate(2025, 9, 1), QDate(2026, 2, 1)}})
            dates(addBareEngagement(db, methodID, {{"AUDIT_SHIF", code}, {"CONTRACTOR_ID", clientID}}), start, finish);
    }

    void dates(qint64 audit, const QDate& start, const QDate& finish)
    {
        db.execute("update AUDIT_AUDITS set AUDIT_START_DATE = :S, AUDIT_FINISHED = :F where AUDIT_ID = :A",
                   {{"S", start}, {"F", finish.isValid() ? Value(finish) : Value()}, {"A", audit}});
    }

    TAuditsReportAuditsList& reportsList()
    {
        return AuditApp->Get<IAuditsReports>().ReportAs<TAuditsReportAuditsList>(TAuditsReport::AuditsList);
    }
};

// The period's start and end hold unless the choices let engagements started before it, not completed or completed
// after it in; with all three every engagement is listed.
TEST_F(AuditsList, ThePeriodAndItsChoicesSelectTheEngagements)
{
    struct Case
    {
        bool notCompleted, before, after;
        const char* listed;
    };
    TAuditReportAuditsListDM& dm = reportsList().DM();
    dm.FromDate = QDate(2025, 1, 1);
    dm.ToDate = QDate(2025, 12, 31);
    for (const Case& c : {Case{false, false, false, "HL-25"}, Case{false, true, false, "EARLY HL-25"},
                          Case{true, false, false, "HL-25 OPEN LATE"}, Case{false, false, true, "HL-25 LATE"},
                          Case{true, true, true, "EARLY HL-25 OPEN LATE"}}) {
        dm.IncludeNotCompleted = c.notCompleted;
        dm.IncludeAuditsBefore = c.before;
        dm.IncludeAuditsAfter = c.after;
        dm.OpenDataSets();
        EXPECT_EQ(column(dm.Sets.fbdsAudits, "AUDIT_SHIF"), c.listed) << c.notCompleted << c.before << c.after;
    }
    // The details follow the engagement in focus, all read at once.
    dm.Sets.fbdsAudits.locate("AUDIT_SHIF", "HL-25");
    EXPECT_EQ(column(dm.Sets.fbdsAscertainments, "ASCERTAINMENT_CODE"), "F-1 F-2");
    // A finding names the unit of the auditee's structure it concerns by its code as well as by its name.
    db.execute("insert into NOM_AUDITEE_STRUCTURES (STRUCTURE_ID, STRUCTURE_CODE, STRUCTURE_NAME) "
               "values (7100001, 'ORG', 'Organisation')");
    db.execute("insert into NOM_AUDITEES (AUDITEE_ID, AUDITEE_CODE, AUDITEE_NAME, STRUCTURE_ID) "
               "values (7100002, 'U-PUR', 'Purchasing', 7100001)");
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set AUDITEE_STRUCTURE_ID = 7100002 "
               "where AUDIT_ID = :A and ASCERTAINMENT_CODE = 'F-1'",
               {{"A", auditID}});
    dm.OpenDataSets();
    dm.Sets.fbdsAudits.locate("AUDIT_SHIF", "HL-25");
    EXPECT_EQ(column(dm.Sets.fbdsAscertainments, "AUDITEE_STRUCTURE_CODE") + "|" +
                  column(dm.Sets.fbdsAscertainments, "AUDITEE_STRUCTURE_NAME"),
              "U-PUR |Purchasing ");
    // The client comes with its classification and both addresses part by part.
    db.execute("update CRM_CONTRACTORS set CONTRACTOR_STATUS = 3 where CONTRACTOR_ID = :C", {{"C", clientID}});
    dm.OpenDataSets();
    dm.Sets.fbdsAudits.locate("AUDIT_SHIF", "HL-25");
    for (const char* field :
         {"CONTRACTOR_STATUS", "SECTOR_ID", "OFFICE_NAME", "CONTRACTOR_ADDRESS_SAME_AS_REG", "ADDRESS_STREET",
          "ADDRESS_GPS_LAT", "REG_ADDRESS_CITY_ID", "REG_ADDRESS_STREET_NUMBER", "REG_ADDRESS_APPARTMENT"})
        EXPECT_EQ(column(dm.Sets.fbdsCustomer, field),
                  db.scalar(QString("select %1 from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :C").arg(field),
                            {{"C", clientID}})
                      .toString())
            << field;
    EXPECT_EQ(column(dm.Sets.fbdsCustomer, "CONTRACTOR_STATUS"), "3");
    // Each tickmark brings its folder, where its files are.
    DataSet& tickmarks = dm.Sets.fbdsDocumentTickmarks;
    tickmarks.open();
    ASSERT_FALSE(tickmarks.rows().empty());
    for (const Row& row : tickmarks.rows())
        EXPECT_EQ(row["FOLDER_ID"].toString(),
                  db.scalar("select FOLDER_ID from AD_TICKMARKS where TICKMARK_ID = :T", {{"T", row["TICKMARK_ID"]}})
                      .toString());
    EXPECT_EQ(dm.Sets.fbdsAudits["WORKING_HOURS"].toString(), "3.00");
    dm.Sets.fbdsAudits.locate("AUDIT_SHIF", "OPEN");
    EXPECT_EQ(column(dm.Sets.fbdsAscertainments, "ASCERTAINMENT_CODE"), "");
}

// A new window lists nothing and offers no Print until Refresh reads the period shown; the printout names that period
// and lists the findings under their engagement. A window opened again starts from the current year.
TEST_F(AuditsList, TheWindowReadsThePeriodOnRefreshAndPrintsIt)
{
    UiDriver& ui = services.ui;
    reportsList().Show();
    auto* window = TFormUtils::FindForm<TAuditReportAuditsListForm>();
    ASSERT_NE(window, nullptr);
    window->acPrint.update();
    EXPECT_FALSE(window->acPrint.isEnabled());
    EXPECT_EQ(window->mtFilter["FROM_DATE"].toDate(), QDate(QDate::currentDate().year(), 1, 1));

    window->mtFilter.edit();
    window->mtFilter.set("FROM_DATE", QDate(2025, 1, 1));
    window->mtFilter.set("TO_DATE", QDate(2025, 12, 31));
    window->mtFilter.set("INCLUDE_NOT_COMPLETED", true);
    ui.trigger(*window, "acRefresh");
    EXPECT_EQ(window->dgAudits.dataSet()->rowCount(), 3);
    window->acPrint.update();
    EXPECT_TRUE(window->acPrint.isEnabled());
    ui.screenshot(*window, "audits_list");

    ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
        GridDriver list(chooser);
        EXPECT_EQ(list.current("REPORT_NAME"), "Register of recommendations");
        ui.expectDialog<report::PreviewWindow>([&](report::PreviewWindow& preview) { ui.trigger(preview, "acClose"); });
        list.doubleClick(list->currentRow());
        ui.trigger(chooser, "acClose");
    });
    ui.trigger(*window, "acPrint");
    // A finding's title stands in a column of its own, where it ran into the finding's text.
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT_TITLE = 'Till' where ASCERTAINMENT_CODE = 'F-1'");
    ui.trigger(*window, "acRefresh");
    const QTemporaryDir folder;
    EXPECT_THAT(PrintedToPdf(ui, *window, "acPrint", folder.filePath("register.pdf")).toStdString(),
                testing::HasSubstr("Code Title Finding Recommendation"));

    window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(reportsList().IsActive()) << "closing frees the data";
    reportsList().Show();
    window = TFormUtils::FindForm<TAuditReportAuditsListForm>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mtFilter["FROM_DATE"].toDate(), QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_FALSE(window->mtFilter["INCLUDE_NOT_COMPLETED"].toBool());
    window->Close();
}

// The register's twenty columns take the larger share of the window; its details keep room for the team's four columns.
TEST_F(AuditsList, TheRegisterTakesTheLargerShareBesideItsDetails)
{
    reportsList().Show();
    auto* window = TFormUtils::FindForm<TAuditReportAuditsListForm>();
    ASSERT_NE(window, nullptr);
    window->resize(1330, 560);
    window->show();
    QCoreApplication::processEvents();
    QWidget* details = window->findChild<QWidget*>("lgDetails");
    ASSERT_NE(details, nullptr);
    const int list = window->dgAudits.width(), beside = details->width();
    EXPECT_GE(list, beside * 3 / 2 - 10) << "register " << list << " px beside details of " << beside << " px";
    EXPECT_GE(beside, 480) << "the team's four columns still read beside it";
    window->Close();
}

} // namespace
} // namespace quenley::test
