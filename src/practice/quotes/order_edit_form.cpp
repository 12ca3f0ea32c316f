/*
 * Specialises the document editor for orders, adding the order's SQL, its own header fields and
 * two more lists: assignees and the client's engagements. A new order may be made from a quote:
 * while the base class loads, it calls NewHeader and NewLines, which copy the quote's header
 * values and lines through ReadTransaction. ContractorChanged extends the base version and
 * compares against FShownContractor to decide when fields that depend on the client must be
 * emptied. From the same window the user can start a workflow, whose dialog works on this editor.
 */
#include "practice/quotes/order_edit_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/work_management.h"
#include "core/types/pick_lists.h"
#include "practice/quotes/order_workflow_form.h"

namespace quenley {
namespace {

// NEW_ORDER_ID is always null when read. It is there so that the key returned by kAddOrder has a
// column to arrive in, and its null makes SavedID fall back on FID for an existing order.
const Sql kOrder{"select ORDER_ID, cast(null as bigint) as NEW_ORDER_ID, ORDER_DATE, ORDER_NO, CONTRACTOR_ID, "
                 "CONTRACTOR_EMPLOYEE_ID, EMPLOYEE_ID, ORDER_TITLE, ORDER_NOTE, ENGAGEMENT_ID, PRICELIST_ID, QUOTE_ID, "
                 "ORDER_STAGE from VIEW_FDOCS_ORDERS where ORDER_ID = :ORDER_ID"};
// The server draws the key and returns it.
const Sql kAddOrder{"insert into VIEW_FDOCS_ORDERS (ORDER_DATE, ORDER_NO, CONTRACTOR_ID, CONTRACTOR_EMPLOYEE_ID, "
                    "EMPLOYEE_ID, ORDER_TITLE, ORDER_NOTE, ENGAGEMENT_ID, PRICELIST_ID, QUOTE_ID, ORDER_STAGE) "
                    "values (:ORDER_DATE, :ORDER_NO, :CONTRACTOR_ID, :CONTRACTOR_EMPLOYEE_ID, :EMPLOYEE_ID, "
                    ":ORDER_TITLE, :ORDER_NOTE, :ENGAGEMENT_ID, :PRICELIST_ID, :QUOTE_ID, :ORDER_STAGE) "
                    "returning ORDER_ID as NEW_ORDER_ID"};
// clang-format off
#define QUENLEY_ORDER_KEPT(COLUMN) QUENLEY_FDOCS_KEPT("FDOCS_ORDERS", COLUMN)
// If the title was read as "A" and left alone, a colleague's "B" stays; if the user typed "C", "C"
// is written. Two nulls count as equal, so an empty field left empty is kept too. QUOTE_ID is not
// in the list: the link to a quote is set when the order is inserted and not changed by this
// editor.
const Sql kUpdateOrder{"update VIEW_FDOCS_ORDERS set "
                       QUENLEY_ORDER_KEPT("ORDER_DATE") ", " QUENLEY_ORDER_KEPT("ORDER_NO") ", "
                       QUENLEY_ORDER_KEPT("CONTRACTOR_ID") ", " QUENLEY_ORDER_KEPT("CONTRACTOR_EMPLOYEE_ID") ", "
                       QUENLEY_ORDER_KEPT("EMPLOYEE_ID") ", " QUENLEY_ORDER_KEPT("ORDER_TITLE") ", "
                       QUENLEY_ORDER_KEPT("ORDER_NOTE") ", " QUENLEY_ORDER_KEPT("ENGAGEMENT_ID") ", "
                       QUENLEY_ORDER_KEPT("PRICELIST_ID") ", " QUENLEY_ORDER_KEPT("ORDER_STAGE")
                       " where ORDER_ID = :OLD_ORDER_ID"};
#undef QUENLEY_ORDER_KEPT
// clang-format on
const Sql kLines{"select ITEM_ID, ORDER_ID, ITEM_NO, PRODUCT_ID, PRODUCT_QTY, PRODUCT_DISCOUNT, PRODUCT_SUM, "
                 "PRODUCT_NOTE from VIEW_FDOCS_ORDER_ITEMS where ORDER_ID = :ORDER_ID order by ITEM_NO, ITEM_ID"};
// No sum is sent. The server works it out and returns it with the new line's key.
const Sql kAddLine{"insert into VIEW_FDOCS_ORDER_ITEMS (ORDER_ID, ITEM_NO, PRODUCT_ID, PRODUCT_QTY, "
                   "PRODUCT_DISCOUNT, PRODUCT_NOTE) values (:ORDER_ID, :ITEM_NO, :PRODUCT_ID, :PRODUCT_QTY, "
                   ":PRODUCT_DISCOUNT, :PRODUCT_NOTE) returning ITEM_ID, PRODUCT_SUM"};
// clang-format off
#define QUENLEY_LINE_KEPT(COLUMN) QUENLEY_FDOCS_KEPT("FDOCS_ORDER_ITEMS", COLUMN)
// ORDER_ID in the condition confines the update to a line of this order; its value comes from the
// beforeWrite handler of mtLines. The sum is returned again because a changed product, quantity or
// discount alters it.
const Sql kUpdateLine{"update VIEW_FDOCS_ORDER_ITEMS set "
                      QUENLEY_LINE_KEPT("ITEM_NO") ", " QUENLEY_LINE_KEPT("PRODUCT_ID") ", "
                      QUENLEY_LINE_KEPT("PRODUCT_QTY") ", " QUENLEY_LINE_KEPT("PRODUCT_DISCOUNT") ", "
                      QUENLEY_LINE_KEPT("PRODUCT_NOTE")
                      " where ITEM_ID = :OLD_ITEM_ID and ORDER_ID = :ORDER_ID returning PRODUCT_SUM"};
#undef QUENLEY_LINE_KEPT
// clang-format on
const Sql kDeleteLine{"delete from VIEW_FDOCS_ORDER_ITEMS where ITEM_ID = :OLD_ITEM_ID and ORDER_ID = :ORDER_ID"};
// Someone no longer employed is missing from this list, even if an older order is still assigned
// to them.
const Sql kAssignees{"select EMPLOYEE_ID, EMPLOYEE_NAME, POSITION_NAME from VIEW_EMPLOYEE_WITH_POSITION "
                     "where IS_EMPLOYED = 1 order by EMPLOYEE_NAME"};
const Sql kEngagements{"select AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_START_DATE from VIEW_CRM_CONTRACTOR_ENGAGEMENTS "
                       "where CONTRACTOR_ID = :CONTRACTOR_ID order by AUDIT_START_DATE, AUDIT_NAME"};
const Sql kQuote{"select CONTRACTOR_ID, ATTENTION_OF, PRICELIST_ID from VIEW_FDOCS_QUOTES where QUOTE_ID = :QUOTE_ID"};
// The column names match the fields of mtLines, so the rows can be appended as they are. Key and
// number are left out: the copy gets its own when it is saved.
const Sql kQuoteLines{"select PRODUCT_ID, PRODUCT_QTY, PRODUCT_DISCOUNT, PRODUCT_NOTE from VIEW_FDOCS_QUOTE_ITEMS "
                      "where QUOTE_ID = :QUOTE_ID order by ITEM_NO, ITEM_ID"};
const Sql kCurrentEmployee{"select EMPLOYEE_ID from VIEW_CURRENT_EMPLOYEE"};

} // namespace

// A `quoteID` below 1 means that the order is not made from a quote. The base class builds
// parameter and column names from .Key, including "NEW_" + Key, so it has to agree with the names
// used in the SQL above.
TFDocsOrdersEditForm::TFDocsOrdersEditForm(qint64 orderID, const Value& contractorID, qint64 quoteID)
    : TFDocsEditForm({.Caption = orderID < 1 ? tr("New order") : tr("Edit order"),
                      .Icon = "order",
                      .HelpContext = 701102,
                      .Size = {160, 38},
                      .Permission = "Contractors"},
                     {.Key = "ORDER_ID",
                      .DateField = "ORDER_DATE",
                      .Header = kOrder,
                      .AddHeader = kAddOrder,
                      .UpdateHeader = kUpdateOrder,
                      .Lines = kLines,
                      .AddLine = kAddLine,
                      .UpdateLine = kUpdateLine,
                      .DeleteLine = kDeleteLine,
                      .ReportType = "Order",
                      .HeaderName = "Order",
                      .LinesName = "OrderItems"},
                     orderID, contractorID),
      mtAssignees(ReadTransaction),
      mtEngagements(ReadTransaction),
      acWorkflow(this, "acWorkflow", tr("Workflow"), "workflow",
                 {.hint = tr("Start a workflow for the order"),
                  .run = [this] { NewOrderItemWorkflow(); },
                  .enabled = [this] { return !ReadOnly; },
                  .visible = [] { return HasModule<IPMWorkflows>(); }}),
      FQuoteID(quoteID)
{
    mtAssignees.define({.select = kAssignees},
                       {Field{"EMPLOYEE_ID", tr("ID"), FieldType::BigInt}.hidden(), Field{"EMPLOYEE_NAME", tr("Name")},
                        Field{"POSITION_NAME", tr("Position")}});
    mtAssignees.setReadOnly(true);
    mtEngagements.define({.select = kEngagements},
                         {Field{"AUDIT_ID", FieldType::BigInt}, Field{"AUDIT_SHIF", tr("Engagement code")},
                          Field{"AUDIT_NAME", tr("Engagement name")},
                          Field{"AUDIT_START_DATE", tr("Engagement date")}});
    mtEngagements.setReadOnly(true);
    // With a null client the query matches nothing, so a lookup opened before the header is loaded
    // shows an empty list.
    mtEngagements.setParam("CONTRACTOR_ID", Value());
    // Called after both lists are defined, because the lookups below refer to them; mtContacts was
    // already defined by the base constructor.
    DefineHeader({Field{"ORDER_NO", tr("Number"), FieldType::BigInt},
                  Field{"CONTRACTOR_EMPLOYEE_ID", tr("Contact person"), FieldType::BigInt}.lookup(
                      mtContacts, "EMPLOYEE_ID", "EMPLOYEE_NAME"),
                  Field{"EMPLOYEE_ID", tr("Assigned to"), FieldType::BigInt}.required().lookup(
                      mtAssignees, "EMPLOYEE_ID", "EMPLOYEE_NAME"),
                  Field{"ORDER_TITLE", tr("Title"), FieldType::String, 255},
                  Field{"ORDER_NOTE", tr("Note"), FieldType::String, 4096},
                  Field{"ENGAGEMENT_ID", tr("Enagement"), FieldType::BigInt}.lookup(
                      mtEngagements, "AUDIT_ID", "AUDIT_NAME", {"AUDIT_SHIF", "AUDIT_NAME"}),
                  Field{"QUOTE_ID", FieldType::BigInt}.hidden(),
                  Field{"ORDER_STAGE", tr("Status"), FieldType::Integer}.required().choices(PickList<TOrderState>())});
}

Record TFDocsOrdersEditForm::NewHeader()
{
    // The current employee is the first assignee. Reading it here relies on DoLoadData having
    // started ReadTransaction before it calls this method. The price list is a starting value that
    // a quote replaces below; the stage is not taken from the quote.
    Record header{{"ORDER_STAGE", 1}, {"PRICELIST_ID", 0}, {"EMPLOYEE_ID", ReadTransaction.scalar(kCurrentEmployee)}};
    if (FQuoteID < 1)
        return header;
    // When the quote is not found, the order starts like any other and carries no QUOTE_ID. A
    // client fixed for the window still replaces the quote's, since DoLoadData sets it afterwards.
    if (const std::optional<Record> quote = ReadTransaction.row(kQuote, {{"QUOTE_ID", FQuoteID}})) {
        header.set("QUOTE_ID", FQuoteID);
        header.set("CONTRACTOR_ID", (*quote)["CONTRACTOR_ID"]);
        header.set("CONTRACTOR_EMPLOYEE_ID", (*quote)["ATTENTION_OF"]);
        header.set("PRICELIST_ID", (*quote)["PRICELIST_ID"]);
    }
    return header;
}

std::vector<Record> TFDocsOrdersEditForm::NewLines()
{
    std::vector<Record> lines;
    if (FQuoteID < 1)
        return lines;
    // Quantities and discounts are copied but no prices. The order prices its lines from the
    // quote's price list on the order's own date, so its sums may differ from those of the quote.
    for (const Query& line : ReadTransaction.query(kQuoteLines, {{"QUOTE_ID", FQuoteID}}))
        lines.push_back(line.record());
    return lines;
}

void TFDocsOrdersEditForm::ContractorChanged()
{
    TFDocsEditForm::ContractorChanged();
    // Null when there is no header, which empties the list of engagements below.
    const Value contractor = mtHeader.isEmpty() ? Value() : mtHeader["CONTRACTOR_ID"];
    // An engagement belongs to its client: another client leaves the order without one.
    if (!FShownContractor.isNull() && contractor != FShownContractor && mtHeader.isEditing()) {
        // A new order from a quote with client 7 keeps its contact person, because
        // FShownContractor is still null at the first call. If the user then picks client 9, it
        // differs from 7 and both fields are emptied. The isEditing test keeps a mere load from
        // altering the header.
        mtHeader.set("ENGAGEMENT_ID", Value());
        mtHeader.set("CONTRACTOR_EMPLOYEE_ID", Value());
    }
    // Remembered after the comparison above, which needs the previous client.
    FShownContractor = contractor;
    mtEngagements.open({{"CONTRACTOR_ID", contractor}});
}

Layout TFDocsOrdersEditForm::BuildLayout()
{
    // In a window opened for one client the field is shown but locked, as DoLoadData fills it in
    // for a new order.
    Layout client =
        FFixedContractor.isNull() ? Layout(Input{"CONTRACTOR_ID"}) : Layout(Input{"CONTRACTOR_ID"}.readOnly());
    // The quoted names are fields of mtHeader, bound by of() at the end; the grid brings its own
    // table, mtLines.
    return Column{Across{client, "CONTRACTOR_EMPLOYEE_ID", Input{"ORDER_STAGE", ImageCombo<TOrderState>()}},
                  Across{"ORDER_DATE", "ORDER_NO", "PRICELIST_ID"},
                  Across{"EMPLOYEE_ID", "ENGAGEMENT_ID"},
                  Across{"ORDER_TITLE"},
                  Group{tr("Order items"), Column{Buttons{acWorkflow, Stretch{}}, LinesGrid()}},
                  SaveCancelButtons({acPrint})}
        .of(mtHeader)
        .flush();
}

void TFDocsOrdersEditForm::NewOrderItemWorkflow()
{
    // Leaving the selection without a choice returns before anything in the editor has been
    // touched.
    const std::optional<qint64> workflow = AuditApp->PMWorkflows().SelectWorkflow(wfmOrders);
    if (!workflow)
        return;
    // A line being typed is the editor's own change, which the dialog's Cancel leaves.
    if (mtLines.isEditing())
        mtLines.post();
    TInstance<TFDocsOrdersWorkflowEditForm> dialog(*this, *workflow);
    // A returned key moves the cursor to the line concerned; a null leaves it where it was.
    if (const Value line = dialog.NewWorkflow(); !line.isNull())
        mtLines.locate("ITEM_ID", line);
}

void TFDocsOrdersEditForm::AddReportData(TReportTemplate& report)
{
    // Whole lists are handed over, not just the rows that the header points to: the engagements of
    // the order's client and all employed assignees.
    report.DatasetList.AddDataSet(mtEngagements, "ContractorEngagements", "ContractorEngagements");
    report.DatasetList.AddDataSet(mtAssignees, "Assignees", "Assignees");
}

} // namespace quenley
