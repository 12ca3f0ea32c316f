#include "support/mail/mail_sink.h"

#include "core/database/vel_dm.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/data/value_format.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/widgets/help_context.h"
#include "services/messaging/compose/address_book_dialog.h"
#include "services/messaging/compose/message_editors.h"
#include "services/messaging/compose/schedule_dialog.h"
#include "services/messaging/compose/send_mail_form.h"
#include "services/messaging/messages/safe_html_view.h"
#include "services/messaging/messaging_options.h"
#include "services/messaging/messaging_service.h"
#include "services/messaging/queue_window/mail_queue_frame.h"
#include "services/messaging/templates/template_check.h"
#include "services/messaging/templates/templates_forms.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sandbox.h"
#include "support/services/test_services.h"
#include "support/ui/ui_driver.h"
#include "util/templates/mustache.h"
#include "util/templates/mustache_objects.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Anna, an ordinary login on the private server, with one account of her own.
class Compose : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterMessaging();
        RegisterMessagingWindows();
    }

    Compose() : services(TestServices::Server)
    {
        anna = services.addUser("ANNA", {{"Messaging", aclWrite}});
        services.restart("ANNA");
    }

    qint64 addAccount(int port) { return addMailAccount({.port = port, .sender = "Одит ООД"}); }

    QStringList rows(const QString& sql) { return services.database().rows(sql); }
    int queued() { return services.database().scalar("select count(*) from MESSAGE_EMAIL_QUEUE").toInt(); }

    TestServices services;
    qint64 anna = 0;
    UiDriver& ui = services.ui;
};

/// The text of a single-part message, whose body is in Base64.
std::string bodyOf(const QByteArray& message)
{
    return QByteArray::fromBase64(message.mid(message.indexOf("\r\n\r\n") + 4)).toStdString();
}

TOnDemandAttachment report(int* reads)
{
    return {"Balance confirmation.pdf", "application/pdf", [reads] {
                ++*reads;
                return QByteArray("%PDF-1.4 balance confirmation");
            }};
}

TEST_F(Compose, SendsToEveryTypedAddressReadingTheAttachmentForEachAndSaysDone)
{
    MailSink sink;
    addAccount(sink.port());
    TMustacheObjectList objects;
    int reads = 0;
    TInstance<TVelMessagingSendMailForm> form("Report", objects, "anna.client@example.com; partner@example.org",
                                              std::vector{report(&reads)}, nullptr);
    ui.show(form);
    ui.type(form, "edSubject", "Balance confirmation");
    form.SetBody("Please confirm the balance.");
    EXPECT_EQ(reads, 0); // nothing is rendered until the message is queued
    ui.expectMessage("Done");
    ui.trigger(form, "acSend");

    const QByteArrayList received = sink.messages();
    ASSERT_EQ(received.size(), 2);
    EXPECT_TRUE(received[0].startsWith("X-Envelope-To: anna.client@example.com\r\n"));
    EXPECT_TRUE(received[1].startsWith("X-Envelope-To: partner@example.org\r\n"));
    for (const QByteArray& message : received)
        EXPECT_TRUE(message.contains(QByteArray("%PDF-1.4 balance confirmation").toBase64()));
    EXPECT_EQ(reads, 2);
    EXPECT_THAT(rows("select EMAIL_TO, EMAIL_SUBJECT, EMPLOYEE_ID from MESSAGE_EMAIL_SENT order by EMAIL_ID"),
                ElementsAre(QString("anna.client@example.com|Balance confirmation|%1").arg(anna),
                            QString("partner@example.org|Balance confirmation|%1").arg(anna)));
    EXPECT_EQ(queued(), 0);
}

// The attachments list holds the caller's report and the files attached, named as the user renames them in place;
// "Delete" asks about one or several, and the queued message carries what is left under the names shown.
TEST_F(Compose, AttachmentsAreAddedRenamedInPlaceAndRemovedFromTheList)
{
    QTemporaryDir folder;
    const QString notes = folder.filePath("notes.txt");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("working notes") > 0);
    file.close();
    int reads = 0;
    TMustacheObjectList objects;
    TInstance<TVelMessagingSendMailForm> form("Report", objects, "client@example.com", std::vector{report(&reads)},
                                              nullptr);
    ui.show(form);
    GridDriver list(form.lbAttachments);
    EXPECT_EQ(list.rows(), QStringList{"Balance confirmation.pdf"});
    EXPECT_TRUE(ui.isShown(form, "lbAttachments")) << "a message with an attachment shows the list";
    form.AttachFile(notes);
    EXPECT_THAT(errorOf([&] { form.AttachFile(folder.filePath("gone.txt")); }), HasSubstr("does not exist"));
    EXPECT_EQ(list.rows(), (QStringList{"Balance confirmation.pdf", "notes.txt"}));
    EXPECT_FALSE(list.style(0, "ATTACHMENT_NAME").icon.isNull());

    list.click(1);
    list.type("ATTACHMENT_NAME", "Notes for the client.txt");
    EXPECT_EQ(form.Attachments().at(1).Name, "Notes for the client.txt");

    list.click(0);
    list.click(1, {}, Qt::ControlModifier);
    ui.expectMessage("Remove selected attachments?", "No");
    ui.trigger(form, "acDeleteAttachment");
    EXPECT_EQ(list.rows().size(), 2);
    list.click(0);
    ui.expectMessage("Remove selected attachment?", "Yes");
    ui.trigger(form, "acDeleteAttachment");
    EXPECT_EQ(list.rows(), QStringList{"Notes for the client.txt"});

    form.edSubject.setValue("Notes");
    form.SetBody("Attached.");
    ASSERT_EQ(form.QueueMessages({}, false).size(), 1u);
    EXPECT_THAT(rows("select ATTACHMENT_NAME, cast(ATTACHMENT_DATA as varchar(100)) from MESSAGE_EMAIL_ATTACHMENTS"),
                ElementsAre("Notes for the client.txt|working notes"));
    EXPECT_EQ(reads, 0) << "the removed report was never rendered";
}

