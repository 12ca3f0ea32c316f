#pragma once

#include "core/modules/file_plugins.h"
#include "core/modules/messaging.h"
#include "engagement/files/item_report_dm.h"
#include "engagement/locks/object_lock.h"
#include "engagement/model/audit_data_item.h"
#include "services/reports/report_template.h"

#include <memory>

namespace quenley {

/// A working paper that holds one document of any kind. What can be done with the document belongs to the plugin of
/// its kind; the paper adds the lock that keeps two users from editing it at once, the backup copies of edited
/// documents and the built-in form.
class TAuditDataItemFile : public TAuditDataItem,
                           public IAuditDataFilePluginOwner,
                           public IVelMessageAttachmentAware,
                           public IVelReportTemplateOwner
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemFile)

public:
    explicit TAuditDataItemFile(const TAuditDataItemPlace& place);
    ~TAuditDataItemFile() override;

    // IAuditDataFilePluginOwner
    IAuditDataItem& PluginItem() override { return *this; }
    bool HasFile() const override { return FHasFile; }
    bool IsTemplate() const override { return FIsTemplate; }
    bool IsFileReadOnly() const override { return FIsReadOnly; }
    /// Whether the methodology forbids changing the document in the engagement, as stored (the paper is loaded).
    bool KeptReadOnly();
    bool OpensOnlyForViewing() const override { return FIsReadOnly; }
    TAttachedFileType StoredFileType() const override { return FFileType; }
    /// The stored name, with the kind's extension when it has none; "file_<ID>" and the extension without a name.
    QString GetDefaultFileName() const override;
    std::optional<QByteArray> ReadStoredFile() override;
    void SaveContent() override;
    /// Under the document's lock. When storing fails, the file is kept in the backup folder and the message says where.
    void LoadFromFile(const QString& fileName) override;
    void SaveToFile(const QString& fileName) override;
    void SaveBackupFile(const QString& fileName) override;

    // IVelMessageAttachmentAware: the document as "Save to file" writes it, under its default name.
    QByteArray SaveToAttachmentStream() override;
    QString GetAttachmentName() override { return GetDefaultFileName(); }
    /// By the stored kind: PDF and Word 97-2003 have theirs, everything else is plain bytes.
    QString GetAttachmentType() override;

    QString ClassName() const override { return QStringLiteral("TAuditDataItemFile"); }
    QString XSLFilename() const override { return QStringLiteral("file.xsl"); }
    /// Adds the document's names, kind and flags; its link names "files/Item_<ID>" with the default name's extension.
    void WriteXMLProperties(const xml::Element& node) override;

    QString FileExtension();
    QString FileFilter();
    /// The form with the paper's pages, read-only when the user may not change it now.
    void BuildInForm();
    /// The report chooser with the paper's report.
    void Print();
    /// The paper's report, which a document's template embeds as "Audit.Documents.File(<ID>).RTF('<template>')".
    std::unique_ptr<TReportTemplate> GetReportTemplate() override { return ItemsFilesDM().GetReportTemplate(); }
    TAuditDataItemTemplateDM& ItemsFilesDM();

    /// "AD_FILE-%d<item>-<engagement>"; empty while the paper is not stored.
    QString LockObjectID() const;
    bool LockFile() { return FLock.Lock(LockObjectID()); }
    void UnlockFile() { FLock.Unlock(); }
    bool IsLocked() const { return FLock.IsLocked(); }
    /// Whether the lock taken for an edit is still this user's; renewed when it is.
    bool StillHoldsLock();
    /// Tells the user, and answers true, when the paper holds no document: there is nothing to show, edit or write.
    bool TellsNoDocument();
    TAuditDataItemFilePlugin& ItemPlugin();

protected:
    /// The document itself, as its plugin writes it into the engagement file.
    void SaveArchiveReport(IAuditDataArchiveSettings& settings, const xml::Element& node) override;
    void SaveArchiveContent(IAuditDataArchiveSettings& settings, const xml::Element& node) override;
    void DoLoad() override;
    void DoSave() override;
    void DoUnload() override;
    void DoView() override;
    void DoEdit() override;

private:
    /// Keeps a file that could not be stored where the user finds it, and returns its path.
    QString KeepUnsavedCopy(const QString& fileName);

    QString FDefaultFileName;
    bool FIsReadOnly = false;
    TAttachedFileType FFileType = aftCustom;
    bool FIsTemplate = false;
    bool FHasFile = false;
    std::unique_ptr<TAuditDataItemFilePlugin> FPlugin;
    std::unique_ptr<TAuditDataItemTemplateDM> FDM;
    TObjectLock FLock;
};

void RegisterFileItems();

} // namespace quenley
