#pragma once

#include "financials/misstatements/errors_frame.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// "Adjustments": a working paper's misstatements in a window of their own. What is edited is written as it is
/// posted; closing posts what is still being edited.
class TAuditDataErrorsForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataErrorsForm)

public:
    explicit TAuditDataErrorsForm(TAuditDataErrors& errors);

    TInstance<TAuditDataFrameErrors> fraErrors;
    Action acPrint, acCloseErrors;

protected:
    Layout BuildLayout() override;
    bool CloseQuery() override;

private:
    TAuditDataErrors& FErrors;
};

} // namespace quenley
