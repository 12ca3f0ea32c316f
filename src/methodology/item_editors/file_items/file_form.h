#pragma once

#include "methodology/item_editors/file_items/file_item.h"
#include "methodology/item_editors/pages/item_pages.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// The editor of a file item: the file's name and type, the two flags, and the file itself, which is loaded, saved,
/// cleared, and edited in the office or in the desktop's program for its type. The file changes in the item at once,
/// but is stored only when the window is saved.
class TAuditStructFilesForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructFilesForm)

public:
    TAuditMethodFrameStepItemGeneral* fraGeneral;
    LineEditor edFileName{Field{"edFileName", tr("File name"), FieldType::String, 255}};
    ComboEditor cbFileType{"cbFileType", tr("File type")};
    CheckEditor chFileReadOnly{"chFileReadOnly", tr("Read-only file")};
    CheckEditor chFileIsTemplate{"chFileIsTemplate", tr("File is template")};

    /// The type whose program edits the item's file, for the type chosen in the window.
    static TAttachedFileType EditingType(TAttachedFileType chosen, const QString& storedFileName);

protected:
    explicit TAuditStructFilesForm(TAuditStructFile& item);
    ~TAuditStructFilesForm() override;

    Layout BuildLayout() override;

private:
    TAttachedFileType ShownType() const;
    void ShowPlaceholder();
    void FileLoad();
    void FileSave();
    void FileEdit();
    void FileClear();
    void FixType();
    void SaveExecute();

    TAuditStructFile& FItem;
    TAuditMethodFrameStepItemActivator* fraActivator;

    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .run = [this] { SaveExecute(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
    Action acFileLoad{this, "acFileLoad", tr("Load"), "load", [this] { FileLoad(); }};
    Action acFileSave{this,
                      "acFileSave",
                      tr("Save"),
                      "save-as",
                      {.run = [this] { FileSave(); }, .enabled = [this] { return FItem.HasFile(); }}};
    Action acFileEdit{this,
                      "acFileEdit",
                      tr("Edit"),
                      "edit",
                      {.run = [this] { FileEdit(); }, .enabled = [this] { return FItem.HasFile(); }}};
    Action acFileClear{this,
                       "acFileClear",
                       tr("Clear"),
                       "clear",
                       {.run = [this] { FileClear(); }, .enabled = [this] { return FItem.HasFile(); }}};
    Action acFixType{this,
                     "acFixType",
                     tr("Set file type"),
                     "check",
                     {.hint = tr("Set file type depending on its extension"),
                      .run = [this] { FixType(); },
                      .enabled = [this] { return !edFileName.text().isEmpty(); }}};
};

} // namespace quenley
