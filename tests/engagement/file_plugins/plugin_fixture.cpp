/*
 * Prepares the surroundings in which the plugin tests run and gives them tools to build and
 * inspect Office packages. The registrations run while the argument for the base fixture is
 * evaluated, so they are complete before EngagementFixture is constructed. After that A2 is loaded
 * as a SamplePaper, which takes its settings from the global nextPaper, while the merge data come
 * from the global mergeData. Packages are examined from outside, by running 7zz and xmllint on
 * copies in temporary folders.
 */
#include "plugin_fixture.h"

#include "engagement/file_plugins/file_plugins.h"
#include "platform/system/files.h"
#include "services/reports/banded_template.h"
#include "services/reports/reports_module.h"
#include "support/office/office_samples.h"
#include "ui/containers/ole_containers.h"
#include "ui/editors/vel_editors.h"
#include "ui/viewers/vel_viewer.h"
#include "util/procs/compression.h"

#include <QProcess>

namespace quenley::test {
namespace {

struct SampleCustomer : reflect::Object
{
    void describe(reflect::Properties& p) override
    {
        // The getter reads the global at each access, so a change made by a test shows in the next
        // filling.
        p.add("Name", [] { return mergeData.Client; });
    }
};

struct SampleDocumentSection : reflect::Object
{
    void describe(reflect::Properties& p) override
    {
        p.add("CreatorName", [] { return mergeData.Creator; });
        // The only property here with a setter. It logs the text in Written, so that a test can
        // see what came back and how often, and then keeps it, so that later reads return the new
        // text.
        p.add(
            "Conclusion", [] { return mergeData.Conclusion; },
            [](const QString& text) {
                mergeData.Written << text;
                mergeData.Conclusion = text;
            });
    }
};

/// The paper's merge data, read live from mergeData as the real ones are read from the engagement.
struct SampleTemplate : reflect::Object
{
    SampleCustomer Customer;
    SampleDocumentSection Document;

