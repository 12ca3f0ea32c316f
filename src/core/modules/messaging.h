#pragma once

#include "core/modules/audit_app.h"
#include "platform/data/row.h"
#include "platform/data/value.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace quenley {

class Connection;
class Sql;
class Transaction;
class TMustacheObjectList;

/// An attachment whose content is made anew whenever it is read.
struct TOnDemandAttachment
{
    QString Name;
    QString ContentType;
    std::function<QByteArray()> Read;
};

/// An object that can go with a message as a file of its own, such as a working paper's document.
class IVelMessageAttachmentAware
{
public:
    virtual ~IVelMessageAttachmentAware() = default;

    /// The content as a file would hold it.
    virtual QByteArray SaveToAttachmentStream() = 0;
    virtual QString GetAttachmentName() = 0;
    virtual QString GetAttachmentType() = 0;
    /// Read when the message is sent.
    TOnDemandAttachment OnDemand()
    {
        return {GetAttachmentName(), GetAttachmentType(), [this] { return SaveToAttachmentStream(); }};
    }
};

/// One message, with its placeholders filled, on its way to the queue.
struct TComposedEmail
{
    QString Recipient;
    QString Subject;
    QString Body;
    std::vector<TOnDemandAttachment> Attachments = {};
    bool IsHTML = true;
    Value AccountID = {};
    Value Error = {};        ///< Why sending it at once has failed.
    Value ScheduledFor = {}; ///< Null unless it is to wait until then.
    /// Waits: until ScheduledFor, or, without a time, until somebody sends it by hand.
    bool Scheduled = false;
    /// The transaction in which the module queues this message with the others of one sending, for a caller that
    /// queues it in place of the module to join: all of them are stored or none. None: the caller's own.
    Transaction* Queueing = nullptr;

    bool IsScheduled() const { return Scheduled || !ScheduledFor.isNull(); }
};

/// Rows of a data set, each of which gets a message of its own.
struct TEmailRecipients
{
    QString ObjectName; ///< Of the data set among the template objects.
    QString EmailField;
    QStringList DisplayFields;
    std::vector<RowId> Rows;
    /// Stores a message in place of the module, while its row is current, and gives its key.
    std::function<qint64(const TComposedEmail&)> AddToQueue = {};
    /// Go with every message and show in the window's list; each is made as its message is queued, with the
    /// message's row current, so that it may hold what belongs to that row alone.
    std::vector<TOnDemandAttachment> Attachments = {};
};

/// Stores a message in the queue for a caller that does so in place of the module, and gives its key. `queueEmail`
/// selects EMAIL_ID from the procedure that links the message to what it was written about, whose own values
/// `about` holds; the message's fields come from `email`, with no copy or blind copy. The attachments follow in list
/// order, in the same transaction: the message is there with all of them or not at all. That transaction is the
/// module's `Queueing` of the message when it has one.
qint64 QueueComposedEmail(Connection& connection, const Sql& queueEmail, Params about, const TComposedEmail& email);

using TGetMessagingObjectListFunc = std::function<std::unique_ptr<TMustacheObjectList>()>;

/// E-mail, which leaves through a queue.
class IVelMessaging : public IModule
{
public:
    /// Shows the compose window with the templates of that class, whose placeholders `objects` fill. With
    /// `addToQueue`, the caller stores the message in place of the module and gives its key.
    virtual void SendEmails(const QString& templateClass, TMustacheObjectList& objects, const QString& recipient,
                            const std::vector<TOnDemandAttachment>& attachments = {},
                            std::function<qint64(const TComposedEmail&)> addToQueue = {}) = 0;
    /// The same for many recipients.
    virtual void SendEmailsToRows(const QString& templateClass, TMustacheObjectList& objects,
                                  const TEmailRecipients& recipients) = 0;
    /// Gives a window the menu for composing from the templates of that class. The menu belongs to the window.
    virtual void CreateDefaultSystemMenu(QWidget& window, const QString& templateClass,
                                         TGetMessagingObjectListFunc objects) = 0;
    virtual void ShowMailQueue() = 0;
    /// The number of unsent messages.
    virtual int GetQueueMessageCount() = 0;
    /// While offline, messages stay in the queue.
    virtual bool OfflineMode() const = 0;
    virtual void SetOfflineMode(bool offline) = 0;
};

} // namespace quenley