/// Three clients, each of which gets a message with its own values.
struct Clients
{
    Clients()
    {
        table.createTable({Field{"CLIENT_NAME", "Client", FieldType::String, 60},
                           Field{"EMAIL", "E-mail", FieldType::String, 120},
                           Field{"TURNOVER", "Turnover", FieldType::Double}});
        ids = {table.append({{"CLIENT_NAME", "Alfa Ltd"}, {"EMAIL", "alfa@example.com"}, {"TURNOVER", 1.5}}),
               table.append({{"CLIENT_NAME", "Beta AD"}, {"EMAIL", "beta@example.com"}, {"TURNOVER", 2.25}}),
               table.append({{"CLIENT_NAME", "Gama EOOD"}, {"EMAIL", "gama@example.com"}, {"TURNOVER", 0.5}})};
        objects.AddObject("Client", "Client", table);
    }
    TEmailRecipients recipients() const
    {
        return {
            .ObjectName = "Client", .EmailField = "EMAIL", .DisplayFields = {"CLIENT_NAME", "TURNOVER"}, .Rows = ids};
    }

    DataSet table;
    std::vector<RowId> ids;
    TMustacheObjectList objects;
};

// The lists that the message fills stand open exactly when it has them, as the window opens, although it keeps its
// layout from one message to the next: the attachments when it brings a report, even after a message without any was
// closed with them folded, and the recipients when it goes to several, even after a message to one.
TEST_F(Compose, TheAttachmentsAndTheRecipientsStandOpenExactlyWhenThereAreSome)
{
    TMustacheObjectList objects;
    int reads = 0;
    for (const bool attached : {false, true, false}) {
        SCOPED_TRACE(attached ? "with a report" : "without attachments");
        TInstance<TVelMessagingSendMailForm> form(
            "Report", objects, "client@example.com",
            attached ? std::vector{report(&reads)} : std::vector<TOnDemandAttachment>{}, nullptr);
        ui.show(form);
        EXPECT_EQ(ui.isShown(form, "lbAttachments"), attached);
        EXPECT_FALSE(ui.isShown(form, "grRecipients"));
        ui.screenshot(form, attached ? "compose_with_report" : "compose_without_attachments");
        EXPECT_TRUE(form.Close());
    }
    Clients clients;
    TInstance<TVelMessagingSendMailForm> form("Client", clients.objects, clients.recipients());
    ui.show(form);
    EXPECT_TRUE(ui.isShown(form, "grRecipients")) << "a message to several shows them";
    EXPECT_TRUE(form.Close());
}

// "Close" stands at the right end of the toolbar, apart from the commands that work on the message.
TEST_F(Compose, CloseStandsAtTheRightEndOfTheToolBar)
{
    TMustacheObjectList objects;
    TInstance<TVelMessagingSendMailForm> form("Report", objects, "client@example.com",
                                              std::vector<TOnDemandAttachment>{}, nullptr);
    ui.show(form);
    const auto buttonOf = [&](const char* name) {
        for (QToolButton* button : form.findChildren<QToolButton*>())
            if (button->isVisible() && button->defaultAction() && button->defaultAction()->objectName() == name)
                return QRect(button->mapTo(&form, QPoint()), button->size());
        ADD_FAILURE() << "no button for " << name;
        return QRect();
    };
    const QRect close = buttonOf("acClose");
    const QRect addressBook = buttonOf("acAddressBook");
    EXPECT_GE(close.right(), form.width() - 16) << "Close ends at " << close.right() << " of " << form.width();
    EXPECT_GT(close.left() - addressBook.right(), close.width()) << "Close stands apart from Address book";
    EXPECT_TRUE(form.Close());
}

