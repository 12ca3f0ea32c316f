#include "ui/editors/office/rich_text_editor.h"

#include "platform/office/view/office_commands.h"
#include "platform/widgets/ribbon/ribbon.h"

namespace quenley {

namespace {

OfficeFormat FormatOf(const QString& fileName)
{
    for (const OfficeFormat format : {OfficeFormat::Rtf, OfficeFormat::Html, OfficeFormat::Doc}) {
        if (fileName.endsWith(extensionOf(format), Qt::CaseInsensitive))
            return format;
    }
    return OfficeFormat::Docx;
}

class TRichviewEditor : public IRichviewEditor
{
public:
    OfficeEditor& RichEdit() override { return FEditor.Editor(); }
    bool Execute() override { return FEditor.ShowModal() == mrOk; }

private:
    TInstance<TVelEditorRichviewForm> FEditor;
};

} // namespace

TVelEditorRichviewForm::TVelEditorRichviewForm(const TEditorDocument& document)
    : TVelEditorOfficeForm({tr("Document editor"), "file-document", kHelpDocumentEditor}, document,
                           FormatOf(document.FileName))
{
}

bool TVelEditorRichviewForm::CloseQuery()
{
    return AskToKeepEdits() && TVelEditorOfficeForm::CloseQuery();
}

TVelEditorRichviewView::TVelEditorRichviewView(const TEditorDocument& document)
    : TVelEditorOfficeForm({tr("Document viewer"), "file-document", kHelpDocumentEditor}, document,
                           FormatOf(document.FileName))
{
}

void TVelEditorRichviewView::BuildRibbon(Ribbon& ribbon)
{
    ribbon.addTab({"rtHome", tr("Home"), {{"brDocument", tr("Document"), {ribbon::large(acClose)}}}});
    OfficeCommands::addReadingTab(Editor(), ribbon);
}

std::unique_ptr<IRichviewEditor> TVelEditorRichView::CreateRichviewEditor()
{
    return std::make_unique<TRichviewEditor>();
}

TVelDialogSRVEdit::TVelDialogSRVEdit() : TTemplateSDIForm({tr("Edit text..."), "edit", kHelpDocumentEditor, {130, 32}})
{
}

} // namespace quenley
