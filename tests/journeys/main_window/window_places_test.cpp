#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "engagement/archive/create_archive_form.h"
#include "engagement/views/steps_form.h"
#include "platform/report/preview/preview_window.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "services/messaging/queue_window/mail_queue_frame.h"
#include "services/reports/choose_report_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"
#include "ui/dialogs/gui_form.h"
#include "ui/dialogs/set_password_dialog.h"
#include "ui/dialogs/user_details_form.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <gmock/gmock.h>

#include <csignal>

namespace quenley::test {
namespace {

/// Set in the copy of the test that runs on the framed display.
constexpr char kFramedDisplay[] = "QUENLEY_TEST_FRAMED_DISPLAY";
/// The process of that display's window manager.
constexpr char kWindowManager[] = "QUENLEY_TEST_WINDOW_MANAGER";
/// How long a window stands in the same place before the window manager is taken to be done with it.
constexpr int kStillMilliseconds = 300;

/// A display of its own with a window manager, which frames each window only after the program has placed it, as the
/// user's desktop does. The tests otherwise run off screen, where windows have no frame at all.
class FramedDisplay
{
public:
    FramedDisplay()
    {
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted() || !m_server.waitForReadyRead(20000))
            return;
        m_display = ':' + QString::fromLatin1(m_server.readLine()).trimmed();
        const QString ready = m_folder.filePath("ready");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        m_manager.setProcessEnvironment(environment);
        m_manager.start("openbox", {"--sm-disable", "--startup", "touch " + ready});
        if (!m_manager.waitForStarted() || !UiDriver::waitUntil([&] { return QFile::exists(ready); }))
            m_display.clear();
    }

    ~FramedDisplay()
    {
        for (QProcess* process : {&m_manager, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
        }
    }

    /// Empty when the display or its window manager did not start.
    QString name() const { return m_display; }
    qint64 manager() const { return m_manager.processId(); }

private:
    QTemporaryDir m_folder;
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
};

/// Runs the test that is running now once more, in a program of its own on a framed display.
void runOnFramedDisplay()
{
    // Both are in the project's package list: a machine without them is not set up, and the test says so.
    ASSERT_FALSE(findProgram("openbox").isEmpty() || findProgram("Xvfb").isEmpty())
        << "needs openbox and Xvfb (the packages openbox and xvfb) to put windows in frames";
    const FramedDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb or openbox did not start";
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const ProcessResult run = runProcess({QCoreApplication::applicationFilePath(),
                                          {QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())},
                                          {{"DISPLAY", display.name()},
                                           {"QUENLEY_TEST_PLATFORM", "xcb"},
                                           {kFramedDisplay, "1"},
                                           {kWindowManager, QString::number(display.manager())}}});
    EXPECT_TRUE(run.succeeded() && run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
}

std::string text(QPoint point)
{
    return QString("%1,%2").arg(point.x()).arg(point.y()).toStdString();
}

/// Holds the window manager still while it lives, as one that is slow to frame what the program shows: the windows
/// shown meanwhile have no frame yet.
class SlowWindowManager
{
public:
    SlowWindowManager() : m_process(qEnvironmentVariableIntValue(kWindowManager)) { resume(false); }
    ~SlowWindowManager() { resume(); }

