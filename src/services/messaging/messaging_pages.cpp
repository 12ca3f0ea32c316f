#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/settings/firm_key.h"
#include "platform/data/data_set.h"
#include "platform/data/errors.h"
#include "platform/data/query.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "platform/system/folders.h"
#include "services/messaging/messaging_options.h"
#include "services/messaging/messaging_service.h"
#include "ui/options/properties_frame.h"
#include "util/grid/data_packet_loader.h"
#include "util/languages/interface_language.h"

namespace quenley {
namespace {

constexpr auto kContext = "TVelMessagingPages";

// The employee's own accounts and the public ones, which he may send through. Another's public account is shown
// but is his to change, and its password his to know.
const Sql kAccounts{
    "select ACCOUNT_ID, ACCOUNT_NAME, ACOCUNT_TYPE, ACCOUNT_USERNAME, ACCOUNT_PASSWORD, ACCOUNT_SERVER, "
    "ACCOUNT_SENDER_ADDRESS, ACCOUNT_SENDER_NAME, ACCOUNT_IS_PUBLIC, ACCOUNT_SERVER_USE_SSL, ACCOUNT_SERVER_USE_LOGIN, "
    "ACCOUNT_SERVER_ACCEPT_ALL_CRTS, ACCOUNT_SERVER_SMTP_PORT, ACCOUNT_IS_OWN from VIEW_USER_MESSAGE_ACCOUNTS "
    "order by ACCOUNT_NAME"};
#define QUENLEY_ACCOUNT_ARGUMENTS                                                                                      \
    ":ACCOUNT_NAME, :ACOCUNT_TYPE, :ACCOUNT_USERNAME, :ACCOUNT_PASSWORD, :ACCOUNT_SERVER, :ACCOUNT_SENDER_ADDRESS, "   \
    ":ACCOUNT_SENDER_NAME, :ACCOUNT_IS_PUBLIC, :ACCOUNT_SERVER_USE_SSL, :ACCOUNT_SERVER_USE_LOGIN, "                   \
    ":ACCOUNT_SERVER_ACCEPT_ALL_CRTS, :ACCOUNT_SERVER_SMTP_PORT"
// The server draws the key of a new account and returns it.
const Sql kAddAccount{"select NEW_ACCOUNT_ID as ACCOUNT_ID from ADD_MESSAGE_ACCOUNTS(null, " QUENLEY_ACCOUNT_ARGUMENTS
                      ")"};
const Sql kUpdateAccount{"execute procedure UPDATE_MESSAGE_ACCOUNTS(:ACCOUNT_ID, " QUENLEY_ACCOUNT_ARGUMENTS ")"};
#undef QUENLEY_ACCOUNT_ARGUMENTS
const Sql kDeleteAccount{"execute procedure DELETE_MESSAGE_ACCOUNTS(:OLD_ACCOUNT_ID)"};
const Sql kAccountQueued{"select OWN_MESSAGES, OTHERS_MESSAGES from MESSAGE_ACCOUNT_QUEUED(:ACCOUNT_ID)"};

const Sql kOptions{"select OPTION_CATEGORY, OPTION_NAME, OPTION_VALUE from VIEW_MESSAGE_OPTIONS "
                   "order by OPTION_CATEGORY, OPTION_NAME"};
const Sql kUpdateOption{"execute procedure UPDATE_MESSAGE_OPTIONS(:OPTION_CATEGORY, :OPTION_NAME, :OPTION_VALUE)"};

/// The e-mail accounts that the employee sends through: his own, and the public ones of others, which only their
/// owner changes. Each change is stored as soon as it is posted; the password is shown in plain text to its owner
/// only, masked, and stored encrypted.
class TVelMessagingPropertiesFrameAccounts : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TVelMessagingPages)

public:
    TVelMessagingPropertiesFrameAccounts()
    {
        const auto flag = [](const QString& name, const QString& caption, int initial) {
            return Field{name, caption, FieldType::Integer}.boolean().initially(initial);
        };
        FAccounts.define(
            {.select = kAccounts,
             .key = {"ACCOUNT_ID"},
             .insert = kAddAccount,
             .update = kUpdateAccount,
             .remove = kDeleteAccount,
             .refreshAfterWrite = true},
            {Field{"ACCOUNT_ID", "ID"}.hidden(), Field{"ACCOUNT_NAME", tr("Name")}.required(),
             Field{"ACOCUNT_TYPE", tr("Type")}.choices({{"e-mail", tr("Email")}}).initially("e-mail"),
             Field{"ACCOUNT_USERNAME", tr("Username")},
             Field{"ACCOUNT_PASSWORD", tr("Password")}.onGetText(
                 [](const Row& row, const Value& value) { return IsOwn(row) ? PlainPassword(value) : QString(); }),
             Field{"ACCOUNT_SERVER", tr("SMTP Server")},
             Field{"ACCOUNT_SENDER_ADDRESS", tr("Sender address")}.onValidate([](const Value& value) {
                 if (!value.isEmpty())
                     TVelMessaging::CheckAddress(value.toString());
             }),
             Field{"ACCOUNT_SENDER_NAME", tr("Sender name")}.onValidate(
                 [](const Value& value) { TVelMessaging::CheckHeader(value.toString()); }),
             flag("ACCOUNT_IS_PUBLIC", tr("Is public"), 0), flag("ACCOUNT_SERVER_USE_SSL", tr("Use SSL"), 0),
             flag("ACCOUNT_SERVER_USE_LOGIN", tr("Use login authentication"), 1),
             flag("ACCOUNT_SERVER_ACCEPT_ALL_CRTS", tr("Accept all certificates"), 0),
             Field{"ACCOUNT_SERVER_SMTP_PORT", tr("SMTP Port"), FieldType::Integer}.range(1, 65535).initially(25),
             Field{"ACCOUNT_IS_OWN", FieldType::Integer}.hidden().initially(1)});
        const auto ownOnly = [this] {
            if (!IsOwn(FAccounts.current()))
                throw ValidationError(
                    tr("This public account belongs to another employee: only he can change or delete it."), {});
        };
        // No mail leaves an offline copy, and no account made there comes back: there they are for reading.
        FAccounts.setReadOnly(VelServices->GetDBConnection().IsOffline());
        FAccounts.beforeEdit.add(ownOnly);
        FAccounts.beforeRemove.add(ownOnly);
        FAccounts.writeFailed.add([](const Change& change, const std::exception& error) {
            const auto* refusal = dynamic_cast<const DatabaseError*>(&error);
            if (change.kind == ChangeKind::Delete && refusal && refusal->exceptionKey() == "RecordInUse")
                ExplainQueued(change.row["ACCOUNT_ID"]);
        });
        // The editor holds what the user typed; the server gets it only encrypted.
        FAccounts.beforeWrite.add([](const Change& change, Query& statement) {
            if (change.kind != ChangeKind::Delete && statement.hasParameter("ACCOUNT_PASSWORD"))
                statement.set("ACCOUNT_PASSWORD", StoredPassword(change.row["ACCOUNT_PASSWORD"]));
        });
    }

