/*
 * Lists the engagement's changeable spreadsheet papers and returns the one chosen. Both actions
 * set LastID before they close the window, and SearchForSpreadsheetItem() reads it afterwards,
 * while the form still exists.
 */
#include "engagement/search/spreadsheet_items_form.h"

#include "core/modules/engagement.h"
#include "platform/grid/grid.h"

namespace quenley {
namespace {

// The join matches the engagement as well as the paper, so file details come from the same
// engagement as the paper they describe.
const Sql kSpreadsheetItems{"select I.ITEM_ID, I.ITEM_SHIF, I.ITEM_NAME from VIEW_USER_AUDIT_CHOOSE_ITEM I "
                            "join VIEW_USER_FILE_DETAILS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID "
                            "where I.AUDIT_ID = :AUDIT_ID and I.ITEM_TYPE = 'sitFile' and D.FILE_READONLY = 0 "
                            "and D.FILE_TYPE = 'aftSpreadsheet' order by I.ITEM_SHIF, I.ITEM_NAME"};

} // namespace

TAuditDataMethodsSearchSpreadsheetItems::TAuditDataMethodsSearchSpreadsheetItems(IAuditDataMethod& engagement)
    : TTemplateDBForm({.Caption = tr("Search"),
                       .Icon = "file-spreadsheet",
                       .HelpContext = 290000,
                       .Size = {80, 30},
                       .SDIForm = true},
                      nullptr),
      acSelect(this, "acSelect", tr("Select"), "apply",
               {.shortcut = "F5",
                .run =
                    [this] {
                        // With an empty list Select still closes with mrOk but leaves LastID null,
                        // which is why the caller tests for both.
                        LastID = fbdsItems.isEmpty() ? Value() : fbdsItems["ITEM_ID"];
                        Close(mrOk);
                    }}),
      acCancelSelect(this, "acCancelSelect", tr("Cancel"), "cancel", [this] {
          LastID = Value();
          Close();
      })
{
    // F5 chooses.
    WithoutRefresh();
    // The list is only read, so closing has nothing to ask about or to save.
    AskWhenClose = false;
    SaveChanges = false;
    fbdsItems.define({.select = kSpreadsheetItems}, {Field{"ITEM_ID", FieldType::BigInt}.hidden(),
                                                     Field{"ITEM_SHIF", tr("Code")}, Field{"ITEM_NAME", tr("Name")}});
    fbdsItems.setParam("AUDIT_ID", engagement.AuditID());
    fbdsItems.setReadOnly(true);
}

Layout TAuditDataMethodsSearchSpreadsheetItems::BuildLayout()
{
    // Activating a row runs the same action as the button and F5, so LastID is set on each of
    // these ways.
    return Column{Grid{grItems, fbdsItems}
                      .columns({GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch()})
                      .readOnly()
                      .rowSelect()
                      .searchPanel()
                      .navigator()
                      .onActivate(acSelect)
                      .stretch(1),
                  Buttons{Stretch{}, Button{acSelect}.primary(), acCancelSelect}};
}

qint64 SearchForSpreadsheetItem(IAuditDataMethod& engagement)
{
    TInstance<TAuditDataMethodsSearchSpreadsheetItems> picker(engagement);
    // A null LastID has to be caught before the conversion, so that an empty list gives -1 and not
    // a number made from null.
    if (picker.ShowModal() != mrOk || picker.LastID.isNull())
        return -1;
    return picker.LastID.toInt64();
}

} // namespace quenley
