#include "util/databases/dialogs/logon_dialog.h"

#include "platform/data/value_format.h"
#include "platform/system/collation.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"
#include "util/procs/versions.h"

namespace quenley {

namespace {

constexpr int kOnlineDatabase = -1;

QIcon OfflineChoiceIcon(const Value& copy)
{
    return icon(copy.toInt() == kOnlineDatabase ? "online" : "offline");
}

} // namespace

TFDLogonDialog::TFDLogonDialog(TDatabaseList& databaseList)
    : TFDToolsDialog("Quenley", 9199),
      FDatabaseList(databaseList),
      icbOffline("icbOffline", tr("Offline database"), {}, {.iconOf = OfflineChoiceIcon})
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    AddSidePicture(imgSplash);
    Build(BuildLayout(), {86, 19});
    cbDatabases.changed.add([this] { ShowEntry(); });

    FillDatabases();
    // A damaged list of offline copies must not keep the user from logging on.
    guard([this] { ShowEntry(); });
    (edUser.text().isEmpty() ? edUser : edPassword).setFocus();
}

Layout TFDLogonDialog::BuildLayout()
{
    return Column{Across{Label{tr("Log in"), Label::Heading}, Stretch{}, Button{acRemoteSupport}.iconOnly()},
                  Across{cbDatabases, Button{acDatabase}.iconOnly()},
                  // Always there, so that the fields below stay in their place once a copy arrives; Manage also
                  // imports the first copy that another computer made.
                  Across{icbOffline, Button{acOffline}.iconOnly()}.named("lgOffline"),
                  Across{Button{acFirebird}.caption(tr("Account type:")), acWindows, Stretch{}},
                  Column{edUser, edPassword}.named("lgCredentials"), Stretch{},
                  Buttons{Label{tr("Version: %1").arg(FileVersionText()), Label::Muted}, Stretch{},
                          Button{acLogin}.primary(), acCancel}};
}

TDatabaseItem* TFDLogonDialog::Selected() const
{
    const Value position = cbDatabases.value();
    return position.isNull() ? nullptr : &FDatabaseList[position.toInt()];
}

void TFDLogonDialog::FillDatabases()
{
    std::vector<Choice> choices;
    Value selected;
    for (int index = 0; index < FDatabaseList.Count(); ++index) {
        choices.push_back({index, FDatabaseList[index].Name});
        if (FDatabaseList[index].IsDefault())
            selected = index;
    }
    std::ranges::stable_sort(choices, [](const Choice& a, const Choice& b) { return collate(a.text, b.text) < 0; });
    cbDatabases.setChoices(std::move(choices));
    cbDatabases.setValue(selected);
}

void TFDLogonDialog::ShowEntry()
{
    TDatabaseItem* database = Selected();
    setToolTip(!database ? QString()
                         : tr("Connection type: %1\nServer: %2\nDatabase: %3")
                               .arg(database->LocalConnection ? tr("Local") : tr("Network"), database->ServerName,
                                    database->DatabaseName));
    const bool showsLogin = database && !FWindowsAuth;
    edUser.setValue(showsLogin ? database->UserName() : QString());
    edPassword.setValue(showsLogin ? database->Password() : QString());
    FillOfflineCopies(database);
}

void TFDLogonDialog::FillOfflineCopies(TDatabaseItem* database)
{
    const bool hasCopies = database && database->HasOfflineDBs();
    icbOffline.setEnabled(hasCopies);
    icbOffline.setValue(hasCopies ? Value(kOnlineDatabase) : Value());

    std::vector<Choice> choices;
    if (hasCopies) {
        choices.push_back({kOnlineDatabase, tr("Online database")});
        // A copy listed without a number of its own, by an import that took one, would be opened as the online
        // database: it is offered only for deletion, in the offline copies' window.
        for (const TXMLOfflineDataItem& copy : database->OfflineItems().Items()) {
            if (copy.ID() <= 0)
                continue;
            QString caption = tr("Date: %1 %2").arg(formatValue(copy.Date().date()), copy.Name());
            // A copy stays for further work and returns, but the user is told which one the server took already, and
            // one whose engagements take its work no more.
            if (const auto returns = OfflineCopyReturns(database->BaseOfflineFolder() + QString::number(copy.ID()))) {
                caption = returns->Completed
                              ? tr("%1 (returned on %2; completed on the server, which takes no more of its work)")
                                    .arg(caption, formatValue(returns->LastMerged))
                              : tr("%1 (returned on %2)").arg(caption, formatValue(returns->LastMerged));
            }
            choices.push_back({copy.ID(), caption});
        }
    }
    icbOffline.setChoices(std::move(choices));
}

void TFDLogonDialog::SetWindowsAuth(bool on)
{
    FWindowsAuth = on;
    View().item("lgCredentials").setVisible(!on);
    ShowEntry();
}

void TFDLogonDialog::Configure()
{
    cbDatabases.setValue({});
    cbDatabases.setChoices({});
    const bool changed = FDatabaseList.Edit();
    FillDatabases();
    if (changed)
        FDatabaseList.Save();
    ShowEntry();
}

void TFDLogonDialog::ManageOffline()
{
    if (TDatabaseItem* database = Selected())
        database->ManageOfflineDatabases();
    ShowEntry();
}

void TFDLogonDialog::Login()
{
    TDatabaseItem* database = Selected();
    if ((!FWindowsAuth && !RequireUserName(edUser)) || !database)
        return;
    if (database->HasOfflineDBs()) {
        // The copy goes by the package's own name, which its return lists again; the choice shows it with its date.
        database->OfflineID = icbOffline.value().toId();
        database->OfflineName.clear();
        for (const TXMLOfflineDataItem& copy : database->OfflineItems().Items())
            if (copy.ID() == database->OfflineID)
                database->OfflineName = copy.Name();
    }
    FDatabaseList.SetDefaultDatabase(database);
    accept();
}

} // namespace quenley
