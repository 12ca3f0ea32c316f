#include "platform/widgets/layout/layout_containers.h"

#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QBoxLayout>
#include <QDataStream>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace quenley {
namespace {

constexpr const char* kPaddedProperty = "layoutPadded";

/// Whether a container around it, also one of another view, keeps it off the window's edges.
bool isInsidePadding(const QWidget* widget)
{
    while (!widget->isWindow() && (widget = widget->parentWidget())) {
        if (widget->property(kPaddedProperty).toBool())
            return true;
    }
    return false;
}

void fill(QWidget& frame, QWidget* content)
{
    auto* box = new QVBoxLayout(&frame);
    box->setContentsMargins({});
    box->addWidget(content, 1);
}

void giveOneWidth(const QList<QWidget*>& captions)
{
    int width = 0;
    for (const QWidget* caption : captions)
        width = std::max({width, caption->sizeHint().width(), caption->minimumWidth()});
    for (QWidget* caption : captions)
        caption->setMinimumWidth(width);
}

/// The tabs of a form. In a dialog their bar is never narrower than its tabs, so that none hides behind the bar's
/// arrows, unless the screen has not the room for them. A window that stands in the main window takes the width that
/// the main window gives it, and there its tabs that have no room are reached by the arrows.
class PageTabs : public QTabWidget
{
public:
    /// As high as its pages need. Where a page of fixed rows stands whole in the room that every page needs at least,
    /// that room is the height: a page of lists or texts that would like more fills it, and scrolls what it holds,
    /// rather than holding the window higher than the other pages, under which it would leave an empty band. Where
    /// every page would like more than the others need, the tallest page's wish is the height.
    QSize sizeHint() const override
    {
        QSize hint = QTabWidget::sizeHint();
        int need = 0;
        int wish = 0;
        for (int i = 0; i < count(); ++i) {
            need = std::max(need, widget(i)->minimumSizeHint().height());
            wish = std::max(wish, widget(i)->sizeHint().height());
        }
        for (int i = 0; i < count(); ++i) {
            if (widget(i)->sizeHint().height() <= need) {
                hint.setHeight(hint.height() - (wish - need));
                break;
            }
        }
        return hint;
    }

    QSize minimumSizeHint() const override
    {
        QSize least = QTabWidget::minimumSizeHint();
        if ((tabPosition() != North && tabPosition() != South) || window()->windowType() != Qt::Dialog)
            return least;
        int corners = 0;
        for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
            if (const QWidget* widget = cornerWidget(corner); widget && widget->isVisibleTo(this))
                corners += widget->sizeHint().width();
        }
        const int room = screen() ? screen()->availableSize().width() * 9 / 10 : QWIDGETSIZE_MAX;
        least.setWidth(std::max(least.width(), std::min(tabBar()->sizeHint().width() + corners, room)));
        return least;
    }
};

/// Asks for the whole size of its content, which QScrollArea does only up to a point.
class ScrollPane : public QScrollArea
{
public:
    explicit ScrollPane(QWidget* content)
    {
        setFrameShape(NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setWidget(content);
    }

    QSize sizeHint() const override
    {
        return widget()->sizeHint().boundedTo({1200, 560}) + QSize(verticalScrollBar()->sizeHint().width(), 0);
    }
};

/// The heading of a group that folds: a click anywhere on it but on its buttons folds or opens the group, as its
/// arrow does.
class FoldingHeading : public QWidget
{
public:
    explicit FoldingHeading(std::function<void()> toggle) : m_toggle(std::move(toggle))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_toggle();
    }

private:
    std::function<void()> m_toggle;
};

} // namespace

LayoutBox::LayoutBox(LayoutView& view, LayoutSpec spec) : LayoutItem(view, std::move(spec)), m_body(new QWidget)
{
    m_box = new QBoxLayout(direction() == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, m_body);
    m_box->setContentsMargins({});
    m_box->setSpacing(m_spec.flush ? 0 : kind() == LayoutKind::Across ? spacing::kColumns : spacing::kItems);
    m_body->setObjectName(name());
    fill(*m_frame, m_spec.scrollable ? new ScrollPane(m_body) : m_body);
    m_frame->layout()->setSpacing(spacing::kItems - 2);
    if (kind() == LayoutKind::Group) {
        m_heading = makeHeading();
        // A collapsed group keeps its heading at the top of whatever room it is given, as in a splitter's pane.
        static_cast<QBoxLayout*>(m_frame->layout())->insertWidget(0, m_heading, 0, Qt::AlignTop);
    }
}

