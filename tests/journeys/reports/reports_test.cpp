/*
 * Drives report printing, designing and mailing through the application's own windows and judges
 * the result by the PDF text, the captured mail and the database. Dialogs open inside the command
 * that triggers them, so a handler is registered before its trigger, and nested dialogs are
 * registered inside the handler of the one that opens them. The first tests each walk one path
 * from a window through its template chooser to a file or a mailbox. The last two sweep widely
 * instead: over the report types, and over the main window's commands.
 */
#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/scripts/script_objects.h"
#include "financials/indicators/indicators_form.h"
#include "financials/statements/statement_form.h"
#include "platform/report/preview/preview_window.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "practice/people/currencies/currencies_form.h"
#include "services/messaging/compose/send_mail_form.h"
#include "services/messaging/messaging_service.h"
#include "services/reports/choose_report_form.h"
#include "services/reports/report_template.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/database/test_server.h"
#include "support/grid/grid_driver.h"
#include "support/mail/mail_sink.h"
#include "support/office/office_samples.h"
#include "support/report/designer_driver.h"
#include "ui/options/settings_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

using Chooser = TVelReportTemplatesChooseReportForm;

// Supplies the fields that the Currencies template prints when the report is saved without its
// list window.
const Sql kCurrencies{"select CURRENCY_CODE, CURRENCY_NAME, CURRENCY_SYMBOL from VIEW_NOM_CURRENCY"};

