/*
 * Sends real messages through TMailer to a small mail server run in the same process, then
 * examines what the server heard. LoopbackSmtp makes itself a certificate, listens on a free port
 * and answers one client on its own thread. A test asks for the port, sends, and then takes the
 * transcript, which joins the thread, so the recorded bytes are read after the last write. The
 * lines carry a mark for plain or encrypted, which lets the tests prove that a message never
 * travels in the clear.
 */
#include "util/mail/mailer.h"

#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include <future>
#include <thread>

namespace quenley::test {
namespace {

/// Leaves an accepted connection to whoever wants to speak TLS on it.
class DescriptorServer : public QTcpServer
{
public:
    qintptr accepted = -1;

protected:
    // Storing the descriptor instead of calling the base class means no QTcpSocket is made for it,
    // so a QSslSocket can adopt the connection.
    void incomingConnection(qintptr descriptor) override { accepted = descriptor; }
};

/// A mail server on loopback that offers STARTTLS and takes any login. It serves one conversation on its own thread
/// and records what it heard, with the lines that came after encryption marked.
class LoopbackSmtp
{
public:
    explicit LoopbackSmtp(bool offersTls) : m_offersTls(offersTls)
    {
        const QString key = m_folder.filePath("key.pem");
        const QString certificate = m_folder.filePath("certificate.pem");
        QProcess openssl;
        // The -nodes option leaves the key without a passphrase, so QSslKey can load it unaided.
        // The certificate is self-signed, which is why the tests turn on acceptAllCertificates.
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                  "/CN=localhost", "-keyout", key, "-out", certificate});
        if (!openssl.waitForFinished() || openssl.exitCode() != 0)
            throw std::runtime_error("openssl made no certificate");
        m_key = readAll(key);
        m_certificate = readAll(certificate);
        std::promise<int> port;
        // The future has to be taken before the promise moves into the thread's lambda.
        m_port = port.get_future();
        // The thread starts last: the key and certificate it reads are already in place, and a
        // constructor that threw earlier leaves no thread to join.
        m_thread = std::thread([this, port = std::move(port)]() mutable { serve(port); });
    }

    ~LoopbackSmtp() { m_thread.join(); }

