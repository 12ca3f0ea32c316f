/*
 * Runs the window that edits one file item. The name, type, flags and dependencies stay in the
 * window's editors until SaveExecute passes them on, while loading, editing and clearing act on
 * the item's content directly. The shown type and the extension of the name are looked up among
 * the file plugins, which supply dialog filters, default extensions and the type for automatic
 * files. Editing works on a temporary copy, and the item takes the result back through
 * LoadFromFile. SaveExecute depends on its order: a new item is stored before its dependencies,
 * and its settings follow in a second save.
 */
#include "methodology/item_editors/file_items/file_form.h"

#include "core/modules/file_plugins.h"
#include "core/services/vel_services.h"
#include "core/types/captions.h"
#include "methodology/office/template_elements.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "ui/containers/ole_containers.h"
#include "ui/settings/vel_properties.h"
#include "util/procs/file_procs.h"

#include <QFile>
#include <QFileInfo>

namespace quenley {
namespace {

/// Removes the file when it goes.
struct TTemporaryFile
{
    // The base name can come from what the user typed, so it passes through safeFileName before it
    // becomes part of a path. The extension carries its own dot.
    TTemporaryFile(const QString& baseName, const QString& extension)
        : Path(MakeTempFileName({}, safeFileName(baseName), extension))
    {
    }
    // QFile::remove merely returns false when nothing exists at the path, so a name that was
    // reserved but never written needs no special case.
    ~TTemporaryFile() { QFile::remove(Path); }
    // A copy would remove the same path when it goes, while the other object still relies on the
    // file.
    Q_DISABLE_COPY_MOVE(TTemporaryFile)

