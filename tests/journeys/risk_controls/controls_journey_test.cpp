#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/errors/exception_handler.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/risks.h"
#include "core/rights/acl.h"
#include "core/rights/acl_dm.h"
#include "engagement/views/items_frame.h"
#include "methodology/model/item_kinds.h"
#include "platform/data/transaction.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/memo_editor.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "platform/widgets/theme/theme.h"
#include "risk/assessments/statement_assessment_form.h"
#include "risk/controls/control_action_edit.h"
#include "risk/controls/control_actions_form.h"
#include "risk/controls/control_actions_frame.h"
#include "risk/controls/control_assessment_form.h"
#include "risk/register/identified_risks_frame.h"
#include "risk/register/link_row_orders.h"
#include "risk/register/risk_matrix_form.h"
#include "risk/register/risk_register.h"
#include "risk/register/risk_register_form.h"
#include "support/app/engagement_window.h"
#include "support/app/stored_layouts.h"
#include "support/app/test_app.h"
#include "support/database/test_server.h"
#include "support/grid/grid_driver.h"
#include "support/report/printed_pdf.h"
#include "support/sample/sample_rows.h"
#include "support/ui/look_checks.h"
#include "ui/resources/audit_resources.h"
#include "ui/templates/base/form_utils.h"
#include "util/grid/dialogs/grid_settings_dialog.h"
#include "util/settings/app_storage.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Calder Mills of the sample firm, with two rated risks in its register, and its list of control activities open.
class ControlActivitiesJourney : public testing::Test
{
protected:
    ControlActivitiesJourney()
    {
        cutOff = addRisk("Revenue cut-off", 4, 5);
        count = addRisk("Inventory count", 3, 3);
        OpenEngagement(app, "Calder Mills Ltd");
        list = &app.open<TAuditDataControlActionsForm>("acAuditControlActions");
    }

    qint64 addRisk(const QString& name, int likelihood, int impact)
    {
        return db
            .scalar("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
                    "values (:A, :N, :L, :I) returning RISK_ID",
                    {{"A", firm.engagement}, {"N", name}, {"L", likelihood}, {"I", impact}})
            .toInt64();
    }

    /// "name|assertions|SFP lines|risks" of the activity of that name, from a second connection.
    QStringList stored(const QString& name)
    {
        return db.rows(
            "select A.ACTION_NAME || '|' || A.ACTION_CODE || '|' || "
            "(select count(*) from AD_CA_ASSERTS L where L.ACTION_ID = A.ACTION_ID and L.AUDIT_ID = A.AUDIT_ID) || '|' || "
            "(select count(*) from AD_CA_SFPITEMS L where L.ACTION_ID = A.ACTION_ID and L.AUDIT_ID = A.AUDIT_ID) || '|' || "
            "coalesce((select list(R.RISK_NAME) from AD_RISK_CONTROL_ACTIONS L join AUDIT_RISK_REGISTER R on "
            "R.RISK_ID = L.RISK_ID where L.ACTION_ID = A.ACTION_ID and L.AUDIT_ID = A.AUDIT_ID), '-') "
            "from AUDIT_CONTROL_ACTIONS A where A.AUDIT_ID = :A and A.ACTION_NAME = :N",
            {{"A", firm.engagement}, {"N", name}});
    }

    /// Fills a new activity in the editor: its code and name, the first assertion and SFP line ticked, a risk linked.
    static void fill(TAuditDataRiskControlActionsEditForm& editor, const QString& name, qint64 risk)
    {
        editor.qryControlActivity.edit();
        editor.qryControlActivity.set("ACTION_CODE", "CA-7");
        editor.qryControlActivity.set("ACTION_NAME", name);
        editor.qryControlActivity.post();
        for (DataSet* ticked : {&editor.qryAssertions, &editor.qrySFPItems}) {
            ASSERT_FALSE(ticked->isEmpty());
            ticked->first();
            ticked->edit();
            ticked->set(ticked == &editor.qryAssertions ? "ASSERTION_SELECTED" : "ITEM_SELECTED", 1);
            ticked->post();
        }
        editor.qryRisks.append({{"RISK_ID", risk}});
        editor.qryRisks.post();
    }

    TestApp app;
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel);
    qint64 cutOff = -1, count = -1;
    TAuditDataControlActionsForm* list = nullptr;
};

TEST_F(ControlActivitiesJourney, AnActivityAndItsLinksAreSavedOnceAndAChangedRiskReplacesItsLink)
{
    ASSERT_NE(list, nullptr);
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Add control activity");
        // The server draws its key as it stores it; its links, written after it, take that key.
        EXPECT_LT(editor.ActionID(), 1);
        fill(editor, "Bank reconciliation", cutOff);
        // The linked risk shows with its ratings by name and its level.
        EXPECT_THAT(GridDriver(editor, "grRisks").rows({"RISK_ID", "RISK_LIKELIHOOD", "RISK_SCORE_LEVEL"}),
                    ElementsAre("Revenue cut-off|Likely|Very high"));
        // The assertions and the statement of financial position's lines show whole, in a window that fits 768.
        EXPECT_LE(editor.frameGeometry().height(), 768);
        for (const char* name : {"grAssertions", "grSFPItems"}) {
            const GridDriver grid(editor, name);
            const GridGeometry& places = grid->view().places();
            int rows = 0;
            for (int row = 0; row < grid->model().rowCount(); ++row)
                rows += places.rowHeight(row);
            EXPECT_GE(places.bodyArea().height(), rows) << name << " of " << grid->model().rowCount() << " rows";
        }
        UiDriver::screenshot(editor, "control_activity_edit");
        ui.trigger(editor, "acSave");
    });
    ui.trigger(*list, "acAddCA");
    EXPECT_THAT(stored("Bank reconciliation"), ElementsAre("Bank reconciliation|CA-7|1|1|Revenue cut-off"));
    EXPECT_EQ(GridDriver(list->dgMainGrid).current("ACTION_NAME"), "Bank reconciliation");
    // The risk shows as the register shows it: its ratings by name, its score's level.
    EXPECT_THAT(GridDriver(*list, "grRisks").rows({"RISK_NAME", "RISK_LIKELIHOOD", "RISK_IMPACT", "RISK_SCORE_LEVEL"}),
                ElementsAre("Revenue cut-off|Likely|Extreme|Very high"));
    // Beside the risk's description there is room for all the risk's columns: the list does not scroll sideways.
    UiDriver::find<QTabWidget>(*list, "lgDetails").setCurrentIndex(2);
    UiDriver::settle();
    EXPECT_EQ(GridDriver(*list, "grRisks")->view().horizontalScrollBar()->maximum(), 0);
    UiDriver::screenshot(*list, "control_activities");

    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Edit control activity");
        editor.qryRisks.first();
        editor.qryRisks.edit();
        editor.qryRisks.set("RISK_ID", count);
        editor.qryRisks.post();
        ui.trigger(editor, "acSave");
    });
    ui.trigger(*list, "acEditCA");
    EXPECT_THAT(stored("Bank reconciliation"), ElementsAre("Bank reconciliation|CA-7|1|1|Inventory count"));
}

// The risks of a new activity are added by the list's navigator, each chosen by its name in its row. Tab, or Enter,
// whatever the user's grid settings make of it, takes the risk and begins no other, empty, row, which Save then passed
// over; with Enter as Tab ticked, the list's Enter began one again. Enter as Tab still moves as Tab does.
TEST_F(ControlActivitiesJourney, EnterOrTabAfterChoosingARiskTakesItAndBeginsNoOtherRow)
{
    struct Case
    {
        const char* way;
        std::optional<bool> enterAsTab; ///< the list's own setting, ticked by the user; none: his defaults
        const char* key;
    };
    const Case cases[] = {{"Enter, defaults", {}, "Return"},
                          {"Enter as Tab ticked", true, "Return"},
                          {"Enter as Tab unticked", false, "Return"},
                          {"Tab", {}, "Tab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const QString name = QString("Sales invoices matched (%1)").arg(c.way);
        ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
            ui.type(editor, "ACTION_CODE", "CA3");
            ui.type(editor, "ACTION_NAME", name);
            ui.click(editor, "Risks");
            GridDriver risks(editor, "grRisks");
            if (c.enterAsTab) {
                risks.openCornerMenu();
                ui.expectDialog<TryDBGridEhCenterPropertiesDialog>([&](QWidget& settings) {
                    ui.check(settings, "UseDefault", false);
                    ui.check(settings, "EnterAsTab", *c.enterAsTab);
                    ui.click(settings, "Save");
                });
                ui.chooseFromMenu("Settings...");
                ASSERT_EQ(risks->options().enterAsTab, *c.enterAsTab);
            }
            for (const char* risk : {"Revenue", "Inventory"}) {
                ui.trigger(*risks, "acGridAppend");
                ASSERT_EQ(editor.qryRisks.state(), DataSet::State::Insert);
                ui.typeKeys(editor, risk);
                ui.press(editor, "Return");
                EXPECT_FALSE(QApplication::activePopupWidget()) << "the list of risks stays open";
                ui.press(editor, c.key);
                UiDriver::settle();
                EXPECT_NE(editor.qryRisks.state(), DataSet::State::Insert) << "a row is begun after " << risk;
            }
            EXPECT_THAT(risks.rows({"RISK_ID", "RISK_SCORE_LEVEL"}),
                        ElementsAre("Revenue cut-off|Very high", "Inventory count|High"));
            if (c.enterAsTab) {
                // On a stored row, Enter as Tab goes on to the next row's risk; without it, Enter edits the risk.
                risks.select("RISK_ID", "Revenue cut-off");
                ui.press(editor, "Return");
                UiDriver::settle();
                EXPECT_EQ(risks.current("RISK_ID"), *c.enterAsTab ? "Inventory count" : "Revenue cut-off");
            }
            if (!c.enterAsTab && c.key == std::string("Return"))
                UiDriver::screenshotInBothPalettes(editor, "control_activity_risk_chosen");
            ui.trigger(editor, "acSave");
        });
        ui.trigger(*list, "acAddCA");
        ui.verify();
        EXPECT_THAT(db.rows("select R.RISK_NAME from AUDIT_CONTROL_ACTIONS A join AD_RISK_CONTROL_ACTIONS L on "
                            "L.ACTION_ID = A.ACTION_ID join AUDIT_RISK_REGISTER R on R.RISK_ID = L.RISK_ID "
                            "where A.ACTION_NAME = :N order by 1",
                            {{"N", name}}),
                    ElementsAre("Inventory count", "Revenue cut-off"));
    }
}

// What the list of risks holds when the activity is saved is what it addresses, whatever the order in which its rows
// were changed. A row that took a risk another row then gave up replaced the link to it: the risk was dropped although
// the list still named it.
TEST_F(ControlActivitiesJourney, TheRisksTheListHoldsAtTheSaveAreAddressedInWhateverOrderItsRowsWereChanged)
{
    const qint64 control =
        db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Aaa stock count')", {{"A", firm.engagement}})
            .toInt64();
    for (const auto& [steps, change] : LinkRowOrders("RISK_ID", cutOff, count)) {
        SCOPED_TRACE(steps);
        db.execute("delete from AD_RISK_CONTROL_ACTIONS where ACTION_ID = :C", {{"C", control}});
        db.execute("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                   {{"R", cutOff}, {"C", control}, {"A", firm.engagement}});
        ui.trigger(*list, "acRefresh");
        GridDriver(list->dgMainGrid).select("ACTION_NAME", "Aaa stock count");
        QStringList shown;
        ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
            change(editor.qryRisks);
            shown = GridDriver(editor, "grRisks").rows({"RISK_ID"});
            shown.sort();
            ui.trigger(editor, "acSave");
        });
        ui.trigger(*list, "acEditCA");
        ui.verify();
        EXPECT_EQ(db.rows("select R.RISK_NAME from AD_RISK_CONTROL_ACTIONS L join AUDIT_RISK_REGISTER R "
                          "on R.RISK_ID = L.RISK_ID where L.ACTION_ID = :C order by 1",
                          {{"C", control}}),
                  shown);
    }
}

