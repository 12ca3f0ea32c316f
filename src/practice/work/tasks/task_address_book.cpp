/*
 * Lets the user pick one contact of a task in a modal dialog and hands it back as a plain struct.
 * SelectTaskContact builds the form, whose constructor already opens the query for the task, then
 * waits for Select or Cancel. After Select it copies the current grid row while the form still
 * lives. Reading goes through the form's own read-only transaction, which has to be declared
 * before the data set constructed on it.
 */
#include "practice/work/tasks/task_address_book.h"

#include "core/database/vel_dm.h"
#include "platform/grid/grid.h"

namespace quenley {
namespace {

const Sql kContacts{"select CONTACT_NAME, CONTACT_EMAIL, CONTACT_PHONE, CONTACT_MOBILE from VIEW_PM_TASK_ADDRESS_BOOK "
                    "where TASK_ID = :TASK_ID order by CONTACT_NAME, CONTACT_EMAIL"};

} // namespace

QString TTaskContact::PhoneText() const
{
    // With both numbers empty this returns the empty Phone, so the separator never stands alone.
    if (Mobile.isEmpty())
        return Phone;
    if (Phone.isEmpty())
        return Mobile;
    return Phone + "; " + Mobile;
}

TPMTasksAddressBookForm::TPMTasksAddressBookForm(qint64 taskID)
    : TTemplateSDILayoutControlForm(
          {.Caption = tr("Address book"), .Icon = "address-book", .HelpContext = 701012, .Size = {90, 26}}),
      FRead(VelDM->cnVel, Transaction::ReadOnly),
      Contacts(FRead),
      acSelect(this, "acSelect", tr("Select"), "select",
               {.run = [this] { Close(mrOk); }, .enabled = [this] { return !Contacts.isEmpty(); }}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
{
    // Both the data set and the grid are read-only, so the dialog only ever chooses a row.
    Contacts.define({.select = kContacts},
                    {Field{"CONTACT_NAME", tr("Contact")}.width(92), Field{"CONTACT_EMAIL", tr("E-Mail")}.width(255),
                     Field{"CONTACT_PHONE", tr("Phone")}.width(30), Field{"CONTACT_MOBILE", tr("Mobile")}.width(30)});
    Contacts.setReadOnly(true);
    Contacts.open({{"TASK_ID", taskID}});
}

Layout TPMTasksAddressBookForm::BuildLayout()
{
    return Column{Grid{"grContacts", Contacts}
                      .columns({GridColumn{"CONTACT_NAME"}.width(200), GridColumn{"CONTACT_EMAIL"}.stretch(),
                                "CONTACT_PHONE", "CONTACT_MOBILE"})
                      .readOnly()
                      .rowSelect()
                      .searchPanel()
                      .onActivate(acSelect),
                  Buttons{Button{acSelect}.primary(), acCancel}};
}

std::optional<TTaskContact> SelectTaskContact(qint64 taskID)
{
    TInstance<TPMTasksAddressBookForm> book(taskID);
    // Checked again although Select is disabled on an empty list, because the fields below need a
    // current row.
    if (book.ShowModal() != mrOk || book.Contacts.isEmpty())
        return std::nullopt;
    const DataSet& row = book.Contacts;
    return TTaskContact{row["CONTACT_NAME"].toString(), row["CONTACT_EMAIL"].toString(),
                        row["CONTACT_PHONE"].toString(), row["CONTACT_MOBILE"].toString()};
}

} // namespace quenley
