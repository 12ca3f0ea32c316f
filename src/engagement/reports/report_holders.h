#pragma once

#include "core/modules/engagement_reports.h"
#include "core/modules/template_data.h"
#include "core/scripts/script_objects.h"

#include <QHash>

#include <memory>

namespace quenley {

class TReportTemplate;

/// The base of the engagement's report-data kinds. A kind frees its data module in DoUnload and makes it in DoLoad;
/// Edit, SaveToAuditArchive and SaveToXML load first, and a kind that overrides them calls these first. The holders
/// are shared: the engagement's report list keeps one per kind, and so may anyone who uses it.
class TAuditReportDataBase : public IAuditReportDataBase, public std::enable_shared_from_this<TAuditReportDataBase>
{
public:
    explicit TAuditReportDataBase(IAuditDataMethod& method) : FMethod(method) {}
    Q_DISABLE_COPY_MOVE(TAuditReportDataBase)

    IAuditDataMethod& Method() final { return FMethod; }
    bool Loaded() const { return FLoaded; }

    void Unload() final;
    void Load() final;
    void CheckLoaded() final;
    void ReleaseEditForm() final { FReportForm = nullptr; }
    /// Brings the open window forward, or else shows a new one from CreateEditForm.
    void Edit() override;
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    void SaveToXML(const QString& fileName) override;

protected:
    virtual void DoLoad() {}
    virtual void DoUnload() {}
    /// A new window on this holder; it shows itself, and lets go of the holder as it is destroyed.
    virtual IReportForm* CreateEditForm() { return nullptr; }

    IReportForm* FReportForm = nullptr;

private:
    IAuditDataMethod& FMethod;
    bool FLoaded = false;
};

/// The base of the engagement's reports, made for the whole engagement or for one section. Unload first closes the
/// window, whose destruction calls Unload once more; what DoUnload frees must therefore be freed only once.
class TAuditReportBase : public IAuditReportBase,
                         public IScriptObject,
                         public std::enable_shared_from_this<TAuditReportBase>
{
public:
    explicit TAuditReportBase(IAuditDataMethod& method, qint64 stepID = 0) : FMethod(method), FStepID(stepID) {}
    /// Closes a window still open, so that none outlives its report.
    ~TAuditReportBase() override;
    Q_DISABLE_COPY_MOVE(TAuditReportBase)

    IAuditDataMethod& Method() final { return FMethod; }
    qint64 StepID() const final { return FStepID; }
    bool Loaded() const { return FLoaded; }

    /// Brings the open window forward, or else shows a new one from CreateReportForm.
    void Show() override;
    void Unload() final;
    void Load() final;
    void CheckLoaded() final;
    void ReleaseReportForm() final { FReportForm = nullptr; }
    /// Reads the data again, loaded or not: a window of the report may have read them long before the run, and the
    /// engagement file shows what is stored now.
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;

protected:
    virtual void DoLoad() {}
    virtual void DoUnload() {}
    virtual IReportForm* CreateReportForm() { return nullptr; }

    /// Where a report stands in the engagement file: its PDF under "items/reports/", and its row in the viewer's list.
    struct TArchiveEntry
    {
        QString FileName; ///< Such as "R_CheckedDocuments.pdf".
        QString FileID;
        QString Code;
        QString Caption;
    };
    /// Writes the PDF of the template that is default for saving and lists it; without such a template there is no
    /// file, and so no row that would point at none.
    static void SaveReportPDF(IAuditDataArchiveSettings& settings, TReportTemplate& report, const TArchiveEntry& entry);

    IReportForm* FReportForm = nullptr;

private:
    IAuditDataMethod& FMethod;
    qint64 FStepID;
    bool FLoaded = false;
};

class TAuditTextValueCollection : public IAuditDataTextValueCollection
{
public:
    QString GetValue(const QString& name) override { return FValues.value(name); }
    void Add(const QString& name, const QString& value) override { FValues.insert(name, value); }

private:
    QHash<QString, QString> FValues;
};

} // namespace quenley