/// Two members on one activity: what a colleague stored while the editor stood open is kept by its save where the
/// editor left that field as it read it; a field both changed takes the later save's value.
TEST_F(ControlActivitiesJourney, TheEditorsSaveKeepsWhatAColleagueChangedMeanwhileInTheFieldsItLeft)
{
    struct Case
    {
        const char* what;
        /// The colleague's column and value, committed while the editor is open; the user's field and value there.
        const char* his;
        Value hisValue;
        const char* hers;
        Value herValue;
        /// "his|hers" as stored after the user's save.
        const char* stored;
    };
    const Case cases[] = {
        {"a text", "ACTION_DESCRIPTION", "Monthly, by the controller.", "ACTION_NAME", "Bank reconciliation reviewed",
         "Monthly, by the controller.|Bank reconciliation reviewed"},
        {"a mark", "AFFECTS_IMPACT", 1, "ACTION_CODE", "CA-9", "1|CA-9"},
        {"the same field", "ACTION_NAME", "His activity", "ACTION_NAME", "Her activity", "Her activity|Her activity"},
    };
    const Value activity = db.scalar("insert into AUDIT_CONTROL_ACTIONS (AUDIT_ID, ACTION_NAME) "
                                     "values (:A, 'Bank reconciliation') returning ACTION_ID",
                                     {{"A", firm.engagement}});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        db.execute("update AUDIT_CONTROL_ACTIONS set ACTION_NAME = 'Bank reconciliation', ACTION_CODE = null, "
                   "ACTION_DESCRIPTION = null, AFFECTS_IMPACT = 0 where ACTION_ID = :C",
                   {{"C", activity}});
        ui.trigger(*list, "acRefresh");
        GridDriver(list->dgMainGrid).select("ACTION_NAME", "Bank reconciliation");
        ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
            db.execute(QString("update AUDIT_CONTROL_ACTIONS set %1 = :V where ACTION_ID = :C").arg(test.his),
                       {{"V", test.hisValue}, {"C", activity}});
            editor.qryControlActivity.edit();
            editor.qryControlActivity.set(test.hers, test.herValue);
            editor.qryControlActivity.post();
            ui.trigger(editor, "acSave");
        });
        ui.trigger(*list, "acEditCA");
        ui.verify();
        EXPECT_EQ(
            db.rows(QString("select %1, %2 from AUDIT_CONTROL_ACTIONS where ACTION_ID = :C").arg(test.his, test.hers),
                    {{"C", activity}}),
            QStringList{test.stored});
        ui.trigger(*list, "acRefresh");
    }
}

// What an activity bears on stands out as the risk's editor shows it: a ticked assertion or statement line in the
// colour for identified risks, whether ticked by the user or as stored, the others plain.
TEST_F(ControlActivitiesJourney, ItsTickedAssertionsAndLinesStandInTheColourOfIdentifiedRisks)
{
    const QColor identified = TDMResources::cxsRiskIdentifiedRow().background;
    const auto colours = [&](const GridDriver& grid, const QString& flag) {
        QStringList shown;
        for (int row = 0; row < grid->model().rowCount(); ++row)
            shown << grid.cell(row, flag) + (grid.style(row, flag).background == identified ? "|identified" : "");
        return shown.join(", ").toStdString();
    };
    const auto expectTicked = [&](TAuditDataRiskControlActionsEditForm& editor) {
        const GridDriver assertions(editor, "grAssertions"), lines(editor, "grSFPItems");
        EXPECT_EQ(colours(assertions, "ASSERTION_SELECTED"), "Yes|identified, Yes|identified, No, No, No");
        EXPECT_EQ(colours(lines, "ITEM_SELECTED"), "Yes|identified, No, Yes|identified, No, No, No, No, No");
    };
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        fill(editor, "Debtors circularised", cutOff);
        GridDriver(editor, "grAssertions").clickCheckBox(1, "ASSERTION_SELECTED");
        GridDriver(editor, "grSFPItems").clickCheckBox(2, "ITEM_SELECTED");
        expectTicked(editor);
        ui.trigger(editor, "acSave");
    });
    ui.trigger(*list, "acAddCA");
    GridDriver(list->dgMainGrid).select("ACTION_NAME", "Debtors circularised");
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        expectTicked(editor);
        editor.close();
    });
    ui.trigger(*list, "acEditCA");
}

// Closed by its title bar, or by Esc, the editor of a new activity asks whether to apply updates only once the user has
// entered something: the record it began itself is no change of his, and closing drops it as Cancel does.
TEST_F(ControlActivitiesJourney, ANewActivityAsksWhetherToApplyUpdatesOnlyOnceSomethingIsEntered)
{
    const int before = db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS").toInt();
    const struct
    {
        const char* entered;
        std::function<void(TAuditDataRiskControlActionsEditForm&)> enter;
        bool byEscape = false;
    } cases[] = {
        {"nothing", {}},
        {"nothing, closed by Esc", {}, true},
        {"a name",
         [&](TAuditDataRiskControlActionsEditForm& editor) { ui.type(editor, "ACTION_NAME", "Stock count"); }},
        {"an assertion",
         [](TAuditDataRiskControlActionsEditForm& editor) {
             GridDriver(editor, "grAssertions").clickCheckBox(0, "ASSERTION_SELECTED");
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.entered);
        bool closed = false;
        ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
            if (each.enter) {
                each.enter(editor);
                ui.expectMessage("Apply updates?", "No");
            }
            if (each.byEscape) {
                ui.press(editor, "Escape");
                closed = !editor.isVisible();
            } else {
                // As its title bar's button does.
                closed = editor.close();
            }
        });
        ui.trigger(*list, "acAddCA");
        ui.verify();
        EXPECT_TRUE(closed);
    }
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS").toInt(), before);
}

// A profile kept from before the risks were given three parts of four beside their description still opens the
// window as its user left it, but the risks' old share of three parts of five gives way to the new one.
TEST_F(ControlActivitiesJourney, AnOlderProfileKeepsTheWindowsSizesButNotTheRisksOldShare)
{
    auto& details = UiDriver::find<QTabWidget>(*list, "lgDetails");
    details.setCurrentIndex(2);
    UiDriver::settle();
    QSplitter& whole = splitterAround(details);
    whole.setSizes({whole.height() - 260, 260});
    UiDriver::settle();
    const QList<int> chosen = whole.sizes();
    QSplitter& risks = splitterAround(UiDriver::find<QWidget>(*list, "grRisks"));
    risks.setSizes({600, 400});
    const QString oldShare = QString::fromLatin1(risks.saveState().toHex());
    list->close();
    UiDriver::settle();
    ASSERT_FALSE(TFormUtils::FindForm<TAuditDataControlActionsForm>());

    // The profile as the window kept it then: the same entries, the risks' under their bare name.
    StoredLayout stored("TAuditDataControlActionsForm");
    QStringList& entries = stored.entries;
    ASSERT_EQ(entries.filter(QRegularExpression("^Splitter:grRisks\\b")).size(), 1) << entries.join(';').toStdString();
    for (QString& entry : entries)
        if (entry.startsWith("Splitter:grRisks"))
            entry = "Splitter:grRisks=" + oldShare;
    stored.save();

    list = &app.open<TAuditDataControlActionsForm>("acAuditControlActions");
    UiDriver::find<QTabWidget>(*list, "lgDetails").setCurrentIndex(2);
    UiDriver::settle();
    EXPECT_EQ(splitterAround(UiDriver::find<QTabWidget>(*list, "lgDetails")).sizes(), chosen);
    const QList<int> shares = splitterAround(UiDriver::find<QWidget>(*list, "grRisks")).sizes();
    ASSERT_EQ(shares.size(), 2);
    EXPECT_NEAR(double(shares[0]) / (shares[0] + shares[1]), 0.75, 0.03) << shares[0] << " : " << shares[1];
}

TEST_F(ControlActivitiesJourney, ASaveThatTheServerRefusesStoresNothingAndKeepsTheEditorOpenWithItsEdits)
{
    ASSERT_NE(list, nullptr);
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        fill(editor, "Access review", cutOff);
        // Another user deletes the risk meanwhile: the link is refused, and with it the activity and its lines, in
        // the words of what the change refers to being gone. The user was told "Incorrect operation!".
        db.execute("delete from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", cutOff}});
        {
            const ErrorHandler driver =
                setErrorHandler([](std::exception_ptr error) { GlobalExceptionHandler().HandleException(error); });
            const auto restored = qScopeGuard([&] { setErrorHandler(driver); });
            ui.expectMessage("What this change refers to has been deleted by another user, or is no longer available "
                             "to you. Nothing was stored.");
            ui.trigger(editor, "acSave");
            ui.verify();
        }
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.qryControlActivity["ACTION_NAME"].toString(), "Access review");
        EXPECT_THAT(stored("Access review"), IsEmpty());

        editor.qryRisks.first();
        editor.qryRisks.edit();
        editor.qryRisks.set("RISK_ID", count);
        editor.qryRisks.post();
        ui.trigger(editor, "acSave");
    });
    ui.trigger(*list, "acAddCA");
    EXPECT_THAT(stored("Access review"), ElementsAre("Access review|CA-7|1|1|Inventory count"));
}

// An activity that a colleague deleted while its editor was open is not saved as if it stood: the save is told that it
// is gone, and the editor keeps its edits. It closed as saved, with nothing stored.
TEST_F(ControlActivitiesJourney, AnActivityAColleagueDeletedMeanwhileIsNotSavedWithoutAWord)
{
    ASSERT_NE(list, nullptr);
    const qint64 activity = db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Aaa credit control')",
                                      {{"A", firm.engagement}})
                                .toInt64();
    list->RefreshList();
    GridDriver(list->dgMainGrid).select("ACTION_NAME", "Aaa credit control");
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        editor.qryControlActivity.edit();
        editor.qryControlActivity.set("ACTION_NAME", "Aaa credit control, monthly");
        editor.qryControlActivity.post();
        db.execute("delete from AUDIT_CONTROL_ACTIONS where ACTION_ID = :C", {{"C", activity}});
        ui.expectError("RowGone");
        ui.trigger(editor, "acSave");
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.qryControlActivity["ACTION_NAME"].toString(), "Aaa credit control, monthly");
        ui.trigger(editor, "acCancel");
    });
    ui.trigger(*list, "acEditCA");
    ui.verify();
    EXPECT_THAT(stored("Aaa credit control, monthly"), IsEmpty());
}

// One that a colleague deleted while the list still showed it is not opened as a new one: the editor took the empty
// record for a new activity's, and its Save added one with what the user typed.
TEST_F(ControlActivitiesJourney, AnActivityAColleagueDeletedIsNotOpenedForEditingAsANewOne)
{
    const qint64 activity = db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Aaa credit control')",
                                      {{"A", firm.engagement}})
                                .toInt64();
    list->RefreshList();
    GridDriver(list->dgMainGrid).select("ACTION_NAME", "Aaa credit control");
    db.execute("delete from AUDIT_CONTROL_ACTIONS where ACTION_ID = :C", {{"C", activity}});
    ui.onOtherDialog([&](QWidget& shown) {
        if (auto* editor = dynamic_cast<TAuditDataRiskControlActionsEditForm*>(&shown)) {
            editor->qryControlActivity.set("ACTION_NAME", "Typed into nobody's activity");
            ui.trigger(*editor, "acSave");
        }
    });
    ui.expectError("The record has been deleted by another user, or is no longer available to you.");
    ui.trigger(*list, "acEditCA");
    ui.verify();
    EXPECT_THAT(stored("Typed into nobody's activity"), IsEmpty());
}

