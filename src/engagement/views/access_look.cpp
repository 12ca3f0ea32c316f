/*
 * Maps an access level to an icon and a translated name, and puts both on the caller's label,
 * replacing the pixmap and hint it had.
 */
#include "engagement/views/access_look.h"

#include "platform/widgets/theme/icons.h"

#include <QCoreApplication>
#include <QLabel>

namespace quenley {

void ShowAccessLevel(QLabel& label, TAuditAccessLevel level)
{
    const auto look = [level]() -> std::pair<const char*, QString> {
        switch (level) {
        case aalController:
            return {"permissions", QCoreApplication::translate("TAuditAccessLevel", "Controller")};
        case aalFull:
            return {"edit", QCoreApplication::translate("TAuditAccessLevel", "Full access")};
        case aalRead:
            return {"preview", QCoreApplication::translate("TAuditAccessLevel", "Read only")};
        default:
            break;
        }
        // Reached by any level without a case above, so an unexpected value shows as denied, not
        // as some access.
        return {"lock", QCoreApplication::translate("TAuditAccessLevel", "Denied")};
    }();
    label.setPixmap(icon(look.first).pixmap(16, 16));
    label.setToolTip(look.second);
}

} // namespace quenley
