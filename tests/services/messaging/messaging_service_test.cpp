/*
 * Exercises the messaging service against a private database server, with local mail sinks
 * standing as the mail servers. The fixture starts the program as Anna and keeps Boris as a second
 * login; a test adds an account that points at a sink's port, acts through VelMessaging(), a
 * window or plain SQL, and then compares what the sink took with the rows of the queue, sent and
 * attachment tables. A message moves from the queue to the sent table when it goes out, or stays
 * queued with or without an error, and most checks rest on which of these happened. Worker
 * processes and statement hooks place a second run, a kill or a lost server at a chosen moment.
 * The last test needs none of this and only parses template documents.
 */
#include "support/mail/mail_sink.h"

#include "core/database/vel_dm.h"
#include "core/settings/firm_key.h"
#include "platform/data/statement_hook.h"
#include "platform/data/transaction.h"
#include "platform/data/value_format.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/error.h"
#include "services/messaging/messaging_options.h"
#include "services/messaging/messaging_service.h"
#include "services/messaging/queue_window/mail_queue_frame.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/services/test_services.h"
#include "ui/options/settings_form.h"
#include "util/templates/mustache_objects.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QThread>

#include <map>
#include <set>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The defaults describe an account that reaches a local sink without further settings, so a test
// names only what differs from them. Designated initializers must follow the order of declaration:
// {.port = p, .host = h} compiles, the reverse does not, and moving a member here can break the
// tests below.
struct AccountSpec
{
    // Each test gives a port of its own: that of a sink, or 1 where the send is meant to fail or
    // where nothing is sent at all.
    int port = 0;
    bool useSsl = false;
    // This is the owner's exception for a certificate that would not pass otherwise. It is on by
    // default because the sink's certificate fails the check; with false the send ends in a
    // certificate error, as the second case of the failure test shows.
    bool acceptAll = true;
    bool isPublic = false;
    QString host = "localhost";
};

/// Anna's program on the private server, with Boris beside her; both are ordinary logins.
class Messaging : public testing::Test
{
protected:
    // Runs once before the first fixture is built, for the fixture's constructor already starts
    // the program that uses the messaging service.
    static void SetUpTestSuite() { RegisterMessaging(); }

    // Googletest builds a new fixture for each test, so the login and the two users are set up
    // anew every time. The users must exist before the restart, which logs in as one of them. Both
    // get no more than the right to read contractors, so the refusals tested below are those that
    // an ordinary login meets.
    Messaging() : services(TestServices::Server)
    {
        // The returned numbers are the employees' keys, which the tests expect later as
        // EMPLOYEE_ID in the queue, the sent messages and the accounts.
        anna = services.addUser("ANNA", {{"Contractors", aclRead}});
        boris = services.addUser("BORIS", {{"Contractors", aclRead}});
        services.restart("ANNA");
    }

    /// One of Anna's accounts, through the procedure that the accounts page uses, with a login.
    qint64 addAccount(const AccountSpec& spec)
    {
        // The null in the first place asks the procedure for a new account, whose key it returns.
        // The password is encrypted before it leaves the program, so the server is handed no plain
        // text, and the switches go as 0 or 1 because the columns hold numbers.
        Transaction save(VelDM->cnVel);
        const qint64 id =
            save.scalar(SqlText::dynamic(
                            "select NEW_ACCOUNT_ID from ADD_MESSAGE_ACCOUNTS(null, 'Office', 'e-mail', 'auditor', "
                            ":PASSWORD, :HOST, 'office@example.com', 'Одит ООД', :PUBLIC, :SSL, 1, :ALL, :PORT)"),
                        {{"PASSWORD", EncryptFirmSecret("s3cret")},
                         {"HOST", spec.host},
                         {"PUBLIC", int(spec.isPublic)},
                         {"SSL", int(spec.useSsl)},
                         {"ALL", int(spec.acceptAll)},
                         {"PORT", spec.port}})
                .toInt64();
        // The test's other connections see the account only from here on. Without the commit, the
        // queries through services.database() and the worker processes would not find it.
        save.commit();
        return id;
    }

    // Gives each row as one string, its columns joined by "|" and a null written as "<null>", so a
    // whole result can be compared at once. It reads the base tables and is not held to one
    // employee's mail as the VIEW_USER views are, which lets a test look at Anna's and Boris's
    // rows together. A query that may give several rows needs an order by, since ElementsAre
    // compares positions.
    QStringList rows(const QString& sql) { return services.database().rows(sql); }

    TestServices services;
    qint64 anna = 0;
    qint64 boris = 0;
};

// The content is made when the service asks for it, not here, and each call adds one to the
// counter if there is one. The pointer is kept in the function object, so the integer must outlive
// the attachment; null means that nobody counts. The Cyrillic file name takes a name outside ASCII
// all the way to the log.
TOnDemandAttachment pdf(int* reads = nullptr)
{
    return {"Потвърждение 2026.pdf", "application/pdf", [reads] {
                if (reads)
                    ++*reads;
                return QByteArray("%PDF-1.4 confirmation");
            }};
}

// No account is named, so the service has to find the only one there is. Two recipients are
// followed through to two messages at the sink, two rows in the log, two attachment rows and two
// readings of the attachment.
TEST_F(Messaging, SendsEachRecipientOneMessageOverStartTlsAndLogsItWithItsAttachment)
{
    MailSink sink;
    const qint64 account = addAccount({.port = sink.port()});
    // The two checks belong together: the column must not contain the password as typed, and the
    // service must still get it back from that column. Either one alone would pass with a password
    // that was lost or never encrypted.
    const QString stored = services.database().scalar("select ACCOUNT_PASSWORD from MESSAGE_ACCOUNTS").toString();
    EXPECT_FALSE(stored.contains("s3cret"));
    EXPECT_EQ(VelMessaging().GetAccountData(account)->Password, "s3cret");

    int reads = 0;
    VelMessaging().SendMessage("<p>Моля, потвърдете.</p>", "Потвърждение на салда",
                               {"anna.client@example.com", "partner@example.org"}, {pdf(&reads)}, true, {});

    const QByteArrayList received = sink.messages();
    ASSERT_EQ(received.size(), 2);
    // The sink puts the envelope's recipient in front of each message it keeps, as a first line of
    // its own. That line tells who was really addressed, whatever the message's To header says.
    EXPECT_TRUE(received[0].startsWith("X-Envelope-To: anna.client@example.com\r\n"));
    EXPECT_TRUE(received[1].startsWith("X-Envelope-To: partner@example.org\r\n"));
    // The 21 bytes of the attachment become 28 characters of base64, which fit on one line of a
    // mail body, so the text can be searched for in one piece. A much longer content would be
    // broken over several lines and not be found this way.
    for (const QByteArray& message : received)
        EXPECT_TRUE(message.contains(QByteArray("%PDF-1.4 confirmation").toBase64()));
    EXPECT_EQ(reads, 2); // once per recipient, the same bytes to the server and to the log
    // ACCOUNT_ID is null because the call named no account: the log keeps what was asked for, not
    // the account that was found. The keys rise with the order of sending, so ordering by EMAIL_ID
    // gives the recipients in the order of the call.
    EXPECT_THAT(rows("select EMAIL_TO, EMAIL_SUBJECT, EMPLOYEE_ID, ACCOUNT_ID, EMAIL_IS_HTML from MESSAGE_EMAIL_SENT "
                     "order by EMAIL_ID"),
                ElementsAre(QString("anna.client@example.com|Потвърждение на салда|%1|<null>|1").arg(anna),
                            QString("partner@example.org|Потвърждение на салда|%1|<null>|1").arg(anna)));
    // The attachments hang on the key of the sent message, so the join finds them only if both
    // were stored under the same EMAIL_ID. Each recipient's message has its own copy, hence the
    // same line twice.
    EXPECT_THAT(
        rows("select A.ATTACHMENT_NAME, A.ATTACHMENT_DATA from MESSAGE_EMAIL_ATTACHMENTS A "
             "join MESSAGE_EMAIL_SENT S on S.EMAIL_ID = A.EMAIL_ID"),
        ElementsAre("Потвърждение 2026.pdf|%PDF-1.4 confirmation", "Потвърждение 2026.pdf|%PDF-1.4 confirmation"));
    EXPECT_EQ(VelMessaging().GetQueueMessageCount(), 0);
}

// Each case adds an account and names it in the call, so the accounts left by earlier cases have
// no part in the later ones. The attachment goes with every message, because the failed ones must
// still have theirs at the end.
TEST_F(Messaging, AFailedSendStaysQueuedWithItsErrorAndACertificateThatDoesNotMatchNeedsTheOwnersException)
{
    MailSink sink;
    // A second sink is needed because the two ways of starting TLS exclude each other on one port:
    // this one expects it from the first byte, while the other begins in plain text and changes
    // over on request.
    MailSink implicit({.implicitTls = true});
    struct Case
    {
        const char* what;
        AccountSpec account;
        bool sent;
        const char* error;
    };
    // The second and third case go to the same sink and differ in acceptAll and in the name of the
    // host. The third leaves acceptAll at true and gets through although it calls the host by its
    // address, 127.0.0.1. The error text is looked at only where sent is false, so it stays empty
    // for the other two.
    const Case cases[] = {
        {"a server that is not there", {.port = 1}, false, "could not be sent"},
        {"a certificate that nobody vouches for", {.port = sink.port(), .acceptAll = false}, false, "certificate"},
        {"the same, with the owner's exception", {.port = sink.port(), .host = "127.0.0.1"}, true, ""},
        {"TLS from the first byte", {.port = implicit.port(), .useSsl = true}, true, ""},
    };
    // Counts the cases that expect a delivery, two in this table, so the total at the sinks
    // follows the table by itself. The count of attachments at the end does not: its 2 stands for
    // the two failing cases, and one more failing case makes it 3.
    int expectedSent = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const qint64 account = addAccount(test.account);
        VelMessaging().SendMessage("Body", test.what, {"client@example.com"}, {pdf()}, false,
                                   {.AccountID = account, .TemplateClass = "CRM_CONTRACTORS"});
        // The messages of earlier failed cases are still in the queue, so the row is looked up by
        // its subject, which is the case's own description and differs from case to case.
        const QStringList queued = services.database().rows(
            "select EMAIL_ERROR, ACCOUNT_ID, TEMPLATE_CLASS from MESSAGE_EMAIL_QUEUE where EMAIL_SUBJECT = :S",
            {{"S", test.what}});
        if (test.sent) {
            ++expectedSent;
            EXPECT_TRUE(queued.isEmpty());
        } else {
            ASSERT_EQ(queued.size(), 1);
            EXPECT_THAT(queued[0].toStdString(), HasSubstr(test.error));
            // The row reads "error|account|class". Searching for "|5|CRM_CONTRACTORS", if the
            // account were 5, fixes both columns behind the error, while the error itself is
            // matched only in part because its full wording depends on the failure.
            EXPECT_THAT(queued[0].toStdString(), HasSubstr(QString("|%1|CRM_CONTRACTORS").arg(account).toStdString()));
        }
    }
    EXPECT_EQ(sink.messages().size() + implicit.messages().size(), expectedSent);
    // The failed messages keep their attachment for the next attempt.
    EXPECT_EQ(services.database()
                  .scalar("select count(*) from MESSAGE_EMAIL_ATTACHMENTS A join MESSAGE_EMAIL_QUEUE Q "
                          "on Q.EMAIL_ID = A.EMAIL_ID")
                  .toInt(),
              2);
}

