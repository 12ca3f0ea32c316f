#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/audit_app.h"
#include "core/modules/contractors.h"
#include "core/modules/engagement_manager.h"
#include "core/rights/acl.h"
#include "core/rights/acl_dm.h"
#include "engagement/lifecycle/user_audits_form.h"
#include "help_opened.h"
#include "methodology/structure/editor/steps_form.h"
#include "methodology/structure/library/methods_form.h"
#include "platform/archive/archive.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_model.h"
#include "platform/report/designer/designer_window.h"
#include "platform/system/desktop.h"
#include "platform/system/folders.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/ribbon/application_menu.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "platform/widgets/theme/theme.h"
#include "practice/timesheet/report/timesheet_report.h"
#include "practice/work/events/events_form.h"
#include "services/messaging/messaging_service.h"
#include "services/messaging/templates/templates_forms.h"
#include "services/reports/choose_report_form.h"
#include "support/app/test_app.h"
#include "support/database/test_server.h"
#include "support/grid/grid_driver.h"
#include "support/ui/look_checks.h"
#include "templates_printed.h"
#include "ui/help/help_viewer.h"
#include "ui/options/settings_form.h"
#include "ui/templates/data/saving_window.h"
#include "util/databases/dialogs/logon_dialog.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <optional>
#include <set>

namespace quenley::test {
namespace {

/// The class names of Qt's plain windows, which a window of ours reports when it declares no class of its own.
const QStringList kPlainWindows{"QDialog", "QWidget", "QMainWindow", "QFrame"};

const QSize kSmallestScreen(1366, 768);

/// These end the program, close the engagement or need an outside server.
const QStringList kLeftOut{"acServiceExit", "acServiceRestartApp", "acAuditCloseCurrent",
                           "acHelpSupport", "acRemoteSupport",     "acCheck"};

/// Inside a window, the commands that close it, change or destroy data, send mail, and the editors' own buttons are
/// not tried: the tour looks, it does not edit. A window's Save and OK would also close it before its other commands
/// were tried.
const QRegularExpression kNotTriedInside("Close|Exit|Cancel|Delete|Remove|Merge|Restart|Clear|Reset|Append|Insert|Post|"
                                         "Paste|^acGridEdit$|^acDS|^acSend$|^acSave$|^acOK$|:",
                                         QRegularExpression::CaseInsensitiveOption);

const QString kSampleMethod = "Financial statement audit";

/// Runs every command of the main window on the sample firm, and those of the windows they open, and leaves a picture
/// of what each opens.
class Tour : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        app.ui.onOtherDialog([this](QWidget& dialog) {
            if (auto* message = qobject_cast<QMessageBox*>(&dialog))
                return answer(*message);
            ++m_shown;
            look(dialog, dialog, m_path);
            visitInside(dialog);
            close(dialog);
        });
        usePalette();
    }

    /// On a copy of the sample firm.
    void startOnSample()
    {
        ASSERT_TRUE(app.startWith({"--sample"}));
        started();
    }

    void started()
    {
        // The start applies the palette of the user's settings.
        usePalette();
        main().resize(kSmallestScreen);
        UiDriver::settle();
    }

    void usePalette() const
    {
        Theme::instance().setPaletteName(GetParam());
        ASSERT_EQ(Theme::instance().paletteName(), GetParam());
    }

    TMain& main() { return app.mainWindow(); }

    void screenshot(QWidget& window, const QString& name) const
    {
        // The main window is pictured as the smallest screen shows it.
        if (dynamic_cast<const TMain*>(&window)) {
            EXPECT_EQ(QString("%1x%2").arg(window.width()).arg(window.height()), "1366x768") << qPrintable(name);
        }
        static const QRegularExpression unsafe("[^A-Za-z0-9_.]+");
        UiDriver::screenshot(
            window, QString("tour_%1_%2").arg(QString(GetParam()).toLower(), QString(name).replace(unsafe, "-")));
    }

    /// Runs a command and looks at, works and closes whatever it opens.
    void visit(QObject& owner, QAction& command)
    {
        const QString path = m_path.isEmpty() ? command.objectName() : m_path + "_" + command.objectName();
        const QScopedValueRollback pathScope(m_path, path);
        const QScopedValueRollback depthScope(m_depth, m_depth + 1);
        SCOPED_TRACE(qPrintable(path));

        const QList<QWidget*> before = openWindows();
        const int shownBefore = m_shown;
        const qsizetype handedBefore = desktop.opened.size();
        if (&owner == &main()) {
            app.trigger(command.objectName());
        } else {
            command.trigger();
            UiDriver::settle();
        }
        // Closing one window may take others with it.
        const QList<QWidget*> opened = openWindows();
        const bool showed = m_shown > shownBefore || desktop.opened.size() > handedBefore ||
                            std::ranges::any_of(opened, [&](QWidget* window) { return !before.contains(window); });
        // A command of the main window that is offered does something that the user sees; the head of a sub-menu
        // only drops its menu down.
        EXPECT_TRUE(showed || &owner != &main() || isMenuHead(command)) << qPrintable(path) << " shows nothing";
        for (const QPointer<QWidget>& alive : QList<QPointer<QWidget>>(opened.begin(), opened.end())) {
            if (!alive || before.contains(alive))
                continue;
            look(*alive, alive->isWindow() ? *alive : main(), path);
            if (alive)
                visitInside(*alive);
            if (alive)
                close(*alive);
        }
        UiDriver::settle();
    }

