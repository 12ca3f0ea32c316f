/*
 * Lays out, paints and operates a calendar in several arrangements, from single days to a year.
 * relayout is the hub: it clears the geometry and has the layout function of the current kind fill
 * lists of columns, rows, captions, day cells and event boxes. Painting, hit tests and dragging
 * read those lists and compute no positions for events themselves. Boxes are kept in unscrolled
 * coordinates, and offset shifts them to the screen. The view does not change events: a drag, a
 * key or a double click ends in a signal, and the model's changed signal brings the new state back
 * through relayout.
 */
#include "platform/widgets/calendar/calendar_view.h"

#include "platform/widgets/guard.h"
#include "platform/widgets/theme/theme.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>

namespace quenley::calendar {

namespace {

// The editor shared by the views that have none of their own. A static inside the function exists
// from the first call, whatever the order in which other statics are set up.
CalendarView::Editor& defaultEditor()
{
    static CalendarView::Editor editor;
    return editor;
}

constexpr qreal kHeader = 22;
constexpr qreal kLeastLine = 18;
// Six weeks hold every month: up to six days before the first plus 31 days make 37, more than the
// 35 of five weeks.
constexpr int kMonthWeeks = 6;
constexpr int kAgendaDays = 7;
// Measured as the horizontal plus the vertical distance from the press. Below it a shaky click
// stays a click.
constexpr int kDragThreshold = 4;
// The depth of the zone at an event's end that resizes it. Boxes no larger than three times this
// have no such zone.
constexpr int kResizeGrip = 5;

// Weeks begin on Monday in every arrangement: Qt counts Monday as 1, so a Thursday, 4, goes back
// three days.
QDate weekStart(const QDate& day)
{
    return day.addDays(1 - day.dayOfWeek());
}

QDateTime dayStart(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

bool isWeekend(const QDate& day)
{
    return day.dayOfWeek() >= 6;
}

// Overlapping boxes side by side: each gets a lane, and the lanes of one cluster share its width.
template <class Item>
void assignLanes(std::vector<Item>& items, const std::function<std::pair<qint64, qint64>(const Item&)>& span,
                 const std::function<void(Item&, int lane, int lanes)>& place)
{
    // Items must come ordered by their beginning. For 9 to 11, 10 to 12 and 11 to 13, the first
    // takes lane 0, the second lane 1, and the third lane 0 again, which is free from 11 on. They
    // form one cluster of two lanes, so each box gets half the width.
    size_t clusterBegin = 0;
    qint64 clusterEnd = std::numeric_limits<qint64>::min();
    std::vector<qint64> laneEnds;
    std::vector<int> lanes(items.size());
    // The number of lanes is known only when the cluster is complete, so its items are placed here
    // together and not as they are read.
    const auto close = [&](size_t end) {
        for (size_t i = clusterBegin; i < end; ++i)
            place(items[i], lanes[i], int(laneEnds.size()));
        laneEnds.clear();
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const auto [begin, end] = span(items[i]);
        // An item that begins exactly where the cluster ends does not overlap it and starts a new
        // one, with the full width again.
        if (begin >= clusterEnd && i > clusterBegin) {
            close(i);
            clusterBegin = i;
        }
        // The end of the previous cluster must not carry over into the new one.
        if (i == clusterBegin)
            clusterEnd = end;
        clusterEnd = std::max(clusterEnd, end);
        // The leftmost lane whose last item has ended by now. Where none is free, a new lane is
        // opened.
        auto free = std::ranges::find_if(laneEnds, [begin](qint64 laneEnd) { return laneEnd <= begin; });
        if (free == laneEnds.end()) {
            laneEnds.push_back(end);
            lanes[i] = int(laneEnds.size()) - 1;
        } else {
            *free = end;
            lanes[i] = int(free - laneEnds.begin());
        }
    }
    // No later item closes the last cluster, so it is closed here. Without items the loop inside
    // runs zero times.
    close(items.size());
}

} // namespace

void CalendarView::setDefaultEditor(Editor editor)
{
    defaultEditor() = std::move(editor);
}

CalendarView::Editor CalendarView::editor() const
{
    // The default is looked up on each call, so a default set later also reaches views that exist
    // already.
    return m_editor ? m_editor : defaultEditor();
}

CalendarView::CalendarView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName("calendar");
    setFocusPolicy(Qt::StrongFocus);
    // Move events are needed with no button pressed too, since mouseMoveEvent then shows the
    // resize cursor over an event's end.
    viewport()->setMouseTracking(true);
    // paintContents fills the whole area first, so Qt need not erase it before each paint.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(int(m_slotHeight));
}

void CalendarView::setModel(CalendarModel* model)
{
    // Cuts the connection to the previous model, whose changes would otherwise go on causing
    // layouts here.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_scrollToStart = true;
    if (m_model)
        connect(m_model, &CalendarModel::changed, this, [this] {
            // The selection holds an event's position in the model. When the new list is too short
            // for that position, the selection is dropped, so that it cannot lead past the end.
            if (m_selected && (m_selected->event >= std::ssize(m_model->events())))
                m_selected.reset();
            relayout();
        });
    relayout();
}

void CalendarView::setViewKind(ViewKind kind)
{
    m_kind = kind;
    // A count of several days belongs to the day view, and leaving it resets the count to one.
    // Calling this with Day keeps the count that setDayCount chose.
    if (kind != ViewKind::Day)
        m_dayCount = 1;
    verticalScrollBar()->setValue(0);
    // layoutDays takes this flag as its request to scroll to the start of the working day. Other
    // arrangements leave it raised for the next day view.
    m_scrollToStart = true;
    relayout();
    emit rangeChanged();
}

void CalendarView::setGroupBy(GroupBy group)
{
    m_group = group;
    relayout();
}

void CalendarView::setDate(const QDate& date)
{
    if (!date.isValid())
        return;
    // Setting the same date again keeps the user's scroll position. A request that is still
    // pending is not lost.
    m_scrollToStart = m_scrollToStart || date != m_date;
    m_date = date;
    relayout();
    emit rangeChanged();
}

// Switches to the day view by itself. The count is kept from 1 to 14, so 20 gives 14 days.
void CalendarView::setDayCount(int days)
{
    m_kind = ViewKind::Day;
    m_dayCount = std::clamp(days, 1, 14);
    relayout();
    emit rangeChanged();
}

// Moves by about one page: a view of three days goes on by three, the week-like ones by seven. For
// months Qt shortens a day that the target lacks, so the 31st may become the 30th and stays so on
// further steps.
void CalendarView::goForward()
{
    switch (m_kind) {
    case ViewKind::Day:
        setDate(m_date.addDays(m_dayCount));
        break;
    case ViewKind::WorkWeek:
    case ViewKind::Week:
    case ViewKind::Timeline:
    case ViewKind::Agenda:
        setDate(m_date.addDays(7));
        break;
    case ViewKind::Month:
    case ViewKind::Gantt:
        setDate(m_date.addMonths(1));
        break;
    case ViewKind::Year:
        setDate(m_date.addYears(1));
        break;
    }
}

void CalendarView::goBack()
{
    switch (m_kind) {
    case ViewKind::Day:
        setDate(m_date.addDays(-m_dayCount));
        break;
    case ViewKind::WorkWeek:
    case ViewKind::Week:
    case ViewKind::Timeline:
    case ViewKind::Agenda:
        setDate(m_date.addDays(-7));
        break;
    case ViewKind::Month:
    case ViewKind::Gantt:
        setDate(m_date.addMonths(-1));
        break;
    case ViewKind::Year:
        setDate(m_date.addYears(-1));
        break;
    }
}

void CalendarView::goToday()
{
    setDate(QDate::currentDate());
}

// The first and the last day shown, both included. relayout turns the last one into an exclusive
// end, the midnight after it.
std::pair<QDate, QDate> CalendarView::visibleDays() const
{
    switch (m_kind) {
    case ViewKind::Day:
        return {m_date, m_date.addDays(m_dayCount - 1)};
    case ViewKind::WorkWeek:
        return {weekStart(m_date), weekStart(m_date).addDays(4)};
    case ViewKind::Week:
    case ViewKind::Timeline:
        return {weekStart(m_date), weekStart(m_date).addDays(6)};
    case ViewKind::Month: {
        // The grid starts on the Monday on or before the first of the month. If the first is a
        // Wednesday, two days of the previous month lead, and the grid covers 42 days in any case.
        const QDate first = weekStart(QDate(m_date.year(), m_date.month(), 1));
        return {first, first.addDays(kMonthWeeks * 7 - 1)};
    }
    case ViewKind::Gantt: {
        const QDate first(m_date.year(), m_date.month(), 1);
        // One month on and one day back gives the last day of the month, whatever its length.
        return {first, first.addMonths(1).addDays(-1)};
    }
    case ViewKind::Year:
        return {QDate(m_date.year(), 1, 1), QDate(m_date.year(), 12, 31)};
    case ViewKind::Agenda:
        return {m_date, m_date.addDays(kAgendaDays - 1)};
    }
    return {m_date, m_date};
}

void CalendarView::setTimeScale(int minutes)
{
    // The scale is a divisor in the layout and in slotAt, so it must not become zero. The limits
    // are 5 and 60 minutes.
    m_scale = std::clamp(minutes, 5, 60);
    relayout();
}

void CalendarView::setWorkingHours(const QTime& from, const QTime& to)
{
    m_workFrom = from;
    m_workTo = to;
    relayout();
}

void CalendarView::setWorkingHoursOnly(bool only)
{
    m_workingOnly = only;
    relayout();
}

void CalendarView::setCompressWeekends(bool compress)
{
    m_compressWeekends = compress;
    relayout();
}

void CalendarView::setSnapToSlots(bool snap)
{
    // Needs no layout: the setting matters only where snapped and mouseMoveEvent compute a dragged
    // time.
    m_snap = snap;
}

void CalendarView::setResourcesPerPage(int count)
{
    m_perPage = std::max(1, count);
    // Fewer pages may remain than before, so the current page is pulled back to the last one.
    // m_perPage is at least 1 because it is a divisor.
    m_page = std::min(m_page, resourcePageCount() - 1);
    relayout();
}

void CalendarView::setResourcePage(int page)
{
    m_page = std::clamp(page, 0, resourcePageCount() - 1);
    relayout();
}

int CalendarView::resourcePageCount() const
{
    if (!m_model)
        return 1;
    const auto shown = std::ranges::count_if(m_model->resources(),
                                             [this](const CalendarResource& r) { return !m_hidden.contains(r.id); });
    // Rounds up: seven shown resources at three to a page give (7 + 2) / 3 = 3 pages. There is at
    // least one page, even with nothing to show, so that the page number has a valid range.
    return std::max<int>(1, int((shown + m_perPage - 1) / m_perPage));
}

void CalendarView::setHiddenResources(const QSet<qint64>& hidden)
{
    m_hidden = hidden;
    m_page = std::min(m_page, resourcePageCount() - 1);
    relayout();
}

// Also refuses positions outside the model, so callers need not check them. m_canEdit can add a
// refusal but cannot lift the event's own readOnly.
bool CalendarView::canEdit(int event) const
{
    if (!m_model || event < 0 || event >= std::ssize(m_model->events()))
        return false;
    const CalendarEvent& e = m_model->event(event);
    return !e.readOnly && (!m_canEdit || m_canEdit(e));
}

// Emits the signal even if the selection is the same as before; mousePressEvent compares first to
// avoid that.
void CalendarView::select(const std::optional<Occurrence>& occurrence)
{
    m_selected = occurrence;
    viewport()->update();
    emit selectionChanged();
}

// The free slot last clicked, or else one slot at the start of work on the first visible day, for
// the first resource of the page.
Slot CalendarView::selectedSlot() const
{
    if (m_clicked)
        return *m_clicked;
    const QDateTime start(visibleDays().first, m_workFrom);
    const auto resources = pageResources();
    return {start, start.addSecs(m_scale * 60), resources.empty() ? kNoResource : resources.front().id};
}

std::vector<CalendarResource> CalendarView::pageResources() const
{
    std::vector<CalendarResource> result;
    if (!m_model)
        return result;
    int index = 0;
    for (const CalendarResource& resource : m_model->resources()) {
        if (m_hidden.contains(resource.id))
            continue;
        // The index counts shown resources only, so hiding one moves the later ones up. With three
        // to a page, indexes 3 to 5 fall on page 1, the second page.
        if (index / m_perPage == m_page)
            result.push_back(resource);
        ++index;
    }
    return result;
}

// The result is never empty, which layoutDays relies on when it takes the first entry and divides
// by the count. A single kNoResource stands for a calendar without groups.
std::vector<qint64> CalendarView::columnResources() const
{
    if (m_group == GroupBy::None || !m_model || m_model->resources().empty())
        return {kNoResource};
    std::vector<qint64> result;
    for (const CalendarResource& resource : pageResources())
        result.push_back(resource.id);
    return result.empty() ? std::vector<qint64>{kNoResource} : result;
}

// An event without a resource shows in every group.
bool CalendarView::belongs(const Occurrence& occurrence, qint64 resource) const
{
    if (resource == kNoResource)
        return true;
    const qint64 own = m_model->event(occurrence.event).resource;
    return own == kNoResource || own == resource;
}

int CalendarView::dayStartMinutes() const
{
    return m_workingOnly ? m_workFrom.hour() * 60 + m_workFrom.minute() : 0;
}

int CalendarView::dayEndMinutes() const
{
    // A working day that ends at 17:59:59 counts up to 18:00: 17 * 60 + 59 + 1 = 1080 minutes.
    // Without the extra minute its last slot could come out too short.
    return m_workingOnly ? m_workTo.hour() * 60 + m_workTo.minute() + (m_workTo.second() > 0) : 24 * 60;
}

int CalendarView::offset() const
{
    // Arrangements that do not scroll count as unscrolled, whatever value the bar may still have.
    return m_scrolling ? verticalScrollBar()->value() : 0;
}

qreal CalendarView::lineHeight() const
{
    // An event's box of a line keeps its caption a pixel or two from its edges, and a larger font takes more.
    return std::max<qreal>(kLeastLine, fontMetrics().height() + 4);
}

// Rebuilds the whole geometry from the settings, the model and the viewport's size. The layout
// functions only append to the lists, so these must be emptied first. Pointers into m_placed, such
// as those from placedAt, are no longer valid afterwards.
void CalendarView::relayout()
{
    m_columns.clear();
    m_rows.clear();
    m_placed.clear();
    m_headers.clear();
    m_cellLabels.clear();
    m_dayCells.clear();
    // Layouts that scroll set this again at their end. While it is false, offset returns 0.
    m_scrolling = false;
    const QSizeF size = viewport()->size();
    const auto [first, last] = visibleDays();
    m_from = dayStart(first);
    // The midnight after the last day, so that the period is half-open, as the model's occurrences
    // expects.
    m_to = dayStart(last.addDays(1));
    if (m_model) {
        switch (m_kind) {
        case ViewKind::Day:
        case ViewKind::WorkWeek:
        case ViewKind::Week:
            layoutDays(size);
            break;
        case ViewKind::Month:
            layoutMonth(size);
            break;
        case ViewKind::Timeline:
            layoutTimeline(size);
            break;
        case ViewKind::Year:
            layoutYear(size);
            break;
        case ViewKind::Gantt:
            layoutGantt(size);
            break;
        case ViewKind::Agenda:
            layoutAgenda(size);
            break;
        }
    }
    // Gives the bar an empty range when the arrangement does not scroll, or when there is no
    // model.
    if (!m_scrolling)
        updateScrollBar(0, 1);
    viewport()->update();
}

void CalendarView::updateScrollBar(qreal contentHeight, qreal available)
{
    // A layout for printing has the page's size, and its range would move the user's scroll
    // position on the screen.
    if (m_laidOutForPrint)
        return;
    QScrollBar& bar = *verticalScrollBar();
    // A content of 1056 in a space of 600 scrolls from 0 to 456. Content that fits gives 0, not a
    // negative range.
    bar.setRange(0, std::max(0, int(contentHeight - available)));
    bar.setPageStep(std::max(1, int(available)));
}

// Builds three layers from top to bottom: captions, a strip of all-day events, and the grid of
// times. The first two stay in place, and their boxes are marked as fixed. The height of the strip
// decides m_top, where the grid begins, so the strip must be filled before the timed events get
// their positions.
void CalendarView::layoutDays(const QSizeF& size)
{
    const auto [first, last] = visibleDays();
    const int days = int(first.daysTo(last)) + 1;
    const auto resources = columnResources();
    const bool named = resources.front() != kNoResource;
    const qreal headerHeight = kHeader * (named ? 2 : 1);
    const std::vector<Occurrence> occurrences = m_model->occurrences(m_from, m_to);

    // Columns: by resource then day, or by day then resource.
    const int count = days * int(resources.size());
    const qreal width = std::max<qreal>(1, (size.width() - m_gutter) / count);
    // For two resources and three days, column 4 is day 4 % 3 = 1 of resource 4 / 3 = 1 when
    // grouped by resource. Otherwise it is day 4 / 2 = 2 of resource 4 % 2 = 0.
    for (int i = 0; i < count; ++i) {
        const bool byResource = m_group == GroupBy::Resource;
        const int day = byResource ? i % days : i / int(resources.size());
        const int resource = byResource ? i / days : i % int(resources.size());
        // The height is still zero here; the rectangle is completed below, once the strip above
        // the grid has been measured.
        m_columns.push_back(
            {first.addDays(day), resources[size_t(resource)], QRectF(m_gutter + i * width, 0, width, 0)});
    }
    // Captions: the day, and the resource over or under it.
    const QLocale locale;
    for (const Column& column : m_columns) {
        const QString day = locale.toString(column.day, "ddd d MMM");
        if (!named) {
            m_headers.push_back({QRectF(column.rect.x(), 0, width, kHeader), day});
            continue;
        }
        const QString resource = m_model->resourceName(column.resource);
        const bool resourceFirst = m_group == GroupBy::Resource;
        m_headers.push_back({QRectF(column.rect.x(), 0, width, kHeader), resourceFirst ? resource : day});
        m_headers.push_back({QRectF(column.rect.x(), kHeader, width, kHeader), resourceFirst ? day : resource});
    }

    // All-day events and those of a day or more lie in a strip under the captions.
    std::vector<std::vector<Occurrence>> strip(m_columns.size()), timed(m_columns.size());
    for (const Occurrence& occurrence : occurrences) {
        const bool allDay =
            m_model->event(occurrence.event).allDay || occurrence.start.secsTo(occurrence.finish) >= 86400;
        // An event is tested against each column, so one from 22:00 to 02:00 lands in the columns
        // of both days, and one without a resource in those of every group.
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const Column& column = m_columns[c];
            const QDateTime begin = dayStart(column.day), end = dayStart(column.day.addDays(1));
            if (!belongs(occurrence, column.resource))
                continue;
            // An event that ended at this midnight does not count for the day, but one of no
            // length that starts at midnight does, by the second test.
            if (occurrence.start < end && (occurrence.finish > begin || occurrence.start >= begin))
                (allDay ? strip : timed)[c].push_back(occurrence);
        }
    }
    // The strip is as high as the fullest column needs. It keeps one line even if there are no
    // all-day events.
    size_t stripLines = 0;
    for (const auto& items : strip)
        stripLines = std::max(stripLines, items.size());
    const qreal stripHeight = std::max<size_t>(1, stripLines) * lineHeight() + 4;
    for (size_t c = 0; c < m_columns.size(); ++c)
        for (size_t i = 0; i < strip[c].size(); ++i)
            m_placed.push_back(
                {strip[c][i],
                 QRectF(m_columns[c].rect.x() + 1, headerHeight + 2 + i * lineHeight(), width - 2, lineHeight() - 1),
                 true});

