/*
 * Tests the lead schedule paper: its type, report level, workbook and chosen account lines, from
 * the item class up to its editor and to two users working at once. LeadSchedules works on items
 * directly, LeadScheduleEditor adds the form, and LeadScheduleLinesOnServer puts a second login on
 * its own connection while the editor is open. In these fixtures a negative auditID means the
 * methodology and any other value an engagement's copy, so it has to be set before a method is
 * read. The tests reread the method or query the tables after a save, so that they check what was
 * stored and not what an object still holds.
 */
#include "content_fixture.h"

#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "methodology/item_editors/lead_schedule/lead_schedule_form.h"
#include "methodology/item_editors/lead_schedule/lead_schedule_item.h"
#include "methodology/model/packages/import_context.h"
#include "platform/system/desktop.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "ui/settings/vel_properties.h"

#include <QFileInfo>

namespace quenley::test {
namespace {

using testing::HasSubstr;

class LeadSchedules : public ContentItems
{
protected:
    // Inserts an account line into the given table of the sample methodology and returns its new
    // ID, which can serve as the parent of a further line. Without a parent the line stands at the
    // top level.
    qint64 addLine(const QString& table, const QString& code, const Value& parent = {})
    {
        return insertRow(
                   db, table,
                   {{"STEP_ID", methodID}, {"ITEM_SHIF", code}, {"ITEM_NAME", "Line " + code}, {"PARENT_ID", parent}},
                   "ITEM_ID")
            .toInt64();
    }

    // The codes of the lines chosen for a paper, sorted so that they can be compared with a fixed
    // list. Joining on the methodology's own lines turns the stored IDs into codes.
    QStringList chosen(const QString& code)
    {
        const QString table = auditID < 0 ? "IT_LEADSCHEDULE_FSITEMS" : "AS_IT_LEADSCHEDULE_FSITEMS";
        return db.rows("select F.ITEM_CODE from " + table +
                           " S join AUDIT_ACCOUNT_FSITEMS F on F.ITEM_ID = S.FSITEM_ID"
                           " where S.ITEM_ID = :ID and F.STEP_ID = :METHOD order by F.ITEM_CODE",
                       {{"ID", itemID(code)}, {"METHOD", methodID}});
    }

