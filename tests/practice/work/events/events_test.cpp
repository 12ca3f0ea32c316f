#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "platform/data/data_set.h"
#include "platform/report/preview/preview_window.h"
#include "platform/widgets/theme/contrast.h"
#include "platform/widgets/theme/theme.h"
#include "practice/work/events/events_edit_form.h"
#include "practice/work/events/events_form.h"
#include "practice/work/events/events_store.h"
#include "services/reports/report_template.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/sample/sample_staff.h"
#include "support/services/errors_told.h"
#include "support/ui/look_checks.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include <set>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

using calendar::CalendarView;
using calendar::Occurrence;

const QDate kMonday(2026, 3, 2);

QDateTime At(const QDate& day, int hour, int minute = 0)
{
    return {day, QTime(hour, minute)};
}

std::optional<Occurrence> Find(CalendarView& view, const QString& caption, const QDate& day)
{
    for (const auto& [occurrence, rect] : view.placed())
        if (view.model()->event(occurrence.event).caption == caption && occurrence.start.date() == day)
            return occurrence;
    return std::nullopt;
}

// Fills the editor as the user would and confirms it.
void FillEvent(UiDriver& ui, TEventsEditForm& form, const QString& caption, const QDateTime& start,
               const QDateTime& finish, std::function<void()> more = {})
{
    form.edCaption.enter(caption);
    form.deStart.enter(start.date());
    form.teStart.enter(start.time());
    form.deFinish.enter(finish.date());
    form.teFinish.enter(finish.time());
    if (more)
        more();
    ui.screenshot(form, "events/editor");
    ui.trigger(form, "acOk");
}

QStringList Events(TestDatabase& db)
{
    return db.rows("select E.EVENT_CAPTION || ' ' || E.EMPLOYEE_ID || ' ' || E.EVENT_START || ' ' || E.EVENT_FINISH "
                   "|| ' ' || E.EVENT_IS_PRIVATE || ' ' || coalesce(replace(E.RECURRENCE_INFO, ascii_char(10), '/'), "
                   "'-') from PM_EVENTS E order by E.EVENT_ID");
}

/// The events window, its calendar on the Monday in half hours.
TPMEventsForm& OpenOnMonday(TestApp& app)
{
    auto& form = app.open<TPMEventsForm>("acWMEventsEdit");
    CalendarView& view = form.fraCalendar.View;
    view.resize(900, 700);
    view.setTimeScale(30);
    view.setDate(kMonday);
    return form;
}

