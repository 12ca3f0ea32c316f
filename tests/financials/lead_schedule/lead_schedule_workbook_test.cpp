/*
 * Tests a lead schedule paper that is kept as a workbook, from the template in the database to the
 * stored, saved or archived copy. A test prepares the database rows, restarts the services under a
 * member's login so that the paper is read in that state, and then works through the paper's menu
 * or calls it directly. Results are judged from outside: the bytes are opened again as a workbook
 * and compared cell by cell, and the table of locks is read for what is still held. Expected
 * dialogs, messages and files are announced before the action that brings them up, and verified
 * after it.
 */
#include "core/modules/template_data.h"
#include "core/settings/temp_folder.h"
#include "engagement/file_plugins/file_plugins.h"
#include "engagement/model/archive_settings.h"
#include "engagement/tickmarks/tickmarks_dm.h"
#include "financials/lead_schedule/lead_schedule_fixture.h"
#include "platform/office/view/office_editor.h"
#include "platform/office/workbook.h"
#include "platform/system/files.h"
#include "platform/xml/xml.h"
#include "support/folder_listing.h"
#include "support/office/office_samples.h"
#include "ui/containers/container_forms.h"
#include "ui/containers/ole_containers.h"
#include "ui/settings/vel_properties.h"
#include "util/procs/compression.h"

#include <QMessageBox>

namespace quenley::test {
namespace {

using testing::ElementsAre;

// Describes no properties, so a template filled with it gets nothing beyond what the lead schedule
// itself supplies.
class NoMergeData : public reflect::Object
{
public:
    void describe(reflect::Properties&) override {}
};

/// Merge data of nothing but the paper's tickmarks, as "Document.Tickmarks".
class TickmarksOnly : public reflect::Object
{
public:
    explicit TickmarksOnly(IAuditDataItem& item) : FDocument(item) {}
    void describe(reflect::Properties& p) override { p.add("Document", FDocument); }

private:
    // Ranges points at the Tickmarks beside it, so Tickmarks must stay declared first, to be
    // constructed before its address is taken as the interface. A copied TDocument would still
    // point into the original, which is why the object should stay where it was made.
    struct TDocument : reflect::Object
    {
        explicit TDocument(IAuditDataItem& item) : Tickmarks(item), Ranges(&Tickmarks) {}
        void describe(reflect::Properties& p) override { p.add("Tickmarks", Ranges); }
        TAuditDataTickmarksStepItem Tickmarks;
        IExcelNamedRangeSerializable* Ranges;
    } FDocument;
};

/// B12 keeps a workbook whose sheet "Cash" has the lead schedule's range in A1: TRUE, ITEM_CODE, ITEM_NAME,
/// FINAL_VALUE and a column for the auditor's notes. Both members edit in the program's own window.
class LeadScheduleWorkbook : public LeadScheduleFixture
{
protected:
    LeadScheduleWorkbook()
    {
        RegisterOleContainers();
        RegisterFilePlugins();
        RegisterItemTemplateData([](IAuditDataItem&) { return std::make_unique<NoMergeData>(); });
        // editWorkbook and the tests wait for a TVelOleContainerExcel dialog, which this edit
        // method brings up.
        AppProperties().FileProperties.SpreadsheetOptions.EditMethod = emOleContainer;
        // Kind 2 is the xlsx workbook, which the XML test reads back as "wptXLSX"; kind 0 is the
        // built-in grid. The template belongs to the methodology's AS_ table, while a member's
        // save goes to LS_DATA in the AD_ table, so a paper can have a template and still have
        // nothing stored.
        db.execute("update AS_IT_LEADSCHEDULE_DETAILS set LS_TYPE = 2, LS_TEMPLATE_DATA = :D "
                   "where ITEM_ID = :I and AUDIT_ID = :A",
                   {{"D", CompressStream(templateWorkbook())}, {"I", scheduleID}, {"A", auditID}});
    }

    static QByteArray templateWorkbook()
    {
        Workbook book;
        Worksheet sheet = book.sheet(1);
        sheet.setName("Cash");
        // Row 1 carries the field names that tell the fill what belongs in each column. "Note" is
        // no field of the schedule, so that column stays the auditor's.
        sheet.range({1, 1, 1, 5}).setValues({{true, "ITEM_CODE", "ITEM_NAME", "FINAL_VALUE", "Note"}});
        // Ranges are given as first row, first column, last row, last column. The name covers row
        // 1 and one blank row below it; the fill starts in row 2 and goes on past the range, to
        // row 7 for the fixture's six lines.
        book.defineName("Document.LeadSchedule", sheet.range({1, 1, 2, 5}));
        return book.save(OfficeFormat::Xlsx);
    }