    /// Whether the command's button on the ribbon, or on a bar of the main window, drops its sub-menu down.
    bool isMenuHead(const QAction& command)
    {
        const QList<RibbonButton*> buttons = main().findChildren<RibbonButton*>();
        if (std::ranges::any_of(buttons, [&](const RibbonButton* button) { return button->menuHead() == &command; }))
            return true;
        // The tabs of an engagement hold theirs whether or not they are built now.
        const std::function<bool(const RibbonItems&)> holds = [&](const RibbonItems& items) {
            return std::ranges::any_of(items, [&](const RibbonItem& item) {
                return (item.menuOnly && item.action == &command) || holds(item.children);
            });
        };
        return holds(main().findChild<Ribbon*>({}, Qt::FindDirectChildrenOnly)->availableItems());
    }

    /// The commands of a window that the tour has opened, each kind of window once.
    void visitInside(QWidget& window)
    {
        if (m_depth > 1)
            return;
        if (dynamic_cast<TVelFormProperties*>(&window))
            visitPages(window);
        const QPointer alive(&window);
        // A command may rebuild the window and so destroy commands not yet tried.
        QList<QPointer<Action>> commands;
        for (Action* command : window.findChildren<Action*>())
            commands << command;
        for (const QPointer<Action>& command : commands) {
            if (!alive)
                return;
            if (!command || !isWorthTrying(*command))
                continue;
            const QObject* owner = command->parent();
            if (!m_tried.insert(QString(typeid(*owner).name()) + "::" + command->objectName()).second)
                continue;
            visit(window, *command);
        }
    }

    /// Each page of the settings window.
    void visitPages(QWidget& window) const
    {
        auto* tree = window.findChild<QTreeWidget*>();
        ASSERT_TRUE(tree);
        for (int group = 0; group < tree->topLevelItemCount(); ++group) {
            QTreeWidgetItem* pages = tree->topLevelItem(group);
            for (int page = 0; page < pages->childCount(); ++page) {
                tree->setCurrentItem(pages->child(page));
                UiDriver::settle();
                screenshot(window, QString("%1_%2_%3").arg(m_path, pages->text(0), pages->child(page)->text(0)));
            }
        }
    }

    static bool isWorthTrying(Action& command)
    {
        command.update();
        // The rules of a layout ride on actions that nobody sees.
        if (command.objectName().isEmpty() && command.text().isEmpty())
            return false;
        if (command.isVisible()) {
            EXPECT_THAT(commandFaults(command), testing::IsEmpty());
        }
        return command.isVisible() && command.isEnabled() && !command.isCheckable() && !command.menu() &&
               !command.objectName().isEmpty() && !command.objectName().contains(kNotTriedInside) &&
               !kLeftOut.contains(command.objectName());
    }

