/*
 * Fills the lead-schedule ranges of a workbook from the item's data module and shows the sheet
 * that suits its one- or six-column layout. CheckWorkbook tests a workbook given as bytes,
 * FillLeadSchedule an open one before it changes it, both through CheckRanges. FillDocument
 * chooses between a full fill and a mere switch of the visible sheet, then hands over to the base
 * class. RegisterLeadScheduleWorkbooks ties the class to three workbook file types.
 */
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

// One of the two names is enough: a one-column engagement passes with "Document.LeadSchedule" or
// "Document.LeadSchedule1C", but a workbook that defines just "Document.LeadSchedule6C" is refused
// for it.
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
    // The try covers the opening alone, so a refusal by CheckRanges keeps its own message and is
    // not reported as a file that cannot be opened.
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
    const QString own = FItem.OneColumn() ? kOneColumn : kSixColumns;
    // Comes before the datasets are opened and any cell is written, so a refused workbook stays
    // unchanged.
    CheckRanges(workbook);
    const WaitCursor wait;
    TAuditDataItemLeadScheduleDM& dm = FItem.DM();
    dm.SetActiveTreeview(false);
    dm.OpenDatasets();
    // Either name may be undefined, as CheckRanges asks for just one; WriteLeadScheduleRange
    // passes over such a name. When both exist, both get the same rows.
    for (const QString& name : {kAnyLayout, own})
        WriteLeadScheduleRange(workbook, name, dm.mtLeadSchedule);
    ShowOwnLayout(workbook);
}

void TAuditDataItemLeadScheduleSpreadsheet::ShowOwnLayout(Workbook& workbook)
{
    // Shown first: a workbook keeps one sheet visible, so the other's could not be hidden while it is the only one.
    const bool oneColumn = FItem.OneColumn();
    // A workbook with just the common range has neither layout name, and its sheets keep their
    // visibility.
    if (const std::optional<CellRange> shown = workbook.namedRange(oneColumn ? kOneColumn : kSixColumns))
        shown->sheet().setVisible(true);
    if (const std::optional<CellRange> hidden = workbook.namedRange(oneColumn ? kSixColumns : kOneColumn))
        hidden->sheet().setVisible(false);
}

void TAuditDataItemLeadScheduleSpreadsheet::FillDocument(OfficeDocument& document, reflect::Object& data,
                                                         const QString& saveTo, bool infoOnly)
{
    // A completed or checked paper refreshes only its completion fields; its rows stay as they were filled last. The
    // sheet of the engagement's layout shows either way, that of the other layout is hidden.
    if (infoOnly)
        ShowOwnLayout(dynamic_cast<Workbook&>(document));
    else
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
