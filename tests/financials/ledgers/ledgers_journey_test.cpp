#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/report_data.h"
#include "financials/benford/benford_form.h"
#include "financials/ledgers/ledger_columns.h"
#include "financials/ledgers/ledger_form.h"
#include "financials/sampling/sample_dialogs.h"
#include "financials/sampling/sample_form.h"
#include "financials/sampling/sample_kinds.h"
#include "platform/data/connection.h"
#include "platform/data/statement_hook.h"
#include "platform/data/table_file.h"
#include "platform/data/transaction.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/office/workbook.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "platform/widgets/chart/chart_view.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "services/import/data_import.h"
#include "services/import/data_import_form.h"
#include "services/import/excel_macro_kind.h"
#include "services/import/import_engine.h"
#include "services/import/import_specification.h"
#include "services/reports/report_template.h"
#include "services/reports/report_template_item.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/database/landing_write.h"
#include "support/database/test_server.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QBuffer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <QToolButton>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// A fixed-width line of a purchases ledger file: the shared head, seven amounts and the 03-45 code.
QString PurchasesLine(int number, const QString& client, const QString& base, const QString& tax)
{
    const auto field = [](const QString& text, int width) { return text.leftJustified(width, ' ', true); };
    QString line = field("BG123456789", 15) + field("202512", 6) + field("0", 4) + field(QString::number(number), 15) +
                   field("01", 2) + field(QString("00000%1").arg(number), 20) + field("15/12/2025", 10) +
                   field("BG999888777", 15) + field(client, 50) + field("Стоки", 30);
    for (const QString& amount :
         {base, tax, QString("0.00"), QString("0.00"), QString("0.00"), QString("0.00"), QString("0.00")})
        line += amount.rightJustified(15);
    return line + "  ";
}

/// The text of `item` printed to a PDF, in its layout, as pdftotext reads it.
QString printedText(TReportTemplateItem& item)
{
    QTemporaryDir pdfFolder;
    QFile pdf(pdfFolder.filePath("sample.pdf"));
    pdf.open(QIODevice::WriteOnly);
    item.SaveToStream(pdf);
    pdf.close();
    return runProcess({"pdftotext", {"-layout", pdf.fileName(), "-"}}).output;
}

/// The samples pane of `journal`, opened after its lines are stored as the window asks.
TAuditDataSamplesListFrame& samplesOf(UiDriver& ui, TAuditReportDataOperationsLogForm& journal)
{
    ui.expectMessage("Apply updates?", "Yes");
    ui.trigger(journal, "acSamples");
    if (!journal.Samples())
        throw Error("The samples pane did not open");
    return journal.Samples()->Frame();
}

class LedgersJourney : public testing::Test
{
protected:
    QString write(const QString& name, const QStringList& lines, const char* encoding = "UTF-8")
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QStringEncoder encoder(encoding);
        file.write(encoder.encode(lines.join("\r\n") + "\r\n"));
        return path;
    }

    /// A journal in the window's column order: a title row, then one line per entry with its number, its document,
    /// a description and a sum.
    QString writeJournal(int count)
    {
        QStringList lines{QStringList(41, "Title").join(';')};
        for (int i = 1; i <= count; ++i) {
            QStringList cells(41);
            cells[0] = QString::number(i);                                            // DATA_ROW
            cells[1] = QString::number(100 + i);                                      // TRANSACTION_NUM
            cells[2] = QString("INV-%1").arg(i);                                      // DOC_NUMBER
            cells[3] = QString("%1.12.2025").arg(i % 28 + 1, 2, 10, QChar('0'));      // DOC_DATE
            cells[5] = QString("Доставка %1").arg(i);                                 // DOC_DESC
            cells[12] = "601";                                                        // KONT_DT_SMETKA
            cells[19] = "401";                                                        // KONT_KT_SMETKA
            cells[26] = QString("%1.%2").arg(i * 37).arg(i % 100, 2, 10, QChar('0')); // KONT_SUM
            lines << cells.join(';');
        }
        return write("journal.csv", lines);
    }

    /// The engagement's journal, open, with `count` lines of writeJournal() imported into it and not yet applied.
    TAuditReportDataOperationsLogForm& journalWith(int count)
    {
        OpenEngagement(app, "Calder Mills Ltd");
        auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
        const TImportResult result =
            import(journal, "OperationsLog", "Journal in the window's column order (CSV, UTF-8)", writeJournal(count));
        EXPECT_TRUE(result.Errors.isEmpty()) << result.Errors.join('\n').toStdString();
        return journal;
    }

    static TImportResult import(TLedgerForm& window, const QString& type, const QString& preset, const QString& file)
    {
        TDataImport import("Data", type, window.ibdsMain, TAllowedImportOperation::aioAppend);
        import.ShowErrorLog = false;
        import.ShowProgress = false;
        return import.Run(preset, file);
    }

    /// The samples pane of `journal`, its lines stored, with a manual sample of them made and chosen there.
    TAuditDataSamplesListFrame& manualSampleOf(TAuditReportDataOperationsLogForm& journal)
    {
        TAuditDataSamplesListFrame& frame = samplesOf(ui, journal);
        frame.mtSamples.append({{"SAMPLE_NAME", "Manual"}, {"SAMPLE_TYPE", "TManualSample"}});
        frame.mtSamples.locate("SAMPLE_NAME", "Manual");
        ui.settle();
        return frame;
    }

    QStringList stored(const QString& columns)
    {
        return db.rows("select " + columns + " from AD_DOC_DIARY where AUDIT_ID = :A order by DATA_ROW",
                       {{"A", firm.engagement}});
    }

    TestApp app;
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel);
    QTemporaryDir folder;
};

// The journal closed and opened again before the program turns to other work opens a window of its own, not the
// closed one on its way out.
TEST_F(LedgersJourney, TheJournalClosedAndOpenedAgainAtOnceStaysOpen)
{
    OpenEngagement(app, "Calder Mills Ltd");
    app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog").close();
    auto& again = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    UiDriver::settle();
    EXPECT_EQ(TFormUtils::FindForm<TAuditReportDataOperationsLogForm>(), &again);
    EXPECT_TRUE(again.isVisible());
}

// The journal's own commands stand in their order: the import and the columns it reads, then the work on its rows.
TEST_F(LedgersJourney, TheJournalsCommandsStandImportColumnsSamplesStatistics)
{
    OpenEngagement(app, "Calder Mills Ltd");
    app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    UiDriver::settle();
    std::vector<std::pair<int, QString>> shown;
    for (const RibbonButton* button : app.mainWindow().findChildren<RibbonButton*>())
        if (button->isVisible())
            shown.emplace_back(button->mapTo(&app.mainWindow(), QPoint()).x(), button->accessibleName());
    std::ranges::sort(shown);
    QStringList order;
    for (const auto& [x, caption] : shown)
        if (QStringList({"Import data", "Columns", "Samples", "Statistics"}).contains(caption))
            order << caption;
    EXPECT_EQ(order, QStringList({"Import data", "Columns", "Samples", "Statistics"}));
}

// Each ledger's list of import specifications is headed by the ledger's import type, in the statements' words.
TEST_F(LedgersJourney, EachLedgersImportListNamesItsType)
{
    OpenEngagement(app, "Calder Mills Ltd");
    const auto heading = [&]<typename Window>(const char* command) {
        auto& ledger = app.open<Window>(command);
        QString title;
        ui.expectDialog<TVelDataImportForm>([&](TVelDataImportForm& list) {
            title = list.windowTitle();
            ui.trigger(list, "acClose");
        });
        ui.trigger(ledger, "acImportData");
        EXPECT_TRUE(ledger.close());
        return title.remove("Select import specification: ");
    };
    EXPECT_EQ(heading.operator()<TAuditReportDataOperationsLogForm>("acRDOperationsLog"), "Operations log");
    EXPECT_EQ(heading.operator()<TAuditReportDataVATPurchasesForm>("acRDVatPurchasesLog"), "VAT Purchases log");
    EXPECT_EQ(heading.operator()<TAuditReportDataVATSellsForm>("acRDVatSellsLog"), "VAT Sales log");
    EXPECT_EQ(heading.operator()<TAuditReportDataVATDocumentsForm>("acRDVatDocumentsLog"), "VAT documents");
}

TEST_F(LedgersJourney, AJournalColumnHiddenAndShownAgainKeepsItsStoredValues)
{
    OpenEngagement(app, "Calder Mills Ltd");
    auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    const TImportResult result =
        import(journal, "OperationsLog", "Journal in the window's column order (CSV, UTF-8)", writeJournal(3));
    ASSERT_TRUE(result.Errors.isEmpty()) << result.Errors.join('\n').toStdString();
    EXPECT_EQ(result.Appended, 3);
    ui.trigger(journal, "acApply");
    EXPECT_EQ(stored("DATA_ROW, DOC_NUMBER, DOC_DATE, DOC_DESC, KONT_SUM"),
              (QStringList{"1|INV-1|2025-12-02|Доставка 1|37.01", "2|INV-2|2025-12-03|Доставка 2|74.02",
                           "3|INV-3|2025-12-04|Доставка 3|111.03"}));
    ui.screenshot(journal, "ledger-journal");

    // Hidden and read again: the column is neither read nor written.
    journal.dgMainGrid.column("DOC_DESC").hidden();
    ui.expectMessage("Reload data?", "Yes");
    journal.ColumnsChanged();
    EXPECT_TRUE(journal.ibdsMain.current()["DOC_DESC"].isNull());
    journal.ibdsMain.first();
    journal.ibdsMain.set("KONT_SUM", Decimal::fromUnits(5000, 2));
    ui.trigger(journal, "acApply");

    // Shown again without reading: editing another column leaves the stored descriptions alone.
    journal.dgMainGrid.column("DOC_DESC").hidden(false);
    ui.expectMessage("Reload data?", "No");
    journal.ColumnsChanged();
    journal.ibdsMain.setPosition(1);
    journal.ibdsMain.set("DOC_NUMBER", "INV-2A");
    journal.ibdsMain.setPosition(2);
    journal.ibdsMain.set("DOC_DESC", "Edited");
    ui.trigger(journal, "acApply");
    EXPECT_EQ(stored("DOC_NUMBER, DOC_DESC, KONT_SUM"),
              (QStringList{"INV-1|Доставка 1|50.00", "INV-2A|Доставка 2|74.02", "INV-3|Edited|111.03"}));

    // Read again, the column shows what is stored.
    ui.expectMessage("Reload data?", "Yes");
    journal.ColumnsChanged();
    EXPECT_EQ(journal.ibdsMain.rowAt(1)["DOC_DESC"].toString(), "Доставка 2");

    // Only an edit not yet applied makes closing ask; the answer No drops it.
    journal.ibdsMain.set("DOC_DESC", "Unsaved");
    ui.expectMessage("Apply updates?", "No");
    EXPECT_TRUE(journal.close());
    EXPECT_EQ(stored("DOC_DESC"), (QStringList{"Доставка 1", "Доставка 2", "Edited"}));
}

