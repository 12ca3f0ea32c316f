#pragma once

#include "core/modules/file_plugins.h"
#include "core/types/audit_types.h"
#include "engagement/model/audit_data_item.h"
#include "engagement/views/popup_menus.h"

namespace quenley {

struct TLinkTarget;

/// A working paper that points outside the program: an address or a file that the desktop opens, or a document of the
/// legal database. The methodology sets the target; the engagement only opens it, writes it out, and moves the merge
/// data between the engagement and a linked Office file.
class TAuditDataItemLink : public TAuditDataItem, public IAuditDataFilePluginOwner, public IAuditDataTemplateDataLink
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemLink)

public:
    explicit TAuditDataItemLink(const TAuditDataItemPlace& place);
    ~TAuditDataItemLink() override;

    QString ClassName() const override { return QStringLiteral("TAuditDataItemLink"); }
    QString XSLFilename() const override { return QStringLiteral("link.xsl"); }

    const QString& URL() const { return FURL; }
    TItemLinkType LinkType() const { return FLinkType; }
    /// The target as text: the stored one of a desktop link; of a legal document the web page's address, or the
    /// desktop program with its arguments, as the link settings choose.
    QString GetURL();
    /// What is started and with which arguments: the identifier is one argument of its own, never a command line.
    QString GetExecCommand();
    QStringList GetExecParams();

    /// An Internet shortcut with the target; no dialog.
    void SaveToFile(const QString& fileName) override;
    /// Takes the target of an Internet shortcut into the paper only; nothing is stored.
    void LoadFromFile(const QString& fileName) override;

    /// From the linked file into the engagement, at full access or above; nothing for what is no template file.
    void LoadTemplateData() override;
    /// From the engagement into the linked file, at read access or above.
    void SaveTemplateData() override;

    // IAuditDataFilePluginOwner: the linked file is no stored document.
    IAuditDataItem& PluginItem() override { return *this; }
    bool HasFile() const override { return false; }
    bool IsTemplate() const override { return true; }
    bool IsFileReadOnly() const override { return true; }
    TAttachedFileType StoredFileType() const override { return aftAuto; }
    QString GetDefaultFileName() const override { return QString::number(FID) + ".xml"; }
    std::optional<QByteArray> ReadStoredFile() override { return std::nullopt; }
    void SaveContent() override {}
    void SaveBackupFile(const QString&) override {}

protected:
    void DoLoad() override;
    void DoView() override;
    void DoEdit() override { DoView(); }
    void WriteXMLDetails(const xml::Element& node) override;
    void SaveArchiveReport(IAuditDataArchiveSettings& settings, const xml::Element& node) override;
    void SaveArchiveContent(IAuditDataArchiveSettings& settings, const xml::Element& node) override;

private:
    /// The plugin of the linked file when it is an existing file of a kind that takes templates.
    std::unique_ptr<TAuditDataItemFilePlugin> TemplatePlugin();
    TLinkTarget Target();

    QString FURL;
    TItemLinkType FLinkType = iltShell;
};

/// A placeholder in the tree: it has the common row, marks and attachments, and nothing to show or edit.
class TAuditDataItemReport : public TAuditDataItem
{
public:
    explicit TAuditDataItemReport(const TAuditDataItemPlace& place);

    QString ClassName() const override { return QStringLiteral("TAuditDataItemReport"); }
    QString XSLFilename() const override { return QStringLiteral("report.xsl"); }
    bool HasContent() const override { return false; }
};

/// The menu of a link: the paper's menu with the two template-data commands right after Edit and Preview.
class TAuditDataItemPopupMenuLink : public TAuditDataItemPopupMenu
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemPopupMenuLink)

public:
    static constexpr int kLoadTemplateDataTag = 319;
    static constexpr int kSaveTemplateDataTag = 320;

    explicit TAuditDataItemPopupMenuLink(IAuditDataItem& item);
};

void RegisterLinkItems();

} // namespace quenley
