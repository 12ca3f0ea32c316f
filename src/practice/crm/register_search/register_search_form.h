#pragma once

#include "core/modules/contractors.h"
#include "platform/data/data_set.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// "Search in register": looks a company up in the company register, to fill a client from it.
class TCRMContractorsSearchInRegister : public TTemplateSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsSearchInRegister)

public:
    TCRMContractorsSearchInRegister();

    /// Replaces the results with those for the text in "Search".
    void DoSearch();
    void SetSearchText(const QString& text) { edSearch.setValue(text); }
    /// The current result and the choices of the two check boxes.
    TRegisterCompany Chosen() const;

    /// One text field for each name of the answer.
    DataSet Companies;
    TextEditor edSearch{"edSearch", tr("Search")};
    CheckEditor cbOverrideExisting{"cbOverrideExisting", tr("Override existing values")};
    CheckEditor cbCopyToContactInfo{"cbCopyToContactInfo", tr("Copy to contact information")};
    Action acSearch;
    Action acSelect;
    Action acCancel;

protected:
    Layout BuildLayout() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void AfterShowHook() override { edSearch.setFocus(); }
};

void RegisterCompanyRegisterSearch();

} // namespace quenley
