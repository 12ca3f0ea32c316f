/*
 * Lets the user mark several papers and returns their IDs. The constructor opens the list at once
 * in a read-only transaction of the form's own, filtered in SQL to the papers whose content the
 * user may change. SelectItems() shows the window and collects the IDs from the grid before the
 * form goes.
 */
#include "engagement/tickmarks/select_items_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement.h"
#include "core/rights/element_access.h"
#include "methodology/model/item_kinds.h"
#include "platform/grid/grid.h"
#include "platform/widgets/theme/icons.h"

namespace quenley {
namespace {

// A link adds to the linked paper's evidence, which the server lets change only as what is written in the paper may:
// at full access, before any review mark, and, below a controller, before another member completed it. On an embedded
// database every member is a controller.
const Sql kItems{"select I.ITEM_ID, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_TYPE "
                 "from (select P.*, iif(:UNCHECKED = 1, 4, P.ACTUAL_ACCESS_LEVEL) as PAPER_LEVEL "
                 "from VIEW_USER_AUDIT_STEP_ITEMS_NC P where P.AUDIT_ID = :AUDIT_ID and P.ITEM_ACTIVE = 1) I "
                 "where I.PAPER_LEVEL >= 3 and I.CHECKED = 0 and I.CHECKED_BY_MANAGER = 0 and I.CHECKED_BY_PARTNER = 0 "
                 "and (I.COMPLETED = 0 or I.PAPER_LEVEL = 4 or I.COMPLETED_BY = :EMPLOYEE_ID) "
                 "order by I.ITEM_SHIF, I.ITEM_NAME"};

} // namespace

// ReadTransaction is declared ahead of qryItems in the class because the data set is built on it;
// that order has to stay.
TAuditDataSelectItemsForm::TAuditDataSelectItemsForm(IAuditDataMethod& method)
    : TTemplateSDIForm(
          {.Caption = tr("Select working papers"), .Icon = "document", .HelpContext = 211121, .Size = {70, 24}}),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      acSelect(
          this, "acSelect", tr("Select"), "ok",
          {.shortcut = "Return", .run = [this] { Close(mrOk); }, .enabled = [this] { return !qryItems.isEmpty(); }}),
      acCancelSelect(this, "acCancelSelect", tr("Cancel"), "cancel",
                     {.shortcut = "Esc", .run = [this] { Close(mrCancel); }})
{
    qryItems.define({.select = kItems, .key = {"ITEM_ID"}},
                    {Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"ITEM_SHIF", tr("Code")},
                     Field{"ITEM_NAME", tr("Name")}, Field{"ITEM_TYPE", tr("Type")}});
    // With UNCHECKED = 1 each paper counts as level 4, so completion by someone else no longer
    // hides it, while a review mark still does. With 0 the member's own level counts: at level 3 a
    // completed paper is listed only if COMPLETED_BY is this employee, and at level 2 none is.
    qryItems.open({{"AUDIT_ID", method.AuditID()},
                   {"UNCHECKED", EngagementAccessChecked() ? 0 : 1},
                   {"EMPLOYEE_ID", CurrentEmployeeID()}});
}

Layout TAuditDataSelectItemsForm::BuildLayout()
{
    // ITEM_TYPE holds the ID of a kind; these choices let the column show the kind's name and icon
    // in its place.
    std::vector<GridChoice> kinds;
    for (const TStepItemType& kind : StepItemsFactory().Types())
        kinds.push_back({kind.ID(), kind.Name(), icon(kind.IconName())});
    return Column{Grid{grItems, qryItems}
                      .columns({GridColumn{"ITEM_SHIF"}.width(80), GridColumn{"ITEM_NAME"}.stretch(),
                                GridColumn{"ITEM_TYPE"}.choices(std::move(kinds)).width(150)})
                      .readOnly()
                      .multiSelect()
                      .onActivate(acSelect),
                  Buttons{Button{acSelect}.primary(), acCancelSelect}};
}

// Reads the rows through the grid, so the data set must still be open; it is, for as long as the
// form lives.
std::vector<qint64> TAuditDataSelectItemsForm::SelectedIDs() const
{
    std::vector<qint64> ids;
    for (const Row& row : grItems.selectedRows())
        ids.push_back(row["ITEM_ID"].toInt64());
    return ids;
}

std::vector<qint64> TAuditDataSelectItemsForm::SelectItems(IAuditDataMethod& method)
{
    TInstance<TAuditDataSelectItemsForm> form(method);
    if (form.ShowModal() != mrOk)
        return {};
    return form.SelectedIDs();
}

} // namespace quenley
