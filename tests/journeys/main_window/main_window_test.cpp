/*
 * Runs the real main window over fake modules and checks which commands, tabs and captions it
 * offers, what they call, and how it starts, restarts and closes. The fixture registers the fakes
 * before the program starts; a test then hands an engagement to the fake manager, whose change
 * handler tells the window, and reads the ribbon. Modules are made anew at a start, so references
 * to them are fetched again after a restart, and fakes that must count across starts keep static
 * members. The last tests open real windows over the sample firm and look at their tabs and at how
 * they reopen.
 */
#include "app/sample/sample_firm.h"
#include "core/database/logon.h"
#include "core/database/vel_dm.h"
#include "core/modules/contractor_actions.h"
#include "core/modules/dashboard.h"
#include "core/modules/document_conversion.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/engagement_parts.h"
#include "core/modules/offline_data.h"
#include "core/modules/planning.h"
#include "core/modules/timesheet.h"
#include "core/services/process_state.h"
#include "platform/data/value_format.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_model.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/ribbon_tab_bar.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/services/offline_logon.h"
#include "support/ui/look_checks.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabBar>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::Contains;
using testing::NiceMock;
using testing::Not;
using testing::Return;

// Tests set the answers they need with ON_CALL. The rest fall back to gmock's defaults, such as
// false, 0 or an empty string. RootStep returns a reference, which has no such default, so a path
// that reaches it needs an action first.
struct FakeEngagement : IAuditDataMethod
{
    MOCK_METHOD(TEngagementKind, EngagementKind, (), (override));
    MOCK_METHOD(bool, IsProject, (), (override));
    MOCK_METHOD(bool, Completed, (), (override));
    MOCK_METHOD(bool, CanEditMethod, (), (override));
    MOCK_METHOD(void, Edit, (), (override));
    MOCK_METHOD(void, EditAsTreeList, (), (override));
    MOCK_METHOD(void, EditAsTree, (), (override));
    MOCK_METHOD(void, EditAsGrid, (), (override));
    MOCK_METHOD(void, EditOrganisation, (), (override));
    MOCK_METHOD(void, EditContractor, (), (override));
    MOCK_METHOD(void, PrintCommonTemplates, (), (override));
    MOCK_METHOD(void, SearchItems, (), (override));
    MOCK_METHOD(void, OpenItemMatching, (const QString&), (override));
    MOCK_METHOD(qint64, AuditID, (), (override));
    MOCK_METHOD(qint64, RootStepID, (), (override));
    MOCK_METHOD(QString, Caption, (), (override));
    MOCK_METHOD(QString, Code, (), (override));
    MOCK_METHOD(QString, Name, (), (override));
    MOCK_METHOD(int, Period, (), (override));
    MOCK_METHOD(qint64, ContractorID, (), (override));
    MOCK_METHOD(QString, ContractorName, (), (override));
    MOCK_METHOD(QString, ContractorEmail, (), (override));
    MOCK_METHOD(bool, IsTeamLeader, (), (override));
    MOCK_METHOD(bool, IsManager, (), (override));
    MOCK_METHOD(bool, IsPartner, (), (override));
    MOCK_METHOD(bool, IsSmallTeam, (), (override));
    MOCK_METHOD(void, CheckEditCompleted, (), (override));
    MOCK_METHOD(bool, DisabledActivators, (), (override));
    MOCK_METHOD(IAuditDataStep&, RootStep, (), (override));
    MOCK_METHOD(std::unique_ptr<IAuditDataItem>, GetItem, (qint64), (override));
    MOCK_METHOD(void, Unload, (), (override));
};

// Holds the current engagement and the handler to be told of a change. Tests drive the window by
// calling open, as if the user had chosen an engagement or closed one.
struct FakeManager : IAuditDataMethods
{
    void Load() override {}
    bool HasProjects() const override { return true; }
    IAuditDataMethod* CurrentAudit() override { return current; }
    // The number is 7 for whatever engagement is open and -1 for none; it is not taken from the
    // engagement's own AuditID.
    qint64 CurrentAuditID() const override { return current ? 7 : -1; }
    QString CurrentAuditCaption() override { return "Smith & Sons (2026)"; }
    // Goes through open, so that closing reaches the handler in the same way as opening does, with
    // a null engagement.
    void CloseCurrent() override { open(nullptr); }
    // Keeps one handler; a later call replaces the earlier one.
    void SetOnChangeAudit(std::function<void(IAuditDataMethod*)> handler) override { changed = handler; }
    MOCK_METHOD(void, Save, (), (override));
    MOCK_METHOD(void, Show, (), (override));
    MOCK_METHOD(void, ChooseAudit, (bool), (override));
    MOCK_METHOD(void, ShowContractorAudits, (qint64), (override));
    MOCK_METHOD(void, ContractorAudits, (qint64), (override));
    MOCK_METHOD(void, New, (qint64), (override));
    MOCK_METHOD(void, Edit, (qint64), (override));
    MOCK_METHOD(void, EditAuditMethod, (qint64), (override));
    MOCK_METHOD(bool, CompleteAudit, (qint64), (override));
    MOCK_METHOD(bool, UnCompleteAudit, (qint64), (override));
    MOCK_METHOD(bool, CopyAudit, (qint64), (override));
    MOCK_METHOD(bool, DeleteAudit, (qint64), (override));
    MOCK_METHOD(IAuditDataMethod&, OpenAudit, (qint64), (override));
    MOCK_METHOD(void, EditAudit, (qint64), (override));
    QList<TRecentAudit> RecentAudits() override { return {}; }
    MOCK_METHOD(void, SetCurrentAuditID, (qint64), (override));
    MOCK_METHOD(void, UnloadCurrent, (), (override));
    MOCK_METHOD(void, Refresh, (), (override));
    MOCK_METHOD(void, OpenFirst, (), (override));
    MOCK_METHOD(bool, IsNamespaceRegistered, (qint64), (const, override));
    MOCK_METHOD(bool, IsCurrentTeamleader, (), (override));
    MOCK_METHOD(bool, CanEditCurrentMethod, (), (override));

