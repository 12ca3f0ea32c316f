#pragma once

#include "core/modules/messaging.h"
#include "practice/timesheet/report/report_window.h"

namespace quenley {

/// The records with their client's identity and their engagement, beside the list of their clients: with "Group by
/// client" the records follow the client chosen. It writes one PDF for each chosen client and mails each client its
/// own records.
class TAuditTimesheetReportAllRecords : public TTimesheetReportForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditTimesheetReportAllRecords)

public:
    TAuditTimesheetReportAllRecords();
    ~TAuditTimesheetReportAllRecords() override;

    /// The records of one client only, the one current in the client list.
    void SetGroupByClient(bool on);

    std::unique_ptr<TReportTemplate> BuildReportTemplate() override;
    /// One PDF of template `templateName` in `folder` for each client, each with only that client's records, named by
    /// the client (and the period's end with `addToDate`). All of them or, after an error, none: the files are
    /// written aside and moved in place at the end. Gives the paths.
    QStringList ExportPerClient(const QString& templateName, const QString& folder, bool addToDate,
                                const std::vector<qint64>& clients);
    /// Queues a message to the client that is current, with the chosen template's PDF of that client's records.
    qint64 AddToQueue(const TComposedEmail& email);
    /// The client list's selected clients, or the current one.
    std::vector<qint64> ChosenClients() const;

    DataSet mtClients;
    DataGrid dgClients{"dgClients"};
    /// The template that mailed messages carry; none when empty.
    QString MailTemplate;

    Action acGroupByClient, acEMail;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void AfterReport() override;
    void DefaultPivot(PivotLayout& layout) override;
    void Export() override;

private:
    void FillClients();
    void FollowClient();
    /// Whether the records grid shows that record.
    bool Shows(const Row& record) const;
    void ExportClients();
    void SendEmail();
    QByteArray ClientPdf();

    Value FClient;
};

void RegisterTimesheetReport();

} // namespace quenley
