/*
 * Shows the quotes in one state on a dashboard tile and opens the chosen one through the quotes
 * module. MayRead guards both the layout and the reading: without the right, a refusal takes the
 * place of the grid and the query is not run. Refresh runs when the frame is created and again
 * after an edit that ended with OK.
 */
#include "practice/quotes/quotes_dashboard.h"

#include "core/modules/products.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/grid/grid.h"

namespace quenley {
namespace {

// The quote editor starts new quotes in state 0, so they do not appear here until their state is
// changed to this one.
constexpr int kWaitingApproval = 1;

// A quote whose client is not in the clients' view drops out through the inner join, while one
// without a known author stays, with an empty name. The key settles the order among quotes of the
// same date.
const Sql kWaitingQuotes{
    "select Q.QUOTE_ID, Q.QUOTE_DATE, Q.QUOTE_VALID_TO, C.CONTRACTOR_NAME, E.EMPLOYEE_NAME, Q.QUOTE_TOTAL "
    "from VIEW_FDOCS_QUOTES Q join VIEW_CRM_CONTRACTORS C on C.CONTRACTOR_ID = Q.CONTRACTOR_ID "
    "left join VIEW_EMPLOYEE E on E.EMPLOYEE_ID = Q.EMPLOYEE_ID "
    "where Q.QUOTE_STATE = :QUOTE_STATE order by Q.QUOTE_DATE, Q.QUOTE_ID"};

} // namespace

TFDocsQuotesDashboardWaitingApprovalFrame::TFDocsQuotesDashboardWaitingApprovalFrame()
    : qryQuotes(ReadTransaction),
      acEditQuote(this, "acEditQuote", tr("Edit"), "edit",
                  {.run =
                       [this] {
                           // Only OK leads to a new reading, as the edit may have moved the quote
                           // out of this state. The enabled condition keeps this from running
                           // without a row, including on a refused tile, whose query was never
                           // opened.
                           if (AuditApp->FDocsQuotes().EditQuote(qryQuotes["QUOTE_ID"].toInt64()))
                               Refresh();
                       },
                   .enabled = [this] { return qryQuotes.isOpen() && !qryQuotes.isEmpty(); },
                   .visible = [] { return HasModule<IFDocsQuotes>(); }})
{
    setObjectName("frQuotesWaitingApproval");
    qryQuotes.define({.select = kWaitingQuotes, .key = {"QUOTE_ID"}},
                     {Field{"QUOTE_ID", tr("ID"), FieldType::BigInt}.hidden(),
                      Field{"QUOTE_DATE", tr("Date"), FieldType::Date},
                      Field{"QUOTE_VALID_TO", tr("Valid to"), FieldType::Date},
                      Field{"CONTRACTOR_NAME", tr("Contractor name")}, Field{"EMPLOYEE_NAME", tr("Created by")},
                      Field{"QUOTE_TOTAL", tr("Total sum"), FieldType::Decimal, 2}.money()});
    qryQuotes.setReadOnly(true);
}

bool TFDocsQuotesDashboardWaitingApprovalFrame::MayRead()
{
    // Every right other than none is enough here, including one that only allows reading.
    return VelServices->GetUser().GetACL("Contractors") != aclNone;
}

Layout TFDocsQuotesDashboardWaitingApprovalFrame::BuildLayout()
{
    if (!MayRead())
        return Column{Item{DashboardRefusal(tr("You don't have permission to read quotes."))}.noCaption()}.flush();
    return Column{Grid{grQuotes, qryQuotes}
                      .columns({"QUOTE_DATE", "QUOTE_VALID_TO", GridColumn{"CONTRACTOR_NAME"}.stretch(),
                                "EMPLOYEE_NAME", GridColumn{"QUOTE_TOTAL"}.sum()})
                      .readOnly()
                      .rowSelect()
                      .onActivate(acEditQuote)
                      .contextMenu({acEditQuote})}
        .flush();
}

void TFDocsQuotesDashboardWaitingApprovalFrame::DoCreate()
{
    Refresh();
}

void TFDocsQuotesDashboardWaitingApprovalFrame::Refresh()
{
    // The server refuses the quotes to whoever may not read the clients; the tile does not ask.
    if (!MayRead())
        return;
    Reload(qryQuotes, "QUOTE_ID", {{"QUOTE_STATE", kWaitingApproval}});
}

} // namespace quenley
