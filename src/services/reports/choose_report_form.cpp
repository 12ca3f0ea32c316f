#include "services/reports/choose_report_form.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/grid/grid.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/theme/icons.h"
#include "services/reports/template_kinds.h"
#include "util/procs/colors.h"
#include "util/procs/text_procs.h"
#include "util/templates/mustache_objects.h"

namespace quenley {
namespace {

constexpr int NameLength = 150;
constexpr int KindLength = 30;

} // namespace

TVelReportTemplatesChooseReportForm::TVelReportTemplatesChooseReportForm(TReportTemplate& ATemplate)
    : TVelTemplateFormSDIRibbon(
          {.Caption = tr("Select template"), .Icon = "report", .HelpContext = 200, .Size = {100, 26}}),
      FTemplate(ATemplate),
      FMayEdit(VelServices->GetUser().GetACL("ReportTemplates") == aclWrite)
{
    DefineList();
    setFocusProxy(&grTemplates);
}

void TVelReportTemplatesChooseReportForm::DefineList()
{
    const QStringList KindNames = ReportTemplateTypes().GetTemplateTypesList();
    std::vector<Choice> Kinds;
    for (const QString& Name : KindNames)
        Kinds.push_back({Name, ReportTemplateTypes().Caption(Name)});
    mtTemplates.createTable(
        {Field{"REPORT_NAME", tr("Name"), FieldType::String, NameLength}.required(),
         Field{"TEMPLATE_TYPE", tr("Type"), FieldType::String, KindLength}.required().choices(Kinds).initially(
             KindNames.value(0)),
         Field{"IS_SYSTEM", FieldType::Boolean}.initially(false)});
    mtTemplates.beforeInsert.add([KindNames] {
        if (KindNames.isEmpty())
            throw Abort();
    });
    mtTemplates.beforeEdit.add([this] { RefuseBuiltIn(); });
    mtTemplates.afterPost.add([this] { StoreRow(); });
    mtTemplates.beforeRemove.add([this] {
        RefuseBuiltIn();
        if (const TReportTemplateItem* Item = FItems.take(mtTemplates.currentId()))
            FTemplate.Delete(*Item);
    });
}

Layout TVelReportTemplatesChooseReportForm::BuildLayout()
{
    const auto MarkDefault = [this](const Row& Template, CellStyle& Style) {
        const TReportTemplateItem* Item = FItems.value(Template.id());
        const QString Key = Item ? Item->Key() : "?";
        Style.icon = icon(Key == FTemplate.DefaultForPrint()  ? "print"
                          : Key == FTemplate.DefaultForSave() ? "save"
                                                              : "report");
    };
    return Column{Grid{grTemplates, mtTemplates}
                      .columns({GridColumn{"REPORT_NAME"}.stretch().sorted().style(MarkDefault),
                                GridColumn{"TEMPLATE_TYPE"}.width(130)})
                      .navigator()
                      .style([this](const GridCell& Cell, CellStyle& Style) {
                          if (Cell.row["IS_SYSTEM"].toBool())
                              Style.background = DarkenColor(palette().color(QPalette::Base), 4);
                      })
                      .canEdit([](const GridCell& Cell) { return !Cell.row["IS_SYSTEM"].toBool(); })
                      .contextMenu({acTemplateDefaultForPrint, acTemplateDefaultForSave})}
        .flush();
}

void TVelReportTemplatesChooseReportForm::BuildRibbon(Ribbon& ribbon)
{
    using ribbon::large;
    ribbon.addTab({"rtTemplates",
                   tr("Templates"),
                   {{"brTemplate",
                     tr("Template"),
                     {large(acPreview), large(acPrint), large(acSendEmail), large(acEditMode), large(acSave),
                      large(acCancel), large(acClose)}},
                    {"brSettings", tr("Settings"), {large(acEditTemplate), acCopy, acLoadFromFile, acSaveToFile}}}});
}

void TVelReportTemplatesChooseReportForm::DoCreate()
{
    FillTemplates();
    if (HasModule<IVelMessaging>())
        AuditApp->Get<IVelMessaging>().CreateDefaultSystemMenu(*this, FTemplate.TemplateType(),
                                                               [this] { return FTemplate.GetMessagingObjects(); });
}

void TVelReportTemplatesChooseReportForm::AfterConstruction()
{
    TVelTemplateFormSDIRibbon::AfterConstruction();
    SetEditMode(false);
}

void TVelReportTemplatesChooseReportForm::FillTemplates()
{
    const DataSet::Batch Batch(mtTemplates);
    mtTemplates.clear();
    FItems.clear();
    RowId Default = kNoRow;
    for (TReportTemplateItem* Item : FTemplate.LoadItems()) {
        const RowId Added = mtTemplates.load(
            {{"REPORT_NAME", Item->Name()}, {"TEMPLATE_TYPE", Item->TemplateType()}, {"IS_SYSTEM", Item->IsSystem()}});
        FItems.insert(Added, Item);
        if (Default == kNoRow && Item->Key() == FTemplate.DefaultForPrint())
            Default = Added;
    }
    if (!mtTemplates.moveTo(Default))
        mtTemplates.first();
}

void TVelReportTemplatesChooseReportForm::SetEditMode(bool Value)
{
    FEditMode = Value;
    mtTemplates.setReadOnly(!Value);
    grTemplates.setReadOnly(!Value);
    grTemplates.setOption(&GridOptions::newItemRow, Value);
    // While the list is edited, a double click edits the cell and Enter confirms it.
    grTemplates.handlers().activate = Value ? std::function<void()>() : [this] { acPreview.execute(); };
}

void TVelReportTemplatesChooseReportForm::RefuseBuiltIn() const
{
    if (mtTemplates["IS_SYSTEM"].toBool())
        throw Abort();
}

/// A new template gets a key at once, so that it can be made a default before it is stored.
void TVelReportTemplatesChooseReportForm::StoreRow()
{
    TReportTemplateItem*& Item = FItems[mtTemplates.currentId()];
    if (!Item) {
        Item = &FTemplate.Add(std::make_unique<TReportTemplateItem>(FTemplate));
        Item->SetSystemID(NewGUIDHex());
    }
    Item->SetName(mtTemplates["REPORT_NAME"].toString());
    Item->SetTemplateType(mtTemplates["TEMPLATE_TYPE"].toString());
}

TReportTemplateItem& TVelReportTemplatesChooseReportForm::Posted()
{
    grTemplates.post();
    if (!Current())
        throw Abort();
    return *Current();
}

/// After an error the window stays in edit mode, with the changes.
void TVelReportTemplatesChooseReportForm::Save()
{
    grTemplates.post();
    FTemplate.Save();
    SetEditMode(false);
    FillTemplates();
}

void TVelReportTemplatesChooseReportForm::Cancel()
{
    grTemplates.cancel();
    SetEditMode(false);
    FItems.clear();
    FTemplate.Unload();
    FillTemplates();
}

void TVelReportTemplatesChooseReportForm::Copy()
{
    const TReportTemplateItem& Source = Posted();
    const QByteArray Data = Source.TemplateData();
    mtTemplates.append({{"REPORT_NAME", tr("Copy of %1").arg(Source.Name()).left(NameLength)},
                        {"TEMPLATE_TYPE", Source.TemplateType()}});
    if (Source.HasTemplate())
        Current()->SetTemplateData(Data);
}

FileRequest TVelReportTemplatesChooseReportForm::TemplateFile(const QString& Title)
{
    const std::unique_ptr<TBaseReportTemplateItem> Kind = Posted().NewKind();
    if (!Kind)
        throw Abort();
    return {.title = Title, .filter = Kind->TemplateFilter(), .extension = Kind->TemplateDefaultExt().mid(1)};
}

void TVelReportTemplatesChooseReportForm::LoadFromFile()
{
    if (const QString Path = askOpenFile(TemplateFile(tr("Load template file"))); !Path.isEmpty())
        Current()->LoadTemplateFromFile(Path);
}

void TVelReportTemplatesChooseReportForm::SaveToFile()
{
    FileRequest Request = TemplateFile(tr("Save template file"));
    Request.fileName = safeFileName(Current()->Name()) + '.' + Request.extension;
    if (const QString Path = askSaveFile(Request); !Path.isEmpty())
        Current()->SaveTemplateToFile(Path);
}

void TVelReportTemplatesChooseReportForm::SendEmail()
{
    grTemplates.post();
    FTemplate.SendEmail(FTemplate.TemplateType(), Current());
}

/// Who may not edit can still choose the defaults for as long as the set lives.
ActionOptions TVelReportTemplatesChooseReportForm::DefaultCommand(bool ForSave)
{
    return {.run =
                [this, ForSave] {
                    const QString Key = Posted().Key();
                    ForSave ? FTemplate.SetDefaultForSave(Key) : FTemplate.SetDefaultForPrint(Key);
                    grTemplates.refilter();
                },
            .enabled = [this] { return HasRow() && (FEditMode || !FMayEdit); },
            .checked =
                [this, ForSave] {
                    return Current() &&
                           Current()->Key() == (ForSave ? FTemplate.DefaultForSave() : FTemplate.DefaultForPrint());
                }};
}

} // namespace quenley
