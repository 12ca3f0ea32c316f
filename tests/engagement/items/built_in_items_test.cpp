/*
 * Runs the editing, file saving and file loading of a paper's built-in document against a test
 * database and reads the tables back to see what was stored. The fixture seeds the documents,
 * takes hashes of them and logs Anna in; each test then works on a paper through its menu or its
 * methods. What a user stores is looked for in the AD_IT_ tables, while the hashed IT_ and AS_IT_
 * rows must stay as seeded. Expected windows, file choices and errors are registered before the
 * action that raises them, because their handlers run while that action is in progress.
 */
#include "engagement/files/files_fixture.h"
#include "engagement/files/item_edit_form.h"
#include "engagement/items/built_in_items.h"
#include "engagement/items/items.h"
#include "engagement/items/link_items.h"
#include "engagement/tickmarks/tickmarks_form.h"
#include "engagement/views/popup_menus.h"
#include "platform/data/statement_hook.h"
#include "platform/office/conversion.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "platform/system/files.h"
#include "support/folder_listing.h"
#include "ui/editors/html/html_editor.h"
#include "ui/editors/office/rich_text_editor.h"
#include "ui/editors/office/spreadsheet_editor.h"
#include "util/procs/compression.h"

#include <QDirIterator>
#include <QStandardPaths>

namespace quenley::test {
namespace {

/// A2 is the methodology's engagement letter, B22 its ageing workbook and A3 an HTML page; Anna works on them on the
/// server under her own login.
class BuiltInPapers : public FilesFixture
{
protected:
    // The order matters: the hashes are taken after the last document is seeded, or the seeding
    // itself would count as a change, and the restart as Anna comes last, so her session starts
    // with all the papers in place.
    BuiltInPapers()
    {
        RegisterEngagementMenus();
        RegisterEngagementItems();
        RegisterEngagementTickmarks();
        const Value planning =
            db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'A' and AUDIT_ID = :A", {{"A", auditID}});
        // The hide value 64 is what the page test at the end relies on. The insert returns the new
        // ITEM_ID, which the document row below and most tests need.
        htmlID = db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                           "ITEM_NAME, ITEM_HIDE_PARAMS) values (:A, :S, 9, 'sitHTML', 'A3', 'Memo', 64) "
                           "returning ITEM_ID",
                           {{"A", auditID}, {"S", planning}})
                     .toInt64();
        // Unlike the two papers seeded through store(), A3 gets a row in the engagement's table
        // and none in IT_HTML_DETAILS.
        db.execute("insert into AS_IT_HTML_DETAILS (ITEM_ID, AUDIT_ID, HTML_DATA) values (:I, :A, :D)",
                   {{"I", htmlID}, {"A", auditID}, {"D", CompressStream("<p>Planning memo</p>")}});
        // Documents are kept compressed in the database, so what is seeded goes through
        // CompressStream and own() reverses it on reading. The letter is made from HTML but held
        // as Docx, the format in which the editing test reads it back.
        store("DOCUMENT", "A2",
              CompressStream(convertDocument("<p>Dear client</p>", OfficeFormat::Html, OfficeFormat::Docx)));
        Workbook ageing;
        ageing.sheet(1).cell(1, 1).setValue("Ageing");
        store("SPREADSHEET", "B22", CompressStream(ageing.save(OfficeFormat::Xlsx)));
        originals = methodologyCopies();
        services.restart("ANNA");
    }

    /// The methodology's document and the engagement's copy of it, as the methodology gave them.
    void store(const QString& prefix, const QString& code, const QByteArray& data)
    {
        // The prefix builds both the table and the column: "DOCUMENT" gives IT_DOCUMENT_DETAILS
        // and DOCUMENT_DATA, and with "AS_" in front the engagement's table.
        const QString table = "IT_" + prefix + "_DETAILS";
        const Value item = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = :C", {{"C", code}});
        // With no matching clause the statement goes by the primary key, so a row that is already
        // there is replaced and not doubled.
        db.execute("update or insert into " + table + " (ITEM_ID, " + prefix + "_DATA) values (:I, :D)",
                   {{"D", data}, {"I", item}});
        db.execute("update or insert into AS_" + table + " (ITEM_ID, AUDIT_ID, " + prefix +
                       "_DATA) values (:I, :A, :D)",
                   {{"D", data}, {"I", item}, {"A", auditID}});
    }