    /// The child windows of the main window and the other windows on screen.
    QList<QWidget*> openWindows()
    {
        QList<QWidget*> windows = main().findChild<WindowTabs*>()->windows();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != &main() && window->isVisible() && !windows.contains(window))
                windows << window;
        }
        return windows;
    }

    void close(QWidget& window)
    {
        const QScopedValueRollback closing(m_closing, true);
        const QPointer alive(&window);
        EXPECT_TRUE(window.close()) << qPrintable(window.windowTitle());
        UiDriver::settle();
        // A modal window's own loop ends when it is hidden.
        if (alive && alive->isVisible())
            alive->hide();
    }

    /// A window may ask whether to save as it closes, and a command inside one may ask before it acts or tell that
    /// there is nothing to do. Warnings and errors are faults.
    void answer(QMessageBox& message)
    {
        ++m_shown;
        if (!m_printing.isEmpty()) {
            ADD_FAILURE() << qPrintable(m_printing) << ": " << qPrintable(message.text());
            message.close();
            return;
        }
        screenshot(message, m_path + "_message");
        EXPECT_THAT(lookFaults(message), testing::IsEmpty()) << qPrintable(m_path + "_message");
        // The program's messages show their kind by a picture of their own and name it in their title.
        const bool error = message.icon() == QMessageBox::Critical || message.windowTitle() == "Error";
        const bool warning = message.icon() == QMessageBox::Warning || message.windowTitle() == "Warning";
        const bool fault = error || (!m_closing && warning);
        EXPECT_FALSE(fault) << qPrintable(m_path + ": " + message.text());
        for (const char* refusal : {"No", "Cancel", "OK", "Close"}) {
            for (QAbstractButton* button : message.buttons()) {
                if (button->text().remove('&') == refusal) {
                    button->click();
                    return;
                }
            }
        }
        message.close();
    }

    void look(QWidget& window, QWidget& frame, const QString& name) const
    {
        EXPECT_THAT(UiDriver::waitForOfficeFonts(frame), testing::IsEmpty())
            << qPrintable(name) << ": the ribbon's font boxes stay empty";
        screenshot(frame, name);
        EXPECT_FALSE(window.windowTitle().isEmpty()) << qPrintable(name);
        // Once, in the light palette.
        if (GetParam() == std::string_view("Default"))
            printEveryBuiltInTemplate(window, m_printed, m_printing);
        EXPECT_THAT(lookFaults(window), testing::IsEmpty()) << qPrintable(name);
        lookAtPages(window, frame, name);
        fitsWithItsSearchPanels(window, frame, name);
        // The contents page belongs to the main window; every other window of ours has a topic of its own.
        if (dynamic_cast<TVelTemplateBaseForm*>(&window)) {
            EXPECT_NE(helpContext(&window), 1) << qPrintable(name + ": " + window.windowTitle() + " has no help topic");
        }
        // Qt's own dialogs, for files, colours and the like, bring their own help, and the help window is the help;
        // a window of ours that declares no class of its own still names its topic.
        const QString kind = window.metaObject()->className();
        const bool qtsOwn = kind.startsWith('Q') && !kPlainWindows.contains(kind);
        EXPECT_TRUE(helpContext(&window) != 0 || qtsOwn || dynamic_cast<TSimpleHelpHtmlViewerForm*>(&window))
            << qPrintable(name + ": " + kind + " \"" + window.windowTitle() + "\" has no help");
        const QSize room = windowsTakeAShareOfTheScreen ? frame.screen()->availableSize() : kSmallestScreen;
        EXPECT_EQ(frame.size().boundedTo(room), frame.size()) << "It does not fit a small screen";
        for (const QWidget* part : window.findChildren<QWidget*>() + QList{&window}) {
            const int context = helpContext(part);
            ASSERT_TRUE(context == 0 || m_helpPages.contains(QString("%1.html").arg(context)))
                << "There is no help page for context " << context;
        }
        // Once, in the light palette.
        if (GetParam() == std::string_view("Default")) {
            EXPECT_EQ(helpTopicFault(window, m_helpOpened), "") << qPrintable(name);
        }
    }

    /// A window in a tab of the main window still leaves it whole on a small screen when the user opens the search
    /// panel of each of its lists; they are closed again after.
    static void fitsWithItsSearchPanels(QWidget& window, QWidget& frame, const QString& name)
    {
        if (&frame == &window)
            return;
        const QSize before = frame.size();
        QList<QPointer<QWidget>> opened;
        for (DataGrid* grid : window.findChildren<DataGrid*>()) {
            const auto* line = grid->findChild<QLineEdit*>("edGridSearch");
            QWidget* bar = line ? line->parentWidget() : nullptr;
            if (grid->isVisible() && bar && !bar->isVisible() && grid->options().searchPanel == SearchPanel::OnDemand) {
                grid->showSearchPanel();
                opened << bar;
            }
        }
        // The layouts are asked afresh, as the window's next change would ask them, and the main window grows by what
        // they need.
        const auto askAfresh = [&] {
            UiDriver::settle();
            for (QLayout* layout : window.findChildren<QLayout*>())
                layout->invalidate();
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            UiDriver::settle();
        };
        askAfresh();
        EXPECT_LE(frame.minimumSizeHint().height(), kSmallestScreen.height())
            << qPrintable(name) << ": with the search panels of its " << opened.size()
            << " lists open the main window outgrows a small screen";
        for (const QPointer<QWidget>& bar : opened) {
            if (auto* close = bar ? bar->findChild<QToolButton*>({}, Qt::FindDirectChildrenOnly) : nullptr)
                close->click();
        }
        askAfresh();
        frame.resize(before);
        UiDriver::settle();
    }

    /// The other pages of the window's tab sets, as the user can choose them.
    void lookAtPages(QWidget& window, QWidget& frame, const QString& name) const
    {
        forEachOtherPage(window, [&](QTabWidget& tabs, int page) {
            screenshot(frame, QString("%1_%2_tab%3").arg(name, tabs.objectName()).arg(page));
            EXPECT_THAT(lookFaults(window), testing::IsEmpty()) << qPrintable(name + ": " + tabs.tabText(page));
        });
    }

    TAuditStructStepsForm& openSampleMethod()
    {
        app.trigger("acAuditStructures");
        auto* library = TFormUtils::FindForm<TAuditStructMethodsForm>();
        if (!library)
            throw Error("The library did not open");
        GridDriver(*library, "dgMethods").select("STRUCTURE_NAME", kSampleMethod);
        app.ui.trigger(*library, "acEditMethod");
        auto* editor = TFormUtils::FindForm<TAuditStructStepsForm>();
        if (!editor)
            throw Error("The methodology editor did not open");
        return *editor;
    }

    /// Opens the editor of every row of the focused section whose kind has not been seen yet.
    void openItems(TAuditStructStepsForm& editor, const QString& section, std::set<QString>& seen)
    {
        GridDriver items(editor, "ilv");
        const QStringList kinds = items.rows({"Type"});
        for (int row = 0; row < kinds.size(); ++row) {
            if (!seen.insert(kinds[row]).second && kinds[row] != "System")
                continue;
            items.click(row);
            const QString name = items.cell(row, "Name");
            const QScopedValueRollback path(m_path, QString("acAuditStructures_%1_%2").arg(section).arg(row));
            SCOPED_TRACE(qPrintable(name));
            m_depth = 1;
            app.ui.trigger(editor, "acItemOpen");
            m_depth = 0;
        }
    }

    /// Visits the command as the tour does, its pictures named as if the tour had come there by `path`.
    void visitBy(const QString& path, QObject& owner, QAction& command)
    {
        const QScopedValueRollback pathScope(m_path, path);
        visit(owner, command);
    }

    /// The report types whose shipped templates the tour has printed.
    const QStringList& printed() const { return m_printed; }
    /// Prints every template shipped for the type, as the tour's look at a list of templates does.
    void printTemplates(TReportTemplate& type) { printEveryBuiltInTemplate(type, m_printed, m_printing); }

    /// The windows looked at size themselves as a share of their screen, which the tests' screen makes larger than the
    /// smallest one: they need only fit it.
    bool windowsTakeAShareOfTheScreen = false;
    TestApp app{TestApp::Embedded, TestApp::NotStarted};
    /// What a command hands to the desktop, a link's address say, stays with the tour.
    DesktopInterceptor desktop;