// Every list starts with a good address, so a service that checked each recipient just before
// sending to it would have sent or queued the first one by the time it met the bad one. The empty
// tables at the end show that the whole call is checked beforehand.
TEST_F(Messaging, ABadAddressOrAHeaderWithALineBreakIsRefusedBeforeAnythingIsSentOrQueued)
{
    MailSink sink;
    addAccount({.port = sink.port()});
    const struct
    {
        // The cases are a line break inside an address, a text that is no address, two addresses
        // in one string, and a line break in the subject. A line break ends a header, so what
        // follows it would be read as a header of its own, here a Bcc.
        QStringList recipients;
        QString subject;
        const char* error;
    } cases[] = {
        {{"first@example.com", "second@example.com\r\nBcc: everyone@example.com"}, "Balances", "not one e-mail"},
        {{"first@example.com", "nobody"}, "Balances", "not an e-mail address"},
        {{"first@example.com", "a@example.com, b@example.com"}, "Balances", "not one e-mail"},
        {{"first@example.com"}, "Balances\r\nBcc: everyone@example.com", "line break"},
    };
    for (const auto& test : cases) {
        // The four cases run once for sending at once and once for the queue, eight refusals in
        // all, since a bad message must not get into the queue to fail later.
        for (const bool queued : {false, true}) {
            // errorOf gives the text of the error that was thrown, or "no error" when the call
            // returned. A call that went through therefore fails this match as well.
            EXPECT_THAT(errorOf([&] {
                            VelMessaging().SendMessage("Body", test.subject, test.recipients, {}, false,
                                                       {.AddToQueue = queued});
                        }),
                        HasSubstr(test.error));
        }
    }
    EXPECT_TRUE(sink.messages().isEmpty());
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_EMAIL_QUEUE").toInt(), 0);
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_EMAIL_SENT").toInt(), 0);
}

TEST_F(Messaging, TheQueueSendsWhatIsDueLeavesWhatIsScheduledOrHeldAndKeepsTheErrorOfAFailure)
{
    MailSink sink;
    const qint64 account = addAccount({.port = sink.port()});
    // In offline mode a message goes to the queue although the call does not ask for it, which the
    // empty sink confirms two steps further on.
    VelMessaging().SetOfflineMode(true);
    // The annex is attached last, and goes first: a queued message carries its attachments in the order of their names.
    const TOnDemandAttachment annex{"Annex.txt", "text/plain", [] { return QByteArray("Annex to the confirmation"); }};
    VelMessaging().SendMessage("Due", "Due", {"one@example.com", "two@example.com"}, {pdf(), annex}, false, {});
    EXPECT_TRUE(sink.messages().isEmpty());
    // Leaving offline mode asks about the waiting messages, so the answer has to be laid down
    // before the call. "No" keeps the two messages in the queue for the runs below.
    services.ui.expectMessage("There are messages in the mail queue.", "No");
    VelMessaging().SetOfflineMode(false);
    services.ui.verify();

    // One moment serves the schedule and all the runs, so what counts as due does not shift while
    // the test is working. "Later" lies a day after it and "Was due" sixty seconds before it;
    // "Held" is marked as scheduled but has no time, so no moment makes it due.
    const QDateTime now = QDateTime::currentDateTime();
    Transaction queue(VelDM->cnVel);
    const auto add = [&](const QString& subject, const Value& scheduled, const Value& when, const Value& on) {
        queue.execute(
            SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, "
                             "ACCOUNT_ID, EMAIL_SCHEDULED, EMAIL_SCHEDULED_FOR) values (:S, :T, 'Body', :A, "
                             ":SCHEDULED, :WHEN)"),
            {{"S", subject}, {"T", "three@example.com"}, {"A", on}, {"SCHEDULED", scheduled}, {"WHEN", when}});
    };
    add("Later", 1, now.addDays(1), account);
    add("Held", 1, Value(), account);
    add("Was due", 1, now.addSecs(-60), account);
    queue.commit();
    // This message names no account and has to go through the one the service finds for it. It is
    // added last, and so stands last in the order of EMAIL_ID among the sent messages further
    // down.
    Transaction other(VelDM->cnVel);
    other.execute(SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY) "
                                   "values ('Broken', 'three@example.com', 'Body')"));
    other.commit();
    services.database().execute("update MESSAGE_ACCOUNTS set ACCOUNT_SERVER_SMTP_PORT = 1");

    // A first run over the due messages reaches no server: each keeps its error.
    TQueueRun run = VelMessaging().SendQueuedMessages({}, now);
    // The four failures are the two "Due" messages, "Was due" and "Broken"; the two waiting are
    // "Later" and "Held", which the run did not try. No server answers at port 1, so nothing can
    // have been sent.
    EXPECT_EQ(run.Sent, 0);
    EXPECT_EQ(run.Failed, 4);
    EXPECT_EQ(run.Waiting, 2);
    // The comparison with an empty string picks the rows that have an error text. For a null it is
    // neither true nor false, so the messages without an error are left out.
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_EMAIL_QUEUE where EMAIL_ERROR > ''").toInt(), 4);

    services.database().execute("update MESSAGE_ACCOUNTS set ACCOUNT_SERVER_SMTP_PORT = :P", {{"P", sink.port()}});
    // A failed message is not tried again until it is requeued.
    run = VelMessaging().SendQueuedMessages({}, now);
    // Failed is 4 again although nothing was tried, as the empty sink shows although its port is
    // back in the account. The number counts the messages that stand in the queue with an error,
    // not only the failures of this run.
    EXPECT_EQ(run.Sent, 0);
    EXPECT_EQ(run.Failed, 4);
    EXPECT_TRUE(sink.messages().isEmpty());
    // An empty error is what makes a message fit to be sent again, so clearing the column here has
    // the effect of requeuing all four.
    services.database().execute("update MESSAGE_EMAIL_QUEUE set EMAIL_ERROR = null");
    run = VelMessaging().SendQueuedMessages({}, now);
    EXPECT_EQ(run.Sent, 4);
    EXPECT_EQ(run.Failed, 0);
    EXPECT_THAT(rows("select EMAIL_SUBJECT from MESSAGE_EMAIL_QUEUE order by EMAIL_SUBJECT"),
                ElementsAre("Held", "Later"));
    EXPECT_THAT(rows("select EMAIL_SUBJECT, EMAIL_TO from MESSAGE_EMAIL_SENT order by EMAIL_ID"),
                ElementsAre("Due|one@example.com", "Due|two@example.com", "Was due|three@example.com",
                            "Broken|three@example.com"));
    EXPECT_EQ(sink.messages().size(), 4);
    const QByteArray first = sink.messages()[0];
    // indexOf gives -1 for a text that is not there, and -1 would pass as smaller than any
    // position. The two checks against 0 therefore come before the comparison of order. The annex
    // is found by its file name and the PDF by its encoded content, because the PDF's name is not
    // plain ASCII in the message.
    const qsizetype confirmation = first.indexOf(QByteArray("%PDF-1.4 confirmation").toBase64());
    EXPECT_GT(confirmation, 0);
    EXPECT_GT(first.indexOf("Annex.txt"), 0);
    EXPECT_LT(first.indexOf("Annex.txt"), confirmation) << first.toStdString();
    // Moved with their keys: the queued attachments are now those of the sent messages.
    EXPECT_EQ(services.database()
                  .scalar("select count(*) from MESSAGE_EMAIL_ATTACHMENTS A join MESSAGE_EMAIL_SENT S "
                          "on S.EMAIL_ID = A.EMAIL_ID")
                  .toInt(),
              4);

    // A message without a subject or with an address that cannot be one is refused with its reason, never sent. A
    // subject of blanks is none: the list shows it empty, and the client would read no subject.
    Transaction bad(VelDM->cnVel);
    // The queue view takes these rows as they are, so the refusal has to come from the run. The
    // second has a subject and a bad address, the others a good address and no real subject, so
    // each row has one reason only.
    for (const auto& [subject, to] :
         {std::pair{"", "four@example.com"}, std::pair{"No address", "nobody"}, std::pair{"   ", "five@example.com"}})
        bad.execute(SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, "
                                     "ACCOUNT_ID) values (:S, :T, 'Body', :A)"),
                    {{"S", subject}, {"T", to}, {"A", account}});
    bad.commit();
    run = VelMessaging().SendQueuedMessages({}, now);
    // The queue had no errors left after the run before, so these three are the whole count. The
    // sink stays at the four messages it already had.
    EXPECT_EQ(run.Failed, 3);
    EXPECT_THAT(rows("select EMAIL_TO, EMAIL_ERROR from MESSAGE_EMAIL_QUEUE where EMAIL_ERROR > '' order by EMAIL_ID"),
                ElementsAre("four@example.com|The message does not have a subject.", "nobody|Invalid email address.",
                            "five@example.com|The message does not have a subject."));
    EXPECT_EQ(sink.messages().size(), 4);
}

