/*
 * Pins how file, document, spreadsheet and HTML items store their content and settings, first
 * through the items themselves and then through their editor windows. A test usually changes an
 * item in one method object and then looks at the database or at a newly read method, so that
 * state kept in memory cannot hide a missing write. The fixture's auditID, -1 for the methodology,
 * decides whether items are read and written there or in an engagement's copy. Window tests queue
 * the expected dialogs and answers before they trigger the command that opens them, and the result
 * of edit tells whether the window was saved or cancelled.
 */
#include "content_fixture.h"

#include "core/modules/file_plugins.h"
#include "methodology/item_editors/file_items/document_forms.h"
#include "methodology/item_editors/file_items/document_items.h"
#include "methodology/item_editors/file_items/file_form.h"
#include "methodology/item_editors/file_items/file_item.h"
#include "platform/system/desktop.h"
#include "support/office/office_samples.h"
#include "ui/containers/container_forms.h"
#include "ui/editors/html/html_editor.h"
#include "ui/settings/vel_properties.h"

#include <QFileDialog>
#include <QLineEdit>

namespace quenley::test {
namespace {

using testing::HasSubstr;

// The column holds compressed bytes: a test that reads it through db.scalar has to pass them to
// DecompressStream before it compares.
constexpr char kFileData[] = "select FILE_DATA from IT_FILE_DETAILS where ITEM_ID = :ID";

class FileItems : public ContentItems
{
protected:
    // Adds a file item to section C and stores it with content and name. The type and the flags
    // stay as a new item has them, which the tests rely on when they compare whole rows.
    TAuditStructFile& addFile(TAuditMethod& method, const QString& code, const QByteArray& content)
    {
        auto& file = addItem<TAuditStructFile>(method, "C", sitFile, code);
        file.LoadFromFile(write(code + ".docx", content));
        file.SetFileName(code + ".docx");
        file.Save();
        return file;
    }
};

TEST_F(FileItems, KeepTheirContentUnlessItIsLoadedClearedOrReplaced)
{
    {
        const auto method = reread();
        auto& fresh = addItem<TAuditStructFile>(*method, "C", sitFile, "F1");
        EXPECT_EQ(fresh.FileType(), aftDocument);
        EXPECT_TRUE(fresh.IsTemplate());
        // F1 is not saved here, so the row checked below comes from adding the item alone and
        // shows the defaults, with no content.
        addFile(*method, "F2", "letter");
    }
    // A row is compared as text: the columns are joined by "|", a null is "<null>", flags are 1 or
    // 0, and the type is stored by its name.
    EXPECT_EQ(db.rows("select FILE_TYPE, FILE_ISTEMPLATE, FILE_READONLY, FILE_DATA from IT_FILE_DETAILS"
                      " where ITEM_ID = :ID",
                      {{"ID", itemID("F1")}}),
              QStringList({"aftDocument|1|0|<null>"}));
    {
        const auto method = reread();
        auto& file = item<TAuditStructFile>(*method, "F2");
        EXPECT_TRUE(file.HasFile());
        file.SetFileReadOnly(true);
        file.SetFileType(aftWord2003);
        file.Save();
    }
    EXPECT_EQ(stored(kFileData, "F2"), "letter") << "a save without the content leaves it";
    EXPECT_EQ(db.rows("select FILE_NAME, FILE_TYPE, FILE_READONLY from IT_FILE_DETAILS where ITEM_ID = :ID",
                      {{"ID", itemID("F2")}}),
              QStringList({"F2.docx|aftWord2003|1"}));

    // The target already has content, so that the test can tell "nothing was written" from "an
    // empty file was written" once the item's data is cleared.
    const QString target = write("kept.docx", "what was there");
    {
        const auto method = reread();
        auto& file = item<TAuditStructFile>(*method, "F2");
        file.ClearData();
        // Between ClearData and Save the database still holds "letter". SaveToFile must neither
        // fetch those bytes again nor empty the target; it leaves the target alone.
        file.SaveToFile(target);
        file.Save();
    }
    EXPECT_EQ(readFile(target), "what was there");
    EXPECT_EQ(stored(kFileData, "F2"), "<null>");
    const auto method = reread();
    EXPECT_FALSE(item<TAuditStructFile>(*method, "F2").HasFile());
}

// A file's name, type and flags are written only where this editor changed them since it read or wrote the row, so
// that a colleague's save of the others meanwhile stays; in the methodology and in an engagement's copy alike.
TEST_F(FileItems, ASaveKeepsTheSettingsAColleagueChangedMeanwhile)
{
    {
        const auto method = reread();
        addFile(*method, "F2", "letter");
    }
    // Added after F2 is stored, because the second round expects the engagement's AS_ table to
    // hold a copy of that row.
    const qint64 engagement = addBareEngagement(db, methodID);
    for (const qint64 audit : {qint64{-1}, engagement}) {
        SCOPED_TRACE(audit < 0 ? "methodology" : "engagement's copy");
        // Must be set before the rereads below, which open the methodology or the engagement's
        // copy according to it.
        auditID = audit;
        // The engagement's table has the same columns and the prefix AS_, but needs AUDIT_ID as a
        // second key. The parameter A is passed in both rounds, though only the engagement's query
        // names it.
        const auto settings = [&] {
            return db.rows(QString("select FILE_NAME, FILE_TYPE, FILE_READONLY, FILE_ISTEMPLATE from ") +
                               (audit < 0 ? "" : "AS_") + "IT_FILE_DETAILS where ITEM_ID = :ID" +
                               (audit < 0 ? "" : " and AUDIT_ID = :A"),
                           {{"ID", itemID("F2")}, {"A", audit}});
        };
        const QStringList before = settings();
        // Makes sure that the row is there at all: without it the saves below would not be tested
        // against a stored state.
        ASSERT_EQ(before.size(), 1);
        const auto mine = reread();
        auto& my = item<TAuditStructFile>(*mine, "F2");
        // Both objects read the row before either saves, so mine holds old values when theirs is
        // written. Reading mine after their save would make the test pass even if the whole row
        // were written.
        const auto theirs = reread();
        auto& their = item<TAuditStructFile>(*theirs, "F2");
        their.SetFileReadOnly(true);
        their.SetFileName("theirs.pdf");
        their.Save();
        my.SetIsTemplate(false);
        my.SetFileType(aftPDF);
        my.Save();
        // Name and read-only flag come from their save, type and template flag from mine. Writing
        // the whole row from my object would have put back "F2.docx" and 0.
        EXPECT_EQ(settings(), QStringList{"theirs.pdf|aftPDF|1|0"});
        EXPECT_EQ(stored("select FILE_DATA from " + QString(audit < 0 ? "" : "AS_") +
                             "IT_FILE_DETAILS where ITEM_ID = :ID" +
                             (audit < 0 ? "" : " and AUDIT_ID = " + QString::number(audit)),
                         "F2"),
                  "letter");
    }
}

TEST_F(FileItems, TravelInPackagesWithTheirFileAndComeWithACopiedSection)
{
    const QString package = folder.filePath("section.brms");
    {
        const auto method = reread();
        addFile(*method, "F1", "letter");
        auto& empty = addItem<TAuditStructFile>(*method, "C", sitFile, "F2");
        // A file of zero bytes is loaded on purpose: it counts as no file, so the package gets no
        // entry for it, while the item's type and flag still travel.
        empty.LoadFromFile(write("empty.txt", ""));
        empty.SetFileType(aftCustom);
        empty.SetIsTemplate(false);
        empty.Save();
        method->ExportStep(package, sectionWithCode(*method, "C"), false);
    }
    const QMap<QString, QByteArray> entries = entriesOf(package);
    // The data entries of a package are named after the item's ID in the methodology that exported
    // it, not after its code or file name.
    EXPECT_EQ(entries.value(QString::number(itemID("F1")) + ".dat"), "letter");
    EXPECT_FALSE(entries.contains(QString::number(itemID("F2")) + ".dat")) << "an empty file has no data entry";

    // The import goes into a new methodology, so what is found there under F1 and F2 can have come
    // from the package alone.
    const auto target = TAuditStructMethods::GetMethod(TAuditStructMethods::NewMethod("T", "Target"));
    target->ImportStepFromFile(package, *target);
    auto& letter = item<TAuditStructFile>(*target, "F1");
    EXPECT_EQ(letter.FileName(), "F1.docx");
    EXPECT_EQ(letter.FileType(), aftDocument);
    EXPECT_EQ(letter.PackageData(), "letter");
    auto& empty = item<TAuditStructFile>(*target, "F2");
    // Type and template flag were both changed from a new item's values before the export, so the
    // two checks after this one cannot pass on defaults.
    EXPECT_FALSE(empty.HasFile());
    EXPECT_EQ(empty.FileType(), aftCustom);
    EXPECT_FALSE(empty.IsTemplate());

    // A copied section gives its items their own copy of the stored file.
    TStepNode& copy = target->Add({"D", "Copy"});
    copy.CopyFrom(sectionWithCode(*target, "C"));
    auto* copied = dynamic_cast<TAuditStructFile*>(&itemWithCode(copy, "F1"));
    // An ASSERT, since the cast gives null for an item of another class and the next lines
    // dereference it.
    ASSERT_TRUE(copied);
    EXPECT_NE(copied->ID(), letter.ID());
    // The row is looked up by the copy's own ID, and nothing here saves the copy, so CopyFrom
    // itself must have stored the content.
    EXPECT_EQ(DecompressStream(db.scalar(kFileData, {{"ID", copied->ID()}}).toBytes()), "letter");
}

// The three kinds get different flags, so that mixing up the two would show: D1 is read-only and
// still a template, S1 is read-only and no template, and H1 has just its template flag turned off.
TEST_F(FileItems, DocumentsSpreadsheetsAndHTMLCarryContentAndFlagsInPackages)
{
    const QString package = folder.filePath("section.brms");
    {
        const auto method = reread();
        auto& document = addItem<TAuditStructDocument>(*method, "C", sitDocument, "D1");
        document.LoadFromStream("<rich text>");
        document.SetIsReadOnly(true);
        document.Save();
        auto& html = addItem<TAuditStructHTML>(*method, "C", sitHTML, "H1");
        html.LoadFromFile(write("page.html", "<p>page</p>"));
        html.SetIsTemplate(false);
        html.Save();
        auto& workbook = addItem<TAuditStructSpreadsheet>(*method, "C", sitSpreadSheet, "S1");
        workbook.LoadFromFile(write("ageing.xlsx", "workbook"));
        workbook.SetIsReadOnly(true);
        workbook.SetIsTemplate(false);
        workbook.Save();
        method->ExportStep(package, sectionWithCode(*method, "C"), false);
    }
    // Checks the stored document before the import, so that a failure further down points to the
    // package and not to Save.
    EXPECT_EQ(stored("select DOCUMENT_DATA from IT_DOCUMENT_DETAILS where ITEM_ID = :ID", "D1"), "<rich text>");
    const auto target = TAuditStructMethods::GetMethod(TAuditStructMethods::NewMethod("T", "Target"));
    target->ImportStepFromFile(package, *target);
    auto& document = item<TAuditStructDocument>(*target, "D1");
    EXPECT_EQ(document.SaveToStream(), "<rich text>");
    EXPECT_TRUE(document.IsReadOnly());
    // Never set in this test: a new document is a template, and the import must keep that although
    // the read-only flag was changed.
    EXPECT_TRUE(document.IsTemplate());
    auto& html = item<TAuditStructHTML>(*target, "H1");
    EXPECT_EQ(html.PackageData(), "<p>page</p>");
    EXPECT_FALSE(html.IsTemplate());
    auto& workbook = item<TAuditStructSpreadsheet>(*target, "S1");
    EXPECT_EQ(workbook.PackageData(), "workbook");
    EXPECT_TRUE(workbook.IsReadOnly());
    EXPECT_FALSE(workbook.IsTemplate());
}

// A document's, a workbook's or a page's two flags are written only where this editor changed them since it read or
// wrote the row, so that a colleague's change of the other one meanwhile stays, and the content with them.
TEST_F(FileItems, ADocumentSaveKeepsTheFlagAColleagueChangedMeanwhile)
{
    // Says where each kind stores its flags: the columns are named by the prefix, so "HTML" gives
    // HTML_READONLY, HTML_ISTEMPLATE and HTML_DATA in IT_HTML_DETAILS.
    struct Kind
    {
        const char* code;
        const char* kind;
        const char* table;
        const char* prefix;
    };
    const Kind kinds[] = {{"D1", sitDocument, "IT_DOCUMENT_DETAILS", "DOCUMENT"},
                          {"S1", sitSpreadSheet, "IT_SPREADSHEET_DETAILS", "SPREADSHEET"},
                          {"H1", sitHTML, "IT_HTML_DETAILS", "HTML"}};
    {
        const auto method = reread();
        for (const Kind& kind : kinds) {
            // All three kinds are handled through their common class, and the kind passed here
            // decides which one is created. This lets one loop test them all.
            auto& added = addItem<TAuditStructTextDocument>(*method, "C", kind.kind, kind.code);
            added.LoadFromFile(write(QString(kind.code) + ".bin", "content"));
            added.Save();
        }
    }
    const qint64 engagement = addBareEngagement(db, methodID);
    for (const qint64 audit : {qint64{-1}, engagement}) {
        auditID = audit;
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.code) + (audit < 0 ? " of the methodology" : " of the engagement's copy"));
            // For an engagement the HTML table becomes AS_IT_HTML_DETAILS, and the condition below
            // gets the engagement's ID, as one item may have a row for each engagement.
            const QString table = (audit < 0 ? "" : "AS_") + QString(kind.table);
            const QString where =
                " where ITEM_ID = :ID" + (audit < 0 ? QString() : " and AUDIT_ID = " + QString::number(audit));
            const QString prefix = kind.prefix;
            const auto mine = reread();
            auto& my = item<TAuditStructTextDocument>(*mine, kind.code);
            const auto theirs = reread();
            auto& their = item<TAuditStructTextDocument>(*theirs, kind.code);
            // Their save sets one flag and mine clears the other, from objects that were both read
            // before. The row must end as 1|0; a save of both flags from my object would give 0|0.
            their.SetIsReadOnly(true);
            their.Save();
            my.SetIsTemplate(false);
            my.Save();
            EXPECT_EQ(db.rows("select " + prefix + "_READONLY, " + prefix + "_ISTEMPLATE from " + table + where,
                              {{"ID", itemID(kind.code)}}),
                      QStringList{"1|0"});
            // Neither object was given content after the reread, so a save of flags must leave the
            // stored bytes alone.
            EXPECT_EQ(stored("select " + prefix + "_DATA from " + table + where, kind.code), "content");
        }
    }
}

