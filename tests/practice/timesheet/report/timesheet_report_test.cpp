#include "core/modules/messaging.h"
#include "platform/data/value_format.h"
#include "practice/timesheet/invoicing.h"
#include "practice/timesheet/report/report_export.h"
#include "practice/timesheet/report/timesheet_report.h"
#include "practice/timesheet/timesheet_properties.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "support/services/quiet_messaging.h"
#include "ui/dialogs/choice_dialogs.h"
#include "util/templates/mustache_objects.h"

#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

const QDate kDay(2026, 3, 10);

/// Two employees' records for four clients, two of whom share a name and one whose name holds a "/": each record's
/// description names its client, so that a file shows whose rows it holds.
struct TSampleTimesheets
{
    explicit TSampleTimesheets(TestApp& app)
    {
        TestDatabase& db = app.database();
        anna = app.addUser("ANNA", {{"Timesheet", aclWrite},
                                    {"TimesheetReports", aclRead},
                                    {"Messaging", aclWrite},
                                    {"Contractors", aclRead}});
        bob = app.addUser("BOB",
                          {{"Timesheet", aclWrite}, {"TimesheetReports", aclRead}, {"TimesheetInvoicing", aclWrite}});
        const char* clients[][3] = {{"1", "Alpha/Beta", "alpha@client.test"},
                                    {"2", "Gamma", "gamma@one.test"},
                                    {"3", "Gamma", "gamma@two.test"},
                                    {"4", "Delta", "delta@client.test"}};
        for (const auto& client : clients)
            db.execute(
                "insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_EMAIL) values (:I, :N, :E)",
                {{"I", client[0]}, {"N", client[1]}, {"E", client[2]}});
        // 60 by the hour, at least 30 minutes, in steps of 15.
        db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_NAME, ACTIVITY_PRICE, ACTIVITY_MIN_QTY, "
                   "ACTIVITY_ROUND_QTY_TO, ACTIVITY_PRICE_FORMATION) values (1, 'Fieldwork', 60, 30, 15, 1)");
        int record = 0;
        for (const qint64 employee : {anna, bob})
            for (int client = 1; client <= 4; ++client)
                db.execute(
                    "insert into TIMESHEET_WORKRECORDS (RECORD_ID, EMPLOYEE_ID, RECORD_DATE, START_TIME, END_TIME, "
                    "DURATION_TIME, CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION) values (:R, :E, :D, '09:00', "
                    "'09:20', 20, :C, 1, :W)",
                    {{"R", ++record},
                     {"E", employee},
                     {"D", kDay.addDays(client)},
                     {"C", client},
                     {"W", QString("Work for client %1").arg(client)}});
        // Outside the period.
        db.execute("insert into TIMESHEET_WORKRECORDS (RECORD_ID, EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, "
                   "CONTRACTOR_ID, ACTIVITY_ID) values (99, :E, '2025-01-01', 60, 4, 1)",
                   {{"E", anna}});
    }

    qint64 anna = -1, bob = -1;
};

TAuditTimesheetReportAllRecords& OpenReport(TestApp& app, bool all)
{
    auto& report = app.open<TAuditTimesheetReportAllRecords>("acTimesheetReportAllRecords");
    report.edFrom.setValue(kDay);
    report.edTo.setValue(kDay.addMonths(1));
    if (all)
        app.ui.trigger(report, "acAll");
    app.ui.trigger(report, "acReport");
    return report;
}

QString ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? pdfText(file.readAll()) : QString("missing " + path);
}

