/*
 * Prints built-in templates of three reports in three languages and looks in the PDF's text for
 * the engagement's data and a translated heading. A table of cases pairs a way to make the report
 * with a template key and the words expected, and one loop prints each case in each language. The
 * audits list depends on a period, which has to be set before its data are refreshed. The last
 * checks look at what two of the templates leave out.
 */
#include "engagement_work_fixture.h"

#include "platform/report/model/template_xml.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/report_template_item.h"
#include "support/office/office_samples.h"

#include <QBuffer>

namespace quenley::test {
namespace {

using DataTemplates = EngagementWork;

/// The text of the PDF that a built-in template of the report gives in a language.
QString printed(TReportTemplate& report, const QString& key, const QString& language)
{
    const QList<TReportTemplateItem*> shipped = report.LoadItems();
    const auto builtIn = std::ranges::find_if(shipped, [&](TReportTemplateItem* item) { return item->Key() == key; });
    // The text returned holds none of the expected words, so a missing key fails the caller's
    // checks and shows in their messages.
    if (builtIn == shipped.end())
        return "<no template " + key + ">";
    // A separate item is filled for each print, so the shipped one keeps its own data; it lends
    // only its template type.
    TReportTemplateItem item(report, TReportTemplateItem::NotStored, key, (*builtIn)->TemplateType(), true);
    item.SetTemplateData(report::writeTemplate(TBuiltInTemplates(report.TemplateType(), language).Load(key)));
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    item.SaveToStream(pdf, "pdf");
    // Runs of spaces and line breaks become single spaces, so that words from neighbouring columns
    // can be matched as one phrase.
    return pdfText(pdf.data()).simplified();
}

// Every built-in template of the three reports prints what the engagement holds, in English, Bulgarian and Spanish,
// and each type has one to save by default.
TEST_F(DataTemplates, EachPrintsTheEngagementsDetailsInEveryLanguage)
{
    TAuditReportAuditData data(engagement());
    TAuditReportTickmarks tickmarks(engagement());
    TAuditsReportAuditsList& list =
        AuditApp->Get<IAuditsReports>().ReportAs<TAuditsReportAuditsList>(TAuditsReport::AuditsList);
    // Both dates lie inside the period set below, from 1 January to 31 December 2025.
    db.execute("update AUDIT_AUDITS set AUDIT_START_DATE = '2025-02-01', AUDIT_FINISHED = '2025-03-20' "
               "where AUDIT_ID = :A",
               {{"A", auditID}});
    list.DM().FromDate = QDate(2025, 1, 1);
    list.DM().ToDate = QDate(2025, 12, 31);
    list.RefreshData();

    struct Case
    {
        // A function, so that the report is made only when its case runs; two cases each get a
        // report of their own from `data`.
        std::function<std::unique_ptr<TReportTemplate>()> report;
        const char* key;
        // Words that come from the data and therefore read the same in every language.
        QStringList everywhere;
        QStringList languages; ///< A heading in English, Bulgarian and Spanish.
    };
    // The lambdas hold references to `data`, `tickmarks` and `list`, which have to outlive this
    // table.
    const std::vector<Case> cases{
        {[&] { return data.GetReportTemplate(); },
         "report0621",
         {"Statutory audit 2025", "Client acceptance", "Cash audit program", "Priya Nair", "Daniel Okafor"},
         {"Checked by", "Проверил", "Revisado por"}},
        {[&] { return data.GetReportTemplate(); },
         "report0622",
         {"Priya Nair", "Tax"},
         {"Speciality", "Специалност", "Especialidad"}},
        {[&] { return tickmarks.GetReportTemplate(); },
         "report0641",
         {"Agreed to invoice", "Query raised", "Completion review", "invoice.pdf", "Hollin Ltd"},
         {"Symbols", "Символи", "Símbolos"}},
        {[&] { return list.DM().GetReportTemplate(); },
         "report0631",
         {"Hollin Ltd", "Statutory audit 2025", "Cash not counted", "Count the cash monthly", "Late invoices"},
         {"Recommendation", "Препоръка", "Recomendación"}},
    };
    // In the order of Case::languages, as one index serves both: for report0621, i = 1 prints "BG"
    // and expects "Проверил".
    const QStringList languages{"EN", "BG", "ES"};
    for (const Case& c : cases) {
        const std::unique_ptr<TReportTemplate> report = c.report();
        EXPECT_FALSE(report->LoadItems().isEmpty());
        EXPECT_FALSE(report->DefaultForSave().isEmpty()) << report->TemplateType().toStdString();
        for (int i = 0; i < languages.size(); ++i) {
            SCOPED_TRACE(QString("%1 %2").arg(c.key, languages[i]).toStdString());
            const QString text = printed(*report, c.key, languages[i]);
            for (const QString& expected : c.everywhere)
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
            EXPECT_TRUE(text.contains(c.languages[i])) << c.languages[i].toStdString();
        }
    }
    // The work documents leave out what is neither completed nor checked.
    EXPECT_FALSE(printed(*data.GetReportTemplate(), "report0621", "EN").contains("Completion review"));
    // The temporary report lives until the end of this statement, which is enough because
    // printed() returns the text by value.
    const QString associates = printed(*data.GetReportTemplate(), "report0622", "EN");
    const QString leader = db.scalar("select E.EMPLOYEE_NAME from AUDIT_AUDITS A join EMPLOYEE E on E.EMPLOYEE_ID = "
                                     "A.AUDIT_TEAM_LEADER where A.AUDIT_ID = :A",
                                     {{"A", auditID}})
                               .toString();
    // The row's number, the name and the speciality, side by side in the list.
    EXPECT_TRUE(associates.contains("3 Priya Nair Tax")) << associates.toStdString();
    // One mention is allowed for the name at the foot; a second would mean that the list has him
    // too.
    EXPECT_LE(associates.count(leader), 1) << "the leader, who prints it, is named only below: the associates are "
                                              "the team without him";
}

} // namespace
} // namespace quenley::test
