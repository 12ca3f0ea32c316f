#include "platform/office/view/office_dialogs.h"

#include "platform/office/view/described_dialog.h"
#include "platform/office/view/office_canvas.h"
#include "platform/office/view/office_menu.h"
#include "platform/office/view/office_session.h"
#include "platform/office/view/painted_window.h"
#include "platform/widgets/help_context.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>

#define LOK_USE_UNSTABLE_API
#include <LibreOfficeKit/LibreOfficeKitEnums.h>

namespace quenley {

namespace {

unsigned idOf(const QJsonValue& value)
{
    return value.toVariant().toUInt();
}

} // namespace

OfficeDialogs::OfficeDialogs(OfficeSession& session, OfficeCanvas& canvas)
    : QObject(&canvas), m_session(session), m_canvas(canvas)
{
    connect(&session, &OfficeSession::notified, this, &OfficeDialogs::receive);
    // The office's dialogs stand in for parts of the editor, whose help page tells of them.
    connect(&session, &OfficeSession::helpAsked, this, [this] { showHelp(m_canvas); });
}

void OfficeDialogs::receive(int type, const QByteArray& payload)
{
    if (type == LOK_CALLBACK_CONTEXT_MENU)
        popUpDescribedMenu(m_session, &m_canvas, QJsonDocument::fromJson(payload)["menu"].toArray());
    if (type != LOK_CALLBACK_WINDOW && type != LOK_CALLBACK_JSDIALOG)
        return;
    const QJsonObject event = QJsonDocument::fromJson(payload).object();
    if (type == LOK_CALLBACK_WINDOW)
        windowEvent(event);
    else if (event["jsontype"] == "dialog")
        dialogEvent(event);
    // The changes of a list are reported under the number of its content, so any event may concern any window.
    for (PaintedWindow* window : std::as_const(m_windows)) {
        if (window)
            window->update();
    }
}

void OfficeDialogs::windowEvent(const QJsonObject& event)
{
    const unsigned id = idOf(event["id"]);
    PaintedWindow* window = m_windows.value(id);
    if (event["action"] == "created" && !window) {
        openWindow(id, event);
    } else if (window && event["action"] == "close") {
        m_windows.remove(id);
        window->dismiss();
    } else if (window) {
        window->apply(event);
    }
}

void OfficeDialogs::openWindow(unsigned id, const QJsonObject& event)
{
    const bool isDialog = event["type"] == "dialog";
    if (!isDialog && event["type"] != "child" && event["type"] != "dropdown")
        return;
    QWidget* owner = m_windows.value(idOf(event["parentId"]));
    auto* window = new PaintedWindow(m_session, id, isDialog ? Qt::Dialog : Qt::Popup, owner ? owner : &m_canvas);
    m_windows[id] = window;
    window->apply(event);
    if (!isDialog && owner)
        window->move(owner->mapToGlobal(parsePoint(event["position"].toString())));
    else if (!isDialog)
        window->move(m_canvas.popupPosition());
    opened(*window);
    window->show();
    window->setFocus();
    if (isDialog)
        m_session.post("fitWindow", {id, window->size(), window->screen()->availableGeometry().width()});
}

void OfficeDialogs::opened(QWidget& window)
{
    m_opened.removeAll(nullptr);
    m_opened << &window;
    window.installEventFilter(this);
}

/// The office opens a dialog over the one that asked for it, and ends when one is closed under another that is still
/// open, as the spelling dialog under its message that the check is complete. The dialogs opened after the one that
/// closes are closed first, the newest first.
bool OfficeDialogs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        qsizetype at = m_opened.size();
        while (at > 0 && m_opened[at - 1] != watched)
            --at;
        for (qsizetype later = m_opened.size() - 1; at > 0 && later >= at; --later) {
            if (QWidget* window = m_opened[later]; window && window->isVisible())
                window->close();
        }
    }
    return false;
}

void OfficeDialogs::dialogEvent(const QJsonObject& event)
{
    const unsigned id = idOf(event["id"]);
    DescribedDialog* dialog = m_dialogs.value(id);
    // The office may describe a dialog again after the user has closed it, before it reads the close and also after
    // it has closed it; that must not bring it back. A dialog opened anew has a new number. Drop-down lists are
    // described as well as painted.
    const bool opening = !m_dialogs.contains(id) && !m_closed.contains(id);
    if (event["action"] == "close") {
        if (dialog)
            dialog->dismiss();
        m_dialogs.remove(id);
        m_closed << id;
    } else if (opening && event.contains("children") && event["type"] != "modalpopup" && !m_windows.contains(id)) {
        m_dialogs[id] = new DescribedDialog(m_session, event, &m_canvas);
        opened(*m_dialogs[id]);
        m_dialogs[id]->show();
    } else if (dialog && event["action"] == "action") {
        dialog->perform(event["data"].toObject());
    } else if (dialog) {
        dialog->refresh(event.contains("control") ? event["control"].toObject() : event);
    }
}

} // namespace quenley
