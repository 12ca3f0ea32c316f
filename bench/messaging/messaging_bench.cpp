/*
 * Measures the two halves of a mailing: sending a queue of messages, against handing equal files
 * to the same server with swaks, and filling the queue with rendered confirmations, against only
 * rendering them. Both benchmarks work on one database, created on first use, and therefore on one
 * message queue, so each has to leave it in a state the other can start from. The sending side
 * refills the queue before each run; the queuing side empties it before each run and once more at
 * the end.
 */
#include "core/database/vel_dm.h"
#include "core/settings/firm_key.h"
#include "platform/data/transaction.h"
#include "platform/report/engine/engine.h"
#include "platform/report/exports/exports.h"
#include "platform/report/model/template_xml.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/smtp/mail_message.h"
#include "services/messaging/messaging_service.h"
#include "support/benchmark.h"
#include "support/mail/mail_sink.h"
#include "support/services/test_services.h"
#include "util/templates/mustache_objects.h"

#include <QProcess>
#include <QTemporaryDir>

namespace quenley::bench {
namespace {

constexpr int kMessages = 500;
constexpr int kSamples = 3;

/// The program on a database of its own, which the benchmarks of this file share.
test::TestServices& services()
{
    // The instance is built on the first call and kept as a plain pointer, so its deletion is left
    // to the atFinish callback and not to the destruction of static objects. Messaging is
    // registered once, after the services exist.
    static test::TestServices* const instance = [] {
        auto* made = new test::TestServices;
        RegisterMessaging();
        atFinish([made] { delete made; });
        return made;
    }();
    return *instance;
}

QString recipient(int i)
{
    // Three digits are the minimum width, not a limit: 7 becomes 007, while client 1234 of the
    // larger mailing keeps all four digits. The numbers therefore stay distinct in both
    // benchmarks.
    return QString("client%1@example.com").arg(i, 3, 10, QChar('0'));
}

/// The firm's account on the local mail server, over STARTTLS with a login, and 500 messages of the same size as the
/// files that the yardstick sends.
struct Outbox
{
    Outbox()
    {
        // Called for its effect alone: the database must be there before VelDM->cnVel is used
        // below. The mail sink is a member, so it already exists and its port can be stored in the
        // account.
        services();
        Transaction save(VelDM->cnVel);
        // The login and password stored here must match those that sendFiles passes to swaks, or
        // the two sides would not log in alike.
        save.execute(SqlText::dynamic("execute procedure ADD_MESSAGE_ACCOUNTS(null, 'Office', 'e-mail', 'auditor', "
                                      ":PASSWORD, 'localhost', 'office@example.com', 'Office', 0, 0, 1, 1, :PORT)"),
                     {{"PASSWORD", EncryptFirmSecret("s3cret")}, {"PORT", sink.port()}});
        save.commit();
        // The files are composed here, once, so the yardstick's time holds only the handing over
        // and no composing.
        for (int i = 0; i < kMessages; ++i) {
            QFile file(folder.filePath(QString("%1.eml").arg(i)));
            file.open(QIODevice::WriteOnly);
            file.write(MailMessage{.recipient = recipient(i),
                                   .senderName = "Office",
                                   .senderAddress = "office@example.com",
                                   .subject = "Balance confirmation",
                                   .body = Body(),
                                   .attachments = {Confirmation()}}
                           .toMime());
        }
    }

