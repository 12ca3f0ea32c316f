/*
 * A modal editor for plain text, also used to show a text read-only. The toolbar actions work
 * directly on the memo, and their rules look at its selection, undo stack and lock each time they
 * are asked. The caller reads Text() after the dialog closes with mrOk.
 */
#pragma once

#include "core/services/core_dialogs.h"
#include "platform/widgets/editors/memo_editor.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class TVelDialogEditText : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelDialogEditText)

public:
    // Taken from the memo at each call, so it also serves as the current state in CloseQuery().
    QString Text() const { return meContent.toPlainText(); }

protected:
    TVelDialogEditText(const QString& text, const IVelCoreDialogs::TTextEdit& options);

    Layout BuildLayout() override;
    void DoCreate() override;
    void EscapePressed() override;
    /// "Cancel" gives the edits up; closing the window otherwise asks "Save changes?" about them first.
    bool CloseQuery() override;

private:
    /// A command of the memo, which has the shortcut itself.
    ActionOptions Editing(void (QPlainTextEdit::*command)(), Rule enabled);
    bool HasSelection() const { return meContent.textCursor().hasSelection(); }
    // Cut and Delete need both conditions; Copy needs only a selection and so still works in a
    // locked text.
    bool CanChangeSelection() const { return HasSelection() && !meContent.isLocked(); }

    MemoEditor meContent;
    // The text right after loading. It is not updated later, so changes are always measured
    // against the opening state.
    QString FOpenedText;
    // Undo looks at the document's undo stack, the same test that decides whether Escape may close
    // the window.
    Action acUndo{this, "acUndo", tr("Undo"), "undo",
                  Editing(&QPlainTextEdit::undo, [this] { return meContent.document()->isUndoAvailable(); })};
    Action acCut{this, "acCut", tr("Cut"), "cut",
                 Editing(&QPlainTextEdit::cut, [this] { return CanChangeSelection(); })};
    Action acCopy{this, "acCopy", tr("Copy"), "copy",
                  Editing(&QPlainTextEdit::copy, [this] { return HasSelection(); })};
    Action acPaste{this, "acPaste", tr("Paste"), "paste",
                   Editing(&QPlainTextEdit::paste, [this] { return !meContent.isLocked(); })};
    // Works through the cursor and not through Editing(), which takes member functions of the memo
    // without arguments. textCursor() returns a copy, but removing its selection changes the
    // shared document.
    Action acDelete{this,
                    "acDelete",
                    tr("Delete"),
                    "delete",
                    {.run = [this] { meContent.textCursor().removeSelectedText(); },
                     .enabled = [this] { return CanChangeSelection(); }}};
    // Has no rule, as selecting is possible in a locked text too.
    Action acSelectAll{this, "acSelectAll", tr("Select all"), "select-all", Editing(&QPlainTextEdit::selectAll, {})};
    Action acWordWrap{
        this, "acWordWrap", tr("Wordwrap"), "word-wrap", {.hint = tr("Wrap long lines"), .toggle = true, .on = true}};
    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .run = [this] { Close(mrOk); }}};
    // Shares its shortcuts with acClose. The constructor shows only one of the two, depending on
    // ReadOnly, so the keys should not be active for both.
    Action acCancel{
        this, "acCancel", tr("Cancel"), "cancel", {.shortcut = "Ctrl+W; F5", .run = [this] { Close(mrNo); }}};
    /// In place of Save and Cancel when the text is only shown.
    Action acClose{this, "acClose", tr("Close"), "close", {.shortcut = "Ctrl+W; F5", .run = [this] { Close(); }}};
};

} // namespace quenley