// Returns the PDF's text with its columns kept in place, so that a pattern can test which column
// comes before which. It blocks until pdftotext ends; if the tool can't start, the text is empty
// and the expectations on it fail.
QString layoutText(const QString& pdf)
{
    QProcess reader;
    reader.start("pdftotext", {"-layout", pdf, "-"});
    reader.waitForFinished();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

/// A user copies the built-in list of a window that prints, moves a column and adds a total in the designer, and makes
/// the copy the default for saving; after a restart a reader's saved report has the change.
TEST(ReportJourney, ACopyOfABuiltInListIsChangedAndSavedAsTheDefault)
{
    TestApp app(TestServices::Server);
    UiDriver& ui = app.ui;
    app.addUser("ANNA", {{"HR", aclRead}, {"Nomenclatures", aclWrite}, {"ReportTemplates", aclWrite}});
    // He may read templates but not write them, so the changed report he gets at the end comes
    // from what ANNA stored.
    app.addUser("BORIS", {{"Nomenclatures", aclRead}, {"ReportTemplates", aclRead}});
    // The list is emptied first so that the rows are known: BGN comes out as row 1 and the count
    // is 3.
    app.database().execute("delete from NOM_CURRENCY");
    app.database().execute("insert into NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME, CURRENCY_SYMBOL) "
                           "select 'BGN', 'Български лев', 'лв.' from RDB$DATABASE union all "
                           "select 'EUR', 'Euro', '€' from RDB$DATABASE union all "
                           "select 'GBP', 'Pound sterling', '£' from RDB$DATABASE");
    app.restart("ANNA");
    const QTemporaryDir folder;

    auto& list = app.open<TNomCurrencyFormEdit>("acNomCurrencies");
    ui.expectDialog<Chooser>([&](Chooser& form) {
        GridDriver templates(form);
        EXPECT_EQ(templates.current("REPORT_NAME"), "Currencies");
        ui.expectDialog<report::PreviewWindow>([&](report::PreviewWindow& preview) {
            ui.screenshot(preview, "report_preview_currencies");
            // The answer to the file prompt has to be in place before the command that raises the
            // prompt.
            ui.expectFile(folder.filePath("built-in.pdf"));
            ui.trigger(preview, "acSavePdf");
            ui.trigger(preview, "acClose");
        });
        ui.trigger(form, "acPreview");
        // The built-in order is row number, code, name. This is the baseline for the saved copy,
        // where the name comes before the code.
        EXPECT_TRUE(
            layoutText(folder.filePath("built-in.pdf")).contains(QRegularExpression("1\\s+BGN\\s+Български лев")));

        ui.trigger(form, "acEditMode");
        ui.trigger(form, "acCopy");
        ui.expectDialog<report::DesignerWindow>([&](report::DesignerWindow& window) {
            DesignerDriver designer(window);
            // The code field moves 120 to the side and 0 up or down, past the name, so a row
            // changes from "1 BGN Български лев" to "1 Български лев BGN".
            designer.drag("[CURRENCY_CODE]", {120, 0});
            // The field is selected first because the total is added for the current selection.
            designer.click("[CURRENCY_NAME]");
            ui.trigger(window, "acTotal:COUNT");
            ui.screenshot(window, "report_designer_currencies");
            ui.trigger(window, "acClose");
        });
        // Closing the changed designer asks this question, so the answer is registered before the
        // designer is opened.
        ui.expectMessage("Save changes?", "Yes");
        ui.trigger(form, "acEditTemplate");
        // The menu belongs to the current row, which is the copy just edited, so the copy and not
        // the built-in template becomes the default.
        templates.rightClick(templates->currentRow());
        ui.chooseFromMenu("Default for save");
        ui.trigger(form, "acSave");
        ui.trigger(form, "acClose");
    });
    ui.trigger(list, "acPrintTemplate");
    list.close();

    // A restart under another login shows that the layout and the default were stored, not just
    // held in the first session.
    app.restart("BORIS");
    // No window or chooser takes part here: the data set is handed to the report under the name
    // Currencies, and the stored default decides the layout.
    DataSet currencies(VelDM->fdtVel);
    currencies.define({.select = kCurrencies});
    TReportTemplate report("Nomenclatures", "Currencies");
    report.DatasetList.AddDataSet(currencies, "Currencies", "Currencies");
    ASSERT_TRUE(report.SaveDefaultReport(folder.filePath("default.pdf")));
    const QString text = layoutText(folder.filePath("default.pdf"));
    EXPECT_TRUE(text.contains(QRegularExpression("1\\s+Български лев\\s+BGN\\s+лв\\."))) << text.toStdString();
    // Looks for a line holding nothing but 3, the count of the three currencies. The third data
    // row also starts with 3 but goes on with its name, so it can't match.
    EXPECT_TRUE(text.contains(QRegularExpression("\\n\\s+3\\s*\\n"))) << text.toStdString();
}

/// An account made on its settings page; from a report's preview, "Mailer" sends the report to two addresses: each gets
/// it whole, rendered for it, and the sent log holds both.
TEST(ReportJourney, TheMailerOfThePreviewSendsTheReportWholeToEachAddress)
{
    // Declared before the application, so its port is known when the account is filled in and it
    // is destroyed after the application.
    MailSink sink;
    TestApp app(TestServices::Server);
    UiDriver& ui = app.ui;
    app.addUser("ANNA", {{"HR", aclRead}, {"Nomenclatures", aclRead}, {"ReportTemplates", aclRead}});
    app.database().execute("delete from NOM_CURRENCY");
    app.database().execute("insert into NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME, CURRENCY_SYMBOL) "
                           "values ('BGN', 'Български лев', 'лв.')");
    app.restart("ANNA");
    ui.expectDialog<TVelFormProperties>([&](TVelFormProperties& settings) {
        settings.SelectPage("Messaging", "Accounts");
        // Lets the page's pending events run before the grid is looked up on it.
        UiDriver::settle();
        // The appended account becomes the current record, and the fields typed below belong to
        // it.
        GridDriver(settings, "grAccounts").append({{"ACCOUNT_NAME", "Office"}});
        ui.type(settings, "ACCOUNT_SENDER_NAME", "Одит ООД");
        ui.type(settings, "ACCOUNT_SENDER_ADDRESS", "office@example.com");
        ui.type(settings, "ACCOUNT_SERVER", "localhost");
        ui.type(settings, "ACCOUNT_SERVER_SMTP_PORT", QString::number(sink.port()));
        ui.check(settings, "ACCOUNT_SERVER_ACCEPT_ALL_CRTS");
        ui.type(settings, "ACCOUNT_USERNAME", "auditor");
        ui.type(settings, "ACCOUNT_PASSWORD", "s3cret");
        settings.SelectPage("Messaging", "Options"); // leaving the page stores it
        ui.trigger(settings, "acClose");
    });
    app.trigger("acServiceOptions");

    auto& list = app.open<TNomCurrencyFormEdit>("acNomCurrencies");
    ui.expectDialog<Chooser>([&](Chooser& chooser) {
        ui.expectDialog<report::PreviewWindow>([&](report::PreviewWindow& preview) {
            ui.expectDialog<TVelMessagingSendMailForm>([&](TVelMessagingSendMailForm& compose) {
                EXPECT_EQ(GridDriver(compose.lbAttachments).rows(), QStringList{"Currencies.pdf"});
                // One entry with two addresses parted by a semicolon must lead to two separate
                // messages, as checked at the end.
                ui.type(compose, "edTo", "books@client.test; partner@example.org");
                ui.type(compose, "edSubject", "Currencies");
                compose.SetBody("The list of currencies.");
                ui.screenshot(compose, "messaging_send_report");
                // The confirmation appears while the send command is still running, so it is
                // expected beforehand.
                ui.expectMessage("Done");
                ui.trigger(compose, "acSend");
            });
            ui.trigger(preview, "acMailer");
            ui.trigger(preview, "acClose");
        });
        ui.trigger(chooser, "acPreview");
        ui.trigger(chooser, "acClose");
    });
    ui.trigger(list, "acPrintTemplate");
    list.close();

    const QByteArrayList received = sink.messages();
    // Stops the test here if the count is wrong, as the next lines index both messages.
    ASSERT_EQ(received.size(), 2);
    // A captured message begins with the recipient of its envelope, and the messages arrive in the
    // order in which the addresses were typed.
    EXPECT_TRUE(received[0].startsWith("X-Envelope-To: books@client.test\r\n"));
    EXPECT_TRUE(received[1].startsWith("X-Envelope-To: partner@example.org\r\n"));
    for (const QByteArray& message : received) {
        // A cut-off attachment would still begin with the PDF signature, so the end marker is
        // checked as well; trimming allows for a line break after it. The currency's name shows
        // that the data was rendered too.
        const QByteArray pdf = pdfAttachmentOf(message);
        EXPECT_TRUE(pdf.startsWith("%PDF-")) << message.left(2000).toStdString();
        EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF")) << "whole";
        EXPECT_THAT(pdfText(pdf).toStdString(), testing::HasSubstr("Български лев"));
    }
    // The log has a row for each address rather than one for the message as typed, and the queue
    // must be empty afterwards.
    EXPECT_EQ(app.database().rows("select EMAIL_TO || '|' || EMAIL_SUBJECT from MESSAGE_EMAIL_SENT order by EMAIL_ID"),
              (QStringList{"books@client.test|Currencies", "partner@example.org|Currencies"}));
    EXPECT_EQ(app.database().scalar("select count(*) from MESSAGE_EMAIL_QUEUE"), 0);
}

/// The report types of an engagement's windows have long names, such as "GlobalParameters.FinancialIndicators": from
/// the chooser of the income statement and of the financial indicators, "Send e-mail" mails the chosen report as a
/// PDF to the client.
TEST(ReportJourney, TheEngagementsReportsAreMailedFromTheirChoosers)
{
    MailSink sink;
    TestApp app(TestApp::Server);
    UiDriver& ui = app.ui;
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    app.restart("OKAFOR");
    addMailAccount({.port = sink.port(), .sender = "Audit Ltd"});
    OpenEngagement(app, "Calder Mills Ltd");
    // Mails one report straight from the chooser, without a preview, and closes the window. The
    // subject also labels any failure inside, since both reports go through the same steps.
    const auto mail = [&](QWidget& window, const QString& subject) {
        SCOPED_TRACE(subject.toStdString());
        ui.expectDialog<Chooser>([&](Chooser& chooser) {
            ui.expectDialog<TVelMessagingSendMailForm>([&](TVelMessagingSendMailForm& compose) {
                EXPECT_EQ(GridDriver(compose.lbAttachments).rows().size(), 1);
                ui.type(compose, "edTo", "books@client.test");
                ui.type(compose, "edSubject", subject);
                compose.SetBody("Attached.");
                ui.expectMessage("Done");
                ui.trigger(compose, "acSend");
            });
            ui.trigger(chooser, "acSendEmail");
            ui.trigger(chooser, "acClose");
        });
        ui.trigger(window, "acPrint");
        window.close();
    };
    // The order of these two calls is the order expected in the sent log below.
    mail(app.open<TAuditReportDataStatementForm>("acRDIncomeStatement"), "Income statement");
    mail(app.open<TAuditDataGlobalParametersFinancialIndicatorsForm>("acAuditGlobalParametersFinancialIndicators"),
         "Financial indicators");

    const QByteArrayList received = sink.messages();
    ASSERT_EQ(received.size(), 2);
    for (const QByteArray& message : received) {
        const QByteArray pdf = pdfAttachmentOf(message);
        EXPECT_TRUE(pdf.startsWith("%PDF-") && pdf.trimmed().endsWith("%%EOF")) << message.left(2000).toStdString();
    }
    EXPECT_EQ(app.database().rows("select EMAIL_SUBJECT from MESSAGE_EMAIL_SENT order by EMAIL_ID"),
              (QStringList{"Income statement", "Financial indicators"}));
}

/// Every place that keeps what a message or template was written for is as wide as the others, and every report type
/// that the program registers or ships templates for fits in it: a longer name fails here rather than for the user.
TEST(ReportJourney, EveryReportTypeFitsWhereMessagesAndTemplatesKeepTheirClass)
{
    TestApp app;
    // Gathers the lengths of the table columns and the procedure parameters of this name and keeps
    // the distinct ones. Equal lengths give one row; lengths of 50 and 100 would give two and stop
    // the test. The length is in characters, not bytes, so it can be compared with the size of a
    // string.
    const QStringList widths = app.database().rows(
        "select distinct F.RDB$CHARACTER_LENGTH from RDB$FIELDS F where F.RDB$FIELD_NAME in ("
        "select RDB$FIELD_SOURCE from RDB$RELATION_FIELDS where RDB$FIELD_NAME = 'TEMPLATE_CLASS' union "
        "select RDB$FIELD_SOURCE from RDB$PROCEDURE_PARAMETERS where RDB$PARAMETER_NAME = 'TEMPLATE_CLASS')");
    ASSERT_EQ(widths.size(), 1) << widths.join(", ").toStdString();
    const int width = widths[0].toInt();
    // Guards the query above: if the parameters were renamed, the columns alone could still agree
    // on one width and the check would pass without covering the procedures.
    EXPECT_GE(app.database()
                  .scalar("select count(*) from RDB$PROCEDURE_PARAMETERS where RDB$PARAMETER_NAME = 'TEMPLATE_CLASS'")
                  .toInt(),
              5);

    QStringList classes;
    for (const auto& [name, item] : ScriptObjects().Items())
        classes << item.TemplateType;
    // A shipped file is named after its type, its dots as underscores.
    for (const QFileInfo& file : QDir(resourcePath("reports")).entryInfoList({"*.xml"}, QDir::Files))
        classes << file.completeBaseName();
    for (const QString& each : classes)
        EXPECT_LE(each.size(), width) << each.toStdString();
}

/// No Print command of a list leads to a chooser without templates, and each template runs on the list's data without
/// a warning.
TEST(ReportJourney, EveryListThatPrintsHasBuiltInTemplatesThatRunOnItsData)
{
    TestApp app;
    QStringList printed;
    // The title of the window being tried and the preview flag are shared by the loop below and
    // the dialog handler, which uses them to name a failure and to tell a warning in a preview
    // from an ordinary message.
    QString window;
    bool previewing = false;
    // Answers whatever dialog a command brings up. A chooser has its templates previewed one by
    // one, a message box is answered, and anything else, the preview window included, is closed.
    // The handler is entered again for dialogs that a preview opens while the chooser's own call
    // is still running.
    app.ui.onOtherDialog([&](QWidget& dialog) {
        if (auto* chooser = dynamic_cast<Chooser*>(&dialog)) {
            GridDriver templates(*chooser);
            const QStringList names = templates.rows({"REPORT_NAME"});
            EXPECT_GT(names.size(), 0) << window.toStdString();
            for (const QString& name : names) {
                printed << window + ": " + name;
                templates.select("REPORT_NAME", name);
                // Holds for one preview and is put back when the scope is left, so messages
                // outside a preview are not counted as warnings.
                const QScopedValueRollback inPreview(previewing, true);
                app.ui.trigger(*chooser, "acPreview");
            }
        } else if (auto* message = qobject_cast<QMessageBox*>(&dialog)) {
            EXPECT_FALSE(previewing) << window.toStdString() << ": " << message->text().toStdString();
            // A command refuses what it asks about; one that only tells something is acknowledged.
            const bool asks = std::ranges::any_of(
                message->buttons(), [](const QAbstractButton* button) { return button->text().remove('&') == "No"; });
            // Outside a preview, a box with Yes and No gets "No" and one with just OK gets "OK".
            // During a preview the failure is already recorded, and "OK" lets the sweep go on.
            app.ui.click(*message, previewing || !asks ? "OK" : "No");
            return;
        }
        dialog.close();
    });
    const QStringList leftOut{"acServiceExit", "acServiceRestartApp", "acAuditCloseCurrent", "acHelpSupport"};
    for (QAction* command : app.mainWindow().findChildren<Action*>(Qt::FindDirectChildrenOnly)) {
        // Checked when the command's turn comes, as an earlier command may have changed what is
        // visible or enabled. Checkable commands and those that open a menu are passed over.
        if (!command->isVisible() || !command->isEnabled() || command->isCheckable() || command->menu() ||
            leftOut.contains(command->objectName()))
            continue;
        app.trigger(command->objectName());
        for (QWidget* child : app.mainWindow().findChild<WindowTabs*>()->windows()) {
            // Set before printing, because the handler runs inside the print command and names
            // this window in its failures.
            window = child->windowTitle();
            // Windows without a print command, or with a hidden one, are just closed.
            if (QAction* print = child->findChild<QAction*>("acPrintTemplate"); print && print->isVisible())
                app.ui.trigger(*child, "acPrintTemplate");
            child->close();
        }
        // A command may open a window outside the tabs; it is closed too, so that the next command
        // starts from the main window alone.
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other != &app.mainWindow() && other->isVisible())
                other->close();
        }
        UiDriver::settle();
    }
    // Shows that the sweep really reached the choosers: had no window printed, the checks inside
    // the handler would never have run and the test would pass empty. An entry is the window's
    // title followed by the template's name.
    EXPECT_THAT(printed, testing::IsSupersetOf({"Currencies: Currencies", "Tags: Tags"}));
}

} // namespace
} // namespace quenley::test
