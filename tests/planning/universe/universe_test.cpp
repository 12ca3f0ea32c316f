/*
 * Drives the windows that keep the planning catalogues, from audit universes and auditee
 * structures to risk categories and control components, and compares what they show with what the
 * tables hold. All but the last test share a fixture with a program of its own for each test; the
 * last needs a server and logins with different rights. Expected dialogs, messages and inputs are
 * queued before the command that raises them. The windows differ in what closing does with a row
 * still being typed: the list of universes drops it, while the docked structures and processes and
 * the risk lists store it.
 */
#include "core/modules/planning.h"
#include "planning/universe/universe_forms.h"
#include "platform/system/error.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

#include <QPointer>
#include <QTabBar>
#include <QToolButton>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

class UniverseJourney : public testing::Test
{
protected:
    /// Each entity with the code of its parent, in code order: the shape of a universe's tree.
    QStringList tree(qint64 universe)
    {
        // Keys are left out of the result, so that the trees of a universe and of its copy compare
        // as equal lists. An entity at the top shows '-' for its parent.
        return db.rows("select E.ENTITY_CODE, E.ENTITY_NAME, E.IS_GROUP, coalesce(P.ENTITY_CODE, '-') "
                       "from NOM_AUDITED_ENTITIES E left join NOM_AUDITED_ENTITIES P on P.ENTITY_ID = E.PARENT_ID "
                       "where E.UNIVERSE_ID = :U order by E.ENTITY_CODE",
                       {{"U", universe}});
    }

    qint64 client()
    {
        return db.scalar("insert into CRM_CONTRACTORS (CONTRACTOR_NAME) values ('Client') returning CONTRACTOR_ID")
            .toInt64();
    }

    // Declared first, since ui and db refer to parts of it and are initialised after it.
    TestApp app;
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
};

TEST_F(UniverseJourney, ATreeOfEntitiesIsBuiltAndCopiedInTheSameShapeUnderNewKeys)
{
    auto& window = app.open<TAuditNomAuditUniversesForm>("acNomAuditUniverses");
    GridDriver universes(window.dgMainGrid);
    // The text has 61 characters, of which 60 are kept, so the copy's name has no room to grow.
    // The suffix " - copy" takes 7 of the 60 and leaves 53 for the name; the last of those is a
    // space and is trimmed, so the copy's name has 59.
    const QString sixty = QString("Group of companies with a long name that fills it up to sixty").left(60);
    universes.append({{"UNIVERSE_CODE", "U1"}, {"UNIVERSE_NAME", sixty}});
    const qint64 source = window.ibdsMain["UNIVERSE_ID"].toInt64();

    ui.expectDialog<TAuditNomAuditedEntitiesForm>([&](TAuditNomAuditedEntitiesForm& entities) {
        DataSet& rows = entities.ibdsMain;
        rows.append({{"ENTITY_CODE", "G"}, {"ENTITY_NAME", "Operations"}, {"IS_GROUP", 1}});
        // The command for a child adds it under the row in focus, and the child is then in focus
        // itself. Going back to G before each round makes G2 a sibling of G1 and not its child.
        rows.locate("ENTITY_CODE", "G");
        for (const char* code : {"G1", "G2"}) {
            ui.trigger(entities, "acAddChild");
            rows.set("ENTITY_CODE", code);
            rows.set("ENTITY_NAME", QString("Plant ") + code);
            rows.post();
            rows.locate("ENTITY_CODE", "G");
        }
        // H comes by a plain append and not by the command for children, so it stands at the top
        // beside G although G is in focus.
        rows.append({{"ENTITY_CODE", "H"}, {"ENTITY_NAME", "Head office"}});
        ui.screenshot(entities, "planning-audited-entities");
        ui.trigger(entities, "acSave");
    });
    ui.trigger(window, "acEdit");
    ui.verify();
    const QStringList shape{"G|Operations|1|-", "G1|Plant G1|0|G", "G2|Plant G2|0|G", "H|Head office|0|-"};
    ASSERT_EQ(tree(source), shape);

    ui.expectMessage("Copy audit universe?", "Yes");
    ui.trigger(window, "acCopy");
    const qint64 copy = window.ibdsMain["UNIVERSE_ID"].toInt64();
    ASSERT_NE(copy, source);
    EXPECT_EQ(tree(copy), shape);
    // The suffix stays whole, the name before it gives way.
    EXPECT_EQ(window.ibdsMain["UNIVERSE_NAME"].toString(), sixty.left(53).trimmed() + " - copy");
    // tree() compares codes and would not notice copied entities still linked to the parents of
    // the source. This count would: if the copy had kept the old key of G, it would be 2, one for
    // each plant.
    EXPECT_EQ(db.scalar("select count(*) from NOM_AUDITED_ENTITIES E join NOM_AUDITED_ENTITIES P "
                        "on P.ENTITY_ID = E.PARENT_ID where E.UNIVERSE_ID <> P.UNIVERSE_ID")
                  .toInt(),
              0);
    ui.screenshot(window, "planning-audit-universes");
}

