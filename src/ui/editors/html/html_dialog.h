#pragma once

#include "core/services/core_dialogs.h"
#include "ui/editors/html/html_frame.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class TVelDialogEditHTML : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelDialogEditHTML)

public:
    explicit TVelDialogEditHTML(const IVelCoreDialogs::TTextEdit& options = {});

    TInstance<TVelEditorsHTMLFrame> HTMLFrame;
    /// The most characters of markup, tags included; 0 or less for no limit.
    int LimitText;

protected:
    Layout BuildLayout() override
    {
        return Column{Item{HTMLFrame}.stretch(1), Buttons{Button{acSave}.primary(), acCancel, acClose}};
    }
    void DoCreate() override { HTMLFrame.Editor.setFocus(); }
    /// "Cancel" gives the edits up; closing the window otherwise asks "Save changes?" about them first, and Yes saves
    /// as "Save" does.
    bool CloseQuery() override;

private:
    void Save();
    /// Says so when the text is over the limit.
    bool FitsLimit() const;

    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .run = [this] { Save(); }}};
    Action acCancel{
        this, "acCancel", tr("Cancel"), "cancel", {.shortcut = "Ctrl+W; F5", .run = [this] { Close(mrNo); }}};
    /// In place of Save and Cancel when the text is only shown.
    Action acClose{this, "acClose", tr("Close"), "close", {.shortcut = "Ctrl+W; F5", .run = [this] { Close(); }}};
};

class TVelHTMLTextDialog : public IVelHTMLTextDialog
{
public:
    bool Edit(QString& html, const IVelCoreDialogs::TTextEdit& options) override;
};

} // namespace quenley
