/*
 * Mutates report templates and takes each through reading, checking and page layout against a
 * small sample ledger. The seeds come from one invoice fixture and from the templates found in two
 * folders, all passed through the template writer. A throw at one stage ends the input there, so
 * layout is reached just by templates that were read and passed the check.
 */
#include "platform/report/model/template_xml.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/report_environment.h"
#include "stress/fuzz/fuzzer.h"
#include "support/report/sample_ledger.h"
#include "support/sandbox.h"
#include "support/ui/ui_driver.h"

#include <QDialog>

namespace quenley::test {
namespace {

using namespace std::chrono_literals;

/// Every shipped template, written as the designer stores it, and the ledger's own.
QByteArrayList templateSeeds()
{
    QByteArrayList seeds{report::writeTemplate(
        houseTemplate(QString::fromUtf8(readFile(sourcePath("tests/platform/report/fixtures/invoices.xml")))))};
    for (const QString& folder : {resourcePath("reports"), sourcePath("tests/services/reports/fixtures")}) {
        // The search path is registered before the templates of the folder are opened.
        // addSearchPath() appends, so the first folder stays registered, and is searched first,
        // while the second is read; both remain after this function returns.
        QDir::addSearchPath(TBuiltInTemplates::SearchPath, folder);
        for (const QFileInfo& file : QDir(folder).entryInfoList({"*.xml"})) {
            // One file may hold several templates: each entry of its index becomes a seed of its
            // own.
            const TBuiltInTemplates templates(file.completeBaseName(), "EN");
            for (const TBuiltInTemplates::TEntry& entry : templates.Index())
                seeds << report::writeTemplate(templates.Load(entry.Key));
        }
    }
    return seeds;
}

TEST(ReportFuzz, DamagedTemplatesAreRefusedOrPrinted)
{
    UiDriver ui;
    // A template may ask its dialog; damage may well make Qt complain.
    ui.dismissOtherDialogs();
    ui.allowWarning("");
    SampleLedger ledger(8);
    report::Environment environment = ledger.environment();
    // Set before the run, since checking and layout both use this one environment for every input.
    environment.extendScript = AddReportFunctions;

    Fuzzer fuzzer("report templates", templateSeeds());
    fuzzer.dictionary = {"<page>",
                         "</page>",
                         "<band>",
                         "<table source='Invoices'>",
                         "<column field='AMOUNT'/>",
                         "<crosstab source='Invoices' rows='CITY' columns='ID' value='AMOUNT'/>",
                         "[Page#]",
                         "[TotalPages#]",
                         "[Invoices.AMOUNT]",
                         " h='",
                         " w='",
                         " columns='",
                         " repeat='",
                         " indent='",
                         "<script>",
                         "</script>",
                         "<dialog>",
                         "style='",
                         "source='Lines'"};
    fuzzer.limit = 60s;
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const report::Node node = report::readTemplate(input);
        // The check is given the same environment as the layout, so a template is judged against
        // the data and functions it will be printed with.
        report::checkTemplate(node, environment);
        // A damaged size may lay out a great many pages; a few show what the engine does with them.
        report::prepare(node, environment, [](int page) {
            // Page 40 still passes; page 41 throws.
            if (page > 40)
                throw Abort();
        });
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
