#pragma once

#include "practice/quotes/fdocs_edit_form.h"

namespace quenley {

/// An order: new, for a client or from a quote, or one that exists. A new one is "Active" and assigned to the user.
/// Its engagement is one of its client's: choosing another client clears it.
class TFDocsOrdersEditForm : public TFDocsEditForm
{
    Q_DECLARE_TR_FUNCTIONS(TFDocsOrdersEditForm)

public:
    /// `orderID` below 1 is a new order, of `contractorID` when given, or written from `quoteID` when that is above 0.
    explicit TFDocsOrdersEditForm(qint64 orderID, const Value& contractorID = {}, qint64 quoteID = 0);

    DataSet mtAssignees, mtEngagements;
    /// Chooses a workflow for the order and opens it, once the workflows are there.
    Action acWorkflow;

protected:
    Layout BuildLayout() override;
    Record NewHeader() override;
    std::vector<Record> NewLines() override;
    void ContractorChanged() override;
    void AddReportData(TReportTemplate& report) override;

private:
    void NewOrderItemWorkflow();

    qint64 FQuoteID;
    Value FShownContractor;
};

} // namespace quenley
