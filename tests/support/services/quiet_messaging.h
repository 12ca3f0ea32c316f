#pragma once

#include "core/modules/messaging.h"

namespace quenley::test {

/// A messaging module that composes, shows and sends nothing. A test derives from it and overrides only what it
/// records.
class QuietMessaging : public IVelMessaging
{
public:
    void SendEmails(const QString&, TMustacheObjectList&, const QString&, const std::vector<TOnDemandAttachment>&,
                    std::function<qint64(const TComposedEmail&)>) override
    {
    }
    void SendEmailsToRows(const QString&, TMustacheObjectList&, const TEmailRecipients&) override {}
    void CreateDefaultSystemMenu(QWidget&, const QString&, TGetMessagingObjectListFunc) override {}
    void ShowMailQueue() override {}
    int GetQueueMessageCount() override { return 0; }
    bool OfflineMode() const override { return false; }
    void SetOfflineMode(bool) override {}
};

} // namespace quenley::test
