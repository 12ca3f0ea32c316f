#pragma once

#include <QWidget>

namespace quenley {

/// The row numbers or column letters beside a sheet. Clicking and dragging select; dragging an edge resizes.
class SheetHeader : public QWidget
{
    Q_OBJECT

public:
    struct Section
    {
        int number; ///< From 1.
        QString label;
        int start;
        int end;
    };

    SheetHeader(Qt::Orientation orientation, QWidget* parent);

    /// Where sections overlap, the earlier one is on top.
    void setSections(const QList<Section>& sections);
    void setHighlight(int start, int end);

signals:
    void selected(int number, Qt::KeyboardModifiers modifiers);
    void resized(int number, int pixels);
    void fitRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int along(const QMouseEvent& event) const;
    QRect span(int start, int end) const;
    std::optional<Section> sectionAt(int position) const;
    std::optional<Section> edgeAt(int position) const;
    bool isHighlighted(const Section& section) const;

    Qt::Orientation m_orientation;
    QList<Section> m_sections;
    std::pair<int, int> m_highlight;
    std::optional<Section> m_resizing;
};

} // namespace quenley
