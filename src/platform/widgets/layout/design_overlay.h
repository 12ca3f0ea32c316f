#pragma once

#include "platform/widgets/layout/layout_view.h"

namespace quenley {

/// Covers a layout that is being designed: outlines its items, and lets the user pick and drag them.
class DesignOverlay : public QWidget
{
public:
    DesignOverlay(LayoutView& view, std::function<void(const QString& itemName)> picked);

    void setSelected(const QString& itemName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Drop
    {
        LayoutItem* container;
        int position;
        QRect mark;
    };

    QRect areaOf(const LayoutItem& item) const;
    LayoutItem* itemAt(QPoint point) const;
    std::optional<Drop> dropAt(QPoint point) const;

    LayoutView& m_view;
    std::function<void(const QString&)> m_picked;
    QString m_selected;
    QPoint m_pressed;
    QRect m_dropMark;
};

} // namespace quenley
