/*
 * Asks one yes-or-no question before an export, with the box ticked at first; the optional keeps a
 * cancelled dialog apart from a plain no, so callers must test it before the value inside.
 */
#include "methodology/structure/dialogs/method_export_form.h"

namespace quenley {

TAuditStructMethodsExportForm::TAuditStructMethodsExportForm()
    : TTemplateSDILayoutControlForm({.Caption = tr("Export"), .Icon = "export", .HelpContext = 301001})
{
    chExportRefs.setValue(true);
}

Layout TAuditStructMethodsExportForm::BuildLayout()
{
    return Column{chExportRefs, Stretch{}, Buttons{Button{acExport}.primary(), acCancel}};
}

std::optional<bool> TAuditStructMethodsExportForm::AskIncludeRefs()
{
    TInstance<TAuditStructMethodsExportForm> form;
    if (form.ShowModal() != mrOk)
        return std::nullopt;
    return form.chExportRefs.value().toBool();
}

} // namespace quenley
