/*
 * Takes sections, items and whole methodologies out to package files and brings them back through
 * the import preview. Each journey exports from the editor of the sample, closes it, and imports
 * either into another methodology's editor or from the library. File choices and dialogs are
 * announced before the command that asks for them. Outlines and row counts then show whether an
 * import arrived complete, or whether a refused or cancelled one left the tables alone.
 */
#include "structure_fixture.h"

#include "core/modules/engagement_manager.h"
#include "methodology/structure/dialogs/method_export_form.h"
#include "methodology/structure/dialogs/method_import_form.h"
#include "methodology/structure/dialogs/step_edit_form.h"
#include "platform/system/files.h"
#include "support/sample/sample_rows.h"

#include <QTemporaryDir>

namespace quenley::test {
namespace {

// The temporary folder belongs to the fixture, so a package written by one step of a test can be
// read by a later one, and it goes away with the fixture.
class PackageJourney : public StructureEditing
{
protected:
    qint64 sampleID = addSampleMethodology();
    TestDatabase& db = app.database();
    QTemporaryDir folder;

    QString file(const QString& name) const { return folder.filePath(name); }

    // Creates a methodology through the library's own command, filling in just the name. The
    // dialog handler refers to the name parameter, which is sound because the dialog is opened by
    // the trigger at the end of this method.
    void newMethod(const QString& name)
    {
        auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
        app.ui.expectDialog<TAuditStructStepEdit>([&](TAuditStructStepEdit& dialog) {
            app.ui.type(dialog, "edName", name);
            app.ui.trigger(dialog, "acSave");
        });
        app.ui.trigger(library, "acNewMethod");
    }

