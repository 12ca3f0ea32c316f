#include "platform/archive/archive.h"
#include "platform/office/package/office_package.h"
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"
#include "support/office/office_samples.h"
#include "util/office/open_xml_tools.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// Mostly a package whose parts are damaged, else its bytes.
QByteArray damagedPackage(Mutator& mutator, const QByteArray& seed)
{
    return mutator.chance(80) ? mutator.mutateArchive(seed, ArchiveFormat::Zip) : mutator.mutateBytes(seed);
}

// A letter or a workbook that a user hands the program, damaged: the parts that it edits in the closed file itself, a
// document's custom XML part and a workbook's named cells, are read and written, or the file is refused with an
// error. What was written reads back as written.
TEST(OfficeFilesFuzz, ALettersCustomXmlPartIsReadAndWrittenOrTheLetterIsRefused)
{
    Fuzzer fuzzer("letters", {sampleLetter()});
    fuzzer.mutation = damagedPackage;
    fuzzer.dictionary = {"customXml/", "itemProps", "urn:quenley:sample", "<Letter", "</Letter>", "Target=\""};
    const QString written = "<Letter xmlns=\"" + kSampleNamespace + "\"><Client>Written</Client></Letter>";
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const QString path = Fuzzer::folder().filePath("letter.docx");
        replaceFile(path, input);
        TWordXMLPartTools::ReadXmlPart(path, kSampleNamespace);
        TWordXMLPartTools::WriteXmlPart(path, written, kSampleNamespace);
        EXPECT_TRUE(TWordXMLPartTools::ReadXmlPart(path, kSampleNamespace).contains("<Client>Written</Client>"))
            << "the written part does not read back";
    });
    expectReadAndRefused(summary);
}

/// The sample ledger with its first name standing for a range of cells, which stands for the range's first cell.
QByteArray ledgerWithARange()
{
    OfficePackage package(sampleLedger());
    const QString workbook =
        package.xmlPart("xl/workbook.xml").toText().replace("Data!$B$1</definedName>", "Data!$B$1:$C$3</definedName>");
    package.setXmlPart("xl/workbook.xml", xml::Document::fromText(workbook));
    return package.toBytes();
}

TEST(OfficeFilesFuzz, AWorkbooksNamedCellsAreReadAndWrittenOrTheWorkbookIsRefused)
{
    Fuzzer fuzzer("workbooks", {sampleLedger(), ledgerWithARange()});
    fuzzer.mutation = damagedPackage;
    fuzzer.dictionary = {"definedName", "Client", "Double", "$B$1", "Data!", "<c r=\"", "t=\"s\"", "<f>"};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        TXLSXDocument workbook;
        workbook.OpenBytes(input);
        const QStringList names = workbook.DefinedNames();
        for (const QString& name : names)
            workbook.GetValue(name);
        if (names.isEmpty())
            return;
        workbook.SetValue(names.first(), "Written", false);
        TXLSXDocument again;
        again.OpenBytes(workbook.Bytes());
        EXPECT_EQ(again.GetValue(names.first()), "Written") << "the written cell does not read back";
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
