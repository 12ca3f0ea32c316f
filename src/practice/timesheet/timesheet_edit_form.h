#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

enum TAuditTSEditType : int { ateAll, ateDate, ateContractor };

/// The user's own work records: all of them, those of one day or those of one client, each with the engagement it was
/// spent on. Every record is written as soon as it is posted. Time is typed the way people do (9.30, 9,30, 9:30:15;
/// a duration as 1:30, 1.30 or 2), the next record starts where the current one ended, and the time to bill follows
/// the activity's minimum and step.
class TAuditTimesheetFormEdit : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditTimesheetFormEdit)

public:
    /// One window for each day and each client.
    static constexpr bool MultipleInstances = true;

    TAuditTSEditType EditType() const { return FEditType; }
    QDate Date() const { return FDate; }
    qint64 ContractorID() const { return FContractorID; }

    /// The rounded time to bill of the current record.
    qint64 CalcBillingTime() const;
    /// Sets it, and posts a record that was not being edited.
    void SetBillingTime();

    DataSet& qryActivities = AddDataSet();
    DataSet& qryContractors = AddDataSet();
    DataSet& qryProjectsFilter = AddDataSet();
    Action acDate, acClient, acPrint, acNotes;

protected:
    TAuditTimesheetFormEdit();
    explicit TAuditTimesheetFormEdit(const QDate& date);
    explicit TAuditTimesheetFormEdit(qint64 contractorID, const QString& contractorName);

    QString StoragePath() const override;
    Grid MainGrid() override;
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    TAuditTimesheetFormEdit(TAuditTSEditType type, const QDate& date, qint64 contractorID, const QString& caption);
    void Define();
    void NewRecord();
    void BeforePost();
    void ClientChanged();
    void DurationTyped(const Value& minutes);
    void TimeChanged();
    /// Shows the engagements of the current record's client.
    void FilterEngagements();
    void Print();

    TAuditTSEditType FEditType;
    QDate FDate;
    qint64 FContractorID = 0;
    Value FLastDate, FLastTime;
    /// While the program, not the user, sets a time or the duration.
    bool InUpdate = false;
    bool FNotesShown = true;
};

} // namespace quenley