TEST_F(ControlActivitiesJourney, TheCurrentActivitysDescriptionShowsWholeUnderTheList)
{
    // It stood in a one-line field, cut at the pane's edge.
    const QString description = "The credit controller chases every debt over 60 days by telephone, notes the "
                                "answer on the customer's account, and proposes the allowance for doubtful debts to "
                                "the directors at each month end.";
    db.execute("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Aaa credit control', :D)",
               {{"A", firm.engagement}, {"D", description}});
    list->RefreshList();
    GridDriver(list->dgMainGrid).select("ACTION_NAME", "Aaa credit control");
    auto& memo = UiDriver::find<MemoEditor>(*list, "ACTION_DESCRIPTION");
    EXPECT_EQ(memo.toPlainText(), description);
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

// The risks of the current activity stand with the current risk's description beside them, in the list and in the
// preliminary assessment alike.
TEST_F(ControlActivitiesJourney, TheRisksPageShowsTheCurrentRisksDescriptionInTheListAndInTheAssessment)
{
    const QString description = "Sales of the last week of the year are invoiced in January.";
    db.execute("update AUDIT_RISK_REGISTER set RISK_DESCRIPTION = :D where RISK_ID = :R",
               {{"D", description}, {"R", cutOff}});
    const qint64 control = db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Aaa cut-off review')",
                                     {{"A", firm.engagement}})
                               .toInt64();
    db.execute("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
               {{"R", cutOff}, {"C", control}, {"A", firm.engagement}});
    list->RefreshList(control);
    auto& assessment = app.open<TAuditDataControlActionsAssessmentForm>("acAuditControlActionsAssessment");
    ASSERT_TRUE(assessment.DM.qryControlActions.locate("ACTION_ID", control));
    for (QWidget* window : {static_cast<QWidget*>(list), static_cast<QWidget*>(&assessment)}) {
        auto* memo = window->findChild<MemoEditor*>("RISK_DESCRIPTION");
        ASSERT_NE(memo, nullptr) << window->windowTitle().toStdString();
        EXPECT_EQ(memo->toPlainText(), description) << window->windowTitle().toStdString();
        EXPECT_TRUE(memo->isReadOnly());
    }
}

// The activities are added, changed and deleted through their editor: the list's own record commands, which could
// never run, stood greyed beside them as a second Edit and a second Delete.
TEST_F(ControlActivitiesJourney, TheRibbonOffersEachCommandOfTheListOnce)
{
    ui.settle();
    QStringList shown;
    for (const RibbonButton* button : app.mainWindow().findChildren<RibbonButton*>())
        if (button->isVisible())
            shown << button->accessibleName();
    for (const char* caption : {"Add", "Edit", "Delete", "Details", "Print"})
        EXPECT_EQ(shown.count(caption), 1) << caption << " in " << shown.join(", ").toStdString();
}

// The list showed the code second, before the classification, and its menu ran the commands and Print together,
// without Refresh and Close.
TEST_F(ControlActivitiesJourney, TheListShowsTheActivitiesByNameAndClassificationAndItsMenuTheWindowsCommands)
{
    ui.settle();
    EXPECT_EQ(GridDriver(list->dgMainGrid).titles().join('|').toStdString(),
              "Control activity|Control component|Control type|Affect statements|Affects impact|Affects likelihood");
    EXPECT_FALSE(list->dgMainGrid.column("ACTION_CODE").spec().internal) << "offered in the column chooser";
    GridDriver(list->dgMainGrid).rightClick(0, "ACTION_NAME");
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (const QAction* entry : menu->actions())
        if (entry->isVisible())
            entries << (entry->isSeparator() ? "-" : entry->text());
    menu->close();
    EXPECT_EQ(entries.join('|').toStdString(), "Add|Edit|Delete|Details|-|Print|Refresh|Close");
}

TEST_F(ControlActivitiesJourney, DeletingTheSelectedActivityAsksAndTakesItsLinksWithIt)
{
    ASSERT_NE(list, nullptr);
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        fill(editor, "Stock count", count);
        ui.trigger(editor, "acSave");
    });
    ui.trigger(*list, "acAddCA");
    ui.expectMessage("Delete selected control activity?", "Yes");
    ui.trigger(*list, "acDeleteCA");
    EXPECT_THAT(stored("Stock count"), IsEmpty());
    EXPECT_EQ(db.scalar("select count(*) from AD_RISK_CONTROL_ACTIONS where RISK_ID = :R", {{"R", count}}).toInt(), 0);
}

// The window's Edit, Add and Delete are the activities': whichever of its lists has the focus, the activity chosen in
// the list above is the one opened or deleted, and the template's record commands, which could change only those
// lists, stay greyed in each of them.
TEST_F(ControlActivitiesJourney, ItsCommandsWorkOnTheActivityChosenWhicheverOfItsListsHasTheFocus)
{
    ASSERT_NE(list, nullptr);
    // One activity for each list, each with an assertion, a line of each statement, a risk and a paper.
    const QStringList names{"CA list", "CA assertions", "CA SFP", "CA IS", "CA risks", "CA papers"};
    std::map<QString, qint64> keys;
    for (const QString& name : names) {
        const Value action = db.scalar("insert into AUDIT_CONTROL_ACTIONS (AUDIT_ID, ACTION_NAME) values (:A, :N) "
                                       "returning ACTION_ID",
                                       {{"A", firm.engagement}, {"N", name}});
        keys[name] = action.toInt64();
        for (const char* link :
             {"insert into AD_CA_ASSERTS (ACTION_ID, AUDIT_ID, ASSERTION_ID) select first 1 :C, :A, ASSERTION_ID "
              "from AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A order by ASSERTION_ID",
              "insert into AD_CA_SFPITEMS (ACTION_ID, AUDIT_ID, ACCOUNTITEM_ID) select first 1 :C, :A, ITEM_ID "
              "from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A order by ITEM_ID",
              "insert into AD_CA_ISITEMS (ACTION_ID, AUDIT_ID, ACCOUNTISITEM_ID) select first 1 :C, :A, ITEM_ID "
              "from AS_AUDIT_ACCOUNT_ISITEMS where AUDIT_ID = :A order by ITEM_ID",
              "insert into AD_RISK_CONTROL_ACTIONS (RISK_ID, ACTION_ID, AUDIT_ID) select first 1 RISK_ID, :C, :A "
              "from AUDIT_RISK_REGISTER where AUDIT_ID = :A order by RISK_ID",
              "insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) select :C, ITEM_ID, :A "
              "from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'C1'"})
            db.execute(link, {{"A", firm.engagement}, {"C", action}});
    }
    ui.trigger(*list, "acRefresh");
    const auto left = [&] {
        return db.rows("select ACTION_NAME from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A and ACTION_NAME like 'CA %' "
                       "order by ACTION_NAME",
                       {{"A", firm.engagement}});
    };
    QStringList expected = left();
    ASSERT_EQ(expected.size(), names.size());

    const char* const grids[] = {"dgMainGrid", "grAssertions", "grSFPItems", "grISItems", "grRisks", "grIdentifiedIn"};
    for (qsizetype each = 0; each < names.size(); ++each) {
        const QString& name = names[each];
        SCOPED_TRACE(grids[each]);
        GridDriver(list->dgMainGrid).select("ACTION_NAME", name);
        auto& grid = UiDriver::find<DataGrid>(*list, grids[each]);
        // Its tab pages brought forward, as the user does to reach it.
        for (QWidget* page = &grid; page && page != list; page = page->parentWidget())
            if (auto* tabs =
                    qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr);
                tabs && tabs->indexOf(page) >= 0)
                tabs->setCurrentWidget(page);
        GridDriver rows(grid);
        const auto focus = [&] {
            if (&grid == &list->dgMainGrid) {
                rows.select("ACTION_NAME", name);
            } else {
                ASSERT_EQ(rows.rows().size(), 1) << "the activity's own row";
                rows.click(0);
            }
            ASSERT_TRUE(list->focusWidget() &&
                        (list->focusWidget() == &grid || grid.isAncestorOf(list->focusWidget())));
        };
        focus();
        for (const char* command : {"acDSInsert", "acDSDelete", "acDSEdit"})
            EXPECT_FALSE(UiDriver::isEnabled(*list, command)) << command;

        ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
            EXPECT_EQ(editor.ActionID(), keys[name]);
            EXPECT_TRUE(editor.close());
        });
        ui.trigger(*list, "acEditCA");
        ui.verify();
        focus();
        ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
            EXPECT_EQ(editor.windowTitle(), "Add control activity");
            EXPECT_TRUE(editor.close());
        });
        ui.trigger(*list, "acAddCA");
        ui.verify();
        focus();
        ui.expectMessage("Delete selected control activity?", "Yes");
        ui.trigger(*list, "acDeleteCA");
        ui.verify();
        expected.removeOne(name);
        EXPECT_EQ(left(), expected);
    }
}

// In the list and in the preliminary assessment alike, each of them then showing what is stored.
TEST_F(ControlActivitiesJourney, DeletingSeveralKeepsThoseDeletedBeforeOneIsRefusedAndLeavesTheRest)
{
    ASSERT_NE(list, nullptr);
    auto& assessment = app.open<TAuditDataControlActionsAssessmentForm>("acAuditControlActionsAssessment");
    const std::tuple<QWidget*, DataGrid*, const char*> windows[] = {
        {list, &list->dgMainGrid, "acDeleteCA"}, {&assessment, &assessment.dgAssessment, "acDelete"}};
    for (const auto& [window, grid, command] : windows) {
        SCOPED_TRACE(command);
        for (const char* name : {"Del first", "Del second", "Del third"})
            db.execute("insert into AUDIT_CONTROL_ACTIONS (AUDIT_ID, ACTION_NAME) values (:A, :N)",
                       {{"A", firm.engagement}, {"N", name}});
        // The second is identified in a paper that is checked, whose content nobody changes.
        identifyInACheckedPaper(
            db, firm.engagement,
            "insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) select ACTION_ID, :I, :A "
            "from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A and ACTION_NAME = :N",
            "Del second");
        ui.trigger(*window, "acRefresh");
        GridDriver rows(*grid);
        rows.click(rows.rowOf("ACTION_NAME", "Del first"));
        for (const char* name : {"Del second", "Del third"})
            rows.click(rows.rowOf("ACTION_NAME", name), {}, Qt::ControlModifier);
        ASSERT_EQ(grid->selectedRows().size(), 3U);
        ui.expectMessage("Delete 3 selected control activities?", "Yes");
        ui.expectError("NoPermissions");
        ui.trigger(*window, command);
        ui.verify();
        EXPECT_EQ(db.rows("select ACTION_NAME from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A and ACTION_NAME like "
                          "'Del %' order by ACTION_NAME",
                          {{"A", firm.engagement}}),
                  (QStringList{"Del second", "Del third"}));
        EXPECT_THAT(rows.rows({"ACTION_NAME"}), testing::Not(testing::Contains(QString("Del first"))))
            << "the list shows what is stored";
        db.execute("delete from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A and ACTION_NAME like 'Del %'",
                   {{"A", firm.engagement}});
    }
}

