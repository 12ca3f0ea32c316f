/*
 * Tests the search window of an engagement: what it finds for whom, how its lists are refreshed,
 * and what choosing a row returns. The fixture gives papers in sections A, B and C files,
 * questions or a procedure, then lets Ann read section A, so a row from elsewhere in her lists
 * means that a right was ignored. Tests restart the services as a user before they open the
 * engagement, type into the filter box, run the search and compare one column of the list. The
 * modal form of the window is reached through `choose`, which returns the key of a working paper.
 */
#include "core/modules/engagement_parts.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/search/audit_search.h"
#include "engagement/search/search_items_form.h"
#include "engagement/views/popup_menus.h"
#include "platform/system/files.h"
#include "platform/widgets/theme/theme.h"
#include "support/file_size_limit.h"
#include "support/grid/grid_driver.h"
#include "ui/templates/base/form_utils.h"
#include "util/procs/compression.h"

#include <QLineEdit>
#include <QMenu>

namespace quenley::test {
namespace {

/// On the server: Ann may read section A and nothing else.
class SearchItems : public EngagementFixture
{
protected:
    // Sets everything up before a test restarts as Ann, so her rights do not limit what is
    // written.
    SearchItems() : EngagementFixture(TestServices::Server)
    {
        RegisterEngagementSearch();
        RegisterEngagementMenus();
        auditID = addBareEngagement(db, methodID);
        ann = services.addUser("ANN", {{"Audits", aclRead}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :ANN, 0)",
                   {{"ID", auditID}, {"ANN", ann}});
        db.execute("execute procedure SET_ACL_STEP(:STEP, :ID, :ANN, 2, 1, 1)",
                   {{"STEP", sectionID("A")}, {"ID", auditID}, {"ANN", ann}});
        // A1 and C1 get the same kinds of things, and their questions have the same name. A search
        // for "cash" therefore matches both, and Ann's rights alone keep C1's question out.
        for (const char* paper : {"A1", "C1"}) {
            attach(paper, QString("Letter %1.pdf").arg(paper));
            addQuestion(paper, QString("Q-%1").arg(paper), "Cash counted at year end");
        }
        addProcedure("B11", "P-B11", "Count the cash at year end");
    }

    qint64 folder()
    {
        return insertRow(db, "AD_ATTACHMENT_FOLDERS", {{"OBJECT_TYPE", "WorkingPaper"}}, "FOLDER_ID").toInt64();
    }

    // Puts the file into a folder of its own and points the paper's working row at it, making that
    // row if there is none. A second call for the same paper moves it to the new folder, so the
    // earlier file no longer belongs to it.
    void attach(const QString& paper, const QString& name, const QByteArray& content = "x")
    {
        const qint64 into = folder();
        insertRow(db, "AD_ATTACHMENT_FILES", {{"FOLDER_ID", into}, {"FILE_NAME", name}, {"FILE_DATA", content}},
                  "FILE_ID");
        db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, FOLDER_ID) values (:ITEM, :ID, "
                   ":FOLDER) matching (ITEM_ID, AUDIT_ID)",
                   {{"ITEM", itemID(paper)}, {"ID", auditID}, {"FOLDER", into}});
    }

    /// A question of the paper with a file of its own.
    void addQuestion(const QString& paper, const QString& code, const QString& name)
    {
        db.execute("update or insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, FOLDER_ID) "
                   "values (:E, :ID, :FOLDER) matching (ITEM_ID, AUDIT_ID)",
                   elementWithFile("AS_IT_CHECKLIST_ITEMS", paper, code, name));
    }

    /// A procedure of the program with a note and a file of its own.
    void addProcedure(const QString& paper, const QString& code, const QString& name)
    {
        // A plain insert is enough, as the element has just been made and has no working row yet.
        db.execute("insert into AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, FOLDER_ID, ITEM_NOTE) "
                   "values (:E, :ID, :FOLDER, 'Till short by ten')",
                   elementWithFile("AS_IT_PROGRAM_ITEMS", paper, code, name));
    }