TEST_F(Compose, ClientsMailedWhileTheServerIsDownWaitWithTheirErrorAndGoOnceEachAfterRequeue)
{
    MailSink sink;
    const qint64 account = addAccount(1);
    Clients clients;
    TEmailRecipients recipients = clients.recipients();
    // Made for each client while his row is current, and listed before the messages are sent.
    recipients.Attachments = {{"Statement.txt", "text/plain",
                               [&clients] { return clients.table.current()["CLIENT_NAME"].toString().toUtf8(); }}};
    {
        TInstance<TVelMessagingSendMailForm> form("CRM_CONTRACTORS", clients.objects, recipients);
        ui.show(form);
        EXPECT_EQ(GridDriver(form.lbAttachments).rows(), QStringList{"Statement.txt"});
        GridDriver recipients(form.grRecipients);
        EXPECT_EQ(recipients.titles(), (QStringList{"E-Mail", "Client", "Turnover"}));
        EXPECT_EQ(recipients.rows(), (QStringList{"alfa@example.com|Alfa Ltd|1.5", "beta@example.com|Beta AD|2.25",
                                                  "gama@example.com|Gama EOOD|0.5"})); // decimals stay decimals
        EXPECT_THAT(form.Body().toStdString(), HasSubstr("Kind Regards"));             // the shipped letter to clients
        ui.type(form, "edSubject", "Turnover of {{Client.CLIENT_NAME}}");
        ui.expectMessage("Clear message contents before switching the type?", "Yes");
        ui.trigger(form, "acHTML");
        form.SetBody("<p>Dear {{Client.CLIENT_NAME}}, your turnover is {{Client.TURNOVER}}.</p>");
        // Nothing listens at the account's port, and the user is told so.
        ui.expectMessage("Failed to send some messages.\n\nThe message could not be sent through localhost:");
        ui.trigger(form, "acSend");
    }
    EXPECT_THAT(rows("select EMAIL_TO, EMAIL_SUBJECT, EMAIL_IS_HTML, TEMPLATE_CLASS, iif(EMAIL_ERROR is null, 0, 1) "
                     "from MESSAGE_EMAIL_QUEUE order by EMAIL_ID"),
                ElementsAre("alfa@example.com|Turnover of Alfa Ltd|1|CRM_CONTRACTORS|1",
                            "beta@example.com|Turnover of Beta AD|1|CRM_CONTRACTORS|1",
                            "gama@example.com|Turnover of Gama EOOD|1|CRM_CONTRACTORS|1"));
    EXPECT_THAT(rows("select Q.EMAIL_TO, A.ATTACHMENT_NAME, cast(A.ATTACHMENT_DATA as varchar(60)) from "
                     "MESSAGE_EMAIL_QUEUE Q join MESSAGE_EMAIL_ATTACHMENTS A on A.EMAIL_ID = Q.EMAIL_ID order by 1"),
                ElementsAre("alfa@example.com|Statement.txt|Alfa Ltd", "beta@example.com|Statement.txt|Beta AD",
                            "gama@example.com|Statement.txt|Gama EOOD"));

    services.database().execute("update MESSAGE_ACCOUNTS set ACCOUNT_SERVER_SMTP_PORT = :PORT where ACCOUNT_ID = :ID",
                                {{"PORT", sink.port()}, {"ID", account}});
    TVelMessagingMailQueueFrame queue;
    ASSERT_EQ(queue.RowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        queue.SetCurrentRow(row);
        queue.Requeue();
    }
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_EMAIL_QUEUE where EMAIL_ERROR is null").toInt(),
              3);
    ui.expectMessage("Done");
    queue.SendEmails();

    const QByteArrayList received = sink.messages();
    ASSERT_EQ(received.size(), 3);
    EXPECT_THAT(bodyOf(received[0]), HasSubstr("Dear Alfa Ltd, your turnover is 1.5."));
    EXPECT_THAT(bodyOf(received[1]), HasSubstr("Dear Beta AD, your turnover is 2.25."));
    EXPECT_THAT(bodyOf(received[2]), HasSubstr("Dear Gama EOOD, your turnover is 0.5."));
    EXPECT_EQ(queue.RowCount(), 0);
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_EMAIL_SENT").toInt(), 3);
}

// A caller that keeps its own queue gets each composed message and answers its key: the window then queues nothing
// itself, and the send that follows takes only what the user's own queue holds, so that a key of another employee's
// message, or one that names nothing, sends nothing.
TEST_F(Compose, ACallersQueueTakesTheMessagesAndTheSendKeepsToTheUsersOwnQueue)
{
    MailSink sink;
    addAccount(sink.port());
    const qint64 boris = services.addUser("BORIS", {{"Messaging", aclWrite}});
    {
        Connection his(services.database().options("BORIS"));
        Transaction work(his);
        work.execute(SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, "
                                      "TEMPLATE_CLASS) values ('His', 'his.client@example.com', 'Body', 'Report')"));
        work.commit();
    }
    const qint64 his = services.database().scalar("select EMAIL_ID from MESSAGE_EMAIL_QUEUE").toInt64();
    const std::vector<qint64> answered{his, his + 1000};
    QStringList handed;
    TMustacheObjectList objects;
    {
        TInstance<TVelMessagingSendMailForm> form("Report", objects, "one@example.com; two@example.com",
                                                  std::vector<TOnDemandAttachment>{}, [&](const TComposedEmail& email) {
                                                      handed << email.Recipient + '|' + email.Subject;
                                                      return answered.at(handed.size() - 1);
                                                  });
        ui.show(form);
        ui.type(form, "edSubject", "Mine");
        form.SetBody("Body");
        ui.expectMessage("Done");
        ui.trigger(form, "acSend");
    }
    EXPECT_THAT(handed, ElementsAre("one@example.com|Mine", "two@example.com|Mine"));
    EXPECT_THAT(rows("select EMAIL_SUBJECT, EMPLOYEE_ID from MESSAGE_EMAIL_QUEUE"),
                ElementsAre("His|" + QString::number(boris)));
    EXPECT_THAT(rows("select EMAIL_SUBJECT from MESSAGE_EMAIL_SENT"), testing::IsEmpty());
    EXPECT_TRUE(sink.messages().isEmpty());
}

// A caller's queue stores its messages in the window's one queueing: when the second address's message cannot be
// stored, the first's is not left behind either, so that sending again after the fault mails nobody twice.
TEST_F(Compose, ACallersQueueThatRefusesOneMessageLeavesNoneOfTheOthers)
{
    const Sql callers{"insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, EMAIL_ERROR, "
                      "ACCOUNT_ID, EMAIL_IS_HTML, EMAIL_SCHEDULED, EMAIL_SCHEDULED_FOR, TEMPLATE_CLASS) values "
                      "(:EMAIL_SUBJECT, :EMAIL_TO, :EMAIL_BODY, :EMAIL_ERROR, :ACCOUNT_ID, :EMAIL_IS_HTML, "
                      ":EMAIL_SCHEDULED, :EMAIL_SCHEDULED_FOR, 'Report') returning EMAIL_ID"};
    TMustacheObjectList objects;
    TInstance<TVelMessagingSendMailForm> form("Report", objects, "one@example.com; two@example.com",
                                              std::vector<TOnDemandAttachment>{}, [&](const TComposedEmail& email) {
                                                  if (email.Recipient == "two@example.com")
                                                      throw Error("The client is no longer there.");
                                                  return QueueComposedEmail(VelDM->cnVel, callers, {}, email);
                                              });
    form.edSubject.setValue("Letter");
    form.SetBody("Body");
    EXPECT_EQ(errorOf([&] { form.QueueMessages({}, false); }), "The client is no longer there.");
    EXPECT_EQ(queued(), 0);
}