TEST(Events, TwoColleaguesCalendarsCreateDragResizeAndRepeatAndKeepPrivateEventsPrivate)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const std::map<QString, TACLType> levels{{"PMEvents", aclWrite}, {"PMEventsAll", aclRead}};
    const qint64 anna = app.addUser("ANNA", levels);
    app.addUser("BEN", levels);
    app.restart("ANNA");

    auto& form = OpenOnMonday(app);
    CalendarView& view = form.fraCalendar.View;

    // A new event in the slot clicked, neither private nor visible for the client.
    UiDriver::clickAt(*view.viewport(), view.pointAt(At(kMonday, 9, 5), anna));
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        EXPECT_EQ(editor.teStart.value().toTime(), QTime(9, 0));
        EXPECT_EQ(editor.chPrivate.value().toInt64(), 0);
        FillEvent(app.ui, editor, "Kickoff", At(kMonday, 9), At(kMonday, 10));
    });
    app.ui.trigger(form, "acNewEvent");
    EXPECT_EQ(Events(db),
              QStringList{QString("Kickoff %1 2026-03-02 09:00:00.0000 2026-03-02 10:00:00.0000 0 -").arg(anna)});

    // Dragged two hours later, then its end dragged an hour and a half further.
    auto kickoff = Find(view, "Kickoff", kMonday);
    ASSERT_TRUE(kickoff);
    QRect box = view.rectOf(*kickoff);
    UiDriver::dragAt(*view.viewport(), box.center(),
                     box.center() +
                         QPoint(0, view.pointAt(At(kMonday, 11), anna).y() - view.pointAt(At(kMonday, 9), anna).y()));
    kickoff = Find(view, "Kickoff", kMonday);
    ASSERT_TRUE(kickoff);
    EXPECT_EQ(kickoff->start, At(kMonday, 11));
    box = view.rectOf(*kickoff);
    UiDriver::dragAt(*view.viewport(), QPoint(box.center().x(), box.bottom() - 1),
                     QPoint(box.center().x(), box.bottom() - 1 + view.pointAt(At(kMonday, 13), anna).y() -
                                                  view.pointAt(At(kMonday, 11, 30), anna).y()));
    EXPECT_EQ(Events(db),
              QStringList{QString("Kickoff %1 2026-03-02 11:00:00.0000 2026-03-02 13:30:00.0000 0 -").arg(anna)});

    // Repeated weekly four times; a rule that cannot be read is refused and changes nothing.
    view.select(Find(view, "Kickoff", kMonday));
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        editor.cbRecurrence.enter(5);
        editor.edRule.enter("RRULE:FREQ=FORTNIGHTLY");
        app.ui.expectError("cannot be read");
        app.ui.trigger(editor, "acOk");
        app.ui.trigger(editor, "acCancel");
    });
    app.ui.trigger(form, "acEditEvent");
    EXPECT_EQ(Events(db),
              QStringList{QString("Kickoff %1 2026-03-02 11:00:00.0000 2026-03-02 13:30:00.0000 0 -").arg(anna)});
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        editor.cbRecurrence.enter(2);
        editor.seCount.enter(4);
        app.ui.trigger(editor, "acOk");
    });
    app.ui.trigger(form, "acEditEvent");
    EXPECT_EQ(db.scalar("select RECURRENCE_INFO from PM_EVENTS"), "RRULE:FREQ=WEEKLY;COUNT=4");

    // The second occurrence changed on its own: an event of its own, and the series without it.
    view.setViewKind(calendar::ViewKind::Month);
    view.setDate(kMonday);
    app.ui.screenshot(form, "events/month");
    const QDate second = kMonday.addDays(7);
    view.select(Find(view, "Kickoff", second));
    app.ui.expectMessage("recurring event", "This occurrence");
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        EXPECT_EQ(editor.cbRecurrence.value().toInt64(), 0);
        FillEvent(app.ui, editor, "Kickoff, moved", At(second, 15), At(second, 16));
    });
    app.ui.trigger(form, "acEditEvent");
    QStringList starts;
    for (const auto& [o, rect] : view.placed())
        starts << view.model()->event(o.event).caption + " " + o.start.toString("MM-dd HH:mm");
    EXPECT_EQ(starts, (QStringList{"Kickoff 03-02 11:00", "Kickoff, moved 03-09 15:00", "Kickoff 03-16 11:00",
                                   "Kickoff 03-23 11:00"}));
    EXPECT_EQ(
        Events(db),
        (QStringList{QString("Kickoff %1 2026-03-02 11:00:00.0000 2026-03-02 13:30:00.0000 0 "
                             "RRULE:FREQ=WEEKLY;COUNT=4/EXDATE:20260309T110000")
                         .arg(anna),
                     QString("Kickoff, moved %1 2026-03-09 15:00:00.0000 2026-03-09 16:00:00.0000 0 -").arg(anna)}));

    // The printout lists the appearances of the days shown, read back by an independent reader.
    {
        DataSet lines;
        TReportTemplate report("PM", "Events");
        form.FillReport(report, lines);
        const QString pdf = QDir::home().filePath("events.pdf");
        ASSERT_TRUE(report.SaveDefaultReport(pdf));
        QProcess reader;
        reader.start("pdftotext", {"-layout", pdf, "-"});
        ASSERT_TRUE(reader.waitForFinished());
        const QString text = QString::fromUtf8(reader.readAllStandardOutput());
        EXPECT_EQ(text.count("Kickoff"), 4) << text.toStdString();
        EXPECT_TRUE(text.contains("15:00")) << text.toStdString();
    }
    // Print goes to the printer with the default template at once, and the preview shows it at once, in a window
    // that a screen of 1366 x 768 holds; the paper chosen in the page setup is the printout's.
    app.ui.expectDialog<QPrintDialog>([&](QPrintDialog& printing) { printing.reject(); });
    app.ui.trigger(form, "acPrint");
    app.ui.expectDialog<QDialog>([&](QDialog& setup) {
        EXPECT_EQ(setup.objectName(), "dlgPageSetup");
        auto* landscape = setup.findChild<QRadioButton*>("rbLandscape");
        ASSERT_TRUE(landscape);
        landscape->click();
        setup.accept();
    });
    app.ui.trigger(form, "acPageSetup");
    ASSERT_TRUE(form.PageLayout());
    EXPECT_EQ(form.PageLayout()->orientation(), QPageLayout::Landscape);
    const QString previewed = QDir::home().filePath("previewed.pdf");
    app.ui.expectDialog<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        const QSize frame = preview.frameGeometry().size().expandedTo(preview.size());
        EXPECT_LE(frame.width(), 1366);
        EXPECT_LE(frame.height(), 768);
        app.ui.screenshot(preview, "events/preview");
        app.ui.expectFile(previewed);
        app.ui.trigger(preview, "acSavePdf");
        app.ui.trigger(preview, "acClose");
    });
    app.ui.trigger(form, "acPrintPreview");
    {
        QProcess info;
        info.start("pdfinfo", {previewed});
        ASSERT_TRUE(info.waitForFinished());
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QRegularExpression("Page size:\\s+84[12][.\\d]* x 595"))) << text.toStdString();
    }

    // A private one.
    view.setViewKind(calendar::ViewKind::Day);
    view.setDate(kMonday.addDays(1));
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        FillEvent(app.ui, editor, "Dentist", At(kMonday.addDays(1), 8), At(kMonday.addDays(1), 9),
                  [&] { editor.chPrivate.enter(1); });
    });
    app.ui.trigger(form, "acNewEvent");
    app.ui.screenshot(form, "events/window");

    // The colleague sees Anna's public events under "All", read-only, and never the private one.
    app.restart("BEN");
    auto& other = app.open<TPMEventsForm>("acWMEventsEdit");
    CalendarView& seen = other.fraCalendar.View;
    seen.resize(900, 700);
    seen.setViewKind(calendar::ViewKind::Month);
    seen.setDate(kMonday);
    EXPECT_TRUE(seen.placed().empty()) << "his own scope shows his own events";
    app.ui.trigger(other, "acScopeAll");
    QStringList shown;
    for (const auto& [o, rect] : seen.placed())
        shown << seen.model()->event(o.event).caption;
    EXPECT_EQ(shown, (QStringList{"Kickoff", "Kickoff, moved", "Kickoff", "Kickoff"}));
    const auto theirs = Find(seen, "Kickoff, moved", second);
    ASSERT_TRUE(theirs);
    EXPECT_FALSE(seen.canEdit(theirs->event));
    seen.select(theirs);
    EXPECT_FALSE(UiDriver::action(other, "acDeleteEvent").isEnabled());
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Event (read-only)");
        EXPECT_FALSE(UiDriver::action(editor, "acOk").isEnabled());
        // Every input takes nothing and looks it, the Label's colours too, which open no list.
        for (QWidget* widget : editor.findChildren<QWidget*>()) {
            if (const Editor* input = Editor::of(widget)) {
                EXPECT_TRUE(input->isLocked()) << input->field().name().toStdString();
            }
        }
        const QStringList drawnLive = lookFaults(editor).filter("takes no input but is drawn as one that does");
        EXPECT_TRUE(drawnLive.isEmpty()) << drawnLive.join('\n').toStdString();
        editor.cbLabel.showPopup();
        EXPECT_FALSE(QApplication::activePopupWidget());
        app.ui.screenshotInBothPalettes(editor, "events/read_only_event");
        app.ui.trigger(editor, "acCancel");
    });
    app.ui.trigger(other, "acEditEvent");
    // Dragging it does nothing.
    const QRect theirBox = seen.rectOf(*theirs);
    UiDriver::dragAt(*seen.viewport(), theirBox.center(), theirBox.center() + QPoint(seen.viewport()->width() / 7, 0));
    EXPECT_EQ(db.scalar("select count(*) from PM_EVENTS where EVENT_START = '2026-03-09 15:00'"), 1);

    // One who may keep only her own events sees only those, and may choose no other scope.
    app.addUser("CAROL", {{"PMEvents", aclWrite}});
    app.restart("CAROL");
    auto& own = app.open<TPMEventsForm>("acWMEventsEdit");
    EXPECT_TRUE(own.fraCalendar.Store.Model.events().empty());
    EXPECT_TRUE(UiDriver::action(own, "acScopeOwn").isEnabled());
    for (const char* scope : {"acScopeOffice", "acScopeDepartment", "acScopeOfficeDepartment", "acScopeAll"})
        EXPECT_FALSE(UiDriver::action(own, scope).isEnabled()) << scope;

    // One who may only read events sees her own, such as a meeting an activity put in her calendar, and changes none.
    const qint64 dora = app.addUser("DORA", {{"PMEvents", aclRead}});
    db.execute("insert into PM_EVENTS (EMPLOYEE_ID, EVENT_CAPTION, EVENT_START, EVENT_FINISH) "
               "values (:E, 'Audit meeting', '2026-03-03 09:00', '2026-03-03 10:00')",
               {{"E", dora}});
    app.restart("DORA");
    auto& reader = app.open<TPMEventsForm>("acWMEventsEdit");
    CalendarView& hers = reader.fraCalendar.View;
    hers.resize(900, 700);
    hers.setDate(kMonday.addDays(1));
    const auto meeting = Find(hers, "Audit meeting", kMonday.addDays(1));
    ASSERT_TRUE(meeting);
    EXPECT_FALSE(hers.canEdit(meeting->event));
    hers.select(meeting);
    for (const char* command : {"acNewEvent", "acNewRecurringEvent", "acDeleteEvent"})
        EXPECT_FALSE(UiDriver::action(reader, command).isEnabled()) << command;
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        EXPECT_FALSE(UiDriver::action(editor, "acOk").isEnabled());
        app.ui.trigger(editor, "acCancel");
    });
    app.ui.trigger(reader, "acEditEvent");
    UiDriver::clickAt(*hers.viewport(), hers.pointAt(At(kMonday.addDays(1), 14), dora));
    EXPECT_EQ(db.scalar("select count(*) from PM_EVENTS where EMPLOYEE_ID = :E", {{"E", dora}}), 1)
        << "clicking a free slot offers no new event";
}

