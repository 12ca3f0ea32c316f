/*
 * Tests the life of report templates: how a type's list joins built-in and stored templates, how a
 * save reaches the database or is refused whole, and how a template prints its data, variables and
 * functions. A test usually fills a TReportTemplate through add, saves it, and then either builds
 * a second list or queries the tables, so that it compares what was stored and not what the first
 * object still holds. Prints are judged by the words of their PDF. The later tests count how often
 * a query is opened and check script functions, output formats and script errors.
 */
#include "core/database/vel_dm.h"
#include "core/parameters/parameters.h"
#include "core/services/vel_services.h"
#include "platform/archive/gzip.h"
#include "platform/script/engine.h"
#include "platform/system/files.h"
#include "services/reports/banded_template.h"
#include "services/reports/report_environment.h"
#include "services/reports/report_fixture.h"
#include "support/database/test_database.h"
#include "support/error_text.h"
#include "support/ui/ui_driver.h"
#include "util/progress/progress_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace quenley {
namespace {

using testing::ElementsAre;

// Read by a data set that is defined but left closed, so that a test can count when the report
// opens it.
const Sql kCurrencies{"select CURRENCY_CODE from NOM_CURRENCY"};
// Gives currencies the column names of invoices, NUMBER and AMOUNT, so that the built-in invoice
// list can print rows from a query that starts closed.
const Sql kCurrencyInvoices{"select CURRENCY_CODE as NUMBER, cast(1 as numeric(18, 2)) as AMOUNT from NOM_CURRENCY"};

class ReportTemplates : public test::ReportFixture
{
protected:
    // The report owns the new item, so the returned reference holds only while the report lives
    // and the item is not deleted from it. Nothing reaches the database until the caller saves.
    static TReportTemplateItem& add(TReportTemplate& report, const QString& name, const QString& bands,
                                    const QString& kind = TFrReportTemplate::TemplateType)
    {
        TReportTemplateItem& item = report.Add(std::make_unique<TReportTemplateItem>(report));
        item.SetName(name);
        item.SetTemplateType(kind);
        // The bands go in as raw XML: a caller must escape markup itself, as the "&lt;" in the
        // table of functions does, or the template cannot be read.
        item.SetTemplateData("<report><page>" + bands.toUtf8() + "</page></report>");
        return item;
    }

    // Each call adds one more item named "Probe" to the same report. That does no harm because the
    // new item itself is printed, not one looked up by name, and these reports are not saved.
    QString evaluated(TReportTemplate& report, const QString& text)
    {
        return textOf(add(report, "Probe", "<band><text>" + text + "</text></band>"));
    }
    // Asks the table directly, past any list in memory. Queries without a condition rely on the
    // test having stored a single row.
    Value stored(const QString& sql) { return services.database().scalar(sql); }

    // "Shared" is stored, `mine` loads the list, and a colleague deletes "Shared" from it.
    static void loadedBeforeAColleagueDeletedShared(TReportTemplate& mine)
    {
        {
            TReportTemplate report("Test.Other");
            report.Load();
            add(report, "Shared", "<band><text>one</text></band>");
            report.Save();
        }
        // Must come between the save above and the deletion below: `mine` has to know "Shared" as
        // a stored template while its row is already gone.
        mine.Load();
        TReportTemplate colleagues("Test.Other");
        colleagues.Load();
        colleagues.Delete(*colleagues.FindItem("Shared"));
        colleagues.Save();
    }

    // The save of `mine`, with a new template beside the one gone, is refused as of a record gone and stores nothing.
    void expectRefusedAsGone(TReportTemplate& mine)
    {
        // The new item makes the count below meaningful. "Shared" has no row any more, so a count
        // above 0 could only come from "New" being stored in spite of the refusal.
        add(mine, "New", "");
        EXPECT_EQ(test::errorOf([&] { mine.Save(); }),
                  "The record has been deleted by another user, or is no longer available to you.");
        EXPECT_EQ(stored("select count(*) from REPORT_REPORTS").toInt(), 0);
    }