TEST_F(LedgersJourney, AJournalWorkbookAndASalesLedgerFileImportAndEachEngagementKeepsItsOwnColumns)
{
    // The engagement's copy of the same period, whose journal window keeps a layout of its own.
    const qint64 copy =
        db.scalar("execute procedure COPY_AUDIT(:A, null, null, '')", {{"A", firm.engagement}}).toInt64();
    db.execute("update AUDIT_AUDITS set AUDIT_NAME = 'Second look' where AUDIT_ID = :A", {{"A", copy}});
    OpenEngagement(app, "Calder Mills Ltd", "Second look");
    auto& other = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    EXPECT_TRUE(other.dgMainGrid.column("DOC_DESC").isVisible());
    EXPECT_TRUE(other.close()); // nothing was changed, so nothing is asked

    OpenEngagement(app, "Calder Mills Ltd", "Calder Mills Ltd, year ended 31 December 2025");
    auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    Workbook book;
    Worksheet sheet = book.sheet(1);
    sheet.range({1, 1, 3, 6})
        .setValues({{"Row", "Transaction", "Document", "Date", "Entered", "Description"},
                    {1, 501, "ФК-17", "02.12.2025", "03.12.2025", "Доставка на прежди"},
                    {2, 502, "ФК-18", "05.12.2025", "05.12.2025", "Услуга по боядисване"}});
    sheet.range({1, 27, 3, 27}).setValues({{"Sum"}, {1250.5}, {80}});
    QFile file(folder.filePath("journal.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(book.save(OfficeFormat::Xlsx));
    file.close();
    const TImportResult result =
        import(journal, "OperationsLog", "Journal in the window's column order (Excel workbook)", file.fileName());
    ASSERT_TRUE(result.Errors.isEmpty()) << result.Errors.join('\n').toStdString();
    ui.trigger(journal, "acApply");
    EXPECT_EQ(stored("DATA_ROW, TRANSACTION_NUM, DOC_NUMBER, DOC_DATE, DOC_DATE_ACCOUNT, DOC_DESC, KONT_SUM"),
              (QStringList{"1|501|ФК-17|2025-12-02|2025-12-03|Доставка на прежди|1250.50",
                           "2|502|ФК-18|2025-12-05|2025-12-05|Услуга по боядисване|80.00"}));
    journal.dgMainGrid.column("DOC_DESC").hidden();
    ui.expectMessage("Reload data?", "No");
    journal.ColumnsChanged();
    EXPECT_TRUE(journal.close()); // what was imported is applied

    // The sales ledger file, in the code page that the tax office's files use.
    const auto field = [](const QString& text, int width) { return text.leftJustified(width, ' ', true); };
    QStringList lines;
    for (const auto& [number, client, base, tax] :
         {std::tuple{1, "Текстил Русе АД", "1000.00", "200.00"}, {2, "Прежда ЕООД", "50.50", "10.10"}}) {
        QString line = field("BG123456789", 15) + field("202512", 6) + field("0", 4) +
                       field(QString::number(number), 15) + field("01", 2) + field(QString("10000%1").arg(number), 20) +
                       field("20/12/2025", 10) + field("BG111222333", 15) + field(client, 50) + field("Плат", 30) +
                       QString(base).rightJustified(15) + QString(tax).rightJustified(15);
        for (int amount = 2; amount < 17; ++amount)
            line += QString("0.00").rightJustified(15);
        lines << line + "  ";
    }
    auto& sales = app.open<TAuditReportDataVATSellsForm>("acRDVatSellsLog");
    const TImportResult sold = import(sales, "VatSellsLog", "Sales ledger file (fixed width, Windows-1251)",
                                      write("PRODAGBI.txt", lines, "windows-1251"));
    ASSERT_TRUE(sold.Errors.isEmpty()) << sold.Errors.join('\n').toStdString();
    ui.trigger(sales, "acApply");
    EXPECT_EQ(db.rows("select SEQUENTAL_NUMBER, DOCUMENT_NUMBER, DOCUMENT_DATE, CONTRACTOR_NAME, ITEMS_DESC, "
                      "FIELD_02_10, FIELD_02_20, FIELD_02_25 from AD_RD_DDS_PRODAGBI where AUDIT_ID = :A "
                      "order by SEQUENTAL_NUMBER",
                      {{"A", firm.engagement}}),
              (QStringList{"1|100001|2025-12-20|Текстил Русе АД|Плат|1000.00|200.00|0.00",
                           "2|100002|2025-12-20|Прежда ЕООД|Плат|50.50|10.10|0.00"}));
    sales.close();

    // Each engagement's journal shows the columns chosen for it.
    auto& again = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    EXPECT_FALSE(again.dgMainGrid.column("DOC_DESC").isVisible());
    again.close();
    OpenEngagement(app, "Calder Mills Ltd", "Second look");
    auto& second = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    EXPECT_TRUE(second.dgMainGrid.column("DOC_DESC").isVisible());
    EXPECT_EQ(second.ibdsMain.rowCount(), 0);
}

TEST_F(LedgersJourney, AnAccountByAccountReportBecomesOneJournalRowPerEntryUnderItsAccount)
{
    OpenEngagement(app, "Calder Mills Ltd");
    auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    // Titles, then each account under its heading: the number and name in the heading's cell or in the cells after
    // it. Column headings, totals and empty rows carry no entry. Dates come as date cells or as text, and the period's
    // date cells leave no format behind for the rows that take their place.
    const QVariantList titles{"Дата", "Документ", "Контрагент", "Основание", "Вид",        "Дата на док.",
                              "ИН",   "Код",      "Сделка",     "Сума",      "Кор. сметка"};
    Workbook book;
    Worksheet sheet = book.sheet(1);
    sheet.setName("Хронология");
    sheet.range({1, 1, 13, 11})
        .setValues({{"Хронологична справка"},
                    {QDate(2025, 12, 1), "-", QDate(2025, 12, 31)},
                    {},
                    {"Сметка: 411 Клиенти"},
                    titles,
                    {QDate(2025, 12, 2), "0000000017", "Текстил Русе АД", "Продажба на плат", "Фактура",
                     QDate(2025, 12, 1), "BG123456789", "01", "Продажба", 1250.5, "702"},
                    {"05.12.2025",
                     "18",
                     "Прежда ЕООД",
                     "Услуга",
                     "Фактура",
                     "4.12.2025 10:30",
                     "BG111222333",
                     {},
                     {},
                     "1\u00a0080,25",
                     "703"},
                    {"Оборот:", {}, {}, {}, {}, {}, {}, {}, {}, 1330.5},
                    {},
                    {"Сметка:", "503", "- Разплащателна сметка"},
                    titles,
                    {"31.12.2025", "ПКО-5", {}, "Внесени пари", "Ордер", {}, {}, {}, {}, "80", "411"},
                    {"Салдо:", {}, {}, {}, {}, {}, {}, {}, {}, 80}});
    QFile file(folder.filePath("chronology.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(book.save(OfficeFormat::Xlsx));
    file.close();

    const TImportResult result =
        import(journal, "OperationsLog", "Chronology account by account under \"Сметка:\" headings (Excel workbook)",
               file.fileName());
    ASSERT_TRUE(result.Errors.isEmpty()) << result.Errors.join('\n').toStdString();
    ui.trigger(journal, "acApply");
    EXPECT_EQ(
        stored("DATA_ROW, KONT_DT_SMETKA, KONT_DT_SMETKA_NAME, DOC_DATE_ACCOUNT, DOC_NUMBER, DOC_CONTRACTOR, "
               "DOC_DESC, DOC_TYPE, DOC_DATE, DOC_CONTRACTOR_VAT, USER_FIELD_V1, USER_FIELD_V2, KONT_SUM, "
               "KONT_KT_SMETKA"),
        (QStringList{"6|411|Клиенти|2025-12-02|0000000017|Текстил Русе АД|Продажба на плат|Фактура|2025-12-01|"
                     "BG123456789|01|Продажба|1250.50|702",
                     "7|411|Клиенти|2025-12-05|18|Прежда ЕООД|Услуга|Фактура|2025-12-04|BG111222333|<null>|<null>|"
                     "1080.25|703",
                     "12|503|Разплащателна сметка|2025-12-31|ПКО-5|<null>|Внесени пари|Ордер|<null>|<null>|<null>|"
                     "<null>|80.00|411"}));
    journal.close();
}

TEST_F(LedgersJourney, APurchasesLedgerFileInWindows1251ImportsWithItsCyrillicNamesAndSums)
{
    OpenEngagement(app, "Calder Mills Ltd");
    auto& purchases = app.open<TAuditReportDataVATPurchasesForm>("acRDVatPurchasesLog");

    // A journal is no ledger file: its rows are refused, and nothing is added.
    const TImportResult wrong =
        import(purchases, "VatPurchasesLog", "Purchases ledger file (fixed width, Windows-1251)", writeJournal(2));
    EXPECT_THAT(wrong.Errors.join('\n').toStdString(), HasSubstr("row: 1"));
    EXPECT_EQ(purchases.ibdsMain.rowCount(), 0);

    const QString file = write(
        "POKUPKI.txt",
        {PurchasesLine(1, "Търговия ООД", "100.00", "20.00"), PurchasesLine(2, "Доставки ЕАД", "1250.50", "250.10")},
        "windows-1251");
    const TImportResult result =
        import(purchases, "VatPurchasesLog", "Purchases ledger file (fixed width, Windows-1251)", file);
    ASSERT_TRUE(result.Errors.isEmpty()) << result.Errors.join('\n').toStdString();
    ui.screenshot(purchases, "ledger-vat-purchases");
    EXPECT_EQ(db.rows("select SEQUENTAL_NUMBER, DOCUMENT_DATE, CONTRACTOR_NAME, ITEMS_DESC, FIELD_03_30, FIELD_03_31, "
                      "FIELD_03_41 from AD_RD_DDS_POKUPKI where AUDIT_ID = :A order by SEQUENTAL_NUMBER",
                      {{"A", firm.engagement}}),
              (QStringList{"1|2025-12-15|Търговия ООД|Стоки|100.00|20.00|0.00",
                           "2|2025-12-15|Доставки ЕАД|Стоки|1250.50|250.10|0.00"}));

    // A new row starts at 0 in every amount; the two sums follow what is entered.
    purchases.ibdsMain.append();
    EXPECT_EQ(purchases.ibdsMain["FIELD_03_44"].toDecimal(), Decimal());
    EXPECT_EQ(purchases.ibdsMain["FIELD_03_303141"].toDecimal(), Decimal());
    purchases.ibdsMain.set("FIELD_03_30", Decimal(100));
    purchases.ibdsMain.set("FIELD_03_31", Decimal(20));
    purchases.ibdsMain.post();
    EXPECT_EQ(purchases.ibdsMain["FIELD_03_3031"].toDecimal(), Decimal(120));
    EXPECT_EQ(purchases.ibdsMain["FIELD_03_303141"].toDecimal(), Decimal(120));
    EXPECT_EQ(db.scalar("select count(*) from AD_RD_DDS_POKUPKI where AUDIT_ID = :A", {{"A", firm.engagement}}), 3);
}

TEST_F(LedgersJourney, BenfordOverTheJournalCountsAsAnIndependentScriptDoes)
{
    // Amounts spread over many orders of magnitude, with empty, negative, zero and small ones among them.
    QRandomGenerator random(20251229);
    QStringList lines{QStringList(41, "Title").join(';')};
    for (int i = 1; i <= 3000; ++i) {
        QStringList cells(41);
        cells[0] = QString::number(i);
        cells[2] = QString("D-%1").arg(i);
        const int kind = int(random.bounded(20));
        if (kind == 0)
            cells[26] = {};
        else if (kind == 1)
            cells[26] = QString("-%1.50").arg(random.bounded(100000));
        else if (kind == 2)
            cells[26] = "0";
        else
            cells[26] = QString("%1.%2")
                            .arg(qint64(std::pow(10.0, random.generateDouble() * 7.0)))
                            .arg(random.bounded(100), 2, 10, QChar('0'));
        lines << cells.join(';');
    }
    const QString file = write("journal.csv", lines);

    OpenEngagement(app, "Calder Mills Ltd");
    auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    ASSERT_TRUE(
        import(journal, "OperationsLog", "Journal in the window's column order (CSV, UTF-8)", file).Errors.isEmpty());
    ui.trigger(journal, "acApply");
    journal.dgMainGrid.setCurrentColumn(journal.dgMainGrid.columns().find("KONT_SUM"));

    ui.expectDialog<TAuditReportBenford>([&](TAuditReportBenford& benford) {
        ASSERT_EQ(benford.mtFields["FIELD_NAME"].toString(), "KONT_SUM");
        // Before the first count a notice says what to do, where the chart would be an empty pane.
        auto* notice = benford.findChild<QWidget*>("lblNoCount");
        auto* chart = benford.findChild<QWidget*>("chBenford");
        ASSERT_TRUE(notice && chart);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_FALSE(chart->isVisible());
        for (const auto& [position, digits] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}}) {
            SCOPED_TRACE(testing::Message() << position << " of " << digits);
            benford.SetTest(position, digits);
            ui.trigger(benford, "acCalculate");
            QStringList ours;
            for (const Row& row : benford.mtData.rows())
                ours << QString("%1 %2 %3")
                            .arg(row["DIGITS"].toInt64())
                            .arg(row["MATCHES"].toInt64())
                            .arg(row["VALUE"].toDecimal().toString());
            QProcess script;
            script.start("python3", {test::sourcePath("tests/financials/ledgers/benford_count.py"), file, "27",
                                     QString::number(position), QString::number(digits)});
            ASSERT_TRUE(script.waitForFinished(60000));
            EXPECT_EQ(ours, QString::fromUtf8(script.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts));
            EXPECT_TRUE(chart->isVisible());
            EXPECT_FALSE(notice->isVisible());
            if (position == 1 && digits == 1) {
                ui.screenshot(benford, "benford-first-digit");
                // Both shipped templates print these rows, and the chart of the frequencies against the law's, which
                // its legend names.
                const std::unique_ptr<TReportTemplate> report = benford.Report();
                ASSERT_TRUE(report);
                for (TReportTemplateItem* item : report->LoadItems()) {
                    EXPECT_THAT(printedText(*item).simplified().toStdString(), HasSubstr("Frequency (%) Benford (%)"))
                        << item->Name().toStdString();
                }
                EXPECT_EQ(report->LoadItems().size(), 2);
            }
        }
        // Each bar has a colour of its own while they are few enough to tell apart; the hundreds of groups of three
        // or four digits stand in one set, as every set holds a value for each group and so many sets would take the
        // square of the groups to draw.
        for (const auto& [digits, coloured] : {std::pair{1, true}, std::pair{2, true}, std::pair{4, false}}) {
            SCOPED_TRACE(testing::Message() << digits << " digits");
            benford.SetTest(1, digits);
            ui.trigger(benford, "acCalculate");
            const qsizetype groups = qsizetype(benford.mtData.rows().size());
            ASSERT_GT(groups, digits == 4 ? 500 : 8);
            const Chart& drawn = static_cast<ChartView*>(chart)->chart();
            QSet<QRgb> colours;
            qsizetype values = 0;
            for (const Chart::Series& series : drawn.series) {
                values += series.values.size();
                if (series.kind == Chart::Series::Kind::StackedBars)
                    colours << series.color.rgb();
            }
            EXPECT_EQ(drawn.categories.size(), groups);
            EXPECT_EQ(colours.size(), coloured ? groups : 1);
            EXPECT_LE(values, coloured ? groups * (groups + 1) : 2 * groups);
        }
        ui.trigger(benford, "acClose");
    });
    ui.trigger(journal, "acBenford");
}

TEST_F(LedgersJourney, AMonetarySampleOverTheJournalKeepsItsMarksThroughSavingReopeningAndRedrawing)
{
    // Sums 37.01, 74.02, 111.03, 148.04 and 185.05.
    auto& journal = journalWith(5);

    // The samples read the stored rows: unsaved ones are stored first, or the samples stay away.
    ui.expectMessage("Apply updates?", "No");
    ui.trigger(journal, "acSamples");
    EXPECT_FALSE(journal.Samples());
    ui.expectMessage("Apply updates?", "Yes");
    ui.trigger(journal, "acSamples");
    ASSERT_TRUE(journal.Samples());
    EXPECT_EQ(db.scalar("select count(*) from AD_DOC_DIARY where AUDIT_ID = :A", {{"A", firm.engagement}}), 5);

    TAuditDataSamplesListFrame& frame = journal.Samples()->Frame();
    EXPECT_FALSE(ui.isEnabled(frame, "acSample"));
    frame.mtSamples.append({{"SAMPLE_NAME", "Year-end MUS"}, {"SAMPLE_TYPE", "TMonetarySample"}});
    frame.mtSamples.locate("SAMPLE_NAME", "Year-end MUS");
    ui.settle();
    ui.screenshot(journal, "ledger-journal-samples");
    // The pane shows the list's columns whole: a name of the kind users give fits, and nothing scrolls sideways.
    const GridGeometry& places = frame.dgSamples.view().places();
    ASSERT_EQ(places.columnSlots().size(), 2u);
    EXPECT_GE(places.columnSlots()[0].width, frame.dgSamples.fontMetrics().horizontalAdvance("Sales cut-off sample"));
    EXPECT_EQ(places.maximumScrollX(), 0);
    // The navigator's commands are in sight in the narrow pane, not behind its toolbar's arrow.
    for (const char* command : {"acGridAppend", "acGridDelete", "acGridPost", "acGridCancel"}) {
        bool shown = false;
        for (QObject* button : UiDriver::action(frame, command).associatedObjects())
            if (auto* widget = qobject_cast<QToolButton*>(button))
                shown = shown || widget->isVisible();
        EXPECT_TRUE(shown) << command;
    }

    // An interval of 200 at 95 %: the points 1, 201 and 401 fall into the first, third and fifth rows.
    ui.expectDialog<TAuditDataSamplesMonetaryParams>([&](TAuditDataSamplesMonetaryParams& dialog) {
        dialog.mtParams.set("FIELD_NAME", "KONT_SUM");
        dialog.mtParams.set("PRECISION", Decimal(600));
        dialog.mtParams.set("START_VALUE", Decimal(1));
        EXPECT_EQ(dialog.Interval(), Decimal(200));
        ui.screenshot(dialog, "sample-monetary-parameters");
        ui.trigger(dialog, "acOK");
    });
    ui.trigger(frame, "acParameters");
    EXPECT_THAT(db.scalar("select SAMPLE_DATA from AD_SAMPLES where AUDIT_ID = :A", {{"A", firm.engagement}})
                    .toString()
                    .toStdString(),
                HasSubstr("<FieldName>KONT_SUM</FieldName>"));

    const auto marks = [](TAuditDataSamplesSample& window) {
        QStringList text;
        for (const Row& row : window.DM().mtRecords.rows())
            text << QString("%1%2%3")
                        .arg(row["IN_SAMPLE"].toBool() ? 'S' : '-')
                        .arg(row["REVIEWED"].toBool() ? 'R' : '-')
                        .arg(row["ERROR_FOUND"].toBool() ? 'E' : '-');
        return text.join(' ');
    };
    ui.expectDialog<TAuditDataSamplesSample>([&](TAuditDataSamplesSample& window) {
        DataSet& rows = window.DM().mtRecords;
        const RowId current = rows.currentId();
        ui.expectMessage("Clear existing and create new sample?", "Yes");
        ui.trigger(window, "acCreateSample");
        EXPECT_EQ(marks(window), "S-- --- S-- --- S--");
        // The draw leaves the row in focus where it was, rather than at the last row it marked, which the grid then
        // scrolled to, under the mouse of one who goes on to tick the first rows.
        EXPECT_EQ(rows.currentId(), current);
        // The window holds the keys and the sums; the other columns show the journal's rows, also sorted by them.
        EXPECT_FALSE(rows.field("KONT_SUM").isCalculated());
        EXPECT_TRUE(rows.field("DOC_NUMBER").isCalculated());
        EXPECT_EQ(rows.rowAt(2)["DOC_NUMBER"].toString(), "INV-3");
        EXPECT_EQ(rows.rowAt(2)["DOC_DESC"].toString(), "Доставка 3");
        rows.setSort("DOC_NUMBER desc");
        EXPECT_EQ(rows.rowAt(0)["DOC_NUMBER"].toString(), "INV-5");
        EXPECT_EQ(rows.rowAt(0)["KONT_SUM"].toDecimal(), Decimal::fromUnits(18505, 2));
        rows.setSort({});
        rows.update(rows.rowIds()[0], {{"REVIEWED", true}});
        rows.update(rows.rowIds()[2], {{"ERROR_FOUND", true}, {"ERROR_DESC", "Invoice missing"}});
        ui.screenshot(window, "sample-window");
        // Both shipped reports of the journal's samples print: the rows drawn, and those with an error.
        const std::unique_ptr<TReportTemplate> report = window.Report();
        QStringList printed;
        for (TReportTemplateItem* item : report->LoadItems()) {
            printed << printedText(*item).simplified();
        }
        ASSERT_EQ(printed.size(), 2);
        for (const char* row : {"INV-1", "INV-3", "INV-5"})
            EXPECT_THAT(printed[0].toStdString(), HasSubstr(row));
        EXPECT_THAT(printed[0].toStdString(), testing::Not(HasSubstr("INV-2")));
        EXPECT_THAT(printed[0].toStdString(), HasSubstr("Monetary sample"));
        // The value field by the caption that its column and the sample's parameters show.
        EXPECT_THAT(printed[0].toStdString(), HasSubstr("Value field Sum"));
        EXPECT_THAT(printed[0].toStdString(), testing::Not(HasSubstr("KONT_SUM")));
        EXPECT_THAT(printed[1].toStdString(), HasSubstr("INV-3"));
        EXPECT_THAT(printed[1].toStdString(), HasSubstr("Invoice missing"));
        EXPECT_THAT(printed[1].toStdString(), testing::Not(HasSubstr("INV-1")));
        ui.trigger(window, "acSave");
    });
    ui.trigger(frame, "acSample");
    EXPECT_EQ(db.rows("select R.IN_SAMPLE, R.REVIEWED, R.ERROR_FOUND, R.ERROR_DESC, R.REVIEWED_BY is not null "
                      "from AD_SAMPLES_RECORDS R join AD_DOC_DIARY D on D.DIARY_ID = R.RECORD_ID "
                      "where R.AUDIT_ID = :A order by D.DATA_ROW",
                      {{"A", firm.engagement}}),
              (QStringList{"1|1|0|<null>|1", "1|0|1|Invoice missing|0", "1|0|0|<null>|0"}));

    // Reopened and drawn again, the sample is the same and its marks stay.
    ui.expectDialog<TAuditDataSamplesSample>([&](TAuditDataSamplesSample& window) {
        EXPECT_EQ(marks(window), "SR- --- S-E --- S--");
        ui.expectMessage("Clear existing and create new sample?", "Yes");
        ui.trigger(window, "acCreateSample");
        EXPECT_EQ(marks(window), "SR- --- S-E --- S--");
        EXPECT_EQ(window.DM().mtRecords.rowAt(2)["ERROR_DESC"].toString(), "Invoice missing");
        ui.trigger(window, "acCancel");
    });
    ui.trigger(frame, "acSample");

    // The engagement's report data carry the samples to an offline copy with the other items' sections.
    {
        IAuditReportDataItems& items = AuditApp->Audits().CurrentAudit()->Part<IAuditReportDataItems>();
        ASSERT_TRUE(items.Samples());
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        items.ExportToRawFile(read, folder.path() + "/");
        QFile marks(folder.filePath("Samples-recs"));
        ASSERT_TRUE(marks.open(QIODevice::ReadOnly));
        TableFileReader reader(marks);
        int count = 0;
        while (reader.next())
            ++count;
        EXPECT_EQ(count, 3);
        EXPECT_TRUE(QFile::exists(folder.filePath("Samples")));
    }

    // Deleting a journal row deletes its marks.
    db.execute("delete from AD_DOC_DIARY where AUDIT_ID = :A and DATA_ROW = 1", {{"A", firm.engagement}});
    EXPECT_EQ(db.scalar("select count(*) from AD_SAMPLES_RECORDS where AUDIT_ID = :A", {{"A", firm.engagement}}), 2);

    // A completed engagement's samples cannot change, whoever asks.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A",
               {{"A", firm.engagement}});
    const qint64 sample =
        db.scalar("select SAMPLE_ID from AD_SAMPLES where AUDIT_ID = :A", {{"A", firm.engagement}}).toInt64();
    EXPECT_THAT(test::errorOf([&] {
                    db.execute("execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', 1, 1, 0, 0, null)",
                               {{"S", sample}, {"A", firm.engagement}});
                }),
                HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_THAT(test::errorOf([&] {
                    db.execute("execute procedure DELETE_AD_SAMPLES(:S, :A)", {{"S", sample}, {"A", firm.engagement}});
                }),
                HasSubstr("ERRAUDITISCOMPLETED"));
}

TEST_F(LedgersJourney, TheSamplesOfEachVatLogPrintThroughTheirShippedTemplates)
{
    OpenEngagement(app, "Calder Mills Ltd");
    const auto check = [&]<class Form>(const char* command, const char* table) {
        SCOPED_TRACE(table);
        auto& ledger = app.open<Form>(command);
        ledger.ibdsMain.append({{"DOCUMENT_NUMBER", "0000000042"}, {"CONTRACTOR_NAME", "Вега ООД"}});
        TManualSample sample(firm.engagement);
        TAuditDataSamplesDM dm(1, firm.engagement, table, "ROW_ID", ledger.ibdsMain);
        TInstance<TAuditDataSamplesSample> window(sample, dm, false);
        dm.mtRecords.update(dm.mtRecords.rowIds()[0], {{"IN_SAMPLE", true}, {"ERROR_FOUND", true}});
        // An unknown field in a template is a warning, which fails the test.
        const std::unique_ptr<TReportTemplate> report = window.Report();
        ASSERT_EQ(report->LoadItems().size(), 2);
        for (TReportTemplateItem* item : report->LoadItems()) {
            const QString text = printedText(*item);
            EXPECT_THAT(text.toStdString(), HasSubstr("0000000042"));
            EXPECT_THAT(text.toStdString(), HasSubstr("Вега ООД"));
            // A manual selection chosen with no value field prints none.
            EXPECT_THAT(text.toStdString(), testing::Not(HasSubstr("Value field")));
        }
        if (ledger.ibdsMain.hasChanges())
            ui.expectMessage("Apply updates?", "No");
        ledger.close();
    };
    check.operator()<TAuditReportDataVATPurchasesForm>("acRDVatPurchasesLog", "AD_RD_DDS_POKUPKI");
    check.operator()<TAuditReportDataVATSellsForm>("acRDVatSellsLog", "AD_RD_DDS_PRODAGBI");
    check.operator()<TAuditReportDataVATDocumentsForm>("acRDVatDocumentsLog", "AD_RD_VAT_DOCUMENTS");
}

/// The engagement's journal, open in the window, with three lines in its column order imported into it and not yet
/// applied: numbers 1 to 3, documents INV-1 to INV-3, sums 100.50, 200.50 and 300.50.
TAuditReportDataOperationsLogForm& openJournalWithThreeLines(TestApp& app)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("journal.csv");
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(QStringList(41, "Title").join(';').toUtf8() + "\n");
    for (int i = 1; i <= 3; ++i) {
        QStringList cells(41);
        cells[0] = QString::number(i);
        cells[2] = QString("INV-%1").arg(i);
        cells[26] = QString("%1.50").arg(i * 100);
        out.write(cells.join(';').toUtf8() + "\n");
    }
    out.close();
    OpenEngagement(app, "Calder Mills Ltd");
    auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    TDataImport import("Data", "OperationsLog", journal.ibdsMain, TAllowedImportOperation::aioAppend);
    import.ShowErrorLog = false;
    import.ShowProgress = false;
    EXPECT_TRUE(import.Run("Journal in the window's column order (CSV, UTF-8)", file).Errors.isEmpty());
    return journal;
}

/// The journal's samples pane, opened after the journal's lines are applied as its window asks, with a new manual
/// sample "Manual" posted in it.
TAuditDataSamplesListFrame& addManualSample(UiDriver& ui, TAuditReportDataOperationsLogForm& journal)
{
    TAuditDataSamplesListFrame& frame = samplesOf(ui, journal);
    frame.mtSamples.append({{"SAMPLE_NAME", "Manual"}, {"SAMPLE_TYPE", "TManualSample"}});
    frame.mtSamples.post();
    return frame;
}

/// On the firm's server under the staff's own logins: the manager imports the journal; the assistant, who may only
/// read the engagement, sees it and has her changes refused by the server; once the engagement is completed, its
/// ledger windows are read-only.
TEST(LedgersOnServer, OnlyAMemberWithFullAccessChangesTheLedgersOfAnOpenEngagement)
{
    TestApp app(TestApp::Server);
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    db.execute("update AS_ACL_STEPS set ACCESS_LEVEL = 2 where AUDIT_ID = :A and EMPLOYEE_ID = :E and "
               "STEP_ID = (select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A)",
               {{"A", firm.engagement}, {"E", firm.staff.assistant}});
    app.restart("OKAFOR");
    auto& journal = openJournalWithThreeLines(app);
    ui.trigger(journal, "acApply");
    const QString stored = "select DOC_NUMBER from AD_DOC_DIARY where AUDIT_ID = :A order by DATA_ROW";
    EXPECT_EQ(db.rows(stored, {{"A", firm.engagement}}), (QStringList{"INV-1", "INV-2", "INV-3"}));
    journal.close();

    // The samples are the manager's to change too; a member who may only read them is refused by the server, and the
    // views of an offline return skip what he sends.
    const Params sample{
        {"S", VelDM->fdtVel.scalar(SqlText::dynamic("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :A, null, null, "
                                                    "'Year end', null, 'AD_DOC_DIARY', 'TManualSample')"),
                                   {{"A", firm.engagement}})},
        {"A", firm.engagement},
        {"R", db.scalar("select min(DIARY_ID) from AD_DOC_DIARY where AUDIT_ID = :A", {{"A", firm.engagement}})}};
    const auto mark = [&] {
        VelDM->fdtVel.execute(
            SqlText::dynamic("execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :R, 1, 1, 0, null)"),
            sample);
    };
    // As the sample's window saves it, naming the marks it changed.
    const auto markNamed = [&] {
        VelDM->fdtVel.execute(SqlText::dynamic("execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :R, 1, "
                                               "1, 0, 'Forged', ',ERROR_DESC,')"),
                              sample);
    };
    const auto forge = [&] {
        VelDM->fdtVel.execute(
            SqlText::dynamic("insert into VIEW_USER_AD_SAMPLES_S (SAMPLE_ID, AUDIT_ID, SAMPLE_NAME, "
                             "BUILDIN_TABLE, SAMPLE_TYPE) values (NEXT_KEY('GEN_AD_SAMPLES_ID', 1), :A, "
                             "'Forged', 'AD_DOC_DIARY', 'TManualSample')"),
            sample);
        VelDM->fdtVel.execute(SqlText::dynamic("update VIEW_USER_AD_SAMPLES_RECS_S set ERROR_DESC = 'Forged' "
                                               "where SAMPLE_ID = :S and AUDIT_ID = :A and RECORD_ID = :R"),
                              sample);
    };
    const QString samples = "select S.SAMPLE_NAME || ':' || coalesce(R.REVIEWED, '-') || ':' || "
                            "coalesce(R.ERROR_DESC, '-') from AD_SAMPLES S left join AD_SAMPLES_RECORDS R "
                            "on R.SAMPLE_ID = S.SAMPLE_ID where S.AUDIT_ID = :A order by 1";
    EXPECT_EQ(db.rows(samples, {{"A", firm.engagement}}), QStringList{"Year end:-:-"});

    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& reading = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    ASSERT_EQ(reading.ibdsMain.rowCount(), 3);
    // She is offered no change of the journal nor of its samples, which the server would refuse her.
    EXPECT_TRUE(reading.ibdsMain.isReadOnly());
    EXPECT_FALSE(ui.isEnabled(reading, "acImportData"));
    ui.trigger(reading, "acSamples");
    ASSERT_TRUE(reading.Samples());
    TAuditDataSamplesListFrame& readOnlySamples = reading.Samples()->Frame();
    ui.settle();
    EXPECT_TRUE(readOnlySamples.mtSamples.isReadOnly());
    EXPECT_TRUE(ui.isEnabled(readOnlySamples, "acSample"));
    EXPECT_FALSE(ui.isEnabled(readOnlySamples, "acParameters"));
    ui.expectDialog<TAuditDataSamplesSample>([&](TAuditDataSamplesSample& window) {
        EXPECT_FALSE(ui.isEnabled(window, "acSave"));
        EXPECT_TRUE(window.DM().mtRecords.isReadOnly());
        // Closed by its frame, it asks nothing: there is nothing she could save.
        window.close();
        EXPECT_FALSE(window.isVisible());
    });
    ui.trigger(readOnlySamples, "acSample");
    ui.trigger(reading, "acSamples");
    EXPECT_THAT(errorOf([&] {
                    VelDM->fdtVel.execute(SqlText::dynamic("update VIEW_USER_AD_DOC_DIARY set DOC_NUMBER = 'FORGED' "
                                                           "where AUDIT_ID = :A"),
                                          sample);
                }),
                HasSubstr("NoPermissions"));
    EXPECT_EQ(db.rows(stored, {{"A", firm.engagement}}), (QStringList{"INV-1", "INV-2", "INV-3"}));
    reading.close();
    EXPECT_EQ(
        VelDM->fdtVel.scalar(SqlText::dynamic("select count(*) from VIEW_USER_AD_SAMPLES where AUDIT_ID = :A"), sample),
        1);
    EXPECT_THAT(errorOf(mark), HasSubstr("NoPermissions"));
    EXPECT_THAT(errorOf(markNamed), HasSubstr("NoPermissions"));
    forge();
    EXPECT_EQ(db.rows(samples, {{"A", firm.engagement}}), QStringList{"Year end:-:-"});
    app.restart("OKAFOR");
    mark();
    EXPECT_EQ(db.rows(samples, {{"A", firm.engagement}}), QStringList{"Year end:1:-"});

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A",
               {{"A", firm.engagement}});
    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& completed = app.open<TAuditReportDataVATPurchasesForm>("acRDVatPurchasesLog");
    EXPECT_TRUE(completed.ibdsMain.isReadOnly());
    EXPECT_FALSE(ui.isEnabled(completed, "acImportData"));
    // Nor do its samples change, whoever asks and however.
    EXPECT_THAT(errorOf(mark), HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_THAT(errorOf(markNamed), HasSubstr("ERRAUDITISCOMPLETED"));
    forge();
    EXPECT_EQ(db.rows(samples, {{"A", firm.engagement}}), QStringList{"Year end:1:-"});
}

/// A login that may only read engagements ("Work on engagements" at read) is granted no change of the ledgers'
/// views, whatever access the team gives him at the root: no ledger window offers him a change of its rows or of its
/// samples, and the server refuses the writes that the windows would make.
TEST(LedgersOnServer, ALoginThatMayOnlyReadEngagementsIsOfferedNoChangeThoughHisTeamGivesHimFullAccess)
{
    TestApp app(TestApp::Server);
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const Params on{{"A", firm.engagement}};
    db.execute("insert into AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J1')", on);
    db.execute("insert into AD_RD_DDS_POKUPKI (AUDIT_ID, DOCUMENT_NUMBER) values (:A, 'P1')", on);
    const qint64 reader = app.addUser("LEDGERREADER", {{"Audits", aclRead}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
               {{"A", firm.engagement}, {"E", reader}});
    db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, :E, "
               "3, 1, 0)",
               {{"A", firm.engagement}, {"E", reader}});
    app.restart("LEDGERREADER");
    OpenEngagement(app, "Calder Mills Ltd");
    const auto offersNoChange = [&](TLedgerForm& window) {
        ASSERT_EQ(window.ibdsMain.rowCount(), 1);
        EXPECT_TRUE(window.ibdsMain.isReadOnly());
        for (const char* command : {"acDSInsert", "acDSDelete", "acDSEdit", "acImportData", "acApply"})
            EXPECT_FALSE(ui.isEnabled(window, command)) << command;
        ui.trigger(window, "acSamples");
        ASSERT_TRUE(window.Samples());
        ui.settle();
        EXPECT_TRUE(window.Samples()->Frame().mtSamples.isReadOnly());
        EXPECT_FALSE(ui.isEnabled(window.Samples()->Frame(), "acParameters"));
        ui.trigger(window, "acSamples");
        window.close();
    };
    {
        SCOPED_TRACE("journal");
        offersNoChange(app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog"));
    }
    {
        SCOPED_TRACE("purchases log");
        offersNoChange(app.open<TAuditReportDataVATPurchasesForm>("acRDVatPurchasesLog"));
    }
    for (const char* write : {"insert into VIEW_USER_AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J2')",
                              "update VIEW_USER_AD_RD_DDS_POKUPKI set DOCUMENT_NUMBER = 'P2' where AUDIT_ID = :A",
                              "select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :A, null, null, 'Year end', null, "
                              "'AD_DOC_DIARY', 'TManualSample')"}) {
        SCOPED_TRACE(write);
        EXPECT_THAT(errorOf([&] { VelDM->fdtVel.execute(SqlText::dynamic(write), on); }), HasSubstr("no permission"));
    }
    EXPECT_EQ(db.rows("select DOC_NUMBER from AD_DOC_DIARY where AUDIT_ID = :A union all "
                      "select DOCUMENT_NUMBER from AD_RD_DDS_POKUPKI where AUDIT_ID = :A union all "
                      "select SAMPLE_NAME from AD_SAMPLES where AUDIT_ID = :A",
                      on),
              (QStringList{"J1", "P1"}));
}

/// On the firm's server, the manager's journal of three lines, applied, with his new manual sample "Manual" posted
/// in its samples pane, under his own login.
class ManualSampleOnServer : public testing::Test
{
protected:
    void SetUp() override
    {
        app.restart("OKAFOR");
        journal = &openJournalWithThreeLines(app);
        pane = &addManualSample(ui, *journal);
    }

    TestApp app{TestApp::Server};
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    TAuditReportDataOperationsLogForm* journal = nullptr;
    TAuditDataSamplesListFrame* pane = nullptr;
};

// On the firm's server the manager and the partner mark one sample's rows at once, each on his own login: the
// manager's window writes the marks it changed and keeps the partner's other marks of the same row, stored while it
// stood open.
TEST_F(ManualSampleOnServer, ASamplesMarksSavedKeepAColleaguesOtherMarksOfTheRow)
{
    TAuditDataSamplesListFrame& frame = *pane;
    const Params second{{"S", frame.mtSamples["SAMPLE_ID"]},
                        {"A", firm.engagement},
                        {"R", db.scalar("select DIARY_ID from AD_DOC_DIARY where AUDIT_ID = :A and DATA_ROW = 2",
                                        {{"A", firm.engagement}})}};
    ui.settle();
    ui.expectDialog<TAuditDataSamplesSample>([&](TAuditDataSamplesSample& window) {
        // His window read the row unmarked and writes every mark of it.
        Connection partner(db.options("HARLOW"));
        Transaction marking(partner);
        marking.execute(
            SqlText::dynamic("execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :R, 1, 1, 0, null)"),
            second);
        marking.commit();
        GridDriver(window.grRecords).clickCheckBox(1, "ERROR_FOUND");
        ui.settle();
        ui.trigger(window, "acSave");
    });
    ui.trigger(frame, "acSample");
    ui.verify();
    EXPECT_EQ(db.rows("select R.IN_SAMPLE, R.REVIEWED, R.ERROR_FOUND, E.EMPLOYEE_ACCOUNT from AD_SAMPLES_RECORDS R "
                      "left join EMPLOYEE_ACCOUNTS E on E.EMPLOYEE_ID = R.REVIEWED_BY "
                      "where R.SAMPLE_ID = :S and R.RECORD_ID = :R",
                      second),
              QStringList{"1|1|1|HARLOW"});
}

// Two members at one journal on the server: a sample that NAIR adds from her program shows in OKAFOR's pane when he
// refreshes the journal, and the sample he had made and chosen stays chosen.
TEST_F(ManualSampleOnServer, TheJournalsRefreshListsTheSampleThatAColleagueAdded)
{
    TAuditDataSamplesListFrame& frame = *pane;
    GridDriver samples(frame.dgSamples);
    ASSERT_EQ(samples.rows({"SAMPLE_NAME"}), QStringList{"Manual"});

    Connection assistant(db.options("NAIR"));
    Transaction adding(assistant);
    adding.execute(SqlText::dynamic("execute procedure UPDATE_AD_SAMPLES(null, :A, null, null, 'Sales random', null, "
                                    "'AD_DOC_DIARY', 'TRandomSample')"),
                   {{"A", firm.engagement}});
    adding.commit();
    ui.trigger(*journal, "acRefresh");
    EXPECT_EQ(samples.rows({"SAMPLE_NAME"}), (QStringList{"Manual", "Sales random"}));
    EXPECT_EQ(samples.current("SAMPLE_NAME"), "Manual");
}

// Two members at one sample on the server: HARLOW's name for it lands just as OKAFOR's description is about to be
// written, after anything the pane read before. The server reads the fields the pane left while it holds the sample,
// so his name stays beside her description. A sample that he deleted meanwhile is refused as a change at the same
// moment, not stored again, and the pane keeps what she typed.
TEST(LedgersOnServer, ASamplesSaveKeepsAColleaguesFieldStoredJustBeforeItAndRefusesOneHeDeleted)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    const auto add = [&] {
        return VelDM->fdtVel.scalar(
            SqlText::dynamic("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :A, null, null, "
                             "'Year end', null, 'AD_DOC_DIARY', 'TManualSample')"),
            {{"A", firm.engagement}});
    };
    const Params sample{{"S", add()}, {"A", firm.engagement}};
    const auto harlow = [&](const char* statement) {
        Connection partner(db.options("HARLOW"));
        Transaction write(partner);
        write.execute(SqlText::dynamic(statement), sample);
        write.commit();
    };
    const QString stored = "select SAMPLE_NAME || '|' || coalesce(SAMPLE_DESCRIPTION, '-') from AD_SAMPLES "
                           "where AUDIT_ID = :A order by SAMPLE_ID";
    auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    app.ui.trigger(journal, "acSamples");
    ASSERT_TRUE(journal.Samples());
    DataSet& samples = journal.Samples()->Frame().mtSamples;

    LandingWrite partners(db, "HARLOW", "UPDATE_AD_SAMPLES(:SAMPLE_ID",
                          "execute procedure UPDATE_AD_SAMPLES(:S, :A, null, null, 'Year end by HARLOW', null, "
                          "'AD_DOC_DIARY', 'TManualSample')",
                          sample);
    ASSERT_TRUE(samples.locate("SAMPLE_ID", sample["S"]));
    samples.edit();
    samples.set("SAMPLE_DESCRIPTION", "Twenty items");
    samples.post();
    partners.stop();
    EXPECT_TRUE(partners.landed());
    EXPECT_EQ(db.rows(stored, sample), QStringList{"Year end by HARLOW|Twenty items"});

    harlow("execute procedure DELETE_AD_SAMPLES(:S, :A)");
    samples.edit();
    samples.set("SAMPLE_DESCRIPTION", "Twenty-five items");
    EXPECT_THAT(errorOf([&] { samples.post(); }), HasSubstr("ERRROWGONE"));
    EXPECT_EQ(samples["SAMPLE_DESCRIPTION"].toString(), "Twenty-five items");
    EXPECT_TRUE(db.rows(stored, sample).isEmpty()) << "stored again";
    samples.cancel();
}

// The assistant's ledger shows its first part of many entries and reads the rest while she looks; meanwhile the
// manager moves its last entry to before the part already read: the journal's by its date, the purchases ledger's,
// which commits each row as it is posted, by its period. The window holds every entry once; and a row that the
// purchases ledger posts is read again as it stands, though the list is read as of the moment it opened.
TEST(LedgersOnServer, AnEntryAColleagueMovesWhileALedgerIsReadIsListedOnce)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const Params on{{"A", firm.engagement}};
    // The purchases' rows are short, and the server reads the more of them ahead of those the window has asked for.
    db.execute("execute block (A bigint = :A) as declare I integer = 1; begin while (I <= 25000) do begin "
               "if (I <= 2500) then insert into AD_DOC_DIARY (AUDIT_ID, DATA_ROW, DOC_NUMBER, DOC_DATE) "
               "values (:A, 10000 + :I, 'M' || lpad(:I, 4, '0'), '2099-12-31'); "
               "insert into AD_RD_DDS_POKUPKI (AUDIT_ID, PERIOD, SEQUENTAL_NUMBER, DOCUMENT_NUMBER) "
               "values (:A, '209912', 100000 + :I, iif(:I = 25000, 'M2500', 'P' || :I)); I = I + 1; end end",
               on);

    app.restart("NAIR");
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(firm.engagement);
    const auto listedOnce = [&]<typename Ledger>(const QString& table, const QString& view, const QString& key,
                                                 const QString& number, const QString& move) {
        SCOPED_TRACE(table.toStdString());
        const int entries = db.scalar(QString("select count(*) from %1 where AUDIT_ID = :A").arg(table), on).toInt();
        const Value last =
            db.scalar(QString("select %1 from %2 where AUDIT_ID = :A and %3 = 'M2500'").arg(key, table, number), on);
        auto ledger = std::make_unique<TInstance<Ledger>>(engagement);
        DataSet& rows = ledger->ibdsMain;
        EXPECT_FALSE(rows.isFetchedWhole()) << "the ledger read all its entries at once";
        {
            Connection manager(db.options("OKAFOR"));
            Transaction write(manager);
            EXPECT_EQ(
                write.execute(
                    SqlText::dynamic(QString("update %1 set %2 where %3 = :I and AUDIT_ID = :A").arg(view, move, key)),
                    {{"I", last}, {"A", firm.engagement}}),
                1);
            write.commit();
        }
        ledger->FetchAll();
        QStringList numbers;
        for (int row = 0; row < rows.rowCount(); ++row) {
            rows.setPosition(row);
            numbers << rows[number].toString();
        }
        EXPECT_EQ(numbers.size(), entries);
        EXPECT_EQ(numbers.count("M2500"), 1) << "the moved entry is listed " << numbers.count("M2500") << " times";
        return ledger;
    };
    listedOnce.operator()<TAuditReportDataOperationsLogForm>("AD_DOC_DIARY", "VIEW_USER_AD_DOC_DIARY", "DIARY_ID",
                                                             "DOC_NUMBER", "DOC_DATE = '1999-01-01'");
    const auto purchases = listedOnce.operator()<TAuditReportDataVATPurchasesForm>(
        "AD_RD_DDS_POKUPKI", "VIEW_USER_AD_RD_DDS_POKUPKI", "ROW_ID", "DOCUMENT_NUMBER", "PERIOD = '199901'");
    DataSet& rows = purchases->ibdsMain;
    rows.append();
    rows.set("PERIOD", "202512");
    rows.set("DOCUMENT_NUMBER", "N1");
    rows.post();
    EXPECT_TRUE(rows.refreshRow()) << "the purchase just posted was not read again";
    EXPECT_EQ(rows["DOCUMENT_NUMBER"].toString(), "N1");
    EXPECT_EQ(
        db.scalar("select count(*) from AD_RD_DDS_POKUPKI where AUDIT_ID = :A and DOCUMENT_NUMBER = 'N1'", on).toInt(),
        1);
}

