/*
 * Reads the tickmarks with one query and keeps two detail modules, the papers referred to and the
 * attached files, pointed at the tickmark that is current. The window and the template share these
 * three data sets, so whoever moves along the tickmarks moves the details too, through the scroll
 * handler. The report object prints them, or writes them as a PDF among the archive's files and
 * then unloads them.
 */
#include "engagement/reports/tickmarks/tickmarks_report.h"

#include "core/modules/common_datasets.h"
#include "engagement/reports/audit_report_template.h"
#include "engagement/reports/registry/report_items.h"
#include "engagement/reports/tickmarks/tickmarks_report_form.h"
#include "methodology/model/item_kinds.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {

namespace {

// Gives one set of macros for each entry of kSectionLimits, in the same order, so the number of a
// variant of the query below is the position of its limit there.
std::vector<Macros> LimitVariants()
{
    std::vector<Macros> variants;
    for (const char* limit : kSectionLimits)
        variants.push_back({{"limit", limit}});
    return variants;
}

// One row for each paper a tickmark was made on; a section keeps those made on its papers.
const Sql kTickmarks{"select T.TICKMARK_ID, T.TICKMARK_SYMBOLS, T.TICKMARK_CODE, T.TICKMARK_TEXT, E.SIGN_INITIALS, "
                     "coalesce(E.EMPLOYEE_FIRSTNAME || ' ', '') || coalesce(E.EMPLOYEE_MIDDLENAME || ' ', '') || "
                     "coalesce(E.EMPLOYEE_LASTNAME, '') as EMPLOYEE_NAME, T.FOLDER_ID, T.ITEM_ID, P.ITEM_NAME, "
                     "P.ITEM_SHIF, P.ITEM_TYPE from VIEW_REP_AUDIT_TICKMARKS T "
                     "left join VIEW_EMPLOYEE_AUDIT E on E.EMPLOYEE_ID = T.CREATED_BY "
                     "left join VIEW_REPORT_PAPERS P on P.ITEM_ID = T.ITEM_ID and P.AUDIT_ID = T.AUDIT_ID &limit "
                     "where T.AUDIT_ID = :AUDIT_ID "
                     "order by T.TICKMARK_CODE, T.TICKMARK_SYMBOLS, P.ITEM_SHIF, P.ITEM_NAME",
                     LimitVariants()};

} // namespace

TAuditReportTickmarksDM::TAuditReportTickmarksDM(IAuditDataMethod& engagement, qint64 stepID)
    : TAuditReportPapersDM(engagement, stepID),
      FRefItemsDM(std::make_unique<TAuditDataStepItemsTickmarksItemsDM>()),
      FAttachmentsDM(std::make_unique<TAuditDataAttachmentsTemplateDM>())
{
    // Both modules get their engagement before Reopen, because opening the list can lead to
    // FollowCurrent, which writes a key to each of them.
    FRefItemsDM->SetMethod(&engagement);
    FAttachmentsDM->SetMethod(&engagement);
    FAttachmentsDM->SetReadOnly(true);
    // The variant is fixed for the life of the module: a stepID of 0 takes variant 0, the whole
    // engagement, and a stepID of 57 takes variant 1, the section's papers.
    ibqData.define(
        {.select = kTickmarks.variant(stepID > 0 ? 1 : 0)},
        {Field{"TICKMARK_ID", tr("ID"), FieldType::BigInt}.hidden(),
         Field{"TICKMARK_SYMBOLS", tr("Symbols"), FieldType::String, 3}.required(),
         Field{"TICKMARK_CODE", tr("Code"), FieldType::String, 10},
         Field{"TICKMARK_TEXT", tr("Text"), FieldType::String, 4096}, Field{"SIGN_INITIALS", tr("Initials")}.readOnly(),
         Field{"EMPLOYEE_NAME", tr("Created by"), FieldType::String, 92}.readOnly(),
         Field{"FOLDER_ID", FieldType::BigInt}.hidden(), Field{"ITEM_ID", tr("Working paper ID"), FieldType::BigInt},
         Field{"ITEM_NAME", tr("WP Name"), FieldType::String, 255}, Field{"ITEM_SHIF", tr("WP Code")},
         Field{"ITEM_TYPE", tr("WP Type")}.choices(StepItemKindChoices())});
    ibqData.setReadOnly(true);
    // Added before the first opening, so that the details can follow from the first row on.
    ibqData.afterScroll.add([this] { FollowCurrent(); });
    Reopen();
}

TAuditReportTickmarksDM::~TAuditReportTickmarksDM()
{
    // The data set belongs to the base class and outlives the two detail modules, which are
    // members here. Closing it now keeps its scroll handler from reaching them once they are gone.
    ibqData.close();
}

void TAuditReportTickmarksDM::FollowCurrent()
{
    // Without a current row both modules get a null key, so they do not go on showing the details
    // of the last tickmark.
    const bool any = ibqData.isOpen() && !ibqData.isEmpty();
    FRefItemsDM->SetTickmarkID(any ? ibqData["TICKMARK_ID"] : Value());
    FAttachmentsDM->SetFolderID(any ? ibqData["FOLDER_ID"] : Value());
}

std::unique_ptr<TReportTemplate> TAuditReportTickmarksDM::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("Reports", "Tickmarks");
    // An engagement without this part still gets its report, with just the three lists added
    // below.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        Method().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    report->DatasetList.AddDataSet(ibqData, tr("Tickmarks"), "Tickmarks");
    report->DatasetList.AddDataSet(FRefItemsDM->qryDocuments, tr("Documents"), "Documents");
    report->DatasetList.AddDataSet(FAttachmentsDM->qryAttachments, tr("Attachments"), "Attachments");
    return report;
}

void TAuditReportTickmarks::ShowReport()
{
    // The template is a temporary that lives until the end of this statement, so it exists just as
    // long as ShowReports runs.
    GetReportTemplate()->ShowReports();
}

void TAuditReportTickmarks::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    TAuditReportBase::SaveToAuditArchive(settings);
    SaveReportPDF(
        settings, *GetReportTemplate(),
        {.FileName = "R_Tickmarks.pdf", .FileID = "R-Tickmarks", .Code = "R/Tickmarks", .Caption = tr("Tickmarks")});
    // Comes last, because the template that makes the PDF reads the data sets of the module that
    // is let go here.
    Unload();
}

IReportForm* TAuditReportTickmarks::CreateReportForm()
{
    return &TFormUtils::CreateForm<TAuditReportTickmarksForm>(*this);
}

void RegisterTickmarksReport()
{
    // The template type is the category and the name that GetReportTemplate uses, "Reports" and
    // "Tickmarks", joined by a dot; a change to one needs the other.
    RegisterAuditReportKind<TAuditReportTickmarks>({.Report = TAuditReport::Tickmarks,
                                                    .Name = "Audit.Report.Tickmarks",
                                                    .TemplateType = "Reports.Tickmarks",
                                                    .Caption = TAuditReportTickmarks::tr("Tickmarks")});
}

} // namespace quenley
