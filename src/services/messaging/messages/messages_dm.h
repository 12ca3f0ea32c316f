#pragma once

#include "platform/data/data_set.h"
#include "ui/templates/data/data_modules.h"

namespace quenley {

/// A thread of e-mail: the messages sent and the replies that answer them, each with its attachments. Nothing here is
/// written. A reply's key ID is minus its EMAIL_ID, so that it never meets the key of a sent message, and its
/// EMAIL_IN_REPLY_TO is the ID of the message that it answers.
class TVelMessagingMessagesDMTemplate : public TTemplateDBDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TVelMessagingMessagesDMTemplate)

public:
    /// Shows the current attachment in the viewer; nothing without one.
    void ViewAttachment();

    DataSet& Messages;
    DataSet& Attachments;

protected:
    /// Every message of the database's clients, or with `ofContractor` only those of the client CONTRACTOR_ID.
    explicit TVelMessagingMessagesDMTemplate(bool ofContractor = false);
};

} // namespace quenley