// A queued message with no account to go through waits without an error, so nobody has to requeue it, and the first
// run that finds an account sends it; a message that is wrong in itself is still refused with its reason.
TEST_F(Messaging, AQueuedMessageWithoutAnAccountWaitsWithoutAnErrorAndGoesOutOnceThereIsOne)
{
    // Queuing succeeds without any account in the database; the want of one shows only when a run
    // tries to send.
    VelMessaging().SendMessage("Body", "Waits", {"client@example.com"}, {}, false, {.AddToQueue = true});
    Transaction queue(VelDM->cnVel);
    queue.execute(SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY) "
                                   "values ('', 'other@example.com', 'Body')"));
    queue.commit();
    TQueueRun run = VelMessaging().SendQueuedMessages();
    EXPECT_EQ(run.Sent, 0);
    // Neither message has an account, yet the one without a subject counts as failed and the other
    // as waiting. So a fault in the message itself is found even when there is no account to send
    // it through.
    EXPECT_EQ(run.Failed, 1);
    EXPECT_EQ(run.Waiting, 1);
    EXPECT_THAT(rows("select EMAIL_TO, coalesce(EMAIL_ERROR, 'none') from MESSAGE_EMAIL_QUEUE order by EMAIL_ID"),
                ElementsAre("client@example.com|none", "other@example.com|The message does not have a subject."));
    // The window's Send does not call a run done that left the message unsent for want of an account.
    {
        TVelMessagingMailQueueFrame window;
        ASSERT_EQ(window.RowCount(), 2);
        const qint64 waiting =
            services.database()
                .scalar("select EMAIL_ID from MESSAGE_EMAIL_QUEUE where EMAIL_TO = 'client@example.com'")
                .toInt64();
        // The dialog must be expected before SendEmails, which shows it before it returns. The
        // call is given the key of the waiting message alone, so the refused one has no part in
        // the text that is shown.
        services.ui.expectMessage("Failed to send some messages.\n\nThere is no message account set.\n\nThey wait in "
                                  "the e-mail queue and go out once an account is set up.");
        window.SendEmails({waiting});
    }
    // The run from the window must leave the message without an error too; with one, the next run
    // would pass it over, as a failed message is not tried again by itself.
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_EMAIL_QUEUE where EMAIL_ERROR is null").toInt(),
              1);

    MailSink sink;
    addAccount({.port = sink.port()});
    // The same queue is run again with nothing changed but the new account. The message names no
    // account, so it takes the one that is there now.
    run = VelMessaging().SendQueuedMessages();
    EXPECT_EQ(run.Sent, 1);
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_TRUE(sink.messages()[0].contains("Subject: Waits"));
    EXPECT_THAT(rows("select EMAIL_TO from MESSAGE_EMAIL_SENT"), ElementsAre("client@example.com"));
    // With an account set up, a message that failed before is left for Requeue, and Send does not blame the account.
    {
        // What is left is the message without a subject. Without keys SendEmails takes the whole
        // queue, and its text now points to the errors of the messages and no longer to a missing
        // account.
        TVelMessagingMailQueueFrame window;
        ASSERT_EQ(window.RowCount(), 1);
        services.ui.expectMessage(
            "Failed to send some messages.\n\nThey wait in the e-mail queue, each with its error, to be sent again.");
        window.SendEmails();
    }
}

/// The queue's window shows each recipient's address whole, with every other column in sight.
TEST_F(Messaging, TheQueueWindowShowsEachAddressWhole)
{
    // The port leads nowhere because nothing is sent here; the account is needed for its name,
    // which fills a column of the grid. The longest of the addresses has 37 characters and the
    // shortest 12, so a width taken from one row alone would show up in another.
    const qint64 account = addAccount({.port = 1});
    Transaction queue(VelDM->cnVel);
    for (const char* to : {"finance@brightwater.example", "accounts.payable@calder-mills.example", "ab@c.example"})
        queue.execute(
            SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, "
                             "ACCOUNT_ID) values ('Balances as at 31 December', :T, 'Body', :A)"),
            {{"T", to}, {"A", account}});
    queue.commit();
    QWidget* window = ShowMailQueueWindow();
    // Lets the window finish its layout; widths read before that would not be those the user sees.
    UiDriver::settle();
    GridDriver grid(*window, "grQueue");
    ASSERT_EQ(grid.rows({"EMAIL_TO"}).size(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(grid.showsWhole(row, "EMAIL_TO")) << qPrintable(grid.cell(row, "EMAIL_TO"));
    // Gathered only to explain a failure: the widths of all columns are printed beside the check
    // that did not hold.
    QString widths;
    for (const auto& slot : grid->view().places().columnSlots())
        widths += QString(" %1=%2").arg(slot.column->name()).arg(slot.width);
    EXPECT_TRUE(grid.showsWhole(0, "ACCOUNT_NAME")) << qPrintable(widths);
    // A range of 0 for the horizontal scroll bar means that all columns fit into the grid
    // together. Showing the addresses whole must not push another column out of sight.
    EXPECT_EQ(grid->view().places().maximumScrollX(), 0) << "in " << grid->width() << ":" << qPrintable(widths);
    window->close();
}

// The queue closed and opened again before the program turns to other work opens anew and stays, where the closed one
// on its way out was shown and then went.
TEST_F(Messaging, TheQueueWindowClosedAndOpenedAgainAtOnceStaysOpen)
{
    ShowMailQueueWindow()->close();
    // A QPointer turns null when its widget is deleted, so the check after the event loop has run
    // can tell a window that went from one that is merely hidden. With a plain pointer that check
    // would read a deleted object.
    const QPointer<QWidget> again = ShowMailQueueWindow();
    UiDriver::settle();
    ASSERT_TRUE(again) << "the window went";
    EXPECT_TRUE(again->isVisible());
    again->close();
}

/// The queue tells the day each message was made and the hour a scheduled one waits for. Each title has its filter
/// button, and typing finds a message by the column in focus; no filter row takes a line from the messages.
TEST_F(Messaging, TheQueueWindowDatesItsMessagesAndFindsOneByItsTitlesButtonOrByTyping)
{
    // Again nothing is sent, so the fixed date below may lie in the past without any effect on the
    // test.
    const qint64 account = addAccount({.port = 1});
    const QDateTime due(QDate(2027, 1, 4), QTime(14, 35));
    Transaction queue(VelDM->cnVel);
    for (const char* to : {"finance@brightwater.example", "accounts.payable@calder-mills.example", "ab@c.example"})
        queue.execute(
            SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, "
                             "ACCOUNT_ID, EMAIL_SCHEDULED, EMAIL_SCHEDULED_FOR) values ('Balances', :T, 'Body', :A, "
                             "1, :WHEN)"),
            {{"T", to}, {"A", account}, {"WHEN", due}});
    // Scheduled without a time, this message is held until somebody sends it, and the column says
    // "Manual sending" instead of leaving the cell empty. Its long error text also has to leave
    // room for the other columns.
    queue.execute(
        SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, "
                         "ACCOUNT_ID, EMAIL_SCHEDULED, EMAIL_ERROR) values ('Held', 'held@c.example', 'Body', "
                         ":A, 1, 'Failed to connect to localhost port 1 after 0 ms: Connection refused')"),
        {{"A", account}});
    queue.commit();
    QWidget* window = ShowMailQueueWindow();
    UiDriver::settle();
    GridDriver grid(*window, "grQueue");
    ASSERT_EQ(grid.rows({"EMAIL_TO"}).size(), 4);
    EXPECT_EQ(grid.cell(grid.rowOf("EMAIL_TO", "held@c.example"), "EMAIL_SCHEDULED_FOR"), "Manual sending");
    // The four columns are checked in every row, since the rows differ in the length of the
    // address and in what stands for the schedule.
    for (int row = 0; row < 4; ++row)
        for (const QString column : {"EMAIL_SCHEDULED_FOR", "EMAIL_CREATED", "EMAIL_TO", "ACCOUNT_NAME"})
            EXPECT_TRUE(grid.showsWhole(row, column)) << qPrintable(grid.cell(row, column));
    EXPECT_EQ(grid->view().places().maximumScrollX(), 0);
    EXPECT_EQ(grid.cell(0, "EMAIL_CREATED"), QLocale().toString(QDate::currentDate(), displayFormats().datePattern()));
    const QString scheduled = grid.cell(grid.rowOf("EMAIL_TO", "ab@c.example"), "EMAIL_SCHEDULED_FOR");
    // The year and the time are looked for separately, so the cell is free in how it writes the
    // rest of the date. Both time and pattern come from the program's display settings and the
    // current locale, not from a fixed text.
    EXPECT_TRUE(scheduled.contains("2027") &&
                scheduled.contains(QLocale().toString(due.time(), displayFormats().timePattern())))
        << qPrintable(scheduled);
    EXPECT_EQ(grid->view().places().filterArea().height(), 0);

    // Picks one value under the column's title, which leaves one of the four rows. The filter is
    // cleared again before the next step, because the search by typing must have the other rows to
    // move to.
    grid.pickFilterValues("EMAIL_TO", {"ab@c.example"});
    EXPECT_THAT(grid.rows({"EMAIL_TO"}), ElementsAre("ab@c.example"));
    grid->columns().clearFilters();
    UiDriver::settle();

    // The click puts both the keyboard focus and the current column on the addresses. The letters
    // go to whichever widget has the focus and are looked for in that column; "acc" fits only
    // accounts.payable@calder-mills.example.
    grid.click(0, "EMAIL_TO");
    QTest::keyClicks(QApplication::focusWidget(), "acc");
    UiDriver::settle();
    EXPECT_EQ(grid.current("EMAIL_TO"), "accounts.payable@calder-mills.example");
    window->close();
}

/// The preview shows the message in focus, also when a run took away the one it showed: it never shows a message that
/// is no longer the current one.
TEST_F(Messaging, TheQueuePreviewFollowsTheCurrentMessageWhenSendTakesTheShownOneAway)
{
    // The first message is due and plain, the second is HTML and waits until tomorrow. One Send
    // therefore takes away just the message that is shown, and the preview has to change both its
    // text and the kind of view it uses.
    MailSink sink;
    const qint64 account = addAccount({.port = sink.port()});
    Transaction queue(VelDM->cnVel);
    queue.execute(
        SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, "
                         "ACCOUNT_ID, EMAIL_IS_HTML) values ('Now', 'now@example.com', 'Goes out now', :A, 0)"),
        {{"A", account}});
    queue.execute(SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, "
                                   "ACCOUNT_ID, EMAIL_IS_HTML, EMAIL_SCHEDULED, EMAIL_SCHEDULED_FOR) values ('Later', "
                                   "'later@example.com', '<p>Goes out <b>tomorrow</b></p>', :A, 1, 1, :WHEN)"),
                  {{"A", account}, {"WHEN", QDateTime::currentDateTime().addDays(1)}});
    queue.commit();
    QWidget* window = ShowMailQueueWindow();
    UiDriver::settle();
    GridDriver grid(*window, "grQueue");
    auto* preview = window->findChild<QStackedWidget*>("pnPreview");
    auto* plain = window->findChild<QPlainTextEdit*>("memPreview");
    auto* html = window->findChild<QTextBrowser*>("htmlPreview");
    // The three widgets are found by their object names and used without further checks, so the
    // test stops here if one of them was renamed.
    ASSERT_TRUE(preview && plain && html);
    ASSERT_EQ(grid.current("EMAIL_TO"), "now@example.com");
    EXPECT_EQ(preview->currentWidget(), plain);
    EXPECT_EQ(plain->toPlainText(), "Goes out now");

    // The dialog says "Done" although one message stays behind: a message scheduled for later does
    // not count as unsent.
    services.ui.expectMessage("Done");
    services.ui.click(*window, "btnSend");
    services.ui.verify();
    EXPECT_EQ(sink.messages().size(), 1);
    ASSERT_EQ(grid.current("EMAIL_TO"), "later@example.com");
    EXPECT_EQ(preview->currentWidget(), html);
    // The text without its tags shows that the body was laid out as HTML; a preview that showed
    // the source would still have the <b> in it.
    EXPECT_EQ(html->toPlainText(), "Goes out tomorrow");
    window->close();
}