TEST_F(ControlActivitiesJourney, ThePreliminaryAssessmentShowsItsSixteenColumnsAtOnceWithTheActivitysNameReadable)
{
    // The name was 130 pixels, and the columns scrolled sideways all the same.
    app.mainWindow().resize(1366, 768);
    auto& assessment = app.open<TAuditDataControlActionsAssessmentForm>("acAuditControlActionsAssessment");
    UiDriver::settle();
    const GridView& view = assessment.dgAssessment.view();
    const GridGeometry& places = view.places();
    EXPECT_EQ(places.columnSlots().size(), 16u);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    const int name = places.columnSlots().front().width;
    EXPECT_GE(name, 30 * view.fontMetrics().horizontalAdvance(u'0')) << "the activity's name has " << name;
    // The upright titles break into lines, and leave room for several activities.
    EXPECT_GE(places.bodyArea().height(), 4 * places.plainRowHeight())
        << "under titles of " << places.titleArea().height();
    // A main window a little smaller than the screen still shows the sample's names whole: they ended in "..." at
    // 1330 pixels.
    app.mainWindow().resize(1330, 756);
    UiDriver::settle();
    int longest = 0;
    for (const char* name :
         {"Monthly bank reconciliation reviewed by a director", "Credit control reviews the aged debtors every month"})
        longest = std::max(longest, view.fontMetrics().horizontalAdvance(QString::fromUtf8(name)));
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(view.places().columnSlots().front().width, longest + 2 * grid_metrics::kPadding);
}

// Beside the sixteen columns shown, the column chooser offers the rest of the assessment hidden: the least and greatest
// test scores and, for each score, whether its level is accepted, its result and its caption; not the keys.
TEST_F(ControlActivitiesJourney, ThePreliminaryAssessmentOffersItsOtherColumnsHidden)
{
    auto& assessment = app.open<TAuditDataControlActionsAssessmentForm>("acAuditControlActionsAssessment");
    QStringList hidden;
    for (const GridColumn* column : assessment.dgAssessment.columns().offered())
        if (!column->isVisible())
            hidden << column->caption();
    EXPECT_THAT(hidden, testing::UnorderedElementsAreArray(QStringList{
                            "Code",
                            "Description",
                            "Tests score - accepted (AVG)",
                            "Tests score - result (AVG)",
                            "Tests score - caption (AVG)",
                            "Tests score (MIN)",
                            "Tests score - accepted (MIN)",
                            "Tests score - result (MIN)",
                            "Tests score - caption (MIN)",
                            "Tests score (MAX)",
                            "Tests score - accepted (MAX)",
                            "Tests score - result (MAX)",
                            "Tests score - caption (MAX)",
                            "Control score - accepted",
                            "Control score - result",
                            "Control score - caption",
                            "Control score - accepted (BD)",
                            "Control score - result (BD)",
                            "Control score - caption (BD)",
                        }));
    assessment.dgAssessment.column("CONTROL_SCORE_CAPTION").hidden(false);
    EXPECT_EQ(assessment.dgAssessment.columns().visible().size(), 17u);
}

// The assessment's commands stand on its own tab among the risks', as the activities' list has its own: a bar of
// buttons above the list held them, with no Close, and the ribbon stayed on Home while it was in front.
// Two members assess one activity: an answer ticked in the assessment is stored beside the answer that a colleague gave
// meanwhile to another question, which the window read before he gave it; both ticking one, the later stands.
TEST_F(ControlActivitiesJourney, AnAnswerOfThePreliminaryAssessmentKeepsTheOneAColleagueGaveMeanwhile)
{
    const qint64 control = db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Aaa payroll approval')",
                                     {{"A", firm.engagement}})
                               .toInt64();
    auto& assessment = app.open<TAuditDataControlActionsAssessmentForm>("acAuditControlActionsAssessment");
    DataSet& answers = assessment.DM.qryControlActions;
    ASSERT_TRUE(answers.locate("ACTION_ID", control));
    const auto stored = [&] {
        return db
            .scalar("select IS_EFFECTIVE || IS_EMBEDDED from AUDIT_CONTROL_ACTIONS_ASSESS where ACTION_ID = :C",
                    {{"C", control}})
            .toString();
    };
    // His first answer makes the row after the window read the activity without one.
    db.execute("execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 0, 0, 0, 0, 1, 0)",
               {{"C", control}, {"A", firm.engagement}});
    answers.edit();
    answers.set("IS_EMBEDDED", 1);
    answers.post();
    EXPECT_EQ(stored(), "11");
    db.execute("update AUDIT_CONTROL_ACTIONS_ASSESS set IS_EFFECTIVE = 0 where ACTION_ID = :C", {{"C", control}});
    answers.edit();
    answers.set("IS_EFFECTIVE", 1);
    answers.post();
    EXPECT_EQ(stored(), "11") << "both gave it: the later stands";
}

TEST_F(ControlActivitiesJourney, ThePreliminaryAssessmentsCommandsStandOnItsOwnTabOfTheRibbon)
{
    auto& assessment = app.open<TAuditDataControlActionsAssessmentForm>("acAuditControlActionsAssessment");
    UiDriver::settle();
    const Ribbon& ribbon = *app.mainWindow().findChild<Ribbon*>({}, Qt::FindDirectChildrenOnly);
    EXPECT_EQ(ribbon.activeTab(), "rtAssessment") << ribbon.shownTabs().join(", ").toStdString();
    QStringList shown;
    for (const RibbonButton* button : app.mainWindow().findChildren<RibbonButton*>())
        if (button->isVisible())
            shown << button->accessibleName();
    for (const char* caption : {"Add", "Edit", "Delete", "Details", "Auto edit", "Print", "Refresh", "Close"})
        EXPECT_EQ(shown.count(caption), 1) << caption << " in " << shown.join(", ").toStdString();
    QStringList onBars;
    for (const QToolBar* bar : assessment.findChildren<QToolBar*>())
        for (const Action* command : {&assessment.acAdd, &assessment.acPrint, &assessment.acRefresh})
            if (bar->isVisible() && bar->actions().contains(command))
                onBars << command->text();
    EXPECT_THAT(onBars, IsEmpty()) << "on a bar of the window's own";
}

// A risk linked before anybody rated it is one of the activity's risks in the list as it is in the editor: the tab
// left it out until it had a score above 0.
TEST_F(ControlActivitiesJourney, TheRisksTabListsALinkedRiskThatIsNotRatedYet)
{
    const qint64 unrated = addRisk("Going concern", 0, 0);
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        fill(editor, "Cash flow forecast reviewed", unrated);
        editor.qryRisks.append({{"RISK_ID", cutOff}});
        editor.qryRisks.post();
        ui.trigger(editor, "acSave");
    });
    ui.trigger(*list, "acAddCA");
    ASSERT_EQ(GridDriver(list->dgMainGrid).current("ACTION_NAME"), "Cash flow forecast reviewed");
    // Its score of 0 is ranked like any other: "Undefined", where a score the table leaves out would be too.
    EXPECT_THAT(GridDriver(*list, "grRisks").rows({"RISK_NAME", "RISK_SCORE", "RISK_SCORE_LEVEL"}),
                ElementsAre("Going concern|0|Undefined", "Revenue cut-off|20|Very high"));
    bool seen = false;
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        EXPECT_THAT(GridDriver(editor, "grRisks").rows({"RISK_ID", "RISK_SCORE_LEVEL"}),
                    ElementsAre("Going concern|Undefined", "Revenue cut-off|Very high"));
        seen = true;
        editor.close();
    });
    ui.trigger(*list, "acEditCA");
    EXPECT_TRUE(seen);
    auto& matrix = app.open<TAuditDataRiskMatrixForm>("acAuditRiskMatrix");
    GridDriver risks(matrix.dgRisks);
    risks.select("RISK_NAME", "Going concern");
    // The details beside the matrix name the level of each pair of ratings.
    for (const char* level : {"RISK_LEVEL_NAME", "RISK_LEVEL_CAI_NAME", "RESIDUAL_RISK_LEVEL_NAME"})
        EXPECT_EQ(matrix.DM.mtRisks[level].toString(), "Undefined") << level;
    risks.select("RISK_NAME", "Revenue cut-off");
    EXPECT_EQ(matrix.DM.mtRisks["RISK_LEVEL_NAME"].toString(), "Very high");
}

// Details shows every box of the activity as one that only shows its value, the marks of its classification as the
// ticks of its assertions and lines, and a click on one changes nothing.
TEST_F(ControlActivitiesJourney, DetailsShowsEveryBoxAsOneThatOnlyShowsItsValue)
{
    GridDriver(list->dgMainGrid).select("ACTION_NAME", "Monthly bank reconciliation reviewed by a director");
    QStringList boxes;
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        for (const char* name : {"AFFECTS_LIKELIHOOD", "AFFECTS_IMPACT", "AFFECT_STATEMENTS"}) {
            auto& box = UiDriver::find<CheckEditor>(editor, name);
            const bool before = box.isChecked();
            QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
            boxes << QString("%1|%2|%3")
                         .arg(name, box.isChecked() == before ? "kept" : "changed",
                              box.property(kLockedProperty).toBool() ? "locked" : "live");
        }
        for (const auto& [name, column] :
             {std::pair{"grAssertions", "ASSERTION_SELECTED"}, std::pair{"grSFPItems", "ITEM_SELECTED"}}) {
            GridDriver grid(editor, name);
            const QString before = grid.cell(0, column);
            grid.clickCheckBox(0, column);
            boxes << QString("%1|%2|%3")
                         .arg(name, grid.cell(0, column) == before ? "kept" : "changed",
                              grid->canToggle(grid->current().id(), grid->column(column)) ? "live" : "locked");
        }
        UiDriver::screenshot(editor, "control_activity_details");
        editor.close();
    });
    ui.trigger(*list, "acCADetails");
    EXPECT_THAT(boxes,
                ElementsAre("AFFECTS_LIKELIHOOD|kept|locked", "AFFECTS_IMPACT|kept|locked",
                            "AFFECT_STATEMENTS|kept|locked", "grAssertions|kept|locked", "grSFPItems|kept|locked"));
}

// The risks an activity bears on read whole in its editor: the name took some 220 of 885 pixels beside ratings, marks
// and titles of 80 to 100 pixels each, and was cut short.
TEST_F(ControlActivitiesJourney, TheRisksOfAnActivityReadWholeInItsEditor)
{
    GridDriver activities(list->dgMainGrid);
    activities.select("ACTION_NAME", "Monthly bank reconciliation reviewed by a director");
    bool seen = false;
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        editor.resize(910, 720);
        UiDriver::find<QTabWidget>(editor, "lgDetails").setCurrentIndex(1);
        UiDriver::settle();
        GridDriver risks(editor, "grRisks");
        ASSERT_FALSE(risks.rows().isEmpty());
        EXPECT_EQ(risks->view().horizontalScrollBar()->maximum(), 0);
        for (int row = 0; row < risks->model().rowCount(); ++row) {
            for (const char* column : {"RISK_ID", "RISK_LIKELIHOOD", "RISK_IMPACT", "RISK_SCORE_LEVEL"})
                EXPECT_TRUE(risks.showsWhole(row, column)) << column << ": " << qPrintable(risks.cell(row, column));
        }
        UiDriver::screenshot(editor, "control_activity_risks");
        seen = true;
        editor.close();
    });
    ui.trigger(*list, "acCADetails");
    EXPECT_TRUE(seen);
}

