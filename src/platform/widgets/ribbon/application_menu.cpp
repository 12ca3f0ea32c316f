/*
 * Lays a pane of entries beside a QMenu's own commands and lets mouse and keys move between the
 * two. As the menu is about to show, fillPane asks for the entries and widens the contents
 * margins, and resizeEvent puts the pane into the room these leave. The two sides share one mark:
 * while current is -1 it is left to the commands, else it stands on that entry. A click or Enter
 * ends in choose, which closes the menu before it emits the entry's key.
 */
#include "platform/widgets/ribbon/application_menu.h"

#include "platform/widgets/theme/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QToolTip>

#include <algorithm>

namespace quenley {
namespace {

constexpr int kPadding = 10;
/// The pane's width in average characters: as wide as its longest entry within these.
constexpr int kNarrowest = 30;
constexpr int kWidest = 52;

} // namespace

/// The pane beside the commands. It never takes the focus: the menu hands it the keys.
class ApplicationMenuPane : public QWidget
{
public:
    explicit ApplicationMenuPane(ApplicationMenu& menu) : QWidget(&menu), m_menu(menu)
    {
        setObjectName("ApplicationMenuPane");
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }

    QString heading;
    QString placeholder;
    QList<ApplicationMenu::Entry> entries;
    int current = -1;

    QFont headingFont() const
    {
        QFont bold = font();
        bold.setBold(true);
        return bold;
    }

    int headingHeight() const { return QFontMetrics(headingFont()).height() + 2 * kPadding; }

    int entryHeight() const
    {
        // One entry with a detail makes all rows two lines tall, so that entryRect can find a row
        // by multiplying. With a font 16 high, a row is then 2 * 16 + 10 = 42, else 16 + 10 = 26.
        const int lines =
            std::ranges::any_of(entries, [](const auto& entry) { return !entry.detail.isEmpty(); }) ? 2 : 1;
        return lines * fontMetrics().height() + kPadding;
    }

    QRect entryRect(int index) const { return {0, headingHeight() + index * entryHeight(), width(), entryHeight()}; }

    int entryAt(const QPoint& point) const
    {
        for (int index = 0; index < entries.size(); ++index) {
            if (entryRect(index).contains(point))
                return index;
        }
        return -1;
    }

    QRect placeholderRect() const
    {
        return QRect(0, headingHeight(), width(), height() - headingHeight()).adjusted(kPadding, 0, -kPadding, 0);
    }

    // Takes the widest of the bold heading, the captions and the details, plus three paddings.
    // With an average character of 7 the limits are 210 and 364: a widest text of 250 gives 280,
    // one of 500 gives 364, and paintEvent then elides it.
    int wantedWidth() const
    {
        int widest = QFontMetrics(headingFont()).horizontalAdvance(heading);
        for (const ApplicationMenu::Entry& entry : entries)
            widest = std::max({widest, fontMetrics().horizontalAdvance(entry.caption),
                               fontMetrics().horizontalAdvance(entry.detail)});
        const int character = fontMetrics().averageCharWidth();
        return std::clamp(widest + 3 * kPadding, kNarrowest * character, kWidest * character);
    }

    int wantedHeight(int width) const
    {
        if (!entries.isEmpty())
            return headingHeight() + int(entries.size()) * entryHeight() + kPadding;
        const QRect room(0, 0, width - 2 * kPadding, 1000);
        return headingHeight() + fontMetrics().boundingRect(room, Qt::TextWordWrap, placeholder).height() + kPadding;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(themeColor(Tone::Line));
        painter.drawLine(0, kPadding / 2, 0, height() - kPadding / 2);

        painter.setFont(headingFont());
        painter.setPen(themeColor(Tone::Text));
        const QRect head(kPadding, 0, width() - 2 * kPadding, headingHeight());
        painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, heading);
        painter.setPen(themeColor(Tone::Line));
        painter.drawLine(head.left(), head.bottom() - kPadding / 2, head.right(), head.bottom() - kPadding / 2);

        painter.setFont(font());
        if (entries.isEmpty()) {
            painter.setPen(themeColor(Tone::Muted));
            painter.drawText(placeholderRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, placeholder);
            return;
        }
        const QFontMetrics metrics = fontMetrics();
        for (int index = 0; index < entries.size(); ++index) {
            const QRect row = entryRect(index);
            if (index == current) {
                // Chosen as the menu marks its own entries.
                QStyleOptionMenuItem option;
                // initFrom fills rect and state from the whole menu, so the row's own values must
                // be set after it. The option carries no text: the style draws the marked
                // background, and the entry's texts go over it below.
                option.initFrom(&m_menu);
                option.rect = row;
                option.state = QStyle::State_Enabled | QStyle::State_Selected;
                option.menuItemType = QStyleOptionMenuItem::Normal;
                style()->drawControl(QStyle::CE_MenuItem, &option, &painter, &m_menu);
            }
            // Half a padding above and below uses up the one that entryHeight adds: a row of 42
            // leaves 32, so the caption at the top and the detail at the bottom each get their 16.
            const QRect text = row.adjusted(kPadding, kPadding / 2, -kPadding, -kPadding / 2);
            const ApplicationMenu::Entry& entry = entries[index];
            painter.setPen(themeColor(Tone::Text));
            painter.drawText(text, Qt::AlignLeft | Qt::AlignTop,
                             metrics.elidedText(entry.caption, Qt::ElideRight, text.width()));
            if (!entry.detail.isEmpty()) {
                painter.setPen(themeColor(Tone::Muted));
                painter.drawText(text, Qt::AlignLeft | Qt::AlignBottom,
                                 metrics.elidedText(entry.detail, Qt::ElideRight, text.width()));
            }
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const int index = entryAt(event->position().toPoint());
        // Over the heading or the empty room the last mark stays, and a move within the marked row
        // costs no repaint.
        if (index >= 0 && index != current)
            m_menu.enterPane(index);
    }

