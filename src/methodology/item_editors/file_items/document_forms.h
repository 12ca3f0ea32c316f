#pragma once

#include "methodology/item_editors/file_items/document_items.h"
#include "methodology/item_editors/pages/item_pages.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// What the editors of the document, spreadsheet and HTML items share: the flags, and the content loaded from a file,
/// saved to one, edited in the program's editor and cleared. The content changes in the item at once, but is stored
/// only when the window is saved.
class TAuditStructTextDocumentForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructTextDocumentForm)

public:
    TAuditMethodFrameStepItemGeneral* fraGeneral;
    CheckEditor chFileReadOnly;
    CheckEditor chFileIsTemplate;

protected:
    struct TTexts
    {
        QString ReadOnly;
        QString IsTemplate;
        QString IsTemplateHint;
        QString Icon;
        /// The document's "acEdit" is enabled also without content, and then does nothing; the others'
        /// "acFileEdit" needs content.
        bool EditNeedsContent = true;
    };

    TAuditStructTextDocumentForm(TAuditStructTextDocument& item, const TTexts& texts);
    ~TAuditStructTextDocumentForm() override;

    Layout BuildLayout() override;
    void SaveExecute();

    TAuditStructTextDocument& FItem;

    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .run = [this] { SaveExecute(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
    Action acFileLoad{this, "acFileLoad", tr("Load"), "load", [this] { FileLoad(); }};
    Action acFileSave{this,
                      "acFileSave",
                      tr("Save"),
                      "save-as",
                      {.run = [this] { FileSave(); }, .enabled = [this] { return FItem.HasFile(); }}};
    Action acFileClear{this,
                       "acFileClear",
                       tr("Clear"),
                       "clear",
                       {.run = [this] { FileClear(); }, .enabled = [this] { return FItem.HasFile(); }}};
    Action acEdit;

private:
    void FileLoad();
    void FileSave();
    void FileClear();

    TAuditMethodFrameStepItemActivator* fraActivator;
};

class TAuditStructDocumentForm : public TAuditStructTextDocumentForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructDocumentForm)

protected:
    explicit TAuditStructDocumentForm(TAuditStructDocument& item);
};

class TAuditStructSpreadsheetForm : public TAuditStructTextDocumentForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructSpreadsheetForm)

protected:
    explicit TAuditStructSpreadsheetForm(TAuditStructSpreadsheet& item);
};

class TAuditStructHTMLForm : public TAuditStructTextDocumentForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructHTMLForm)

protected:
    explicit TAuditStructHTMLForm(TAuditStructHTML& item);
};

} // namespace quenley
