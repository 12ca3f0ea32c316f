#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "ui/templates/base/template_form.h"

#include <optional>

namespace quenley {

/// One entry of a task's address book.
struct TTaskContact
{
    QString Name;
    QString Email;
    QString Phone;
    QString Mobile;

    /// The phone, and the mobile after "; " when there is one; the mobile alone when there is no phone.
    QString PhoneText() const;
};

/// "Address book": the addresses and phones of the task's client, its contact persons and its premises.
class TPMTasksAddressBookForm : public TTemplateSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TPMTasksAddressBookForm)

    Transaction FRead;

public:
    explicit TPMTasksAddressBookForm(qint64 taskID);

    DataSet Contacts;
    Action acSelect;
    Action acCancel;

protected:
    Layout BuildLayout() override;
};

/// The contact that the user picks in the task's address book; nothing when he cancels.
std::optional<TTaskContact> SelectTaskContact(qint64 taskID);

} // namespace quenley