    // Returns one hash per stored document, from both the IT_ and the AS_IT_ table of each kind.
    // Ordering by ITEM_ID keeps two calls comparable as plain lists. The hash covers the _DATA
    // column alone, so a changed read-only flag does not show, and the AD_IT_ tables are left out
    // because edits are meant to land there.
    QStringList methodologyCopies()
    {
        QStringList all;
        for (const char* prefix : {"DOCUMENT", "SPREADSHEET", "HTML"})
            for (const char* table : {"IT_", "AS_IT_"})
                all << db.rows(QString("select hash(%2_DATA) from %1%2_DETAILS order by ITEM_ID").arg(table, prefix));
        return all;
    }

    // Reads the document stored for this engagement, uncompressed. It does not filter by user, so
    // it also returns what Ben stored. A null value gives an empty array and is not passed to
    // DecompressStream.
    QByteArray own(const QString& prefix, qint64 itemID)
    {
        const Value data = db.scalar("select " + prefix + "_DATA from AD_IT_" + prefix +
                                         "_DETAILS where ITEM_ID = :I and AUDIT_ID = :A",
                                     {{"I", itemID}, {"A", auditID}});
        return data.isNull() ? QByteArray() : DecompressStream(data.toBytes());
    }

    // Looks the code up among this engagement's items; without the audit condition, another
    // engagement's paper with the same code could match.
    qint64 idOf(const QString& code)
    {
        return db
            .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = :C and AUDIT_ID = :A",
                    {{"C", code}, {"A", auditID}})
            .toInt64();
    }

    /// As the user does it: from the paper's menu.
    static void choose(IAuditDataItem& item, const QString& entry)
    {
        // The edit runs to its end inside trigger(), so the lines after choose() can check the
        // stored result at once.
        UiDriver::action(*item.PopupMenu(), entry).trigger();
    }

    // Stays -1 until the constructor has inserted A3.
    qint64 htmlID = -1;
    // The hashes as seeded, which tests compare with a fresh methodologyCopies().
    QStringList originals;
};

// Each kind is edited in its own editor, and the stored result is read from the database, not from
// the editor.
TEST_F(BuiltInPapers, EditingTheThreeKindsStoresTheEngagementsOwnAndLeavesTheMethodologysOriginals)
{
    // Ctrl+End puts the caret behind the existing text, so the typed words must join it as
    // "Planning memo and risks". The check looks for that run of text and leaves the surrounding
    // markup open.
    ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
        ui.press(form, "Ctrl+End");
        ui.typeKeys(form, " and risks");
        ui.screenshot(form, "built_in_html_item");
        ui.trigger(form, "acSave");
    });
    choose(paper("A", "A3"), "miItemEdit");
    EXPECT_THAT(QString::fromUtf8(own("HTML", htmlID)).toStdString(), testing::HasSubstr("Planning memo and risks"));

    ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
        form.Editor().setFocus();
        ui.typeKeys(form, "Signed: ");
        // Typed keys may reach the document with a delay; saving before they have all arrived
        // would store part of the text. Here the caret is at the start, so "Signed: " comes before
        // "Dear client".
        ASSERT_TRUE(ui.waitUntil([&] {
            return dynamic_cast<TextDocument&>(form.Editor().document()).text().startsWith("Signed: Dear client");
        }));
        ui.trigger(form, "acSave");
    });
    choose(paper("A", "A2"), "miItemEdit");
    // Line breaks are removed because the document's text may carry paragraph ends that the
    // comparison does not care about.
    EXPECT_EQ(TextDocument(own("DOCUMENT", idOf("A2")), OfficeFormat::Docx).text().remove('\n'), "Signed: Dear client");

    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        form.Editor().setFocus();
        // The "\r" acts as Enter and commits the cell. The formula replaces "Ageing" in cell (1,
        // 1), and the wait ends when it has been calculated to 42.
        ui.typeKeys(form, "=6*7\r");
        ASSERT_TRUE(ui.waitUntil(
            [&] { return dynamic_cast<Workbook&>(form.Editor().document()).sheet(1).cell(1, 1).value() == 42; }));
        ui.trigger(form, "acSave");
    });
    choose(paper("B.2", "B22"), "miItemEdit");
    EXPECT_EQ(Workbook(own("SPREADSHEET", idOf("B22"))).sheet(1).cell(1, 1).value(), 42);

    EXPECT_EQ(methodologyCopies(), originals);
    // The paper now reads its own document, and says so in its XML.
    auto& memo = dynamic_cast<TAuditDataItemBuiltIn&>(paper("A", "A3"));
    // Unloading first makes CheckLoaded read the paper again, so the checks below see the stored
    // document and not what was in memory before the edit.
    memo.Unload();
    memo.CheckLoaded();
    EXPECT_TRUE(memo.HasOwnData());
    EXPECT_THAT(QString::fromUtf8(memo.SaveToStream()).toStdString(), testing::HasSubstr("and risks"));
    xml::Document document;
    memo.WriteXMLProperties(document.ensureRoot("StepItem"));
    EXPECT_EQ(document.root().attribute("HasData"), "true");
    EXPECT_EQ(document.root().attribute("ReadOnly"), "false");
}

