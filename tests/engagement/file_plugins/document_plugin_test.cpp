/*
 * Saves, loads and shows Word papers through the document plugin and judges it by the files that
 * come out, reading their XML parts and content controls. A test sets up a paper holding a
 * template document, calls it, and compares the bytes written with the merge data, which it may
 * change between two calls to tell a refreshed value from a kept one. Messages that the plugin
 * will raise are announced before the call that raises them, and verify() follows it. The last
 * test leaves documents aside and checks how a script object string is resolved.
 */
#include "plugin_fixture.h"

#include "engagement/file_plugins/document_plugin.h"
#include "platform/office/text_document.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "support/office/office_samples.h"
#include "ui/containers/container_forms.h"
#include "ui/settings/vel_properties.h"
#include "util/office/open_xml_tools.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Has no behaviour of its own; the test needs only an object whose address it can recognise in the
// result.
struct SampleObject : IScriptObject
{
};

class DocumentPlugin : public PluginFixture
{
protected:
    /// The text of the control with that tag, as the office reads the saved document.
    static QString controlText(const QByteArray& document, const QString& tag)
    {
        // Opening the document resolves the data bindings, so this can differ from the raw text in
        // word/document.xml. The first control with the tag wins, and a missing control gives
        // "(none)", which keeps it apart from a control that is there but empty.
        TextDocument opened(document);
        for (const ContentControl& control : opened.contentControls())
            if (control.tag == tag)
                return opened.textOf(control).trimmed();
        return "(none)";
    }
};

TEST_F(DocumentPlugin, FillsTheBoundFieldsInHeaderAndBodyAndPutsTheReportIntoItsControl)
{
    const QByteArray original = templateDocument();
    SamplePaper& memo = paper(original, "Memo.docx");
    const QString saved = folder.filePath("memo.docx");
    // One warning covers the whole save: the reports that cannot be made do not stop the other
    // controls from being filled.
    services.ui.expectMessage("could not be filled");
    memo.SaveToFile(saved);
    services.ui.verify();
    const QByteArray document = readFile(saved);

    EXPECT_EQ(xpathOf(document, "word/header1.xml", "//w:sdt[w:sdtPr/w:tag/@w:val='HeaderClient']"), "Acme Ltd");
    EXPECT_EQ(controlText(document, "Client"), "Acme Ltd");
    EXPECT_EQ(controlText(document, "Creator"), "Ann Auditor");
    EXPECT_EQ(controlText(document, "Test.Reports.RTF('Memo')"), "Findings: none");
    EXPECT_EQ(controlText(document, "Test.Reports.RTF('Broken')"), "Old report") << "a failed report keeps the old";
    EXPECT_EQ(controlText(document, "Test.Reports.RTF('Missing')"), "Old report");
    EXPECT_EQ(controlText(document, "Test.Notes.TEXT('Notes')"), "Counted on 31 December");
    EXPECT_EQ(controlText(document, "Test.Reports.RTF(\"Memo\")"), "Old plain") << "only rich text is filled";
    // contains() with Memo matches both the single-quoted and the double-quoted tag, so a count of
    // 1 means that exactly one of those two controls has a lock after filling.
    for (const QString tag : {"Memo", "Broken"}) {
        EXPECT_EQ(xpathOf(document, "word/document.xml",
                          QString("count(//w:sdt[contains(w:sdtPr/w:tag/@w:val, '%1')]/w:sdtPr/w:lock)").arg(tag)),
                  "1")
            << tag.toStdString() << " stays locked";
    }
    // The pattern takes item1.xml but not itemProps1.xml, as only digits may stand before the
    // extension. One match shows that filling replaced the template's data part instead of adding
    // a second one beside it.
    const QStringList parts = partsOf(document);
    EXPECT_EQ(parts.filter(QRegularExpression("^customXml/item\\d+\\.xml$")).size(), 1)
        << parts.join(" ").toStdString();
    EXPECT_TRUE(memo.stored) << "saving to a file leaves the stored document alone";
    EXPECT_EQ(memo.document(), original);
}

TEST_F(DocumentPlugin, ACompletedPaperSavedToAFileRefreshesOnlyTheCompletionFields)
{
    services.ui.expectMessage("could not be filled");
    SamplePaper& memo = paper(templateDocument(), "Memo.docx");
    memo.SaveToFile(folder.filePath("filled.docx"));
    // The filled file becomes the paper's document before completion, so the old values the test
    // looks for later are really in it.
    memo.store(readFile(folder.filePath("filled.docx")));
    services.ui.verify();

    memo.DoComplete(true, QDateTime::currentDateTime());
    // The whole record is replaced after completion. Client and Creator both differ from what the
    // file holds, so a kept "Acme Ltd" beside a new "Bob Reviewer" shows which fields a completed
    // paper still takes.
    mergeData = {.Client = "Renamed Ltd", .Creator = "Bob Reviewer", .Conclusion = "No exceptions"};
    memo.SaveToFile(folder.filePath("completed.docx"));
    const QByteArray document = readFile(folder.filePath("completed.docx"));
    EXPECT_EQ(xpathOf(document, "customXml/item1.xml", "/t:Template/t:Customer/t:Name"), "Acme Ltd");
    EXPECT_EQ(xpathOf(document, "customXml/item1.xml", "/t:Template/t:Document/t:Conclusion"), "No exceptions");
    EXPECT_EQ(controlText(document, "Client"), "Acme Ltd");
    EXPECT_EQ(controlText(document, "Creator"), "Bob Reviewer");
    EXPECT_EQ(controlText(document, "Conclusion"), "No exceptions");
    EXPECT_EQ(controlText(document, "Test.Reports.RTF('Broken')"), "Old report") << "no report is made again";
}

