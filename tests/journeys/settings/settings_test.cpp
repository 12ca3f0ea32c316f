/*
 * Changes options in the settings window and checks them where they take effect: in the property
 * objects, in open lists and editors, in the database and after a restart. Most steps go through
 * onPage, which opens the window at one page, runs the test's steps and closes it again, so checks
 * placed after it see what leaving the window applied. Custom parameters are different: they are
 * stored by the page's own save command, and the tests read them back from the database. Errors
 * and messages are announced to the driver before the step that raises them.
 */
#include "core/database/logon.h"
#include "core/parameters/parameters.h"
#include "core/services/process_state.h"
#include "platform/data/value_format.h"
#include "platform/grid/grid.h"
#include "platform/widgets/editors/color_editor.h"
#include "platform/widgets/editors/line_editor.h"
#include "platform/widgets/editors/memo_editor.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "practice/people/currencies/currencies_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/services/offline_logon.h"
#include "ui/options/settings_form.h"
#include "ui/settings/vel_properties.h"
#include "util/grid/dialogs/grid_settings_dialog.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;

/// Opens the settings window at a page, lets `work` use it, and closes it.
void onPage(TestApp& app, const QString& group, const QString& page, const std::function<void(QWidget&)>& work)
{
    // The function is registered first because it runs while the window opened by the command
    // below is showing. The page label is compared before `work` starts, so that its steps can't
    // act on another page. `work` may move to other pages but must leave the window open, since
    // acClose is triggered after it.
    app.ui.expectDialog<TVelFormProperties>([&](TVelFormProperties& form) {
        form.SelectPage(group, page);
        UiDriver::settle();
        ASSERT_EQ(app.ui.text(form, "lblPage"), page);
        work(form);
        app.ui.trigger(form, "acClose");
    });
    app.trigger("acServiceOptions");
}

// Adds the row to the page's grid only. Nothing reaches the database until acSave is triggered.
void addParameter(QWidget& form, const QString& name, const QString& value)
{
    GridDriver(form, "grParams").append({{"PARAM_NAME", name}, {"PARAM_VALUE", value}});
}

// Each parameter becomes one text such as "Seal=Registered auditor", and the sorting lets the
// tests compare the whole list in a fixed order.
QStringList storedParameters(TestApp& app)
{
    return app.database().rows("select PARAM_NAME || '=' || PARAM_VALUE from CORE_PARAMETERS"
                               " where PARAM_TYPE = 'CUSTOM' order by 1");
}

TEST(Settings, EveryPageOpensAndLeavingItChangesNothing)
{
    TestApp app;
    // Saving once before the snapshot puts the current properties into the storage. Otherwise the
    // save at the end could add entries of its own and the comparison would fail without any page
    // being at fault.
    VelProperties->SaveProperties();
    const QByteArray before = VelDM->AppStorage.SaveToXml();
    onPage(app, "General", "Clear", [&](QWidget& form) {
        // Goes through every registered page within one opening of the window, so each step also
        // leaves the page before it. Exactly one frame may exist afterwards: a second would mean
        // that the previous page was not removed.
        for (const auto& [type, page] : PropFrames()) {
            dynamic_cast<TVelFormProperties&>(form).SelectPage(page.Category(), page.Name());
            // A "/" in a page name would be read as a folder in the name of the picture.
            app.ui.screenshot(form, QString("settings_%1_%2").arg(page.Category(), page.Name()).replace('/', '_'));
            EXPECT_EQ(app.ui.windows<TTemplatePropertiesFrame>().size(), 1) << qPrintable(page.Name());
        }
    });
    VelProperties->SaveProperties();
    EXPECT_EQ(VelDM->AppStorage.SaveToXml(), before);
}