    // As a member of the derived class it is built after the base constructor has registered the
    // reports, and destroyed before the ledger of the base.
    test::TestServices services;
};

TEST_F(ReportTemplates, BuiltInsComeFirstAndTheFirstIsTheDefault)
{
    const auto report = invoiceList();
    report->Load();
    // Added out of order on purpose: "Zeta" goes in before "Alpha", yet the list read back has
    // "Alpha" first, behind the three built-in ones.
    add(*report, "Zeta", "");
    add(*report, "Alpha", "<band><text>mine</text></band>");
    report->Save();

    const auto again = invoiceList();
    EXPECT_THAT(namesOf(*again),
                ElementsAre("Invoice list", "Invoice list (embed)", "Invoice list 2", "Alpha", "Zeta"));
    // Built-in templates carry negative IDs: the second one, at index 1, has -2.
    EXPECT_EQ(again->GetItem(1).ID(), -2);
    // An empty name asks for the default, which is the first built-in template as long as none is
    // set.
    EXPECT_EQ(again->FindItem("")->Name(), "Invoice list");
    // Names are matched with their case, so "alpha" does not find "Alpha".
    EXPECT_EQ(again->FindItem("alpha"), nullptr);
    EXPECT_EQ(textOf(*again->FindItem("Alpha")), "mine");
    // The column holds the template compressed, so it has to be unpacked before its text can be
    // searched.
    EXPECT_TRUE(gunzip(stored("select REPORT_FILE from REPORT_REPORTS where REPORT_NAME = 'Alpha'").toBytes())
                    .contains("mine"));

    ASSERT_TRUE(again->SaveDefaultReport(folder.filePath("list.pdf")));
    EXPECT_THAT(test::pdfText(readFile(folder.filePath("list.pdf"))).toStdString(),
                testing::AllOf(testing::HasSubstr("Sales of 2024"), testing::HasSubstr("601.50"),
                               testing::HasSubstr("page 1 / 1")));
    // A type without templates is no error: the call returns false and creates no file.
    EXPECT_FALSE(TReportTemplate("Test.Other").SaveDefaultReport(folder.filePath("none.pdf")));
    EXPECT_FALSE(QFile::exists(folder.filePath("none.pdf")));
}

// A report that takes a while says which page it prepares, and Cancel there ends the run with no file written; the next
// run writes it whole.
TEST_F(ReportTemplates, CancelOfALongReportsProgressLeavesNoFile)
{
    // Enough invoices to keep the run going past the first tick of the timer. Declared before the
    // report, so the data outlives the report that reads it.
    test::SampleLedger many(6000);
    TReportTemplate report("Test", "Invoice-List");
    report.DatasetList.AddDataSet(many.invoices, "Sales invoices", "Invoices");
    report.Params.AddParam("Title", "Sales of 2024");
    const QString path = folder.filePath("list.pdf");
    QStringList shown;
    QTimer canceller;
    // Runs inside SaveDefaultReport, whenever the progress window lets events through. The label
    // is read before the click, since the click may end the run and take the window away.
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        for (const TryProgressForm* progress : test::UiDriver::windows<TryProgressForm>()) {
            if (progress->isVisible()) {
                shown << progress->findChild<QLabel*>("lblStatus")->text();
                progress->findChild<QPushButton*>("btnCancel")->click();
            }
        }
    });
    canceller.start(50);
    // Cancelling leaves the call by an Abort, not by a false result, which would mean that there
    // was nothing to print.
    EXPECT_THROW(report.SaveDefaultReport(path), Abort);
    // Without this the timer would cancel the second run as well.
    canceller.stop();
    // Guards the call of front() below, and shows that the progress was really seen.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.front().startsWith("Preparing page ")) << qPrintable(shown.front());
    EXPECT_FALSE(QFile::exists(path));
    // A progress form may still exist after the run, so its visibility is checked and not its
    // absence.
    for (const TryProgressForm* progress : test::UiDriver::windows<TryProgressForm>())
        EXPECT_FALSE(progress->isVisible());

    // The same report object is used again, so the cancelled run must leave it fit to print. The
    // last invoice, INV-6000, shows that the file is whole.
    ASSERT_TRUE(report.SaveDefaultReport(path));
    EXPECT_THAT(test::pdfText(readFile(path)).toStdString(), testing::HasSubstr("INV-6000"));
}

