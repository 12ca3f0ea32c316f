/*
 * Collects the database, the account and, where there are offline copies, which copy to open.
 * Choosing another database or account type leads to ShowEntry, which refills the credentials and
 * the copies from the entry, so text typed before is replaced. Login goes on only with a database
 * and, without Windows authentication, a user name; it then records the choice in the list and
 * accepts, after which the caller reads the account from the getters.
 */
#pragma once

#include "platform/widgets/editors/editors.h"
#include "util/databases/database_list.h"
#include "util/databases/dialogs/splash_picture.h"
#include "util/databases/dialogs/tools_dialog.h"

namespace quenley {

/// Lets the user choose a database and an account. When it is accepted, the list's default entry is the chosen one.
class TFDLogonDialog : public TFDToolsDialog
{
    Q_DECLARE_TR_FUNCTIONS(TFDLogonDialog)

public:
    explicit TFDLogonDialog(TDatabaseList& databaseList);

    /// Both are empty for Windows authentication.
    QString LoginName() const { return FWindowsAuth ? QString() : edUser.text(); }
    QString Password() const { return FWindowsAuth ? QString() : edPassword.text(); }
    bool IsWindowsAuth() const { return FWindowsAuth; }

private:
    Layout BuildLayout();
    // Null while no database is chosen. The box holds the entry's position in FDatabaseList, not
    // its row among the sorted choices, so Configure empties the box before the list is edited.
    TDatabaseItem* Selected() const;
    void FillDatabases();
    void ShowEntry();
    void FillOfflineCopies(TDatabaseItem* database);
    void SetWindowsAuth(bool on);
    void Configure();
    void ManageOffline();
    void Login();

    TDatabaseList& FDatabaseList;
    bool FWindowsAuth = false;

    TSplashPicture imgSplash;
    ComboEditor cbDatabases{"cbDatabases", tr("&Database:")};
    // Its value is the copy's number, -1 for the online database, or null when the entry has no
    // copies.
    ComboEditor icbOffline;
    TextEditor edUser{"edUser", tr("&Username:"), {.placeholder = tr("user...")}};
    TextEditor edPassword{"edPassword", tr("&Password:"), {.placeholder = tr("password..."), .password = true}};

    Action acDatabase{
        this, "acDatabase", tr("&Configure"), "settings", {.hint = tr("Edit database connections"), .run = [this] {
                                                               Configure();
                                                           }}};
    Action acOffline{
        this, "acOffline", tr("&Manage"), "offline", {.hint = tr("Manage offline databases"), .run = [this] {
                                                          ManageOffline();
                                                      }}};
    Action acFirebird{this,
                      "acFirebird",
                      tr("&Firebird"),
                      "database",
                      {.run = [this] { SetWindowsAuth(false); }, .checked = [this] { return !FWindowsAuth; }}};
    Action acWindows{this,
                     "acWindows",
                     tr("&Windows"),
                     "computer",
                     {.run = [this] { SetWindowsAuth(true); }, .checked = [this] { return FWindowsAuth; }}};
    Action acLogin{this, "acLogin", tr("&Login"), "key", [this] { Login(); }};
};

} // namespace quenley