// A message that the user holds for manual sending, or schedules for later, is held so in a caller's queue as in his
// own: the send that follows a scheduling leaves both where they are.
TEST_F(Compose, ACallersQueueKeepsAMessageHeldForManualSendingHeld)
{
    MailSink sink;
    addAccount(sink.port());
    const Sql callers{"insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, EMAIL_ERROR, "
                      "ACCOUNT_ID, EMAIL_IS_HTML, EMAIL_SCHEDULED, EMAIL_SCHEDULED_FOR, TEMPLATE_CLASS) values "
                      "(:EMAIL_SUBJECT, :EMAIL_TO, :EMAIL_BODY, :EMAIL_ERROR, :ACCOUNT_ID, :EMAIL_IS_HTML, "
                      ":EMAIL_SCHEDULED, :EMAIL_SCHEDULED_FOR, 'Report') returning EMAIL_ID"};
    TMustacheObjectList objects;
    const QDateTime tomorrow = QDateTime::currentDateTime().addDays(1);
    for (const QDateTime& when : {QDateTime(), tomorrow}) {
        TInstance<TVelMessagingSendMailForm> form(
            "Report", objects, when.isValid() ? "later@example.com" : "held@example.com",
            std::vector<TOnDemandAttachment>{},
            [&](const TComposedEmail& email) { return QueueComposedEmail(VelDM->cnVel, callers, {}, email); });
        form.edSubject.setValue("Held");
        form.SetBody("Body");
        ASSERT_EQ(form.QueueMessages(when, true).size(), 1u);
    }
    EXPECT_THAT(rows("select EMAIL_TO, EMAIL_SCHEDULED, iif(EMAIL_SCHEDULED_FOR is null, 0, 1) from "
                     "MESSAGE_EMAIL_QUEUE order by EMAIL_ID"),
                ElementsAre("held@example.com|1|0", "later@example.com|1|1"));
    const TQueueRun run = VelMessaging().SendQueuedMessages();
    EXPECT_EQ(run.Sent, 0);
    EXPECT_EQ(run.Waiting, 2);
    EXPECT_TRUE(sink.messages().isEmpty());
}

// With the outside mailer service on, a message may go by it without any account of the employee's: it waits in his
// queue, with no account, for the service to send it.
// Somebody who has no mail account yet finds the account list empty; the page that F1 opens on the window says where
// accounts are made, and the settings page it points to has them.
TEST_F(Compose, WithoutAnAccountTheListIsEmptyAndTheWindowsHelpSaysWhereAccountsAreMade)
{
    TMustacheObjectList objects;
    int page = 0;
    {
        TInstance<TVelMessagingSendMailForm> form("Report", objects, "client@example.com",
                                                  std::vector<TOnDemandAttachment>{}, nullptr);
        ui.show(form);
        EXPECT_EQ(form.cbAccount.count(), 0);
        page = helpContext(&form);
    }
    const auto text = [](int number) {
        return QString::fromUtf8(readFile(sourcePath(QString("resources/help/%1.html").arg(number)))).simplified();
    };
    const QString help = text(page);
    for (const char* place : {"<b>File ▸ Settings</b>", "<b>Messaging ▸ Accounts</b>", "href=\"110.html\""})
        EXPECT_TRUE(help.contains(QString::fromUtf8(place))) << place;
    EXPECT_TRUE(text(110).contains("<b>Accounts</b></td><td>Under Messaging, your mail accounts"));
}

TEST_F(Compose, TheMailerServiceIsOfferedAsAnAccountAndLeavesTheMessageInTheQueue)
{
    MailSink sink;
    services.database().execute("execute procedure UPDATE_MESSAGE_OPTIONS('General', 'UseMailerService', 1)");
    VelMessaging().Options().RefreshOptions();
    TMustacheObjectList objects;
    {
        TInstance<TVelMessagingSendMailForm> form("Report", objects, "client@example.com",
                                                  std::vector<TOnDemandAttachment>{}, nullptr);
        ui.show(form);
        ASSERT_EQ(form.cbAccount.count(), 1);
        EXPECT_EQ(form.cbAccount.itemText(0), "Messaging service");
        EXPECT_TRUE(form.cbAccount.value().isNull()); // proposed only when chosen
        form.cbAccount.setCurrentIndex(0);
        ui.type(form, "edSubject", "By the service");
        form.SetBody("Body");
        ui.trigger(form, "acSend"); // no warning of a missing account, and nothing sent here
    }
    EXPECT_THAT(rows("select EMAIL_TO, iif(ACCOUNT_ID is null, 'none', ACCOUNT_ID), iif(EMAIL_ERROR is null, 0, 1) "
                     "from MESSAGE_EMAIL_QUEUE"),
                ElementsAre("client@example.com|none|0"));
    EXPECT_TRUE(sink.messages().isEmpty());
    services.database().execute("execute procedure UPDATE_MESSAGE_OPTIONS('General', 'UseMailerService', 0)");
    VelMessaging().Options().RefreshOptions();
}