TEST_F(FileItems, AnEngagementsSpreadsheetReadsAndWritesItsOwnWorkbookOnceItHasOne)
{
    {
        const auto method = reread();
        auto& ageing = item<TAuditStructSpreadsheet>(*method, "B22");
        ageing.LoadFromFile(write("ageing.xlsx", "template"));
        ageing.Save();
        // B23 is the counterpart of B22: it never gets a workbook of the engagement's own, so its
        // content has to go to the engagement's copy of the template.
        auto& other = addItem<TAuditStructSpreadsheet>(*method, "B.2", sitSpreadSheet, "B23");
        other.LoadFromFile(write("other.xlsx", "other template"));
        other.Save();
    }
    auditID = addBareEngagement(db, methodID);
    // The row is put in directly, so B22 has a workbook of its own before any item reads it. The
    // content is compressed by hand because the item unpacks what it reads.
    db.execute(
        "insert into AD_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID, SPREADSHEET_DATA) values (:ID, :AUDIT_ID, :D)",
        {{"ID", itemID("B22")}, {"AUDIT_ID", auditID}, {"D", CompressStream("engagement's own")}});
    {
        const auto method = reread();
        auto& own = item<TAuditStructSpreadsheet>(*method, "B22");
        auto& other = item<TAuditStructSpreadsheet>(*method, "B23");
        EXPECT_EQ(own.PackageData(), "engagement's own");
        // IsAD tells that the content came from the AD_ table. It is what separates B22 from B23,
        // which still reads the template.
        EXPECT_TRUE(own.IsAD());
        EXPECT_EQ(other.PackageData(), "other template");
        own.LoadFromFile(write("a.xlsx", "edited own"));
        // Content and flag of B22 part ways on saving: the workbook goes to the AD_ table, the
        // read-only flag to the AS_ table, as the queries below show.
        own.SetIsReadOnly(true);
        own.Save();
        other.LoadFromFile(write("b.xlsx", "edited copy"));
        other.Save();
    }
    const Params audit{{"AUDIT_ID", auditID}};
    // Takes an item's code, looks up its ID and gives the unpacked content, so that both tables
    // can be compared with plain text.
    const auto unpacked = [&](const QString& sql, const QString& code) {
        return QString(DecompressStream(db.scalar(sql, {{"AUDIT_ID", auditID}, {"ID", itemID(code)}}).toBytes()));
    };
    EXPECT_EQ(unpacked("select SPREADSHEET_DATA from AD_IT_SPREADSHEET_DETAILS where AUDIT_ID = :AUDIT_ID"
                       " and ITEM_ID = :ID",
                       "B22"),
              "edited own");
    // Saving the engagement's own workbook must not touch the copy of the template beside it.
    EXPECT_EQ(unpacked("select SPREADSHEET_DATA from AS_IT_SPREADSHEET_DETAILS where AUDIT_ID = :AUDIT_ID"
                       " and ITEM_ID = :ID",
                       "B22"),
              "template");
    EXPECT_EQ(unpacked("select SPREADSHEET_DATA from AS_IT_SPREADSHEET_DETAILS where AUDIT_ID = :AUDIT_ID"
                       " and ITEM_ID = :ID",
                       "B23"),
              "edited copy");
    EXPECT_EQ(db.rows("select SPREADSHEET_READONLY from AS_IT_SPREADSHEET_DETAILS where AUDIT_ID = :AUDIT_ID"
                      " and ITEM_ID = :ID",
                      {{"AUDIT_ID", auditID}, {"ID", itemID("B22")}}),
              QStringList({"1"}));
    // Still the one row inserted above: saving B23 must not start a workbook of its own for it.
    EXPECT_EQ(db.scalar("select count(*) from AD_IT_SPREADSHEET_DETAILS"), 1);
}