    // The grid of times, which scrolls.
    m_top = headerHeight + stripHeight;
    const int startMinutes = dayStartMinutes(), endMinutes = dayEndMinutes();
    // Rounds up so that a last, partial slot is shown whole: 8:00 to 17:45 in steps of 30 minutes
    // is 585 minutes, and (585 + 29) / 30 gives 20 slots.
    const int slotCount = std::max(1, (endMinutes - startMinutes + m_scale - 1) / m_scale);
    const qreal available = size.height() - m_top;
    // A printed page cannot scroll, so its slots shrink or grow to fill the page, down to a height
    // of 4. On the screen their height is fixed and the grid scrolls.
    m_slotHeight = m_laidOutForPrint ? std::max<qreal>(4, available / slotCount) : 22;
    const qreal height = slotCount * m_slotHeight;
    m_timeArea = QRectF(m_gutter, m_top, size.width() - m_gutter, height);
    const qreal perMinute = m_slotHeight / m_scale;
    for (int slot = 0; slot < slotCount; ++slot) {
        const int minutes = startMinutes + slot * m_scale;
        // Labels stand at full hours. With slots of 60 minutes each gets one, also where the
        // working day begins at half past.
        if (minutes % 60 == 0 || m_scale >= 60)
            m_cellLabels.push_back({QRectF(0, m_top + slot * m_slotHeight, m_gutter - 4, m_slotHeight),
                                    QTime(minutes / 60, minutes % 60).toString("HH:mm")});
    }
    for (size_t c = 0; c < m_columns.size(); ++c) {
        Column& column = m_columns[c];
        column.rect = QRectF(column.rect.x(), m_top, width, height);
        auto& items = timed[c];
        const QDateTime begin = dayStart(column.day).addSecs(startMinutes * 60);
        const QDateTime end = dayStart(column.day).addSecs(endMinutes * 60);
        // Times outside the column's hours are moved to its edge, so an event that runs over
        // midnight, or past the working hours when only those show, is cut there.
        const auto y = [&](const QDateTime& time) {
            const QDateTime clamped = std::clamp(time, begin, end);
            return m_top + begin.secsTo(clamped) / 60.0 * perMinute;
        };
        // The type is named because the compiler cannot deduce it from lambdas passed as
        // std::function.
        assignLanes<Occurrence>(
            items,
            [](const Occurrence& o) {
                // An event of no length is treated as one minute long. Otherwise its lane would
                // count as free at once, and another event at the same moment would be drawn over
                // it.
                return std::pair{o.start.toSecsSinceEpoch(),
                                 std::max(o.finish, o.start.addSecs(60)).toSecsSinceEpoch()};
            },
            [&](Occurrence& o, int lane, int lanes) {
                // The boxes leave a narrow strip at the right of the column free, where a click
                // still reaches the slot under a full column.
                const qreal laneWidth = (width - 6) / lanes;
                const qreal top = y(o.start);
                // A short event still shows its caption's first line whole, as far as its slot has room.
                const qreal line = fontMetrics().height() + 2;
                const qreal bottom = std::max(y(o.finish), top + std::min<qreal>(m_slotHeight, line));
                m_placed.push_back(
                    {o, QRectF(column.rect.x() + 1 + lane * laneWidth, top, laneWidth - 1, bottom - top)});
            });
    }
    // Tells relayout to leave the bar alone, and offset to use its value.
    m_scrolling = true;
    updateScrollBar(height, available);
    // A new day or arrangement opens at the working day's start, or higher where an event begins earlier.
    // An empty calendar waits for its events before it scrolls.
    if (!m_laidOutForPrint && m_scrollToStart && !m_model->events().empty()) {
        m_scrollToStart = false;
        int minutes = m_workFrom.hour() * 60 + m_workFrom.minute();
        // Lowers the first visible minute to the earliest start among the timed events. Events
        // that began before the first visible day are passed over, since their hour belongs to
        // another day.
        for (const auto& items : timed)
            for (const Occurrence& o : items)
                if (o.start.date() >= first)
                    minutes = std::min(minutes, o.start.time().hour() * 60 + o.start.time().minute());
        // Has to follow updateScrollBar, because the bar cuts a value to its range. In a full day
        // with 30-minute slots, work from 8:00 gives 480 * 22 / 30 = 352.
        verticalScrollBar()->setValue(int((minutes - startMinutes) * perMinute));
    } else if (!m_laidOutForPrint && m_scrollToStart) {
        // Scrolls to the start of work but leaves the flag raised, so that the first events to
        // arrive can still move the view to an earlier hour.
        verticalScrollBar()->setValue(int((m_workFrom.hour() * 60 + m_workFrom.minute() - startMinutes) * perMinute));
    }
}

