#include "services/import/data_import_form.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/grid/grid.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "services/import/excel_macro_kind.h"
#include "services/import/wizard_import_kind.h"
#include "util/procs/colors.h"
#include "util/procs/text_procs.h"

namespace quenley {
namespace {

constexpr int NameLength = 150;
constexpr int KindLength = 30;

/// The window names the import type by its captions when it registered them.
QString ListCaption(const TDataImport& AImport)
{
    const QString Type = TImportTypeCaptions::Of(AImport.Type());
    const QString Caption = TVelDataImportForm::tr("Select import specification");
    return Type.isEmpty() ? Caption : Caption + ": " + Type;
}

} // namespace

TVelDataImportForm::TVelDataImportForm(TDataImport& AImport)
    : TVelTemplateFormSDIRibbon(
          {.Caption = ListCaption(AImport), .Icon = "import", .HelpContext = 210, .Size = {90, 24}}),
      FImport(AImport),
      FMayEdit(VelServices->GetUser().GetACL("ReportTemplates") == aclWrite)
{
    DefineList();
    setFocusProxy(&grImports);
}

void TVelDataImportForm::DefineList()
{
    const QStringList KindNames = DataImportTypes().GetImportTypesList();
    // The stored names are keys; the list shows what each kind does.
    const QHash<QString, QString> Captions{{TWizardDataImportItem::ImportType, tr("Import wizard")},
                                           {TExcelMacroDataImportItem::ImportType, tr("Excel macro import")}};
    std::vector<Choice> Kinds;
    for (const QString& Name : KindNames)
        Kinds.push_back({Name, Captions.value(Name, Name)});
    const QString Default =
        KindNames.contains(TWizardDataImportItem::ImportType) ? TWizardDataImportItem::ImportType : KindNames.value(0);
    mtImports.createTable(
        {Field{"SPECIFICATION_NAME", tr("Name"), FieldType::String, NameLength}.required(),
         Field{"SPECIFICATION_TYPE", tr("Type"), FieldType::String, KindLength}.required().choices(Kinds).initially(
             Default),
         Field{"IS_SYSTEM", FieldType::Boolean}.initially(false)});
    mtImports.beforeInsert.add([KindNames] {
        if (KindNames.isEmpty())
            throw Abort();
    });
    mtImports.beforeEdit.add([this] { RefusePreset(); });
    mtImports.afterPost.add([this] { StoreRow(); });
    mtImports.beforeRemove.add([this] {
        RefusePreset();
        if (const TDataImportItem* Item = FItems.take(mtImports.currentId()))
            FImport.Delete(*Item);
    });
}

Layout TVelDataImportForm::BuildLayout()
{
    return Column{
        Grid{grImports, mtImports}
            .columns({GridColumn{"SPECIFICATION_NAME"}.stretch().sorted(), GridColumn{"SPECIFICATION_TYPE"}.width(150)})
            .filterRow()
            .navigator()
            .style([this](const GridCell& Cell, CellStyle& Style) {
                if (Cell.row["IS_SYSTEM"].toBool())
                    Style.background = DarkenColor(palette().color(QPalette::Base), 4);
            })
            .canEdit([](const GridCell& Cell) { return !Cell.row["IS_SYSTEM"].toBool(); })}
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
                    {"brSettings", tr("Settings"), {large(acEditImport), acCopy, acLoadFromFile, acSaveToFile}}}});
}

void TVelDataImportForm::DoCreate()
{
    FillImports();
}

void TVelDataImportForm::AfterConstruction()
{
    TVelTemplateFormSDIRibbon::AfterConstruction();
    SetEditMode(false);
}

void TVelDataImportForm::FillImports()
{
    const DataSet::Batch Batch(mtImports);
    mtImports.clear();
    FItems.clear();
    for (int Index = 0; Index < FImport.Count(); ++Index) {
        TDataImportItem& Item = FImport.GetItem(Index);
        const RowId Added = mtImports.load({{"SPECIFICATION_NAME", Item.Name()},
                                            {"SPECIFICATION_TYPE", Item.ImportType()},
                                            {"IS_SYSTEM", Item.IsSystem()}});
        FItems.insert(Added, &Item);
    }
    mtImports.first();
}

void TVelDataImportForm::SetEditMode(bool Value)
{
    FEditMode = Value;
    mtImports.setReadOnly(!Value);
    grImports.setReadOnly(!Value);
    grImports.setOption(&GridOptions::newItemRow, Value);
    // While the list is edited, a double click edits the cell and Enter confirms it.
    grImports.handlers().activate = Value ? std::function<void()>() : [this] { acImport.execute(); };
}

void TVelDataImportForm::RefusePreset() const
{
    if (mtImports["IS_SYSTEM"].toBool())
        throw Abort();
}

void TVelDataImportForm::StoreRow()
{
    TDataImportItem*& Item = FItems[mtImports.currentId()];
    if (!Item) {
        Item = &FImport.Add(std::make_unique<TDataImportItem>(FImport));
        Item->SetSystemID(NewGUIDHex());
    }
    Item->SetName(mtImports["SPECIFICATION_NAME"].toString());
    Item->SetImportType(mtImports["SPECIFICATION_TYPE"].toString());
}

TDataImportItem& TVelDataImportForm::Posted()
{
    grImports.post();
    if (!Current())
        throw Abort();
    return *Current();
}

void TVelDataImportForm::Import()
{
    Posted().Execute();
}

/// After an error the window stays in edit mode, with the changes.
void TVelDataImportForm::Save()
{
    grImports.post();
    FImport.Save();
    SetEditMode(false);
    FillImports();
}

void TVelDataImportForm::Cancel()
{
    grImports.cancel();
    SetEditMode(false);
    FItems.clear();
    FImport.Unload();
    FImport.Load();
    FillImports();
}

void TVelDataImportForm::Copy()
{
    const TDataImportItem& Source = Posted();
    const QByteArray Data = Source.ImportData();
    mtImports.append({{"SPECIFICATION_NAME", tr("Copy of %1").arg(Source.Name()).left(NameLength)},
                      {"SPECIFICATION_TYPE", Source.ImportType()}});
    if (Source.HasImport())
        Current()->SetImportData(Data);
}

FileRequest TVelDataImportForm::SpecificationFile(const QString& Title)
{
    const TDataImportItem& Item = Posted();
    if (!DataImportTypes().Has(Item.ImportType()))
        throw Abort();
    return {.title = Title,
            .filter = DataImportTypes().ImportFilter(Item.ImportType()),
            .extension = DataImportTypes().ImportDefaultExt(Item.ImportType()).mid(1)};
}

void TVelDataImportForm::LoadFromFile()
{
    if (const QString Path = askOpenFile(SpecificationFile(tr("Load import specification"))); !Path.isEmpty())
        Current()->LoadImportFromFile(Path);
}

void TVelDataImportForm::SaveToFile()
{
    FileRequest Request = SpecificationFile(tr("Save import specification"));
    Request.fileName = safeFileName(Current()->Name()) + '.' + Request.extension;
    if (const QString Path = askSaveFile(Request); !Path.isEmpty())
        Current()->SaveImportToFile(Path);
}

} // namespace quenley
