#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "core/scripts/script_objects.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/reports/errors/errors_report.h"
#include "engagement/reports/registry/report_items.h"
#include "engagement/reports/written_reports.h"
#include "financials/materiality/materiality.h"
#include "financials/misstatements/errors.h"
#include "financials/misstatements/misstatements_fixture.h"
#include "platform/data/table_file.h"
#include "platform/report/model/template_xml.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/report_template_item.h"
#include "services/reports/reports_module.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/base/form_utils.h"

#include <QBuffer>
#include <QLineEdit>
#include <QSaveFile>

namespace quenley::test {
namespace {

Decimal Amount(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

TEST(ErrorThresholds, TheSmallerOfTheTwoThatAreSetWarns)
{
    struct Case
    {
        qint64 performance;
        const char* misstatements;
        const char* warning;
        const char* tbWarning;
    };
    // A threshold below one thousand is one all the same, and a half is not rounded away.
    for (const Case& c : {Case{0, "0", "0", "0"}, Case{50, "0", "50", "50000"}, Case{0, "3.5", "3.5", "3500"},
                          Case{0, "2.5", "2.5", "2500"}, Case{50, "3.5", "3.5", "3500"}, Case{3, "7", "3", "3000"},
                          Case{5, "0.3", "0.3", "300"}}) {
        const TErrorThresholds thresholds = TErrorThresholds::Of(c.performance, Amount(c.misstatements));
        EXPECT_EQ(thresholds.Warning, Amount(c.warning)) << c.performance << ' ' << c.misstatements;
        EXPECT_EQ(thresholds.TBWarning, Amount(c.tbWarning)) << c.performance << ' ' << c.misstatements;
    }
}

/// Anna reviews the misstatements of the engagement on the server: overall materiality 100 thousand with 50 % as
/// performance materiality, and 3.5 thousand as the threshold of non-material misstatements, so that errors warn
/// above 3.5 thousand and entries above 3,500. B11 raised five entries and three errors in the statement of financial
/// position; C1 one error in the income statement and a difference in disclosure.
class ErrorsReport : public MisstatementsFixture
{
protected:
    ErrorsReport() : MisstatementsFixture("3.5")
    {
        RegisterAuditReportItems();
        RegisterErrorsReport();
        c1 = itemID("C1");
        misstatement = addAdjustment(paperID, 0, false, Amount("3500"), "Cut-off of sales");
        overLimit = addAdjustment(paperID, 0, false, Amount("3500.01"), "Unrecorded liability");
        addAdjustment(paperID, 1, true, Amount("9000"), "Reclassified to current");
        addAdjustment(paperID, 2, false, Amount("7000"), "Intercompany");
        addAdjustment(paperID, 0, true, Amount("300"), "Posted by the client");
        for (const auto& [value, fixed] : {std::pair{100, 0}, {-100, 0}, {3, 0}, {50, 1}})
            db.execute("execute procedure ADD_AD_ACCOUNTITEM_ERRORS(null, :I, :L, :A, :F, :V, 'Count', 1.5, -2, 0)",
                       {{"I", paperID}, {"L", receivables}, {"A", auditID}, {"F", fixed}, {"V", value}});
        db.execute("execute procedure ADD_AD_INCOMESTATEMENT_ERRORS(null, :I, :L, :A, 0, -20, 'Cut-off', 0, 0, 1)",
                   {{"I", c1}, {"L", revenue}, {"A", auditID}});
        db.execute("execute procedure ADD_AD_DOCUMENT_INFOERRORS(:I, :A, 'The lease is not disclosed', 0)",
                   {{"I", c1}, {"A", auditID}});
        services.restart("ANNA");
    }

    IAuditReportItems& reports() { return engagement().Part<IAuditReportItems>(); }
    TAuditReportErrors& report() { return reports().ReportAs<TAuditReportErrors>(TAuditReport::Errors); }

    TAuditReportErrorsForm& show()
    {
        reports().Show(TAuditReport::Errors);
        auto* window = TFormUtils::FindForm<TAuditReportErrorsForm>();
        if (!window)
            throw Error("No window");
        ui.show(*window);
        return *window;
    }

    static QStringList notes(const DataGrid& grid, const char* field)
    {
        QStringList shown;
        for (const Row& row : grid.shownRows())
            shown << row[field].toString();
        return shown;
    }

    qint64 c1 = -1, misstatement = -1, overLimit = -1;
};

// Posted entries and adjusted errors show as corrected, reclassifications and eliminations in their own colours once
// posted; an unposted misstatement warns only above the threshold, by its largest column total, and an error by its
// absolute value. The totals add absolute values; the quick filter's state filters all three lists, its type only the
// entries; a section's report keeps to its papers.
TEST_F(ErrorsReport, TheWindowWarnsAgainstMaterialityTotalsAbsoluteValuesAndFilters)
{
    TAuditReportErrorsForm& window = show();
    EXPECT_EQ(window.edPerformanceMateriality.text(), "50");
    EXPECT_EQ(window.edMaterialMisstatements.text(), "3.50");
    const TErrorsColors& colours = AppProperties().ColorsProperties.ErrorsColors;
    TAuditReportErrorsDM& dm = report().DM();
    QStringList adjustments;
    for (const Row& row : dm.fbqAdjustments.rows()) {
        const QColor colour = window.AdjustmentColor(row);
        adjustments << row["ADJUSTMENT_NOTE"].toString() + ": " +
                           (colour == colours.Warning        ? "warning"
                            : colour == colours.FixedError   ? "fixed"
                            : colour == colours.Reclassified ? "reclassified"
                            : colour == colours.Elimination  ? "elimination"
                            : colour.isValid()               ? "other"
                                                             : "none");
    }
    EXPECT_EQ(adjustments,
              QStringList({"Cut-off of sales: none", "Unrecorded liability: warning", "Posted by the client: fixed",
                           "Reclassified to current: reclassified", "Intercompany: none"}));
    QStringList errors;
    for (const Row& row : dm.fbqSFPErrors.rows())
        errors << row["ERROR_VALUE"].toString() + ":" +
                      (window.ErrorColor(row) == colours.Warning      ? "warning"
                       : window.ErrorColor(row) == colours.FixedError ? "fixed"
                                                                      : "none");
    errors.sort();
    EXPECT_EQ(errors, QStringList({"-100:warning", "100:warning", "3:none", "50:fixed"}));
    const auto total = [](const DataGrid& grid) {
        qint64 sum = 0;
        for (const Row& row : grid.shownRows())
            sum += row["ABS_VALUE"].toInt64();
        return sum;
    };
    EXPECT_EQ(total(window.dgSFPErrors), 253) << "+100 and -100 do not cancel";
    EXPECT_EQ(window.dgSFPErrors.column("ERROR_VALUE").spec().footers.at(0).field, "ABS_VALUE");
    ui.screenshot(window, "summary-of-adjustments");

    window.cbState.setCurrentIndex(2);
    EXPECT_EQ(notes(window.dgAdjustments, "ADJUSTMENT_NOTE"),
              QStringList({"Posted by the client", "Reclassified to current"}));
    EXPECT_EQ(notes(window.dgSFPErrors, "ERROR_VALUE"), QStringList({"50"}));
    EXPECT_EQ(notes(window.dgISErrors, "ERROR_VALUE"), QStringList{});
    window.cbState.setCurrentIndex(0);
    window.cbType.setCurrentIndex(3);
    EXPECT_EQ(notes(window.dgAdjustments, "ADJUSTMENT_NOTE"), QStringList({"Intercompany"}));
    EXPECT_EQ(notes(window.dgISErrors, "ERROR_VALUE"), QStringList({"-20"})) << "the type is the entries' only";

    // A document of C1 takes in the summary of its own section.
    const TScriptObjectPtr local = ScriptObjects().GetObject(&paper("C", "C1"), "Audit.Report.Errors.Local");
    auto* sectionC = dynamic_cast<TAuditReportErrors*>(local.get());
    ASSERT_NE(sectionC, nullptr);
    sectionC->Load();
    EXPECT_EQ(sectionC->DM().fbqAdjustments.rows().size(), 0u);
    EXPECT_EQ(sectionC->DM().fbqSFPErrors.rows().size(), 0u);
    EXPECT_EQ(sectionC->DM().fbqISErrors.rows().size(), 1u);
    EXPECT_EQ(sectionC->DM().fbqInfoErrors.rows().size(), 1u);
}

// A firm that writes "1.850,00" sees its errors and their totals so: the rows keep their sign, the totals add absolute
// values, and both are written in the user's own formats.
TEST_F(ErrorsReport, TheErrorsAndTheirTotalsAreWrittenInTheUsersFormats)
{
    db.execute("execute procedure ADD_AD_ACCOUNTITEM_ERRORS(null, :I, :L, :A, 0, -12345, 'Stock', -1850, 1850, 0)",
               {{"I", paperID}, {"L", receivables}, {"A", auditID}});
    TLocaleFormatSettings& formats = VelProperties->LocaleFormatSettings;
    formats.Custom.ThousandSeparator = '.';
    formats.Custom.DecimalSeparator = ',';
    formats.SetOverrideSystemSettings(true);
    TAuditReportErrorsForm& window = show();
    const GridDriver errors(window.dgSFPErrors);
    const int row = errors.rowOf("ERROR_VALUE", "-12.345");
    ASSERT_GE(row, 0) << errors.rows({"ERROR_VALUE"}).join(' ').toStdString();
    EXPECT_EQ(errors.cell(row, "ERROR_FIN_RESULT"), "-1.850,00");
    EXPECT_EQ(errors.cell(row, "ERROR_TAX_RESULT"), "1.850,00");
    EXPECT_EQ(errors.footer("ERROR_VALUE"), "12.598");
    EXPECT_EQ(errors.footer("ERROR_FIN_RESULT"), "1.856,00");
    EXPECT_EQ(errors.footer("ERROR_TAX_RESULT"), "1.858,00");
    formats.SetOverrideSystemSettings(false);
}

// Post asks, and the server posts the entry in Anna's name; the window reads everything again and stays on the entry.
// A completed engagement offers neither Post nor Edit.
TEST_F(ErrorsReport, PostPostsTheEntryAndACompletedEngagementOffersItNoMore)
{
    TAuditReportErrorsForm& window = show();
    ASSERT_TRUE(report().DM().fbqAdjustments.locate("ADJUSTMENT_ID", overLimit));
    window.acPost.update();
    ASSERT_TRUE(window.acPost.isEnabled());
    ui.expectMessage("Set selected record as Posted?", "Yes");
    ui.trigger(window, "acPost");
    EXPECT_EQ(db.rows("select ADJUSTMENT_FIXED, ADJUSTMENT_FIXED_BY from AD_ADJUSTMENTS where ADJUSTMENT_ID = :ID",
                      {{"ID", overLimit}}),
              QStringList{QString("1|%1").arg(anna)});
    EXPECT_EQ(report().DM().fbqAdjustments["ADJUSTMENT_ID"].toInt64(), overLimit);
    EXPECT_TRUE(report().DM().fbqAdjustments["ADJUSTMENT_FIXED"].toBool());
    window.acPost.update();
    EXPECT_FALSE(window.acPost.isEnabled()) << "posted already";

    // Completed meanwhile by another member: the server refuses the posting, and the entry stays as it was.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    ASSERT_TRUE(report().DM().fbqAdjustments.locate("ADJUSTMENT_ID", misstatement));
    ui.expectMessage("Set selected record as Posted?", "Yes");
    ui.expectError("The audit is completed");
    ui.trigger(window, "acPost");
    EXPECT_EQ(db.scalar("select ADJUSTMENT_FIXED from AD_ADJUSTMENTS where ADJUSTMENT_ID = :ID", {{"ID", misstatement}})
                  .toInt(),
              0);
    EXPECT_EQ(report().DM().fbqAdjustments["ADJUSTMENT_ID"].toInt64(), misstatement);

    window.Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    audits().UnloadCurrent();
    TAuditReportErrorsForm& completed = show();
    ASSERT_TRUE(report().DM().fbqAdjustments.locate("ADJUSTMENT_ID", misstatement));
    for (Action* command : {&completed.acPost, &completed.acEdit, &completed.acDetails})
        command->update();
    EXPECT_FALSE(completed.acPost.isEnabled());
    EXPECT_FALSE(completed.acEdit.isEnabled());
    EXPECT_TRUE(completed.acDetails.isEnabled());
}

// The engagement file holds R_Errors.pdf; every built-in template prints the entries in each language that has it,
// and an engagement kept in one column prints through its own templates, with only the adjustment's columns.
TEST_F(ErrorsReport, TheEngagementFileAndEveryTemplatePrintTheSummary)
{
    EXPECT_THAT(WrittenReports(reports()).pdf("Errors").toStdString(),
                AllOf(HasSubstr("Unrecorded liability"), HasSubstr("Trade receivables"), HasSubstr("Turnover"),
                      HasSubstr("The lease is not disclosed"), HasSubstr("253"),
                      Not(HasSubstr("Posted by the client"))));

    const auto printAll = [&](const QString& type, const std::vector<std::pair<const char*, int>>& languages,
                              const char* expected) {
        for (const auto& [language, count] : languages) {
            const TBuiltInTemplates builtIn(type, language);
            ASSERT_EQ(builtIn.Index().size(), count) << type.toStdString() << ' ' << language;
            for (const TBuiltInTemplates::TEntry& entry : builtIn.Index()) {
                SCOPED_TRACE(std::string(language) + ' ' + entry.Name.toStdString());
                const std::unique_ptr<TReportTemplate> templates = report().GetReportTemplate();
                EXPECT_EQ(templates->TemplateType(), type);
                TReportTemplateItem item(*templates);
                item.SetTemplateData(report::writeTemplate(builtIn.Load(entry.Key)));
                item.SetTemplateType("FastReport");
                QBuffer printed;
                printed.open(QIODevice::WriteOnly);
                item.SaveToStream(printed, "pdf");
                EXPECT_THAT(pdfText(printed.data()).simplified().toStdString(), HasSubstr(expected));
            }
        }
    };
    printAll("Reports.Errors", {{"EN", 7}, {"BG", 6}, {"ES", 7}}, "Cut-off of sales");

    reports().Unload();
    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", {{"A", auditID}});
    TAuditReportErrorsForm& window = show();
    EXPECT_TRUE(report().DM().OneColumn());
    EXPECT_FALSE(window.dgEntries.column("ENTRY_OB_DR").isVisible());
    EXPECT_TRUE(window.dgEntries.column("ENTRY_CB_DR").isVisible());
    EXPECT_EQ(report().DM().fbqAdjustmentEntries.field("ENTRY_CB_DR").label(), "Adjustment|Dr");
    printAll("Reports.Errors_1C", {{"EN", 5}, {"BG", 5}, {"ES", 5}}, "Cut-off of sales");
}

// The printout that splits the differences into adjusted and not adjusted totals each part by the absolute values of
// its own errors alone: 50 and -7 adjusted, 100, -100 and 3 not, as worked by hand.
TEST_F(ErrorsReport, EachPartOfTheSplitSummaryTotalsItsOwnErrors)
{
    db.execute("execute procedure ADD_AD_ACCOUNTITEM_ERRORS(null, :I, :L, :A, 1, -7, 'Recount', 0.25, 0, 0)",
               {{"I", paperID}, {"L", receivables}, {"A", auditID}});
    const TBuiltInTemplates builtIn("Reports.Errors", "EN");
    const std::unique_ptr<TReportTemplate> templates = report().GetReportTemplate();
    TReportTemplateItem item(*templates);
    item.SetTemplateData(report::writeTemplate(builtIn.Load("report0014")));
    item.SetTemplateType("FastReport");
    QBuffer printed;
    printed.open(QIODevice::WriteOnly);
    item.SaveToStream(printed, "pdf");
    const QString text = pdfText(printed.data()).simplified();
    const auto total = [&](const QString& heading) {
        const qsizetype at = text.indexOf(heading + " No.");
        const qsizetype sum = text.indexOf("Total of absolute values ", at);
        return at < 0 || sum < 0 ? std::string() : text.mid(sum).section(' ', 4, 5).toStdString();
    };
    EXPECT_EQ(total("Errors in the statement of financial position, adjusted"), "57 1.75");
    EXPECT_EQ(total("Errors in the statement of financial position, not adjusted"), "203 4.50");
    EXPECT_EQ(total("Errors in the income statement, adjusted"), "0 0.00");
    EXPECT_EQ(total("Errors in the income statement, not adjusted"), "20 0.00");
}

/// Writes a raw-file section by hand, as an offline copy's return would hold it.
void writeSection(const QString& fileName, const std::vector<ColumnInfo>& columns,
                  const std::vector<std::vector<Value>>& rows)
{
    QSaveFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    TableFileWriter writer(file, columns);
    for (const std::vector<Value>& row : rows)
        writer.write(row);
    writer.finish();
    ASSERT_TRUE(file.commit());
}

std::vector<ColumnInfo> Columns(const QStringList& names)
{
    std::vector<ColumnInfo> columns;
    for (const QString& name : names)
        columns.push_back(
            {.name = name,
             .type = name.endsWith("_ID") || name.endsWith("_VALUE") || name.endsWith("_NO")   ? FieldType::BigInt
                     : name.contains("_DR") || name.contains("_CR") || name.contains("RESULT") ? FieldType::Decimal
                     : name.contains("FIXED") || name.contains("EXTRAPOLATED") || name.endsWith("TYPE")
                         ? FieldType::Integer
                         : FieldType::String,
             .scale = name.contains("_DR") || name.contains("_CR") || name.contains("RESULT") ? 2 : 0});
    return columns;
}

// Every section goes out and comes back under the same keys; a member who may only read writes none of it back.
TEST_F(ErrorsReport, TheSectionsCarryEveryRowBackUnderTheSameKeys)
{
    const QString stored =
        "select (select list(ADJUSTMENT_ID || ':' || ADJUSTMENT_TYPE || ':' || ADJUSTMENT_FIXED, '; ') "
        "from AD_ADJUSTMENTS where AUDIT_ID = :A), (select count(*) from AD_ADJUSTMENT_ENTRIES "
        "where AUDIT_ID = :A), (select list(ERROR_ID || ':' || ERROR_VALUE, '; ') from "
        "AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A), (select list(ERROR_ID, '; ') from "
        "AD_INCOMESTATEMENT_ERRORS where AUDIT_ID = :A), (select list(INFOERROR, '; ') from "
        "AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A) from RDB$DATABASE";
    // A list holds its rows in the order they happen to lie in, which rows written anew need not keep.
    const auto storedRows = [&] {
        QStringList rows = db.rows(stored, {{"A", auditID}});
        for (QString& row : rows) {
            QStringList fields = row.split('|');
            for (QString& field : fields) {
                QStringList parts = field.split("; ");
                parts.sort();
                field = parts.join("; ");
            }
            row = fields.join('|');
        }
        return rows;
    };
    const QStringList before = storedRows();
    const QString base = folder.filePath("Adjustments");
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        report().ExportToRawFile(read, base);
    }
    const auto wipe = [&] {
        for (const char* table :
             {"AD_ADJUSTMENTS", "AD_ACCOUNTITEM_ERRORS", "AD_INCOMESTATEMENT_ERRORS", "AD_DOCUMENT_INFOERRORS"})
            db.execute(QString("delete from %1 where AUDIT_ID = :A").arg(table), {{"A", auditID}});
    };
    const auto import = [&] {
        Transaction write(VelDM->cnVel);
        report().ImportFromRawFile(write, base);
        write.commit();
    };
    wipe();
    import();
    EXPECT_EQ(storedRows(), before);

    wipe();
    db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, :E, "
               "2, 1, 1)",
               {{"A", auditID}, {"E", anna}});
    import();
    EXPECT_EQ(storedRows(), QStringList{"<null>|0|<null>|<null>|<null>"});
}

// What the copy returns is applied in the engagement being returned: errors in statement lines and an entry with its
// line made offline come back under keys drawn here, the line following its entry; changed errors, a changed entry
// and an edited difference in disclosure replace what is stored; deleted ones go, and a key of another engagement is
// left alone. What the member may not change, or whose line the engagement lacks, is skipped.
TEST_F(ErrorsReport, AnOfflineReturnAppliesNewChangedAndDeletedRowsOfEverySection)
{
    const QString base = folder.filePath("Adjustments");
    const QStringList lineError{"ERROR_ID",         "ITEM_ID",           "ACCOUNTITEM_ID", "AUDIT_ID",
                                "ERROR_FIXED",      "ERROR_VALUE",       "ERROR_NOTE",     "ERROR_FIN_RESULT",
                                "ERROR_TAX_RESULT", "EXTRAPOLATED_VALUE"};
    QStringList isError = lineError;
    isError.replace(2, "ACCOUNTISITEM_ID");
    const qint64 sfp =
        db.scalar("select min(ERROR_ID) from AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A", {{"A", auditID}}).toInt64();
    const qint64 other =
        db.scalar("select max(ERROR_ID) from AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A", {{"A", auditID}}).toInt64();
    const qint64 is =
        db.scalar("select ERROR_ID from AD_INCOMESTATEMENT_ERRORS where AUDIT_ID = :A", {{"A", auditID}}).toInt64();
    const qint64 offlineKey = 900001;
    // Made offline: two errors, one on a line the engagement lacks; an entry with its line, and one on a group of the
    // trial balance made offline too; a new difference on B11.
    writeSection(base + "-sfp-i", Columns(lineError),
                 {{offlineKey, paperID, receivables, 0, 0, 777, "Made offline", Decimal(1), Decimal(0), 0},
                  {offlineKey + 1, paperID, 424242, 0, 0, 888, "No such line", Decimal(0), Decimal(0), 0}});
    writeSection(base + "-is-i", Columns(isError),
                 {{offlineKey, c1, revenue, 0, 0, -45, "Returned", Decimal(0), Decimal(0), 1}});
    writeSection(
        base + "-i",
        Columns({"ADJUSTMENT_ID", "AUDIT_ID", "ITEM_ID", "ADJUSTMENT_TYPE", "ADJUSTMENT_FIXED", "ADJUSTMENT_NOTE",
                 "ADJUSTMENT_FIN_RESULT", "ADJUSTMENT_TAX_RESULT", "EXTRAPOLATED_VALUES", "REPORT_ID"}),
        {{offlineKey, 0, paperID, 0, 0, "Offline entry", Decimal(0), Decimal(0), 0,
          db.scalar("select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is null",
                    {{"A", auditID}})},
         {offlineKey + 7, 0, paperID, 0, 0, "On a group made offline", Decimal(0), Decimal(0), 0,
          qint64(offlineKey + 70)}});
    writeSection(base + "-entries-i",
                 Columns({"ENTRY_ID", "AUDIT_ID", "ADJUSTMENT_ID", "ACCOUNT_ID", "ENTRY_NO", "ENTRY_OB_DR",
                          "ENTRY_OB_CR", "ENTRY_TO_DR", "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"}),
                 {{offlineKey, 0, offlineKey, account, 1, Decimal(0), Decimal(0), Decimal(0), Decimal(0),
                   Amount("123.45"), Decimal(0)}});
    writeSection(base + "-info-i", Columns({"ITEM_ID", "AUDIT_ID", "INFOERROR", "INFOERROR_FIXED"}),
                 {{paperID, 0, "Related parties not named", 0}});
    // Changed offline: an error's value and note, the difference's text.
    writeSection(base + "-sfp-u", Columns(lineError),
                 {{sfp, paperID, receivables, auditID, 0, 999, "Changed offline", Decimal(0), Decimal(0), 0}});
    writeSection(base + "-info-u", Columns({"ITEM_ID", "AUDIT_ID", "INFOERROR", "INFOERROR_FIXED"}),
                 {{c1, auditID, "The lease is disclosed in part", 0}});
    // Deleted offline: the income-statement error and an entry; a key that names no row here changes nothing.
    writeSection(base + "-is-d", Columns({"ERROR_ID"}), {{is}, {offlineKey + 50}});
    writeSection(base + "-d", Columns({"ADJUSTMENT_ID", "AUDIT_ID"}), {{misstatement, auditID}});

    // Another engagement holds an error of its own, which a deletion of its key must not reach.
    Value group;
    const auto returnCopy = [&] {
        Transaction back(VelDM->cnVel);
        openOfflineMerge(db, back, auditID);
        // The trial balance, which the merge applies first, brought a group made offline under a key drawn here.
        group = back.scalar(SqlText::dynamic("select NEW_ID from OFFLINE_MERGE_NEW_KEY(:K, 'AS_AUDIT_TB_REPORTS')"),
                            {{"K", offlineKey + 70}});
        db.execute("insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                   "values (:G, :A, (select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID "
                   "is null), 5, 'Made offline', 0)",
                   {{"A", auditID}, {"G", group}});
        report().ImportOfflineDataFromRawFileNew(back, base);
        report().ImportOfflineDataFromRawFileUpdated(back, base);
        report().ImportOfflineDataFromRawFileDeleted(back, base);
        back.commit();
    };
    returnCopy();

    EXPECT_EQ(db.rows("select ERROR_VALUE, ERROR_NOTE, iif(ERROR_ID > :K - 1 and ERROR_ID < :K + 10, 'offline key', "
                      "'server key') from AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A and ERROR_VALUE in (777, 888, 999) "
                      "order by ERROR_VALUE",
                      {{"A", auditID}, {"K", offlineKey}}),
              QStringList({"777|Made offline|server key", "999|Changed offline|server key"}));
    EXPECT_EQ(db.rows("select ERROR_VALUE, EXTRAPOLATED_VALUE from AD_INCOMESTATEMENT_ERRORS where AUDIT_ID = :A",
                      {{"A", auditID}}),
              QStringList({"-45|1"}));
    EXPECT_EQ(db.rows("select A.ADJUSTMENT_NOTE, E.ENTRY_CB_DR, iif(A.ADJUSTMENT_ID = :K, 'offline key', 'server key') "
                      "from AD_ADJUSTMENTS A join AD_ADJUSTMENT_ENTRIES E on E.ADJUSTMENT_ID = A.ADJUSTMENT_ID "
                      "and E.AUDIT_ID = A.AUDIT_ID where A.AUDIT_ID = :A and A.ADJUSTMENT_NOTE = 'Offline entry'",
                      {{"A", auditID}, {"K", offlineKey}}),
              QStringList({"Offline entry|123.45|server key"}));
    EXPECT_EQ(db.scalar("select REPORT_ID from AD_ADJUSTMENTS where AUDIT_ID = :A and ADJUSTMENT_NOTE = "
                        "'On a group made offline'",
                        {{"A", auditID}}),
              group)
        << "an entry follows its group to the group's key on the server";
    EXPECT_EQ(
        db.scalar("select count(*) from AD_ADJUSTMENTS where ADJUSTMENT_ID = :ID", {{"ID", misstatement}}).toInt(), 0);
    EXPECT_EQ(db.rows("select I.ITEM_SHIF, E.INFOERROR from AD_DOCUMENT_INFOERRORS E join AS_AUDIT_STEP_ITEMS I "
                      "on I.ITEM_ID = E.ITEM_ID and I.AUDIT_ID = E.AUDIT_ID where E.AUDIT_ID = :A order by 1",
                      {{"A", auditID}}),
              QStringList({"B11|Related parties not named", "C1|The lease is disclosed in part"}));
    EXPECT_EQ(db.scalar("select count(*) from AD_ACCOUNTITEM_ERRORS where ERROR_ID = :ID", {{"ID", other}}).toInt(), 1);
}

// An error on a statement line that the copy added names the line by the copy's key, which on the server is a line
// that a colleague added meanwhile: a new error there, and an error moved there, are counted as not applied rather
// than written onto the colleague's line.
TEST_F(ErrorsReport, AnErrorOnALineThatTheCopyAddedLeavesAColleaguesLineOfTheSameKeyAlone)
{
    const QString base = folder.filePath("Adjustments");
    QStringList columns{"ERROR_ID",    "ITEM_ID",    "ACCOUNTITEM_ID",   "AUDIT_ID",         "ERROR_FIXED",
                        "ERROR_VALUE", "ERROR_NOTE", "ERROR_FIN_RESULT", "ERROR_TAX_RESULT", "EXTRAPOLATED_VALUE"};
    std::vector<ColumnInfo> marked = Columns(columns);
    marked.push_back({.name = "NAMES_ROW_LEFT_ON_COPY", .type = FieldType::Integer});
    const qint64 sfp =
        db.scalar("select min(ERROR_ID) from AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A", {{"A", auditID}}).toInt64();
    const QString stored =
        "select ERROR_ID, ACCOUNTITEM_ID, ERROR_VALUE from AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A "
        "order by ERROR_ID";
    const QStringList before = db.rows(stored, {{"A", auditID}});
    writeSection(base + "-sfp-i", marked,
                 {{900001, paperID, receivables, 0, 0, 777, "On the copy's line", Decimal(0), Decimal(0), 0, 1}});
    writeSection(base + "-sfp-u", marked,
                 {{sfp, paperID, receivables, auditID, 0, 999, "Moved to it", Decimal(0), Decimal(0), 0, 1}});
    Transaction back(VelDM->cnVel);
    openOfflineMerge(db, back, auditID);
    report().ImportOfflineDataFromRawFileNew(back, base);
    report().ImportOfflineDataFromRawFileUpdated(back, base);
    const Value notApplied = back.scalar(
        Sql{"select rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_SFP_ERRORS_S') from RDB$DATABASE"});
    back.commit();
    EXPECT_EQ(db.rows(stored, {{"A", auditID}}), before);
    EXPECT_EQ(notApplied.orElse(0).toInt(), 2);
}

// An adjustment with its entry, and a paper's difference, on a paper that the copy added to the engagement's approach
// name the paper by the copy's key, which on the server is a paper that a colleague added meanwhile (here B11): they
// are counted as not applied rather than written onto it.
TEST_F(ErrorsReport, AnAdjustmentOrDifferenceOnAPaperThatTheCopyAddedLeavesAColleaguesPaperOfTheSameKeyAlone)
{
    const QString base = folder.filePath("Adjustments");
    const auto marked = [](const QStringList& names) {
        std::vector<ColumnInfo> columns = Columns(names);
        columns.push_back({.name = "NAMES_ROW_LEFT_ON_COPY", .type = FieldType::Integer});
        return columns;
    };
    writeSection(
        base + "-i",
        marked({"ADJUSTMENT_ID", "AUDIT_ID", "ITEM_ID", "ADJUSTMENT_TYPE", "ADJUSTMENT_FIXED", "ADJUSTMENT_NOTE",
                "ADJUSTMENT_FIN_RESULT", "ADJUSTMENT_TAX_RESULT", "EXTRAPOLATED_VALUES", "REPORT_ID"}),
        {{900001, 0, paperID, 0, 0, "On the copy's paper", Decimal(0), Decimal(0), 0,
          db.scalar("select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is null",
                    {{"A", auditID}}),
          1}});
    writeSection(base + "-entries-i",
                 marked({"ENTRY_ID", "AUDIT_ID", "ADJUSTMENT_ID", "ACCOUNT_ID", "ENTRY_NO", "ENTRY_OB_DR",
                         "ENTRY_OB_CR", "ENTRY_TO_DR", "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"}),
                 {{900001, 0, misstatement, account, 1, Decimal(0), Decimal(0), Decimal(0), Decimal(0),
                   Amount("123.45"), Decimal(0), 1}});
    writeSection(base + "-info-i", marked({"ITEM_ID", "AUDIT_ID", "INFOERROR", "INFOERROR_FIXED"}),
                 {{paperID, 0, "On the copy's paper", 0, 1}});
    const QString stored =
        "select 'adjustment', ADJUSTMENT_NOTE from AD_ADJUSTMENTS where AUDIT_ID = :A "
        "union all select 'entry', ENTRY_CB_DR from AD_ADJUSTMENT_ENTRIES where AUDIT_ID = :A "
        "union all select 'difference', INFOERROR from AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A order by 1, 2";
    const QStringList before = db.rows(stored, {{"A", auditID}});
    Transaction back(VelDM->cnVel);
    openOfflineMerge(db, back, auditID);
    report().ImportOfflineDataFromRawFileNew(back, base);
    const Value notApplied = back.scalar(Sql{
        "select coalesce(cast(rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_ADJUSTMENTS_S') as integer), "
        "0) + coalesce(cast(rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_ADJUSTMENT_ENTR_S') as integer), "
        "0) + coalesce(cast(rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_DOC_INFOERRORS_S') as integer), "
        "0) from RDB$DATABASE"});
    back.commit();
    EXPECT_EQ(db.rows(stored, {{"A", auditID}}), before);
    EXPECT_EQ(notApplied.toInt(), 3);
}

// A line made offline on an entry that the server had keeps to that entry. Lines that come back without the entries'
// file cannot tell an entry made offline from one of the server under the same key, so none of them is written:
// here the line names the key of another entry of the engagement, which must not gain it.
TEST_F(ErrorsReport, LinesComeBackOnlyWithTheEntriesFile)
{
    const QString base = folder.filePath("Adjustments");
    const auto lines = [&] {
        return db.rows("select ENTRY_CB_DR from AD_ADJUSTMENT_ENTRIES where AUDIT_ID = :A and ADJUSTMENT_ID = :ADJ "
                       "order by ENTRY_CB_DR",
                       {{"A", auditID}, {"ADJ", misstatement}});
    };
    const auto returnCopy = [&] {
        Transaction back(VelDM->cnVel);
        openOfflineMerge(db, back, auditID);
        report().ImportOfflineDataFromRawFileNew(back, base);
        back.commit();
    };
    writeSection(base + "-entries-i",
                 Columns({"ENTRY_ID", "AUDIT_ID", "ADJUSTMENT_ID", "ACCOUNT_ID", "ENTRY_NO", "ENTRY_OB_DR",
                          "ENTRY_OB_CR", "ENTRY_TO_DR", "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"}),
                 {{900001, auditID, misstatement, account, 2, Decimal(0), Decimal(0), Decimal(0), Decimal(0),
                   Amount("55"), Decimal(0)}});
    returnCopy();
    EXPECT_EQ(lines(), QStringList{"3500.00"}) << "no entries' file: the line is left out";

    writeSection(
        base + "-i",
        Columns({"ADJUSTMENT_ID", "AUDIT_ID", "ITEM_ID", "ADJUSTMENT_TYPE", "ADJUSTMENT_FIXED", "ADJUSTMENT_NOTE",
                 "ADJUSTMENT_FIN_RESULT", "ADJUSTMENT_TAX_RESULT", "EXTRAPOLATED_VALUES", "REPORT_ID"}),
        {});
    returnCopy();
    EXPECT_EQ(lines(), QStringList({"55.00", "3500.00"})) << "a line added offline to an entry the server had";
}

// On the copy, each section names the rows made there, those changed there and the keys deleted there, as its change
// log has them; a row made and deleted again is named as made there, for the server to find among earlier returns.
TEST_F(ErrorsReport, TheCopyWritesWhatItMadeChangedAndDeleted)
{
    const QString base = folder.filePath("Adjustments");
    const Params a{{"A", auditID}};
    const QStringList made = db.rows("select ERROR_ID from AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A order by 1", a);
    db.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    db.execute("delete from AD_ACCOUNTITEM_ERRORS where ERROR_ID = :E", {{"E", made.first().toLongLong()}});
    const qint64 passing = db.scalar("execute procedure ADD_AD_ACCOUNTITEM_ERRORS(null, :I, null, :A, 0, 1, null, "
                                     "null, null, 0)",
                                     {{"I", paperID}, {"A", auditID}})
                               .toInt64();
    db.execute("delete from AD_ACCOUNTITEM_ERRORS where ERROR_ID = :E", {{"E", passing}});
    db.execute("delete from AD_ADJUSTMENTS where ADJUSTMENT_ID = :E", {{"E", misstatement}});
    {
        Transaction read(db.admin(), Transaction::ReadOnly);
        report().ExportOfflineDataToRawFile(read, base);
    }
    const auto keys = [](const QString& fileName, const QString& column) {
        QStringList found;
        for (const Record& row : ReadRawSection(fileName))
            found << row[column].toString();
        return found;
    };
    EXPECT_EQ(keys(base + "-sfp-i", "ERROR_ID"), made.mid(1)) << "every row of this database was made here";
    EXPECT_EQ(keys(base + "-sfp-u", "ERROR_ID"), QStringList{});
    EXPECT_EQ(keys(base + "-sfp-d", "ERROR_ID"), (QStringList{made.first(), QString::number(passing)}));
    EXPECT_EQ(keys(base + "-sfp-d", "MADE_OFFLINE"), (QStringList{"0", "1"}));
    EXPECT_EQ(keys(base + "-d", "ADJUSTMENT_ID"), QStringList{QString::number(misstatement)});
    EXPECT_EQ(keys(base + "-info-i", "INFOERROR"), QStringList{"The lease is not disclosed"});
    EXPECT_FALSE(QFile::exists(base + "-info-d")) << "a paper keeps its one difference";
}

} // namespace
} // namespace quenley::test
