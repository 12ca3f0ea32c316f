/*
 * Caches the messaging switches as a map from "category.name" to on or off. The first GetOption
 * fills it, and later calls read memory until a change event or an outside call to RefreshOptions
 * loads it again.
 */
#include "services/messaging/messaging_options.h"

#include "platform/data/connection.h"
#include "platform/data/event_listener.h"
#include "platform/data/query.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"

#include <QDir>
#include <QFileInfo>

namespace quenley {
namespace {

const Sql kOptions{"select OPTION_CATEGORY, OPTION_NAME, OPTION_VALUE from VIEW_MESSAGE_OPTIONS"};
constexpr auto kChanged = "MESSAGE_OPTIONS_CHANGED";

} // namespace

TVelMessagingOptions::TVelMessagingOptions(Connection& connection) : FConnection(connection) {}

// Defined here, where EventListener is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TVelMessagingOptions::~TVelMessagingOptions() = default;

bool TVelMessagingOptions::GetOption(const QString& id)
{
    if (!FOptions)
        RefreshOptions();
    return FOptions->value(id, false);
}

void TVelMessagingOptions::RefreshOptions()
{
    // Created once and before the read, so a reload started by the event skips this block and only
    // reads again.
    if (!FEvents && !FConnection.options().isEmbedded()) {
        FEvents = std::make_unique<EventListener>(FConnection);
        QObject::connect(FEvents.get(), &EventListener::posted, [this](const QString& name, int) {
            if (name.compare(kChanged, Qt::CaseInsensitive) == 0)
                RefreshOptions();
        });
        FEvents->listen({kChanged});
    }
    // Filled apart and moved in at the end, so a read that throws leaves the previous switches in
    // place.
    QHash<QString, bool> options;
    Transaction read(FConnection, {.readOnly = true});
    for (const Query& row : read.query(kOptions))
        options.insert(row["OPTION_CATEGORY"].toString() + '.' + row["OPTION_NAME"].toString(),
                       !row["OPTION_VALUE"].isNull() && row["OPTION_VALUE"].toInt() == 1);
    FOptions = std::move(options);
}

QString MessagingOptionsCaptionsFile(const QString& folder, const QString& language)
{
    const QDir shipped(folder);
    const QString own = shipped.filePath(QString("XMLDS_MSGOPTIONS_%1.xml").arg(language));
    // The fallback path is returned without checking that the file exists.
    return QFileInfo::exists(own) ? own : shipped.filePath("XMLDS_MSGOPTIONS.xml");
}

} // namespace quenley
