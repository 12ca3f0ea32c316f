#include "ui/editors/html/html_editor.h"

#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "ui/editors/text/text_lines.h"

namespace quenley {

namespace {

FileRequest PageRequest()
{
    return {.filter = TVelEditorsHTMLForm::tr("Web pages (*.html)|*.html;*.htm|All files (*.*)|*.*"),
            .extension = "html"};
}

} // namespace

TVelEditorsHTMLForm::TVelEditorsHTMLForm(const TEditorDocument& document)
    : TTemplateSDIForm({document.CaptionOr(tr("HTML Editor")), "file-html", kHelpHtmlEditor, {160, 38}})
{
    edHighlight.setObjectName("edHighlight");
    edHighlight.setPlaceholderText(tr("Highlight"));
    edHighlight.setMaximumWidth(fontMetrics().averageCharWidth() * 24);
    FTags.setObjectName("Tags");
    tbZoom.setObjectName("tbZoom");
    tbZoom.setRange(50, 200);
    tbZoom.setValue(100);
    connect(&edHighlight, &QLineEdit::textChanged, &Editor, &THtmlEdit::Highlight);
    connect(&tbZoom, &QSlider::valueChanged, &Editor, &THtmlEdit::SetScale);
    connect(&Editor, &QTextEdit::cursorPositionChanged, &FTags, [this] { ShowTags(); });
    Load(decodeTextFile(document.Content));
}

QByteArray TVelEditorsHTMLForm::Content() const
{
    return EncodeWithMark(Editor.HTML(), QStringConverter::Utf8);
}

Layout TVelEditorsHTMLForm::BuildLayout()
{
    const ToolBar main{acSave,      acCancel,
                       Separator{}, SubMenu{tr("File"), "folder", {acNew, acOpenFile, acSaveFile, acSaveAs}},
                       acPreview,   acViewSource,
                       acContents,  acSearch,
                       &edHighlight};
    return Column{
        main,
        ToolBar(joinGroups({FCommands.Styles(), FCommands.Fonts(), FCommands.Emphasis(), FCommands.Paragraphs()}))
            .iconsOnly(),
        ToolBar(joinGroups({FCommands.History(), FCommands.Clipboard(), FCommands.Inserts(), FCommands.Tables()}))
            .iconsOnly(),
        Splitter{Item{FSidePanel}.width(36).visibleWhen([this] { return acContents.isChecked(); }), Editor},
        Across{Item{FTags}.stretch(1), Item{tbZoom}.caption(tr("Zoom")).width(24)}};
}

bool TVelEditorsHTMLForm::CloseQuery()
{
    return !(FReplaced || Editor.IsEdited()) || AskSaveChanges(*this, mrOk);
}

void TVelEditorsHTMLForm::Load(const QString& html)
{
    Editor.SetHTML(html);
    FSidePanel.Refresh();
    ShowTags();
}

void TVelEditorsHTMLForm::ShowTags()
{
    FTags.setText(Editor.TagPath().join(" › "));
}

void TVelEditorsHTMLForm::New()
{
    if (confirm(tr("Discard the whole content and start anew?"))) {
        Load({});
        FReplaced = true;
    }
}

void TVelEditorsHTMLForm::OpenFile()
{
    if (const QString path = askOpenFile(PageRequest()); !path.isEmpty()) {
        Load(decodeTextFile(readFile(path)));
        FFileName = path;
        FReplaced = true;
    }
}

void TVelEditorsHTMLForm::SaveFile(bool askName)
{
    const QString path = askName || FFileName.isEmpty() ? askSaveFile(PageRequest()) : FFileName;
    if (!path.isEmpty()) {
        replaceFile(path, Content());
        FFileName = path;
    }
}

void TVelEditorsHTMLForm::Search()
{
    const auto text = askText(tr("Search"), tr("Find the next occurrence of:"), FLastSearch);
    if (!text || text->isEmpty())
        return;
    FLastSearch = *text;
    QTextCursor found = Editor.document()->find(*text, Editor.textCursor());
    if (found.isNull())
        found = Editor.document()->find(*text);
    if (found.isNull())
        showInformation(tr("\"%1\" was not found.").arg(*text));
    else
        Editor.setTextCursor(found);
}

void TVelEditorsHTMLForm::ViewSource()
{
    Editor.EditSource();
    FSidePanel.Refresh();
}

TVelEditorHTMLView::TVelEditorHTMLView(const TEditorDocument& document)
    : TTemplateSDIForm({document.CaptionOr(tr("HTML Viewer")), "file-html", kHelpHtmlEditor, {130, 36}})
{
    Panel.setReadOnly(true);
    Panel.setFrameShape(QFrame::NoFrame);
    Panel.SetHTML(decodeTextFile(document.Content));
}

} // namespace quenley