// Divides the viewport into six weeks and fills each day cell from below its number: one line per
// event as far as there is room, then a count of the rest.
void CalendarView::layoutMonth(const QSizeF& size)
{
    const QDate first = visibleDays().first;
    // With weekends compressed, Saturday and Sunday share one column, one above the other.
    const int columns = m_compressWeekends ? 6 : 7;
    const qreal width = size.width() / columns;
    // A cell keeps room for its number and one event even in a low window; the lower weeks then
    // run out of the viewport.
    const qreal height = std::max<qreal>(lineHeight() * 2, (size.height() - kHeader) / kMonthWeeks);
    const QLocale locale;
    for (int c = 0; c < columns; ++c) {
        const QString caption = c == 5 && m_compressWeekends ? locale.dayName(6, QLocale::ShortFormat) + "/" +
                                                                   locale.dayName(7, QLocale::ShortFormat)
                                                             : locale.dayName(c + 1, QLocale::ShortFormat);
        m_headers.push_back({QRectF(c * width, 0, width, kHeader), caption});
    }
    const std::vector<Occurrence> occurrences = m_model->occurrences(m_from, m_to);
    for (int d = 0; d < kMonthWeeks * 7; ++d) {
        const QDate day = first.addDays(d);
        const int week = d / 7, weekday = d % 7;
        // With weekends compressed there are six columns, and the smaller of the two numbers puts
        // both Saturday, 5, and Sunday, 6, into column 5. The next step gives them half the height
        // each, Sunday below.
        QRectF cell(std::min(weekday, columns - 1) * width, kHeader + week * height, width, height);
        if (m_compressWeekends && weekday >= 5)
            cell = QRectF(cell.x(), cell.y() + (weekday - 5) * height / 2, width, height / 2);
        m_dayCells.push_back({cell, day});
        const QDateTime begin = dayStart(day), end = dayStart(day.addDays(1));
        // Occurrences are ordered by start; those of earlier days that run into this one are looked for behind.
        const int room = std::max(0, int((cell.height() - lineHeight()) / lineHeight()));
        int shown = 0, hidden = 0;
        for (size_t i = 0; i < occurrences.size(); ++i) {
            const Occurrence& o = occurrences[i];
            // The list is ordered by start, so no later one can belong to this day either. Each
            // day searches from the beginning again, because a long event may have started weeks
            // before.
            if (o.start >= end)
                break;
            if (!(o.finish > begin || o.start >= begin))
                continue;
            if (shown < room) {
                m_placed.push_back({o, QRectF(cell.x() + 2, cell.y() + lineHeight() + shown * lineHeight(),
                                              cell.width() - 4, lineHeight() - 1)});
                ++shown;
            } else {
                ++hidden;
            }
        }
        if (hidden > 0)
            m_cellLabels.push_back({QRectF(cell.x(), cell.bottom() - lineHeight(), cell.width() - 4, lineHeight()),
                                    tr("+%1 more").arg(hidden)});
    }
}

