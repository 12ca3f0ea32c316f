/*
 * Runs a Python mail server as a child process and reads what it took from the files it leaves in
 * a temporary folder. The constructor makes a certificate, starts the server and learns its port
 * from the first line it prints; after that the folder is the only channel between the two. The
 * free functions add a mail account that points at such a port and take a PDF out of a received
 * message.
 */
#include "support/mail/mail_sink.h"

#include "core/database/vel_dm.h"
#include "core/settings/firm_key.h"
#include "platform/data/connection.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"
#include "support/sandbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <stdexcept>

namespace quenley::test {

MailSink::MailSink(Options options)
{
    const QString key = m_folder.filePath("key.pem");
    const QString certificate = m_folder.filePath("certificate.pem");
    QDir().mkpath(m_folder.filePath("mail"));
    QProcess openssl;
    // The certificate signs itself and names "localhost", the host that addMailAccount() stores.
    // With -nodes the key has no passphrase, so nothing prompts for one.
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=localhost",
                              "-addext", "subjectAltName=DNS:localhost", "-keyout", key, "-out", certificate});
    if (!openssl.waitForFinished() || openssl.exitCode() != 0)
        throw std::runtime_error("openssl made no certificate");
    QStringList arguments{sourcePath("tests/support/mail/smtp_sink.py"), m_folder.filePath("mail"), certificate, key};
    if (options.implicitTls)
        arguments << "--implicit-tls";
    if (options.hangAfter >= 0)
        arguments << "--hang-after" << QString::number(options.hangAfter);
    if (options.keepHung)
        arguments << "--keep-hung";
    if (!options.refuse.isEmpty())
        arguments << "--refuse" << options.refuse;
    // Errors go to the test's own output, which leaves standard output to the line with the port.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start("/usr/bin/python3", arguments);
    // Output arriving is the sign that the server is up, so the port can be read right after.
    if (!m_process.waitForStarted() || !m_process.waitForReadyRead(20000))
        throw std::runtime_error("the mail server did not start");
    m_port = m_process.readLine().trimmed().toInt();
}

MailSink::~MailSink()
{
    // Waiting for the end keeps the process from writing into the folder while that is being
    // removed.
    m_process.kill();
    m_process.waitForFinished();
}

namespace {

/// The files of one kind the server has written, in the order written.
QByteArrayList readAll(const QTemporaryDir& folder, const QString& pattern)
{
    QByteArrayList contents;
    const QDir mail(folder.filePath("mail"));
    // Sorting by name gives the order written only as long as the server's file names ascend.
    for (const QString& name : mail.entryList({pattern}, QDir::Files, QDir::Name)) {
        QFile file(mail.filePath(name));
        file.open(QIODevice::ReadOnly);
        contents << file.readAll();
    }
    return contents;
}

} // namespace

QByteArrayList MailSink::messages() const
{
    return readAll(m_folder, "*.eml");
}

QStringList MailSink::refused() const
{
    QStringList refused;
    for (const QByteArray& recipient : readAll(m_folder, "*.refused"))
        refused << QString::fromUtf8(recipient);
    return refused;
}

bool MailSink::waitFor(int count, int seconds) const
{
    QElapsedTimer timer;
    timer.start();
    // Counts the files anew every 50 ms and is content with more than asked for; a count of 0
    // returns at once.
    while (messages().size() < count) {
        if (timer.elapsed() > seconds * 1000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

qint64 addMailAccount(const MailAccount& account)
{
    Transaction save(VelDM->cnVel);
    const qint64 id = save.scalar(SqlText::dynamic("select NEW_ACCOUNT_ID from ADD_MESSAGE_ACCOUNTS(null, 'Office', "
                                                   "'e-mail', :LOGIN, :PASSWORD, 'localhost', :ADDRESS, :SENDER, 0, "
                                                   "0, 1, 1, :PORT)"),
                                  {{"LOGIN", account.login},
                                   {"PASSWORD", EncryptFirmSecret("s3cret")},
                                   {"ADDRESS", account.address},
                                   {"SENDER", account.sender},
                                   {"PORT", account.port}})
                          .toInt64();
    // The select runs a procedure that adds the account, so it needs a commit although it reads
    // like a query.
    save.commit();
    return id;
}

QByteArray pdfAttachmentOf(const QByteArray& message)
{
    const qsizetype part = message.indexOf("Content-Type: application/pdf");
    if (part < 0)
        return {};
    // The blank line that ends the part's headers is four bytes long: found at 100, it puts the
    // content at 104.
    const qsizetype start = message.indexOf("\r\n\r\n", part) + 4;
    // The content runs up to the line break before the next boundary, and fromBase64() skips the
    // line breaks within it.
    return QByteArray::fromBase64(message.mid(start, message.indexOf("\r\n--", start) - start));
}

} // namespace quenley::test
