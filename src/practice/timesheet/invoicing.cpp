/*
 * Writes one invoice onto a set of time records and holds the form that asks for its data. The
 * form keeps its input in the single row of mtInvoice and takes the employee from the current row
 * of qryEmployees. Save() gathers both into a TTimesheetInvoice and hands it to
 * InvoiceTimesheetRecords, which does the whole write in a transaction of its own. A refusal comes
 * back as an exception, so the form closes with mrOk only after a write that refused nothing.
 */
#include "practice/timesheet/invoicing.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/data/connection.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/help_context.h"

#include <QStringList>

namespace quenley {
namespace {

// The invoice statement has no parameter for the records: their keys reach it through these rows,
// so both statements must run in the same transaction.
const Sql kRecordToInvoice{"insert into GTT_ID (ID, OBJECT) values (:ID, 'TIMESHEET_INVOICE')"};
// Returns the keys of the records it refuses; no row at all means that every record was accepted.
const Sql kInvoice{"select RECORD_ID from TIMESHEET_INVOICE_RECORDS(:INVOICE_NUMBER, :INVOICE_DATE, "
                   ":INVOICE_DESCRIPTION, :INVOICE_CREATED_BY)"};
const Sql kEmployees{"select EMPLOYEE_ID, EMPLOYEE_CODE, EMPLOYEE_NAME from VIEW_EMPLOYEE order by EMPLOYEE_NAME"};

} // namespace

void InvoiceTimesheetRecords(Connection& connection, const std::vector<qint64>& records,
                             const TTimesheetInvoice& invoice)
{
    Transaction write(connection);
    // Declared after the transaction and so destroyed before it: the scope ends while the
    // transaction still exists.
    SaveScope save(write);
    // A key given twice is handed over once: 5, 7, 5 inserts 5 and 7.
    QSet<qint64> seen;
    for (const qint64 id : records)
        if (!seen.contains(id)) {
            seen.insert(id);
            write.execute(kRecordToInvoice, {{"ID", id}});
        }
    // Number, date and description become null when there is none, so that the database does not
    // get an empty text or an invalid date.
    const std::vector<Value> refused =
        write.column(kInvoice, {{"INVOICE_NUMBER", Value::textOrNull(invoice.Number.trimmed())},
                                {"INVOICE_DATE", invoice.Date.isValid() ? Value(invoice.Date) : Value()},
                                {"INVOICE_DESCRIPTION", Value::textOrNull(invoice.Description)},
                                {"INVOICE_CREATED_BY", invoice.InvoicedBy}});
    // The exception leaves before the function ends normally, and its message lists all refused
    // keys at once, as in "12, 15", not just the first.
    if (!refused.empty()) {
        QStringList names;
        for (const Value& id : refused)
            names << QString::number(id.toInt64());
        throw Error(TTimesheetFormInvoiceRecords::tr("These records are no longer there and cannot be invoiced: %1. "
                                                     "Nothing was invoiced.")
                        .arg(names.join(QStringLiteral(", "))));
    }
}

TTimesheetFormInvoiceRecords::TTimesheetFormInvoiceRecords(std::vector<qint64> records)
    : TTemplateSDIForm(
          {.Caption = tr("Invoice timesheet records"), .Icon = "money", .HelpContext = 702030, .Size = {70, 26}}),
      FRead(VelDM->cnVel, Transaction::ReadOnly),
      qryEmployees(FRead),
      acSave(this, "acSave", tr("Save"), "save", {.run = [this] { Save(); }, .primary = true}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }),
      FRecords(std::move(records))
{
    mtInvoice.createTable({Field{"INVOICE_DATE", tr("Date"), FieldType::Date},
                           Field{"INVOICE_NUMBER", tr("Number"), FieldType::String, 30}.onValidate([](const Value& v) {
                               // The check trims its own copy only; the blanks stay in the field
                               // until InvoiceTimesheetRecords trims them. " 0042 " passes, "4 2"
                               // and "42a" do not, and an empty number passes because the loop
                               // finds nothing to object to.
                               const QString text = v.toString().trimmed();
                               for (const QChar c : text)
                                   if (!c.isDigit())
                                       throw ValidationError(tr("The invoice number holds digits only."),
                                                             {"INVOICE_NUMBER"});
                           }),
                           Field{"INVOICE_DESCRIPTION", tr("Description"), FieldType::String, 1024},
                           Field{"UNKNOWN", tr("Unknown"), FieldType::Boolean}.initially(false)});
    // The one row that the inputs edit and Save() reads.
    mtInvoice.append();
    // The key is hidden but must stay among the fields: the search for the user's row and Save()
    // both need it.
    qryEmployees.define({.select = kEmployees}, {Field{"EMPLOYEE_ID"}.hidden(), Field{"EMPLOYEE_CODE", tr("Code")},
                                                 Field{"EMPLOYEE_NAME", tr("Name")}});
    qryEmployees.setReadOnly(true);
    qryEmployees.open();
    // Who invoices is most often the user: the list starts on the user's own row rather than on the first name.
    qryEmployees.locate("EMPLOYEE_ID", VelServices->GetUser().GetID());
}

Layout TTimesheetFormInvoiceRecords::BuildLayout()
{
    // The inputs belong to mtInvoice, while the grid brings its own data set; picking an employee
    // therefore changes no field of the invoice row.
    return Column{Group{tr("Invoice"), Across{Input{"INVOICE_DATE"}, Input{"INVOICE_NUMBER"}}},
                  Input{"INVOICE_DESCRIPTION"},
                  Group{tr("Invoiced by"), Input{"UNKNOWN"},
                        Grid{dgEmployees, qryEmployees}
                            .readOnly()
                            .rowSelect()
                            .searchPanel()
                            .columns({"EMPLOYEE_CODE", GridColumn{"EMPLOYEE_NAME"}.stretch()})
                            .stretch(1)}
                      .stretch(1),
                  Buttons{Button{acSave}, acCancel}}
        .of(mtInvoice);
}

void TTimesheetFormInvoiceRecords::Save()
{
    const WaitCursor wait;
    // Takes over what is still being edited in the row before the fields are read below.
    mtInvoice.post();
    // The tick wins over the list, which has a current row even when nobody picked one. Without
    // the tick that row is the invoicing employee; an empty list gives null, as the tick does.
    const bool unknown = mtInvoice["UNKNOWN"].toBool();
    TTimesheetInvoice invoice{.Number = mtInvoice["INVOICE_NUMBER"].toString(),
                              .Date = mtInvoice["INVOICE_DATE"].toDate(),
                              .Description = mtInvoice["INVOICE_DESCRIPTION"].toString(),
                              .InvoicedBy = unknown || qryEmployees.isEmpty() ? Value() : qryEmployees["EMPLOYEE_ID"]};
    // When this throws, the form stays open with its input, and the user can correct it or cancel.
    InvoiceTimesheetRecords(VelDM->cnVel, FRecords, invoice);
    Close(mrOk);
}

} // namespace quenley
