/*
 * Drives the way from the library of methodologies to the editors of its reference lists through
 * the windows alone. Both tests add the sample methodology, open it from the library, find the
 * structure editor's form and double-click a list's name in its items grid. What happens inside a
 * list's editor is handed to expectDialog before the double click that opens it, and verify
 * follows the click. One test stores a row and reads it back from the database, the other opens
 * thirteen lists in turn and cancels each.
 */
#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "methodology/structure/editor/steps_form.h"
#include "methodology/structure/library/methods_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

TEST(ReferenceListJourney, TheStructureEditorOpensAListsEditorAndTheRowsAreStored)
{
    TestApp app;
    const qint64 methodID = addSampleMethodology();
    auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
    GridDriver(library, "dgMethods").select("STRUCTURE_NAME", "Financial statement audit");
    app.ui.trigger(library, "acEditMethod");
    auto* form = TFormUtils::FindForm<TAuditStructStepsForm>();
    // The form is looked up after the trigger, so a null result has to end the test here, before
    // the grid driver dereferences it.
    ASSERT_TRUE(form);
    GridDriver items(*form, "ilv");
    EXPECT_THAT(items.rows({"Name"}), testing::IsSupersetOf({"Chart of accounts", "Sectors of the economy"}));
    app.ui.expectDialog<TReferenceListEditor>([&](TReferenceListEditor& editor) {
        UiDriver::settle();
        GridDriver(editor, "dgRows").append({{"ASSERTION_CODE", "E"}, {"ASSERTION_NAME", "Existence"}});
        app.ui.screenshot(editor, "assertions_editor");
        app.ui.trigger(editor, "acSave");
    });
    items.doubleClick(items.rowOf("Name", "Management assertions"));
    app.ui.verify();
    // A list's rows carry the methodology's ID in STEP_ID. Comparing the whole result with a
    // single string also shows that no second row was stored.
    EXPECT_EQ(app.database().rows("select ASSERTION_CODE || ' ' || ASSERTION_NAME from AUDIT_RISK_ASSERTIONS "
                                  "where STEP_ID = :ID",
                                  {{"ID", methodID}}),
              QStringList{"E Existence"});
}

TEST(ReferenceListJourney, EachOfTheThirteenListsOpensItsEditorFromTheStructureEditor)
{
    TestApp app;
    addSampleMethodology();
    auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
    GridDriver(library, "dgMethods").select("STRUCTURE_NAME", "Financial statement audit");
    app.ui.trigger(library, "acEditMethod");
    auto* form = TFormUtils::FindForm<TAuditStructStepsForm>();
    ASSERT_TRUE(form);
    GridDriver items(*form, "ilv");
    const QStringList lists{"Chart of accounts",
                            "Control activities",
                            "Control activities - Assessment weights",
                            "Engagement types",
                            "Financial indicators",
                            "Income statement items",
                            "Management assertions",
                            "Materiality indicators",
                            "Project plan",
                            "Risks",
                            "Sectors of the economy",
                            "Statement of financial position items",
                            "Trial balance groups"};
    EXPECT_THAT(items.rows({"Name"}), testing::IsSupersetOf(lists));
    for (const QString& name : lists) {
        app.ui.expectDialog<TReferenceListEditor>([&](TReferenceListEditor& editor) {
            UiDriver::settle();
            EXPECT_FALSE(editor.windowTitle().isEmpty()) << name.toStdString();
            // The list's name becomes part of the picture's name: "Project plan" gives
            // "list_editor_project_plan".
            app.ui.screenshot(editor, "list_editor_" + name.toLower().replace(' ', '_'));
            app.ui.trigger(editor, "acCancel");
        });
        // The row is found by name on each pass, so the test does not depend on where the
        // structure puts its lists.
        items.doubleClick(items.rowOf("Name", name));
        app.ui.verify();
    }
}

} // namespace
} // namespace quenley::test
