#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// "Address book": every telephone number that the database knows, to pick one.
class TCRMContractorsAddressBookForm : public TTemplateSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsAddressBookForm)

    Transaction FRead;

public:
    TCRMContractorsAddressBookForm();

    /// The number chosen with Select.
    QString LastPhone;
    DataSet Contacts;

protected:
    Layout BuildLayout() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Search();
    void AfterShowHook() override { edFilter.setFocus(); }

    TextEditor edFilter{"edFilter", tr("Filter")};
    Action acSelect;
    Action acCancel;
};

/// The number that the user picks; empty when none.
QString SelectPhoneFromAddressBook();

} // namespace quenley