    void resume(bool now = true)
    {
        if (m_process > 0)
            ::kill(m_process, now ? SIGCONT : SIGSTOP);
        if (now)
            m_process = 0;
    }

private:
    pid_t m_process;
};

/// Waits until the window manager has shown the window, framed unless `frameKnown` is false, and left it where it is
/// for a while.
QRect settledPlace(QWidget& window, bool frameKnown)
{
    QRect last;
    QElapsedTimer still;
    UiDriver::waitUntil(
        [&] {
            const QRect now = window.frameGeometry();
            const bool shown = (now != window.geometry() || !frameKnown) && window.windowHandle() &&
                               window.windowHandle()->isExposed();
            if (now != last || !shown)
                still.start();
            last = now;
            return shown && still.elapsed() >= kStillMilliseconds;
        },
        20000);
    return window.frameGeometry();
}

/// Waits until the window manager has framed and shown the window and left it where it is for a while.
QRect framed(QWidget& window)
{
    settledPlace(window, true);
    EXPECT_NE(window.frameGeometry(), window.geometry()) << "the window was never framed";
    return window.frameGeometry();
}

/// Where the first window of its kind is put as it is shown: before the window manager has framed it, as its frame
/// is guessed then.
template <class Window>
class PlaceAsShown : public QObject
{
public:
    PlaceAsShown() { qApp->installEventFilter(this); }
    ~PlaceAsShown() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_place.isNull())
            if (auto* window = dynamic_cast<Window*>(watched); window && window->isWindow())
                m_place = window->geometry();
        return false;
    }

    QRect place() const { return m_place; }

private:
    QRect m_place;
};

/// How far the window's frame stands out of its inside on each side.
QMargins marginsOf(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

/// Where each opening of the dialog stood, in its frame.
template <class Dialog>
QList<QRect> openings(TestApp& app, const QString& command, int times)
{
    QList<QRect> places;
    for (int i = 0; i < times; ++i) {
        app.ui.expectDialog<Dialog>([&](Dialog& dialog) {
            places << framed(dialog);
            app.ui.press(dialog, "Esc");
        });
        app.trigger(command);
        app.ui.verify();
    }
    return places;
}

// The main window shown normal, away from the screen's edges, and its frame once the window manager has framed it.
QRect showInTheMiddle(TMain& main)
{
    main.showNormal();
    main.setGeometry(250, 150, 800, 500);
    return framed(main);
}

// A dialog opens where the user left it, however often it is opened; the first time it stands over the middle of the
// main window, and whole on the screen also where the main window is not.
TEST(WindowPlaces, ADialogOpensWhereItWasLeftAndFirstOverTheMainWindowWholeOnTheScreen)
{
    if (!qEnvironmentVariableIsSet(kFramedDisplay))
        return runOnFramedDisplay();

    TestApp app;
    TMain& main = app.mainWindow();
    const QRect mainFrame = showInTheMiddle(main);

    const QList<QRect> places = openings<TVelGUIForm>(app, "acServiceGUI", 3);
    ASSERT_EQ(places.size(), 3);
    EXPECT_LE((places[0].center() - mainFrame.center()).manhattanLength(), 2)
        << "dialog's middle at " << text(places[0].center()) << ", main window's at " << text(mainFrame.center());
    EXPECT_EQ(text(places[1].topLeft()), text(places[0].topLeft())) << "the second opening";
    EXPECT_EQ(text(places[2].topLeft()), text(places[0].topLeft())) << "the third opening";

    // Over the middle of a main window in the screen's bottom right corner it would stand partly off the screen.
    const QRect screen = main.screen()->availableGeometry();
    main.move(screen.right() - 300, screen.bottom() - 200);
    framed(main);
    const PlaceAsShown<TVelACLFormUserDetails> shown;
    const QList<QRect> cornered = openings<TVelACLFormUserDetails>(app, "acServiceUserDetails", 1);
    ASSERT_EQ(cornered.size(), 1);
    EXPECT_TRUE(screen.contains(cornered[0]))
        << "dialog from " << text(cornered[0].topLeft()) << " to " << text(cornered[0].bottomRight())
        << " on a screen to " << text(screen.bottomRight());
    // It is put there before it has a frame, guessing it as wide as the main window's: it need not move once framed.
    const QRect guessed = shown.place() + marginsOf(main);
    EXPECT_TRUE(screen.contains(guessed))
        << "placed with its frame guessed from " << text(guessed.topLeft()) << " to " << text(guessed.bottomRight())
        << " on a screen to " << text(screen.bottomRight());
}

// With no place stored, the main window opens in the middle of the screen with its frame whole on it: the title bar
// stands on the screen, not above its top edge, although the window was placed before it had a frame.
TEST(WindowPlaces, TheMainWindowFirstOpensWithItsFrameWholeOnTheScreen)
{
    if (!qEnvironmentVariableIsSet(kFramedDisplay))
        return runOnFramedDisplay();

    TestApp app;
    TMain& main = app.mainWindow();
    const QRect frame = framed(main);
    const QRect screen = main.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "frame from " << text(frame.topLeft()) << " to " << text(frame.bottomRight())
                                        << " on a screen from " << text(screen.topLeft()) << " to "
                                        << text(screen.bottomRight());
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 2) << "frame's middle at " << text(frame.center());
}

