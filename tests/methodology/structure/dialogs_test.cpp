/*
 * Tests the dialogs around a methodology's structure: the section dialog with its activation
 * rules, the browser that picks sections and items, and the library that opens, deletes and
 * protects methodologies. Each test starts from the sample methodology, acts through the windows
 * or the method's objects, and compares the tables or the open forms. An expected dialog, message
 * or error is registered before the command that brings it up. Several tests also check what must
 * not happen, such as rows left by a cancelled dialog or a half-finished deletion.
 */
#include "structure_fixture.h"

#include "methodology/structure/activation/activator_frame.h"
#include "methodology/structure/dialogs/step_edit_form.h"
#include "methodology/structure/items_browser/items_browser.h"
#include "methodology/structure/items_browser/items_browser_form.h"
#include "support/sample/sample_rows.h"

namespace quenley::test {
namespace {

class SampleEditing : public StructureEditing
{
protected:
    qint64 methodID = addSampleMethodology();
    TestDatabase& db = app.database();

    // Adds an entry that needs only a name. The prefix names both columns: "SECTOR" gives
    // SECTOR_NAME for the text and SECTOR_ID for the returned key.
    qint64 addListEntry(const QString& table, const QString& prefix, const QString& name)
    {
        return insertRow(db, table, {{"STEP_ID", methodID}, {prefix + "_NAME", name}}, prefix + "_ID").toInt64();
    }