// Each row gets the template filled with its own values and, read while that row is current, its own attachment; a
// row without an address goes to the recipients given. Without the template, or with no rows chosen, nothing goes.
TEST_F(Messaging, ATemplateMailingFillsEachRowsMessageAndAttachmentFromThatRow)
{
    // Both templates belong to the class LETTERS, so it is the name that decides between them. One
    // is HTML and the other plain, and both use the same field, which lets the test compare how
    // the same value is written into each.
    services.database().execute(
        "insert into MESSAGE_TEMPLATES (TEMPLATE_NAME, TEMPLATE_SUBJECT, TEMPLATE_BODY, TEMPLATE_CLASS, "
        "TEMPLATE_IS_HTML) values ('Letter', 'Balance of {{Client.NAME}}', '<p>Dear {{Client.NAME}}</p>', 'LETTERS', 1)");
    services.database().execute("insert into MESSAGE_TEMPLATES (TEMPLATE_NAME, TEMPLATE_SUBJECT, TEMPLATE_BODY, "
                                "TEMPLATE_CLASS, TEMPLATE_IS_HTML) values ('Note', 'Note', 'Dear {{Client.NAME}}', "
                                "'LETTERS', 0)");
    DataSet clients;
    clients.createTable({Field{"NAME", FieldType::String, 40}, Field{"EMAIL", FieldType::String, 80}});
    // A name with markup characters is text in an HTML body, and stays as it is in the subject and a plain body.
    const QString alfa = R"(Alfa & "Co" <b>Ltd</b>)";
    const std::vector<RowId> chosen{clients.append({{"NAME", alfa}, {"EMAIL", "alfa@example.com"}}),
                                    clients.append({{"NAME", "Beta"}, {"EMAIL", ""}}),
                                    clients.append({{"NAME", "Gama"}, {"EMAIL", "gama@example.com"}})};
    TMustacheObjectList objects;
    objects.AddObject("Clients", "Client", clients);
    // The data set is captured by reference and read when the content is asked for. The text is
    // right only if the service makes a row current before it reads that row's attachment, and
    // clients must outlive the mailing.
    const TOnDemandAttachment statement{"statement.txt", "text/plain",
                                        [&clients] { return ("Statement of " + clients["NAME"].toString()).toUtf8(); }};
    const auto mail = [&](const QString& name, const std::vector<RowId>& these) {
        VelMessaging().SendMessagesFromTemplate("LETTERS", name, &objects, "Client", "EMAIL", &these,
                                                {"office@example.com"}, {statement}, {.AddToQueue = true});
    };
    // There is no template called "Missing". In the second call the pointer to the rows is not
    // null but the list is empty, and that must mean no rows and not all of them.
    mail("Missing", chosen);
    mail("Letter", {});
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_EMAIL_QUEUE"), 0);
    // A mailing that only fills the queue goes in whole or not at all.
    const TOnDemandAttachment broken{"statement.txt", "text/plain", [&clients]() -> QByteArray {
                                         if (clients["NAME"].toString() == "Beta")
                                             throw Error("The statement of Beta cannot be made.");
                                         return "Statement";
                                     }};
    // The attachment fails at Beta, the second row, when the message for Alfa has already been
    // filled. The empty queue afterwards shows that Alfa's message was taken back with the rest,
    // so the mailing can be repeated without sending anybody a second copy.
    EXPECT_THAT(errorOf([&] {
                    VelMessaging().SendMessagesFromTemplate("LETTERS", "Letter", &objects, "Client", "EMAIL", &chosen,
                                                            {"office@example.com"}, {broken}, {.AddToQueue = true});
                }),
                HasSubstr("Beta"));
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_EMAIL_QUEUE"), 0);

    mail("Letter", chosen);
    // For Alfa the subject and the attachment have the name as it is, while the HTML body has & as
    // &amp;, the quotes as &quot; and the angle brackets as &lt; and &gt;. The join also shows
    // that each attachment is on the message of its own row.
    EXPECT_THAT(
        rows("select Q.EMAIL_TO, Q.EMAIL_SUBJECT, Q.EMAIL_BODY, Q.EMAIL_IS_HTML, Q.TEMPLATE_CLASS, "
             "cast(A.ATTACHMENT_DATA as varchar(100)) from MESSAGE_EMAIL_QUEUE Q "
             "join MESSAGE_EMAIL_ATTACHMENTS A on A.EMAIL_ID = Q.EMAIL_ID order by Q.EMAIL_ID"),
        ElementsAre("alfa@example.com|Balance of " + alfa +
                        "|<p>Dear Alfa &amp; &quot;Co&quot; &lt;b&gt;Ltd&lt;/b&gt;</p>|1|LETTERS|Statement of " + alfa,
                    "office@example.com|Balance of Beta|<p>Dear Beta</p>|1|LETTERS|Statement of Beta",
                    "gama@example.com|Balance of Gama|<p>Dear Gama</p>|1|LETTERS|Statement of Gama"));
    // Clears the queue so that the single row expected next can only come from the plain template.
    // There the name stands unescaped, since a reader of plain text would see the entities
    // themselves.
    services.database().execute("delete from MESSAGE_EMAIL_QUEUE");
    mail("Note", {chosen[0]});
    EXPECT_THAT(rows("select EMAIL_BODY, EMAIL_IS_HTML from MESSAGE_EMAIL_QUEUE"), ElementsAre("Dear " + alfa + "|0"));
}

// Neither of the two sends asks for the queue. With the service switched on, the call without an
// account is left in the queue for it, and the call that names one goes out at once.
TEST_F(Messaging, WithTheMailerServiceOnlyMessagesForAnExplicitAccountAreSentAtOnce)
{
    MailSink sink;
    const qint64 account = addAccount({.port = sink.port()});
    EXPECT_FALSE(VelMessaging().Options().GetOption("General.UseMailerService"));
    EXPECT_TRUE(VelMessaging().Options().GetOption("Events.Tasks"));
    EXPECT_FALSE(VelMessaging().Options().GetOption("Events.Engagement"));
    services.database().execute("execute procedure UPDATE_MESSAGE_OPTIONS('General', 'UseMailerService', 1)");
    // Reads the options again now instead of waiting for the server's event to reach the cache, so
    // the next check does not depend on time.
    VelMessaging().Options().RefreshOptions();
    ASSERT_TRUE(VelMessaging().Options().GetOption("General.UseMailerService"));

    VelMessaging().SendMessage("Body", "For the service", {"one@example.com"}, {}, false, {});
    VelMessaging().SendMessage("Body", "At once", {"two@example.com"}, {}, false, {.AccountID = account});
    // The message waits without an error: it was handed over and not tried. The one that was sent
    // at once never shows up in the queue.
    EXPECT_THAT(rows("select EMAIL_SUBJECT, EMAIL_ERROR from MESSAGE_EMAIL_QUEUE"),
                ElementsAre("For the service|<null>"));
    EXPECT_THAT(rows("select EMAIL_SUBJECT from MESSAGE_EMAIL_SENT"), ElementsAre("At once"));
}