// The calendar puts the owner's name above an event's subject, so the box of a half-hour event, a line high, read only
// "Priya Nair", in the day and in the month. A box too short for its text shows the subject first, ending in an
// ellipsis where the rest is left out; one with room, all.
TEST(Events, AShortEventsBoxSaysWhatTheEventIsBeforeWhoseItIs)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const SampleStaff staff = addSampleStaff(db, addSampleOrganisation(db));
    app.addAccount(staff.assistant, "NAIR", {{"PMEvents", aclWrite}});
    app.restart("NAIR");
    auto& form = OpenOnMonday(app);
    CalendarView& view = form.fraCalendar.View;
    for (const auto& [caption, from, to] : {std::tuple{"Weekly team review", At(kMonday, 10), At(kMonday, 10, 30)},
                                            {"Stocktaking at the client", At(kMonday, 13), At(kMonday, 15)}}) {
        app.ui.expectDialog<TEventsEditForm>(
            [&](TEventsEditForm& editor) { FillEvent(app.ui, editor, caption, from, to); });
        app.ui.trigger(form, "acNewEvent");
    }
    const auto review = Find(view, "Weekly team review", kMonday);
    const auto stocktaking = Find(view, "Stocktaking at the client", kMonday);
    ASSERT_TRUE(review && stocktaking);
    ASSERT_LT(view.rectOf(*review).height(), 2 * view.fontMetrics().height()) << "a box of one line";
    // What a box shows of a text: all of it, or its start and an ellipsis.
    const auto cutOf = [](const QString& text) {
        return testing::Truly([text](const QString& shown) {
            return shown == text || (shown.endsWith(QChar(0x2026)) && text.startsWith(shown.chopped(1)));
        });
    };
    EXPECT_EQ(view.shownText(*review), "Weekly team review" + QString(QChar(0x2026))) << "Priya Nair left out";
    EXPECT_EQ(view.shownText(*stocktaking), "Priya Nair\nStocktaking at the client");
    view.setViewKind(calendar::ViewKind::Month);
    const auto inMonth = Find(view, "Weekly team review", kMonday);
    ASSERT_TRUE(inMonth);
    EXPECT_THAT(view.shownText(*inMonth), cutOf("10:00 Weekly team review"));
    EXPECT_GT(view.shownText(*inMonth).size(), 8) << "the time and the subject's start";
    app.ui.screenshot(form, "events/short_event_month");
}

