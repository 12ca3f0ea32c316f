#include "financials/lead_schedule/lead_schedule_workbook.h"

#include "financials/lead_schedule/lead_schedule_item.h"
#include "financials/lead_schedule/lead_schedule_range.h"
#include "platform/office/workbook.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"

namespace quenley {
namespace {

const QString kAnyLayout = "Document.LeadSchedule";
const QString kOneColumn = "Document.LeadSchedule1C";
const QString kSixColumns = "Document.LeadSchedule6C";

} // namespace

TAuditDataItemLeadScheduleSpreadsheet::TAuditDataItemLeadScheduleSpreadsheet(TAuditDataItemLeadSchedule& item)
    : TAuditDataItemFileSpreadsheet(item), FItem(item)
{
}

void TAuditDataItemLeadScheduleSpreadsheet::CheckRanges(const Workbook& workbook) const
{
    const QString own = FItem.OneColumn() ? kOneColumn : kSixColumns;
    if (!workbook.namedRange(kAnyLayout) && !workbook.namedRange(own))
        throw Error(tr("The workbook has no range named \"%1\" or \"%2\" for the lead schedule; it is left as it "
                       "was.")
                        .arg(kAnyLayout, own));
}

void TAuditDataItemLeadScheduleSpreadsheet::CheckWorkbook(const QByteArray& plainWorkbook)
{
    const WaitCursor wait;
    std::unique_ptr<Workbook> workbook;
    try {
        workbook = std::make_unique<Workbook>(plainWorkbook);
    } catch (const std::exception& error) {
        throw Error(tr("The file cannot be opened as a workbook, so it is not stored: %1")
                        .arg(QString::fromUtf8(error.what())));
    }
    CheckRanges(*workbook);
}

void TAuditDataItemLeadScheduleSpreadsheet::FillLeadSchedule(Workbook& workbook)
{
    const bool oneColumn = FItem.OneColumn();
    const QString own = oneColumn ? kOneColumn : kSixColumns;
    const QString other = oneColumn ? kSixColumns : kOneColumn;
    CheckRanges(workbook);
    const WaitCursor wait;
    TAuditDataItemLeadScheduleDM& dm = FItem.DM();
    dm.SetActiveTreeview(false);
    dm.OpenDatasets();
    for (const QString& name : {kAnyLayout, own})
        WriteLeadScheduleRange(workbook, name, dm.mtLeadSchedule);
    if (const std::optional<CellRange> hidden = workbook.namedRange(other))
        hidden->sheet().setVisible(false);
    if (const std::optional<CellRange> shown = workbook.namedRange(own))
        shown->sheet().setVisible(true);
}

void TAuditDataItemLeadScheduleSpreadsheet::FillDocument(OfficeDocument& document, reflect::Object& data,
                                                         const QString& saveTo, bool infoOnly)
{
    // A completed or checked paper refreshes only its completion fields; its rows stay as they were filled last.
    if (!infoOnly)
        FillLeadSchedule(dynamic_cast<Workbook&>(document));
    TAuditDataItemFileSpreadsheet::FillDocument(document, data, saveTo, infoOnly);
}

void RegisterLeadScheduleWorkbooks()
{
    for (const TLSWorkingPaperType type : {wptXLS, wptXLSX, wptXLSM})
        TAuditDataLeadSchedulePlugins::RegisterPlugin(type, [](TAuditDataItemLeadSchedule& item) {
            return std::make_unique<TAuditDataItemLeadScheduleSpreadsheet>(item);
        });
}

} // namespace quenley