TEST_F(DocumentPlugin, TheDirectMethodWritesThePartsIntoTheFileAndLeavesTheControlsToTheirBindings)
{
    AppProperties().FileProperties.DocumentOptions.ReadWriteMethod = rwmDirect;
    SamplePaper& memo = paper(templateDocument(), "Memo.docx");
    memo.SaveToFile(folder.filePath("direct.docx"));
    const QByteArray document = readFile(folder.filePath("direct.docx"));
    EXPECT_EQ(xpathOf(document, "customXml/item1.xml", "/t:Template/t:Customer/t:Name"), "Acme Ltd");
    // This reads the text typed into the control, without its binding. It still says "stale"
    // because the direct method changes the data part alone; the next check opens the document and
    // gets the bound value.
    EXPECT_EQ(xpathOf(document, "word/document.xml", "//w:sdt[w:sdtPr/w:tag/@w:val='Client']"), "stale")
        << "the office was not asked";
    EXPECT_EQ(controlText(document, "Client"), "Acme Ltd") << "the binding shows the part once the document opens";

    memo.DoComplete(true, QDateTime::currentDateTime());
    mergeData.Client = "Renamed Ltd";
    mergeData.Conclusion = "No exceptions";
    // The paper now holds the directly written file with "Acme Ltd" in it, while the merge data
    // says "Renamed Ltd". A full refill would therefore show up as the new name.
    memo.store(document);
    memo.SaveToFile(folder.filePath("completed.docx"));
    const QByteArray completed = readFile(folder.filePath("completed.docx"));
    EXPECT_EQ(xpathOf(completed, "customXml/item1.xml", "/t:Template/t:Customer/t:Name"), "Acme Ltd");
    EXPECT_EQ(xpathOf(completed, "customXml/item1.xml", "/t:Template/t:Document/t:Conclusion"), "No exceptions");

    // Shown, it is the same document that was signed off.
    DesktopInterceptor desktop;
    QByteArray shown;
    services.ui.expectDialog<QWidget>([&](QWidget& message) {
        ASSERT_FALSE(desktop.opened.isEmpty());
        // The file is read while the message is still open, since the viewing copy need not
        // outlast the click on OK.
        shown = readFile(desktop.opened.last().toLocalFile());
        services.ui.click(message, "OK");
    });
    memo.Plugin().DoView();
    services.ui.verify();
    EXPECT_EQ(xpathOf(shown, "customXml/item1.xml", "/t:Template/t:Customer/t:Name"), "Acme Ltd");
    EXPECT_EQ(xpathOf(shown, "customXml/item1.xml", "/t:Template/t:Document/t:Conclusion"), "No exceptions");
}

TEST_F(DocumentPlugin, ReadsTheConclusionBackFromALoadedFileByEitherMethod)
{
    for (const TReadWriteMethod method : {rwmExternalApp, rwmDirect}) {
        AppProperties().FileProperties.DocumentOptions.ReadWriteMethod = method;
        // Emptied for each method, so the exact one-element list below cannot be met by what the
        // previous pass wrote.
        mergeData.Written.clear();
        QByteArray edited = templateDocument();
        // The part is written into the file on disk, and the bytes in `edited` stay as they were.
        // That is why the loaded document is compared with the file read again.
        TWordXMLPartTools::WriteXmlPart(write("edited.docx", edited),
                                        QString("<Template xmlns=\"%1\"><Document><Conclusion>Agreed with the client"
                                                "</Conclusion></Document></Template>")
                                            .arg(TemplatesNamespace),
                                        TemplatesNamespace);
        SamplePaper& memo = paper({}, "Memo.docx");
        memo.LoadFromFile(folder.filePath("edited.docx"));
        EXPECT_EQ(mergeData.Written, QStringList{"Agreed with the client"}) << int(method);
        EXPECT_EQ(memo.document(), readFile(folder.filePath("edited.docx")));
        EXPECT_EQ(memo.saves, 1);
    }
}

TEST_F(DocumentPlugin, AScriptObjectIsAskedOfTheEngagementFirstAndThenOfThePaper)
{
    SamplePaper& memo = paper(templateDocument(), "Memo.docx");
    QList<IScriptObject*> invokers;
    auto answer = std::make_shared<SampleObject>();
    ScriptObjects().RegisterObject("Test.Papers", {.Proc = [&](IScriptObject* invoker, const QVariant& params) {
                                       // The first call answers null and the second gives the
                                       // object: invokers has size 1, then 2. The null forces the
                                       // lookup to go on to its second invoker, and the list
                                       // records the order.
                                       invokers << invoker;
                                       EXPECT_EQ(params, QVariant("7"));
                                       return invokers.size() == 2 ? TScriptObjectPtr(answer) : nullptr;
                                   }});
    TScriptObjectStr parsed;
    EXPECT_EQ(TAuditDataFilePlugins::SplitScriptObjectStr(memo, "Test.Papers(7).TEXT('Notes')", &parsed), answer);
    // Invokers are compared by address, so both expected pointers are cast to IScriptObject just
    // as the handler receives them.
    EXPECT_EQ(invokers, (QList<IScriptObject*>{dynamic_cast<IScriptObject*>(&memo.Method()),
                                               dynamic_cast<IScriptObject*>(static_cast<IAuditDataItem*>(&memo))}));

    // No object is registered under this name, so the result is null, yet the string has still
    // been split: callers can use ObjectStr and Command to say what was not found.
    EXPECT_FALSE(TAuditDataFilePlugins::SplitScriptObjectStr(memo, "Audit.Unknown.RTF('Memo')", &parsed));
    EXPECT_EQ(parsed.ObjectStr, "Audit.Unknown");
    EXPECT_EQ(parsed.Command, "RTF");
}

} // namespace
} // namespace quenley::test
