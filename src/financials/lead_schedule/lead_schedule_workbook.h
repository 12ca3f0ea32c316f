#pragma once

#include "engagement/file_plugins/spreadsheet_plugin.h"

namespace quenley {

class TAuditDataItemLeadSchedule;
class Workbook;

/// The workbook of a lead schedule. It is handled as a file paper's workbook is (the tickmarks' part, the XML maps, the
/// merge data in the defined names, the container or the desktop's program, the engagement file with its PDF), and
/// before the merge data its lead-schedule range is filled: "Document.LeadSchedule" for any engagement, and
/// "Document.LeadSchedule1C" or "Document.LeadSchedule6C" for the engagement's layout, whose sheet is shown while that
/// of the other layout is hidden. A completed or checked paper keeps the rows as they were filled last.
class TAuditDataItemLeadScheduleSpreadsheet : public TAuditDataItemFileSpreadsheet
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemLeadScheduleSpreadsheet)

public:
    explicit TAuditDataItemLeadScheduleSpreadsheet(TAuditDataItemLeadSchedule& item);

    /// Fills the lead-schedule ranges of an open workbook. A workbook with none of them is refused, and nothing of it
    /// is changed.
    void FillLeadSchedule(Workbook& workbook);
    /// Refuses, with a message that says why, a workbook that cannot be opened or that has no lead-schedule range.
    void CheckWorkbook(const QByteArray& plainWorkbook);

protected:
    void FillDocument(OfficeDocument& document, reflect::Object& data, const QString& saveTo, bool infoOnly) override;

private:
    void CheckRanges(const Workbook& workbook) const;
    /// Shows the sheet of the engagement's layout and hides that of the other.
    void ShowOwnLayout(Workbook& workbook);

    TAuditDataItemLeadSchedule& FItem;
};

void RegisterLeadScheduleWorkbooks();

} // namespace quenley