private:
    const QStringList m_helpPages = ArchiveReader(resourcePath("Quenley.help")).fileNames();
    QString m_path;
    int m_depth = 0;
    bool m_closing = false;
    /// The report types whose templates have been printed, and the template printing now.
    mutable QStringList m_printed;
    mutable QString m_printing;
    /// The help topics that F1 has opened.
    mutable std::set<int> m_helpOpened;
    /// The dialogs and messages that have been shown.
    int m_shown = 0;
    std::set<QString> m_tried;
};

TEST_P(Tour, EveryCommandOpensItsWindow)
{
    ASSERT_NO_FATAL_FAILURE(startOnSample());
    // Every command's feature is registered, so none is hidden for good.
    EXPECT_THAT(main().UnavailableCommands(), testing::IsEmpty());
    Ribbon& ribbon = *main().findChild<Ribbon*>({}, Qt::FindDirectChildrenOnly);
    for (const QString& tab : ribbon.shownTabs()) {
        ribbon.setActiveTab(tab);
        screenshot(main(), tab);
    }

    int visited = 0;
    for (QAction* command : main().findChildren<Action*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(qPrintable(command->objectName()));
        EXPECT_THAT(commandFaults(*command), testing::IsEmpty());
        if (!command->isVisible())
            continue;
        ++visited;
        if (!command->isCheckable() && !command->menu() && command->isEnabled() &&
            !kLeftOut.contains(command->objectName())) {
            visit(main(), *command);
            // The main window's form settings, loaded or reset, give it the size they hold: every window is looked
            // at on the smallest screen all the same.
            if (main().size() != kSmallestScreen) {
                main().resize(kSmallestScreen);
                UiDriver::settle();
            }
        }
    }
    EXPECT_GT(visited, kLeftOut.size());
}

TEST_P(Tour, TheSampleMethodologyOpensEachKindOfItemAndReferenceList)
{
    ASSERT_NO_FATAL_FAILURE(startOnSample());
    TAuditStructStepsForm& editor = openSampleMethod();
    screenshot(main(), "acAuditStructures_method");

    std::set<QString> seen;
    openItems(editor, "root", seen);
    std::function<void(TStepNode&)> walk = [&](TStepNode& section) {
        for (TStepNode& child : section.Children()) {
            ASSERT_TRUE(editor.Steps.select(&child));
            UiDriver::settle();
            openItems(editor, child.Shif(), seen);
            walk(child);
        }
    };
    walk(editor.Method());
    EXPECT_GE(seen.size(), 6u) << "The sample methodology lacks kinds of item";
}

/// Calls back when a window of that class is shown, before anyone answers it.
template <class Window>
class WhenShown : public QObject
{
public:
    explicit WhenShown(std::function<void(Window&)> callback) : m_callback(std::move(callback))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* window = dynamic_cast<Window*>(watched); window && event->type() == QEvent::Show) {
            QTimer::singleShot(0, this, [this, shown = QPointer(window)] {
                if (shown)
                    m_callback(*shown);
            });
        }
        return false;
    }

private:
    std::function<void(Window&)> m_callback;
};

/// The report designer opens on a template of one's own, which the walk of every command does not come to: it tries
/// the templates' Edit, in their edit mode, before their Copy has made one. A copy of the tickmarks' built-in template
/// opens in it.
TEST_P(Tour, TheReportDesignerOnACopyOfAListsTemplate)
{
    ASSERT_NO_FATAL_FAILURE(startOnSample());
    app.trigger("acNomTickmarks");
    QWidget& list = *main().findChild<WindowTabs*>()->windows().constLast();
    bool designed = false;
    app.ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
        app.ui.trigger(chooser, "acEditMode");
        app.ui.trigger(chooser, "acCopy");
        const QScopedValueRollback shared(windowsTakeAShareOfTheScreen, true);
        const WhenShown<report::DesignerWindow> designer([&](report::DesignerWindow&) { designed = true; });
        visitBy("acNomTickmarks_acPrintTemplate_acCopy", chooser, UiDriver::action(chooser, "acEditTemplate"));
        app.ui.trigger(chooser, "acCancel");
        app.ui.trigger(chooser, "acClose");
    });
    app.ui.trigger(list, "acPrintTemplate");
    EXPECT_TRUE(designed) << "the designer opened";
}