    /// "code|name|final|note" of the rows of the stored workbook from row 2 to `last`, "~" before a struck-out one.
    QStringList storedRows(int last)
    {
        const Value data = db.scalar("select LS_DATA from AD_IT_LEADSCHEDULE_DETAILS where ITEM_ID = :I and "
                                     "AUDIT_ID = :A",
                                     {{"I", scheduleID}, {"A", auditID}});
        if (data.isNull())
            return {"<none>"};
        Workbook book(DecompressStream(data.toBytes()), OfficeFormat::Xlsx);
        return rowsOf(book.sheet(1), last);
    }

    // Reads columns B to E of row 2 onwards, leaving out the field names in row 1 and the TRUE
    // column A. An empty row still gives its three bars. The strike-out is judged by the code's
    // cell alone, and a cell that has no such setting counts as not struck out.
    static QStringList rowsOf(Worksheet sheet, int last)
    {
        QStringList rows;
        for (int row = 2; row <= last; ++row) {
            QStringList cells;
            for (int column = 2; column <= 5; ++column)
                cells << sheet.cell(row, column).text();
            rows << (sheet.cell(row, 2).format().struckOut.value_or(false) ? "~" : "") + cells.join('|');
        }
        return rows;
    }

    // Searches rows 2 to 29 from the top and returns the first match, or -1. A heading and its
    // total share a code, so "A1" finds the heading in row 3 and not the total in row 6; ask for
    // an account's code to get a row that is its own.
    static int rowOf(Worksheet sheet, const QString& code)
    {
        for (int row = 2; row < 30; ++row)
            if (sheet.cell(row, 2).text() == code)
                return row;
        return -1;
    }

    /// Edits the workbook in the container: `work` gets its sheet, then it is saved.
    void editWorkbook(const std::function<void(Worksheet)>& work)
    {
        // The container appears during choose below, so `work` runs while the paper is open and
        // its lock is held. Once this method returns the save is done, and a test may look at
        // storedRows and locks.
        ui.expectDialog<TVelOleContainerExcel>([&](QWidget& container) {
            // The cast is to a reference, so a document of another kind throws here instead of
            // giving `work` a bad sheet.
            auto& book = dynamic_cast<Workbook&>(container.findChild<OfficeEditor*>()->document());
            work(book.sheet(1));
            ui.trigger(container, "acSave");
        });
        choose("miItemEdit");
        ui.verify();
    }

    // Gives "key|employee" for each row of the whole table, not just this paper's, so an empty
    // list means that nobody holds a lock on anything.
    QStringList locks() { return db.rows("select OBJECT_ID, LOCKED_BY from CORE_LOCKED_OBJECTS"); }

