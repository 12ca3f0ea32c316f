/*
 * Fills the plain text and code windows from a document and gives their text back. The base form
 * keeps the lines as they were opened, and on closing compares them with what Text() of the
 * derived form returns. Both sides pass through SplitLines, so the kind of line end makes no
 * difference.
 */
#include "ui/editors/text/text_forms.h"

#include "platform/system/code_pages.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/theme/theme.h"
#include "ui/editors/text/text_lines.h"

namespace quenley {

TVelEditorsTextBaseForm::TVelEditorsTextBaseForm(const TEditorDocument& document, const QString& icon)
    : TVelTemplateRibbonForm({document.CaptionOrName(tr("Text editor")), icon, kHelpTextEditors, {120, 34}}),
      FOpenedLines(SplitLines(decodeTextFile(document.Content)))
{
    acSave.setEnabled(!document.ReadOnly);
}

/// Lines are compared, since the controls give line ends of their own.
bool TVelEditorsTextBaseForm::CloseQuery()
{
    // A read-only document closes without a question, its "Save" being disabled. A line end added
    // at the very end is no change either: "a" and "a\n" both split into one line.
    return !acSave.isEnabled() || SplitLines(Text()) == FOpenedLines || AskSaveChanges(*this, mrOk);
}

QByteArray TVelEditorsTextBaseForm::Content() const
{
    return EncodeWithMark(JoinLines(SplitLines(Text())), QStringConverter::Utf16LE);
}

void TVelEditorsTextBaseForm::BuildRibbon(Ribbon& ribbon)
{
    // EditActions() belongs to the derived form, so this can run only once that form is
    // constructed.
    ribbon.addTab({"rtHome",
                   tr("Home"),
                   {{"brFile", tr("File"), {ribbon::large(acSave), ribbon::large(acClose)}}, EditActions().Group()}});
}

TVelEditorsTextForm::TVelEditorsTextForm(const TEditorDocument& document)
    : TVelEditorsTextBaseForm(document, "file-text")
{
    meEdit.setObjectName("meEdit");
    meEdit.setFrameShape(QFrame::NoFrame);
    meEdit.setLineWrapMode(QPlainTextEdit::NoWrap);
    // Without a frame the text would stand against the window's edge.
    meEdit.document()->setDocumentMargin(spacing::kWindowMargin);
    meEdit.setPlainText(decodeTextFile(document.Content));
    meEdit.setReadOnly(document.ReadOnly);
}

/// The plain text of the control would have ordinary spaces for those that do not break.
QString TVelEditorsTextForm::Text() const
{
    // Blocks are parted by U+2029 and soft breaks by U+2028, which SplitLines does not know as
    // line ends.
    return meEdit.document()->toRawText().replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
}

TVelEditorsSynEditForm::TVelEditorsSynEditForm(const TEditorDocument& document, TTextFileType type)
    : TVelEditorsTextBaseForm(document, "code")
{
    Editor.setOptions({.smartTabs = true, .tabsToSpaces = true});
    Editor.setSyntax(type == tftHTML ? Syntax::Html : type == tftXML ? Syntax::Xml : Syntax::None);
    Editor.setText(decodeTextFile(document.Content));
    Editor.setReadOnly(document.ReadOnly);
}

} // namespace quenley