TEST_F(ControlActivitiesJourney, TheRiskMatrixShowsEveryRatingAndEveryRisksNameWholeWithoutScrolling)
{
    // Its columns took some 2,000 pixels: a third of them never came into sight at 1366, and the last in sight was
    // cut at the edge; later they scrolled by 247 pixels, and the risks' names were cut short.
    app.mainWindow().resize(1366, 768);
    // The cut-off was found in the first paper that has a description.
    db.execute("insert into AD_DOCUMENT_RISK_IDENTIFIED (RISK_ID, ITEM_ID, AUDIT_ID) select first 1 :R, I.ITEM_ID, "
               "I.AUDIT_ID from AS_AUDIT_STEP_ITEMS I where I.AUDIT_ID = :A and I.ITEM_ACTIVE = 1 and "
               "char_length(coalesce(I.ITEM_DESC, '')) > 20 order by I.ITEM_SHIF",
               {{"R", cutOff}, {"A", firm.engagement}});
    auto& matrix = app.open<TAuditDataRiskMatrixForm>("acAuditRiskMatrix");
    UiDriver::settle();
    UiDriver::screenshot(matrix, "risk_matrix");
    GridView& view = matrix.dgRisks.view();
    const auto slotOf = [&view](const QString& name) {
        for (const GridGeometry::Slot& slot : view.places().columnSlots())
            if (slot.column->name() == name)
                return slot;
        ADD_FAILURE() << "no column " << name.toStdString();
        return view.places().columnSlots().front();
    };
    const int inSight = view.viewport()->width();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    const GridGeometry::Slot last = view.places().columnSlots().back();
    EXPECT_LE(last.x + last.width, inSight) << last.column->name().toStdString();
    // A rating is never narrower than its longest word, and every text reads whole on the lines it takes.
    const QFontMetrics metrics = view.fontMetrics();
    for (const auto& [column, longest] : std::vector<std::pair<QString, QString>>{{"RISK_LIKELIHOOD", "certain"},
                                                                                  {"RISK_IMPACT_CAI", "Insignificant"},
                                                                                  {"RESIDUAL_RISK_IMPACT", "Moderate"}})
        EXPECT_GT(slotOf(column).width, metrics.horizontalAdvance(longest) + 2 * grid_metrics::kPadding)
            << column.toStdString();
    GridDriver risks(matrix.dgRisks);
    ASSERT_GE(matrix.DM.mtRisks.rowCount(), 2);
    for (int row = 0; row < matrix.DM.mtRisks.rowCount(); ++row) {
        for (const char* column :
             {"RISK_CODE", "RISK_NAME", "RISK_LIKELIHOOD", "RISK_IMPACT", "RISK_LEVEL", "RISK_LIKELIHOOD_CAI",
              "RISK_IMPACT_CAI", "RESIDUAL_RISK_LIKELIHOOD", "RESIDUAL_RISK_IMPACT"})
            EXPECT_TRUE(risks.showsWhole(row, column)) << column << ": " << qPrintable(risks.cell(row, column));
    }
    // The control activities show every column, and below an activity its tests show their names whole.
    app.ui.click(matrix, "Control activities");
    GridDriver activities(matrix, "dgControlActions");
    ASSERT_FALSE(activities.rows().isEmpty());
    EXPECT_EQ(activities->view().places().maximumScrollX(), 0);
    for (const char* column : {"ACTION_NAME", "ACTION_CONTROL_COMPONENT", "ACTION_TYPE", "CONTROL_SCORE_CAPTION"})
        EXPECT_TRUE(activities.showsWhole(0, column)) << column << ": " << qPrintable(activities.cell(0, column));
    activities.clickExpander(0);
    QWidget* panel = activities->detailPanel(activities->dataSet()->row(activities->model().rows()[0].id));
    ASSERT_TRUE(panel);
    auto* frame = panel->findChild<TAuditDataStepItemsFrameTemplate*>("fraControlTests");
    ASSERT_TRUE(frame);
    GridDriver tests(frame->dgDocuments);
    ASSERT_FALSE(tests.rows().isEmpty());
    EXPECT_EQ(tests->view().places().maximumScrollX(), 0);
    EXPECT_TRUE(tests.showsWhole(0, "ITEM_NAME")) << qPrintable(tests.cell(0, "ITEM_NAME"));
    UiDriver::screenshot(matrix, "risk_matrix_controls");
    // A paper that a risk was found in opens onto its description, which reads as the rest of the window in both
    // palettes.
    ASSERT_TRUE(matrix.DM.mtRisks.locate("RISK_ID", cutOff));
    app.ui.click(matrix, "Identified in");
    GridDriver papers(matrix, "dgIdentifiedIn");
    ASSERT_GE(papers.rows().size(), 1);
    papers.clickExpander(0);
    QWidget* description = papers->detailPanel(papers->dataSet()->row(papers->model().rows()[0].id));
    ASSERT_TRUE(description);
    auto* text = description->findChild<QPlainTextEdit*>("detailText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toPlainText(), matrix.DM.mtIdentifiedIn["ITEM_DESC"].toString());
    EXPECT_FALSE(text->toPlainText().isEmpty());
    for (const char* palette : {"Default", "Dark"}) {
        Theme::instance().setPaletteName(palette);
        UiDriver::settle();
        EXPECT_THAT(lookFaults(matrix), IsEmpty()) << palette;
        UiDriver::screenshot(matrix, QString("risk_matrix_identified_in_%1").arg(palette));
    }
    Theme::instance().setPaletteName("Default");
    app.ui.click(matrix, "Control activities");
    // In a narrower window the code and name of the risk stay in sight while the rest scrolls.
    app.mainWindow().resize(1000, 768);
    UiDriver::settle();
    const int scroll = view.horizontalScrollBar()->maximum();
    EXPECT_GT(scroll, 0);
    view.horizontalScrollBar()->setValue(scroll);
    UiDriver::settle();
    const GridGeometry::Slot name = slotOf("RISK_NAME");
    EXPECT_GE(name.x, 0);
    EXPECT_LE(name.x + name.width, name.clipRight);
    const GridGeometry::Slot end = view.places().columnSlots().back();
    EXPECT_LE(end.x + end.width, inSight) << end.column->name().toStdString();
    EXPECT_GE(end.x, name.x + name.width);
}

TEST_F(ControlActivitiesJourney, AnAssessedActivityWithAScoredTestShowsItsScoresAfterRefresh)
{
    const Params on{{"A", firm.engagement}};
    const qint64 control =
        db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Aaa payroll approval')", on).toInt64();
    db.execute("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
               {{"R", cutOff}, {"C", control}, {"A", firm.engagement}});
    db.execute("update or insert into AUDIT_CONTROL_ACTIONS_AS_WEI (AUDIT_ID, IS_APPROPRIATELY_PLANNED_Y, "
               "IS_PERSON_SUITABLE_Y, IS_EMBEDDED_Y, IS_PERFORMED_IN_SERIES_Y, IS_EFFECTIVE_Y) "
               "values (:A, 20, 20, 20, 20, 20) matching (AUDIT_ID)",
               on);
    // A paper scored by its document score: a checklist scores its points and a questionnaire its own score.
    const qint64 paper = db.scalar("select first 1 I.ITEM_ID from AS_AUDIT_STEP_ITEMS I where I.AUDIT_ID = :A and "
                                   "I.ITEM_ACTIVE = 1 and I.ITEM_TYPE not in ('sitChecklist', 'sitQuestionnaire') "
                                   "order by I.ITEM_ID",
                                   on)
                             .toInt64();
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, DOCUMENT_SCORE) values (:I, :A, 80) "
               "matching (ITEM_ID, AUDIT_ID)",
               {{"I", paper}, {"A", firm.engagement}});

    // The risk and the activity bear on the same assertion and line: the line is covered once the activity is
    // assessed effective.
    const qint64 assertion = db.scalar("select first 1 ASSERTION_ID from AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A "
                                       "order by ASSERTION_CODE",
                                       on)
                                 .toInt64();
    const qint64 line =
        db.scalar("select first 1 ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A order by ITEM_NO", on)
            .toInt64();
    const Params links{{"R", cutOff}, {"C", control}, {"A", firm.engagement}, {"S", assertion}, {"L", line}};
    for (const char* link : {"execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, :S, 1)",
                             "execute procedure UPDATE_AD_RISK_SFPITEM(:R, :A, :L, 1)",
                             "execute procedure UPDATE_AD_CA_ASSERTS(:C, :A, :S, 1)",
                             "execute procedure UPDATE_AD_CA_SFPITEM(:A, :C, :L, 1)"})
        db.execute(link, links);
    auto& matrix = app.open<TAuditDataRiskMatrixForm>("acAuditRiskMatrix");
    const QString coverage = TAuditDataRiskMatrixDM::StatusField(assertion);
    const auto riskRow = [&] { ASSERT_TRUE(matrix.DM.mtRisks.locate("RISK_ID", cutOff)); };
    riskRow();
    EXPECT_EQ(matrix.DM.mtRisks[coverage].toInt(), rasNoCoverage);
    EXPECT_TRUE(matrix.DM.mtRisks["CA_EFFECTIVE_COUNT"].isNull());
    const int counted = matrix.fraHeatMap.CellText(4, 5).toInt();
    ASSERT_GE(counted, 1);

    auto& assessment = app.open<TAuditDataControlActionsAssessmentForm>("acAuditControlActionsAssessment");
    GridDriver grid(assessment.dgAssessment);
    grid.select("ACTION_NAME", "Aaa payroll approval");
    EXPECT_EQ(grid.current("CONTROL_SCORE"), "");
    // A click changes an answer only once the row is being edited, or with "Auto edit" on; each ticked answer is
    // then stored at once.
    const int row = assessment.dgAssessment.currentRow();
    grid.clickCheckBox(row, "IS_EFFECTIVE");
    EXPECT_EQ(grid.current("IS_EFFECTIVE"), "No");
    EXPECT_EQ(
        db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS_ASSESS where ACTION_ID = :C", {{"C", control}}).toInt(),
        0);
    // F2 opens the row for editing, from the keyboard as well; the click then ticks the answer, and it is stored.
    QTest::keyClick(&assessment.dgAssessment.view(), Qt::Key_F2);
    grid.clickCheckBox(row, "IS_EFFECTIVE");
    EXPECT_EQ(grid.current("IS_EFFECTIVE"), "Yes");
    EXPECT_EQ(db.scalar("select IS_EFFECTIVE from AUDIT_CONTROL_ACTIONS_ASSESS where ACTION_ID = :C", {{"C", control}})
                  .toInt(),
              1);
    // So does the Edit of the list's navigator.
    ui.trigger(assessment, "acGridEdit");
    grid.clickCheckBox(row, "IS_PERFORMED_IN_SERIES");
    EXPECT_EQ(grid.current("IS_PERFORMED_IN_SERIES"), "Yes");
    ui.trigger(assessment, "acAutoEdit");
    for (const char* answer : {"IS_APPROPRIATELY_PLANNED", "IS_PERSON_SUITABLE", "IS_EMBEDDED"})
        grid.clickCheckBox(row, answer);
    EXPECT_EQ(db.scalar("select IS_APPROPRIATELY_PLANNED || IS_PERSON_SUITABLE || IS_EMBEDDED || "
                        "IS_PERFORMED_IN_SERIES || IS_EFFECTIVE from AUDIT_CONTROL_ACTIONS_ASSESS where ACTION_ID = :C",
                        {{"C", control}})
                  .toString(),
              "11111");
    assessment.DM.ControlTestAdd(control, paper);
    ui.trigger(assessment, "acRefresh");
    EXPECT_EQ(grid.current("ACTION_NAME"), "Aaa payroll approval");
    EXPECT_EQ(grid.current("CONTROL_SCORE"), "100");
    EXPECT_EQ(grid.current("CONTROL_TESTS_COUNT"), "1");
    EXPECT_EQ(grid.current("CONTROL_TESTS_AVG"), "80");
    EXPECT_THAT(GridDriver(assessment.dgControlTests).rows({"DOCUMENT_SCORE"}), ElementsAre("80"));
    EXPECT_THAT(GridDriver(assessment, "dgRisks").rows({"RISK_NAME"}), ElementsAre("Revenue cut-off"));
    UiDriver::screenshot(assessment, "control_assessment");

    // The matrix shows what was read when it opened until Refresh; then the coverage, the effective count, the
    // activity's scores and a risk that another user added at the same rating follow.
    addRisk("Revenue recognised early", 4, 5);
    EXPECT_EQ(matrix.fraHeatMap.CellText(4, 5).toInt(), counted);
    ui.trigger(matrix, "acRefresh");
    riskRow();
    EXPECT_EQ(matrix.DM.mtRisks[coverage].toInt(), rasFullCoverage);
    EXPECT_EQ(matrix.DM.mtRisks["CA_EFFECTIVE_COUNT"].toInt(), 1);
    EXPECT_EQ(matrix.fraHeatMap.CellText(4, 5).toInt(), counted + 1);
    // The details name the coverage in words under the assertion.
    const QString details = GridDriver(matrix.vgDetails).rows().join("\n");
    const QString name =
        db.scalar("select ASSERTION_NAME from AS_AUDIT_RISK_ASSERTIONS where ASSERTION_ID = :S", {{"S", assertion}})
            .toString();
    EXPECT_TRUE(details.contains("  " + name + "|SFP: Full coverage\n")) << details.toStdString();
    GridDriver controls(matrix, "dgControlActions");
    EXPECT_THAT(controls.rows({"ACTION_NAME", "CONTROL_SCORE", "CONTROL_SCORE_CAPTION", "CONTROL_TESTS_AVG"}),
                ElementsAre("Aaa payroll approval|100|Satisfying|80"));
    UiDriver::screenshot(matrix, "risk_matrix_assessed");

    ui.trigger(assessment, "acRemoveTest");
    EXPECT_EQ(grid.current("CONTROL_TESTS_COUNT"), "0");
    EXPECT_EQ(db.scalar("select count(*) from AD_CA_CONTROL_TESTS where ACTION_ID = :C", {{"C", control}}).toInt(), 0);
}

