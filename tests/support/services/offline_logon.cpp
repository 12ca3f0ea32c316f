/*
 * Prepares the answer to a log-on dialog that has yet to open. When it does, the handler adds the
 * offline copy's entry to the global database list, lets the caller adjust it, types the login and
 * accepts.
 */
#include "support/services/offline_logon.h"

#include "core/database/logon.h"
#include "util/databases/database_list.h"
#include "util/databases/dialogs/logon_dialog.h"

namespace quenley::test {

void ExpectLogonToOfflineCopy(UiDriver& ui, int offlineID, const QString& name, const QString& login,
                              const std::function<void(TDatabaseItem&)>& prepare)
{
    // The handler runs after this function has returned, so it copies its arguments; only the
    // driver is held by reference and must still exist then.
    ui.expectDialog<TFDLogonDialog>([&ui, offlineID, name, login, prepare](TFDLogonDialog& dialog) {
        TDatabaseItem& entry = DatabaseList->Add();
        entry.Name = "Firm";
        entry.DatabaseID = "firm";
        entry.LocalConnection = false;
        entry.OfflineID = offlineID;
        entry.OfflineName = name;
        // Runs after the fields above are set, so that the caller can replace any of them.
        if (prepare)
            prepare(entry);
        ui.type(dialog, "edUser", login);
        dialog.accept();
    });
}

} // namespace quenley::test