// The engagement is completed while Anna edits the memo: the server refuses her document, which the closed editor
// no longer holds, so it is kept in her backup folder and the message says where.
TEST_F(BuiltInPapers, ADocumentWhoseStoreIsRefusedIsKeptAndTheMessageSaysWhere)
{
    ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
        ui.press(form, "Ctrl+End");
        ui.typeKeys(form, " and risks");
        // The audit is completed after the editor has opened and before the save, so the edit
        // itself is allowed and the refusal comes at the store.
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
        // The expected text stops before the file's location, which differs from run to run.
        ui.expectError("The document could not be stored: The audit is completed\nYour edited document is kept as");
        ui.trigger(form, "acSave");
    });
    choose(paper("A", "A3"), "miItemEdit");
    ui.verify();
    EXPECT_EQ(db.scalar("select count(*) from AD_IT_HTML_DETAILS").toInt(), 0);
    const QStringList kept = userBackups();
    // Asserted rather than expected, because kept[0] below needs an entry. The backup is read as
    // plain HTML, with no decompression.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].endsWith(".html")) << kept[0].toStdString();
    EXPECT_THAT(QString::fromUtf8(readFile(userBackupFolder() + "/" + kept[0])).toStdString(),
                testing::HasSubstr("Planning memo and risks"));
}

// Anna and Ben edit the memo at the same moment from two computers, and Ben saves first: Anna's save keeps his
// version, tells her so and keeps hers in her backup folder. Her next edit, which begins from his, is stored.
TEST_F(BuiltInPapers, AnEditDoesNotStoreOverWhatAColleagueStoredWhileItWasOpen)
{
    Connection asBen(db.options("BEN"));
    ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
        ui.press(form, "Ctrl+End");
        ui.typeKeys(form, " and risks");
        // The matching clause names the key columns because the target is a view, which has no
        // primary key to go by.
        asBen.defaultTransaction().execute(
            Sql{"update or insert into VIEW_USER_HTML_DETAILS (ITEM_ID, AUDIT_ID, HTML_DATA) values (:I, :A, :D) "
                "matching (ITEM_ID, AUDIT_ID)"},
            {{"I", htmlID}, {"A", auditID}, {"D", CompressStream("<p>Ben's memo</p>")}});
        // Ben's row has to be committed before Anna saves, or her transaction could not see it.
        asBen.defaultTransaction().commit();
        ui.expectError("The document could not be stored: Another user stored the document while you edited it, and "
                       "his version stays.\nYour edited document is kept as");
        ui.trigger(form, "acSave");
    });
    choose(paper("A", "A3"), "miItemEdit");
    ui.verify();
    // An exact comparison, so none of Anna's text may have been mixed into Ben's version.
    EXPECT_EQ(QString::fromUtf8(own("HTML", htmlID)), "<p>Ben's memo</p>");
    const QStringList kept = userBackups();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_THAT(QString::fromUtf8(readFile(userBackupFolder() + "/" + kept[0])).toStdString(),
                testing::HasSubstr("Planning memo and risks"));

    ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
        ui.press(form, "Ctrl+End");
        ui.typeKeys(form, " reviewed");
        ui.trigger(form, "acSave");
    });
    choose(paper("A", "A3"), "miItemEdit");
    ui.verify();
    EXPECT_THAT(QString::fromUtf8(own("HTML", htmlID)).toStdString(), testing::HasSubstr("Ben's memo reviewed"));
}

