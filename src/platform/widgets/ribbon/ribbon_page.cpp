/*
 * Lays out the groups of one tab side by side and picks a size for each so that the line fits the
 * page. A refresh first updates the visibility and captions of the groups, since both affect their
 * widths, and then fits them. Resizing and changes of font or layout direction repeat only the
 * fitting.
 */
#include "platform/widgets/ribbon/ribbon_page.h"

#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/ribbon_look.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <ranges>

namespace quenley {

namespace {

constexpr int kInset = 3;

struct Fit
{
    RibbonGroupBox* group;
    RibbonGroupBox::Size size;
    int width;
};

} // namespace

RibbonPage::RibbonPage(Ribbon& ribbon, const RibbonTab& tab) : QWidget(&ribbon), m_ribbon(ribbon)
{
    setObjectName(tab.name);
    for (const RibbonGroup& group : tab.groups) {
        m_groups.push_back(new RibbonGroupBox(group, this));
        connect(m_groups.back(), &RibbonGroupBox::commandChosen, this, &RibbonPage::commandChosen);
    }
}

void RibbonPage::refresh()
{
    for (RibbonGroupBox* group : m_groups) {
        group->setVisible(m_ribbon.isPartVisible(group->objectName()));
        group->refresh(m_ribbon.partCaption(group->objectName()));
    }
    fitGroups();
}

QSize RibbonPage::sizeHint() const
{
    // No width is asked for, so the page does not force its window to be wide; fitGroups copes
    // with what it gets.
    return {0, RibbonGroupBox::heightFor(fontMetrics())};
}

QSize RibbonPage::minimumSizeHint() const
{
    return sizeHint();
}

void RibbonPage::fitGroups()
{
    using Size = RibbonGroupBox::Size;
    std::vector<Fit> fits;
    int excess = 2 * kInset - width();
    for (RibbonGroupBox* group : m_groups) {
        // isHidden() is used because isVisible() would be false for every group while the page
        // itself is not on screen.
        if (!group->isHidden()) {
            fits.push_back({group, Size::Full, group->widthAt(Size::Full)});
            excess += fits.back().width;
        }
    }
    // Each pass runs from the last group to the first and stops once the excess is gone. With
    // widths 200, 150 and 100 on a page 420 wide, the excess is 6 + 450 - 420 = 36. If small
    // buttons save 20 in the last group and 40 in the middle one, the first stays full. A group
    // that would save nothing keeps its size.
    for (const Size size : {Size::SmallButtons, Size::DropDown}) {
        for (Fit& fit : fits | std::views::reverse) {
            if (excess <= 0)
                break;
            if (const int saved = fit.width - fit.group->widthAt(size); saved > 0) {
                fit = {fit.group, size, fit.width - saved};
                excess -= saved;
            }
        }
    }

    int x = kInset;
    for (const Fit& fit : fits) {
        // The geometry is set before showAt, which centres the content by the box's width.
        fit.group->setGeometry(QStyle::visualRect(layoutDirection(), rect(), QRect(x, 0, fit.width, height())));
        fit.group->showAt(fit.size);
        x += fit.width;
    }
}

void RibbonPage::resizeEvent(QResizeEvent*)
{
    fitGroups();
}

void RibbonPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        fitGroups();
}

void RibbonPage::paintEvent(QPaintEvent*)
{
    using namespace ribbon::look;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(line(palette()));
    painter.setBrush(palette().base());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius + 2, kRadius + 2);
}

} // namespace quenley