    // Blocks until the thread is listening, so a client cannot connect too early. The shared
    // future allows repeated calls; 0 means that listening failed.
    int port() { return m_port.get(); }
    /// Once the conversation is over.
    QByteArray transcript()
    {
        m_thread.join();
        // The destructor joins once more, and joining a thread that is already joined throws. An
        // empty thread keeps that second join valid.
        m_thread = std::thread([] {});
        return m_transcript;
    }

private:
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    void serve(std::promise<int>& port)
    {
        DescriptorServer server;
        port.set_value(server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0);
        // Bounds the wait for a client that never connects, since the destructor would otherwise
        // hang in its join.
        if (!server.waitForNewConnection(30000))
            return;
        QSslSocket socket;
        socket.setSocketDescriptor(server.accepted);
        socket.setPrivateKey(QSslKey(m_key, QSsl::Rsa));
        socket.setLocalCertificate(QSslCertificate(m_certificate));
        // This thread runs no event loop, so the bytes have to be pushed out by a blocking wait.
        const auto say = [&](const QByteArray& line) {
            socket.write(line + "\r\n");
            socket.waitForBytesWritten(5000);
        };
        say("220 localhost ESMTP");
        bool inData = false;
        int promptsLeft = 0; ///< Of a login in several steps.
        while (socket.state() == QAbstractSocket::ConnectedState) {
            // Lines already buffered are handled before waiting for more. Ten seconds of silence
            // end the conversation, as does the disconnection after QUIT.
            if (!socket.canReadLine() && !socket.waitForReadyRead(10000))
                break;
            while (socket.canReadLine()) {
                const QByteArray line = socket.readLine();
                m_transcript += (socket.isEncrypted() ? "tls " : "plain ") + line;
                const QByteArray command = line.left(4).toUpper();
                // Login answers and message text are tested before the commands, so that a line of
                // either that happens to begin with QUIT or DATA is not obeyed.
                if (promptsLeft > 0) {
                    say(--promptsLeft > 0 ? "334 UGFzc3dvcmQ6" : "235 Accepted");
                } else if (inData) {
                    if (line == ".\r\n") {
                        inData = false;
                        say("250 Queued");
                    }
                } else if (command == "EHLO") {
                    // STARTTLS is offered while the connection is plain, and AUTH takes its place
                    // once it is encrypted. A server made without TLS offers AUTH at once and
                    // never STARTTLS.
                    say(m_offersTls && !socket.isEncrypted() ? "250-localhost\r\n250 STARTTLS"
                                                             : "250-localhost\r\n250 AUTH LOGIN PLAIN");
                } else if (command == "STAR") {
                    // The reply must go out in the clear before the handshake starts, because the
                    // client waits for it before it begins TLS.
                    say("220 Go ahead");
                    socket.startServerEncryption();
                    socket.waitForEncrypted(10000);
                } else if (command == "AUTH") {
                    const QList<QByteArray> words = line.trimmed().split(' ');
                    // Credentials on the command line itself need no prompt. A bare AUTH LOGIN
                    // gives 2: the next line gets another 334 and the one after it 235. A bare
                    // AUTH PLAIN gives 1, so its next line is accepted.
                    promptsLeft = words.size() > 2 ? 0 : words.value(1).toUpper() == "LOGIN" ? 2 : 1;
                    say(promptsLeft == 0 ? "235 Accepted" : promptsLeft == 2 ? "334 VXNlcm5hbWU6" : "334 ");
                } else if (command == "DATA") {
                    inData = true;
                    say("354 Go on");
                } else if (command == "QUIT") {
                    say("221 Bye");
                    socket.disconnectFromHost();
                } else {
                    say("250 OK");
                }
            }
        }
    }

    bool m_offersTls;
    QTemporaryDir m_folder;
    QByteArray m_key;
    QByteArray m_certificate;
    std::shared_future<int> m_port;
    std::thread m_thread;
    QByteArray m_transcript;
};

MailMessage sampleMessage()
{
    // Two recipients, one with a display name, must become two RCPT commands with bare addresses.
    // The Cyrillic texts force the headers to be encoded.
    return {.recipient = "Anna Petrova <anna@example.com>; partner@example.com",
            .senderName = "Одит ООД",
            .senderAddress = "office@example.com",
            .subject = "Писмо за потвърждение на салда",
            .body = "<p>Моля, потвърдете.</p>",
            .isHtml = true,
            .attachments = {{"application/pdf", "Потвърждение 2026.pdf", "%PDF-1.4 sample"}}};
}