    /// The paper's lock taken by that login, as its edit in another program takes it.
    void lockAs(const QString& login)
    {
        // A connection under the login's own name makes the server record that member as the
        // holder, whoever the services are running for.
        Connection other(db.options(login));
        other.defaultTransaction().execute(Sql{"execute procedure CORE_LOCK_OBJECT(:KEY)"},
                                           {{"KEY", LeadScheduleLockKey(scheduleID, auditID)}});
        // The lock is a row of a table: other connections see it only after the commit, and it
        // stays when this connection closes.
        other.defaultTransaction().commit();
    }
};

// Two edits in one session, with the trial balance changed between them. Row 4 is the telling one:
// it belongs to 501 with the note "Counted" at first and to 502 afterwards, so notes kept by
// position would land on the wrong account.
TEST_F(LeadScheduleWorkbook, ANoteFollowsItsAccountAcrossRefillsAndAVanishedAccountIsStruckOutBelow)
{
    services.restart("ANNA");
    editWorkbook([&](Worksheet sheet) {
        EXPECT_THAT(rowsOf(sheet, 7), ElementsAre("A|Assets||", "A1|Cash||", "501|Cash in hand|100|", "503|Bank|20|",
                                                  "A1|Total: Cash|120|", "A|Total: Assets|120|"));
        sheet.cell(rowOf(sheet, "501"), 5).setValue("Counted");
        sheet.cell(rowOf(sheet, "503"), 5).setValue("Confirmed");
        EXPECT_EQ(locks(), QStringList{LeadScheduleLockKey(scheduleID, auditID) + "|" + QString::number(anna)});
    });
    EXPECT_THAT(storedRows(7), ElementsAre("A|Assets||", "A1|Cash||", "501|Cash in hand|100|Counted",
                                           "503|Bank|20|Confirmed", "A1|Total: Cash|120|", "A|Total: Assets|120|"));
    EXPECT_THAT(locks(), testing::IsEmpty());

    // The client's trial balance changes: cash in hand is gone, a new account comes before the bank.
    store("AD_TB_START", cash, {0, 0, 0, 0, 0, 0});
    // The opening balance sheet figure and the control figure come from different tables. Both are
    // cleared, so that the account has no figure left to keep it in the schedule.
    store("AD_TB_FINISH", cash, {0, 0, 0, 0, 0, 0});
    const qint64 till = addAccount("502", "Till", cashLine);
    // The fifth figure is the closing debit, so the till has 15 in the final column.
    store("AD_TB_START", till, {0, 0, 0, 0, 15, 0});
    editWorkbook([&](Worksheet sheet) {
        // The total is 15 + 20 = 35. The struck-out line keeps its old 100 and its note below the
        // totals, and is not added into them.
        EXPECT_THAT(rowsOf(sheet, 8),
                    ElementsAre("A|Assets||", "A1|Cash||", "502|Till|15|", "503|Bank|20|Confirmed",
                                "A1|Total: Cash|35|", "A|Total: Assets|35|", "~501|Cash in hand|100|Counted"));
    });
}

TEST_F(LeadScheduleWorkbook, ASecondMemberIsOfferedToReadAndTheLockGoesAlsoAfterAFailedSave)
{
    services.restart("ANNA");
    ui.expectDialog<TVelOleContainerExcel>([&](QWidget& container) {
        // While Anna edits, Ben is refused the workbook; he declines to read it, and nothing changes.
        Connection other(db.options("BEN"));
        // Read over Ben's connection, so the lock is shown to be committed and visible to others,
        // not merely pending in Anna's transaction.
        const Value held =
            other.defaultTransaction().scalar(Sql{"select LOCKED_BY from CORE_LOCKED_OBJECTS where OBJECT_ID = :KEY"},
                                              {{"KEY", LeadScheduleLockKey(scheduleID, auditID)}});
        EXPECT_EQ(held.toInt64(), anna);
        // The engagement is completed meanwhile, so her save is refused.
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
        auto& book = dynamic_cast<Workbook&>(container.findChild<OfficeEditor*>()->document());
        book.sheet(1).cell(3, 5).setValue("Too late");
        ui.expectError("could not be stored");
        ui.trigger(container, "acSave");
        // Settles the expected error before the next message is announced, so that the refusal is
        // tied to the save and not to the closing.
        ui.verify();
        // The refused save leaves the workbook changed, so closing it asks. "No" drops the change;
        // only then does the dialog end and the lock go.
        ui.expectMessage("Save changes?", "No");
        container.close();
    });
    choose("miItemEdit");
    ui.verify();
    EXPECT_THAT(locks(), testing::IsEmpty()) << "the lock goes with the failed save";
    EXPECT_THAT(storedRows(2), ElementsAre("<none>"));

    // The engagement is opened again, so that what stops Ben below is the lock and not the
    // completion. Anna's own lock went with her dialog, hence the new one taken for her.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", {{"A", auditID}});
    lockAs("ANNA");
    services.restart("BEN");
    ui.expectMessage("Document is edited by another user. Do you want to open it as read-only?", "No");
    choose("miItemEdit");
    ui.verify();
    EXPECT_THAT(locks(), ElementsAre(LeadScheduleLockKey(scheduleID, auditID) + "|" + QString::number(anna)));
    EXPECT_THAT(storedRows(2), ElementsAre("<none>"));
    // Nor may he load a workbook from a file over hers meanwhile.
    ui.expectFile(writeFile("returned.xlsx", templateWorkbook()));
    // Here the file is asked for first and the lock refused afterwards. The message offers no
    // reading, since loading has no read-only form.
    ui.expectMessage("Document is edited by another user.");
    choose("miItemLoadFromFile");
    ui.verify();
    EXPECT_THAT(storedRows(2), ElementsAre("<none>"));
    EXPECT_THAT(locks(), ElementsAre(LeadScheduleLockKey(scheduleID, auditID) + "|" + QString::number(anna)));
}

// The template is a sound workbook that merely lacks the defined name, so it opens and the fill is
// what refuses it. The refusal has to leave neither a stored copy nor a lock behind.
TEST_F(LeadScheduleWorkbook, AWorkbookWithoutTheLeadSchedulesRangeIsRefusedAndNothingChanges)
{
    Workbook book;
    book.sheet(1).cell(1, 1).setValue("No range here");
    db.execute("update AS_IT_LEADSCHEDULE_DETAILS set LS_TEMPLATE_DATA = :D where ITEM_ID = :I and AUDIT_ID = :A",
               {{"D", CompressStream(book.save(OfficeFormat::Xlsx))}, {"I", scheduleID}, {"A", auditID}});
    services.restart("ANNA");
    ui.expectError("The workbook has no range named \"Document.LeadSchedule\"");
    choose("miItemEdit");
    ui.verify();
    EXPECT_THAT(storedRows(2), ElementsAre("<none>"));
    EXPECT_THAT(locks(), testing::IsEmpty());

    // A damaged file is refused as well.
    const QString damaged = writeFile("damaged.xlsx", "PK\x03\x04 not a workbook");
    // The text starts with the signature of a zip archive, as a real xlsx file does, so the first
    // bytes alone do not give it away; it fails when opened.
    ui.expectFile(damaged);
    ui.expectError("cannot be opened as a workbook");
    choose("miItemLoadFromFile");
    ui.verify();
    EXPECT_THAT(storedRows(2), ElementsAre("<none>"));
    EXPECT_THAT(locks(), testing::IsEmpty());
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

TEST_F(LeadScheduleWorkbook, ItsXmlNamesTheWorkbookAndItsKindAndTheBuiltInGridHasNone)
{
    services.restart("ANNA");
    const auto written = [&] {
        const QString path = folder.filePath("b12.xml");
        b12().SaveToXML(path);
        // Drops the loaded paper, so that the second call reads the kind and template changed in
        // the database in between.
        b12().Unload();
        return xml::Document::fromText(QString::fromUtf8(readFile(path))).root();
    };
    xml::Element item = written();
    EXPECT_EQ(item.attribute("DefaultFileName"), QString("leadschedule_%1.xlsx").arg(scheduleID));
    EXPECT_EQ(item.attribute("FileName"), QString("files/Item_%1.xlsx").arg(scheduleID));
    EXPECT_EQ(item.attribute("LSType"), "wptXLSX");
    EXPECT_EQ(item.attribute("HasFile"), "true") << "the methodology's template counts";

    db.execute("update AS_IT_LEADSCHEDULE_DETAILS set LS_TYPE = 0, LS_TEMPLATE_DATA = null where ITEM_ID = :I and "
               "AUDIT_ID = :A",
               {{"I", scheduleID}, {"A", auditID}});
    item = written();
    EXPECT_EQ(item.attribute("LSType"), "wptSimple");
    EXPECT_EQ(item.attribute("HasFile"), "false");
    // The grid's paper still gets a file name, now ending in .xls, although it has no file.
    // HasFile is the attribute that tells whether there is one.
    EXPECT_EQ(item.attribute("FileName"), QString("files/Item_%1.xls").arg(scheduleID));
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

// The path is file, read, tickmark made in the database, key written back into the sheet, sheet
// stored. Storing the file's bytes as they came would lose the key.
TEST_F(LeadScheduleWorkbook, AWorkbookLoadedFromAFileIsStoredWithTheKeysOfTheTickmarksItsReadMade)
{
    db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('✓', 'AGREED')");
    // Takes the place of the fixture's empty merge data, so that the range "Document.Tickmarks"
    // finds something to read it. It has to be registered before the file is loaded.
    RegisterItemTemplateData([](IAuditDataItem& item) { return std::make_unique<TickmarksOnly>(item); });
    Workbook book(templateWorkbook());
    Worksheet sheet = book.sheet(1);
    // The block stands in rows 10 and 11, clear of the schedule's range. The empty first cell
    // under TICKMARK_ID marks a tickmark that has no key yet, which is what makes the read create
    // one.
    sheet.range({10, 1, 11, 3})
        .setValues(
            {{"TICKMARK_ID", "TICKMARK_SYMBOLS", "TICKMARK_TEXT"}, {QVariant(), "✓", "Agreed to the bank letter"}});
    book.defineName("Document.Tickmarks", sheet.range({10, 1, 11, 3}));
    const QString file = writeFile("returned.xlsx", book.save(OfficeFormat::Xlsx));
    services.restart("ANNA");
    ui.expectFile(file);
    choose("miItemLoadFromFile");
    ui.verify();
    const Value made = db.scalar("select TICKMARK_ID from AD_TICKMARKS where AUDIT_ID = :A", {{"A", auditID}});
    ASSERT_FALSE(made.isNull());
    const Value data = db.scalar("select LS_DATA from AD_IT_LEADSCHEDULE_DETAILS where ITEM_ID = :I and AUDIT_ID = :A",
                                 {{"I", scheduleID}, {"A", auditID}});
    ASSERT_FALSE(data.isNull());
    Workbook stored(DecompressStream(data.toBytes()), OfficeFormat::Xlsx);
    // Loading does not fill in the schedule's lines, so nothing has moved the block and the key is
    // still looked for in A11.
    EXPECT_EQ(stored.sheet(1).cell(11, 1).text(), made.toString()) << "the stored workbook knows its tickmark";
    EXPECT_THAT(locks(), testing::IsEmpty());
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

TEST_F(LeadScheduleWorkbook, TheBuiltInFormOfAWorkbookPaperOpensReadOnlyOnceThePaperIsCompleted)
{
    services.restart("ANNA");
    // The open paper has to come first, since the completion of the second pass is not undone.
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed);
        if (completed)
            b12().DoComplete(true, QDateTime::currentDateTime());
        ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
            EXPECT_EQ(form.IsReadOnly(), completed);
            // The six rows are the headings A and A1, the accounts 501 and 503, and the totals of
            // A1 and A. The form shows them although the paper's kind is the workbook.
            EXPECT_EQ(form.DM().mtLeadSchedule.rowCount(), 6);
            ui.trigger(form, "acClose");
        });
        choose("miItemBuildInForm");
        ui.verify();
    }
    EXPECT_THAT(locks(), testing::IsEmpty()) << "the grid takes no lock";
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

TEST_F(LeadScheduleWorkbook, TheEngagementFileHasTheFilledWorkbookAndItsPdfUnderThePapersKey)
{
    services.restart("ANNA");
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.filePath("file"));
    settings.SetSaveFileAsPDF(true);
    settings.SetCreateHTMLFiles(false);
    makeFolder(folder.filePath("file/items"));
    const xml::Document steps;
    const xml::Element section = steps.ensureRoot("Step");
    b12().SaveToAuditArchive(settings, section);
    // Writes the list of files that is read below from js/files_json.js. It comes after
    // SaveToAuditArchive, which is what adds the paper's files to the settings.
    settings.SaveJSON();

