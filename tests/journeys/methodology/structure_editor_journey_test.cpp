/*
 * Builds a methodology from nothing through the windows, rearranges it by dragging and deleting,
 * and checks that it survives a round trip. What the editor shows before closing is kept as a list
 * of text lines, then compared with the database rows and with a second editor opened on the same
 * methodology. The expected names and positions further down follow from the order of the earlier
 * steps, so moving one step changes them.
 */
#include "methodology/model/item_kinds.h"
#include "methodology/structure/dialogs/step_edit_form.h"
#include "methodology/structure/editor/steps_form.h"
#include "methodology/structure/library/methods_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "ui/editors/html/html_frame.h"

#include <QApplication>
#include <QClipboard>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// What the editor shows: every section of the tree with the rows of its items list.
QStringList shownBy(TAuditStructStepsForm& form)
{
    // Sections are indented by twice their depth and items by one space more: the root is at 0
    // with items at 1, its children at 2 with items at 3. Walking the tree moves the editor's
    // selection and leaves it on the last section visited.
    QStringList shown;
    std::function<void(TStepNode&, int)> walk = [&](TStepNode& section, int depth) {
        // The items list follows the selected section, so the selection must come before the rows
        // are read.
        EXPECT_TRUE(form.Steps.select(&section));
        shown << QString(depth * 2, ' ') + section.ShifName();
        for (const QString& row : GridDriver(form, "ilv").rows({"No", "Name", "Type"}))
            shown << QString(depth * 2 + 1, ' ') + row;
        for (TStepNode& child : section.Children())
            walk(child, depth + 1);
    };
    walk(form.Method(), 0);
    return shown;
}

class StructureEditorJourney : public testing::Test
{
protected:
    TAuditStructStepsForm& openEditor(const QString& name)
    {
        auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
        GridDriver(library, "dgMethods").select("STRUCTURE_NAME", name);
        app.ui.trigger(library, "acEditMethod");
        auto* form = TFormUtils::FindForm<TAuditStructStepsForm>();
        // Throws because the fatal gtest assertions work only in functions returning void, and
        // this one returns a reference.
        if (!form)
            throw Error("No structure editor is open");
        return *form;
    }

    TestApp app;
    TestDatabase& db = app.database();
};