TEST_F(FileItems, FindTheKindOfTheirFileByTypeAndExtension)
{
    EXPECT_EQ(TAuditDataFilePlugins::GetByFileName("a.DOCX")->FileType, aftCustom) << "the name's own case counts";
    // Unlike the search by file name, the search by extension ignores case. The same ".DOCX"
    // therefore gives a document here and a custom file there.
    EXPECT_EQ(TAuditDataFilePlugins::GetItemByExtension(".DOCX")->FileType, aftDocument);
    EXPECT_EQ(TAuditDataFilePlugins::GetByFileName("notes")->FileType, aftCustom);
    EXPECT_EQ(TAuditDataFilePlugins::GetByFileName("ledger.xlsm")->FileType, aftSpreadsheet);
    // aftAuto stands for no kind of its own, so callers that look a kind up by type must expect
    // null.
    EXPECT_EQ(TAuditDataFilePlugins::GetItemByType(aftAuto), nullptr);
    EXPECT_TRUE(TAuditDataFilePlugins::GetFilters(aftPDF).startsWith("PDF file (*.pdf)|*.pdf|"));
    // The custom kind is offered in any case, and it must not be listed twice when another kind is
    // put first.
    EXPECT_EQ(TAuditDataFilePlugins::GetFilters(aftPDF).count("All files (*.*)|*.*"), 1);
    // The dialogs list the kinds in one order, the chosen kind first.
    const QString pdf = "PDF file (*.pdf)|*.pdf", custom = "All files (*.*)|*.*",
                  workbooks = TAuditDataFilePlugins::GetItem(aftSpreadsheet).Filter(),
                  word2003 = "MS Word file(*.doc)|*.doc",
                  word = "MS Word document(*.docx)|*.docx|MS Word macro enabled document(*.docm)|*.docm";
    EXPECT_EQ(TAuditDataFilePlugins::GetFilters(), QStringList({pdf, custom, workbooks, word2003, word}).join('|'));
    // The chosen kind moves to the front and the others keep their order. PDF already leads the
    // list, so choosing it gives the same list as choosing nothing.
    EXPECT_EQ(TAuditDataFilePlugins::GetFilters(aftDocument),
              QStringList({word, pdf, custom, workbooks, word2003}).join('|'));
    EXPECT_EQ(TAuditDataFilePlugins::GetFilters(aftPDF),
              QStringList({pdf, custom, workbooks, word2003, word}).join('|'));
    TAuditDataFilePlugins::RegisterPlugin({aftPDF, ".pdf2", ".pdf2", "Other", false});
    EXPECT_EQ(TAuditDataFilePlugins::GetItemByExtension(".pdf2"), nullptr) << "the first of a type stays";
    // With aftAuto the extension of the stored name decides, and a name without one gives
    // aftCustom. A type that was chosen wins over the extension: aftWord2003 stays, even for
    // "a.xlsx".
    for (const auto& [chosen, stored, editing] : {std::tuple{aftAuto, "a.xlsx", aftSpreadsheet},
                                                  {aftAuto, "a.docx", aftDocument},
                                                  {aftAuto, "a.pdf", aftPDF},
                                                  {aftAuto, "a", aftCustom},
                                                  {aftWord2003, "a.xlsx", aftWord2003}})
        EXPECT_EQ(TAuditStructFilesForm::EditingType(chosen, stored), editing) << stored;
}

