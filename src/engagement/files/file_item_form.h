#pragma once

#include "engagement/files/item_edit_form.h"

namespace quenley {

class TAuditDataItemFile;

/// The built-in form of a file paper: its pages around the document, which opens in its own program.
class TAuditDataItemsFilesForm : public TTemplateItemEditForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemsFilesForm)

public:
    TAuditDataItemsFilesForm(TAuditDataItemFile& item, bool readOnly);

    /// Modally; the paper is unloaded by the caller afterwards.
    static void Show(TAuditDataItemFile& item, bool readOnly);

    Action acPrint;
    Action acClose{this, "acClose", tr("Close"), "close", {.run = [this] { Close(); }}};

protected:
    Layout BuildLayout() override;
    void DoSaveData() override {}
    void UnloadData() override;

private:
    TAuditDataItemFile& FFile;
};

} // namespace quenley
