/*
 * The first test feeds script strings to the parser and compares the result field by field. The
 * second drives the registry of file plugin classes and factories, which is reached through static
 * calls, so what one step registers is seen by those after it. It counts calls of a factory to
 * show which one CreatePlugin chose.
 */
#include "core/modules/file_plugins.h"
#include "platform/system/error.h"

#include <gtest/gtest.h>

namespace quenley {
namespace {

struct TParseCase
{
    QString Text;
    std::optional<TScriptObjectStr> Expected;
};

TEST(ScriptObjectStrings, SplitIntoObjectParameterCommandAndTemplate)
{
    const TParseCase cases[] = {
        {"Audit.Documents.File(1234).RTF('Memo')", TScriptObjectStr{"Audit.Documents.File", "1234", "RTF", "Memo"}},
        {"Audit.Documents.File.TEXT()", TScriptObjectStr{"Audit.Documents.File", {}, "TEXT", {}}},
        {"X.Cmd('T\")", TScriptObjectStr{"X", {}, "Cmd", "T"}},
        {"before \"Audit.Risks.RTF(\"Register\")\" after", TScriptObjectStr{"Audit.Risks", {}, "RTF", "Register"}},
        {"Audit.Documents.File.TEXT", std::nullopt},
        {"", std::nullopt},
        {"plain text", std::nullopt},
    };
    for (const TParseCase& test : cases) {
        SCOPED_TRACE(test.Text.toStdString());
        const std::optional<TScriptObjectStr> parsed = TAuditDataFilePlugins::ParseScriptObjectStr(test.Text);
        // This must stop the test on a mismatch, because the lines below dereference both
        // optionals.
        ASSERT_EQ(parsed.has_value(), test.Expected.has_value());
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->ObjectStr, test.Expected->ObjectStr);
        // toString() gives an empty text for a null parameter too, so null is compared separately:
        // File.TEXT() has no parameter at all.
        EXPECT_EQ(parsed->Param.isNull(), test.Expected->Param.isNull());
        EXPECT_EQ(parsed->Param.toString(), test.Expected->Param.toString());
        EXPECT_EQ(parsed->Command, test.Expected->Command);
        EXPECT_EQ(parsed->TemplateName, test.Expected->TemplateName);
    }
}

class TNoOwner : public IAuditDataFilePluginOwner
{
public:
    // Creating a plugin must not need the item; if CreatePlugin asked for it, this error would
    // fail the test.
    IAuditDataItem& PluginItem() override { throw Error("no item"); }
    bool HasFile() const override { return false; }
    bool IsTemplate() const override { return false; }
    bool IsFileReadOnly() const override { return false; }
    TAttachedFileType StoredFileType() const override { return aftAuto; }
    QString GetDefaultFileName() const override { return {}; }
    std::optional<QByteArray> ReadStoredFile() override { return {}; }
    void SaveContent() override {}
    void LoadFromFile(const QString&) override {}
    void SaveToFile(const QString&) override {}
    void SaveBackupFile(const QString&) override {}
};

TEST(FilePluginRegistry, MakesPluginsOnlyForKindsThatHaveAFactoryAndKeepsTheFirstFactory)
{
    TAuditDataFilePlugins::RegisterStandardPlugins();
    const TFilePluginClass* pdf = TAuditDataFilePlugins::GetItemByType(aftPDF);
    ASSERT_TRUE(pdf);
    EXPECT_THROW(TAuditDataFilePlugins::GetItem(aftAuto), Error);
    EXPECT_EQ(&TAuditDataFilePlugins::GetItem(aftPDF), pdf);

    int made = 0;
    TAuditDataFilePlugins::RegisterPluginFactory(aftPDF, [&made](IAuditDataFilePluginOwner&) {
        ++made;
        return std::unique_ptr<TAuditDataItemFilePlugin>();
    });
    // If this factory replaced the first, the CreatePlugin calls for PDF below would throw.
    TAuditDataFilePlugins::RegisterPluginFactory(
        aftPDF, [](IAuditDataFilePluginOwner&) -> std::unique_ptr<TAuditDataItemFilePlugin> {
            throw Error("the second factory");
        });
    // A second class for a kind already registered is ignored, so .pdx stays unknown and the
    // pointer taken earlier stays valid.
    TAuditDataFilePlugins::RegisterPlugin({aftPDF, ".pdx", ".pdx", "", false});
    EXPECT_EQ(TAuditDataFilePlugins::GetItemByExtension(".pdx"), nullptr);
    EXPECT_EQ(TAuditDataFilePlugins::GetItemByType(aftPDF), pdf) << "a class handed out stays where it is";

    TNoOwner owner;
    // A given kind wins over the file name, so scan.doc still reaches the PDF factory. With
    // aftAuto the extension decides, which brings the count to 2.
    TAuditDataFilePlugins::CreatePlugin(aftPDF, "scan.doc", owner);
    TAuditDataFilePlugins::CreatePlugin(aftAuto, "scan.pdf", owner);
    EXPECT_EQ(made, 2);
    // Extensions are matched by exact case: .PDF is not .pdf and falls to the custom kind.
    EXPECT_THROW(TAuditDataFilePlugins::CreatePlugin(aftAuto, "scan.PDF", owner), Error) << "the custom kind has none";
    EXPECT_THROW(TAuditDataFilePlugins::CreatePlugin(aftWord2003, "memo.doc", owner), Error);
}

} // namespace
} // namespace quenley