    // Read through stored() this gives the plain workbook; read through db.scalar() it gives the
    // compressed bytes, which need DecompressStream before a comparison.
    static constexpr char kTemplate[] = "select LS_TEMPLATE_DATA from IT_LEADSCHEDULE_DETAILS where ITEM_ID = :ID";
};

// Each step works in its own block on a freshly read method, so a value can reach the next step
// only through the database.
TEST_F(LeadSchedules, StoreTheirTypeLevelAndWorkbook)
{
    {
        const auto method = reread();
        addItem<TAuditStructLeadSchedule>(*method, "C", sitLeadSchedule, "C2");
    }
    // A new schedule has type 1, level 0 and no workbook; rows() joins the columns with "|" and
    // writes a null as "<null>".
    EXPECT_EQ(db.rows("select LS_TYPE, LS_REPORT_LEVEL, LS_TEMPLATE_DATA from IT_LEADSCHEDULE_DETAILS"
                      " where ITEM_ID = :ID",
                      {{"ID", itemID("C2")}}),
              QStringList({"1|0|<null>"}));
    {
        const auto method = reread();
        auto& schedule = item<TAuditStructLeadSchedule>(*method, "C2");
        EXPECT_FALSE(schedule.HasFile());
        schedule.LoadFromFile(write("cash.xlsm", "workbook bytes"));
        schedule.SetLSType(wptXLSM);
        schedule.SetLSReportLevel(-1);
        schedule.Save();
    }
    EXPECT_EQ(stored(kTemplate, "C2"), "workbook bytes");
    const auto method = reread();
    auto& schedule = item<TAuditStructLeadSchedule>(*method, "C2");
    // HasFile() must answer without the bytes being in memory, and SaveToFile() below must then
    // fetch them itself.
    EXPECT_TRUE(schedule.HasFile());
    EXPECT_FALSE(schedule.DataLoaded()) << "the workbook is read when it is needed";
    EXPECT_EQ(schedule.LSType(), wptXLSM);
    EXPECT_EQ(schedule.LSReportLevel(), -1);
    schedule.SaveToFile(folder.filePath("out.xlsm"));
    EXPECT_EQ(readFile(folder.filePath("out.xlsm")), "workbook bytes");

    // A file that cannot be read leaves the workbook as it was.
    EXPECT_THAT(errorOf([&] { schedule.LoadFromFile(folder.filePath("missing.xlsx")); }), HasSubstr("missing.xlsx"));
    // Saving after the failed load shows that the item was not left with an empty or half-read
    // workbook that would replace the stored one.
    schedule.Save();
    EXPECT_EQ(stored(kTemplate, "C2"), "workbook bytes");
}

// The type and the level are written only where this editor changed them since it read or wrote the row, so that a
// colleague's save of the other one meanwhile stays; in the methodology and in an engagement's copy alike.
TEST_F(LeadSchedules, ASaveKeepsTheSettingAColleagueChangedMeanwhile)
{
    {
        const auto method = reread();
        addItem<TAuditStructLeadSchedule>(*method, "C", sitLeadSchedule, "C2");
    }
    // The engagement is made after C2 was saved, so that its copy contains C2 too.
    const qint64 engagement = addBareEngagement(db, methodID);
    for (const qint64 audit : {qint64{-1}, engagement}) {
        SCOPED_TRACE(audit < 0 ? "methodology" : "engagement's copy");
        // Set before reread() and itemID() are used, as it decides whose paper they find.
        auditID = audit;
        const auto settings = [&] {
            return db.rows(QString("select LS_TYPE, LS_REPORT_LEVEL from ") + (audit < 0 ? "" : "AS_") +
                               "IT_LEADSCHEDULE_DETAILS where ITEM_ID = :ID" + (audit < 0 ? "" : " and AUDIT_ID = :A"),
                           {{"ID", itemID("C2")}, {"A", audit}});
        };
        // Both objects are read before either is saved, so each holds values that the other's save
        // makes stale.
        const auto mine = reread();
        auto& my = item<TAuditStructLeadSchedule>(*mine, "C2");
        const auto theirs = reread();
        auto& their = item<TAuditStructLeadSchedule>(*theirs, "C2");
        their.SetLSReportLevel(-1);
        their.Save();
        my.SetLSType(wptXLSX);
        my.Save();
        // From 1|0 their save gives 1|-1 and mine 2|-1. Had mine written both columns, my old
        // level 0 would have come back and given 2|0.
        EXPECT_EQ(settings(), QStringList{"2|-1"});
        // Each goes on from what it wrote: my level, then their type.
        my.SetLSReportLevel(3);
        my.Save();
        their.SetLSType(wptXLSM);
        their.Save();
        // My level gives 2|3, then their type gives 3|3. Their object still holds level -1, which
        // must not be written again merely because it once was changed there.
        EXPECT_EQ(settings(), QStringList{"3|3"});
    }
}

// Clearing has to hold at each way out: the file on disk, the package data, the stored column and
// the item read again.
TEST_F(LeadSchedules, ClearedHaveNoWorkbookToWriteAndStoreNone)
{
    {
        const auto method = reread();
        auto& schedule = item<TAuditStructLeadSchedule>(*method, "B12");
        schedule.LoadFromFile(write("cash.xlsx", "workbook bytes"));
        schedule.Save();
    }
    // The target already has content, so that writing an empty file over it would show.
    const QString target = write("kept.xlsx", "what was there");
    {
        const auto method = reread();
        auto& schedule = item<TAuditStructLeadSchedule>(*method, "B12");
        schedule.ClearData();
        EXPECT_FALSE(schedule.HasFile());
        schedule.SaveToFile(target);
        EXPECT_EQ(readFile(target), "what was there") << "a cleared workbook writes nothing over a file";
        EXPECT_TRUE(schedule.PackageData().isEmpty());
        schedule.Save();
    }
    // The column becomes null and does not keep an empty workbook, which is what makes HasFile()
    // false after the next reading.
    EXPECT_EQ(stored(kTemplate, "B12"), "<null>");
    const auto method = reread();
    EXPECT_FALSE(item<TAuditStructLeadSchedule>(*method, "B12").HasFile());
}

// Three tables take part: IT_ holds the methodology's template, AS_ the engagement's copy and AD_
// the engagement's own working paper. B12 gets an AD_ row and B13 does not, so one save of each
// shows where the values go.
TEST_F(LeadSchedules, InAnEngagementWriteTheirOwnWorkingPaperOnceTheyHaveOne)
{
    {
        const auto method = reread();
        // Both papers are stored before the engagement is made, so that its copy has them.
        addItem<TAuditStructLeadSchedule>(*method, "B.1", sitLeadSchedule, "B13");
        auto& schedule = item<TAuditStructLeadSchedule>(*method, "B12");
        schedule.LoadFromFile(write("template.xlsx", "template"));
        schedule.Save();
    }
    auditID = addBareEngagement(db, methodID);
    // The row is written directly to the table, so the data must be compressed here as the item
    // expects to read it.
    db.execute("insert into AD_IT_LEADSCHEDULE_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA) values (:ID, :AUDIT_ID, :DATA)",
               {{"ID", itemID("B12")}, {"AUDIT_ID", auditID}, {"DATA", CompressStream("engagement's own")}});
    {
        const auto method = reread();
        auto& own = item<TAuditStructLeadSchedule>(*method, "B12");
        auto& copied = item<TAuditStructLeadSchedule>(*method, "B13");
        EXPECT_TRUE(own.IsAD());
        EXPECT_FALSE(copied.IsAD());
        // The own working paper takes precedence over the template that the engagement was made
        // from.
        EXPECT_EQ(own.PackageData(), "engagement's own");
        own.SetLSReportLevel(2);
        own.LoadFromFile(write("edited.xlsx", "edited"));
        own.Save();
        copied.SetLSReportLevel(3);
        copied.Save();
    }
    const Params audit{{"AUDIT_ID", auditID}};
    // B12 keeps level 0 in the copy because its new level 2 went to the AD_ row, while B13,
    // without such a row, has its 3 here.
    EXPECT_EQ(
        db.rows("select S.ITEM_SHIF, D.LS_REPORT_LEVEL from AS_IT_LEADSCHEDULE_DETAILS D join AS_AUDIT_STEP_ITEMS S"
                " on S.ITEM_ID = D.ITEM_ID and S.AUDIT_ID = D.AUDIT_ID where D.AUDIT_ID = :AUDIT_ID"
                " order by S.ITEM_SHIF",
                audit),
        QStringList({"B12|0", "B13|3"}));
    EXPECT_EQ(db.rows("select LS_REPORT_LEVEL from AD_IT_LEADSCHEDULE_DETAILS where AUDIT_ID = :AUDIT_ID", audit),
              QStringList({"2"}));
    EXPECT_EQ(
        QString(DecompressStream(
            db.scalar("select LS_DATA from AD_IT_LEADSCHEDULE_DETAILS where AUDIT_ID = :AUDIT_ID", audit).toBytes())),
        "edited");
    EXPECT_EQ(stored(kTemplate, "B12"), "template") << "the methodology keeps its template";
}

// One paper goes out to a package and back into another section. The tests look into the package
// itself, then at the imported paper, and last at the same XML with its codes emptied.
TEST_F(LeadSchedules, TravelInPackagesWithTheirWorkbookAndLinesByCode)
{
    const qint64 cash = addLine("AUDIT_ACCOUNT_ITEMS", "10");
    addLine("AUDIT_ACCOUNT_ITEMS", "11", cash);
    addLine("AUDIT_ACCOUNT_ISITEMS", "70");
    const QString package = folder.filePath("schedule.brmp");
    const QByteArray ledger = sampleLedger();
    {
        const auto method = reread();
        auto& schedule = item<TAuditStructLeadSchedule>(*method, "B12");
        schedule.LoadFromFile(write("cash.xlsm", ledger));
        schedule.SetLSType(wptXLSM);
        schedule.Save();
        for (const char* code : {"11", "70"})
            db.execute("execute procedure ADD_IT_LS_FSITEMS_BY_CODE(:ITEM, :METHOD, :CODE)",
                       {{"ITEM", schedule.ID()}, {"METHOD", methodID}, {"CODE", code}});
    }
    // Read anew so that the workbook is not in memory before the export; otherwise the check after
    // it would say nothing about the export.
    const auto method = reread();
    auto& schedule = item<TAuditStructLeadSchedule>(*method, "B12");
    method->ExportItem(package, schedule, false);
    EXPECT_FALSE(schedule.DataLoaded()) << "the export reads the workbook and lets it go";
    // The package holds two entries for the paper, named by its ID: the workbook as .dat and the
    // settings and lines as .xml.
    const QMap<QString, QByteArray> entries = entriesOf(package);
    EXPECT_EQ(entries.value(QString::number(schedule.ID()) + ".dat"), ledger);
    const xml::Document document = xml::Document::fromBytes(entries.value(QString::number(schedule.ID()) + ".xml"));
    // The type travels by its name and not by its number.
    EXPECT_EQ(document.root().attribute("LSType"), "wptXLSM");

    // Into another section the lines come by their codes; an empty code brings none.
    std::vector<TBasicStepItem*> imported = method->ImportItemFromFile(package, sectionWithCode(*method, "C"));
    // Stops the test here, as the next lines use the first element.
    ASSERT_EQ(imported.size(), 1U);
    const qint64 copyID = imported[0]->ID();
    EXPECT_EQ(db.rows("select F.ITEM_CODE from IT_LEADSCHEDULE_FSITEMS S join AUDIT_ACCOUNT_FSITEMS F"
                      " on F.ITEM_ID = S.FSITEM_ID where S.ITEM_ID = :ID order by F.ITEM_CODE",
                      {{"ID", copyID}}),
              QStringList({"11", "70"}));
    // The cast to a reference throws if the import made an item of another class.
    auto& copy = dynamic_cast<TAuditStructLeadSchedule&>(*imported[0]);
    copy.Load();
    EXPECT_EQ(copy.LSType(), wptXLSM);
    EXPECT_EQ(DecompressStream(db.scalar("select LS_TEMPLATE_DATA from IT_LEADSCHEDULE_DETAILS where ITEM_ID = :ID",
                                         {{"ID", copyID}})
                                   .toBytes()),
              ledger);

    // The elements refer to nodes of the document, so setting the attribute in the loop changes
    // `blank` itself, even through a const reference.
    const xml::Document blank = xml::Document::fromBytes(entries.value(QString::number(schedule.ID()) + ".xml"));
    for (const xml::Element& line : blank.root().child("FSItems").children("FSItem"))
        line.setAttribute("Code", "");
    TImportContext context;
    copy.LoadFromXMLDocument(blank, context);
    // The count stays at the two lines from the first import.
    EXPECT_EQ(db.scalar("select count(*) from IT_LEADSCHEDULE_FSITEMS where ITEM_ID = :ID", {{"ID", copyID}}), 2)
        << "nothing is added for lines without a code";
}

// Importing a whole methodology makes new account lines with new IDs, so a link that kept the old
// ID would point into the source methodology.
TEST_F(LeadSchedules, ComeWithAWholeMethodologyUnderTheLinesNewIDs)
{
    addLine("AUDIT_ACCOUNT_ITEMS", "10");
    const qint64 sales = addLine("AUDIT_ACCOUNT_ISITEMS", "70");
    // The last argument 1 chooses the line; 0 would leave it out.
    db.execute("execute procedure UPDATE_IT_LS_FSITEMS(:ITEM, :LINE, 1)", {{"ITEM", itemID("B12")}, {"LINE", sales}});
    const QString package = folder.filePath("method.brm");
    reread()->ExportMethod(package);

    const qint64 importedID = TAuditStructMethods::ImportMethodFromFile(package, {});
    EXPECT_EQ(db.rows("select F.ITEM_CODE, F.STEP_ID from IT_LEADSCHEDULE_FSITEMS S"
                      " join AUDIT_ACCOUNT_FSITEMS F on F.ITEM_ID = S.FSITEM_ID"
                      " join AUDIT_STEP_ITEMS I on I.ITEM_ID = S.ITEM_ID"
                      " where I.ITEM_SHIF = 'B12' and F.STEP_ID = :METHOD",
                      {{"METHOD", importedID}}),
              QStringList({QString("70|%1").arg(importedID)}));
}

// ---------------------------------------------------------------------------------------------------------------------

class LeadScheduleEditor : public LeadSchedules
{
protected:
    // Clicks the box of the line with this code. It is a toggle, so on a line already chosen it
    // leaves the line out.
    static void tick(TAuditStructLeadScheduleForm& form, const QString& code)
    {
        GridDriver lines(form, "dgFSItems");
        lines.clickCheckBox(lines.rowOf("FSITEM_CODE", code), "IS_SELECTED");
    }
};

// The editor is opened three times on the same item: cancelled, saved with a workbook and lines,
// and saved after clearing.
TEST_F(LeadScheduleEditor, LoadsAMacroWorkbookTicksLinesAndStoresThemOnlyOnSave)
{
    const qint64 cash = addLine("AUDIT_ACCOUNT_ITEMS", "10");
    addLine("AUDIT_ACCOUNT_ITEMS", "11", cash);
    addLine("AUDIT_ACCOUNT_ISITEMS", "70");
    const QByteArray ledger = sampleLedger();
    // The capitals in the extension are deliberate input, as the type is taken from it below.
    const QString workbook = write("ledger.XLSM", ledger);
    const auto method = reread();
    auto& schedule = item<TAuditStructLeadSchedule>(*method, "B12");
    schedule.Unload();

    // edit() returns false for a cancelled editor and true for a saved one.
    EXPECT_FALSE(edit<TAuditStructLeadScheduleForm>(schedule, [&](TAuditStructLeadScheduleForm& form) {
        tick(form, "70");
        app.ui.trigger(form, "acCancel");
    }));
    EXPECT_EQ(chosen("B12"), QStringList());

    EXPECT_TRUE(edit<TAuditStructLeadScheduleForm>(schedule, [&](TAuditStructLeadScheduleForm& form) {
        form.cbWorkingPaperType.enter(int(wptSimple));
        // The states of the commands are read after the form has settled, since they follow the
        // type just entered.
        UiDriver::settle();
        for (const char* action : {"acFileLoad", "acFileSave", "acFileEdit", "acFileClear"})
            EXPECT_FALSE(UiDriver::isEnabled(form, action)) << action;
        form.cbWorkingPaperType.enter(int(wptXLS));
        UiDriver::settle();
        EXPECT_TRUE(UiDriver::isEnabled(form, "acFileLoad"));
        // A workbook type alone does not enable saving to a file; there has to be a workbook, and
        // none is loaded yet.
        EXPECT_FALSE(UiDriver::isEnabled(form, "acFileSave"));
        app.ui.expectFile(workbook);
        app.ui.trigger(form, "acFileLoad");
        // The loaded file overrides the type chosen by hand, here from wptXLS to wptXLSM.
        EXPECT_EQ(form.cbWorkingPaperType.value(), int(wptXLSM));
        tick(form, "11");
        tick(form, "70");
        app.ui.type(form, "seTBGroupLevel", "-5");
        // -5 is under the limit, so the save is refused and the form stays open with the ticks
        // kept. The next value, -1, is the lowest one allowed.
        app.ui.expectError("The value must be at least -1.");
        app.ui.trigger(form, "acSave");
        EXPECT_TRUE(form.isVisible());
        app.ui.type(form, "seTBGroupLevel", "-1");
        app.ui.screenshot(form, "lead_schedule_editor");
        app.ui.trigger(form, "acSave");
    }));
    EXPECT_EQ(chosen("B12"), QStringList({"11", "70"}));
    EXPECT_EQ(db.rows("select LS_TYPE, LS_REPORT_LEVEL from IT_LEADSCHEDULE_DETAILS where ITEM_ID = :ID",
                      {{"ID", itemID("B12")}}),
              QStringList({"3|-1"}));
    EXPECT_EQ(DecompressStream(db.scalar(kTemplate, {{"ID", itemID("B12")}}).toBytes()), ledger);

    // Cleared, the workbook leaves the commands that need one.
    EXPECT_TRUE(edit<TAuditStructLeadScheduleForm>(schedule, [&](TAuditStructLeadScheduleForm& form) {
        // The confirmation is registered first because it comes up inside the trigger.
        app.ui.expectMessage("Clear data?", "Yes");
        app.ui.trigger(form, "acFileClear");
        UiDriver::settle();
        EXPECT_FALSE(UiDriver::isEnabled(form, "acFileSave"));
        app.ui.trigger(form, "acSave");
    }));
    EXPECT_TRUE(db.scalar(kTemplate, {{"ID", itemID("B12")}}).isNull());
}

// The chosen lines are stored by the paper's ID, which a new paper gets only when it is saved. One
// save must therefore store the paper first and its lines after it.
TEST_F(LeadScheduleEditor, SavesANewItemBeforeItsLinesAndShowsItsName)
{
    addLine("AUDIT_ACCOUNT_ITEMS", "10");
    const auto method = reread();
    TStepNode& section = sectionWithCode(*method, "C");
    std::unique_ptr<TBasicStepItem> fresh = StepItemsFactory().CreateStructItem(section, sitLeadSchedule);
    EXPECT_TRUE(edit<TAuditStructLeadScheduleForm>(*fresh, [&](TAuditStructLeadScheduleForm& form) {
        EXPECT_EQ(form.windowTitle(), "Lead Schedule") << "no dash before a name that is not there";
        app.ui.type(*form.fraGeneral, "edName", "Cash");
        // The title follows the name as it is typed, before any save.
        EXPECT_EQ(form.windowTitle(), "Lead Schedule - Cash");
        tick(form, "10");
        app.ui.trigger(form, "acSave");
    }));
    // A positive ID shows that the paper was stored; the query below needs it.
    ASSERT_GT(fresh->ID(), 0);
    EXPECT_EQ(db.rows("select F.ITEM_CODE from IT_LEADSCHEDULE_FSITEMS S join AUDIT_ACCOUNT_FSITEMS F"
                      " on F.ITEM_ID = S.FSITEM_ID where S.ITEM_ID = :ID",
                      {{"ID", fresh->ID()}}),
              QStringList({"10"}));
}

// The editor is opened twice with the same steps and only the last answer differs, so the stored
// workbook depends on that answer alone.
TEST_F(LeadScheduleEditor, EditsTheWorkbookOutsideAndTakesItBackOnlyWhenAsked)
{
    // Set before the editor opens, so that editing goes to an outside program.
    AppProperties().FileProperties.SpreadsheetOptions.EditMethod = emExternalApp;
    const auto method = reread();
    auto& schedule = item<TAuditStructLeadSchedule>(*method, "B12");
    schedule.LoadFromFile(write("cash.xlsx", "first"));
    schedule.SetLSType(wptXLSX);
    schedule.Save();
    // Drops the workbook from memory, so the editor has to take it from the database.
    schedule.Unload();
    DesktopInterceptor desktop;
    // While the message waits, the user's program writes the working copy.
    const auto editOutside = [&](const QByteArray& written, const QString& answer) {
        app.ui.expectDialog([&, written](QWidget& message) {
            ASSERT_FALSE(desktop.opened.isEmpty());
            replaceFile(desktop.opened.last().toLocalFile(), written);
            app.ui.click(message, "OK");
        });
        // This question follows the waiting message: first OK ends the outside editing, then the
        // answer decides whether the written copy is taken back.
        app.ui.expectMessage("Save changes?", answer);
    };
    EXPECT_TRUE(edit<TAuditStructLeadScheduleForm>(schedule, [&](TAuditStructLeadScheduleForm& form) {
        editOutside("not wanted", "No");
        app.ui.trigger(form, "acFileEdit");
        app.ui.trigger(form, "acSave");
    }));
    // The save that followed the "No" must store the old workbook, although the working copy
    // already held other bytes.
    EXPECT_EQ(stored(kTemplate, "B12"), "first");
    EXPECT_TRUE(edit<TAuditStructLeadScheduleForm>(schedule, [&](TAuditStructLeadScheduleForm& form) {
        editOutside("second", "Yes");
        app.ui.trigger(form, "acFileEdit");
        app.ui.trigger(form, "acSave");
    }));
    EXPECT_EQ(stored(kTemplate, "B12"), "second");
    // One working copy was opened for each of the two edits.
    ASSERT_EQ(desktop.opened.size(), 2);
    for (const QUrl& opened : desktop.opened) {
        const QFileInfo copy(opened.toLocalFile());
        EXPECT_EQ(copy.suffix(), "xlsx") << "the extension follows the type";
        EXPECT_FALSE(copy.exists()) << "the working copy goes";
    }
}

// TypeOfFile() is static, so no form is needed. Only xlsx and xlsm have types of their own here;
// the other names, including one without an extension, give wptXLS.
TEST_F(LeadScheduleEditor, TakeTheTypeFromTheExtensionInAnyCase)
{
    const struct
    {
        const char* name;
        TLSWorkingPaperType type;
    } cases[] = {{"a.xlsx", wptXLSX}, {"a.XlSm", wptXLSM}, {"a.xls", wptXLS}, {"a.xlsb", wptXLS}, {"a", wptXLS}};
    for (const auto& c : cases)
        EXPECT_EQ(TAuditStructLeadScheduleForm::TypeOfFile(c.name), c.type) << c.name;
}

// ---------------------------------------------------------------------------------------------------------------------

/// Two who choose the lines of B12 at once on the server: CARL and DORA in the methodology, ANNA and BORIS on the team
/// of an engagement's copy, each colleague on a connection of his own while the other's editor stands open.
class LeadScheduleLinesOnServer : public testing::Test
{
protected:
    // The lines and the first choices, 70 and 71, are stored before the engagement is made, so its
    // copy starts with the same ones. 72 and 73 exist but are not chosen.
    LeadScheduleLinesOnServer()
    {
        TServerMessages::RegisterCoreExceptions();
        for (const char* code : {"70", "71", "72", "73"})
            line[code] = insertRow(db, "AUDIT_ACCOUNT_ISITEMS",
                                   {{"STEP_ID", methodID}, {"ITEM_SHIF", code}, {"ITEM_NAME", QString("Line ") + code}},
                                   "ITEM_ID")
                             .toInt64();
        for (const char* code : {"70", "71"})
            db.execute("insert into IT_LEADSCHEDULE_FSITEMS (ITEM_ID, FSITEM_ID) values (:I, :F)",
                       {{"I", paper()}, {"F", line[code]}});
        engagement = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
        addEditingMember(db, engagement, "ANNA", boris);
    }
    // Puts back the handler that was in force before this fixture; it is kept in `driver`.
    ~LeadScheduleLinesOnServer() override { setErrorHandler(driver); }