    static bool IsOwn(const Row& row) { return row && row["ACCOUNT_IS_OWN"].toInt() == 1; }

    /// The server keeps an account while queued messages wait to go through it: the owner is told how many, his own
    /// and his colleagues', whose messages he cannot see and only they can send or delete.
    static void ExplainQueued(const Value& account)
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        const std::optional<Record> queued = read.row(kAccountQueued, {{"ACCOUNT_ID", account}});
        const int own = queued ? (*queued)["OWN_MESSAGES"].toInt() : 0;
        const int others = queued ? (*queued)["OTHERS_MESSAGES"].toInt() : 0;
        QStringList waiting;
        if (own > 0)
            waiting << (own == 1 ? tr("one of yours") : tr("%1 of yours").arg(own));
        if (others > 0)
            waiting << (others == 1 ? tr("one of a colleague, which only he can send or delete")
                                    : tr("%1 of colleagues, which only they can send or delete").arg(others));
        if (waiting.isEmpty())
            return;
        throw ValidationError(tr("The account cannot be deleted while messages wait in the mail queue to go through "
                                 "it: %1. Once they are sent or deleted, it can be.")
                                  .arg(waiting.join(tr(" and "))),
                              {});
    }

    /// A stored password decrypts; one that the user has just typed does not.
    static QString PlainPassword(const Value& value)
    {
        const QString decrypted = DecryptFirmSecret(value.toString());
        return decrypted.isEmpty() ? value.toString() : decrypted;
    }
    static Value StoredPassword(const Value& value)
    {
        if (value.isEmpty() || !DecryptFirmSecret(value.toString()).isEmpty())
            return value;
        return EncryptFirmSecret(value.toString());
    }