    /// A new row of the paper's elements in `table`, and a folder with one file, "Count <code>.xlsx", for its working
    /// row: the keys of both as E, ID and FOLDER.
    Params elementWithFile(const QString& table, const QString& paper, const QString& code, const QString& name)
    {
        // The element comes first because its new key, returned as E, is what the caller's working
        // row refers to.
        const Value element =
            insertRow(db, table,
                      {{"AUDIT_ID", auditID}, {"STEPITEM_ID", itemID(paper)}, {"ITEM_SHIF", code}, {"ITEM_NAME", name}},
                      "ITEM_ID");
        const qint64 into = folder();
        insertRow(db, "AD_ATTACHMENT_FILES", {{"FOLDER_ID", into}, {"FILE_NAME", "Count " + code + ".xlsx"}},
                  "FILE_ID");
        // The names must match the placeholders :E, :ID and :FOLDER in the two statements that
        // take these parameters.
        return {{"E", element}, {"ID", auditID}, {"FOLDER", into}};
    }

    // Sorted as text, so a comparison does not depend on the order of the query; "A11" thus comes
    // before "A2".
    static QStringList column(const DataSet& list, const QString& field)
    {
        QStringList values;
        for (const Row& row : list.allRows())
            values << row[field].toString();
        values.sort();
        return values;
    }

    /// Runs the modal search on a tab, chooses the row whose field holds `text`, and returns what it gives.
    qint64 choose(const QString& criteria, int tab, const QString& field, const QString& text)
    {
        // The handler is set up first because SearchForItem returns only when the window has been
        // answered. Tabs 1 to 3 are files, checklists and programs; another number means the
        // documents.
        services.ui.expectDialog<TAuditDataMethodsSearchItems>([&](TAuditDataMethodsSearchItems& form) {
            form.ShowTab(tab);
            DataSet& list = tab == 1   ? form.fbdsFiles
                            : tab == 2 ? form.fbdsChecklists
                            : tab == 3 ? form.fbdsPrograms
                                       : form.fbdsDocuments;
            // A prefix is enough, so "Letter A1" finds "Letter A1.pdf". A row that is not found is
            // reported, and acSelect still runs so that the window gets its answer.
            EXPECT_TRUE(list.locate(field, text, Match::Prefix)) << text.toStdString();
            services.ui.trigger(form, "acSelect");
        });
        return engagement().Part<IAuditDataSearch>().SearchForItem(criteria);
    }

    qint64 ann = -1;
};

TEST_F(SearchItems, AMemberFindsOnlyWhatSheMayReadInEveryList)
{
    // Must come before the engagement is opened, so that it is opened as Ann.
    services.restart("ANN");
    engagement().SearchItems();
    auto* form = TFormUtils::FindForm<TAuditDataMethodsSearchItems>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->fbdsDocuments.isOpen()) << "an empty filter searches nothing";

    services.ui.type(*form, "edFilter", "a");
    form->Search();
    EXPECT_EQ(column(form->fbdsDocuments, "ITEM_SHIF"), QStringList({"A1", "A11", "A2"}));
    UiDriver::screenshotInBothPalettes(*form, "engagement-search");
    EXPECT_EQ(GridDriver(form->grDocuments).titles(), QStringList({"Code", "Name", "Description", "Type", "Access"}));
    EXPECT_EQ(GridDriver(form->grChecklists).titles(),
              QStringList({"Code", "Name", "Document", "Note", "Description"}));
    // Showing the tab runs the search with the "a" still in the box; no call of Search is needed.
    form->ShowTab(1);
    EXPECT_EQ(column(form->fbdsFiles, "FILE_NAME"), QStringList({"Count Q-A1.xlsx", "Letter A1.pdf"}));
    EXPECT_EQ(GridDriver(form->grFiles).titles(), QStringList({"Name", "Description", "Attached to"}));
    ASSERT_TRUE(form->fbdsFiles.locate("FILE_NAME", "Count Q-A1.xlsx"));
    UiDriver::screenshotInBothPalettes(*form, "engagement-search-files");
    form->ShowTab(2);
    // Typing alone changes no list, so Search follows it.
    services.ui.type(*form, "edFilter", "cash");
    form->Search();
    EXPECT_EQ(column(form->fbdsChecklists, "ITEM_SHIF"), QStringList{"Q-A1"});
    form->ShowTab(3);
    // B11's procedure is called "Count the cash at year end" and does match the text, so the empty
    // list comes from the rights.
    EXPECT_TRUE(column(form->fbdsPrograms, "ITEM_SHIF").isEmpty()) << "the program is in a section she may not read";

