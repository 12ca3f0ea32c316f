#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"

#include <QDate>

#include <vector>

namespace quenley {

class Connection;

/// One invoice that a run writes for each of its records.
struct TTimesheetInvoice
{
    QString Number; ///< Digits, or empty for none.
    QDate Date;     ///< Invalid for none.
    QString Description;
    Value InvoicedBy; ///< The employee, or null when unknown.
};

/// Marks the records as invoiced, replacing the invoice of one invoiced before, in one transaction of its own. When the
/// server refuses a record, such as one that was deleted meanwhile, nothing is written and the error names the
/// records refused.
void InvoiceTimesheetRecords(Connection& connection, const std::vector<qint64>& records,
                             const TTimesheetInvoice& invoice);

/// Asks for the invoice of the chosen records and writes it.
class TTimesheetFormInvoiceRecords : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TTimesheetFormInvoiceRecords)

public:
    Transaction FRead;
    DataSet mtInvoice;
    DataSet qryEmployees;
    DataGrid dgEmployees{"dgEmployees"};
    Action acSave, acCancel;

protected:
    explicit TTimesheetFormInvoiceRecords(std::vector<qint64> records);

    Layout BuildLayout() override;

private:
    void Save();

    std::vector<qint64> FRecords;
};

} // namespace quenley
