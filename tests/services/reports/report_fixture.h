/*
 * Readies the report service for a test, then turns templates into bytes or words that can be
 * compared. The constructor must run before a test builds a list, since it registers the service
 * and names the folder of built-in templates. Tests take a report over the ledger's invoices, add
 * items to it and print one through textOf, which goes through outputOf and so needs PDF output.
 */
#pragma once

#include "services/reports/built_in_templates.h"
#include "services/reports/report_template.h"
#include "services/reports/reports_module.h"
#include "support/office/office_samples.h"
#include "support/report/sample_ledger.h"
#include "support/sandbox.h"
#include "support/services/test_services.h"

#include <QBuffer>

namespace quenley::test {

/// The report service with one more built-in type, "Test.Invoice-List", over the sample ledger.
class ReportFixture : public testing::Test
{
protected:
    // Runs before the members of a derived fixture are built.
    ReportFixture()
    {
        RegisterReports();
        QDir::addSearchPath(TBuiltInTemplates::SearchPath, sourcePath("tests/services/reports/fixtures"));
    }

    std::unique_ptr<TReportTemplate> invoiceList()
    {
        auto report = std::make_unique<TReportTemplate>("Test", "Invoice-List");
        report->DatasetList.AddDataSet(ledger.invoices, "Sales invoices", "Invoices");
        report->Params.AddParam("Title", "Sales of 2024");
        return report;
    }

    static QByteArray outputOf(TReportTemplateItem& item, const QString& format = {})
    {
        // The print stays in memory, so no file has to be removed.
        QBuffer output;
        output.open(QIODevice::WriteOnly);
        item.SaveToStream(output, format);
        return output.data();
    }

    /// The words of the template's PDF.
    static QString textOf(TReportTemplateItem& item) { return pdfText(outputOf(item)).simplified(); }

    static QStringList namesOf(TReportTemplate& report)
    {
        // Kept in list order, on which tests of the sorting rely.
        QStringList names;
        for (const TReportTemplateItem* item : report.LoadItems())
            names << item->Name();
        return names;
    }

    SampleLedger ledger{6};
    QTemporaryDir folder;
};

} // namespace quenley::test
