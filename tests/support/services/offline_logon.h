#pragma once

#include "support/ui/ui_driver.h"

#include <QString>

#include <functional>

namespace quenley {
class TDatabaseItem;
}

namespace quenley::test {

/// Answers the next log-on dialog as `login` on the offline copy `offlineID`, named `name`, of the firm's server
/// database "Firm": the entry joins the database list as an installed copy has it, and `prepare`, where given, sees it
/// before the dialog is accepted.
void ExpectLogonToOfflineCopy(UiDriver& ui, int offlineID, const QString& name, const QString& login = "anna",
                              const std::function<void(TDatabaseItem&)>& prepare = {});

} // namespace quenley::test
