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

    /// These raise an error for a text that is no address, such as one that would add lines to the header.
    QByteArray envelopeSender() const;
    QByteArrayList envelopeRecipients() const;
    QByteArray toMime() const;
};

} // namespace quenley