// ---------------------------------------------------------------------------------------------------------------------

class FileEditor : public FileItems
{
};

TEST_F(FileEditor, NamesAnUnnamedFileAfterTheLoadedOneAndFixesItsTypeWhenAsked)
{
    const QByteArray ledger = sampleLedger();
    const QString path = write("ledger.xlsm", ledger);
    const auto method = reread();
    auto& file = addItem<TAuditStructFile>(*method, "C", sitFile, "F1");
    // Drops what is in memory, so that the window starts from the stored item, which has neither a
    // name nor content.
    file.Unload();
    EXPECT_TRUE(edit<TAuditStructFilesForm>(file, [&](TAuditStructFilesForm& form) {
        // Without content there is nothing to save to disk and, without a name, no extension to
        // take a type from, so both commands are off.
        EXPECT_FALSE(UiDriver::isEnabled(form, "acFileSave"));
        EXPECT_FALSE(UiDriver::isEnabled(form, "acFixType"));
        // The file choice and the two answers are queued in the order in which the command asks
        // for them. The second question comes up because a new item is a document, while ".xlsm"
        // belongs to a spreadsheet.
        app.ui.expectFile(path);
        app.ui.expectMessage("Replace filename with the name of loaded file?", "Yes");
        app.ui.expectMessage("Selected type is different from specified. Fix this automatically?", "Yes");
        app.ui.trigger(form, "acFileLoad");
        EXPECT_EQ(form.edFileName.text(), "ledger.xlsm");
        EXPECT_EQ(form.cbFileType.value(), int(aftSpreadsheet));
        // The example name shown in the empty field follows the type, so it changes along with the
        // fixed type.
        EXPECT_EQ(form.edFileName.placeholderText(), "temp_XYZ.xlsx");
        form.LayoutControl().focusItem("edFileName");
        app.ui.screenshot(form, "file_item_editor");
        app.ui.trigger(form, "acSave");
    }));
    EXPECT_EQ(db.rows("select FILE_NAME, FILE_TYPE from IT_FILE_DETAILS where ITEM_ID = :ID", {{"ID", file.ID()}}),
              QStringList({"ledger.xlsm|aftSpreadsheet"}));

    // A named file keeps its name, and its type is not looked at.
    EXPECT_FALSE(edit<TAuditStructFilesForm>(file, [&](TAuditStructFilesForm& form) {
        // No question is queued here: for a named file the command must open nothing beyond the
        // file choice.
        app.ui.expectFile(write("other.pdf", "pdf"));
        app.ui.trigger(form, "acFileLoad");
        EXPECT_EQ(form.edFileName.text(), "ledger.xlsm");
        app.ui.type(form, "edFileName", "scan.pdf");
        // The type is taken from the name in the field, which was typed and not yet saved:
        // "scan.pdf" gives aftPDF.
        app.ui.trigger(form, "acFixType");
        EXPECT_EQ(form.cbFileType.value(), int(aftPDF));
        app.ui.trigger(form, "acCancel");
    }));
    // The window was cancelled after "other.pdf" had been loaded, so the stored content must still
    // be the ledger from the first window.
    EXPECT_EQ(DecompressStream(db.scalar(kFileData, {{"ID", file.ID()}}).toBytes()), ledger);
}

