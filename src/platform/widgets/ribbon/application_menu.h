#pragma once

#include <QMenu>
#include <QVariant>

#include <functional>

namespace quenley {

class ApplicationMenuPane;

/// The menu of a ribbon's application button: its commands in a column, and beside them a pane under a heading that
/// lists what the user may return to, such as what was opened last. The pane's entries are asked for each time the
/// menu opens.
///
/// Up and Down move within the commands or within the pane, Right (from a command without a sub-menu) and Tab go into
/// the pane, Left and Tab go back to the commands, Enter chooses, and Esc closes the menu.
class ApplicationMenu : public QMenu
{
    Q_OBJECT

public:
    struct Entry
    {
        QString caption;
        /// A second line below the caption, in the muted colour; none when empty.
        QString detail;
        QVariant key;
    };

    explicit ApplicationMenu(QWidget* parent = nullptr);
    ~ApplicationMenu() override;

    /// `placeholder` stands in the pane while it lists nothing.
    void setPane(const QString& heading, std::function<QList<Entry>()> entries, const QString& placeholder);

    QString paneHeading() const;
    /// What the pane lists since the menu last opened.
    QList<Entry> paneEntries() const;
    /// The entry that Enter would choose; -1 while the commands hold the keyboard.
    int currentEntry() const;
    /// The pane, in which each entry stands at `entryRect`.
    QWidget* pane() const;
    QRect entryRect(int index) const;

signals:
    /// After the menu has closed.
    void entryChosen(const QVariant& key);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ApplicationMenuPane;

    void fillPane();
    bool paneKey(int key);
    void enterPane(int index);
    void choose(int index);

    ApplicationMenuPane* m_pane = nullptr;
    std::function<QList<Entry>()> m_entries;
};

} // namespace quenley
