/*
 * Shows a modal, read-only list of contacts and returns the chosen e-mail addresses as one
 * comma-separated text. The constructor opens the contacts query on a read-only transaction of its
 * own, BuildLayout puts the rows in a grid with check boxes, and ChosenEmails reads the selected
 * rows after the window has closed. SelectEmailsFromAddressBook ties these steps together and
 * turns every result but mrOk into an empty text.
 */
#include "services/messaging/compose/address_book_dialog.h"

#include "core/database/vel_dm.h"
#include "platform/grid/grid.h"

namespace quenley {
namespace {

const Sql kContacts{"select CONTACT_EMAIL, CONTACT_NAME, COMPANY_NAME from VIEW_CONTACTS "
                    "order by CONTACT_NAME, COMPANY_NAME, CONTACT_EMAIL"};

} // namespace

// The class declares FRead ahead of Contacts, so the transaction exists before the data set is
// built on it and is destroyed after it.
TVelMessagingAddressBookForm::TVelMessagingAddressBookForm()
    : TTemplateSDILayoutControlForm(
          {.Caption = tr("Address book"), .Icon = "address-book", .HelpContext = 700112, .Size = {100, 28}}),
      FRead(VelDM->cnVel, Transaction::ReadOnly),
      Contacts(FRead),
      acSelect(this, "acSelect", tr("Select"), "select",
               {.run = [this] { Close(mrOk); }, .enabled = [this] { return !Contacts.isEmpty(); }}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
{
    Contacts.define({.select = kContacts}, {Field{"CONTACT_NAME", tr("Contact")}, Field{"CONTACT_EMAIL", tr("E-Mail")},
                                            Field{"COMPANY_NAME", tr("Company")}});
    Contacts.setReadOnly(true);
    Contacts.open();
}

Layout TVelMessagingAddressBookForm::BuildLayout()
{
    return Column{
        Grid{grContacts, Contacts}
            .columns({GridColumn{"CONTACT_NAME"}.width(181), GridColumn{"CONTACT_EMAIL"}.width(208).fitContent(),
                      GridColumn{"COMPANY_NAME"}.width(187).stretch()})
            .readOnly()
            .rowSelect()
            .selectionCheckBoxes()
            .searchPanel()
            .option(&GridOptions::searchMatch, TextMatch::Beginning)
            .onActivate(acSelect),
        Buttons{Button{acSelect}.primary(), acCancel}};
}

QString TVelMessagingAddressBookForm::ChosenEmails() const
{
    QStringList emails;
    for (const Row& row : grContacts.selectedRows()) // the current row when none is ticked
        emails << row["CONTACT_EMAIL"].toString();
    return CommaText(emails);
}

QString CommaText(const QStringList& items)
{
    QStringList quoted;
    for (const QString& item : items) {
        if (item.contains(' ') || item.contains(',') || item.contains('"'))
            quoted << '"' + QString(item).replace('"', "\"\"") + '"';
        else
            quoted << item;
    }
    return quoted.join(',');
}

QString SelectEmailsFromAddressBook()
{
    // The form has to outlive ShowModal, because the ticked rows are read from its grid after the
    // window has closed.
    TInstance<TVelMessagingAddressBookForm> book;
    return book.ShowModal() == mrOk ? book.ChosenEmails() : QString();
}

} // namespace quenley