    // 52 characters repeated 20 times, 1,040 in all. The files and the queued messages both take
    // their text and attachment from these two functions, which keeps the two sides equal in size.
    static QString Body() { return QString("Please confirm the balance of your account with us.\n").repeated(20); }
    static MailAttachment Confirmation() { return {"application/pdf", "Confirmation.pdf", QByteArray(20'000, 'x')}; }

    void Queue()
    {
        QStringList recipients;
        for (int i = 0; i < kMessages; ++i)
            recipients << recipient(i);
        const TOnDemandAttachment pdf{"Confirmation.pdf", "application/pdf", [] { return Confirmation().content; }};
        // One call covers all 500 recipients, and sendQueue relies on it making a separate message
        // for each of them.
        VelMessaging().SendMessage(Body(), "Balance confirmation", recipients, {pdf}, false, {.AddToQueue = true});
    }

    test::MailSink sink;
    QTemporaryDir folder;
};

Outbox& outbox()
{
    return shared<Outbox>();
}

void sendQueue()
{
    const TQueueRun run = VelMessaging().SendQueuedMessages();
    // An exact match also catches messages left over from elsewhere in the shared queue. Taking
    // value(0) gives an empty string when the run lists no errors, where indexing would be out of
    // range.
    if (run.Sent != kMessages)
        throw Error(QString("%1 of the messages were sent: %2").arg(run.Sent).arg(run.Errors.value(0)));
}

/// The same files, each handed to the server by swaks over STARTTLS with the same login.
void sendFiles()
{
    for (int i = 0; i < kMessages; ++i) {
        QProcess swaks;
        // The arguments go to the process as a list, without a shell, so the file path needs no
        // quoting. A new process is started for each message, and its start-up counts towards the
        // yardstick.
        swaks.start("swaks", {"--silent", "2", "--server", "127.0.0.1", "--port", QString::number(outbox().sink.port()),
                              "-tls", "--auth", "LOGIN", "--auth-user", "auditor", "--auth-password", "s3cret",
                              "--from", "office@example.com", "--to", recipient(i), "--data",
                              outbox().folder.filePath(QString("%1.eml").arg(i))});
        // The wait returns false if swaks could not be started or exceeds Qt's default timeout,
        // and the exit code is then not consulted.
        if (!swaks.waitForFinished() || swaks.exitCode() != 0)
            throw Error("swaks failed: " + QString::fromLocal8Bit(swaks.readAllStandardError()));
    }
}

Measurement sending()
{
    // Builds the account and the files before the comparison begins.
    outbox();
    // A run uses up the queue, so it is refilled before the next one; the files can be sent again
    // as they are.
    return compare({.work = sendQueue, .prepare = [] { outbox().Queue(); }}, {.work = sendFiles}, kSamples);
}

constexpr int kClients = 2'000;

// The table's source name must equal the one Render gives to CurrentClient, and the fields must be
// columns of the clients table.
constexpr auto kConfirmation = R"(<report><page>
    <table source="Client">
      <column caption="Client" field="CONTRACTOR_NAME"/>
      <column caption="Account" field="ACCOUNT"/>
      <column caption="Balance" field="BALANCE" style="money"/>
    </table>
    <pageFooter><text style="margin">page [Page#] / [TotalPages#]</text></pageFooter>
    </page></report>)";

/// The client that the data set's cursor is on, as a report sees a data set of one record.
class CurrentClient : public report::Source
{
public:
    using Source::Source;
    int rowCount() const override { return 1; }
    int currentRow() const override { return 0; }
    // Moving does nothing on purpose: the cursor belongs to the loop over the clients, and a
    // report that moved it would change which client is being served.
    void moveTo(int) override {}
};

/// 2,000 clients, each of whom gets a confirmation of the balance, as a PDF of his own, with a letter filled from the
/// template of the database.
struct Mailing
{
    Mailing()
    {
        // Queue finds this template by its class and name, BALANCES and Default. The prefix in the
        // placeholders is the name under which AddObject registers the clients.
        services().database().execute(
            "insert into MESSAGE_TEMPLATES (TEMPLATE_NAME, TEMPLATE_SUBJECT, TEMPLATE_BODY, TEMPLATE_CLASS, "
            "TEMPLATE_IS_HTML) values ('Default', 'Balance of {{Contractors.CONTRACTOR_NAME}}', "
            "'<p>Dear {{Contractors.CONTRACTOR_REPRESENTATIVE}},</p><p>please confirm the balance of account "
            "{{Contractors.ACCOUNT}}.</p>', 'BALANCES', 1)");
        clients.createTable({Field{"CONTRACTOR_NAME", FieldType::String, 60},
                             Field{"CONTRACTOR_REPRESENTATIVE", FieldType::String, 60},
                             Field{"CONTRACTOR_EMAIL", FieldType::String, 80}, Field{"ACCOUNT", FieldType::String, 10},
                             Field{"BALANCE", FieldType::Decimal, 2}});
        // The keys are kept because both Queue and RenderAll go through the clients by them.
        // Balances are given in hundredths: client 3 has 3 × 7919 = 23,757 units, or 237.57.
        for (int i = 0; i < kClients; ++i)
            rows.push_back(clients.append({{"CONTRACTOR_NAME", QString("Client %1 Ltd").arg(i)},
                                           {"CONTRACTOR_REPRESENTATIVE", QString("Manager %1").arg(i)},
                                           {"CONTRACTOR_EMAIL", recipient(i)},
                                           {"ACCOUNT", QString::number(4110 + i % 7)},
                                           {"BALANCE", Decimal::fromUnits(i * 7919LL % 10'000'000, 2)}}));
        objects.AddObject("Clients", "Contractors", clients);
        design = report::parseNodes(kConfirmation);
        // The confirmation uses the styles "money" and "margin" without defining any style itself,
        // so the house styles are added before the template is completed. The finished design is
        // then reused by every rendering.
        design.children +=
            report::parseNodes(readFile(resourcePath("reports/house/style.xml"))).childrenOfKind("style");
        design = report::completeTemplate(design);
    }

    /// The confirmation of the client that is current.
    QByteArray Render()
    {
        CurrentClient source("Client", clients);
        return report::findExportFormat("pdf")->write(report::prepare(design, {{&source}}));
    }

    void Queue()
    {
        // The callback takes no client: it renders whichever row the data set stands on when it is
        // called, so the cursor must be on the message's client at that moment.
        const TOnDemandAttachment pdf{"Confirmation.pdf", "application/pdf", [this] { return Render(); }};
        VelMessaging().SendMessagesFromTemplate("BALANCES", "Default", &objects, "Contractors", "CONTRACTOR_EMAIL",
                                                &rows, {}, {pdf}, {.AddToQueue = true});
    }

    void RenderAll()
    {
        for (const RowId row : rows) {
            // Render reads the current row, so without this move the same client would be printed
            // 2,000 times.
            clients.moveTo(row);
            if (Render().isEmpty())
                throw Error("An empty confirmation");
        }
    }

    void EmptyQueue()
    {
        // Attachments go first, so that none is left without its message between the two
        // statements.
        services().database().execute("delete from MESSAGE_EMAIL_ATTACHMENTS");
        services().database().execute("delete from MESSAGE_EMAIL_QUEUE");
    }

    DataSet clients;
    std::vector<RowId> rows;
    TMustacheObjectList objects;
    report::Node design;
};

Measurement queuing()
{
    Mailing mailing;
    // Runs even when the comparison throws, and before the mailing is destroyed, being declared
    // after it. Confirmations left in the shared queue would upset the exact count in sendQueue.
    const auto leave = qScopeGuard([&] { mailing.EmptyQueue(); });
    return compare({.work = [&] { mailing.Queue(); },
                    .prepare = [&] { mailing.EmptyQueue(); },
                    .after =
                        [&] {
                            test::TestDatabase& db = services().database();
                            // The queue was emptied before the run, so both tables must hold
                            // exactly 2,000 rows, one attachment for each message.
                            if (db.scalar("select count(*) from MESSAGE_EMAIL_QUEUE") != kClients ||
                                db.scalar("select count(*) from MESSAGE_EMAIL_ATTACHMENTS") != kClients)
                                throw Error("Not every message was queued with its confirmation");
                        }},
                   {.work = [&] { mailing.RenderAll(); }}, kSamples);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Each message is read from the queue, composed, sent on a connection of its own and moved to the log.
    // Each queued message is filled from its client's row and stored with its confirmation, rendered for it, in a
    // transaction of its own.
    return {{"mail-send", 1.5, sending}, {"mail-queue", 1.3, queuing}};
}

} // namespace quenley::bench