/// The report of all records opens without its records: its analysis, which has nothing to lay out, is offered once
/// "Report" has loaded them.
TEST(TimesheetReport, OffersItsAnalysisOnceItsRecordsAreLoaded)
{
    TestApp app(TestServices::Server);
    const TSampleTimesheets sample(app);
    app.restart("ANNA");
    auto& report = app.open<TAuditTimesheetReportAllRecords>("acTimesheetReportAllRecords");
    auto* tabs = dynamic_cast<QTabWidget*>(report.LayoutControl().item("pcReport").widget());
    ASSERT_TRUE(tabs);
    EXPECT_FALSE(tabs->isTabEnabled(1)) << "before Report";
    report.edFrom.setValue(kDay);
    report.edTo.setValue(kDay.addMonths(1));
    app.ui.trigger(report, "acReport");
    EXPECT_TRUE(tabs->isTabEnabled(1)) << "after Report";
    // The engagements' report keeps its own labels where the report outside the engagements reads otherwise.
    EXPECT_EQ(GridDriver(report.dgRecords).title("ROUNDED_DURATION_TIME"), "words: Rounded time");
    EXPECT_EQ(report.mtRecords.field("CONTRACTOR_EMPLOYEE_NAME").label(), "Client employee name");
    tabs->setCurrentIndex(1);
    EXPECT_FALSE(report.pgAnalysis.pivotLayout().in(PivotArea::Row).empty());
    // Below the pivot, its chart and the rows of the focused cell.
    QStringList drillDown;
    for (const QTabWidget* panel : report.pgAnalysis.findChildren<QTabWidget*>())
        for (int i = 0; i < panel->count(); ++i)
            drillDown << panel->tabText(i);
    EXPECT_EQ(drillDown, (QStringList{"Diagram", "Data"}));

    // Printed, the pivot comes first and its chart after it, on a page of its own.
    app.ui.expectDialog([&](QWidget& preview) {
        UiDriver::settle();
        QStringList position;
        for (const QLabel* label : preview.findChildren<QLabel*>())
            if (label->text().startsWith("Page "))
                position << label->text();
        EXPECT_EQ(position, QStringList{"Page 1 of 2"});
        app.ui.trigger(preview, "acClose");
    });
    app.ui.trigger(report, "acPrint");
}

TEST(TimesheetReport, ComputesItsSumsAtTheServerAndKeepsEachScopeToItsPermission)
{
    TestApp app(TestServices::Server);
    const TSampleTimesheets sample(app);
    app.restart("ANNA");
    auto& report = OpenReport(app, false);
    // 20 minutes of an activity with a minimum of 30 round to 30, which is 30.00 at 60 by the hour.
    EXPECT_EQ(GridDriver(report.dgClients).rows({"CONTRACTOR_NAME"}),
              QStringList({"Alpha/Beta", "Delta", "Gamma", "Gamma"}));
    EXPECT_EQ(
        GridDriver(report.dgRecords).rows({"EMPLOYEE_NAME", "DURATION_TIME", "ROUNDED_DURATION_TIME", "RECORD_SUM"}),
        QStringList{"ANNA|0:20|0:30|30.00"})
        << "her own records of the first client";
    app.ui.trigger(report, "acGroupByClient");
    EXPECT_EQ(report.mtRecords.rowCount(), 4) << "own records only, in the period";
    app.ui.trigger(report, "acAll");
    EXPECT_EQ(report.mtRecords.rowCount(), 8);
    EXPECT_FALSE(app.ui.isEnabled(report, "acOffice"));
    EXPECT_FALSE(app.ui.isEnabled(report, "acInvoiceRecords")) << "she may not invoice";
    EXPECT_EQ(UiDriver::action(report, "acInvoiceRecords").text(), "Invoice records");
    app.ui.screenshot(app.mainWindow(), "timesheet_report");

    // The engagements she leads: none, and the server refuses the scope to one without its permission.
    app.ui.expectError("no permission");
    app.ui.trigger(report, "acProjects");
}

