#include "core/errors/send_report_dialog.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/system/http.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/layout/layout_view.h"
#include "platform/widgets/messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>

namespace quenley {

namespace {

/// The text as a JSON string, quotes included. The report service reads strict JSON: an apostrophe stays as it is and
/// every control character is escaped, which the script escaping of the engagement file's viewer does not do.
QString JsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

/// The report holds the user's address and note and what the program knew at the error, so it travels encrypted: the
/// service's address is an HTTPS one. Plain HTTP is taken only to this computer, where nothing travels.
bool TravelsEncrypted(const QUrl& address)
{
    if (address.scheme() == "https")
        return true;
    return address.scheme() == "http" && isLoopbackHost(address);
}

} // namespace

TVelExceptionsDialogSend::TVelExceptionsDialogSend(const QString& report) : QDialog(dialogParent())
{
    setWindowTitle(tr("Send exception report"));
    setHelpContext(*this, 122);
    meLog.setValue(report);
    if (VelServices)
        edEmail.setValue(VelServices->GetUser().GetEmail());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->addWidget(
        new LayoutView(Column{Tabs{Page{tr("Info"), Item{meNote}.captionAbove(), Item{edEmail}.captionAbove()},
                                   Page{tr("Exception details"), Item{meLog}.noCaption()}},
                              Buttons{Button{acSend}.primary(), acCancel}}));
    resize(560, 380);
}

void TVelExceptionsDialogSend::Send()
{
    const QString address = QSettings().value(kExceptionReportAddress).toString();
    if (address.isEmpty()) {
        showWarning(tr("No address is set for exception reports. Save the report and pass it on to your support."));
        return;
    }
    if (!TravelsEncrypted(QUrl(address))) {
        showWarning(tr("The address for exception reports must begin with https://. Save the report and pass it on "
                       "to your support."));
        return;
    }

    // The members in the service's order, which a JSON object of Qt's would sort.
    const QString json = QString(R"({"senderEmail":%1,"note":%2,"log":%3})")
                             .arg(JsonString(edEmail.value().toString()), JsonString(meNote.value().toString()),
                                  JsonString(meLog.value().toString()));
    const HttpResponse response = [&] {
        const WaitCursor waiting;
        return sendHttp({.url = address + "/Report",
                         .method = "POST",
                         .headers = {{"Content-Type", "application/json"},
                                     {"Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,"},
                                     {"Accept-Charset", "UTF-8, *;q=0.8"}},
                         .body = json.toUtf8(),
                         // A receipt.
                         .limit = 64 * 1024});
    }();

    if (response.status != 200) {
        showError(tr("Error while sending exception report.\n%1 %2").arg(response.status).arg(response.reason));
        return;
    }
    showInformation(tr("Exception report was sent."));
    accept();
}

} // namespace quenley
