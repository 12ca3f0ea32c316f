/*
 * Builds the editing actions for two kinds of text control through one template constructor. The
 * public constructors pass in what the controls do differently: testing for a selection, testing
 * for undo and removing the selection. The actions hold the control by reference, so it must
 * outlive them.
 */
#include "ui/editors/text/edit_actions.h"

#include "platform/widgets/code/code_editor.h"

#include <QPlainTextEdit>

namespace quenley {

template <class Control>
TEditActions::TEditActions(Control& control, Rule hasSelection, Rule canUndo, Handler removeSelection)
    : acCut(&control, "acCut", tr("Cut"), "cut", [&control] { control.cut(); }),
      acCopy(&control, "acCopy", tr("Copy"), "copy", {.run = [&control] { control.copy(); }, .enabled = hasSelection}),
      acPaste(&control, "acPaste", tr("Paste"), "paste", [&control] { control.paste(); }),
      acSelectAll(&control, "acSelectAll", tr("Select all"), "select-all", [&control] { control.selectAll(); }),
      acUndo(&control, "acUndo", tr("Undo"), "undo", {.run = [&control] { control.undo(); }, .enabled = canUndo}),
      acDelete(&control, "acDelete", tr("Delete"), "delete", removeSelection)
{
    // Asked through a rule instead of once, since the text forms make their control read-only only
    // after these actions exist.
    acPaste.enabledWhen([&control] { return !control.isReadOnly(); });
    for (Action* action : {&acCut, &acDelete})
        action->enabledWhen([&control, hasSelection] { return hasSelection() && !control.isReadOnly(); });
}

// textCursor() gives a copy, yet removing its selection changes the document itself, so no cursor
// is set back.
TEditActions::TEditActions(QPlainTextEdit& memo)
    : TEditActions(
          memo, [&memo] { return memo.textCursor().hasSelection(); },
          [&memo] { return memo.document()->isUndoAvailable(); }, [&memo] { memo.textCursor().removeSelectedText(); })
{
}

TEditActions::TEditActions(CodeEditor& editor)
    : TEditActions(
          editor, [&editor] { return editor.hasSelection(); }, [&editor] { return editor.canUndo(); },
          [&editor] { editor.removeSelection(); })
{
}

RibbonGroup TEditActions::Group()
{
    return {"brEdit", tr("Edit"), {ribbon::large(acPaste), acCut, acCopy, acDelete, acSelectAll, acUndo}};
}

} // namespace quenley