    // The assignment comes before the call, so a handler that asks CurrentAudit already gets the
    // new engagement. A handler must have been set by then: calling an empty std::function throws.
    void open(IAuditDataMethod* engagement) { changed(current = engagement); }

    IAuditDataMethod* current = nullptr;
    std::function<void(IAuditDataMethod*)> changed;
};

// Made for an engagement, which it ignores. A test gets it through the engagement's Part and sets
// its expectations there.
struct FakeParameters : IAuditDataGlobalParameters
{
    explicit FakeParameters(IAuditDataMethod&) {}
    MOCK_METHOD(void, EditMateriality, (), (override));
    MOCK_METHOD(void, ShowFinancialIndicators, (), (override));
    MOCK_METHOD(IAuditDataGlobalParamMateriality&, Materiality, (), (override));
    MOCK_METHOD(void, Unload, (), (override));
    MOCK_METHOD(void, SaveToAuditArchive, (IAuditDataArchiveSettings&), (override));
};

struct FakeTimesheet : IAuditTimesheet
{
    MOCK_METHOD(void, TimesheetForDate, (const QDate&), (override));
    MOCK_METHOD(void, AllRecords, (), (override));
    MOCK_METHOD(void, ReportAllRecords, (), (override));
    MOCK_METHOD(void, Activities, (), (override));
    MOCK_METHOD(void, TimesheetForContractor, (qint64), (override));
    MOCK_METHOD(void, EditActivities, (), (override));
    MOCK_METHOD(bool, InvoiceRecords, (const std::vector<qint64>&), (override));
    bool HasReport() const override { return true; }
};

struct FakeRiskFactors : IRARisks
{
    QString GetName() const override { return "Risks"; }
    bool Edit(qint64) override { return false; }
    bool New() override { return false; }
    void List() override {}
};

// Keeps its state in two plain flags that tests read and set directly. Hiding it does not end the
// editing: SetVisible leaves customizing as it was.
struct FakeDashboard : IVelDashboard
{
    bool Visible() const override { return visible; }
    void SetVisible(bool shown) override { visible = shown; }
    void Edit() override { customizing = true; }
    bool IsCustomizing() const override { return customizing; }
    MOCK_METHOD(void, LoadDashboardFromFile, (const QString&), (override));
    MOCK_METHOD(void, SaveDashboardToFile, (const QString&), (override));
    MOCK_METHOD(void, ResetDashboard, (), (override));
    MOCK_METHOD(void, Save, (), (override));

    bool visible = true;
    bool customizing = false;
};

/// Each start of the program makes a new one, so what they were asked to do is counted for all of them, from the
/// test's first registration on.
struct FakeOfflineData : IAuditDataMethodsOfflineData
{
    // Static members outlive a test, so both are reset here before the module is registered; a
    // test that calls this starts from zero imports and nothing waiting.
    static void Register()
    {
        waiting = false;
        imports = 0;
        RegisterModule<IAuditDataMethodsOfflineData, FakeOfflineData>();
    }

    /// As the real one does once it has installed the engagements that waited.
    bool CheckDataInit() override
    {
        if (waiting)
            VelServices->Restart();
        // Returns the old value and clears it in one step. With waiting true, the first call asks
        // for a restart and returns true; the next returns false and lets the start go on.
        return std::exchange(waiting, false);
    }
    // There is something to return at every start, so whether the user is asked depends on the
    // window's own conditions.
    bool CheckForReturningData() override { return true; }
    void ExportOfflineData() override {}
    void ImportOfflineData() override { ++imports; }

    static inline bool waiting = false;
    static inline int imports = 0;
};

struct FakeOfflineReturn : IAuditDataOfflineReturn
{
    bool PrepareDataForReturn(const std::vector<qint64>&) override { return false; }
    bool CheckForReturningData() override { return false; }
    void ImportPreparedOfflineData(qint64) override {}
};

struct FakeConversion : IDocumentConversion
{
    void Show() override { ++shown; }

    // Counts for the whole process and is not reset. A further test that shows the conversion has
    // to compare with the count it began with.
    static inline int shown = 0;
};

// An empty optional asks a list for all clients, a filled one for the client of that number.
struct FakePlanningDialogs : IPlanningDialogs
{
    MOCK_METHOD(void, NomAuditeeStructures, (std::optional<qint64>), (override));
    MOCK_METHOD(void, NomAuditeeProcesses, (std::optional<qint64>), (override));
    MOCK_METHOD(bool, NomAuditees, (qint64), (override));
    MOCK_METHOD(bool, NomAuditedEntities, (qint64), (override));
    MOCK_METHOD(bool, NomAuditeeProcessItems, (qint64), (override));
    MOCK_METHOD(void, NomAuditUniverses, (), (override));
    MOCK_METHOD(void, NomRiskCategories, (), (override));
    MOCK_METHOD(void, NomControlComponents, (), (override));
};

// Stands for a window with something unsaved: it refuses to close until the test sets mayClose.
class StubbornForm : public TTemplateForm
{
public:
    bool mayClose = false;

protected:
    bool CloseQuery() override { return mayClose; }
};