// The manager edits an entry of the journal that the partner changed and committed after his window opened: his save
// fails as a conflict, which the program tells as another user's change, keeps his edit in the window, and leaves
// the partner's change as it was, where it used to overwrite it unseen.
TEST(LedgersOnServer, AnEntryAColleagueChangedSinceTheJournalOpenedIsToldAsAConflictOnSave)
{
    TestApp app(TestApp::Server);
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    db.execute("insert into AD_DOC_DIARY (AUDIT_ID, DATA_ROW, DOC_NUMBER, DOC_DESC) values (:A, 1, 'J1', 'As made')",
               {{"A", firm.engagement}});
    const QString stored = "select DOC_DESC from AD_DOC_DIARY where AUDIT_ID = :A and DOC_NUMBER = 'J1'";

    app.restart("OKAFOR");
    TInstance<TAuditReportDataOperationsLogForm> journal(AuditApp->Audits().OpenAudit(firm.engagement));
    {
        Connection partner(db.options("HARLOW"));
        Transaction write(partner);
        write.execute(SqlText::dynamic("update VIEW_USER_AD_DOC_DIARY set DOC_DESC = 'Partner' where AUDIT_ID = :A "
                                       "and DOC_NUMBER = 'J1'"),
                      {{"A", firm.engagement}});
        write.commit();
    }
    ASSERT_TRUE(journal.ibdsMain.locate("DOC_NUMBER", "J1"));
    journal.ibdsMain.set("DOC_DESC", "Manager");
    ui.expectError("update conflicts with concurrent update");
    ui.trigger(journal, "acApply");
    ui.verify();
    EXPECT_EQ(db.rows(stored, {{"A", firm.engagement}}), QStringList{"Partner"});
    ASSERT_TRUE(journal.ibdsMain.locate("DOC_NUMBER", "J1"));
    EXPECT_EQ(journal.ibdsMain["DOC_DESC"].toString(), "Manager");
    journal.ibdsMain.cancelUpdates();
}