/// What one login may do with another's mail, tried at the server under ordinary logins.
TEST_F(Messaging, AnEmployeeSendsOnlyThroughHisOwnOrPublicAccountsAndSeesOnlyHisOwnMail)
{
    const qint64 own = addAccount({.port = 1});
    const qint64 shared = addAccount({.port = 1, .isPublic = true});
    VelMessaging().SendMessage("Secret", "Anna's", {"client@example.com"}, {pdf()}, false, {.AddToQueue = true});
    const qint64 annas = services.database().scalar("select EMAIL_ID from MESSAGE_EMAIL_QUEUE").toInt64();

    // The statements below run on a connection of Boris's own, past the program's windows, so what
    // refuses them is the server and not a disabled button.
    Connection connection(services.database().options("BORIS"));
    // The commit is inside the guarded part, so a refusal that comes only at the commit is
    // reported too. Each statement has its own transaction, and a failed one leaves nothing behind
    // for the next.
    const auto as = [&](const QString& sql, const Params& params = {}) {
        return errorOf([&] {
            Transaction work(connection);
            work.execute(SqlText::dynamic(sql), params);
            work.commit();
        });
    };
    const auto count = [&](const QString& sql) {
        Transaction read(connection);
        return read.scalar(SqlText::dynamic(sql)).toInt();
    };
    const QString queue = "insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, ACCOUNT_ID) "
                          "values ('Boris', 'x@example.com', :A)";
    // Anna's private account is named in three ways: in a row for the queue, in the procedure that
    // queues a client's message, and in the one that logs a sent message. Each way has to refuse
    // it by itself, for closing one does not close the others.
    EXPECT_THAT(as(queue, {{"A", own}}), HasSubstr("NoPermissions"));
    EXPECT_THAT(as("select EMAIL_ID from ADD_CRM_CONTR_MESSAGE_EMAIL_QE('S', 'x@example.com', null, null, 'B', null, "
                   "null, 'CRM_CONTRACTORS', :A)",
                   {{"A", own}}),
                HasSubstr("NoPermissions"));
    EXPECT_THAT(
        as("select * from ADD_MESSAGE_EMAIL_SENT(null, 'S', 'x@example.com', null, null, 'B', :A, 0)", {{"A", own}}),
        HasSubstr("NoPermissions"));
    // The public account is open to him, and this leaves one queued message of his own. The counts
    // that follow are therefore 1 account, 1 message and 0 attachments, with Anna's account,
    // message and attachment not among them.
    EXPECT_EQ(as(queue, {{"A", shared}}), "no error");
    EXPECT_EQ(count("select count(*) from VIEW_USER_MESSAGE_ACCOUNTS"), 1);
    EXPECT_EQ(count("select count(*) from VIEW_USER_MESSAGE_EMAIL_QUEUE"), 1);
    EXPECT_EQ(count("select count(*) from VIEW_USER_MESSAGE_EML_Q_ATTACH"), 0);

    // Anna's queued message is out of his reach: he cannot move, change, delete or add to it, nor forge its key.
    const Params hers{{"ID", annas}};
    EXPECT_THAT(as("execute procedure SET_USER_MESSAGING_EMAIL_SENT(:ID)", hers), HasSubstr("NoPermissions"));
    EXPECT_THAT(as("insert into VIEW_USER_MESSAGE_EML_Q_ATTACH (EMAIL_ID, ATTACHMENT_NAME) values (:ID, 'x')", hers),
                HasSubstr("NoPermissions"));
    EXPECT_THAT(as("select * from ADD_MESSAGE_EMAIL_SENT(:ID, 'S', 'x@example.com', null, null, 'B', null, 0)", hers),
                HasSubstr("NoPermissions"));
    // Through the view her row does not exist for him, so the change and the deletion touch no row
    // and end without an error. That they did nothing is shown only by the reading of the base
    // table further down.
    EXPECT_EQ(as("update VIEW_USER_MESSAGE_EMAIL_QUEUE set EMAIL_TO = 'me@example.com' where EMAIL_ID = :ID", hers),
              "no error");
    EXPECT_EQ(as("delete from VIEW_USER_MESSAGE_EMAIL_QUEUE where EMAIL_ID = :ID", hers), "no error");
    // Sending through a public account does not include the right to change or delete it.
    EXPECT_THAT(as("execute procedure UPDATE_MESSAGE_ACCOUNTS(:A, 'Mine', 'e-mail', 'u', null, 'h', 'b@example.com', "
                   "'B', 1, 0, 0, 1, 25)",
                   {{"A", shared}}),
                HasSubstr("NoPermissions"));
    EXPECT_THAT(as("execute procedure DELETE_MESSAGE_ACCOUNTS(:A)", {{"A", shared}}), HasSubstr("NoPermissions"));
    // This refusal has other words than those before it: HasSubstr heeds upper and lower case, so
    // "permission" would not match "NoPermissions".
    EXPECT_THAT(as("execute procedure UPDATE_MESSAGE_OPTIONS('General', 'UseMailerService', 1)"),
                HasSubstr("permission"));
    EXPECT_THAT(rows(QString("select EMAIL_TO, EMPLOYEE_ID from MESSAGE_EMAIL_QUEUE where EMAIL_ID = %1").arg(annas)),
                ElementsAre(QString("client@example.com|%1").arg(anna)));
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_EMAIL_ATTACHMENTS").toInt(), 1);
    // The one option that is on is Tasks, as at the start. A second one would mean that his call
    // had switched on the mailer service after all.
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_OPTIONS where OPTION_VALUE = 1").toInt(), 1);
}

/// A queued message names the account it goes through; while one waits, the account is not deleted, for the message
/// would then go out through the default account, from another sender.
TEST_F(Messaging, AnAccountWithMessagesWaitingInAQueueIsNotDeleted)
{
    const qint64 own = addAccount({.port = 1});
    const qint64 shared = addAccount({.port = 1, .isPublic = true});
    VelMessaging().SendMessage("Body", "Mine", {"client@example.com"}, {}, false,
                               {.AddToQueue = true, .AccountID = own});
    // Boris queues his message on a connection of his own, so it belongs to him and Anna's login
    // cannot see it. The server must count it all the same when she deletes her account.
    Connection borisLogin(services.database().options("BORIS"));
    {
        Transaction work(borisLogin);
        work.execute(SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, ACCOUNT_ID) "
                                      "values ('His', 'x@example.com', :A)"),
                     {{"A", shared}});
        work.commit();
    }
    const auto deleteAccount = [](qint64 account) {
        return errorOf([&] {
            Transaction work(VelDM->cnVel);
            work.execute(SqlText::dynamic("execute procedure DELETE_MESSAGE_ACCOUNTS(:A)"), {{"A", account}});
            work.commit();
        });
    };
    // Anna's own message and Boris's, which she cannot see, each keep their account.
    EXPECT_THAT(deleteAccount(own), HasSubstr("RecordInUse"));
    EXPECT_THAT(deleteAccount(shared), HasSubstr("RecordInUse"));
    // Both messages still name their accounts. A deletion that was refused only after it had
    // emptied the reference would be caught here.
    EXPECT_THAT(rows("select EMAIL_SUBJECT || ' ' || ACCOUNT_ID from MESSAGE_EMAIL_QUEUE order by EMAIL_SUBJECT"),
                ElementsAre(QString("His %1").arg(shared), QString("Mine %1").arg(own)));

    // Once the messages are gone, the accounts go; so do an employee's, with his own waiting messages.
    services.database().execute("delete from MESSAGE_EMAIL_QUEUE");
    EXPECT_EQ(deleteAccount(own), "no error");
    EXPECT_EQ(deleteAccount(shared), "no error");
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_ACCOUNTS").toInt(), 0);
    // Written straight into the table, because the procedure on Anna's connection would make the
    // account hers. The generator gives the key, and the statement returns it for the message that
    // follows.
    const qint64 his = services.database()
                           .scalar("insert into MESSAGE_ACCOUNTS (ACCOUNT_ID, EMPLOYEE_ID, ACCOUNT_NAME) values "
                                   "(gen_id(GEN_MESSAGE_ACCOUNTS_ID, 1), :E, 'His') returning ACCOUNT_ID",
                                   {{"E", boris}})
                           .toInt64();
    services.database().execute("insert into MESSAGE_EMAIL_QUEUE (EMPLOYEE_ID, ACCOUNT_ID, EMAIL_TO) "
                                "values (:E, :A, 'x@example.com')",
                                {{"E", boris}, {"A", his}});
    // Deleting the employee must not be stopped by his own waiting message, although the same kind
    // of message stops the deletion of an account. The message goes with him.
    services.database().execute("delete from EMPLOYEE where EMPLOYEE_ID = :E", {{"E", boris}});
    EXPECT_EQ(services.database().scalar("select count(*) from MESSAGE_EMAIL_QUEUE").toInt(), 0);
}

/// A message queued through a colleague's public account that he has made private since is not sent through it: the
/// run finds the account no more and the message waits, without an error, until it is public again.
TEST_F(Messaging, AMessageQueuedThroughAnAccountMadePrivateSinceWaitsAndIsNotSentThroughIt)
{
    MailSink sink;
    const qint64 his =
        services.database()
            .scalar("insert into MESSAGE_ACCOUNTS (ACCOUNT_ID, EMPLOYEE_ID, ACCOUNT_NAME, ACCOUNT_SERVER, "
                    "ACCOUNT_SERVER_SMTP_PORT, ACCOUNT_SENDER_ADDRESS, ACCOUNT_SERVER_ACCEPT_ALL_CRTS, "
                    "ACCOUNT_IS_PUBLIC) values (gen_id(GEN_MESSAGE_ACCOUNTS_ID, 1), :E, 'Boris shares', 'localhost', "
                    ":PORT, 'boris@example.com', 1, 1) returning ACCOUNT_ID",
                    {{"E", boris}, {"PORT", sink.port()}})
            .toInt64();
    // Queued while the account is still public, so naming it is allowed. The switch is turned only
    // afterwards, which leaves a message in the queue that could no longer be added now.
    VelMessaging().SendMessage("Body", "Through his", {"client@example.com"}, {}, false,
                               {.AddToQueue = true, .AccountID = his});
    const QString madePublic = "update MESSAGE_ACCOUNTS set ACCOUNT_IS_PUBLIC = %1 where ACCOUNT_ID = %2";
    services.database().execute(madePublic.arg(0).arg(his));
    TQueueRun run = VelMessaging().SendQueuedMessages();
    EXPECT_EQ(run.Sent, 0);
    // The message is counted as one without an account and keeps the key of Boris's account. It
    // has no error, so once the account is public again the next run takes it up without a
    // requeue.
    EXPECT_EQ(run.WithoutAccount, 1);
    EXPECT_TRUE(sink.messages().isEmpty());
    EXPECT_THAT(rows("select ACCOUNT_ID, coalesce(EMAIL_ERROR, 'none') from MESSAGE_EMAIL_QUEUE"),
                ElementsAre(QString("%1|none").arg(his)));
    EXPECT_THAT(rows("select EMAIL_ID from MESSAGE_EMAIL_SENT"), testing::IsEmpty());

    services.database().execute(madePublic.arg(1).arg(his));
    run = VelMessaging().SendQueuedMessages();
    EXPECT_EQ(run.Sent, 1);
    ASSERT_EQ(sink.messages().size(), 1);
    // His address in the message shows that it went through his account and not through some other
    // one.
    EXPECT_TRUE(sink.messages()[0].contains("boris@example.com"));
}

