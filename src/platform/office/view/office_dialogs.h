#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

namespace quenley {

class DescribedDialog;
class OfficeCanvas;
class OfficeSession;
class PaintedWindow;

/// Opens and closes the dialogs, drop-down lists and menus that the office asks for over a canvas.
class OfficeDialogs : public QObject
{
public:
    OfficeDialogs(OfficeSession& session, OfficeCanvas& canvas);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void receive(int type, const QByteArray& payload);
    /// Keeps the order in which the office opened its windows.
    void opened(QWidget& window);
    void windowEvent(const QJsonObject& event);
    void openWindow(unsigned id, const QJsonObject& event);
    void dialogEvent(const QJsonObject& event);

    OfficeSession& m_session;
    OfficeCanvas& m_canvas;
    QHash<unsigned, QPointer<PaintedWindow>> m_windows;
    QHash<unsigned, QPointer<DescribedDialog>> m_dialogs;
    QList<QPointer<QWidget>> m_opened;
    /// The dialogs that the office has closed.
    QSet<unsigned> m_closed;
};

} // namespace quenley