// Gives each resource a row and spreads the week from left to right. Overlapping events in a row
// are stacked in lanes, and the row grows with them, so every row starts where the one above it
// ended.
void CalendarView::layoutTimeline(const QSizeF& size)
{
    const auto [first, last] = visibleDays();
    const int days = int(first.daysTo(last)) + 1;
    const qreal captionWidth = 140;
    const qreal width = std::max<qreal>(1, (size.width() - captionWidth) / days);
    const QLocale locale;
    m_headers.push_back({QRectF(captionWidth, 0, width * days, kHeader),
                         tr("Week of %1").arg(locale.toString(first, QLocale::ShortFormat))});
    for (int d = 0; d < days; ++d)
        m_headers.push_back(
            {QRectF(captionWidth + d * width, kHeader, width, kHeader), locale.toString(first.addDays(d), "ddd d")});
    m_top = 2 * kHeader;
    const std::vector<Occurrence> occurrences = m_model->occurrences(m_from, m_to);
    const auto resources = columnResources();
    // The length is measured and not taken as days times 86400, so in a week with a clock change
    // the positions still run from the first edge to the last.
    const qreal spanSeconds = qreal(m_from.secsTo(m_to));
    const auto x = [&](const QDateTime& time) {
        return captionWidth + m_from.secsTo(std::clamp(time, m_from, m_to)) / spanSeconds * width * days;
    };
    qreal y = m_top;
    for (qint64 resource : resources) {
        std::vector<Occurrence> items;
        for (const Occurrence& o : occurrences)
            if (belongs(o, resource))
                items.push_back(o);
        int laneCount = 1;
        std::vector<std::pair<Occurrence, int>> laid;
        // A short event is drawn wide enough for a few letters of its caption, most of a day at most, and the lanes
        // keep such boxes apart as they are drawn.
        const qreal least = std::min(width * 0.9, qreal(fontMetrics().averageCharWidth() * 12));
        // The right edge as drawn, which may lie beyond the event's finish. The lanes and the
        // boxes both use it, so they agree on what overlaps.
        const auto right = [&](const Occurrence& o) { return std::max(x(o.finish), x(o.start) + least); };
        assignLanes<Occurrence>(
            items,
            [&](const Occurrence& o) {
                // assignLanes compares whole numbers, so positions are passed in sixteenths of a
                // unit: 100.5 becomes 1608. Comparing drawn positions and not times keeps widened
                // short events from covering their neighbours.
                return std::pair{qint64(x(o.start) * 16), qint64(right(o) * 16)};
            },
            [&](Occurrence& o, int lane, int) {
                // The lane count that assignLanes reports is that of one cluster. The row needs
                // the highest lane of all its clusters, so that is gathered here.
                laid.push_back({o, lane});
                laneCount = std::max(laneCount, lane + 1);
            });
        // With lines of 18, five lanes give 5 * 18 + 4 = 94, while one or two lanes keep the least
        // height of 54, which leaves the resource's name room to wrap.
        const qreal height = std::max<qreal>(3 * lineHeight(), laneCount * lineHeight() + 4);
        m_rows.push_back({resource, QRectF(0, y, size.width(), height)});
        // A caption "on several lines": the name wraps in its box.
        m_cellLabels.push_back({QRectF(4, y, captionWidth - 8, height),
                                resource == kNoResource ? QString() : m_model->resourceName(resource)});
        for (const auto& [o, lane] : laid) {
            const qreal left = x(o.start);
            m_placed.push_back({o, QRectF(left, y + 2 + lane * lineHeight(), right(o) - left, lineHeight() - 1)});
        }
        y += height;
    }
    m_columns.clear();
    // The columns come last, as their height is the sum of the rows. slotAt and pointAt read the
    // time axis from them.
    for (int d = 0; d < days; ++d)
        m_columns.push_back({first.addDays(d), kNoResource, QRectF(captionWidth + d * width, m_top, width, y - m_top)});
    m_scrolling = true;
    updateScrollBar(y - m_top, size.height() - m_top);
}

// Lays out twelve months in four columns and three rows, each with a caption and a grid of seven
// days by six weeks. Events get no boxes here; days that have one are only marked.
void CalendarView::layoutYear(const QSizeF& size)
{
    const qreal monthWidth = size.width() / 4, monthHeight = size.height() / 3;
    const QLocale locale;
    const std::vector<Occurrence> occurrences = m_model->occurrences(m_from, m_to);
    QSet<QDate> busy;
    for (const Occurrence& o : occurrences)
        for (QDate day = o.start.date(); day <= o.finish.date() && day <= m_to.date(); day = day.addDays(1)) {
            busy.insert(day);
            // An event that ends at midnight does not touch the day that begins there: Monday
            // 00:00 to Tuesday 00:00 marks Monday alone.
            if (o.finish == dayStart(day.addDays(1)))
                break;
        }
    for (int month = 1; month <= 12; ++month) {
        const QRectF box((month - 1) % 4 * monthWidth, (month - 1) / 4 * monthHeight, monthWidth, monthHeight);
        m_headers.push_back({QRectF(box.x(), box.y(), box.width(), kHeader), locale.standaloneMonthName(month)});
        const QDate first(m_date.year(), month, 1);
        const qreal cellWidth = box.width() / 7, cellHeight = (box.height() - kHeader) / 6;
        const int lead = first.dayOfWeek() - 1;
        for (QDate day = first; day.month() == month; day = day.addDays(1)) {
            // If the month begins on a Wednesday, lead is 2 and the 10th has position 11: column
            // 4, a Friday, in row 1, the second week.
            const int at = lead + day.day() - 1;
            const QRectF cell(box.x() + at % 7 * cellWidth, box.y() + kHeader + at / 7 * cellHeight, cellWidth,
                              cellHeight);
            // A cell and its label are added as a pair, since paintContents finds a year's label
            // by the index of its cell.
            m_dayCells.push_back({cell, day});
            // The asterisk is not shown: paintContents takes it off and draws the number bold.
            m_cellLabels.push_back(
                {cell, busy.contains(day) ? "*" + QString::number(day.day()) : QString::number(day.day())});
        }
    }
}