// The rule box read "RRULE:FREQ=WEEKLY" while the days and the count below said otherwise, and took typing that was
// then ignored: it follows the fields, and is typed into only under "By a rule", which starts from the rule shown.
TEST(Events, TheRuleBoxShowsTheRuleThatTheFieldsMakeAndIsTypedOnlyByARule)
{
    TestApp app;
    TestDatabase& db = app.database();
    auto& form = app.open<TPMEventsForm>("acWMEventsEdit");
    form.fraCalendar.View.setDate(kMonday);
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        editor.edCaption.enter("Weekly team review");
        EXPECT_EQ(editor.edRule.value().toString(), "RRULE:FREQ=WEEKLY");
        EXPECT_TRUE(editor.edRule.isLocked());
        editor.chDays[0].enter(1);
        editor.seCount.enter(6);
        EXPECT_EQ(editor.edRule.value().toString(), "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=6");
        editor.seInterval.enter(2);
        EXPECT_EQ(editor.edRule.value().toString(), "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO;COUNT=6");
        editor.cbRecurrence.enter(0);
        EXPECT_EQ(editor.edRule.value().toString(), "");
        editor.cbRecurrence.enter(5);
        EXPECT_FALSE(editor.edRule.isLocked());
        editor.edRule.enter("RRULE:FREQ=MONTHLY;BYDAY=-1FR");
        app.ui.trigger(editor, "acOk");
    });
    app.ui.trigger(form, "acNewRecurringEvent");
    EXPECT_EQ(db.scalar("select RECURRENCE_INFO from PM_EVENTS where EVENT_CAPTION = 'Weekly team review'"),
              "RRULE:FREQ=MONTHLY;BYDAY=-1FR");

    // An event opened read-only, a colleague's, takes no typing in its rule box either, though it repeats by a rule.
    calendar::CalendarEvent colleagues;
    colleagues.caption = "Board meeting";
    colleagues.start = At(kMonday, 9);
    colleagues.finish = At(kMonday, 10);
    colleagues.recurrence = "RRULE:FREQ=MONTHLY;BYDAY=-1FR";
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        EXPECT_EQ(editor.edRule.value().toString(), "RRULE:FREQ=MONTHLY;BYDAY=-1FR");
        EXPECT_TRUE(editor.edRule.isLocked());
        app.ui.trigger(editor, "acCancel");
    });
    EXPECT_FALSE(TEventsEditForm::Edit(&form, colleagues, true));

    // A rule of two lines, one occurrence taken out, shows on one line and is kept as it was when the event is saved.
    calendar::CalendarEvent own = colleagues;
    own.recurrence = "RRULE:FREQ=MONTHLY;BYDAY=-1FR\nEXDATE:20260327T090000";
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        EXPECT_EQ(editor.edRule.value().toString(), "RRULE:FREQ=MONTHLY;BYDAY=-1FR\\nEXDATE:20260327T090000");
        EXPECT_FALSE(editor.edRule.isLocked());
        app.ui.trigger(editor, "acOk");
    });
    ASSERT_TRUE(TEventsEditForm::Edit(&form, own, false));
    EXPECT_EQ(own.recurrence, "RRULE:FREQ=MONTHLY;BYDAY=-1FR\nEXDATE:20260327T090000");
}

