#pragma once

#include "engagement/reports/audit_report_template.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "ui/templates/data/data_modules.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

namespace quenley {

class IAuditDataItem;
class TAuditDataItemTemplateDM;

/// What the "Program" report prints of an audit program: the paper, its effective procedures depth-first with their
/// notes and marks, the papers they refer to and their attached files, and what every paper's report has: its free
/// texts, findings, identified risks and errors. Made for one print and read as it is made, so that every print shows
/// what is stored then.
class TAuditDataItemProgramDM : public TTemplateDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemProgramDM)

public:
    /// `numberOf` gives the numbering that a procedure shows in the paper's window.
    TAuditDataItemProgramDM(IAuditDataItem& item, std::function<QString(qint64)> numberOf);
    ~TAuditDataItemProgramDM() override;

    /// Hands a report these data sets and the engagement's common data under the names its templates use.
    void AddDatasetsToReport(TReportDatasetList& report);

    Transaction ReadTransaction;
    DataSet fbdsProgram;
    DataSet fbdsItems;
    DataSet fbdsRefItems;
    DataSet fbdsAttachments;

private:
    IAuditDataItem& FItem;
    /// The data that the reports of all papers share.
    std::unique_ptr<TAuditDataItemTemplateDM> FPaper;
};

/// The "Program" report of one print, which keeps the data it prints.
class TAuditDataItemProgramReport : public TAuditDataReportTemplate
{
public:
    TAuditDataItemProgramReport(IAuditDataItem& item, std::function<QString(qint64)> numberOf);
    ~TAuditDataItemProgramReport() override;

    TAuditDataItemProgramDM& Data() { return *FData; }

private:
    std::unique_ptr<TAuditDataItemProgramDM> FData;
};

} // namespace quenley