TEST_F(Messaging, TheServerDrawsTheKeysOfMessagesSoThatNoEmployeeReachesAnothersMailThroughAKeyOfHisChoice)
{
    // Anna has sent a message with its attachment; a message and its log row share their key, and so do the
    // attachments that name it.
    MailSink sink;
    addAccount({.port = sink.port()});
    VelMessaging().SendMessage("Sent", "Anna's sent", {"client@example.com"}, {pdf()}, false, {});
    const qint64 sent = services.database().scalar("select EMAIL_ID from MESSAGE_EMAIL_SENT").toInt64();
    // An increment of 0 reads the generator without moving it, so the sum is the key that the next
    // message will draw. If the last key were 8, next would be 9, and nothing has used it up yet.
    const qint64 next =
        services.database().scalar("select gen_id(GEN_MESSAGE_EMAIL_ID, 0) + 1 from RDB$DATABASE").toInt64();

    Connection connection(services.database().options("BORIS"));
    const auto as = [&](const QString& sql, const Params& params = {}) {
        return errorOf([&] {
            Transaction work(connection);
            work.execute(SqlText::dynamic(sql), params);
            work.commit();
        });
    };
    // Boris names the key of her sent message for a queued one of his, and the key that her next message will draw
    // for one he logs as sent; either would show him her attachments and let him add to them or delete them.
    const Params keys{{"SENT", sent}, {"NEXT", next}};
    // Both attempts bring a key of their own: the first that of a message already sent, the second
    // one that has not been given out. The keys have to be refused whether they are in use or not.
    EXPECT_THAT(as("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_ID, EMAIL_SUBJECT, EMAIL_TO) "
                   "values (:SENT, 'Boris', 'x@example.com')",
                   keys),
                HasSubstr("NoPermissions"));
    EXPECT_THAT(as("select * from ADD_MESSAGE_EMAIL_SENT(:NEXT, 'S', 'x@example.com', null, null, 'B', null, 0)", keys),
                HasSubstr("NoPermissions"));
    // Nor does a message of his take that key by a change of its own.
    EXPECT_EQ(
        as("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO) values ('Boris', 'x@example.com')"),
        "no error");
    // The statement reports no error, so the row has to be read to see what became of it. The
    // difference of 0 means that the message still has the key the server drew, which is next, and
    // that the refused attempts before it used up no key.
    EXPECT_EQ(as("update VIEW_USER_MESSAGE_EMAIL_QUEUE set EMAIL_ID = :SENT", keys), "no error");
    EXPECT_THAT(rows("select EMAIL_ID - " + QString::number(next) + ", EMAIL_SUBJECT from MESSAGE_EMAIL_QUEUE"),
                ElementsAre("0|Boris"));
    // His message is removed so that the queue holds nothing but Anna's next one when the
    // attachments are counted.
    EXPECT_EQ(as("delete from VIEW_USER_MESSAGE_EMAIL_QUEUE"), "no error");

    // Her next message is hers alone: he neither reads nor adds to its attachments.
    VelMessaging().SendMessage("Queued", "Anna's queued", {"client@example.com"}, {pdf()}, false, {.AddToQueue = true});
    {
        Transaction read(connection);
        EXPECT_EQ(read.scalar(SqlText::dynamic("select count(*) from VIEW_USER_MESSAGE_EML_S_ATTACH")).toInt(), 0);
        EXPECT_EQ(read.scalar(SqlText::dynamic("select count(*) from VIEW_USER_MESSAGE_EML_Q_ATTACH")).toInt(), 0);
    }
    // The left join keeps a message that has no attachment and would show it with 0. One
    // attachment on each message means that none was added, lost or moved to the other.
    EXPECT_THAT(rows("select Q.EMAIL_SUBJECT, count(A.ATTACHMENT_ID) from MESSAGE_EMAIL_QUEUE Q "
                     "left join MESSAGE_EMAIL_ATTACHMENTS A on A.EMAIL_ID = Q.EMAIL_ID group by 1"),
                ElementsAre("Anna's queued|1"));
    EXPECT_THAT(rows("select S.EMAIL_SUBJECT, count(A.ATTACHMENT_ID) from MESSAGE_EMAIL_SENT S "
                     "left join MESSAGE_EMAIL_ATTACHMENTS A on A.EMAIL_ID = S.EMAIL_ID group by 1"),
                ElementsAre("Anna's sent|1"));
}

/// A message's Message-ID header, as the mail server took it.
QByteArray messageIdOf(const QByteArray& message)
{
    // Mail lines end in \r\n, and in multiline mode $ stands before the \n, so the \r has to be
    // named. From "Message-ID: <a@b>\r" the group takes "<a@b>"; a message without the header
    // gives an empty result. The name is matched in any case, and the expression is built once for
    // all calls.
    static const QRegularExpression header(R"(^Message-Id:\s*(\S+)\r$)", QRegularExpression::MultilineOption |
                                                                             QRegularExpression::CaseInsensitiveOption);
    return header.match(QString::fromLatin1(message)).captured(1).toLatin1();
}

