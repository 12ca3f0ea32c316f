#pragma once

#include "core/modules/audit_app.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace quenley {

class TMustacheObjectList;

/// An attachment whose content is made anew whenever it is read.
struct TOnDemandAttachment
{
    QString Name;
    QString ContentType;
    std::function<QByteArray()> Read;
};

using TGetMessagingObjectListFunc = std::function<std::unique_ptr<TMustacheObjectList>()>;

/// E-mail, which leaves through a queue.
class IVelMessaging : public IModule
{
public:
    /// Shows the compose window with the templates of that class, whose placeholders `objects` fill.
    virtual void SendEmails(const QString& templateClass, TMustacheObjectList& objects, const QString& recipient,
                            const std::vector<TOnDemandAttachment>& attachments = {}) = 0;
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