// While a run stands, each type's list and each template are read once: a change made behind the run is not seen by
// the templates it prints, which print what they printed before, and the next run reads afresh.
TEST_F(ReportTemplates, ARunReadsEachTypeAndEachTemplateOnce)
{
    {
        const auto report = invoiceList();
        report->Load();
        add(*report, "Stored", "<band><text>first words</text></band>");
        report->Save();
    }
    // Builds a new list at each call, so what stays equal between calls comes from the run and not
    // from an object kept by the test. A template that is not in the list gives "none" instead of
    // a null dereference.
    const auto printed = [&] {
        const auto report = invoiceList();
        TReportTemplateItem* stored = report->FindItem("Stored");
        return QStringList{stored ? textOf(*stored) : "none", textOf(*report->FindItem(""))};
    };
    const QStringList before = printed();
    EXPECT_EQ(before[0], "first words");
    // The update has no condition because "Stored" is the only row. It bypasses the service, as a
    // change made by another program would.
    const auto change = [&](const QString& name, const QString& words) {
        services.database().execute(
            "update REPORT_REPORTS set REPORT_NAME = :N, REPORT_FILE = :F",
            {{"N", name},
             {"F", gzip("<report><page><band><text>" + words.toUtf8() + "</text></band></page></report>")}});
    };
    {
        // The run lasts as long as this object, and the first print within it is what fills it.
        const TReportTemplateRun run;
        EXPECT_EQ(printed(), before);
        // Only the words change here. A second read of the template would print "second words".
        change("Stored", "second words");
        EXPECT_EQ(printed(), before) << "the template as the run first read it";
        // Now the name changes too. A second read of the list would find no "Stored" and give
        // "none".
        change("Renamed", "second words");
        EXPECT_EQ(printed(), before) << "and the list of the type";
    }
    // Puts the name back, since the row is now called "Renamed" and the lookup would miss it.
    change("Stored", "second words");
    EXPECT_EQ(printed()[0], "second words");
}

TEST_F(ReportTemplates, ADefaultFollowsItsTemplateIntoAndOutOfTheDatabase)
{
    const auto report = invoiceList();
    report->Load();
    TReportTemplateItem& mine = add(*report, "Mine", "");
    // A template that was not saved yet has no database ID, so the default refers to it by this
    // provisional one. The save must replace it with the ID that the new row receives.
    mine.SetSystemID("temporary");
    report->SetDefaultForSave("temporary");
    report->Save();
    EXPECT_EQ(stored("select DEFAULT_FOR_SAVE from REPORT_TYPES").toInt64(), mine.ID());
    // The defaults for saving and for printing are independent, and setting one leaves the other
    // null.
    EXPECT_TRUE(stored("select DEFAULT_FOR_PRINT from REPORT_TYPES").isNull());

    // The default still points at this template, so the save has to release it along with the row.
    // A new list then falls back to a built-in template.
    report->Delete(mine);
    report->Save();
    EXPECT_EQ(stored("select count(*) from REPORT_REPORTS").toInt(), 0);
    EXPECT_TRUE(invoiceList()->SaveDefaultReport(folder.filePath("list.pdf")));
}

TEST_F(ReportTemplates, ATypeFindsItsFileByItsOwnNameAndTheFileMayNameTheDefaultForSaving)
{
    const auto printed = [&](const QString& type) {
        TReportTemplate report(type);
        const QString path = folder.filePath("default.pdf");
        // Removed first, so that the words of an earlier print cannot pass for those of this one.
        QFile::remove(path);
        return report.SaveDefaultReport(path) ? test::pdfText(readFile(path)).simplified() : QString();
    };
    TReportTemplate report("Test", "Audit-Timesheet"); // in test_audit-timesheet.xml, with the hyphen
    report.Load();
    EXPECT_EQ(report.DefaultForPrint(), "report9101");
    EXPECT_EQ(report.DefaultForSave(), "report9102");
    // "Embedded" is the words of report9102, the default for saving. The default for printing,
    // report9101, would give "Printed", as the end of the test shows.
    EXPECT_EQ(printed("Test.Audit-Timesheet"), "Embedded");
    EXPECT_EQ(printed("Test.AuditTimesheet"), "");

    // The stored choice wins over the one in the type's file: a new list now saves report9101.
    report.SetDefaultForSave("report9101");
    report.Save();
    EXPECT_EQ(printed("Test.Audit-Timesheet"), "Printed");
}

