/*
 * Lists the working papers that have issues of one kind, lets the member mark them discussed,
 * prints them and saves them as a PDF. The kind's Number picks the view to read, the procedure
 * that stores a mark and the name of the PDF. The report makes its data module on first use; the
 * form copies the module's rows into the page and into two vectors that run parallel to it. A mark
 * is written in a transaction of its own and then changed in the form's copy, not in the module's
 * rows, which is why printing reads them again.
 */
#include "engagement/reports/questions/questions_report.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "engagement/reports/audit_report_template.h"
#include "engagement/reports/registry/report_items.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "ui/templates/base/form_utils.h"

#include <QLabel>
#include <QStyle>
#include <QTreeWidget>

namespace quenley {

// Number indexes kViews and kProcedures, so it must keep step with their order. Caption is only
// marked for translation here; TranslatedCaption looks it up at run time under the same context
// name, and a different context there would leave it untranslated.
const TQuestionsKind kTeamQuestions{.Report = TAuditReport::TeamQuestions,
                                    .Number = 0,
                                    .Caption =
                                        QT_TRANSLATE_NOOP("TAuditReportQuestions", "Issues to discuss with the team"),
                                    .Icon = "team",
                                    .ScriptName = "Audit.Report.TeamQuestions"};
const TQuestionsKind kCustomerQuestions{
    .Report = TAuditReport::CustomerQuestions,
    .Number = 1,
    .Caption = QT_TRANSLATE_NOOP("TAuditReportQuestions", "Issues to discuss with the client"),
    .Icon = "client",
    .ScriptName = "Audit.Report.CustomerQuestions"};
const TQuestionsKind kPrevAuditQuestions{.Report = TAuditReport::PrevAuditQuestions,
                                         .Number = 2,
                                         .Caption =
                                             QT_TRANSLATE_NOOP("TAuditReportQuestions", "Issues from previous audit"),
                                         .Icon = "history",
                                         .ScriptName = "Audit.Report.PrevAuditQuestions"};

namespace {

// Each kind's view of the issues and the procedure that marks them, in the order of TQuestionsKind::Number. The views
// keep to the papers that the member may read and tell where he may mark them; the papers' view keeps to a member who
// may read the engagement's root.
const char* const kViews[] = {"VIEW_REPORT_TEAM_QUESTIONS", "VIEW_REPORT_CUSTOMER_QUESTIONS",
                              "VIEW_REPORT_PREVAUDIT_QUESTIONS"};
const char* const kProcedures[] = {"DISCUSS_TEAM_QUESTIONS", "DISCUSS_CUSTOMER_QUESTIONS",
                                   "DISCUSS_PREVAUDIT_QUESTIONS"};
// The whole engagement comes first and the section second, as the variant number in the module's
// constructor expects.
const char* const kLimits[] = {
    "",
    "join TM_AUDIT_STEP_LINKS SL on SL.ID_FROM = P.STEP_ID and SL.AUDIT_ID = P.AUDIT_ID and SL.ID_TO = :STEP_ID",
};

// The view is the outer loop and the limit the inner one, so a kind's variants lie side by side: 0
// and 1 for the team, 2 and 3 for the client, 4 and 5 for the previous audit.
std::vector<Macros> QuestionVariants()
{
    std::vector<Macros> variants;
    for (const char* view : kViews)
        for (const char* limit : kLimits)
            variants.push_back({{"questions", view}, {"limit", limit}});
    return variants;
}

// One variant for each procedure, so that the kind's Number is the variant's index.
std::vector<Macros> DiscussVariants()
{
    std::vector<Macros> variants;
    for (const char* procedure : kProcedures)
        variants.push_back({{"procedure", procedure}});
    return variants;
}

// The inner join drops papers that VIEW_REPORT_PAPERS does not show, and papers with null or empty
// issues are left out. The coalesce keeps a missing code from making the whole name null, and trim
// removes the space it would leave: no code and "Cash" give "Cash".
const Sql kQuestions{"select P.ITEM_ID, Q.QUESTIONS_DISCUSSED as DISCUSSED, "
                     "trim(coalesce(P.ITEM_SHIF, '') || ' ' || coalesce(P.ITEM_NAME, '')) as ITEM_NAME, "
                     "P.ITEM_SHIF, P.ITEM_TYPE, Q.QUESTIONS, Q.MAY_MARK from &questions Q join VIEW_REPORT_PAPERS P "
                     "on P.ITEM_ID = Q.ITEM_ID and P.AUDIT_ID = Q.AUDIT_ID &limit where Q.AUDIT_ID = :AUDIT_ID "
                     "and Q.QUESTIONS is not null and char_length(Q.QUESTIONS) > 0 order by P.ITEM_SHIF, P.ITEM_NAME",
                     QuestionVariants()};
const Sql kDiscuss{"execute procedure &procedure(:ITEM_ID, :AUDIT_ID, :DISCUSSED)", DiscussVariants()};

} // namespace

QString TQuestionsKind::TranslatedCaption() const
{
    return QCoreApplication::translate("TAuditReportQuestions", Caption);
}

TAuditReportQuestionsDM::TAuditReportQuestionsDM(const TQuestionsKind& kind, IAuditDataMethod& engagement,
                                                 qint64 stepID)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      ibqData(ReadTransaction),
      FKind(kind),
      FMethod(engagement),
      FStepID(stepID)
{
    // Two variants for each kind: the client's issues of a section are 1 * 2 + 1 = 3, those of the
    // whole engagement 2. The hidden fields are still needed, ITEM_ID to store a mark and open the
    // paper's menu, MAY_MARK to offer the check box.
    ibqData.define({.select = kQuestions.variant(kind.Number * 2 + (stepID > 0 ? 1 : 0))},
                   {Field{"ITEM_ID", tr("ID"), FieldType::BigInt}.hidden(),
                    Field{"DISCUSSED", tr("discussed"), FieldType::Integer}.boolean(),
                    Field{"ITEM_NAME", tr("Document name"), FieldType::String, 276},
                    Field{"ITEM_SHIF", tr("Code")}.hidden(), Field{"ITEM_TYPE", tr("Document type")},
                    Field{"QUESTIONS", tr("Question"), FieldType::Memo},
                    Field{"MAY_MARK", FieldType::Integer}.boolean().hidden()});
    Reopen();
}

TAuditReportQuestionsDM::~TAuditReportQuestionsDM()
{
    ibqData.close();
}

void TAuditReportQuestionsDM::Reopen()
{
    // STEP_ID is passed in both cases, though only the section's variant names it.
    ibqData.open({{"AUDIT_ID", FMethod.AuditID()}, {"STEP_ID", FStepID}});
}

void TAuditReportQuestionsDM::DiscussQuestion(qint64 itemID, bool discussed)
{
    // ReadTransaction is read-only, so the mark needs a transaction of its own. The rows already
    // read into ibqData are not touched here and keep the old mark until Reopen.
    Transaction write(VelDM->cnVel);
    SaveScope save(write);
    write.execute(kDiscuss.variant(FKind.Number),
                  {{"ITEM_ID", itemID}, {"AUDIT_ID", FMethod.AuditID()}, {"DISCUSSED", discussed ? 1 : 0}});
}

std::unique_ptr<TReportTemplate> TAuditReportQuestionsDM::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("Reports", "Questions");
    // The three kinds share one template, and this title tells their printouts apart.
    report->Params.AddParam("Title", FKind.TranslatedCaption());
    // The engagement's common data sets are added only where that part exists; without it the
    // template gets the questions alone.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FMethod.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    report->DatasetList.AddDataSet(ibqData, tr("Questions"), "ibqData");
    return report;
}