/// The sample firm on the server, where the members log on as themselves.
class ControlAssessmentOnServer : public testing::Test
{
protected:
    TestApp app{TestApp::Server};
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
};

// The answers are the whole engagement's: a member who may only read it sees them, and neither F2, the navigator's
// Edit nor Auto edit lets him tick one that the server would refuse, nor link a test.
TEST_F(ControlAssessmentOnServer, AMemberWhoOnlyReadsTheEngagementSeesTheAnswersAndTicksNone)
{
    const qint64 control = db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Aaa payroll approval')",
                                     {{"A", firm.engagement}})
                               .toInt64();
    const Value nair = db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'NAIR'");
    const Value root =
        db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", firm.engagement}});
    const auto assess = [&](const char* login) {
        app.restart(login);
        OpenEngagement(app, "Calder Mills Ltd");
        auto& assessment = app.open<TAuditDataControlActionsAssessmentForm>("acAuditControlActionsAssessment");
        GridDriver grid(assessment.dgAssessment);
        grid.select("ACTION_NAME", "Aaa payroll approval");
        const int row = assessment.dgAssessment.currentRow();
        QString offered;
        for (const char* command : {"acAutoEdit", "acLinkTest", "acGridEdit"})
            if (UiDriver::isEnabled(assessment, command))
                offered += QString(offered.isEmpty() ? "" : " ") + command;
        // A click puts the focus on the answer; F2 then opens the row for editing, and a second click ticks it.
        grid.clickCheckBox(row, "IS_EFFECTIVE");
        QTest::keyClick(&assessment.dgAssessment.view(), Qt::Key_F2);
        grid.clickCheckBox(row, "IS_EFFECTIVE");
        const QString ticked = grid.current("IS_EFFECTIVE");
        assessment.close();
        return std::pair{offered, ticked};
    };
    // With full access at the root she ticks and the answer is stored.
    EXPECT_EQ(assess("NAIR"), std::pair(QString("acAutoEdit acLinkTest acGridEdit"), QString("Yes")));
    EXPECT_EQ(db.scalar("select IS_EFFECTIVE from AUDIT_CONTROL_ACTIONS_ASSESS where ACTION_ID = :C", {{"C", control}})
                  .toInt(),
              1);

    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 0, 1)",
               {{"ID", root}, {"A", firm.engagement}, {"E", nair}});
    db.execute("update AUDIT_CONTROL_ACTIONS_ASSESS set IS_EFFECTIVE = 0 where ACTION_ID = :C", {{"C", control}});
    EXPECT_EQ(assess("NAIR"), std::pair(QString(), QString("No")));
    EXPECT_EQ(db.scalar("select IS_EFFECTIVE from AUDIT_CONTROL_ACTIONS_ASSESS where ACTION_ID = :C", {{"C", control}})
                  .toInt(),
              0);
}

// The risk matrix shows the whole engagement's risks, which the server gives to the members who may read its root: one
// denied the root, who works on a section of his own, is not offered it, where the server would only refuse him its
// risks; once he may read the root it is offered and shows them.
TEST_F(ControlAssessmentOnServer, TheRiskMatrixIsOfferedOnlyToAMemberWhoMayReadTheEngagementsRoot)
{
    const Value nair = db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'NAIR'");
    const Value root =
        db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", firm.engagement}});
    const Value section = db.scalar("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'B'",
                                    {{"A", firm.engagement}});
    const Value paper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B11'",
                                  {{"A", firm.engagement}});
    db.execute("execute procedure ADD_AD_STEPITEM_RISK_IDENT(null, :A, null, 'Aaa going concern', null, 3, 3, 0, 0, 0, "
               "0, null, 0, 0, 0, null, null, :I)",
               {{"A", firm.engagement}, {"I", paper}});
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 1, 0, 1)",
               {{"ID", root}, {"A", firm.engagement}, {"E", nair}});
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
               {{"ID", section}, {"A", firm.engagement}, {"E", nair}});
    const auto offered = [&] {
        app.restart("NAIR");
        OpenEngagement(app, "Calder Mills Ltd");
        QAction& command = UiDriver::action(app.mainWindow(), "acAuditRiskMatrix");
        return command.isVisible() && command.isEnabled();
    };
    EXPECT_FALSE(offered());
    EXPECT_TRUE(UiDriver::action(app.mainWindow(), "acAuditRiskRegister").isEnabled()) << "its neighbours stay";
    app.mainWindow().findChild<Ribbon*>()->setActiveTab("rtAuditRisks");
    ui.screenshot(app.mainWindow(), "risks_tab_root_denied");

    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 0, 0)",
               {{"ID", root}, {"A", firm.engagement}, {"E", nair}});
    ASSERT_TRUE(offered());
    auto& matrix = app.open<TAuditDataRiskMatrixForm>("acAuditRiskMatrix");
    EXPECT_GE(GridDriver(matrix.dgRisks).rowOf("RISK_NAME", "Aaa going concern"), 0);
}

// The lists of an activity's tests and of a risk's substantive procedures name the papers the member may read, not a
// paper of a section she is denied, as a return's views show those links; Remove is offered on what they name, which
// the server takes off, and the denied paper's links stay.
TEST_F(ControlAssessmentOnServer, APaperIsOfferedForRemovalAsATestOrAProcedureOnlyWhereTheMemberMayReadIt)
{
    const Params a{{"A", firm.engagement}};
    const qint64 control =
        db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Aaa payroll approval')", a).toInt64();
    const qint64 risk = db.scalar("select NEW_RISK_ID from ADD_AUDIT_RISK_REGISTER(null, :A, null, 'Aaa going "
                                  "concern', null, 3, 3, 0, 0, 0, 0, null, 0, 0, 0, null, null)",
                                  a)
                            .toInt64();
    const char* paper = "(select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :S)";
    for (const char* code : {"A2", "B11"}) {
        const Params on{{"C", control}, {"R", risk}, {"A", firm.engagement}, {"S", code}};
        db.execute(QString("execute procedure ADD_AD_CA_CONTROL_TESTS(:C, %1, :A)").arg(paper), on);
        db.execute(QString("execute procedure ADD_AD_RISK_SUBSTANTIVEPROC(:R, %1, :A)").arg(paper), on);
    }
    db.execute("execute procedure SET_ACL_STEP((select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF "
               "= 'A'), :A, (select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'NAIR'), 1, 0, 1)",
               a);
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    const auto removable = [&](QWidget& window, DataGrid& list, const char* command) {
        GridDriver papers(list);
        QStringList offered = papers.rows({"ITEM_SHIF"});
        papers.select("ITEM_SHIF", "B11");
        offered << QString("B11 %1").arg(UiDriver::isEnabled(window, command));
        ui.trigger(window, command);
        offered << papers.rows({"ITEM_SHIF"});
        return offered;
    };
    auto& assessment = app.open<TAuditDataControlActionsAssessmentForm>("acAuditControlActionsAssessment");
    GridDriver(assessment.dgAssessment).select("ACTION_NAME", "Aaa payroll approval");
    EXPECT_THAT(removable(assessment, assessment.dgControlTests, "acRemoveTest"), ElementsAre("B11", "B11 1"));
    auto& matrix = app.open<TAuditDataRiskMatrixForm>("acAuditRiskMatrix");
    GridDriver(matrix.dgRisks).select("RISK_NAME", "Aaa going concern");
    EXPECT_THAT(removable(matrix, matrix.fraSubstantiveProcedures.dgDocuments, "acRemoveProcedure"),
                ElementsAre("B11", "B11 1"));
    const Params on{{"C", control}, {"R", risk}, {"A", firm.engagement}};
    EXPECT_EQ(db.rows("select I.ITEM_SHIF from AD_CA_CONTROL_TESTS T join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = "
                      "T.ITEM_ID and I.AUDIT_ID = T.AUDIT_ID where T.ACTION_ID = :C and T.AUDIT_ID = :A",
                      on),
              QStringList{"A2"});
    EXPECT_EQ(db.rows("select I.ITEM_SHIF from AD_RISK_SUBSTANTIVE_PROCEDURES T join AS_AUDIT_STEP_ITEMS I on "
                      "I.ITEM_ID = T.ITEM_ID and I.AUDIT_ID = T.AUDIT_ID where T.RISK_ID = :R and T.AUDIT_ID = :A",
                      on),
              QStringList{"A2"});
}

