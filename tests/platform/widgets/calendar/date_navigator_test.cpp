#include "platform/widgets/calendar/calendar_view.h"
#include "platform/widgets/calendar/date_navigator.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

using namespace calendar;

void Click(DateNavigator& navigator, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, navigator.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&navigator, &press);
}

// Three months one under another follow the days the calendar shows: a click on a day of the third shows that day,
// the week view marks its whole week, and a day out of sight brings its month to the top.
TEST(DateNavigator, ThreeMonthsFollowTheCalendarAndAClickShowsTheDay)
{
    CalendarView view;
    view.setDate(QDate(2026, 3, 11));
    DateNavigator navigator;
    navigator.setRows(3);
    navigator.follow(view);
    navigator.resize(navigator.sizeHint());
    EXPECT_EQ(navigator.firstMonth(), QDate(2026, 3, 1));
    EXPECT_GT(navigator.sizeHint().height(), 3 * navigator.rectOf(0, QDate(2026, 3, 2)).height() * 8);

    // 14 May 2026, in the third month's block.
    const QRect may14 = navigator.rectOf(2, QDate(2026, 5, 14));
    ASSERT_TRUE(navigator.rect().contains(may14));
    EXPECT_EQ(navigator.dayAt(may14.center()), QDate(2026, 5, 14));
    Click(navigator, may14.center());
    EXPECT_EQ(view.date(), QDate(2026, 5, 14));
    EXPECT_EQ(navigator.selection(), std::pair(QDate(2026, 5, 14), QDate(2026, 5, 14)));
    EXPECT_EQ(navigator.firstMonth(), QDate(2026, 3, 1)) << "a day in sight keeps the months where they are";

    view.setViewKind(ViewKind::Week);
    EXPECT_EQ(navigator.selection(), std::pair(QDate(2026, 5, 11), QDate(2026, 5, 17)));

    view.setDate(QDate(2026, 9, 3));
    EXPECT_EQ(navigator.firstMonth(), QDate(2026, 8, 1)) << "the week of 3 September begins in August";

    // The arrows of the top title turn the months, and leave the calendar where it is.
    const QRect top = navigator.rectOf(0, navigator.firstMonth().addDays(1 - navigator.firstMonth().dayOfWeek()));
    Click(navigator, QPoint(top.left() + 2, 6));
    EXPECT_EQ(navigator.firstMonth(), QDate(2026, 7, 1));
    Click(navigator, QPoint(navigator.rectOf(0, QDate(2026, 6, 29)).left() + 6 * top.width() + 2, 6));
    EXPECT_EQ(navigator.firstMonth(), QDate(2026, 8, 1));
    EXPECT_EQ(view.date(), QDate(2026, 9, 3));

    // Where only one month fits, it shows one, and the one of the days marked.
    navigator.resize(navigator.minimumSizeHint());
    EXPECT_EQ(navigator.visibleRows(), 1);
    EXPECT_LT(navigator.minimumSizeHint().height(), navigator.sizeHint().height() / 2);
    view.setViewKind(ViewKind::Day);
    view.setDate(QDate(2026, 10, 20));
    EXPECT_EQ(navigator.firstMonth(), QDate(2026, 10, 1));
    EXPECT_FALSE(navigator.dayAt(navigator.rectOf(1, QDate(2026, 11, 18)).center()).isValid());
}

} // namespace
} // namespace quenley::test
