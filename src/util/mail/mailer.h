#pragma once

#include "platform/system/smtp/smtp.h"

namespace quenley {

/// Sends mail for callers that store the outcome with each message.
class TMailer
{
public:
    SmtpServer ServerSettings;

    /// Empty when the message was sent; otherwise the reason why not.
    QString Send(const MailMessage& message) const;
};

} // namespace quenley