// The program is created but not started, so that the fakes are registered before the main window
// asks for its modules. A test that registers a further module in its body has to restart the
// program for it to count.
struct MainWindow : testing::Test
{
    explicit MainWindow(TestApp::Place place = TestApp::Embedded) : app(place, TestApp::NotStarted)
    {
        RegisterModule<IAuditDataMethods, NiceMock<FakeManager>>();
        RegisterModule<IAuditTimesheet, FakeTimesheet>();
        RegisterModule<IRARisks, FakeRiskFactors>();
        RegisterEngagementPart<IAuditDataGlobalParameters, FakeParameters>();
        app.start();
    }

    // Looks the manager up at each call, because a restart makes a new one. The cast to a
    // reference throws if another implementation is registered, so a test cannot go on with the
    // wrong one.
    static FakeManager& manager() { return dynamic_cast<FakeManager&>(AuditApp->Audits()); }
    Ribbon& ribbon() { return *app.mainWindow().findChild<Ribbon*>(); }
    QAction& command(const QString& name) { return UiDriver::action(app.mainWindow(), name); }

    // Sets what the engagement answers before the manager announces it, since the window may ask
    // from within the handler. The same object serves for every kind: opening it again with
    // another kind looks to the window like a change of engagement.
    void open(TEngagementKind kind)
    {
        ON_CALL(engagement, EngagementKind).WillByDefault(Return(kind));
        ON_CALL(engagement, IsProject).WillByDefault(Return(kind == ekProject));
        // An engagement without its method yet, whose sections are not asked for.
        ON_CALL(engagement, RootStepID).WillByDefault(Return(-1));
        manager().open(&engagement);
    }

    // Declared before app and so destroyed after it: the manager holds a bare pointer to the
    // engagement, which must stay valid while the program shuts down.
    NiceMock<FakeEngagement> engagement;
    TestApp app;
};

// Goes from no engagement to a project, a financial audit, a completed audit and back to none,
// within one run, so that captions left over from the kind before would show.
TEST_F(MainWindow, TheEngagementTabsFollowTheCurrentEngagementAndItsKind)
{
    EXPECT_THAT(ribbon().shownTabs(), Not(Contains("rtAudit")));
    EXPECT_EQ(command("acActiveAuditDocuments").text(), "Project: <none>");

    open(ekProject);
    ribbon().setActiveTab("rtAudit");
    EXPECT_EQ(ribbon().partCaption("rtAudit"), "Project");
    EXPECT_EQ(command("acAEditMethod").text(), "Project method");
    EXPECT_EQ(command("acAuditCloseCurrent").text(), "Close active project");
    EXPECT_FALSE(ribbon().isPartVisible("tbAuditParameters"));

    open(ekFinancialAudit);
    EXPECT_EQ(command("acAEditMethod").text(), "Audit approach");
    EXPECT_EQ(ribbon().partCaption("brAuditSettings"), "Active independent financial audit settings");
    EXPECT_TRUE(command("acAuditPlan").isVisible()) << "The project plan has registered";
    // The part comes from the engagement itself, so the expectation sits on the object that the
    // command must reach. It has to be set before the command is triggered.
    auto& parameters = dynamic_cast<FakeParameters&>(engagement.Part<IAuditDataGlobalParameters>());
    EXPECT_CALL(parameters, EditMateriality);
    app.trigger("acAuditGlobalParametersMateriality");
    app.ui.screenshot(app.mainWindow(), "main_window_engagement");

    EXPECT_TRUE(command("acAEditMethod").isEnabled());
    ON_CALL(engagement, Completed).WillByDefault(Return(true));
    // The change of Completed alone tells the window nothing; opening the engagement again runs
    // the handler, and the command is judged anew.
    open(ekFinancialAudit);
    EXPECT_FALSE(command("acAEditMethod").isEnabled());

    app.trigger("acAuditCloseCurrent");
    // The engagement's tab had been the active one since the project was opened. With no
    // engagement it goes, and the ribbon has to fall back to Home.
    EXPECT_EQ(ribbon().activeTab(), "rtHome");
    EXPECT_FALSE(command("acWorkOnAudit").isEnabled());
}

// The groups whose short captions read like their tabs' say what they hold: the CRM lists of Settings beside its CRM
// commands elsewhere, and the risks with the control activities beside them.
TEST_F(MainWindow, ItsGroupsSayWhatTheyHold)
{
    const std::pair<const char*, const char*> captions[]{{"tbNomCRM", "CRM Nomenclatures"},
                                                         {"tbCRMProducts", "Products and services"},
                                                         {"tbRisks", "Risks and Control activities"},
                                                         {"tbAuditRiskStatementAnalysis", "Statement analysis"}};
    open(ekFinancialAudit);
    for (const auto& [group, caption] : captions)
        EXPECT_EQ(ribbon().partCaption(group), QString(caption)) << group;
}

