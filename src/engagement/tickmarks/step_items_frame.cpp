/*
 * Lists the papers of one step-item query in a read-only grid and acts on the paper in the current
 * row. The grid reads qryDocuments of the module given to the constructor. A double click goes
 * through OpenCurrent and a context menu through ShowItemMenu; both take the paper object from
 * CurrentItem, which asks the module for it. Commands that can alter the row's fields end in
 * RefreshCurrentRow, because the grid draws from the query and not from that object.
 */
#include "engagement/tickmarks/step_items_frame.h"

#include "engagement/files/attachments_form.h"
#include "engagement/views/popup_menus.h"
#include "methodology/model/item_kinds.h"
#include "platform/grid/grid.h"
#include "platform/widgets/theme/icons.h"

#include <QCursor>

namespace quenley {
namespace {

std::vector<GridChoice> KindChoices()
{
    std::vector<GridChoice> choices;
    for (const TStepItemType& kind : StepItemsFactory().Types())
        choices.push_back({kind.ID(), kind.Name(), icon(kind.IconName())});
    return choices;
}

} // namespace

TAuditDataStepItemsFrameTemplate::TAuditDataStepItemsFrameTemplate(TAuditDataStepItemsTemplateDM& dm) : FDM(dm) {}

Layout TAuditDataStepItemsFrameTemplate::BuildLayout()
{
    // Checked counts whoever checked, and with completion makes 3, which shows as checked as well; 0 shows nothing.
    const std::vector<GridChoice> states{{0, QString()},
                                         {1, tr("Completed"), icon("complete")},
                                         {2, tr("Checked"), icon("approve")},
                                         {3, tr("Checked"), icon("approve")}};
    // The order matters: the score column goes in at index 4, counted as ITEM_SHIF 0, ITEM_NAME 1,
    // ITEM_TYPE 2, ItemState 3, so it lands between the state and HAS_COMMENT. A column added
    // before ItemState needs that index raised. The query's fields must be defined by now, as
    // hasField decides on the score.
    std::vector<GridColumn> columns{
        GridColumn{"ITEM_SHIF"}.width(70), GridColumn{"ITEM_NAME"}.width(220),
        GridColumn{"ITEM_TYPE"}.choices(KindChoices()).width(140), GridColumn{"ItemState"}.choices(states).width(110),
        GridColumn{"HAS_COMMENT"}
            .title({})
            .titleIcon(icon("comment"))
            .titleHint(tr("Comments"))
            .choices({{0, tr("Without comment")}, {1, tr("With comment"), icon("comment")}})
            .iconOnly()
            .width(28),
        // Marked by an icon as the comments are, so that the description beside it
        // stays in sight.
        GridColumn{"ATTACHMENTS_COUNT"}
            .title({})
            .titleIcon(icon("attachment"))
            .titleHint(tr("Attachments count"))
            .iconOnly()
            .text([](const Row& row) {
                // The number gives way to words, so counts of 1 and 3 read alike here; the cell
                // hint below gives the number itself.
                return row["ATTACHMENTS_COUNT"].toInt() > 0 ? tr("With attachments") : tr("Without attachments");
            })
            .style([](const Row& row, CellStyle& style) {
                if (row["ATTACHMENTS_COUNT"].toInt() > 0)
                    style.icon = icon("attachment");
            })
            .width(28),
        // A long text as the name is, sharing the room with it: a stretching column would give its room up first.
        GridColumn{"ITEM_DESC"}.width(220)};
    // The control tests show their score beside the state.
    if (FDM.qryDocuments.hasField("DOCUMENT_SCORE"))
        columns.insert(columns.begin() + 4, GridColumn{"DOCUMENT_SCORE"}.width(60));
    for (const char* hidden :
         {"ITEM_NO", "COMPLETED", "COMPLETED_ON", "COMPLETED_BY_NAME", "CHECKED", "CHECKED_ON", "CHECKED_BY_NAME",
          "CHECKED_BY_MANAGER", "CHECKED_BY_MANAGER_ON", "CHECKED_BY_MANAGER_BY_NAME", "CHECKED_BY_PARTNER",
          "CHECKED_BY_PARTNER_ON", "CHECKED_BY_PARTNER_BY_NAME", "ITEM_TBD", "ITEM_TBC"})
        columns.push_back(GridColumn{hidden}.hidden());
    for (const char* internal : {"ITEM_ID", "AUDIT_ID", "STEP_ID", "FOLDER_ID", "CheckedBySomeone"})
        columns.push_back(GridColumn{internal}.internal());
    return Column{Grid{dgDocuments, FDM.qryDocuments}
                      .columns(std::move(columns))
                      .readOnly()
                      .multiSelect()
                      // It stands in a pane beside the record it belongs to: the columns share its width rather
                      // than push the description out of sight, and a row takes the lines its name and description
                      // need in the narrow room they are left.
                      .autoWidth()
                      .wrapText()
                      .navigator({}, NavigatorButton::Moves)
                      .cellHint([](const GridCell& cell) {
                          if (cell.is("ItemState"))
                              return TAuditDataStepItemsTemplateDM::ItemStateHint(cell.row);
                          if (cell.is("ATTACHMENTS_COUNT") && cell.row["ATTACHMENTS_COUNT"].toInt() > 0)
                              return tr("Attached files: %1").arg(cell.row["ATTACHMENTS_COUNT"].toInt());
                          return QString();
                      })
                      .onActivate([this] {
                          // There may be no current column; the empty name then falls through to
                          // opening the paper.
                          const GridColumn* column = dgDocuments.currentColumn();
                          OpenCurrent(column ? column->name() : QString());
                      })
                      .onContextMenu([this]() -> MenuItems {
                          // ShowItemMenu opens the menu itself at the cursor, so the grid is
                          // handed an empty list of items, with or without a paper on the row.
                          if (IAuditDataItem* item = CurrentItem())
                              ShowItemMenu(*item, QCursor::pos(), &dgDocuments, [this](int tag) {
                                  // The row is read again for these tags only. A new command that
                                  // changes a shown field must be added here or be covered by
                                  // ChangesItemRow, else the row keeps its old values.
                                  if (TMenuTag::ChangesItemRow(tag) || tag == TMenuTag::Edit ||
                                      tag == TMenuTag::Attachments || tag == TMenuTag::Comment ||
                                      tag == TMenuTag::GeneralSettings)
                                      FDM.RefreshCurrentRow();
                              });
                          return {};
                      })}
        .flush();
}

// Null for a closed list, for a row without an ID and for an ID the engagement has no paper for,
// so callers test the result.
IAuditDataItem* TAuditDataStepItemsFrameTemplate::CurrentItem()
{
    if (!FDM.qryDocuments.isOpen() || FDM.qryDocuments["ITEM_ID"].isNull())
        return nullptr;
    return FDM.CachedItem(FDM.qryDocuments["ITEM_ID"].toInt64());
}

// EditComment tells by its result whether the row needs reading again; the attachments form gives
// no such answer, so its row is read again each time. Any other column opens the paper and leaves
// the row as it is.
void TAuditDataStepItemsFrameTemplate::OpenCurrent(const QString& column)
{
    IAuditDataItem* item = CurrentItem();
    if (!item)
        return;
    if (column == "HAS_COMMENT") {
        if (item->EditComment())
            FDM.RefreshCurrentRow();
    } else if (column == "ATTACHMENTS_COUNT") {
        TAuditDataAttachmentsForm::Show(item->FileHolder());
        FDM.RefreshCurrentRow();
    } else {
        item->DefaultOpenAction();
    }
}

// A closed list gives no IDs, and selected rows without an ID are skipped.
std::vector<qint64> TAuditDataStepItemsFrameTemplate::GetSelectedIDs() const
{
    std::vector<qint64> ids;
    if (!FDM.qryDocuments.isOpen())
        return ids;
    for (const Row& row : dgDocuments.selectedRows())
        if (!row["ITEM_ID"].isNull())
            ids.push_back(row["ITEM_ID"].toInt64());
    return ids;
}

} // namespace quenley
