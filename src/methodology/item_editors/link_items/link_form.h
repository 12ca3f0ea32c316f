#pragma once

#include "methodology/item_editors/link_items/link_item.h"
#include "methodology/item_editors/pages/item_pages.h"
#include "ui/templates/base/template_form.h"

#include <QLabel>

namespace quenley {

/// The editor of a link item: its address, or the identifier of a legal document, which "Select" picks from the legal
/// database's list and whose title shows below it. The type of the link is kept as it was loaded.
class TAuditStructLinkForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructLinkForm)

public:
    TAuditMethodFrameStepItemGeneral* fraGeneral;
    LineEditor edLinkUrl{Field{"edLinkUrl", tr("Address"), FieldType::String, 2048}};
    ComboEditor cbLinkType{"cbLinkType", tr("Link type")};
    /// The title of the legal document whose identifier the address holds; empty for any other address.
    QLabel lbDocumentTitle;

protected:
    explicit TAuditStructLinkForm(TAuditStructLink& item);
    ~TAuditStructLinkForm() override;

    Layout BuildLayout() override;

private:
    TItemLinkType ShownType() const;
    void Choose();
    void ShowDocumentTitle();
    void SaveExecute();

    TAuditStructLink& FItem;
    TAuditMethodFrameStepItemActivator* fraActivator;

    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .run = [this] { SaveExecute(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
    Action acViewLink{this,
                      "acViewLink",
                      tr("Preview"),
                      "preview",
                      {.hint = tr("Pewview link"),
                       .run = [this] { OpenLink(ShownType(), edLinkUrl.text()); },
                       .enabled = [this] { return !edLinkUrl.text().isEmpty(); }}};
    Action acChoose{this,
                    "acChoose",
                    tr("Select"),
                    "select",
                    {.run = [this] { Choose(); }, .visible = [this] { return ShownType() == iltCiela; }}};
};

} // namespace quenley