// The kind is kept by reference, here and in the module, so it must outlive both.
TAuditReportQuestions::TAuditReportQuestions(const TQuestionsKind& kind, IAuditDataMethod& engagement, qint64 stepID)
    : TAuditReportBase(engagement, stepID), FKind(kind)
{
}

TAuditReportQuestions::~TAuditReportQuestions()
{
    // Called here because, once the base class's destructor runs, a virtual call no longer reaches
    // this class's DoUnload.
    Unload();
}

TAuditReportQuestionsDM& TAuditReportQuestions::DM()
{
    if (!FDM)
        FDM = std::make_unique<TAuditReportQuestionsDM>(FKind, Method(), StepID());
    return *FDM;
}

void TAuditReportQuestions::DoLoad()
{
    // A new module reads its rows in its constructor, so only one that already exists is read
    // again.
    if (FDM)
        FDM->Reopen();
    else
        DM();
}

IReportForm* TAuditReportQuestions::CreateReportForm()
{
    return &TFormUtils::CreateForm<TAuditReportQuestionsForm>(*this);
}

void TAuditReportQuestions::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    TAuditReportBase::SaveToAuditArchive(settings);
    // For the client's issues, number 1, the file is R_Q1.pdf, its id RQ-1 and its code R/Q1.
    const QString number = QString::number(FKind.Number);
    SaveReportPDF(settings, *GetReportTemplate(),
                  {.FileName = "R_Q" + number + ".pdf",
                   .FileID = "RQ-" + number,
                   .Code = "R/Q" + number,
                   .Caption = FKind.TranslatedCaption()});
    // Making the template has created the module if there was none; this frees it once the PDF is
    // saved.
    Unload();
}