    // Accepted, so that the press does not pass on to the menu, the pane's parent; the release is
    // what chooses.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const int index = entryAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index >= 0)
            m_menu.choose(index);
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const int index = entryAt(help->pos());
            if (index >= 0)
                QToolTip::showText(help->globalPos(), entries[index].caption + '\n' + entries[index].detail, this,
                                   entryRect(index));
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    ApplicationMenu& m_menu;
};

ApplicationMenu::ApplicationMenu(QWidget* parent) : QMenu(parent)
{
    connect(this, &QMenu::aboutToShow, this, &ApplicationMenu::fillPane);
    // The commands take the keyboard back from the pane as soon as one of them is marked.
    connect(this, &QMenu::hovered, this, [this] {
        if (m_pane && m_pane->current >= 0) {
            m_pane->current = -1;
            m_pane->update();
        }
    });
}

ApplicationMenu::~ApplicationMenu() = default;

// The first call makes the pane, later ones change the same one. The function is only stored here;
// fillPane calls it, and takes an empty function for an empty list.
void ApplicationMenu::setPane(const QString& heading, std::function<QList<Entry>()> entries, const QString& placeholder)
{
    if (!m_pane)
        m_pane = new ApplicationMenuPane(*this);
    m_pane->heading = heading;
    m_pane->placeholder = placeholder;
    m_entries = std::move(entries);
}

QString ApplicationMenu::paneHeading() const
{
    return m_pane ? m_pane->heading : QString();
}

QList<ApplicationMenu::Entry> ApplicationMenu::paneEntries() const
{
    return m_pane ? m_pane->entries : QList<Entry>();
}

int ApplicationMenu::currentEntry() const
{
    return m_pane ? m_pane->current : -1;
}

QWidget* ApplicationMenu::pane() const
{
    return m_pane;
}

QRect ApplicationMenu::entryRect(int index) const
{
    return m_pane ? m_pane->entryRect(index) : QRect();
}

/// The pane takes a column of its own to the right of the commands, and where it lists more than they are tall, the
/// menu grows below them.
void ApplicationMenu::fillPane()
{
    if (!m_pane)
        return;
    m_pane->entries = m_entries ? m_entries() : QList<Entry>();
    m_pane->current = -1;
    const int width = m_pane->wantedWidth();
    // sizeHint counts the margins, so the bottom one left from the last opening is cleared before
    // measuring. If the pane wants 300, the frame is 1 and the commands take 200, below is 102;
    // taller commands give a negative value, which becomes 0.
    setContentsMargins(0, 0, width, 0);
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const int below = m_pane->wantedHeight(width) + 2 * frame - QMenu::sizeHint().height();
    setContentsMargins(0, 0, width, std::max(0, below));
    m_pane->update();
}

void ApplicationMenu::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    if (!m_pane)
        return;
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    // fillPane left the pane's width in the right margin. The pane gives up the frame at the top,
    // right and bottom, so that the menu's border stays uncovered.
    const int width = contentsMargins().right();
    m_pane->setGeometry(this->width() - width, frame, width - frame, height() - 2 * frame);
}

bool ApplicationMenu::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress && paneKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QMenu::event(event);
}

// Answers whether the pane has used the key; false passes it on to QMenu. Without a pane, or with
// an empty one, every key goes to QMenu.
bool ApplicationMenu::paneKey(int key)
{
    const int count = m_pane ? int(m_pane->entries.size()) : 0;
    if (count == 0)
        return false;
    const int current = m_pane->current;
    if (current < 0) {
        const bool opensSubMenu = activeAction() && activeAction()->menu();
        if (key == Qt::Key_Tab || (key == Qt::Key_Right && !opensSubMenu)) {
            enterPane(0);
            return true;
        }
        return false;
    }
    switch (key) {
    case Qt::Key_Up:
        // Adding count first keeps the remainder from going negative: among 3 entries, up from 0
        // gives (0 + 3 - 1) % 3 = 2, the last.
        enterPane((current + count - 1) % count);
        return true;
    case Qt::Key_Down:
        enterPane((current + 1) % count);
        return true;
    case Qt::Key_Home:
    case Qt::Key_PageUp:
        enterPane(0);
        return true;
    case Qt::Key_End:
    case Qt::Key_PageDown:
        enterPane(count - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        choose(current);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Dropped here and not left to the hovered signal, since there may be no enabled command
        // to take the mark.
        m_pane->current = -1;
        m_pane->update();
        const QList<QAction*> commands = actions();
        const auto first = std::ranges::find_if(commands, [](const QAction* command) {
            return !command->isSeparator() && command->isVisible() && command->isEnabled();
        });
        if (first != commands.end())
            setActiveAction(*first);
        return true;
    }
    default:
        // Esc closes the menu as ever; other keys would move among the commands.
        return key != Qt::Key_Escape;
    }
}

void ApplicationMenu::enterPane(int index)
{
    setActiveAction(nullptr);
    m_pane->current = index;
    m_pane->update();
}

void ApplicationMenu::choose(int index)
{
    // Copied out first, so that the key holds even if a receiver opens the menu again and the
    // entries are refilled.
    const QVariant key = m_pane->entries.value(index).key;
    hide();
    emit entryChosen(key);
}

} // namespace quenley