TEST(Settings, ChoicesSurviveARestart)
{
    TestApp app;
    onPage(app, "Visualisation", "Print", [&](QWidget& form) { app.ui.click(form, "Template"); });
    onPage(app, "Items", "Checklist", [&](QWidget& form) { app.ui.type(form, "edRootFontSize", "20"); });
    onPage(app, "Items", "Files", [&](QWidget& form) {
        app.ui.type(form, "rgSpreadsheetEdit", "External application");
        app.ui.type(form, "rgSpreadsheetFields", "Direct");
    });
    app.restart();

    EXPECT_EQ(VelProperties->PrintOptions.DefaultPrintType, dptTemplate);
    // Each changed value is checked beside a neighbour that was left alone: 20 for the checklist
    // against 12 for the program, the spreadsheet's edit method against Word's, its field method
    // against the documents'. A choice stored under the wrong owner would show here.
    EXPECT_EQ(AppProperties().ChecklistProperties.RootFontSize, 20);
    EXPECT_EQ(AppProperties().ProgramProperties.RootFontSize, 12);
    EXPECT_EQ(AppProperties().FileProperties.SpreadsheetOptions.EditMethod, emExternalApp);
    EXPECT_EQ(AppProperties().FileProperties.Word2003Options.EditMethod, emOleContainer);
    EXPECT_EQ(AppProperties().FileProperties.SpreadsheetOptions.ReadWriteMethod, rwmDirect);
    EXPECT_EQ(AppProperties().FileProperties.DocumentOptions.ReadWriteMethod, rwmExternalApp);
}

// "Clear" of the user's settings, and the restart it asks for, leave the defaults: the run's end stored the
// preferences and the main window's own document again, so that everything came back as before.
TEST(Settings, ClearedUserSettingsStayClearedThroughTheRestart)
{
    TestApp app;
    // The default is read before anything is changed, so the test holds whatever its value is.
    const int builtIn = AppProperties().ChecklistProperties.RootFontSize;
    onPage(app, "Items", "Checklist", [&](QWidget& form) { app.ui.type(form, "edRootFontSize", "20"); });
    // The active tab belongs to the main window's own stored state and not to the preferences, so
    // clearing has to reach both. This check and the font size cover one each.
    app.mainWindow().findChild<Ribbon*>()->setActiveTab("rtPlanning");
    app.restart();
    // Makes sure that the changed size really was stored. Without this, a setting that is never
    // saved would pass as one that was cleared.
    ASSERT_EQ(AppProperties().ChecklistProperties.RootFontSize, 20);

    onPage(app, "General", "Clear", [&](QWidget& form) {
        // The two messages come one after the other from the single command below, the question
        // first, so both are expected beforehand in that order.
        app.ui.expectMessage("Clear settings?", "Yes");
        app.ui.expectMessage("You must restart the application.");
        app.ui.trigger(form, "acClearUser");
    });
    app.restart();

    EXPECT_EQ(AppProperties().ChecklistProperties.RootFontSize, builtIn);
    EXPECT_EQ(app.mainWindow().findChild<Ribbon*>()->activeTab(), "rtHome");
}

