/*
 * Tests the grid window templates, and one record window without a grid, on the NOTES table:
 * applying, discarding, posting, closing, exporting, printing and choosing a record. The same
 * small list is built on several templates, because some hold posted rows until Apply and others
 * write each row as it is posted. Results are read back from the database, where work in an open
 * transaction does not show until it is committed.
 */
#include "core/services/reports.h"
#include "notes_fixture.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/files.h"
#include "platform/widgets/guard.h"
#include "support/grid/grid_driver.h"
#include "ui/templates/grid/bookmark_list.h"
#include "ui/templates/grid/grid_form.h"

#include <QLineEdit>
#include <QTabBar>

namespace quenley::test {
namespace {

// One list for whichever grid template a test names. The data set is defined alike for each, so
// when a row is written depends on the template: a row named bad is refused at acApply under
// TTemplateDBGridFormUT, but already at its post under TTemplateDBGridForm.
template <class Template>
class TNotesList : public Template
{
public:
    explicit TNotesList(Transaction* callers = nullptr)
        : Template({.Caption = "Notes", .Size = {90, 24}, .Report = "Office.Notes"}, callers)
    {
        // The base class depends on the template parameter, so its members are found only through
        // this.
        NotesTest::Define(this->ibdsMain, false);
    }

    using Template::EndTransOnRefresh;
};

/// A record window with no grid: editors of the main data set, and the record commands.
class TNoteRecord : public TTemplateDBSDIButForm
{
public:
    TNoteRecord() : TTemplateDBSDIButForm({.Caption = "Note", .Size = {60, 12}}) { NotesTest::Define(ibdsMain, false); }

protected:
    Layout BuildLayout() override { return Column{Input{"NAME"}.of(ibdsMain), Input{"AUTHOR"}.of(ibdsMain)}; }
};

// Stands in for the report service and notes what it was asked to print: the report, the name of
// the first data set and the NAME in its data. An empty list of data sets would throw at at(0).
class TPrintedReports : public IVelReports
{
public:
    void ShowReports(const QString& type, const std::vector<TReportData>& dataSets) override
    {
        Printed << type << dataSets.at(0).Name << dataSets.at(0).Data["NAME"].toString();
    }