TEST_F(FileEditor, EditsTheWorkbookInTheContainerAndCancelKeepsTheStoredBytes)
{
    AppProperties().FileProperties.SpreadsheetOptions.EditMethod = emOleContainer;
    const auto method = reread();
    auto& file = addItem<TAuditStructFile>(*method, "C", sitFile, "F1");
    const QByteArray ledger = sampleLedger();
    file.LoadFromFile(write("ledger.xlsm", ledger));
    file.SetFileName("ledger.xlsm");
    // With aftAuto the stored name "ledger.xlsm" leads to the Excel container; no type says so.
    file.SetFileType(aftAuto);
    file.Save();
    file.Unload();

    QByteArray edited;
    EXPECT_FALSE(edit<TAuditStructFilesForm>(file, [&](TAuditStructFilesForm& form) {
        // The handler runs once the container opens, while the trigger below is still under way,
        // and saves there. Saving the container hands the workbook to the item, not to the
        // database.
        app.ui.expectDialog<TVelOleContainerExcel>([&](QWidget& container) { app.ui.trigger(container, "acSave"); });
        app.ui.trigger(form, "acFileEdit");
        // Read before the cancel, while the item still holds what the container wrote.
        edited = file.PackageData();
        app.ui.trigger(form, "acCancel");
    }));
    EXPECT_NE(edited, ledger) << "the office wrote the workbook anew";
    // The bytes as a whole differ after the office has written them, so the macros are compared as
    // a part of the package; they must come through unchanged.
    EXPECT_EQ(packagePart(edited, "xl/vbaProject.bin"), sampleMacros());
    // Reads the database on each call, so the same check serves after the cancelled and after the
    // saved window.
    const auto storedBytes = [&] { return DecompressStream(db.scalar(kFileData, {{"ID", file.ID()}}).toBytes()); };
    EXPECT_EQ(storedBytes(), ledger);

    EXPECT_TRUE(edit<TAuditStructFilesForm>(file, [&](TAuditStructFilesForm& form) {
        app.ui.expectDialog<TVelOleContainerExcel>([&](QWidget& container) { app.ui.trigger(container, "acSave"); });
        app.ui.trigger(form, "acFileEdit");
        app.ui.trigger(form, "acSave");
    }));
    EXPECT_EQ(packagePart(storedBytes(), "xl/vbaProject.bin"), sampleMacros());
    EXPECT_NE(storedBytes(), ledger);
}

