#include "support/mail/mail_sink.h"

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
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start("/usr/bin/python3", arguments);
    if (!m_process.waitForStarted() || !m_process.waitForReadyRead(20000))
        throw std::runtime_error("the mail server did not start");
    m_port = m_process.readLine().trimmed().toInt();
}

MailSink::~MailSink()
{
    m_process.kill();
    m_process.waitForFinished();
}

QByteArrayList MailSink::messages() const
{
    QByteArrayList messages;
    const QDir folder(m_folder.filePath("mail"));
    for (const QString& name : folder.entryList({"*.eml"}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        file.open(QIODevice::ReadOnly);
        messages << file.readAll();
    }
    return messages;
}

QStringList MailSink::refused() const
{
    QStringList refused;
    const QDir folder(m_folder.filePath("mail"));
    for (const QString& name : folder.entryList({"*.refused"}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        file.open(QIODevice::ReadOnly);
        refused << QString::fromUtf8(file.readAll());
    }
    return refused;
}

bool MailSink::waitFor(int count, int seconds) const
{
    QElapsedTimer timer;
    timer.start();
    while (messages().size() < count) {
        if (timer.elapsed() > seconds * 1000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace quenley::test
