#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "ui/templates/data/data_modules.h"

#include <QCoreApplication>

#include <map>
#include <memory>

namespace quenley {

class TAuditDataItemChecklist;
class TAuditDataItemTemplateDM;
class TReportTemplate;

/// What a checklist's report prints: the paper with who completed and checked it, its questions in reading order as
/// they stand now (without those that the answers switch off or that are inactive), their references and attachments,
/// and what every paper's report has: its free texts, findings and errors. Made anew for each print, so that a print
/// shows the latest answers, and scores them.
class TAuditDataItemChecklistDM : public TTemplateDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemChecklistDM)

public:
    explicit TAuditDataItemChecklistDM(TAuditDataItemChecklist& item);
    ~TAuditDataItemChecklistDM() override;

    /// A template set of "Audit.Checklist" over these data and the engagement's common data. It refers to the data
    /// sets, so the module must outlive it.
    std::unique_ptr<TReportTemplate> GetReportTemplate();

    Transaction ReadTransaction;
    DataSet fbdsChecklist;
    DataSet fbdsItems;
    DataSet fbdsRefItems;
    DataSet fbdsAttachments;
    DataSet fbdsDocData;

private:
    TAuditDataItemChecklist& FItem;
    /// The findings and errors of the paper, as every paper's report has them.
    std::unique_ptr<TAuditDataItemTemplateDM> FPaper;
    /// The numbering of each question, by ID.
    std::map<qint64, QString> FNumbers;
    /// The score of the answers as the report reads them.
    int FScore = 0;
};

/// Has the engagement file read the checklists and their references for its reports by one statement each.
void RegisterChecklistReportArchiveReadings();

} // namespace quenley
