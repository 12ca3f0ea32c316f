/*
 * Lets the user edit or just view HTML in a modal window and hands the markup back through Edit.
 * The result mrOk carries the decision: Save sets it once the length fits, and Edit leaves the
 * caller's string untouched on any other result.
 */
#include "ui/editors/html/html_dialog.h"

#include "platform/widgets/messages.h"
#include "ui/editors/help_contexts.h"
#include "ui/editors/vel_editor.h"

namespace quenley {

TVelDialogEditHTML::TVelDialogEditHTML(const IVelCoreDialogs::TTextEdit& options)
    : TTemplateSDIForm(
          {options.Caption.isEmpty() ? tr("Edit text...") : options.Caption, "edit", kHelpHtmlEditor, {100, 28}}),
      LimitText(options.Length)
{
    HTMLFrame.Editor.setReadOnly(options.ReadOnly);
    acSave.setVisible(!options.ReadOnly);
    acCancel.setVisible(!options.ReadOnly);
    acClose.setVisible(options.ReadOnly);
}

void TVelDialogEditHTML::Save()
{
    if (FitsLimit())
        Close(mrOk);
}

bool TVelDialogEditHTML::FitsLimit() const
{
    const qsizetype length = HTMLFrame.HTML().size();
    if (LimitText <= 0 || length <= LimitText)
        return true;
    showError(tr("The text is too large.\n  Maximum length: %1\n  Actual length: %2").arg(LimitText).arg(length));
    return false;
}

bool TVelDialogEditHTML::CloseQuery()
{
    if (HTMLFrame.Editor.isReadOnly() || !HTMLFrame.Editor.IsEdited())
        return true;
    // The limit counts only where the result is mrOk, so edits that are too long can still be
    // given up, while saving them keeps the window open.
    return AskSaveChanges(*this, mrOk) && (ModalResult != mrOk || FitsLimit());
}

bool TVelHTMLTextDialog::Edit(QString& html, const IVelCoreDialogs::TTextEdit& options)
{
    TInstance<TVelDialogEditHTML> dialog(options);
    dialog.HTMLFrame.SetHTML(html);
    if (dialog.ShowModal() != mrOk)
        return false;
    html = dialog.HTMLFrame.HTML();
    return true;
}

} // namespace quenley