/// Forty and twenty minutes are 0.67 and 0.33 hours, and 1.00 hours together in the list's footer, the pivot and the
/// printed total: hours are the minutes rounded once, where hours cut to the cent in each record made them 0.66 and
/// 0.99.
TEST(TimesheetReport, HoursAreTheMinutesRoundedOnceInEachRecordAndEachTotal)
{
    TestApp app(TestServices::Server);
    const TSampleTimesheets sample(app);
    app.database().execute("update TIMESHEET_WORKRECORDS set END_TIME = '09:40' where RECORD_ID = 1");
    app.restart("ANNA");
    auto& report = OpenReport(app, true);
    GridDriver records(report.dgRecords);
    EXPECT_EQ(records.rows({"EMPLOYEE_NAME", "DURATION_HOURS"}), (QStringList{"BOB|0.33", "ANNA|0.67"}))
        << "the first client's";
    EXPECT_EQ(records.footer("DURATION_HOURS"), "1.00");

    PivotLayout layout;
    layout.move("CONTRACTOR_ID", PivotArea::Row);
    layout.move("DURATION_HOURS", PivotArea::Data);
    report.pgAnalysis.setPivotLayout(layout);
    const QStringList cells = GridDriver(report.pgAnalysis.resultGrid()).rows();
    EXPECT_TRUE(cells.contains("Alpha/Beta|1.00")) << cells.join("\n").toStdString();
    EXPECT_TRUE(cells.contains("Delta|0.67")) << cells.join("\n").toStdString();
    EXPECT_TRUE(cells.contains("Grand Total|3.00")) << cells.join("\n").toStdString();

    QTemporaryDir folder;
    const QStringList files = report.ExportPerClient("Timesheet", folder.path(), false, {1});
    ASSERT_EQ(files.size(), 1);
    const QString text = ReadFile(files[0]).simplified();
    EXPECT_TRUE(text.contains("0.67") && text.contains("Total 1.00")) << text.toStdString();
}

