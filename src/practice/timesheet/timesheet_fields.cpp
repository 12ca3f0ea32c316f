/*
 * Supplies the fields, columns and checks that timesheet windows share, so that times and
 * durations read alike in each. Durations are held as whole minutes and turned into text only for
 * display, while typed text is parsed back into minutes or a time. The predicates on a row decide
 * what may change: a grid combines the one for locked engagements with the one for invoiced
 * records, as neither covers the other.
 */
#include "practice/timesheet/timesheet_fields.h"

#include "platform/data/value_format.h"
#include "practice/timesheet/timesheet_rules.h"

#include "platform/system/error.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

namespace quenley {
namespace {

/// Room for the title's image and the check box below it.
constexpr int kInvoicingColumnWidth = 28;

} // namespace

// Null and 0 stay distinct: null shows as blank, and clearing the text stores null. The time to
// bill relies on this, since only a null value counts as not yet filled in.
Field TimesheetMinutesField(const QString& name, const QString& label)
{
    return Field{name, label, FieldType::BigInt}
        .onGetText([](const Row&, const Value& value) {
            return value.isNull() ? QString() : FormatMinutesText(value.toInt64());
        })
        .onSetText(
            [](const QString& text) { return text.trimmed().isEmpty() ? Value() : Value(ParseMinutesText(text)); });
}

// Unlike TimesheetMinutesField, a missing value reads as zero minutes here. Only the text changes;
// the stored value stays null.
Field TimesheetWorkedMinutesField(const QString& name, const QString& label)
{
    return Field{name, label, FieldType::BigInt}.onGetText(
        [](const Row&, const Value& value) { return FormatMinutesText(value.isNull() ? 0 : value.toInt64()); });
}

Field TimesheetTimeField(const QString& name, const QString& label)
{
    // Edited as shown, to the minute: the record keeps no seconds.
    return Field{name, label, FieldType::Time}
        .format(TimesheetTimePattern(), TimesheetTimePattern())
        .onSetText([name](const QString& text) {
            // An empty optional means that the text could not be read as a time. The error carries
            // the field's name, which the lambda holds as its own copy because it runs long after
            // this function has returned.
            const std::optional<Value> time = ParseTimeText(text);
            if (!time)
                throw ValidationError(
                    QCoreApplication::translate("TAuditTimesheetFormEdit", "\"%1\" is no time of day.").arg(text),
                    {name});
            return *time;
        });
}

GridColumn ToBeInvoicedColumn()
{
    return GridColumn{"TO_BE_INVOICED"}.checkBox().exactWidth(kInvoicingColumnWidth).titleIcon(icon("to-be-invoiced"));
}

// An empty row counts as not invoiced, so callers may pass the current row of a dataset without
// records. IsLockedRecord works the same way.
bool IsInvoicedRecord(const Row& record)
{
    return record && record["IS_INVOICED"].toBool();
}

bool IsLockedRecord(const Row& record)
{
    return record && record["IS_LOCKED"].toBool();
}

void GreyLockedRecord(const GridCell& cell, CellStyle& style)
{
    if (IsLockedRecord(cell.row))
        style.greyed = true;
}

// Looks only at invoicing: a locked record that is not invoiced passes, so the caller has to test
// IsLockedRecord as well.
bool TimesheetCellMayChange(const GridCell& cell)
{
    return !IsInvoicedRecord(cell.row) || cell.is("WORK_DESCRIPTION") || cell.is("WORK_NOTES");
}

GridColumn InvoicedColumn()
{
    // Copied, exported or grouped by, a record reads whether it was invoiced.
    return GridColumn{"IS_INVOICED"}
        .checkBox()
        .exactWidth(kInvoicingColumnWidth)
        .titleIcon(icon("invoiced"))
        .text([](const Row& record) {
            return record["IS_INVOICED"].toBool()
                       ? QCoreApplication::translate("TTimesheetRecordsForm", "Invoiced")
                       : QCoreApplication::translate("TTimesheetRecordsForm", "Not invoiced");
        });
}

// Checks a typed duration before it replaces the start and end times. The range comes first, so
// nobody is asked to clear times for a value that would be refused anyway. `inUpdate` is the
// caller's flag: while it is set, changes made by code pass unchecked.
void CheckTypedDuration(DataSet& records, const Value& minutes, bool& inUpdate)
{
    if (inUpdate)
        return;
    // The server refuses such a record only at Save, in words that do not say which one or why.
    if (!minutes.isNull() && minutes.toInt64() < 0)
        throw ValidationError(QCoreApplication::translate("TAuditTimesheetFormEdit",
                                                          "A duration cannot be negative: %1 cannot be recorded.")
                                  .arg(FormatMinutesText(minutes.toInt64())),
                              {"DURATION_TIME"});
    // The limit itself is allowed: 1440 minutes, a full day, pass and 1441 do not.
    if (!minutes.isNull() && minutes.toInt64() > kMinutesInDay)
        throw ValidationError(QCoreApplication::translate("TAuditTimesheetFormEdit",
                                                          "A day has no more than 24 hours: %1 cannot be recorded "
                                                          "for one day.")
                                  .arg(FormatMinutesText(minutes.toInt64())),
                              {"DURATION_TIME"});
    // Only a complete pair of times leads to the question; with one of them missing the duration
    // is accepted and the other time stays.
    if (records["START_TIME"].isNull() || records["END_TIME"].isNull())
        return;
    if (!confirm(QCoreApplication::translate(
            "TAuditTimesheetFormEdit",
            "Start and end values are entered. Do you want to clear them and change duration?")))
        throw Abort();
    // Set while the two times are cleared, so that handlers which test the flag do not react to
    // these changes. The rollback restores the former value even if a set throws.
    const QScopedValueRollback<bool> updating(inUpdate, true);
    records.set("START_TIME", Value());
    records.set("END_TIME", Value());
}

Field TimesheetHoursField(const QString& name, const QString& label)
{
    return Field{name, label, FieldType::Decimal, 8}.format("0.00", "0.00");
}

// Adds up the minutes and formats only the sum, so 45 and 30 are totalled as 75 minutes. A sum
// over no values is null and reads as zero.
GridTotal TimesheetMinutesTotal()
{
    return {.function = Aggregate::Sum,
            .text = [](const Value& sum) { return FormatMinutesText(sum.isNull() ? 0 : sum.toInt64()); }};
}

GridColumn TimesheetMinutesColumn(const QString& name)
{
    // Its text is a number, written as hours and minutes: it stands right, as the numbers beside it do.
    return GridColumn{name}.align(Qt::AlignRight).footer(TimesheetMinutesTotal());
}

} // namespace quenley