TEST_F(ReportTemplates, AFailedSaveStoresNothingAndCanBeRepeated)
{
    services.database().execute("create exception NO_FILE 'NoFile'");
    // Refuses by name and only on update, so "First" passes and "Second" fails within the same
    // save.
    services.database().execute("create trigger REFUSE_FILE for REPORT_REPORTS before update as "
                                "begin if (new.REPORT_NAME = 'Second') then exception NO_FILE; end");
    TReportTemplate report("Test.Other");
    report.Load();
    TReportTemplateItem& first = add(report, "First", "<band><text>one</text></band>");
    TReportTemplateItem& second = add(report, "Second", "");

    EXPECT_THROW(report.Save(), Error);
    EXPECT_EQ(stored("select count(*) from REPORT_REPORTS").toInt(), 0);
    // Still marked as changed, or the repeated save would skip it and "First" would be lost.
    EXPECT_TRUE(first.Changed());

    // A new name no longer meets the trigger's condition, so the same list can be saved without
    // being loaded again.
    second.SetName("Renamed");
    report.Save();
    // Counts only rows whose file is not null, so both templates must have their content and not
    // just a name.
    EXPECT_EQ(stored("select count(REPORT_FILE) from REPORT_REPORTS").toInt(), 2);
    EXPECT_EQ(textOf(first), "one");
}

// A template that a colleague deleted while this list was open does not come back with a change to it: the save is
// refused and stores nothing, not even the rest of the list.
TEST_F(ReportTemplates, ATemplateAColleagueDeletedIsNotStoredAgain)
{
    TReportTemplate mine("Test.Other");
    loadedBeforeAColleagueDeletedShared(mine);
    // The rename marks the item as changed, so that the save has to write to a row that is gone.
    mine.FindItem("Shared")->SetName("Renamed");
    expectRefusedAsGone(mine);
}

// Nor is one deleted here that the colleague deleted meanwhile passed over as deleted by this user: the save is refused
// as of a record gone, and stores nothing of the rest.
TEST_F(ReportTemplates, ATemplateDeletedHereThatAColleagueDeletedIsRefusedAsGone)
{
    TReportTemplate mine("Test.Other");
    loadedBeforeAColleagueDeletedShared(mine);
    mine.Delete(*mine.FindItem("Shared"));
    expectRefusedAsGone(mine);
}

TEST_F(ReportTemplates, AFileThatCannotBePrintedIsRefusedAndTheStoredTemplateKept)
{
    const auto report = invoiceList();
    TReportTemplateItem& item = add(*report, "Kept", "<band><text>kept</text></band>");
    // Saved first, so that Changed() is false before the loop and a true value can only come from
    // a refused file.
    report->Save();
    const QString path = folder.filePath("loaded.fr3");
    // Each content fails for its own reason, from an empty file to a script that does not compile.
    // The last is refused at loading, not at the first print.
    const struct
    {
        QByteArray file;
        const char* reason;
    } cases[] = {
        {"", "The file is empty."},
        {"PK\x03\x04\x14\x00 a zipped workbook", "The report template"},
        {"<?xml version=\"1.0\"?><Workbook/>", "The file is not a report template of this program."},
        {"<report><page><band><text shade=\"red\">x</text></band></page></report>", "there is no property"},
        {"<report><script>begin\n  Total := ;\nend.</script></report>", "Script:"},
    };
    for (const auto& [file, reason] : cases) {
        replaceFile(path, file);
        const std::string error = test::errorOf([&] { item.LoadTemplateFromFile(path); });
        EXPECT_THAT(error, testing::HasSubstr(reason));
        // The message gives the path in quotes with the platform's separators, as the user would
        // see it elsewhere.
        EXPECT_THAT(error, testing::HasSubstr(QString("\"%1\"").arg(QDir::toNativeSeparators(path)).toStdString()));
        EXPECT_THAT(error, testing::HasSubstr("\"Kept\" stays as it was"));
        EXPECT_FALSE(item.Changed());
    }
    QFile::remove(path);
    const std::string missing = test::errorOf([&] { item.LoadTemplateFromFile(path); });
    EXPECT_THAT(missing, testing::HasSubstr(QString("\"%1\" does not exist, so the template \"Kept\" stays as it was")
                                                .arg(QDir::toNativeSeparators(path))
                                                .toStdString()));
    EXPECT_FALSE(item.Changed());
    report->Save();
    EXPECT_EQ(textOf(item), "kept");

    // The same path with a good template loads, so the refusals above were due to the content
    // alone.
    replaceFile(path, "<report><page><band><text>loaded</text></band></page></report>");
    item.LoadTemplateFromFile(path);
    report->Save();
    EXPECT_EQ(textOf(item), "loaded");
}

