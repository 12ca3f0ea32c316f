#include "methodology/item_editors/link_items/link_form.h"

#include "core/types/captions.h"
#include "platform/widgets/guard.h"
#include "services/legal_database/ciela.h"

namespace quenley {

TAuditStructLinkForm::TAuditStructLinkForm(TAuditStructLink& item)
    : TTemplateSDIForm(
          {.Caption = ItemEditorCaption(item, item.Name()), .Icon = "link", .HelpContext = 303010, .Size = {120, 36}}),
      fraGeneral(new TInstance<TAuditMethodFrameStepItemGeneral>()),
      FItem(item),
      fraActivator(new TInstance<TAuditMethodFrameStepItemActivator>(item.Store()))
{
    fraGeneral->setObjectName("fraGeneral");
    fraActivator->setObjectName("fraActivator");
    edLinkUrl.setPlaceholderText(tr("enter address - http://...."));
    cbLinkType.setChoices({{int(iltShell), TCaptions::Of(iltShell).Caption(iltShell)},
                           {int(iltCiela), TCaptions::Of(iltCiela).Caption(iltCiela)}});

    fraGeneral->edName.changed.add([this] { setWindowTitle(ItemEditorCaption(FItem, fraGeneral->edName.text())); });
    fraGeneral->Load(FItem);
    fraActivator->Load(FItem);
    edLinkUrl.setValue(FItem.URL());
    cbLinkType.setValue(int(FItem.LinkType()));
    lbDocumentTitle.setObjectName("lbDocumentTitle");
    lbDocumentTitle.setWordWrap(true);
    lbDocumentTitle.setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbDocumentTitle.setTextFormat(Qt::PlainText);
    edLinkUrl.changed.add([this] { guard([this] { ShowDocumentTitle(); }); });
    ShowDocumentTitle();
}

TAuditStructLinkForm::~TAuditStructLinkForm() = default;

// The type of the link cannot be changed here, so its list stays out of sight.
Layout TAuditStructLinkForm::BuildLayout()
{
    return Column{Tabs{Page{tr("General"), Item{fraGeneral}.noCaption().stretch(1)}.named("tsGeneral"),
                       Page{tr("Settings"), Across{edLinkUrl, Button{acViewLink}, Button{acChoose}}.named("lgAddress"),
                            Item{&lbDocumentTitle}.noCaption().visibleWhen([this] { return ShownType() == iltCiela; }),
                            Item{cbLinkType}.hidden(), Stretch{}}
                           .named("tsSettings"),
                       Page{tr("Dependencies"), Item{fraActivator}.noCaption().stretch(1)}.named("tsDependencies")},
                  Buttons{Button{acSave}.primary(), acCancel}};
}

TItemLinkType TAuditStructLinkForm::ShownType() const
{
    const Value shown = cbLinkType.value();
    return shown.isNull() ? FItem.LinkType() : TItemLinkType(shown.toInt());
}

void TAuditStructLinkForm::Choose()
{
    const Value chosen = TCiela::GetNormDocID();
    edLinkUrl.enter(chosen.isNull() ? QString() : chosen.toString());
}

void TAuditStructLinkForm::ShowDocumentTitle()
{
    bool isNumber = false;
    const qint64 id = edLinkUrl.text().trimmed().toLongLong(&isNumber);
    const Value title = ShownType() == iltCiela && isNumber ? TCiela::GetTextByID(id) : Value();
    lbDocumentTitle.setText(title.isNull() ? QString() : title.toString());
}

void TAuditStructLinkForm::SaveExecute()
{
    SaveScope save(FItem.Store().Work());
    fraGeneral->Save(FItem);
    if (!FItem.Persist() || FItem.ID() < 0)
        FItem.Save();
    fraActivator->Save();
    FItem.SetURL(edLinkUrl.text());
    FItem.SetLinkType(ShownType());
    // Stored here, so that a refusal leaves the window open with the edits.
    FItem.Save();
    Close(mrOk);
}

} // namespace quenley
