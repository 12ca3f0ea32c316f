/*
 * Implements the quote and order modules through which other code creates, edits and deletes these
 * documents, and registers them together with the dashboard tile and the texts for two server
 * exceptions. New documents pass through NewDocument, which answers with the saved key or null,
 * while editing answers with whether the form closed with OK. Deleting opens no form and runs in a
 * transaction of its own. RegisterQuotes has to run before the modules can be found.
 */
#include "practice/quotes/quotes.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/products.h"
#include "core/services/vel_services.h"
#include "practice/quotes/order_edit_form.h"
#include "practice/quotes/quote_edit_form.h"
#include "practice/quotes/quotes_dashboard.h"
#include "practice/quotes/quotes_form.h"
#include "ui/templates/base/form_utils.h"

#include <QCoreApplication>

namespace quenley {
namespace {

// Neither delete statement names the document's lines, so what becomes of them is up to the
// database.
const Sql kDeleteQuote{"delete from VIEW_FDOCS_QUOTES where QUOTE_ID = :QUOTE_ID"};
const Sql kDeleteOrder{"delete from VIEW_FDOCS_ORDERS where ORDER_ID = :ORDER_ID"};

// The arguments go unchanged to the form's constructor. A null result means the user did not
// finish with OK, which the lists take as a sign that there is nothing to reload.
template <class Form, class... Arguments>
Value NewDocument(Arguments&&... arguments)
{
    TInstance<Form> form(std::forward<Arguments>(arguments)...);
    return form.ShowModal() == mrOk ? form.SavedID() : Value();
}

void DeleteIn(const Sql& statement, const QString& key, qint64 id)
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    Transaction write(VelDM->cnVel);
    // One that a colleague deleted meanwhile is not taken off the list as deleted by this user.
    write.executeOnRow(statement, {{key, id}});
    // Reached only when the delete did not throw, so a failed one is not committed.
    write.commit();
}

class TFDocsQuotes : public IFDocsQuotes
{
public:
    Value NewQuote() override { return NewDocument<TFDocsQuotesEditForm>(-1); }
    Value NewQuoteForContractor(qint64 contractorID) override
    {
        return NewDocument<TFDocsQuotesEditForm>(-1, Value(contractorID));
    }
    bool EditQuote(qint64 quoteID) override { return TInstance<TFDocsQuotesEditForm>(quoteID).ShowModal() == mrOk; }
    void DeleteQuote(qint64 quoteID) override { DeleteIn(kDeleteQuote, "QUOTE_ID", quoteID); }
    void EditQuotes() override { TFormUtils::ShowForm<TFDocsQuotesForm>(); }
};

class TFDocsOrders : public IFDocsOrders
{
public:
    Value NewOrder() override { return NewDocument<TFDocsOrdersEditForm>(-1); }
    Value NewOrderForContractor(qint64 contractorID) override
    {
        return NewDocument<TFDocsOrdersEditForm>(-1, Value(contractorID));
    }
    // The empty client only fills the second parameter to reach the third: the order is written
    // from the quote.
    Value NewOrderFromQuote(qint64 quoteID) override { return NewDocument<TFDocsOrdersEditForm>(-1, Value(), quoteID); }
    bool EditOrder(qint64 orderID) override { return TInstance<TFDocsOrdersEditForm>(orderID).ShowModal() == mrOk; }
    void DeleteOrder(qint64 orderID) override { DeleteIn(kDeleteOrder, "ORDER_ID", orderID); }
    void EditOrders() override { TFormUtils::ShowForm<TFDocsOrdersForm>(); }
};

} // namespace

void RegisterQuotes()
{
    RegisterModule<IFDocsQuotes, TFDocsQuotes>();
    RegisterModule<IFDocsOrders, TFDocsOrders>();
    RegisterDashboardItemClass<TFDocsQuotesDashboardWaitingApproval>();
    // The key must match the name the server gives the exception. A free function has no tr() of
    // its own, so the translation context is spelled out, and the order's message below uses the
    // same one.
    FIBExceptionsList().RegisterException(
        "ProductHasNoPrice",
        QCoreApplication::translate("TFDocsQuotes",
                                    "A product has no price in the pricelist on the date of the document."));
    FIBExceptionsList().RegisterException(
        "OrderEngagementOfClient",
        QCoreApplication::translate("TFDocsQuotes", "The engagement of an order must be one of the order's client."));
}

} // namespace quenley
