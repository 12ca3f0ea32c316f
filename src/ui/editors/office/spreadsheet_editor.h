#pragma once

#include "ui/editors/office/office_form.h"

namespace quenley {

/// Writes the format that the file name's extension stands for, and XLSX for one that it does not know.
class TVelEditorSpreadsheetForm : public TVelEditorOfficeForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorSpreadsheetForm)

public:
    explicit TVelEditorSpreadsheetForm(const TEditorDocument& document);

protected:
    /// A workbook opened to be read is left by "Close", and offers no "Save".
    void BuildRibbon(Ribbon& ribbon) override
    {
        BuildEditingRibbon(ribbon, Editor().isReadOnly() ? acClose : acCancel);
    }
    /// "Cancel" gives up the edits; closing the window otherwise asks about them first.
    bool CloseQuery() override { return AskToKeepEdits() && TVelEditorOfficeForm::CloseQuery(); }

private:
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrNo); }};
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(mrNo); }};
};

class TVelEditorSpreadsheet : public TVelWindowEditor<TVelEditorSpreadsheetForm>
{
};

} // namespace quenley
