#pragma once

#include "platform/widgets/editors/choice_editors.h"
#include "ui/templates/base/template_form.h"

#include <optional>

namespace quenley {

/// Asks how a section or an item is exported.
class TAuditStructMethodsExportForm : public TTemplateSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructMethodsExportForm)

public:
    /// Whether to take along the items that are referred to; nothing when the user cancels.
    static std::optional<bool> AskIncludeRefs();

    CheckEditor chExportRefs{"chExportRefs", tr("Export referenced documents")};

protected:
    TAuditStructMethodsExportForm();

    Layout BuildLayout() override;

private:
    Action acExport{this, "acExport", tr("Export"), "export", {.run = [this] { Close(mrOk); }, .primary = true}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
};

} // namespace quenley
