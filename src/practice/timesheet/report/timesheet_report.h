#pragma once

#include "core/modules/messaging.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/pivot/pivot_view.h"
#include "services/reports/report_template.h"
#include "ui/grid/pivot_layouts.h"
#include "ui/templates/base/template_form.h"

#include <QComboBox>
#include <QDateEdit>

namespace quenley {

/// The work records of a period in the scope that the user chooses (his own, all, his offices' clients', his office
/// mates', the engagements he leads), each with its client and engagement: in a grid, beside the list of their
/// clients, and in a pivot with its chart, drill-down and stored layouts. It prints them, exports the pivot, writes one
/// PDF for each chosen client, mails each client its own records, and invoices chosen records. The server decides
/// which records a scope holds.
class TAuditTimesheetReportAllRecords : public TVelTemplateFormRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TAuditTimesheetReportAllRecords)

public:
    static constexpr bool MultipleInstances = false;

    enum TScope { tsOwn, tsAll, tsClients, tsOffice, tsProjects };

    TAuditTimesheetReportAllRecords();
    ~TAuditTimesheetReportAllRecords() override;

    /// Reads the records again, as "Report" does.
    void Report();
    bool Loaded() const { return mtRecords.isOpen(); }
    void SetScope(TScope scope);
    TScope Scope() const { return FScope; }
    /// The records of one client only, the one current in the client list.
    void SetGroupByClient(bool on);

    /// The report of the records shown, or of those selected when several are.
    std::unique_ptr<TReportTemplate> BuildReportTemplate();
    /// One PDF of template `templateName` in `folder` for each client, each with only that client's records, named by
    /// the client (and the period's end with `addToDate`). All of them or, after an error, none: the files are
    /// written aside and moved in place at the end. Gives the paths.
    QStringList ExportPerClient(const QString& templateName, const QString& folder, bool addToDate,
                                const std::vector<qint64>& clients);
    /// Queues a message to the client that is current, with the chosen template's PDF of that client's records.
    qint64 AddToQueue(const TComposedEmail& email);
    /// The client list's selected clients, or the current one.
    std::vector<qint64> ChosenClients() const;
    /// The records' selected keys, or the current one.
    std::vector<qint64> ChosenRecords() const;

    Transaction ReadTransaction;
    DataSet mtRecords, mtClients;
    DataGrid dgClients{"dgClients"}, dgRecords{"dgRecords"};
    PivotView pgAnalysis;
    QDateEdit edFrom, edTo;
    QComboBox cbSettings;
    TPivotGridSettings FLayouts;
    /// The template that mailed messages carry; none when empty.
    QString MailTemplate;

    Action acOwn, acAll, acClients, acOffice, acProjects, acGroupByClient, acFirstRecord, acLastRecord, acReport;
    Action acNewSettings, acDeleteSettings, acSaveSettings, acExport, acEMail, acPrint, acInvoiceRecords, acClose;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;

private:
    void CloseRecords();
    void FillClients();
    void FollowClient();
    /// Whether the records grid shows that record.
    bool Shows(const Row& record) const;
    void FillSettings();
    void ApplySettings(int index);
    void NewSettings();
    void SaveSettings();
    void DeleteSettings();
    void Export();
    void ExportPivot();
    void ExportClients();
    void SendEmail();
    void Print();
    void Invoice();
    bool AnalysisShown() const;
    QString PeriodText(bool end) const;
    QByteArray ClientPdf();

    TScope FScope = tsOwn;
    Value FClient;
};

void RegisterTimesheetReport();

} // namespace quenley
