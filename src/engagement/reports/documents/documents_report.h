#pragma once

#include "core/modules/engagement_reports.h"
#include "engagement/reports/report_holders.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "services/reports/report_template.h"

#include <QCoreApplication>

namespace quenley {

/// What tells the two documents reports apart.
struct TDocumentsReportKind
{
    TAuditReport Report;
    const char* TemplateName; ///< Of the report type, in the category "Reports".
    const char* ScriptName;
    const char* Caption;
    bool WithQuestions; ///< The checklists' questions with their answers.

    QString TranslatedCaption() const;
};

extern const TDocumentsReportKind kAuditDocuments, kAuditDocumentsExt;

/// The papers of the engagement section by section, each with everything recorded about it: its marks, texts,
/// findings, tickmarks, checklist points and adjusting entries, and the engagement's misstatements. Every data set is
/// read once, for the whole engagement, through one read-only transaction, and each detail shows the rows of its
/// master's current row, so printing runs no query per paper. Only the sections are read at once: the report engine
/// opens what a template reads, so that a layout pays only for what it prints.
class TAuditReportAuditDocumentsDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportAuditDocumentsDM)

public:
    TAuditReportAuditDocumentsDM(const TDocumentsReportKind& kind, IAuditDataMethod& engagement, qint64 stepID);
    ~TAuditReportAuditDocumentsDM();

    void OpenDataSets();
    void CloseDataSets();
    std::unique_ptr<TReportTemplate> GetReportTemplate();

    Transaction ReadTransaction;
    DataSet fbdsSteps, fbdsDocuments, fbdsDocumentData, fbdsTickmarks, fbdsAscertainments, fbdsAscertainmentDetails,
        fbdsErrorsAI, fbdsErrorsIS, mtAdjustments, mtAdjustmentEntries, qryChecklistData, qryChecklistSectionSummary,
        qryChecklistQuestions;

private:
    /// Each in the order of the report's template list.
    std::vector<DataSet*> Opened();

    const TDocumentsReportKind& FKind;
    IAuditDataMethod& FMethod;
    qint64 FStepID;
};

/// "Documents" and "Documents (Extended)": they have no window; showing one opens the chooser of its templates.
class TAuditReportAuditDocuments : public TAuditReportBase,
                                   public IVelReportTemplateOwner,
                                   public IAuditReportAuditDocuments
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportAuditDocuments)

public:
    TAuditReportAuditDocuments(const TDocumentsReportKind& kind, IAuditDataMethod& engagement, qint64 stepID = 0);
    ~TAuditReportAuditDocuments() override;

    const TDocumentsReportKind& Kind() const { return FKind; }
    /// Made on first use.
    TAuditReportAuditDocumentsDM& DM();
    bool HasDM() const { return bool(FDM); }

    void Show() override;
    void ShowReport() override;
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

protected:
    void DoLoad() override;
    void DoUnload() override { FDM.reset(); }

private:
    const TDocumentsReportKind& FKind;
    std::unique_ptr<TAuditReportAuditDocumentsDM> FDM;
};

/// Registers both reports and their script objects.
void RegisterAuditDocumentsReports();

} // namespace quenley
