#pragma once

#include "core/modules/report_data.h"
#include "core/modules/template_data.h"
#include "core/scripts/script_objects.h"
#include "financials/statements/statement_dm.h"
#include "platform/xml/xml.h"

#include <QPointer>

#include <memory>

namespace quenley {

class Sql;
class TAuditDataReportTemplate;
class TAuditReportDataStatementForm;
struct TRowWithoutKey;

/// A statement of an engagement: the statement of financial position or the income statement, as its kind says. It
/// loads its data module on first use, keeps at most one window, prints, writes itself into the engagement file and
/// carries its stored rows as a raw file.
class TAuditReportDataStatement : public IAuditReportDataStatement, public IScriptObject, public IAuditDataXMLDataObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDataStatement)

public:
    TAuditReportDataStatement(IAuditDataMethod& engagement, const TRDStatementKind& kind);
    ~TAuditReportDataStatement() override;

    IAuditDataMethod& Method() override { return FEngagement; }
    void Unload() override;
    void Load() override;
    void CheckLoaded() override;
    void ReleaseEditForm() override { FForm = nullptr; }
    void Edit() override;
    void ShowReport() override;
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    void SaveToXML(const QString& fileName) override;
    void EditData(TRDType version) override;
    /// The document that SaveToXML writes, for report scripts.
    QString GetXMLData() override;

    void ExportToRawFile(Transaction& read, const QString& base) override;
    void ImportFromRawFile(Transaction& write, const QString& base) override;
    /// A return writes the rows that the offline copy created, changed and deleted, and applies them in that order, so
    /// that the rows it did not touch keep what the server holds.
    void ExportOfflineDataToRawFile(Transaction& read, const QString& base) override;
    void ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base) override;
    void ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base) override;
    void ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base) override;

    /// A new template of the statement's type with the engagement's common data sets and both versions, in the order
    /// of the kind; the caller owns it.
    std::unique_ptr<TAuditDataReportTemplate> GetReportTemplate();

    const TRDStatementKind& Kind() const { return FKind; }
    /// Loads first.
    TAuditReportDataStatementDM& DM();
    bool HasWindow() const { return !FForm.isNull(); }
    /// The window as it goes: the data that it still shows are freed at the next use, so that it reads afresh.
    void WindowClosed();

private:
    xml::Document Document();
    void WriteSection(Transaction& read, const Sql& sql, const QString& fileName);
    /// How a return records a row of this statement, which has no key of its own.
    TRowWithoutKey ReturnedRow() const;

    IAuditDataMethod& FEngagement;
    const TRDStatementKind& FKind;
    std::unique_ptr<TAuditReportDataStatementDM> FDM;
    QPointer<QWidget> FForm;
    bool FStale = false;
};

} // namespace quenley
