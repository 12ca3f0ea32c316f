#include "engagement_work_fixture.h"

#include "engagement/reports/data/audit_data_form.h"
#include "services/reports/banded_template.h"
#include "services/reports/report_template_item.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "ui/templates/base/form_utils.h"

#include <QBuffer>
#include <QLocale>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>

namespace quenley::test {
namespace {

using AuditData = EngagementWork;

// Each area lists the engagement's rows, or those of the papers of a section and the sections below it; the
// adjustments belong to the engagement whatever the section, and a section's time is what was spent on its papers.
TEST_F(AuditData, EachAreaListsTheEngagementOrTheSectionBelowIt)
{
    TAuditReportAuditData whole(engagement()), sectionB(engagement(), sectionID("B"));
    struct Case
    {
        DataSet TAuditDataSets::*set;
        const char* field;
        const char* engagement;
        const char* section;
    };
    using S = TAuditDataSets;
    for (const Case& c : {
             Case{&S::fbdsAscertainments, "ASCERTAINMENT", "Cash not counted Late invoices", "Late invoices"},
             Case{&S::fbdsDocumentNotes, "ITEM_SHIF", "A1", ""},
             Case{&S::fbdsDocumentTeamQuestions, "QUESTIONS", "Ask about the invoices", "Ask about the invoices"},
             Case{&S::fbdsDocumentInfoErrors, "ITEM_SHIF", "B21", "B21"},
             Case{&S::fbdsDocumentTickmarks, "ITEM_SHIF", "A1 B11", "B11"},
             Case{&S::fbdsCheckedDocuments, "ITEM_SHIF", "B11", "B11"},
             Case{&S::fbdsCompletedDocuments, "ITEM_SHIF", "A1", ""},
             // By the name of their section.
             Case{&S::fbdsDocuments, "ITEM_SHIF", "A1 A2 B11 B12 C1 B21 B22 A11", "B11 B12 B21 B22"},
             Case{&S::fbdsTimesheet, "DURATION_HOURS", "1.00 2.00", "2.00"},
             Case{&S::mtAdjustments, "ADJUSTMENT_NOTE", "Unrecorded receipt To be agreed",
                  "Unrecorded receipt To be agreed"},
         }) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(column(whole.DM().Sets.*c.set, c.field), c.engagement);
        EXPECT_EQ(column(sectionB.DM().Sets.*c.set, c.field), c.section);
    }
    TAuditDataSets& sets = whole.DM().Sets;
    sets.fbdsTeam.open();
    EXPECT_EQ(sets.fbdsTeam.rowAt(0)["EMPLOYEE_ID"],
              db.scalar("select AUDIT_TEAM_LEADER from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}}))
        << "the leader first";
    EXPECT_EQ(sets.fbdsTeam.rowCount(), 4);
    sets.fbdsAscertainments.locate("ASCERTAINMENT_CODE", "F-2");
    EXPECT_EQ(column(sets.fbdsAscertainmentDetails, "ASCERT_STATE"), "");
    sets.fbdsAscertainments.locate("ASCERTAINMENT_CODE", "F-1");
    EXPECT_EQ(column(sets.fbdsAscertainmentDetails, "ASCERT_STATE"), "Till unchecked");
    EXPECT_EQ(column(sets.mtAdjustments, "ABS_MAX_ADJUSTMENT_VALUE"), "250.00 0.00")
        << "the largest sum of a line's amounts, and none without lines";
    sets.mtAdjustments.first();
    EXPECT_EQ(column(sets.mtAdjustmentEntries, "ACCOUNT_SHIF"), "1200");
    EXPECT_EQ(column(sets.fbdsTimesheet, "ITEM_NAME"), " B11 Cash audit program");
}

// An entry names the lines that its account reaches in both statements and in the financial statements, as the
// engagement's chart maps the account; an account that the chart maps nowhere leaves them empty.
TEST_F(AuditData, AnEntryNamesTheStatementLinesOfItsAccount)
{
    TAuditReportAuditData before(engagement());
    before.DM().Sets.mtAdjustments.first();
    EXPECT_EQ(column(before.DM().Sets.mtAdjustmentEntries, "ACCOUNTFSITEM_NAME"), "");
    before.Unload();

    const auto line = [&](const char* table, const char* code, const char* name) {
        return db.scalar(QString("insert into %1 (AUDIT_ID, ITEM_SHIF, ITEM_NAME) values (:A, :C, :N) "
                                 "returning ITEM_ID")
                             .arg(table),
                         {{"A", auditID}, {"C", code}, {"N", name}});
    };
    db.execute("update AS_AUDIT_ACCOUNTCHART set ACCOUNTITEM_ID = :S, ACCOUNTISITEM_ID = :I "
               "where AUDIT_ID = :A and ACCOUNT_SHIF = '1200'",
               {{"S", line("AS_AUDIT_ACCOUNT_ITEMS", "A.3", "Cash at bank")},
                {"I", line("AS_AUDIT_ACCOUNT_ISITEMS", "R.1", "Finance income")},
                {"A", auditID}});
    TAuditReportAuditData report(engagement());
    TAuditDataSets& sets = report.DM().Sets;
    sets.mtAdjustments.first();
    for (const auto& [field, expected] : {std::pair{"ACCOUNTITEM_SHIF", "A.3"},
                                          {"ACCOUNTITEM_NAME", "Cash at bank"},
                                          {"ACCOUNTISITEM_SHIF", "R.1"},
                                          {"ACCOUNTISITEM_NAME", "Finance income"},
                                          {"ACCOUNTFSITEM_CODE", "A.3"},
                                          {"ACCOUNTFSITEM_NAME", "Cash at bank"}})
        EXPECT_EQ(column(sets.mtAdjustmentEntries, field), expected) << field;
}

// An entry's totals are those of its own lines, and follow the current entry: the receipt's two lines, then none for
// the entry that has no lines.
TEST_F(AuditData, AnEntrysTotalsAreThoseOfItsOwnLines)
{
    db.execute("insert into AD_ADJUSTMENT_ENTRIES (AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_TO_DR, "
               "ENTRY_CB_CR) select AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, 2, 50, 300 from AD_ADJUSTMENT_ENTRIES "
               "where AUDIT_ID = :A",
               {{"A", auditID}});
    TAuditReportAuditData report(engagement());
    TAuditDataSets& sets = report.DM().Sets;
    DataSet& lines = sets.mtAdjustmentEntries;
    sets.mtAdjustments.first();
    lines.open();
    EXPECT_EQ(lines["SUM_ENTRY_TO_DR"].toDecimal(), Decimal(300));
    EXPECT_EQ(lines["SUM_ENTRY_CB_CR"].toDecimal(), Decimal(300));
    EXPECT_EQ(lines["SUM_ENTRY_OB_DR"].toDecimal(), Decimal(0));
    EXPECT_EQ(lines["COUNT_ENTRIES"].toInt(), 2);
    sets.mtAdjustments.next();
    EXPECT_EQ(sets.mtAdjustments["ADJUSTMENT_NOTE"].toString(), "To be agreed");
    EXPECT_EQ(lines["COUNT_ENTRIES"].toInt(), 0);
    EXPECT_EQ(lines["SUM_ENTRY_TO_DR"].toDecimal(), Decimal(0));
}

// The entries go to the templates under their own caption, so that they do not take the adjustments' place.
TEST_F(AuditData, EveryDataSetReachesTheTemplatesUnderItsOwnCaption)
{
    TAuditReportAuditData report(engagement());
    const std::unique_ptr<TReportTemplate> templates = report.GetReportTemplate();
    EXPECT_EQ(templates->DatasetList.size(), AuditDataSetNames().size());
    EXPECT_TRUE(templates->DatasetList.contains("Adjustment entries"));
    EXPECT_TRUE(templates->DatasetList.contains("Adjustments"));
}

// The window reads the engagement at once and each area when its tab is shown; Refresh reads again what is on show,
// and closing the window frees the data, which a template then reads anew.
TEST_F(AuditData, TheWindowReadsEachAreaWhenItsTabIsShown)
{
    reports().Show(TAuditReport::AuditData);
    auto* window = TFormUtils::FindForm<TAuditReportAuditDataForm>();
    ASSERT_NE(window, nullptr);
    auto& report = reports().ReportAs<TAuditReportAuditData>(TAuditReport::AuditData);
    TAuditDataSets& sets = report.DM().Sets;
    EXPECT_TRUE(sets.fbdsAudits.isOpen());
    EXPECT_FALSE(sets.fbdsTimesheet.isOpen());
    EXPECT_EQ(sets.fbdsAudits["AUDIT_NAME"].toString(), "Statutory audit 2025");

    auto& areas = window->LayoutControl().widget<QTabWidget>("lgAreas");
    areas.setCurrentIndex(8);
    EXPECT_EQ(areas.tabText(8), "Timesheets");
    EXPECT_TRUE(sets.fbdsTimesheet.isOpen());
    EXPECT_EQ(window->dgTimesheet.dataSet()->rowCount(), 2);
    // A record's start and end read to the minute, as the timesheets show them.
    GridDriver times(window->dgTimesheet);
    for (const char* field : {"START_TIME", "END_TIME"})
        EXPECT_EQ(times.cell(0, field).count(':'), 1) << field << " " << qPrintable(times.cell(0, field));
    EXPECT_FALSE(sets.fbdsDocumentTickmarks.isOpen());
    // The list has the page but for a few lines of the focused record's notes, which leave no bare room below them.
    window->resize(1366, 768);
    UiDriver::settle();
    auto& notes = window->LayoutControl().widget<QWidget>("WORK_NOTES");
    auto* split = qobject_cast<QSplitter*>(window->dgTimesheet.parentWidget());
    for (QWidget* up = notes.parentWidget(); !split && up; up = up->parentWidget())
        split = qobject_cast<QSplitter*>(up);
    ASSERT_NE(split, nullptr);
    const int bareBelowNotes = split->height() - notes.mapTo(split, QPoint(0, notes.height())).y();
    EXPECT_LE(bareBelowNotes, 16) << "notes " << notes.height() << " of " << split->height();
    EXPECT_GT(window->dgTimesheet.height(), 2 * notes.height()) << "notes " << notes.height();
    services.ui.screenshot(*window, "audit_data");

    // The record leaves its paper, which takes it only once its review is taken back.
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = 0 where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("delete from AD_ITEM_TIMESHEET_RECORDS");
    window->acRefresh.trigger();
    EXPECT_EQ(column(sets.fbdsTimesheet, "ITEM_NAME"), " ") << "read again: no record is on a paper now";

    // A finding and its detail read whole in their lists, however long their texts: the window is where the
    // engagement's findings are read before they are printed.
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT = :T where ASCERTAINMENT_CODE = 'F-1'",
               {{"T", "Nobody counts the cash in the till at the end of the day, and the book balance has not been "
                      "agreed to a count since the spring, so a shortage would go unseen until the year end"}});
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS_DATA set ASCERT_EFFECT = :T",
               {{"T", "A shortage of cash, or a payment made from the till without approval, would reach the "
                      "accounts before anyone could ask about it"}});
    areas.setCurrentIndex(3);
    EXPECT_EQ(areas.tabText(3), "Findings");
    window->acRefresh.trigger();
    window->resize(1366, 768);
    UiDriver::settle();
    sets.fbdsAscertainments.locate("ASCERTAINMENT_CODE", "F-1");
    UiDriver::settle();
    GridDriver findings(window->dgAscertainments), details(window->dgAscertainmentDetails);
    const int row = sets.fbdsAscertainments.position();
    EXPECT_TRUE(findings.showsWhole(row, "ASCERTAINMENT"));
    EXPECT_TRUE(details.showsWhole(0, "ASCERT_EFFECT"));

