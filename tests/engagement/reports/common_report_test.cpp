/*
 * Prints templates of the engagement's "Common" report to PDF and checks the text and layout read
 * back from the files. Both tests call RegisterReports, then have IAuditDataCommonDatasets put its
 * datasets into the report's DatasetList before saving a template, because the template's fields
 * are filled from those datasets. The second test also changes the database between two prints and
 * loads the datasets again. Page sizes and word positions come from the command-line tools pdfinfo
 * and pdftotext, which have to be installed where the tests run.
 */
#include "engagement/reports/audit_report_template.h"
#include "engagement_reports_fixture.h"
#include "platform/system/files.h"
#include "services/reports/banded_template.h"
#include "services/reports/reports_module.h"
#include "support/office/office_samples.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

TEST_F(EngagementReports, TheCommonReportPrintsTheEngagementTheClientTheFirmAndTheTeam)
{
    RegisterReports();
    TAuditDataReportTemplate report("Audit", "Common");
    engagement().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report.DatasetList);

    QTemporaryDir folder;
    const QString pdf = folder.filePath("common.pdf");
    ASSERT_TRUE(report.SaveDefaultReport(pdf));
    const QString text = pdfText(readFile(pdf));
    for (const char* expected : {"Engagement summary", "HL-25 Statutory audit 2025 / Hollin Ltd", "Period 2025",
                                 "Type Subsequent", "UIC 204871123", "E-mail office@hollin.example", "Harlow & Finch",
                                 "Phone 0113 496 0210", "Manager Daniel Okafor", "Partner Margaret Harlow",
                                 "Priya Nair Audit assistant PN priya@harlowfinch.example"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in " << text.toStdString();

    // A template of the user's that names a field the data lack says which, and prints the rest.
    TReportTemplateItem& own = report.Add(std::make_unique<TReportTemplateItem>(report));
    // The report has taken the item over, so this reference is good only while `report` lives.
    own.SetName("Letterhead");
    own.SetTemplateType(TFrReportTemplate::TemplateType);
    own.SetTemplateData("<report><page><band><text>[Client.CONTRACTOR_NAME] [Client.NO_SUCH_FIELD]</text></band>"
                        "</page></report>");
    // Set before SaveToFile, since printing is what raises the message. The band's text has no
    // name of its own in the template, and the message calls it Text1.
    services.ui.expectMessage("Text1: field \"NO_SUCH_FIELD\" not found in \"Client\".");
    const QString ownPdf = folder.filePath("own.pdf");
    own.SaveToFile(ownPdf, {});
    EXPECT_TRUE(pdfText(readFile(ownPdf)).contains("Hollin Ltd"));
}

// The envelopes are pages of their own size, the firm at the top left and the client at its registered address to
// the right and lower down; the team's list names each member under the engagement's frame.
TEST_F(EngagementReports, TheEnvelopesAndTheTeamListOfTheCommonReports)
{
    // No where clause: every contractor gets these values, the engagement's client among them.
    services.database().execute("update VIEW_CRM_CONTRACTORS set CONTRACTOR_REPRESENTATIVE = 'Ada Hollin', "
                                "REG_ADDRESS_LINE = '2 Mill Lane', REG_ADDRESS_POSTAL_CODE = 'HX1 1AA', "
                                "REG_ADDRESS_CITY_NAME = 'Halifax'");
    RegisterReports();
    TAuditDataReportTemplate report("Audit", "Common");
    engagement().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report.DatasetList);
    QTemporaryDir folder;
    // The page's width and height in millimetres, then its text.
    const auto print = [&](const QString& name) {
        TReportTemplateItem* item = report.FindItem(name);
        // An ASSERT cannot be used in a lambda that returns a value, so a missing template comes
        // back as text that fails the caller's comparison and names itself there.
        if (!item)
            return QString("no template ") + name;
        const QString pdf = folder.filePath(name + ".pdf");
        item->SaveToFile(pdf, {});
        QProcess info;
        info.start("pdfinfo", {pdf});
        info.waitForFinished();
        // The line reads like "Page size: 623.62 x 311.81 pts", so after the split the width is at
        // 0, the "x" at 1 and the height at 2. Without such a line the sizes come out as 0x0.
        const QStringList points = QString::fromUtf8(info.readAllStandardOutput())
                                       .section("Page size:", 1)
                                       .section('\n', 0, 0)
                                       .simplified()
                                       .split(' ');
        // A PDF point is 1/72 inch: 623.62 / 72 * 25.4 gives 220 mm. Rounding absorbs the
        // fractions lost in the file.
        const auto mm = [&](int i) { return QString::number(qRound(points.value(i).toDouble() / 72 * 25.4)); };
        return mm(0) + "x" + mm(2) + " " + pdfText(readFile(pdf));
    };
    EXPECT_EQ(print("Envelope 22x11"), "220x110 Harlow & Finch 14 Wharf Street LS1 4DY Leeds Hollin Ltd Ada Hollin "
                                       "2 Mill Lane HX1 1AA Halifax");
    EXPECT_EQ(print("Envelope 22x16"), "220x160 Harlow & Finch 14 Wharf Street LS1 4DY Leeds Hollin Ltd Ada Hollin "
                                       "2 Mill Lane HX1 1AA Halifax");

    // Without a postal code the city starts the line, where the address line starts, and without one the firm's
    // postal code and city are not left on the envelope either.
    services.database().execute("update VIEW_CRM_CONTRACTORS set REG_ADDRESS_POSTAL_CODE = null");
    services.database().execute("update VIEW_ORGANISATIONS set ORGANIZATION_ZIP = null");
    // Both views were changed, so both datasets are read again; the report keeps its DatasetList
    // and prints the new values from it.
    engagement().Part<IAuditDataCommonDatasets>().LoadContractor();
    engagement().Part<IAuditDataCommonDatasets>().LoadOrganisation();
    EXPECT_EQ(print("Envelope 22x11"), "220x110 Harlow & Finch 14 Wharf Street Leeds Hollin Ltd Ada Hollin "
                                       "2 Mill Lane Halifax");
    // Gives the left edge of the first word that equals `word`, in whole points, or -1 if there is
    // none. It reads the file that print() wrote last under this name, so it belongs after the
    // print without postal codes.
    const auto leftOf = [&](const QString& word) {
        QProcess words;
        words.start("pdftotext", {"-bbox", folder.filePath("Envelope 22x11.pdf"), "-"});
        words.waitForFinished();
        const QString boxes = QString::fromUtf8(words.readAllStandardOutput());
        const QRegularExpressionMatch found =
            QRegularExpression(QString("xMin=\"([0-9.]+)\"[^>]*>%1<").arg(word)).match(boxes);
        return found.hasMatch() ? qRound(found.captured(1).toDouble()) : -1;
    };
    // Each pair is the first word of the city's line and the first word of the address line above
    // it. A gap kept for the absent postal code would push the city to the right.
    EXPECT_EQ(leftOf("Halifax"), leftOf("2"));
    EXPECT_EQ(leftOf("Leeds"), leftOf("14"));
    // Only the start is compared, as more members may follow. The administrator's row has a name
    // alone, so the next row's number comes right after it.
    EXPECT_THAT(
        print("ST Team").toStdString(),
        testing::StartsWith("210x297 Audit engagement: HL-25 Statutory audit 2025 / Hollin Ltd ST Team No. "
                            "Employee Position Initials E-mail 1 Administrator 2 Daniel Okafor Audit manager DO "
                            "daniel@harlowfinch.example"));
}

} // namespace
} // namespace quenley::test
