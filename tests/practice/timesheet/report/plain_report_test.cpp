#include "core/database/vel_dm.h"
#include "core/modules/timesheet.h"
#include "practice/timesheet/report/plain_report.h"
#include "practice/timesheet/timesheet_edit_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

const QDate kDay(2025, 6, 2);

/// ANNA and BOB share the Sofia office, CAROL works in Varna. Each has twenty minutes for the Sofia client on one
/// day, of an activity by the hour (60, at least 30 minutes, in steps of 15); ANNA has besides twenty minutes today at
/// a fixed price of 60.
struct TOfficeTimesheets
{
    explicit TOfficeTimesheets(TestApp& app)
    {
        TestDatabase& db = app.database();
        anna = app.addUser("ANNA", {{"Timesheet", aclWrite}, {"TSOfficeMateReps", aclRead}});
        bob = app.addUser("BOB", {{"Timesheet", aclWrite}});
        carol = app.addUser("CAROL", {{"Timesheet", aclWrite}});
        db.execute("insert into ORGANISATION_OFFICES (OFFICE_ID, OFFICE_NAME) values (1, 'Sofia')");
        db.execute("insert into ORGANISATION_OFFICES (OFFICE_ID, OFFICE_NAME) values (2, 'Varna')");
        for (const auto& [employee, office] : {std::pair{anna, 1}, std::pair{bob, 1}, std::pair{carol, 2}})
            db.execute("insert into EMPLOYEE_OFFICES (EMPLOYEE_ID, OFFICE_ID) values (:E, :O)",
                       {{"E", employee}, {"O", office}});
        db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, OFFICE_ID) values (1, 'Rila', 1)");
        db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_NAME, ACTIVITY_PRICE, ACTIVITY_MIN_QTY, "
                   "ACTIVITY_ROUND_QTY_TO, ACTIVITY_PRICE_FORMATION) values (1, 'Fieldwork', 60, 30, 15, 1)");
        db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_NAME, ACTIVITY_PRICE, ACTIVITY_MIN_QTY, "
                   "ACTIVITY_ROUND_QTY_TO, ACTIVITY_PRICE_FORMATION) values (2, 'Filing', 60, 30, 15, 2)");
        const QString record = "insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, START_TIME, END_TIME, "
                               "DURATION_TIME, CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION) values (:E, :D, '09:00', "
                               "'09:20', 20, 1, :A, :W)";
        for (const auto& [employee, name] : {std::pair{anna, "ANNA"}, std::pair{bob, "BOB"}, std::pair{carol, "CAROL"}})
            db.execute(record, {{"E", employee}, {"D", kDay}, {"A", 1}, {"W", QString("Field work of %1").arg(name)}});
        db.execute(record, {{"E", anna}, {"D", QDate::currentDate()}, {"A", 2}, {"W", "Filing today"}});
    }

    qint64 anna = -1, bob = -1, carol = -1;
};

/// From the main window's common reports, as a user opens it.
TTimesheetReportAllRecords& OpenPlainReport(TestApp& app)
{
    return app.open<TTimesheetReportAllRecords>("acTimesheetReportRecords");
}

QStringList Descriptions(TTimesheetReportAllRecords& report)
{
    return GridDriver(report.dgRecords).rows({"WORK_DESCRIPTION"});
}

