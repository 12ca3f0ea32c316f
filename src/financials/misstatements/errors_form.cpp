/*
 * Hosts the errors frame in a window of its own with Print and Close, and posts what is still
 * being edited before the window may close.
 */
#include "financials/misstatements/errors_form.h"

namespace quenley {

TAuditDataErrorsForm::TAuditDataErrorsForm(TAuditDataErrors& errors)
    : TTemplateSDIForm({.Caption = tr("Adjustments") + " - " + errors.DataItem().ShifName(),
                        .Icon = "adjustment",
                        .HelpContext = 201103,
                        .Size = {130, 36}}),
      fraErrors(errors),
      acPrint(this, "acPrint", tr("Print"), "print", [this] { FErrors.GetReportTemplate()->ShowReports(); }),
      acCloseErrors(this, "acCloseErrors", tr("Close"), "close", [this] { Close(mrOk); }),
      FErrors(errors)
{
    fraErrors.setObjectName("fraErrors");
}

Layout TAuditDataErrorsForm::BuildLayout()
{
    return Column{Item{fraErrors}.noCaption().stretch(1), Buttons{acPrint, Stretch{}, acCloseErrors}}.flush();
}

// Save closes the tables as well as posting, so it runs before the base class is asked. A
// read-only frame has nothing to post and skips it.
bool TAuditDataErrorsForm::CloseQuery()
{
    // A refused row stays in its edit, and the window open.
    if (!fraErrors.GetReadOnly())
        fraErrors.Save();
    return TTemplateSDIForm::CloseQuery();
}

} // namespace quenley
