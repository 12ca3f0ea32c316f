/*
 * Describes a quote to the shared document editor: its SQL, header fields, starting values and
 * layout. The constructor hands the statements and names to the base class, then defines the
 * employee list and, after it, the header fields that look names up in that list. NewHeader gives
 * the values a new quote starts with, and BuildLayout arranges the inputs over mtHeader with the
 * grid of lines from the base. The author, the approver and the line sums are not written from
 * here: the statements return them from the server.
 */
#include "practice/quotes/quote_edit_form.h"

#include "core/types/pick_lists.h"

namespace quenley {
namespace {

// The null NEW_QUOTE_ID gives the header a bigint column under the name by which the insert
// returns the new key. Renaming it in one statement means renaming it in the other.
const Sql kQuote{"select QUOTE_ID, cast(null as bigint) as NEW_QUOTE_ID, QUOTE_DATE, QUOTE_VALID_TO, CONTRACTOR_ID, "
                 "EMPLOYEE_ID, QUOTE_NOTES, QUOTE_STATE, APPROVED_BY, PRICELIST_ID, ATTENTION_OF "
                 "from VIEW_FDOCS_QUOTES where QUOTE_ID = :QUOTE_ID"};
// The server draws the key, stamps the author and the approver, and returns them.
const Sql kAddQuote{"insert into VIEW_FDOCS_QUOTES (QUOTE_DATE, QUOTE_VALID_TO, CONTRACTOR_ID, QUOTE_NOTES, "
                    "QUOTE_STATE, PRICELIST_ID, ATTENTION_OF) values (:QUOTE_DATE, :QUOTE_VALID_TO, :CONTRACTOR_ID, "
                    ":QUOTE_NOTES, :QUOTE_STATE, :PRICELIST_ID, :ATTENTION_OF) "
                    "returning QUOTE_ID as NEW_QUOTE_ID, EMPLOYEE_ID, APPROVED_BY"};
// clang-format off
#define QUENLEY_QUOTE_KEPT(COLUMN) QUENLEY_FDOCS_KEPT("FDOCS_QUOTES", COLUMN)
// The author is not among the columns set, so editing a quote leaves EMPLOYEE_ID as it was.
// APPROVED_BY is returned because the server may stamp it when the state changes.
const Sql kUpdateQuote{"update VIEW_FDOCS_QUOTES set "
                       QUENLEY_QUOTE_KEPT("QUOTE_DATE") ", " QUENLEY_QUOTE_KEPT("QUOTE_VALID_TO") ", "
                       QUENLEY_QUOTE_KEPT("CONTRACTOR_ID") ", " QUENLEY_QUOTE_KEPT("QUOTE_NOTES") ", "
                       QUENLEY_QUOTE_KEPT("QUOTE_STATE") ", " QUENLEY_QUOTE_KEPT("PRICELIST_ID") ", "
                       QUENLEY_QUOTE_KEPT("ATTENTION_OF")
                       " where QUOTE_ID = :OLD_QUOTE_ID returning APPROVED_BY"};
#undef QUENLEY_QUOTE_KEPT
// clang-format on
const Sql kLines{"select ITEM_ID, QUOTE_ID, ITEM_NO, PRODUCT_ID, PRODUCT_QTY, PRODUCT_DISCOUNT, PRODUCT_SUM, "
                 "PRODUCT_NOTE from VIEW_FDOCS_QUOTE_ITEMS where QUOTE_ID = :QUOTE_ID order by ITEM_NO, ITEM_ID"};
// PRODUCT_SUM is not among the values sent. It comes back with the new ITEM_ID, so the line shows
// the sum the server holds.
const Sql kAddLine{"insert into VIEW_FDOCS_QUOTE_ITEMS (QUOTE_ID, ITEM_NO, PRODUCT_ID, PRODUCT_QTY, "
                   "PRODUCT_DISCOUNT, PRODUCT_NOTE) values (:QUOTE_ID, :ITEM_NO, :PRODUCT_ID, :PRODUCT_QTY, "
                   ":PRODUCT_DISCOUNT, :PRODUCT_NOTE) returning ITEM_ID, PRODUCT_SUM"};
// clang-format off
#define QUENLEY_LINE_KEPT(COLUMN) QUENLEY_FDOCS_KEPT("FDOCS_QUOTE_ITEMS", COLUMN)
// The quote's key is matched as well as the line's, so a line is changed only within its own
// quote. The sum is returned again because a new product, quantity or discount can alter it.
const Sql kUpdateLine{"update VIEW_FDOCS_QUOTE_ITEMS set "
                      QUENLEY_LINE_KEPT("ITEM_NO") ", " QUENLEY_LINE_KEPT("PRODUCT_ID") ", "
                      QUENLEY_LINE_KEPT("PRODUCT_QTY") ", " QUENLEY_LINE_KEPT("PRODUCT_DISCOUNT") ", "
                      QUENLEY_LINE_KEPT("PRODUCT_NOTE")
                      " where ITEM_ID = :OLD_ITEM_ID and QUOTE_ID = :QUOTE_ID returning PRODUCT_SUM"};
#undef QUENLEY_LINE_KEPT
// clang-format on
const Sql kDeleteLine{"delete from VIEW_FDOCS_QUOTE_ITEMS where ITEM_ID = :OLD_ITEM_ID and QUOTE_ID = :QUOTE_ID"};
// Not narrowed to one quote or role, since the same list supplies the names of both the author and
// the approver.
const Sql kEmployees{"select EMPLOYEE_ID, EMPLOYEE_NAME from VIEW_EMPLOYEE order by EMPLOYEE_NAME"};

// Added to today's date: a quote begun on 1 March is valid to 31 March.
constexpr int kValidDays = 30;

} // namespace

// Any key below 1 counts as new, so 0 and -1 both give the caption "New quote". The base is
// constructed before mtEmployees, which is why the header fields that refer to that list are
// defined in the body and not passed up with the statements.
TFDocsQuotesEditForm::TFDocsQuotesEditForm(qint64 quoteID, const Value& contractorID)
    : TFDocsEditForm({.Caption = quoteID < 1 ? tr("New quote") : tr("Edit quote"),
                      .Icon = "document",
                      .HelpContext = 701002,
                      .Size = {160, 36},
                      .Permission = "Contractors"},
                     {.Key = "QUOTE_ID",
                      .DateField = "QUOTE_DATE",
                      .Header = kQuote,
                      .AddHeader = kAddQuote,
                      .UpdateHeader = kUpdateQuote,
                      .Lines = kLines,
                      .AddLine = kAddLine,
                      .UpdateLine = kUpdateLine,
                      .DeleteLine = kDeleteLine,
                      .ReportType = "Quote",
                      .HeaderName = "Quote",
                      .LinesName = "QuoteItems"},
                     quoteID, contractorID),
      mtEmployees(ReadTransaction)
{
    mtEmployees.define({.select = kEmployees},
                       {Field{"EMPLOYEE_ID", FieldType::BigInt}, Field{"EMPLOYEE_NAME", tr("Employee")}});
    mtEmployees.setReadOnly(true);
    // The two employee fields are read-only because the server fills them in. The recipient is
    // looked up among mtContacts, the base's list, and not among the user's colleagues in
    // mtEmployees.
    DefineHeader(
        {Field{"QUOTE_VALID_TO", tr("Valid to"), FieldType::Date},
         Field{"EMPLOYEE_ID", tr("Created by"), FieldType::BigInt}.readOnly().lookup(mtEmployees, "EMPLOYEE_ID",
                                                                                     "EMPLOYEE_NAME"),
         Field{"QUOTE_NOTES", tr("Notes"), FieldType::String, 4096},
         Field{"QUOTE_STATE", tr("Status"), FieldType::Integer}.required().choices(PickList<TQuoteState>()),
         Field{"APPROVED_BY", tr("Approved by"), FieldType::BigInt}.readOnly().lookup(mtEmployees, "EMPLOYEE_ID",
                                                                                      "EMPLOYEE_NAME"),
         Field{"ATTENTION_OF", tr("Recipient"), FieldType::BigInt}.lookup(mtContacts, "EMPLOYEE_ID", "EMPLOYEE_NAME")});
}

// State 0 is a draft and price list 0 the default one. The validity counts from the current day
// and not from QUOTE_DATE, so nothing here moves it when the user enters another quote date.
Record TFDocsQuotesEditForm::NewHeader()
{
    return {{"QUOTE_STATE", 0}, {"PRICELIST_ID", 0}, {"QUOTE_VALID_TO", QDate::currentDate().addDays(kValidDays)}};
}

Layout TFDocsQuotesEditForm::BuildLayout()
{
    // A quote opened for a given client keeps that client: the input is then read-only. Both arms
    // are wrapped in Layout so that the conditional has a single type.
    Layout client =
        FFixedContractor.isNull() ? Layout(Input{"CONTRACTOR_ID"}) : Layout(Input{"CONTRACTOR_ID"}.readOnly());
    return Column{Across{client, "ATTENTION_OF", Input{"QUOTE_STATE", ImageCombo<TQuoteState>()}},
                  Across{"QUOTE_DATE", "QUOTE_VALID_TO", "PRICELIST_ID"},
                  Across{Input{"EMPLOYEE_ID"}.readOnly(), Input{"APPROVED_BY"}.readOnly()},
                  // A few lines for the notes: the items take the rest.
                  Group{tr("Notes"), Input{"QUOTE_NOTES"}.memo().noCaption().lines(4)},
                  Group{tr("Quote items"), LinesGrid()}, SaveCancelButtons({acPrint})}
        .of(mtHeader)
        .flush();
}

} // namespace quenley