    // The ID is read once when the fixture is built, so it can still be used after a test has
    // deleted the paper.
    qint64 paper() const { return paperID; }

    /// The colleague's statement, with :I the paper, :A the engagement and :F the line.
    void colleague(const QString& statement, const char* code)
    {
        // The statement runs on a second connection and is committed at once, so the open editor
        // meets a change that was finished behind its back.
        Connection connection(db.options(auditID < 0 ? "DORA" : "BORIS"));
        Transaction write(connection);
        write.execute(SqlText::dynamic(statement), {{"I", paper()}, {"A", auditID}, {"F", line[code]}});
        write.commit();
    }
    // 1 chooses the line for the paper and 0 leaves it out, through the procedure for the
    // methodology or the one for the engagement's copy.
    void colleagueChooses(const char* code, int selected)
    {
        colleague(auditID < 0 ? QString("execute procedure UPDATE_IT_LS_FSITEMS(:I, :F, %1)").arg(selected)
                              : QString("execute procedure UPDATE_AS_IT_LS_FSITEMS(:I, :A, :F, %1)").arg(selected),
                  code);
    }
    // Deletes the account line itself and not just its choice. In an engagement the statement goes
    // to a TM_ name and is limited to that audit, so the methodology's line stays.
    void colleagueDeletesLine(const char* code)
    {
        colleague(auditID < 0 ? "delete from AUDIT_ACCOUNT_ISITEMS where ITEM_ID = :F"
                              : "delete from TM_AUDIT_ACCOUNT_ISITEMS where ITEM_ID = :F and AUDIT_ID = :A",
                  code);
    }

