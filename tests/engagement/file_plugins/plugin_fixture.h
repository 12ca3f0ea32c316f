#pragma once

#include "core/modules/engagement_archive.h"
#include "core/modules/file_plugins.h"
#include "core/modules/template_data.h"
#include "core/scripts/script_objects.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/model/item_classes.h"
#include "methodology/model/item_kinds.h"
#include "platform/system/files.h"
#include "services/reports/report_template.h"

#include <QTemporaryDir>

namespace quenley::test {

/// What the sample merge data say; a test changes them as the engagement would change.
struct SampleMergeData
{
    QString Client = "Acme Ltd";
    QString Creator = "Ann Auditor";
    QString Conclusion = "Pending";
    /// The texts that reading a document handed back to the paper.
    QStringList Written;
};
inline SampleMergeData mergeData;

/// What the next sample paper is.
struct SamplePaperSetup
{
    QString FileName;
    TAttachedFileType Type = aftAuto;
    bool Template = true;
    bool FileReadOnly = false;
    std::optional<TAuditDataACL> Acl;
};
inline SamplePaperSetup nextPaper;

/// A working paper whose document lives in memory: what the file item keeps in the database.
class SamplePaper : public TAuditDataItem, public IAuditDataFilePluginOwner
{
public:
    explicit SamplePaper(const TAuditDataItemPlace& place) : TAuditDataItem(place, sitDocument), setup(nextPaper) {}

    IAuditDataItem& PluginItem() override { return *this; }
    bool HasFile() const override { return stored.has_value(); }
    bool IsTemplate() const override { return setup.Template; }
    bool IsFileReadOnly() const override { return setup.FileReadOnly; }
    TAttachedFileType StoredFileType() const override { return setup.Type; }
    QString GetDefaultFileName() const override { return setup.FileName; }
    std::optional<QByteArray> ReadStoredFile() override { return stored; }
    void SaveContent() override
    {
        if (refuseSave)
            throw Error("The server refused the change.");
        stored = Plugin().Data();
        ++saves;
    }
    void LoadFromFile(const QString& fileName) override { Plugin().LoadFromFile(fileName); }
    void SaveToFile(const QString& fileName) override { Plugin().SaveToFile(fileName); }
    void SaveBackupFile(const QString& fileName) override { backups << readFile(fileName); }
    TAuditDataACL ACL() const override { return setup.Acl.value_or(TAuditDataItem::ACL()); }

    TAuditDataItemFilePlugin& Plugin()
    {
        if (!plugin)
            plugin = TAuditDataFilePlugins::CreatePlugin(setup.Type, setup.FileName, *this);
        return *plugin;
    }
    /// The plain document as stored.
    QByteArray document() const;
    void store(const QByteArray& plain);

    SamplePaperSetup setup;
    std::optional<QByteArray> stored;
    int saves = 0;
    bool refuseSave = false;
    QList<QByteArray> backups;
    std::unique_ptr<TAuditDataItemFilePlugin> plugin;
};

/// The archive settings of one engagement file, with the files that it registered.
class SampleArchive : public IAuditDataArchiveSettings
{
public:
    QString DestFolder() const override { return folder.path() + '/'; }
    bool SaveFileAsPDF() const override { return pdf; }
    void AddFile(const QString& fileID, const QString&, const QString&, const QString& kind, const QString& file,
                 const QString& fileType, const QString&) override
    {
        files << QStringList{fileID, kind, file, fileType}.join('|');
    }

    QTemporaryDir folder;
    bool pdf = false;
    QStringList files;
};

/// The engagement with its papers opening through the plugins, and the sample script objects; the paper "A2" is a
/// SamplePaper.
class PluginFixture : public EngagementFixture
{
protected:
    PluginFixture();
    ~PluginFixture() override;

    /// A2, for a document of that name and kind.
    SamplePaper& paper(const QByteArray& plain, const QString& fileName, TAttachedFileType type = aftAuto);
    QString write(const QString& name, const QByteArray& content);

    QTemporaryDir folder;
};

/// "Test.Reports" prints the templates "Memo" ("Findings: none") and "Broken" (whose script fails); "Test.Notes" has
/// the text "Notes".
void registerSampleScriptObjects();

/// A DOCX whose Templates part has the stale values "old"; its header shows the client's name, its body the
/// client's name, the creator and the conclusion, and three locked rich-text controls ask for the reports "Memo",
/// "Broken" and "Missing", each holding "Old report" until filled. A rich-text control asks "Test.Notes" for its
/// "Notes"; a plain-text control names "Memo" too.
QByteArray templateDocument();

/// The string value of an XPath expression over a part of a package, as xmllint reads it from what 7zz unpacks,
/// with "w" for Word's namespace and "t" for the Templates namespace.
QString xpathOf(const QByteArray& package, const QString& part, const QString& xpath);
/// The names of the parts, as 7zz lists them.
QStringList partsOf(const QByteArray& package);

} // namespace quenley::test