    // The leader sees the others' papers too.
    form->Close();
    services.restart("SYSDBA");
    engagement().SearchItems();
    // The earlier pointer belonged to the window closed before the restart, so the new window is
    // looked up again.
    form = TFormUtils::FindForm<TAuditDataMethodsSearchItems>();
    ASSERT_TRUE(form);
    services.ui.type(*form, "edFilter", "Letter");
    form->ShowTab(1);
    EXPECT_EQ(column(form->fbdsFiles, "FILE_NAME"), QStringList({"Letter A1.pdf", "Letter C1.pdf"}));
    services.ui.type(*form, "edFilter", "P-B11");
    form->Search();
    // "P-B11" matches the file "Count P-B11.xlsx", which hangs on the procedure. This column names
    // the paper above it.
    EXPECT_EQ(column(form->fbdsFiles, "REFERER_OWNER_NAME"), QStringList{"B11 Cash audit program"});
    form->ShowTab(3);
    EXPECT_EQ(column(form->fbdsPrograms, "ITEM_NAME"), QStringList{"Count the cash at year end"});
}

// A file is found by the text typed, as it stands: a percent sign or an underscore in it is a character like any other.
TEST_F(SearchItems, AFileIsFoundByTheTextTypedWhateverItsCharacters)
{
    // The two names tell plain text from a pattern. As an SQL pattern "100%" would also find
    // "Stock 1000.pdf", and "k_1" would match the "k 1" in both names.
    attach("A2", "Stock 100%.pdf");
    attach("A11", "Stock 1000.pdf");
    engagement().SearchItems();
    auto* form = TFormUtils::FindForm<TAuditDataMethodsSearchItems>();
    ASSERT_TRUE(form);
    form->ShowTab(1);
    for (const auto& [criteria, found] : {std::pair{"100%", QStringList{"Stock 100%.pdf"}},
                                          {"stock 1", QStringList{"Stock 100%.pdf", "Stock 1000.pdf"}},
                                          {"_", QStringList{}},
                                          {"k_1", QStringList{}}}) {
        services.ui.type(*form, "edFilter", criteria);
        form->Search();
        EXPECT_EQ(column(form->fbdsFiles, "FILE_NAME"), found) << criteria;
    }
    form->Close();
}