// The box searches within the open engagement: before one is open it takes no typing and is drawn so, its hint
// greyed as well as its magnifier; then it searches.
TEST_F(MainWindow, TheSearchBoxOpensAPaperOrTheSearchWindow)
{
    app.ui.show(app.mainWindow());
    auto& box = app.ui.find<QLineEdit>(app.mainWindow(), "dxbAuditSearch");
    // The darkest ink of the box's own face (its hint; the magnifier's button is a child drawn apart).
    const auto hintInk = [&box] {
        const QImage face = box.grab().toImage();
        // Lightness runs from 0 for black to 255 for white, so the search starts at the lightest
        // value and keeps the smallest it meets. On a light face that is the ink of the text.
        int darkest = 255;
        // Three pixels are left out at the edges, so that the frame is not taken for ink, and the
        // right half is skipped.
        for (int y = 3; y < face.height() - 3; ++y) {
            for (int x = 3; x < face.width() / 2; ++x)
                darkest = std::min(darkest, face.pixelColor(x, y).lightness());
        }
        return darkest;
    };
    EXPECT_FALSE(box.isEnabled());
    // Qt gives no focus to a disabled widget, so the keys that follow must not end up in the box.
    // Its text has to stay empty for the hint to be there to measure.
    box.setFocus();
    app.ui.typeKeys(app.mainWindow(), "B.10");
    EXPECT_EQ(box.text(), "");
    const int greyed = hintInk();

    open(ekAudit);
    app.ui.show(app.mainWindow());
    EXPECT_TRUE(box.isEnabled());
    // Measured before the box takes the focus and any text. A larger value is lighter: with a live
    // hint at 100, the greyed one must be above 140.
    EXPECT_GT(greyed, hintInk() + 40) << "the hint of a box that takes no typing reads as a live one's";
    box.setFocus();

    EXPECT_CALL(engagement, OpenItemMatching(QString("B.10")));
    app.ui.typeKeys(app.mainWindow(), "B.10");
    app.ui.press(app.mainWindow(), "Return");
    EXPECT_EQ(box.text(), "");

    EXPECT_CALL(engagement, SearchItems);
    // Text that the user gives up with Esc must open no paper. OpenItemMatching already has an
    // expectation for "B.10", so a call with this text would fail the test even on a NiceMock.
    app.ui.typeKeys(app.mainWindow(), "never mind");
    app.ui.press(app.mainWindow(), "Esc, Ctrl+D");
    manager().open(nullptr);
}

// However the user comes into the home page's date box, the date he types key by key is the one whose timesheet
// opens, or he is told that it is no date: a digit never goes missing on the way.
TEST_F(MainWindow, TheDateBoxOpensTheTimesheetOfTheDateTypedKeyByKey)
{
    app.ui.show(app.mainWindow());
    auto& box = app.ui.find<QWidget>(app.mainWindow(), "dxdpTimesheetDate");
    // Dates are kept as ISO text, which a failed comparison prints readably. The expectation
    // accepts any number of calls; the comparison after each entry is what checks them.
    std::vector<std::string> opened;
    EXPECT_CALL(dynamic_cast<FakeTimesheet&>(AuditApp->Timesheet()), TimesheetForDate)
        .WillRepeatedly([&](const QDate& date) { opened.push_back(date.toString(Qt::ISODate).toStdString()); });
    // The refusal shows today's date as its example of how to type one, so the expected message is
    // built with the program's own formatter.
    const QString today = formatValue(QDate::currentDate());
    const struct
    {
        const char* way;
        // A control may treat its text differently when reached by Tab than by a click, as Qt's
        // line edits do when they select it all, so the reason is part of each case.
        Qt::FocusReason reason;
        const char* keys;
        QString typed;
        // An invalid date marks an entry that must be refused with a message and open no
        // timesheet.
        QDate expected;
    } entries[] = {
        {"reached by Tab", Qt::TabFocusReason, "", "12 Jan 2026", QDate(2026, 1, 12)},
        {"clicked and all chosen", Qt::MouseFocusReason, "Ctrl+A", "12 Jan 2026", QDate(2026, 1, 12)},
        {"clicked and cleared", Qt::MouseFocusReason, "End, Shift+Home, Backspace", "5 Mar 2026", QDate(2026, 3, 5)},
        {"clicked at its end", Qt::MouseFocusReason, "End", "12 Jan 2026", QDate()},
        {"reached by Tab", Qt::TabFocusReason, "", "12 Jab 2026", QDate()},
    };
    for (const auto& [way, reason, keys, typed, expected] : entries) {
        SCOPED_TRACE(std::string(way) + ": " + typed.toStdString());
        app.ui.typeKeysInto(app.mainWindow(), box, reason, keys, typed);
        if (!expected.isValid())
            app.ui.expectError("is not a valid value: type it as " + today);
        // The error expected for a bad entry is queued before this key, because the message comes
        // up while the key is handled.
        app.ui.press(app.mainWindow(), "Return");
        // Compares the whole list, so a second opening fails as well as a wrong date. For "12 Jan
        // 2026" it must be exactly "2026-01-12"; for "12 Jab 2026" it must be empty.
        EXPECT_EQ(opened, expected.isValid() ? std::vector{expected.toString(Qt::ISODate).toStdString()}
                                             : std::vector<std::string>());
        opened.clear();
    }
}

// The shortcut has to work from the window itself. The focus is taken away explicitly, since
// showing the window may have given it to some control.
TEST_F(MainWindow, ItsKeysAreAnsweredWhileNothingInItHoldsTheFocus)
{
    open(ekAudit);
    app.ui.show(app.mainWindow());
    // As after the logon, behind the dashboard, or once the control that had the focus has gone.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    app.ui.settle();

    EXPECT_CALL(engagement, SearchItems);
    app.ui.press(app.mainWindow(), "Ctrl+D");
    manager().open(nullptr);
}