// The register, the control activities and the analyses of the statements are the whole engagement's: the server lets
// them change only with full access at its root. A member who may only read there, and may write the papers of one
// section, is offered no change of them that the server refuses, in their windows or in a paper of that section; with
// full access at the root she is offered every one.
TEST_F(ControlAssessmentOnServer, AMemberWhoOnlyReadsTheRootIsOfferedNoChangeOfTheRisksOrTheActivities)
{
    const qint64 control = db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Aaa payroll approval')",
                                     {{"A", firm.engagement}})
                               .toInt64();
    const Value paper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B11'",
                                  {{"A", firm.engagement}});
    db.execute("insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) values (:C, :I, :A)",
               {{"C", control}, {"I", paper}, {"A", firm.engagement}});
    const qint64 risk =
        db.scalar("select NEW_RISK_ID from ADD_AD_STEPITEM_RISK_IDENT(null, :A, null, 'Aaa going concern', "
                  "null, 3, 3, 0, 0, 0, 0, null, 0, 0, 0, null, null, :I)",
                  {{"A", firm.engagement}, {"I", paper}})
            .toInt64();
    const auto offered = [&](const char* login) {
        app.restart(login);
        TAuditDataFrameItems& papers = FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "B.1", "B11");
        QStringList commands;
        const auto collect = [&](QObject& owner, const QString& where, std::initializer_list<const char*> names) {
            for (const char* name : names)
                if (QAction& command = UiDriver::action(owner, name); command.isVisible() && command.isEnabled())
                    commands << where + "." + name;
        };
        auto& reg = app.open<TAuditDataRiskRegisterForm>("acAuditRiskRegister");
        GridDriver(reg.dgRiskRegister).select("RISK_NAME", "Aaa going concern");
        collect(reg, "register", {"acAdd", "acEdit", "acDelete"});
        reg.close();
        auto& matrix = app.open<TAuditDataRiskMatrixForm>("acAuditRiskMatrix");
        collect(matrix, "matrix", {"acAddRisk", "acEditRisk", "acLinkProcedure"});
        matrix.close();
        auto& list = app.open<TAuditDataControlActionsForm>("acAuditControlActions");
        collect(list, "activities", {"acAddCA", "acEditCA", "acDeleteCA"});
        list.close();
        auto& assessment = app.open<TAuditDataControlActionsAssessmentForm>("acAuditControlActionsAssessment");
        collect(assessment, "assessment", {"acAdd", "acEdit", "acDelete"});
        assessment.close();
        auto& analysis = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
        collect(analysis, "analysis", {"acSetMaterialOverall", "acSetMaterialPerformance", "acAddRisk"});
        if (analysis.dgStatement.options().operations.testFlag(GridOperation::Update))
            commands << "analysis.lines";
        analysis.close();
        ui.expectDialog<TAuditDataRiskItemIdentifiedEdit>([&](TAuditDataRiskItemIdentifiedEdit& dialog) {
            if (dialog.fraIdentifiedRisks.IdentifiedRisks()->DataItem().AccessPermissions() >= aalFull)
                commands << "paper.writable";
            collect(dialog.fraIdentifiedRisks, "paper", {"acAddRisk", "acEditRisk", "acDeleteRisk"});
            ui.trigger(dialog, "acCloseRisks");
        });
        ui.trigger(papers, "acItemRisks");
        ui.expectDialog<TAuditDataRiskItemControlActionsEdit>([&](TAuditDataRiskItemControlActionsEdit& dialog) {
            collect(dialog.fraControlActions, "paper", {"acAddCA", "acEditCA", "acDeleteCA"});
            ui.trigger(dialog, "acCloseCA");
        });
        ui.trigger(papers, "acItemControlActivities");
        return commands;
    };
    EXPECT_THAT(offered("NAIR"), testing::SizeIs(23));

    const Value nair = db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'NAIR'");
    const Value root =
        db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", firm.engagement}});
    const Value section = db.scalar("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'B'",
                                    {{"A", firm.engagement}});
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 0, 1)",
               {{"ID", root}, {"A", firm.engagement}, {"E", nair}});
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
               {{"ID", section}, {"A", firm.engagement}, {"E", nair}});
    EXPECT_THAT(offered("NAIR"), ElementsAre("paper.writable"));
    // Reached from elsewhere, the register and the activities refuse at once with the server's words, before a window
    // opens on work that the server would refuse only once it was typed.
    IAuditDataRisks& risks = AuditApp->Audits().CurrentAudit()->Part<IAuditDataRisks>();
    auto& riskRegister = static_cast<TAuditDataRiskRegister&>(risks.GetRiskRegister());
    const std::vector<std::pair<const char*, std::function<void()>>> operations{
        {"new risk", [&] { riskRegister.NewRisk(); }},
        {"edit risk", [&] { riskRegister.EditRisk(risk); }},
        {"delete risk", [&] { riskRegister.DeleteRisks({risk}); }},
        {"new activity", [&] { risks.GetControlActions().NewCA(); }},
        {"edit activity", [&] { risks.GetControlActions().EditCA(control); }},
        {"delete activity", [&] { risks.GetControlActions().DeleteCAs({control}); }}};
    for (const auto& [operation, run] : operations) {
        QString said;
        try {
            run();
        } catch (const Error& error) {
            said = error.message();
        }
        EXPECT_EQ(said, "You don't have permission.") << operation;
    }
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", risk}}).toInt(), 1);
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS where ACTION_ID = :C", {{"C", control}}).toInt(),
              1);

    // Full access at the root again, but "Work on engagements" at read: the server changes none of them either, so
    // neither the windows nor the paper offer a change.
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
               {{"ID", root}, {"A", firm.engagement}, {"E", nair}});
    TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"Audits", aclRead}});
    EXPECT_THAT(offered("NAIR"), ElementsAre("paper.writable"));
}

TEST_F(ControlActivitiesJourney, AnActivityAddedFromAPaperIsIdentifiedInItAndListedThere)
{
    TAuditDataFrameItems& papers = FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "C", "C1");
    ui.expectDialog<TAuditDataRiskItemControlActionsEdit>([&](TAuditDataRiskItemControlActionsEdit& dialog) {
        ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
            fill(editor, "Review of journals", count);
            ui.trigger(editor, "acSave");
        });
        ui.trigger(dialog.fraControlActions, "acAddCA");
        EXPECT_EQ(GridDriver(dialog.fraControlActions.dgControlActions).current("ACTION_NAME"), "Review of journals");
        EXPECT_THAT(GridDriver(dialog.fraControlActions, "dgAssertions").rows({"ASSERTION_CODE"}), testing::SizeIs(1));
        UiDriver::screenshot(dialog, "item_control_activities");
        // The paper's activities print under the engagement's heading.
        const QTemporaryDir folder;
        const std::string printed =
            PrintedToPdf(ui, dialog, "acPrint", folder.filePath("activities.pdf")).toStdString();
        EXPECT_THAT(printed, testing::HasSubstr("Audit engagement: CM-2025 Calder Mills Ltd"));
        EXPECT_THAT(printed, testing::HasSubstr("Review of journals"));
        ui.trigger(dialog, "acCloseCA");
    });
    ui.trigger(papers, "acItemControlActivities");
    EXPECT_EQ(db.scalar("select count(*) from AD_DOCUMENT_CA_IDENTIFIED L join AUDIT_CONTROL_ACTIONS A on "
                        "A.ACTION_ID = L.ACTION_ID join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = L.ITEM_ID and "
                        "I.AUDIT_ID = L.AUDIT_ID where A.ACTION_NAME = 'Review of journals' and I.ITEM_SHIF = 'C1'")
                  .toInt(),
              1);
    list->RefreshList();
    GridDriver(list->dgMainGrid).select("ACTION_NAME", "Review of journals");
    // The engagement's list names the paper it was found in, with the paper's kind.
    const QString kind = StepItemsFactory()
                             .TypeByID(db.scalar("select ITEM_TYPE from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A "
                                                 "and ITEM_SHIF = 'C1'",
                                                 {{"A", firm.engagement}})
                                           .toString())
                             .Name();
    GridDriver found(*list, "grIdentifiedIn");
    EXPECT_THAT(found.rows({"ITEM_SHIF", "ITEM_TYPE"}), ElementsAre("C1|" + kind));
    // The paper offers its own menu there.
    found.rightClick(0, "ITEM_NAME");
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QStringList entries;
    for (QAction* entry : menu->actions())
        if (entry->isVisible() && entry->isEnabled() && !entry->isSeparator())
            entries << entry->text();
    menu->close();
    UiDriver::settle();
    EXPECT_TRUE(entries.contains("Preview")) << entries.join(", ").toStdString();
}

// An activity found in two papers is listed in each; deleting it from one paper's list deletes the activity, so the
// other paper no longer lists it, and the list read again after the delete shows what a colleague found in the paper
// meanwhile.
TEST_F(ControlActivitiesJourney, AnActivityOfTwoPapersDeletedFromOneIsGoneFromBothAndTheListIsReadAgain)
{
    const auto paperID = [&](const char* code) {
        return db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :C",
                         {{"A", firm.engagement}, {"C", code}});
    };
    const auto addActivity = [&](const char* name, std::initializer_list<const char*> papers) {
        const Value action = db.scalar("insert into AUDIT_CONTROL_ACTIONS (AUDIT_ID, ACTION_NAME) values (:A, :N) "
                                       "returning ACTION_ID",
                                       {{"A", firm.engagement}, {"N", name}});
        for (const char* paper : papers)
            db.execute("insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) values (:C, :I, :A)",
                       {{"C", action}, {"I", paperID(paper)}, {"A", firm.engagement}});
    };
    addActivity("Stock count attended", {"C1", "C2"});
    const auto listed = [&](const char* paper) {
        return db.rows("select A.ACTION_NAME from AD_DOCUMENT_CA_IDENTIFIED L join AUDIT_CONTROL_ACTIONS A on "
                       "A.ACTION_ID = L.ACTION_ID and A.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A and "
                       "L.ITEM_ID = :I order by 1",
                       {{"A", firm.engagement}, {"I", paperID(paper)}});
    };
    ASSERT_EQ(listed("C2"), QStringList{"Stock count attended"});

    TAuditDataFrameItems& papers = FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "C", "C1");
    ui.expectDialog<TAuditDataRiskItemControlActionsEdit>([&](TAuditDataRiskItemControlActionsEdit& dialog) {
        GridDriver activities(dialog.fraControlActions.dgControlActions);
        EXPECT_EQ(activities.rows({"ACTION_NAME"}), QStringList{"Stock count attended"});
        addActivity("Cut-off sample", {"C1"});
        activities.select("ACTION_NAME", "Stock count attended");
        ui.expectMessage("Delete selected control activity?", "Yes");
        ui.trigger(dialog.fraControlActions, "acDeleteCA");
        EXPECT_EQ(activities.rows({"ACTION_NAME"}), QStringList{"Cut-off sample"});
        ui.trigger(dialog, "acCloseCA");
    });
    ui.trigger(papers, "acItemControlActivities");
    EXPECT_EQ(listed("C2"), QStringList());
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A and ACTION_NAME = "
                        "'Stock count attended'",
                        {{"A", firm.engagement}})
                  .toInt(),
              0);
}

TEST_F(ControlActivitiesJourney, APapersActivityShowsAllItsAssertionsBesideThePapersObjective)
{
    // The details stood in a strip under the list, above the objective, with room for one assertion and a half.
    TAuditDataFrameItems& papers = FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "C", "C1");
    ui.expectDialog<TAuditDataRiskItemControlActionsEdit>([&](TAuditDataRiskItemControlActionsEdit& dialog) {
        ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
            fill(editor, "Review of journals", count);
            for (const RowId row : std::vector(editor.qryAssertions.rowIds())) {
                editor.qryAssertions.moveTo(row);
                editor.qryAssertions.edit();
                editor.qryAssertions.set("ASSERTION_SELECTED", 1);
                editor.qryAssertions.post();
            }
            ui.trigger(editor, "acSave");
        });
        ui.trigger(dialog.fraControlActions, "acAddCA");
        UiDriver::find<QTabWidget>(dialog, "lgDetails").setCurrentIndex(1);
        UiDriver::settle();
        const GridDriver assertions(dialog.fraControlActions, "dgAssertions");
        ASSERT_EQ(assertions.rows({"ASSERTION_CODE"}).size(), 5);
        const GridGeometry& places = assertions->view().places();
        EXPECT_GE(places.bodyArea().height(), 5 * places.plainRowHeight());
        ui.trigger(dialog, "acCloseCA");
    });
    ui.trigger(papers, "acItemControlActivities");
}