// The database deletes the entities below a deleted group with it; the editor shows them gone at once, so that it
// never shows an entity that its save removes, and Cancel brings the whole branch back.
TEST_F(UniverseJourney, ADeletedGroupTakesTheEntitiesBelowItAlongInTheEditorAsInTheDatabase)
{
    const qint64 universe =
        db.scalar("insert into NOM_AUDIT_UNIVERSE (UNIVERSE_CODE, UNIVERSE_NAME) values ('U1', 'Group') "
                  "returning UNIVERSE_ID")
            .toInt64();
    // Entities are written straight to the table and their key is returned, so that a later call
    // can take it as parent. One text serves as both code and name.
    const auto entity = [&](const char* code, const Value& parent, int group) {
        return db
            .scalar("insert into NOM_AUDITED_ENTITIES (UNIVERSE_ID, ENTITY_CODE, ENTITY_NAME, PARENT_ID, IS_GROUP) "
                    "values (:U, :C, :C, :P, :G) returning ENTITY_ID",
                    {{"U", universe}, {"C", code}, {"P", parent}, {"G", group}})
            .toInt64();
    };
    const qint64 operations = entity("G", Value(), 1);
    // The inner call runs first, as its key is the parent of G1. The branch is thus three levels
    // deep, and deleting G must reach beyond its direct children, while H outside it has to
    // survive.
    entity("G1", entity("G2", operations, 1), 0);
    entity("G3", operations, 0);
    entity("H", Value(), 0);
    const QStringList stored = tree(universe);
    auto& window = app.open<TAuditNomAuditUniversesForm>("acNomAuditUniverses");
    // The two runs differ only in the command that ends the editor, Cancel or Save; up to there
    // the grid must show the same in both.
    const auto deleteOperations = [&](const char* ending) {
        GridDriver(window.dgMainGrid).select("UNIVERSE_CODE", "U1");
        ui.expectDialog<TAuditNomAuditedEntitiesForm>([&](TAuditNomAuditedEntitiesForm& entities) {
            GridDriver grid(entities.dgMainGrid);
            grid.select("ENTITY_CODE", "G");
            ui.expectMessage("Delete record?", "Yes");
            ui.trigger(*grid, "acGridDelete");
            EXPECT_EQ(grid.rows({"ENTITY_CODE"}), QStringList{"H"});
            ui.trigger(entities, ending);
        });
        ui.trigger(window, "acEdit");
        ui.verify();
    };
    // Cancel has to be tried first, as the save really removes the branch that both runs start
    // from.
    deleteOperations("acCancel");
    EXPECT_EQ(tree(universe), stored);
    deleteOperations("acSave");
    EXPECT_EQ(tree(universe), QStringList{"H|H|0|-"});
}

TEST_F(UniverseJourney, ClosingTheUniversesDropsTheRowBeingEnteredAndKeepsWhatWasPosted)
{
    auto& window = app.open<TAuditNomAuditUniversesForm>("acNomAuditUniverses");
    GridDriver universes(window.dgMainGrid);
    universes.append({{"UNIVERSE_CODE", "U1"}, {"UNIVERSE_NAME", "Posted"}});
    // An append with values posts its row, as the stored U1 shows; this one without values stays
    // in edit until Close drops it.
    window.ibdsMain.append();
    universes.type("UNIVERSE_CODE", "U2");
    ASSERT_TRUE(window.ibdsMain.isEditing());
    ASSERT_TRUE(window.Close());
    EXPECT_EQ(db.rows("select UNIVERSE_CODE, UNIVERSE_NAME from NOM_AUDIT_UNIVERSE"), QStringList{"U1|Posted"});
}

