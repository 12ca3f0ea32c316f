/*
 * Declares the rich text windows, one for editing and one for viewing, the editor class that is
 * given both, and a separate dialog. The two windows build on the office form and differ in their
 * ribbon and in the result with which "Close" ends, while the dialog lays out an editor control of
 * its own.
 */
#pragma once

#include "ui/editors/office/office_form.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class TVelEditorRichviewForm : public TVelEditorOfficeForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorRichviewForm)

public:
    explicit TVelEditorRichviewForm(const TEditorDocument& document = {});

protected:
    void BuildRibbon(Ribbon& ribbon) override { BuildEditingRibbon(ribbon, acClose); }
    bool CloseQuery() override;

private:
    /// Asks about unsaved edits, as the window's close button does.
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(mrCancel); }};
};

class TVelEditorRichviewView : public TVelEditorOfficeForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorRichviewView)

public:
    explicit TVelEditorRichviewView(const TEditorDocument& document);

protected:
    void BuildRibbon(Ribbon& ribbon) override;

private:
    // Ends with mrNo, where the editing form's "Close" ends with mrCancel.
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(mrNo); }};
};

class TVelEditorRichView : public IVelEditorRichview,
                           public TVelWindowEditor<TVelEditorRichviewForm, TVelEditorRichviewView>
{
public:
    std::unique_ptr<IRichviewEditor> CreateRichviewEditor() override;
};

/// A plain dialog around a rich text, which the caller loads into meContent and reads from it after mrOk.
class TVelDialogSRVEdit : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelDialogSRVEdit)

public:
    TVelDialogSRVEdit();

    OfficeEditor meContent{DocumentKind::Text};

protected:
    Layout BuildLayout() override { return Column{meContent, Buttons{Button{acSave}.primary(), acCancel}}; }

private:
    // Only closes the dialog and copies nothing, so the text has to be taken from meContent while
    // the dialog still exists.
    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "F5", .run = [this] { Close(mrOk); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
};

} // namespace quenley