TEST_F(Compose, BadAddressesAndTemplatesQueueNothing)
{
    addAccount(1);
    struct Case
    {
        const char* to;
        const char* subject;
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {"first@example.com, second@example.com\nBcc: third@example.com", "Subject", "Body", "not one e-mail address"},
        {"first@example.com; nobody.example.com", "Subject", "Body", "Email address is not valid."},
        {"first@example.com, ", "Subject", "Body", "Email address is not valid."},
        {"", "Subject", "Body", "Email address is not valid."},
        {"first@example.com", "{{#User}}Dear {{User.Name}}", "Body", "is not closed"},
        {"first@example.com", "Subject", "Dear {{User.Name}, hello", "is not closed by"},
        {"first@example.com", "Subject", "{{/User}}", "closes no open section"},
        {"first@example.com", "", "Body", "The message does not have a subject."},
        {"first@example.com", "Subject", "  ", "The message body is empty."},
    };
    TMustacheObjectList objects;
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.to) + " / " + test.subject + " / " + test.body);
        TInstance<TVelMessagingSendMailForm> form("Report", objects, test.to, std::vector<TOnDemandAttachment>{},
                                                  nullptr);
        form.edSubject.setValue(test.subject);
        form.SetBody(test.body);
        EXPECT_THAT(errorOf([&] { form.QueueMessages({}, false); }), HasSubstr(test.error));
        EXPECT_EQ(queued(), 0);
    }
}

TEST_F(Compose, ScheduledMessagesWaitAndOnlyADueFailureSaysSomeFailed)
{
    MailSink sink;
    addAccount(sink.port());
    TMustacheObjectList objects;
    {
        TInstance<TVelMessagingSendMailForm> form("Report", objects, "later@example.com",
                                                  std::vector<TOnDemandAttachment>{}, nullptr);
        form.edSubject.setValue("Tomorrow");
        form.SetBody("Later");
        ASSERT_EQ(form.QueueMessages(QDateTime::currentDateTime().addDays(1), true).size(), 1u);
        form.edTo.setValue("manual@example.com");
        form.edSubject.setValue("By hand");
        ASSERT_EQ(form.QueueMessages(QDateTime(), true).size(), 1u);
    }
    // Through the dialog: a cleared time waits for manual sending too.
    {
        TInstance<TVelMessagingSendMailForm> form("Report", objects, "cleared@example.com",
                                                  std::vector<TOnDemandAttachment>{}, nullptr);
        ui.show(form);
        ui.type(form, "edSubject", "Cleared");
        form.SetBody("Some time");
        ui.expectDialog<QDialog>([this](QDialog& dialog) {
            ui.screenshot(dialog, "messaging_schedule");
            // A time the user chooses, shown to the minute.
            const auto* when = dialog.findChild<QLineEdit*>("deScheduleFor");
            ASSERT_TRUE(when);
            EXPECT_FALSE(QRegularExpression(R"(\d:\d\d:\d\d)").match(when->text()).hasMatch())
                << when->text().toStdString();
            ui.click(dialog, "btnClear");
            ui.click(dialog, "Schedule");
        });
        ui.expectMessage("One message was scheduled for sending.");
        ui.trigger(form, "acSchedule");
    }
    EXPECT_THAT(rows("select EMAIL_TO, EMAIL_SCHEDULED, iif(EMAIL_SCHEDULED_FOR is null, 0, 1) from "
                     "MESSAGE_EMAIL_QUEUE order by EMAIL_ID"),
                ElementsAre("later@example.com|1|1", "manual@example.com|1|0", "cleared@example.com|1|0"));
    services.database().execute("delete from MESSAGE_EMAIL_QUEUE where EMAIL_TO = 'cleared@example.com'");
    TVelMessagingMailQueueFrame queue;
    ui.expectMessage("Done"); // nothing due failed: the two wait
    queue.SendEmails();
    EXPECT_EQ(queue.RowCount(), 2);
    EXPECT_TRUE(sink.messages().isEmpty());

    // A message of another class is not listed in a frame of one class, and a failed one is removed by "Delete".
    services.database().execute("update MESSAGE_EMAIL_QUEUE set TEMPLATE_CLASS = 'Other', EMAIL_ERROR = 'refused' "
                                "where EMAIL_TO = 'manual@example.com'");
    EXPECT_EQ(TVelMessagingMailQueueFrame("Report").RowCount(), 1);
    queue.ReloadQueue();
    queue.SetCurrentRow(0); // held for manual sending: no time, so first
    ui.expectMessage("Delete record?", "Yes");
    queue.DeleteCurrent();
    EXPECT_THAT(rows("select EMAIL_TO from MESSAGE_EMAIL_QUEUE"), ElementsAre("later@example.com"));
}