TEST_F(FileEditor, AnAutomaticFileIsEditedInTheWordContainerByItsStoredName)
{
    AppProperties().FileProperties.DocumentOptions.EditMethod = emOleContainer;
    const auto method = reread();
    // The document options are set to the container here, not the spreadsheet ones as in the test
    // before: the item has to be recognised as a document by its name for the setting to apply.
    auto& file = addItem<TAuditStructFile>(*method, "C", sitFile, "F1");
    const QByteArray letter = sampleLetter();
    file.LoadFromFile(write("letter.docx", letter));
    file.SetFileName("letter.docx");
    file.SetFileType(aftAuto);
    file.Save();
    file.Unload();
    EXPECT_TRUE(edit<TAuditStructFilesForm>(file, [&](TAuditStructFilesForm& form) {
        app.ui.expectDialog<TVelOleContainerWord>([&](QWidget& container) { app.ui.trigger(container, "acSave"); });
        app.ui.trigger(form, "acFileEdit");
        app.ui.trigger(form, "acSave");
    }));
    const QByteArray stored = DecompressStream(db.scalar(kFileData, {{"ID", file.ID()}}).toBytes());
    EXPECT_NE(stored, letter) << "the word processor wrote the letter anew";
    // The letter's bytes change with each writing, so it is enough that the result is still a Word
    // package with its main part.
    EXPECT_FALSE(packagePart(stored, "word/document.xml").isEmpty());
}