// Ben's store lands at the last moment: after Anna's save has begun and read all it reads, just before its write of
// the document. His version still stays, and hers is kept.
TEST_F(BuiltInPapers, AColleaguesStoreThatLandsJustBeforeTheWriteIsNotWrittenOver)
{
    QObject watching;
    // Set before Ben's statement runs, since that statement also starts with "update" and names
    // the view: it would otherwise set off the hook again without end. The test checks it at the
    // end to prove that the hook really fired.
    bool landed = false;
    beforeEachStatement().add(&watching, [&](const SqlText& sql) {
        // Lets everything pass except the first update on the view, so the reads of Anna's save
        // have already been done when Ben's store comes in.
        if (landed || !sql.text().startsWith("update") || !sql.text().contains("VIEW_USER_HTML_DETAILS"))
            return;
        landed = true;
        // Ben works on his own connection and commits before the hook returns, so his row is in
        // place when Anna's held-up statement goes on.
        Connection ben(db.options("BEN"));
        Transaction store(ben);
        store.execute(Sql{"update or insert into VIEW_USER_HTML_DETAILS (ITEM_ID, AUDIT_ID, HTML_DATA) "
                          "values (:I, :A, :D) matching (ITEM_ID, AUDIT_ID)"},
                      {{"I", htmlID}, {"A", auditID}, {"D", CompressStream("<p>Ben's memo</p>")}});
        store.commit();
    });
    ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
        ui.press(form, "Ctrl+End");
        ui.typeKeys(form, " and risks");
        ui.expectError("The document could not be stored: Another user stored the document while you edited it, and "
                       "his version stays.\nYour edited document is kept as");
        ui.trigger(form, "acSave");
    });
    choose(paper("A", "A3"), "miItemEdit");
    ui.verify();
    EXPECT_TRUE(landed);
    EXPECT_EQ(QString::fromUtf8(own("HTML", htmlID)), "<p>Ben's memo</p>");
    EXPECT_EQ(userBackups().size(), 1);
}

TEST_F(BuiltInPapers, CancelledEditsStoreNothingAndReadOnlyDocumentsRefuseOrOpenForViewing)
{
    ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
        ui.press(form, "Ctrl+End");
        ui.typeKeys(form, "never kept");
        ui.trigger(form, "acCancel");
    });
    choose(paper("A", "A3"), "miItemEdit");
    // Counts over the whole table, so a row stored under a different item or audit would be
    // noticed too.
    EXPECT_EQ(db.scalar("select count(*) from AD_IT_HTML_DETAILS").toInt(), 0);

    // Each string holds a table and its flag column, so the first statement reads "update
    // AS_IT_DOCUMENT_DETAILS set DOCUMENT_READONLY = 1 where AUDIT_ID = :A".
    for (const char* table : {"AS_IT_DOCUMENT_DETAILS set DOCUMENT_READONLY", "AS_IT_HTML_DETAILS set HTML_READONLY",
                              "AS_IT_SPREADSHEET_DETAILS set SPREADSHEET_READONLY"})
        db.execute(QString("update %1 = 1 where AUDIT_ID = :A").arg(table), {{"A", auditID}});
    // The letter and the workbook refuse with differently worded messages, so each is expected
    // separately.
    ui.expectError("The document is read-only.");
    choose(paper("A", "A2"), "miItemEdit");
    ui.expectError("Document is read-only.");
    choose(paper("B.2", "B22"), "miItemEdit");
    // A read-only page opens to be read.
    ui.expectDialog<TVelEditorHTMLView>([&](QWidget& view) { view.close(); });
    choose(paper("A", "A3"), "miItemEdit");
    // Loading a file into a read-only document stores nothing.
    const QString file = writeFile("memo.html", "<p>Other</p>");
    paper("A", "A3").LoadFromFile(file);
    EXPECT_EQ(db.scalar("select count(*) from AD_IT_HTML_DETAILS").toInt(), 0);
    EXPECT_EQ(methodologyCopies(), originals);
}

