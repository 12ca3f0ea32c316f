#pragma once

#include "platform/data/data_set.h"

namespace quenley {

class Workbook;

/// Fills a workbook's range of a lead schedule with the rows of `rows` (in running order), keeping what the auditor
/// wrote beside each account with that account across refills.
///
/// The range's first row is its header: TRUE in its first cell marks it to be filled, and each further cell names a
/// field of the rows, holds a formula, or anything else. Below it one row per lead-schedule row; its first column keeps
/// the account of each account row, so that the next fill finds the row again, wherever new accounts or lines came
/// in. Accounts that are gone are moved below the range and struck out, with their content; new ones get rows. Every
/// row takes the header's formats, headings are bold, sizes follow the level, totals are italic and their names right
/// aligned, and a header's formula is copied into every row of its column.
///
/// A name that the workbook does not define, or whose first cell is not TRUE, is left as it is.
void WriteLeadScheduleRange(Workbook& workbook, const QString& name, const DataSet& rows);

} // namespace quenley
