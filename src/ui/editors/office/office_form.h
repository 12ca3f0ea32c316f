#pragma once

#include "platform/office/view/office_editor.h"
#include "platform/widgets/actions/action.h"
#include "ui/editors/vel_editor.h"

namespace quenley {

/// A ribbon window around an office document. It saves while it closes with mrOk, so that an error leaves the window
/// open with the edits.
class TVelEditorOfficeForm : public TVelTemplateRibbonForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorOfficeForm)

public:
    OfficeEditor& Editor() { return FEditor; }
    const QByteArray& Content() const { return FContent; }

protected:
    TVelEditorOfficeForm(TWindowInfo info, const TEditorDocument& document, OfficeFormat format);

    Layout BuildLayout() override;
    void DoCreate() override;
    bool CloseQuery() override;
    /// Esc belongs to the document.
    void EscapePressed() override {}

    /// The editing tabs, with "Save" and the command that leaves at the head of the first.
    void BuildEditingRibbon(Ribbon& ribbon, Action& leave);
    bool CanSave() const { return FEditor.isActive() && !FEditor.isReadOnly(); }
    /// Whether closing now would lose what the user changed.
    bool HasUnsavedEdits();
    /// For a window that is being closed with mrCancel, its close button among others: with unsaved edits, asks "Save
    /// changes?" and makes the answer the result, mrOk or mrNo. False when the user chose to stay. mrNo gives the edits
    /// up without a question.
    bool AskToKeepEdits();

private:
    OfficeFormat FFormat;
    OfficeEditor FEditor;
    QByteArray FContent;
    Action acSave{this,
                  "acSave",
                  tr("Save"),
                  "save",
                  {.shortcut = "Ctrl+S",
                   .run = [this] { Close(mrOk); },
                   .enabled = [this] { return CanSave(); },
                   .visible = [this] { return !FEditor.isReadOnly(); }}};
};

} // namespace quenley