TEST_F(BuiltInPapers, SavingToAFileOffersTheKindsOwnFormatAndLoadingStoresTheFileAsItIs)
{
    // An HTML page is offered and written as HTML.
    ui.expectFile(folder.filePath("memo"), "HTML File");
    // An empty name makes the paper ask for a file. The name chosen is "memo", and the file is
    // found as "memo.html", so the kind's extension is added.
    paper("A", "A3").SaveToFile({});
    EXPECT_EQ(readBack(folder.filePath("memo.html")), "<p>Planning memo</p>");

    const QString file = writeFile("letter.html", "<p>Updated memo</p>");
    paper("A", "A3").LoadFromFile(file);
    // The exact match shows that the file's content is stored without passing through an editor
    // that could rewrite its markup.
    EXPECT_EQ(own("HTML", htmlID), "<p>Updated memo</p>");
    EXPECT_EQ(methodologyCopies(), originals);
    // A missing file does nothing; a paper without data writes no file and asks nothing.
    paper("A", "A3").LoadFromFile(folder.filePath("gone.html"));
    EXPECT_EQ(own("HTML", htmlID), "<p>Updated memo</p>");
    // Comes after the comparison with the originals, because it changes an AS_IT_ hash. The
    // letter's IT_ row keeps its data, so the missing file below also shows that this row is not
    // used instead.
    db.execute("update AS_IT_DOCUMENT_DETAILS set DOCUMENT_DATA = null where AUDIT_ID = :A", {{"A", auditID}});
    paper("A", "A2").SaveToFile({});
    paper("A", "A2").SaveToFile(folder.filePath("none.rvf"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("none.rvf")));
}

TEST_F(BuiltInPapers, ThePapersWindowLeavesOutThePagesThatTheHideBitsHide)
{
    {
        // The inner block destroys this window before the next paper's window is opened.
        TInstance<TTemplateItemEditForm> window(paper("A", "A2"), false);
        ui.show(window);
        EXPECT_TRUE(window.PageShown("fraTickmarks"));
        EXPECT_TRUE(window.PageShown("fraIFiles"));
        ui.screenshot(window, "built_in_item_pages");
        window.close();
    }
    // A3 hides its tickmarks (64); with the files' bit (256) too, both pages go.
    TInstance<TTemplateItemEditForm> memo(paper("A", "A3"), false);
    EXPECT_FALSE(memo.PageShown("fraTickmarks"));
    EXPECT_TRUE(memo.PageShown("fraIFiles"));
    memo.close();
    // 320 is 64 + 256, the tickmarks' bit and the files' bit together.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_HIDE_PARAMS = 320 where ITEM_ID = :I", {{"I", htmlID}});
    // The engagement has already loaded A3 with the value 64; unloading it makes the next paper()
    // read the new value.
    engagement().Unload();
    TInstance<TTemplateItemEditForm> hidden(paper("A", "A3"), false);
    EXPECT_FALSE(hidden.PageShown("fraTickmarks"));
    EXPECT_FALSE(hidden.PageShown("fraIFiles"));
    hidden.close();
}

} // namespace
} // namespace quenley::test
