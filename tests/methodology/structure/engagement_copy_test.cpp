/*
 * Drives the structure editor on an engagement's copy of a sample methodology, and once on the
 * methodology itself for a folder import. Expected dialogs are registered first and their handlers
 * run when a later call opens the window, so the code inside a handler executes after the lines
 * that follow the registration. Results are judged by outlines: one taken before the action, one
 * from the open form and one read back through TAuditStructMethods. Direct SQL stands in for a
 * colleague who changes the same rows while the window is open.
 */
#include "structure_fixture.h"

#include "core/modules/method_library.h"
#include "methodology/structure/dialogs/import_files_form.h"
#include "methodology/structure/dialogs/step_edit_form.h"
#include "platform/system/files.h"

#include <QDir>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

// The sample methodology is added while the fixture is constructed, so its ID is ready before a
// test body starts. Both members use the app of the base class, which is constructed before them.
class EngagementCopy : public StructureEditing
{
protected:
    qint64 methodID = addSampleMethodology();
    TestDatabase& db = app.database();
};

TEST_F(EngagementCopy, IsEditedInAWindowOfItsOwnAndNeverTouchesTheMethodology)
{
    const qint64 auditID = addBareEngagement(db, methodID);
    // Taken before the edit, this outline serves as the expected value for the methodology and,
    // with its tail replaced, for the copy.
    const QString methodology = outlineOf(*TAuditStructMethods::GetMethod(methodID));
    app.ui.expectDialog<TAuditStructStepsForm>([this](TAuditStructStepsForm& form) {
        EXPECT_FALSE(form.IsMDIChild());
        EXPECT_TRUE(form.Method().Store().IsEngagement());
        TStepNode& completion = sectionWithCode(form.Method(), "C");
        focus(form, completion);
        // Nested registration: this dialog opens during the Insert key press below, while the
        // outer handler is still running.
        app.ui.expectDialog<TAuditStructStepEdit>([this](TAuditStructStepEdit& dialog) {
            app.ui.type(dialog, "edCode", "C.1");
            app.ui.type(dialog, "edName", "Subsequent events");
            app.ui.trigger(dialog, "acSave");
        });
        // The key is meant for the tree of sections, so the tree takes the focus first; the new
        // section then lands under the focused C.
        form.vst.setFocus();
        app.ui.press(form, "Insert");
        app.ui.screenshot(form, "structure_editor_engagement");
        app.ui.trigger(form, "acClose");
    });
    AuditApp->Get<IMethodLibrary>().EditAuditMethod(auditID);

    // The outline ends in "C(:C1)", which is six characters. Cutting them off and appending
    // "C(C.1():C1)" gives the same tree with an empty C.1 under C, and C1 still in its place.
    EXPECT_EQ(outlineOf(*TAuditStructMethods::GetEngagementMethod(auditID)), methodology.chopped(6) + "C(C.1():C1)");
    EXPECT_EQ(outlineOf(*TAuditStructMethods::GetMethod(methodID)), methodology);
    EXPECT_EQ(
        db.scalar("select count(*) from AS_AUDIT_STEPS where STEP_SHIF = 'C.1' and AUDIT_ID = :ID", {{"ID", auditID}}),
        1);
}