    // Reads a section's rule from one of the activator tables, whose name ends in the given part.
    // The columns come as an SQL expression, and an empty string means that the section has no row
    // there.
    QString ruleOf(qint64 stepID, const QString& table, const QString& columns)
    {
        return db
            .rows("select " + columns + " from AUDIT_ACTIVATOR_" + table +
                      " where OBJECT_ID = :ID and OBJECT_TYPE = 1 and STEP_ID = :METHOD",
                  {{"ID", stepID}, {"METHOD", methodID}})
            .join(' ');
    }
};

TEST_F(SampleEditing, TheSectionDialogStoresDetailsAndRulesOnlyWhenSaved)
{
    const qint64 banks = addListEntry("AUDIT_METHOD_SECTOR_TYPE", "SECTOR", "Banks");
    // Retail is never chosen. It is there to show that a sector left unchecked gets no row.
    addListEntry("AUDIT_METHOD_SECTOR_TYPE", "SECTOR", "Retail");
    const qint64 cash = insertRow(db, "AUDIT_ACCOUNT_ITEMS",
                                  {{"STEP_ID", methodID}, {"ITEM_SHIF", "C"}, {"ITEM_NAME", "Cash"}}, "ITEM_ID")
                            .toInt64();
    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    TStepNode& planning = sectionWithCode(form.Method(), "A");
    focus(form, planning);

    // The first pass changes the name and a rule and then cancels. Neither the section in memory
    // nor the tables may show it.
    app.ui.expectDialog<TAuditStructStepEdit>([this](TAuditStructStepEdit& dialog) {
        EXPECT_EQ(dialog.edName.text(), "Acceptance and planning");
        app.ui.type(dialog, "edName", "Acceptance");
        app.ui.check(dialog, "ACTIVE_IN_PROJECT", false);
        app.ui.trigger(dialog, "acCancel");
    });
    app.ui.trigger(form, "acStepEdit");
    EXPECT_EQ(planning.Name(), "Acceptance and planning");
    EXPECT_EQ(ruleOf(planning.ID(), "OBJECTS", "ACTIVE_IN_PROJECT"), "");

    app.ui.expectDialog<TAuditStructStepEdit>([this](TAuditStructStepEdit& dialog) {
        app.ui.type(dialog, "edName", "Acceptance");
        app.ui.check(dialog, "ACTIVE_IN_PROJECT", false);
        app.ui.check(dialog, "ACTIVATED_ON_SECTOR_TYPE");
        GridDriver sectors(dialog, "grSectors");
        sectors.clickCheckBox(sectors.rowOf("NAME", "Banks"), "OPTION_AVAILABLE");
        sectors.clickCheckBox(sectors.rowOf("NAME", "Banks"), "SET_ACTIVE");
        GridDriver lines(dialog, "grSFPItems");
        lines.clickCheckBox(0, "IS_MATERIAL");
        app.ui.screenshot(dialog, "section_dialog");
        app.ui.trigger(dialog, "acSave");
    });
    app.ui.trigger(form, "acStepEdit");
    EXPECT_EQ(db.scalar("select STEP_NAME from AUDIT_STEPS where STEP_ID = :ID", {{"ID", planning.ID()}}),
              "Acceptance");
    // The leading 0 is ACTIVE_IN_PROJECT, which was cleared, and the final 1 the sector switch,
    // which was set. The columns between keep the values that the dialog writes for rules nobody
    // touched.
    EXPECT_EQ(ruleOf(planning.ID(), "OBJECTS",
                     "ACTIVE_IN_PROJECT || ACTIVE_IN_AUDIT || ACTIVE_IN_ORDER_TYPE || "
                     "ACTIVATED_ON_SECTOR_TYPE"),
              "01311");
    // There is no column for OPTION_AVAILABLE here: the row itself stands for it. The digits after
    // the key are SET_VISIBLE 0 and SET_ACTIVE 1.
    EXPECT_EQ(ruleOf(planning.ID(), "OBJ_SECTORS", "SECTOR_ID || SET_VISIBLE || SET_ACTIVE"),
              QString::number(banks) + "01");
    EXPECT_EQ(ruleOf(planning.ID(), "SFPITEMS", "ITEM_ID || IS_MATERIAL || IS_RISK_SIGNIFICANT"),
              QString::number(cash) + "10");

    // Clearing what was set takes the rows away again.
    app.ui.expectDialog<TAuditStructStepEdit>([this](TAuditStructStepEdit& dialog) {
        GridDriver sectors(dialog, "grSectors");
        EXPECT_EQ(sectors.cell(sectors.rowOf("NAME", "Banks"), "OPTION_AVAILABLE"), "Yes");
        // Only OPTION_AVAILABLE is cleared, though SET_ACTIVE was set too. The sector's whole row
        // must still go.
        sectors.clickCheckBox(sectors.rowOf("NAME", "Banks"), "OPTION_AVAILABLE");
        GridDriver(dialog, "grSFPItems").clickCheckBox(0, "IS_MATERIAL");
        app.ui.trigger(dialog, "acSave");
    });
    app.ui.trigger(form, "acStepEdit");
    EXPECT_EQ(ruleOf(planning.ID(), "OBJ_SECTORS", "SECTOR_ID"), "");
    EXPECT_EQ(ruleOf(planning.ID(), "SFPITEMS", "ITEM_ID"), "");
    // The rule's main row stays, because this pass did not touch ACTIVE_IN_PROJECT.
    EXPECT_EQ(ruleOf(planning.ID(), "OBJECTS", "ACTIVE_IN_PROJECT"), "0");
}

TEST_F(SampleEditing, TheDependenciesOfANewItemAreWrittenUnderTheIDThatItGetsWhenSaved)
{
    auto method = TAuditStructMethods::GetMethod(methodID);
    TStepNode& planning = sectionWithCode(*method, "A");
    // The new item is not yet in the section's list, so its rule can be edited on the page before
    // the item is stored.
    std::unique_ptr<TBasicStepItem> fresh = StepItemsFactory().CreateStructItem(planning, sitDocument);
    fresh->SetName("Memo");
    TInstance<TAuditMethodFrameActivator> frame(method->Store());
    app.ui.show(frame);
    // Without a loaded rule the page takes no input.
    EXPECT_FALSE(frame.isEnabled());
    frame.Load(fresh->Activator());
    EXPECT_TRUE(frame.isEnabled());
    app.ui.check(frame, "ACTIVE_IN_AUDIT", false);
    EXPECT_TRUE(frame.Modified());
    {
        SaveScope save(method->Store().Work());
        // The item has to join the section before the page is saved, because the rule is written
        // under the ID that the item gets on being stored. The move empties fresh, so the item is
        // reached through the section's list from here on.
        planning.Items().Add(std::move(fresh));
        frame.Save();
    }
    // "210" reads as OBJECT_TYPE 2 for an item, ACTIVE_IN_PROJECT 1 and ACTIVE_IN_AUDIT 0, the
    // flag cleared on the page.
    EXPECT_EQ(db.rows("select OBJECT_TYPE || ACTIVE_IN_PROJECT || ACTIVE_IN_AUDIT from AUDIT_ACTIVATOR_OBJECTS"
                      " where OBJECT_ID = :ID",
                      {{"ID", planning.Items()[planning.Items().Count() - 1].ID()}}),
              QStringList{"210"});
    EXPECT_FALSE(frame.Modified());
}

TEST_F(SampleEditing, TheItemsBrowserPicksFromAFilteredTreeInTheTreesOrder)
{
    auto method = TAuditStructMethods::GetMethod(methodID);
    method->LoadMethod();
    app.ui.expectDialog<TAuditStructDialogItemsBrowser>(
        [this](TAuditStructDialogItemsBrowser& dialog) { app.ui.press(dialog, "F5"); });
    // The dialog opens with the root selected, and the root's step ID is the methodology's own.
    EXPECT_EQ(SelectStepIDs(*method), std::vector<qint64>{methodID});
    app.ui.expectDialog<TAuditStructDialogItemsBrowser>(
        [this](TAuditStructDialogItemsBrowser& dialog) { app.ui.press(dialog, "F5"); });
    // The same choice gives no items, since the root is a section.
    EXPECT_TRUE(SelectStepItemIDs(*method).empty());

    TBasicStepItem& program = itemWithCode(*method, "B11");
    app.ui.expectDialog<TAuditStructDialogItemsBrowser>([this](TAuditStructDialogItemsBrowser& dialog) {
        // Capitals find "Cash", so the filter ignores case. It thins out the items only:
        // C.Completion stays without a match below it, while the paper A2 is gone.
        app.ui.type(dialog, "bteFilter", "CASH");
        app.ui.trigger(dialog, "acApplyFilter");
        GridDriver tree(dialog, "vst");
        EXPECT_EQ(tree.rows({"Item", "No"}),
                  (QStringList{"FA.Financial statement audit|0", "  A.Acceptance and planning|0",
                               "    A.1.Understanding the entity|0", "  B.Fieldwork|1", "    B.1.Cash and bank|0",
                               "      B11.Cash audit program|0", "      B12.Cash lead schedule|1",
                               "    B.2.Receivables|1", "  C.Completion|2"}));
        app.ui.screenshot(dialog, "items_browser");
        tree.click(tree.rowOf("Item", "B12.Cash lead schedule"));
        tree.click(tree.rowOf("Item", "B11.Cash audit program"), {}, Qt::ControlModifier);
        tree.click(tree.rowOf("Item", "B.1.Cash and bank"), {}, Qt::ControlModifier);
        app.ui.trigger(dialog, "acChoose");
    });
    // Three rows were picked, but B11 is passed as the item to leave out and B.1 is a section, so
    // only B12 remains.
    const std::vector<TBasicStepItem*> chosen = SelectStepItems(*method, &program);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->Shif(), "B12");
}

TEST_F(SampleEditing, TheLibraryDeletesOnlyWhenAskedAndClosesItsEditors)
{
    // An editor is opened first so that closing the library has one to take along.
    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    (void)form;
    auto& library = *TFormUtils::FindForm<TAuditStructMethodsForm>();
    app.ui.expectMessage("Delete selected method?", "No");
    app.ui.trigger(library, "acDeleteMethod");
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_STRUCTURES"), 1);

    ASSERT_TRUE(library.Close());
    UiDriver::settle();
    EXPECT_EQ(TFormUtils::FindForm<TAuditStructStepsForm>(), nullptr);
}

/// A methodology's editor opens once; a deletion that the database refuses keeps the methodology whole; one that a
/// colleague deleted meanwhile opens no editor.
TEST_F(SampleEditing, TheLibraryOpensAnEditorOnceAndARefusedDeletionKeepsTheMethodologyWhole)
{
    const auto counts = [this] {
        // The three counts come as three rows. With a plain union, two tables of equal size would
        // merge into one row and hide a change.
        return db.rows("select count(*) from AUDIT_STRUCTURES union all select count(*) from AUDIT_STEPS union all "
                       "select count(*) from AUDIT_STEP_ITEMS");
    };
    const QStringList before = counts();
    openEditor("Financial statement audit");
    auto& library = *TFormUtils::FindForm<TAuditStructMethodsForm>();
    app.ui.trigger(library, "acEditMethod");
    int editors = 0;
    // FindForm returns a single form, so a second editor would go unnoticed. Counting over all
    // widgets finds it.
    for (QWidget* widget : QApplication::allWidgets())
        editors += dynamic_cast<TAuditStructStepsForm*>(widget) != nullptr;
    EXPECT_EQ(editors, 1);
    ASSERT_TRUE(library.Close());
    UiDriver::settle();

    // Makes the database refuse the deletion of any item row, so that deleting the methodology
    // fails inside the server.
    db.admin().defaultTransaction().executeVerbatim(
        "create trigger REFUSE for AUDIT_STEP_ITEMS before delete as begin exception ERRRECORDINUSE; end");
    app.restart();
    auto& again = app.open<TAuditStructMethodsForm>("acAuditStructures");
    GridDriver(again, "dgMethods").select("STRUCTURE_NAME", "Financial statement audit");
    app.ui.expectMessage("Delete selected method?", "Yes");
    app.ui.expectError("");
    app.ui.trigger(again, "acDeleteMethod");
    app.ui.verify();
    // Structures, sections and items must all be as before: a deletion that stopped halfway would
    // change at least one count.
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(GridDriver(again, "dgMethods").rows({"STRUCTURE_NAME"}), QStringList{"Financial statement audit"});

    const qint64 other = TAuditStructMethods::NewMethod("S", "Second");
    ASSERT_TRUE(again.Close());
    UiDriver::settle();
    // The library is opened anew so that its grid lists the methodology added in the meantime.
    auto& third = app.open<TAuditStructMethodsForm>("acAuditStructures");
    GridDriver(third, "dgMethods").select("STRUCTURE_NAME", "Second");
    // Deletes the methodology past the open library, whose grid still shows its row. The refusing
    // trigger is still there, but it fires only for item rows, and nothing here adds an item to
    // Second.
    db.execute("execute procedure DELETE_METHOD(:ID)", {{"ID", other}});
    app.ui.expectError("");
    app.ui.trigger(third, "acEditMethod");
    app.ui.verify();
    EXPECT_EQ(TFormUtils::FindForm<TAuditStructStepsForm>(), nullptr);
}

TEST_F(SampleEditing, TheLibraryOffersItsChangesOnlyToALoginThatMayWriteMethods)
{
    app.addUser("READER", {{"Methods", aclRead}});
    app.addUser("WRITER", {{"Methods", aclWrite}});
    for (const auto& [login, writes] : {std::pair{"READER", false}, {"WRITER", true}}) {
        // The messages below name only the command, so the trace adds the login to a failure.
        SCOPED_TRACE(login);
        app.restart(login);
        auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
        GridDriver(library, "dgMethods").select("STRUCTURE_NAME", "Financial statement audit");
        for (const char* command : {"acNewMethod", "acDeleteMethod", "acImportMethod"})
            EXPECT_EQ(UiDriver::isEnabled(library, command), writes) << command;
        // Reading is what the library is open to both for.
        EXPECT_TRUE(UiDriver::isEnabled(library, "acEditMethod"));
        // The library is closed before the next pass restarts the application under another login.
        ASSERT_TRUE(library.Close());
    }
}

} // namespace
} // namespace quenley::test