protected:
    Layout BuildLayout() override
    {
        const EditorOptions masked{.password = true};
        return Across{
            Grid{"grAccounts", FAccounts}
                .columns({"ACCOUNT_NAME"})
                // Another's public account, which is only read here.
                .style([](const GridCell& cell, CellStyle& style) { style.greyed = !IsOwn(cell.row); })
                .navigator({}, NavigatorButton::Moves | NavigatorButton::Insert | NavigatorButton::Delete)
                .caption(tr("Accounts"))
                .width(40),
            Group{tr("Account"),
                  Across{Input{"ACCOUNT_NAME"}.caption(tr("Name")).width(16), Input{"ACOCUNT_TYPE"}.width(10)},
                  Group{tr("Sender"), Input{"ACCOUNT_SENDER_NAME"}.caption(tr("Name")),
                        Input{"ACCOUNT_SENDER_ADDRESS"}.caption(tr("Email address"))},
                  Group{tr("Server"),
                        Across{Input{"ACCOUNT_SERVER"}.caption(tr("Address")).width(16),
                               Input{"ACCOUNT_SERVER_SMTP_PORT", {.spin = true}}.caption(tr("Port"))},
                        Input{"ACCOUNT_SERVER_USE_SSL"}.caption(tr("Use SSL (leave unchecked for StartTLS)")),
                        Input{"ACCOUNT_SERVER_ACCEPT_ALL_CRTS"}},
                  Input{"ACCOUNT_SERVER_USE_LOGIN"},
                  Across{Input{"ACCOUNT_USERNAME"}, Input{"ACCOUNT_PASSWORD", masked}},
                  Input{"ACCOUNT_IS_PUBLIC"}.caption(tr("Public account")), Stretch{}}
                .enabledWhen([this] { return !FAccounts.isEmpty() && IsOwn(FAccounts.current()); })}
            .of(FAccounts);
    }

    void LoadSettings() override
    {
        if (!FAccounts.isOpen())
            FAccounts.open();
    }

    void SaveSettings() override
    {
        if (FAccounts.isOpen())
            FAccounts.post();
        FAccounts.close();
    }

private:
    Transaction FRead{VelDM->cnVel, {.readOnly = true}};
    Transaction FWrite{VelDM->cnVel, {.autoCommit = true}};
    DataSet FAccounts{FRead, FWrite};
};

/// The database-wide switches: an administrator with write access changes them; without any level for messaging the
/// page stays empty.
class TVelMessagingPropertiesFrameOptions : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TVelMessagingPages)

public:
    TVelMessagingPropertiesFrameOptions()
    {
        const auto caption = [this](const Row&, const Value& code) { return Caption(code.toString()); };
        FOptions.define({.select = kOptions, .key = {"OPTION_CATEGORY;OPTION_NAME"}, .update = kUpdateOption},
                        {Field{"OPTION_CATEGORY", tr("Category")}.readOnly().onGetText(caption),
                         Field{"OPTION_NAME", tr("Option")}.readOnly().onGetText(caption),
                         Field{"OPTION_VALUE", "[ ]", FieldType::Integer}.boolean()});
    }

    /// The packet of the captions of the categories and options: the interface language's own when it has one.
    static QString CaptionsFile()
    {
        return MessagingOptionsCaptionsFile(resourcePath("messaging"), CurrentLanguageCode());
    }

    /// The caption of a category or an option code; the code itself when the packet has none for it.
    QString Caption(const QString& code) const
    {
        const Row row = FCaptions.isOpen() ? FCaptions.find("ID", code) : Row();
        return row ? row["VALUE"].toString() : code;
    }

protected:
    Layout BuildLayout() override
    {
        // Grouped by category, each group headed by its caption in bold.
        const auto category = [this](const Row& row) { return Caption(row["OPTION_CATEGORY"].toString()); };
        return Column{Grid{"grOptions", FOptions}
                          .columns({GridColumn{"OPTION_CATEGORY"}.grouped().hidden().groupText(category).groupStyle(
                                        {.bold = true}),
                                    GridColumn{"OPTION_NAME"}.stretch(), GridColumn{"OPTION_VALUE"}.width(40)})
                          .expanded()
                          .updateOnly()
                          .readOnly(!MayWrite())
                          .caption(tr("Options"))};
    }

    static bool MayWrite() { return MayAdministerFirm(); }

    void LoadSettings() override
    {
        if (!FCaptions.isOpen())
            LoadMemTableFromXMLDataPacket(FCaptions, xml::Document::fromFile(CaptionsFile()));
        if (!FOptions.isOpen() && VelServices->GetUser().GetACL("Messaging") != aclNone)
            FOptions.open();
    }

    void SaveSettings() override
    {
        if (!FOptions.isOpen())
            return;
        FOptions.post();
        FOptions.close();
        // A server tells every client of the change; an embedded database posts no events.
        if (VelDM->cnVel.options().isEmbedded())
            VelMessaging().Options().RefreshOptions();
    }

private:
    Transaction FRead{VelDM->cnVel, {.readOnly = true}};
    Transaction FWrite{VelDM->cnVel, {.autoCommit = true}};
    DataSet FOptions{FRead, FWrite};
    DataSet FCaptions;
};

} // namespace

void RegisterMessagingPages()
{
    RegisterPropFrame<TVelMessagingPropertiesFrameAccounts>(kContext,
                                                            QT_TRANSLATE_NOOP("TVelMessagingPages", "Messaging"),
                                                            QT_TRANSLATE_NOOP("TVelMessagingPages", "Accounts"));
    RegisterPropFrame<TVelMessagingPropertiesFrameOptions>(kContext,
                                                           QT_TRANSLATE_NOOP("TVelMessagingPages", "Messaging"),
                                                           QT_TRANSLATE_NOOP("TVelMessagingPages", "Options"));
}

} // namespace quenley
