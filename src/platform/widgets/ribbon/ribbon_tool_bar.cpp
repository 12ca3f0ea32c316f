/*
 * Builds a widget for each ribbon item, lines them up and shows those that apply. setItems() fills
 * the line through createWidget(), which makes another tool bar for a row, and keeps each widget
 * paired with its item. When the visibility of an item's action changes, updateVisibility() goes
 * through all the pairs again, because whether a separator shows depends on its neighbours.
 */
#include "platform/widgets/ribbon/ribbon_tool_bar.h"

#include "platform/widgets/ribbon/ribbon_button.h"
#include "platform/widgets/ribbon/ribbon_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quenley {

using namespace ribbon::look;

namespace {

class SeparatorLine : public QWidget
{
public:
    using QWidget::QWidget;

    QSize sizeHint() const override { return {7, rowHeight(fontMetrics())}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(width() / 2, 4, 1, height() - 8, line(palette()));
    }
};

QWidget* createEditorBox(const RibbonItem& item, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(item.caption.isEmpty() ? 1 : kPadding - 1, 1, 1, 1);
    layout->setSpacing(kPadding);
    if (!item.caption.isEmpty()) {
        auto* label = new QLabel(item.caption, box);
        label->setBuddy(item.editor);
        layout->addWidget(label);
    }
    if (item.editor) {
        // The box's margins make up the other two pixels: in a row 24 high the editor gets 22,
        // with 1 above and 1 below.
        item.editor->setFixedHeight(rowHeight(parent->fontMetrics()) - 2);
        layout->addWidget(item.editor);
        // The layout has made the box its parent, and a widget is hidden when its parent changes.
        item.editor->show();
    }
    if (QAction* action = item.action) {
        box->setEnabled(action->isEnabled());
        QObject::connect(action, &QAction::enabledChanged, box, &QWidget::setEnabled);
    }
    return box;
}

} // namespace

QWidget* ribbon::createWidget(const RibbonItem& item, QWidget* parent)
{
    switch (item.kind) {
    case RibbonItem::Kind::Editor:
        return createEditorBox(item, parent);
    case RibbonItem::Kind::Row:
        return new RibbonToolBar(parent, item.children);
    case RibbonItem::Kind::Separator:
        return new SeparatorLine(parent);
    default:
        return item.action ? new RibbonButton(item, parent) : new QWidget(parent);
    }
}

void ribbon::updateVisibility(const std::vector<std::pair<RibbonItem, QWidget*>>& entries)
{
    QSet<QWidget*> shown;
    QWidget* waitingSeparator = nullptr;
    for (const auto& [item, widget] : entries) {
        if (item.kind == RibbonItem::Kind::Separator && !shown.isEmpty()) {
            // Held back until a later item shows, and replaced by any separator before that: of A,
            // line, hidden B, line, C only the second line appears.
            waitingSeparator = widget;
        } else if (item.isShown()) {
            shown << widget << waitingSeparator;
            waitingSeparator = nullptr;
        }
    }
    for (const auto& [item, widget] : entries)
        widget->setVisible(shown.contains(widget));
}

RibbonToolBar::RibbonToolBar(QWidget* parent, const RibbonItems& items) : QWidget(parent)
{
    // The layout must be in place before setItems(), which adds the widgets to it.
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins({});
    line->setSpacing(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setItems(items);
}

void RibbonToolBar::setItems(const RibbonItems& items)
{
    // One of the old buttons may be what led here.
    for (const auto& [item, widget] : std::exchange(m_entries, {})) {
        widget->hide();
        widget->deleteLater();
    }
    for (RibbonItem item : items) {
        if (item.kind == RibbonItem::Kind::Large)
            item.kind = RibbonItem::Kind::Small;
        QWidget* widget = ribbon::createWidget(item, this);
        layout()->addWidget(widget);
        // Connections outlive the items they were made for, so a second call with the same action
        // would otherwise run the update twice for one change.
        for (QAction* action : item.actions())
            connect(action, &QAction::visibleChanged, this, &RibbonToolBar::showWhatApplies, Qt::UniqueConnection);
        m_entries.emplace_back(item, widget);
    }
    showWhatApplies();
}

void RibbonToolBar::showWhatApplies()
{
    ribbon::updateVisibility(m_entries);
}

} // namespace quenley
