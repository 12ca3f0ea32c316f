/*
 * Builds the widgets of one ribbon group and shows them either in the box itself or, when room is
 * short, in a popup opened by a single drop-down button. The widgets are created once, on a
 * content widget that moves between box and popup. A caller refreshes first, measures with
 * widthAt, then sets the box's geometry and calls showAt. Measuring rearranges the shared content,
 * so showAt has to come last.
 */
#include "platform/widgets/ribbon/ribbon_group_box.h"

#include "platform/widgets/ribbon/ribbon_button.h"
#include "platform/widgets/ribbon/ribbon_look.h"
#include "platform/widgets/ribbon/ribbon_tool_bar.h"

#include <QFrame>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace quenley {

using namespace ribbon::look;

namespace {

constexpr int kTop = 3;
constexpr int kSide = 5;
constexpr int kCaptionButton = 26;

/// Whether the entry offers something now: a command that may run, or an editor that takes input.
bool offersSomething(const RibbonItem& item)
{
    if (!item.isShown())
        return false;
    if (item.kind == RibbonItem::Kind::Row)
        return std::ranges::any_of(item.children, offersSomething);
    if (item.kind == RibbonItem::Kind::Editor)
        return item.editor && item.editor->isEnabled() && (!item.action || item.action->isEnabled());
    if (!item.action || !item.action->isEnabled())
        return false;
    // A menu-only button does nothing by itself, so an enabled action is not enough: with a menu
    // of one separator and one disabled entry it offers nothing. A null entry is a separator.
    return !item.menuOnly || std::ranges::any_of(item.menu, [](const QAction* entry) {
        return entry && !entry->isSeparator() && entry->isVisible() && entry->isEnabled();
    });
}

} // namespace

RibbonGroupBox::RibbonGroupBox(const RibbonGroup& group, QWidget* parent)
    : QWidget(parent),
      m_content(new QWidget(this)),
      m_popup(new QFrame(this, Qt::Popup)),
      m_dropDownAction(new QAction(this)),
      m_dropDownButton(new RibbonButton(ribbon::large(m_dropDownAction), this)),
      m_captionAction(group.captionButton)
{
    setObjectName(group.name);
    for (const RibbonItem& item : group.items)
        m_entries.emplace_back(item, ribbon::createWidget(item, m_content));
    // The search is recursive, so buttons nested inside an entry's widget are connected too. It
    // has to follow the loop above, which creates them.
    for (const RibbonButton* button : m_content->findChildren<RibbonButton*>())
        connect(button, &RibbonButton::commandChosen, this, &RibbonGroupBox::commandChosen);
    if (m_captionAction)
        m_captionButton = new RibbonButton(ribbon::iconOnly(group.captionButton), this);

    m_popup->setFrameShape(QFrame::StyledPanel);
    m_popup->setBackgroundRole(QPalette::Base);
    m_dropDownButton->setPopupHandler([this] { openDropDown(); });
    connect(this, &RibbonGroupBox::commandChosen, m_popup, &QWidget::hide);
    // Folded, the group is the drop-down alone, which is greyed as every drop-down of the program is while every entry
    // it opens onto is. Its entries' rules run while it is on screen, as those of a closed menu do.
    for (const RibbonItem& item : group.items) {
        for (QAction* action : item.actions()) {
            m_dropDownButton->addAction(action);
            connect(action, &QAction::changed, this, &RibbonGroupBox::followEntries);
        }
    }
    followEntries();
}

void RibbonGroupBox::followEntries()
{
    m_dropDownAction->setEnabled(
        std::ranges::any_of(m_entries, [](const auto& entry) { return offersSomething(entry.first); }));
}

int RibbonGroupBox::heightFor(const QFontMetrics& metrics)
{
    return kTop + kRows * rowHeight(metrics) + metrics.height() + 3;
}

void RibbonGroupBox::refresh(const QString& caption)
{
    m_caption = caption;
    // arrangeItems skips hidden widgets, so this has to be done before the group is measured.
    ribbon::updateVisibility(m_entries);
    // A single & marks a mnemonic in an action's text, so "Cut & Paste" is passed on as "Cut &&
    // Paste".
    m_dropDownAction->setText(QString(caption).replace('&', "&&"));
    // The first shown entry whose action has an icon lends it to the drop-down. If there is none,
    // the icon set earlier stays.
    for (const auto& [item, widget] : m_entries) {
        if (item.action && item.isShown() && !item.action->icon().isNull()) {
            m_dropDownAction->setIcon(item.action->icon());
            break;
        }
    }
    if (m_captionButton)
        m_captionButton->setVisible(m_captionAction && m_captionAction->isVisible());
    followEntries();
    update();
}

