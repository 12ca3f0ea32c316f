#pragma once

#include "ui/editors/html/html_commands.h"
#include "ui/editors/html/html_side_panel.h"
#include "ui/editors/vel_editor.h"
#include "ui/templates/base/template_form.h"

#include <QLabel>
#include <QSlider>

namespace quenley {

class TVelEditorsHTMLForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorsHTMLForm)

public:
    explicit TVelEditorsHTMLForm(const TEditorDocument& document);

    /// UTF-8 with a byte-order mark.
    QByteArray Content() const;

protected:
    Layout BuildLayout() override;
    void DoCreate() override { Editor.setFocus(); }
    /// A slip of the finger must not abandon the edit.
    void EscapePressed() override {}
    /// "Cancel" gives the edits up; closing the window otherwise asks "Save changes?" about them first.
    bool CloseQuery() override;

private:
    void Load(const QString& html);
    void ShowTags();
    void New();
    void OpenFile();
    void SaveFile(bool askName);
    void Search();
    void ViewSource();

    THtmlEdit Editor;
    THtmlCommands FCommands{Editor};
    THtmlSidePanel FSidePanel{Editor};
    QLineEdit edHighlight;
    QLabel FTags;
    QSlider tbZoom{Qt::Horizontal};
    QString FFileName;
    QString FLastSearch;
    /// A new document or a file took the place of the one opened.
    bool FReplaced = false;
    Action acSave{this, "acSave", tr("Save"), "save", [this] { Close(mrOk); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrNo); }};
    Action acNew{this, "acNew", tr("New document"), "new", [this] { New(); }};
    Action acOpenFile{
        this, "acOpenFile", tr("Open file..."), "open", {.shortcut = "Ctrl+O", .run = [this] { OpenFile(); }}};
    Action acSaveFile{
        this, "acSaveFile", tr("Save to file"), "export", {.shortcut = "Ctrl+S", .run = [this] { SaveFile(false); }}};
    Action acSaveAs{this, "acSaveAs", tr("Save as..."), "save-as", [this] { SaveFile(true); }};
    Action acPreview{this, "acPreview", tr("Preview"), "print-preview",
                     [this] { PreviewHtml(*Editor.document(), this); }};
    Action acSearch{this, "acSearch", tr("Search"), "find", {.shortcut = "Ctrl+F", .run = [this] { Search(); }}};
    Action acContents{this, "acContents", tr("Table of contents"), "table-of-contents", {.toggle = true}};
    Action acViewSource{this, "acViewSource", tr("View source"), "code", [this] { ViewSource(); }};
};

class TVelEditorHTMLView : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorHTMLView)

public:
    explicit TVelEditorHTMLView(const TEditorDocument& document);

protected:
    Layout BuildLayout() override { return Column{ToolBar{acClose, acPreview}, Panel}.flush(); }

private:
    THtmlEdit Panel;
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(); }};
    Action acPreview{this, "acPreview", tr("Print preview"), "print-preview",
                     [this] { PreviewHtml(*Panel.document(), this); }};
};

class TVelEditorHTML : public TVelWindowEditor<TVelEditorsHTMLForm, TVelEditorHTMLView>
{
};

} // namespace quenley