TEST_F(ReportTemplates, TheKindDecidesHowDataIsNamed)
{
    const auto report = invoiceList();
    // The fixture has already added this data set, so the existing entry comes back and the new
    // name is ignored: the ID stays "Invoices".
    TReportDataSetItem& entry = report->DatasetList.AddDataSet(ledger.invoices, "Sales invoices", "Ignored");
    EXPECT_EQ(entry.ID(), "Invoices");
    // Rows count from 0 and print in the order given here, not in that of the ledger: rowAt(4) is
    // INV-5 and comes before rowAt(1), INV-2.
    entry.SelectRows({ledger.invoices.rowAt(4), ledger.invoices.rowAt(1)});
    const QString byCaptions =
        R"(<data source='Sales invoices'><text>["Invoice no."] ["Sales invoices".City]</text></data>)";
    // This kind finds the data set and its fields by their captions, where the plain kind below
    // uses "Invoices" and ID.
    EXPECT_EQ(textOf(add(*report, "LD", byCaptions, TFrReportTemplateLD::TemplateType)), "INV-5 София INV-2 Варна");

    TReportTemplateItem& byNames = add(*report, "Plain", "<data source='Invoices'><text>#[ID]</text></data>");
    EXPECT_EQ(textOf(byNames), "#5 #2");
    // From here on the template no longer finds ID by its name, although it printed it just
    // before.
    entry.HideInvisibleFields = true;
    entry.SelectRows({});
    // Has to be announced before the print that shows the message.
    services.ui.expectMessage("Text1: field or variable \"ID\" not found.");
    EXPECT_EQ(textOf(byNames), "");
    // A kind that nobody handles gives no output and no error.
    EXPECT_EQ(outputOf(add(*report, "Foreign", "", "Unknown kind")), "");
}

TEST_F(ReportTemplates, TheSelectedRecordsAreWalkedInTheirOrder)
{
    TReportDataSetItem entry(ledger.invoices, "Invoices", "Invoices");
    entry.SelectRows({ledger.invoices.rowAt(4), ledger.invoices.rowAt(1)});
    QList<int> visited;
    // The walk gives 5 and 2, then ends. The end counts as standing on the last record, so
    // PriorRecord goes to 5 and not to 2 again, and LastRecord returns to 2: 5, 2, 5, 2 in all.
    for (entry.FirstRecord(); !entry.EndOfRecords(); entry.NextRecord())
        visited << ledger.invoices["ID"].toInt();
    entry.PriorRecord();
    visited << ledger.invoices["ID"].toInt();
    entry.LastRecord();
    visited << ledger.invoices["ID"].toInt();
    EXPECT_THAT(visited, ElementsAre(5, 2, 5, 2));
}