    const QString name = "Item_" + QString::number(scheduleID);
    const xml::Element item = section.child("Item");
    EXPECT_EQ(item.attribute("Link"), name + ".xlsx");
    EXPECT_EQ(item.attribute("PDF"), name + ".pdf");
    EXPECT_EQ(item.attribute("LSType"), "wptXLSX");
    Workbook written(readFile(folder.filePath("file/items/files/" + name + ".xlsx")), OfficeFormat::Xlsx);
    EXPECT_THAT(rowsOf(written.sheet(1), 7), ElementsAre("A|Assets||", "A1|Cash||", "501|Cash in hand|100|",
                                                         "503|Bank|20|", "A1|Total: Cash|120|", "A|Total: Assets|120|"))
        << "the copy in the file is filled with the engagement's rows";
    const QString pdf = pdfText(readFile(folder.filePath("file/items/files/" + name + ".pdf")));
    for (const char* shown : {"501", "Bank", "120"})
        EXPECT_THAT(pdf.toStdString(), testing::HasSubstr(shown));
    const QString list = QString::fromUtf8(readFile(folder.filePath("file/js/files_json.js")));
    for (const QString& file : {name + ".xml", "files/" + name + ".xlsx", "files/" + name + ".pdf"})
        EXPECT_THAT(list.toStdString(), testing::HasSubstr(file.toStdString())) << "the viewer lists it";
    EXPECT_THAT(storedRows(2), ElementsAre("<none>")) << "writing the file stores nothing";
    EXPECT_THAT(locks(), testing::IsEmpty());

