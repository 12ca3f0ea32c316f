#pragma once

#include "platform/widgets/ribbon/ribbon_item.h"

#include <QAbstractButton>

namespace quenley {

/// The flat button that shows an action on a ribbon or one of its toolbars.
class RibbonButton : public QAbstractButton
{
    Q_OBJECT

public:
    RibbonButton(const RibbonItem& item, QWidget* parent);

    /// Shows a large button as a small one, for want of room.
    void setShrunk(bool shrunk);
    /// Paints the button in the accent colour.
    void setProminent(bool prominent);
    /// Makes the whole button a drop-down that calls this.
    void setPopupHandler(std::function<void()> handler);
    /// The action that the button shows.
    QAction* action() const { return m_item.action.data(); }
    /// The action whose menu the whole button drops down, which it never runs; null for any other button.
    QAction* menuHead() const { return m_item.menuOnly ? m_item.action.data() : nullptr; }

    QSize sizeHint() const override;

signals:
    /// A command is about to run.
    void commandChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isLarge() const;
    bool showsText() const;
    bool hasArrow() const;
    bool opensOnly() const;
    QRect arrowZone() const;
    std::pair<QString, QString> captionLines() const;
    void follow();
    void run();
    void dropDown();
    void paintBackground(QPainter& painter) const;
    void paintLarge(QPainter& painter) const;
    void paintSmall(QPainter& painter) const;
    void paintIcon(QPainter& painter, const QRect& box) const;

    RibbonItem m_item;
    std::function<void()> m_popupHandler;
    bool m_shrunk = false;
    bool m_prominent = false;
};

} // namespace quenley