// The client is picked from a list of name, code, e-mail, phone and city, in the order of the e-mail, narrowed by
// what is typed; a client the register does not show stays named by its key rather than lost.
TEST(Events, TheEditorPicksTheClientFromAListOfItsDetails)
{
    TestApp app;
    TestDatabase& db = app.database();
    for (const auto& [id, name, mail, city] : {std::tuple{9001, "Acme", "zed@acme.test", "Varna"},
                                               {9002, "Borax", "amy@borax.test", "Sofia"},
                                               {9003, "Cobalt", "kim@cobalt.test", "Ruse"}}) {
        db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_EMAIL, "
                   "CONTRACTOR_TEL) values (:I, :C, :N, :E, '555')",
                   {{"I", id}, {"C", QString("C%1").arg(id)}, {"N", name}, {"E", mail}});
        db.execute("insert into CRM_CONTRACTORS_EXT_ADDRESS (CONTRACTOR_ID, IS_REG_ADDRESS, ADDRESS_CITY_NAME) "
                   "values (:I, 1, :T)",
                   {{"I", id}, {"T", city}});
    }
    const auto listShown = [] {
        QStringList rows;
        if (const auto* list = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget()))
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < list->model()->columnCount(); ++column)
                    cells << list->model()->index(row, column).data().toString();
                rows << cells.join('|');
            }
        return rows;
    };

    calendar::CalendarEvent event;
    event.caption = "Visit";
    event.start = At(kMonday, 9);
    event.finish = At(kMonday, 10);
    event.data = QVariantMap{{"CONTRACTOR_ID", 9001}, {"VISIBLE_FOR_CLIENT", 1}};
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        EXPECT_EQ(editor.cbClient.text(), "Acme");
        app.ui.show(editor);
        editor.cbClient.dropDown();
        const auto* list = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        ASSERT_TRUE(list);
        QStringList titles;
        for (int column = 0; column < list->model()->columnCount(); ++column)
            titles << list->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{"Name", "Code", "E-mail", "Phone", "City"}));
        EXPECT_EQ(listShown(),
                  (QStringList{"Borax|C9002|amy@borax.test|555|Sofia", "Cobalt|C9003|kim@cobalt.test|555|Ruse",
                               "Acme|C9001|zed@acme.test|555|Varna"}));
        app.ui.screenshot(*const_cast<QAbstractItemView*>(list), "events/editor_clients");
        app.ui.press(editor, "Escape");
        editor.cbClient.enter(9003);
        EXPECT_EQ(editor.cbClient.text(), "Cobalt");
        app.ui.trigger(editor, "acOk");
    });
    ASSERT_TRUE(TEventsEditForm::Edit(nullptr, event, false));
    EXPECT_EQ(event.data.toMap().value("CONTRACTOR_ID").toLongLong(), 9003);
    EXPECT_EQ(event.data.toMap().value("VISIBLE_FOR_CLIENT").toInt(), 1) << "the mark stays as it was";

    event.data = QVariantMap{{"CONTRACTOR_ID", 4242}};
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        EXPECT_EQ(editor.cbClient.text(), "Client 4242");
        app.ui.trigger(editor, "acOk");
    });
    ASSERT_TRUE(TEventsEditForm::Edit(nullptr, event, false));
    EXPECT_EQ(event.data.toMap().value("CONTRACTOR_ID").toLongLong(), 4242);
}