    // The stored choices as sorted codes. For an engagement the join also compares the audit,
    // because an item ID alone does not tell the copies apart.
    QStringList chosen() const
    {
        return db.rows(auditID < 0 ? "select F.ITEM_CODE from IT_LEADSCHEDULE_FSITEMS S join AUDIT_ACCOUNT_FSITEMS F "
                                     "on F.ITEM_ID = S.FSITEM_ID where S.ITEM_ID = :I order by 1"
                                   : "select F.ITEM_CODE from AS_IT_LEADSCHEDULE_FSITEMS S "
                                     "join AS_AUDIT_ACCOUNT_FSITEMS F on F.ITEM_ID = S.FSITEM_ID "
                                     "and F.AUDIT_ID = S.AUDIT_ID where S.ITEM_ID = :I and S.AUDIT_ID = :A order by 1",
                       {{"I", paper()}, {"A", auditID}});
    }

    /// Opens B12's editor, as the methodology or the engagement's copy has it, for `work`.
    bool edit(const std::function<void(TAuditStructLeadScheduleForm&)>& work)
    {
        // The method is read anew for each editor, so it starts from what the previous step left
        // in the database.
        const auto method =
            auditID < 0 ? TAuditStructMethods::GetMethod(methodID) : TAuditStructMethods::GetEngagementMethod(auditID);
        auto& schedule = dynamic_cast<TAuditStructLeadSchedule&>(itemWithCode(*method, "B12"));
        app.ui.expectDialog<TAuditStructLeadScheduleForm>(work);
        // The handler registered above does the work while Edit() runs; the result tells whether
        // the editor was saved.
        const bool saved = schedule.Edit();
        app.ui.verify();
        return saved;
    }
    static void tick(TAuditStructLeadScheduleForm& form, const char* code)
    {
        GridDriver lines(form, "dgFSItems");
        lines.clickCheckBox(lines.rowOf("FSITEM_CODE", code), "IS_SELECTED");
    }