TEST_F(MainWindow, AWindowThatRefusesToCloseKeepsTheProgramAndTheOtherWindowsOpen)
{
    // A QPointer turns null when its window is destroyed. The lookup below would then search for
    // null and fail, instead of comparing a stale address.
    const QPointer older = &TFormUtils::CreateForm<TTemplateForm>();
    auto& form = TFormUtils::CreateForm<StubbornForm>();
    // Nothing may be saved while the closing can still be refused. With "No" the user refuses it,
    // with "Yes" the stubborn window does; both must leave everything open.
    EXPECT_CALL(manager(), Save).Times(0);
    for (const char* answer : {"No", "Yes"}) {
        app.ui.expectMessage("Close application?", answer);
        app.trigger("acServiceExit");
        ASSERT_TRUE(app.mainWindow().isVisible());
        // Lets closings that were put off until the event loop runs take effect, so that the check
        // would notice an older window that goes late.
        app.ui.settle();
        EXPECT_TRUE(app.mainWindow().findChild<WindowTabs*>()->windows().contains(older.data())) << answer;
    }

    form.mayClose = true;
    // gmock tries the newest matching expectation first, so this one takes over from the Times(0)
    // above and demands exactly one call.
    EXPECT_CALL(manager(), Save);
    app.ui.expectMessage("Close application?", "Yes");
    EXPECT_TRUE(app.mainWindow().Close());
}

// The File menu's "Offline data" belongs to the module of offline work, and shows only once that module registers.
TEST_F(MainWindow, OfflineDataAreFetchedAndReturnedOnlyOnceTheReturnRegisters)
{
    for (const char* name : {"acOfflineData", "acExportOfflineData"})
        EXPECT_TRUE(command(name).isVisible()) << name;
    // Where a return module is registered already, its absence cannot be shown, so just the last
    // check applies. Otherwise the command must be hidden first and appear after the fake is
    // registered and the program restarted.
    if (!HasModule<IAuditDataOfflineReturn>()) {
        EXPECT_FALSE(command("acImportOfflineData").isVisible());
        RegisterModule<IAuditDataOfflineReturn, FakeOfflineReturn>();
        app.restart();
    }
    EXPECT_TRUE(command("acImportOfflineData").isVisible());
}

TEST_F(MainWindow, TheActiveTabSurvivesARestart)
{
    ribbon().setActiveTab("rtPlanning");
    app.restart();
    EXPECT_EQ(ribbon().activeTab(), "rtPlanning");
}

TEST_F(MainWindow, TheDashboardFileCommandsShowOnlyWhileItsLayoutIsEdited)
{
    RegisterModule<IVelDashboard, NiceMock<FakeDashboard>>();
    app.restart();
    // Fetched after the restart, which made the fake that the window now uses; another restart
    // would leave this reference dangling.
    auto& dashboard = dynamic_cast<FakeDashboard&>(AuditApp->Get<IVelDashboard>());
    const QStringList fileCommands{"acDashboardLoadFromFile", "acDashboardSaveToFile", "acDashboardReset"};
    // Lets the window bring its commands up to date first. A command counts as shown when it is
    // both visible and enabled.
    const auto shown = [&](const QString& name) {
        app.ui.settle();
        return command(name).isVisible() && command(name).isEnabled();
    };

    EXPECT_TRUE(command("acDashboardView").isChecked());
    for (const QString& name : fileCommands)
        EXPECT_FALSE(shown(name)) << name.toStdString();

    app.trigger("acDashboardEdit");
    EXPECT_FALSE(shown("acDashboardEdit")) << "It is being edited already";
    EXPECT_FALSE(shown("acServiceDashboardEdit"));
    for (const QString& name : fileCommands)
        EXPECT_TRUE(shown(name)) << name.toStdString();

    const QString file = QDir::homePath() + "/tiles.dashboard";
    EXPECT_CALL(dashboard, SaveDashboardToFile(file));
    app.ui.expectFile(file);
    app.trigger("acDashboardSaveToFile");

    // The question is answered twice, and the single allowed call belongs to "Yes"; a reset after
    // "No" would make it two.
    EXPECT_CALL(dashboard, ResetDashboard).Times(1);
    for (const char* answer : {"No", "Yes"}) {
        app.ui.expectMessage("Reset the dashboard layout?", answer);
        app.trigger("acDashboardReset");
    }

    // Nothing in the fake ends the editing, so the flag is cleared by hand. The other edit command
    // then has to set it again.
    dashboard.customizing = false;
    app.trigger("acServiceDashboardEdit");
    EXPECT_TRUE(dashboard.customizing);

    // The fake is still being customized here, since the command before set the flag. The file
    // commands must therefore go because the dashboard is hidden, not because its editing ended.
    app.trigger("acDashboardView");
    EXPECT_FALSE(dashboard.visible);
    for (const QString& name : fileCommands)
        EXPECT_FALSE(shown(name)) << name.toStdString();

    // Closing has to save both the dashboard and the manager's state, once each.
    EXPECT_CALL(dashboard, Save);
    EXPECT_CALL(manager(), Save);
    EXPECT_TRUE(app.mainWindow().Close());
}

// The same window and fakes on a database server, where tests add users with permissions of their
// own and log on as them.
struct MainWindowOnServer : MainWindow
{
    MainWindowOnServer() : MainWindow(TestApp::Server) {}
};

