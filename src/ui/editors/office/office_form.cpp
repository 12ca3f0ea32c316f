#include "ui/editors/office/office_form.h"

#include "platform/office/view/office_commands.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/ribbon/ribbon.h"

namespace quenley {

namespace {

TWindowInfo Titled(TWindowInfo info, const TEditorDocument& document)
{
    info.Caption = document.CaptionOr(info.Caption);
    info.Size = {170, 40};
    return info;
}

} // namespace

TVelEditorOfficeForm::TVelEditorOfficeForm(TWindowInfo info, const TEditorDocument& document, OfficeFormat format)
    : TVelTemplateRibbonForm(Titled(std::move(info), document)), FFormat(format), FEditor(kindOf(format))
{
    FEditor.setReadOnly(document.ReadOnly);
    FEditor.load(document.Content, format);
}

Layout TVelEditorOfficeForm::BuildLayout()
{
    return Column{FEditor}.flush();
}

void TVelEditorOfficeForm::DoCreate()
{
    FEditor.setFocus();
}

bool TVelEditorOfficeForm::CloseQuery()
{
    if (ModalResult == mrOk) {
        const WaitCursor wait;
        FContent = FEditor.document().save(FFormat);
    }
    return true;
}

bool TVelEditorOfficeForm::HasUnsavedEdits()
{
    if (!CanSave())
        return false;
    OfficeDocument& document = FEditor.document();
    document.commitInput();
    return document.isModified();
}

bool TVelEditorOfficeForm::AskToKeepEdits()
{
    return ModalResult != mrCancel || !HasUnsavedEdits() || AskSaveChanges(*this, mrOk);
}

void TVelEditorOfficeForm::BuildEditingRibbon(Ribbon& ribbon, Action& leave)
{
    const RibbonGroup closing{"brDocument", tr("Document"), {ribbon::large(acSave), ribbon::large(leave)}};
    ribbon.addTab(
        {"rtFile", tr("File"), {closing, OfficeCommands::fileGroup(FEditor), OfficeCommands::printGroup(FEditor)}});
    ribbon.addTab({"rtHome", tr("Home"), {{"brConfirm", closing.caption, closing.items}}});
    OfficeCommands::addEditingTabs(FEditor, ribbon);
    ribbon.setActiveTab("rtHome");
}

} // namespace quenley