TEST(Settings, SeparatorsShowAtOnceInAnOpenListAndMustDiffer)
{
    TestApp app;
    DataSet entries;
    entries.createTable({Field{"DATE", FieldType::Date}, Field{"AMOUNT", FieldType::Decimal, 2}.money()});
    entries.append({{"DATE", QDate(2026, 3, 5)}, {"AMOUNT", Decimal("-1234567.5")}});
    entries.append({{"DATE", QDate(2026, 3, 6)}, {"AMOUNT", Decimal("0")}});
    // The list is opened before the settings change and is not opened again, so its rows below
    // show whether a list on the screen follows.
    LayoutView list(Grid{"grEntries", entries}.columns({"DATE", "AMOUNT"}));
    app.ui.show(list);
    const GridDriver grid(list);

    onPage(app, "Visualisation", "Formatting", [&](QWidget& form) {
        app.ui.check(form, "cbOverride");
        app.ui.type(form, "edDecimalSeparator", ",");
        // Both separators are now a comma. The error comes only on leaving the page, here through
        // the attempt to go to "Help", and the page stays, so the next lines can correct the value
        // on it.
        app.ui.type(form, "edThousandSeparator", ",");
        app.ui.expectError("must differ");
        dynamic_cast<TVelFormProperties&>(form).SelectPage("General", "Help");
        UiDriver::settle();
        app.ui.type(form, "edThousandSeparator", "'");
        app.ui.type(form, "edDateSeparator", ".");
        // "/" in the format stands for the date separator, so with "." the 5th of March 2026 reads
        // 05.03.2026.
        app.ui.type(form, "edShortDate", "dd/mm/yyyy");
        // The three parts are for positive, negative and zero amounts. In them "," and "." only
        // mark the places of the separators, whose characters come from the fields above:
        // -1234567.5 becomes (1'234'567,50), and 0 becomes nil.
        app.ui.type(form, "edFullCurrency", ",##0.00;(,##0.00);'nil'");
    });
    EXPECT_THAT(grid.rows(), ElementsAre("05.03.2026|(1'234'567,50)", "06.03.2026|nil"));
    // The date on the main window's ribbon follows too.
    auto* ribbonDate = app.mainWindow().findChild<LineEditor*>("dxdpTimesheetDate");
    ASSERT_TRUE(ribbonDate);
    ribbonDate->setValue(QDate(2026, 3, 5));
    EXPECT_EQ(ribbonDate->text(), "05.03.2026");

    app.restart();
    EXPECT_EQ(VelProperties->LocaleFormatSettings.FormatSettings().ThousandSeparator, '\'');
    EXPECT_EQ(formatValue(QDate(2026, 3, 5)), "05.03.2026");
}

TEST(Settings, GridsOpenedAfterwardsLeaveOutTheNewItemRow)
{
    TestApp app;
    // Opens the currency list anew at each call, since the setting acts on grids opened after it
    // was changed. The list is closed and its events are handled before returning, so that the
    // next call doesn't get the same window again.
    const auto newItemRow = [&] {
        auto& list = app.open<TNomCurrencyFormEdit>("acNomCurrencies");
        const bool shown = GridDriver(list)->options().newItemRow;
        list.close();
        UiDriver::settle();
        return shown;
    };
    EXPECT_TRUE(newItemRow());
    onPage(app, "Visualisation", "Grid settings", [&](QWidget& form) {
        app.ui.check(form, "cbNewItemRow", false);
        // The dialog with the grid defaults opens on top of the settings window. It is cancelled,
        // so the check box remains the only change that the test makes.
        app.ui.expectDialog<TryDBGridEhCenterPropertiesDialog>([&](QDialog& defaults) {
            app.ui.screenshot(defaults, "settings_grid_defaults");
            app.ui.trigger(defaults, "acCancel");
        });
        app.ui.trigger(form, "acDefaults");
    });
    EXPECT_FALSE(newItemRow());
    app.restart();
    EXPECT_FALSE(newItemRow());
}

TEST(Settings, OwnFontsShowAtOnceInOpenEditors)
{
    TestApp app;
    // Editors belong to their widgets, which the view owns.
    auto& note = *new MemoEditor("NOTE");
    auto& locked = *new MemoEditor("LOCKED", {}, {.locked = true});
    LayoutView editors(Column{Item{note.widget()}, Item{locked.widget()}});
    app.ui.show(editors);
    const QFont standard = locked.widget().font();
    // The font is put straight into the properties and has no effect by itself. The check box
    // decides whether it is used, which is why the editors are compared only after the page has
    // closed.
    VelProperties->DisplayFormats.EditMemoFont = QFont("Liberation Mono", 17);

    onPage(app, "Visualisation", "Display", [&](QWidget& form) { app.ui.check(form, "cbEditMemoFont"); });
    EXPECT_EQ(note.widget().font().pointSize(), 17);
    // A locked editor keeps its standard font, as the option is for the memos that can be edited.
    EXPECT_EQ(locked.widget().font(), standard);

    onPage(app, "Visualisation", "Display", [&](QWidget& form) { app.ui.check(form, "cbEditMemoFont", false); });
    EXPECT_NE(note.widget().font().pointSize(), 17);
}

