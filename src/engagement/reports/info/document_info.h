#pragma once

#include "engagement/reports/page/report_page_form.h"
#include "engagement/reports/paper_report.h"

#include <QCoreApplication>

namespace quenley {

/// One kind of a working paper's free texts that the document information report gathers.
struct TDocInfoKind
{
    TAuditReport Report;
    int Number;          ///< In the names of its PDF in the engagement file: "R_I<n>.pdf".
    const char* Caption; ///< Of the window, the printout's title, the engagement file's row and the script objects.
    int HelpContext;
    const char* ScriptName;

    QString TranslatedCaption() const;
};

extern const TDocInfoKind kNextAuditNotes, kConclusions, kNotes, kControllerComments, kProcedures;

/// The papers whose text of one kind is not empty, with the text, of the engagement or of a section and the sections
/// below it, in the order of their code and name.
class TAuditReportDocumentInfoDM : public TAuditReportPapersDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportDocumentInfoDM)

public:
    TAuditReportDocumentInfoDM(const TDocInfoKind& kind, IAuditDataMethod& engagement, qint64 stepID);

    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

private:
    const TDocInfoKind& FKind;
};

/// A document information report: the issues for the next engagement, the findings, the notes, the reviewer's
/// comments or the procedures of the papers.
class TAuditReportDocumentInfo : public TAuditReportWithDM<TAuditReportDocumentInfoDM>
{
public:
    TAuditReportDocumentInfo(const TDocInfoKind& kind, IAuditDataMethod& engagement, qint64 stepID = 0);

    const TDocInfoKind& Kind() const { return FKind; }
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;

protected:
    std::unique_ptr<TAuditReportDocumentInfoDM> MakeDM() override
    {
        return std::make_unique<TAuditReportDocumentInfoDM>(FKind, Method(), StepID());
    }
    IReportForm* CreateReportForm() override;

private:
    const TDocInfoKind& FKind;
};

/// The report as a page: each paper numbered, with its text below it.
class TAuditReportDocumentInfoForm : public TAuditReportPageForm
{
public:
    explicit TAuditReportDocumentInfoForm(TAuditReportDocumentInfo& report);
};

/// Registers the five reports and their script objects.
void RegisterDocumentInfoReports();

} // namespace quenley