// A dialog opened from a dialog that the window manager has not framed yet, both near the screen's bottom right
// corner, is put with its frame guessed from the window below it: it took none and stood with its edges off the screen
// until framed.
TEST(WindowPlaces, ADialogOverADialogNotFramedYetTakesTheFrameOfTheWindowBelow)
{
    if (!qEnvironmentVariableIsSet(kFramedDisplay))
        return runOnFramedDisplay();

    TestApp app;
    TMain& main = app.mainWindow();
    showInTheMiddle(main);
    const QRect screen = main.screen()->availableGeometry();
    main.move(screen.right() - 300, screen.bottom() - 200);
    framed(main);
    const PlaceAsShown<TVelDialogSetPassword> shown;
    QRect frame;
    SlowWindowManager slow;
    app.ui.expectDialog<TVelACLFormUserDetails>([&](TVelACLFormUserDetails& details) {
        app.ui.expectDialog<TVelDialogSetPassword>([&](TVelDialogSetPassword& password) {
            slow.resume();
            frame = framed(password);
            app.ui.press(password, "Esc");
        });
        TInstance<TVelDialogSetPassword>().ShowModal();
        app.ui.press(details, "Esc");
    });
    app.trigger("acServiceUserDetails");
    app.ui.verify();
    ASSERT_FALSE(frame.isNull()) << "no dialog";
    EXPECT_TRUE(screen.contains(frame)) << "frame from " << text(frame.topLeft()) << " to "
                                        << text(frame.bottomRight());
    const QRect guessed = shown.place() + marginsOf(main);
    EXPECT_TRUE(screen.contains(guessed))
        << "placed with its frame guessed from " << text(guessed.topLeft()) << " to " << text(guessed.bottomRight())
        << " on a screen to " << text(screen.bottomRight());
}

// A report's preview takes most of the screen's height. Qt places it over the main window before it has a frame, as
// if it were framed, and the title bar that the window manager then added stood above the screen's top.
TEST(WindowPlaces, AReportsPreviewOpensWithItsTitleBarOnTheScreen)
{
    if (!qEnvironmentVariableIsSet(kFramedDisplay))
        return runOnFramedDisplay();

    TestApp app;
    AuditApp->Audits().SetCurrentAuditID(addBareEngagement(app.database(), addSampleMethodology()));
    // Near the screen's top, so that the preview, centred over it, reaches the top.
    TMain& main = app.mainWindow();
    main.showNormal();
    main.setGeometry(100, 40, 800, 300);
    framed(main);
    const PlaceAsShown<report::PreviewWindow> shown;
    QRect frame;
    QRect inside;
    // The list of reports is chosen from before the window manager has framed it, and the preview is put over it.
    SlowWindowManager slow;
    app.ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
        GridDriver list(chooser);
        app.ui.expectDialog<report::PreviewWindow>([&](report::PreviewWindow& preview) {
            slow.resume();
            frame = framed(preview);
            inside = preview.geometry();
            app.ui.trigger(preview, "acClose");
        });
        list.doubleClick(list->currentRow());
        app.ui.trigger(chooser, "acClose");
    });
    app.trigger("acAuditPrintTemplates");
    const QRect screen = main.screen()->availableGeometry();
    ASSERT_FALSE(frame.isNull()) << "no preview";
    EXPECT_GT(inside.height(), screen.height() * 4 / 5) << "a preview that leaves room enough shows nothing";
    EXPECT_TRUE(screen.contains(frame)) << "frame from " << text(frame.topLeft()) << " to " << text(frame.bottomRight())
                                        << " on a screen from " << text(screen.topLeft()) << " to "
                                        << text(screen.bottomRight());
    // So it was put before it had a frame, which it took to be as wide as that of the window under the list, framed
    // alike: it need not move once framed.
    const QRect guessed = shown.place() + marginsOf(main);
    EXPECT_TRUE(screen.contains(guessed))
        << "placed with its frame guessed from " << text(guessed.topLeft()) << " to " << text(guessed.bottomRight());
}

