#include "engagement/files/item_report_dm.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/services/reports.h"
#include "core/services/vel_services.h"
#include "core/types/audit_types.h"

namespace quenley {
namespace {

const Sql kDocument{
    "select AUDIT_ID, ITEM_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_EXPECTED_DURATION, COMPLETED, "
    "COMPLETED_ON, COMPLETED_BY, COMPLETED_BY_NAME, COMPLETED_BY_INITIALS, CHECKED, CHECKED_ON, CHECKED_BY, "
    "CHECKED_BY_NAME, CHECKED_BY_INITIALS, CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY, "
    "CHECKED_BY_MANAGER_BY_NAME, CHECKED_BY_MANAGER_BY_INITIALS, CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON, "
    "CHECKED_BY_PARTNER_BY, CHECKED_BY_PARTNER_BY_NAME, CHECKED_BY_PARTNER_BY_INITIALS, COMMENT, FOLDER_ID "
    "from VIEW_REP_AUDIT_DOCUMENTS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kDocData{"select ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION, CONTROLLER_COMMENT, CUSTOMER_QUESTIONS, "
                   "CUSTOMER_QUESTIONS_DISCUSSED, DOCUMENT_MORE_INFO, NEXTAUDIT_NOTE, DOCUMENT_NOTE, "
                   "PREVAUDIT_QUESTIONS, PREVAUDIT_QUESTIONS_DISCUSSED, DOCUMENT_REFERENCES, TEAM_QUESTIONS, "
                   "TEAM_QUESTIONS_DISCUSSED, DOCUMENT_TYPE_INFO, DOCUMENT_PROCEDURES "
                   "from VIEW_AD_DOCUMENT_DATA where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kAttachments{"select FILE_ID, FILE_NAME, FILE_DESCRIPTION, FILE_PINNED, FOLDER_ID "
                       "from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :FOLDER_ID order by FILE_NAME"};

} // namespace

TAuditDataItemTemplateDM::TAuditDataItemTemplateDM(IAuditDataItem& item)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      fbdsDocument(ReadTransaction),
      fbdsDocData(ReadTransaction),
      fbdsAttachments(ReadTransaction),
      FItem(item)
{
    std::vector<Field> document{Field{"AUDIT_ID"}.hidden(),
                                Field{"ITEM_ID"}.hidden(),
                                Field{"ITEM_NO", tr("Number"), FieldType::Integer},
                                Field{"ITEM_SHIF", tr("Code")},
                                Field{"ITEM_NAME", tr("Name")},
                                Field{"ITEM_DESC", tr("Description")},
                                Field{"ITEM_EXPECTED_DURATION", tr("Estimated time")}.format("#,##0.00", "0.00")};
    // Each mark with its date, who set it, and his name and initials.
    for (const auto& [mark, label] : {std::pair{"COMPLETED", tr("Completed")}, std::pair{"CHECKED", tr("Checked")},
                                      std::pair{"CHECKED_BY_MANAGER", tr("Checked by manager")},
                                      std::pair{"CHECKED_BY_PARTNER", tr("Checked by partner")}}) {
        const QString prefix = mark;
        document.push_back(Field{prefix, label});
        document.push_back(Field{prefix + "_ON", label + " " + tr("on")});
        document.push_back(Field{prefix + "_BY", label + " " + tr("by")});
        document.push_back(Field{prefix + "_BY_NAME", label + " " + tr("by Name")});
        document.push_back(Field{prefix + "_BY_INITIALS", label + " " + tr("by Initials")});
    }
    document.push_back(Field{"COMMENT", tr("Comment"), FieldType::Memo});
    document.push_back(Field{"FOLDER_ID"}.hidden());
    fbdsDocument.define({.select = kDocument}, std::move(document));
    fbdsDocument.setParams({{"ITEM_ID", item.ID()}, {"AUDIT_ID", item.Method().AuditID()}});

    fbdsDocData.define({.select = kDocData},
                       {Field{"DOCUMENT_CONCLUSION", tr("Findings"), FieldType::Memo},
                        Field{"CONTROLLER_COMMENT", tr("Reviewer's comments"), FieldType::Memo},
                        Field{"CUSTOMER_QUESTIONS", tr("Issues to discuss with the customer"), FieldType::Memo},
                        Field{"CUSTOMER_QUESTIONS_DISCUSSED", tr("Issues to discuss with the client Discussed")},
                        Field{"DOCUMENT_MORE_INFO", tr("Document more information"), FieldType::Memo},
                        Field{"NEXTAUDIT_NOTE", tr("Issues for subsequent audit"), FieldType::Memo},
                        Field{"DOCUMENT_NOTE", tr("Note"), FieldType::Memo},
                        Field{"PREVAUDIT_QUESTIONS", tr("Issues from previous audit"), FieldType::Memo},
                        Field{"PREVAUDIT_QUESTIONS_DISCUSSED", tr("Issues from previous audit Discussed")},
                        Field{"DOCUMENT_REFERENCES", tr("References"), FieldType::Memo},
                        Field{"TEAM_QUESTIONS", tr("Issues to discuss with the team"), FieldType::Memo},
                        Field{"TEAM_QUESTIONS_DISCUSSED", tr("Issues to discuss with the team Discussed")},
                        Field{"DOCUMENT_TYPE_INFO", tr("Document type information"), FieldType::Memo},
                        Field{"DOCUMENT_PROCEDURES", tr("Procedures"), FieldType::Memo}});
    fbdsDocData.setMaster(&fbdsDocument, "ITEM_ID;AUDIT_ID");

    fbdsAttachments.define({.select = kAttachments},
                           {Field{"FILE_ID", tr("File ID")}, Field{"FILE_NAME", tr("Name")},
                            Field{"FILE_DESCRIPTION", tr("Description")}, Field{"FILE_PINNED", tr("For Next Audit")}});
    fbdsAttachments.setMaster(&fbdsDocument, "FOLDER_ID");

    for (DataSet* data : {&fbdsDocument, &fbdsDocData, &fbdsAttachments}) {
        data->setReadOnly(true);
        data->open();
    }
}

TAuditDataItemTemplateDM::~TAuditDataItemTemplateDM()
{
    for (DataSet* data : {&fbdsAttachments, &fbdsDocData, &fbdsDocument})
        data->close();
    ReadTransaction.rollback();
}

QString TAuditDataItemTemplateDM::ReportType() const
{
    bool oneColumn = false;
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        oneColumn =
            FItem.Method().Part<IAuditDataCommonDatasets>().Audit()["AUDIT_ACCOUNTING_TYPE"].toInt() == aatTB1Col;
    return oneColumn ? "Audit.File_1C" : "Audit.File";
}

void TAuditDataItemTemplateDM::ShowReports()
{
    std::vector<TReportData> data{{fbdsDocument, tr("Documents"), "Document"},
                                  {fbdsAttachments, tr("Attachments"), "Attachments"},
                                  {fbdsDocData, tr("Document") + "-" + tr("Data"), "Document-Data"}};
    if (HasEngagementPart<IAuditDataCommonDatasets>()) {
        IAuditDataCommonDatasets& common = FItem.Method().Part<IAuditDataCommonDatasets>();
        for (const char* name : {"qryOrganisation", "qryContractor", "qryAudit", "qryTeam", "qryTeamLeader",
                                 "qryManager", "qryPartner", "qryCurrentUser", "qryHeadOffice"})
            if (DataSet* set = common.GetDataset(name))
                data.push_back({*set, name});
    }
    VelServices->Get<IVelReports>().ShowReports(ReportType(), data);
}

} // namespace quenley