    // The built-in grid has no workbook to write: its paper goes as its XML alone.
    db.execute("update AS_IT_LEADSCHEDULE_DETAILS set LS_TYPE = 0, LS_TEMPLATE_DATA = null where ITEM_ID = :I and "
               "AUDIT_ID = :A",
               {{"I", scheduleID}, {"A", auditID}});
    // The paper was loaded as a workbook above; without this it would be written again under its
    // old kind.
    b12().Unload();
    TAuditDataArchiveSettings simple;
    simple.SetDestFolder(folder.filePath("simple"));
    simple.SetCreateHTMLFiles(false);
    makeFolder(folder.filePath("simple/items"));
    const xml::Element other = xml::Document().ensureRoot("Step");
    b12().SaveToAuditArchive(simple, other);
    EXPECT_FALSE(other.child("Item").hasAttribute("Link"));
    EXPECT_FALSE(other.child("Item").hasAttribute("LSType"));
    // The list is exact: no workbook, no PDF, and no files_json.js either, as SaveJSON is not
    // called for these settings.
    EXPECT_EQ(filesBelow(folder.filePath("simple")), QStringList{"items/" + name + ".xml"});
}

// Ben lacks the right to save and Anna holds the lock, yet reading must work: he gets the template
// filled with the current rows. Closing is expected to ask nothing, and Anna's lock must survive
// it.
TEST_F(LeadScheduleWorkbook, ASecondMemberWhoMayNotSaveReadsTheFilledWorkbookAndLeavesNoCopyBehind)
{
    db.execute("update AS_ACL_STEP_ITEMS set CAN_SAVE = 0 where AUDIT_ID = :A and ITEM_ID = :I and EMPLOYEE_ID = :E",
               {{"A", auditID}, {"I", scheduleID}, {"E", ben}});
    lockAs("ANNA");
    services.restart("BEN");
    ui.expectMessage("Document is edited by another user. Do you want to open it as read-only?", "Yes");
    ui.expectDialog<TVelOleContainerExcel>([&](QWidget& container) {
        auto& book = dynamic_cast<Workbook&>(container.findChild<OfficeEditor*>()->document());
        EXPECT_THAT(rowsOf(book.sheet(1), 3), ElementsAre("A|Assets||", "A1|Cash||"));
        container.close();
    });
    choose("miItemEdit");
    ui.verify();
    // The pattern matches the paper's default file name, "leadschedule_" and its key, so a working
    // copy left in the temporary folder would be found.
    EXPECT_THAT(QDir(GetTempFolder()).entryList({"*leadschedule*"}, QDir::Files), testing::IsEmpty());
    EXPECT_THAT(locks(), ElementsAre(LeadScheduleLockKey(scheduleID, auditID) + "|" + QString::number(anna)));
    EXPECT_THAT(storedRows(2), ElementsAre("<none>"));
}

// Kind 7 stands for a value outside those the program knows. View is used, so the refusal comes
// from the kind and not from the rules of editing.
TEST_F(LeadScheduleWorkbook, AKindThatNoPluginServesIsRefused)
{
    db.execute("update AS_IT_LEADSCHEDULE_DETAILS set LS_TYPE = 7 where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", scheduleID}, {"A", auditID}});
    services.restart("ANNA");
    ui.expectError("Unsupported file type.");
    choose("miItemView");
    ui.verify();
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

