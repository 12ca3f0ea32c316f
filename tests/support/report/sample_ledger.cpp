/*
 * Fills two data sets with invoices and their lines, and turns fragments of report XML into
 * finished documents over them. A fragment is first wrapped and parsed, then completed against the
 * catalogue of the ledger's sources, then run by the report engine in the same environment. The
 * text helper reads the resulting pages back for comparison.
 */
#include "support/report/sample_ledger.h"

#include "platform/report/model/template_xml.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"

namespace quenley::test {
namespace {

report::Node parsed(const QString& content)
{
    // The wrapper gives a fragment of several sibling elements the single root that XML demands.
    return report::parseNodes("<report>" + content.toUtf8() + "</report>");
}

} // namespace

SampleLedger::SampleLedger(int invoiceCount)
{
    // This default holds for the whole process and stays after the ledger is gone.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    invoices.createTable(
        {Field{"ID", FieldType::Integer}.hidden(), Field{"NUMBER", "Invoice no.", FieldType::String, 20},
         Field{"CITY", "City", FieldType::String, 30}, Field{"ISSUED", "Issued", FieldType::Date}.format("dd.MM.yyyy"),
         Field{"AMOUNT", "Amount", FieldType::Decimal, 2}.money(), Field{"NOTE", "Note", FieldType::Memo}});
    lines.createTable({Field{"ID", FieldType::Integer}, Field{"PRODUCT", FieldType::String, 30},
                       Field{"QUANTITY", FieldType::Integer}});
    const QStringList cities{"Варна", "Пловдив", "София"};
    for (int n = 1; n <= invoiceCount; ++n) {
        // The integer division deals the cities out in consecutive runs: of 7 invoices, 1 to 3 get
        // index 0, 4 and 5 index 1, 6 and 7 index 2. With a count of 0 the loop, and so the
        // division, never runs.
        invoices.load({{"ID", n},
                       {"NUMBER", QString("INV-%1").arg(n)},
                       {"CITY", cities[(n - 1) * cities.size() / invoiceCount]},
                       {"ISSUED", QDate(2023, 12, 31).addDays(n)},
                       {"AMOUNT", Decimal("100.25") * n}});
        lines.load({{"ID", n}, {"PRODUCT", "Одит"}, {"QUANTITY", 1}});
        lines.load({{"ID", n}, {"PRODUCT", "Преглед"}, {"QUANTITY", n}});
    }
    invoices.first();
    lines.setMaster(&invoices, "ID");
}

report::Document SampleLedger::prepare(const QString& content)
{
    return report::prepare(report::completeTemplate(parsed(content), report::catalogOf(environment().sources)),
                           environment());
}

report::Node houseTemplate(const QString& content)
{
    report::Node report = parsed(content);
    report.children += report::parseNodes(readFile(resourcePath("reports/house/style.xml"))).childrenOfKind("style");
    return report::completeTemplate(report);
}

QStringList textsOf(const report::Page& page)
{
    QStringList blocks;
    for (const report::Block& block : page.blocks) {
        QStringList texts;
        for (const report::Item& item : block.items)
            texts << item.plainText();
        // A block whose items are all empty is dropped, but an empty item beside a filled one
        // keeps its place, as in "|Total".
        if (!texts.join("").isEmpty())
            blocks << texts.join('|');
    }
    return blocks;
}

} // namespace quenley::test
