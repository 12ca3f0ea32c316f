#include "practice/timesheet/records_editor.h"

#include "core/modules/timesheet.h"
#include "platform/data/rows/row_writer.h"
#include "practice/timesheet/timesheet_fields.h"
#include "practice/timesheet/timesheet_rules.h"

#include <QScopedValueRollback>

namespace quenley {
namespace {

const Sql kRecords{"select RECORD_ID, RECORD_DATE, START_TIME, END_TIME, DURATION_TIME, CONTRACTOR_ID, ACTIVITY_ID, "
                   "WORK_DESCRIPTION, WORK_NOTES, TO_BE_INVOICED, IS_INVOICED, BILLING_TIME, IS_LOCKED "
                   "from VIEW_TIMESHEET_USER_RECORDS &where "
                   "order by RECORD_DATE, START_TIME, END_TIME, CONTRACTOR_NAME, ACTIVITY_NAME",
                   {{{"where", ""}},
                    {{"where", "where RECORD_DATE = :RECORD_DATE"}},
                    {{"where", "where CONTRACTOR_ID = :CONTRACTOR_ID"}},
                    {{"where", "where RECORD_ID = :OLD_RECORD_ID"}}}};
constexpr int kRefreshVariant = 3;
// The server draws the key of a new record and stamps the user as its employee.
const Sql kAdd{"select NEW_RECORD_ID as RECORD_ID from TIMESHEET_ADD_RECORD(null, :RECORD_DATE, :START_TIME, "
               ":END_TIME, :DURATION_TIME, :CONTRACTOR_ID, :ACTIVITY_ID, :WORK_DESCRIPTION, :WORK_NOTES, "
               ":TO_BE_INVOICED, :BILLING_TIME)"};
const Sql kUpdate{"execute procedure TIMESHEET_UPDATE_RECORD(:OLD_RECORD_ID, :RECORD_DATE, :START_TIME, :END_TIME, "
                  ":DURATION_TIME, :CONTRACTOR_ID, :ACTIVITY_ID, :WORK_DESCRIPTION, :WORK_NOTES, :TO_BE_INVOICED, "
                  ":BILLING_TIME)"};
const Sql kDelete{"execute procedure TIMESHEET_DELETE_RECORD(:OLD_RECORD_ID)"};
const Sql kIsStillThere{"select 1 from VIEW_TIMESHEET_USER_RECORDS where RECORD_ID = :RECORD_ID"};

} // namespace

TTimesheetFormEdit::TTimesheetFormEdit() : TTimesheetFormEdit(teAll, {}, 0, {}) {}

TTimesheetFormEdit::TTimesheetFormEdit(const QDate& date) : TTimesheetFormEdit(teDate, date, 0, {}) {}

TTimesheetFormEdit::TTimesheetFormEdit(qint64 contractorID, const QString& contractorName)
    : TTimesheetFormEdit(teContractor, {}, contractorID, contractorName)
{
}

TTimesheetFormEdit::TTimesheetFormEdit(TTSEditType type, const QDate& date, qint64 contractorID, const QString& name)
    : TTimesheetRecordsForm(tr("Timesheet"), type, date, contractorID, name)
{
    Define({.select = kRecords.variant(WhereVariant()),
            .key = {"RECORD_ID"},
            .insert = kAdd,
            .update = kUpdate,
            .remove = kDelete,
            .refresh = kRecords.variant(kRefreshVariant),
            .cached = true,
            .refreshAfterWrite = true},
           {TimesheetMinutesField("BILLING_TIME", tr("To Bill")).onSetText([](const QString& text) {
                return Value(ParseMinutesText(text));
            }),
            Field{"IS_LOCKED", tr("Locked engagement")}.hidden().readOnly()});
    ibdsMain.onChange("DURATION_TIME", [this] {
        if (!InUpdate)
            UpdateBillingTime(false);
    });
    ibdsMain.onChange("ACTIVITY_ID", [this] { UpdateBillingTime(false); });
    ibdsMain.afterScroll.add([this] { FRounded = Value(); });
    ibdsMain.newRow.add([this] { FRounded = Value(); });
    // The window keeps its records until Save: its two commands say so.
    for (const auto& [action, hint] : {std::pair{&acSave, tr("Save changes")}, {&acCancel, tr("Cancel changes")}}) {
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        action->setToolTip(keys.isEmpty() ? hint : QString("%1 (%2)").arg(hint, keys));
    }
}

void TTimesheetFormEdit::OpenDate(const QDate& date)
{
    AuditApp->Get<ITimesheet>().TimesheetForDate(date);
}

void TTimesheetFormEdit::OpenContractor(qint64 contractorID)
{
    AuditApp->Get<ITimesheet>().TimesheetForContractor(contractorID);
}

qint64 TTimesheetFormEdit::ReadBillingTime() const
{
    const Row activity = qryActivities.findAnywhere("ACTIVITY_ID", ibdsMain.oldValue("ACTIVITY_ID"));
    const Value duration = ibdsMain.oldValue("DURATION_TIME");
    return activity ? RoundedBillingTime(duration.isNull() ? 0 : duration.toInt64(), activity["ACTIVITY_MIN_QTY"],
                                         activity["ACTIVITY_ROUND_TO"])
                    : 0;
}

void TTimesheetFormEdit::UpdateBillingTime(bool forced)
{
    if (ibdsMain.isOpen() && (IsLockedRecord(ibdsMain.current()) || IsInvoicedRecord(ibdsMain.current())))
        return;
    if (!forced) {
        if (ibdsMain["ACTIVITY_ID"].isNull())
            return;
        // A time to bill that is neither the rounded one of the record as read nor the one rounded since was set by
        // hand.
        const Value billing = ibdsMain["BILLING_TIME"];
        if (!billing.isNull() && billing.toInt64() != ReadBillingTime() && billing != FRounded)
            return;
    }
    const QScopedValueRollback<bool> updating(InUpdate, true);
    FRounded = CalcBillingTime();
    ibdsMain.set("BILLING_TIME", FRounded);
}

void TTimesheetFormEdit::BeforeApplyDataset(DataSet& dataSet, bool save)
{
    TTimesheetRecordsForm::BeforeApplyDataset(dataSet, save);
    FUpdated.clear();
    if (!save || &dataSet != &ibdsMain)
        return;
    for (const Row& row : ibdsMain.rows()) {
        if (ibdsMain.changeOf(row.id()) == ChangeKind::Update)
            FUpdated.push_back(row.oldValue("RECORD_ID"));
    }
}

// The procedure leaves a record that is no longer the user's, deleted by a colleague meanwhile, as it is and says
// nothing: the save is refused, as a data set refuses such a row, and everything it wrote is taken back.
void TTimesheetFormEdit::AfterApplyDataset(DataSet& dataSet, bool save)
{
    TTimesheetRecordsForm::AfterApplyDataset(dataSet, save);
    if (!save || &dataSet != &ibdsMain)
        return;
    Transaction& written = *ibdsMain.writeTransaction();
    for (const Value& record : std::exchange(FUpdated, {})) {
        if (!written.row(kIsStillThere, {{"RECORD_ID", record}}))
            throw RowWriter::rowIsGone();
    }
}

Grid TTimesheetFormEdit::MainGrid()
{
    return TTemplateDBGridForm::MainGrid()
        .newItemRow()
        .multiSelect()
        .searchPanel()
        .contextMenu({acDate, acClient})
        // The server keeps the time of a locked engagement as it was recorded: its records are for reading here. Of
        // an invoiced record it keeps what the invoice billed, so only its description and notes change.
        .canEdit([](const GridCell& cell) { return !IsLockedRecord(cell.row) && TimesheetCellMayChange(cell); })
        .canRemove([](const Row& row) { return !IsLockedRecord(row) && !IsInvoicedRecord(row); })
        .style(GreyLockedRecord)
        .columns(Columns({},
                         GridColumn{"BILLING_TIME"}.button([this] { UpdateBillingTime(true); }, "ellipsis",
                                                           tr("Rounded time to bill")),
                         TBillingPlace::AfterDescription));
}

std::vector<RibbonGroup> TTimesheetFormEdit::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    groups.insert(groups.begin(), {"dxbTimesheet", tr("Timesheet"), {acNotes, acDate, acClient}});
    return groups;
}

} // namespace quenley
