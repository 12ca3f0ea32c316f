#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "ui/templates/data/data_modules.h"

#include <QCoreApplication>

#include <memory>

namespace quenley {

class IAuditDataItem;
class TReportTemplate;

/// What a working paper's report prints: the paper with its marks and signers, its attached files, its free texts, its
/// findings with their details, the risks identified in it, its errors in the statements and the adjusting entries
/// raised from it, beside the engagement's
/// common data. The data stay open in a read-only transaction while the module lives.
class TAuditDataItemTemplateDM : public TTemplateDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemTemplateDM)

public:
    explicit TAuditDataItemTemplateDM(IAuditDataItem& item);
    ~TAuditDataItemTemplateDM() override;

    /// "Audit.File", or "Audit.File_1C" for an engagement with a one-column trial balance.
    QString ReportType() const;
    /// The report of the paper with all its data sets, of the type ReportType().
    std::unique_ptr<TReportTemplate> GetReportTemplate();
    /// Lets the user choose among the report's templates and print one.
    void ShowReports();

    Transaction ReadTransaction;
    DataSet fbdsDocument;
    DataSet fbdsDocData;
    DataSet fbdsAttachments;
    DataSet fbdsAscertainments;
    DataSet fbdsDetails;
    DataSet qryIdentifiedRisks;
    DataSet qrySFPItems;
    DataSet qryISItems;
    DataSet qryAssertions;
    DataSet mtInfoError;
    DataSet mtSFPErrors;
    DataSet mtISErrors;
    DataSet mtAdjustments;
    DataSet mtAdjustmentEntries;

private:
    IAuditDataItem& FItem;
};

/// The paper's free texts as its reports print them, by the master's ITEM_ID and AUDIT_ID.
void DefineDocumentData(DataSet& data);
/// The files of an attachment folder, by the master's FOLDER_ID, by name.
void DefineAttachmentList(DataSet& data);

/// What each document reads for its merge data, read for the whole engagement as its file is written.
void RegisterItemReportArchiveReadings();

} // namespace quenley
