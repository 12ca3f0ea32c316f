/*
 * Supplies the program report with its data. The data module opens four data sets in one read-only
 * transaction: the paper's row leads to its procedures, and the current procedure to its
 * references and attachments. AddDatasetsToReport hands them over together with the data that all
 * papers share. The report owns the module, so the data sets stay open as long as the report
 * exists.
 */
#include "engagement/checklists/program/program_report.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement.h"
#include "engagement/files/item_report_dm.h"

namespace quenley {
namespace {

// PROGRAM_ITEM is never printed but must be selected, because the procedures are linked to the
// paper by it.
const Sql kProgram{
    "select AUDIT_ID, ITEM_ID, PROGRAM_ITEM, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_VISIBLE, "
    "ITEM_EXPECTED_DURATION, ITEM_ACTIVE, COMPLETED, COMPLETED_ON, COMPLETED_BY, COMPLETED_BY_NAME, "
    "COMPLETED_BY_INITIALS, CHECKED, CHECKED_ON, CHECKED_BY, CHECKED_BY_NAME, CHECKED_BY_INITIALS, "
    "COMMENT, FOLDER_ID from VIEW_REP_PROGRAM_DETAILS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
// Every procedure, each followed by those below it, saying whether it is effective.
const Sql kItems{
    "select G.AUDIT_ID, G.ITEM_ID, G.ITEM_NO, G.ITEM_SHIF, G.ITEM_NAME, G.ITEM_DESCRIPTION, "
    "G.ITEM_INFO_CAPTION, G.ITEM_ORDER_TYPE, G.ITEM_NUMBERING, G.ITEM_BULLET, G.ITEM_REF_TYPE, "
    "G.ITEM_ACTIVE, G.DISTANCE, G.IS_ACTIVE, D.COMPLETED, D.COMPLETED_ON, D.COMPLETED_BY, D.CHECKED, D.CHECKED_ON, "
    "D.CHECKED_BY, D.ITEM_NOTE, D.FOLDER_ID "
    "from REPORT_GET_AS_PROGRAM_ITEMS(:AUDIT_ID, :PROGRAM_ITEM, 0) G "
    "left join VIEW_USER_AD_IT_PROGRAM_ITEMS D on D.ITEM_ID = G.ITEM_ID and D.AUDIT_ID = G.AUDIT_ID"};
// Does not filter on IS_ACTIVE but returns it, so a template can tell which references are
// effective. The order is that of kReferences, by number and then by STEPITEM_ID.
const Sql kRefItems{"select AUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_VISIBLE, "
                    "ITEM_EXPECTED_DURATION, ITEM_ACTIVE, COMPLETED, COMPLETED_ON, COMPLETED_BY, COMPLETED_BY_NAME, "
                    "COMPLETED_BY_INITIALS, CHECKED, CHECKED_ON, CHECKED_BY, CHECKED_BY_NAME, CHECKED_BY_INITIALS, "
                    "COMMENT, IS_ACTIVE from VIEW_REP_PROGRAM_REFS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID "
                    "order by ITEM_NO, STEPITEM_ID"};
// A procedure with no stored row has a null FOLDER_ID from the left join in kItems. In SQL null
// equals nothing, so its list of files is empty.
const Sql kAttachments{"select FILE_ID, FILE_NAME, FILE_DESCRIPTION, FILE_PINNED, FOLDER_ID "
                       "from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :FOLDER_ID order by FILE_NAME"};

/// The paper's own columns, as the program and the papers its procedures refer to print them.
std::vector<Field> PaperFields()
{
    // A free function has no tr of its own, so the texts use the translation context of the data
    // module.
    const auto tr = [](const char* text) { return TAuditDataItemProgramDM::tr(text); };
    // Both kProgram and kRefItems are read with these fields, so a column added here has to be
    // selected by both.
    std::vector<Field> fields{Field{"AUDIT_ID"}.hidden(),
                              Field{"ITEM_ID"}.hidden(),
                              Field{"ITEM_NO", tr("Number"), FieldType::Integer},
                              Field{"ITEM_SHIF", tr("Code")},
                              Field{"ITEM_NAME", tr("Name")},
                              Field{"ITEM_VISIBLE", tr("Visible")},
                              Field{"ITEM_EXPECTED_DURATION", tr("Estimated time")}.format("#,##0.00", "0.00"),
                              Field{"ITEM_ACTIVE", tr("Active")}};
    // Each mark gives five fields. CHECKED yields CHECKED, CHECKED_ON, CHECKED_BY, CHECKED_BY_NAME
    // and CHECKED_BY_INITIALS, the fourth labelled "Checked by Name".
    for (const auto& [mark, label] : {std::pair{"COMPLETED", tr("Completed")}, std::pair{"CHECKED", tr("Checked")}}) {
        const QString prefix = mark;
        fields.push_back(Field{prefix, label});
        fields.push_back(Field{prefix + "_ON", label + " " + tr("on"), FieldType::Date});
        fields.push_back(Field{prefix + "_BY", label + " " + tr("by")});
        fields.push_back(Field{prefix + "_BY_NAME", label + " " + tr("by Name")});
        fields.push_back(Field{prefix + "_BY_INITIALS", label + " " + tr("by Initials")});
    }
    fields.push_back(Field{"COMMENT", tr("Comment"), FieldType::Memo});
    return fields;
}

} // namespace

// Members are initialised in the order of their declaration, so ReadTransaction must stay declared
// before the data sets that are built on it. The body defines the sets from master to detail,
// links them and then opens them, so a module that has been constructed is ready to print.
TAuditDataItemProgramDM::TAuditDataItemProgramDM(IAuditDataItem& item, std::function<QString(qint64)> numberOf)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      fbdsProgram(ReadTransaction),
      fbdsItems(ReadTransaction),
      fbdsRefItems(ReadTransaction),
      fbdsAttachments(ReadTransaction),
      FItem(item),
      FPaper(std::make_unique<TAuditDataItemTemplateDM>(item))
{
    std::vector<Field> program = PaperFields();
    program.push_back(Field{"PROGRAM_ITEM"}.hidden());
    program.push_back(Field{"ITEM_DESC", tr("Description"), FieldType::Memo});
    program.push_back(Field{"FOLDER_ID"}.hidden());
    fbdsProgram.define({.select = kProgram}, std::move(program));
    // The paper is the only set given its parameters by hand; the other three take theirs from a
    // master row.
    fbdsProgram.setParams({{"ITEM_ID", item.ID()}, {"AUDIT_ID", item.Method().AuditID()}});

    // ITEM_NUMBER comes from no statement but is calculated per row through numberOf. FOLDER_ID is
    // hidden yet needed, as the attachments are linked by it.
    fbdsItems.define({.select = kItems},
                     {Field{"AUDIT_ID"}.hidden(),
                      Field{"ITEM_ID"}.hidden(),
                      Field{"ITEM_NO", tr("Number"), FieldType::Integer},
                      Field{"ITEM_NUMBER", tr("Numbering"), FieldType::String}.calculated([numberOf](const Row& row) {
                          // Calling an empty std::function throws, so without one the number is
                          // left blank.
                          return Value(numberOf ? numberOf(row["ITEM_ID"].toInt64()) : QString());
                      }),
                      Field{"ITEM_SHIF", tr("Code")},
                      Field{"ITEM_NAME", tr("Name")},
                      Field{"ITEM_DESCRIPTION", tr("Description"), FieldType::Memo},
                      Field{"ITEM_INFO_CAPTION", tr("Information item")},
                      Field{"ITEM_ORDER_TYPE", tr("Numbering type")},
                      Field{"ITEM_NUMBERING", tr("Numbering style")},
                      Field{"ITEM_BULLET", tr("Bullet")},
                      Field{"ITEM_REF_TYPE", tr("Reference")},
                      Field{"ITEM_ACTIVE", tr("Active")},
                      Field{"DISTANCE", tr("Level"), FieldType::Integer},
                      Field{"IS_ACTIVE", tr("Effective")},
                      Field{"COMPLETED", tr("Completed")},
                      Field{"COMPLETED_ON", tr("Completed on"), FieldType::Date},
                      Field{"COMPLETED_BY", tr("Completed by")},
                      Field{"CHECKED", tr("Checked")},
                      Field{"CHECKED_ON", tr("Checked on"), FieldType::Date},
                      Field{"CHECKED_BY", tr("Checked by")},
                      Field{"ITEM_NOTE", tr("Note"), FieldType::Memo},
                      Field{"FOLDER_ID"}.hidden()});
    // The linked names are also the parameter names in kItems, so a rename has to be made in both
    // places.
    fbdsItems.setMaster(&fbdsProgram, "AUDIT_ID;PROGRAM_ITEM");

    std::vector<Field> references = PaperFields();
    references.push_back(Field{"STEPITEM_ID"}.hidden());
    references.push_back(Field{"IS_ACTIVE", tr("Effective")});
    fbdsRefItems.define({.select = kRefItems}, std::move(references));
    // Follows the current procedure: moving fbdsItems to another row changes which references are
    // listed.
    fbdsRefItems.setMaster(&fbdsItems, "AUDIT_ID;ITEM_ID");

    fbdsAttachments.define({.select = kAttachments},
                           {Field{"FILE_ID", tr("File ID")}, Field{"FILE_NAME", tr("Name")},
                            Field{"FILE_DESCRIPTION", tr("Description")}, Field{"FILE_PINNED", tr("For Next Audit")},
                            Field{"FOLDER_ID"}.hidden()});
    fbdsAttachments.setMaster(&fbdsItems, "FOLDER_ID");

    // Masters stand before their details in this list, so that a detail finds its master already
    // open.
    for (DataSet* data : {&fbdsProgram, &fbdsItems, &fbdsRefItems, &fbdsAttachments}) {
        data->setReadOnly(true);
        data->open();
    }
}

// The destructor has to be defined where TAuditDataItemTemplateDM is a complete type, since FPaper
// deletes it and the header only declares the class.
TAuditDataItemProgramDM::~TAuditDataItemProgramDM()
{
    // Closes details before masters, and all four before the transaction they read in ends.
    // Nothing is written through it, so the rollback loses nothing.
    for (DataSet* data : {&fbdsAttachments, &fbdsRefItems, &fbdsItems, &fbdsProgram})
        data->close();
    ReadTransaction.rollback();
}

// The second argument is the translated caption, the last the fixed name by which templates find
// the data. Changing a fixed name would cut off the templates that use it, while a caption may
// change freely.
void TAuditDataItemProgramDM::AddDatasetsToReport(TReportDatasetList& report)
{
    // The engagement's common data are added only where that part is present; the report does
    // without them otherwise.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FItem.Method().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report);
    report.AddDataSet(fbdsProgram, tr("Program"), "Program");
    report.AddDataSet(fbdsItems, tr("Steps"), "Steps");
    report.AddDataSet(fbdsRefItems, tr("References"), "References");
    report.AddDataSet(fbdsAttachments, tr("Attachments"), "Attachments");
    // From here on the sets belong to FPaper, so they last as long as this module does.
    report.AddDataSet(FPaper->fbdsDocData, tr("Program") + "-" + tr("Data"), "Program-Data");
    report.AddDataSet(FPaper->fbdsAscertainments, tr("Ascertainments"), "Ascertainments");
    report.AddDataSet(FPaper->fbdsDetails, tr("Details"), "Details");
    report.AddDataSet(FPaper->qryIdentifiedRisks, tr("Identified risks"), "IdentifiedRisks");
    report.AddDataSet(FPaper->mtSFPErrors, tr("SFP Items"), "ErrorsInSFP");
    report.AddDataSet(FPaper->mtISErrors, tr("IS Items"), "ErrorsInIS");
    report.AddDataSet(FPaper->mtInfoError, tr("Diff in Disclosure"), "DiffInDisclosure");
}

TAuditDataItemProgramReport::TAuditDataItemProgramReport(IAuditDataItem& item, std::function<QString(qint64)> numberOf)
    : TAuditDataReportTemplate("Audit", "Program"),
      FData(std::make_unique<TAuditDataItemProgramDM>(item, std::move(numberOf)))
{
    // Has to follow the making of FData, whose constructor opens the data sets. DatasetList
    // belongs to the base, which is already built by now.
    FData->AddDatasetsToReport(DatasetList);
}

// Members are destroyed before the base, so the data sets are closed while DatasetList still
// exists.
TAuditDataItemProgramReport::~TAuditDataItemProgramReport() = default;

} // namespace quenley
