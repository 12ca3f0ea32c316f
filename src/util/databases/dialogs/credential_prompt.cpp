#include "util/databases/dialogs/credential_prompt.h"

#include "platform/widgets/theme/theme.h"

#include <QPainter>
#include <QWindow>

namespace quenley {

TFDLogonLTDlg::TFDLogonLTDlg(QMap<QString, QString>& loginParams)
    : TFDToolsDialog(tr("Login"), 9199), FLoginParams(loginParams)
{
    setWindowFlag(Qt::FramelessWindowHint);
    Build(Column{Label{tr("Log in to the database"), Label::Heading}, edUser, edPassword,
                 Buttons{Button{acLogin}.primary(), acCancel}},
          {46, 0});
    edUser.setValue(loginParams.value("user_name"));
}

void TFDLogonLTDlg::mousePressEvent(QMouseEvent*)
{
    windowHandle()->startSystemMove();
}

void TFDLogonLTDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(themeColor(Tone::Accent));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TFDLogonLTDlg::Login()
{
    if (!RequireUserName(edUser))
        return;
    FLoginParams["user_name"] = edUser.text();
    FLoginParams["password"] = edPassword.text();
    accept();
}

} // namespace quenley