// Gives every occurrence a line of its own, in order of start, with the caption at the left and
// the bar on the month's days. No rows are recorded, so slotAt reports no resource here.
void CalendarView::layoutGantt(const QSizeF& size)
{
    const auto [first, last] = visibleDays();
    const int days = int(first.daysTo(last)) + 1;
    const qreal captionWidth = 180;
    const qreal width = std::max<qreal>(1, (size.width() - captionWidth) / days);
    for (int d = 0; d < days; ++d)
        m_headers.push_back(
            {QRectF(captionWidth + d * width, 0, width, kHeader), QString::number(first.addDays(d).day())});
    m_headers.push_back({QRectF(0, 0, captionWidth, kHeader), QLocale().toString(first, "MMMM yyyy")});
    m_top = kHeader;
    const qreal spanSeconds = qreal(m_from.secsTo(m_to));
    const auto x = [&](const QDateTime& time) {
        return captionWidth + m_from.secsTo(std::clamp(time, m_from, m_to)) / spanSeconds * width * days;
    };
    qreal y = m_top;
    for (const Occurrence& o : m_model->occurrences(m_from, m_to)) {
        const CalendarEvent& event = m_model->event(o.event);
        m_cellLabels.push_back({QRectF(4, y, captionWidth - 8, lineHeight()), event.caption});
        // A short event in a whole month would be hardly a pixel wide, so a bar is at least 6
        // wide.
        const qreal left = x(o.start), right = std::max(x(o.finish), left + 6);
        m_placed.push_back({o, QRectF(left, y + 1, right - left, lineHeight() - 2)});
        y += lineHeight();
    }
    for (int d = 0; d < days; ++d)
        m_columns.push_back({first.addDays(d), kNoResource, QRectF(captionWidth + d * width, m_top, width, y - m_top)});
    m_scrolling = true;
    updateScrollBar(y - m_top, size.height() - m_top);
}

// Lists the days that have events one below the other, from the chosen date on. An event that
// lasts several days appears under each of them, so the same occurrence can have several boxes.
void CalendarView::layoutAgenda(const QSizeF& size)
{
    const QLocale locale;
    // This arrangement has no fixed captions, so the scrolling part begins at the very top.
    m_top = 0;
    qreal y = 0;
    const std::vector<Occurrence> occurrences = m_model->occurrences(m_from, m_to);
    for (int d = 0; d < kAgendaDays; ++d) {
        const QDate day = m_from.date().addDays(d);
        const QDateTime begin = dayStart(day), end = dayStart(day.addDays(1));
        std::vector<Occurrence> items;
        for (const Occurrence& o : occurrences)
            if (o.start < end && (o.finish > begin || o.start >= begin))
                items.push_back(o);
        if (items.empty())
            continue;
        m_dayCells.push_back({QRectF(0, y, size.width(), kHeader), day});
        m_cellLabels.push_back({QRectF(4, y, size.width() - 8, kHeader), locale.toString(day, QLocale::LongFormat)});
        y += kHeader;
        for (const Occurrence& o : items) {
            // A box grows with the line breaks in the text, so that all lines of the owner's text
            // can show.
            const qreal lines = 1 + m_model->event(o.event).displayText().count('\n');
            m_placed.push_back({o, QRectF(90, y + 1, size.width() - 94, lines * lineHeight())});
            const CalendarEvent& event = m_model->event(o.event);
            m_cellLabels.push_back({QRectF(4, y, 84, lineHeight()),
                                    event.allDay
                                        ? tr("All day")
                                        : o.start.time().toString("HH:mm") + "–" + o.finish.time().toString("HH:mm")});
            y += lines * lineHeight() + 2;
        }
    }
    if (m_placed.empty())
        m_cellLabels.push_back({QRectF(0, 0, size.width(), 3 * lineHeight()), tr("No events")});
    m_scrolling = true;
    updateScrollBar(y, size.height());
}

QRectF CalendarView::screenRect(const Placed& placed) const
{
    // Turns the stored position into one in the viewport. Boxes of the all-day strip do not
    // scroll.
    return placed.fixed ? placed.rect : placed.rect.translated(0, -offset());
}

// The first box of the occurrence on the screen, or an empty rectangle when it has none. An event
// over several days has one box per day, of which this gives the earliest placed.
QRect CalendarView::rectOf(const Occurrence& occurrence) const
{
    for (const Placed& placed : m_placed)
        if (placed.occurrence == occurrence)
            return screenRect(placed).toRect();
    return {};
}

std::vector<std::pair<Occurrence, QRect>> CalendarView::placed() const
{
    std::vector<std::pair<Occurrence, QRect>> result;
    for (const Placed& placed : m_placed)
        result.push_back({placed.occurrence, screenRect(placed).toRect()});
    return result;
}

// The reverse of slotAt for the day views and the timeline: where a time of a resource lies in the
// viewport. It may be scrolled out of sight. A null point means that no column or row fits.
QPoint CalendarView::pointAt(const QDateTime& time, qint64 resource) const
{
    if (m_kind == ViewKind::Timeline) {
        for (const Row& row : m_rows)
            if (row.resource == resource || resource == kNoResource || row.resource == kNoResource) {
                const Column& first = m_columns.front();
                const qreal width = first.rect.width() * qreal(m_columns.size());
                const qreal x = first.rect.x() + m_from.secsTo(time) / qreal(m_from.secsTo(m_to)) * width;
                return QPointF(x, row.rect.center().y() - offset()).toPoint();
            }
        return {};
    }
    for (const Column& column : m_columns)
        if (column.day == time.date() &&
            (column.resource == resource || resource == kNoResource || column.resource == kNoResource)) {
            const int minutes = time.time().hour() * 60 + time.time().minute() - dayStartMinutes();
            // One further down than the line between two slots, so that slotAt gives the slot that
            // begins at this time and not the one before.
            return QPointF(column.rect.center().x(), m_top + minutes * m_slotHeight / m_scale + 1 - offset()).toPoint();
        }
    return {};
}

const CalendarView::Placed* CalendarView::placedAt(const QPoint& point) const
{
    // Later boxes are painted over earlier ones, so the search runs backwards and finds the one
    // the user sees on top.
    for (auto it = m_placed.rbegin(); it != m_placed.rend(); ++it) {
        // Scrolled boxes keep their rectangles under the captions and the strip, where they are
        // not visible and must not be hit.
        if (!it->fixed && point.y() < m_top)
            continue;
        if (screenRect(*it).contains(point))
            return &*it;
    }
    return nullptr;
}

// Turns a point in the viewport into a time and a resource. With exact, the day views give the
// time to the second, which dragging needs; without it, the start of the slot. No value means that
// the place stands for no time, such as a caption column or the agenda.
std::optional<Slot> CalendarView::slotAt(const QPoint& point, bool exact) const
{
    const qreal y = point.y() + offset();
    switch (m_kind) {
    case ViewKind::Day:
    case ViewKind::WorkWeek:
    case ViewKind::Week:
        for (const Column& column : m_columns)
            if (point.x() >= column.rect.left() && point.x() < column.rect.right()) {
                // With slots of 22 for 30 minutes, a point 55 below the top of a full day is at 55
                // * 30 / 22 = 75 minutes. Points above the grid count as its beginning.
                const qreal minutes = std::max<qreal>(0, (y - m_top)) * m_scale / m_slotHeight + dayStartMinutes();
                // The 75 minutes stay 1:15 with exact and become 75 / 30 * 30 = 60, or 1:00,
                // without it. The division must be one of whole numbers for that.
                const qint64 seconds = exact ? qint64(minutes * 60) : qint64(int(minutes) / m_scale * m_scale) * 60;
                const QDateTime start = dayStart(column.day).addSecs(seconds);
                return Slot{start, start.addSecs(m_scale * 60), column.resource};
            }
        return std::nullopt;
    case ViewKind::Month:
    case ViewKind::Year:
        for (const auto& [rect, day] : m_dayCells)
            if (rect.contains(point)) {
                // A day cell has no time of its own, so a new event there starts with the working
                // hours.
                const QDateTime start(day, m_workFrom);
                return Slot{start, start.addSecs(m_scale * 60), kNoResource};
            }
        return std::nullopt;
    case ViewKind::Timeline:
    case ViewKind::Gantt: {
        if (m_columns.empty() || point.x() < m_columns.front().rect.left())
            return std::nullopt;
        const Column& first = m_columns.front();
        const qreal width = first.rect.width() * qreal(m_columns.size());
        // The share of the width left of the point is also the share of the period. It is not
        // rounded to slots here, with or without exact.
        const qint64 seconds = qint64((point.x() - first.rect.left()) / width * qreal(m_from.secsTo(m_to)));
        const QDateTime start = m_from.addSecs(seconds);
        qint64 resource = kNoResource;
        // A point below the last row, or in a chart without rows, keeps kNoResource.
        for (const Row& row : m_rows)
            if (y >= row.rect.top() && y < row.rect.bottom())
                resource = row.resource;
        return Slot{start, start.addSecs(m_scale * 60), resource};
    }
    case ViewKind::Agenda:
        return std::nullopt;
    }
    return std::nullopt;
}