/// The queue's run in a program of its own, as the queue window's send goes, left to its end: it sends what is due,
/// keeps each refusal with the server's reason and what is scheduled for later, and ends by itself, cleanly. Under the
/// sanitizers its end is their leak check, which the tests' other runs of it, each killed, never reach.
TEST_F(Messaging, ARunLeftToItsEndSendsTheDueMessagesKeepsTheRefusedOnesWithTheirReasonAndEndsCleanly)
{
    // The sink refuses the recipients whose address starts with this text and takes the others, so
    // one run meets both outcomes.
    MailSink sink({.refuse = "refused."});
    const qint64 account = addAccount({.port = sink.port()});
    QStringList recipients;
    // The number is padded to two digits, and every fourth address gets the prefix: client01,
    // client02, client03, refused.client04 and so on. Of the twelve, 4, 8 and 12 are refused and
    // nine go out. The padding keeps the order of the text the same as that of the numbers.
    for (int i = 1; i <= 12; ++i)
        recipients << QString("%1client%2@example.com").arg(i % 4 == 0 ? "refused." : "").arg(i, 2, 10, QChar('0'));
    VelMessaging().SendMessage("Body", "Confirmation", recipients, {pdf()}, false, {.AddToQueue = true});
    Transaction later(VelDM->cnVel);
    later.execute(SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, "
                                   "ACCOUNT_ID, EMAIL_SCHEDULED, EMAIL_SCHEDULED_FOR) values ('Later', "
                                   "'later@example.com', 'Body', :A, 1, :WHEN)"),
                  {{"A", account}, {"WHEN", QDateTime::currentDateTime().addDays(1)}});
    later.commit();

    const ConnectionOptions options = services.database().options("ANNA");
    QProcess worker;
    worker.setProcessChannelMode(QProcess::MergedChannels);
    // The worker is a separate process and has nothing of this program's state, so it is told the
    // host, port, database and login, and the key it needs to decrypt the account's password.
    worker.start(QCoreApplication::applicationDirPath() + "/mail_send_worker",
                 {options.host, QString::number(options.port), options.database, "ANNA",
                  QSettings().value("Messaging/AccountPasswordKey").toString()});
    // The limit is four minutes, given in milliseconds, and only stops a run that hangs. The
    // output is read before the checks so that each failure can print what the worker said.
    ASSERT_TRUE(worker.waitForFinished(240'000)) << "the run did not end";
    const std::string output = worker.readAll().toStdString();
    ASSERT_EQ(worker.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(worker.exitCode(), 0) << output;
    EXPECT_THAT(output, HasSubstr("9 sent"));

    QStringList taken;
    for (const QByteArray& message : sink.messages()) {
        // "X-Envelope-To: " is 15 characters long, so what is left of the first line behind them
        // is the address alone.
        taken << QString::fromLatin1(message.left(message.indexOf("\r\n")).mid(15));
        EXPECT_TRUE(message.contains(QByteArray("%PDF-1.4 confirmation").toBase64()));
    }
    const QStringList due = recipients.filter(QRegularExpression("^client"));
    // The list is compared unsorted: the due messages must arrive in the order in which they were
    // queued, with the refused ones left out and not holding up those behind them.
    EXPECT_EQ(taken, due);
    EXPECT_EQ(sink.refused(), recipients.filter("refused."));
    QStringList logged;
    for (const QString& to : due)
        logged << to + "|1";
    EXPECT_EQ(rows("select S.EMAIL_TO, count(A.ATTACHMENT_ID) from MESSAGE_EMAIL_SENT S left join "
                   "MESSAGE_EMAIL_ATTACHMENTS A on A.EMAIL_ID = S.EMAIL_ID group by S.EMAIL_TO order by 1"),
              logged);
    // The server's reason is long, so the query reduces it to a word if the reply code 550 is in
    // it. An error of another kind would come through in full and fail the comparison, and the
    // scheduled message shows "none".
    EXPECT_THAT(rows("select EMAIL_TO, iif(EMAIL_ERROR containing '550', 'refused', coalesce(EMAIL_ERROR, 'none')) "
                     "from MESSAGE_EMAIL_QUEUE order by EMAIL_TO"),
                ElementsAre("later@example.com|none", "refused.client04@example.com|refused",
                            "refused.client08@example.com|refused", "refused.client12@example.com|refused"));
}

/// The server keeps the eleventh message but its answer never comes: that one stays queued, and the next run sends it
/// again under the same Message-ID, with the ten that the killed run never reached.
TEST_F(Messaging, ARunKilledHalfWayLeavesWhatWasReceivedMarkedSentAndTheNextRunSendsTheRestAndTheOneInDoubtAgain)
{
    // The sink answers ten messages, then takes the eleventh and stays silent. keepHung leaves
    // that one among its messages, so it can be compared with the copy the next run sends.
    MailSink stalling({.hangAfter = 10, .keepHung = true});
    const qint64 account = addAccount({.port = stalling.port()});
    QStringList recipients;
    for (int i = 1; i <= 20; ++i)
        recipients << QString("client%1@example.com").arg(i, 2, 10, QChar('0'));
    VelMessaging().SendMessage("Body", "Confirmation", recipients, {pdf()}, false, {.AddToQueue = true});

    const ConnectionOptions options = services.database().options("ANNA");
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedChannels);
    worker.start(QCoreApplication::applicationDirPath() + "/mail_send_worker",
                 {options.host, QString::number(options.port), options.database, "ANNA",
                  QSettings().value("Messaging/AccountPasswordKey").toString()});
    // The eleventh message at the sink is the signal that the worker now waits for an answer that
    // will not come. Killing it earlier would give a different split of the messages.
    ASSERT_TRUE(stalling.waitFor(11));
    const auto sentCount = [&] {
        return services.database().scalar("select count(*) from MESSAGE_EMAIL_SENT").toInt();
    };
    // Looks every 100 ms, for a minute at the longest, until the ten answered messages are logged.
    // The sink's count alone tells what was received, not what the worker has committed.
    for (int wait = 0; wait < 600 && sentCount() < 10; ++wait)
        QThread::msleep(100);
    // Ends the process with no chance to tidy up, so whatever the tables show afterwards was
    // committed while it was running.
    worker.kill();
    worker.waitForFinished();

    EXPECT_EQ(sentCount(), 10);
    // Ten of the twenty are left, the eleventh among them: without an answer the run could not
    // know that the server had kept it.
    EXPECT_EQ(VelMessaging().GetQueueMessageCount(), 10);
    MailSink rest;
    // The next run goes to a second sink that answers, so its ten messages can be told from the
    // eleven that the first one holds.
    services.database().execute("update MESSAGE_ACCOUNTS set ACCOUNT_SERVER_SMTP_PORT = :P where ACCOUNT_ID = :A",
                                {{"P", rest.port()}, {"A", account}});
    EXPECT_EQ(VelMessaging().SendQueuedMessages().Sent, 10);

    // Every client got one message, whichever run sent it, and the one in doubt two with one Message-ID.
    std::map<QString, std::set<QByteArray>> ids;
    QStringList received;
    for (const QByteArray& message : stalling.messages() + rest.messages()) {
        const QString to = QString::fromLatin1(message.left(message.indexOf("\r\n")).mid(15));
        received << to;
        ids[to].insert(messageIdOf(message));
    }
    received.sort();
    // Eleven and ten messages make 21 for twenty clients. The list is already in sorted order, and
    // the second client11 belongs at index 11, right behind the first at index 10.
    QStringList expected = recipients;
    expected.insert(11, "client11@example.com");
    EXPECT_EQ(received, expected);
    std::set<QByteArray> distinct;
    // The set of each client has one member even for client11, who got two messages: the
    // Message-ID belongs to the queued message and not to the attempt, so a mail program can see
    // that the two are one.
    for (const auto& [to, itsIDs] : ids) {
        EXPECT_EQ(itsIDs.size(), 1u) << to.toStdString() << " got copies under different Message-IDs";
        EXPECT_TRUE(itsIDs.begin()->startsWith('<') && itsIDs.begin()->endsWith("@example.com>"))
            << itsIDs.begin()->toStdString();
        distinct.insert(*itsIDs.begin());
    }
    // One Message-ID shared by all would pass the check above, so the twenty are compared with
    // each other as well.
    EXPECT_EQ(distinct.size(), 20u) << "two messages share a Message-ID";
    EXPECT_EQ(rest.messages().size(), 10);
    EXPECT_EQ(sentCount(), 20);
    EXPECT_EQ(VelMessaging().GetQueueMessageCount(), 0);
}

/// Two copies of the program of one employee send the queue at once. The first has taken the first message and is
/// reading it when the second runs from start to end: the second leaves the message that the first holds, and the
/// first leaves the one that the second has sent. Each client gets one message.
TEST_F(Messaging, TwoRunsOfOneEmployeesQueueAtOnceSendEachMessageOnce)
{
    MailSink sink;
    addAccount({.port = sink.port()});
    VelMessaging().SendMessage("Body", "Confirmation", {"first@example.com", "second@example.com"}, {pdf()}, false,
                               {.AddToQueue = true});

    const ConnectionOptions options = services.database().options("ANNA");
    std::string other;
    {
        // Names the owner of the hook and ends with this block, so the checks after it run without
        // the hook.
        const QObject meanwhile;
        // Lets the worker start once only. It is set before the worker runs, and the later
        // readings of attachments in this program then pass straight through.
        bool started = false;
        beforeEachStatement().add(&meanwhile, [&](const SqlText& sql) {
            // This is the statement by which a run reads a queued message's attachments. When it
            // comes up, the first run has taken its message but has not sent it yet.
            if (started || !sql.text().contains("ATTACHMENT_DATA from VIEW_USER_MESSAGE_EML_Q_ATTACH"))
                return;
            started = true;
            QProcess worker;
            worker.setProcessChannelMode(QProcess::MergedChannels);
            worker.start(QCoreApplication::applicationDirPath() + "/mail_send_worker",
                         {options.host, QString::number(options.port), options.database, "ANNA",
                          QSettings().value("Messaging/AccountPasswordKey").toString()});
            // Waiting inside the hook holds up the first run in the middle of its message while
            // the worker goes through the whole queue. That makes the overlap certain, where two
            // processes started side by side would meet only by chance.
            worker.waitForFinished(240'000);
            other = worker.readAll().toStdString();
        });
        TQueueRun run;
        // Finding the second message already gone must not be an error for the first run, so the
        // absence of one is checked by itself.
        EXPECT_EQ(errorOf([&] { run = VelMessaging().SendQueuedMessages(); }), "no error");
        ASSERT_TRUE(started);
        EXPECT_EQ(run.Sent, 1);
    }
    EXPECT_THAT(other, HasSubstr("1 sent"));
    QStringList received;
    for (const QByteArray& message : sink.messages())
        received << QString::fromLatin1(message.left(message.indexOf("\r\n")).mid(15));
    received.sort();
    EXPECT_THAT(received, ElementsAre("first@example.com", "second@example.com"));
    EXPECT_THAT(rows("select EMAIL_TO from MESSAGE_EMAIL_SENT order by EMAIL_TO"),
                ElementsAre("first@example.com", "second@example.com"));
    EXPECT_EQ(VelMessaging().GetQueueMessageCount(), 0);
}

// The server goes away just as the second message's attachments are read, and is back at once. The first message went
// out and is logged; the second is still queued as it was, with no error for the user to requeue, and the loss reaches
// the user, whom the program asks to reconnect; the next Send sends it, and each client has one message.
TEST_F(Messaging, AServerLostWhileAMessageIsReadLeavesItQueuedForTheNextRunAndSendsNothingTwice)
{
    MailSink sink;
    addAccount({.port = sink.port()});
    VelMessaging().SendMessage("Body", "Confirmation", {"first@example.com", "second@example.com"}, {pdf()}, false,
                               {.AddToQueue = true});
    // Opened while the server is still there, and used for both Sends, so the same window has to
    // work on after the connection was lost.
    TVelMessagingMailQueueFrame window;
    ASSERT_EQ(window.RowCount(), 2);

    // The connection's own "Lost database connection. Reconnect?", which may come before the error does.
    services.ui.onOtherDialog([&](QWidget& question) { services.ui.click(question, "Yes"); });
    {
        const QObject cut;
        // The hook runs before the statement. At the first reading it does nothing; at the second
        // the server is restarted, so the first message is through and the second is lost before
        // its attachments have come.
        int reads = 0;
        beforeEachStatement().add(&cut, [&](const SqlText& sql) {
            // What a run reads of a message to send it; the window reads only the names of the attachments.
            if (sql.text().contains("ATTACHMENT_DATA from VIEW_USER_MESSAGE_EML_Q_ATTACH") && ++reads == 2)
                services.server().restart();
        });
        services.ui.expectError("Error reading data from the connection.");
        services.ui.click(window, "btnSend");
        // If the run's statement were worded differently, the hook would never fire and the server
        // would never go away. The test stops here instead of going on without the loss it is
        // about.
        ASSERT_GE(reads, 2);
    }
    services.ui.verify();
    EXPECT_THAT(rows("select EMAIL_TO from MESSAGE_EMAIL_SENT"), ElementsAre("first@example.com"));
    // An error on this row would keep the next run from taking the message, so the loss of the
    // connection must not be written down as a failure of the message.
    EXPECT_THAT(rows("select EMAIL_TO, coalesce(EMAIL_ERROR, 'no error') from MESSAGE_EMAIL_QUEUE"),
                ElementsAre("second@example.com|no error"));
    EXPECT_EQ(sink.messages().size(), 1);

    services.ui.expectMessage("Done");
    services.ui.click(window, "btnSend");
    EXPECT_THAT(rows("select EMAIL_TO from MESSAGE_EMAIL_SENT order by EMAIL_ID"),
                ElementsAre("first@example.com", "second@example.com"));
    // Not sorted, since the two Sends come one after the other: the first client's message is from
    // the first, the second's from the second, and a repeated one would appear as a third entry.
    QStringList received;
    for (const QByteArray& message : sink.messages())
        received << QString::fromLatin1(message.left(message.indexOf("\r\n")).mid(15));
    EXPECT_THAT(received, ElementsAre("first@example.com", "second@example.com"));
}

TEST_F(Messaging, AClientsMessagesKeepTheirLinkWhenSentAndShowWithTheRepliesThatAnswerThem)
{
    MailSink sink;
    addAccount({.port = sink.port()});
    services.database().execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME) "
                                "values (7, 'NW', 'Northwind')");
    Transaction queue(VelDM->cnVel);
    // The 7 ties the message to the contractor, no account is named, and the last argument marks
    // the body as HTML. The procedure returns the key, which the message keeps when it is sent.
    const qint64 sent = queue
                            .scalar(SqlText::dynamic("select EMAIL_ID from ADD_CRM_CONTR_MESSAGE_EMAIL_QE('Balances', "
                                                     "'books@northwind.test', null, null, '<p>Body</p>', null, 7, "
                                                     "'CRM_CONTRACTORS', null, 1)"))
                            .toInt64();
    queue.commit();
    ASSERT_EQ(VelMessaging().SendQueuedMessages().Sent, 1);
    // A reply whose own key is the same number as the message it answers.
    services.database().execute("insert into MESSAGE_EMAIL_RECEIVED (EMAIL_ID, EMAIL_IN_REPLY_TO, EMAIL_SUBJECT, "
                                "EMAIL_SENDER, EMAIL_BODY, EMAIL_CONTENT_TYPE) values (:ID, :ID, 'Re: Balances', "
                                "'books@northwind.test', 'Confirmed', 'text/plain; charset=utf-8')",
                                {{"ID", sent}});
    Transaction read(VelDM->cnVel);
    QStringList shown;
    // The messages and their replies have keys from different tables, which may be the same
    // number, so the view shows a reply's key as negative. With a key of 5 the rows are
    // "5||Balances|text/html|0" and "-5|5|Re: Balances|text/plain; charset=utf-8|1", and
    // EMAIL_REPLY puts the message before its answer.
    for (const Query& row : read.query(SqlText::dynamic("select ID, EMAIL_IN_REPLY_TO, EMAIL_SUBJECT, "
                                                        "EMAIL_CONTENT_TYPE, EMAIL_REPLY from "
                                                        "VIEW_CRM_CONTRACTOR_EMAIL_MSG where CONTRACTOR_ID = 7 "
                                                        "order by EMAIL_REPLY")))
        shown << QStringList{row["ID"].toString(), row["EMAIL_IN_REPLY_TO"].toString(), row["EMAIL_SUBJECT"].toString(),
                             row["EMAIL_CONTENT_TYPE"].toString(), row["EMAIL_REPLY"].toString()}
                     .join('|');
    EXPECT_THAT(shown, ElementsAre(QString("%1||Balances|text/html|0").arg(sent),
                                   QString("-%1|%1|Re: Balances|text/plain; charset=utf-8|1").arg(sent)));
}

/// The settings window at a page of the messaging category.
void onMessagingPage(TestServices& services, const QString& page, const std::function<void(QWidget&)>& work)
{
    // The form lives until the function returns, so the work may use the page it is given but must
    // not keep it. What the work typed is stored only after it has returned, and the tables should
    // be read after this call and not inside the work.
    TInstance<TVelFormProperties> form;
    services.ui.show(form);
    form.SelectPage("Messaging", page);
    UiDriver::settle();
    work(form);
    form.SelectPage("Messaging", page == "Accounts" ? "Options" : "Accounts"); // leaving a page stores it
}

