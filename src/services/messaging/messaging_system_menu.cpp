#include "services/messaging/messaging_service.h"

#include "core/database/db_connection.h"
#include "core/services/vel_services.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"
#include "util/templates/mustache_objects.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

namespace quenley {

// The window's own menu of messaging: its class's templates and the queue's switch. Window managers here keep their
// window menus to themselves, so the menu opens inside the window, from Alt+M or from a button that the window makes
// for the action named "acMessagingSystemMenu".
void TVelMessaging::CreateDefaultSystemMenu(QWidget& window, const QString& templateClass,
                                            TGetMessagingObjectListFunc objects)
{
    auto* menu = new QMenu(&window);
    menu->setObjectName("pmMessagingSysMenu");
    QAction* templates = menu->addAction(icon("template"), tr("Message templates"));
    templates->setObjectName("miSysMenuTemplates");
    // The templates are the firm's, and so is the mail: an offline copy carries neither back.
    QObject::connect(templates, &QAction::triggered, menu, guarded([templateClass, objects] {
                         VelServices->GetDBConnection().PreventOfflineFunctionality();
                         std::unique_ptr<TMustacheObjectList> list = objects ? objects() : nullptr;
                         if (Windows().SelectTemplate)
                             Windows().SelectTemplate(templateClass, list.get());
                     }));
    auto* modes = new QActionGroup(menu);
    QAction* online = menu->addAction(icon("online"), tr("Message queue: online"));
    QAction* offline = menu->addAction(icon("offline"), tr("Message queue: offline"));
    online->setObjectName("miMessageQueueOnline");
    offline->setObjectName("miMessageQueueOffline");
    for (QAction* mode : {online, offline}) {
        mode->setCheckable(true);
        modes->addAction(mode);
    }
    QObject::connect(online, &QAction::triggered, menu, [] { VelMessaging().SetOfflineMode(false); });
    QObject::connect(offline, &QAction::triggered, menu, [] { VelMessaging().SetOfflineMode(true); });
    QObject::connect(menu, &QMenu::aboutToShow, menu, [online, offline] {
        online->setChecked(!VelMessaging().OfflineMode());
        offline->setChecked(VelMessaging().OfflineMode());
    });

    auto* opener = new QAction(icon("mail"), tr("Messaging"), &window);
    opener->setObjectName("acMessagingSystemMenu");
    opener->setShortcut(QKeySequence("Alt+M"));
    opener->setShortcutContext(Qt::WindowShortcut);
    opener->setMenu(menu);
    QObject::connect(opener, &QAction::triggered, menu,
                     [menu, &window] { menu->popup(window.mapToGlobal(QPoint(0, 0))); });
    window.addAction(opener);
}

} // namespace quenley