// Rounds to the nearest step counted from the day's midnight: with 30 minutes, 10:14 becomes 10:00
// and 10:15 becomes 10:30. With snapping off the step is 5 minutes.
QDateTime CalendarView::snapped(const QDateTime& time) const
{
    const qint64 step = (m_snap ? m_scale : 5) * 60;
    const qint64 seconds = time.toSecsSinceEpoch();
    const qint64 base = dayStart(time.date()).toSecsSinceEpoch();
    const qint64 into = seconds - base;
    return QDateTime::fromSecsSinceEpoch(base + (into + step / 2) / step * step);
}

void CalendarView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void CalendarView::scrollContentsBy(int, int)
{
    // The layout does not depend on the scroll position, so repainting with the new offset is
    // enough.
    viewport()->update();
}

void CalendarView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    paintContents(painter, viewport()->size(), offset());
}

namespace {

/// Where an event's text stands inside its box.
QRectF TextRoom(const QRectF& box)
{
    // Painting and shownText both use this, so that the text reported is the text drawn.
    return box.adjusted(3, 1, -2, -1);
}

/// The lines of `text` as a box of `room` shows them, wrapped at words. Where they are more than its height holds, the
/// last line that it holds ends in an ellipsis, and so does a word wider than the box: a short event's long caption
/// reads as cut, not as ending there.
QStringList FittedLines(const QString& text, const QFont& font, const QFontMetricsF& metrics, const QSizeF& room)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    QStringList lines;
    for (const QString& paragraph : text.split('\n')) {
        QTextLayout layout(paragraph, font, nullptr);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before the line is read: it decides where the line ends and
            // where the next one begins.
            line.setLineWidth(room.width());
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    // One is added because boxes are slightly lower than their lines: a height of 15 still holds a
    // line of 16. A box lower than that shows one line all the same.
    const qsizetype most = std::max<qsizetype>(1, qsizetype((room.height() + 1) / metrics.lineSpacing()));
    if (lines.size() > most) {
        lines.resize(most);
        // The ellipsis is added before the text is fitted, so that it appears even where the last
        // line alone would have fitted.
        lines.back() = metrics.elidedText(lines.back() + QChar(0x2026), Qt::ElideRight, room.width());
    }
    // Wrapping at words leaves a word wider than the box in one piece, so such a line is shortened
    // here.
    for (QString& line : lines)
        if (metrics.horizontalAdvance(line) > room.width())
            line = metrics.elidedText(line, Qt::ElideRight, room.width());
    return lines;
}

} // namespace

void CalendarView::paintEventBox(QPainter& painter, const Placed& placed, const QRectF& rect) const
{
    const CalendarEvent& event = m_model->event(placed.occurrence.event);
    // A label colour of the user's suits the dark palettes too. An event of no colour takes the soft accent there:
    // the light one fitted to the dark palette is hardly apart from the free time around it.
    const QColor base = event.color.isValid()        ? themedBackground(event.color)
                        : Theme::instance().isDark() ? themeColor(Tone::Selection)
                                                     : palette().color(QPalette::Highlight).lighter(170);
    // Compares event and start, so only the chosen occurrence of a series is outlined and not the
    // others.
    const bool isSelected = m_selected && *m_selected == placed.occurrence;
    painter.setPen(isSelected ? QPen(palette().color(QPalette::Highlight), 2) : QPen(base.darker(140)));
    painter.setBrush(base);
    // Half a unit inwards keeps the outline of an unselected event inside its rectangle instead of
    // across the edge.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // Chooses black or white by the box's own lightness, as the colour comes from the event and
    // not from the palette.
    painter.setPen(base.lightness() > 128 ? Qt::black : Qt::white);
    const QRectF room = TextRoom(rect);
    painter.drawText(
        room, Qt::AlignLeft | Qt::AlignTop,
        FittedLines(boxText(placed, rect), painter.font(), QFontMetricsF(painter.font(), painter.device()), room.size())
            .join('\n'));
}

/// An event's text where its box has room for every line of it. A box of fewer lines shows the caption's line first,
/// the caption and what its owner may put after it on that line, and the lines that a calendar puts around it, such as
/// the owner's name above, after it: a short event says what it is.
QString CalendarView::boxText(const Placed& placed, const QRectF& rect) const
{
    const CalendarEvent& event = m_model->event(placed.occurrence.event);
    QStringList lines = event.displayText().split('\n');
    for (QString& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // Boxes are one lower than their lines, which the added 1 makes up for: 17 + 1 still holds one
    // line of 18. A month's cell has one line per event and so never has room for more.
    const bool roomForAll = rect.height() + 1 >= lines.size() * lineHeight() && m_kind != ViewKind::Month;
    const auto captionLine = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
        // Takes the caption alone or followed by a space and more text, but not a longer word that
        // merely begins like it.
        return line == event.caption || line.startsWith(event.caption + ' ');
    });
    if (!roomForAll && lines.size() > 1 && captionLine != lines.end()) {
        const QString first = *captionLine;
        lines.erase(captionLine);
        lines.prepend(first);
    }
    QString text = lines.join('\n');
    // A month has no time axis, so the start is written before the first line and the other lines
    // are left out.
    if (m_kind == ViewKind::Month && !event.allDay)
        text = placed.occurrence.start.time().toString("HH:mm") + " " + lines.front();
    if (placed.occurrence.recurring)
        text = QString::fromUtf8("\u21bb ") + text;
    // The location is an extra, added only where the box is higher than two lines.
    if (!event.location.isEmpty() && rect.height() > 2 * lineHeight())
        text += "\n(" + event.location + ")";
    return text;
}

// The text of an occurrence as it stands in its box, after wrapping and shortening, or nothing
// when the occurrence is not placed. It uses the view's own font, as paintEvent does.
QString CalendarView::shownText(const Occurrence& occurrence) const
{
    for (const Placed& placed : m_placed)
        if (placed.occurrence == occurrence)
            return FittedLines(boxText(placed, placed.rect), font(), QFontMetricsF(font()),
                               TextRoom(placed.rect).size())
                .join('\n');
    return {};
}

