/*
 * Times the printing of a generated accounting journal to PDF in two comparisons: against soffice
 * converting the same rows from a workbook, and against the same report over a tenth of the rows.
 * A Journal fills its data set once, but each save or count prepares the report from it anew, so a
 * timed save covers both preparing and exporting. The timed runs write into a temporary folder,
 * and the step after each one removes its file, which also proves that it was written.
 */
#include "platform/report/document/document.h"
#include "platform/report/engine/engine.h"
#include "platform/report/exports/exports.h"
#include "platform/report/model/template_xml.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "support/benchmark.h"

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

namespace quenley::bench {
namespace {

// The source name must match the one prepared() gives its Source, and the fields, apart from
// Line#, the columns Journal creates. The styles named here are not defined here: prepared()
// appends them.
constexpr auto journalTemplate = R"(<report><page>
    <table source="Journal" total="Total">
      <group by="ACCOUNT" total="Subtotal"/>
      <column caption="No." field="Line#" style="line" w="14"/>
      <column caption="Date" field="POSTED" style="date"/>
      <column caption="Document" field="DOCUMENT" w="25"/>
      <column caption="Description" field="DESCRIPTION"/>
      <column caption="Debit" field="DEBIT" style="money" total="sum"/>
      <column caption="Credit" field="CREDIT" style="money" total="sum"/>
    </table>
    <pageFooter><text style="margin">page [Page#] / [TotalPages#]</text></pageFooter>
    </page></report>)";

class Journal
{
public:
    explicit Journal(int rows)
    {
        m_rows.createTable({Field{"ACCOUNT", FieldType::String}, Field{"POSTED", FieldType::Date},
                            Field{"DOCUMENT", FieldType::String}, Field{"DESCRIPTION", FieldType::String},
                            Field{"DEBIT", FieldType::Decimal, 2}, Field{"CREDIT", FieldType::Decimal, 2}});
        for (int n = 0; n < rows; ++n) {
            // Rows come already grouped, 100 to an account: row 250 falls in Account 4002. The
            // amounts are scattered but repeatable and stay below 10,000.00: row 1000 has a debit
            // of 7,919,000 % 1,000,000 = 919,000 units, or 9190.00. The LL matters, as 104729 * n
            // passes the 32-bit range from row 20,506 on.
            m_rows.load({{"ACCOUNT", QString("Account %1").arg(4000 + n / 100)},
                         {"POSTED", QDate(2024, 1, 1).addDays(n % 366)},
                         {"DOCUMENT", QString("INV-%1").arg(n)},
                         {"DESCRIPTION", QString("Доставка по договор %1").arg(n % 977)},
                         {"DEBIT", Decimal::fromUnits(n * 7919LL % 1'000'000, 2)},
                         {"CREDIT", Decimal::fromUnits(n * 104729LL % 1'000'000, 2)}});
        }
    }

    void save(const QString& format, const QString& path)
    {
        // The format must be one that findExportFormat knows, since its result is dereferenced at
        // once.
        report::exportToFile(prepared(), *report::findExportFormat(format), path);
    }

    /// The rows that the data set holds, and the journal lines that the report prints of them: each line prints its
    /// document number once, and nothing else does.
    void count(int rows)
    {
        expectCount(QString("rows of the journal of %1").arg(rows), m_rows.rowCount(), rows);
        qint64 printed = 0;
        // The temporary document lives until the loop ends, because the range is bound to its data
        // member.
        for (const report::Page& page : prepared().pages)
            for (const report::Block& block : page.blocks)
                printed += std::ranges::count_if(block.items, [](const report::Item& item) {
                    return item.plainText().startsWith(QLatin1String("INV-"));
                });
        expectCount(QString("journal lines printed by the report of %1").arg(rows), printed, rows);
    }

private:
    report::Document prepared()
    {
        report::Node design = report::parseNodes(journalTemplate);
        design.children +=
            report::parseNodes(readFile(resourcePath("reports/house/style.xml"))).childrenOfKind("style");
        report::Source source("Journal", m_rows);
        return report::prepare(report::completeTemplate(design), {{&source}});
    }

    DataSet m_rows;
};

// The working directory lets the bare workbook name resolve in the folder and puts the PDF there
// too. Success is judged by that PDF, so one left by an earlier run must be removed first.
void convertWithOffice(const QTemporaryDir& folder, const QString& name)
{
    QProcess office;
    office.setWorkingDirectory(folder.path());
    office.start("soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(folder.filePath("profile")).toString(),
                             "--headless", "--convert-to", "pdf", name + ".xlsx"});
    if (!office.waitForFinished(-1) || !QFile::exists(folder.filePath(name + ".pdf")))
        throw Error("LibreOffice did not convert " + name);
}

/// Removes what a run wrote, which must be there.
void removeWritten(const QString& path)
{
    if (!QFile::remove(path))
        throw Error("Nothing was written to " + path);
}

/// LibreOffice gets the same table as a workbook, its quickest way, and a profile that an earlier run has set up.
Measurement againstOffice()
{
    const QTemporaryDir folder;
    Journal(10).save("xlsx", folder.filePath("small.xlsx"));
    convertWithOffice(folder, "small");
    Journal journal(20'000);
    // Written once, ahead of the timing, so that making the workbook is not charged to
    // LibreOffice.
    journal.save("xlsx", folder.filePath("journal.xlsx"));
    // Each run writes its file anew, so that a run that writes none is told.
    return compare({.work = [&] { journal.save("pdf", folder.filePath("ours.pdf")); },
                    .after = [&] { removeWritten(folder.filePath("ours.pdf")); }},
                   {.work = [&] { convertWithOffice(folder, "journal"); },
                    .after = [&] { removeWritten(folder.filePath("journal.pdf")); }},
                   3);
}

// Both journals are counted before the timing, so a report that drops or repeats lines fails
// instead of giving a misleading ratio.
Measurement growth()
{
    const QTemporaryDir folder;
    Journal large(100'000);
    Journal small(10'000);
    large.count(100'000);
    small.count(10'000);
    return compare({.work = [&] { large.save("pdf", folder.filePath("large.pdf")); },
                    .after = [&] { removeWritten(folder.filePath("large.pdf")); }},
                   {.work = [&] { small.save("pdf", folder.filePath("small.pdf")); },
                    .after = [&] { removeWritten(folder.filePath("small.pdf")); }},
                   3);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The numbers limit the first side's time relative to the second's: half of LibreOffice's, and
    // 12 times for ten times the rows, which leaves a fifth above linear growth.
    return {{"report-pdf", 0.5, againstOffice}, {"report-growth", 12, growth}};
}

} // namespace quenley::bench
