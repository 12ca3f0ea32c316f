#pragma once

#include "platform/system/smtp/mail_message.h"

namespace quenley {

struct SmtpServer
{
    QString host;
    int port = 25;
    /// Nothing is sent unencrypted then: port 465 speaks TLS at once, and any other must offer STARTTLS.
    bool useSsl = false;
    /// TLS from the first byte, on any port; otherwise STARTTLS.
    bool implicitTls = false;
    bool acceptAllCertificates = false;
    bool useLogin = false;
    QString user;
    QString password;
};

/// Blocks until the server has taken the message. Raises an error with the reason when it has not.
void sendMail(const SmtpServer& server, const MailMessage& message);

} // namespace quenley
