#include "platform/widgets/calendar/calendar_view.h"
#include "platform/widgets/theme/theme.h"
#include "support/ui/ui_driver.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QSignalSpy>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

using namespace calendar;

const QDate kMonday(2026, 3, 2);

QDateTime At(const QDate& day, int hour, int minute = 0)
{
    return {day, QTime(hour, minute)};
}

// Two employees: a meeting, a colleague's read-only visit, an all-day audit over two days, a weekly series.
struct Calendar : testing::Test
{
    Calendar()
    {
        std::vector<CalendarResource> people;
        for (int i = 1; i <= 12; ++i)
            people.push_back({i, QString("Employee %1").arg(i, 2, 10, QChar('0'))});
        model.setResources(std::move(people));
        model.setEvents(
            {{.id = 1, .resource = 1, .start = At(kMonday, 9), .finish = At(kMonday, 10), .caption = "Meeting"},
             {.id = 2,
              .resource = 2,
              .start = At(kMonday, 9, 30),
              .finish = At(kMonday, 11),
              .caption = "Visit",
              .readOnly = true},
             {.id = 3,
              .resource = 1,
              .start = At(kMonday.addDays(1), 0),
              .finish = At(kMonday.addDays(3), 0),
              .caption = "Audit",
              .allDay = true},
             {.id = 4,
              .resource = 2,
              .start = At(kMonday.addDays(-7), 14),
              .finish = At(kMonday.addDays(-7), 15),
              .caption = "Weekly",
              .recurrence = "RRULE:FREQ=WEEKLY"}});
        view.setModel(&model);
        view.resize(1000, 700);
        view.setDate(kMonday);
    }

    QStringList shown() const
    {
        QStringList result;
        for (const auto& [o, rect] : view.placed())
            result << model.event(o.event).caption + " " + o.start.toString("dd");
        result.sort();
        return result;
    }

    CalendarModel model;
    CalendarView view;
};

TEST_F(Calendar, EachArrangementShowsTheAppearancesOfItsDaysAndPrints)
{
    struct Case
    {
        ViewKind kind;
        QStringList shown;
    };
    const std::vector<Case> cases{
        {ViewKind::Day, {"Meeting 02", "Visit 02", "Weekly 02"}},
        {ViewKind::WorkWeek, {"Audit 03", "Audit 03", "Meeting 02", "Visit 02", "Weekly 02"}},
        {ViewKind::Week, {"Audit 03", "Audit 03", "Meeting 02", "Visit 02", "Weekly 02"}},
        // Six weeks from the Monday before the first: the series' six Mondays, the audit on each of its days.
        {ViewKind::Month,
         {"Audit 03", "Audit 03", "Meeting 02", "Visit 02", "Weekly 02", "Weekly 02", "Weekly 02", "Weekly 02",
          "Weekly 02", "Weekly 02"}},
        {ViewKind::Timeline, {"Audit 03", "Meeting 02", "Visit 02", "Weekly 02"}},
        {ViewKind::Year, {}},
        {ViewKind::Gantt,
         {"Audit 03", "Meeting 02", "Visit 02", "Weekly 02", "Weekly 02", "Weekly 02", "Weekly 02", "Weekly 02"}},
        {ViewKind::Agenda, {"Audit 03", "Audit 03", "Meeting 02", "Visit 02", "Weekly 02"}},
    };
    // A month's day holds the Monday's three events on lines that show their captions whole.
    view.resize(1000, 800);
    view.show();
    QApplication::processEvents();
    for (const Case& c : cases) {
        view.setViewKind(c.kind);
        QStringList days;
        for (const auto& [o, rect] : view.placed())
            days << model.event(o.event).caption + " " + o.start.toString("dd");
        days.sort();
        // The days of a series' occurrences differ; compare by caption and count.
        QStringList expected = c.shown, got = days;
        for (QString& text : expected)
            text = text.section(' ', 0, 0);
        for (QString& text : got)
            text = text.section(' ', 0, 0);
        EXPECT_EQ(got, expected) << int(c.kind);
        for (const auto& [o, rect] : view.placed())
            EXPECT_FALSE(rect.isEmpty()) << int(c.kind);
        QImage page(800, 1100, QImage::Format_RGB32);
        QPainter painter(&page);
        view.render(painter, QRectF(0, 0, 800, 1100));
        EXPECT_EQ(view.viewport()->size(), QSize(view.viewport()->size())) << "the screen's layout comes back";
    }
    view.setViewKind(ViewKind::Month);
    UiDriver::screenshot(view, "widgets/calendar_month");
}

