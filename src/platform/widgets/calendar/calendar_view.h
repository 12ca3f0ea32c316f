#pragma once

#include "platform/widgets/calendar/calendar_model.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <functional>

namespace quenley::calendar {

enum class ViewKind { Day, WorkWeek, Week, Month, Timeline, Year, Gantt, Agenda };
enum class GroupBy { None, Date, Resource };

/// The calendar: a painted view of a CalendarModel in one of eight arrangements, with resources as groups shown a
/// page at a time. Dragging an event moves it, dragging its end resizes it; the view never changes the model itself
/// but asks its owner (changeRequested), who stores the change and sets the events again. An owner's veto
/// (setCanEdit, or an event's readOnly) keeps an event from being moved, resized or deleted.
class CalendarView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    /// The dialog in which an event is edited; true when the user confirmed. Every calendar of the program uses the
    /// default one unless it is given its own.
    using Editor = std::function<bool(QWidget* parent, CalendarEvent& event, bool readOnly)>;
    static void setDefaultEditor(Editor editor);
    void setEditor(Editor editor) { m_editor = std::move(editor); }
    /// This calendar's editor, else the default; null when neither is set.
    Editor editor() const;

    explicit CalendarView(QWidget* parent = nullptr);

    void setModel(CalendarModel* model);
    CalendarModel* model() const { return m_model; }

    void setViewKind(ViewKind kind);
    ViewKind viewKind() const { return m_kind; }
    void setGroupBy(GroupBy group);
    GroupBy groupBy() const { return m_group; }
    /// The day the view shows or begins with.
    void setDate(const QDate& date);
    QDate date() const { return m_date; }
    /// Days that the day view shows side by side (7 for "next 7 days").
    void setDayCount(int days);
    int dayCount() const { return m_dayCount; }
    void goForward();
    void goBack();
    void goToday();
    /// The first and the last day shown.
    std::pair<QDate, QDate> visibleDays() const;

    /// Minutes of a row of the day views: 60, 30, 15, 10, 6 or 5.
    void setTimeScale(int minutes);
    int timeScale() const { return m_scale; }
    void setWorkingHours(const QTime& from, const QTime& to);
    void setWorkingHoursOnly(bool only);
    bool workingHoursOnly() const { return m_workingOnly; }
    void setCompressWeekends(bool compress);
    bool compressWeekends() const { return m_compressWeekends; }
    void setSnapToSlots(bool snap);
    bool snapToSlots() const { return m_snap; }

    void setResourcesPerPage(int count);
    int resourcesPerPage() const { return m_perPage; }
    void setResourcePage(int page);
    int resourcePage() const { return m_page; }
    int resourcePageCount() const;
    /// Resources that the user has hidden.
    void setHiddenResources(const QSet<qint64>& hidden);
    QSet<qint64> hiddenResources() const { return m_hidden; }

    void setCanEdit(std::function<bool(const CalendarEvent&)> rule) { m_canEdit = std::move(rule); }
    bool canEdit(int event) const;

    std::optional<Occurrence> selected() const { return m_selected; }
    void select(const std::optional<Occurrence>& occurrence);
    /// The slot last clicked, or the first working hour of the day shown.
    Slot selectedSlot() const;

    /// Where an occurrence is drawn, in the viewport's coordinates; empty when it is not on the screen.
    QRect rectOf(const Occurrence& occurrence) const;
    /// The point of the viewport where that time of that resource is drawn (day, week, timeline views).
    QPoint pointAt(const QDateTime& time, qint64 resource = kNoResource) const;
    /// All that is drawn, for a test or a printout.
    std::vector<std::pair<Occurrence, QRect>> placed() const;
    /// The text drawn in an occurrence's box: empty when it is not on the screen.
    QString shownText(const Occurrence& occurrence) const;

