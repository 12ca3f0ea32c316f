/*
 * Sets up the plain text editor: a memo with a toolbar, and either Save and Cancel or a single
 * Close. The text as first loaded is kept, and closing compares the memo with it to decide whether
 * to ask.
 */
#include "ui/dialogs/edit_text_dialog.h"

#include "ui/templates/base/save_changes.h"

namespace quenley {

TVelDialogEditText::TVelDialogEditText(const QString& text, const IVelCoreDialogs::TTextEdit& options)
    : TTemplateSDIForm({.Caption = options.Caption.isEmpty() ? tr("Edit text...") : options.Caption,
                        .Icon = "edit",
                        .HelpContext = 118,
                        .Size = {84, 26}}),
      meContent(Field{"meContent", FieldType::Memo, options.Length}, {.locked = options.ReadOnly})
{
    meContent.setValue(text);
    // Read back from the memo instead of taken from the argument. The memo may return line breaks
    // in another form, such as "\n" for "\r\n", and that must not count as an edit.
    FOpenedText = Text();
    // Tab is typed into the text instead of moving to the next control.
    meContent.setTabChangesFocus(false);
    acSave.setVisible(!options.ReadOnly);
    acCancel.setVisible(!options.ReadOnly);
    acClose.setVisible(options.ReadOnly);
    connect(&acWordWrap, &QAction::toggled, this, [this](bool wrap) {
        meContent.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
}

Layout TVelDialogEditText::BuildLayout()
{
    return Column{ToolBar{acUndo, Separator{}, acCut, acCopy, acPaste, acDelete, Separator{}, acSelectAll, Separator{},
                          acWordWrap}
                      .iconsOnly(),
                  Item{meContent}.noCaption(), Buttons{Button{acSave}.primary(), acCancel, acClose}};
}

void TVelDialogEditText::DoCreate()
{
    StoreChecked(acWordWrap);
    meContent.setFocus();
}

/// A stray key must not throw a text away.
void TVelDialogEditText::EscapePressed()
{
    // Escape closes only while there is nothing to undo.
    if (!meContent.document()->isUndoAvailable())
        Close();
}

bool TVelDialogEditText::CloseQuery()
{
    // Tested from left to right, so the question comes last. Text typed and then removed again
    // equals the opened text and asks nothing.
    return meContent.isLocked() || Text() == FOpenedText || AskSaveChanges(*this, mrOk);
}

ActionOptions TVelDialogEditText::Editing(void (QPlainTextEdit::*command)(), Rule enabled)
{
    return {.run = [this, command] { (meContent.*command)(); }, .enabled = std::move(enabled)};
}

} // namespace quenley