TEST_F(UniverseJourney, AClientsStructuresStayItsOwnInItsWindowAndInTheirCopies)
{
    const qint64 owner = client();
    // A structure without CONTRACTOR_ID belongs to the organisation, so the client's window must
    // open with an empty list.
    db.execute("insert into NOM_AUDITEE_STRUCTURES (STRUCTURE_CODE, STRUCTURE_NAME) values ('ORG', 'Our units')");

    ui.expectDialog<TAuditNomAuditeeStructuresForm>([&](TAuditNomAuditeeStructuresForm& window) {
        GridDriver structures(window.dgMainGrid);
        EXPECT_EQ(structures.rows({"STRUCTURE_CODE"}), QStringList{});
        structures.append({{"STRUCTURE_CODE", "C"}, {"STRUCTURE_NAME", "Client units"}});
        // The auditees' window opens from inside the client's, so its work is queued in there too,
        // before Edit is triggered.
        ui.expectDialog<TAuditNomAuditeesForm>([&](TAuditNomAuditeesForm& auditees) {
            GridDriver(auditees.dgMainGrid).append({{"AUDITEE_CODE", "1"}, {"AUDITEE_NAME", "Finance"}});
            ui.trigger(auditees, "acSave");
        });
        ui.trigger(window, "acEdit");
        ui.expectInput("Copy of Client units");
        ui.trigger(window, "acCopy");
        EXPECT_EQ(structures.rows({"STRUCTURE_NAME"}), (QStringList{"Client units", "Copy of Client units"}));
        ui.screenshot(window, "planning-client-structures");
        ui.trigger(window, "acClose");
    });
    AuditApp->Get<IPlanningDialogs>().NomAuditeeStructures(owner);
    ui.verify();

    // The left join keeps Our units, which has no auditee and shows null. Both client structures
    // carry the owner and have a Finance row of their own, so the copy took its content along.
    EXPECT_EQ(db.rows("select S.STRUCTURE_NAME, coalesce(S.CONTRACTOR_ID, 0), N.AUDITEE_NAME "
                      "from NOM_AUDITEE_STRUCTURES S left join NOM_AUDITEES N on N.STRUCTURE_ID = S.STRUCTURE_ID "
                      "order by S.STRUCTURE_ID"),
              (QStringList{"Our units|0|<null>", QString("Client units|%1|Finance").arg(owner),
                           QString("Copy of Client units|%1|Finance").arg(owner)}));

    // The organisation's window shows its own alone, and comes to the front when asked again.
    auto& organisation = app.open<TAuditNomAuditeeStructuresForm>("acNomAuditees");
    EXPECT_EQ(GridDriver(organisation.dgMainGrid).rows({"STRUCTURE_NAME"}), QStringList{"Our units"});
    app.trigger("acNomAuditees");
    // Counting the forms of this type over the whole main window shows that the second command
    // opened no second one.
    const QList<QWidget*> widgets = app.mainWindow().findChildren<QWidget*>();
    EXPECT_EQ(
        std::ranges::count_if(
            widgets, [](QWidget* widget) { return dynamic_cast<TAuditNomAuditeeStructuresForm*>(widget) != nullptr; }),
        1);
}

