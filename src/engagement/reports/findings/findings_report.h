#pragma once

#include "core/modules/engagement_reports.h"
#include "engagement/files/attachments_dm.h"
#include "engagement/model/cached_lists.h"
#include "engagement/reports/report_holders.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "services/reports/report_template.h"
#include "ui/templates/base/template_form.h"

#include <QCoreApplication>

namespace quenley {

class TAuditDataAttachmentsFrameTemplate;

/// The findings of the engagement, or of a section and those below it, with the details and the attached files of the
/// current one, read once through a read-only transaction of its own. The order key puts the findings into sections,
/// structures, processes or codes before the fixed order: risk level, highest first, then the paper.
class TAuditReportAscertainmentsDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportAscertainmentsDM)

public:
    TAuditReportAscertainmentsDM(IAuditDataMethod& engagement, qint64 stepID, const QString& orderBy);
    ~TAuditReportAscertainmentsDM();

    void OpenDatasets();
    void CloseDatasets();
    std::unique_ptr<TReportTemplate> GetReportTemplate();
    /// The ordering that an order key gives; one that is not listed gives the ordering by process.
    static QString OrderText(const QString& orderBy);

    Transaction ReadTransaction;
    DataSet fbdsAscertainments, fbdsDetails;
    TAuditDataAttachmentsTemplateDM DMAttachments;

private:
    void FollowFolder();

    IAuditDataMethod& FMethod;
    qint64 FStepID;
    int FOrder;
};

/// "Findings and recommendations": the engagement's findings report. It reads its data afresh each time it is shown,
/// and carries the engagement's findings to an offline copy and back.
class TAuditReportAscertainments : public TAuditReportBase,
                                   public IVelReportTemplateOwner,
                                   public IAuditReportAscertainments
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportAscertainments)

public:
    TAuditReportAscertainments(IAuditDataMethod& engagement, qint64 stepID = 0, QString orderBy = {});
    ~TAuditReportAscertainments() override;

    const QString& OrderBy() const { return FOrderBy; }
    /// Made on first use.
    TAuditReportAscertainmentsDM& DM();
    bool HasDM() const { return bool(FDM); }

    void Show() override;
    std::unique_ptr<TReportTemplate> GetReportTemplate() override { return DM().GetReportTemplate(); }
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;

    void ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base) override;
    void ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base) override;
    void ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base) override;
    void ExportOfflineDataToRawFile(Transaction& read, const QString& base) override;
    void ExportToRawFile(Transaction& read, const QString& base) override;
    void ImportFromRawFile(Transaction& write, const QString& base) override;

protected:
    void DoLoad() override;
    void DoUnload() override { FDM.reset(); }
    IReportForm* CreateReportForm() override;

private:
    QString FOrderBy;
    std::unique_ptr<TAuditReportAscertainmentsDM> FDM;
};

/// The findings in a grid whose column captions an administrator may rename, with the current finding's details and
/// attached files below; the paper's columns open the paper's menu.
class TAuditReportAscertainmentsForm : public TVelTemplateFormRibbon, public IReportForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportAscertainmentsForm)

public:
    explicit TAuditReportAscertainmentsForm(TAuditReportAscertainments& report);
    ~TAuditReportAscertainmentsForm() override;

    void ShowIt() override { TVelTemplateFormRibbon::ShowIt(); }
    void Close() override { TVelTemplateFormRibbon::Close(); }
    TGridList GetGridList() override;

    DataGrid dgAscertainments{"dgAscertainments"};
    DataGrid dgDetails{"dgDetails"};
    Action acPrint, acRefresh, acClose;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;

private:
    /// The paper's menu when the pointer is on one of the paper's columns.
    MenuItems PaperMenu();

    TAuditReportAscertainments& FReport;
    TAuditDataCachedItemsList FDataItems;
    TAuditDataAttachmentsFrameTemplate* FAttachments = nullptr;
};

/// Registers the report, its script objects, including the findings tables in a chosen order, and its help.
void RegisterAscertainmentsReport();

} // namespace quenley
