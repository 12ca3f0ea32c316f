/*
 * Builds the editor window that three item kinds share and passes its buttons on to the item. The
 * general and dependencies pages are frames that load from the item when the window is made and
 * write back on saving, while the two flags are copied here. Loading a file, clearing and editing
 * act on the item at once. The classes at the end supply only texts, an icon and whether editing
 * needs content.
 */
#include "methodology/item_editors/file_items/document_forms.h"

#include "platform/widgets/messages.h"

namespace quenley {

// The edit action is made here and not with the others in the class, since its name and its
// enabled state depend on `texts`. The lambda copies EditNeedsContent because `texts` is a
// temporary that is gone by the time the state is asked for.
TAuditStructTextDocumentForm::TAuditStructTextDocumentForm(TAuditStructTextDocument& item, const TTexts& texts)
    : TTemplateSDIForm({.Caption = ItemEditorCaption(item, item.Name()),
                        .Icon = texts.Icon,
                        .HelpContext = 303070,
                        .Size = {120, 36}}),
      fraGeneral(new TInstance<TAuditMethodFrameStepItemGeneral>()),
      chFileReadOnly("chFileReadOnly", texts.ReadOnly),
      chFileIsTemplate("chFileIsTemplate", texts.IsTemplate),
      FItem(item),
      acEdit(this, texts.EditNeedsContent ? "acFileEdit" : "acEdit", tr("Edit"), "edit",
             {.run = [this] { FItem.EditData(); },
              .enabled = [this, needsContent = texts.EditNeedsContent] { return !needsContent || FItem.HasFile(); }}),
      fraActivator(new TInstance<TAuditMethodFrameStepItemActivator>(item.Store()))
{
    fraGeneral->setObjectName("fraGeneral");
    fraActivator->setObjectName("fraActivator");
    chFileIsTemplate.setToolTip(texts.IsTemplateHint);
    // The title follows the name while it is typed, before the item takes it, so it is built from
    // the text of the field.
    fraGeneral->edName.changed.add([this] { setWindowTitle(ItemEditorCaption(FItem, fraGeneral->edName.text())); });
    fraGeneral->Load(FItem);
    fraActivator->Load(FItem);
    chFileReadOnly.setValue(FItem.IsReadOnly());
    chFileIsTemplate.setValue(FItem.IsTemplate());
}

TAuditStructTextDocumentForm::~TAuditStructTextDocumentForm() = default;

Layout TAuditStructTextDocumentForm::BuildLayout()
{
    // Two buttons read "Save": acFileSave in the content group writes the document to a file, and
    // acSave at the bottom stores the item.
    return Column{Tabs{Page{tr("General"), Item{fraGeneral}.noCaption().stretch(1)}.named("tsGeneral"),
                       Page{tr("Settings"), chFileReadOnly, chFileIsTemplate,
                            Group{tr("Content"), Across{Button{acFileLoad}, Button{acFileSave}, Button{acEdit},
                                                        Button{acFileClear}, Stretch{}}}
                                .named("lgContent"),
                            Stretch{}}
                           .named("tsSettings"),
                       Page{tr("Dependencies"), Item{fraActivator}.noCaption().stretch(1)}.named("tsDependencies")},
                  Buttons{Button{acSave}.primary(), acCancel}};
}

void TAuditStructTextDocumentForm::FileLoad()
{
    // An empty name counts as no choice and leaves the item unchanged.
    const QString fileName = askOpenFile();
    if (!fileName.isEmpty())
        FItem.LoadFromFile(fileName);
}

void TAuditStructTextDocumentForm::FileSave()
{
    if (!FItem.HasFile())
        return;
    const QString fileName = askSaveFile();
    if (!fileName.isEmpty())
        FItem.SaveToFile(fileName);
}

void TAuditStructTextDocumentForm::FileClear()
{
    if (confirm(tr("Clear data?")))
        FItem.ClearData();
}

void TAuditStructTextDocumentForm::SaveExecute()
{
    // Opened before the first write, so that both saves of the item and that of the dependencies
    // fall into one scope.
    SaveScope save(FItem.Store().Work());
    fraGeneral->Save(FItem);
    // An item that is not stored yet, or still has a negative ID, is saved first, so that the
    // dependencies are saved for an item that exists.
    if (!FItem.Persist() || FItem.ID() < 0)
        FItem.Save();
    fraActivator->Save();
    // For a new item the save above has already written the old flags; the one below brings in
    // these.
    FItem.SetIsReadOnly(chFileReadOnly.value().toBool());
    FItem.SetIsTemplate(chFileIsTemplate.value().toBool());
    // Stored here, so that a refusal leaves the window open with the edits.
    FItem.Save();
    Close(mrOk);
}

TAuditStructDocumentForm::TAuditStructDocumentForm(TAuditStructDocument& item)
    : TAuditStructTextDocumentForm(item, {.ReadOnly = tr("Read-only document"),
                                          .IsTemplate = tr("Document is template"),
                                          .Icon = "file-document",
                                          .EditNeedsContent = false})
{
}

// EditNeedsContent keeps its default, so the action is named "acFileEdit" and is enabled only
// while the item has a document.
TAuditStructSpreadsheetForm::TAuditStructSpreadsheetForm(TAuditStructSpreadsheet& item)
    : TAuditStructTextDocumentForm(
          item,
          {.ReadOnly = tr("Read-only spreadsheet"),
           .IsTemplate = tr("Speadsheet is template"),
           .IsTemplateHint = tr("If possible, the file will be treated as template and special fields will be used"),
           .Icon = "file-spreadsheet"})
{
}

// Behaves as the spreadsheet's window does; only the wording and the icon differ.
TAuditStructHTMLForm::TAuditStructHTMLForm(TAuditStructHTML& item)
    : TAuditStructTextDocumentForm(
          item,
          {.ReadOnly = tr("Read-only file"),
           .IsTemplate = tr("File is template"),
           .IsTemplateHint = tr("If possible, the file will be treated as template and special fields will be used"),
           .Icon = "file-html"})
{
}

} // namespace quenley