TEST_F(MainWindowOnServer, TheCommandsFollowThePermissionCodes)
{
    app.addUser("ANNA", {{"Timesheet", aclRead}});
    app.addUser("BORIS", {{"Planning", aclRead}, {"Audits", aclRead}});
    app.addUser("CARA", {{"Methods", aclWrite}});

    app.restart("ANNA");
    // A restart makes a new manager without a current engagement, so one is opened again after the
    // logon. ANNA must not get its tab even then, which shows that the permission decides and not
    // the lack of an engagement.
    open(ekAudit);
    EXPECT_THAT(ribbon().shownTabs(), testing::AllOf(Not(Contains("rtPlanning")), Not(Contains("rtAudit"))));
    EXPECT_FALSE(command("acAllAudits").isEnabled());
    for (const char* name :
         {"acNomCustomers", "acNomCRMActivityTypes", "acNomCRMMarketTypes", "acNomCRMSectorsOfEconomy",
          "acNomCRMOwnershipTypes", "acNomCRMProducts", "acNomCRMPricelists", "acNomUnits", "acNomCRMOfficeTypes"})
        EXPECT_FALSE(command(name).isEnabled()) << name << " without Contractors";
    // The reports of an audit's papers stay for its kind whatever the permissions; their views check the team.
    for (const char* name :
         {"acReportTeamQuestions", "acReportsCustomerQuestions", "acReportControllerComment", "acReportAuditData",
          "acReportAuditDocuments", "acReportAuditDocumentsExt", "acReportConclusions"})
        EXPECT_TRUE(command(name).isVisible() && command(name).isEnabled()) << name;
    EXPECT_FALSE(command("acReportNotes").isVisible());
    EXPECT_FALSE(command("acAuditStructures").isEnabled());
    EXPECT_FALSE(command("acChooseAudit").isVisible());
    // Reading the timesheet is the one permission ANNA has, and it must be enough to open the
    // current day.
    EXPECT_CALL(dynamic_cast<FakeTimesheet&>(AuditApp->Timesheet()), TimesheetForDate(QDate::currentDate()));
    app.trigger("acTimesheetSelectedDaySheet");

    app.restart("BORIS");
    open(ekAudit);
    EXPECT_THAT(ribbon().shownTabs(), testing::IsSupersetOf({"rtPlanning", "rtAudit"}));
    EXPECT_FALSE(command("acTimesheetAllRecords").isVisible());
    EXPECT_FALSE(command("acAEditMethod").isEnabled());
    EXPECT_FALSE(command("acAuditEditContractor").isEnabled());

    app.restart("CARA");
    EXPECT_TRUE(command("acAuditStructures").isEnabled()) << "The library is hers to keep, without HR";
    EXPECT_FALSE(command("acHREmployees").isEnabled());
}

TEST_F(MainWindowOnServer, ReturnedOfflineDataAreOfferedOnlyToThoseWhoMayWriteThem)
{
    // The fixture has already started the program without this fake; it comes into use with the
    // restarts below.
    FakeOfflineData::Register();
    app.addUser("ANNA", {{"OfflineData", aclWrite}});
    app.addUser("BORIS", {{"Audits", aclWrite}});
    const QString question = "Offline data is prepared for return.\nDo you want to merge data?";

    // The question comes up while the program starts, so its answer is queued from within the
    // restart; after it returns would be too late.
    app.restart("ANNA", [&] { app.ui.expectMessage(question, "No"); });
    EXPECT_TRUE(command("acOfflineData").isVisible());
    EXPECT_EQ(command("acExportOfflineData").text(), "Fetch");
    EXPECT_EQ(FakeOfflineData::imports, 0);

    app.restart("ANNA", [&] { app.ui.expectMessage(question, "Yes"); });
    EXPECT_EQ(FakeOfflineData::imports, 1);

    app.restart("BORIS");
    // The count is still the 1 from ANNA's "Yes". The fake goes on reporting data to return, so it
    // is BORIS's missing permission that has to prevent the import.
    EXPECT_EQ(FakeOfflineData::imports, 1);
    EXPECT_FALSE(command("acOfflineData").isVisible()) << "Its menu would hold nothing";
}

TEST(PlanningLists, OpenForAllClientsFromTheRibbonAndForOneFromItsWindow)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    RegisterModule<IPlanningDialogs, NiceMock<FakePlanningDialogs>>();
    app.start();
    // Valid until the restart below, which makes new dialogs; the second half fetches them again.
    auto& dialogs = dynamic_cast<FakePlanningDialogs&>(AuditApp->Get<IPlanningDialogs>());
    EXPECT_CALL(dialogs, NomAuditeeStructures(std::optional<qint64>()));
    app.trigger("acNomAuditees");
    EXPECT_CALL(dialogs, NomAuditeeProcesses(std::optional<qint64>()));
    app.trigger("acNomProcesses");

    app.restart();
    QStringList onToolbar;
    for (const TCRMContractorActions::TAction& action : CRMContractorActions().Items()) {
        if (action.ShowOnToolbar)
            onToolbar << action.Caption;
    }
    // The exact list also guards against double registration: if a restart added the actions to
    // those already there, the captions would come twice and make four.
    ASSERT_EQ(onToolbar, QStringList({"Auditee structures", "Processes"}));
    auto& restarted = dynamic_cast<FakePlanningDialogs&>(AuditApp->Get<IPlanningDialogs>());
    // The number given to each action has to arrive as a filled optional. An empty one would open
    // the list for all clients.
    EXPECT_CALL(restarted, NomAuditeeStructures(std::optional<qint64>(42)));
    EXPECT_CALL(restarted, NomAuditeeProcesses(std::optional<qint64>(42)));
    for (const TCRMContractorActions::TAction& action : CRMContractorActions().Items())
        if (action.ShowOnToolbar)
            action.ActionProc(42);
}