TEST_P(Tour, TheLogOnAndTheDatabaseDialogs)
{
    int logons = 0;
    const WhenShown<TFDLogonDialog> logon([&](TFDLogonDialog& dialog) {
        ++logons;
        look(dialog, dialog, "logon");
    });
    app.start();
    ASSERT_NO_FATAL_FAILURE(started());
    EXPECT_EQ(logons, 1);

    // The configured database makes its own commands available.
    visit(main(), UiDriver::action(main(), "acServiceDatabases"));
}

/// The application menu, before the user has opened an engagement and after, with its pane of recent projects.
TEST_P(Tour, TheApplicationMenuAndItsRecentProjects)
{
    ASSERT_NO_FATAL_FAILURE(startOnSample());
    auto& menu = *main().findChild<ApplicationMenu*>("dxmAppMenu");
    RibbonButton* button = nullptr;
    for (RibbonButton* each : main().findChildren<RibbonButton*>())
        button = each->accessibleName() == "File" ? each : button;
    ASSERT_TRUE(button);
    const auto lookAtMenu = [&](const QString& name, qsizetype entries) {
        QTest::mouseClick(button, Qt::LeftButton);
        UiDriver::settle();
        ASSERT_TRUE(menu.isVisible());
        EXPECT_EQ(menu.paneEntries().size(), entries);
        // The pane's first entry marked, as the keys leave it.
        if (entries > 0)
            QTest::keyClick(&menu, Qt::Key_Tab);
        screenshot(menu, name);
        EXPECT_THAT(lookFaults(menu), testing::IsEmpty()) << qPrintable(name);
        EXPECT_TRUE(menu.screen()->availableGeometry().contains(menu.frameGeometry())) << "It does not fit the screen";
        QTest::keyClick(&menu, Qt::Key_Escape);
        UiDriver::settle();
    };
    lookAtMenu("application_menu_empty", 0);
    // Each command draws a picture of its own: Remote support drew About's.
    QHash<QByteArray, QString> drawnBy;
    for (const QAction* command : menu.actions()) {
        if (command->isSeparator())
            continue;
        const QImage picture = command->icon().pixmap(16).toImage();
        const QByteArray drawing(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
        EXPECT_FALSE(drawnBy.contains(drawing))
            << qPrintable(command->text()) << " draws the picture of " << qPrintable(drawnBy.value(drawing));
        drawnBy.insert(drawing, command->text());
    }

    auto& choose = app.open<TAuditDataMethodsUserAudits>("acChooseAudit");
    GridDriver(choose.tlAudits).click(0);
    app.ui.trigger(choose, "acEditAudit");
    choose.close();
    TFormUtils::CloseTemplateForms();
    UiDriver::settle();
    lookAtMenu("application_menu_recent_projects", 1);
}

TEST_P(Tour, TheMessageQueueWithAMessageWaiting)
{
    ASSERT_NO_FATAL_FAILURE(startOnSample());
    // The sample firm has sent all it wrote; one reminder waits, so that the queue opens rather than saying so.
    VelMessaging().SendMessage("The signed letter of representation is due by Friday.", "Letter of representation",
                               {"accounts@caldermills.example"}, {}, false, {.AddToQueue = true});
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    visit(main(), UiDriver::action(main(), "acMessagingShowQueue"));
    const QFileInfo picture(QApplication::applicationDirPath() + "/../../screenshots/tour_" +
                            QString(GetParam()).toLower() + "_acMessagingShowQueue.png");
    EXPECT_TRUE(picture.exists() && picture.lastModified() >= started) << "the queue's window is pictured";
}

TEST_P(Tour, TheMessageTemplatesAndTheEditorOfANewOne)
{
    ASSERT_NO_FATAL_FAILURE(startOnSample());
    // A window's messaging menu and a message's Template button open the list; from there the editor is one step
    // deeper than the tour goes.
    QObject owner;
    QAction templates(&owner);
    templates.setObjectName("acMessageTemplates");
    QObject::connect(&templates, &QAction::triggered, &owner, [] { SelectMessageTemplate({}, nullptr); });
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    visitBy({}, owner, templates);
    for (const char* name : {"acMessageTemplates", "acMessageTemplates_acNew"}) {
        const QFileInfo picture(QApplication::applicationDirPath() + "/../../screenshots/tour_" +
                                QString(GetParam()).toLower() + "_" + name + ".png");
        EXPECT_TRUE(picture.exists() && picture.lastModified() >= started) << name << " is pictured";
    }
}

/// The events window opens on today, and the sample's year is 2026: the tour goes to the week of its planning meeting,
/// as a user would with "Go to Date", and pictures the firm's events there in the work week's view.
TEST_P(Tour, TheEventsOfTheSampleFirmInTheWeekOfItsPlanningMeeting)
{
    ASSERT_NO_FATAL_FAILURE(startOnSample());
    app.trigger("acWMEventsEdit");
    auto* events = TFormUtils::FindForm<TPMEventsForm>();
    ASSERT_TRUE(events);
    app.ui.expectDialog<QDialog>([](QDialog& dialog) {
        dialog.findChild<QCalendarWidget*>("clDate")->setSelectedDate(QDate(2026, 1, 12));
        dialog.accept();
    });
    app.ui.trigger(*events, "acGoToDate");
    app.ui.trigger(*events, "acWorkWeekView");
    // A box shows what fits of its text, wrapped, and ends in an ellipsis where the rest is left out.
    QStringList shown;
    for (const auto& [occurrence, place] : events->fraCalendar.View.placed())
        shown << events->fraCalendar.View.shownText(occurrence).replace('\n', ' ');
    shown.removeDuplicates();
    const auto startsWith = [](const QString& start) {
        return testing::Truly([start](const QString& text) { return text.startsWith(start); });
    };
    EXPECT_THAT(shown, testing::IsSupersetOf({startsWith("↻ Morning briefing"),
                                              startsWith("Planning meeting with the directors of Calder Mills"),
                                              startsWith("↻ Timesheets of the week")}));
    screenshot(main(), "acWMEventsEdit_sample_week");
    EXPECT_THAT(lookFaults(main()), testing::IsEmpty());
    // Print and its preview take the default template at once, with no list of templates to look at: every template
    // shipped for what they print is printed here, over the week shown.
    if (GetParam() == std::string_view("Default")) {
        DataSet lines;
        TReportTemplate report("PM", "Events");
        events->FillReport(report, lines);
        printTemplates(report);
        EXPECT_TRUE(printed().contains("PM.Events"));
    }
}

/// The clients' menu offers their merge only for several chosen clients, which the walk of the commands does not
/// choose: the window opens here on the sample's first two clients, and the tour looks at it without merging.
TEST_P(Tour, TheMergeOfTwoClients)
{
    ASSERT_NO_FATAL_FAILURE(startOnSample());
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    QList<qint64> clients;
    for (const char* which : {"first 1", "first 1 skip 1"})
        clients << read.scalar(SqlText::dynamic(QString("select %1 CONTRACTOR_ID from CRM_CONTRACTORS order by "
                                                        "CONTRACTOR_NAME")
                                                    .arg(which)))
                       .toInt64();
    read.commit();
    QObject owner;
    QAction merge(&owner);
    merge.setObjectName("acMergeClients");
    QObject::connect(&merge, &QAction::triggered, &owner,
                     [clients] { AuditApp->CRMContractors().MergeContractors(clients); });
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    visitBy({}, owner, merge);
    const QFileInfo picture(QApplication::applicationDirPath() + "/../../screenshots/tour_" +
                            QString(GetParam()).toLower() + "_acMergeClients.png");
    EXPECT_TRUE(picture.exists() && picture.lastModified() >= started) << "the merge window is pictured";
    EXPECT_EQ(Transaction(VelDM->cnVel, Transaction::ReadOnly)
                  .scalar(SqlText::dynamic("select count(*) from CRM_CONTRACTORS where CONTRACTOR_ID in (:A, :B)"),
                          {{"A", clients[0]}, {"B", clients[1]}})
                  .toInt(),
              2)
        << "both clients stay";
}

/// The report of all time records opens on this month, in which the sample has none, so the walk of the commands
/// never reaches the invoice of chosen records: the report is made here over the sample's year, its first record is
/// chosen, and the tour looks at the invoice window without storing an invoice.
TEST_P(Tour, TheInvoiceOfATimeRecordOfTheSample)
{
    ASSERT_NO_FATAL_FAILURE(startOnSample());
    auto& report = app.open<TAuditTimesheetReportAllRecords>("acTimesheetReportAllRecords");
    report.edFrom.setValue(QDate(2026, 1, 1));
    report.edTo.setValue(QDate(2026, 12, 31));
    app.ui.trigger(report, "acAll");
    app.ui.trigger(report, "acReport");
    ASSERT_GT(report.mtRecords.rowCount(), 0) << "the sample's time records of 2026";
    GridDriver(report.dgRecords).click(0);
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    visitBy("acTimesheetReportAllRecords", report, report.acInvoiceRecords);
    const QFileInfo picture(QApplication::applicationDirPath() + "/../../screenshots/tour_" +
                            QString(GetParam()).toLower() + "_acTimesheetReportAllRecords_acInvoiceRecords.png");
    EXPECT_TRUE(picture.exists() && picture.lastModified() >= started) << "the invoice window is pictured";
    EXPECT_EQ(Transaction(VelDM->cnVel, Transaction::ReadOnly)
                  .scalar(SqlText::dynamic("select count(*) from TIMESHEET_INVOICED_RECORDS"))
                  .toInt(),
              0)
        << "nothing is invoiced";
}

/// The editors that the firm's lists open print through lists of templates of their own, a step deeper than the walk of
/// the commands goes: the sample's quote and order and the firm's catalogue of risk factors are opened from their lists
/// here, and the tour works each editor, printing every template shipped for it.
TEST_P(Tour, TheEditorsThatTheListsOpenPrintEveryShippedTemplate)
{
    ASSERT_NO_FATAL_FAILURE(startOnSample());
    for (const char* command : {"acCRMQuotes", "acCRMOrders", "acRARisks"}) {
        SCOPED_TRACE(command);
        app.trigger(command);
        QWidget& list = *main().findChild<WindowTabs*>()->windows().constLast();
        GridDriver rows(list);
        ASSERT_GT(rows->model().rowCount(), 0) << "the sample's rows";
        rows.click(0);
        visitBy(command, list, UiDriver::action(list, "acEdit"));
        close(list);
    }
    if (GetParam() == std::string_view("Default")) {
        EXPECT_THAT(printed(), testing::IsSupersetOf({"CRM.Quote", "CRM.Order", "RA.Risks"}));
    }
}

/// One of the sample firm's staff: the assistant as she is, with every permission taken away, with every permission for
/// reading only, and on her engagement once it is completed; the manager and the partner as they are; and the
/// database's administrator, who holds every permission.
struct StaffCase
{
    const char* name;
    const char* login;
    /// The assistant's level of every permission code, or none to keep the sample's levels.
    std::optional<TACLType> everyCode;
    bool completed;
    QStringList offeredFirmWide;
    QStringList offeredOnTheEngagement;
    QStringList notOffered;
};

void PrintTo(const StaffCase& c, std::ostream* out)
{
    *out << c.name;
}

const StaffCase kStaffCases[] = {
    {"AsTheSampleHasHer",
     "NAIR",
     {},
     false,
     {"acNomCustomers", "acTimesheetAllRecords", "acChooseAudit"},
     {"acWorkOnAudit", "acAuditRiskRegister", "acReportNotes"},
     {"acRAStrategicPlans", "acAuditEditCurrent", "acAEditMethod"}},
    // The windows that check for themselves what she may see are hers to open.
    {"WithNoPermissionAtAll",
     "NAIR",
     aclNone,
     false,
     {"acNomTags", "acPMWorkflowsEdit", "acNomRiskCategories", "acServiceUserDetails"},
     {},
     {"acCommonReportsFindings", "acCRMQuotes", "acCRMOrders", "acNomPMResources", "acNomCustomers", "acChooseAudit"}},
    {"ReadingOnly",
     "NAIR",
     aclRead,
     false,
     {"acNomCustomers", "acTimesheetAllRecords", "acChooseAudit", "acRAStrategicPlans", "acHREmployees"},
     {"acWorkOnAudit", "acAuditRiskRegister", "acReportNotes"},
     {}},
    {"OnHerCompletedEngagement",
     "NAIR",
     {},
     true,
     {"acChooseAudit"},
     {"acWorkOnAudit", "acAuditRiskRegister", "acReportNotes"},
     {"acAEditMethod", "acAuditEditCurrent"}},
    // The manager leads the engagement's team, and so restructures its methodology; he does not plan the firm's year.
    {"TheManager",
     "OKAFOR",
     {},
     false,
     {"acAllAudits", "acNomCustomers", "acCRMQuotes", "acCommonReportsFindings"},
     {"acAuditEditCurrent", "acAEditMethod", "acCreateAuditArchive", "acRDTrialBalance"},
     {"acRAStrategicPlans", "acSPlanYearPlans", "acExportOfflineData"}},
    // The partner plans the year and bills it, and is on the team without leading it.
    {"ThePartner",
     "HARLOW",
     {},
     false,
     {"acRAStrategicPlans", "acSPlanYearPlans", "acTimesheetReportAllRecords", "acNomTags"},
     {"acAuditEditCurrent", "acCreateAuditArchive", "acAuditRiskRegister"},
     {"acAEditMethod", "acExportOfflineData"}},
    {"TheAdministrator",
     "SYSDBA",
     {},
     false,
     {"acExportOfflineData", "acImportOfflineData", "acHREmployees", "acRAStrategicPlans", "acNomOrganisations"},
     {"acAEditMethod", "acAuditEditCurrent", "acCreateAuditArchive"},
     {}},
};

struct TourOnServer : testing::TestWithParam<StaffCase>
{
};

/// One of the staff of the sample firm on the firm's server, from the assistant, who may do least, to the
/// administrator: each command that the main window offers, before and after the engagement is chosen, opens what it
/// opens without an error, so that nothing is offered that the server then refuses; and a window that the permission
/// lets one only read offers no change of its records, nor does an editor that it opens offer a Save.
TEST_P(TourOnServer, EveryCommandOfferedToTheStaffOpensWithoutAnError)
{
    const StaffCase& c = GetParam();
    TestApp app(TestApp::Server);
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf, SampleScope::WholeYear);
    if (c.everyCode) {
        QMap<QString, TACLType> levels;
        for (const QString& code : app.database().rows("select ACL_SHIF from ACL"))
            levels.insert(code, *c.everyCode);
        TVelACLDM(VelDM->cnVel).SaveLevels(firm.staff.assistant, levels);
    }
    if (c.completed)
        app.database().execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A",
                               {{"A", firm.engagement}});
    app.restart(c.login);
    QStringList warnings;
    // The editors that a window she may only read opens for her, which offer her a Save.
    QStringList writable;
    QString opener;
    std::set<int> helpOpened;
    app.ui.onOtherDialog([&](QWidget& dialog) {
        auto* message = qobject_cast<QMessageBox*>(&dialog);
        if (!message) {
            if (auto* editor = dynamic_cast<TTemplateSavingWindow*>(&dialog);
                editor && !opener.isEmpty() && editor->acSave.isVisible())
                writable << opener + ": " + dialog.windowTitle();
            dialog.close();
            return;
        }
        if (message->icon() == QMessageBox::Critical || message->icon() == QMessageBox::Warning ||
            message->windowTitle() == "Error" || message->windowTitle() == "Warning")
            warnings << message->text();
        for (const char* refusal : {"No", "Cancel", "OK", "Close"}) {
            for (QAbstractButton* button : message->buttons()) {
                if (button->text().remove('&') == refusal)
                    return button->click();
            }
        }
        message->close();
    });
    TMain& main = app.mainWindow();
    main.resize(kSmallestScreen);
    const auto tryEach = [&](const QStringList& tried) {
        QStringList offered;
        for (QAction* command : main.findChildren<Action*>(Qt::FindDirectChildrenOnly)) {
            const QString name = command->objectName();
            if (!command->isVisible() || !command->isEnabled() || command->isCheckable() || command->menu() ||
                kLeftOut.contains(name) || tried.contains(name))
                continue;
            SCOPED_TRACE(qPrintable(name));
            offered << name;
            const QList<QWidget*> before = main.findChild<WindowTabs*>()->windows() + QApplication::topLevelWidgets();
            warnings.clear();
            app.trigger(name);
            EXPECT_THAT(warnings, testing::IsEmpty());
            const QList<QWidget*> tabs = main.findChild<WindowTabs*>()->windows();
            for (QWidget* window : tabs + QApplication::topLevelWidgets()) {
                if (window != &main && window->isVisible() && !before.contains(window)) {
                    // What a window that her permission lets her only read opens, she may only read too.
                    if (auto* list = dynamic_cast<TTemplateSavingWindow*>(window);
                        list && !list->Permission.isEmpty() && !MayWrite(list->Permission)) {
                        // Nor does the list itself offer her a change of its records, where it says it is read
                        // only: a ledger is written as the engagement's trial balance lets her, whatever this says.
                        for (const char* change : {"acAutoEdit", "acDSInsert", "acDSDelete", "acDSEdit"}) {
                            if (auto* command = list->ReadOnly ? window->findChild<Action*>(change) : nullptr) {
                                command->update();
                                if (command->isVisible() && command->isEnabled())
                                    writable << name + ": " + command->text();
                            }
                        }
                        for (Action* inside : window->findChildren<Action*>()) {
                            inside->update();
                            if (!inside->isVisible() || !inside->isEnabled() || inside->isCheckable() ||
                                inside->menu() || inside->objectName().contains(kNotTriedInside) ||
                                inside->objectName().startsWith("acPrint") || inside->objectName() == "acExport")
                                continue;
                            const QScopedValueRollback by(opener, name + "_" + inside->objectName());
                            inside->trigger();
                            UiDriver::settle();
                        }
                    }
                    // What she sees: a window in a tab of the main window with it, looked at as the administrator's
                    // tour looks, with its help.
                    UiDriver::settle();
                    UiDriver::screenshot(tabs.contains(window) ? static_cast<QWidget&>(main) : *window,
                                         QString("tour_server_%1_%2").arg(QString(c.name).toLower(), name));
                    EXPECT_THAT(lookFaults(*window), testing::IsEmpty());
                    if (dynamic_cast<TVelTemplateBaseForm*>(window)) {
                        EXPECT_NE(helpContext(window), 1) << qPrintable(window->windowTitle()) << " has no help topic";
                    }
                    EXPECT_EQ(helpTopicFault(*window, helpOpened), "");
                    window->close();
                }
            }
            UiDriver::settle();
        }
        return offered;
    };
    const QStringList firmWide = tryEach({});
    EXPECT_THAT(firmWide, testing::IsSupersetOf(c.offeredFirmWide));

    QStringList onTheEngagement;
    // Without the engagements' permission she has none to open.
    if (c.everyCode != aclNone) {
        AuditApp->Audits().OpenAudit(firm.engagement);
        UiDriver::settle();
        onTheEngagement = tryEach(firmWide);
        EXPECT_THAT(onTheEngagement, testing::IsSupersetOf(c.offeredOnTheEngagement));
    }
    for (const QString& name : c.notOffered)
        EXPECT_THAT(firmWide + onTheEngagement, testing::Not(testing::Contains(name)));
    EXPECT_THAT(writable, testing::IsEmpty()) << "offered a change that the server refuses her";
}

INSTANTIATE_TEST_SUITE_P(Staff, TourOnServer, testing::ValuesIn(kStaffCases),
                         [](const testing::TestParamInfo<StaffCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Palettes, Tour, testing::Values("Default", "Dark"),
                         [](const auto& palette) { return palette.param; });

} // namespace
} // namespace quenley::test