/// Places the items inside the content and returns the width they take.
int RibbonGroupBox::arrangeItems(bool smallButtons)
{
    const int row = rowHeight(fontMetrics());
    // Places are collected left to right first, because mirroring them for right-to-left layouts
    // needs the final width of the content.
    std::vector<std::pair<QWidget*, QRect>> places;
    int left = 0;
    int right = 0;
    int rowsUsed = 0;
    for (const auto& [item, widget] : m_entries) {
        if (auto* button = qobject_cast<RibbonButton*>(widget))
            button->setShrunk(smallButtons);
        const bool fullHeight =
            item.kind == RibbonItem::Kind::Separator || (item.kind == RibbonItem::Kind::Large && !smallButtons);
        // Counting the column as full makes the next visible entry start a new one. This comes
        // before the hidden check, so the break works even if its own widget is hidden.
        if (item.kind == RibbonItem::Kind::NewColumn)
            rowsUsed = kRows;
        if (widget->isHidden())
            continue;
        if (fullHeight || rowsUsed == kRows) {
            left = right;
            rowsUsed = 0;
        }
        const QRect place(left, rowsUsed * row, widget->sizeHint().width(), fullHeight ? kRows * row : row);
        places.emplace_back(widget, place);
        // QRect::right() is left + width - 1, so a widget 40 wide at 0 gives 39 + 2 = 41, one free
        // pixel before the next column.
        right = std::max(right, place.right() + 2);
        rowsUsed = fullHeight ? kRows : rowsUsed + 1;
    }

    m_content->resize(right, kRows * row);
    for (const auto& [widget, place] : places)
        widget->setGeometry(QStyle::visualRect(layoutDirection(), m_content->rect(), place));
    return right;
}

int RibbonGroupBox::captionWidth() const
{
    // The caption is centred, so the button's 26 pixels are reserved on both sides, 52 in all, to
    // keep the text clear of it.
    return fontMetrics().horizontalAdvance(m_caption) + (m_captionButton ? 2 * kCaptionButton : kPadding);
}

int RibbonGroupBox::widthAt(Size size)
{
    const int inner = size == Size::DropDown ? m_dropDownButton->sizeHint().width()
                                             : std::max(arrangeItems(size == Size::SmallButtons), captionWidth());
    return inner + 2 * kSide + 1;
}

void RibbonGroupBox::showAt(Size size)
{
    m_size = size;
    const bool dropDown = size == Size::DropDown;
    // Measuring may have left the content arranged for another size, so it is arranged again.
    // Inside the popup the large buttons stay large.
    const int contentWidth = arrangeItems(size == Size::SmallButtons);
    QWidget* holder = dropDown ? static_cast<QWidget*>(m_popup) : this;
    if (m_content->parentWidget() != holder) {
        m_popup->hide();
        // Giving a widget a new parent hides it, hence the explicit show() afterwards.
        m_content->setParent(holder);
        m_content->show();
    }
    // The last pixel of the width is left to the dividing line: in a box 101 wide, content of 90
    // starts at (101 - 1 - 90) / 2 = 5.
    m_content->move(dropDown ? kSide : (width() - 1 - contentWidth) / 2, kTop);

    m_dropDownButton->setVisible(dropDown);
    m_dropDownButton->setGeometry(QRect(QPoint(kSide, kTop), m_dropDownButton->sizeHint()));
    if (m_captionButton) {
        const int top = kTop + m_content->height();
        const QRect corner(width() - kCaptionButton - 3, top, kCaptionButton, height() - top - 1);
        m_captionButton->setGeometry(QStyle::visualRect(layoutDirection(), rect(), corner));
    }
}

void RibbonGroupBox::openDropDown()
{
    m_popup->resize(m_content->size() + QSize(2 * kSide, 2 * kTop));
    QPoint corner = mapToGlobal(QPoint(0, height()));
    // Keeps the popup from running off the right of the screen: with the edge at 1919 and a popup
    // 300 wide, x is at most 1619.
    corner.setX(std::min(corner.x(), screen()->availableGeometry().right() - m_popup->width()));
    m_popup->move(corner);
    m_popup->show();
}

void RibbonGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(isRightToLeft() ? 0 : width() - 1, kTop + 3, 1, height() - 2 * kTop - 6, line(palette()));
    if (m_size == Size::DropDown)
        return;

    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    painter.setFont(small);
    painter.setPen(quietText(palette()));
    painter.drawText(rect().adjusted(0, kTop + m_content->height(), -1, -2), Qt::AlignCenter, m_caption);
}

} // namespace quenley