TEST_F(FileEditor, AnAutomaticFileIsSavedUnderItsStoredNameWithTheFilterOfItsKind)
{
    const auto method = reread();
    // ".txt" belongs to no kind and falls back to all files, while ".xlsm" selects the workbooks.
    // Both items have type aftAuto, so the name alone makes the difference.
    for (const auto& [code, name, filter] :
         {std::tuple{"F1", "letter.txt", "All files (*)"}, {"F2", "ledger.xlsm", "Excel files"}}) {
        auto& file = addItem<TAuditStructFile>(*method, "C", sitFile, code);
        file.LoadFromFile(write(name, "content"));
        file.SetFileName(name);
        file.SetFileType(aftAuto);
        file.Save();
        file.Unload();
        EXPECT_FALSE(edit<TAuditStructFilesForm>(file, [&](TAuditStructFilesForm& form) {
            app.ui.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
                // "fileNameEdit" is the object name of the line edit in Qt's own file dialog; a
                // native dialog would have no such child.
                EXPECT_EQ(UiDriver::find<QLineEdit>(dialog, "fileNameEdit").text(), QString(name));
                EXPECT_TRUE(dialog.selectedNameFilter().startsWith(filter))
                    << dialog.selectedNameFilter().toStdString();
                // The dialog is only looked at and then rejected, so nothing is written to disk.
                dialog.reject();
            });
            app.ui.trigger(form, "acFileSave");
            app.ui.trigger(form, "acCancel");
        }));
    }
}