TEST(Mailer, AMessageWithAnAttachmentGoesOverStartTlsWithALogin)
{
    LoopbackSmtp server(true);
    TMailer mailer{{.host = "127.0.0.1",
                    .port = server.port(),
                    .useSsl = true,
                    .acceptAllCertificates = true,
                    .useLogin = true,
                    .user = "auditor",
                    .password = "secret"}};
    EXPECT_EQ(mailer.Send(sampleMessage()), "");
    const QString transcript = QString::fromUtf8(server.transcript());

    // Nothing but the greeting and the switch to encryption passes in the clear.
    for (const QString& line : transcript.split("\r\n", Qt::SkipEmptyParts)) {
        const bool allowed = !line.startsWith("plain ") || line.startsWith("plain EHLO") || line == "plain STARTTLS";
        EXPECT_TRUE(allowed) << line.toStdString();
    }
    EXPECT_TRUE(transcript.contains("tls AUTH"));
    // The length is given because the text holds zero bytes, at the first of which a plain
    // conversion would stop: 1 + 7 + 1 + 6 = 15. A client using LOGIN sends the user name by
    // itself, hence the alternative below.
    const QByteArray login = QByteArray("\0auditor\0secret", 15).toBase64();
    EXPECT_TRUE(transcript.contains(login) || transcript.contains(QByteArray("auditor").toBase64()));
    EXPECT_TRUE(transcript.contains("tls MAIL FROM:<office@example.com>"));
    EXPECT_TRUE(transcript.contains("tls RCPT TO:<anna@example.com>"));
    EXPECT_TRUE(transcript.contains("tls RCPT TO:<partner@example.com>"));

    // The subject is folded into encoded words, each of whole characters.
    const QStringList lines = transcript.split("\r\n");
    const auto subject =
        std::ranges::find_if(lines, [](const QString& line) { return line.startsWith("tls Subject: "); });
    ASSERT_NE(subject, lines.end());
    QString decoded;
    // A folded header continues on lines that begin with a space, which after the mark makes two.
    // The first line loses 13 characters, the mark and the header's name, and the others lose the
    // 4 of the mark.
    for (auto line = subject; line != lines.end() && (line == subject || line->startsWith("tls  ")); ++line) {
        for (const QString& word : line->mid(line == subject ? 13 : 4).split(' ', Qt::SkipEmptyParts)) {
            EXPECT_TRUE(word.startsWith("=?UTF-8?B?")) << word.toStdString();
            // Each word is decoded from UTF-8 separately, so a character split between two words
            // would come out damaged and fail the comparison.
            decoded += QString::fromUtf8(QByteArray::fromBase64(word.section('?', 3, 3).toLatin1()));
        }
    }
    EXPECT_EQ(decoded, "Писмо за потвърждение на салда");
    EXPECT_TRUE(transcript.contains("Content-Type: text/html; charset=utf-8"));
    // An independent reader finds the sender's name and the attachment's name as they were written.
    QByteArray content;
    bool inData = false;
    for (const QString& line : lines) {
        // The end is tested before a line is collected and the start after it, so neither the DATA
        // command nor the closing dot gets into the content.
        if (line == "tls .")
            inData = false;
        if (inData)
            content += line.mid(4).toUtf8() + "\r\n";
        inData = inData || line == "tls DATA";
    }
    QProcess reader;
    reader.start("/usr/bin/python3",
                 {"-c", "import email, email.policy, sys\n"
                        "m = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)\n"
                        "print(m['from'].addresses[0].display_name)\n"
                        "print(next(m.iter_attachments()).get_filename())\n"});
    reader.write(content);
    // The script reads its input to the end, so it would wait forever if the channel stayed open.
    reader.closeWriteChannel();
    ASSERT_TRUE(reader.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), "Одит ООД\nПотвърждение 2026.pdf\n");
    EXPECT_TRUE(transcript.contains(QByteArray("%PDF-1.4 sample").toBase64()));
}

TEST(Mailer, AFailureIsTheReasonAndNothingGoesUnencryptedOrToAForgedHeader)
{
    LoopbackSmtp server(false);
    TMailer mailer{{.host = "127.0.0.1", .port = server.port(), .useSsl = true, .acceptAllCertificates = true}};
    EXPECT_THAT(mailer.Send(sampleMessage()).toStdString(), testing::HasSubstr("could not be sent"));
    // With useSsl set and no STARTTLS on offer, the mailer has to give up before it names the
    // sender.
    EXPECT_FALSE(server.transcript().contains("MAIL FROM"));

    MailMessage forged = sampleMessage();
    forged.recipient = "anna@example.com\r\nBcc: all@example.com";
    const TMailer unreachable{{.host = "127.0.0.1", .port = 1}};
    EXPECT_THAT(unreachable.Send(forged).toStdString(), testing::HasSubstr("anna@example.com"));
    // Starts again from a good message, so that the forged key is the one thing wrong with it.
    forged = sampleMessage();
    forged.messageKey = "1@example.com>\r\nBcc: all@example.com";
    EXPECT_THAT(unreachable.Send(forged).toStdString(), testing::HasSubstr("cannot begin a Message-ID"));
    const TMailer nameless{{.host = " "}};
    EXPECT_THAT(nameless.Send(sampleMessage()).toStdString(), testing::HasSubstr("is not the name of a mail server"));
}

} // namespace
} // namespace quenley::test
