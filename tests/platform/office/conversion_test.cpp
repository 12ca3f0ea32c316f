#include "platform/office/conversion.h"

#include "platform/office/bridge/office_host.h"
#include "platform/office/text_document.h"
#include "platform/system/files.h"
#include "support/office/office_samples.h"

#include <csignal>

namespace quenley::test {

using enum OfficeFormat;
using testing::HasSubstr;

TEST(Conversion, TextDocumentsKeepTheirWordsInEveryFormat)
{
    const QByteArray page = "<p>Одит <b>report</b></p>";
    const std::pair<OfficeFormat, QByteArray> signatures[] = {
        {Docx, "PK"}, {Doc, "\xD0\xCF"}, {Rtf, "{\\rtf"}, {Odt, "PK"}, {Html, "<!DOCTYPE"}};
    for (const auto& [format, signature] : signatures) {
        const QByteArray converted = convertDocument(page, Html, format);
        EXPECT_TRUE(converted.startsWith(signature)) << int(format);
        EXPECT_EQ(pdfText(convertDocument(converted, format, Pdf)), "Одит report") << int(format);
    }
}

TEST(Conversion, WorkbooksConvertAmongThemselves)
{
    const QByteArray xls = convertDocument(sampleLedger(), Xlsm, Xls);
    EXPECT_TRUE(xls.startsWith("\xD0\xCF"));
    EXPECT_TRUE(convertDocument(convertDocument(xls, Xls, Ods), Ods, Csv).startsWith("Client,Nobody\n,14\n"));
    EXPECT_THROW(convertDocument(xls, Xls, Rtf), OfficeError);
}

TEST(Conversion, DamagedContentIsRefusedAndLeavesTheTargetAlone)
{
    const QByteArray letter = sampleLetter();
    const std::pair<QByteArray, OfficeFormat> cases[] = {{"just words", Rtf},
                                                         {"just words", Xlsx},
                                                         {letter.left(letter.size() / 2), Docx},
                                                         {letter, Xlsx},
                                                         {"\xD0\xCF\x11\xE0 and rubbish", Doc}};
    QTemporaryDir folder;
    replaceFile(folder.filePath("old.pdf"), "old");
    for (const auto& [content, format] : cases) {
        const QString source = folder.filePath("damaged" + extensionOf(format));
        replaceFile(source, content);
        EXPECT_THAT([&] { convertFile(source, folder.filePath("old.pdf")); },
                    testing::ThrowsMessage<OfficeError>(HasSubstr("cannot be opened")))
            << content.left(8).toStdString();
    }
    EXPECT_EQ(readFile(folder.filePath("old.pdf")), "old");
}

TEST(OfficeHost, ACrashOrAHangIsAnErrorAndTheNextDocumentOpens)
{
    TextDocument first;
    killOfficeHost();
    EXPECT_THAT([&] { first.text(); }, testing::ThrowsMessage<OfficeStopped>(HasSubstr("stopped unexpectedly")));

    TextDocument second;
    OfficeHost::running()->setPatience(std::chrono::milliseconds(200));
    kill(pid_t(OfficeHost::running()->processId()), SIGSTOP);
    EXPECT_THAT([&] { second.text(); }, testing::ThrowsMessage<OfficeStopped>(HasSubstr("did not respond")));

    TextDocument third;
    third.appendText("Alive");
    EXPECT_EQ(third.text(), "Alive");
    EXPECT_THROW(first.save(), OfficeStopped);
}

} // namespace quenley::test