/// The organisation's structures and process lists stand docked in the main window, whose tab closes them: they offer
/// no Close of their own, and the row being typed is stored as the tab closes them, without a question. A client's
/// stand in a window of their own, which Close closes.
TEST_F(UniverseJourney, TheDockedListsOfferNoCloseAndStoreTheRowBeingTypedAsTheirTabClosesThem)
{
    // Close can appear in two places, as an action of the window itself or as a ribbon button in
    // the top-level window around it, so both are looked at. For a docked list the top-level
    // window is the main window, and only the buttons visible in it count.
    const auto closeShown = [&](QWidget& window) {
        // The actions are brought up to date first, so that the visibility read below is the
        // present one.
        Action::updateAll();
        QStringList shown;
        for (const RibbonButton* button : window.window()->findChildren<RibbonButton*>())
            if (button->isVisibleTo(window.window()) && button->accessibleName() == "Close")
                shown << button->toolTip();
        return UiDriver::action(window, "acClose").isVisible() || !shown.isEmpty();
    };
    const std::tuple<const char*, const char*, const char*> lists[] = {
        {"acNomAuditees", "STRUCTURE", "NOM_AUDITEE_STRUCTURES"},
        {"acNomProcesses", "PROCESSES", "NOM_AUDITEE_PROCESSES"}};
    for (const auto& [command, prefix, table] : lists) {
        SCOPED_TRACE(command);
        app.trigger(command);
        auto* tabs = app.mainWindow().findChild<WindowTabs*>();
        ASSERT_NE(tabs, nullptr);
        // Both lists derive from one form type, which lets one loop body test them; the cast gives
        // null if the current tab holds something else.
        auto* docked = dynamic_cast<TAuditNomOwnedListForm*>(tabs->currentWidget());
        ASSERT_NE(docked, nullptr);
        TAuditNomOwnedListForm& window = *docked;
        EXPECT_FALSE(closeShown(window));
        GridDriver rows(window.dgMainGrid);
        window.ibdsMain.append();
        rows.type(QString(prefix) + "_CODE", "ORG");
        rows.type(QString(prefix) + "_NAME", "Typed, not posted");
        ASSERT_TRUE(window.ibdsMain.isEditing());
        // The QPointer turns null when the form is destroyed, which shows that the tab really
        // closed the window and did not just hide it. The reference to the window must not be used
        // after the click.
        const QPointer<QWidget> tab = &window;
        // A QTabBar holds the close button as a widget at the side of the tab. It is clicked as a
        // user would click it, since calling Close directly would leave the tab's own path
        // untested.
        auto* closeTab =
            qobject_cast<QToolButton*>(tabs->tabBar()->tabButton(tabs->indexOf(&window), QTabBar::RightSide));
        ASSERT_NE(closeTab, nullptr);
        closeTab->click();
        ui.settle();
        EXPECT_TRUE(tab.isNull());
        // The 0 stands for a null CONTRACTOR_ID: the row that closing stored is the organisation's
        // own.
        EXPECT_EQ(db.rows(QString("select %1_CODE, %1_NAME, coalesce(CONTRACTOR_ID, 0) from %2").arg(prefix, table)),
                  QStringList{"ORG|Typed, not posted|0"});
    }

    ui.expectDialog<TAuditNomAuditeeProcessesForm>([&](TAuditNomAuditeeProcessesForm& window) {
        EXPECT_TRUE(closeShown(window));
        ui.trigger(window, "acClose");
    });
    AuditApp->Get<IPlanningDialogs>().NomAuditeeProcesses(client());
    ui.verify();
}

TEST_F(UniverseJourney, ADetailWithoutItsMasterGetsNoRowAndAMasterBeingEnteredIsStoredFirst)
{
    auto& window = app.open<TAuditNomRiskCategoriesForm>("acNomRiskCategories");
    // Abort ends the command without a word to the user.
    EXPECT_THROW(window.Types.append(), Abort);
    EXPECT_EQ(window.Types.rowCount(), 0);
    window.ibdsMain.append();
    window.ibdsMain.set("CATEGORY_NAME", "Operational");
    // The type needs the key of its category, which is still being entered. Appending the type
    // therefore stores the category first, and the join below finds the two under one key.
    window.Types.append({{"TYPE_NAME", "Process"}});
    EXPECT_EQ(db.rows("select C.CATEGORY_NAME, T.TYPE_NAME from RISK_CATEGORIES C "
                      "join RISK_CATEGORY_TYPES T on T.CATEGORY_ID = C.CATEGORY_ID"),
              QStringList{"Operational|Process"});
    ui.screenshot(window, "planning-risk-categories");

    // Here three levels hang together: the focus point needs the key of its principle and the
    // principle that of its component, so the rows are added from the top down.
    auto& components = app.open<TAuditNomControlComponentsForm>("acNomControlComponents");
    components.ibdsMain.append({{"COMPONENT_NAME", "Control environment"}});
    components.Principles.append({{"PRINCIPLE_NAME", "Integrity"}});
    components.Focus.append({{"FOCUS_NAME", "Sets the tone at the top"}});
    EXPECT_EQ(db.rows("select C.COMPONENT_NAME, P.PRINCIPLE_NAME, F.FOCUS_NAME from CONTROL_COMPONENTS C "
                      "join CONTROL_PRINCIPLES P on P.CONTROL_ID = C.COMPONENT_ID "
                      "join CONTROL_FOCUS F on F.PRINCIPLE_ID = P.PRINCIPLE_ID"),
              QStringList{"Control environment|Integrity|Sets the tone at the top"});
    ui.screenshot(components, "planning-control-components");
}