// The trial balance moves after the paper was signed off: a copy saved to a file shows, as the paper's view does, the
// figures it was completed or checked with, not the new ones.
TEST_F(LeadScheduleWorkbook, ACopySavedOfACompletedOrCheckedPaperKeepsTheFiguresItWasSignedOffWith)
{
    // Each pass removes the paper's marks and stored workbook and puts cash back to 100, because
    // the pass before left it signed off and the trial balance at 150.
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "checked" : "completed");
        db.execute("delete from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                   {{"I", scheduleID}, {"A", auditID}});
        db.execute("delete from AD_IT_LEADSCHEDULE_DETAILS where ITEM_ID = :I and AUDIT_ID = :A",
                   {{"I", scheduleID}, {"A", auditID}});
        store("AD_TB_START", cash, {0, 0, 0, 0, 100, 0});
        services.restart("ANNA");
        // An edit that changes nothing still fills and saves the workbook, which fixes the 100 in
        // the stored copy before the sign-off.
        editWorkbook([&](Worksheet) {});
        ASSERT_THAT(storedRows(3), ElementsAre("A|Assets||", "A1|Cash||"));
        ASSERT_EQ(storedRows(4).last(), "501|Cash in hand|100|");
        if (checked)
            db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON) "
                       "values (:I, :A, 1, current_timestamp) matching (ITEM_ID, AUDIT_ID)",
                       {{"I", scheduleID}, {"A", auditID}});
        else
            b12().DoComplete(true, QDateTime::currentDateTime());
        store("AD_TB_START", cash, {0, 0, 0, 0, 150, 0});
        // A fresh start makes the paper read the trial balance with 150, so the 100 below can only
        // come from the stored workbook. A refill would show 150 and totals of 170 in place of
        // 120.
        services.restart("ANNA");
        const QString path = folder.filePath(checked ? "checked.xlsx" : "completed.xlsx");
        b12().SaveToFile(path);
        Workbook copy(readFile(path), OfficeFormat::Xlsx);
        EXPECT_THAT(rowsOf(copy.sheet(1), 7),
                    ElementsAre("A|Assets||", "A1|Cash||", "501|Cash in hand|100|", "503|Bank|20|",
                                "A1|Total: Cash|120|", "A|Total: Assets|120|"));
    }
}

