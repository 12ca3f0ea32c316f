/*
 * Decides whether an editing window's changes are saved or discarded as it closes. Save and Cancel
 * settle that beforehand and close with the question switched off; when AskWhenClose is on,
 * CloseQuery commits what is typed and then asks if something is unsaved. Either way the decision
 * ends up in SaveChanges, which IsSaving combines with ReadOnly.
 */
#include "ui/templates/data/saving_window.h"

#include "core/rights/acl.h"
#include "platform/data/errors.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/messages.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>

namespace quenley {

TTemplateSavingWindow::TTemplateSavingWindow(TWindowKind kind, const TWindowInfo& info)
    : TTemplateWindow(kind, info),
      Permission(info.Permission),
      acSave(this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .primary = true}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel"),
      acClose(this, "acClose", tr("Close"), "close")
{
    // An empty permission restricts nothing, so MayWrite is not consulted and the window stays
    // writable.
    ReadOnly = !info.Permission.isEmpty() && !MayWrite(info.Permission);
    const Rule isEditable = [this] { return !ReadOnly; };
    acSave.onRun([this] { SaveAndClose(); }).enabledWhen(isEditable).visibleWhen(isEditable);
    acCancel.onRun([this] { CancelAndClose(); }).enabledWhen(isEditable).visibleWhen(isEditable);
    acClose.onRun([this] { Close(); }).visibleWhen([this] { return ReadOnly || !IsMDIChild(); });
}

Buttons TTemplateSavingWindow::SaveCancelButtons(std::initializer_list<Layout> ownButtons)
{
    Buttons buttons(ownButtons);
    // The button's rule is narrower than the action's: acClose is also visible in a writable
    // window that is no MDI child, where this row already offers Save and Cancel.
    buttons.add(Stretch{}).add(acSave).add(acCancel).add(Button(acClose).visibleWhen([this] { return ReadOnly; }));
    return buttons;
}

RibbonGroup TTemplateSavingWindow::SaveCancelGroup()
{
    return {"dxbSaveCancel", tr("Data"), {ribbon::large(acSave), ribbon::large(acCancel), ribbon::large(acClose)}};
}

void TTemplateSavingWindow::FocusingOnError(const std::function<void()>& save)
{
    try {
        save();
    } catch (const ValidationError& error) {
        LayoutControl().focusItem(error.fieldNames().value(0));
        // Without the rethrow the caller would take the failed save for a finished one.
        throw;
    }
}

void TTemplateSavingWindow::CloseUnasked(bool save)
{
    // Puts both flags back when Close refuses or throws; only a close that succeeded keeps them as
    // set here.
    auto restoreFlags = qScopeGuard([this, saved = SaveChanges, asked = AskWhenClose] {
        SetSaveChanges(saved);
        AskWhenClose = asked;
    });
    SetSaveChanges(save);
    AskWhenClose = false;
    if (Close(save ? mrOk : mrCancel))
        restoreFlags.dismiss();
}

bool TTemplateSavingWindow::CloseQuery()
{
    if (ReadOnly)
        return true;
    if (!TTemplateWindow::CloseQuery())
        return false;
    if (!AskWhenClose)
        return true;
    CommitTypedInput();
    return !HasUnsavedChanges() || AskToApplyUpdates();
}

void TTemplateSavingWindow::DropBlankNewRecords()
{
    for (DataGrid* grid : findChildren<DataGrid*>()) {
        DataSet* data = grid->dataSet();
        if (!data || data->state() != DataSet::State::Insert)
            continue;
        // Comes before the test, so that a value still in the cell editor counts as entered and
        // its record is not cancelled as untouched.
        grid->commitEditor();
        if (grid->holdsUntouchedNewRecord())
            grid->cancel();
    }
}

void TTemplateSavingWindow::CommitTypedInput()
{
    for (DataGrid* grid : findChildren<DataGrid*>())
        grid->commitEditor();
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return;
    // The focus may sit on an inner part of an editor, so its parents below the window get the
    // event too.
    for (; focus && focus != this; focus = focus->parentWidget()) {
        QEvent commit(commitInputEvent());
        QApplication::sendEvent(focus, &commit);
    }
}

bool TTemplateSavingWindow::AskToApplyUpdates()
{
    ShowIt();
    const Answer answer = ask(windowTitle() + ": \n" + tr("Apply updates?"));
    // Yes and No both let the window close and differ only in SaveChanges; Cancel leaves that flag
    // alone and stops the close.
    if (answer != Answer::Cancel)
        SetSaveChanges(answer == Answer::Yes);
    return answer != Answer::Cancel;
}

} // namespace quenley