    /// Paints the view as it stands onto a page, fitting the whole day.
    void render(QPainter& painter, const QRectF& page);

signals:
    void editRequested(const quenley::calendar::Occurrence& occurrence);
    void createRequested(const quenley::calendar::Slot& slot);
    void changeRequested(const quenley::calendar::Occurrence& occurrence, const QDateTime& start,
                         const QDateTime& finish, qint64 resource);
    void deleteRequested(const quenley::calendar::Occurrence& occurrence);
    void selectionChanged();
    void rangeChanged();
    void dateActivated(const QDate& date);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Column
    {
        QDate day;
        qint64 resource = kNoResource;
        QRectF rect; ///< Without the scroll offset.
    };
    struct Row
    {
        qint64 resource = kNoResource;
        QRectF rect;
    };
    struct Placed
    {
        Occurrence occurrence;
        QRectF rect;        ///< Without the scroll offset, unless fixed.
        bool fixed = false; ///< Does not scroll (all-day strip).
    };
    enum class Drag { None, Pending, Move, Resize };

    void relayout();
    void layoutDays(const QSizeF& size);
    void layoutMonth(const QSizeF& size);
    void layoutTimeline(const QSizeF& size);
    void layoutYear(const QSizeF& size);
    void layoutGantt(const QSizeF& size);
    void layoutAgenda(const QSizeF& size);
    void paintContents(QPainter& painter, const QSizeF& size, int offset) const;
    void paintEventBox(QPainter& painter, const Placed& placed, const QRectF& rect) const;
    QString boxText(const Placed& placed, const QRectF& rect) const;
    void updateScrollBar(qreal contentHeight, qreal available);
    std::vector<CalendarResource> pageResources() const;
    std::vector<qint64> columnResources() const;
    bool belongs(const Occurrence& occurrence, qint64 resource) const;
    QRectF screenRect(const Placed& placed) const;
    const Placed* placedAt(const QPoint& point) const;
    /// The time slot and resource under a point, for new events; with `exact`, the time itself, for dragging.
    std::optional<Slot> slotAt(const QPoint& point, bool exact = false) const;
    QDateTime snapped(const QDateTime& time) const;
    int dayStartMinutes() const;
    int dayEndMinutes() const;
    int offset() const;
    /// The height of a line of events, as the font asks.
    qreal lineHeight() const;

    QPointer<CalendarModel> m_model;
    Editor m_editor;
    std::function<bool(const CalendarEvent&)> m_canEdit;
    ViewKind m_kind = ViewKind::Day;
    GroupBy m_group = GroupBy::None;
    QDate m_date = QDate::currentDate();
    int m_dayCount = 1;
    int m_scale = 30;
    QTime m_workFrom{8, 30};
    QTime m_workTo{18, 0};
    bool m_workingOnly = false;
    bool m_compressWeekends = false;
    bool m_snap = true;
    int m_perPage = 10;
    int m_page = 0;
    QSet<qint64> m_hidden;

    // Layout, made again whenever what is shown changes.
    QDateTime m_from;
    QDateTime m_to;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    std::vector<Placed> m_placed;
    std::vector<std::pair<QRectF, QString>> m_headers;    ///< Fixed captions.
    std::vector<std::pair<QRectF, QString>> m_cellLabels; ///< Scrolling captions.
    std::vector<std::pair<QRectF, QDate>> m_dayCells;     ///< Month and year cells.
    QRectF m_timeArea;                                    ///< Day views: the scrolling grid of times.
    qreal m_slotHeight = 22;
    qreal m_top = 0; ///< Where scrolling content begins.
    qreal m_gutter = 52;
    bool m_scrolling = false;
    bool m_laidOutForPrint = false;
    bool m_scrollToStart = true;

    std::optional<Occurrence> m_selected;
    std::optional<Slot> m_clicked;
    Drag m_drag = Drag::None;
    QPoint m_pressAt;
    Occurrence m_dragged;
    qint64 m_dragResource = kNoResource;
    std::optional<Slot> m_pressSlot;
    QDateTime m_newStart;
    QDateTime m_newFinish;
    qint64 m_newResource = kNoResource;
};

} // namespace quenley::calendar