TEST_F(Compose, TemplatesAreKeptPerClassAndFillTheComposedMessage)
{
    TMustacheObjectList objects;
    {
        TInstance<TVelMessagingTemplatesFormList> list("Report", &objects, true);
        ui.show(list);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_FALSE(ui.isEnabled(list, "acEdit"));
        EXPECT_FALSE(ui.isEnabled(list, "acDelete"));
        ui.expectDialog<TVelMessagingTemplatesFormEdit>([this](TVelMessagingTemplatesFormEdit& editor) {
            EXPECT_TRUE(editor.Editor().IsHTML()); // a new template starts as HTML
            ui.type(editor, "edName", "Reminder");
            ui.type(editor, "edSubject", "Reminder for {{User.Name}}");
            editor.Editor().SetValue("Please send the papers.");
            ui.expectMessage("Clear message contents before switching the type?", "No");
            ui.check(editor, "cbIsHTML", false);
            EXPECT_FALSE(editor.Editor().IsHTML());
            EXPECT_THAT(editor.Editor().Value().toStdString(), HasSubstr("Please send the papers."));
            ui.screenshot(editor, "messaging_template_editor");
            ui.trigger(editor, "acSave");
        });
        ui.trigger(list, "acNew");
        EXPECT_EQ(list.Count(), 1);
        EXPECT_FALSE(list.CurrentID().isNull()) << "the new template is the current one";
        EXPECT_TRUE(ui.isEnabled(list, "acEdit"));
        ui.screenshot(list, "messaging_templates");
        EXPECT_EQ(TInstance<TVelMessagingTemplatesFormList>("Other", &objects, false).Count(), 0);
    }
    EXPECT_THAT(rows("select TEMPLATE_NAME, TEMPLATE_CLASS, TEMPLATE_IS_HTML, TEMPLATE_TYPE from MESSAGE_TEMPLATES"),
                ElementsAre("Reminder|Report|0|0"));
    // Opened again, the plain template is in the plain editor; made HTML without clearing, its text goes over whole.
    {
        TInstance<TVelMessagingTemplatesFormEdit> again(
            "Report", services.database().scalar("select TEMPLATE_ID from MESSAGE_TEMPLATES"), &objects);
        ui.show(again);
        EXPECT_FALSE(again.Editor().IsHTML());
        again.Editor().SetValue("Dear client,\r\n  <see> & sign\r\n");
        const QString text = again.Editor().Value();
        ui.expectMessage("Clear message contents before switching the type?", "No");
        ui.check(again, "cbIsHTML", true);
        EXPECT_TRUE(again.Editor().IsHTML());
        EXPECT_EQ(again.Editor().Value(), text);
        ui.trigger(again, "acCancel");
    }

    // A template that does not compile is refused, and the editor stays open with it.
    TInstance<TVelMessagingTemplatesFormEdit> broken("Report", Value(), &objects);
    ui.show(broken);
    ui.type(broken, "edName", "Broken");
    broken.Editor().SetValue("{{#User}} never closed");
    ui.expectError("is not closed");
    ui.trigger(broken, "acSave");
    EXPECT_TRUE(broken.isVisible());
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_TEMPLATES").toInt(), 1);
}

// Everybody picks a template; only one with write on "Messaging" makes, changes or deletes one, as the server lets
// only him: the list offers the others no command that its editor's Save or the deletion would have refused.
TEST_F(Compose, TheTemplatesAreChangedOnlyByWhomTheServerLetsChangeThem)
{
    services.database().execute("insert into MESSAGE_TEMPLATES (TEMPLATE_ID, TEMPLATE_NAME, TEMPLATE_SUBJECT, "
                                "TEMPLATE_BODY, TEMPLATE_TYPE, TEMPLATE_CLASS, TEMPLATE_IS_HTML) values (1, "
                                "'Reminder', 'Reminder', 'Please send the papers.', 0, 'Report', 0)");
    services.addUser("RITA", {{"Messaging", aclRead}});
    services.addUser("NINA");
    TMustacheObjectList objects;
    for (const auto& [login, changes] : {std::pair{"ANNA", true}, {"RITA", false}, {"NINA", false}}) {
        SCOPED_TRACE(login);
        services.restart(login);
        TInstance<TVelMessagingTemplatesFormList> list("Report", &objects, true);
        ui.show(list);
        EXPECT_TRUE(ui.isEnabled(list, "acSelect"));
        for (const char* command : {"acNew", "acEdit", "acDelete"})
            EXPECT_EQ(ui.isEnabled(list, command), changes) << command;
        Transaction write(VelDM->cnVel);
        const auto rename = [&] {
            write.execute(Sql{"execute procedure UPDATE_MESSAGE_TEMPLATES(1, 'Renamed', 'Body', 'Subject', 0, "
                              "'Report', 0)"});
        };
        if (changes)
            EXPECT_NO_THROW(rename());
        else
            EXPECT_THROW(rename(), Error);
        write.rollback();
    }
}

// Two who may change templates edit one at once: Anna's save writes what she changed in her editor and keeps what Ben
// stored meanwhile in the rest; a body goes with its kind.
TEST_F(Compose, ATemplatesSaveKeepsWhatAColleagueChangedMeanwhileInTheFieldsItLeft)
{
    services.database().execute("insert into MESSAGE_TEMPLATES (TEMPLATE_ID, TEMPLATE_NAME, TEMPLATE_SUBJECT, "
                                "TEMPLATE_BODY, TEMPLATE_TYPE, TEMPLATE_CLASS, TEMPLATE_IS_HTML) values (1, "
                                "'Reminder', 'Reminder', 'Please send the papers.', 0, 'Report', 0)");
    services.addUser("BEN", {{"Messaging", aclWrite}});
    TMustacheObjectList objects;
    const auto bensSave = [&](const char* name, const char* subject, const char* body, int html) {
        Connection ben(services.database().options("BEN"));
        Transaction write(ben);
        write.execute(Sql{"execute procedure UPDATE_MESSAGE_TEMPLATES(1, :N, :B, :S, 0, 'Report', :H)"},
                      {{"N", name}, {"B", body}, {"S", subject}, {"H", html}});
        write.commit();
    };
    // The plain editor ends each line of the body with CR LF.
    const QString stored = "select TEMPLATE_NAME, TEMPLATE_SUBJECT, replace(TEMPLATE_BODY, ascii_char(13) || "
                           "ascii_char(10), ''), TEMPLATE_IS_HTML from MESSAGE_TEMPLATES";
    {
        TInstance<TVelMessagingTemplatesFormEdit> editor("Report", 1, &objects);
        ui.show(editor);
        bensSave("Reminder", "Papers due", "Please send the signed papers.", 0);
        ui.type(editor, "edName", "Papers reminder");
        ui.trigger(editor, "acSave");
    }
    EXPECT_THAT(rows(stored), ElementsAre("Papers reminder|Papers due|Please send the signed papers.|0"));
    {
        TInstance<TVelMessagingTemplatesFormEdit> editor("Report", 1, &objects);
        ui.show(editor);
        bensSave("Overdue papers", "Papers due", "Please send the signed papers.", 0);
        editor.Editor().SetValue("Please send the papers by Friday.");
        ui.trigger(editor, "acSave");
    }
    EXPECT_THAT(rows(stored), ElementsAre("Overdue papers|Papers due|Please send the papers by Friday.|0"));
}