// FUndiscussedOnly alone decides which of the two commands shows as checked, so exactly one of
// them is.
TAuditReportQuestionsForm::TAuditReportQuestionsForm(TAuditReportQuestions& report)
    : TAuditReportPageForm(
          report, report,
          {.Caption = report.Kind().TranslatedCaption(), .Icon = report.Kind().Icon, .HelpContext = 203002}),
      acAllIssues(this, "acAllIssues", tr("All issues"), "list",
                  {.hint = tr("Show the issues discussed and undiscussed"),
                   .run =
                       [this] {
                           FUndiscussedOnly = false;
                           ApplyFilter();
                       },
                   .checked = [this] { return !FUndiscussedOnly; }}),
      acUndiscussed(this, "acUndiscussed", tr("Undiscussed"), "filter",
                    {.hint = tr("Show only the issues not discussed yet"),
                     .run =
                         [this] {
                             FUndiscussedOnly = true;
                             ApplyFilter();
                         },
                     .checked = [this] { return FUndiscussedOnly; }}),
      FReport(report)
{
    // Row n has its mark and its permission at index n - 1 of the two vectors. Both must be filled
    // before SetRows, because RowMade reads them while the items are being made. The note is never
    // left empty, so a page with rows gets its third column.
    std::vector<TReportPageRow> rows;
    for (const Row& row : report.DM().ibqData.rows()) {
        const bool discussed = row["DISCUSSED"].toBool();
        FDiscussed.push_back(discussed);
        FMayMark.push_back(row["MAY_MARK"].toBool());
        rows.push_back({.ItemID = row["ITEM_ID"].toInt64(),
                        .ItemName = row["ITEM_NAME"].toString(),
                        .Note = discussed ? tr("Discussed") : tr("Undiscussed"),
                        .Text = row["QUESTIONS"].toString()});
    }
    FShowing = true;
    SetRows(std::move(rows));
    FShowing = false;
    // The check box stands beside the number, and the mark keeps room for its longer word beside the scroll bar.
    const int text = Tree().columnWidth(1) + Tree().columnWidth(0) + Tree().columnWidth(2);
    // The old widths were added up before the first change here. From the 50, 569 and 80 that
    // SetRows asks for, 699 in all, the name keeps 531 less the width of the scroll bar.
    Tree().setColumnWidth(0, 64);
    Tree().setColumnWidth(2, 104);
    Tree().setColumnWidth(1, text - 64 - 104 - Tree().style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    connect(&Tree(), &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        const int n = Tree().indexOfTopLevelItem(item);
        // The signal also comes for changes that the window makes itself, for other columns and
        // for the text rows. FShowing stops the first, the column test the second, and a text row
        // has the top-level index -1.
        if (FShowing || column != 0 || n <= 0 || n > int(FDiscussed.size()))
            return;
        // Nothing is asked or stored for a paper that may not be marked; the row just goes back to
        // its stored mark.
        if (!FMayMark[n - 1]) {
            ShowMark(n);
            return;
        }
        // The box shows the stored mark until the server has taken the new one.
        ShowMark(n);
        guard([&] { ToggleDiscussed(n); });
    });
}

