#pragma once

#include <QTabBar>

namespace quenley {

/// The row of a ribbon's tab captions. Those of a context are tinted with its colour.
class RibbonTabBar : public QTabBar
{
public:
    struct Entry
    {
        QString name;
        QString caption;
        QString contextCaption;
        QColor contextColor; ///< Invalid outside a context.

        bool operator==(const Entry&) const = default;
    };

    explicit RibbonTabBar(QWidget* parent);

    /// Emits no signal.
    void setEntries(const QList<Entry>& entries, int current);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    /// The caption within that many average characters.
    QString shortened(int index, int characters) const;
    /// Down to how many average characters the tab's caption gives way where the row is short of room.
    int leastCharacters(int index) const;
    /// The caption as the tab shows it: a long one shortened to the tab's room, and whole in the tab's tooltip.
    QString shownCaption(int index) const;
    void paintTab(QPainter& painter, int index) const;

    QList<Entry> m_entries;
};

} // namespace quenley