/// The details beside the risk categories and the control components are lists as their masters are: a filter row
/// narrows them, and their navigator edits, posts and deletes their own rows, whether Auto edit is on or off.
TEST_F(UniverseJourney, TheDetailListsAreFilteredAndNavigatedAsTheirMastersAre)
{
    // Each detail list gets two rows under one master, so that the filter has one to hide and one
    // is left after the deletion.
    for (const char* statement :
         {"insert into RISK_CATEGORIES (CATEGORY_ID, CATEGORY_CODE, CATEGORY_NAME) values (1, 'TP', 'Third parties')",
          "insert into RISK_CATEGORY_TYPES (CATEGORY_ID, TYPE_CODE, TYPE_NAME) values (1, 'OUT', 'Outsourcing')",
          "insert into RISK_CATEGORY_TYPES (CATEGORY_ID, TYPE_CODE, TYPE_NAME) values (1, 'SUP', 'Suppliers')",
          "insert into CONTROL_COMPONENTS (COMPONENT_ID, COMPONENT_CODE, COMPONENT_NAME) values (1, 'CE', 'Control "
          "environment')",
          "insert into CONTROL_PRINCIPLES (PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME) values (1, 1, "
          "'P1', 'Integrity')",
          "insert into CONTROL_PRINCIPLES (PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME) values (2, 1, "
          "'P2', 'Oversight')",
          "insert into CONTROL_FOCUS (PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME) values (1, 'F1', 'Tone')",
          "insert into CONTROL_FOCUS (PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME) values (1, 'F2', 'Standards')"})
        db.execute(statement);
    auto& categories = app.open<TAuditNomRiskCategoriesForm>("acNomRiskCategories");
    auto& components = app.open<TAuditNomControlComponentsForm>("acNomControlComponents");
    const auto stored = [&](const char* table, const char* prefix) {
        return db.rows(QString("select %1_CODE, %1_NAME from %2 order by 1").arg(prefix, table));
    };
    // The focus points first: a principle chosen through the filter would show its own.
    const std::tuple<QWidget*, DataGrid*, const char*, const char*, const char*, bool> cases[] = {
        {&categories, &categories.grTypes, "RISK_CATEGORY_TYPES", "TYPE", "SUP", false},
        {&components, &components.grFocus, "CONTROL_FOCUS", "FOCUS", "F2", true},
        {&components, &components.grPrinciples, "CONTROL_PRINCIPLES", "PRINCIPLE", "P2", false}};
    for (const auto& [window, grid, table, prefix, code, autoEdit] : cases) {
        SCOPED_TRACE(grid->objectName().toStdString());
        const QString codeColumn = QString(prefix) + "_CODE", nameColumn = QString(prefix) + "_NAME";
        // Both windows are open by now, so the command brings the one under test to the front.
        app.trigger(window == &categories ? "acNomRiskCategories" : "acNomControlComponents");
        // The command is a toggle, so it is triggered only where the state differs from the wanted
        // one. The two lists of the control components stand in one window: the first needs it on,
        // the second off again.
        if (UiDriver::action(*window, "acAutoEdit").isChecked() != autoEdit)
            ui.trigger(*window, "acAutoEdit");
        GridDriver rows(*grid);
        // The filter leaves a single row, so row 0 is sure to be the one that is edited and
        // deleted below.
        rows.filter(codeColumn, code);
        ASSERT_EQ(rows.rows({codeColumn}), QStringList{code});
        rows.click(0, nameColumn);
        ui.trigger(*grid, "acGridEdit");
        rows.type(nameColumn, "Changed");
        ui.trigger(*grid, "acGridPost");
        EXPECT_THAT(stored(table, prefix), testing::Contains(QString(code) + "|Changed"));
        ui.expectMessage("Delete record?", "Yes");
        ui.trigger(*grid, "acGridDelete");
        EXPECT_EQ(db.rows(QString("select %1_NAME from %2 where %1_CODE = :C").arg(prefix, table), {{"C", code}}),
                  QStringList{});
        // Emptying the filter brings back the row it had hidden. Two rows less the deleted one
        // make 1, so the deletion took no more than the row shown.
        rows.filter(codeColumn, "");
        EXPECT_EQ(rows.rows({codeColumn}).size(), 1);
    }
    ui.screenshot(components, "planning-control-components-lists");
}

