/*
 * Lists an engagement's papers by how far they have got, in four reports that share one data
 * module, one window and one query. A constant description per report carries all that differs:
 * condition number, names, caption and icon. The condition number and the presence of a section
 * pick one ready variant of the query, whose rows feed the window, the printed template and the
 * PDF in the engagement file. The descriptions are handled by reference throughout, because the
 * data module tells two of them by address.
 */
#include "engagement/reports/status/document_status.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "engagement/reports/audit_report_template.h"
#include "engagement/reports/registry/report_items.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {

// The rows of each report, in the order of TDocumentStatusKind::Condition.
const TDocumentStatusKind kCheckedDocuments{.Report = TAuditReport::CheckedDocuments,
                                            .Condition = 0,
                                            .Caption =
                                                QT_TRANSLATE_NOOP("TAuditReportDocumentStatus", "Checked documents"),
                                            .TemplateName = "CheckedDocuments",
                                            .DataSetName = "ibqData",
                                            .ScriptName = "Audit.Report.CheckedDocuments",
                                            .ArchiveName = "CheckedDocuments",
                                            .ArchiveID = "CheckedDocs",
                                            .Icon = "review",
                                            .ListsActiveOnly = false};
// ListsActiveOnly goes with the conditions that test ACT_IS_ACTIVE. If it were false here,
// ALL_ACTIVE would stay 0 and switched-off papers would be missing even when the engagement has
// its activators disabled.
const TDocumentStatusKind kUnCheckedDocuments{
    .Report = TAuditReport::UnCheckedDocuments,
    .Condition = 1,
    .Caption = QT_TRANSLATE_NOOP("TAuditReportDocumentStatus", "Not checked documents"),
    .TemplateName = "UnCheckedDocuments",
    .DataSetName = "UnCheckedDocuments",
    // Scripts and documents name it with a small c.
    .ScriptName = "Audit.Report.UncheckedDocuments",
    .ArchiveName = "UnCheckedDocuments",
    .ArchiveID = "UnCheckedDocs",
    .Icon = "hidden",
    .ListsActiveOnly = true};
// The reports overlap: a paper with ITEM_TBC = 1, COMPLETED = 1 and CHECKED = 0 is listed here
// and, if active, among the not checked ones. Once checked, it moves to the checked documents
// alone.
const TDocumentStatusKind kCompletedDocuments{
    .Report = TAuditReport::CompletedDocuments,
    .Condition = 2,
    .Caption = QT_TRANSLATE_NOOP("TAuditReportDocumentStatus", "Completed documents"),
    .TemplateName = "CompletedDocuments",
    .DataSetName = "ibqData",
    .ScriptName = "Audit.Report.CompletedDocuments",
    .ArchiveName = "CompletedDocuments",
    .ArchiveID = "CompletedDocs",
    .Icon = "complete",
    .ListsActiveOnly = false};
// Condition 3 also asks for CHECKED = 0, so a paper that was checked without being marked
// completed is not listed as waiting.
const TDocumentStatusKind kUncompletedDocuments{
    .Report = TAuditReport::UncompletedDocuments,
    .Condition = 3,
    .Caption = QT_TRANSLATE_NOOP("TAuditReportDocumentStatus", "Not completed documents"),
    .TemplateName = "UncompletedDocuments",
    .DataSetName = "UncompletedDocuments",
    .ScriptName = "Audit.Report.UncompletedDocuments",
    .ArchiveName = "UncompletedDocuments",
    .ArchiveID = "UncompletedDocs",
    .Icon = "edit",
    .ListsActiveOnly = true};

namespace {

// Checked; to be checked and not checked; completed and not checked; to be done and neither completed nor checked.
// ALL_ACTIVE lists too what the activation rules switch off, when the engagement has them switched off.
const char* const kConditions[] = {
    "P.CHECKED = 1",
    "P.ITEM_TBC = 1 and P.CHECKED = 0 and (P.ACT_IS_ACTIVE = 1 or :ALL_ACTIVE = 1)",
    "P.COMPLETED = 1 and P.CHECKED = 0",
    "P.ITEM_TBD = 1 and P.COMPLETED = 0 and P.CHECKED = 0 and (P.ACT_IS_ACTIVE = 1 or :ALL_ACTIVE = 1)",
};
// The order of the loops fixes the numbering that the data module counts on: both limits of
// condition 0 come first, then both of condition 1, and so on. Another entry in kSectionLimits
// would shift all but the first condition, and the factor 2 in the data module would have to
// follow.
std::vector<Macros> StatusVariants()
{
    std::vector<Macros> variants;
    for (const char* condition : kConditions)
        for (const char* limit : kSectionLimits)
            variants.push_back({{"condition", condition}, {"limit", limit}});
    return variants;
}

const Sql kPapers{"select P.ITEM_ID, P.ITEM_SHIF, P.ITEM_NAME, P.ITEM_TYPE, P.COMPLETED_ON, P.COMPLETED_BY, "
                  "P.CHECKED_ON, P.CHECKED_BY from VIEW_REPORT_PAPERS P &limit "
                  "where P.AUDIT_ID = :AUDIT_ID and P.ITEM_ACTIVE = 1 and &condition order by P.ITEM_SHIF, P.ITEM_NAME",
                  StatusVariants()};

} // namespace

QString TDocumentStatusKind::TranslatedCaption() const
{
    // The descriptions hold only marked source text, so the translation happens at each call, in
    // the language then in use. The context must equal the one in the QT_TRANSLATE_NOOP marks, or
    // the text stays untranslated.
    return QCoreApplication::translate("TAuditReportDocumentStatus", Caption);
}

