#include "app/sample/sample_workbook.h"
#include "platform/office/workbook.h"
#include "support/office/office_samples.h"

#include <QProcess>
#include <QTemporaryFile>

namespace quenley::test {
namespace {

/// The number of pages as poppler reads the file, not as our writer meant it.
int pagesOf(const QByteArray& pdf)
{
    QTemporaryFile file;
    if (!file.open())
        return -1;
    file.write(pdf);
    file.flush();
    QProcess reader;
    reader.start("pdfinfo", {file.fileName()});
    reader.waitForFinished();
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

// The ageing paper's preview and print: every column of every customer beside its name, on one page, both in the
// methodology's blank sheet and in the client's filled one.
TEST(SampleWorkbook, TheAgeingSheetPrintsWholeOnOnePage)
{
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "blank");
        Workbook book(sampleAgeingWorkbook(filled));
        const QByteArray pdf = book.printout();
        EXPECT_EQ(pagesOf(pdf), 1);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains("Customer Not due 1-30 days 31-60 days 61-90 days Over 90 days Total"))
            << text.toStdString();
        if (filled) {
            EXPECT_TRUE(text.contains("Ribble Home Furnishings 7830 0 0 2240 0 10070")) << text.toStdString();
        }
    }
}

} // namespace quenley::test
