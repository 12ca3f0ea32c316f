#pragma once

#include "platform/data/sql.h"

#include <QString>

namespace quenley {

/// What tells the analysis of the statement of financial position from that of the income statement.
struct TStatementTwin
{
    const Sql& Lines;     ///< The lines with their values and what the team decided, by ITEM_NO.
    const Sql& Risks;     ///< The risks linked to the line :ITEM_ID.
    const Sql& Save;      ///< Stores the current line.
    const Sql& Activated; ///< The papers that the line :ITEM_ID activates.
    const Sql& RawRows;   ///< The engagement's stored rows, as they travel.
    const Sql& RawApply;  ///< Writes one of them back.
    /// On an offline copy, the rows that it made (`variant(0)`) and those that came with the engagement and it changed
    /// (`variant(1)`), each naming the columns that the copy changed; on the server, the update that writes only those.
    const Sql& OfflineRows;
    const Sql& OfflineUpdate;
    /// Counts the server's row of the line :<LineColumn> as the member sees it; the rows' table and their line's
    /// column, by which a return records the rows that it brought.
    const Sql& OfflinePresent;
    const char* Table;
    const char* LineColumn;
    const char* SyncView; ///< Through which a return writes, and which counts what it skips.
    const char* RawSuffix;
    const char* Caption; ///< Of the window.
    const char* Title;   ///< Of the engagement file's entry.
    const char* ReportName;
    const char* LinesDataSet; ///< The report's data set of the lines: its identifier.
    const char* LinesCaption;
    int HelpContext;
};

const TStatementTwin& StatementFPTwin();
const TStatementTwin& IncomeStatementTwin();

} // namespace quenley
