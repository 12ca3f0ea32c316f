#pragma once

#include <QHash>
#include <QString>

#include <memory>

namespace quenley {

class Connection;
class EventListener;

/// The database-wide messaging switches, such as "General.UseMailerService", cached for this client. Every client
/// reloads them when any of them changes one (the event MESSAGE_OPTIONS_CHANGED); on an embedded database, where no
/// event arrives, the options page reloads them itself.
class TVelMessagingOptions
{
public:
    explicit TVelMessagingOptions(Connection& connection);
    ~TVelMessagingOptions();

    /// False for a key that has no row, and for any value other than 1.
    bool GetOption(const QString& id);
    void RefreshOptions();

private:
    Connection& FConnection;
    std::unique_ptr<EventListener> FEvents;
    std::optional<QHash<QString, bool>> FOptions;
};

/// The data packet of the options page's captions in `folder`: "XMLDS_MSGOPTIONS_<language>.xml" when the folder has
/// one for the interface language, else "XMLDS_MSGOPTIONS.xml".
QString MessagingOptionsCaptionsFile(const QString& folder, const QString& language);

} // namespace quenley
