/*
 * Shows an entry's effect while the pointer rests on it and takes it back before the next trial or
 * the closing of the list. The undo stack serves as memory: a step count noted before `apply`
 * tells EndTrial whether there is a step to undo.
 */
#include "ui/editors/html/format_list.h"

namespace quenley {

TFormatList::TFormatList(QTextEdit& editor, const QString& name, const QString& hint,
                         std::function<void(const QVariant&)> apply)
    : FEditor(editor)
{
    setObjectName(name);
    setToolTip(hint);
    connect(this, &QComboBox::highlighted, this, [this, apply](int index) {
        // The list also reports the entry that it is set to from outside.
        if (!view()->isVisible() || !FEditor.textCursor().hasSelection())
            return;
        EndTrial();
        FStepsBeforeTrial = FEditor.document()->availableUndoSteps();
        const QSignalBlocker silence(FEditor);
        apply(itemData(index));
    });
    connect(this, &QComboBox::activated, this, [this, apply](int index) {
        apply(itemData(index));
        FEditor.setFocus();
    });
}

void TFormatList::hidePopup()
{
    EndTrial();
    QComboBox::hidePopup();
}

void TFormatList::EndTrial()
{
    const auto before = std::exchange(FStepsBeforeTrial, std::nullopt);
    if (!before || FEditor.document()->availableUndoSteps() <= *before)
        return;
    const QSignalBlocker silence(FEditor);
    FEditor.document()->undo();
    // Otherwise Redo would bring the trial back.
    FEditor.document()->clearUndoRedoStacks(QTextDocument::RedoStack);
}

} // namespace quenley