    // The application must come first, as the members after it use its database and its users.
    TestApp app{TestServices::Server};
    TestDatabase& db = app.database();
    const qint64 methodID = addSampleMethodology();
    const qint64 paperID = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'B12'").toInt64();
    const qint64 anna = app.addUser("ANNA", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
    const qint64 boris = app.addUser("BORIS", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
    std::map<QString, qint64> line;
    // Filled in by the constructor body, after the lines it copies exist.
    qint64 engagement = -1;
    // Chooses between the methodology and the copy for the editor, the queries and the colleague's
    // login alike. A test sets it before it calls any of them.
    qint64 auditID = -1;
    // The refusals reach the user as the program tells them.
    const ErrorHandler driver =
        setErrorHandler([](std::exception_ptr error) { GlobalExceptionHandler().HandleException(error); });
};

// A line chosen or left out by both, and one left out here that the colleague deleted, are saved as both meant; a
// line chosen here that the colleague deleted meanwhile, or a line of the paper that he deleted, is refused in the
// words of a target gone, with nothing stored and the editor open; a line that the colleague left out stays so.
TEST_F(LeadScheduleLinesOnServer, TwoWhoChooseItsLinesAtOnceKeepEachOthersChoicesAndALineGoneIsRefused)
{
    app.addUser("CARL", {{"Methods", aclWrite}});
    app.addUser("DORA", {{"Methods", aclWrite}});
    const QString gone = "What this change refers to has been deleted by another user, or is no longer available to "
                         "you. Nothing was stored.";
    // A save refused in those words leaves the editor open, to be cancelled.
    const auto savedAsGone = [&](TAuditStructLeadScheduleForm& form) {
        // The message is expected before the save that causes it, and verify() then confirms that
        // it came before the editor is cancelled.
        app.ui.expectMessage(gone);
        app.ui.trigger(form, "acSave");
        app.ui.verify();
        EXPECT_TRUE(form.isVisible());
        app.ui.trigger(form, "acCancel");
    };
    // The first pass deletes lines and the paper in the methodology. The second can still start
    // from 70 and 71, because the engagement has rows of its own.
    for (const auto& [login, audit] : {std::pair{"CARL", qint64{-1}}, std::pair{"ANNA", engagement}}) {
        SCOPED_TRACE(login);
        auditID = audit;
        app.restart(login);
        EXPECT_TRUE(edit([&](TAuditStructLeadScheduleForm& form) {
            colleagueChooses("72", 1);
            colleagueChooses("70", 0);
            colleagueDeletesLine("71");
            tick(form, "72");
            tick(form, "70");
            tick(form, "71");
            app.ui.trigger(form, "acSave");
        }));
        EXPECT_EQ(chosen(), QStringList{"72"});

        // Two changes are made, but choosing the deleted 73 is refused. That 72 is still stored
        // afterwards shows that leaving it out was undone with the rest.
        EXPECT_FALSE(edit([&](TAuditStructLeadScheduleForm& form) {
            colleagueDeletesLine("73");
            tick(form, "73");
            tick(form, "72");
            savedAsGone(form);
        }));
        EXPECT_EQ(chosen(), QStringList{"72"});

        // The editor still shows 72 as chosen, but the user did not touch it. Only the change to
        // 70 is written, so the colleague's removal of 72 stands.
        EXPECT_TRUE(edit([&](TAuditStructLeadScheduleForm& form) {
            colleagueChooses("72", 0);
            tick(form, "70");
            app.ui.trigger(form, "acSave");
        }));
        EXPECT_EQ(chosen(), QStringList{"70"});

        // The paper itself deleted meanwhile: nothing of the editor's is stored, nor made again.
        EXPECT_FALSE(edit([&](TAuditStructLeadScheduleForm& form) {
            // The statement does not use the line, so the code "70" is there just to fill the
            // parameter.
            colleague(auditID < 0 ? "delete from AUDIT_STEP_ITEMS where ITEM_ID = :I"
                                  : "delete from TM_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                      "70");
            tick(form, "72");
            savedAsGone(form);
        }));
        // With the paper gone there are no choices left, and the refused tick of 72 must not have
        // made one.
        EXPECT_EQ(chosen(), QStringList{});
    }
}

// The paper told as gone only to one who may change the copy's structure; to a member who may not, and to one off the
// team, a key that no paper has is answered as the key of a paper they may not change, and deselections as before.
TEST_F(LeadScheduleLinesOnServer, APaperGoneIsToldOnlyToOneWhoMayChangeTheCopysStructure)
{
    const qint64 reader = app.addUser("READER", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
    // READER is on the team but without the right to edit the methodology; OUTSIDER below gets no
    // team row at all.
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 0)",
               {{"A", engagement}, {"E", reader}});
    app.addUser("OUTSIDER", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
    // Calls the procedure under the given login and reduces the error to its key, the part from
    // "ERR" up to the next space or line break. If the key ends the text, the search finds no end
    // and substr() takes the remainder. A text without "ERR" comes back whole. Nothing is
    // committed.
    const auto answer = [&](const char* login, qint64 paper, int selected) {
        Connection connection(db.options(login));
        Transaction write(connection);
        const std::string error = errorOf([&] {
            write.execute(Sql{"execute procedure UPDATE_AS_IT_LS_FSITEMS(:I, :A, :F, :S)"},
                          {{"I", paper}, {"A", engagement}, {"F", line["72"]}, {"S", selected}});
        });
        const size_t key = error.find("ERR");
        return key == std::string::npos ? error : error.substr(key, error.find_first_of(" \n", key) - key);
    };
    constexpr qint64 kNoPaper = 1999999999;
    // For both choosing and leaving out, the answer for a key without a paper must equal the one
    // for the real paper. Otherwise these two logins could learn from it which papers exist.
    for (const int selected : {1, 0}) {
        SCOPED_TRACE(selected);
        for (const char* login : {"READER", "OUTSIDER"})
            EXPECT_EQ(answer(login, kNoPaper, selected), answer(login, paper(), selected)) << login;
    }
    // The comparisons above would also hold if both answers were empty, so the expected keys are
    // named here. BORIS may edit the copy and is therefore told that the paper is gone.
    EXPECT_EQ(answer("READER", kNoPaper, 1), "ERRNOPERMISSIONS");
    EXPECT_EQ(answer("OUTSIDER", kNoPaper, 1), "ERRNOTATEAMMEMBER");
    EXPECT_EQ(answer("BORIS", kNoPaper, 1), "ERRREFERENCEGONE");
}

} // namespace
} // namespace quenley::test