// The server is the judge: only the owner changes or deletes an event, whatever program calls; a colleague's view
// never holds a private one; a bad period or rule is refused there too.
// The calendar's resources are the employees of the scope who hold a position today. The administrator holds none,
// so his own scope has nobody to lay out, and the window says why rather than showing an empty list.
// Keys typed into "Go to Date" take the calendar to no day of their own: Enter goes to the day it shows, and the arrows
// move it.
TEST(Events, GoToDateGoesToTheDayTheCalendarShows)
{
    TestApp app;
    auto& form = OpenOnMonday(app);
    for (const auto& [keys, expected] : {std::pair{"12 Jan 2026", kMonday}, {"Right", kMonday.addDays(1)}}) {
        SCOPED_TRACE(keys);
        app.ui.expectDialog<QDialog>([&](QDialog& dialog) {
            app.ui.show(dialog);
            app.ui.find<QWidget>(dialog, "clDate").setFocus();
            if (QString(keys) == "Right")
                app.ui.press(dialog, keys);
            else
                QTest::keyClicks(QApplication::focusWidget(), keys);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        app.ui.trigger(form, "acGoToDate");
        EXPECT_EQ(form.fraCalendar.View.date().toString(Qt::ISODate), expected.toString(Qt::ISODate));
        form.fraCalendar.View.setDate(kMonday);
    }
}

TEST(Events, GoToDateMarksTheWeekendsInAColourThatReadsInEitherPalette)
{
    TestApp app;
    auto& form = OpenOnMonday(app);
    for (const char* palette : {"Default", "Dark"}) {
        SCOPED_TRACE(palette);
        Theme::instance().setPaletteName(palette);
        app.ui.expectDialog<QDialog>([&](QDialog& dialog) {
            const auto& calendar = app.ui.find<QCalendarWidget>(dialog, "clDate");
            const QPalette colours = calendar.palette();
            for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) {
                const QColor weekend = calendar.weekdayTextFormat(day).foreground().color();
                EXPECT_GE(contrastRatio(weekend, colours.color(QPalette::Base)), kReadableContrast)
                    << weekend.name().toStdString() << " on " << colours.color(QPalette::Base).name().toStdString();
            }
            dialog.reject();
        });
        app.ui.trigger(form, "acGoToDate");
    }
    Theme::instance().setPaletteName("Default");
}

TEST(Events, TheResourcesLayoutListsTheEmployeesOfTheScopeOrSaysWhyItHasNone)
{
    TestApp app(TestApp::Server);
    addSampleStaff(app.database(), addSampleOrganisation(app.database()));
    auto& form = app.open<TPMEventsForm>("acWMEventsEdit");
    // The buttons it offers: with nobody to lay out there is nothing to confirm.
    QStringList buttons;
    const auto layout = [&] {
        QStringList shown;
        buttons.clear();
        app.ui.expectDialog<QDialog>([&](QDialog& dialog) {
            for (const QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->isVisible())
                    buttons << button->text().remove('&');
            auto* list = dialog.findChild<QListWidget*>("lbResources");
            ASSERT_TRUE(list);
            if (list->isVisible())
                for (int row = 0; row < list->count(); ++row)
                    shown << list->item(row)->text();
            if (auto* reason = dialog.findChild<QLabel*>("lbNoResources"); reason && reason->isVisible())
                shown << reason->text();
            dialog.reject();
        });
        app.ui.trigger(form, "acResourcesLayout");
        return shown;
    };
    const QStringList own = layout();
    ASSERT_EQ(own.size(), 1);
    EXPECT_TRUE(own[0].contains("hold a position today")) << own[0].toStdString();
    EXPECT_TRUE(own[0].contains("You hold none")) << own[0].toStdString();
    EXPECT_EQ(buttons, QStringList{"Close"});

    app.ui.trigger(form, "acScopeAll");
    EXPECT_EQ(layout(), QStringList({"Daniel Okafor", "Margaret Harlow", "Priya Nair"}));
    EXPECT_EQ(buttons, QStringList({"OK", "Cancel"}));
}

// A new event's key is the server's: one that a login chose ahead of the generator would be the key that it hands out
// to a colleague's next event, whose save would then fail.
TEST(Events, TheServerDrawsANewEventsKeySoThatNoneChosenAheadFailsAColleaguesEvent)
{
    TestServices services(TestServices::Server, TestServices::NotStarted);
    TestDatabase& db = services.database();
    services.addUser("ANNA", {{"PMEvents", aclWrite}});
    const qint64 ben = services.addUser("BEN", {{"PMEvents", aclWrite}});
    const QString add = "execute procedure ADD_PM_EVENT(%1, 'Slot', null, null, 0, '2026-03-02 09:00', "
                        "'2026-03-02 10:00', 2, null, 0, 0, 0, null, null, -1, null, null, null, null, null, 0)";
    const auto as = [&](const QString& login, const QString& sql) {
        return errorOf([&] {
            Connection connection(db.options(login));
            Transaction write(connection);
            write.execute(SqlText::dynamic(sql));
            write.commit();
        });
    };
    const qint64 next = db.scalar("select gen_id(GEN_PM_EVENTS_ID, 0) + 1 from RDB$DATABASE").toInt64();
    EXPECT_THAT(as("ANNA", add.arg(next)), testing::HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_EQ(as("BEN", add.arg("null")), "no error");
    EXPECT_EQ(db.rows("select EVENT_ID || ' ' || EMPLOYEE_ID from PM_EVENTS"),
              QStringList{QString("%1 %2").arg(next).arg(ben)});
}

// A colleague reads the calendar while its owner drags the day's last event to before its first. The rows come to
// the reader a few at a time; the calendar must still hold every event, at its old place or its new one.
TEST(Events, TheCalendarReadWhileAColleagueMovesAnEventHoldsItAtOnePlace)
{
    TestServices services(TestServices::Server, TestServices::NotStarted);
    TestDatabase& db = services.database();
    services.addUser("ANNA", {{"PMEvents", aclWrite}});
    services.addUser("BEN", {{"PMEvents", aclWrite}});
    Connection anna(db.options("ANNA"));
    const QString add = "execute procedure ADD_PM_EVENT(null, 'Slot', null, null, 0, :S, :F, 2, null, 0, 0, 0, null, "
                        "null, -1, null, null, null, null, null, 0)";
    qint64 last = 0;
    for (int slot = 0; slot < 400; ++slot) {
        const QDateTime start = At(kMonday, 8).addSecs(slot * 60);
        last = anna.defaultTransaction()
                   .scalar(SqlText::dynamic(add), {{"S", start}, {"F", start.addSecs(10 * 60)}})
                   .toInt64();
    }
    anna.defaultTransaction().commit();

    Connection ben(db.options("BEN"));
    Transaction read(ben, TPMEventsStore::kReading);
    std::set<qint64> seen;
    for (const Query& row : read.query(
             SqlText::dynamic("select EVENT_ID, RECURRENCE_INFO from VIEW_USER_VISIBLE_PM_EVENTS where EVENT_START < "
                              ":DATE_TO and (EVENT_FINISH >= :DATE_FROM or IS_RECURRING = 1) order by EVENT_START"),
             {{"DATE_FROM", At(kMonday, 0)}, {"DATE_TO", At(kMonday.addDays(1), 0)}})) {
        if (seen.empty()) {
            anna.defaultTransaction().execute(
                SqlText::dynamic("execute procedure UPDATE_PM_EVENT(:I, 'Slot', null, null, 0, :S, :F, 2, null, 0, "
                                 "0, 0, null, null, -1, null, null, null, null, null, 0)"),
                {{"I", last}, {"S", At(kMonday, 7)}, {"F", At(kMonday, 7, 10)}});
            anna.defaultTransaction().commit();
        }
        seen.insert(row["EVENT_ID"].toInt64());
    }
    read.commit();
    EXPECT_EQ(seen.size(), 400u);
    EXPECT_TRUE(seen.contains(last));
}

// The owner drags an event that the server changed meanwhile, as a colleague's change of the task whose meeting it is
// makes it private and moves it to another room: her save writes the time she changed and keeps the rest. One that
// was deleted meanwhile, with the meeting's date, is refused as a change at the same moment and not made again.
TEST(Events, ADragKeepsWhatTheServerStoredMeanwhileInTheEventsOtherColumnsAndOneGoneIsRefused)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const qint64 anna = app.addUser("ANNA", {{"PMEvents", aclWrite}});
    app.restart("ANNA");
    const ErrorsToldByTheProgram programErrors;
    Connection own(db.options("ANNA"));
    const Value event = own.defaultTransaction().scalar(
        SqlText::dynamic(
            "execute procedure ADD_PM_EVENT(null, 'Stock count', null, 'Warehouse', 0, :S, :F, 2, null, 0, "
            "0, 0, null, null, -1, null, null, null, null, null, 0)"),
        {{"S", At(kMonday, 9)}, {"F", At(kMonday, 10)}});
    own.defaultTransaction().commit();

    auto& form = OpenOnMonday(app);
    CalendarView& view = form.fraCalendar.View;
    const auto dragTwoHoursLater = [&] {
        const auto count = Find(view, "Stock count", kMonday);
        ASSERT_TRUE(count);
        const QRect box = view.rectOf(*count);
        UiDriver::dragAt(
            *view.viewport(), box.center(),
            box.center() + QPoint(0, view.pointAt(At(kMonday, 11), anna).y() - view.pointAt(At(kMonday, 9), anna).y()));
    };
    const QString stored = "select EVENT_START || ' ' || EVENT_FINISH || ' ' || EVENT_IS_PRIVATE || ' ' || "
                           "EVENT_LOCATION from PM_EVENTS";
    db.execute("update PM_EVENTS set EVENT_IS_PRIVATE = 1, EVENT_LOCATION = 'Board room' where EVENT_ID = :E",
               {{"E", event}});
    dragTwoHoursLater();
    EXPECT_EQ(db.rows(stored), QStringList{"2026-03-02 11:00:00.0000 2026-03-02 12:00:00.0000 1 Board room"});

    db.execute("delete from PM_EVENTS where EVENT_ID = :E", {{"E", event}});
    app.ui.expectMessage("The record has been deleted by another user, or is no longer available to you.");
    dragTwoHoursLater();
    app.ui.verify();
    EXPECT_EQ(db.rows(stored), QStringList{});
}

TEST(Events, TheServerLetsOnlyTheOwnerChangeAnEventAndKeepsPrivateOnesToHim)
{
    TestServices services(TestServices::Server, TestServices::NotStarted);
    TestDatabase& db = services.database();
    const qint64 anna = services.addUser("ANNA", {{"PMEvents", aclWrite}});
    services.addUser("BEN", {{"PMEvents", aclWrite}, {"PMEventsAll", aclRead}, {"PMEventsOffice", aclRead}});
    services.addUser("NOBODY");
    const auto as = [&](const QString& login, const QString& sql) -> QString {
        try {
            Connection connection(db.options(login));
            if (sql.startsWith("execute procedure ADD_PM_EVENT")) {
                const QString key = connection.defaultTransaction().scalar(SqlText::dynamic(sql)).toString();
                connection.defaultTransaction().commit();
                return key;
            }
            if (sql.startsWith("execute")) {
                connection.defaultTransaction().execute(SqlText::dynamic(sql));
                connection.defaultTransaction().commit();
                return {};
            }
            QStringList lines;
            for (const Query& row : connection.defaultTransaction().query(SqlText::dynamic(sql))) {
                QStringList values;
                for (int i = 0; i < std::ssize(row.columns()); ++i)
                    values << row[i].toString();
                lines << values.join('|');
            }
            connection.defaultTransaction().commit();
            return lines.join(';');
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
    };
    const QString add = "execute procedure ADD_PM_EVENT(null, '%1', null, null, 0, '2026-03-02 09:00', '%2', 2, "
                        "null, 0, 0, %3, null, null, -1, %4, null, null, null, null, 0)";
    const QString open = as("ANNA", add.arg("Open", "2026-03-02 10:00", "0", "null"));
    const QString hidden = as("ANNA", add.arg("Hidden", "2026-03-02 10:00", "1", "null"));
    ASSERT_GT(open.toLongLong(), 0) << open.toStdString();
    EXPECT_EQ(db.rows("select EMPLOYEE_ID, FOLDER_ID is not null, THREAD_ID is not null from PM_EVENTS order by 1"),
              (QStringList{QString("%1|1|1").arg(anna), QString("%1|1|1").arg(anna)}))
        << "the owner is the caller, and each event has its folder and discussion";
    EXPECT_EQ(db.scalar("select count(*) from PM_EVENT_ATTENDEES where WILL_ATTEND = 1"), 2);

    for (const char* view : {"VIEW_USER_PM_EVENTS_A", "VIEW_USER_VISIBLE_PM_EVENTS"})
        EXPECT_EQ(as("BEN", QString("select EVENT_CAPTION from %1").arg(view)), "Open") << view;
    EXPECT_EQ(as("BEN", "select count(*) from VIEW_USER_PM_EVENTS"), "0");
    EXPECT_EQ(as("ANNA", "select count(*) from VIEW_USER_PM_EVENTS"), "2");
    EXPECT_TRUE(as("ANNA", "select count(*) from VIEW_USER_PM_EVENTS_A").contains("no permission"));
    EXPECT_TRUE(as("NOBODY", "select count(*) from VIEW_USER_VISIBLE_PM_EVENTS").contains("no permission"));
    EXPECT_TRUE(as("BEN", "select count(*) from PM_EVENTS").contains("no permission"));

    const QString update = "execute procedure UPDATE_PM_EVENT(%1, 'Taken', null, null, 0, '2026-03-02 09:00', "
                           "'2026-03-02 10:00', 2, null, 0, 0, 0, null, null, -1, null, null, null, null, null, 0)";
    EXPECT_TRUE(as("BEN", update.arg(open)).contains("ERRPMEVENTCANNOTCHANGEPERSEVENT"));
    // As the calendar saves a drag, naming what it changed.
    EXPECT_TRUE(as("BEN", update.arg(open).replace(", 0)", ", 0, ',EVENT_CAPTION,')"))
                    .contains("ERRPMEVENTCANNOTCHANGEPERSEVENT"));
    EXPECT_TRUE(
        as("BEN", "execute procedure DELETE_PM_EVENT(" + open + ")").contains("ERRPMEVENTCANNOTCHANGEPERSEVENT"));
    // Anna's private event is one that Ben does not see: he is answered as for a key that no event has, as gone, and so
    // learns nothing of which keys her private events have.
    const QString none = "1999999999";
    for (const QString& named : {hidden, none}) {
        SCOPED_TRACE(named.toStdString());
        for (const QString& columns : {QString(", 0)"), QString(", 0, ',EVENT_CAPTION,')")}) {
            const QString answer = as("BEN", update.arg(named).replace(", 0)", columns));
            EXPECT_TRUE(answer.contains("ERRROWGONE")) << answer.toStdString();
        }
        EXPECT_TRUE(as("BEN", "execute procedure DELETE_PM_EVENT(" + named + ")").contains("ERRROWGONE"));
    }
    EXPECT_TRUE(as("NOBODY", update.arg(open)).contains("no permission"));
    EXPECT_TRUE(as("ANNA", add.arg("Backwards", "2026-03-02 08:00", "0", "null")).contains("ERRPMEVENTBADPERIOD"));
    EXPECT_TRUE(
        as("ANNA", add.arg("Rule", "2026-03-02 10:00", "0", "'every Monday'")).contains("ERRPMEVENTBADRECURRENCE"));
    EXPECT_EQ(db.rows("select EVENT_CAPTION from PM_EVENTS order by EVENT_ID"), (QStringList{"Open", "Hidden"}));

    EXPECT_EQ(as("ANNA", update.arg(hidden)), "");
    EXPECT_EQ(as("ANNA", "execute procedure DELETE_PM_EVENT(" + open + ")"), "");
    EXPECT_EQ(db.rows("select EVENT_CAPTION from PM_EVENTS"), QStringList{"Taken"});
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS where OBJECT_TYPE = 'Event'"), 1)
        << "the deleted event's folder went with it";
}

} // namespace
} // namespace quenley::test