/// A row being typed in any list of the risk categories or the control components is stored as the window closes, and
/// as it is read again, without a question.
TEST_F(UniverseJourney, TheRiskListsStoreTheRowBeingTypedAsTheyCloseOrReadAgain)
{
    db.execute("insert into RISK_CATEGORIES (CATEGORY_CODE, CATEGORY_NAME) values ('TP', 'Third parties')");
    const Value component = db.scalar("insert into CONTROL_COMPONENTS (COMPONENT_CODE, COMPONENT_NAME) values ('CE', "
                                      "'Control environment') returning COMPONENT_ID");
    db.execute("insert into CONTROL_PRINCIPLES (CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME) values (:C, 'P1', "
               "'Integrity')",
               {{"C", component}});
    // Leaves a new row half typed in the grid, with its name alone and not posted; the callers
    // then refresh or close the window, which has to store it.
    const auto typeInto = [&](DataGrid& grid, const QString& prefix, const QString& name) {
        GridDriver rows(grid);
        grid.dataSet()->append();
        rows.type(prefix + "_NAME", name);
        ASSERT_TRUE(grid.dataSet()->isEditing());
    };
    const auto stored = [&] {
        return db.rows("select TYPE_NAME from RISK_CATEGORY_TYPES union all select CATEGORY_NAME from RISK_CATEGORIES "
                       "union all select FOCUS_NAME from CONTROL_FOCUS order by 1");
    };
    auto& categories = app.open<TAuditNomRiskCategoriesForm>("acNomRiskCategories");
    typeInto(categories.grTypes, "TYPE", "Typed type");
    // Refresh is tried while the window stays open: the typed row must be in the table right after
    // it, as reading again without storing would lose it.
    ui.trigger(categories, "acRefresh");
    EXPECT_THAT(stored(), testing::Contains(QString("Typed type")));
    typeInto(categories.dgMainGrid, "CATEGORY", "Typed category");
    ASSERT_TRUE(categories.Close());
    auto& components = app.open<TAuditNomControlComponentsForm>("acNomControlComponents");
    typeInto(components.grFocus, "FOCUS", "Typed focus");
    ASSERT_TRUE(components.Close());
    EXPECT_EQ(stored(), (QStringList{"Third parties", "Typed category", "Typed focus", "Typed type"}));
}

/// "Auto edit" is off as the risk categories and the control components open, and typing in their lists starts no
/// edit until it is pressed; then typing changes the focused row of whichever list it is typed in.
TEST_F(UniverseJourney, AutoEditIsOffAsTheRiskListsOpenAndOncePressedTypingEditsEachList)
{
    for (const char* statement :
         {"insert into RISK_CATEGORIES (CATEGORY_ID, CATEGORY_CODE, CATEGORY_NAME) values (1, 'TP', 'Third parties')",
          "insert into RISK_CATEGORY_TYPES (CATEGORY_ID, TYPE_CODE, TYPE_NAME) values (1, 'OUT', 'Outsourcing')",
          "insert into CONTROL_COMPONENTS (COMPONENT_ID, COMPONENT_CODE, COMPONENT_NAME) values (1, 'CE', 'Control "
          "environment')",
          "insert into CONTROL_PRINCIPLES (PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME) values (1, 1, "
          "'P1', 'Integrity')",
          "insert into CONTROL_FOCUS (PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME) values (1, 'F1', 'Tone')"})
        db.execute(statement);
    const std::pair<const char*, QWidget*> windows[] = {
        {"acNomRiskCategories", &app.open<TAuditNomRiskCategoriesForm>("acNomRiskCategories")},
        {"acNomControlComponents", &app.open<TAuditNomControlComponentsForm>("acNomControlComponents")}};
    for (const auto& [command, window] : windows) {
        SCOPED_TRACE(command);
        app.trigger(command);
        const QList<DataGrid*> grids = window->findChildren<DataGrid*>();
        // The counts make sure that the loop below meets every list: categories and types in one
        // window, components, principles and focus points in the other.
        ASSERT_EQ(grids.size(), window == windows[0].second ? 2 : 3);
        // Released comes first because it is the state on opening; the trigger at the end of that
        // round takes the second one to pressed.
        for (const bool pressed : {false, true}) {
            EXPECT_EQ(UiDriver::action(*window, "acAutoEdit").isChecked(), pressed);
            for (DataGrid* grid : grids) {
                SCOPED_TRACE(grid->objectName().toStdString() + (pressed ? " pressed" : " released"));
                GridDriver(*grid).click(0);
                ui.typeKeys(*grid, "x");
                EXPECT_EQ(grid->dataSet()->isEditing(), pressed);
                // Both the grid and its data set are cancelled, so that no edit started here
                // carries over to the next list or gets stored.
                grid->cancel();
                grid->dataSet()->cancel();
            }
            if (!pressed)
                ui.trigger(*window, "acAutoEdit");
        }
    }
}