TEST_F(Compose, TheShippedTemplatesReadInBothLanguagesWithTheSamePlaceholders)
{
    const auto placeholders = [](const TSearchedTemplateItem& item) {
        QStringList found;
        static const QRegularExpression tag(R"(\{\{[^}]*\}\})");
        for (const QString& text : {item.Subject, item.Body})
            for (const QRegularExpressionMatch& match : tag.globalMatch(text))
                found << match.captured();
        return found;
    };
    const QStringList shipped = QDir(resourcePath("messages")).entryList({"*_EN.xml"});
    ASSERT_EQ(shipped.size(), 8);
    for (const QString& file : shipped) {
        SCOPED_TRACE(file.toStdString());
        QFile en(resourcePath("messages/" + file)),
            bg(resourcePath("messages/" + QString(file).replace("_EN.", "_BG.")));
        ASSERT_TRUE(en.open(QIODevice::ReadOnly) && bg.open(QIODevice::ReadOnly));
        const TSearchedTemplateItem english = ReadMessageTemplate(en.readAll());
        const TSearchedTemplateItem bulgarian = ReadMessageTemplate(bg.readAll());
        EXPECT_FALSE(english.IsHTML);
        EXPECT_EQ(placeholders(english), placeholders(bulgarian));
        EXPECT_NO_THROW(CheckMessageTemplate(english.Subject + english.Body));
    }
    // The task notices' dates, word for word: the notice of a change has its own wording of the due date.
    const auto fifthLine = [](const QString& name) {
        QFile file(resourcePath("messages/MESSAGETEMPLATE_PM_TASKS_DEFAULT_" + name + "_EN.xml"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return ReadMessageTemplate(file.readAll()).Body.split('\n').value(4);
    };
    EXPECT_EQ(fifthLine("NEW"), "Start date: {{Task.START_DATE}} Due date: {{Task.DUE_DATE}}");
    EXPECT_EQ(fifthLine("UPDATE"), "Start date: {{Task.START_DATE}} Due data: {{Task.DUE_DATE}}");

    // The compose window of a client starts from the shipped letter, line breaks and the firm's name included.
    services.database().execute("update ORGANISATIONS set ORGANISATION_NAME = 'Harlow & Finch'");
    const TSearchedTemplateItem letter =
        VelMessaging().FindTemplate("CRM_CONTRACTORS", "Default", TMessageTemplateSearch::mtsPreferUser);
    ASSERT_TRUE(letter.Found);
    EXPECT_EQ(letter.Body.count('\n'), 4);
    TMustacheObjectList objects;
    EXPECT_THAT(TMustacheParser(objects).Parse(letter.Body).toStdString(), testing::EndsWith("\nHarlow & Finch"));
}

// The address book lists the firm's addresses to everyone and the clients' only to those who may read clients; the
// ticked addresses go after those already in "To".
TEST_F(Compose, TheAddressBookAddsTheTickedAddressesAfterThoseTyped)
{
    TestDatabase& db = services.database();
    db.execute("update EMPLOYEE set EMPLOYEE_EMAIL = 'anna@firm.test' where EMPLOYEE_ID = :E", {{"E", anna}});
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_EMAIL, "
               "CONTRACTOR_REPRESENTATIVE) values (1, 'AC', 'Acme', 'office@acme.test', 'John Doe')");
    db.execute("insert into CRM_CONTRACTOR_EMPLOYEES (CONTRACTOR_ID, EMPLOYEE_NAME, EMPLOYEE_EMAIL) "
               "values (1, 'Jane Roe', 'jane@acme.test')");
    db.execute("insert into CRM_CONTRACTOR_EMPLOYEES (CONTRACTOR_ID, EMPLOYEE_NAME) values (1, 'No Mail')");
    const auto listed = [] {
        TInstance<TVelMessagingAddressBookForm> book;
        QStringList rows;
        for (const Row& row : book.Contacts.rows())
            rows << row["CONTACT_EMAIL"].toString();
        return rows;
    };
    EXPECT_EQ(listed(), QStringList{"anna@firm.test"}) << "Anna may not read clients";
    services.addAccount(anna, "ANNA_CRM", {{"Messaging", aclWrite}, {"Contractors", aclRead}});
    services.restart("ANNA_CRM");
    EXPECT_EQ(listed(), (QStringList{"anna@firm.test", "jane@acme.test", "office@acme.test"}));

    TMustacheObjectList objects;
    TInstance<TVelMessagingSendMailForm> form("Report", objects, "partner@example.org",
                                              std::vector<TOnDemandAttachment>{}, nullptr);
    ui.show(form);
    ui.expectDialog<TVelMessagingAddressBookForm>([this](TVelMessagingAddressBookForm& book) {
        GridDriver contacts(book.grContacts);
        contacts.clickIndicator(contacts.rowOf("CONTACT_EMAIL", "jane@acme.test"));
        contacts.clickIndicator(contacts.rowOf("CONTACT_EMAIL", "office@acme.test"));
        ui.screenshot(book, "messaging_address_book");
        ui.trigger(book, "acSelect");
    });
    ui.trigger(form, "acAddressBook");
    EXPECT_EQ(form.edTo.value().toString(), "partner@example.org,jane@acme.test,office@acme.test");

    ui.expectDialog<TVelMessagingAddressBookForm>(
        [this](TVelMessagingAddressBookForm& book) { ui.trigger(book, "acCancel"); });
    ui.trigger(form, "acAddressBook");
    EXPECT_EQ(form.edTo.value().toString(), "partner@example.org,jane@acme.test,office@acme.test");

    // The search keeps the rows with a cell that begins with the text, in any case; without a tick, a double-click
    // takes the row that it falls on.
    ui.expectDialog<TVelMessagingAddressBookForm>([](TVelMessagingAddressBookForm& book) {
        GridDriver contacts(book.grContacts);
        for (const auto& [search, shown] : std::vector<std::pair<QString, QStringList>>{
                 {"J", {"jane@acme.test", "office@acme.test"}}, {"OFF", {"office@acme.test"}}, {"roe", {}}}) {
            book.grContacts.setSearchText(search);
            EXPECT_EQ(contacts.rows({"CONTACT_EMAIL"}), shown) << search.toStdString();
        }
        book.grContacts.setSearchText("");
        contacts.doubleClick(contacts.rowOf("CONTACT_EMAIL", "anna@firm.test"));
    });
    form.edTo.setValue("");
    ui.trigger(form, "acAddressBook");
    EXPECT_EQ(form.edTo.value().toString(), "anna@firm.test");
    EXPECT_EQ(CommaText({"a@b.test", "Doe, John <j@d.test>", "say \"hi\"@x.test"}),
              "a@b.test,\"Doe, John <j@d.test>\",\"say \"\"hi\"\"@x.test\"");
}

// Mail from outside names images and style sheets; the preview reads none of them, where Qt's own browser would.
// However the user comes into the schedule's field, the moment he types key by key is the one the messages wait for,
// or he is told that it is none and the dialog stays open; sending by hand needs no moment.
TEST(ScheduleDialog, TakesTheMomentTypedKeyByKeyOrRefusesItAndStaysOpen)
{
    UiDriver ui;
    const QDateTime moment(QDate(2026, 1, 12), QTime(14, 30));
    const QString typed = formatValue(moment, displayFormats().datePattern() + ' ' + displayFormats().minutesPattern());
    const struct
    {
        const char* way;
        Qt::FocusReason reason;
        const char* keys;
        bool refused = false;
    } entries[] = {
        {"as it opens", Qt::OtherFocusReason, ""},
        {"reached by Tab", Qt::TabFocusReason, ""},
        {"clicked and all chosen", Qt::MouseFocusReason, "Ctrl+A"},
        {"clicked and cleared", Qt::MouseFocusReason, "End, Shift+Home, Backspace"},
        {"clicked at its end", Qt::MouseFocusReason, "End", true},
    };
    for (const auto& [way, reason, keys, refused] : entries) {
        SCOPED_TRACE(std::string(way) + ": " + typed.toStdString());
        ui.expectDialog<QDialog>([&](QDialog& dialog) {
            ui.show(dialog);
            QWidget& box = ui.find<QWidget>(dialog, "deScheduleFor");
            ui.typeKeysInto(dialog, box, reason, keys, typed);
            ui.press(dialog, "Tab");
            if (refused) {
                ui.expectError("is not a valid value");
                ui.click(dialog, "Schedule");
                ui.verify();
                EXPECT_TRUE(dialog.isVisible());
                ui.check(dialog, "cbManual");
            }
            ui.click(dialog, "Schedule");
        });
        const std::optional<TScheduleChoice> choice = AskSchedule();
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->Manual, refused);
        EXPECT_EQ(choice->At.toString(Qt::ISODate), refused ? QString() : moment.toString(Qt::ISODate));
    }
}

