#pragma once

#include <QByteArrayList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quenley::test {

/// The mail server on loopback (smtp_sink.py), with a test certificate for "localhost". It keeps what it takes, one
/// file per message, and stops with this object.
class MailSink
{
public:
    struct Options
    {
        bool implicitTls = false;
        int hangAfter = -1;    ///< takes that many messages, then stops answering
        bool keepHung = false; ///< with hangAfter: keeps the message that it stops answering, which the sender never
                               ///< learns it took
        QString refuse;        ///< refuses every recipient whose address starts so, and notes each refusal
    };

    explicit MailSink(Options options);
    MailSink() : MailSink(Options{}) {}
    ~MailSink();

    int port() const { return m_port; }
    /// In the order taken: the envelope's recipients on a first line "X-Envelope-To: ...", then the message.
    QByteArrayList messages() const;
    /// The recipients it refused, in the order refused.
    QStringList refused() const;
    /// Waits up to `seconds` until it has taken that many.
    bool waitFor(int count, int seconds = 60) const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};

/// A message account of the signed-in user on loopback, through the procedure that the accounts page uses, with a
/// login and the firm's encrypted password; returns its key.
struct MailAccount
{
    int port = 0;
    QString sender = "Office";
    QString address = "office@example.com";
    QString login = "auditor";
};
qint64 addMailAccount(const MailAccount& account);

/// The first PDF attached to a message as the sink took it, decoded; empty when it has none.
QByteArray pdfAttachmentOf(const QByteArray& message);

} // namespace quenley::test
