#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// "Address book": every e-mail address that the user may see, to tick those to write to.
class TVelMessagingAddressBookForm : public TTemplateSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelMessagingAddressBookForm)

    Transaction FRead;

public:
    TVelMessagingAddressBookForm();

    /// The ticked addresses as one text, separated by commas, an address with a blank, a comma or a double quote in
    /// double quotes; without a tick the current row's address.
    QString ChosenEmails() const;

    DataSet Contacts;
    DataGrid grContacts{"grContacts"};

protected:
    Layout BuildLayout() override;

private:
    Action acSelect;
    Action acCancel;
};

/// The addresses that the user chooses in the address book; empty when he cancels.
QString SelectEmailsFromAddressBook();

/// `items` as comma text: each item that holds a blank, a comma or a double quote goes in double quotes, with its
/// double quotes doubled.
QString CommaText(const QStringList& items);

} // namespace quenley
