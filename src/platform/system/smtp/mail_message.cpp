#include "platform/system/smtp/mail_message.h"

#include "platform/system/error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

namespace quenley {

namespace {

constexpr int kLineLength = 76;
constexpr int kBytesPerEncodedWord = 39;

QByteArray checkedAddress(const QString& text)
{
    static const QRegularExpression pattern(R"(\A(?:[^<>\r\n]*<)?([!#-'*+\-./0-9=?A-Z^-~]+)@([^\s<>@]+)>?\z)");
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    const QByteArray domain = QUrl::toAce(match.captured(2));
    if (domain.isEmpty())
        throw Error(
            QCoreApplication::translate("MailMessage", "\"%1\" is not an e-mail address.").arg(text.simplified()));
    return match.captured(1).toLatin1() + '@' + domain;
}

/// Any text in a form that is safe in a header (RFC 2047). A word must hold whole characters.
QByteArray encodedWords(const QString& text)
{
    static const QRegularExpression plain(R"(\A[A-Za-z0-9 \-]{0,60}\z)");
    if (plain.match(text).hasMatch())
        return text.toLatin1();
    QByteArrayList pieces{{}};
    for (const char byte : text.simplified().toUtf8()) {
        const bool continuesCharacter = (byte & 0xC0) == 0x80;
        if (pieces.last().size() >= kBytesPerEncodedWord && !continuesCharacter)
            pieces.emplace_back();
        pieces.last() += byte;
    }
    for (QByteArray& piece : pieces)
        piece = "=?UTF-8?B?" + piece.toBase64() + "?=";
    return pieces.join("\r\n ");
}

QByteArray part(const QByteArray& headers, const QByteArray& content)
{
    QByteArray text = headers + "\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray encoded = content.toBase64();
    for (qsizetype start = 0; start < encoded.size(); start += kLineLength)
        text += encoded.mid(start, kLineLength) + "\r\n";
    return text;
}

QByteArray attachmentPart(const MailAttachment& attachment)
{
    static const QRegularExpression mimeType(R"(\A[\w.+\-]+/[\w.+\-]+\z)");
    const QByteArray type =
        mimeType.match(attachment.mimeType).hasMatch() ? attachment.mimeType.toLatin1() : "application/octet-stream";
    return part("Content-Type: " + type + "\r\nContent-Disposition: attachment;\r\n filename*=UTF-8''" +
                    QUrl::toPercentEncoding(attachment.fileName),
                attachment.content);
}

} // namespace

QByteArray MailMessage::envelopeSender() const
{
    return checkedAddress(senderAddress);
}

QByteArrayList MailMessage::envelopeRecipients() const
{
    static const QRegularExpression separator(R"(\s*[;,]\s*)");
    const QStringList texts = recipient.trimmed().split(separator, Qt::SkipEmptyParts);
    QByteArrayList addresses;
    for (const QString& text : texts.isEmpty() ? QStringList(recipient) : texts)
        addresses << checkedAddress(text);
    return addresses;
}

QByteArray MailMessage::toMime() const
{
    const QByteArray unique = QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray text = "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() +
                      "\r\nFrom: " + encodedWords(senderName) + " <" + envelopeSender() + ">" +
                      "\r\nTo: " + envelopeRecipients().join(",\r\n ") + "\r\nSubject: " + encodedWords(subject) +
                      "\r\nMessage-ID: <" + unique + '@' + envelopeSender().split('@').last() +
                      ">\r\nMIME-Version: 1.0\r\n";
    const QByteArray content = part(
        isHtml ? "Content-Type: text/html; charset=utf-8" : "Content-Type: text/plain; charset=utf-8", body.toUtf8());
    if (attachments.isEmpty())
        return text + content;
    const QByteArray boundary = "--" + unique;
    text += "Content-Type: multipart/mixed; boundary=" + unique + "\r\n\r\n" + boundary + "\r\n" + content;
    for (const MailAttachment& attachment : attachments)
        text += boundary + "\r\n" + attachmentPart(attachment);
    return text + boundary + "--\r\n";
}

} // namespace quenley
