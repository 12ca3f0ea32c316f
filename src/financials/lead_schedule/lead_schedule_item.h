#pragma once

#include "core/modules/file_plugins.h"
#include "core/types/audit_types.h"
#include "engagement/locks/object_lock.h"
#include "engagement/model/audit_data_item.h"
#include "financials/lead_schedule/lead_schedule_dm.h"
#include "services/reports/report_template.h"

#include <memory>
#include <optional>

namespace quenley {

class TAuditDataItemLeadSchedule;

/// The working papers of the workbook kinds, by kind. A kind that none registered is "Unsupported file type.".
class TAuditDataLeadSchedulePlugins
{
public:
    using TFactory = std::function<std::unique_ptr<TAuditDataItemFilePlugin>(TAuditDataItemLeadSchedule&)>;

    /// The first registration of a kind stays.
    static void RegisterPlugin(TLSWorkingPaperType type, TFactory factory);
    static std::unique_ptr<TAuditDataItemFilePlugin> Create(TLSWorkingPaperType type, TAuditDataItemLeadSchedule& item);
};

/// A lead schedule of an engagement: the trial balance under the statement lines that the methodology chose for it,
/// in the built-in grid of the engagement's layout, or in a workbook filled with the engagement's data. The grid
/// stays reachable from the workbook's papers as "Built-in form".
class TAuditDataItemLeadSchedule : public TAuditDataItem,
                                   public IAuditDataFilePluginOwner,
                                   public IVelReportTemplateOwner
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemLeadSchedule)

public:
    explicit TAuditDataItemLeadSchedule(const TAuditDataItemPlace& place);
    ~TAuditDataItemLeadSchedule() override;

    QString ClassName() const override { return QStringLiteral("TAuditDataItemLeadSchedule"); }
    QString XSLFilename() const override { return QStringLiteral("leadschedule.xsl"); }

    TLSWorkingPaperType LSType() const { return FLSType; }
    bool IsWorkbook() const { return FLSType != wptSimple; }
    bool HasFile() const override { return FHasFile; }
    /// The depth of the accounts' breakdown over the groups of the trial balance: 0 none, -1 all.
    int TBLevels() const { return FTBLevels; }
    bool OneColumn();
    /// Made on first use for the engagement's layout.
    TAuditDataItemLeadScheduleDM& DM();
    TAuditDataItemFilePlugin* Plugin() const { return FPlugin.get(); }

    // IAuditDataFilePluginOwner: a workbook that always takes the paper's data.
    IAuditDataItem& PluginItem() override { return *this; }
    bool IsTemplate() const override { return true; }
    bool IsFileReadOnly() const override { return false; }
    TAttachedFileType StoredFileType() const override { return aftSpreadsheet; }
    void SaveContent() override { Save(); }
    /// An edited workbook that cannot be stored is kept by the office plugin's own steps.
    void SaveBackupFile(const QString& /*fileName*/) override {}

    /// ".xlsx", ".xlsm" or ".xls" for the other kinds.
    static QString FileExtension(int type);
    QString FileExtension() const { return FileExtension(FLSType); }
    /// "leadschedule_<ID>" with the kind's extension.
    QString GetDefaultFileName() const override;

    /// The built-in grid, read-only for a reader and on a completed or checked paper.
    void BuildInForm();
    void Print();
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

    void SaveToFile(const QString& fileName) override;
    /// Under the paper's lock; refused with a message while another user holds it.
    void LoadFromFile(const QString& fileName) override;
    /// The workbook, compressed as it is stored; none without one.
    std::optional<QByteArray> ReadStoredFile() override;
    /// Stores the workbook that the plugin holds.
    void StoreWorkbook();

    /// "AD_LEADSCHEDULE-%d<item>-<engagement>"; empty while the paper is not stored.
    QString LockObjectID() const;
    bool LockFile() { return FLock.Lock(LockObjectID()); }
    void UnlockFile() { FLock.Unlock(); }
    bool IsLocked() const { return FLock.IsLocked(); }

    void WriteXMLProperties(const xml::Element& node) override;

protected:
    void SaveArchiveReport(IAuditDataArchiveSettings& settings, const xml::Element& node) override;
    void SaveArchiveContent(IAuditDataArchiveSettings& settings, const xml::Element& node) override;
    void DoLoad() override;
    void DoSave() override;
    void DoUnload() override;
    void DoView() override;
    void DoEdit() override;

private:
    void CheckNamespaceGranted();
    void ShowForm(bool readOnly);

    TLSWorkingPaperType FLSType = wptSimple;
    int FTBLevels = 0;
    bool FHasFile = false;
    std::optional<bool> FOneColumn;
    std::unique_ptr<TAuditDataItemFilePlugin> FPlugin;
    std::unique_ptr<TAuditDataItemLeadScheduleDM> FDM;
    TObjectLock FLock;
};

void RegisterLeadSchedules();

} // namespace quenley
