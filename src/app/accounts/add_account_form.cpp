#include "app/accounts/add_account_form.h"

#include "platform/system/error.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/theme/icons.h"

namespace quenley {
namespace {

constexpr int kLongestName = 31;

QRegularExpression UserNameMask(TUserAccountType type)
{
    const char* const others = type == uatWindows ? R"([a-zA-Z0-9_\\\-.\s])" : "[a-zA-Z0-9_$]";
    return QRegularExpression(QString("[a-zA-Z0-9]%1{1,%2}").arg(others).arg(kLongestName - 1));
}

QIcon AccountTypeIcon(const Value& type)
{
    return icon(type.toEnum<TUserAccountType>() == uatWindows ? "window" : "database");
}

} // namespace

TVelACLFormUserAccountAdd::TVelACLFormUserAccountAdd()
    : TTemplateSDIForm({.Caption = tr("Add account"), .Icon = "user-add", .HelpContext = 400702}),
      cbAccountType("cbAccountType", tr("Account type"), {tr("Firebird"), tr("Windows")},
                    {.iconOf = AccountTypeIcon, .placeholder = tr("Select account type...")})
{
    cbAccountType.setValue({});
    cbAccountType.changed.add([this] { AccountTypeChanged(); });
    setHelpContext(cbAccountType, 400703);
}

Layout TVelACLFormUserAccountAdd::BuildLayout()
{
    const Rule takesPassword = [this] { return AccountType() == uatFirebird; };
    return Column{cbAccountType, edtUser, Item{edPassword}.enabledWhen(takesPassword),
                  Item{edConfirmPassword}.enabledWhen(takesPassword), Buttons{Button{acSave}.primary(), acCancel}};
}

void TVelACLFormUserAccountAdd::AccountTypeChanged()
{
    FUserNameMask.setRegularExpression(UserNameMask(AccountType()));
    edtUser.setValidator(&FUserNameMask);
}

void TVelACLFormUserAccountAdd::Save()
{
    const bool isFirebird = AccountType() == uatFirebird;
    if (UserName().isEmpty())
        throw Error(tr("No username entered."));
    if (isFirebird && UserName().size() > kLongestName)
        throw Error(tr("The length of the Firebird user must not exceed 31 characters"));
    if (!edtUser.hasAcceptableInput())
        throw Error(tr("This is not a valid username for the chosen account type."));
    if (isFirebird && Password().isEmpty())
        throw Error(tr("No password entered."));
    if (isFirebird && Password() != edConfirmPassword.text())
        throw Error(tr("Passwords do not match."));
    Close(mrOk);
}

} // namespace quenley
