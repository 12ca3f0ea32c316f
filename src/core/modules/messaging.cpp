/*
 * Stores one composed message and its attachments through a single transaction, either the one the
 * message brings or one opened here. The message goes in first, because its key links the
 * attachment rows to it.
 */
#include "core/modules/messaging.h"

#include "platform/data/connection.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"

#include <optional>

namespace quenley {
namespace {

const Sql kQueueAttachment{"insert into VIEW_USER_MESSAGE_EML_Q_ATTACH (ATTACHMENT_NAME, ATTACHMENT_TYPE, "
                           "ATTACHMENT_DATA, EMAIL_ID) values (:ATTACHMENT_NAME, :ATTACHMENT_TYPE, :ATTACHMENT_DATA, "
                           ":EMAIL_ID)"};

} // namespace

qint64 QueueComposedEmail(Connection& connection, const Sql& queueEmail, Params about, const TComposedEmail& email)
{
    // A time alone is enough to mark the message as scheduled: Scheduled false with ScheduledFor
    // set still gives EMAIL_SCHEDULED 1.
    about.merge({{"EMAIL_SUBJECT", email.Subject},
                 {"EMAIL_TO", email.Recipient},
                 {"EMAIL_CC", Value()},
                 {"EMAIL_BCC", Value()},
                 {"EMAIL_BODY", email.Body},
                 {"EMAIL_ERROR", email.Error},
                 {"ACCOUNT_ID", email.AccountID},
                 {"EMAIL_IS_HTML", int(email.IsHTML)},
                 {"EMAIL_SCHEDULED", int(email.IsScheduled())},
                 {"EMAIL_SCHEDULED_FOR", email.ScheduledFor}});
    // Stays empty when the message brings its own transaction. Declared before the save scope, it
    // is destroyed after it, so the scope never outlives its transaction.
    std::optional<Transaction> own;
    Transaction& queue = email.Queueing ? *email.Queueing : own.emplace(connection);
    SaveScope save(queue);
    const qint64 id = queue.scalar(queueEmail, about).toInt64();
    // Read makes the content here, one attachment at a time, while the transaction is open.
    for (const TOnDemandAttachment& attachment : email.Attachments)
        queue.execute(kQueueAttachment, {{"ATTACHMENT_NAME", attachment.Name},
                                         {"ATTACHMENT_TYPE", attachment.ContentType},
                                         {"ATTACHMENT_DATA", attachment.Read()},
                                         {"EMAIL_ID", id}});
    return id;
}

} // namespace quenley
