#pragma once

#include "practice/timesheet/timesheet_records_form.h"
#include "services/reports/report_template.h"

namespace quenley {

using TAuditTSEditType = TTSEditType;
inline constexpr TTSEditType ateAll = teAll, ateDate = teDate, ateContractor = teContractor;

/// The user's own work records, each with the engagement it was spent on: the window that the main window and the
/// clients' menus open. Every record is written as soon as it is posted, and the time to bill follows the user's
/// settings: filled when empty, or asked for when it differs from the rounded time.
class TAuditTimesheetFormEdit : public TTimesheetRecordsForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditTimesheetFormEdit)

public:
    /// Sets the rounded time to bill, and posts a record that was not being edited.
    void SetBillingTime();
    /// The rows selected, or all of them when none is.
    std::unique_ptr<TReportTemplate> GetReportTemplate();

    DataSet& qryProjectsFilter = AddDataSet();
    Action acPrint;

protected:
    TAuditTimesheetFormEdit();
    explicit TAuditTimesheetFormEdit(const QDate& date);
    TAuditTimesheetFormEdit(qint64 contractorID, const QString& contractorName);

    void OpenDate(const QDate& date) override;
    void OpenContractor(qint64 contractorID) override;
    void NewRecord() override;
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    TAuditTimesheetFormEdit(TTSEditType type, const QDate& date, qint64 contractorID, const QString& name);
    void Define();
    void BillOnPost();
    void ClientChanged();
    /// Shows the engagements of the current record's client.
    void FilterEngagements();
};

} // namespace quenley