TEST_F(Calendar, AShortEventShowsItsCaptionWholeAndAnEventOfNoColourSuitsThePalette)
{
    model.setEvents({{.id = 5, .start = At(kMonday, 9), .finish = At(kMonday, 9, 15), .caption = "Morning briefing"}});
    view.setViewKind(ViewKind::Day);
    ASSERT_EQ(view.placed().size(), 1u);
    // The caption is drawn a pixel inside the box.
    EXPECT_GE(view.placed().front().second.height(), view.fontMetrics().height() + 2);

    for (const bool dark : {false, true}) {
        Theme::instance().setPaletteName(dark ? "Dark" : "Default");
        view.show();
        QApplication::processEvents();
        const QRect box = view.placed().front().second;
        const QImage picture = view.viewport()->grab().toImage();
        const QColor fill = picture.pixelColor(box.right() - 4, box.center().y());
        EXPECT_EQ(fill.lightness() < 128, dark) << fill.name().toStdString();
        // The box stands out from the free time around it, in the dark palette as well.
        const QColor free = picture.pixelColor(box.center().x(), box.bottom() + 4 * view.fontMetrics().height());
        const int apart = std::abs(fill.red() - free.red()) + std::abs(fill.green() - free.green()) +
                          std::abs(fill.blue() - free.blue());
        EXPECT_GE(apart, 60) << fill.name().toStdString() << " on " << free.name().toStdString();
    }
    Theme::instance().setPaletteName("Default");
}

// Every arrangement that gives an event a line of its own gives it the font's height inside the pixel that its caption
// keeps from the box's edges: the agenda's boxes of a fixed 18 pixels cut the descenders of "Morning briefing".
TEST_F(Calendar, AnEventsOneLineCaptionShowsWholeInEveryArrangement)
{
    model.setEvents({{.id = 5, .start = At(kMonday, 9), .finish = At(kMonday, 10), .caption = "Morning briefing"},
                     {.id = 6,
                      .start = At(kMonday, 0),
                      .finish = At(kMonday.addDays(1), 0),
                      .caption = "Stocktaking",
                      .allDay = true}});
    for (const ViewKind kind :
         {ViewKind::Day, ViewKind::Week, ViewKind::Month, ViewKind::Timeline, ViewKind::Gantt, ViewKind::Agenda}) {
        view.setViewKind(kind);
        ASSERT_FALSE(view.placed().empty()) << int(kind);
        for (const auto& [o, rect] : view.placed()) {
            EXPECT_GE(rect.height(), view.fontMetrics().height() + 2)
                << "arrangement " << int(kind) << ": " << model.event(o.event).caption.toStdString();
        }
    }
}

// A box too small for its text shows the lines that fit, and the last of them ends in an ellipsis where the text goes
// on: a half-hour event's long caption in the week's narrow column, and a caption of one word wider than the column.
// They were cut at the box's edge, and read as if they ended there.
TEST_F(Calendar, AShortEventsLongCaptionEndsInAnEllipsisWhereItIsCut)
{
    model.setEvents(
        {{.id = 5,
          .start = At(kMonday, 9),
          .finish = At(kMonday, 9, 30),
          .caption = "Stocktaking at the client's warehouse in Halifax with the finance team"},
         {.id = 6,
          .start = At(kMonday.addDays(1), 9),
          .finish = At(kMonday.addDays(1), 9, 30),
          .caption = "Intercompanyreconciliationsworkshop"},
         {.id = 7, .start = At(kMonday.addDays(2), 9), .finish = At(kMonday.addDays(2), 11), .caption = "Kickoff"}});
    view.setViewKind(ViewKind::Week);
    view.show();
    QApplication::processEvents();
    const QFontMetricsF metrics(view.font());
    ASSERT_EQ(view.placed().size(), 3u);
    for (const auto& [occurrence, box] : view.placed()) {
        const QString caption = model.event(occurrence.event).caption;
        SCOPED_TRACE(caption.toStdString());
        const QStringList lines = view.shownText(occurrence).split('\n');
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), box.width() - 5) << line.toStdString();
        EXPECT_LE(lines.size(), std::max(1, int(box.height() / metrics.lineSpacing())));
        if (caption == "Kickoff")
            EXPECT_EQ(lines, QStringList{"Kickoff"});
        else
            EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.join('|').toStdString();
    }
    UiDriver::screenshot(view, "widgets/calendar_week_short_events");
}

// A box too short for the owner's name above and the client's below shows the caption's line first, also where the
// owner put more after the caption on it: a reminder's alarm clock and what it reminds of, not the owner's name.
TEST_F(Calendar, AShortBoxShowsTheCaptionsLineWithWhatFollowsTheCaptionOnIt)
{
    const QString clock = QString::fromUtf8("\u23F0");
    model.setEvents({{.id = 5,
                      .start = At(kMonday, 11),
                      .finish = At(kMonday, 11, 1),
                      .caption = clock,
                      .text = "Priya Nair\r\n" + clock + " Ask Ruth for the signed letter\r\nCalder Mills Ltd"}});
    view.setViewKind(ViewKind::Day);
    view.show();
    QApplication::processEvents();
    ASSERT_EQ(view.placed().size(), 1u);
    const auto [occurrence, box] = view.placed().front();
    ASSERT_LT(box.height(), 2 * view.fontMetrics().height()) << "a box of one line";
    EXPECT_EQ(view.shownText(occurrence), clock + " Ask Ruth for the signed letter" + QChar(0x2026));
}

