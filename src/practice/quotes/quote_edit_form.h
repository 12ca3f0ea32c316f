#pragma once

#include "practice/quotes/fdocs_edit_form.h"

namespace quenley {

/// A quote: new, for a client or not, or one that exists. A new one is a draft valid for 30 days, on the default
/// price list. Setting it "Approved" names the user as its approver, which the server stamps.
class TFDocsQuotesEditForm : public TFDocsEditForm
{
    Q_DECLARE_TR_FUNCTIONS(TFDocsQuotesEditForm)

public:
    /// `quoteID` below 1 is a new quote.
    explicit TFDocsQuotesEditForm(qint64 quoteID, const Value& contractorID = {});

    DataSet mtEmployees;

protected:
    Layout BuildLayout() override;
    Record NewHeader() override;
};

} // namespace quenley