/// The risk categories and the control components stand in the ribbon context "Risk", whose tab is tinted orange;
/// the other lists keep the data windows' green.
TEST_F(UniverseJourney, TheRiskListsTabsAreTintedOrange)
{
    // The colour is looked up under the same context name, rcData, in every window, so the lists
    // differ in the tint of that context and not in its name.
    const auto tint = [](QWidget& window) { return window.findChild<Ribbon*>()->contextColor("rcData").name(); };
    EXPECT_EQ(tint(app.open<TAuditNomRiskCategoriesForm>("acNomRiskCategories")), "#ff8000");
    EXPECT_EQ(tint(app.open<TAuditNomControlComponentsForm>("acNomControlComponents")), "#ff8000");
    EXPECT_EQ(tint(app.open<TAuditNomAuditeeStructuresForm>("acNomAuditees")), QColor(Qt::darkGreen).name());
}

/// Each list's one "Edit" opens what the focused row holds (the universe's entities, the structure's auditees, the
/// list's processes); the rows themselves are changed where they stand, so no record's "Edit" stands beside it under
/// the same caption.
TEST_F(UniverseJourney, EachListsRibbonShowsOneEditThatOpensWhatTheRowHolds)
{
    // Gathers the tooltips of the visible Edit buttons and not just their number, so that a
    // failure can say which ones stood side by side. The search starts at the top-level window,
    // which also covers a ribbon outside the list's own widget.
    const auto edits = [&](QWidget& window) {
        app.ui.settle();
        QStringList shown;
        for (const RibbonButton* button : window.window()->findChildren<RibbonButton*>())
            if (button->isVisibleTo(window.window()) && button->accessibleName() == "Edit")
                shown << button->toolTip();
        return shown;
    };
    // Closes each window once it is judged, so that its buttons are gone before the next one is
    // counted.
    const auto judge = [&](QWidget& window) {
        EXPECT_EQ(edits(window).size(), 1) << edits(window).join(" / ").toStdString();
        window.close();
    };
    judge(app.open<TAuditNomAuditUniversesForm>("acNomAuditUniverses"));
    judge(app.open<TAuditNomAuditeeStructuresForm>("acNomAuditees"));
    judge(app.open<TAuditNomAuditeeProcessesForm>("acNomProcesses"));
}