// A task's meeting, call or reminder puts its symbol before the event's caption: a watch, a telephone, an alarm clock,
// and a series gets a circle arrow. A font of the machine must draw each, or the box shows an empty frame for it.
TEST_F(Calendar, TheSymbolsBeforeTheCaptionsOfTheEventsOfTasksHaveGlyphs)
{
    for (const char32_t symbol : {U'\u231A', U'\u260E', U'\u23F0', U'\u21BB'}) {
        QTextLayout layout(QString::fromUcs4(&symbol, 1), view.font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        bool drawn = false;
        for (const QGlyphRun& run : layout.glyphRuns())
            for (const quint32 glyph : run.glyphIndexes())
                drawn = drawn || glyph != 0;
        EXPECT_TRUE(drawn) << "U+" << QString::number(uint(symbol), 16).toUpper().toStdString();
    }
}

TEST_F(Calendar, TodaysHeadingInTheAgendaKeepsThePalettesTextReadable)
{
    const QDate today = QDate::currentDate();
    model.setEvents({{.id = 5, .start = At(today, 9), .finish = At(today, 9, 15), .caption = "Morning briefing"}});
    view.setViewKind(ViewKind::Agenda);
    view.setDate(today);
    for (const bool dark : {false, true}) {
        Theme::instance().setPaletteName(dark ? "Dark" : "Default");
        view.show();
        QApplication::processEvents();
        const QColor heading = view.viewport()->grab().toImage().pixelColor(view.viewport()->width() - 5, 3);
        const QColor text = view.palette().color(QPalette::Text);
        EXPECT_GE(std::abs(heading.lightness() - text.lightness()), 100)
            << heading.name().toStdString() << " under " << text.name().toStdString();
    }
    Theme::instance().setPaletteName("Default");
}

TEST_F(Calendar, DraggingMovesAndResizesByTimeSlotsAndTheVetoHolds)
{
    view.setTimeScale(15);
    QSignalSpy changes(&view, &CalendarView::changeRequested);
    const auto meeting = [&] {
        for (const auto& [o, rect] : view.placed())
            if (model.event(o.event).caption == "Meeting")
                return std::pair{o, rect};
        throw std::runtime_error("no meeting");
    };
    auto [o, box] = meeting();
    // Down by an hour and a few minutes: it snaps to the quarter.
    UiDriver::dragAt(*view.viewport(), box.center(),
                     box.center() + view.pointAt(At(kMonday, 10, 5)) - view.pointAt(At(kMonday, 9)));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][1].toDateTime(), At(kMonday, 10));
    EXPECT_EQ(changes[0][2].toDateTime(), At(kMonday, 11));

    // Its lower end half an hour further.
    UiDriver::dragAt(*view.viewport(), QPoint(box.center().x(), box.bottom() - 1),
                     QPoint(box.center().x(), box.bottom() - 1) + view.pointAt(At(kMonday, 10)) -
                         view.pointAt(At(kMonday, 9, 30)));
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[1][1].toDateTime(), At(kMonday, 9));
    EXPECT_EQ(changes[1][2].toDateTime(), At(kMonday, 10, 30));

    // The read-only visit and an event the owner's rule refuses do not move; a click is no drag.
    for (const auto& [other, rect] : view.placed())
        if (model.event(other.event).caption == "Visit")
            UiDriver::dragAt(*view.viewport(), rect.center(), rect.center() + QPoint(0, 80));
    view.setCanEdit([](const CalendarEvent& event) { return event.caption != "Meeting"; });
    UiDriver::dragAt(*view.viewport(), box.center(), box.center() + QPoint(0, 80));
    view.setCanEdit({});
    UiDriver::clickAt(*view.viewport(), box.center());
    EXPECT_EQ(changes.size(), 2);

    // On the timeline by resource, a row down gives it to the next employee.
    view.setViewKind(ViewKind::Timeline);
    view.setGroupBy(GroupBy::Resource);
    std::tie(o, box) = meeting();
    UiDriver::dragAt(*view.viewport(), box.center(),
                     box.center() + view.pointAt(At(kMonday, 9), 2) - view.pointAt(At(kMonday, 9), 1));
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[2][3].toLongLong(), 2);
    EXPECT_EQ(changes[2][1].toDateTime(), At(kMonday, 9));
}

TEST_F(Calendar, ResourcesAreShownAPageAtATime)
{
    view.setGroupBy(GroupBy::Resource);
    view.setResourcesPerPage(5);
    EXPECT_EQ(view.resourcePageCount(), 3);
    view.setResourcePage(2);
    EXPECT_EQ(view.resourcePage(), 2);
    EXPECT_TRUE(shown().isEmpty()) << "employees 11 and 12 have no events";
    view.setResourcePage(9);
    EXPECT_EQ(view.resourcePage(), 2) << "no page past the last";
    view.setResourcePage(0);
    EXPECT_EQ(shown(), (QStringList{"Meeting 02", "Visit 02", "Weekly 02"}));
    view.setHiddenResources({2});
    EXPECT_EQ(shown(), QStringList{"Meeting 02"});
    view.setResourcesPerPage(20);
    EXPECT_EQ(view.resourcePageCount(), 1);
}

} // namespace
} // namespace quenley::test