TAuditReportDocumentStatusDM::TAuditReportDocumentStatusDM(const TDocumentStatusKind& kind,
                                                           IAuditDataMethod& engagement, qint64 stepID)
    : TAuditReportPapersDM(engagement, stepID), FKind(kind)
{
    // The lists of the papers still waiting call their key the item's.
    const bool waiting = &kind == &kUnCheckedDocuments || &kind == &kUncompletedDocuments;
    // Picks the variant as condition times 2, plus 1 for a section. Completed documents (condition
    // 2) of step 15 give 2 * 2 + 1 = 5, and for the whole engagement, with step 0, they give 4.
    ibqData.define({.select = kPapers.variant(kind.Condition * 2 + (stepID > 0 ? 1 : 0))},
                   {Field{"ITEM_ID", waiting ? tr("Item ID") : tr("ID"), FieldType::BigInt}.hidden(),
                    Field{"ITEM_SHIF", tr("Code")}, Field{"ITEM_NAME", tr("Name"), FieldType::String, 255},
                    Field{"ITEM_TYPE", tr("Type")}, Field{"COMPLETED_ON", tr("Completed on"), FieldType::DateTime},
                    Field{"COMPLETED_BY", tr("Completed by"), FieldType::BigInt},
                    Field{"CHECKED_ON", tr("Checked on"), FieldType::DateTime},
                    Field{"CHECKED_BY", tr("Checked by"), FieldType::BigInt}});
    // Comes last, once the select and its fields are defined. The window's constructor relies on
    // it, as it goes through the rows without opening anything itself.
    Reopen();
}

Params TAuditReportDocumentStatusDM::MoreParams() const
{
    // The conditional applies to the whole "and": the value is 1 only if the kind lists active
    // papers and the engagement has its activators disabled. A waiting paper with ACT_IS_ACTIVE =
    // 0 is then listed, and otherwise left out. The conditions of the other two kinds do not use
    // the parameter.
    return {{"ALL_ACTIVE", FKind.ListsActiveOnly && Method().DisabledActivators() ? 1 : 0}};
}

std::unique_ptr<TReportTemplate> TAuditReportDocumentStatusDM::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("Reports", FKind.TemplateName);
    // The common data sets are an optional part, asked for only if it is registered; the report
    // then does without them.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        Method().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    report->Params.AddParam("Title", FKind.TranslatedCaption());
    // Templates address the rows by this name, which is "ibqData" for two kinds and the report's
    // own name for the other two, so it has to match the templates of each kind.
    report->DatasetList.AddDataSet(ibqData, tr("Data"), FKind.DataSetName);
    return report;
}

TAuditReportDocumentStatus::TAuditReportDocumentStatus(const TDocumentStatusKind& kind, IAuditDataMethod& engagement,
                                                       qint64 stepID)
    : TAuditReportWithDM(engagement, stepID), FKind(kind)
{
}

IReportForm* TAuditReportDocumentStatus::CreateReportForm()
{
    // Show has loaded the data before it calls this, and keeps the returned pointer to bring the
    // window forward next time.
    return &TFormUtils::CreateForm<TAuditReportDocumentStatusForm>(*this);
}

TAuditReportDocumentStatusForm::TAuditReportDocumentStatusForm(TAuditReportDocumentStatus& report)
    : TAuditReportPageForm(
          report, report,
          {.Caption = report.Kind().TranslatedCaption(), .Icon = report.Kind().Icon, .HelpContext = 203001})
{
    // Code and name are joined by a space and trimmed: "A1" and "Cash" give "A1 Cash", while an
    // empty code gives "Cash" without a leading space.
    std::vector<TReportPageRow> rows;
    for (const Row& row : report.DM().ibqData.rows())
        rows.push_back({.ItemID = row["ITEM_ID"].toInt64(),
                        .ItemName = (row["ITEM_SHIF"].toString() + ' ' + row["ITEM_NAME"].toString()).trimmed()});
    SetRows(std::move(rows));
}

void TAuditReportDocumentStatus::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    TAuditReportBase::SaveToAuditArchive(settings);
    const QString name = FKind.ArchiveName, id = FKind.ArchiveID;
    // For the not checked documents this gives the file "R_UnCheckedDocuments.pdf", the identifier
    // "R-UnCheckedDocs" and the code "R/UnCheckedDocs". The temporary template lives until the
    // call is over.
    SaveReportPDF(settings, *GetReportTemplate(),
                  {.FileName = "R_" + name + ".pdf",
                   .FileID = "R-" + id,
                   .Code = "R/" + id,
                   .Caption = FKind.TranslatedCaption()});
    // Only after the PDF is written, since the template reads from the loaded data. This also
    // closes the report's window if one is open.
    Unload();
}

void RegisterDocumentStatusReports()
{
    for (const TDocumentStatusKind* kind :
         {&kCheckedDocuments, &kUnCheckedDocuments, &kCompletedDocuments, &kUncompletedDocuments}) {
        // The factory stores its arguments by value, so std::cref is needed to pass on the
        // description itself; a copy would match neither address in the data module, and the
        // waiting lists would lose their own key label. The caption for scripts is translated
        // once, here, in the language set at registration.
        RegisterAuditReportKind<TAuditReportDocumentStatus>({.Report = kind->Report,
                                                             .Name = kind->ScriptName,
                                                             .TemplateType = QString("Reports.") + kind->TemplateName,
                                                             .Caption = kind->TranslatedCaption()},
                                                            std::cref(*kind));
    }
}

} // namespace quenley