    void describe(reflect::Properties& p) override
    {
        // The names given here form the paths used in documents: "Customer.Name" for a workbook's
        // defined name, Customer/Name in the Templates part.
        p.add("Customer", Customer);
        p.add("Document", Document);
    }
};

class SampleReports : public IScriptObject, public IVelReportTemplateOwner
{
public:
    // Builds a new template object for each call. "Missing", which templateDocument() asks for, is
    // deliberately not among its items.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override
    {
        auto report = std::make_unique<TReportTemplate>("Test", "Papers");
        report->Load();
        add(*report, "Memo", "<page><band><text>Findings: none</text></band></page>");
        // The script raises an exception, so this report exists but cannot be printed.
        add(*report, "Broken", "<script>begin\n  RaiseException('Stop')\nend.</script>");
        return report;
    }

private:
    static void add(TReportTemplate& report, const QString& name, const QString& content)
    {
        TReportTemplateItem& item = report.Add(std::make_unique<TReportTemplateItem>(report));
        item.SetName(name);
        item.SetTemplateType(TFrReportTemplate::TemplateType);
        item.SetTemplateData("<report>" + content.toUtf8() + "</report>");
    }
};

class SampleNotes : public IScriptObject, public IAuditDataTextValueCollection
{
public:
    // Any other name gives a null string.
    QString GetValue(const QString& name) override { return name == "Notes" ? "Counted on 31 December" : QString(); }
    void Add(const QString&, const QString&) {}
};

// Called from the constructor of PluginFixture, so it runs again for each test; a registration
// added here must bear being repeated.
TestServices::Place registeredForPlugins()
{
    RegisterEditors();
    RegisterViewers();
    RegisterOleContainers();
    RegisterReports();
    RegisterFilePlugins();
    RegisterItemTemplateData([](IAuditDataItem&) { return std::make_unique<SampleTemplate>(); });
    registerSampleScriptObjects();
    return TestServices::Embedded;
}

// Waits up to 60 seconds and returns the standard output. A program that does not start, does not
// finish in time or ends with a nonzero code raises an Error carrying its error output. Without a
// folder it runs in the current one.
QByteArray run(const QString& program, const QStringList& arguments, const QString& folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        throw Error(program + " failed: " + QString::fromUtf8(process.readAllStandardError()));
    return process.readAllStandardOutput();
}

} // namespace

void registerSampleScriptObjects()
{
    ScriptObjects().RegisterObject("Test.Reports", {.Proc = [](IScriptObject*, const QVariant&) -> TScriptObjectPtr {
                                       return std::make_shared<SampleReports>();
                                   }});
    ScriptObjects().RegisterObject("Test.Notes", {.Proc = [](IScriptObject*, const QVariant&) -> TScriptObjectPtr {
                                       return std::make_shared<SampleNotes>();
                                   }});
}

QByteArray SamplePaper::document() const
{
    // A paper without a file and one with an empty document both give an empty array; HasFile
    // tells them apart.
    return stored ? DecompressStream(*stored) : QByteArray();
}

void SamplePaper::store(const QByteArray& plain)
{
    // Goes past the plugin and does not count in saves. The bytes are compressed, as document()
    // expects them.
    stored = CompressStream(plain);
}

PluginFixture::PluginFixture() : EngagementFixture(registeredForPlugins())
{
    // The global outlives a test, so values changed by the previous one are put back here.
    mergeData = {};
    RegisterAuditDataItemClass<SamplePaper>(sitDocument);
    auditID = addBareEngagement(db, methodID);
}

PluginFixture::~PluginFixture()
{
    // Otherwise a setting such as Template or Acl would reach the papers of the next test.
    nextPaper = SamplePaperSetup();
}

SamplePaper& PluginFixture::paper(const QByteArray& plain, const QString& fileName, TAttachedFileType type)
{
    nextPaper.FileName = fileName;
    nextPaper.Type = type;
    // The setup is copied when the item is constructed, so the item has to be loaded anew after
    // nextPaper is set. References from an earlier call should not be used after this.
    engagement().Unload();
    // The cast throws if A2 was not created as a SamplePaper.
    auto& found = dynamic_cast<SamplePaper&>(EngagementFixture::paper("A", "A2"));
    // Empty content leaves the paper without a file instead of storing an empty one.
    if (!plain.isEmpty())
        found.store(plain);
    return found;
}

QString PluginFixture::write(const QString& name, const QByteArray& content)
{
    const QString path = folder.filePath(name);
    replaceFile(path, content);
    return path;
}

QByteArray templateDocument()
{
    const QString mappings = QString("xmlns:t='%1' ").arg(TemplatesNamespace);
    // A control bound to a value in the Templates part: "t:Customer[1]/t:Name[1]" becomes
    // "/t:Template[1]/t:Customer[1]/t:Name[1]". Its visible text is "stale" while the part says
    // "old", so a failing test shows which of the two was left.
    const auto bound = [&](const QString& tag, const QString& path) {
        return wordControl(tag, wordBinding(mappings, "/t:Template[1]/" + path), wordRun("stale"));
    };
    const auto report = [](const QString& name) {
        return wordControl(QString("Test.Reports.RTF('%1')").arg(name), R"(<w:lock w:val="sdtContentLocked"/>)",
                           wordParagraph(wordRun("Old report")));
    };
    // The arguments are the body, the header and the custom XML part. The last control's command
    // is written with &quot; because it stands inside an XML attribute.
    return wordPackage(
        wordParagraph(wordRun("Client: ") + bound("Client", "t:Customer[1]/t:Name[1]")) +
            wordParagraph(wordRun("Prepared by ") + bound("Creator", "t:Document[1]/t:CreatorName[1]")) +
            wordParagraph(wordRun("Conclusion: ") + bound("Conclusion", "t:Document[1]/t:Conclusion[1]")) +
            report("Memo") + report("Broken") + report("Missing") +
            wordControl("Test.Notes.TEXT('Notes')", {}, wordParagraph(wordRun("No notes"))) +
            wordParagraph(wordControl("Test.Reports.RTF(&quot;Memo&quot;)", "<w:text/>", wordRun("Old plain"))),
        wordParagraph(wordRun("Engagement for ") + bound("HeaderClient", "t:Customer[1]/t:Name[1]")),
        QString("<Template xmlns=\"%1\"><Customer><Name>old</Name></Customer><Document>"
                "<CreatorName>old</CreatorName><Conclusion>old</Conclusion></Document></Template>")
            .arg(TemplatesNamespace));
}

QString xpathOf(const QByteArray& package, const QString& part, const QString& xpath)
{
    QTemporaryDir folder;
    replaceFile(folder.filePath("package.zip"), package);
    run("7zz", {"x", "-y", "-bso0", "package.zip", part}, folder.path());
    const QString script = QString("setns w=http://schemas.openxmlformats.org/wordprocessingml/2006/main\n"
                                   "setns t=%1\nxpath string(%2)\n")
                               .arg(TemplatesNamespace, xpath);
    // Not started through run(), since the shell takes its commands from standard input; closing
    // that channel ends it. A failure here shows as an empty result, not as an Error.
    QProcess xmllint;
    xmllint.start("xmllint", {"--shell", folder.filePath(part)});
    xmllint.write(script.toUtf8());
    xmllint.closeWriteChannel();
    xmllint.waitForFinished(60000);
    const QString output = QString::fromUtf8(xmllint.readAllStandardOutput());
    const qsizetype at = output.indexOf("Object is a string : ");
    // The prefix is 21 characters long. Only the first line of the value is kept, so a text with a
    // line break is cut there.
    return at < 0 ? QString() : output.mid(at + 21).section('\n', 0, 0);
}

QStringList partsOf(const QByteArray& package)
{
    QTemporaryDir folder;
    replaceFile(folder.filePath("package.zip"), package);
    QStringList parts;
    // With -slt each entry has a line "Path = name", and so has the archive itself, which is
    // skipped. The name starts after the 7 characters of "Path = ".
    for (const QString& line : QString::fromUtf8(run("7zz", {"l", "-slt", "package.zip"}, folder.path())).split('\n'))
        if (line.startsWith("Path = ") && line != "Path = package.zip")
            parts << line.mid(7).trimmed();
    return parts;
}

} // namespace quenley::test