// Paints for the screen and for the printer alike. The scrolled part comes first, clipped below
// m_top, then everything that stays in place, and at last the ghost of a drag. Later layers cover
// earlier ones, so the order matters.
void CalendarView::paintContents(QPainter& painter, const QSizeF& size, int scroll) const
{
    const QPalette& colours = palette();
    painter.fillRect(QRectF(QPointF(), size), colours.color(QPalette::Base));
    const QPen grid(colours.color(QPalette::Mid));
    const QPen faint(colours.color(QPalette::Midlight));
    const QColor text = colours.color(QPalette::Text);
    const QColor header = colours.color(QPalette::Button);
    // Today is marked with the soft accent, under which the palette's text stays readable, dark or light.
    const QDate today = QDate::currentDate();

    painter.save();
    // The clip is set before the shift, so it stays where it is while the content moves under it.
    // Without it, scrolled events would run into the captions.
    painter.setClipRect(QRectF(0, m_top, size.width(), size.height() - m_top));
    painter.translate(0, -scroll);
    switch (m_kind) {
    case ViewKind::Day:
    case ViewKind::WorkWeek:
    case ViewKind::Week: {
        // The height is a product of fractions, so half a slot is added to round to the nearest
        // number rather than lose one.
        const int slotCount = int(m_timeArea.height() / m_slotHeight + 0.5);
        const int startMinutes = dayStartMinutes();
        for (const Column& column : m_columns) {
            for (int slot = 0; slot < slotCount; ++slot) {
                const int minutes = startMinutes + slot * m_scale;
                // The remainder keeps the hour valid, since QTime takes no hour of 24 or more.
                const QTime time(minutes / 60 % 24, minutes % 60);
                const bool working = time >= m_workFrom && time < m_workTo && !isWeekend(column.day);
                const QRectF cell(column.rect.x(), m_top + slot * m_slotHeight, column.rect.width(), m_slotHeight);
                painter.fillRect(cell,
                                 working ? colours.color(QPalette::Base) : colours.color(QPalette::AlternateBase));
                // Full hours get the stronger line, the slots between them the faint one.
                painter.setPen(minutes % 60 == 0 ? grid : faint);
                painter.drawLine(cell.topLeft(), cell.topRight());
            }
            painter.setPen(grid);
            painter.drawLine(column.rect.topLeft(), column.rect.bottomLeft());
        }
        break;
    }
    case ViewKind::Timeline:
    case ViewKind::Gantt:
        for (const Column& column : m_columns) {
            if (isWeekend(column.day))
                painter.fillRect(column.rect, colours.color(QPalette::AlternateBase));
            painter.setPen(grid);
            painter.drawLine(column.rect.topLeft(), column.rect.bottomLeft());
        }
        for (const Row& row : m_rows) {
            painter.setPen(grid);
            painter.drawLine(row.rect.bottomLeft(), row.rect.bottomRight());
        }
        break;
    case ViewKind::Agenda:
        for (const auto& [rect, day] : m_dayCells)
            painter.fillRect(rect, day == today ? themeColor(Tone::Selection) : header);
        break;
    default:
        break;
    }
    painter.setPen(text);
    // A year's labels are drawn later with their cells, which would cover them if they were drawn
    // here.
    for (const auto& [rect, label] : m_cellLabels) {
        if (m_kind == ViewKind::Year)
            continue;
        const bool timeline = m_kind == ViewKind::Timeline || m_kind == ViewKind::Gantt;
        painter.drawText(rect,
                         (m_kind == ViewKind::Day || m_kind == ViewKind::Week || m_kind == ViewKind::WorkWeek
                              ? Qt::AlignRight | Qt::AlignTop
                              : Qt::AlignLeft | Qt::AlignVCenter) |
                             (timeline ? Qt::TextWordWrap : 0),
                         label);
    }
    for (const Placed& placed : m_placed)
        if (!placed.fixed) {
            QRectF rect = placed.rect;
            // During a drag the event stays at its old place, faded, while the ghost shows the new
            // one. The opacity is reset after each box, so the others are not affected.
            if (m_drag == Drag::Move || m_drag == Drag::Resize) {
                if (placed.occurrence == m_dragged)
                    painter.setOpacity(0.4);
            }
            paintEventBox(painter, placed, rect);
            painter.setOpacity(1);
        }
    painter.restore();

    // Fixed parts: captions, month and year cells, the all-day strip, the time gutter's edge.
    painter.setPen(grid);
    if (m_kind == ViewKind::Month || m_kind == ViewKind::Year) {
        // The cells fill their background, so they come before the events and labels drawn on
        // them.
        for (size_t i = 0; i < m_dayCells.size(); ++i) {
            const auto& [rect, day] = m_dayCells[i];
            const bool outside = m_kind == ViewKind::Month && day.month() != m_date.month();
            painter.fillRect(rect, outside ? colours.color(QPalette::AlternateBase) : colours.color(QPalette::Base));
            painter.setPen(grid);
            painter.drawRect(rect);
            // In a month only the line with the number is marked, which leaves the events under it
            // readable; in a year the whole cell is.
            if (day == today)
                painter.fillRect(
                    QRectF(rect.x(), rect.y(), rect.width(), m_kind == ViewKind::Month ? lineHeight() : rect.height()),
                    themeColor(Tone::Selection));
            painter.setPen(text);
            if (m_kind == ViewKind::Month) {
                painter.drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignTop,
                                 day.day() == 1 ? QLocale().toString(day, "d MMM") : QString::number(day.day()));
            } else {
                // Cells and labels have the same index in a year. In a month the labels are counts
                // of hidden events, so this must not be done there.
                const QString label = m_cellLabels[i].second;
                QFont font = painter.font();
                font.setBold(label.startsWith('*'));
                painter.setFont(font);
                painter.drawText(rect, Qt::AlignCenter, label.startsWith('*') ? label.mid(1) : label);
                // The painter keeps its font, so bold is taken back before the captions are drawn.
                font.setBold(false);
                painter.setFont(font);
            }
        }
        painter.setPen(text);
        if (m_kind == ViewKind::Month)
            for (const auto& [rect, label] : m_cellLabels)
                painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, label);
        for (const Placed& placed : m_placed)
            paintEventBox(painter, placed, placed.rect);
    }
    for (const auto& [rect, label] : m_headers) {
        painter.fillRect(rect, header);
        painter.setPen(grid);
        painter.drawRect(rect);
        painter.setPen(text);
        painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, label);
    }
    if (m_kind == ViewKind::Day || m_kind == ViewKind::WorkWeek || m_kind == ViewKind::Week) {
        // The last caption added lies in the lowest row, also when resources give a second row, so
        // its bottom is where the strip begins.
        const qreal stripTop = m_headers.empty() ? 0 : m_headers.back().first.bottom();
        // Covers the strip before its events are drawn, so that they stand on a plain ground.
        painter.fillRect(QRectF(0, stripTop, size.width(), m_top - stripTop), colours.color(QPalette::AlternateBase));
        for (const Placed& placed : m_placed)
            if (placed.fixed)
                paintEventBox(painter, placed, placed.rect);
        painter.setPen(grid);
        painter.drawLine(QPointF(0, m_top), QPointF(size.width(), m_top));
    }
    if (m_drag == Drag::Move || m_drag == Drag::Resize) {
        // Where the event would go.
        QColor ghost = colours.color(QPalette::Highlight);
        ghost.setAlpha(90);
        // Only the day views have columns in which height means time. A month has no columns at
        // all, and the timeline and Gantt charts are left out here.
        for (const Column& column : m_columns)
            if (column.day == m_newStart.date() &&
                (column.resource == m_newResource || column.resource == kNoResource) && m_kind != ViewKind::Timeline &&
                m_kind != ViewKind::Gantt) {
                const qreal perMinute = m_slotHeight / m_scale;
                const qreal top =
                    m_top + (m_newStart.time().msecsSinceStartOfDay() / 60000 - dayStartMinutes()) * perMinute;
                const qreal height = std::max<qreal>(4, m_newStart.secsTo(m_newFinish) / 60.0 * perMinute);
                // The painter is no longer shifted at this point, so the scroll position is
                // subtracted by hand.
                painter.fillRect(QRectF(column.rect.x() + 1, top - scroll, column.rect.width() - 2, height), ghost);
            }
    }
}

// Lays the calendar out anew in the page's size, paints it, and lays it out for the screen again.
// The selection and the scroll position stay as they were.
void CalendarView::render(QPainter& painter, const QRectF& page)
{
    const QSize screen = viewport()->size();
    // Has to be set before the viewport changes its size, because that may cause a layout at once,
    // which must already leave the scroll bar alone.
    m_laidOutForPrint = true;
    viewport()->resize(page.size().toSize());
    relayout();
    painter.save();
    painter.translate(page.topLeft());
    // A scroll of 0 prints the grid from its first slot, since the layout has fitted it to the
    // page.
    paintContents(painter, page.size(), 0);
    painter.restore();
    // Falls before the last layout, which then uses the screen's slot height and range again.
    m_laidOutForPrint = false;
    viewport()->resize(screen);
    relayout();
}