    window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(report.Loaded());
    EXPECT_EQ(TFormUtils::FindForm<TAuditReportAuditDataForm>(), nullptr);
    EXPECT_EQ(column(report.DM().Sets.fbdsTimesheet, "DURATION_HOURS"), "1.00 2.00");
}

// An hour is sixty minutes rounded to the cent, not cut: Nair's hour and forty minutes on B11 are 1.67 hours, as
// her record's line and the engagement's worked and billed hours show them.
TEST_F(AuditData, TheHoursOfTheTimeSpentAreItsMinutesRoundedToTheCent)
{
    db.execute("update TIMESHEET_WORKRECORDS set END_TIME = '10:40', BILLING_TIME = 40 where START_TIME = '09:00' "
               "and RECORD_DATE = '2025-03-03'");
    TAuditReportAuditData whole(engagement()), sectionB(engagement(), sectionID("B"));
    EXPECT_EQ(column(whole.DM().Sets.fbdsTimesheet, "DURATION_HOURS"), "1.00 1.67");
    EXPECT_EQ(column(sectionB.DM().Sets.fbdsTimesheet, "DURATION_HOURS"), "1.67");
    const DataSet& audit = whole.DM().Sets.fbdsAudits;
    EXPECT_EQ(audit["WORKING_HOURS"].toString() + '|' + audit["ROUNDED_TIME"].toString() + '|' +
                  audit["BILLING_TIME"].toString(),
              "2.67|2.67|1.67")
        << "160 minutes worked, 100 of them billed";
}

// A paper's sign-offs and the adjustment of its informational error tell their day, as the steps do, not the moment
// to the second.
TEST_F(AuditData, ThePapersSignOffsTellTheirDay)
{
    const QDateTime afternoon({2025, 4, 3}, {16, 10, 7});
    const Value paper =
        db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'A1'", {{"A", auditID}});
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = 1, CHECKED_ON = :ON, CHECKED_BY = :BY "
               "where ITEM_ID = :I and AUDIT_ID = :A",
               {{"ON", afternoon}, {"BY", staff.manager}, {"I", paper}, {"A", auditID}});
    db.execute(
        "update or insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR, INFOERROR_FIXED, "
        "INFOERROR_FIXED_ON) values (:I, :A, 'The note leaves out the lease', 1, :ON) matching (ITEM_ID, AUDIT_ID)",
        {{"I", paper}, {"A", auditID}, {"ON", afternoon}});
    TAuditReportAuditData report(engagement());
    TAuditDataSets& sets = report.DM().Sets;
    const auto shown = [](DataSet& set, const char* field) {
        set.open();
        QStringList texts;
        for (const Row& row : set.rows())
            if (!row[field].isNull())
                texts << set.field(field).displayText(row[field], row);
        return texts.join(' ');
    };
    // The informational error's adjustment is stamped by the server with the moment it was saved.
    const QString today = QLocale().toString(QDate::currentDate(), "d MMM yyyy");
    const std::tuple<DataSet*, const char*, QString> marks[] = {
        {&sets.fbdsCompletedDocuments, "COMPLETED_ON", "2 Apr 2025"},
        {&sets.fbdsCheckedDocuments, "CHECKED_ON", "3 Apr 2025"},
        {&sets.fbdsDocuments, "COMPLETED_ON", "2 Apr 2025"},
        {&sets.fbdsDocuments, "CHECKED_ON", "3 Apr 2025"},
        {&sets.fbdsDocumentInfoErrors, "INFOERROR_FIXED_ON", today},
    };
    const QRegularExpression timeOfDay(R"(\d:\d\d)");
    for (const auto& [set, field, day] : marks) {
        const QString texts = shown(*set, field);
        EXPECT_TRUE(texts.contains(day)) << field << ": " << texts.toStdString();
        EXPECT_FALSE(timeOfDay.match(texts).hasMatch()) << field << ": " << texts.toStdString();
    }
}