QWidget* LayoutBox::makeHeading()
{
    QWidget* heading =
        m_spec.collapsible ? new FoldingHeading([this] { setCollapsed(!m_spec.collapsed); }) : new QWidget;
    auto* line = new QHBoxLayout(heading);
    line->setContentsMargins({});
    line->setSpacing(spacing::kItems);
    if (m_spec.collapsible) {
        m_collapse = new QToolButton;
        m_collapse->setObjectName(name() + ":collapse");
        m_collapse->setAutoRaise(true);
        m_collapse->setFixedSize(20, 20);
        QObject::connect(m_collapse, &QToolButton::clicked, m_collapse, [this] { setCollapsed(!m_spec.collapsed); });
        line->addWidget(m_collapse);
    }
    m_title = new QLabel;
    m_title->setTextFormat(Qt::PlainText);
    m_title->setForegroundRole(QPalette::Link);
    QFont bold;
    bold.setBold(true);
    m_title->setFont(bold);
    line->addWidget(m_title);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    line->addWidget(rule, 1);
    if (!m_spec.headerActions.empty()) {
        QToolBar* bar = makeToolBar(heading, m_spec.headerActions);
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        line->addWidget(bar);
    }
    return heading;
}

void LayoutBox::arrange()
{
    while (QLayoutItem* entry = m_box->takeAt(0))
        delete entry;
    for (LayoutItem* child : m_children) {
        m_box->addWidget(child->frame(), child->stretchIn(direction()), alignmentOf(*child));
        child->frame()->setVisible(child->isShown());
    }
    if (!LayoutItem::grows(direction())) {
        const int position = kind() == LayoutKind::Buttons ? 0
                             : endsInButtons()             ? m_children.indexOf(shownChildren().last())
                                                           : -1;
        // With no stretch of its own it does not make the box ask for room.
        m_box->insertSpacerItem(position, new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
        m_box->setStretch(position < 0 ? m_box->count() - 1 : position, 1);
    }
    if (m_heading) {
        m_title->setText(caption());
        m_heading->setVisible(!isIn(LayoutKind::Tabs));
        m_frame->layout()->itemAt(1)->widget()->setVisible(!m_spec.collapsed || isIn(LayoutKind::Tabs));
    }
    if (m_collapse)
        m_collapse->setIcon(icon(m_spec.collapsed ? "expand" : "collapse", Tone::Accent));
    applySize(*m_frame);
    fitPane();
    if (direction() == Qt::Vertical)
        alignCaptions();
}

void LayoutBox::pad()
{
    const bool padded = !m_spec.flush && !isInsidePadding(m_frame);
    const int side = padded ? spacing::kWindowMargin : 0;
    QMargins margins(side, side, side, side);
    const bool follows =
        m_parent && m_parent->direction() == Qt::Vertical && m_parent->shownChildren().value(0) != this;
    if (isIn(LayoutKind::Tabs) && !m_spec.flush)
        (margins.*(m_parent->m_spec.tabsBelow ? &QMargins::setBottom : &QMargins::setTop))(spacing::kWindowMargin);
    else if (follows && !padded && (m_heading || kind() == LayoutKind::Buttons))
        margins.setTop(spacing::kItems - 2);
    // Rows and groups that pad themselves one under another, in a column laid out flush, stand as far apart as those
    // of a padded column: the window's margin is kept at the column's ends, not twice between every two of them.
    if (padded && m_parent && m_parent->direction() == Qt::Vertical && m_parent->m_spec.flush) {
        const auto padsItself = [](const LayoutItem* item) {
            const auto* box = dynamic_cast<const LayoutBox*>(item);
            return box && !box->m_spec.flush;
        };
        const QList<LayoutItem*> shown = m_parent->shownChildren();
        const qsizetype at = shown.indexOf(this);
        if (at > 0 && padsItself(shown[at - 1]))
            margins.setTop(spacing::kItems + (m_heading || kind() == LayoutKind::Buttons ? spacing::kItems - 2 : 0));
        if (at >= 0 && at + 1 < shown.size() && padsItself(shown[at + 1]))
            margins.setBottom(0);
    }
    m_frame->setProperty(kPaddedProperty, padded);
    m_frame->layout()->setContentsMargins(margins);
}

Qt::Orientation LayoutBox::direction() const
{
    return kind() == LayoutKind::Across || kind() == LayoutKind::Buttons ? Qt::Horizontal : Qt::Vertical;
}

bool LayoutBox::grows(Qt::Orientation along) const
{
    if (along == Qt::Vertical && m_spec.collapsed)
        return false;
    if (along == Qt::Vertical && endsInButtons() && m_parent && m_parent->m_children.last() == this)
        return true;
    return m_spec.scrollable || (m_heading && along == Qt::Horizontal) || LayoutItem::grows(along);
}

QList<QWidget*> LayoutBox::leadingCaptions() const
{
    QList<QWidget*> captions;
    for (const LayoutItem* child : shownChildren()) {
        captions << child->leadingCaptions();
        if (direction() == Qt::Horizontal)
            break;
    }
    return captions;
}

QString LayoutBox::saveState() const
{
    return !m_spec.collapsible || m_spec.collapsedAnew ? "" : m_spec.collapsed ? "collapsed" : "expanded";
}

bool LayoutBox::endsInButtons() const
{
    const QList<LayoutItem*> shown = shownChildren();
    return !shown.isEmpty() && shown.last()->kind() == LayoutKind::Buttons;
}

void LayoutBox::setCollapsed(bool collapsed)
{
    if (std::exchange(m_spec.collapsed, collapsed) == collapsed)
        return;
    changed();
    emit m_view.collapsedChanged(name(), collapsed);
}

Qt::Alignment LayoutBox::alignmentOf(const LayoutItem& child) const
{
    if (direction() == Qt::Vertical)
        return child.isContainer() && child.m_spec.characters > 0 ? Qt::AlignLeading : Qt::Alignment();
    if (child.stretchIn(Qt::Vertical) > 0)
        return {};
    if (std::ranges::any_of(m_children, isTallInARow))
        return Qt::AlignTop;
    // Captions above their editors stand on one line at the top of the row, whatever the heights of the editors below
    // them, each of which stands centred on the editors' line: an item with its caption above takes the row's height.
    // The others stand level with the editors' foot.
    if (std::ranges::any_of(m_children, hasCaptionAboveInARow))
        return hasCaptionAboveInARow(&child) ? Qt::Alignment() : Qt::AlignBottom;
    return Qt::AlignVCenter;
}

// A row nested in a row, such as a box with its buttons beside it, is as tall as its items: of one-line items it stands
// centred with its neighbours, as they would if they were the outer row's own.
bool LayoutBox::isTallInARow(const LayoutItem* item)
{
    if (item->grows(Qt::Vertical) || item->m_spec.lines > 1)
        return true;
    if (item->kind() != LayoutKind::Across)
        return item->isContainer();
    return std::ranges::any_of(item->shownChildren(), isTallInARow);
}

bool LayoutBox::hasCaptionAboveInARow(const LayoutItem* item)
{
    if (item->kind() == LayoutKind::Across)
        return std::ranges::any_of(item->shownChildren(), hasCaptionAboveInARow);
    return item->captionPlace() == CaptionPlace::Above;
}

// A pane that was folded from the start opens as high as its content asks, but no higher than its share of the
// splitter by the stretch of the panes: the list above a folded group of details keeps the room it was given most of.
int LayoutBox::firstOpenHeight() const
{
    const auto* splitter = qobject_cast<const QSplitter*>(m_frame->parentWidget());
    const int hint = m_frame->sizeHint().height();
    const int own = m_frame->sizePolicy().verticalStretch();
    int room = 0, stretch = 0;
    for (int i = 0; i < splitter->count(); ++i) {
        room += splitter->sizes()[i];
        stretch += splitter->widget(i)->sizePolicy().verticalStretch();
    }
    return own > 0 && stretch > 0 ? std::min(hint, room * own / stretch) : hint;
}

// A collapsed group that is a pane of a vertical splitter shrinks to its heading and leaves the room to the other
// panes; opened again, it takes back the height it had.
void LayoutBox::fitPane()
{
    auto* splitter = qobject_cast<QSplitter*>(m_frame->parentWidget());
    if (!m_heading || !splitter || splitter->orientation() != Qt::Vertical)
        return;
    const bool capped = m_frame->maximumHeight() != QWIDGETSIZE_MAX;
    if (m_spec.collapsed && !isIn(LayoutKind::Tabs)) {
        if (!capped && m_frame->isVisible())
            m_openHeight = m_frame->height();
        const QMargins margins = m_frame->layout()->contentsMargins();
        m_frame->setMaximumHeight(m_heading->sizeHint().height() + margins.top() + margins.bottom());
        return;
    }
    if (!capped)
        return;
    m_frame->setMaximumHeight(QWIDGETSIZE_MAX);
    const int index = splitter->indexOf(m_frame);
    QList<int> sizes = splitter->sizes();
    const int wanted = m_openHeight > 0 ? std::max(m_openHeight, m_frame->sizeHint().height()) : firstOpenHeight();
    // The room comes from the largest of the other panes.
    int donor = -1;
    for (int i = 0; i < sizes.size(); ++i) {
        if (i != index && (donor < 0 || sizes[i] > sizes[donor]))
            donor = i;
    }
    if (index < 0 || donor < 0)
        return;
    const int taken = std::clamp(wanted - sizes[index], 0, sizes[donor] / 2);
    sizes[index] += taken;
    sizes[donor] -= taken;
    splitter->setSizes(sizes);
}

// Besides the leading captions, those in the same place of rows with as many items.
void LayoutBox::alignCaptions()
{
    giveOneWidth(leadingCaptions());
    CaptionPlaces places;
    addRowCaptions(places);
    std::ranges::for_each(places, giveOneWidth);
}

void LayoutBox::addRowCaptions(CaptionPlaces& places) const
{
    for (const LayoutItem* child : shownChildren()) {
        const QList<LayoutItem*> cells =
            child->kind() == LayoutKind::Across ? child->shownChildren() : QList<LayoutItem*>();
        for (qsizetype i = 1; i < cells.size(); ++i)
            places[{cells.size(), i}] << cells[i]->leadingCaptions();
    }
}

LayoutTabs::LayoutTabs(LayoutView& view, LayoutSpec spec) : LayoutItem(view, std::move(spec)), m_tabs(new PageTabs)
{
    m_tabs->setObjectName(name());
    m_tabs->setTabPosition(m_spec.tabsBelow ? QTabWidget::South : QTabWidget::North);
    fill(*m_frame, m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, &LayoutTabs::announcePage);
}

QWidget* LayoutTabs::widget() const
{
    return m_tabs;
}

QString LayoutTabs::currentPage() const
{
    const auto page = std::ranges::find(m_children, m_tabs->currentWidget(), &LayoutItem::frame);
    return page == m_children.end() ? QString() : (*page)->name();
}

void LayoutTabs::arrange()
{
    m_arranging = true;
    const QPointer current = m_tabs->currentWidget();
    int position = 0;
    for (LayoutItem* child : m_children) {
        QWidget* page = child->frame();
        if (const int index = m_tabs->indexOf(page); index >= 0 && (index != position || !child->isShown()))
            m_tabs->removeTab(index);
        if (!child->isShown()) {
            page->hide();
            continue;
        }
        if (m_tabs->indexOf(page) < 0)
            m_tabs->insertTab(position, page, icon(child->m_spec.icon), {});
        m_tabs->setTabEnabled(position, !page->testAttribute(Qt::WA_ForceDisabled));
        m_tabs->setTabText(position++, child->caption());
    }
    if (m_tabs->indexOf(current) >= 0 && m_view.isVisible())
        m_tabs->setCurrentWidget(current);
    else if (!m_revealed)
        m_tabs->setCurrentIndex(0);
    applySize(*m_frame);
    alignPages();
    m_arranging = false;
    if (m_announcedPage.isEmpty() && !m_view.isVisible())
        m_announcedPage = currentPage();
    else if (m_announcedPage != currentPage())
        QMetaObject::invokeMethod(this, &LayoutTabs::announcePage, Qt::QueuedConnection);
}

// Pages of one shape, rows of as many items in the same order, are one form for different things, such as a rating
// before and after controls: their captions get one width place by place, so that the boxes stand still as the user
// changes tab. A caption marked as required is wider than the same caption on a page where it is not.
void LayoutTabs::alignPages()
{
    QMap<QList<qsizetype>, QList<const LayoutBox*>> shapes;
    for (const LayoutItem* page : shownChildren()) {
        const auto* box = dynamic_cast<const LayoutBox*>(page);
        if (!box || box->direction() != Qt::Vertical)
            continue;
        QList<qsizetype> shape;
        for (const LayoutItem* row : page->shownChildren())
            shape << (row->kind() == LayoutKind::Across ? row->shownChildren().size() : 0);
        if (!shape.isEmpty())
            shapes[shape] << box;
    }
    for (const QList<const LayoutBox*>& pages : std::as_const(shapes)) {
        if (pages.size() < 2)
            continue;
        QList<QWidget*> leading;
        CaptionPlaces places;
        for (const LayoutBox* page : pages) {
            leading << page->leadingCaptions();
            page->addRowCaptions(places);
        }
        giveOneWidth(leading);
        std::ranges::for_each(places, giveOneWidth);
    }
}

/// A tab group that nothing padded holds would draw its bar from the window's edge: it keeps the window's margin
/// around it, above only where it leads its column, and its pages then keep only the room under their bar. Pages
/// laid out flush, lists that fill the window from edge to edge, keep their tabs at the edge with them.
void LayoutTabs::pad()
{
    const bool pagesPad =
        std::ranges::any_of(shownChildren(), [](const LayoutItem* page) { return !page->m_spec.flush; });
    const bool padded = !m_spec.flush && pagesPad && !isInsidePadding(m_frame);
    const int side = padded ? spacing::kWindowMargin : 0;
    const bool follows =
        m_parent && m_parent->direction() == Qt::Vertical && m_parent->shownChildren().value(0) != this;
    m_frame->setProperty(kPaddedProperty, padded);
    m_frame->layout()->setContentsMargins(side, follows ? 0 : side, side, side);
}

void LayoutTabs::revealChild(LayoutItem& child)
{
    m_tabs->setCurrentWidget(child.frame());
}

void LayoutTabs::announcePage()
{
    if (m_arranging)
        return;
    m_revealed = true;
    if (const QString page = currentPage(); std::exchange(m_announcedPage, page) != page)
        emit m_view.pageChanged(name(), page);
}

LayoutSplitter::LayoutSplitter(LayoutView& view, LayoutSpec spec)
    : LayoutItem(view, std::move(spec)), m_splitter(new QSplitter(direction()))
{
    m_splitter->setObjectName(name());
    m_splitter->setChildrenCollapsible(false);
    fill(*m_frame, m_splitter);
}

QWidget* LayoutSplitter::widget() const
{
    return m_splitter;
}

void LayoutSplitter::arrange()
{
    // Panes that stretch share the room in proportion to their sizes; the others keep theirs.
    constexpr int kShare = 400;
    bool panesChanged = false;
    QList<int> sizes;
    for (int i = 0; i < m_children.size(); ++i) {
        const LayoutItem& pane = *m_children[i];
        if (m_splitter->widget(i) != pane.frame()) {
            m_splitter->insertWidget(i, pane.frame());
            panesChanged = true;
        }
        const int extent = pane.extentIn(direction());
        const int stretch = pane.m_spec.stretch >= 0 ? pane.m_spec.stretch : extent > 0 ? 0 : 1;
        m_splitter->setStretchFactor(i, stretch);
        sizes << (extent > 0 ? extent : std::max(stretch * kShare, 1));
    }
    if (panesChanged)
        m_splitter->setSizes(sizes);
    for (const LayoutItem* pane : m_children)
        pane->frame()->setVisible(pane->isShown());
    applySize(*m_frame);
}

QString LayoutSplitter::saveState() const
{
    return m_splitter->saveState().toHex();
}

void LayoutSplitter::restoreState(const QString& state)
{
    // QSplitter takes whatever it is given: a damaged count of sizes makes it reserve room for billions, damaged sizes
    // stretch the window past what any screen, or the memory for its picture, can hold. Its layout: a marker, a
    // version, the count of sizes and the sizes, whether panes collapse, the handle's width.
    const QByteArray bytes = QByteArray::fromHex(state.toLatin1());
    constexpr int kLargest = 1 << 15;
    QDataStream stream(bytes);
    qint32 marker = 0;
    qint32 version = 0;
    quint32 count = 0;
    stream >> marker >> version >> count;
    bool plausible = marker == 0xff && count <= 1000;
    for (quint32 i = 0; plausible && i < count; ++i) {
        qint32 size = 0;
        stream >> size;
        plausible = size >= 0 && size <= kLargest;
    }
    bool collapsible = false;
    qint32 handleWidth = 0;
    stream >> collapsible >> handleWidth;
    if (plausible && stream.status() == QDataStream::Ok && handleWidth <= 100)
        m_splitter->restoreState(bytes);
}

} // namespace quenley