/// Pivot by employee and client, drill down, store a layout, restart, apply it, export it as XLSX and read that
/// back with another program. Clients show as the user's display setting says, and two of one name stay two.
TEST(TimesheetReport, StoresPivotLayoutsAndExportsThemAsSpreadsheets)
{
    TestApp app(TestServices::Server);
    const TSampleTimesheets sample(app);
    app.database().execute("update CRM_CONTRACTORS set CONTRACTOR_CODE = 'G2' where CONTRACTOR_ID = 2");
    app.restart("ANNA");
    TimesheetProperties().SetContractorDisplay("code;name");
    {
        auto& report = OpenReport(app, true);
        EXPECT_EQ(GridDriver(report.dgClients).rows({"CONTRACTOR_NAME"}),
                  QStringList({"Alpha/Beta", "Delta", "G2 Gamma", "Gamma"}));
        auto* tabs = dynamic_cast<QTabWidget*>(report.LayoutControl().item("pcReport").widget());
        ASSERT_TRUE(tabs);
        tabs->setCurrentIndex(1);
        EXPECT_EQ(report.pgAnalysis.pivotLayout().in(PivotArea::Row)[0]->name, "CONTRACTOR_ID");
        QStringList byClient = GridDriver(report.pgAnalysis.resultGrid()).rows();
        byClient = byClient.filter("Gamma");
        ASSERT_EQ(byClient.size(), 2) << byClient.join("\n").toStdString();
        EXPECT_TRUE(byClient[0].startsWith("G2 Gamma")) << byClient[0].toStdString();
        TimesheetProperties().SetContractorDisplay("name");
        app.ui.trigger(report, "acReport");
        EXPECT_EQ(GridDriver(report.pgAnalysis.resultGrid()).rows().filter(QRegularExpression("^Gamma")).size(), 2)
            << "the same name, two clients";
        PivotLayout layout;
        layout.move("EMPLOYEE_NAME", PivotArea::Row);
        layout.move("CONTRACTOR_ID", PivotArea::Row);
        layout.move("DURATION_HOURS", PivotArea::Data);
        report.pgAnalysis.setPivotLayout(layout);
        GridDriver pivot(report.pgAnalysis.resultGrid());
        const QStringList lines = pivot.rows();
        const auto bob =
            std::find_if(lines.begin(), lines.end(), [](const QString& line) { return line.contains("BOB Total"); });
        ASSERT_NE(bob, lines.end()) << lines.join("\n").toStdString();
        pivot.click(int(bob - lines.begin()));
        EXPECT_EQ(GridDriver(report.pgAnalysis.detailGrid()).rows({"EMPLOYEE_NAME"}).size(), 4)
            << "the drill-down holds BOB's four records";
        app.ui.screenshot(app.mainWindow(), "timesheet_analysis");
        app.ui.expectDialog<QInputDialog>([](QInputDialog& input) {
            EXPECT_EQ(input.textValue(), "report");
            input.setTextValue("By employee");
            input.accept();
        });
        app.ui.trigger(report, "acNewSettings");
    }
    app.restart();
    auto& report = OpenReport(app, true);
    auto* tabs = dynamic_cast<QTabWidget*>(report.LayoutControl().item("pcReport").widget());
    tabs->setCurrentIndex(1);
    ASSERT_EQ(report.cbSettings.count(), 2);
    EXPECT_EQ(report.cbSettings.itemText(1), "By employee");
    emit report.cbSettings.activated(1);
    ASSERT_EQ(report.pgAnalysis.pivotLayout().in(PivotArea::Row).size(), 2u);
    EXPECT_EQ(report.pgAnalysis.pivotLayout().in(PivotArea::Row)[0]->name, "EMPLOYEE_NAME");

    QTemporaryDir folder;
    const QString xlsx = folder.filePath("hours.xlsx");
    app.ui.expectFile(xlsx, "Excel file (*.xlsx)");
    app.ui.trigger(report, "acExport");
    ASSERT_TRUE(QFileInfo::exists(xlsx));
    QProcess office;
    office.start("soffice", {"--headless", "--norestore", "-env:UserInstallation=file://" + folder.filePath("profile"),
                             "--convert-to", "csv", "--outdir", folder.path(), xlsx});
    ASSERT_TRUE(office.waitForFinished(120000));
    QFile csv(folder.filePath("hours.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << office.readAllStandardError().toStdString();
    const QString cells = QString::fromUtf8(csv.readAll());
    for (const char* expected : {"ANNA", "BOB", "Alpha/Beta", "Delta", "Gamma"})
        EXPECT_TRUE(cells.contains(expected)) << expected << "\n" << cells.toStdString();

    // A deleted layout does not come back.
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(report, "acDeleteSettings");
    app.restart();
    EXPECT_EQ(OpenReport(app, true).cbSettings.count(), 1);
}

TEST(TimesheetReport, WritesOnePdfForEachClientWithOnlyItsRecordsUnderSafeDistinctNames)
{
    TestApp app(TestServices::Server);
    const TSampleTimesheets sample(app);
    app.restart("ANNA");
    auto& report = OpenReport(app, true);
    QTemporaryDir folder;
    GridDriver clients(report.dgClients);
    for (int row = 0; row < 4; ++row)
        clients.click(row, {}, row ? Qt::ControlModifier : Qt::NoModifier);
    app.ui.expectDialog<TAuditTimesheetReportAllRecordsExportReport>([&](auto& dialog) {
        EXPECT_TRUE(dialog.cbAddToDate.isChecked());
        dialog.edFolder.setText(folder.path());
        app.ui.screenshot(dialog, "timesheet_export");
        app.ui.click(dialog, "Export");
    });
    app.ui.expectMessage("4 file(s) written.");
    app.ui.trigger(report, "acExport");

    // The date in the user's format may hold "/", as the client's name does: neither leaves the folder.
    const QString date =
        QLocale().toString(kDay.addMonths(1), QLocale::ShortFormat).replace('/', '_').replace(' ', '_');
    QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, QStringList({"Alpha_Beta-" + date + ".pdf", "Delta-" + date + ".pdf", "Gamma-" + date + ".pdf",
                                  "Gamma_3-" + date + ".pdf"}));
    const std::pair<QString, int> owners[] = {{"Alpha_Beta", 1}, {"Delta", 4}, {"Gamma", 2}, {"Gamma_3", 3}};
    for (const auto& [name, client] : owners) {
        const QString text = ReadFile(folder.filePath(name + '-' + date + ".pdf")).simplified();
        for (int other = 1; other <= 4; ++other)
            EXPECT_EQ(text.contains(QString("client %1").arg(other)), other == client)
                << name.toStdString() << " " << other;
    }

    // A folder that is not there: a clear message, and nothing written.
    EXPECT_THROW(report.ExportPerClient("Timesheet", folder.filePath("missing"), false, report.ChosenClients()), Error);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(TPerClientFileNames().Next("A \"quoted\" name?", 1), "A__quoted__name_.pdf");
}

/// Queues a message for each chosen client as the compose window does, making each recipient's row current in turn
/// and attaching what the window lists; the second round carries an attachment that cannot be made.
class TQueueingMessaging : public QuietMessaging
{
public:
    void SendEmailsToRows(const QString&, TMustacheObjectList& objects, const TEmailRecipients& recipients) override
    {
        auto* report = TFormUtils::FindForm<TAuditTimesheetReportAllRecords>();
        ASSERT_TRUE(report && objects.GetItemByName(recipients.ObjectName));
        DataSet* clients = &report->mtClients;
        for (const RowId row : recipients.Rows) {
            clients->moveTo(row);
            TComposedEmail email{.Recipient = clients->current()["CONTRACTOR_EMAIL"].toString(),
                                 .Subject = "Your hours",
                                 .Body = "<p>Attached</p>",
                                 .Attachments = recipients.Attachments};
            if (FailAttachment)
                email.Attachments.push_back({"broken.txt", "text/plain",
                                             []() -> QByteArray { throw Error("The attachment cannot be read."); }});
            recipients.AddToQueue(email);
        }
    }

    static inline bool FailAttachment = false;
};

TEST(TimesheetReport, MailsEachClientOnlyItsOwnRecordsAndQueuesNothingWhenAnAttachmentFails)
{
    TestApp app(TestServices::Server);
    RegisterModule<IVelMessaging, TQueueingMessaging>();
    const TSampleTimesheets sample(app);
    app.restart("ANNA");
    auto& report = OpenReport(app, true);
    GridDriver clients(report.dgClients);
    clients.click(clients.rowOf("CONTRACTOR_NAME", "Alpha/Beta"));
    clients.click(clients.rowOf("CONTRACTOR_NAME", "Delta"), {}, Qt::ControlModifier);
    // The templates to attach: the one of the type.
    app.ui.expectDialog<TVelChFromListDlg>([&](TVelChFromListDlg& choice) {
        UiDriver::find<QListWidget>(choice).setCurrentRow(0);
        app.ui.click(choice, "Select");
    });
    app.ui.trigger(report, "acEMail");
    EXPECT_EQ(report.MailTemplate, "Timesheet");
    TestDatabase& db = app.database();
    EXPECT_EQ(db.rows("select Q.EMAIL_TO, M.CONTRACTOR_ID, A.ATTACHMENT_TYPE from MESSAGE_EMAIL_QUEUE Q "
                      "join CRM_CONTRACTORS_MESSAGES M on M.EMAIL_ID = Q.EMAIL_ID "
                      "join MESSAGE_EMAIL_ATTACHMENTS A on A.EMAIL_ID = Q.EMAIL_ID order by M.CONTRACTOR_ID"),
              QStringList({"alpha@client.test|1|application/pdf", "delta@client.test|4|application/pdf"}));
    for (const auto& [client, own] : {std::pair{1, "client 1"}, {4, "client 4"}}) {
        const QByteArray pdf = db.scalar("select A.ATTACHMENT_DATA from MESSAGE_EMAIL_ATTACHMENTS A "
                                         "join CRM_CONTRACTORS_MESSAGES M on M.EMAIL_ID = A.EMAIL_ID "
                                         "where M.CONTRACTOR_ID = :C",
                                         {{"C", client}})
                                   .toBytes();
        const QString text = pdfText(pdf).simplified();
        EXPECT_TRUE(text.contains(own)) << client;
        EXPECT_EQ(text.count("Work for client"), 2) << "two employees' records of client " << client;
    }

    TQueueingMessaging::FailAttachment = true;
    app.ui.expectDialog<TVelChFromListDlg>([&](TVelChFromListDlg& choice) {
        UiDriver::find<QListWidget>(choice).setCurrentRow(0);
        app.ui.click(choice, "Select");
    });
    app.ui.expectError("The attachment cannot be read.");
    app.ui.trigger(report, "acEMail");
    EXPECT_EQ(db.scalar("select count(*) from MESSAGE_EMAIL_QUEUE"), 2) << "the failed message is not queued";
    TQueueingMessaging::FailAttachment = false;
}

// However the user comes into the period's From and To boxes, the dates he types key by key are those whose records
// the report reads, or he is told that one is no date and the records shown stay: a digit never goes missing.
TEST(TimesheetReport, ReadsThePeriodTypedKeyByKeyIntoItsDateBoxes)
{
    TestApp app(TestServices::Server);
    const TSampleTimesheets sample(app);
    app.restart("ANNA");
    auto& report = app.open<TAuditTimesheetReportAllRecords>("acTimesheetReportAllRecords");
    app.ui.trigger(report, "acGroupByClient");
    QWidget& window = *report.edFrom.window();
    app.ui.show(window);
    const QString today = formatValue(QDate::currentDate());
    const struct
    {
        const char* way;
        Qt::FocusReason reason;
        const char* keys;
        QString from, to;
        QStringList listed;
        bool refused = false;
    } entries[] = {
        {"reached by Tab",
         Qt::TabFocusReason,
         "",
         "12 Mar 2026",
         "13 Mar 2026",
         {"Work for client 2", "Work for client 3"}},
        {"clicked and all chosen",
         Qt::MouseFocusReason,
         "Ctrl+A",
         "11 Mar 2026",
         "12 Mar 2026",
         {"Work for client 1", "Work for client 2"}},
        {"clicked and cleared",
         Qt::MouseFocusReason,
         "End, Shift+Home, Backspace",
         "13 Mar 2026",
         "14 Mar 2026",
         {"Work for client 3", "Work for client 4"}},
        // The text runs on after the date shown: refused, and the records of the period before stay.
        {"clicked at its end",
         Qt::MouseFocusReason,
         "End",
         "11 Mar 2026",
         "12 Mar 2026",
         {"Work for client 3", "Work for client 4"},
         true},
    };
    for (const auto& [way, reason, keys, from, to, listed, refused] : entries) {
        SCOPED_TRACE(std::string(way) + ": " + from.toStdString() + " to " + to.toStdString());
        for (const auto& [box, typed] : {std::pair<QWidget*, QString>{&report.edFrom, from}, {&report.edTo, to}}) {
            app.ui.typeKeysInto(window, *box, reason, keys, typed);
            app.ui.press(window, "Tab");
        }
        if (refused)
            app.ui.expectError("is not a valid value: type it as " + today);
        app.ui.trigger(report, "acReport");
        app.ui.verify();
        EXPECT_EQ(GridDriver(report.dgRecords).rows({"WORK_DESCRIPTION"}), listed);
    }
    // What is no date is not kept with the window's settings: the boxes open again on today's date.
    report.Close();
    auto& again = app.open<TAuditTimesheetReportAllRecords>("acTimesheetReportAllRecords");
    EXPECT_EQ(again.edFrom.value(), Value(QDate::currentDate()));
    EXPECT_EQ(again.edTo.value(), Value(QDate::currentDate()));
}

// The window keeps its period and its scope for the next time it opens: its stored layouts of the pivot, which it
// saves with "Save settings", are its own and do not stand in for them.
TEST(TimesheetReport, OpensAgainOnThePeriodAndTheScopeItWasClosedWith)
{
    TestApp app(TestServices::Server);
    const TSampleTimesheets sample(app);
    app.restart("ANNA");
    OpenReport(app, true).Close();
    auto& again = app.open<TAuditTimesheetReportAllRecords>("acTimesheetReportAllRecords");
    EXPECT_EQ(again.edFrom.value(), Value(kDay));
    EXPECT_EQ(again.edTo.value(), Value(kDay.addMonths(1)));
    EXPECT_EQ(again.Scope(), TTimesheetReportForm::tsAll);
}

// "First record" and "Last record" grey their date box, which then shows no date of its own but the day of the first
// or last record read, and the date it held again once switched off; so also when the window opens with them on.
TEST(TimesheetReport, AnEndOfThePeriodLeftOpenShowsTheDayOfItsRecordNotADateItDoesNotUse)
{
    TestApp app(TestServices::Server);
    const TSampleTimesheets sample(app);
    app.restart("ANNA");
    auto* report = &OpenReport(app, false);
    const auto box = [&](const DateEditor& edit) {
        return QString("%1 %2 \"%3\"")
            .arg(edit.isEnabled() ? "open" : "greyed", edit.value().toDate().toString(Qt::ISODate),
                 edit.placeholderText())
            .toStdString();
    };
    EXPECT_EQ(box(report->edFrom), "open 2026-03-10 \"\"");
    app.ui.trigger(*report, "acFirstRecord");
    EXPECT_EQ(box(report->edFrom), "greyed  \"First record\"") << "until the records are read";
    app.ui.trigger(*report, "acReport");
    EXPECT_EQ(box(report->edFrom), "greyed 2025-01-01 \"First record\"") << "her first record";
    app.ui.trigger(*report, "acLastRecord");
    app.ui.trigger(*report, "acReport");
    EXPECT_EQ(box(report->edTo), "greyed 2026-03-14 \"Last record\"") << "her last record";
    UiDriver::screenshotInBothPalettes(app.mainWindow(), "timesheet_report_first_and_last_record");
    app.ui.trigger(*report, "acFirstRecord");
    EXPECT_EQ(box(report->edFrom), "open 2026-03-10 \"\"") << "the date it held";

    // Opened again with "Last record" on, its box is greyed as it opens, and keeps the date it held for later.
    report->Close();
    report = &app.open<TAuditTimesheetReportAllRecords>("acTimesheetReportAllRecords");
    EXPECT_EQ(box(report->edTo), "greyed  \"Last record\"");
    app.ui.trigger(*report, "acLastRecord");
    EXPECT_EQ(box(report->edTo), "open 2026-04-10 \"\"");
}

TEST(TimesheetReport, InvoicesTheChosenRecordsOrNamesTheOnesTheServerRefuses)
{
    TestApp app(TestServices::Server);
    const TSampleTimesheets sample(app);
    app.restart("BOB");
    auto& report = OpenReport(app, true);
    app.ui.trigger(report, "acGroupByClient");
    GridDriver records(report.dgRecords);
    records.click(0);
    records.click(1, {}, Qt::ControlModifier);
    app.ui.expectDialog<TTimesheetFormInvoiceRecords>([&](TTimesheetFormInvoiceRecords& invoice) {
        app.ui.type(invoice, "INVOICE_NUMBER", "1001");
        app.ui.click(invoice, "Save");
    });
    app.ui.trigger(report, "acInvoiceRecords");
    TestDatabase& db = app.database();
    EXPECT_EQ(db.rows("select RECORD_ID, INVOICE_NUMBER from TIMESHEET_INVOICED_RECORDS order by 1"),
              QStringList({"1|1001", "5|1001"}));
    EXPECT_EQ(report.mtRecords.find("RECORD_ID", 1)["IS_INVOICED"], 1) << "the report is read again";

    // A record deleted meanwhile is named, and nothing of the run is stored.
    records.click(2);
    records.click(3, {}, Qt::ControlModifier);
    const Value gone = report.mtRecords.rowAt(3)["RECORD_ID"];
    db.execute("delete from TIMESHEET_WORKRECORDS where RECORD_ID = :R", {{"R", gone}});
    app.ui.expectDialog<TTimesheetFormInvoiceRecords>([&](TTimesheetFormInvoiceRecords& invoice) {
        app.ui.type(invoice, "INVOICE_NUMBER", "1002");
        app.ui.expectError(QString("cannot be invoiced: %1").arg(gone.toString()));
        app.ui.click(invoice, "Save");
        app.ui.click(invoice, "Cancel");
    });
    app.ui.trigger(report, "acInvoiceRecords");
    EXPECT_EQ(db.scalar("select count(*) from TIMESHEET_INVOICED_RECORDS"), 2);
}

} // namespace
} // namespace quenley::test