TEST(Settings, AColourRepaintsAnOpenListAndSurvivesARestart)
{
    TestApp app;
    {
        // The list and its data live in a block of their own, so they are gone before the restart
        // takes down the application they were shown in.
        DataSet engagements;
        engagements.createTable({Field{"NAME", FieldType::String, 20}});
        engagements.append({{"NAME", "Completed"}});
        QColor painted;
        // The style function runs when a cell is painted and notes the colour in force at that
        // moment. `painted` therefore changes only if the list is really drawn again, not merely
        // because the property has a new value.
        LayoutView list(Grid{"grList", engagements}.columns({"NAME"}).style(
            [&](auto&&...) { painted = AppProperties().ColorsProperties.AuditColors.AuditCompleted; }));
        app.ui.show(list);

        onPage(app, "General", "Colours", [&](QWidget& form) {
            GridDriver colours(form, "Properties");
            const QStringList captions = colours.rows({"Caption"});
            for (const char* group :
                 {"Planning", "Risk levels", "Engagements", "Misstatements and adjustments", "Samples", "Risk scores",
                  "Risks", "Assertions covered by control activities", "Common"})
                EXPECT_TRUE(captions.contains(group)) << group;
            // The captions are meant for the user, so none may end in " colors"; the groups above
            // are named "Planning" or "Samples" alone.
            for (const QString& caption : captions)
                EXPECT_FALSE(caption.endsWith(" colors")) << caption.toStdString();
            colours.select("Caption", "Completed");
            colours->writeCell(colours->column("Value"), colorToValue(Qt::magenta));
            // The wait is inside the page's steps, so the list has to be repainted while the
            // settings window is still open.
            EXPECT_TRUE(UiDriver::waitUntil([&] { return painted == Qt::magenta; }));
        });
    }
    app.restart();
    EXPECT_EQ(AppProperties().ColorsProperties.AuditColors.AuditCompleted, Qt::magenta);
}

TEST(Settings, OnlyAnAdministratorSavesCustomParameters)
{
    // Needs the server, since the test logs on as two users: ANNA may write in "Administration",
    // BORIS may only read.
    TestApp app(TestApp::Server);
    app.addUser("ANNA", {{"Administration", aclWrite}});
    app.addUser("BORIS", {{"Administration", aclRead}});
    app.restart("ANNA");
    onPage(app, "Parameters", "Custom", [&](QWidget& form) {
        addParameter(form, "Obsolete", "1");
        addParameter(form, "Seal", "Registered auditor");
        // The error is raised by the second "Seal" on the next line. The refused row is still
        // being edited after that, so it is cancelled before the page is saved.
        app.ui.expectError("There is a parameter \"Seal\" already.");
        addParameter(form, "Seal", "again");
        DataSet& parameters = *GridDriver(form, "grParams")->dataSet();
        parameters.cancel();
        app.ui.trigger(form, "acSave");
        // "Obsolete" was stored by the first save and is removed by the second, so a removal has
        // to reach the database as well. "Unsaved" is added after the last save and goes when the
        // window closes. Of the three names only "Seal" remains.
        parameters.remove(parameters.find("PARAM_NAME", "Obsolete").id());
        app.ui.trigger(form, "acSave");
        addParameter(form, "Unsaved", "2");
    });
    EXPECT_THAT(storedParameters(app), ElementsAre("Seal=Registered auditor"));

    app.restart("BORIS");
    EXPECT_EQ(VelServices->GetParameters().GetCustomParams().GetValue("Seal"), "Registered auditor");
    onPage(app, "Parameters", "Custom", [&](QWidget& form) { EXPECT_FALSE(app.ui.isEnabled(form, "acSave")); });
    // The right is checked below the window too: replacing the parameters directly throws, so a
    // disabled button is not the only thing in the way. The count at the end shows that the stored
    // parameter is still there.
    EXPECT_THROW(VelServices->GetParameters().GetCustomParams().Replace({}), Error);
    onPage(app, "General", "Data change log",
           [&](QWidget& form) { EXPECT_FALSE(app.ui.isEnabled(form, "acActivate")); });
    onPage(app, "General", "Reindex", [&](QWidget& form) { EXPECT_FALSE(app.ui.isEnabled(form, "acReindex")); });
    onPage(app, "General", "Clear", [&](QWidget& form) {
        // A user without write access can still clear his own settings, but the command for the
        // common ones isn't even shown.
        EXPECT_TRUE(app.ui.isShown(form, "acClearUser"));
        EXPECT_FALSE(app.ui.isShown(form, "acClearCommon"));
    });
    EXPECT_EQ(storedParameters(app).size(), 1);
}

