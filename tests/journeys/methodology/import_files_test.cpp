/*
 * Drives the "Import files" dialog against a temporary folder tree and reads back with SQL what it
 * stored. The fixture writes the files to disk first; the helper then goes from the library
 * through the structure editor to the dialog, and the tests look up sections by code and items by
 * name. One run takes the whole tree with the bytes of its files, the other only the top folder,
 * as links.
 */
#include "methodology/structure/dialogs/import_files_form.h"
#include "methodology/structure/editor/steps_form.h"
#include "methodology/structure/library/methods_form.h"
#include "platform/system/files.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "support/sample/sample_methodology.h"
#include "util/procs/compression.h"

#include <QDir>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

class ImportFiles : public testing::Test
{
protected:
    ImportFiles()
    {
        // `mkpath` makes "Bank" on the way to "Statements". "Empty" gets no file, so a folder
        // without contents is covered as well.
        QDir(source.path()).mkpath("Bank/Statements");
        QDir(source.path()).mkpath("Empty");
        for (const auto& [name, content] : files)
            replaceFile(source.filePath(name), content);
    }

    /// Runs "Import files" on the section with that code, as the user fills the dialog.
    void importInto(const QString& code, bool recursive, bool links)
    {
        auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
        GridDriver(library, "dgMethods").select("STRUCTURE_NAME", "Financial statement audit");
        app.ui.trigger(library, "acEditMethod");
        auto* form = TFormUtils::FindForm<TAuditStructStepsForm>();
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->Steps.select(&sectionWithCode(form->Method(), code)));
        // The answers to the dialog are registered before the action further down that opens it.
        app.ui.expectDialog<TAuditStructStepImportFilesForm>([&](TAuditStructStepImportFilesForm& dialog) {
            app.ui.type(dialog, "bePath", source.path());
            app.ui.check(dialog, "chRecursive", recursive);
            app.ui.check(dialog, "chCreateLink", links);
            app.ui.trigger(dialog, "acImport");
        });
        app.ui.trigger(*form, "acImportFromFolder");
        ASSERT_TRUE(form->Close());
    }

    /// The sections below the one with that code, as "parent/section", in the order of their positions.
    QStringList sectionsBelow(const QString& code)
    {
        // A link row joins a section to one above it, with the number of levels as DISTANCE. R
        // finds the sections at any depth below C, and L, at distance 1, the direct parent whose
        // name goes before the slash. Nearer levels come first: "Completion/Empty" stands before
        // "Bank/Statements".
        return db.rows("select P.STEP_NAME || '/' || S.STEP_NAME from AUDIT_STEPS C"
                       " join AUDIT_STEP_LINKS R on R.ID_TO = C.STEP_ID and R.DISTANCE > 0"
                       " join AUDIT_STEPS S on S.STEP_ID = R.ID_FROM"
                       " join AUDIT_STEP_LINKS L on L.ID_FROM = S.STEP_ID and L.DISTANCE = 1"
                       " join AUDIT_STEPS P on P.STEP_ID = L.ID_TO where C.STEP_SHIF = :CODE"
                       " order by R.DISTANCE, P.STEP_NAME, S.STEP_NO",
                       {{"CODE", code}});
    }

    /// The items of a section by its name, in their order: "kind:name".
    QStringList itemsOf(const QString& section)
    {
        // The section is found by its name alone, in the whole database, so a folder must not
        // share its name with another section.
        return db.rows("select I.ITEM_TYPE || ':' || I.ITEM_NAME from AUDIT_STEP_ITEMS I join AUDIT_STEPS S"
                       " on S.STEP_ID = I.STEP_ID where S.STEP_NAME = :NAME order by I.ITEM_NO",
                       {{"NAME", section}});
    }

    // The order of these members counts: the application must run before the sample is added to
    // it, and the folder and the list of files must exist when the constructor's body writes them.
    TestApp app;
    TestDatabase& db = app.database();
    qint64 methodID = addSampleMethodology();
    QTemporaryDir source;
    // The length 8 is given because the content has a zero byte after "1;2" and the line end;
    // without it the text would stop at 5 bytes. june.csv is written before july.csv, yet the
    // import has to give july.csv first.
    const std::vector<std::pair<QString, QByteArray>> files{{"Bank/letter.docx", sampleLetter()},
                                                            {"Bank/Statements/june.csv", {"1;2\r\n\0x\xff", 8}},
                                                            {"Bank/Statements/july.csv", "3;4\n"},
                                                            {"notes.txt", "notes"}};
};

TEST_F(ImportFiles, GiveSectionsThatMirrorTheFoldersAndFileItemsThatKeepTheBytes)
{
    importInto("C", true, false);

    EXPECT_EQ(sectionsBelow("C"), (QStringList{"Completion/Bank", "Completion/Empty", "Bank/Statements"}))
        << "folders and files come in the order of their names";
    // The checklist that the section had before keeps its place, and the imported file comes after
    // it.
    EXPECT_EQ(itemsOf("Completion"), (QStringList{"sitChecklist:Completion review", "sitFile:notes.txt"}));
    EXPECT_EQ(itemsOf("Bank"), QStringList{"sitFile:letter.docx"});
    EXPECT_EQ(itemsOf("Statements"), (QStringList{"sitFile:july.csv", "sitFile:june.csv"}));
    EXPECT_TRUE(itemsOf("Empty").isEmpty());

    for (const auto& [name, content] : files) {
        const QString fileName = QFileInfo(name).fileName();
        // No two files share a name, so the name without its folder is enough to find the item.
        // The column holds packed data, hence the unpacking before the comparison.
        const Value stored = db.scalar("select F.FILE_DATA from IT_FILE_DETAILS F join AUDIT_STEP_ITEMS I"
                                       " on I.ITEM_ID = F.ITEM_ID where I.ITEM_NAME = :NAME",
                                       {{"NAME", fileName}});
        EXPECT_EQ(DecompressStream(stored.toBytes()), content) << name.toStdString();
        EXPECT_EQ(db.scalar("select F.FILE_TYPE from IT_FILE_DETAILS F join AUDIT_STEP_ITEMS I"
                            " on I.ITEM_ID = F.ITEM_ID where I.ITEM_NAME = :NAME",
                            {{"NAME", fileName}}),
                  "aftAuto");
    }
}

TEST_F(ImportFiles, WithLinksAndWithoutSubfoldersTakeOnlyTheTopFolderAsLinks)
{
    importInto("B.1", false, true);

    // Without recursion the folders "Bank" and "Empty" do not become sections either, not even
    // empty ones.
    EXPECT_TRUE(sectionsBelow("B.1").isEmpty());
    EXPECT_EQ(itemsOf("Cash and bank"), (QStringList{"sitProgram:Cash audit program",
                                                     "sitLeadSchedule:Cash lead schedule", "sitLink:notes.txt"}));
    EXPECT_EQ(db.scalar("select L.LINK_URL from IT_LINK_DETAILS L join AUDIT_STEP_ITEMS I on I.ITEM_ID = L.ITEM_ID"
                        " where I.ITEM_NAME = 'notes.txt'"),
              source.filePath("notes.txt"));
    // Counted over the whole table: a link leaves no copy of the bytes anywhere.
    EXPECT_EQ(db.scalar("select count(*) from IT_FILE_DETAILS"), 0);
}

} // namespace
} // namespace quenley::test