// The e-mail queue, a window of its own beside the main window, opens in the middle of the screen with its frame whole
// on it, where the window manager put it at the screen's left edge.
TEST(WindowPlaces, TheMailQueueOpensInTheMiddleOfTheScreenWithItsFrameWholeOnIt)
{
    if (!qEnvironmentVariableIsSet(kFramedDisplay))
        return runOnFramedDisplay();

    TestApp app;
    TMain& main = app.mainWindow();
    framed(main);
    QWidget* queue = ShowMailQueueWindow();
    ASSERT_TRUE(queue);
    const QRect frame = framed(*queue);
    const QRect screen = main.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "frame from " << text(frame.topLeft()) << " to " << text(frame.bottomRight())
                                        << " on a screen from " << text(screen.topLeft()) << " to "
                                        << text(screen.bottomRight());
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 2) << "frame's middle at " << text(frame.center());
    // Placed before it had a frame, it keeps its inside in the middle, and its title bar adds to the frame above.
    EXPECT_LE(std::abs(queue->geometry().center().y() - screen.center().y()), 2)
        << "inside's middle at " << text(queue->geometry().center());
    queue->close();
}

// The engagement window's own command puts the main window away while the engagement file is asked for and written.
// Its dialog then opens in the middle of the screen with its frame whole on it, where it stood in the screen's top
// left corner over the window put away, and kept that place from then on.
TEST(WindowPlaces, TheEngagementFilesDialogOpensInTheMiddleOfTheScreenWhileTheMainWindowIsAway)
{
    if (!qEnvironmentVariableIsSet(kFramedDisplay))
        return runOnFramedDisplay();

    TestApp app;
    writeSampleFirm(VelDM->cnVel);
    TMain& main = app.mainWindow();
    main.showMaximized();
    framed(main);
    TAuditDataStepsForm& window = OpenEngagement(app, "Calder Mills Ltd");
    QRect frame;
    bool mainShown = true;
    app.ui.expectDialog<TAuditDataMethodsCreateAuditArchive>([&](TAuditDataMethodsCreateAuditArchive& dialog) {
        mainShown = main.isVisible();
        // Where the window manager left it. A program with no other window shown may not learn of the frame that it
        // added, now and then under load; then its inside tells where it stands.
        frame = settledPlace(dialog, false);
        app.ui.trigger(dialog, "acCancel");
    });
    app.ui.trigger(window, "acCreateAuditArchive");
    app.ui.verify();
    EXPECT_FALSE(mainShown) << "the main window stayed while the dialog was open";
    const QRect screen = main.screen()->availableGeometry();
    ASSERT_FALSE(frame.isNull()) << "no dialog";
    EXPECT_TRUE(screen.contains(frame)) << "frame from " << text(frame.topLeft()) << " to " << text(frame.bottomRight())
                                        << " on a screen from " << text(screen.topLeft()) << " to "
                                        << text(screen.bottomRight());
    EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 40)
        << "dialog's middle at " << text(frame.center()) << ", the screen's at " << text(screen.center());
}

} // namespace
} // namespace quenley::test