// The engagement file is the record of what was signed off: a completed or checked paper's workbook goes into it with
// the figures it had, as its view and its saved copy show them, though the trial balance moved since.
TEST_F(LeadScheduleWorkbook, TheEngagementFileHasACompletedOrCheckedPapersWorkbookWithTheFiguresItWasSignedOffWith)
{
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "checked" : "completed");
        db.execute("delete from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                   {{"I", scheduleID}, {"A", auditID}});
        db.execute("delete from AD_IT_LEADSCHEDULE_DETAILS where ITEM_ID = :I and AUDIT_ID = :A",
                   {{"I", scheduleID}, {"A", auditID}});
        store("AD_TB_START", cash, {0, 0, 0, 0, 100, 0});
        services.restart("ANNA");
        editWorkbook([&](Worksheet) {});
        ASSERT_EQ(storedRows(4).last(), "501|Cash in hand|100|");
        // The check is written straight into the table, while the completion goes through the
        // paper's own method; either mark alone has to be enough to keep the figures.
        if (checked)
            db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON) "
                       "values (:I, :A, 1, current_timestamp) matching (ITEM_ID, AUDIT_ID)",
                       {{"I", scheduleID}, {"A", auditID}});
        else
            b12().DoComplete(true, QDateTime::currentDateTime());
        store("AD_TB_START", cash, {0, 0, 0, 0, 150, 0});
        services.restart("ANNA");
        const QString target = folder.filePath(checked ? "checked" : "completed");
        TAuditDataArchiveSettings settings;
        settings.SetDestFolder(target);
        settings.SetCreateHTMLFiles(false);
        makeFolder(target + "/items");
        const xml::Element section = xml::Document().ensureRoot("Step");
        b12().SaveToAuditArchive(settings, section);
        // The workbook is taken from the engagement file's own folder, under the paper's key, so
        // it is the archived copy that is compared and not the stored one.
        Workbook written(readFile(target + "/items/files/Item_" + QString::number(scheduleID) + ".xlsx"),
                         OfficeFormat::Xlsx);
        EXPECT_THAT(rowsOf(written.sheet(1), 7),
                    ElementsAre("A|Assets||", "A1|Cash||", "501|Cash in hand|100|", "503|Bank|20|",
                                "A1|Total: Cash|120|", "A|Total: Assets|120|"));
    }
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

// A template with a sheet per layout, the one-column sheet hidden: for a one-column engagement that sheet shows and the
// other is hidden, also when a completed paper's copy fills only its completion fields and leaves the rows as they
// were.
TEST_F(LeadScheduleWorkbook, TheSheetOfTheEngagementsLayoutShowsAlsoOnACompletedPapersCopy)
{
    Workbook book;
    Worksheet one = book.sheet(1);
    one.setName("One column");
    one.range({1, 1, 1, 3}).setValues({{true, "ITEM_CODE", "FINAL_VALUE"}});
    // The names end in 1C and 6C in place of the plain "Document.LeadSchedule", and each sheet
    // asks for a field of its own layout: FINAL_VALUE for one column, FINAL_CB_DR for six.
    book.defineName("Document.LeadSchedule1C", one.range({1, 1, 2, 3}));
    Worksheet six = book.addSheet("Six columns");
    six.range({1, 1, 1, 3}).setValues({{true, "ITEM_CODE", "FINAL_CB_DR"}});
    book.defineName("Document.LeadSchedule6C", six.range({1, 1, 2, 3}));
    // Hidden only after the second sheet exists, since a workbook must keep at least one visible
    // sheet. The template thus starts with the wrong sheet showing, and the copy has to swap both.
    one.setVisible(false);
    db.execute("update AS_IT_LEADSCHEDULE_DETAILS set LS_TEMPLATE_DATA = :D where ITEM_ID = :I and AUDIT_ID = :A",
               {{"D", CompressStream(book.save(OfficeFormat::Xlsx))}, {"I", scheduleID}, {"A", auditID}});
    services.restart("ANNA");
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed ? "completed" : "open");
        if (completed)
            b12().DoComplete(true, QDateTime::currentDateTime());
        const QString path = folder.filePath(completed ? "completed.xlsx" : "open.xlsx");
        b12().SaveToFile(path);
        Workbook copy(readFile(path), OfficeFormat::Xlsx);
        EXPECT_TRUE(copy.sheet(1).isVisible());
        EXPECT_FALSE(copy.sheet(2).isVisible());
        // The first line is the heading "A". The paper was never edited, so the completed copy
        // starts from the bare template and its row 2 stays blank.
        EXPECT_EQ(copy.sheet(1).cell(2, 2).text(), completed ? "" : "A") << "only the open paper's rows are filled";
    }
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

