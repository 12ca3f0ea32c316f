/*
 * Turns an Error raised while sending into a returned text; exceptions of other types still reach
 * the caller.
 */
#include "util/mail/mailer.h"

#include "platform/system/error.h"

namespace quenley {

QString TMailer::Send(const MailMessage& message) const
{
    try {
        sendMail(ServerSettings, message);
        return {};
    } catch (const Error& error) {
        return error.message();
    }
}

} // namespace quenley