MenuItems TAuditReportQuestionsForm::ToolCommands()
{
    auto* label = new QLabel(tr("Issues to show:"), this);
    label->setContentsMargins(6, 0, 6, 0);
    return {label, acAllIssues, acUndiscussed};
}

void TAuditReportQuestionsForm::BeforePrint()
{
    // Marks written since the window opened are printed as they are stored.
    FReport.DM().Reopen();
}

// The box is offered only where the member may mark the paper now: the server refuses the mark on a paper that he may
// only read, that is signed off for him, or of a completed engagement. Elsewhere it shows the stored mark.
void TAuditReportQuestionsForm::RowMade(QTreeWidgetItem& item, const TReportPageRow& /*row*/)
{
    const int n = Tree().indexOfTopLevelItem(&item);
    item.setFlags(MayMark(n) ? item.flags() | Qt::ItemIsUserCheckable : item.flags() & ~Qt::ItemIsUserCheckable);
    // The state is set whether or not the row can be marked, because an item shows a box once it
    // has a check state; the flag decides only whether a click changes it.
    item.setCheckState(0, Discussed(n) ? Qt::Checked : Qt::Unchecked);
}

void TAuditReportQuestionsForm::ToggleDiscussed(int n)
{
    // Taken from the stored mark and not from the box, which the click's handler has already set
    // back.
    const bool discussed = !Discussed(n);
    if (!confirm(discussed ? tr("Mark as Discussed?") : tr("Mark as Undiscussed?")))
        return;
    // If this throws, the lines below are skipped and both the vector and the row keep the old
    // mark.
    FReport.DM().DiscussQuestion(Rows().at(n - 1).ItemID, discussed);
    FDiscussed[n - 1] = discussed;
    ShowMark(n);
    // With "Undiscussed" on, a row just marked as discussed disappears from the page at once.
    ApplyFilter();
}

void TAuditReportQuestionsForm::ShowMark(int n)
{
    QTreeWidgetItem* item = RowItem(n);
    // Setting the check state sends itemChanged; without the flag the handler would take it for a
    // click and ask the member again.
    FShowing = true;
    item->setCheckState(0, Discussed(n) ? Qt::Checked : Qt::Unchecked);
    item->setText(2, Discussed(n) ? tr("Discussed") : tr("Undiscussed"));
    FShowing = false;
}

// Rows are hidden and not removed, so their numbers still match the vectors. With papers 1 and 3
// undiscussed, the page shows 1 and 3, not 1 and 2. The filter does not reach the printout, which
// takes its rows from the module.
void TAuditReportQuestionsForm::ApplyFilter()
{
    for (int n = 1; n <= int(FDiscussed.size()); ++n)
        RowItem(n)->setHidden(FUndiscussedOnly && Discussed(n));
}

void RegisterQuestionsReports()
{
    for (const TQuestionsKind* kind : {&kTeamQuestions, &kCustomerQuestions, &kPrevAuditQuestions}) {
        // std::cref hands on the global kind itself, so that the reports' references do not point
        // to a copy. The caption is translated now, in the language in force at registration.
        RegisterAuditReportKind<TAuditReportQuestions>({.Report = kind->Report,
                                                        .Name = kind->ScriptName,
                                                        .TemplateType = "Reports.Questions",
                                                        .Caption = kind->TranslatedCaption()},
                                                       std::cref(*kind));
    }
}

} // namespace quenley