    // Counts the sections and items of the methodology tables as a whole, not of one methodology,
    // so a stray row shows wherever it was put. Both numbers sit in one list and can be compared
    // at once.
    QStringList counts()
    {
        return {db.scalar("select count(*) from AUDIT_STEPS").toString(),
                db.scalar("select count(*) from AUDIT_STEP_ITEMS").toString()};
    }
};

TEST_F(PackageJourney, ASectionTravelsThroughThePreviewAndBadFilesChangeNothing)
{
    {
        TAuditStructStepsForm& form = openEditor("Financial statement audit");
        focus(form, sectionWithCode(form.Method(), "B"));
        app.ui.expectFile(file("fieldwork.brms"));
        app.ui.expectDialog<TAuditStructMethodsExportForm>([this](TAuditStructMethodsExportForm& dialog) {
            EXPECT_TRUE(dialog.chExportRefs.value().toBool());
            app.ui.trigger(dialog, "acExport");
        });
        app.ui.trigger(form, "acStepSaveToFile");
        focus(form, sectionWithCode(form.Method(), "B.1"));
        // The first item of B.1 is B11; the item export below works on this selection and writes a
        // package of another kind than the section file.
        GridDriver(form, "ilv").click(0);
        app.ui.expectFile(file("program.brmp"));
        app.ui.expectDialog<TAuditStructMethodsExportForm>(
            [this](TAuditStructMethodsExportForm& dialog) { app.ui.trigger(dialog, "acExport"); });
        app.ui.trigger(form, "acItemsSaveToFile");
        // The sample's editor is closed before the next one opens, and the block keeps its
        // reference from being used afterwards.
        ASSERT_TRUE(form.Close());
    }
    ASSERT_TRUE(QFileInfo(file("fieldwork.brms")).isFile());

    newMethod("Review");
    TAuditStructStepsForm& form = openEditor("Review");
    focus(form, form.Method());
    app.ui.expectFile(file("fieldwork.brms"));
    app.ui.expectDialog<TAuditStructMethodsImportForm>([this](TAuditStructMethodsImportForm& dialog) {
        EXPECT_EQ(dialog.edType.text(), "Step");
        // The preview indents by two spaces a level: the section Fieldwork stands at the margin,
        // its subsections one step in and their papers two. Papers are listed with their codes,
        // sections by name alone.
        EXPECT_EQ(
            GridDriver(dialog, "tlItems").rows({"NAME"}),
            (QStringList{"Fieldwork", "  Cash and bank", "    B11 Cash audit program", "    B12 Cash lead schedule",
                         "  Receivables", "    B21 Receivables audit program", "    B22 Ageing analysis"}));
        app.ui.screenshot(dialog, "import_preview");
        app.ui.trigger(dialog, "acOK");
    });
    app.ui.trigger(form, "acStepLoadFromFile");
    // Review had no sections, so the whole outline is the imported B with its two subsections,
    // placed directly under the root.
    EXPECT_EQ(outlineOf(form.Method()), "B(B.1(:B11 B12) B.2(:B21 B22))");

    const QStringList before = counts();
    const QByteArray sound = readFile(file("fieldwork.brms"));
    replaceFile(file("truncated.brms"), sound.left(sound.size() / 2));
    // Two ways to fail: a package that was written properly but holds items where a section is
    // wanted, and a section package cut to half its bytes. The second message has to mention the
    // file's name.
    const std::vector<std::pair<QString, QString>> cases{{file("program.brmp"), "Invalid file format!"},
                                                         {file("truncated.brms"), "truncated.brms"}};
    for (const auto& [path, message] : cases) {
        app.ui.expectFile(path);
        app.ui.expectError(message);
        app.ui.trigger(form, "acStepLoadFromFile");
    }
    // An item import takes the items that a file lists, and a section file lists none of its own.
    focus(form, sectionWithCode(form.Method(), "B.2"));
    app.ui.expectFile(file("fieldwork.brms"));
    app.ui.expectDialog<TAuditStructMethodsImportForm>([this](TAuditStructMethodsImportForm& dialog) {
        EXPECT_EQ(dialog.edType.text(), "Step");
        app.ui.trigger(dialog, "acCancel");
    });
    app.ui.trigger(form, "acItemsLoadFromFile");
    // Covers the two refused files and the cancelled item import together, since the counts were
    // taken before the first of them.
    EXPECT_EQ(counts(), before);
    // The counts would miss a change that adds and removes alike, so the stored outline is read
    // again as well.
    EXPECT_EQ(outlineOf(*TAuditStructMethods::GetMethod(form.Method().ID())), "B(B.1(:B11 B12) B.2(:B21 B22))");
}

TEST_F(PackageJourney, AMethodFileBecomesANewMethodologyFromTheLibrary)
{
    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    focus(form, form.Method());
    app.ui.expectFile(file("whole.brm"));
    // For the root no export dialog is announced, unlike the section and item exports of the test
    // above.
    app.ui.trigger(form, "acStepSaveToFile");
    ASSERT_TRUE(form.Close());

    // The result is dereferenced at once, so the library window has to be still open after the
    // editor has closed.
    auto& library = *TFormUtils::FindForm<TAuditStructMethodsForm>();
    app.ui.expectFile(file("whole.brm"));
    app.ui.expectDialog<TAuditStructMethodsImportForm>([this](TAuditStructMethodsImportForm& dialog) {
        EXPECT_EQ(dialog.edType.text(), "Method");
        EXPECT_EQ(GridDriver(dialog, "tlItems").rows({"NAME"}).value(0), "Financial statement audit");
        app.ui.trigger(dialog, "acCancel");
    });
    app.ui.trigger(library, "acImportMethod");
    // The preview was cancelled, so the sample is still the one methodology there is.
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_STRUCTURES"), 1);

    app.ui.expectFile(file("whole.brm"));
    app.ui.expectDialog<TAuditStructMethodsImportForm>(
        [this](TAuditStructMethodsImportForm& dialog) { app.ui.trigger(dialog, "acOK"); });
    app.ui.trigger(library, "acImportMethod");
    EXPECT_EQ(GridDriver(library, "dgMethods").rows({"STRUCTURE_NAME"}),
              (QStringList{"Financial statement audit", "Financial statement audit"}));
    // Both rows bear the same name, so the name cannot pick out the import. The library is
    // expected to stand on the new row, which the comparison with sampleID confirms.
    const qint64 copyID = GridDriver(library, "dgMethods")->current()["STRUCTURE_ID"].toInt64();
    EXPECT_NE(copyID, sampleID);
    EXPECT_EQ(outlineOf(*TAuditStructMethods::GetMethod(copyID)), outlineOf(*TAuditStructMethods::GetMethod(sampleID)));
}

TEST_F(PackageJourney, AMethodOfANamespaceNewHereOpensAtOnceAfterItsImport)
{
    const Value firm = insertRow(db, "AUDIT_NAMESPACES", {{"NAMESPACE", "urn:firm"}}, "NAMESPACE_ID");
    // A methodology's ID is also the STEP_ID of its top section, so the namespace is set on the
    // root here and looked up there for the copy below.
    db.execute("update AUDIT_STEPS set NAMESPACE_ID = :NS where STEP_ID = :ID", {{"NS", firm}, {"ID", sampleID}});
    // The namespace was written by SQL, past the application, so its data is refreshed before the
    // editor opens and exports.
    AuditApp->Audits().Refresh();
    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    focus(form, form.Method());
    app.ui.expectFile(file("firm.brm"));
    app.ui.trigger(form, "acStepSaveToFile");
    ASSERT_TRUE(form.Close());

    // Here the namespace was never known: the package brings it.
    db.execute("update AUDIT_STEPS set NAMESPACE_ID = null");
    // The steps gave up their references in the statement before, so none points at a namespace
    // that is gone.
    db.execute("delete from AUDIT_NAMESPACES");
    AuditApp->Audits().Refresh();
    auto& library = *TFormUtils::FindForm<TAuditStructMethodsForm>();
    app.ui.expectFile(file("firm.brm"));
    app.ui.expectDialog<TAuditStructMethodsImportForm>(
        [this](TAuditStructMethodsImportForm& dialog) { app.ui.trigger(dialog, "acOK"); });
    app.ui.trigger(library, "acImportMethod");
    const qint64 copyID = GridDriver(library, "dgMethods")->current()["STRUCTURE_ID"].toInt64();
    // Compares the namespace's text and not its ID, because the import creates the row anew. The
    // join yields a value just when the copy's root refers to an existing namespace.
    EXPECT_EQ(db.scalar("select N.NAMESPACE from AUDIT_STEPS S join AUDIT_NAMESPACES N on N.NAMESPACE_ID = "
                        "S.NAMESPACE_ID where S.STEP_ID = :ID",
                        {{"ID", copyID}}),
              "urn:firm");
    // Nothing is refreshed between the import and this command: the new methodology has to open
    // with a namespace that arrived a moment ago.
    app.ui.trigger(library, "acEditMethod");
    EXPECT_EQ(editor().Method().ID(), copyID);
}

} // namespace
} // namespace quenley::test
