#pragma once

#include "platform/widgets/ribbon/ribbon_item.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// What every window that edits something shares: the commands Save and Cancel, and the question when it closes with
/// something unsaved.
class TTemplateSavingWindow : public TTemplateWindow
{
    Q_DECLARE_TR_FUNCTIONS(TTemplateSavingWindow)

public:
    /// These close without asking, with the result mrOk and mrCancel. When the window stays open, because the save
    /// failed or something refused, it will ask again.
    void SaveAndClose() { CloseUnasked(true); }
    void CancelAndClose() { CloseUnasked(false); }

    virtual void SetSaveChanges(bool value) { SaveChanges = value; }

    /// Whether closing saves; the answer to the question sets it.
    bool SaveChanges = true;
    bool AskWhenClose = true;
    /// Such a window never asks and never saves, and offers Close in place of Save and Cancel. The permission of its
    /// TWindowInfo sets it.
    bool ReadOnly = false;
    /// The permission whose level write the window's changes need; empty when it names none.
    const QString Permission;

    Action acSave;
    Action acCancel;
    Action acClose;

protected:
    TTemplateSavingWindow(TWindowKind kind, const TWindowInfo& info);

    /// The row at the bottom of a dialog, with the window's own buttons at its start.
    Buttons SaveCancelButtons(std::initializer_list<Layout> ownButtons = {});
    /// The same as the last group of a ribbon tab.
    RibbonGroup SaveCancelGroup();

    bool IsSaving() const { return SaveChanges && !ReadOnly; }
    /// Enter after a grid's last record starts another, which the grid drops when the user leaves it as it started; a
    /// save drops it too, rather than refusing the blank record or storing it.
    void DropBlankNewRecords();
    /// Runs a save. Should it stop at a field that is empty or wrong, that field gets the focus.
    void FocusingOnError(const std::function<void()>& save);

    /// Asks "Apply updates?" when closing has something to save or discard; what is typed in an editor or a grid's cell
    /// counts as entered, so that it is neither dropped unasked nor saved without.
    bool CloseQuery() override;
    /// Whether closing has anything to save or discard, and so asks. A window that cannot tell says true.
    virtual bool HasUnsavedChanges() const { return true; }

private:
    void CommitTypedInput();
    void CloseUnasked(bool save);
    bool AskToApplyUpdates();
};

} // namespace quenley
