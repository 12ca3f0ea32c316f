/*
 * Builds the document information reports, five kinds of one report. A TDocInfoKind constant runs
 * through all of it: Number picks the query and names the archived PDF, Caption titles the window
 * and the printout. RegisterDocumentInfoReports ties each kind to the report class; the report
 * makes a data module that reads the texts in its constructor, and the form and the printout draw
 * on its ibqData. The kinds are held by reference, so they must outlive the reports.
 */
#include "engagement/reports/info/document_info.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "engagement/reports/audit_report_template.h"
#include "engagement/reports/registry/report_items.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {

// Number is both the index into kTexts and part of the PDF's name, so it must match this kind's
// row there: 0 means VIEW_DOC_NEXTAUDIT_NOTES and R_I0.pdf.
const TDocInfoKind kNextAuditNotes{.Report = TAuditReport::NextAuditNotes,
                                   .Number = 0,
                                   .Caption =
                                       QT_TRANSLATE_NOOP("TAuditReportDocumentInfo", "Issues for subsequent audit"),
                                   .HelpContext = 203006,
                                   .ScriptName = "Audit.Report.NextAuditNotes"};
const TDocInfoKind kConclusions{.Report = TAuditReport::Conclusion,
                                .Number = 1,
                                .Caption = QT_TRANSLATE_NOOP("TAuditReportDocumentInfo", "Findings"),
                                .HelpContext = 203004,
                                .ScriptName = "Audit.Report.Conclusions"};
const TDocInfoKind kNotes{.Report = TAuditReport::Notes,
                          .Number = 2,
                          .Caption = QT_TRANSLATE_NOOP("TAuditReportDocumentInfo", "Notes"),
                          .HelpContext = 203003,
                          .ScriptName = "Audit.Report.Notes"};
const TDocInfoKind kControllerComments{.Report = TAuditReport::ControllerComents,
                                       .Number = 3,
                                       .Caption = QT_TRANSLATE_NOOP("TAuditReportDocumentInfo", "Reviewer's comment"),
                                       .HelpContext = 203005,
                                       .ScriptName = "Audit.Report.ControllerComments"};
const TDocInfoKind kProcedures{.Report = TAuditReport::Procedures,
                               .Number = 4,
                               .Caption = QT_TRANSLATE_NOOP("TAuditReportDocumentInfo", "Procedures"),
                               .HelpContext = 203006,
                               .ScriptName = "Audit.Report.Procedures"};

namespace {

// The view of each kind's texts and its column, in the order of TDocInfoKind::Number; the views keep to the papers
// that the member may read, and the papers' view to a member who may read the engagement's root.
const std::pair<const char*, const char*> kTexts[] = {
    {"VIEW_DOC_NEXTAUDIT_NOTES", "NEXTAUDIT_NOTE"},
    {"VIEW_DOC_CONCLUSIONS", "DOCUMENT_CONCLUSION"},
    {"VIEW_DOC_NOTES", "DOCUMENT_NOTE"},
    {"VIEW_DOC_CONTROLLER_COMMENTS", "CONTROLLER_COMMENT"},
    {"VIEW_DOC_PROCEDURES", "DOCUMENT_PROCEDURES"},
};

// The data module finds its query by position, kind by kind and within a kind limit by limit, so
// these loops must not change places.
std::vector<Macros> InfoVariants()
{
    std::vector<Macros> variants;
    for (const auto& [view, column] : kTexts)
        for (const char* limit : kSectionLimits)
            variants.push_back({{"texts", view}, {"text", column}, {"limit", limit}});
    return variants;
}

// The test for sitFile stands in the join and not in the where clause, so papers of other types
// stay in the result with a null FILE_NAME.
const Sql kInfoTexts{"select P.ITEM_ID, T.&text as INFO_TEXT, P.ITEM_NAME, P.ITEM_SHIF, P.ITEM_TYPE, F.FILE_NAME "
                     "from &texts T join VIEW_REPORT_PAPERS P on P.ITEM_ID = T.ITEM_ID and P.AUDIT_ID = T.AUDIT_ID "
                     "&limit left join TM_IT_FILE_DETAILS F on P.ITEM_TYPE = 'sitFile' and F.ITEM_ID = P.ITEM_ID "
                     "and F.AUDIT_ID = P.AUDIT_ID where T.AUDIT_ID = :AUDIT_ID and T.&text is not null "
                     "and char_length(T.&text) > 0 order by P.ITEM_SHIF, P.ITEM_NAME",
                     InfoVariants()};

} // namespace

