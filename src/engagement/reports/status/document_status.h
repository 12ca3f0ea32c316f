#pragma once

#include "engagement/reports/page/report_page_form.h"
#include "engagement/reports/paper_report.h"

#include <QCoreApplication>

namespace quenley {

/// What tells the four document status reports apart.
struct TDocumentStatusKind
{
    TAuditReport Report;
    int Condition;            ///< The variant of the selection.
    const char* Caption;      ///< Of the window, the engagement file's row and the script objects.
    const char* TemplateName; ///< Of the report type, in the category "Reports".
    const char* DataSetName;  ///< The report's data set as its templates name it.
    const char* ScriptName;
    const char* ArchiveName; ///< Of the PDF, the file's row and its code: "R_<name>.pdf", "R-<id>", "R/<id>".
    const char* ArchiveID;
    const char* Icon;
    bool ListsActiveOnly; ///< Leaves out what the activation rules switch off, while they are in force.

    QString TranslatedCaption() const;
};

extern const TDocumentStatusKind kCheckedDocuments, kUnCheckedDocuments, kCompletedDocuments, kUncompletedDocuments;

/// The papers of one review state, of the engagement or of a section and the sections below it, in the order of
/// their code and name.
class TAuditReportDocumentStatusDM : public TAuditReportPapersDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDocumentStatusDM)

public:
    TAuditReportDocumentStatusDM(const TDocumentStatusKind& kind, IAuditDataMethod& engagement, qint64 stepID);

    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

protected:
    Params MoreParams() const override;

private:
    const TDocumentStatusKind& FKind;
};

/// A document status report: the papers checked, not checked, completed or not completed.
class TAuditReportDocumentStatus : public TAuditReportWithDM<TAuditReportDocumentStatusDM>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDocumentStatus)

public:
    TAuditReportDocumentStatus(const TDocumentStatusKind& kind, IAuditDataMethod& engagement, qint64 stepID = 0);

    const TDocumentStatusKind& Kind() const { return FKind; }
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;

protected:
    std::unique_ptr<TAuditReportDocumentStatusDM> MakeDM() override
    {
        return std::make_unique<TAuditReportDocumentStatusDM>(FKind, Method(), StepID());
    }
    IReportForm* CreateReportForm() override;

private:
    const TDocumentStatusKind& FKind;
};

/// The report as a page of its papers, numbered.
class TAuditReportDocumentStatusForm : public TAuditReportPageForm
{
public:
    explicit TAuditReportDocumentStatusForm(TAuditReportDocumentStatus& report);
};

/// Registers the four reports, their script objects and their help.
void RegisterDocumentStatusReports();

} // namespace quenley