    QStringList Printed;
};

using GridWindow = NotesTest;

TEST_F(GridWindow, ApplyAndDiscardKeepItOpenAndItStillAsksAfterAFailure)
{
    TInstance<TNotesList<TTemplateDBGridFormUT>> form;
    ui.show(form);
    form.ibdsMain.append({{"NAME", "A"}});
    ui.trigger(form, "acApply");
    form.ibdsMain.append({{"NAME", "bad"}});
    ui.expectError("CHECK constraint");
    ui.trigger(form, "acApply");
    // The refused Apply leaves both rows in the window. Discard then drops only bad, as A was
    // applied before it, and the window goes on to ask about B when closed.
    EXPECT_EQ(form.ibdsMain.rowCount(), 2);
    ui.trigger(form, "acDiscard");
    EXPECT_EQ(form.ibdsMain.rowCount(), 1);

    form.ibdsMain.append({{"NAME", "B"}});
    ui.expectMessage("Apply updates?", "Yes");
    form.Close();
    EXPECT_EQ(Stored(), "A B");
}

// They have something to do only while an edit is under way or waits: a value being typed in a cell, a posted row,
// a row written by a window that writes as it posts.
TEST_F(GridWindow, ApplyAndDiscardAreOfferedOnlyWhileSomethingWaits)
{
    services.database().execute("insert into NOTES values ('A', 'me')");
    TInstance<TNotesList<TTemplateDBGridFormUT>> form;
    ui.show(form);
    // Gives two digits, Apply first and Discard second, so 11 means that both are enabled. It
    // settles first so that the commands have caught up with the last change.
    const auto offered = [&] {
        UiDriver::settle();
        return QString("%1%2").arg(UiDriver::isEnabled(form, "acApply")).arg(UiDriver::isEnabled(form, "acDiscard"));
    };
    EXPECT_EQ(offered(), "00") << "as read";
    GridDriver grid(form.dgMainGrid);
    grid.click(0, "AUTHOR");
    // The cell must be open before the keys are sent, since the next check is about a value typed
    // but not yet posted.
    ASSERT_TRUE(form.dgMainGrid.view().cellEditor().open());
    ui.typeKeys(form, "yo");
    EXPECT_EQ(offered(), "11") << "typing in a cell";
    grid.post();
    EXPECT_EQ(offered(), "11") << "posted";
    ui.trigger(form, "acApply");
    EXPECT_EQ(offered(), "00") << "applied";
    form.ibdsMain.append({{"NAME", "B"}});
    EXPECT_EQ(offered(), "11") << "a new row";
    ui.trigger(form, "acDiscard");
    EXPECT_EQ(offered(), "00") << "discarded";
    // The typed yo replaced me in row A, and the discarded B never reached the table.
    EXPECT_EQ(services.database().rows("select NAME || AUTHOR from NOTES"), QStringList{"Ayo"});

    // Here the append has already written the row in the window's transaction, and Apply stays
    // enabled until that is committed.
    TInstance<TNotesList<TTemplateDBGridForm>> writing;
    ui.show(writing);
    writing.ibdsMain.append({{"NAME", "C"}});
    UiDriver::settle();
    EXPECT_TRUE(UiDriver::isEnabled(writing, "acApply")) << "a row written at its post";
    ui.trigger(writing, "acApply");
    UiDriver::settle();
    EXPECT_FALSE(UiDriver::isEnabled(writing, "acApply"));
}

// A list that writes each row as it is posted asks only while what it wrote differs from what was read: a row changed
// and changed back, or one that the server refused and the user then cancelled, leaves nothing to ask about. A Refresh
// that keeps the transaction open reads the rows anew, and what was written before stays asked about.
TEST_F(GridWindow, AListThatWritesAtPostAsksOnlyWhileWhatItWroteDiffers)
{
    using List = TNotesList<TTemplateDBGridForm>;
    const auto author = [](const char* name) {
        return [name](List& list) { list.ibdsMain.update(list.ibdsMain.currentId(), {{"AUTHOR", name}}); };
    };
    const std::tuple<const char*, std::function<void(List&)>, bool> cases[] = {
        {"changed and changed back",
         [&](List& list) {
             author("you")(list);
             author("me")(list);
         },
         false},
        {"a new row refused, then cancelled",
         [&](List& list) {
             ui.expectError("CHECK constraint");
             // The append runs inside guard so that the refusal is reported as the expected error
             // and the step can go on to cancel the row.
             guard([&] { list.ibdsMain.append({{"NAME", "bad"}}); });
             list.ibdsMain.cancel();
         },
         false},
        {"changed", author("you"), true},
        {"changed, then read again in the transaction that holds it",
         [&](List& list) {
             // Without this the refresh would end the transaction; with it the written author
             // stays unsaved and closing still has to ask.
             list.EndTransOnRefresh = false;
             author("you")(list);
             ui.trigger(list, "acRefresh");
         },
         true},
    };
    services.database().execute("insert into NOTES values ('A', 'me')");
    for (const auto& [name, change, asks] : cases) {
        SCOPED_TRACE(name);
        TInstance<List> list;
        ui.show(list);
        change(list);
        // The answer is No, so the row is still A and me afterwards and the next case starts from
        // the same data.
        if (asks)
            ui.expectMessage("Apply updates?", "No");
        EXPECT_TRUE(list.Close());
        ui.verify();
        EXPECT_EQ(services.database().rows("select NAME || AUTHOR from NOTES"), QStringList{"Ame"});
    }
}

// Apply inside a caller's transaction keeps A from being undone by the window's Cancel, which
// drops only B. Whether A is stored is left to the caller: nothing shows in the table until its
// commit.
TEST_F(GridWindow, ApplyInsideACallersTransactionCommitsNothingButOutlastsCancel)
{
    Transaction caller(VelDM->cnVel);
    TInstance<TNotesList<TTemplateDBGridForm>> form(&caller);
    ui.show(form);
    form.ibdsMain.append({{"NAME", "A"}});
    ui.trigger(form, "acApply");
    form.ibdsMain.append({{"NAME", "B"}});
    ui.trigger(form, "acCancel");
    EXPECT_EQ(Stored(), "");
    caller.commit();
    EXPECT_EQ(Stored(), "A");
}

TEST_F(GridWindow, ATypedKeyIsEnteredWithItsRecordAndThenStays)
{
    services.database().execute("insert into NOTES values ('A', 'me')");
    TInstance<TNotesList<TTemplateDBGridFormUT>> form;
    ui.show(form);
    DataGrid& grid = form.dgMainGrid;
    // Asks about the current record, so the answers below change as the window moves from the
    // stored A to the new B.
    const auto editable = [&](const char* column) {
        return grid.canEdit(form.ibdsMain.currentId(), grid.column(column));
    };
    EXPECT_FALSE(editable("NAME"));
    EXPECT_TRUE(editable("AUTHOR"));

    ui.trigger(form, "acDSInsert");
    EXPECT_TRUE(editable("NAME"));
    grid.writeCell(grid.column("NAME"), "B");
    ui.trigger(form, "acDSPost");
    // Posting alone does not lock the key, because the row still waits in the window; it is locked
    // once acApply has written it.
    EXPECT_TRUE(editable("NAME")) << "not yet written";
    ui.trigger(form, "acApply");
    // Makes B the current record again, as the checks that follow ask about whichever row is
    // current.
    ASSERT_TRUE(form.ibdsMain.locate("NAME", "B"));
    EXPECT_FALSE(editable("NAME"));
    EXPECT_TRUE(editable("AUTHOR"));
    ui.trigger(form, "acCancel");
    EXPECT_EQ(Stored(), "A B");
}

TEST_F(GridWindow, PostingListsAllEmptyRequiredFieldsAndKeepsTheRowInEdit)
{
    TInstance<TNotesList<TTemplateDBGridForm>> form;
    ui.show(form);
    ui.trigger(form, "acDSInsert");
    // Elsewhere a row given only a NAME is accepted, so AUTHOR has to be emptied for it to be
    // listed along with Name.
    form.dgMainGrid.writeCell(form.dgMainGrid.column("AUTHOR"), {});
    ui.expectError("Not all required fields are filled in.\nFill in the fields:\n• Name\n• Author");
    ui.trigger(form, "acDSPost");
    EXPECT_EQ(form.ibdsMain.state(), DataSet::State::Insert);
    ui.trigger(form, "acDSCancel");
    EXPECT_TRUE(form.ibdsMain.isEmpty());
}

// Post in a window without a grid drops a new record that nothing was entered in, as a grid's Post does, rather than
// refusing it for its required fields; one typed in is posted, and what the editors still hold counts as typed.
TEST_F(GridWindow, ARecordWindowsPostDropsANewRecordThatNothingWasEnteredIn)
{
    TInstance<TNoteRecord> form;
    ui.show(form);
    // Sorted, so the checks do not depend on where a new record lands among the rows.
    const auto names = [&] {
        QStringList posted;
        for (const Row& row : form.ibdsMain.rows())
            posted << row["NAME"].toString();
        posted.sort();
        return posted.join(' ');
    };
    ui.trigger(form, "acDSInsert");
    ASSERT_EQ(form.ibdsMain.state(), DataSet::State::Insert);
    ui.trigger(form, "acDSPost");
    EXPECT_EQ(form.ibdsMain.state(), DataSet::State::Browse);
    EXPECT_TRUE(form.ibdsMain.isEmpty());

    ui.trigger(form, "acDSInsert");
    ui.type(form, "NAME", "A");
    ui.trigger(form, "acDSPost");
    EXPECT_EQ(form.ibdsMain.state(), DataSet::State::Browse);
    EXPECT_EQ(names(), "A");

    ui.trigger(form, "acDSInsert");
    QLineEdit* name = form.findChild<QLineEdit*>("NAME");
    ASSERT_TRUE(name);
    // The editor is not left before Post, so B is still only in the editor when the command runs.
    ui.typeKeysInto(form, *name, Qt::TabFocusReason, "", "B");
    ui.trigger(form, "acDSPost");
    EXPECT_EQ(form.ibdsMain.state(), DataSet::State::Browse);
    EXPECT_EQ(names(), "A B");

    ui.trigger(form, "acDSInsert");
    // Emptying a field counts as entering something, so this record is refused and stays in
    // Insert, while the untouched one at the start was dropped without an error.
    form.ibdsMain.set("AUTHOR", QString());
    ui.expectError("Not all required fields are filled in.\nFill in the fields:\n• Name\n• Author");
    ui.trigger(form, "acDSPost");
    EXPECT_EQ(form.ibdsMain.state(), DataSet::State::Insert);
    ui.trigger(form, "acDSCancel");
    ui.trigger(form, "acApply");
    EXPECT_EQ(Stored(), "A B");
}

TEST_F(GridWindow, KeepsItsSizeAndColumnsAndExportsWhatItShows)
{
    // The Cyrillic name shows that the exported file keeps text outside ASCII, as it is read back
    // as UTF-8.
    services.database().execute("insert into NOTES values ('Одит', 'me')");
    const QSize size(700, 500);
    int width = 0;
    {
        TInstance<TNotesList<TTemplateDBSDIGridForm>> form;
        ui.show(form);
        form.resize(size);
        GridDriver grid(form.dgMainGrid);
        grid.dragTitle("AUTHOR", "NAME");
        grid.dragTitleEdge("NAME", 40);
        // The width is taken from the column after the drag and kept outside the block, to be
        // compared after the restart without assuming what 40 pixels make of it.
        width = form.dgMainGrid.column("NAME").spec().exactWidth;
        // Closing by Cancel still keeps the size, the column order and the width; only edits to
        // the data are given up.
        form.CancelAndClose();
    }
    services.restart();
    TInstance<TNotesList<TTemplateDBSDIGridForm>> form;
    ui.show(form);
    EXPECT_EQ(form.size(), size);
    EXPECT_EQ(GridDriver(form.dgMainGrid).titles(), (QStringList{"Author", "Name"}));
    EXPECT_EQ(form.dgMainGrid.column("NAME").spec().exactWidth, width);
    // Standing alone, it shows its commands without a row of tab headers above them.
    for (const QTabBar* tabs : form.findChildren<QTabBar*>())
        EXPECT_FALSE(tabs->isVisible()) << qPrintable(tabs->tabText(0));

    const QTemporaryDir folder;
    ui.expectFile(folder.filePath("notes.xml"), "XML");
    ui.trigger(form, "acExport");
    EXPECT_TRUE(QString::fromUtf8(readFile(folder.filePath("notes.xml"))).contains("Одит"));
}

TEST_F(GridWindow, PrintsItsListOnceThereAreReports)
{
    TInstance<TNotesList<TTemplateDBGridForm>> form;
    ui.show(form);
    EXPECT_FALSE(ui.action(form, "acPrintTemplate").isVisible());
    // The service is registered while the window is already open, so the print command has to
    // notice it then and not only when the window is built.
    RegisterService<IVelReports, TPrintedReports>();
    form.ibdsMain.append({{"NAME", "A"}});
    ui.trigger(form, "acPrintTemplate");
    // The cast holds because TPrintedReports was registered for this interface above. Office.Notes
    // is the report named in the list's constructor, and A is the row just added.
    EXPECT_EQ(static_cast<TPrintedReports&>(VelServices->Get<IVelReports>()).Printed,
              QStringList({"Office.Notes", "Notes", "A"}));

    form.dgMainGrid.column("AUTHOR").filter("me");
    ui.expectDialog([this](QWidget& preview) {
        ui.screenshot(preview, "template_print_preview");
        preview.close();
    });
    ui.trigger(form, "acPrintPreview");
}

TEST_F(GridWindow, ChoosesTheCurrentRecordUnlessCancelled)
{
    using TChooser = TNotesList<TTemplateDBSDIGridForm>;
    // Fills NOTES with DATE, LONG and TEXT, names taken from a Firebird system table. They are
    // trimmed because that column pads its values with blanks.
    services.database().execute(
        "insert into NOTES select trim(RDB$TYPE_NAME), 'me' from RDB$TYPES"
        " where RDB$FIELD_NAME = 'RDB$FIELD_TYPE' and RDB$TYPE_NAME in ('DATE', 'LONG', 'TEXT')");
    // One step forward from DATE makes LONG the current row. Saving returns its NAME, cancelling
    // returns an empty value, and so does saving when the field asked for, OTHER, is not in the
    // list.
    const std::tuple<const char*, const char*, Value> cases[] = {
        {"NAME", "acSave", "LONG"}, {"NAME", "acCancel", {}}, {"OTHER", "acSave", {}}};
    for (const auto& [field, command, chosen] : cases) {
        ui.expectDialog<TChooser>([this, command = command](TChooser& chooser) {
            ui.trigger(chooser, "acDSNext");
            TBookmarkList selected;
            selected.LoadFromSelectedRows(chooser.dgMainGrid);
            // No row was marked, so the selection comes down to the current one, at index 1 after
            // the step forward.
            EXPECT_EQ(selected, std::vector{chooser.ibdsMain.rowIdAt(1)});
            ui.screenshot(chooser, "template_chooser");
            ui.trigger(chooser, command);
        });
        // ChooseRecord opens the window, and the steps registered above run while it waits for a
        // choice.
        EXPECT_EQ(TInstance<TChooser>().ChooseRecord(field), chosen);
    }
}

} // namespace
} // namespace quenley::test
