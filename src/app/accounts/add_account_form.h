/*
 * Collects a user name, a password typed twice and an account type, and hands them to the caller
 * through three accessors. These read the live editors and keep no copy, so the form must still
 * exist when they are called.
 */
#pragma once

#include "core/types/acl_types.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_form.h"

#include <QRegularExpressionValidator>

namespace quenley {

/// Asks for a new login. It closes with OK only when the entries suit the chosen kind of account.
class TVelACLFormUserAccountAdd : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelACLFormUserAccountAdd)

public:
    QString UserName() const { return edtUser.text(); }
    QString Password() const { return edPassword.text(); }
    TUserAccountType AccountType() const { return cbAccountType.value().toEnum<TUserAccountType>(); }

protected:
    TVelACLFormUserAccountAdd();

    Layout BuildLayout() override;

private:
    void AccountTypeChanged();
    void Save();

    QRegularExpressionValidator FUserNameMask;
    ComboEditor cbAccountType;
    TextEditor edtUser{"edtUser", tr("Username"), {.placeholder = tr("Enter username...")}};
    TextEditor edPassword{"edPassword", tr("Enter password"), {.password = true}};
    TextEditor edConfirmPassword{"edConfirmPassword", tr("Repeat password"), {.password = true}};
    // Enabled only while an account type is chosen: with a null value, AccountType() would have
    // nothing to convert. The other entries do not affect whether the action is enabled.
    Action acSave{this,
                  "acSave",
                  tr("Save"),
                  "save",
                  {.run = [this] { Save(); }, .enabled = [this] { return !cbAccountType.value().isNull(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

} // namespace quenley
