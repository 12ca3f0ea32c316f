#pragma once

#include "platform/data/data_set.h"
#include "platform/data/field.h"
#include "platform/grid/grid_column.h"
#include "platform/grid/grid_handlers.h"

namespace quenley {

/// A time of day typed the way people do, shown as hours and minutes; text that is no time is refused.
Field TimesheetTimeField(const QString& name, const QString& label);
/// Whole minutes shown and typed as hours and minutes; blank text is none.
Field TimesheetMinutesField(const QString& name, const QString& label);
/// Whole minutes worked, read only, shown as hours and minutes; none as nothing worked ("0:00").
Field TimesheetWorkedMinutesField(const QString& name, const QString& label);
/// The footer of such a column: the sum as hours and minutes.
GridTotal TimesheetMinutesTotal();
/// A column of such minutes, standing right as numbers do, with that footer.
GridColumn TimesheetMinutesColumn(const QString& name);
/// Whole minutes as hours, which the statements read as `cast(MINUTES as numeric(18, 8)) / 60`: to eight places, so
/// that whatever sums them (a footer, a group, the pivot, a printed total) sums the hours and rounds once, where hours
/// rounded or cut to the cent in each record would make three records of twenty minutes 0.99 hours. Shown to the cent.
Field TimesheetHoursField(const QString& name, const QString& label);
/// The narrow check columns of `TO_BE_INVOICED` and `IS_INVOICED`, titled by an image with the field's label as its
/// hint; the second's cells read "Invoiced" or "Not invoiced" as text.
GridColumn ToBeInvoicedColumn();
GridColumn InvoicedColumn();

/// A record that an invoice billed: the server keeps its date, times, activity, time to bill and mark to invoice as
/// they were invoiced, and it is not deleted.
bool IsInvoicedRecord(const Row& record);
/// A record of a locked engagement: the server keeps it as it was recorded, and only its administrator, for whom the
/// records never read as locked, changes or deletes it.
bool IsLockedRecord(const Row& record);
/// Greys every cell of a locked record, which is for reading, as the windows grey what they show and do not let change.
void GreyLockedRecord(const GridCell& cell, CellStyle& style);
/// Whether a cell of a records grid may be typed into: every cell of a record not invoiced, and of an invoiced one
/// only its description and notes.
bool TimesheetCellMayChange(const GridCell& cell);

/// Checks a duration that the user typed for the current record of `records`: more than a day is refused, and over a
/// start and an end he is asked whether to clear them, which declining leaves as they were (Abort). `inUpdate` is set
/// while they are cleared, so that their handlers know it is not the user.
void CheckTypedDuration(DataSet& records, const Value& minutes, bool& inUpdate);

} // namespace quenley
