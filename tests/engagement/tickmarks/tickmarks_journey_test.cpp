/*
 * Drives the tickmark dialog, the tickmarks window and the paper's tickmarks page through their
 * own actions, then compares what they show with what the database holds. A dialog's steps are
 * queued with expectDialog before the action that opens it is triggered, because the trigger runs
 * the dialog to its end. What is stored is read over a separate connection, so the checks see
 * committed data and not what an open dialog still holds in its transaction. Changes by colleagues
 * arrive either through Ben's login or as direct statements, which the open windows are not told
 * of. Paper B11 carries the tickmarks, and B21 serves as the paper they refer to.
 */
#include "engagement/model/output_text.h"
#include "engagement/tickmarks/select_items_form.h"
#include "engagement/tickmarks/step_items_frame.h"
#include "engagement/tickmarks/tickmark_edit_form.h"
#include "platform/grid/view/grid_view.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "tickmarks_fixture.h"

#include <QAbstractButton>
#include <QTabWidget>
#include <QToolButton>

namespace quenley::test {
namespace {

using TickmarksJourney = TickmarksFixture;

// Two dialogs run on the same page. The first is saved and must leave a tickmark, a link and a
// file; the second is cancelled after a file was attached and must leave the counts as they were.
TEST_F(TickmarksJourney, ATickmarkWithALinkAndAFileIsStoredAndACancelledOneLeavesNothing)
{
    const QString letter = writeFile("bank letter.txt", "Confirmed balance");
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    window.Pages().setCurrentWidget(&tickmarksPage(window));
    TAuditDataTickmarksFrameTemplate& page = tickmarksPage(window);

    // The callback runs only when acAddTickmark is triggered further down, so letter must outlive
    // it: it is captured by reference.
    ui.expectDialog<TAuditDataTickmarksEditForm>([&](TAuditDataTickmarksEditForm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Add tickmark");
        // No references or files before the tickmark has its symbol.
        EXPECT_FALSE(UiDriver::isEnabled(dialog, "acAddRef"));
        // The files tab is refused while the symbol is empty, so the index falls back to 0. The
        // same switch succeeds below, once a symbol has been typed.
        dialog.lgDetails->setCurrentIndex(1);
        EXPECT_EQ(dialog.lgDetails->currentIndex(), 0);
        ui.type(dialog, "TICKMARK_SYMBOLS", "✓");
        ui.type(dialog, "TICKMARK_TEXT", "Agreed to the bank letter");
        // The picker opens from inside this dialog, so its steps are queued here, before acAddRef
        // is triggered.
        ui.expectDialog<TAuditDataSelectItemsForm>([&](TAuditDataSelectItemsForm& picker) {
            ASSERT_TRUE(picker.qryItems.locate("ITEM_SHIF", "B21"));
            ui.screenshot(picker, "tickmark_item_picker");
            ui.trigger(picker, "acSelect");
        });
        ui.trigger(dialog, "acAddRef");
        // The link shows in the dialog's own data set at once, although nothing is committed yet.
        EXPECT_EQ(dialog.DM().RefItemsDM().qryDocuments.rowCount(), 1);
        EXPECT_EQ(UiDriver::find<TAuditDataStepItemsFrameTemplate>(dialog).dgDocuments.view().places().maximumScrollX(),
                  0)
            << "the linked paper's state is cut";
        dialog.lgDetails->setCurrentIndex(1);
        ASSERT_EQ(dialog.lgDetails->currentIndex(), 1);
        // Attach gets the path directly, so no file chooser has to be answered.
        UiDriver::find<TAuditDataAttachmentsFrameTemplate>(dialog).Attach({letter});
        ui.screenshot(dialog, "tickmark_edit_dialog");
        // Nothing is visible to others before Save.
        EXPECT_EQ(db.scalar("select count(*) from AD_TICKMARKS").toInt(), 0);
        // Save commits the tickmark, its link and its file together. The count of 0 just before it
        // proves that none of them was committed step by step.
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(page, "acAddTickmark");
    // Beside the tickmarks the linked paper's name reads whole: its kind's column keeps only the kinds it shows.
    const GridDriver references(UiDriver::find<TAuditDataStepItemsFrameTemplate>(page).dgDocuments);
    EXPECT_TRUE(references.showsWhole(0, "ITEM_NAME")) << qPrintable(references.cell(0, "ITEM_NAME"));
    EXPECT_TRUE(references.showsWhole(0, "ITEM_TYPE")) << qPrintable(references.cell(0, "ITEM_TYPE"));
    // A maximum scroll of 0 means that all columns fit in the grid's width, so no column is hidden
    // behind a scroll bar.
    EXPECT_EQ(references->view().places().maximumScrollX(), 0);
    ui.screenshot(window, "tickmarks_page");

    EXPECT_EQ(storedTickmarks(), QStringList{"✓|Agreed to the bank letter"});
    // Papers are matched on ITEM_ID and AUDIT_ID together, since an item's ID alone does not name
    // one engagement's paper: a copied engagement keeps the same IDs.
    EXPECT_EQ(db.rows("select I.ITEM_SHIF from AD_TICKMARKS_ITEMS L join AS_AUDIT_STEP_ITEMS I "
                      "on I.ITEM_ID = L.ITEM_ID and I.AUDIT_ID = L.AUDIT_ID"),
              QStringList{"B21"});
    // The file is reached through the tickmark's FOLDER_ID, which proves that it landed in that
    // tickmark's folder. The creator must be Anna, under whose login the services run, and her
    // name is read from the database rather than written here.
    EXPECT_EQ(db.rows("select F.FILE_NAME, E.EMPLOYEE_FIRSTNAME from AD_TICKMARKS T "
                      "join AD_ATTACHMENT_FILES F on F.FOLDER_ID = T.FOLDER_ID "
                      "join EMPLOYEE E on E.EMPLOYEE_ID = T.CREATED_BY"),
              QStringList{"bank letter.txt|" + db.scalar("select EMPLOYEE_FIRSTNAME from EMPLOYEE where EMPLOYEE_ID = "
                                                         ":E",
                                                         {{"E", anna}})
                                                   .toString()});
    // The page itself must have taken up the new tickmark and its link without being reopened.
    EXPECT_EQ(page.DM().mtTickmarks.rowCount(), 1);
    EXPECT_EQ(page.DM().RefItemsDM().qryDocuments.rowCount(), 1);

    // Another is cancelled after its references were opened, which had stored it in the dialog's transaction.
    const int folders = db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS").toInt();
    // The folders were counted just before this, so a folder left behind by the cancelled dialog
    // would raise the count even if its tickmark were gone.
    ui.expectDialog<TAuditDataTickmarksEditForm>([&](TAuditDataTickmarksEditForm& dialog) {
        ui.type(dialog, "TICKMARK_SYMBOLS", "◊");
        dialog.lgDetails->setCurrentIndex(1);
        ASSERT_EQ(dialog.lgDetails->currentIndex(), 1);
        UiDriver::find<TAuditDataAttachmentsFrameTemplate>(dialog).Attach({letter});
        ui.trigger(dialog, "acCancel");
    });
    ui.trigger(page, "acAddTickmark");
    EXPECT_EQ(storedTickmarks(), QStringList{"✓|Agreed to the bank letter"});
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS").toInt(), folders);
    // One file remains under a tickmark, that of the first dialog, though the same letter was
    // attached in both.
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FILES F join AD_TICKMARKS T on T.FOLDER_ID = F.FOLDER_ID")
                  .toInt(),
              1);
    window.close();
}

// The window's one command, Close, stands on the right level with the frame's own commands, where a row of its own
// above them left a band with nothing in it but Close.
TEST_F(TickmarksJourney, TheTickmarksWindowsCloseStandsLevelWithItsCommands)
{
    TInstance<TAuditDataTickmarksForm> window(b11());
    ui.show(window);
    UiDriver::settle();
    // Returns the middle of a visible button in window coordinates, so that buttons with different
    // parents can be compared. A tool button is recognised by its action when one is given, since
    // its text need not be the caption; other buttons are recognised by their text.
    const auto middleOf = [&](const QString& caption, const QAction* action) {
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            const auto* tool = qobject_cast<QToolButton*>(button);
            // The conditional binds more loosely than &&, so the action is compared only when the
            // button is a tool button and an action was passed. With nullptr, as for Close, the
            // text decides for tool buttons too.
            if (button->isVisible() && (tool && action ? tool->defaultAction() == action : button->text() == caption))
                return button->mapTo(&window, button->rect().center());
        }
        // ADD_FAILURE records the failure and goes on, where an ASSERT could not be used in a
        // lambda that returns a value. A point must therefore still be returned.
        ADD_FAILURE() << "no button " << qPrintable(caption);
        return QPoint();
    };
    const QPoint close = middleOf("Close", nullptr);
    const QPoint add = middleOf("Add", &UiDriver::action(window.fraTickmarks, "acAddTickmark"));
    // Buttons of slightly different height still count as level: middles at 20 and 24 pass, 20 and
    // 25 do not.
    EXPECT_LE(std::abs(close.y() - add.y()), 4) << "Close at " << close.y() << ", Add at " << add.y();
    // The middle of Close must lie in the last quarter of the window: at a width of 1000 it must
    // be beyond 750.
    EXPECT_GT(close.x(), window.width() * 3 / 4) << "on the right";
    ui.screenshot(window, "tickmarks_window_close");
    window.close();
}

// A tickmark's text says what was done: beside the references it reads whole, on two lines if need be, where it was cut
// at a third of its length.
TEST_F(TickmarksJourney, ATickmarksTextReadsWholeBesideItsReferences)
{
    // A long text and a short one, so that both a row that may need two lines and one that does
    // not are checked in the same column.
    addAsBen(paperID, "✓", "Invoices of the sample vouched to the signed delivery notes.");
    addAsBen(paperID, "✓", "Agreed");
    TInstance<TAuditDataTickmarksForm> window(b11());
    ui.show(window);
    const GridDriver tickmarks(window.fraTickmarks.dgTickmarks);
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(tickmarks.showsWhole(row, "TICKMARK_TEXT")) << qPrintable(tickmarks.cell(row, "TICKMARK_TEXT"));
    ui.screenshot(window, "tickmarks_window_texts");
    window.close();
}

// The same three tickmarks pass through three states: a paper opened for reading, an open paper
// where they can be deleted, and a completed paper. Only in the middle state may the commands
// change anything, while the details can be opened in the other two as well.
TEST_F(TickmarksJourney, ACompletedPaperOrOneOpenedForReadingShowsItsTickmarksOnlyAndDeletingAsksForTheSelectedCount)
{
    for (const char* text : {"one", "two", "three"})
        addAsBen(paperID, "✓", text);
    // The paper's window opened for reading: its page changes no tickmark, though the paper itself is open.
    {
        TInstance<TTemplateItemEditForm> reading(b11(), true);
        ui.show(reading);
        reading.Pages().setCurrentWidget(&tickmarksPage(reading));
        UiDriver::settle();
        TAuditDataTickmarksFrameTemplate& page = tickmarksPage(reading);
        // The rows must be there before the commands are checked: on an empty list, editing and
        // deleting could be disabled merely for want of a row.
        ASSERT_EQ(page.DM().mtTickmarks.rowCount(), 3);
        for (const char* command : {"acAddTickmark", "acEditTickmark", "acDeleteTickmark", "acAddRef"})
            EXPECT_FALSE(UiDriver::isEnabled(page, command)) << command;
        EXPECT_TRUE(UiDriver::isEnabled(page, "acTickmarkDetails"));
        reading.close();
    }
    TInstance<TAuditDataTickmarksForm> window(b11());
    ui.show(window);
    TAuditDataTickmarksFrameTemplate& frame = window.fraTickmarks;
    ASSERT_EQ(frame.DM().mtTickmarks.rowCount(), 3);
    ui.screenshot(window, "tickmarks_window");
    // All three rows are selected and the question is answered with No, so the next deletion still
    // starts from three tickmarks.
    frame.dgTickmarks.selectRows(frame.DM().mtTickmarks.rows());
    ui.expectMessage("Delete 3 selected tickmarks?", "No");
    ui.trigger(frame, "acDeleteTickmark");
    // For a single row the question drops the number. Row 0 is "one", added first, so "two" and
    // "three" are left.
    frame.dgTickmarks.selectRows({frame.DM().mtTickmarks.rowAt(0)});
    ui.expectMessage("Delete selected tickmark?", "Yes");
    ui.trigger(frame, "acDeleteTickmark");
    EXPECT_EQ(storedTickmarks(), (QStringList{"✓|two", "✓|three"}));
    window.close();

    // Completing is done on the paper itself, and a new window is then opened on it, so the
    // commands are judged from the completed state.
    b11().DoComplete(true, QDateTime::currentDateTime());
    TInstance<TAuditDataTickmarksForm> completed(b11());
    ui.show(completed);
    UiDriver::settle();
    EXPECT_FALSE(UiDriver::isEnabled(completed.fraTickmarks, "acAddTickmark"));
    EXPECT_FALSE(UiDriver::isEnabled(completed.fraTickmarks, "acEditTickmark"));
    EXPECT_FALSE(UiDriver::isEnabled(completed.fraTickmarks, "acDeleteTickmark"));
    EXPECT_TRUE(UiDriver::isEnabled(completed.fraTickmarks, "acTickmarkDetails"));
    ui.expectDialog<TAuditDataTickmarksEditForm>([&](TAuditDataTickmarksEditForm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Tickmark details");
        // Save has to be absent here, not just disabled, which is why isShown is asked and the
        // dialog is left through acClose.
        EXPECT_FALSE(UiDriver::isShown(dialog, "acSave"));
        ui.trigger(dialog, "acClose");
    });
    ui.trigger(completed.fraTickmarks, "acTickmarkDetails");
    completed.close();
}

TEST_F(TickmarksJourney, EditingATickmarkStoresItsNewSymbolAndText)
{
    addAsBen(paperID, "✓", "old");
    TInstance<TAuditDataTickmarksForm> window(b11());
    ui.show(window);
    ui.expectDialog<TAuditDataTickmarksEditForm>([&](TAuditDataTickmarksEditForm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit tickmark");
        ui.type(dialog, "TICKMARK_SYMBOLS", "◊");
        ui.type(dialog, "TICKMARK_TEXT", "traced to the invoice");
        ui.trigger(dialog, "acSave");
    });
    // No row is selected first: the only tickmark is the one edited.
    ui.trigger(window.fraTickmarks, "acEditTickmark");
    EXPECT_EQ(storedTickmarks(), QStringList{"◊|traced to the invoice"});
    // The window's own data set is checked beside the database, since a save that did not refresh
    // the list would still pass the check above.
    EXPECT_EQ(window.fraTickmarks.DM().mtTickmarks.rowAt(0)["TICKMARK_TEXT"].toString(), "traced to the invoice");
    window.close();
}

/// Two members on one tickmark: what a colleague stored while the editor stood open is kept by its save where the
/// editor left it as it read it; what both changed takes the later save's. One the colleague deleted meanwhile is not
/// opened as a new one, whose Save would put it back with what the user typed.
TEST_F(TickmarksJourney, AnEditorsSaveKeepsWhatAColleagueChangedMeanwhileAndOneDeletedIsNotOpenedAsNew)
{
    // Each case names the column that either user changes. In the first two the columns differ and
    // both changes survive; in the third both change the text, and Anna's, saved last, wins.
    struct Case
    {
        const char* what;
        /// BEN's column and value, saved while ANNA's editor is open; ANNA's, typed there.
        const char* his;
        const char* hisValue;
        const char* hers;
        const char* herValue;
        /// "symbols|text" as stored after ANNA's save.
        const char* stored;
    };
    const Case cases[] = {
        {"the text beside the symbol", "TICKMARK_TEXT", "agreed to the bank letter", "TICKMARK_SYMBOLS", "◊",
         "◊|agreed to the bank letter"},
        {"the symbol beside the text", "TICKMARK_SYMBOLS", "◊", "TICKMARK_TEXT", "traced to the invoice",
         "◊|traced to the invoice"},
        {"the same text", "TICKMARK_TEXT", "Ben's", "TICKMARK_TEXT", "Anna's", "✓|Anna's"},
    };
    const qint64 tickmark = addAsBen(paperID, "✓", "old");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The cases share one tickmark, so it is put back to "✓|old" before each; otherwise the
        // second case would start from the first one's result.
        db.execute("update AD_TICKMARKS set TICKMARK_SYMBOLS = '✓', TICKMARK_TEXT = 'old' where TICKMARK_ID = :T",
                   {{"T", tickmark}});
        TInstance<TAuditDataTickmarksForm> window(b11());
        ui.show(window);
        ui.expectDialog<TAuditDataTickmarksEditForm>([&](TAuditDataTickmarksEditForm& dialog) {
            // Ben saves inside the callback, after Anna's editor has read "old" and before she
            // saves. Done before the editor opened, his values would simply be what it read, and
            // there would be no conflict.
            Connection colleague(db.options("BEN"));
            Transaction saving(colleague);
            // Both values are always passed, the untouched one as it was read, and CHANGED names
            // the column that he altered, between commas: ",TICKMARK_TEXT," in the first case.
            saving.execute(Sql{"execute procedure UPDATE_AD_TICKMARKS(:T, :A, :S, :X, :CHANGED)"},
                           {{"T", tickmark},
                            {"A", auditID},
                            {"S", test.his == QString("TICKMARK_SYMBOLS") ? test.hisValue : "✓"},
                            {"X", test.his == QString("TICKMARK_TEXT") ? test.hisValue : "old"},
                            {"CHANGED", QString(",%1,").arg(test.his)}});
            // Ben must have committed before Anna's Save, which has to meet his values as stored
            // ones.
            saving.commit();
            ui.type(dialog, test.hers, test.herValue);
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(window.fraTickmarks, "acEditTickmark");
        ui.verify();
        // In the first case Anna typed only the symbol, so her save must leave Ben's text: "✓|old"
        // becomes "✓|agreed to the bank letter" by his save and "◊|agreed to the bank letter" by
        // hers.
        EXPECT_EQ(storedTickmarks(), QStringList{test.stored});
        window.close();
    }

    // The data module is given the ID while the tickmark still exists but reads it only in
    // OpenDataSets, after the delete. This is the moment between choosing a tickmark in a list and
    // its editor opening.
    TAuditDataTickmarksEditStepItemDM gone(b11().Method(), paperID, tickmark);
    db.execute("delete from AD_TICKMARKS where TICKMARK_ID = :T", {{"T", tickmark}});
    EXPECT_EQ(errorOf([&] { gone.OpenDataSets(); }),
              "The record has been deleted by another user, or is no longer available to you.");
    // Besides the error there must be no row at all: an empty one could be filled in and saved as
    // a new tickmark.
    EXPECT_EQ(gone.mtTickmarks.rowCount(), 0);
}

TEST_F(TickmarksJourney, LinkingOnALockedEngagementIsReportedAndTheStateColumnShowsCheckedPapers)
{
    const qint64 id = addAsBen(paperID, "✓", "linked");
    TAuditDataStepItemsTickmarksItemsDM links;
    // The engagement and the tickmark are set before AddItems, which takes only the papers to
    // link.
    links.SetMethod(&engagement());
    links.SetTickmarkID(id);
    const qint64 b21 =
        db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B21' and AUDIT_ID = :A", {{"A", auditID}})
            .toInt64();
    // The same paper is passed twice and must give one link, not two and not an error.
    links.AddItems({b21, b21});
    ASSERT_EQ(links.qryDocuments.rowCount(), 1);

    // Completed and checked shows as checked, with both lines in its hint.
    db.execute(
        "update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_BY, COMPLETED_ON, "
        "CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_BY, CHECKED_BY_MANAGER_ON) "
        "values (:I, :A, 1, :E, '2026-03-31 10:15:00', 1, :E, '2026-04-02 09:00:00') matching (ITEM_ID, AUDIT_ID)",
        {{"I", b21}, {"A", auditID}, {"E", ben}});
    // The states were written over the test's own connection, so the data module has to read them
    // again before they can show.
    links.RefreshData();
    TInstance<TAuditDataStepItemsFrameTemplate> frame(links);
    ui.show(frame);
    const Row row = links.qryDocuments.rowAt(0);
    // The row is both completed and checked, and the later stage decides: state 3, shown as
    // "Checked".
    EXPECT_EQ(row["ItemState"].toInt(), 3);
    EXPECT_EQ(frame.dgDocuments.column("ItemState").text(row.id()), "Checked");
    // The hint has one line per stage, completion first and the check second, each ending with its
    // own date.
    const QStringList hint = TAuditDataStepItemsTemplateDM::ItemStateHint(row).split('\n');
    ASSERT_EQ(hint.size(), 2);
    EXPECT_TRUE(hint[0].startsWith("Completed by ")) << hint[0].toStdString();
    EXPECT_TRUE(hint[0].endsWith(" on " + ShortDateText(QDateTime(QDate(2026, 3, 31), QTime(10, 15)))))
        << hint[0].toStdString();
    EXPECT_TRUE(hint[1].endsWith(" on " + ShortDateText(QDateTime(QDate(2026, 4, 2), QTime(9, 0)))))
        << hint[1].toStdString();
    EXPECT_EQ(frame.dgDocuments.column("COMPLETED_ON").text(row.id()),
              ShortDateText(QDateTime(QDate(2026, 3, 31), QTime(10, 15))));

    // A finish date locks the engagement. Removing the link must then fail with an error, and the
    // list must keep its row rather than show a removal that was never stored.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    EXPECT_THROW(links.RemoveItems({b21}), Error);
    EXPECT_EQ(links.qryDocuments.rowCount(), 1);
    // Without a tickmark nothing is written or read.
    links.SetTickmarkID({});
    links.AddItems({b21});
    // The link made at the start is still the only one: neither the refused removal nor the call
    // without a tickmark has changed the table.
    EXPECT_EQ(db.scalar("select count(*) from AD_TICKMARKS_ITEMS").toInt(), 1);
}

/// How far the shown grid that has the column scrolls sideways; -1 when no shown grid has it.
int ScrollOfGridWith(const QWidget& window, const char* column)
{
    // Grids on tabs that are not in front are not visible, so the caller has to bring the right
    // tab forward first. Callers expect 0, so the -1 for a grid that was not found fails their
    // check instead of passing as "does not scroll".
    const QList<GridView*> grids = window.findChildren<GridView*>();
    const auto grid = std::ranges::find_if(
        grids, [&](const GridView* each) { return each->isVisible() && each->grid().columns().find(column); });
    return grid == grids.end() ? -1 : (*grid)->places().maximumScrollX();
}

TEST_F(TickmarksJourney, TheWindowAndThePaperPageShowEveryColumnOfTheTickmarksTheirReferencesAndFiles)
{
    // The files' grid stood narrower than its columns, so that their descriptions hid behind a scroll bar, and the
    // references' grid cut its last column in the window and on the paper's page alike; the tickmarks' grid beside
    // them must not lose its initials to the same.
    addAsBen(paperID, "✓", "Agreed to the bank confirmation letter");
    TInstance<TAuditDataTickmarksForm> window(b11());
    ui.show(window);
    auto& details = UiDriver::find<QTabWidget>(window, "lgDetails");
    // Tab 0 holds the references and tab 1 the files. The tickmarks' own grid, found by
    // TICKMARK_TEXT, stands beside the tabs and is measured with tab 0 in front.
    for (const auto& [tab, column] : {std::pair{0, "ITEM_DESC"}, {0, "TICKMARK_TEXT"}, {1, "FILE_DESCRIPTION"}}) {
        details.setCurrentIndex(tab);
        // The layout has to come to rest first, or the width from before the tab was switched
        // would be measured.
        UiDriver::settle();
        EXPECT_EQ(ScrollOfGridWith(window, column), 0) << column;
    }
    window.close();

    TInstance<TTemplateItemEditForm> paper(b11(), false);
    ui.show(paper);
    paper.Pages().setCurrentWidget(&tickmarksPage(paper));
    const GridDriver tickmarks(tickmarksPage(paper).dgTickmarks);
    // Narrowed by the user, and as wide as the narrowest paper's window of the sample firm, where the references keep
    // the room their columns need and the tickmark's text reads whole beside them.
    for (const int width : {840, 1050}) {
        // Only the width changes. Both grids share it, so room gained by one must not make the
        // other scroll.
        paper.resize(width, paper.height());
        UiDriver::settle();
        for (const char* column : {"TICKMARK_TEXT", "ITEM_DESC"})
            EXPECT_EQ(ScrollOfGridWith(paper, column), 0) << "paper's page at " << width << ": " << column;
    }
    // This runs after the loop, so the text has to read whole at 1050. At 840 only the absence of
    // a scroll bar is asked.
    EXPECT_TRUE(tickmarks.showsWhole(0, "TICKMARK_TEXT"))
        << tickmarks->view().places().columnSlots()[1].width << " px for "
        << qPrintable(tickmarks.cell(0, "TICKMARK_TEXT"));
}

TEST_F(TickmarksJourney, ThePapersMenuOpensItsTickmarksUnlessTheMethodologyHidesThePage)
{
    addAsBen(paperID, "✓", "seen from the menu");
    // Fetches the paper and its menu anew at each call, so that the entry looked up after Unload
    // belongs to the paper as read again. The commands are updated by hand, because their
    // visibility is asked without the menu being shown.
    const auto entry = [this]() -> QAction& {
        QMenu& menu = *b11().PopupMenu();
        for (QAction* action : menu.actions())
            if (auto* command = qobject_cast<Action*>(action))
                command->update();
        return UiDriver::action(menu, "miItemTickmarks");
    };
    ASSERT_TRUE(entry().isVisible());
    EXPECT_FALSE(entry().icon().isNull());
    ui.expectDialog<TAuditDataTickmarksForm>([&](TAuditDataTickmarksForm& window) {
        ASSERT_EQ(window.fraTickmarks.DM().mtTickmarks.rowCount(), 1);
        EXPECT_EQ(window.fraTickmarks.DM().mtTickmarks["TICKMARK_TEXT"].toString(), "seen from the menu");
        // The window has to be closed from within the callback, since the trigger below returns
        // only when it is closed.
        ui.trigger(window, "acCloseTickmarks");
    });
    entry().trigger();

    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_HIDE_PARAMS = 64 where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", paperID}, {"A", auditID}});
    // The column was changed directly in the database, so the engagement is unloaded to make the
    // paper be read again with its new setting.
    engagement().Unload();
    EXPECT_FALSE(entry().isVisible());
}

// The tickmark belongs to one cell of a lead schedule, named by paper, account and value number.
// It is stored through the dialog and then looked for in a copy of the engagement.
TEST_F(TickmarksJourney, ATickmarkOnALeadScheduleCellIsStoredWithItsCellAndPaperAndTravelsWithACopy)
{
    const qint64 b12 =
        db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B12' and AUDIT_ID = :A", {{"A", auditID}})
            .toInt64();
    // An account of the engagement's chart: the server takes a cell of no other.
    const qint64 account = db.scalar("select gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1) from RDB$DATABASE").toInt64();
    db.execute("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
               "values (:ID, :A, '501', 'Cash in hand')",
               {{"ID", account}, {"A", auditID}});
    // The dialog gets a data module of its own for the cell: paper B12, the new account and value
    // 3. These three come back from the database in the row expected below.
    TInstance<TAuditDataTickmarksEditForm> dialog(
        std::make_unique<TAuditDataTickmarksEditLeadScheduleDM>(engagement(), b12, account, 3, -1), false);
    ui.expectDialog<TAuditDataTickmarksEditForm>([&](TAuditDataTickmarksEditForm& shown) {
        EXPECT_EQ(shown.windowTitle(), "Add tickmark");
        ui.type(shown, "TICKMARK_SYMBOLS", "◊");
        ui.type(shown, "TICKMARK_TEXT", "Traced to the ledger");
        ui.trigger(shown, "acSave");
    });
    // AddTickmark runs the dialog queued above and returns the new tickmark's ID; a null would
    // mean that nothing was stored.
    const Value id = dialog.AddTickmark();
    ASSERT_FALSE(id.isNull());
    const QString cell = QString("%1|%2|%3|3|◊|Traced to the ledger").arg(id.toInt64()).arg(b12).arg(account);
    // The inner joins give a row only when the cell, the tickmark and its link to the paper all
    // exist in the same engagement, so one query checks all three.
    const QString cells = "select C.TICKMARK_ID, S.ITEM_ID, C.ACCOUNT_ID, C.ACCOUNT_VALUE, T.TICKMARK_SYMBOLS, "
                          "T.TICKMARK_TEXT from AD_IT_LEADSCHEDULE_TICKMARKS C "
                          "join AD_TICKMARKS T on T.TICKMARK_ID = C.TICKMARK_ID and T.AUDIT_ID = C.AUDIT_ID "
                          "join AD_AUDIT_STEP_ITEMS_TICKMARKS S on S.TICKMARK_ID = C.TICKMARK_ID "
                          "and S.AUDIT_ID = C.AUDIT_ID and S.ITEM_ID = C.ITEM_ID where C.AUDIT_ID = :A";
    EXPECT_EQ(db.rows(cells, {{"A", auditID}}), QStringList{cell});

    const Value copy = db.scalar("execute procedure COPY_AUDIT(:OLD, null, null, '')", {{"OLD", auditID}});
    // The same text is expected for the copy, IDs included: the copy differs in AUDIT_ID and keeps
    // the IDs of tickmark, paper and account.
    EXPECT_EQ(db.rows(cells, {{"A", copy}}), QStringList{cell});
}

TEST_F(TickmarksJourney, AProjectsPapersHaveNoTickmarksPage)
{
    db.execute("update AUDIT_AUDITS set ENGAGEMENT_TYPE = :K where AUDIT_ID = :A",
               {{"K", int(ekProject)}, {"A", auditID}});
    // The engagement's type was changed in the database only, so it must be loaded again before
    // the window builds its pages.
    engagement().Unload();
    TInstance<TTemplateItemEditForm> window(b11(), false);
    EXPECT_EQ(window.Page("fraTickmarks"), nullptr);
    // The files page shows that the window did build its pages, so the missing tickmarks page is
    // not down to an empty window.
    EXPECT_NE(window.Page("fraIFiles"), nullptr);
    window.close();
}

TEST_F(TickmarksJourney, EnteringThePageAgainShowsTheFilesAndLinksThatOthersStoredMeanwhile)
{
    const qint64 id = addAsBen(paperID, "✓", "Agreed");
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    window.Pages().setCurrentWidget(&tickmarksPage(window));
    TAuditDataTickmarksTemplateDM& dm = tickmarksPage(window).DM();
    // Both lists are read while still empty, so that what is found later can only come from
    // reading them again.
    ASSERT_EQ(dm.AttachmentsDM().qryAttachments.rowCount(), 0);
    ASSERT_EQ(dm.RefItemsDM().qryDocuments.rowCount(), 0);

    // The folder is taken from the tickmark's own row, so the file lands where the page looks for
    // that tickmark's files.
    db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME) "
               "select FOLDER_ID, 'from Ben.txt' from AD_TICKMARKS where TICKMARK_ID = :T",
               {{"T", id}});
    db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) "
               "select :T, :A, ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B21' and AUDIT_ID = :A",
               {{"T", id}, {"A", auditID}});
    // Another page has to come forward in between: setting the widget that is already current
    // changes nothing in Qt, and the page would not be entered again.
    window.Pages().setCurrentIndex(0);
    window.Pages().setCurrentWidget(&tickmarksPage(window));
    UiDriver::settle();
    EXPECT_EQ(dm.AttachmentsDM().qryAttachments.rowCount(), 1);
    EXPECT_EQ(dm.RefItemsDM().qryDocuments.rowCount(), 1);
    window.close();
}

} // namespace
} // namespace quenley::test
