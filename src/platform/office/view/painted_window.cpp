#include "platform/office/view/painted_window.h"

#include "platform/office/view/office_session.h"

#include <QJsonObject>
#include <QKeyEvent>
#include <QPainter>

namespace quenley {

PaintedWindow::PaintedWindow(OfficeSession& session, unsigned id, Qt::WindowType type, QWidget* parent)
    : QWidget(parent, type), m_session(session), m_id(id)
{
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void PaintedWindow::apply(const QJsonObject& event)
{
    if (event.contains("size")) {
        const QPoint size = parsePoint(event["size"].toString());
        setFixedSize(size.x(), size.y());
    }
    if (event.contains("title"))
        setWindowTitle(event["title"].toString());
    if (event["action"] == "cursor_invalidate")
        m_caret = parseRectangle(event["rectangle"].toString().toUtf8());
    if (event["action"] == "cursor_visible")
        m_caretShown = event["visible"] == "true";
}

void PaintedWindow::dismiss()
{
    m_dismissed = true;
    close();
    deleteLater();
}

bool PaintedWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        // A drop-down list also gets the clicks outside it, which close it.
        if (windowType() == Qt::Popup && !rect().contains(mouse.pos()))
            break;
        m_session.sendMouse(m_id, mouse, mouse.pos());
        return true;
    }
    case QEvent::KeyPress:
        m_session.sendKey(m_id, *static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::InputMethod:
        m_session.sendText(m_id, *static_cast<QInputMethodEvent*>(event));
        return true;
    case QEvent::Close:
        if (!m_dismissed)
            m_session.post("closeWindow", {m_id});
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void PaintedWindow::paintEvent(QPaintEvent*)
{
    const QByteArray pixels = m_session.call("paintWindow", {m_id, size()}).toByteArray();
    if (pixels.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0,
                      QImage(reinterpret_cast<const uchar*>(pixels.constData()), width(), height(),
                             QImage::Format_ARGB32_Premultiplied));
    if (m_caretShown)
        painter.fillRect(m_caret.x(), m_caret.y(), 1, m_caret.height(), Qt::black);
}

QPoint parsePoint(const QString& text)
{
    return {text.section(',', 0, 0).toInt(), text.section(',', 1, 1).toInt()};
}

} // namespace quenley