/// Every shipped preset of a ledger, in both languages, maps only columns of its ledger and lists in its type's index.
TEST(LedgerPresets, EachFitsItsLedger)
{
    const QDir presets(test::sourcePath("resources/import"));
    for (const TLedgerKind kind :
         {TLedgerKind::OperationsLog, TLedgerKind::VatPurchases, TLedgerKind::VatSells, TLedgerKind::VatDocuments}) {
        const TLedgerInfo& info = LedgerInfo(kind);
        std::vector<Field> fields;
        for (const TLedgerColumn& column : info.Columns)
            fields.push_back(column.MakeField());
        DataSet target;
        target.createTable(std::move(fields));
        for (const char* language : {"en", "bg"}) {
            const QString index =
                presets.filePath(QString("dataimport_%1_data_%2.txt").arg(language, info.ImportType).toLower());
            const QStringList lines = QString::fromUtf8(readFile(index)).remove(QChar::ByteOrderMark).split('\n');
            int count = 0;
            for (const QString& line : lines) {
                if (line.trimmed().isEmpty())
                    continue;
                const bool macro = line.section('=', 0, 0).section('.', 1) == TExcelMacroDataImportItem::ImportType;
                const QString name = line.section('.', 0, 0) + '_' + language + (macro ? ".xml" : ".smi");
                SCOPED_TRACE(name.toStdString());
                if (macro) {
                    const auto settings = TExcelMacroImportSettings::read(readFile(presets.filePath(name)));
                    for (const QString& entry : settings.FieldMap)
                        EXPECT_TRUE(target.hasField(entry.section('=', 0, 0))) << entry.toStdString();
                } else {
                    const TImportSpecification spec =
                        TImportSpecification::read(readFile(presets.filePath(name)), name);
                    EXPECT_NO_THROW(TImportEngine(spec, target, TAllowedImportOperation::aioAppend));
                }
                ++count;
            }
            EXPECT_GT(count, 0) << index.toStdString();
        }
    }
}