/// The page lists one's own accounts and the public ones of others, which one sends through but does not change:
/// their fields are disabled, their password is not shown, and deleting one is refused.
TEST_F(Messaging, TheAccountsPageKeepsTheOwnersAccountsWithTheirPasswordEncryptedAndShowsOthersPublicOnes)
{
    // Boris gets one public and one private account, written straight into the table. Only the
    // first has a password, which gives the page something that it must not show.
    for (const char* insert : {"insert into MESSAGE_ACCOUNTS (EMPLOYEE_ID, ACCOUNT_NAME, ACCOUNT_IS_PUBLIC, "
                               "ACCOUNT_SERVER, ACCOUNT_PASSWORD) values (:E, 'Boris shares', 1, 'smtp.boris', :P)",
                               "insert into MESSAGE_ACCOUNTS (EMPLOYEE_ID, ACCOUNT_NAME, ACCOUNT_IS_PUBLIC) "
                               "values (:E, 'Boris alone', 0)"})
        services.database().execute(insert, {{"E", boris}, {"P", EncryptFirmSecret("his own")}});
    onMessagingPage(services, "Accounts", [&](QWidget& page) {
        GridDriver accounts(page, "grAccounts");
        // The private account of the other employee is not in the list at all.
        ASSERT_EQ(accounts.rows(), QStringList{"Boris shares"});
        EXPECT_EQ(services.ui.text(page, "ACCOUNT_SERVER"), "smtp.boris");
        EXPECT_EQ(services.ui.text(page, "ACCOUNT_PASSWORD"), "");
        EXPECT_FALSE(UiDriver::find(page, "ACCOUNT_SERVER").isEnabled());
        // The question comes first and is answered with yes; the refusal follows. Both are
        // expected in this order before the action starts.
        services.ui.expectMessage("Delete record?", "Yes");
        services.ui.expectError("only he can change or delete it");
        services.ui.trigger(page, "acGridDelete");
        accounts.append({{"ACCOUNT_NAME", "Office"}});
        // The port is filled in for a new account before anything is typed, and the test leaves it
        // so.
        EXPECT_EQ(services.ui.text(page, "ACCOUNT_SERVER_SMTP_PORT"), "25");
        services.ui.type(page, "ACCOUNT_SENDER_ADDRESS", "office@example.com");
        services.ui.type(page, "ACCOUNT_SERVER", "mail.example.com");
        services.ui.type(page, "ACCOUNT_USERNAME", "auditor");
        services.ui.type(page, "ACCOUNT_PASSWORD", "s3cret");
        UiDriver::screenshot(page, "messaging_accounts");
    });
    const QStringList stored = rows("select EMPLOYEE_ID, ACCOUNT_NAME, ACOCUNT_TYPE, ACCOUNT_SERVER, "
                                    "ACCOUNT_SENDER_ADDRESS, ACCOUNT_SERVER_USE_LOGIN, ACCOUNT_SERVER_SMTP_PORT, "
                                    "ACCOUNT_PASSWORD from MESSAGE_ACCOUNTS where ACCOUNT_NAME = 'Office'");
    ASSERT_EQ(stored.size(), 1);
    // The password is the last column, so the row can be compared up to it and the encrypted text
    // behind it looked at separately. The type, the login switch and the port were never typed and
    // come with the new account.
    EXPECT_TRUE(stored[0].startsWith(QString("%1|Office|e-mail|mail.example.com|office@example.com|1|25|").arg(anna)));
    EXPECT_FALSE(stored[0].contains("s3cret"));
    const qint64 office =
        services.database().scalar("select ACCOUNT_ID from MESSAGE_ACCOUNTS where ACCOUNT_NAME = 'Office'").toInt64();
    EXPECT_EQ(VelMessaging().GetAccountData(office)->Password, "s3cret");
    // Both of Boris's accounts are still his, so the refused deletion did not take away the row
    // behind the page.
    EXPECT_EQ(rows(QString("select ACCOUNT_NAME from MESSAGE_ACCOUNTS where EMPLOYEE_ID = %1 order by 1").arg(boris)),
              QStringList({"Boris alone", "Boris shares"}));
}

/// An account that queued messages wait for stays, and its owner is told how many wait for it: his own, and those that
/// colleagues queued through it while it was public, which he cannot see. Once they are gone, it goes.
TEST_F(Messaging, DeletingAnAccountThatMessagesWaitForSaysHowManyAndWhose)
{
    const qint64 own = addAccount({.port = 1});
    const qint64 shared = addAccount({.port = 1, .isPublic = true});
    // The helper calls every account "Office". A name of its own lets the test find this one in
    // the grid.
    services.database().execute("update MESSAGE_ACCOUNTS set ACCOUNT_NAME = 'Shared' where ACCOUNT_ID = :A",
                                {{"A", shared}});
    // This leaves two messages of Anna's on her own account and one on the shared account, to
    // which Boris adds one of his below. The two texts expected later rest on these numbers.
    for (const qint64 account : {own, own, shared})
        VelMessaging().SendMessage("Body", "Mine", {"client@example.com"}, {}, false,
                                   {.AddToQueue = true, .AccountID = account});
    Connection borisLogin(services.database().options("BORIS"));
    Transaction work(borisLogin);
    work.execute(SqlText::dynamic("insert into VIEW_USER_MESSAGE_EMAIL_QUEUE (EMAIL_SUBJECT, EMAIL_TO, ACCOUNT_ID) "
                                  "values ('His', 'x@example.com', :A)"),
                 {{"A", shared}});
    work.commit();
    // Of another's account he learns nothing.
    EXPECT_EQ(work.scalar(SqlText::dynamic("select OWN_MESSAGES || '|' || OTHERS_MESSAGES from "
                                           "MESSAGE_ACCOUNT_QUEUED(:A)"),
                          {{"A", shared}})
                  .toString(),
              "0|0");
    work.commit();

    // The parts of the text that change with the count: "2 of yours" for the first account, and
    // "one" written out for the second, where the colleague's message gets a remark of its own
    // because Anna can neither send nor delete it.
    const std::pair<const char*, QString> told[] = {
        {"Office", "messages wait in the mail queue to go through it: 2 of yours. Once they are sent or deleted"},
        {"Shared", "it: one of yours and one of a colleague, which only he can send or delete."}};
    onMessagingPage(services, "Accounts", [&](QWidget& page) {
        GridDriver accounts(page, "grAccounts");
        for (const auto& [name, message] : told) {
            // The deletion works on the current row, so each account is brought into focus by its
            // name first.
            accounts.click(accounts.rowOf("ACCOUNT_NAME", name));
            services.ui.expectMessage("Delete record?", "Yes");
            services.ui.expectError(message);
            services.ui.trigger(page, "acGridDelete");
            services.ui.verify();
        }
        EXPECT_EQ(accounts.rows(), QStringList({"Office", "Shared"}));
        services.database().execute("delete from MESSAGE_EMAIL_QUEUE");
        // The loop ended on "Shared", which is still the current row. With the queue empty the
        // same action now succeeds and takes that account, so "Office" is the one that is left.
        services.ui.expectMessage("Delete record?", "Yes");
        services.ui.trigger(page, "acGridDelete");
    });
    EXPECT_EQ(rows("select ACCOUNT_NAME from MESSAGE_ACCOUNTS"), QStringList{"Office"});
}

TEST_F(Messaging, TheOptionsPageShowsTheSwitchesToWhoeverMayMessageAndLetsOnlyAnAdministratorChangeThem)
{
    // Under Anna's ordinary login the page opens but its list has no rows.
    onMessagingPage(services, "Options",
                    [&](QWidget& page) { EXPECT_TRUE(GridDriver(page, "grOptions").rows().isEmpty()); });
    // The switches are shown after a new start as the server's administrator, for the login
    // decides what the page offers.
    services.restart("SYSDBA");
    onMessagingPage(services, "Options", [&](QWidget& page) {
        GridDriver options(page, "grOptions");
        // The titles of the categories stand in brackets as rows of their own among the options,
        // so a position in the list is not the number of an option. The next step therefore finds
        // its row by the caption.
        EXPECT_THAT(options.rows({"OPTION_NAME"}),
                    ElementsAre("[Application event occurrences]", "Changes in tasks", "[General options]",
                                "Use Morvell.Messaging.Service to process message queue"));
        options.clickCheckBox(options.rowOf("OPTION_NAME", "Changes in tasks"), "OPTION_VALUE");
        UiDriver::screenshot(page, "messaging_options");
    });
    // Tasks was on at the start, so one click turns it to 0. The other option keeps its 0, and the
    // change is in the table because the helper leaves the page before this query.
    EXPECT_THAT(rows("select OPTION_NAME, OPTION_VALUE from MESSAGE_OPTIONS order by OPTION_NAME"),
                ElementsAre("Tasks|0", "UseMailerService|0"));
}

TEST(MessageTemplate, ReadsItsTypeSubjectAndBodyAsWritten)
{
    // The first document starts with a byte order mark and has its body in CDATA; the line breaks
    // \r\n come out as \n, as XML prescribes, and the markup stays as text. Only the type "HTML"
    // makes an HTML message: "plain", "rich" and a missing type all give false. A missing subject
    // or body is an empty text and no error.
    const struct
    {
        QByteArray document;
        bool isHTML;
        QString subject;
        QString body;
    } cases[] = {
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><MessageTemplate TemplateType=\"HTML\"><Subject>"
         "New task: {{Task.TASK_TITLE}}</Subject><Body><![CDATA[Line one\r\n\r\nLine <b>three</b>]]></Body>"
         "</MessageTemplate>",
         true, "New task: {{Task.TASK_TITLE}}", "Line one\n\nLine <b>three</b>"},
        {"<MessageTemplate TemplateType=\"plain\"><Subject/><Body>Dear</Body></MessageTemplate>", false, "", "Dear"},
        {"<MessageTemplate TemplateType=\"rich\"><Body/></MessageTemplate>", false, "", ""},
        {"<MessageTemplate/>", false, "", ""},
    };
    for (const auto& test : cases) {
        const TSearchedTemplateItem item = ReadMessageTemplate(test.document);
        EXPECT_TRUE(item.Found);
        EXPECT_EQ(item.IsHTML, test.isHTML);
        EXPECT_EQ(item.Subject, test.subject);
        EXPECT_EQ(item.Body, test.body);
    }
    // The first document breaks off inside an element, the second is sound XML with another root.
    // Both must throw, so that neither is taken for an empty template like the last case above.
    for (const QByteArray& damaged : {QByteArray("<MessageTemplate><Subject>"), QByteArray("<Other/>")})
        EXPECT_THROW(ReadMessageTemplate(damaged), Error);
}

} // namespace
} // namespace quenley::test
