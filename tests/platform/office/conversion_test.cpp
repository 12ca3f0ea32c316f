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

// A batch converts beside its caller in hosts of its own and tells each document in the order it came: a damaged one
// with its error, the rest with their PDFs, one that only a document of ours converts as well.
TEST(ConversionBatch, TellsEachDocumentInTurnWhateverBecameOfTheOthers)
{
    const auto letter = [](int number) {
        return wordPackage(wordParagraph(wordRun(QString("Letter %1").arg(number))), wordParagraph(wordRun("Head")),
                           "<Letter/>");
    };
    struct Case
    {
        QByteArray content;
        OfficeFormat from;
        QString words; ///< What the PDF says; empty for an error.
    };
    std::vector<Case> cases;
    for (int number = 1; number <= 5; ++number)
        cases.push_back({letter(number), Docx, QString("Letter %1").arg(number)});
    cases.insert(cases.begin() + 2, {"PK and rubbish", Docx, {}});
    cases.push_back({sampleLetter(), Docx, "Acme"});                   // bound controls: opened as a document
    cases.push_back({"<p>Loose <b>page</b></p>", Html, "Loose page"}); // not for the hidden way

    QStringList told;
    {
        ConversionBatch batch(2);
        for (const Case& test : cases)
            batch.add(test.content, test.from, Pdf, [&](const QByteArray& converted, const QString& error) {
                told << (error.isEmpty() ? pdfText(converted).simplified() : "error: " + error);
            });
        batch.finish();
    }
    ASSERT_EQ(told.size(), std::ssize(cases));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        if (cases[i].words.isEmpty())
            EXPECT_THAT(told[i].toStdString(), HasSubstr("cannot be opened"));
        else
            EXPECT_THAT(told[i].toStdString(), HasSubstr(cases[i].words.toStdString()));
    }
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

#ifdef __SANITIZE_ADDRESS__
// Under the sanitizers the host ends by itself and checks itself for leaks, and what the checker finds ends the
// program with its report, as a leak of the program's own would. The office's own leak of the text with which it
// tells that a command has run, which the checks otherwise pass over, stands for one.
TEST(OfficeHostDeathTest, UnderTheSanitizersALeakInTheHostEndsTheProgramWithTheReport)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qputenv("LSAN_OPTIONS", "");
            const std::shared_ptr<OfficeHost> host = OfficeHost::startAnother();
            host->call("open", 1, {"private:factory/swriter", QString()});
            host->post("command", 1, {".uno:Bold", QByteArray()});
            host->call("close", 1, {});
        },
        testing::ExitedWithCode(EXIT_FAILURE),
        testing::AllOf(HasSubstr("The office component's sanitizers report"), HasSubstr("detected memory leaks")));
}
#endif

} // namespace quenley::test