// A user writes the journal's file from the help: it lists the fields that "Journal in the window's column order"
// reads, by the columns its presets read them from, in the order and under the captions of the window's columns.
TEST(LedgerPresets, TheHelpListsTheJournalsFieldsByTheColumnsThatItsPresetsReadThemFrom)
{
    QStringList inWindow;
    std::map<QString, QString> captions;
    for (const TLedgerColumn& column : LedgerInfo(TLedgerKind::OperationsLog).Columns) {
        inWindow << QString(column.Caption).replace('|', " / ");
        captions[column.Name] = inWindow.back();
    }
    const QString help = QString::fromUtf8(readFile(test::sourcePath("resources/help/204400.html")));
    static const QRegularExpression cell(R"(<td><b>([A-Z]+)</b></td><td>([^<]+)</td>)");
    QStringList listed, listedCaptions;
    for (const QRegularExpressionMatch& match : cell.globalMatch(help)) {
        listed << match.captured(1) + ' ' + match.captured(2);
        listedCaptions << match.captured(2);
    }
    EXPECT_EQ(listedCaptions, inWindow);
    for (const QString preset : {"import1010_en.smi", "import1011_en.smi"}) {
        const TImportSpecification spec =
            TImportSpecification::read(readFile(test::sourcePath("resources/import/" + preset)), preset);
        QStringList read;
        for (const TImportMapping& mapping : spec.Mappings)
            read << mapping.Column + ' ' + captions.at(mapping.Field);
        EXPECT_EQ(listed, read) << preset.toStdString();
    }
}