TEST(SafeHtmlView, ReadsNothingThatTheMessageNames)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath("seen.png");
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    const QUrl url = QUrl::fromLocalFile(picture);
    const QString html = QString("<p>Hello</p><img src=\"%1\">").arg(url.toString());
    QTextBrowser plain;
    plain.setHtml(html);
    const auto read = [&url](QTextBrowser& view) {
        const QVariant resource = view.document()->resource(QTextDocument::ImageResource, url);
        return resource.canConvert<QImage>() && !resource.value<QImage>().isNull() ? 1 : resource.toByteArray().size();
    };
    ASSERT_GT(read(plain), 0) << "the control case";
    TSafeHtmlView safe;
    safe.setHtml(html);
    EXPECT_EQ(read(safe), 0);
    EXPECT_TRUE(safe.toPlainText().startsWith("Hello"));
}

TEST(MessageEditors, ThePlainBodyEndsEachLineWithCrLfAndThePlaceholderLandsAtTheCursor)
{
    TVelMessagingEditorsPlainTextFrame plain(nullptr);
    EXPECT_EQ(plain.contextMenuPolicy(), Qt::DefaultContextMenu); // no placeholders without objects
    plain.SetValue("a");
    EXPECT_EQ(plain.Value(), "a\r\n");
    plain.SetValue("");
    EXPECT_EQ(plain.Value(), "");
    plain.SetValue("Dear ,\r\nregards\r\n");
    QTextCursor cursor = plain.textCursor();
    cursor.setPosition(5);
    plain.setTextCursor(cursor);
    plain.InsertPlaceholder("{{User.Name}}");
    EXPECT_EQ(plain.Value(), "Dear {{User.Name}},\r\nregards\r\n");

    for (const char* empty : {"", "  ", "<p>&nbsp;</p>", " <P>&NBSP;</P>\n"})
        EXPECT_FALSE(MessageBodyHasContent(empty)) << empty;
    EXPECT_TRUE(MessageBodyHasContent("<p>x</p>"));
    EXPECT_NO_THROW(CheckMessageTemplate("{{#Client}}{{Client.NAME}} {{/Client}} and {{User.Name}}"));
    // The filler cannot repeat a section inside itself: its tags would go out in the text.
    EXPECT_THROW(CheckMessageTemplate("{{#Client}}a{{# Client }}b{{/Client}}c{{/Client}}"), Error);
}

} // namespace
} // namespace quenley::test