/// Find searches the list in front again, on what is stored now; the window has no Refresh of its own beside it.
TEST_F(SearchItems, ChoosingATabSearchesItsListAndFindSearchesAgain)
{
    services.restart("ANN");
    engagement().SearchItems();
    auto* form = TFormUtils::FindForm<TAuditDataMethodsSearchItems>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(UiDriver::isShown(*form, "rsbStatusBar"));
    EXPECT_FALSE(UiDriver::action(*form, "acRefresh").isVisible());
    services.ui.type(*form, "edFilter", "cash");
    // The documents are in front at first, so this Find searches them; the clicks below search the
    // other lists.
    services.ui.trigger(*form, "acFind");
    services.ui.click(*form, "Checklists");
    EXPECT_EQ(column(form->fbdsChecklists, "ITEM_SHIF"), QStringList{"Q-A1"});
    services.ui.click(*form, "Programs");
    // An open but empty list shows that the search ran and found nothing. A list that was not
    // searched would be closed.
    EXPECT_TRUE(form->fbdsPrograms.isOpen());
    EXPECT_TRUE(form->fbdsPrograms.isEmpty()) << "the program is in a section she may not read";

    services.ui.click(*form, "Files");
    services.ui.type(*form, "edFilter", "letter");
    services.ui.trigger(*form, "acFind");
    EXPECT_EQ(column(form->fbdsFiles, "FILE_NAME"), QStringList{"Letter A1.pdf"});
    // Stored behind the open window, so the list can show it only after the next Find.
    attach("A2", "Letter A2.pdf");
    services.ui.trigger(*form, "acFind");
    EXPECT_EQ(column(form->fbdsFiles, "FILE_NAME"), QStringList({"Letter A1.pdf", "Letter A2.pdf"}));
    // The documents were searched by the first Find for "cash". Expecting them closed now means
    // that a search for another text leaves no old rows standing in the lists behind.
    EXPECT_FALSE(form->fbdsDocuments.isOpen()) << "only the list in front is searched";
    form->Close();

    // Given a text, the window searches it at once; F5 chooses.
    services.ui.expectDialog<TAuditDataMethodsSearchItems>([&](TAuditDataMethodsSearchItems& modal) {
        EXPECT_EQ(column(modal.fbdsDocuments, "ITEM_SHIF"), QStringList{"A2"});
        services.ui.press(modal, "F5");
    });
    // The key returned is that of the paper in the focused row, although the handler chose by key
    // press and not through acSelect.
    EXPECT_EQ(engagement().Part<IAuditDataSearch>().SearchForItem("Engagement letter"), itemID("A2"));
}

// The box stands on the info colours while it holds a filter and on an input's own without one, those of the palette in
// use, whichever palette it was given them in.
TEST_F(SearchItems, TheFilterBoxTakesTheInfoColoursOfThePaletteInUseWhileItHoldsText)
{
    engagement().SearchItems();
    auto* form = TFormUtils::FindForm<TAuditDataMethodsSearchItems>();
    ASSERT_TRUE(form);
    auto* box = form->findChild<QLineEdit*>("edFilter");
    ASSERT_TRUE(box);
    // These helpers read the palette at the moment they are called and compare colours by name, so
    // a failure prints readable values.
    const auto ground = [&] { return box->palette().color(QPalette::Base).name().toStdString(); };
    const auto ink = [&] { return box->palette().color(QPalette::Text).name().toStdString(); };
    // Reads the application's palette, which changes with setPaletteName, so the expected colour
    // follows the palette in use.
    const auto of = [](QPalette::ColorRole role) { return QApplication::palette().color(role).name().toStdString(); };
    EXPECT_EQ(ground(), of(QPalette::Base));
    services.ui.type(*form, "edFilter", "cash");
    services.ui.trigger(*form, "acFind");
    EXPECT_EQ(ground(), of(QPalette::ToolTipBase));
    services.ui.screenshotInBothPalettes(*form, "search/filter_box_holding_text");
    // The palette changes while the box holds text and no Find is run in between, so the box has
    // to recolour itself.
    for (const char* palette : {"Dark", "Default", "Midnight"}) {
        Theme::instance().setPaletteName(palette);
        EXPECT_EQ(ground(), of(QPalette::ToolTipBase)) << palette;
        EXPECT_EQ(ink(), of(QPalette::ToolTipText)) << palette;
    }
    // Emptied, it has no colours of its own: it takes its window's.
    services.ui.type(*form, "edFilter", "");
    services.ui.trigger(*form, "acFind");
    // Qt clears this attribute when a widget is given an empty palette. Were it still set, the box
    // would keep colours of its own when the palette changes.
    EXPECT_FALSE(box->testAttribute(Qt::WA_SetPalette));
    // The palette is shared by the whole program, so this also gives later tests the usual one
    // back.
    Theme::instance().setPaletteName("Default");
    EXPECT_EQ(ground(), form->palette().color(QPalette::Base).name().toStdString());
    form->Close();
}

