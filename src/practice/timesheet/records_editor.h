#pragma once

#include "practice/timesheet/timesheet_records_form.h"

namespace quenley {

/// The user's own work records outside the engagements: his changes stay in the window until Save, which writes them
/// all or, when the server refuses one, none, and Cancel drops them. The time to bill follows a change of the duration
/// or the activity while it still is the rounded time of the record as it was read; a time typed by hand stays until
/// the button of its cell rounds it again.
class TTimesheetFormEdit : public TTimesheetRecordsForm
{
    Q_DECLARE_TR_FUNCTIONS(TTimesheetFormEdit)

public:
    /// The time to bill made the rounded one; `forced` also over a time typed by hand.
    void UpdateBillingTime(bool forced);

protected:
    TTimesheetFormEdit();
    explicit TTimesheetFormEdit(const QDate& date);
    TTimesheetFormEdit(qint64 contractorID, const QString& contractorName);

    void OpenDate(const QDate& date) override;
    void OpenContractor(qint64 contractorID) override;
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    void BeforeApplyDataset(DataSet& dataSet, bool save) override;
    void AfterApplyDataset(DataSet& dataSet, bool save) override;

private:
    TTimesheetFormEdit(TTSEditType type, const QDate& date, qint64 contractorID, const QString& name);
    /// The rounded time of the record as it was read.
    qint64 ReadBillingTime() const;

    /// The time to bill that the window last rounded for the current record.
    Value FRounded;
    /// The records that the save being made updates.
    std::vector<Value> FUpdated;
};

} // namespace quenley