/// Save and Cancel have something to do only once a parameter is added, removed or changed, and again not once that
/// is saved, cancelled or typed back.
TEST(Settings, TheCustomParametersSaveAndCancelFollowWhetherAnythingChanged)
{
    TestApp app;
    // The parameter is written to the database first and the restart follows, so that the page
    // starts with it as a loaded value and not as a change.
    app.database().execute("execute procedure CORE_UPDATE_PARAM('CUSTOM', 'Seal', 'Seal', 'Registered auditor')");
    app.restart();
    onPage(app, "Parameters", "Custom", [&](QWidget& form) {
        // Gives the state of both commands as one text, save first: "1 0" would mean that only
        // save is enabled. The events are handled before, because the commands are updated after
        // the edit itself.
        const auto offered = [&] {
            UiDriver::settle();
            return QString("%1 %2").arg(app.ui.isEnabled(form, "acSave")).arg(app.ui.isEnabled(form, "acCancel"));
        };
        GridDriver grid(form, "grParams");
        EXPECT_EQ(offered(), "0 0") << "as loaded";
        grid.select("PARAM_NAME", "Seal");
        grid.type("PARAM_VALUE", "Statutory auditor");
        EXPECT_EQ(offered(), "1 1") << "a value changed";
        // The row has been edited twice but holds its loaded value again. The commands must
        // therefore compare values and not merely remember that something was typed.
        grid.type("PARAM_VALUE", "Registered auditor");
        EXPECT_EQ(offered(), "0 0") << "the value typed back";
        addParameter(form, "Firm", "Calder");
        EXPECT_EQ(offered(), "1 1") << "a parameter added";
        app.ui.trigger(form, "acCancel");
        EXPECT_EQ(offered(), "0 0") << "cancelled";
        EXPECT_EQ(grid.rows({"PARAM_NAME"}), QStringList{"Seal"});
        grid->dataSet()->remove(grid->dataSet()->find("PARAM_NAME", "Seal").id());
        EXPECT_EQ(offered(), "1 1") << "a parameter removed";
        app.ui.trigger(form, "acSave");
        EXPECT_EQ(offered(), "0 0") << "saved";
    });
    // "Firm" was cancelled and "Seal" was removed and saved, so nothing is left in the table.
    EXPECT_TRUE(storedParameters(app).isEmpty());
}

/// The page stores what its user changed: a value, a parameter added or removed. What a colleague stored meanwhile
/// stays, and the page then shows it.
TEST(Settings, ACustomParameterSaveKeepsWhatAColleagueStoredMeanwhile)
{
    TestApp app(TestApp::Server);
    app.addUser("ANNA", {{"Administration", aclWrite}});
    // Writes straight to the database, past the running program, which therefore learns nothing of
    // it. This is how a change made at another workplace looks to ANNA's session.
    const auto colleagueStores = [&](const char* name, const char* value) {
        app.database().execute("execute procedure CORE_UPDATE_PARAM('CUSTOM', :N, :N, :V)",
                               {{"N", name}, {"V", value}});
    };
    for (const char* name : {"Seal", "Gone", "Kept", "Mine"})
        colleagueStores(name, "before");
    app.restart("ANNA");

    // These changes come after ANNA's logon, so her run began with all four parameters at
    // "before". One is changed, one is added and one is deleted without her program taking part.
    colleagueStores("Seal", "theirs");
    colleagueStores("Theirs", "new");
    app.database().execute("delete from CORE_PARAMETERS where PARAM_TYPE = 'CUSTOM' and PARAM_NAME = 'Gone'");
    onPage(app, "Parameters", "Custom", [&](QWidget& form) {
        GridDriver grid(form, "grParams");
        grid.select("PARAM_NAME", "Mine");
        grid.type("PARAM_VALUE", "changed");
        addParameter(form, "Added", "1");
        app.ui.trigger(form, "acSave");
        // Of the five rows, "Mine" and "Added" come from the page, "Seal" and "Theirs" from the
        // colleague, and "Kept" was touched by nobody. "Gone" must not come back, as a save that
        // wrote the whole list would make it do. The order in the grid doesn't matter here, while
        // the query below sorts.
        EXPECT_THAT(
            grid.rows({"PARAM_NAME", "PARAM_VALUE"}),
            testing::UnorderedElementsAre("Added|1", "Kept|before", "Mine|changed", "Seal|theirs", "Theirs|new"));
    });
    EXPECT_THAT(storedParameters(app),
                ElementsAre("Added=1", "Kept=before", "Mine=changed", "Seal=theirs", "Theirs=new"));
}

