#pragma once

#include "platform/widgets/editors/editors.h"
#include "util/databases/dialogs/tools_dialog.h"

namespace quenley {

/// Asks only for a user name and a password. It has no caption bar, and is dragged by any free spot.
class TFDLogonLTDlg : public TFDToolsDialog
{
    Q_DECLARE_TR_FUNCTIONS(TFDLogonLTDlg)

public:
    /// OK puts "user_name" and "password" into the parameters.
    explicit TFDLogonLTDlg(QMap<QString, QString>& loginParams);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Login();

    QMap<QString, QString>& FLoginParams;
    TextEditor edUser{"edUser", tr("&Username:"), {.placeholder = tr("user...")}};
    TextEditor edPassword{"edPassword", tr("&Password:"), {.placeholder = tr("password..."), .password = true}};
    Action acLogin{this, "acLogin", tr("Login"), "key", [this] { Login(); }};
};

} // namespace quenley