/// The report outside the engagements reads today's own records as it opens; the period's toggles, the scopes that
/// the server keeps to their permissions, the sums it computes, and its own templates.
TEST(PlainTimesheetReport, ReadsTheScopesThatTheServerGrantsAndPrintsItsOwnTemplates)
{
    TestApp app(TestServices::Server);
    const TOfficeTimesheets sample(app);
    app.restart("ANNA");
    auto& report = OpenPlainReport(app);
    EXPECT_EQ(&OpenPlainReport(app), &report) << "one window at a time";
    EXPECT_TRUE(report.Loaded());
    EXPECT_EQ(Descriptions(report), QStringList{"Filing today"});

    app.ui.trigger(report, "acFirstRecord");
    app.ui.trigger(report, "acLastRecord");
    app.ui.trigger(report, "acReport");
    // Twenty minutes round up to the minimum of thirty: 30.00 by the hour, and the whole price when it is fixed.
    EXPECT_EQ(GridDriver(report.dgRecords).rows({"WORK_DESCRIPTION", "ROUNDED_DURATION_TIME", "RECORD_SUM"}),
              QStringList({"Field work of ANNA|0:30|30.00", "Filing today|0:30|60.00"}));

    // Its labels, which the grid's titles and the analysis's fields show, differ from the engagements' report in two.
    EXPECT_EQ(GridDriver(report.dgRecords).title("ROUNDED_DURATION_TIME"), "words: Rounded Time");
    EXPECT_EQ(report.mtRecords.field("CONTRACTOR_EMPLOYEE_NAME").label(), "Client employee");

    EXPECT_FALSE(app.ui.isEnabled(report, "acAll")) << "she may not read all records";
    EXPECT_FALSE(app.ui.isEnabled(report, "acClients"));
    EXPECT_FALSE(app.ui.isEnabled(report, "acInvoiceRecords")) << "she may not invoice";
    app.ui.trigger(report, "acOffice");
    EXPECT_EQ(Descriptions(report), QStringList({"Field work of ANNA", "Field work of BOB", "Filing today"}))
        << "her office mates' records, not those of Varna";
    app.ui.screenshot(app.mainWindow(), "timesheet_plain_report");
    app.ui.trigger(report, "acProjects");
    EXPECT_EQ(Descriptions(report), QStringList({"Field work of ANNA", "Filing today"})) << "her own records";

    // On a record's client the menu offers what the modules do with the client.
    GridDriver(report.dgRecords).rightClick(0, "CONTRACTOR_ID");
    app.ui.chooseFromMenu("Timesheets");
    EXPECT_NE(TFormUtils::FindForm<TAuditTimesheetFormEdit>(), nullptr) << "the client's timesheet";
    TFormUtils::FindForm<TAuditTimesheetFormEdit>()->Close();
    report.ShowIt();

    // Every template of its own prints these records; the default one is the one saved.
    app.ui.trigger(report, "acOffice");
    std::unique_ptr<TReportTemplate> print = report.BuildReportTemplate();
    const QList<TReportTemplateItem*> templates = print->LoadItems();
    ASSERT_EQ(templates.size(), 2);
    for (TReportTemplateItem* item : templates) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        item->SaveToStream(pdf, "PDF");
        const QString text = pdfText(pdf.data());
        for (const char* expected : {"First record", "Field work of BOB", "Filing today", "120.00"})
            EXPECT_TRUE(text.contains(expected)) << item->Name().toStdString() << ": " << expected;
        EXPECT_FALSE(text.contains("CAROL")) << item->Name().toStdString();
    }
    EXPECT_EQ(print->DefaultForSave(), "report5101");

    // Selected rows print alone.
    GridDriver records(report.dgRecords);
    records.select("WORK_DESCRIPTION", "Field work of ANNA");
    records.select("WORK_DESCRIPTION", "Field work of BOB", Qt::ControlModifier);
    QTemporaryDir folder;
    ASSERT_TRUE(report.BuildReportTemplate()->SaveDefaultReport(folder.filePath("selected.pdf")));
    QFile saved(folder.filePath("selected.pdf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = pdfText(saved.readAll());
    EXPECT_TRUE(text.contains("Field work of BOB"));
    EXPECT_FALSE(text.contains("Filing today"));
}

/// Without the office mates' permission the scope is not offered, and the server refuses the view.
// The period runs from the From date, or from the first record when that is ticked, to the To date, or to the last
// record when that is ticked.
TEST(PlainTimesheetReport, ThePeriodEndsAtTheDatesOrAtTheFirstAndLastRecordsTicked)
{
    TestApp app(TestServices::Server);
    const TOfficeTimesheets sample(app);
    app.restart("ANNA");
    auto& report = OpenPlainReport(app);
    report.edFrom.setValue(kDay.addDays(1));
    report.edTo.setValue(QDate::currentDate().addDays(-1));
    struct Case
    {
        bool first, last;
        QStringList listed;
    };
    for (const Case& c :
         {Case{false, false, {}}, Case{true, false, {"Field work of ANNA"}}, Case{false, true, {"Filing today"}},
          Case{true, true, {"Field work of ANNA", "Filing today"}}}) {
        if (report.acFirstRecord.isChecked() != c.first)
            app.ui.trigger(report, "acFirstRecord");
        if (report.acLastRecord.isChecked() != c.last)
            app.ui.trigger(report, "acLastRecord");
        app.ui.trigger(report, "acReport");
        EXPECT_EQ(Descriptions(report), c.listed) << c.first << c.last;
    }
}

TEST(PlainTimesheetReport, OffersOnlyTheScopesOfTheUsersPermissions)
{
    TestApp app(TestServices::Server);
    const TOfficeTimesheets sample(app);
    app.restart("BOB");
    auto& report = OpenPlainReport(app);
    for (const char* scope : {"acAll", "acClients", "acOffice"})
        EXPECT_FALSE(app.ui.isEnabled(report, scope)) << scope;
    EXPECT_TRUE(app.ui.isEnabled(report, "acProjects"));
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    EXPECT_THROW(read.scalar(SqlText::dynamic("select count(*) from VIEW_TIMESHEET_OFFICE_EMPL_RECS")), Error);
    read.commit();
    report.Close();

    // Who may not keep a timesheet is not offered the report at all.
    app.addUser("DAN", {{"Contractors", aclRead}});
    app.restart("DAN");
    EXPECT_FALSE(app.ui.action(app.mainWindow(), "acTimesheetReportRecords").isVisible());
    EXPECT_EQ(TFormUtils::FindForm<TTimesheetReportAllRecords>(), nullptr);
}

} // namespace
} // namespace quenley::test