TEST_F(FileEditor, APdfIsEditedOutsideWithTheTwoQuestions)
{
    const auto method = reread();
    auto& file = addItem<TAuditStructFile>(*method, "C", sitFile, "F1");
    file.LoadFromFile(write("scan.pdf", "first"));
    file.SetFileName("scan.pdf");
    file.SetFileType(aftPDF);
    file.Save();
    file.Unload();
    // Has to exist before the edit command runs, since it records the file that would otherwise
    // open in a viewer.
    DesktopInterceptor desktop;
    EXPECT_TRUE(edit<TAuditStructFilesForm>(file, [&](TAuditStructFilesForm& form) {
        // The first message holds the command until the outside program is done with the working
        // copy; the second asks whether to take the copy back.
        app.ui.expectMessage("Continue after closing file.");
        app.ui.expectMessage("Save changes?", "Yes");
        app.ui.trigger(form, "acFileEdit");
        app.ui.trigger(form, "acSave");
    }));
    ASSERT_EQ(desktop.opened.size(), 1);
    // The working copy keeps the extension, by which the desktop finds a program for it.
    EXPECT_TRUE(desktop.opened[0].toLocalFile().endsWith(".pdf"));
    EXPECT_FALSE(QFile::exists(desktop.opened[0].toLocalFile())) << "the working copy goes";
    // Nobody changed the working copy, so answering Yes brings back the same bytes.
    EXPECT_EQ(stored(kFileData, "F1"), "first");
}

TEST_F(FileEditor, TheDocumentWindowsEditCommandDoesNothingWithoutContent)
{
    const auto method = reread();
    auto& document = item<TAuditStructDocument>(*method, "A2");
    document.Unload();
    EXPECT_TRUE(edit<TAuditStructDocumentForm>(document, [&](TAuditStructDocumentForm& form) {
        // The edit command of this window stays on without content, unlike the spreadsheet
        // window's below. Triggering it must open nothing, which is why no dialog is queued.
        EXPECT_TRUE(UiDriver::isEnabled(form, "acEdit"));
        EXPECT_FALSE(UiDriver::isEnabled(form, "acFileSave"));
        app.ui.trigger(form, "acEdit");
        app.ui.check(form, "chFileReadOnly");
        app.ui.screenshot(form, "document_item_editor");
        app.ui.trigger(form, "acSave");
    }));
    // The flag is stored and the content stays null, so neither the edit command nor the save has
    // made an empty document.
    EXPECT_EQ(db.rows("select DOCUMENT_READONLY, DOCUMENT_DATA from IT_DOCUMENT_DETAILS where ITEM_ID = :ID",
                      {{"ID", document.ID()}}),
              QStringList({"1|<null>"}));

    auto& ageing = item<TAuditStructSpreadsheet>(*method, "B22");
    ageing.Unload();
    EXPECT_FALSE(edit<TAuditStructSpreadsheetForm>(ageing, [&](TAuditStructSpreadsheetForm& form) {
        EXPECT_FALSE(UiDriver::isEnabled(form, "acFileEdit"));
        EXPECT_EQ(UiDriver::find<QCheckBox>(form, "chFileIsTemplate").text(), "Speadsheet is template");
        app.ui.screenshot(form, "spreadsheet_item_editor");
        app.ui.trigger(form, "acCancel");
    }));
}

TEST_F(FileEditor, TheHTMLEditorChangesTheTextOnlyWhenTheItemsWindowIsSaved)
{
    const auto method = reread();
    auto& html = addItem<TAuditStructHTML>(*method, "C", sitHTML, "H1");
    html.LoadFromFile(write("page.html", "<p>Findings</p>"));
    html.Save();
    html.Unload();
    // Queues the work inside the HTML editor and returns; it has to be called before each
    // acFileEdit. Ctrl+End puts the cursor behind "Findings", so the typed words continue the
    // paragraph.
    const auto typeIntoEditor = [&] {
        app.ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& editor) {
            app.ui.press(editor, "Ctrl+End");
            app.ui.typeKeys(editor, " in full");
            app.ui.trigger(editor, "acSave");
        });
    };
    const auto storedText = [&] { return stored("select HTML_DATA from IT_HTML_DETAILS where ITEM_ID = :ID", "H1"); };
    EXPECT_FALSE(edit<TAuditStructHTMLForm>(html, [&](TAuditStructHTMLForm& form) {
        typeIntoEditor();
        app.ui.trigger(form, "acFileEdit");
        app.ui.trigger(form, "acCancel");
    }));
    // The editor was saved but the item's window cancelled, so the new text went no further than
    // the window.
    EXPECT_EQ(storedText(), "<p>Findings</p>");
    EXPECT_TRUE(edit<TAuditStructHTMLForm>(html, [&](TAuditStructHTMLForm& form) {
        typeIntoEditor();
        app.ui.trigger(form, "acFileEdit");
        app.ui.trigger(form, "acSave");
    }));
    // Looks for the words alone, because the editor may write the markup around them in its own
    // way.
    EXPECT_THAT(storedText().toStdString(), HasSubstr("Findings in full"));
}

} // namespace
} // namespace quenley::test