/// The enabled entries of the menu that a right click on the row's cell opened, none without a menu; the menu is
/// closed.
QStringList MenuOn(DataGrid& grid, int row, const QString& column)
{
    GridDriver(grid).rightClick(row, column);
    // Null when no popup opened or it is not a menu; the list of entries then stays empty.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList entries;
    for (QAction* entry : menu ? menu->actions() : QList<QAction*>())
        if (entry->isVisible() && entry->isEnabled() && !entry->isSeparator())
            entries << entry->text();
    // The texts are copied by now. A popup left open would take the next click meant for the
    // window.
    if (menu)
        menu->close();
    UiDriver::settle();
    return entries;
}

TEST_F(SearchItems, AFoundPaperOffersItsOwnMenuOnTheColumnsThatNameIt)
{
    services.restart("ANN");
    engagement().SearchItems();
    auto* form = TFormUtils::FindForm<TAuditDataMethodsSearchItems>();
    ASSERT_TRUE(form);
    // The filter leaves one paper, so row 0 is A2.
    services.ui.type(*form, "edFilter", "Engagement letter");
    services.ui.trigger(*form, "acFind");
    const QStringList letter = MenuOn(form->grDocuments, 0, "ITEM_NAME");
    EXPECT_TRUE(letter.contains("Preview"));
    EXPECT_FALSE(letter.contains("Edit")) << "she may only read it";

    services.ui.click(*form, "Checklists");
    services.ui.type(*form, "edFilter", "cash");
    services.ui.trigger(*form, "acFind");
    EXPECT_TRUE(MenuOn(form->grChecklists, 0, "ITEM_NAME").isEmpty()) << "a question has no menu of its own";
    // The same row gives a menu here because this column names the question's paper, and the menu
    // is the paper's.
    EXPECT_TRUE(MenuOn(form->grChecklists, 0, "STEPITEM_NAME").contains("Preview"));

    services.ui.click(*form, "Files");
    services.ui.type(*form, "edFilter", "Letter");
    services.ui.trigger(*form, "acFind");
    // The whole list is compared, so an entry of the paper's menu that slipped into the file's
    // would be noticed.
    EXPECT_EQ(MenuOn(form->grFiles, 0, "FILE_NAME"), QStringList({"Open", "Save to file"}));
    EXPECT_TRUE(MenuOn(form->grFiles, 0, "REFERER_NAME").contains("Preview"));
    form->Close();
}