TEST(Settings, TheOwnerMaintainsTheDatabase)
{
    TestApp app;
    // Counts the log's triggers that the database itself has as active, 0 in RDB$TRIGGER_INACTIVE,
    // so the test doesn't rely on what the page shows.
    const auto activeLogTriggers = [&] {
        return app.database().scalar(
            "select count(*) from RDB$TRIGGERS join LOG_TRIGGERS on TRIGGER_NAME = RDB$TRIGGER_NAME"
            " where RDB$TRIGGER_INACTIVE = 0");
    };
    onPage(app, "General", "Data change log", [&](QWidget& form) {
        app.ui.expectMessage("Activate data change log?", "Yes");
        app.ui.trigger(form, "acActivate");
        EXPECT_GT(activeLogTriggers(), 0);
        app.ui.expectMessage("Deactivate data change log?", "Yes");
        app.ui.trigger(form, "acDeactivate");
        EXPECT_EQ(activeLogTriggers(), 0);
    });

    // Firebird doesn't keep the statistics of an index up to date as rows change; they are
    // computed anew when the index is rebuilt. A different value after the command thus shows that
    // the indices of this table really were processed.
    const QString selectivity =
        "select max(RDB$STATISTICS) from RDB$INDICES where RDB$RELATION_NAME = 'CORE_PARAMETERS'";
    const Value stale = app.database().scalar(selectivity);
    onPage(app, "General", "Reindex", [&](QWidget& form) {
        app.ui.expectMessage("Reindex database?", "Yes");
        app.ui.trigger(form, "acReindex");
    });
    EXPECT_NE(app.database().scalar(selectivity), stale);
}

TEST(Settings, TheChangeLogStaysAsItIsOnAnOfflineCopy)
{
    // Switching it off would lose the changes that the return of the copy needs.
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    // The logon dialog appears during the start, so the application is created unstarted and the
    // answer is prepared before startWith.
    ExpectLogonToOfflineCopy(app.ui, 3, "Site visit");
    ASSERT_TRUE(app.startWith({}));
    // On an ordinary database the commands below would do their work, so the test goes on only if
    // the offline copy was really opened.
    ASSERT_TRUE(OfflineDatabase);

    // Counts the inactive triggers, so either command would show if it got through: activating
    // would lower the number and deactivating would raise it.
    const auto inactiveLogTriggers = [] {
        return VelDM->fdtVel.scalar(
            SqlText::dynamic("select count(*) from RDB$TRIGGERS join LOG_TRIGGERS on TRIGGER_NAME = RDB$TRIGGER_NAME"
                             " where RDB$TRIGGER_INACTIVE = 1"));
    };
    const Value before = inactiveLogTriggers();
    onPage(app, "General", "Data change log", [&](QWidget& form) {
        // Both commands are refused with the same error, and each needs its own expectation before
        // it is triggered.
        for (const char* command : {"acActivate", "acDeactivate"}) {
            app.ui.expectError("The function is not available in offline mode.");
            app.ui.trigger(form, command);
        }
    });
    EXPECT_EQ(inactiveLogTriggers(), before);
}

} // namespace
} // namespace quenley::test