    QString Path;
};

} // namespace

TAuditStructFilesForm::TAuditStructFilesForm(TAuditStructFile& item)
    : TTemplateSDIForm(
          {.Caption = ItemEditorCaption(item, item.Name()), .Icon = "file", .HelpContext = 303040, .Size = {120, 36}}),
      fraGeneral(new TInstance<TAuditMethodFrameStepItemGeneral>()),
      FItem(item),
      fraActivator(new TInstance<TAuditMethodFrameStepItemActivator>(item.Store()))
{
    fraGeneral->setObjectName("fraGeneral");
    fraActivator->setObjectName("fraActivator");
    edFileName.setPlaceholderText("random_filename");
    chFileIsTemplate.setToolTip(tr("If it's possible the special fields will be used in this file"));

    // Each choice has the index of its caption as its value, and ShownType casts that number back
    // to the enum. The captions must therefore stand in the order of the TAttachedFileType values.
    std::vector<Choice> types;
    const TCaptionTable captions = TCaptions::Of(TAttachedFileType{});
    for (int index = 0; index < captions.Captions.size(); ++index)
        types.push_back({index, captions.Captions[index]});
    cbFileType.setChoices(std::move(types));
    cbFileType.changed.add([this] { ShowPlaceholder(); });

    fraGeneral->edName.changed.add([this] { setWindowTitle(ItemEditorCaption(FItem, fraGeneral->edName.text())); });
    fraGeneral->Load(FItem);
    fraActivator->Load(FItem);
    edFileName.setValue(FItem.FileName());
    cbFileType.setValue(int(FItem.FileType()));
    // Called directly, so that the placeholder fits the loaded type whether or not setting the
    // value runs the change handler.
    ShowPlaceholder();
    chFileReadOnly.setValue(FItem.FileReadOnly());
    chFileIsTemplate.setValue(FItem.IsTemplate());
}

TAuditStructFilesForm::~TAuditStructFilesForm() = default;

Layout TAuditStructFilesForm::BuildLayout()
{
    return Column{Tabs{Page{tr("General"), Item{fraGeneral}.noCaption().stretch(1)}.named("tsGeneral"),
                       Page{tr("File"), Across{edFileName, Button{acFixType}.iconOnly()}.named("lgFileName"),
                            cbFileType, chFileReadOnly, chFileIsTemplate,
                            Group{tr("Content"), Across{Button{acFileLoad}, Button{acFileSave}, Button{acFileEdit},
                                                        Button{acFileClear}, Stretch{}}}
                                .named("lgContent"),
                            Stretch{}}
                           .named("tsFile"),
                       Page{tr("Dependencies"), Item{fraActivator}.noCaption().stretch(1)}.named("tsDependencies")},
                  Buttons{Button{acSave}.primary(), acCancel}};
}

// An empty combo counts as aftAuto, so callers get a usable type in either case.
TAttachedFileType TAuditStructFilesForm::ShownType() const
{
    const Value shown = cbFileType.value();
    return shown.isNull() ? aftAuto : TAttachedFileType(shown.toInt());
}

// Shows the name pattern for the chosen type: a plugin with the default extension ".docx" gives
// "temp_XYZ.docx", and a type without a plugin gives plain "temp_XYZ".
void TAuditStructFilesForm::ShowPlaceholder()
{
    const TFilePluginClass* plugin = TAuditDataFilePlugins::GetItemByType(ShownType());
    edFileName.setPlaceholderText("temp_XYZ" + (plugin ? plugin->DefaultFileExtension : QString()));
}

void TAuditStructFilesForm::FileLoad()
{
    const QString fileName = askOpenFile({.filter = TAuditDataFilePlugins::GetFilters(ShownType())});
    if (fileName.isEmpty())
        return;
    // The content is taken before the questions below, so answering no to them keeps the new file
    // and leaves just the name or the type as it was.
    FItem.LoadFromFile(fileName);
    // A name that is already filled in is kept, and the type question is skipped with it.
    if (!edFileName.text().isEmpty())
        return;
    const QString name = QFileInfo(fileName).fileName();
    if (name != edFileName.text() && confirm(tr("Replace filename with the name of loaded file?")))
        edFileName.enter(name);
    // The extension is read from the name now shown, not from the loaded path, so a declined name
    // gives no extension to judge by. With aftAuto there is nothing to correct, as the type then
    // follows from the name.
    const TFilePluginClass* plugin = TAuditDataFilePlugins::GetItemByExtension(FileExtensionOf(edFileName.text()));
    if (ShownType() != aftAuto && plugin && plugin->FileType != ShownType() &&
        confirm(tr("Selected type is different from specified. Fix this automatically?")))
        cbFileType.enter(int(plugin->FileType));
}

void TAuditStructFilesForm::FileSave()
{
    if (!FItem.HasFile())
        return;
    // An automatic file is of the kind its stored name tells; the dialog would otherwise give it the extension of
    // the first kind listed.
    FileRequest request{.fileName = FItem.FileName()};
    if (const TFilePluginClass* plugin =
            TAuditDataFilePlugins::GetItemByType(EditingType(ShownType(), FItem.FileName()))) {
        request.filter = plugin->Filter();
        // The plugin's extension starts with a dot and the request takes it without one: ".docx"
        // becomes "docx".
        request.extension = plugin->DefaultFileExtension.mid(1);
    } else {
        request.filter = TAuditDataFilePlugins::GetFilters(ShownType());
    }
    if (const QString fileName = askSaveFile(request); !fileName.isEmpty())
        FItem.SaveToFile(fileName);
}

// A type chosen by hand wins over the name: aftSpreadsheet stays aftSpreadsheet even for a stored
// "a.docx". With aftAuto the stored name decides, and a name that no plugin knows gives aftCustom.
TAttachedFileType TAuditStructFilesForm::EditingType(TAttachedFileType chosen, const QString& storedFileName)
{
    if (chosen != aftAuto)
        return chosen;
    const TFilePluginClass* plugin = TAuditDataFilePlugins::GetByFileName(storedFileName);
    return plugin ? plugin->FileType : aftCustom;
}

void TAuditStructFilesForm::FileEdit()
{
    if (!FItem.HasFile())
        return;
    const QString shownName = edFileName.text().trimmed();
    // Only the last extension is cut off: "report.v2.docx" gives "report.v2". A name such as
    // ".docx" has nothing before the dot and falls back to "tmp".
    QString baseName = QFileInfo(shownName).completeBaseName().trimmed();
    if (baseName.isEmpty())
        baseName = "tmp";
    // The extension typed in the name comes first, since the desktop picks its program by it. The
    // default of the chosen type fills in when the name has none.
    QString extension = FileExtensionOf(shownName);
    if (extension.isEmpty()) {
        if (const TFilePluginClass* plugin = TAuditDataFilePlugins::GetItemByType(ShownType()))
            extension = plugin->DefaultFileExtension;
    }
    // The program opens the first file, and the container's save callback writes to the second.
    // Both are removed on every way out of this function.
    const TTemporaryFile working(baseName, extension);
    const TTemporaryFile saved(baseName, extension);
    FItem.SaveToFile(working.Path);

    const TAttachedFileType type = EditingType(ShownType(), FItem.FileName());
    const TFileProperties& settings = AppProperties().FileProperties;
    // Just these three types have an edit method to choose. Others get null here and go to the
    // desktop's program below.
    const TFileEditOptions* options = type == aftSpreadsheet ? &settings.SpreadsheetOptions
                                      : type == aftDocument  ? &settings.DocumentOptions
                                      : type == aftWord2003  ? &settings.Word2003Options
                                                             : nullptr;
    if (options && options->EditMethod == emOleContainer) {
        IVelOleContainers& containers = VelServices->GetOleContainers();
        if (type == aftSpreadsheet) {
            // The callbacks refer to locals of this function, the two temporary files among them,
            // so they may run only before it returns.
            containers.OpenExcel(
                working.Path, FItem.Name(),
                [&](Workbook& workbook) {
                    workbook.saveAs(saved.Path);
                    FItem.LoadFromFile(saved.Path);
                },
                [&](Workbook& workbook) {
                    // The cast gives null when the workbook does not implement the add-in
                    // interface, and that null is passed on.
                    LoadAddInTemplates(dynamic_cast<IOfficeTemplatesAddIn*>(&workbook), working.Path);
                },
                false);
        } else {
            containers.OpenWord(
                working.Path, FItem.Name(),
                [&](TextDocument& document) {
                    document.saveAs(saved.Path);
                    FItem.LoadFromFile(saved.Path);
                },
                [&](TextDocument& document) {
                    LoadAddInTemplates(dynamic_cast<IOfficeTemplatesAddIn*>(&document), working.Path);
                },
                false);
        }
        return;
    }
    ShellOpenFile(working.Path);
    // The desktop's program does not report back here, so the user tells when it is done. The
    // function must not return earlier, because that removes the working file.
    showInformation(tr("Continue after closing file."));
    // After a no the item keeps its former content and the edited copy is dropped.
    if (confirm(tr("Save changes?")))
        FItem.LoadFromFile(working.Path);
}

void TAuditStructFilesForm::FileClear()
{
    if (confirm(tr("Clear data?")))
        FItem.ClearData();
}

void TAuditStructFilesForm::FixType()
{
    const TFilePluginClass* plugin = TAuditDataFilePlugins::GetItemByExtension(FileExtensionOf(edFileName.text()));
    // An extension without a plugin leaves the chosen type alone.
    if (plugin && plugin->FileType != ShownType())
        cbFileType.enter(int(plugin->FileType));
}

void TAuditStructFilesForm::SaveExecute()
{
    SaveScope save(FItem.Store().Work());
    fraGeneral->Save(FItem);
    // A new item is stored first, so that it has its ID before the dependencies are saved. The
    // settings below are not yet in the item at this point, which is why a second save follows.
    if (!FItem.Persist() || FItem.ID() < 0)
        FItem.Save();
    fraActivator->Save();
    FItem.SetFileName(edFileName.text());
    FItem.SetFileType(ShownType());
    FItem.SetFileReadOnly(chFileReadOnly.value().toBool());
    FItem.SetIsTemplate(chFileIsTemplate.value().toBool());
    // Stored here, so that a refusal leaves the window open with the edits.
    FItem.Save();
    // Reached only when none of the saves above threw.
    Close(mrOk);
}

} // namespace quenley
