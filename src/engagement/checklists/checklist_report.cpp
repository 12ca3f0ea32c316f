/*
 * Collects the data of one checklist report and scores the answers it prints. The constructor
 * defines the data sets, links them as master and detail in one read-only transaction, takes the
 * numbering from the loaded tree and computes the score from the rows read. GetReportTemplate then
 * offers these sets to a template, together with the engagement's common data and the paper's
 * findings. For a run over the whole engagement, two of the statements are registered with a
 * counterpart that reads all checklists at once.
 */
#include "engagement/checklists/checklist_report.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement_archive.h"
#include "engagement/checklists/checklist_item.h"
#include "engagement/files/item_report_dm.h"
#include "engagement/reports/audit_report_template.h"

namespace quenley {
namespace {

// Selects the same columns as kEngagementChecklists, which only lacks the condition on ITEM_ID. A
// column added to one belongs in the other, as the two are registered as a pair.
const Sql kChecklist{
    "select AUDIT_ID, ITEM_ID, CHECKLIST_ITEM, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_VISIBLE, "
    "ITEM_EXPECTED_DURATION, ITEM_ACTIVE, COMPLETED, COMPLETED_ON, COMPLETED_BY, COMPLETED_BY_NAME, "
    "COMPLETED_BY_INITIALS, CHECKED, CHECKED_ON, CHECKED_BY, CHECKED_BY_NAME, CHECKED_BY_INITIALS, COMMENT, FOLDER_ID "
    "from VIEW_REP_CHECKLIST_DETAILS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
// The left join keeps questions on which nobody has worked yet. Such a question prints its default
// answer: no stored ITEM_VALUE and a default of -1 give -1. A caption gets null whatever is stored
// for it.
const Sql kItems{
    "select g.AUDIT_ID, g.ITEM_ID, g.PARENT_ID, g.ITEM_NO, g.ITEM_SHIF, g.ITEM_NAME, g.ITEM_DESCRIPTION, "
    "g.ITEM_INFO_CAPTION, g.ITEM_ORDER_TYPE, g.ITEM_NUMBERING, g.ITEM_BULLET, g.ITEM_REF_TYPE, g.ITEM_ACTIVATION_ON, "
    "g.ITEM_WEIGHT_ON_Y, g.ITEM_WEIGHT_ON_N, g.ITEM_DEFAULT_VALUE, g.ITEM_ACTIVE, g.DISTANCE, g.IS_SWITCHED_ON, "
    "d.COMPLETED, d.COMPLETED_ON, "
    "d.COMPLETED_BY, "
    "d.CHECKED, d.CHECKED_ON, d.CHECKED_BY, "
    "iif(g.ITEM_INFO_CAPTION = 1, null, coalesce(d.ITEM_VALUE, g.ITEM_DEFAULT_VALUE)) as ITEM_VALUE, d.ITEM_NOTE, "
    "d.FOLDER_ID from REPORT_GET_AS_CHECKLIST_ITEMS(:AUDIT_ID, :CHECKLIST_ITEM, 0) g "
    "left join VIEW_USER_AD_IT_CHECKLIST_ITEMS d on d.ITEM_ID = g.ITEM_ID and d.AUDIT_ID = g.AUDIT_ID"};
// STEPITEM_ID settles the order of references that share an ITEM_NO.
const Sql kRefItems{"select AUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_VISIBLE, "
                    "ITEM_EXPECTED_DURATION, ITEM_ACTIVE, ITEM_ACTIVATED_ON, COMPLETED, COMPLETED_ON, COMPLETED_BY, "
                    "COMPLETED_BY_NAME, COMPLETED_BY_INITIALS, CHECKED, CHECKED_ON, CHECKED_BY, CHECKED_BY_NAME, "
                    "CHECKED_BY_INITIALS, COMMENT, IS_SWITCHED_ON from VIEW_REP_CHECKLIST_REFS "
                    "where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID order by ITEM_NO, STEPITEM_ID"};
// Those of every checklist, for a run that writes them all.
const Sql kEngagementChecklists{
    "select AUDIT_ID, ITEM_ID, CHECKLIST_ITEM, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_VISIBLE, "
    "ITEM_EXPECTED_DURATION, ITEM_ACTIVE, COMPLETED, COMPLETED_ON, COMPLETED_BY, COMPLETED_BY_NAME, "
    "COMPLETED_BY_INITIALS, CHECKED, CHECKED_ON, CHECKED_BY, CHECKED_BY_NAME, CHECKED_BY_INITIALS, COMMENT, FOLDER_ID "
    "from VIEW_REP_CHECKLIST_DETAILS where AUDIT_ID = :AUDIT_ID"};
// Within one question the rows come in the same order as from kRefItems, because ITEM_ID is then
// constant and ITEM_NO and STEPITEM_ID decide.
const Sql kEngagementRefItems{
    "select AUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_VISIBLE, ITEM_EXPECTED_DURATION, "
    "ITEM_ACTIVE, ITEM_ACTIVATED_ON, COMPLETED, COMPLETED_ON, COMPLETED_BY, COMPLETED_BY_NAME, COMPLETED_BY_INITIALS, "
    "CHECKED, CHECKED_ON, CHECKED_BY, CHECKED_BY_NAME, CHECKED_BY_INITIALS, COMMENT, IS_SWITCHED_ON "
    "from VIEW_REP_CHECKLIST_REFS where AUDIT_ID = :AUDIT_ID order by ITEM_NO, ITEM_ID, STEPITEM_ID"};

/// A mark with its date, the employee and his name and initials.
void AddMarkFields(std::vector<Field>& fields, const char* mark, const QString& label, const QString& dateFormat)
{
    // The mark is the stem of five column names: COMPLETED gives COMPLETED, COMPLETED_ON,
    // COMPLETED_BY, COMPLETED_BY_NAME and COMPLETED_BY_INITIALS. The select must deliver them all.
    // The questions' select has no names or initials, so its mark fields are listed by hand.
    const QString prefix = QString::fromLatin1(mark);
    fields.push_back(Field{prefix, label}.boolean());
    fields.push_back(Field{prefix + "_ON", label + ' ' + TAuditDataItemChecklistDM::tr("on")}.format(dateFormat));
    fields.push_back(Field{prefix + "_BY"}.hidden());
    fields.push_back(Field{prefix + "_BY_NAME", label + ' ' + TAuditDataItemChecklistDM::tr("by Name")});
    fields.push_back(Field{prefix + "_BY_INITIALS", label + ' ' + TAuditDataItemChecklistDM::tr("by Initials")});
}

} // namespace

// The transaction is declared before the data sets that use it, so it is constructed before them
// and destroyed after them. Keep that order in the class.
TAuditDataItemChecklistDM::TAuditDataItemChecklistDM(TAuditDataItemChecklist& item)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      fbdsChecklist(ReadTransaction),
      fbdsItems(ReadTransaction),
      fbdsRefItems(ReadTransaction),
      fbdsAttachments(ReadTransaction),
      fbdsDocData(ReadTransaction),
      FItem(item),
      FPaper(std::make_unique<TAuditDataItemTemplateDM>(item))
{
    std::vector<Field> checklist{Field{"AUDIT_ID"}.hidden(),
                                 Field{"ITEM_ID"}.hidden(),
                                 Field{"CHECKLIST_ITEM"}.hidden(),
                                 Field{"ITEM_NO", tr("Number"), FieldType::Integer},
                                 Field{"ITEM_SHIF", tr("Code")},
                                 Field{"ITEM_NAME", tr("Name")},
                                 Field{"ITEM_DESC", tr("Description"), FieldType::Memo},
                                 Field{"ITEM_VISIBLE", tr("Visible")}.boolean(),
                                 Field{"ITEM_EXPECTED_DURATION", tr("Estimated time")}.format("#,##0.00", "0.00"),
                                 Field{"ITEM_ACTIVE", tr("Active")}.boolean()};
    AddMarkFields(checklist, "COMPLETED", tr("Completed"), "dd.MM.yyyy");
    AddMarkFields(checklist, "CHECKED", tr("Checked"), "dd.MM.yyyy");
    checklist.push_back(Field{"COMMENT", tr("Reviewer's comments"), FieldType::Memo});
    checklist.push_back(Field{"FOLDER_ID"}.hidden());
    fbdsChecklist.define({.select = kChecklist}, std::move(checklist));
    // Only the checklist gets its parameters directly. The other sets take theirs from the row of
    // their master.
    fbdsChecklist.setParams({{"ITEM_ID", item.ID()}, {"AUDIT_ID", item.Method().AuditID()}});

    // The number of a question comes from the tree's marking, as the window shows it.
    const auto number = [this](const Row& row) -> Value {
        // Runs when the data set asks for the field, so it sees what FNumbers holds by then. A
        // question that is in the rows but not in the loaded tree gets an empty number.
        const auto elements = FNumbers.find(row["ITEM_ID"].toInt64());
        return elements == FNumbers.end() ? Value(QString()) : Value(elements->second);
    };
    // For the default value and the answer, the choices start at -1, so that -1, 0 and 1 print as
    // N/A, No and Yes. That matches the stored form which StoredTriState reads.
    fbdsItems.define(
        {.select = kItems},
        {Field{"AUDIT_ID"}.hidden(),
         Field{"ITEM_ID"}.hidden(),
         Field{"PARENT_ID"}.hidden(),
         Field{"ITEM_NO", tr("Number"), FieldType::Integer},
         Field{"ITEM_NUMBER", tr("Numbering"), FieldType::String}.calculated(number),
         Field{"ITEM_SHIF", tr("Code")},
         Field{"ITEM_NAME", tr("Name")},
         Field{"ITEM_DESCRIPTION", tr("Description"), FieldType::Memo},
         Field{"ITEM_INFO_CAPTION", tr("Caption")}.boolean(),
         Field{"ITEM_ORDER_TYPE", tr("Order type")},
         Field{"ITEM_NUMBERING", tr("Numbering type")},
         Field{"ITEM_BULLET", tr("Bullet")},
         Field{"ITEM_REF_TYPE", tr("References type")},
         Field{"ITEM_ACTIVATION_ON", tr("Activated on")},
         Field{"ITEM_WEIGHT_ON_Y", tr("Weight on Yes")},
         Field{"ITEM_WEIGHT_ON_N", tr("Weight on No")},
         Field{"ITEM_DEFAULT_VALUE", tr("Default value")}.choicesFrom({tr("N/A"), tr("No"), tr("Yes")}, -1),
         Field{"ITEM_ACTIVE", tr("Active")}.boolean(),
         Field{"DISTANCE", tr("Level")},
         Field{"IS_SWITCHED_ON", tr("Switched on")}.boolean(),
         Field{"COMPLETED", tr("Completed")}.boolean(),
         Field{"COMPLETED_ON", tr("Completed on")}.format("dd.MM.yyyy hh:mm"),
         Field{"COMPLETED_BY"}.hidden(),
         Field{"CHECKED", tr("Checked")}.boolean(),
         Field{"CHECKED_ON", tr("Checked on")}.format("dd.MM.yyyy hh:mm"),
         Field{"CHECKED_BY"}.hidden(),
         Field{"ITEM_VALUE", tr("Value")}.choicesFrom({tr("N/A"), tr("No"), tr("Yes")}, -1),
         Field{"ITEM_NOTE", tr("Note"), FieldType::Memo},
         Field{"FOLDER_ID"}.hidden()});
    // These two columns fill the parameters of the same names in kItems. That is why the checklist
    // select carries CHECKLIST_ITEM although it is hidden.
    fbdsItems.setMaster(&fbdsChecklist, "AUDIT_ID;CHECKLIST_ITEM");

    std::vector<Field> references{Field{"AUDIT_ID"}.hidden(),
                                  Field{"ITEM_ID"}.hidden(),
                                  Field{"STEPITEM_ID"}.hidden(),
                                  Field{"ITEM_NO", tr("Number"), FieldType::Integer},
                                  Field{"ITEM_SHIF", tr("Code")},
                                  Field{"ITEM_NAME", tr("Name")},
                                  Field{"ITEM_VISIBLE", tr("Visible")}.boolean(),
                                  Field{"ITEM_EXPECTED_DURATION", tr("Estimated time")}.format("#,##0.00", "0.00"),
                                  Field{"ITEM_ACTIVE", tr("Active")}.boolean(),
                                  Field{"ITEM_ACTIVATED_ON", tr("Activated on")}};
    AddMarkFields(references, "COMPLETED", tr("Completed"), "dd.MM.yyyy");
    AddMarkFields(references, "CHECKED", tr("Checked"), "dd.MM.yyyy");
    references.push_back(Field{"COMMENT", tr("Comment"), FieldType::Memo});
    references.push_back(Field{"IS_SWITCHED_ON", tr("Switched on")}.boolean());
    fbdsRefItems.define({.select = kRefItems}, std::move(references));
    // The references follow the current question: its AUDIT_ID and ITEM_ID become the parameters
    // of kRefItems.
    fbdsRefItems.setMaster(&fbdsItems, "AUDIT_ID;ITEM_ID");

    DefineAttachmentList(fbdsAttachments);
    // Attachments hang on the folder of the current question, not on that of the checklist itself.
    fbdsAttachments.setMaster(&fbdsItems, "FOLDER_ID");
    DefineDocumentData(fbdsDocData);
    // The document data belong to the paper as a whole, so their master is the checklist and not
    // the questions.
    fbdsDocData.setMaster(&fbdsChecklist, "ITEM_ID;AUDIT_ID");

    // The numbering comes from the item's own tree, which therefore has to be loaded before its
    // elements are walked.
    item.CheckLoaded();
    for (const auto& [id, element] : item.ElementsByID())
        FNumbers[id] = element->GetNumbering();
    // Masters stand before their details in this list, since a detail needs its master's row for
    // its parameters. The numbers are already in place when the questions open.
    for (DataSet* data : {&fbdsChecklist, &fbdsItems, &fbdsRefItems, &fbdsAttachments, &fbdsDocData}) {
        data->setReadOnly(true);
        data->open();
    }
    // The score of the answers printed: a colleague may have answered since the item was read.
    std::vector<Record> questions;
    // Reads the questions through the data set that the report prints, so that score and printed
    // answers come from the same rows.
    for (const Row& row : fbdsItems.allRows())
        questions.push_back(row.record());
    // The temporary tree serves only the score. It applies the activation rules to the answers
    // just read and leaves the item's own tree untouched. Rows must come parents before children,
    // or a child is dropped and its weight is missing.
    const auto printed = BuildChecklistTree(questions, item.Method().DisabledActivators());
    // Without a root row the score is 0, and the conclusion is then looked up for 0 points.
    FScore = printed ? printed->Weight() : 0;
}

TAuditDataItemChecklistDM::~TAuditDataItemChecklistDM()
{
    // Closes in the reverse of the opening order, details before their masters, and all of them
    // before the transaction ends.
    for (DataSet* data : {&fbdsDocData, &fbdsAttachments, &fbdsRefItems, &fbdsItems, &fbdsChecklist})
        data->close();
    // The transaction only read, so there is nothing to commit.
    ReadTransaction.rollback();
}

std::unique_ptr<TReportTemplate> TAuditDataItemChecklistDM::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", "Checklist");
    // The common data sets are added only where that part of the engagement exists; the report
    // works without them.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FItem.Method().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    // In these calls the caption is translated, while the last name is the same in every language.
    report->DatasetList.AddDataSet(fbdsChecklist, tr("Checklist"), "Checklist");
    report->DatasetList.AddDataSet(fbdsItems, tr("Questions"), "Questions");
    report->DatasetList.AddDataSet(fbdsRefItems, tr("References"), "References");
    report->DatasetList.AddDataSet(fbdsAttachments, tr("Attachments"), "Attachments");
    report->DatasetList.AddDataSet(fbdsDocData, tr("Document") + "-" + tr("Data"), "Document-Data");
    // From here on the sets belong to FPaper, which this module owns, so they too last only as
    // long as the module.
    report->DatasetList.AddDataSet(FPaper->fbdsAscertainments, tr("Ascertainments"), "Ascertainments");
    report->DatasetList.AddDataSet(FPaper->fbdsDetails, tr("Details"), "Details");
    report->DatasetList.AddDataSet(FPaper->mtSFPErrors, tr("SFP Items"), "ErrorsInSFP");
    report->DatasetList.AddDataSet(FPaper->mtISErrors, tr("IS Items"), "ErrorsInIS");
    report->DatasetList.AddDataSet(FPaper->mtInfoError, tr("Diff in Disclosure"), "DiffInDisclosure");
    // The score computed in the constructor is used, not the item's own, which may rest on older
    // answers. The conclusion is looked up with the same number, so the two agree; it is empty
    // when no threshold is reached.
    report->Params.AddParam("Score", FScore);
    report->Params.AddParam("Conclusion", FItem.Conclusions().GetConclusion(FScore));
    return report;
}

// Each pair names the statement for one paper and the one for the whole engagement. The questions
// have no pair here, as their procedure takes a single CHECKLIST_ITEM.
void RegisterChecklistReportArchiveReadings()
{
    RegisterArchiveReading({.Paper = kChecklist, .Engagement = kEngagementChecklists});
    RegisterArchiveReading({.Paper = kRefItems, .Engagement = kEngagementRefItems});
}

} // namespace quenley