TEST_F(SearchItems, AFoundFileIsSavedWholeOrTheOldFileStays)
{
    QByteArray scan(200'000, Qt::Uninitialized);
    // The array is created uninitialised, so each byte is set here. The pattern varies along the
    // file, which makes a lost or shifted part show: byte 0 is 0, byte 1 is 7919 mod 256 = 239.
    for (qsizetype i = 0; i < scan.size(); ++i)
        scan[i] = char((i * 7919) ^ (i >> 5));
    // Stored compressed and compared with the plain bytes at the end, so saving has to unpack it.
    attach("A2", "Scan A2.bin", CompressStream(scan));
    services.restart("ANN");
    engagement().SearchItems();
    auto* form = TFormUtils::FindForm<TAuditDataMethodsSearchItems>();
    ASSERT_TRUE(form);
    services.ui.type(*form, "edFilter", "Scan");
    form->Search();
    form->ShowTab(1);
    ASSERT_TRUE(form->fbdsFiles.locate("FILE_NAME", "Scan A2.bin"));

    const QTemporaryDir folder;
    const QString target = folder.filePath("scan.bin");
    // An existing file with other content, to see whether a failed save touches it.
    replaceFile(target, "signed copy");
    {
        // 200,000 bytes do not fit into 65,536, so the write breaks off part of the way. The limit
        // ends with this block, and the second save below runs without it.
        const FileSizeLimit full(64 * 1024);
        // The answers are given in the order in which saving asks: the file name, the overwrite
        // question, then the error.
        services.ui.expectFile(target);
        services.ui.expectMessage("already exists", "Yes");
        services.ui.expectError(QString("Cannot write \"%1\": the disk is full.").arg(target));
        services.ui.trigger(*form, "acFileSave");
    }
    // A save that wrote straight into the target would have left a truncated scan here.
    EXPECT_EQ(readFile(target), "signed copy");

    services.ui.expectFile(target);
    services.ui.expectMessage("already exists", "Yes");
    services.ui.trigger(*form, "acFileSave");
    EXPECT_EQ(readFile(target), scan);
}

TEST_F(SearchItems, AProcedureIsFoundByItsNoteOnlyWhenNotesAreSearchedAndGivesItsProgram)
{
    engagement().SearchItems();
    auto* form = TFormUtils::FindForm<TAuditDataMethodsSearchItems>();
    ASSERT_TRUE(form);
    form->ShowTab(3);
    // These words stand in the procedure's note "Till short by ten" and not in its code or name.
    services.ui.type(*form, "edFilter", "short by");
    form->Search();
    EXPECT_TRUE(column(form->fbdsPrograms, "ITEM_SHIF").isEmpty());
    // Ticking the box searches again by itself, as no Search follows.
    services.ui.check(*form, "PR_SEARCH_IN_NOTES");
    EXPECT_EQ(column(form->fbdsPrograms, "ITEM_NOTE"), QStringList{"Till short by ten"});
    form->Close();
    // The search matches the procedure, but the key returned is that of the program it belongs to.
    EXPECT_EQ(choose("P-B11", 3, "ITEM_SHIF", "P-B11"), itemID("B11"));
}

TEST_F(SearchItems, ChoosingAFileOrAQuestionGivesItsWorkingPaper)
{
    services.restart("ANN");
    // The row chosen is a file's or a question's, with a key of its own, so the result must be
    // taken from the paper it hangs on.
    EXPECT_EQ(choose("Letter", 1, "FILE_NAME", "Letter A1"), itemID("A1"));
    EXPECT_EQ(choose("Count", 1, "FILE_NAME", "Count Q-A1"), itemID("A1")) << "a question's file is its paper's";
    EXPECT_EQ(choose("cash", 2, "ITEM_SHIF", "Q-A1"), itemID("A1"));
    EXPECT_EQ(choose("Engagement letter", 0, "ITEM_SHIF", "A2"), itemID("A2"));
}

TEST_F(SearchItems, APaperFoundByCodeAndNameIsOneRowAndAStringLongerThanACodeIsSearchedWhole)
{
    // The code is exactly twenty characters long and the name begins with it, so one text can
    // match in both fields.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_SHIF = 'ACCEPTANCE-2026-XYZW', "
               "ITEM_NAME = 'ACCEPTANCE-2026-XYZW and more' where ITEM_ID = :ITEM",
               {{"ITEM", itemID("A1")}});
    engagement().SearchItems();
    auto* form = TFormUtils::FindForm<TAuditDataMethodsSearchItems>();
    ASSERT_TRUE(form);
    // Gives one entry for each row found, listing the places where the text matched. The places
    // are sorted because their order in the field is not relied on. One paper returned as two rows
    // would give "0" and "1" instead of "0,1".
    const auto places = [&](const QString& criteria) {
        services.ui.type(*form, "edFilter", criteria);
        form->Search();
        QStringList found;
        for (const QString& row : column(form->fbdsDocuments, "FOUND_IN")) {
            QStringList inRow = row.split(',');
            inRow.sort();
            found << inRow.join(',');
        }
        return found;
    };
    EXPECT_EQ(places("acceptance-2026"), QStringList{"0,1"});
    EXPECT_EQ(places("ACCEPTANCE-2026-XYZW"), QStringList{"0,1"});
    // Cut to twenty characters, this text would be "ACCEPTANCE-2026-XYZW" and would match the
    // code. Searched whole, it matches neither field.
    EXPECT_EQ(places("ACCEPTANCE-2026-XYZW and less"), QStringList{}) << "not cut to the code's twenty characters";
    // The words "and more" occur in the name alone, so 1 stands for the name and 0 for the code.
    EXPECT_EQ(places("2026-XYZW and more"), QStringList{"1"});
}

} // namespace
} // namespace quenley::test