QString TDocInfoKind::TranslatedCaption() const
{
    // QT_TRANSLATE_NOOP only marks the captions, so the lookup happens here on each call. The
    // context must be the one given in the macros, or the source text comes back untranslated.
    return QCoreApplication::translate("TAuditReportDocumentInfo", Caption);
}

TAuditReportDocumentInfoDM::TAuditReportDocumentInfoDM(const TDocInfoKind& kind, IAuditDataMethod& engagement,
                                                       qint64 stepID)
    : TAuditReportPapersDM(engagement, stepID), FKind(kind)
{
    // Each kind has two queries in a row, the second for a section: kNotes (2) gives 4 for the
    // whole engagement and 5 with a stepID above 0. This counts on kSectionLimits holding two
    // entries, in that order.
    ibqData.define({.select = kInfoTexts.variant(kind.Number * 2 + (stepID > 0 ? 1 : 0))},
                   {Field{"ITEM_ID", tr("ID"), FieldType::BigInt}.hidden(),
                    Field{"INFO_TEXT", tr("Text"), FieldType::Memo},
                    Field{"ITEM_NAME", tr("Item"), FieldType::String, 255}, Field{"ITEM_SHIF", tr("Item code")},
                    Field{"ITEM_TYPE", tr("Type")}, Field{"FILE_NAME", tr("File"), FieldType::String, 255}});
    // Must follow define, which supplies the query; the form takes the rows without opening
    // anything itself.
    Reopen();
}

std::unique_ptr<TReportTemplate> TAuditReportDocumentInfoDM::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("Reports", "Info");
    report->Params.AddParam("Title", FKind.TranslatedCaption());
    report->DatasetList.AddDataSet(ibqData, tr("Data"), "ibqData");
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        Method().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    return report;
}

TAuditReportDocumentInfo::TAuditReportDocumentInfo(const TDocInfoKind& kind, IAuditDataMethod& engagement,
                                                   qint64 stepID)
    : TAuditReportWithDM(engagement, stepID), FKind(kind)
{
}

IReportForm* TAuditReportDocumentInfo::CreateReportForm()
{
    return &TFormUtils::CreateForm<TAuditReportDocumentInfoForm>(*this);
}

void TAuditReportDocumentInfo::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    TAuditReportBase::SaveToAuditArchive(settings);
    const QString number = QString::number(FKind.Number);
    // For kConclusions this gives R_I1.pdf, the ID RI-1 and the code R/I1. The template is a
    // temporary that ends with this statement, so it is gone before Unload runs.
    SaveReportPDF(settings, *GetReportTemplate(),
                  {.FileName = "R_I" + number + ".pdf",
                   .FileID = "RI-" + number,
                   .Code = "R/I" + number,
                   .Caption = FKind.TranslatedCaption()});
    Unload();
}

TAuditReportDocumentInfoForm::TAuditReportDocumentInfoForm(TAuditReportDocumentInfo& report)
    : TAuditReportPageForm(
          report, report,
          {.Caption = report.Kind().TranslatedCaption(), .Icon = "note", .HelpContext = report.Kind().HelpContext})
{
    std::vector<TReportPageRow> rows;
    // Trimming drops the blank that would otherwise lead the name of a paper without a code.
    for (const Row& row : report.DM().ibqData.rows())
        rows.push_back({.ItemID = row["ITEM_ID"].toInt64(),
                        .ItemName = (row["ITEM_SHIF"].toString() + ' ' + row["ITEM_NAME"].toString()).trimmed(),
                        .Text = row["INFO_TEXT"].toString()});
    SetRows(std::move(rows));
}

void RegisterDocumentInfoReports()
{
    for (const TDocInfoKind* kind : {&kNextAuditNotes, &kConclusions, &kNotes, &kControllerComments, &kProcedures}) {
        // std::cref hands on the constant itself and not a copy, since the reports keep a
        // reference to their kind. The caption is translated at this moment, so a translator
        // installed later does not change it.
        RegisterAuditReportKind<TAuditReportDocumentInfo>({.Report = kind->Report,
                                                           .Name = kind->ScriptName,
                                                           .TemplateType = "Reports.Info",
                                                           .Caption = kind->TranslatedCaption()},
                                                          std::cref(*kind));
    }
}

} // namespace quenley