TEST_F(ReportTemplates, AClosedQueryIsOpenOnlyForTheReport)
{
    // Works whether or not the currency is there already, so the test does not depend on the
    // table's content.
    services.database().execute(
        "update or insert into NOM_CURRENCY (CURRENCY_CODE) values ('XAU') matching (CURRENCY_CODE)");
    DataSet currencies(VelDM->fdtVel);
    // Added without a name of its own, the data set is known to templates by its object name,
    // which the table's source repeats.
    currencies.setObjectName("fbdsCurrencies");
    currencies.define({.select = kCurrencies});
    TReportTemplate report("Test.Other");
    report.DatasetList.AddDataSet(currencies);
    // The table names no columns, so reading the template asks the query for its fields: the run that follows keeps
    // it open rather than reading it again.
    int opens = 0;
    currencies.afterOpen.add([&] { ++opens; });
    TReportTemplateItem& list = add(report, "List", "<table source='fbdsCurrencies'/>");
    // The number of the run is also the total of openings expected after it.
    for (const int run : {1, 2}) {
        EXPECT_TRUE(textOf(list).contains("XAU"));
        // The report found the query closed and must leave it so, or the next run would not open
        // it again and the count would stop.
        EXPECT_FALSE(currencies.isOpen());
        EXPECT_EQ(opens, run) << "opened once for each run";
    }
}

// A built-in template is completed from the data sets' fields: the run that follows keeps what that opened, where a
// second read of each query doubled the time of a long report.
TEST_F(ReportTemplates, ABuiltInTemplateReadsAClosedQueryOnce)
{
    services.database().execute(
        "update or insert into NOM_CURRENCY (CURRENCY_CODE) values ('XAU') matching (CURRENCY_CODE)");
    DataSet invoices(VelDM->fdtVel);
    invoices.define({.select = kCurrencyInvoices});
    TReportTemplate report("Test", "Invoice-List");
    // The names are those of the fixture's report, since the built-in template looks for its data
    // under them.
    report.DatasetList.AddDataSet(invoices, "Sales invoices", "Invoices");
    report.Params.AddParam("Title", "Bullion");
    int opens = 0;
    invoices.afterOpen.add([&] { ++opens; });
    for (const int run : {1, 2}) {
        EXPECT_TRUE(textOf(*report.FindItem("Invoice list")).contains("XAU"));
        EXPECT_FALSE(invoices.isOpen());
        EXPECT_EQ(opens, run) << "opened once for each run";
    }
    ASSERT_TRUE(report.SaveDefaultReport(folder.filePath("list.pdf")));
    // Two prints above and this one: saving to a file also opens the query just once.
    EXPECT_EQ(opens, 3);
    EXPECT_TRUE(test::pdfText(readFile(folder.filePath("list.pdf"))).contains("XAU"));
}