// A workbook loaded from a file changes what the paper holds as an edit does, so Load from file keeps Edit's rules, and
// tells them before a file is chosen: a paper that a colleague checked or completed is refused in Edit's words, and
// one that the member completed herself asks first. The server's refusal of the lock came only after the file.
TEST_F(LeadScheduleWorkbook, LoadFromFileKeepsTheRulesOfEditAndTellsThemBeforeAFileIsChosen)
{
    const QString file = writeFile("returned.xlsx", templateWorkbook());
    // `marks` must name the flag, its time and the member in that order, to match the values 1,
    // current_timestamp and :E. The old row is deleted first, so a case has no mark but its own.
    const auto mark = [&](const QString& marks, qint64 by) {
        db.execute("delete from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                   {{"I", scheduleID}, {"A", auditID}});
        db.execute("insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, " + marks +
                       ") values (:I, :A, 1, current_timestamp, :E)",
                   {{"I", scheduleID}, {"A", auditID}, {"E", by}});
    };
    const struct
    {
        const char* what;
        QString marks;
        qint64 by;
        const char* told;
        const char* answer;
        bool stored;
    } cases[] = {
        {"checked by Ben", "CHECKED, CHECKED_ON, CHECKED_BY", ben, "The document is checked", nullptr, false},
        {"completed by Ben", "COMPLETED, COMPLETED_ON, COMPLETED_BY", ben, "The document is completed", nullptr, false},
        {"completed by Anna, kept", "COMPLETED, COMPLETED_ON, COMPLETED_BY", anna,
         "The document is completed.  Do you want to edit it?", "No", false},
        {"completed by Anna, loaded", "COMPLETED, COMPLETED_ON, COMPLETED_BY", anna,
         "The document is completed.  Do you want to edit it?", "Yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mark(c.marks, c.by);
        services.restart("ANNA");
        if (c.answer) {
            ui.expectMessage(c.told, c.answer);
            // A file is announced only where the member goes on. In the other cases none is, so
            // asking for one before the refusal would not pass unnoticed.
            if (c.stored)
                ui.expectFile(file);
        } else {
            ui.expectError(c.told);
        }
        choose("miItemLoadFromFile");
        ui.verify();
        // A loaded workbook is stored as it came, without the schedule's lines, so row 2 of the
        // template reads "|||".
        EXPECT_EQ(storedRows(2), QStringList{c.stored ? "|||" : "<none>"});
        EXPECT_THAT(locks(), testing::IsEmpty());
    }
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

// A workbook paper whose methodology gave no template and whose team stored none has nothing to edit: it says so,
// takes no lock and stores nothing.
TEST_F(LeadScheduleWorkbook, AWorkbookPaperWithoutAnyWorkbookSaysSoOnEdit)
{
    // The kind stays 2, so Edit still looks for a workbook and does not fall back to the built-in
    // grid.
    db.execute("update AS_IT_LEADSCHEDULE_DETAILS set LS_TEMPLATE_DATA = null where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", scheduleID}, {"A", auditID}});
    services.restart("ANNA");
    ui.expectError("There is no template file");
    choose("miItemEdit");
    ui.verify();
    EXPECT_EQ(storedRows(2), QStringList{"<none>"});
    EXPECT_THAT(locks(), testing::IsEmpty());
}

} // namespace
} // namespace quenley::test