// An adjustment's lines are numbered from 1 in the window, as the user entered them: the program stores the first
// line as 0, and the list showed that number.
TEST_F(AuditData, AnAdjustmentsLinesAreNumberedFromOneInTheirOrder)
{
    db.execute("update AD_ADJUSTMENT_ENTRIES set ENTRY_NO = 0 where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("insert into AD_ADJUSTMENT_ENTRIES (AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_TO_CR) "
               "select AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, 1, 250 from AD_ADJUSTMENT_ENTRIES where AUDIT_ID = :A",
               {{"A", auditID}});
    // The other adjustment's one line, listed after those of the first.
    db.execute("insert into AD_ADJUSTMENT_ENTRIES (AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_TO_DR) "
               "select A.AUDIT_ID, A.ADJUSTMENT_ID, C.ACCOUNT_ID, 0, 10 from AD_ADJUSTMENTS A "
               "join AS_AUDIT_ACCOUNTCHART C on C.AUDIT_ID = A.AUDIT_ID "
               "where A.AUDIT_ID = :A and A.ADJUSTMENT_NOTE = 'To be agreed'",
               {{"A", auditID}});
    reports().Show(TAuditReport::AuditData);
    auto* window = TFormUtils::FindForm<TAuditReportAuditDataForm>();
    ASSERT_NE(window, nullptr);
    auto& areas = window->LayoutControl().widget<QTabWidget>("lgAreas");
    areas.setCurrentIndex(4);
    ASSERT_EQ(areas.tabText(4), "Adjustments");
    TAuditDataSets& sets = reports().ReportAs<TAuditReportAuditData>(TAuditReport::AuditData).DM().Sets;
    sets.mtAdjustments.locate("ADJUSTMENT_NOTE", "Unrecorded receipt");
    UiDriver::settle();
    GridDriver lines(window->dgAdjustmentEntries);
    ASSERT_EQ(window->dgAdjustmentEntries.dataSet()->rowCount(), 2);
    EXPECT_EQ(lines.cell(0, "ENTRY_NO") + " " + lines.cell(1, "ENTRY_NO"), "1 2");
    sets.mtAdjustments.locate("ADJUSTMENT_NOTE", "To be agreed");
    UiDriver::settle();
    ASSERT_EQ(lines.rows().size(), 1);
    EXPECT_EQ(lines.cell(0, "ENTRY_NO"), "1");
    window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The list's total is the hours of all its minutes: two records of twenty minutes are a third of an hour each and
// 0.67 hours together, where a sum of the rows' rounded hours would give 0.66.
TEST_F(AuditData, TheTimesheetsTotalIsTheHoursOfAllItsMinutes)
{
    db.execute("update TIMESHEET_WORKRECORDS set END_TIME = '09:20' where START_TIME = '09:00'");
    reports().Show(TAuditReport::AuditData);
    auto* window = TFormUtils::FindForm<TAuditReportAuditDataForm>();
    ASSERT_NE(window, nullptr);
    auto& areas = window->LayoutControl().widget<QTabWidget>("lgAreas");
    areas.setCurrentIndex(8);
    GridDriver times(window->dgTimesheet);
    EXPECT_EQ(times.rows({"DURATION_HOURS"}), (QStringList{"0.33", "0.33"}));
    EXPECT_EQ(times.footer("DURATION_HOURS"), "0.67");
    window->Close();
}

// The project plan lists the engagement's copy of the methodology's plan as a tree in its order, each line with the
// roles and milestones it gives its task, and the task made from it where there is one: its assignee and its dates.
// A template of the user's prints the lines made and not yet made, the roles by their names.
TEST_F(AuditData, TheProjectPlanListsThePlansLinesMadeOrNot)
{
    const Params a{{"A", auditID}};
    db.execute("delete from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", a);
    const auto line = [&](const char* title, int no, const Value& parent, const Value& assignee, int due) {
        return db.scalar("insert into AS_AUDIT_SCHEDULE_TASK (AUDIT_ID, PARENT_TASK_ID, TASK_TITLE, TASK_DURATION, "
                         "SET_ASSIGNEE, SET_REVIEWER, SET_START_DATE_MILESTONE, SET_DUE_DATE_MILESTONE, "
                         "START_DATE_OFFSET, END_DATE_OFFSET, TASK_NO, TASK_PRIORITY) values (:A, :P, :T, 4, :S, 2, 1, "
                         ":D, 0, 3, :N, 0) returning TASK_ID",
                         {{"A", auditID}, {"P", parent}, {"T", title}, {"S", assignee}, {"D", due}, {"N", no}});
    };
    const Value planning = line("Planning", 1, Value(), 1, 2);
    line("Materiality", 2, planning, 2, 1);
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", a);
    ASSERT_EQ(db.scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", a).toInt(), 2);
    line("Completion", 3, Value(), Value(), 5);

    TAuditReportAuditData report(engagement());
    DataSet& plan = report.DM().Sets.mtPlan;
    EXPECT_EQ(column(plan, "TASK_TITLE"), "Planning Materiality Completion");
    EXPECT_EQ(plan.parentOf(plan.find("TASK_TITLE", "Materiality").id())["TASK_TITLE"].toString(), "Planning");
    QStringList lines;
    for (const Row& row : plan.rows())
        lines << QStringList{row.text("SET_ASSIGNEE"),
                             row.text("SET_REVIEWER"),
                             row.text("SET_DUE_DATE_MILESTONE"),
                             row["END_DATE_OFFSET"].toString(),
                             row["PM_TASK_ID"].isNull() ? "not made" : "made",
                             row["ASSIGNEE_NAME"].toString(),
                             row.text("TASK_STATUS")}
                     .join('|');
    EXPECT_EQ(lines, QStringList({"Team leader|Manager|Fieldwork start|3|made|Administrator|Planned",
                                  "Manager|Manager|Start|3|made|Daniel Okafor|Planned",
                                  "None|Manager|Planned end|3|not made||"}));

    const std::unique_ptr<TReportTemplate> templates = report.GetReportTemplate();
    TReportTemplateItem& own = templates->Add(std::make_unique<TReportTemplateItem>(*templates));
    own.SetName("Plan");
    own.SetTemplateType(TFrReportTemplate::TemplateType);
    own.SetTemplateData("<report><page><data source=\"ProjectPlan\"><text>[ProjectPlan.TASK_NO] "
                        "[ProjectPlan.TASK_TITLE] by [ProjectPlan.SET_ASSIGNEE] [ProjectPlan.ASSIGNEE_NAME];</text>"
                        "</data></page></report>");
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    own.SaveToStream(pdf, "pdf");
    const QString text = pdfText(pdf.data()).simplified();
    for (const char* expected : {"1 Planning by Team leader", "2 Materiality by Manager", "3 Completion by None ;"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in " << text.toStdString();
}

// Two lines of the plan at one number, as two colleagues adding at once leave them, the one with the later key saved
// first: the report lists them by key, as the plan's window and the dialog that makes the plan do.
TEST_F(AuditData, TheProjectPlansLinesThatShareANumberStandByKey)
{
    const Params a{{"A", auditID}};
    db.execute("delete from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", a);
    const qint64 first = db.scalar("select gen_id(GEN_AUDIT_SCHEDULER_TASKS_ID, 2) from RDB$DATABASE").toInt64() - 1;
    for (const auto& [key, title] : {std::pair{first + 1, "Cut-off"}, std::pair{first, "Confirmations"}})
        db.execute("insert into AS_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO, TASK_TITLE) values (:K, :A, 4, :T)",
                   {{"K", key}, {"A", auditID}, {"T", title}});

    TAuditReportAuditData report(engagement());
    EXPECT_EQ(column(report.DM().Sets.mtPlan, "TASK_TITLE"), "Confirmations Cut-off");
}

} // namespace
} // namespace quenley::test
