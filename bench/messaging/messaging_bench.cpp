#include "core/database/vel_dm.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "platform/system/smtp/mail_message.h"
#include "services/messaging/messaging_service.h"
#include "support/benchmark.h"
#include "support/mail/mail_sink.h"
#include "support/services/test_services.h"

#include <QProcess>
#include <QTemporaryDir>

namespace quenley::bench {
namespace {

constexpr int kMessages = 500;
constexpr int kSamples = 3;

QString recipient(int i)
{
    return QString("client%1@example.com").arg(i, 3, 10, QChar('0'));
}

/// The firm's account on the local mail server, over STARTTLS with a login, and 500 messages of the same size as the
/// files that the yardstick sends.
struct Outbox
{
    Outbox()
    {
        RegisterMessaging();
        Transaction save(VelDM->cnVel);
        save.execute(SqlText::dynamic("execute procedure ADD_MESSAGE_ACCOUNTS(null, 'Office', 'e-mail', 'auditor', "
                                      ":PASSWORD, 'localhost', 'office@example.com', 'Office', 0, 0, 1, 1, :PORT)"),
                     {{"PASSWORD", EncryptAccountPassword("s3cret")}, {"PORT", sink.port()}});
        save.commit();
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

    static QString Body() { return QString("Please confirm the balance of your account with us.\n").repeated(20); }
    static MailAttachment Confirmation() { return {"application/pdf", "Confirmation.pdf", QByteArray(20'000, 'x')}; }

    void Queue()
    {
        QStringList recipients;
        for (int i = 0; i < kMessages; ++i)
            recipients << recipient(i);
        const TOnDemandAttachment pdf{"Confirmation.pdf", "application/pdf", [] { return Confirmation().content; }};
        VelMessaging().SendMessage(Body(), "Balance confirmation", recipients, {pdf}, false, {.AddToQueue = true});
    }

    test::TestServices services;
    test::MailSink sink;
    QTemporaryDir folder;
};

Outbox& outbox()
{
    static Outbox* const instance = [] {
        auto* made = new Outbox;
        atFinish([made] { delete made; });
        return made;
    }();
    return *instance;
}

void sendQueue()
{
    const TQueueRun run = VelMessaging().SendQueuedMessages();
    if (run.Sent != kMessages)
        throw Error(QString("%1 of the messages were sent: %2").arg(run.Sent).arg(run.Errors.value(0)));
}

/// The same files, each handed to the server by swaks over STARTTLS with the same login.
void sendFiles()
{
    for (int i = 0; i < kMessages; ++i) {
        QProcess swaks;
        swaks.start("swaks", {"--silent", "2", "--server", "127.0.0.1", "--port", QString::number(outbox().sink.port()),
                              "-tls", "--auth", "LOGIN", "--auth-user", "auditor", "--auth-password", "s3cret",
                              "--from", "office@example.com", "--to", recipient(i), "--data",
                              outbox().folder.filePath(QString("%1.eml").arg(i))});
        if (!swaks.waitForFinished() || swaks.exitCode() != 0)
            throw Error("swaks failed: " + QString::fromLocal8Bit(swaks.readAllStandardError()));
    }
}

Measurement sending()
{
    outbox();
    return compare({.work = sendQueue, .prepare = [] { outbox().Queue(); }}, {.work = sendFiles}, kSamples);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Each message is read from the queue, composed, sent on a connection of its own and moved to the log.
    return {{"mail-send", 1.5, sending}};
}

} // namespace quenley::bench
