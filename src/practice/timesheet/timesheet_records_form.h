#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// Which of the user's own records a records window shows.
enum TTSEditType : int { teAll, teDate, teContractor };

/// What the records windows of a timesheet share: all of the user's own records, those of one day or those of one
/// client; time typed the way people do (9.30, 9,30, 9:30:15; a duration as 1:30, 1.30 or 2); the next record
/// starting where the current one ended; an end before the start and more than a day refused; the time to bill
/// rounded by the activity's minimum and step. A window of each kind for each day and each client.
class TTimesheetRecordsForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TTimesheetRecordsForm)

public:
    static constexpr bool MultipleInstances = true;

    TTSEditType EditType() const { return FEditType; }
    QDate Date() const { return FDate; }
    qint64 ContractorID() const { return FContractorID; }

    /// The rounded time to bill of the current record, by its activity's minimum and step; 0 without an activity.
    qint64 CalcBillingTime() const;

    DataSet& qryActivities = AddDataSet();
    DataSet& qryContractors = AddDataSet();
    Action acDate, acClient, acNotes;

protected:
    /// `caption` is the window's own; the day's date or the client's name follows it.
    TTimesheetRecordsForm(const QString& caption, TTSEditType type, const QDate& date, qint64 contractorID,
                          const QString& contractorName);

    /// The same window for another day or client.
    virtual void OpenDate(const QDate& date) = 0;
    virtual void OpenContractor(qint64 contractorID) = 0;
    /// A new record's own values, after the mode's, the start and "To be invoiced".
    virtual void NewRecord() {}
    /// After the duration was typed and start and end cleared.
    virtual void DurationChanged() {}

    /// The lists, and the records' rules; `fields` are those of the records besides the ones all windows have.
    void Define(DataSource records, std::vector<Field> fields);
    /// The mode's condition among `variants` of a select: all, a day's, a client's.
    int WhereVariant() const { return FEditType == teDate ? 1 : FEditType == teContractor ? 2 : 0; }
    /// The checks of the start, the end and the day that every post runs.
    void CheckTimes();
    /// Where the time to bill stands: after the description, before the marks of invoicing, or at the end.
    enum class TBillingPlace { AfterDescription, Last };
    /// The columns that every window has, with `own` before the description and `billing` where `place` says.
    std::vector<GridColumn> Columns(std::vector<GridColumn> own, GridColumn billing, TBillingPlace place);

    QString StoragePath() const override;
    Layout BuildLayout() override;

    /// While the program, not the user, sets a time or the duration.
    bool InUpdate = false;

private:
    void Chain();
    void TimeChanged();
    void DurationTyped(const Value& minutes);

    TTSEditType FEditType;
    QDate FDate;
    qint64 FContractorID = 0;
    Value FLastDate, FLastTime;
    bool FNotesShown = true;
};

} // namespace quenley