// The help says which of the journal's columns take whole numbers, numbers and dates, by the letters that both presets
// read them from: a transaction ID written as "T0001" refuses the whole file.
TEST(LedgerPresets, TheHelpNamesTheColumnsThatTakeWholeNumbersNumbersAndDates)
{
    std::map<QString, FieldType> types;
    for (const TLedgerColumn& column : LedgerInfo(TLedgerKind::OperationsLog).Columns)
        types[column.Name] = column.Type;
    const QString help = QString::fromUtf8(readFile(test::sourcePath("resources/help/204400.html")));
    const auto named = [&](const QString& kind) {
        const QRegularExpression paragraph(QString(R"(<p id="%1">(.*?)</p>)").arg(kind),
                                           QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression letter(R"(<b>([A-Z]+)</b>)");
        QStringList letters;
        for (const QRegularExpressionMatch& match : letter.globalMatch(paragraph.match(help).captured(1)))
            letters << match.captured(1);
        return letters;
    };
    for (const QString preset : {"import1010_en.smi", "import1011_en.smi"}) {
        const TImportSpecification spec =
            TImportSpecification::read(readFile(test::sourcePath("resources/import/" + preset)), preset);
        QStringList whole, numbers, dates;
        for (const TImportMapping& mapping : spec.Mappings) {
            const FieldType type = types.at(mapping.Field);
            if (type == FieldType::Integer || type == FieldType::BigInt)
                whole << mapping.Column;
            else if (type == FieldType::Decimal || type == FieldType::Double)
                numbers << mapping.Column;
            else if (type == FieldType::Date)
                dates << mapping.Column;
        }
        EXPECT_EQ(named("whole"), whole) << preset.toStdString();
        EXPECT_EQ(named("numbers"), numbers) << preset.toStdString();
        EXPECT_EQ(named("dates"), dates) << preset.toStdString();
    }
}

/// The two chronologies whose columns need working out: one keeps the document's number and date in one column,
/// "number/date", the other gives one row per side of an entry, column C telling which (2 debit, 1 credit). Read here
/// from text with the presets' own mappings, so that only their formulas are tried.
TEST(LedgerPresets, TheChronologiesSplitTheDocumentColumnAndPutEachRowOnItsSide)
{
    const QDir presets(test::sourcePath("resources/import"));
    const auto journal = [] {
        std::vector<Field> fields;
        for (const TLedgerColumn& column : LedgerInfo(TLedgerKind::OperationsLog).Columns)
            fields.push_back(column.MakeField());
        auto target = std::make_unique<DataSet>();
        target->createTable(std::move(fields));
        return target;
    };
    const auto run = [&](const QString& preset, const QStringList& lines, const QString& columns) {
        TImportSpecification spec = TImportSpecification::read(readFile(presets.filePath(preset)), preset);
        spec.Source = TImportSource::Text;
        spec.FieldDelimiter = ";";
        QTemporaryDir folder;
        const QString path = folder.filePath("chronology.csv");
        replaceFile(path, lines.join("\r\n").toUtf8());
        const std::unique_ptr<DataSet> target = journal();
        const TImportResult result = TImportEngine(spec, *target, TAllowedImportOperation::aioAppend).Run(path);
        EXPECT_TRUE(result.Errors.isEmpty()) << result.Errors.join('\n').toStdString();
        QStringList rows;
        for (const Row& row : target->rows()) {
            QStringList cells;
            for (const QString& name : columns.split(','))
                cells << row[name.trimmed()].toString();
            rows << cells.join('|');
        }
        return rows;
    };
    for (const char* language : {"en", "bg"}) {
        SCOPED_TRACE(language);
        // Column E: "number/date"; a number without a date keeps the whole text and no date.
        QStringList split{"titles"};
        for (const char* e : {"ФК-17/02.12.2025", "ПКО 5/31.12.2025 12:00", "Memo-9"}) {
            QStringList cells(31);
            cells[2] = "03.12.2025";
            cells[4] = QString::fromUtf8(e);
            cells[6] = "601";
            cells[15] = "401";
            cells[24] = "1\u00a0250.50"; // grouped by a no-break space
            split << cells.join(';');
        }
        EXPECT_EQ(run(QString("import1001_%1.smi").arg(language), split,
                      "DOC_NUMBER, DOC_DATE, DOC_DATE_ACCOUNT, KONT_DT_SMETKA, KONT_KT_SMETKA, KONT_SUM"),
                  (QStringList{"ФК-17|2025-12-02|2025-12-03|601|401|1250.50",
                               "ПКО 5|2025-12-31|2025-12-03|601|401|1250.50", "Memo-9||2025-12-03|601|401|1250.50"}));
        // Debit rows fill the debit side, credit rows the credit side; the sum is the two amounts together.
        const QStringList sides{"titles", "01.12.2025;D-1;2;601;P1;Прежди;100.25;;4;2.5;kg",
                                "01.12.2025;D-1;1;401;S7;Доставчик;;100.25;;;",
                                "02.12.2025;D-2; 2 ;602;;;0.10;0.20;;;"};
        EXPECT_EQ(run(QString("import1004_%1.smi").arg(language), sides,
                      "DOC_NUMBER, KONT_SMETKA, KONT_DT_SMETKA, KONT_DT_PARTIDA_SHIF, KONT_DT_PARTIDA, KONT_KT_SMETKA, "
                      "KONT_KT_PARTIDA_SHIF, KONT_KT_PARTIDA, KONT_SUM, KONT_SUM_DT, KONT_SUM_KT"),
                  (QStringList{"D-1|601|601|P1|Прежди||||100.25|100.25|", "D-1|401||||401|S7|Доставчик|100.25||100.25",
                               "D-2|602|602||||||0.30|0.10|0.20"}));
    }
}

// A row that the user inserted and posted without typing anything into it goes at its Post: neither the samples'
// applying the updates nor Apply stores it.
TEST_F(LedgersJourney, NoRowThatNothingWasTypedInIsStored)
{
    auto& journal = journalWith(3);
    const auto stored = [&] {
        return db.scalar("select count(*) from AD_DOC_DIARY where AUDIT_ID = :A", {{"A", firm.engagement}}).toInt();
    };
    for (const char* command : {"acDSInsert", "acGridAppend"}) {
        ui.trigger(journal, command);
        ui.trigger(journal, "acDSPost");
    }
    ASSERT_EQ(journal.ibdsMain.rowCount(), 3);
    ui.expectMessage("Apply updates?", "Yes");
    ui.trigger(journal, "acSamples");
    ASSERT_TRUE(journal.Samples());
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(journal.ibdsMain.rowCount(), 3);

    // A row with something typed in it is stored, and one left empty beside it is not, nor one whose only text was
    // typed and cleared again.
    ui.trigger(journal, "acSamples");
    ui.trigger(journal, "acDSInsert");
    ui.trigger(journal, "acDSPost");
    GridDriver grid(journal);
    ui.trigger(journal, "acGridAppend");
    grid.type("DOC_NUMBER", "Cleared");
    grid.type("DOC_NUMBER", "");
    grid.post();
    grid.append({{"DOC_NUMBER", "Typed"}});
    ui.trigger(journal, "acApply");
    EXPECT_EQ(stored(), 4);
    EXPECT_EQ(db.scalar("select count(*) from AD_DOC_DIARY where AUDIT_ID = :A and DOC_NUMBER = 'Typed'",
                        {{"A", firm.engagement}}),
              1);
}

// The purchases ledger writes each row as it is posted. A new row that nothing was typed in goes at its Post, by the
// ribbon's or by the navigator's, and is never stored, however the row began; a row with a value typed in is stored.
TEST_F(LedgersJourney, APurchasesRowThatNothingWasTypedInGoesAtItsPost)
{
    OpenEngagement(app, "Calder Mills Ltd");
    auto& purchases = app.open<TAuditReportDataVATPurchasesForm>("acRDVatPurchasesLog");
    GridDriver grid(purchases);
    ui.trigger(purchases, "acDSInsert");
    ui.trigger(purchases, "acDSPost");
    ui.trigger(purchases, "acGridAppend");
    grid.post();
    EXPECT_EQ(purchases.ibdsMain.state(), DataSet::State::Browse);
    EXPECT_EQ(purchases.ibdsMain.rowCount(), 0);
    EXPECT_EQ(db.scalar("select count(*) from AD_RD_DDS_POKUPKI where AUDIT_ID = :A", {{"A", firm.engagement}}), 0);

    // Nor one whose text and amount were typed and cleared again.
    ui.trigger(purchases, "acGridAppend");
    grid.type("CONTRACTOR_NAME", "Cleared");
    grid.type("FIELD_03_30", "12.50");
    grid.type("CONTRACTOR_NAME", "");
    grid.type("FIELD_03_30", "");
    grid.post();
    EXPECT_EQ(purchases.ibdsMain.state(), DataSet::State::Browse);
    EXPECT_EQ(purchases.ibdsMain.rowCount(), 0);
    EXPECT_EQ(db.scalar("select count(*) from AD_RD_DDS_POKUPKI where AUDIT_ID = :A", {{"A", firm.engagement}}), 0);

    grid.append({{"CONTRACTOR_NAME", "Typed"}});
    grid.post();
    EXPECT_EQ(db.rows("select CONTRACTOR_NAME from AD_RD_DDS_POKUPKI where AUDIT_ID = :A", {{"A", firm.engagement}}),
              QStringList{"Typed"});
}

// A random sample's marks are the draw's, a manual one's the user's; a review unticked again keeps its record with
// every flag off, and a deleted sample takes its own marks only.
TEST_F(LedgersJourney, ASamplesMarksStayWithItUntilItIsDeleted)
{
    auto& journal = journalWith(3);
    TAuditDataSamplesListFrame& frame = samplesOf(ui, journal);
    for (const auto& [name, kind] : {std::pair{"Random", "TRandomSample"}, std::pair{"Manual", "TManualSample"}})
        frame.mtSamples.append({{"SAMPLE_NAME", name}, {"SAMPLE_TYPE", kind}});
    const auto marks = [&] {
        return db.rows("select S.SAMPLE_NAME, D.DATA_ROW, R.IN_SAMPLE, R.REVIEWED from AD_SAMPLES_RECORDS R "
                       "join AD_SAMPLES S on S.SAMPLE_ID = R.SAMPLE_ID join AD_DOC_DIARY D on D.DIARY_ID = R.RECORD_ID "
                       "where R.AUDIT_ID = :A order by 1, 2",
                       {{"A", firm.engagement}});
    };
    const auto inSample = [&](const QString& sample, int row, const QString& column, bool save = true) {
        frame.mtSamples.locate("SAMPLE_NAME", sample);
        ui.settle();
        ui.expectDialog<TAuditDataSamplesSample>([&](TAuditDataSamplesSample& window) {
            GridDriver(window.grRecords).clickCheckBox(row, column);
            ui.settle();
            ui.trigger(window, save ? "acSave" : "acCancel");
        });
        ui.trigger(frame, "acSample");
    };
    inSample("Random", 0, "IN_SAMPLE");
    inSample("Random", 1, "REVIEWED");
    inSample("Manual", 2, "IN_SAMPLE");
    EXPECT_THAT(marks(), testing::ElementsAre("Manual|3|1|0", "Random|2|0|1")) << "the draw's column is not the user's";
    inSample("Random", 1, "REVIEWED");
    EXPECT_THAT(marks(), testing::ElementsAre("Manual|3|1|0", "Random|2|0|0"));

    frame.mtSamples.locate("SAMPLE_NAME", "Random");
    ui.settle();
    ui.expectMessage("Delete", "Yes");
    ui.trigger(frame, "acGridDelete");
    EXPECT_THAT(marks(), testing::ElementsAre("Manual|3|1|0"));
}

// A new sample's type is chosen from a list, and its cell says so as soon as the row is begun: the list's arrow
// stands at its end, where a click drops the list down. It showed only once the cell had the focus.
TEST_F(LedgersJourney, ASamplesTypeCellShowsItsListsArrowBeforeItHasTheFocus)
{
    auto& journal = journalWith(3);
    TAuditDataSamplesListFrame& frame = samplesOf(ui, journal);
    GridDriver samples(frame.dgSamples);
    ui.trigger(*samples, "acGridAppend");
    ui.typeKeys(journal, "Sales random");
    ui.settle();
    ASSERT_EQ(frame.dgSamples.currentColumn()->name(), "SAMPLE_NAME");
    // The end of the empty cell holds more than its ground and the line that closes it.
    const auto endOf = [&](int row) {
        const QImage cell = samples.shown(row, "SAMPLE_TYPE");
        QSet<QRgb> colours;
        for (int x = cell.width() - 20; x < cell.width() - 2; ++x)
            for (int y = 2; y < cell.height() - 2; ++y)
                colours << cell.pixel(x, y);
        return colours.size();
    };
    EXPECT_GT(endOf(0), 1) << "no arrow in the new row's Type cell";
    UiDriver::screenshotInBothPalettes(journal, "journal_new_sample_type_arrow");
    samples.clickEnd(0, "SAMPLE_TYPE");
    EXPECT_TRUE(QApplication::activePopupWidget()) << "the list of types drops down";
    ui.press(journal, "Escape");
    ui.press(journal, "Escape");
}

// A sample's window closed by its frame with marks not yet saved asks what becomes of them, as every editor does: No
// stores nothing, Yes stores them; closed as it was opened, or drawn for one who may only read, it asks nothing.
TEST_F(LedgersJourney, ASampleWindowClosedWithMarksUnsavedAsksWhetherToApplyThem)
{
    TAuditDataSamplesListFrame& frame = manualSampleOf(journalWith(3));
    const auto marks = [&] {
        return db.rows("select D.DATA_ROW, R.IN_SAMPLE, R.REVIEWED from AD_SAMPLES_RECORDS R "
                       "join AD_DOC_DIARY D on D.DIARY_ID = R.RECORD_ID where R.AUDIT_ID = :A order by 1",
                       {{"A", firm.engagement}});
    };
    const auto closing = [&](int row, const char* answer) {
        ui.expectDialog<TAuditDataSamplesSample>([&](TAuditDataSamplesSample& window) {
            if (row >= 0) {
                GridDriver(window.grRecords).clickCheckBox(row, "REVIEWED");
                ui.settle();
                ui.expectMessage("Apply updates?", answer);
            }
            window.close();
            EXPECT_FALSE(window.isVisible()) << "it stays open";
        });
        ui.trigger(frame, "acSample");
        ui.verify();
    };
    closing(-1, nullptr);
    closing(0, "No");
    EXPECT_TRUE(marks().isEmpty());
    closing(1, "Yes");
    EXPECT_EQ(marks(), QStringList{"2|0|1"});
}

// A ledger row that a colleague deleted while the sample's window stood open takes its marks with it; the save stores
// the marks of the other rows and says that those of the rows gone were not stored, rather than refusing them all.
TEST_F(LedgersJourney, ASampleSaveStoresTheMarksOfTheRowsThatAColleagueLeftAndTellsOfThoseHeDeleted)
{
    TAuditDataSamplesListFrame& frame = manualSampleOf(journalWith(3));
    ui.expectDialog<TAuditDataSamplesSample>([&](TAuditDataSamplesSample& window) {
        for (const int row : {0, 2})
            GridDriver(window.grRecords).clickCheckBox(row, "IN_SAMPLE");
        ui.settle();
        db.execute("delete from AD_DOC_DIARY where AUDIT_ID = :A and DATA_ROW = 3", {{"A", firm.engagement}});
        ui.expectMessage("Another user deleted 1 row(s) of the ledger meanwhile, so their marks were not stored. Your "
                         "other marks were saved.");
        ui.trigger(window, "acSave");
        EXPECT_FALSE(window.isVisible());
    });
    ui.trigger(frame, "acSample");
    EXPECT_EQ(db.rows("select D.DATA_ROW, R.IN_SAMPLE from AD_SAMPLES_RECORDS R "
                      "join AD_DOC_DIARY D on D.DIARY_ID = R.RECORD_ID where R.AUDIT_ID = :A order by 1",
                      {{"A", firm.engagement}}),
              QStringList{"1|1"});
}

// A sample that a colleague deleted while its window stood open is told as gone at the save ("What this change refers
// to has been deleted by another user…"), and nothing of it is stored; the window stays open for Cancel. It was told
// as an incorrect operation, in the report of a fault that nobody foresaw.
TEST_F(LedgersJourney, ASampleThatAColleagueDeletedWhileItsWindowStoodOpenIsToldAsGoneAtTheSave)
{
    TAuditDataSamplesListFrame& frame = manualSampleOf(journalWith(3));
    ui.expectDialog<TAuditDataSamplesSample>([&](TAuditDataSamplesSample& window) {
        GridDriver(window.grRecords).clickCheckBox(0, "IN_SAMPLE");
        ui.settle();
        db.execute("delete from AD_SAMPLES where AUDIT_ID = :A", {{"A", firm.engagement}});
        ui.expectError("ReferenceGone");
        ui.trigger(window, "acSave");
        ui.verify();
        EXPECT_TRUE(window.isVisible());
        ui.trigger(window, "acCancel");
    });
    ui.trigger(frame, "acSample");
    EXPECT_EQ(db.scalar("select count(*) from AD_SAMPLES_RECORDS where AUDIT_ID = :A", {{"A", firm.engagement}}), 0);
}

// Two members at one sample: what the pane changed is written and what a colleague stored meanwhile in the others is
// kept, the name he gave beside a description typed here, and his description beside parameters set here.
TEST_F(LedgersJourney, ASamplesSaveKeepsWhatAColleagueChangedMeanwhileInTheFieldsItLeft)
{
    auto& journal = journalWith(3);
    TAuditDataSamplesListFrame& frame = samplesOf(ui, journal);
    frame.mtSamples.append({{"SAMPLE_NAME", "Random"}, {"SAMPLE_TYPE", "TRandomSample"}});
    frame.mtSamples.post();
    const Value sample = frame.mtSamples["SAMPLE_ID"];
    const auto stored = [&] {
        return db.rows("select SAMPLE_NAME, coalesce(SAMPLE_DESCRIPTION, '-') from AD_SAMPLES where SAMPLE_ID = :S",
                       {{"S", sample}});
    };
    db.execute("update AD_SAMPLES set SAMPLE_NAME = 'Random, year end' where SAMPLE_ID = :S", {{"S", sample}});
    frame.mtSamples.edit();
    frame.mtSamples.set("SAMPLE_DESCRIPTION", "Twenty items");
    frame.mtSamples.post();
    EXPECT_EQ(stored(), QStringList{"Random, year end|Twenty items"});

    db.execute("update AD_SAMPLES set SAMPLE_DESCRIPTION = 'Twenty-five items' where SAMPLE_ID = :S", {{"S", sample}});
    frame.mtSamples.edit();
    frame.mtSamples.set("SAMPLE_NAME", "Random of the year");
    frame.mtSamples.post();
    EXPECT_EQ(stored(), QStringList{"Random of the year|Twenty-five items"});
}

// A sample over the journal takes its values from a column that the window hides and reads no more, and lists the
// other hidden columns beside its rows: while the samples are shown the journal reads every column. Drawn again while
// the sample window's filter hides rows, it is drawn over every row, and no row keeps a mark of the earlier draw.
TEST_F(LedgersJourney, ASampleDrawsOverAJournalColumnThatTheWindowHidesAndOverTheRowsItsFilterHides)
{
    // Sums 37.01, 74.02, 111.03, 148.04 and 185.05.
    auto& journal = journalWith(5);
    ui.trigger(journal, "acApply");
    for (const char* column : {"KONT_SUM", "DOC_DESC"})
        journal.dgMainGrid.column(column).hidden();
    ui.expectMessage("Reload data?", "Yes");
    journal.ColumnsChanged();
    ASSERT_TRUE(journal.ibdsMain.current()["KONT_SUM"].isNull());
    ui.trigger(journal, "acSamples");
    ASSERT_TRUE(journal.Samples());
    EXPECT_FALSE(journal.dgMainGrid.column("KONT_SUM").isVisible());

    TAuditDataSamplesListFrame& frame = journal.Samples()->Frame();
    frame.mtSamples.append({{"SAMPLE_NAME", "Year-end MUS"}, {"SAMPLE_TYPE", "TMonetarySample"}});
    frame.mtSamples.locate("SAMPLE_NAME", "Year-end MUS");
    ui.settle();
    // An interval of 200: the points 1, 201 and 401 fall into the first, third and fifth rows.
    ui.expectDialog<TAuditDataSamplesMonetaryParams>([&](TAuditDataSamplesMonetaryParams& dialog) {
        dialog.mtParams.set("FIELD_NAME", "KONT_SUM");
        dialog.mtParams.set("PRECISION", Decimal(600));
        dialog.mtParams.set("START_VALUE", Decimal(1));
        ui.trigger(dialog, "acOK");
    });
    ui.trigger(frame, "acParameters");
    ui.expectDialog<TAuditDataSamplesSample>([&](TAuditDataSamplesSample& window) {
        const auto rows = [&] {
            QStringList marked;
            for (const Row& row : window.DM().mtRecords.rows())
                marked << QString("%1 %2 %3")
                              .arg(row["IN_SAMPLE"].toBool() ? 'S' : '-')
                              .arg(row["KONT_SUM"].toString(), row["DOC_DESC"].toString());
            return marked;
        };
        const QStringList drawn{"S 37.01 Доставка 1", "- 74.02 Доставка 2", "S 111.03 Доставка 3",
                                "- 148.04 Доставка 4", "S 185.05 Доставка 5"};
        ui.expectMessage("Clear existing and create new sample?", "Yes");
        ui.trigger(window, "acCreateSample");
        EXPECT_EQ(rows(), drawn);
        GridDriver(window.grRecords).filter("KONT_SUM", "> 100");
        ui.expectMessage("Clear existing and create new sample?", "Yes");
        ui.trigger(window, "acCreateSample");
        EXPECT_EQ(rows(), drawn);
        ui.trigger(window, "acCancel");
    });
    ui.trigger(frame, "acSample");
}

} // namespace
} // namespace quenley::test
