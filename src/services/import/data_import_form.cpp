/*
 * Shows the specifications of a TDataImport in a form that can run them and, for a user with the
 * rights, edit them. The constructor tells the base form which texts to show and which item
 * methods to use for kind, data and files, then offers the registered kinds as choices. The
 * remaining methods lay out the window and pass the base form's requests on to the import list or
 * the registry of kinds.
 */
#include "services/import/data_import_form.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/grid/grid.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "services/import/excel_macro_kind.h"
#include "services/import/wizard_import_kind.h"

namespace quenley {
namespace {

/// The window names the import type by its captions when it registered them.
QString ListCaption(const TDataImport& AImport)
{
    const QString Type = TImportTypeCaptions::Of(AImport.Type());
    const QString Caption = TVelDataImportForm::tr("Select import specification");
    // A type without a registered caption leaves the plain title, so its internal name is not
    // shown.
    return Type.isEmpty() ? Caption : Caption + ": " + Type;
}

/// The specifications are edited by one who designs the templates, and the server stores them only for one who may
/// write them: the list is offered for editing to a user who holds both.
bool MayEditSpecifications()
{
    const auto& User = VelServices->GetUser();
    return User.GetACL("ReportTemplates") == aclWrite && User.GetACL("SMISpecifications") == aclWrite;
}

} // namespace

// Wide enough for the presets' names beside their kind: the journal's run to 88 characters.
TVelDataImportForm::TVelDataImportForm(TDataImport& AImport)
    : TVelStoredItemsForm({.Caption = ListCaption(AImport), .Icon = "import", .HelpContext = 210, .Size = {120, 24}},
                          MayEditSpecifications(),
                          {.grid = "grImports",
                           .nameField = "SPECIFICATION_NAME",
                           .kindField = "SPECIFICATION_TYPE",
                           .editAction = "acEditImport",
                           .editIcon = "edit",
                           .editModeCaption = tr("Settings"),
                           .loadFile = tr("Load import specification"),
                           .saveFile = tr("Save import specification")},
                          {.kind = &TDataImportItem::ImportType,
                           .setKind = &TDataImportItem::SetImportType,
                           .hasData = &TDataImportItem::HasImport,
                           .data = &TDataImportItem::ImportData,
                           .setData = &TDataImportItem::SetImportData,
                           .loadFile = &TDataImportItem::LoadImportFromFile,
                           .saveFile = &TDataImportItem::SaveImportToFile}),
      FImport(AImport)
{
    const QStringList KindNames = DataImportTypes().GetImportTypesList();
    // The stored names are keys; the list shows what each kind does.
    const QHash<QString, QString> Captions{{TWizardDataImportItem::ImportType, tr("Import wizard")},
                                           {TExcelMacroDataImportItem::ImportType, tr("Excel macro import")}};
    std::vector<Choice> Kinds;
    for (const QString& Name : KindNames)
        Kinds.push_back({Name, Captions.value(Name, Name)});
    // New specifications start as the wizard kind when it is registered, else as the first name in
    // sorted order. With no kinds registered the default is an empty string.
    DefineList(Kinds, KindNames.contains(TWizardDataImportItem::ImportType) ? TWizardDataImportItem::ImportType
                                                                            : KindNames.value(0));
}

Layout TVelDataImportForm::BuildLayout()
{
    return Column{
        ListGrid()
            .columns({GridColumn{"SPECIFICATION_NAME"}.stretch().sorted(), GridColumn{"SPECIFICATION_TYPE"}.width(150)})
            .filterRow()}
        .flush();
}

void TVelDataImportForm::BuildRibbon(Ribbon& ribbon)
{
    using ribbon::large;
    ribbon.addTab({"rtImports",
                   tr("Import"),
                   {{"brImport",
                     tr("Import specification"),
                     {large(acImport), large(acEditMode), large(acSave), large(acCancel), large(acClose)}},
                    {"brSettings", tr("Settings"), {large(acEditItem), acCopy, acLoadFromFile, acSaveToFile}}}});
}

RowId TVelDataImportForm::FillRows()
{
    // The rows follow the order of the list, presets first, though the grid itself sorts by name.
    for (int Index = 0; Index < FImport.Count(); ++Index)
        AddRow(FImport.GetItem(Index));
    return kNoRow;
}

TDataImportItem& TVelDataImportForm::AddItem()
{
    // An item made this way has the id NotStored and counts as changed, so the next save inserts
    // it even if nothing was entered.
    return FImport.Add(std::make_unique<TDataImportItem>(FImport));
}

void TVelDataImportForm::ReloadItems()
{
    // Discards unsaved edits and pending deletions. Load makes new item objects, so references to
    // the old ones must not be used after this.
    FImport.Unload();
    FImport.Load();
}

FileRequest TVelDataImportForm::ItemFile(TDataImportItem& Item, const QString& Title)
{
    // Without its kind there is neither a filter nor an extension to offer, so the command ends
    // before a file dialog is requested.
    if (!DataImportTypes().Has(Item.ImportType()))
        throw Abort();
    // The request takes the extension without its first character, so ".abc" is passed as "abc".
    // An empty extension stays empty.
    return {.title = Title,
            .filter = DataImportTypes().ImportFilter(Item.ImportType()),
            .extension = DataImportTypes().ImportDefaultExt(Item.ImportType()).mid(1)};
}

} // namespace quenley
