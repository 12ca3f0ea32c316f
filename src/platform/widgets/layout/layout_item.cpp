/*
 * Holds the state common to layout items and turns its changes into a new arrangement. The setters
 * store a value and call changed(), which has the view arrange its items again; setEnabled() and
 * setHint() go straight to the widgets instead. Whether an item is shown, grows or takes stretch
 * is worked out afresh at each question, by recursion through its children.
 */
#include "platform/widgets/layout/layout_extent.h"
#include "platform/widgets/layout/layout_view.h"

#include <QTabWidget>

#include <algorithm>

namespace quenley {
namespace {

constexpr int kItemFrame = 14; ///< the room of an editor's frame and margins beside its text

} // namespace

LayoutItem::LayoutItem(LayoutView& view, LayoutSpec spec)
    : m_view(view),
      m_spec(std::move(spec)),
      m_frame(new QWidget(&view)),
      m_placed(!m_spec.spare),
      m_captionPlace(m_spec.captionPlace)
{
    // Only the frame can take the hint here: widget() belongs to the derived class, which is not
    // constructed yet.
    m_frame->setToolTip(m_spec.hint);
    if (m_spec.enabledWhen || m_spec.visibleWhen)
        followRules();
}

LayoutItem::~LayoutItem() = default;

QString LayoutItem::caption() const
{
    return m_userCaption.isEmpty() ? ownCaption() : m_userCaption;
}

void LayoutItem::setCaption(const QString& caption)
{
    if (std::exchange(m_spec.caption, caption) != caption)
        changed();
}

void LayoutItem::setVisible(bool visible)
{
    if (std::exchange(m_spec.visible, visible) != visible)
        changed();
}

bool LayoutItem::isShown() const
{
    // The parents are not asked, so an item inside a container that is left out can still count as
    // shown.
    return m_spec.visible && m_placed && hasContent();
}

void LayoutItem::setEnabled(bool enabled)
{
    m_frame->setEnabled(enabled);
    // A page that may not be used has its tab greyed, so that nobody opens it to find it dead.
    for (QWidget* up = m_frame->parentWidget(); up; up = up->parentWidget()) {
        // The nearest QTabWidget ends the search either way: indexOf() gives -1 for a frame that
        // lies deeper inside a page, and that page's tab is left as it is.
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            if (const int index = tabs->indexOf(m_frame); index >= 0)
                tabs->setTabEnabled(index, enabled);
            break;
        }
    }
}

void LayoutItem::setHint(const QString& hint)
{
    m_spec.hint = hint;
    m_frame->setToolTip(hint);
    widget()->setToolTip(hint);
}

void LayoutItem::setHighlight(const QColor& color)
{
    if (std::exchange(m_highlight, color) != color)
        changed();
}

void LayoutItem::reveal()
{
    for (LayoutItem* item = this; item->m_parent; item = item->m_parent)
        item->m_parent->revealChild(*item);
}

void LayoutItem::setPlaced(bool placed)
{
    if (std::exchange(m_placed, placed) != placed)
        changed();
}

const LayoutItem& LayoutItem::designed() const
{
    const LayoutItem* designed = this;
    // The walk goes on past the first sealed container: with sealed A around sealed B around this
    // item, A is returned.
    for (const LayoutItem* around = m_parent; around; around = around->m_parent) {
        if (around->m_spec.sealed)
            designed = around;
    }
    return *designed;
}

void LayoutItem::setUserCaption(const QString& caption)
{
    // Text equal to the program's own is kept as empty, so that a later setCaption() still shows
    // through.
    m_userCaption = caption == ownCaption() ? QString() : caption;
    changed();
}

void LayoutItem::setCaptionPlace(CaptionPlace place)
{
    m_captionPlace = place;
    changed();
}

bool LayoutItem::hasContent() const
{
    return std::ranges::any_of(
        m_children, [](LayoutItem* child) { return child->kind() != LayoutKind::Stretch && child->isShown(); });
}

bool LayoutItem::grows(Qt::Orientation along) const
{
    return std::ranges::any_of(shownChildren(), [along](LayoutItem* child) { return child->stretchIn(along) > 0; });
}

QList<LayoutItem*> LayoutItem::shownChildren() const
{
    QList<LayoutItem*> shown = m_children;
    shown.removeIf([](LayoutItem* child) { return !child->isShown(); });
    return shown;
}

int LayoutItem::stretchIn(Qt::Orientation along) const
{
    // An explicit stretch, 0 included, counts only along the parent's direction. Otherwise an item
    // without an extent gets 1 if it grows.
    if (m_spec.stretch >= 0 && m_parent && m_parent->direction() == along)
        return m_spec.stretch;
    return extentIn(along) == 0 && grows(along) ? 1 : 0;
}

int LayoutItem::extentIn(Qt::Orientation along) const
{
    const QFontMetrics font = m_view.fontMetrics();
    if (along == Qt::Horizontal)
        return m_spec.characters > 0 ? m_spec.characters * font.horizontalAdvance('0') + kItemFrame : 0;
    return m_spec.lines > 0 ? linesExtent(font, m_spec.lines) : 0;
}

int linesExtent(const QFontMetrics& font, int count)
{
    // Three lines at a spacing of 16 pixels come to 3 * 16 + 14 = 62.
    return count * font.lineSpacing() + kItemFrame;
}

void LayoutItem::applySize(QWidget& widget) const
{
    // In a splitter the size along its direction stays free, or its handle could not be dragged.
    const auto isFixed = [this](Qt::Orientation along) {
        return extentIn(along) > 0 && !(isIn(LayoutKind::Splitter) && m_parent->direction() == along);
    };
    if (isFixed(Qt::Horizontal))
        widget.setFixedWidth(extentIn(Qt::Horizontal));
    if (isFixed(Qt::Vertical))
        widget.setFixedHeight(extentIn(Qt::Vertical));
}

void LayoutItem::changed()
{
    m_view.arrangeAll();
}

// The rules ride on actions that nobody sees, so that they are evaluated with those of the commands.
void LayoutItem::followRules()
{
    const auto follow = [this](const Rule& rule, void (LayoutItem::*setter)(bool)) {
        if (!rule)
            return;
        auto action =
            std::make_unique<Action>(&m_view, QString(), QString(), QString(), ActionOptions{.enabled = rule});
        // The sender is owned by m_rules, so the connection ends with the item and its captured
        // pointer is not used afterwards.
        QObject::connect(action.get(), &QAction::enabledChanged, [this, setter](bool on) { (this->*setter)(on); });
        m_rules.push_back(std::move(action));
    };
    follow(m_spec.enabledWhen, &LayoutItem::setEnabled);
    follow(m_spec.visibleWhen, &LayoutItem::setVisible);
}

} // namespace quenley