TEST(MainWindowOnOfflineCopy, InstallsWaitingEngagementsByARestartAndAsksNothingAboutReturnedData)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    FakeOfflineData::Register();
    // Used for both starts, which differ just in whether engagements wait. Returns whether the
    // program started.
    const auto logOnToTheCopy = [&] {
        ExpectLogonToOfflineCopy(app.ui, 7, "May");
        return app.startWith({});
    };

    // Nothing waits yet, so CheckDataInit returns false and the start runs to its end without
    // asking for a restart.
    ASSERT_TRUE(logOnToTheCopy());
    EXPECT_EQ(UiDriver::action(app.mainWindow(), "acExportOfflineData").text(), "Prepare for return");
    EXPECT_FALSE(RestartRequested);
    app.stop();

    // Set between the two starts. The next one finds it in CheckDataInit, which asks for the
    // restart and returns true, and the start must then end as not started.
    FakeOfflineData::waiting = true;
    EXPECT_FALSE(logOnToTheCopy()) << "The program goes on in a new process";
    EXPECT_TRUE(RestartRequested);
    // The fake reports data to return at this start too, yet nothing may be imported on an offline
    // copy.
    EXPECT_EQ(FakeOfflineData::imports, 0);
}

// Takes away one condition at a time: first the owner without the switch, then the switch with a
// user who is not the owner, then both together. ANNA may write Administration, so that permission
// must not be enough.
TEST_F(MainWindowOnServer, OnlyTheDatabasesOwnerCanConvertDocumentsAndOnlyWhenAskedTo)
{
    RegisterModule<IDocumentConversion, FakeConversion>();
    app.addUser("ANNA", {{"Administration", aclWrite}, {"Audits", aclWrite}});

    app.restart("SYSDBA");
    EXPECT_FALSE(command("dxiConvertDocuments").isVisible());

    // Takes effect at the next start and stays for the later ones, so it covers both restarts that
    // follow.
    app.switches << "--service";
    app.restart("ANNA");
    EXPECT_FALSE(command("dxiConvertDocuments").isVisible());
    app.restart("SYSDBA");
    ASSERT_TRUE(command("dxiConvertDocuments").isVisible());
    app.trigger("dxiConvertDocuments");
    EXPECT_EQ(FakeConversion::shown, 1);
}

/// The newest of the program's windows that are not among `before`.
TVelTemplateBaseForm* NewWindow(const QList<TVelTemplateBaseForm*>& before)
{
    // Walks from the end of the list and returns null when every window was there before. Windows
    // are compared by address, so `before` should be taken after closed ones are really gone: a
    // new window at a freed address would pass for an old one.
    const QList<TVelTemplateBaseForm*> now = TFormUtils::Forms();
    for (auto form = now.rbegin(); form != now.rend(); ++form)
        if (!before.contains(*form))
            return *form;
    return nullptr;
}

/// How many rows each of the window's shown lists has.
QStringList ShownRows(QWidget& window)
{
    // A grid counts when it would be visible with its window shown, which leaves out those on
    // hidden pages. An entry reads like "dgMainGrid: 12", so two lists can be compared whole.
    QStringList shown;
    for (DataGrid* grid : window.findChildren<DataGrid*>())
        if (grid->isVisibleTo(&window))
            shown << QString("%1: %2").arg(grid->objectName()).arg(grid->model().rowCount());
    return shown;
}

// On a screen of 1366 × 768 the tab of the engagement's timesheet, whose caption carries the engagement's name, leaves
// the main window's tabs and the engagement's in view: its caption gives way, where Home scrolled out of the row.
TEST(EngagementWindows, TheTimesheetsTabLeavesEveryOtherTabInViewOnASmallScreen)
{
    // The partner, whose name at the row's end is longer than the administrator's.
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    ASSERT_TRUE(app.startSampleAs("HARLOW"));
    OpenEngagement(app, "Calder Mills Ltd");
    // As wide as it first opens on that screen.
    app.mainWindow().resize(QSize(1366, 768) * 0.95);
    app.trigger("acAuditTimesheet");
    UiDriver::settle();
    // The main window may have several tab rows; the one wanted is recognised by its Home tab. It
    // stays null if no row has one, and the assertion below stops the test.
    RibbonTabBar* bar = nullptr;
    for (RibbonTabBar* row : app.mainWindow().findChildren<RibbonTabBar*>())
        for (int tab = 0; tab < row->count(); ++tab)
            bar = row->tabText(tab) == "Home" ? row : bar;
    ASSERT_TRUE(bar) << "no tab row with Home";
    ASSERT_GE(bar->count(), 6);
    // The newest tab stands last. Only the beginning of its caption is compared, since the rest
    // may be shortened to make room.
    EXPECT_THAT(bar->tabText(bar->count() - 1).toStdString(), testing::StartsWith("Engagement timesheet"));
    // A tab counts as hidden unless its whole rectangle lies within the row, so one cut off at the
    // edge is reported too. The captions are collected to name all such tabs in one failure.
    QStringList hidden;
    for (int tab = 0; tab < bar->count(); ++tab)
        if (!bar->rect().contains(bar->tabRect(tab)))
            hidden << bar->tabText(tab);
    EXPECT_EQ(hidden, QStringList()) << "out of the tab row's view";
    UiDriver::screenshot(app.mainWindow(), "main_window_timesheet_tabs");
}