void CalendarView::mousePressEvent(QMouseEvent* event)
{
    // The guard surrounds the whole handler, as the signals emitted from it run the owner's code.
    guard([&] {
        setFocus();
        m_pressAt = event->position().toPoint();
        const Placed* hit = placedAt(m_pressAt);
        m_pressSlot = slotAt(m_pressAt);
        // Remembers the last free place clicked for selectedSlot. A click on an event leaves the
        // earlier place.
        if (m_pressSlot && !hit)
            m_clicked = m_pressSlot;
        if (hit) {
            // An event already selected is not selected again, so a second click on it sends no
            // further signal.
            if (!m_selected || !(*m_selected == hit->occurrence))
                select(hit->occurrence);
        } else if (m_selected) {
            select(std::nullopt);
        }
        // A right click only selects.
        if (event->button() != Qt::LeftButton || !hit || !canEdit(hit->occurrence.event) || !m_pressSlot ||
            m_kind == ViewKind::Agenda || m_kind == ViewKind::Year)
            return;
        m_dragged = hit->occurrence;
        // Remembers the event's own resource and not the column's: an event without one shows in
        // every group and keeps none when it is dragged.
        m_dragResource = m_model->event(hit->occurrence.event).resource;
        const QRectF rect = screenRect(*hit);
        const bool vertical = m_kind == ViewKind::Day || m_kind == ViewKind::WorkWeek || m_kind == ViewKind::Week;
        // A box too small for a grip is only moved.
        const bool nearEnd = vertical
                                 ? rect.height() > 3 * kResizeGrip && m_pressAt.y() >= rect.bottom() - kResizeGrip
                                 : (m_kind == ViewKind::Timeline || m_kind == ViewKind::Gantt) &&
                                       rect.width() > 3 * kResizeGrip && m_pressAt.x() >= rect.right() - kResizeGrip;
        // Nothing moves yet: the pointer has to pass kDragThreshold first. A press on the grip
        // becomes a resize below without that wait.
        m_drag = Drag::Pending;
        // The proposed times begin as the present ones, so a release without a move finds no
        // change and asks for nothing.
        m_newStart = m_dragged.start;
        m_newFinish = m_dragged.finish;
        m_newResource = m_dragResource;
        if (nearEnd && !hit->fixed)
            m_drag = Drag::Resize;
    });
}

void CalendarView::mouseMoveEvent(QMouseEvent* event)
{
    guard([&] {
        const QPoint at = event->position().toPoint();
        // No button holds an event, so only the cursor is chosen. The conditions are those of
        // mousePressEvent, so the cursor shows a resize just where a press would start one.
        if (m_drag == Drag::None) {
            const Placed* hit = placedAt(at);
            const bool vertical = m_kind == ViewKind::Day || m_kind == ViewKind::WorkWeek || m_kind == ViewKind::Week;
            Qt::CursorShape shape = Qt::ArrowCursor;
            if (hit && !hit->fixed && canEdit(hit->occurrence.event)) {
                const QRectF rect = screenRect(*hit);
                if (vertical && rect.height() > 3 * kResizeGrip && at.y() >= rect.bottom() - kResizeGrip)
                    shape = Qt::SizeVerCursor;
                else if ((m_kind == ViewKind::Timeline || m_kind == ViewKind::Gantt) &&
                         rect.width() > 3 * kResizeGrip && at.x() >= rect.right() - kResizeGrip)
                    shape = Qt::SizeHorCursor;
            }
            viewport()->setCursor(shape);
            return;
        }
        // Holds for a pending drag alone. Once it has become a move, bringing the pointer back
        // near the start does not stop it.
        if (m_drag == Drag::Pending && (at - m_pressAt).manhattanLength() < kDragThreshold)
            return;
        const bool resizing = m_drag == Drag::Resize;
        if (m_drag == Drag::Pending)
            m_drag = Drag::Move;
        // Both ends are taken exactly and only their difference is used, so an event does not jump
        // to the pointer. One at 10:00 that is seized at 10:40 and pulled to 12:10 moves by 90
        // minutes, to 11:30.
        const auto slot = slotAt(at, true);
        const auto pressed = slotAt(m_pressAt, true);
        // Outside the columns or cells there is no time, so the last proposal stays.
        if (!slot || !pressed)
            return;
        // In a month a drag moves by whole days and keeps the time of day, so the result is not
        // snapped either.
        const bool byDay = m_kind == ViewKind::Month;
        const qint64 delta =
            byDay ? pressed->start.date().daysTo(slot->start.date()) * 86400 : pressed->start.secsTo(slot->start);
        const qint64 length = m_dragged.start.secsTo(m_dragged.finish);
        if (resizing) {
            const QDateTime finish = snapped(m_dragged.finish.addSecs(delta));
            m_newStart = m_dragged.start;
            // An end dragged above the start still leaves one step of length: a slot, or 5 minutes
            // without snapping.
            m_newFinish = std::max(finish, m_dragged.start.addSecs((m_snap ? m_scale : 5) * 60));
        } else {
            m_newStart = byDay ? m_dragged.start.addSecs(delta) : snapped(m_dragged.start.addSecs(delta));
            m_newFinish = m_newStart.addSecs(length);
            // Takes the resource under the pointer only when the calendar is grouped and the event
            // has a resource already.
            if (m_group != GroupBy::None && slot->resource != kNoResource && m_dragResource != kNoResource)
                m_newResource = slot->resource;
        }
        viewport()->update();
    });
}

void CalendarView::mouseReleaseEvent(QMouseEvent*)
{
    guard([&] {
        const Drag drag = m_drag;
        // Ends the drag before anything is emitted, so a handler that opens a dialog or changes
        // the model finds none under way.
        m_drag = Drag::None;
        viewport()->update();
        if (drag != Drag::Move && drag != Drag::Resize)
            return;
        // Pulling an event out and back to its place is no change.
        if (m_newStart == m_dragged.start && m_newFinish == m_dragged.finish && m_newResource == m_dragResource)
            return;
        // Only a request: the model still has the old times, and the event goes back to them on
        // the next paint unless the owner sets new ones.
        emit changeRequested(m_dragged, m_newStart, m_newFinish, m_newResource);
    });
}

void CalendarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    guard([&] {
        // The press before this may have started a drag, which must not go on behind the editor
        // that opens now.
        m_drag = Drag::None;
        const QPoint at = event->position().toPoint();
        if (const Placed* hit = placedAt(at)) {
            // Selects first, so that the selection and the event to edit agree when the owner
            // handles the request.
            select(hit->occurrence);
            emit editRequested(hit->occurrence);
            return;
        }
        if (m_kind == ViewKind::Year) {
            // The cells of a year stand for days and not for times, so a double click names the
            // day and creates nothing.
            for (const auto& [rect, day] : m_dayCells)
                if (rect.contains(at))
                    emit dateActivated(day);
            return;
        }
        // Without exact, so in the day views a new event starts at the beginning of a slot.
        if (const auto slot = slotAt(at)) {
            m_clicked = slot;
            emit createRequested(*slot);
        }
    });
}

void CalendarView::keyPressEvent(QKeyEvent* event)
{
    guard([&] {
        if (m_selected && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            emit editRequested(*m_selected);
        } else if (m_selected && event->key() == Qt::Key_Delete) {
            // Deleting needs the right to edit, while Enter is passed on for protected events too,
            // since these can still be opened for reading.
            if (canEdit(m_selected->event))
                emit deleteRequested(*m_selected);
        } else if (event->key() == Qt::Key_Escape && m_drag != Drag::None) {
            // The release of the button then finds no drag and sends no request.
            m_drag = Drag::None;
            viewport()->update();
        } else if (event->key() == Qt::Key_PageDown && event->modifiers() & Qt::AltModifier) {
            goForward();
        } else if (event->key() == Qt::Key_PageUp && event->modifiers() & Qt::AltModifier) {
            goBack();
        } else {
            // The remaining keys keep their usual meaning, such as scrolling.
            QAbstractScrollArea::keyPressEvent(event);
        }
    });
}

bool CalendarView::viewportEvent(QEvent* event)
{
    // A tool tip belongs to the event box under the pointer, not to the widget, so it is looked up
    // by position here.
    if (event->type() == QEvent::ToolTip && m_model) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const Placed* hit = placedAt(help->pos())) {
            const CalendarEvent& e = m_model->event(hit->occurrence.event);
            QString tip = e.displayText() + "\n" + QLocale().toString(hit->occurrence.start, QLocale::ShortFormat) +
                          " – " + QLocale().toString(hit->occurrence.finish, QLocale::ShortFormat);
            if (!e.location.isEmpty())
                tip += "\n" + e.location;
            QToolTip::showText(help->globalPos(), tip, viewport());
        } else {
            // Takes away the tip of an event that the pointer has left for a free place.
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace quenley::calendar
