#pragma once

#include "core/modules/audit_app.h"

#include <QString>

namespace quenley {

class TMustacheObjectList;

/// E-mail, which leaves through a queue.
class IVelMessaging : public IModule
{
public:
    /// Shows the compose window with the templates of that class, whose placeholders `objects` fill.
    virtual void SendEmails(const QString& templateClass, TMustacheObjectList& objects, const QString& recipient) = 0;
    virtual void ShowMailQueue() = 0;
    /// The number of unsent messages.
    virtual int GetQueueMessageCount() = 0;
    /// While offline, messages stay in the queue.
    virtual bool OfflineMode() const = 0;
    virtual void SetOfflineMode(bool offline) = 0;
};

} // namespace quenley