TEST_F(ReportTemplates, VariablesAndFunctionsReachTheTemplate)
{
    // The apostrophe and the ampersand come from a value, not from the template's XML, so they
    // need no escaping and must print as they are.
    VelServices->GetParameters().GetOrganisationParams().SetName("O'Hara & Co");
    VelServices->GetParameters().GetOrganisationParams().SetEMmail("mail@example.org");
    VelServices->GetParameters().GetCustomParams().Merge("Licence", "Licence", "0815");
    TReportTemplate report("Test.Other");
    report.Params.AddParam("Start date", "May");
    // Without a parameter of that name the variable is 1. The parameter added next replaces it, so
    // [t.StartPage + 1] below gives 4.
    EXPECT_EQ(evaluated(report, "[t.StartPage]"), "1");
    report.Params.AddParam("StartPage", 3);

    // Several rows test limits. ProtectInt fills 42 up to 00042 but does not cut 12345 down to two
    // places, CharSpace with -1 leaves the text alone, and DIVIDE by zero gives 0 and no error. Of
    // the quantities, 21.05 kg is written with thousandths, 050/1000, while 1.25 with a smaller
    // unit becomes one kg and 250 g in words.
    const std::pair<const char*, const char*> cases[] = {
        {"[o.Name], [o.e-mail], [c.Licence]", "O'Hara & Co, mail@example.org, 0815"},
        {"[Application] [Version] [Publisher]", "Quenley 2.5.4 Morvell Ltd."},
        {"[t.StartPage + 1] [t.Start date] [UpperCase(&lt;t.Start date>)]", "4 May MAY"},
        {"[ProtectStr('42', 5, '')] [ProtectInt(42, 5, '0')] [ProtectInt(12345, 2, '0')]", "<<<42 00042 12345"},
        {"[StringReplace('a-b-c', '-', '/')] [StringSpace('ABC', '.')] [CharSpace('ab', -1)]", "a/b/c A.B.C ab"},
        {"[FormatIBAN('bg80bnbg9661')] [DIVIDE(1, 0)]", "BG80 BNBG 9661 0"},
        {"[SumSlovomUni(21.05, 'euros', 'cents')]; [SumSlovomStUni(21.05, 'euros', 'cents')]",
         "twenty-one euros and 05 cents; twenty-one euros and five cents"},
        {"[QtySlovom(2.5)]; [QtySlovom3Uni(21.05, 'kg')]; [QtySlovomUni(1.25, 'kg', 'g')]",
         "two and 5/10; twenty-one and 050/1000 kg; one kg and two hundred fifty g"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(evaluated(report, text), expected);
}

// The designer's list of functions describes each by its declaration first, then by what it does.
TEST_F(ReportTemplates, TheDesignerDescribesEachFunctionByItsDeclarationFirst)
{
    script::Engine engine;
    AddReportFunctions(engine);
    QMap<QString, QString> described;
    // Keys are in lower case on both sides, so the test does not depend on how the engine spells a
    // function's name.
    for (const script::FunctionInfo& function : engine.functions())
        described[function.name().toLower()] = function.description;
    // Texts are compared whole, so an entry with only a declaration also shows that nothing
    // follows it.
    const std::pair<const char*, const char*> cases[] = {
        {"SumSlovom", "Function SlovomSum(sum: float): string"},
        {"QtySlovom2Uni", "Function QtySlovom2Uni(qty: float; unit: string): string"},
        {"ProtectInt", "Function ProtectInt(Value: Integer; Size: Integer; ProtectChar: Char): string\n"
                       "returns the number with length Size\nand with ProtectChar before it"},
        {"ProtectStr", "Function ProtectStr(Value: string; Size: Integer; ProtectChar: Char): string\n"
                       "returns Value with length Size\nand with ProtectChar before it"},
        {"CharSpace", "Function CharSpace(Value: string; CharSpace: Integer): string\n"
                      "returns value with CharSpace spaces between characters"},
        {"StringSpace", "Function StringSpace(Value: string; StrValue: string): string\n"
                        "returns the Value with StrValue between characters"},
        {"FormatIBAN", "Function FormatIBAN(IBAN: string): string\nformats IBAN as BG00 BNBG 0000 0000 0000 00"},
        {"StringReplace", "Function StringReplace(Value: string, OldString: string; NewString: string): string\n"
                          "replaces OldString with NewString in Value"}};
    // A function that is not registered gives an empty description and fails under its name.
    for (const auto& [name, description] : cases)
        EXPECT_EQ(described.value(QString(name).toLower()), QString(description)) << name;
}

TEST_F(ReportTemplates, TheFormatIsChosenByNameAndIsOtherwisePdf)
{
    const auto report = invoiceList();
    TReportTemplateItem& item = *report->FindItem("Invoice list (embed)");
    // The first entry is written as a std::pair so that the type of the list can be deduced. Upper
    // and lower case both work, and an unknown or empty format falls back to PDF. A docx file is a
    // zip archive, hence "PK".
    for (const auto& [format, signature] : {std::pair{"RTF", "{\\rtf1"},
                                            {"docx", "PK"},
                                            {"html5", "<!DOCTYPE html>"},
                                            {"png", "\x89PNG"},
                                            {"PDF", "%PDF"},
                                            {"txt", "%PDF"},
                                            {"", "%PDF"}})
        EXPECT_TRUE(outputOf(item, format).startsWith(signature)) << format;
}

TEST_F(ReportTemplates, AScriptErrorNamesItsLineAndKeepsTheOldFile)
{
    const auto report = invoiceList();
    TReportTemplateItem& item = add(*report, "Faulty", "");
    item.SetTemplateData("<report><script>begin\n  RaiseException('Stop')\nend.</script></report>");
    // A file already at the target must survive a failed print, so it may not be emptied before
    // the run has succeeded.
    replaceFile(folder.filePath("old.pdf"), "old");
    EXPECT_EQ(test::errorOf([&] { item.SaveToFile(folder.filePath("old.pdf")); }), "Script: Stop (line 2, column 3)");
    EXPECT_EQ(readFile(folder.filePath("old.pdf")), "old");
}

} // namespace
} // namespace quenley
