/*
 * Lets the user look up a phone number by contact or company name and hands it back to the caller.
 * SelectPhoneFromAddressBook shows the window; choosing a row stores its number in LastPhone
 * before closing, and the caller reads it from there.
 */
#include "practice/crm/contacts/address_book.h"

#include "core/database/vel_dm.h"
#include "platform/grid/grid.h"
#include "platform/widgets/guard.h"

#include <QKeyEvent>

namespace quenley {
namespace {

const Sql kPhones{"select CONTACT_TYPE, CONTACT_ID, CONTACT_NAME, CONTACT_PHONE, COMPANY_NAME from VIEW_CONTACT_PHONES "
                  "where lower(CONTACT_NAME) like :NAME or lower(COMPANY_NAME) like :NAME "
                  "order by CONTACT_NAME, COMPANY_NAME"};

} // namespace

TCRMContractorsAddressBookForm::TCRMContractorsAddressBookForm()
    : TTemplateSDILayoutControlForm(
          {.Caption = tr("Address book"), .Icon = "address-book", .HelpContext = 400322, .Size = {90, 28}}),
      FRead(VelDM->cnVel, Transaction::ReadOnly),
      Contacts(FRead),
      acSelect(this, "acSelect", tr("Select"), "select",
               {.run =
                    [this] {
                        LastPhone = Contacts["CONTACT_PHONE"].toString();
                        Close(mrOk);
                    },
                .enabled = [this] { return !Contacts.isEmpty(); }}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
{
    Contacts.define({.select = kPhones},
                    {Field{"CONTACT_NAME", tr("Contact")}.width(30), Field{"CONTACT_PHONE", tr("Phone")}.width(16),
                     Field{"COMPANY_NAME", tr("Company")}.width(40), Field{"CONTACT_TYPE"}.hidden(),
                     Field{"CONTACT_ID"}.hidden()});
    Contacts.setReadOnly(true);
    // Needed for Enter in the search box to reach eventFilter.
    edFilter.installEventFilter(this);
    // Fills the list at once, as the empty box matches any name.
    Search();
}

Layout TCRMContractorsAddressBookForm::BuildLayout()
{
    return Column{edFilter,
                  Grid{"grContacts", Contacts}
                      .columns({"CONTACT_NAME", "CONTACT_PHONE", GridColumn{"COMPANY_NAME"}.stretch()})
                      .readOnly()
                      .rowSelect()
                      .onActivate(acSelect),
                  Buttons{Button{acSelect}.primary(), acCancel}};
}

void TCRMContractorsAddressBookForm::Search()
{
    // Typing "Iva" gives "%iva%", which finds the text anywhere in a name; the select lowers its
    // side too.
    Contacts.open({{"NAME", QString('%' + edFilter.text().toLower() + '%')}});
}

bool TCRMContractorsAddressBookForm::eventFilter(QObject* watched, QEvent* event)
{
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    // Enter has two key codes, one of them on the number pad.
    if (watched != &edFilter || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return TTemplateSDILayoutControlForm::eventFilter(watched, event);
    guard([this] { Search(); });
    // Stops the key here, so that Enter searches and does not also press the primary button.
    return true;
}

// A cancelled window gives an empty string.
QString SelectPhoneFromAddressBook()
{
    TInstance<TCRMContractorsAddressBookForm> book;
    return book.ShowModal() == mrOk ? book.LastPhone : QString();
}

} // namespace quenley