/// In the risk categories and the control components the record commands work on the list in focus: Delete with a
/// category's type chosen deletes that type alone, not the category with all its types, and Insert there begins a
/// type. On the server, under a login that keeps the lists.
TEST(RiskLists, TheRecordCommandsWorkOnTheListInFocusAndNotOnItsMaster)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    for (
        const char* statement :
        {"insert into RISK_CATEGORIES (CATEGORY_ID, CATEGORY_CODE, CATEGORY_NAME) values (1, 'TP', 'Third parties')",
         "insert into RISK_CATEGORY_TYPES (TYPE_ID, CATEGORY_ID, TYPE_CODE, TYPE_NAME) values (1, 1, 'OUT', "
         "'Outsourcing')",
         "insert into RISK_CATEGORY_TYPES (TYPE_ID, CATEGORY_ID, TYPE_CODE, TYPE_NAME) values (2, 1, 'SUP', 'Suppliers')",
         "insert into CONTROL_COMPONENTS (COMPONENT_ID, COMPONENT_CODE, COMPONENT_NAME) values (1, 'CE', "
         "'Control environment')",
         "insert into CONTROL_PRINCIPLES (PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME) values (1, 1, "
         "'P1', 'Integrity')",
         "insert into CONTROL_PRINCIPLES (PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME) values (2, 1, "
         "'P2', 'Oversight')",
         "insert into CONTROL_FOCUS (FOCUS_ID, PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME) values (1, 1, 'F1', 'Tone')",
         "insert into CONTROL_FOCUS (FOCUS_ID, PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME) values (2, 1, 'F2', 'Standards')"})
        db.execute(statement);
    // The rows are written and the login is made before the restart, so ANNA's session starts with
    // both in place.
    app.addUser("ANNA", {{"Nomenclatures", aclWrite}});
    app.restart("ANNA");
    // A letter before each code tells its table, so one sorted list shows at once what a deletion
    // took from any of the five.
    const auto stored = [&] {
        return db.rows("select 'C:' || CATEGORY_CODE from RISK_CATEGORIES union all "
                       "select 'T:' || TYPE_CODE from RISK_CATEGORY_TYPES union all "
                       "select 'K:' || COMPONENT_CODE from CONTROL_COMPONENTS union all "
                       "select 'P:' || PRINCIPLE_CODE from CONTROL_PRINCIPLES union all "
                       "select 'F:' || FOCUS_CODE from CONTROL_FOCUS order by 1");
    };

    // Insert and Cancel work in the list in focus, and only there.
    auto& categories = app.open<TAuditNomRiskCategoriesForm>("acNomRiskCategories");
    // Choosing a type puts its list in focus, and the window's insert command has to follow that
    // focus.
    GridDriver(categories.grTypes).select("TYPE_CODE", "OUT");
    app.ui.trigger(categories, "acDSInsert");
    EXPECT_EQ(categories.Types.state(), DataSet::State::Insert);
    EXPECT_FALSE(categories.ibdsMain.isEditing());
    app.ui.trigger(categories, "acDSCancel");
    EXPECT_FALSE(categories.Types.isEditing());

    // The row chosen in a list, and what stands after Delete in the ribbon.
    auto& components = app.open<TAuditNomControlComponentsForm>("acNomControlComponents");
    // The deletions add up from case to case, so their order is part of the expected lists. After
    // SUP, F1 and P2 only those rows are missing, while deleting TP at the end also takes its
    // remaining type OUT. F2 stays throughout, as it belongs to P1.
    const std::tuple<QWidget*, DataGrid*, const char*, const char*, QStringList> cases[] = {
        {&categories,
         &categories.grTypes,
         "TYPE_CODE",
         "SUP",
         {"C:TP", "F:F1", "F:F2", "K:CE", "P:P1", "P:P2", "T:OUT"}},
        {&components, &components.grFocus, "FOCUS_CODE", "F1", {"C:TP", "F:F2", "K:CE", "P:P1", "P:P2", "T:OUT"}},
        {&components, &components.grPrinciples, "PRINCIPLE_CODE", "P2", {"C:TP", "F:F2", "K:CE", "P:P1", "T:OUT"}},
        {&categories, &categories.dgMainGrid, "CATEGORY_CODE", "TP", {"F:F2", "K:CE", "P:P1"}}};
    for (const auto& [window, grid, column, code, left] : cases) {
        SCOPED_TRACE(grid->objectName().toStdString() + " " + code);
        app.trigger(window == &categories ? "acNomRiskCategories" : "acNomControlComponents");
        GridDriver(*grid).select(column, code);
        app.ui.expectMessage("Delete record?", "Yes");
        // The command is the window's own and not that of the grid's navigator, so only the focus
        // set by the selection tells it which list is meant.
        app.ui.trigger(*window, "acDSDelete");
        EXPECT_EQ(stored(), left);
    }

    // One who may only read the lists has their navigators to move through them, and nothing that changes, nor
    // Auto edit.
    app.addUser("OLGA", {{"Nomenclatures", aclRead}});
    // After the restart the list is opened anew under OLGA; the references to ANNA's windows are
    // not used again.
    app.restart("OLGA");
    auto& read = app.open<TAuditNomControlComponentsForm>("acNomControlComponents");
    EXPECT_FALSE(UiDriver::isEnabled(read, "acAutoEdit"));
    EXPECT_FALSE(UiDriver::action(read, "acAutoEdit").isChecked());
    // Each grid has navigator actions of its own, so the master and both details are asked one by
    // one. Moving must stay visible while the four commands that change rows are hidden.
    for (DataGrid* grid : {&read.dgMainGrid, &read.grPrinciples, &read.grFocus}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        Action::updateAll();
        EXPECT_TRUE(UiDriver::action(*grid, "acGridFirst").isVisible());
        for (const char* command : {"acGridAppend", "acGridDelete", "acGridEdit", "acGridPost"})
            EXPECT_FALSE(UiDriver::action(*grid, command).isVisible()) << command;
    }
}

} // namespace
} // namespace quenley::test
