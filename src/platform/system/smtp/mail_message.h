#pragma once

#include <QList>
#include <QString>

namespace quenley {

struct MailAttachment
{
    QString mimeType;
    QString fileName;
    QByteArray content;
};

struct MailMessage
{
    QString recipient; ///< Several addresses are separated by ";" or ",".
    QString senderName;
    QString senderAddress;
    QString subject;
    QString body;
    bool isHtml = false;
    QList<MailAttachment> attachments;
    /// What makes the Message-ID this message's own, before the sender's domain: letters, digits, "." and "-". A
    /// message that may be sent again, such as one from a queue, gives the same key each time, so that the recipient's
    /// mail program can tell the second copy for what it is. Empty: a fresh one.
    QString messageKey;

    /// These raise an error for a text that is no address, such as one that would add lines to the header.
    QByteArray envelopeSender() const;
    QByteArrayList envelopeRecipients() const;
    QByteArray toMime() const;
};

} // namespace quenley
