/*
 * Defines two read-only data sets, the messages and the attachments of whichever message is
 * current. The constructor builds both statements in the same variant, for every client or for
 * one, and links them as master and detail, so moving through the messages changes which
 * attachments are listed. Viewing then works on the current attachment row.
 */
#include "services/messaging/messages/messages_dm.h"

#include "core/services/vel_services.h"
#include "ui/viewers/vel_viewer.h"

namespace quenley {
namespace {

const Macros kAll{{"and_contractor", ""}};
// Begins with "and" because it is appended to conditions that are already there; the "1 = 1" in
// kMessages gives it one to follow, and keeps the statement valid when the macro is empty.
const Macros kOfContractor{{"and_contractor", "and CONTRACTOR_ID = :CONTRACTOR_ID"}};

const Sql kMessages{"select ID, EMAIL_ID, EMAIL_IN_REPLY_TO, EMAIL_SUBJECT, EMAIL_TO, EMAIL_SENDER, EMAIL_BODY, "
                    "EMAIL_CONTENT_TYPE, HAS_ATTACHMENTS, EMAIL_SENT, EMAIL_REPLY from VIEW_CRM_CONTRACTOR_EMAIL_MSG "
                    "where 1 = 1 %and_contractor% order by EMAIL_ID, EMAIL_REPLY",
                    {kAll, kOfContractor}};
const Sql kAttachments{"select ATTACHMENT_ID, ATTACHMENT_NAME, ATTACHMENT_TYPE, ATTACHMENT_DATA, EMAIL_ID, EMAIL_REPLY "
                       "from VIEW_CRM_CONTRACTOR_EMAIL_ATT where EMAIL_ID = :EMAIL_ID and EMAIL_REPLY = :EMAIL_REPLY "
                       "%and_contractor% order by ATTACHMENT_NAME",
                       {kAll, kOfContractor}};

} // namespace

TVelMessagingMessagesDMTemplate::TVelMessagingMessagesDMTemplate(bool ofContractor)
    : TTemplateDBDataModule(Transaction::ReadOnly), Messages(AddDataSet()), Attachments(AddDataSet())
{
    // One choice serves both statements, so messages and attachments cover the same clients. With
    // kOfContractor both contain :CONTRACTOR_ID, which is not given a value here.
    const Macros& which = ofContractor ? kOfContractor : kAll;
    Messages.define({.select = kMessages.with(which)},
                    {Field{"ID"}.hidden(), Field{"EMAIL_ID", tr("Email ID")}.hidden(),
                     Field{"EMAIL_IN_REPLY_TO", tr("In reply to ID")}.hidden(),
                     Field{"EMAIL_SUBJECT", tr("Subject")}.width(40), Field{"EMAIL_TO", tr("To")}.width(24),
                     Field{"EMAIL_SENDER", tr("From")}.width(24), Field{"EMAIL_BODY", tr("Message")}.hidden(),
                     Field{"EMAIL_CONTENT_TYPE", tr("Content type")}.hidden(),
                     Field{"HAS_ATTACHMENTS", tr("Has attachments")}, Field{"EMAIL_SENT", tr("Sent")},
                     Field{"EMAIL_REPLY", tr("Is reply")}.hidden()});
    Messages.setReadOnly(true);
    // A reply with EMAIL_ID 7 to message 5 has ID -7 and EMAIL_IN_REPLY_TO 5, so it hangs below
    // the row whose ID is 5.
    Messages.setTree("ID", "EMAIL_IN_REPLY_TO");

    Attachments.define({.select = kAttachments.with(which)},
                       {Field{"ATTACHMENT_ID", tr("ID")}.hidden(), Field{"ATTACHMENT_NAME", tr("Name")}.width(30),
                        Field{"ATTACHMENT_TYPE", tr("Type")}.hidden(), Field{"ATTACHMENT_DATA", tr("Data")}.hidden(),
                        Field{"EMAIL_ID"}.hidden(), Field{"EMAIL_REPLY"}.hidden()});
    Attachments.setReadOnly(true);
    // EMAIL_ID alone is not enough: a sent message 7 and a reply 7 differ only in EMAIL_REPLY and
    // would show each other's attachments. Both names match the parameters of kAttachments.
    Attachments.setMaster(&Messages, "EMAIL_ID;EMAIL_REPLY");
}

void TVelMessagingMessagesDMTemplate::ViewAttachment()
{
    // The open check comes first, since the other two look at rows.
    if (!Attachments.isOpen() || Attachments.isEmpty() || Attachments["ATTACHMENT_ID"].isNull())
        return;
    const QString name = Attachments["ATTACHMENT_NAME"].toString();
    VelServices->GetViewer().ViewStream(Attachments["ATTACHMENT_DATA"].toBytes(), name, name);
}

} // namespace quenley