// Ten windows open at once on a screen of 1366 × 768: from eight on, their tabs cut their captions short ("Dashbo…",
// "Risk mat…").
// Each shows its window's whole title; the row's arrows reach those it has no room for, and the window in front has its
// tab in sight.
TEST(EngagementWindows, TenOpenWindowsShowTheirWholeTitlesOnTabsThatTheRowScrolls)
{
    TestApp app;
    writeSampleFirm(VelDM->cnVel);
    OpenEngagement(app, "Calder Mills Ltd");
    // QSize rounds after the multiplication, which gives 1298 × 730.
    app.mainWindow().resize(QSize(1366, 768) * 0.95);
    for (const char* command :
         {"acWorkOnAudit", "acAuditRiskRegister", "acAuditControlActions", "acAuditRiskMatrix", "acRDTrialBalance",
          "acRDStatementFP", "acRDIncomeStatement", "acShowAllMistakes", "acAuditControlActionsAssessment"})
        app.trigger(command);
    UiDriver::settle();
    auto& tabs = *app.mainWindow().findChild<WindowTabs*>();
    const QTabBar& bar = *tabs.tabBar();
    // The commands above are nine, so the row has to hold at least one further tab; with fewer
    // than ten the case would not be the one meant.
    ASSERT_GE(bar.count(), 10);
    const auto inSight = [&](int tab) { return bar.rect().contains(bar.tabRect(tab)); };
    for (int tab = 0; tab < bar.count(); ++tab) {
        SCOPED_TRACE(bar.tabText(tab).toStdString());
        // Brings each window to the front in turn, after which the row must have scrolled to its
        // tab.
        tabs.setCurrentIndex(tab);
        UiDriver::settle();
        EXPECT_TRUE(inSight(tab)) << "the tab of the window in front is out of sight";
        const QWidget* close = bar.tabButton(tab, QTabBar::RightSide);
        // The least width that holds the whole caption, the icon and the close button, without any
        // padding. With 120, 16 and 20 pixels the tab must be at least 156 wide. A tab without a
        // close button adds nothing for it.
        EXPECT_GE(bar.tabRect(tab).width(), bar.fontMetrics().horizontalAdvance(bar.tabText(tab)) +
                                                bar.iconSize().width() + (close ? close->width() : 0))
            << "its caption is cut short";
    }
    // After the loop the last tab is in front, so the first must have scrolled away. If all tabs
    // fitted, the checks above would say nothing about scrolling.
    EXPECT_FALSE(inSight(0)) << "the case needs more tabs than the row shows";
    EXPECT_THAT(lookFaults(app.mainWindow()), testing::IsEmpty());
    UiDriver::screenshotInBothPalettes(app.mainWindow(), "main_window_ten_tabs");
}

// A window that an engagement's command opens, closed and opened again, later or before the program turns to other
// work, opens anew and stays, with what the first one showed. Opened again at once, the closed one on its way out was
// brought back and then went, or went only after the new one had opened and took the data they share with it; opened
// again later, the plan's new window ran what the first one had hooked to their data.
TEST(EngagementWindows, ClosedAndOpenedAgainLaterOrAtOnceStayOpen)
{
    TestApp app;
    writeSampleFirm(VelDM->cnVel, {}, SampleScope::WholeYear);
    OpenEngagement(app, "Calder Mills Ltd");
    for (const char* command : {"acWorkOnAudit",
                                "acAuditPlan",
                                "acAuditTimesheet",
                                "acAuditGlobalParametersFinancialIndicators",
                                "acAuditRiskRegister",
                                "acAuditControlActions",
                                "acAuditControlActionsAssessment",
                                "acAuditRiskMatrix",
                                "acAuditRiskSAStatementFP",
                                "acAuditRiskSAIncomeStatement",
                                "acRDOperationsLog",
                                "acRDVatPurchasesLog",
                                "acRDVatSellsLog",
                                "acRDTrialBalance",
                                "acRDTrialBalanceNoteLines",
                                "acRDTrialBalanceFSLines",
                                "acRDIncomeStatement",
                                "acRDStatementFP",
                                "acShowAllMistakes",
                                "acReportTickmarks",
                                "acReportAuditData",
                                "acReportTeamQuestions",
                                "acReportCompletedDocuments",
                                "acReportNotes",
                                "acReportAscertainments"}) {
        SCOPED_TRACE(command);
        // Clears away what the previous command left and lets it go for good, so that `before`
        // holds none of it.
        TFormUtils::CloseTemplateForms();
        UiDriver::settle();
        const QList<TVelTemplateBaseForm*> before = TFormUtils::Forms();
        app.trigger(command);
        UiDriver::settle();
        TVelTemplateBaseForm* shown = NewWindow(before);
        if (!shown) {
            ADD_FAILURE() << "the command opened no window";
            // A failure is recorded and the next command tried, so one run reports on all of them.
            continue;
        }
        // The window is closed below, but its type information lives as long as the program, so
        // the reference stays valid. The reopened window is a different object and is recognised
        // by this type.
        const std::type_info& kind = shown->Class();
        // Taken from the first opening and compared after both reopenings, to notice a window that
        // comes back with its lists empty or incomplete.
        const QStringList rows = ShownRows(*shown);
        for (const bool atOnce : {false, true}) {
            SCOPED_TRACE(atOnce ? "opened again at once" : "opened again later");
            shown->close();
            // Left out in the second round, so that the command arrives before the event loop has
            // finished with the closed window.
            if (!atOnce)
                UiDriver::settle();
            app.trigger(command);
            UiDriver::settle();
            const QList<TVelTemplateBaseForm*> open = TFormUtils::Forms();
            // A window on its way out may still be in the list, so the match must also be visible.
            const auto again =
                std::ranges::find_if(open, [&](auto* form) { return form->Class() == kind && form->isVisible(); });
            // The second round closes the window found here, not the first one, which is gone by
            // then.
            shown = again == open.end() ? nullptr : *again;
            if (!shown) {
                ADD_FAILURE() << "no window stayed";
                break;
            }
            EXPECT_EQ(ShownRows(*shown), rows);
        }
    }
}

} // namespace
} // namespace quenley::test