TEST_F(StructureEditorJourney, AMethodologyBuiltInTheWindowsReadsBackTheSame)
{
    auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
    app.ui.expectDialog<TAuditStructStepEdit>([this](TAuditStructStepEdit& dialog) {
        app.ui.type(dialog, "edCode", "IA");
        app.ui.type(dialog, "edName", "Internal audit");
        app.ui.trigger(dialog, "acSave");
    });
    app.ui.trigger(library, "acNewMethod");
    TAuditStructStepsForm& form = openEditor("Internal audit");

    // The root lists the methodology's reference lists and nothing can be added to it.
    GridDriver items(form, "ilv");
    const QStringList system = items.rows({"Type"});
    EXPECT_EQ(system, QStringList(13, "System"));
    EXPECT_FALSE(UiDriver::isEnabled(form, "acItemNew" + QString(sitChecklist)));

    // Three lines with a trailing newline must give three sections, not a fourth with an empty
    // name.
    QApplication::clipboard()->setText("Planning\nFieldwork\nReporting\n");
    app.ui.expectMessage("Add new sections from clipboard?", "Yes");
    app.ui.trigger(form, "acStepPaste");
    ASSERT_EQ(form.Method().Count(), 3);

    // Every kind on offer, each through its own editor.
    ASSERT_TRUE(form.Steps.select(&form.Method().Child(1)));
    // Collects the kinds in order of creation, which is what the query by ITEM_NO is compared with
    // after the loop.
    QStringList kinds;
    for (const TStepItemType& kind : StepItemsFactory().Types()) {
        if (!kind.IsUserCreateable())
            continue;
        kinds << kind.ID();
        // Typed as a plain QWidget so that one handler serves the editor of whichever kind is
        // being created.
        app.ui.expectDialog<QWidget>([&](QWidget& editor) { app.ui.trigger(editor, "acSave"); });
        app.ui.trigger(form, "acItemNew" + kind.ID());
        app.ui.verify();
    }
    EXPECT_EQ(kinds.size(), 8);
    EXPECT_EQ(db.rows("select ITEM_TYPE from AUDIT_STEP_ITEMS order by ITEM_NO"), kinds);
    // Rows count from 0 while the number in the name counts from 1, so row 7 holds item #8.
    EXPECT_EQ(items.cell(7, "Name"), "Lead Schedule #8");

    // Shift-drags: Planning after Reporting, the first item below the third, the last onto Reporting.
    GridDriver sections(form, "vst");
    sections.click(sections.rowOf("Name", "Planning"));
    sections.dragRow(sections.rowOf("Name", "Planning"), sections, sections.rowOf("Name", "Reporting"),
                     DropPosition::Below, Qt::ShiftModifier);
    EXPECT_EQ(sections.rows({"Name"}), (QStringList{"IA Internal audit", "  Fieldwork", "  Reporting", "  Planning"}));
    // Fieldwork was Child(1) when the items were added; with Planning moved to the end it is now
    // Child(0).
    ASSERT_TRUE(form.Steps.select(&form.Method().Child(0)));
    ASSERT_EQ(form.FocusedStep()->Name(), "Fieldwork");
    items.click(0);
    // Items 1, 2, 3 become 2, 3, 1. The rest stay put, so row 7 is still Lead Schedule #8 for the
    // next drag.
    items.dragRow(0, items, 2, DropPosition::Below, Qt::ShiftModifier);
    items.click(7);
    items.dragRow(7, sections, sections.rowOf("Name", "Reporting"), DropPosition::On, Qt::ShiftModifier);
    ASSERT_TRUE(form.Steps.select(&form.Method().Child(0)));
    // Found by name, as the drags have changed positions. Eight items less the one moved to
    // Reporting and this one leave six in Fieldwork.
    items.click(items.rowOf("Name", "Link #5"));
    app.ui.expectMessage("Delete selected item?", "Yes");
    app.ui.trigger(form, "acItemsDelete");

    app.ui.click(form, "Description");
    auto& description = UiDriver::find<TVelEditorsHTMLFrame>(form, "fraDescription");
    // The keys are sent to the form as a whole, so the focus decides that they land in the
    // description.
    description.Editor.setFocus();
    app.ui.typeKeys(form, "For the internal audit function");
    app.ui.click(form, "Sections");
    app.ui.screenshot(app.mainWindow(), "structure_editor_journey");

    const QStringList shown = shownBy(form);
    EXPECT_EQ(shown.mid(0, 2), (QStringList{"IA Internal audit", " 1|Chart of accounts|System"}));
    // Checks membership but not order; the query below pins the order. Numbers shown start at 1
    // and stored ones at 0, so Checklist #1 is 3 here and ITEM_NO 2 there.
    EXPECT_THAT(shown, testing::IsSupersetOf({QString("  Fieldwork"), QString("   1|Program #2|Program"),
                                              QString("   3|Checklist #1|Checklist"), QString("  Reporting"),
                                              QString("   1|Lead Schedule #8|Lead Schedule"), QString("  Planning")}));
    ASSERT_TRUE(form.Close());

    // From the database, and then as the editor shows it once more.
    EXPECT_EQ(db.rows("select S.STEP_NAME, S.STEP_NO, I.ITEM_NO, I.ITEM_NAME from AUDIT_STEP_ITEMS I join AUDIT_STEPS S"
                      " on S.STEP_ID = I.STEP_ID order by S.STEP_NO, I.ITEM_NO"),
              (QStringList{"Fieldwork|0|0|Program #2", "Fieldwork|0|1|Document #3", "Fieldwork|0|2|Checklist #1",
                           "Fieldwork|0|3|Spreadsheet #4", "Fieldwork|0|4|Questionnaire #6", "Fieldwork|0|5|File #7",
                           "Reporting|1|0|Lead Schedule #8"}));
    // Looks for a substring, since the stored text may carry markup around the words; the reopened
    // editor's plain text is compared in full.
    EXPECT_THAT(db.scalar("select METHOD_DESCRIPTION from AUDIT_STEPS where STEP_SHIF = 'IA'").toString().toStdString(),
                testing::HasSubstr("For the internal audit function"));
    TAuditStructStepsForm& reopened = openEditor("Internal audit");
    // Compares every line in order, including the system lists and the empty Planning section,
    // which the inner join above leaves out.
    EXPECT_EQ(shownBy(reopened), shown);
    EXPECT_EQ(UiDriver::find<TVelEditorsHTMLFrame>(reopened, "fraDescription").Editor.toPlainText(),
              "For the internal audit function");
    ASSERT_TRUE(reopened.Close());
}

} // namespace
} // namespace quenley::test