TEST_F(EngagementCopy, ImportFilesMirrorsAFolderTree)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("Bank/Statements");
    replaceFile(folder.filePath("Bank/letter.txt"), "Dear bank");
    // The length is given because the bytes contain a zero: 1 ; 2 CR LF NUL x makes 7. Without it
    // the array would end before the zero and the test would miss a file cut short there.
    replaceFile(folder.filePath("Bank/Statements/june.csv"), QByteArray("1;2\r\n\0x", 7));
    replaceFile(folder.filePath("notes.txt"), "notes");

    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    TStepNode& completion = sectionWithCode(form.Method(), "C");
    focus(form, form.Method());
    // The root takes no folder import, so the command has to wait until a section such as C is
    // focused.
    EXPECT_FALSE(UiDriver::isEnabled(form, "acImportFromFolder"));
    focus(form, completion);
    app.ui.expectDialog<TAuditStructStepImportFilesForm>([&](TAuditStructStepImportFilesForm& dialog) {
        EXPECT_TRUE(dialog.chRecursive.value().toBool());
        app.ui.type(dialog, "bePath", folder.path());
        app.ui.screenshot(dialog, "import_files");
        app.ui.trigger(dialog, "acImport");
    });
    app.ui.trigger(form, "acImportFromFolder");

    auto stored = TAuditStructMethods::GetMethod(methodID);
    TStepNode& section = sectionWithCode(*stored, "C");
    ASSERT_EQ(section.Count(), 1);
    EXPECT_EQ(section.Child(0).Name(), "Bank");
    EXPECT_EQ(section.Child(0).Child(0).Name(), "Statements");
    // The two items are C1, which the sample already had, and notes.txt from the top of the
    // folder. Files of the top folder thus join the focused section after its own items, while
    // Bank becomes a section below it.
    EXPECT_EQ(section.Items().Count(), 2);
    EXPECT_EQ(section.Items()[1].Name(), "notes.txt");
    // Read from the open editor's tree, not from the stored copy. The cast to a reference throws
    // if the item is of another class.
    const auto& june = dynamic_cast<HeldFile&>(completion.Child(0).Child(0).Items()[0]);
    EXPECT_EQ(june.Name(), "june.csv");
    EXPECT_EQ(june.content, QByteArray("1;2\r\n\0x", 7));
}

// As in the methodology, a section or a paper of the copy that a colleague deleted meanwhile is not moved, into
// another section nor within its own.
TEST_F(EngagementCopy, AMoveOfWhatAColleagueDeletedMeanwhileIsRefusedAndLeavesTheCopyAsItWas)
{
    const qint64 auditID = addBareEngagement(db, methodID);
    app.ui.expectDialog<TAuditStructStepsForm>([&](TAuditStructStepsForm& form) {
        const QString before = outlineOf(form.Method());
        GridDriver sections(form, "vst");
        TStepNode& completion = sectionWithCode(form.Method(), "C");
        // The row goes behind the editor's back, so the tree still shows C and the row lookup
        // below still finds it.
        db.execute("delete from AS_AUDIT_STEPS where STEP_ID = :ID and AUDIT_ID = :A",
                   {{"ID", completion.ID()}, {"A", auditID}});
        const int from = sections.rowOf("Name", "C Completion");
        sections.click(from);
        app.ui.expectError("ERRROWGONE");
        sections.dragRow(from, sections, sections.rowOf("Name", "A Acceptance and planning"), DropPosition::On,
                         Qt::ShiftModifier);
        app.ui.verify();
        EXPECT_EQ(outlineOf(form.Method()), before);

        TStepNode& planning = sectionWithCode(form.Method(), "A");
        focus(form, planning);
        db.execute("delete from AS_AUDIT_STEP_ITEMS where ITEM_ID = :ID and AUDIT_ID = :A",
                   {{"ID", itemWithCode(planning, "A2").ID()}, {"A", auditID}});
        GridDriver items(form, "ilv");
        // Row 1 is A2, the paper just deleted. It is picked without Shift first, since a press
        // with Shift would extend the selection.
        items.click(1);
        app.ui.expectError("deleted by another user");
        items.dragRow(1, sections, sections.rowOf("Name", "B Fieldwork"), DropPosition::On, Qt::ShiftModifier);
        app.ui.verify();
        EXPECT_EQ(outlineOf(form.Method()), before);
        // Moved above A1 within its own section, too.
        items.click(1);
        app.ui.expectError("deleted by another user");
        items.dragRow(1, items, 0, DropPosition::Above, Qt::ShiftModifier);
        app.ui.verify();
        EXPECT_EQ(outlineOf(form.Method()), before);
        app.ui.trigger(form, "acClose");
    });
    AuditApp->Get<IMethodLibrary>().EditAuditMethod(auditID);
    // Read afresh, the copy lacks C and A2, the two things deleted by SQL. The rest stands where
    // it was, so none of the three refused drags left a trace.
    EXPECT_EQ(outlineOf(*TAuditStructMethods::GetEngagementMethod(auditID)),
              "A(A.1(:A11):A1) B(B.1(:B11 B12) B.2(:B21 B22))");
}

} // namespace
} // namespace quenley::test