// The activities travel as raw-file sections with every column, the code, the framework and the affects flags
// included, and come back through the server's views, which skip an engagement that is completed meanwhile.
TEST_F(ControlActivitiesJourney, TheActivitiesTravelAsRawFilesWithEveryColumnAndTheirLinks)
{
    const Params on{{"A", firm.engagement}};
    const qint64 control = db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Journal review', 'Weekly', "
                                     "3, 2, 1, 'CA-9', null, null, null, 1, 1)",
                                     on)
                               .toInt64();
    const Params link{
        {"A", firm.engagement},
        {"C", control},
        {"R", cutOff},
        {"S", db.scalar("select first 1 ASSERTION_ID from AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A", on)},
        {"L", db.scalar("select first 1 ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A", on)},
        // A paper that nobody has signed off: a checked one takes back no rows from a raw file.
        {"I", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B21'", on)}};
    for (const char* sql : {"execute procedure UPDATE_AD_CA_ASSERTS(:C, :A, :S, 1)",
                            "execute procedure UPDATE_AD_CA_SFPITEM(:A, :C, :L, 1)",
                            "execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                            "execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)",
                            "execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 1, 0, 1, 0, 1, 1)",
                            "insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) values (:C, :I, :A)"})
        db.execute(sql, link);
    const auto everything = [&] {
        return db.rows("select ACTION_CODE || '|' || ACTION_NAME || '|' || ACTION_DESCRIPTION || '|' || "
                       "ACTION_CONTROL_COMPONENT || ACTION_TYPE || AFFECT_STATEMENTS || AFFECTS_IMPACT || "
                       "AFFECTS_LIKELIHOOD from AUDIT_CONTROL_ACTIONS where ACTION_ID = :C",
                       {{"C", control}}) +
               db.rows("select (select count(*) from AD_CA_ASSERTS where ACTION_ID = :C) || "
                       "(select count(*) from AD_CA_SFPITEMS where ACTION_ID = :C) || "
                       "(select count(*) from AD_RISK_CONTROL_ACTIONS where ACTION_ID = :C) || "
                       "(select count(*) from AD_CA_CONTROL_TESTS where ACTION_ID = :C) || "
                       "(select count(*) from AD_DOCUMENT_CA_IDENTIFIED where ACTION_ID = :C) || '|' || "
                       "coalesce((select IS_APPROPRIATELY_PLANNED || IS_PERSON_SUITABLE || IS_EMBEDDED || "
                       "IS_PERFORMED_IN_SERIES || IS_EFFECTIVE || TEST_CONTROL from AUDIT_CONTROL_ACTIONS_ASSESS "
                       "where ACTION_ID = :C), '-') from RDB$DATABASE",
                       {{"C", control}});
    };
    const QStringList before = everything();
    EXPECT_EQ(before, QStringList({"CA-9|Journal review|Weekly|32111", "11111|101011"}));

    IAuditDataControlActions& actions = AuditApp->Audits().CurrentAudit()->Part<IAuditDataControlActions>();
    QTemporaryDir folder;
    const QString base = folder.filePath("ControlActivities");
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        actions.ExportToRawFile(read, base);
        read.commit();
    }
    const auto apply = [&] {
        Transaction write(VelDM->cnVel);
        SaveScope scope(write);
        actions.ImportFromRawFile(write, base);
    };
    db.execute("delete from AUDIT_CONTROL_ACTIONS where ACTION_ID = :C", {{"C", control}});
    apply();
    EXPECT_EQ(everything(), before);

    db.execute("delete from AUDIT_CONTROL_ACTIONS where ACTION_ID = :C", {{"C", control}});
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", on);
    apply();
    EXPECT_EQ(everything(), QStringList({"00000|-"}));
}

// The framework's levels narrow each other: the principles offered are those of the chosen component, the points of
// focus those of the chosen principle. A choice already made stays, and keeps its name, when the level above changes.
TEST_F(ControlActivitiesJourney, ThePrinciplesOfferedAreTheComponentsAndTheFocusThePrinciplesAndAChoiceMadeStays)
{
    const auto add = [&](const QString& sql, const Params& params) { return db.scalar(sql, params); };
    std::map<QString, Value> key;
    for (const char* component : {"Control environment", "Risk assessment"})
        key[component] = add("insert into CONTROL_COMPONENTS (COMPONENT_NAME) values (:N) returning COMPONENT_ID",
                             {{"N", component}});
    for (const auto& [principle, component] :
         {std::pair{"Integrity and ethics", "Control environment"}, std::pair{"Board oversight", "Control environment"},
          std::pair{"Fraud risk", "Risk assessment"}})
        key[principle] = add("insert into CONTROL_PRINCIPLES (CONTROL_ID, PRINCIPLE_NAME) values (:C, :N) "
                             "returning PRINCIPLE_ID",
                             {{"C", key[component]}, {"N", principle}});
    for (const auto& [focus, principle] :
         {std::pair{"Code of conduct", "Integrity and ethics"}, std::pair{"Independent board", "Board oversight"}})
        add("insert into CONTROL_FOCUS (PRINCIPLE_ID, FOCUS_NAME) values (:P, :N) returning FOCUS_ID",
            {{"P", key[principle]}, {"N", focus}});
    const auto offered = [](const DataSet& list, const char* name) {
        QStringList names;
        for (const Row& row : list.rows())
            names << row[name].toString();
        return names;
    };
    const auto choose = [](DataSet& activity, const char* field, const Value& value) {
        activity.edit();
        activity.set(field, value);
        activity.post();
    };
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        DataSet& activity = editor.qryControlActivity;
        EXPECT_THAT(offered(editor.qryPrinciples, "PRINCIPLE_NAME"), IsEmpty()) << "no component chosen yet";
        choose(activity, "ACTION_NAME", "Tone at the top");
        choose(activity, "ACTION_COMPONENT", key["Control environment"]);
        EXPECT_THAT(offered(editor.qryPrinciples, "PRINCIPLE_NAME"),
                    ElementsAre("Board oversight", "Integrity and ethics"));
        EXPECT_THAT(offered(editor.qryFocusses, "FOCUS_NAME"), IsEmpty());
        choose(activity, "ACTION_PRINCIPLE", key["Integrity and ethics"]);
        EXPECT_THAT(offered(editor.qryFocusses, "FOCUS_NAME"), ElementsAre("Code of conduct"));
        choose(activity, "ACTION_COMPONENT", key["Risk assessment"]);
        EXPECT_THAT(offered(editor.qryPrinciples, "PRINCIPLE_NAME"), ElementsAre("Fraud risk"));
        EXPECT_EQ(activity.text("ACTION_PRINCIPLE"), "Integrity and ethics") << "the choice made stays";
        ui.trigger(editor, "acSave");
    });
    ui.trigger(*list, "acAddCA");
    EXPECT_EQ(db.scalar("select ACTION_PRINCIPLE from AUDIT_CONTROL_ACTIONS where ACTION_NAME = 'Tone at the top'"),
              key["Integrity and ethics"]);
    // Opened again, the stored component's principles and the stored principle's focus are offered.
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        EXPECT_THAT(offered(editor.qryPrinciples, "PRINCIPLE_NAME"), ElementsAre("Fraud risk"));
        EXPECT_THAT(offered(editor.qryFocusses, "FOCUS_NAME"), ElementsAre("Code of conduct"));
        ui.trigger(editor, "acCancel");
    });
    ui.trigger(*list, "acEditCA");
}

// A tick that the server refuses, the engagement having been completed by a colleague meanwhile, is told and stays in
// its row: closing the window tries it again and keeps the window open with it, Esc takes it back, and the window then
// closes. Both windows ended the program as they closed over it.
TEST_F(ControlActivitiesJourney, AChangeTheServerRefusesStaysUntilTakenBackAndTheWindowClosesWithoutIt)
{
    db.execute("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Aaa refused')", {{"A", firm.engagement}});
    struct Case
    {
        std::function<QWidget&()> open;
        const char* grid;
        const char* tick;
        int row;
    };
    const Case cases[] = {
        {[&]() -> QWidget& {
             return app.open<TAuditDataControlActionsAssessmentForm>("acAuditControlActionsAssessment");
         },
         "dgAssessment", "IS_EFFECTIVE", 0},
        {[&]() -> QWidget& { return app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP"); },
         "dgStatement", "IS_MATERIAL", 0}};
    const auto stored = [&] {
        return db
            .scalar("select (select count(*) from AUDIT_CONTROL_ACTIONS_ASSESS where AUDIT_ID = :A) + (select count(*) "
                    "from AD_ACCOUNTITEMS_MATERIALITY where AUDIT_ID = :A) from RDB$DATABASE",
                    {{"A", firm.engagement}})
            .toInt();
    };
    const int before = stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        const QPointer<QWidget> window = &c.open();
        auto& grid = UiDriver::find<DataGrid>(*window, c.grid);
        // A tick changes the row at once.
        grid.setOption(&GridOptions::autoEdit, true);
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A",
                   {{"A", firm.engagement}});
        ui.expectError("ERRAUDITISCOMPLETED");
        GridDriver(grid).clickCheckBox(c.row, c.tick);
        ui.verify();
        ASSERT_TRUE(grid.dataSet()->isEditing());
        ui.expectError("ERRAUDITISCOMPLETED");
        window->close();
        UiDriver::settle();
        ui.verify();
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(grid.dataSet()->isEditing()) << "the change stays to be taken back";
        ui.press(grid, "Escape");
        EXPECT_FALSE(grid.dataSet()->isEditing());
        window->close();
        UiDriver::settle();
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", {{"A", firm.engagement}});
    }
    // The engagement closed under a refused change: it is told once, and the window goes with the engagement.
    const QPointer<QWidget> window = &cases[1].open();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", firm.engagement}});
    ui.expectError("ERRAUDITISCOMPLETED");
    GridDriver(UiDriver::find<DataGrid>(*window, "dgStatement")).clickCheckBox(0, "IS_MATERIAL");
    ui.expectError("ERRAUDITISCOMPLETED");
    app.trigger("acAuditCloseCurrent");
    UiDriver::settle();
    ui.verify();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(stored(), before);
}

// On a completed engagement the activities' list and the preliminary assessment show no Add, Edit or Delete and keep
// Details; the assessment offers no Link, Remove or Auto edit, and the analysis of the statements no "Set material
// items".
TEST_F(ControlActivitiesJourney, ACompletedEngagementsWindowsOfferOnlyWhatReads)
{
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", firm.engagement}});
    app.trigger("acAuditCloseCurrent");
    OpenEngagement(app, "Calder Mills Ltd");
    QStringList offered;
    const auto collect = [&](QObject& owner, const QString& where, std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (QAction& command = UiDriver::action(owner, name); command.isVisible() && command.isEnabled())
                offered << where + "." + name;
    };
    auto& activities = app.open<TAuditDataControlActionsForm>("acAuditControlActions");
    collect(activities, "activities", {"acAddCA", "acEditCA", "acDeleteCA", "acCADetails"});
    auto& assessment = app.open<TAuditDataControlActionsAssessmentForm>("acAuditControlActionsAssessment");
    collect(assessment, "assessment",
            {"acAdd", "acEdit", "acDelete", "acDetails", "acAutoEdit", "acLinkTest", "acRemoveTest"});
    auto& analysis = app.open<TAuditDataAssessmentsStatementForm>("acAuditRiskSAStatementFP");
    collect(analysis, "analysis", {"acSetMaterialOverall", "acSetMaterialPerformance", "acAddRisk"});
    EXPECT_EQ(offered, (QStringList{"activities.acCADetails", "assessment.acDetails"}));
}

} // namespace
} // namespace quenley::test
