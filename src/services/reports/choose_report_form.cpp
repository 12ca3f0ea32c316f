#include "services/reports/choose_report_form.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/grid/grid.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/theme/icons.h"
#include "services/reports/template_kinds.h"
#include "util/templates/mustache_objects.h"

#include <QIconEngine>
#include <QPainter>

namespace quenley {

namespace {

// The mark of a template that is the default for both print and save: the printer, with the disk in its lower
// right corner. Each part is drawn at the size the mark is shown, so that both stand as sharp as the single marks
// beside them (a drawing made at one size and shrunk came out pale and blurred), and in the palette in force.
class PrintAndSaveMark : public QIconEngine
{
public:
    QIconEngine* clone() const override { return new PrintAndSaveMark; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const int extent = std::min(rect.width(), rect.height());
        const QPoint corner = rect.topLeft() + QPoint(rect.width() - extent, rect.height() - extent) / 2;
        icon("print").paint(painter, QRect(corner, QSize(extent, extent) * 3 / 4), Qt::AlignCenter, mode, state);
        icon("save").paint(painter, QRect(corner + QPoint(extent, extent) / 2, QSize(extent, extent) / 2),
                           Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap canvas(size);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return canvas;
    }
};

QIcon printAndSaveMark()
{
    return QIcon(new PrintAndSaveMark);
}

} // namespace

TVelReportTemplatesChooseReportForm::TVelReportTemplatesChooseReportForm(TReportTemplate& ATemplate)
    : TVelStoredItemsForm({.Caption = tr("Select template"), .Icon = "report", .HelpContext = 200, .Size = {100, 26}},
                          VelServices->GetUser().GetACL("ReportTemplates") == aclWrite,
                          {.grid = "grTemplates",
                           .nameField = "REPORT_NAME",
                           .kindField = "TEMPLATE_TYPE",
                           .editAction = "acEditTemplate",
                           .editIcon = "layout-design",
                           .editModeCaption = tr("Edit templates"),
                           .loadFile = tr("Load template file"),
                           .saveFile = tr("Save template file")},
                          {.kind = &TReportTemplateItem::TemplateType,
                           .setKind = &TReportTemplateItem::SetTemplateType,
                           .hasData = &TReportTemplateItem::HasTemplate,
                           .data = &TReportTemplateItem::TemplateData,
                           .setData = &TReportTemplateItem::SetTemplateData,
                           .loadFile = &TReportTemplateItem::LoadTemplateFromFile,
                           .saveFile = &TReportTemplateItem::SaveTemplateToFile}),
      FTemplate(ATemplate)
{
    const QStringList KindNames = ReportTemplateTypes().GetTemplateTypesList();
    std::vector<Choice> Kinds;
    for (const QString& Name : KindNames)
        Kinds.push_back({Name, ReportTemplateTypes().Caption(Name)});
    DefineList(Kinds, KindNames.value(0));
}

Layout TVelReportTemplatesChooseReportForm::BuildLayout()
{
    const auto MarkDefault = [this](const Row& Template, CellStyle& Style) {
        const TReportTemplateItem* Item = ItemAt(Template.id());
        const QString Key = Item ? Item->Key() : "?";
        const bool ForPrint = Key == FTemplate.DefaultForPrint();
        const bool ForSave = Key == FTemplate.DefaultForSave();
        Style.icon = ForPrint && ForSave ? printAndSaveMark()
                     : ForPrint          ? icon("print")
                     : ForSave           ? icon("save")
                                         : icon("report");
    };
    return Column{ListGrid()
                      .columns({GridColumn{"REPORT_NAME"}.stretch().sorted().style(MarkDefault),
                                GridColumn{"TEMPLATE_TYPE"}.width(130)})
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
                    {"brSettings", tr("Settings"), {large(acEditItem), acCopy, acLoadFromFile, acSaveToFile}}}});
}

void TVelReportTemplatesChooseReportForm::DoCreate()
{
    TVelStoredItemsForm::DoCreate();
    if (HasModule<IVelMessaging>())
        AuditApp->Get<IVelMessaging>().CreateDefaultSystemMenu(*this, FTemplate.TemplateType(),
                                                               [this] { return FTemplate.GetMessagingObjects(); });
}

/// The list stands on the default for print.
RowId TVelReportTemplatesChooseReportForm::FillRows()
{
    RowId Default = kNoRow;
    for (TReportTemplateItem* Item : FTemplate.LoadItems()) {
        const RowId Added = AddRow(*Item);
        if (Default == kNoRow && Item->Key() == FTemplate.DefaultForPrint())
            Default = Added;
    }
    return Default;
}

TReportTemplateItem& TVelReportTemplatesChooseReportForm::AddItem()
{
    return FTemplate.Add(std::make_unique<TReportTemplateItem>(FTemplate));
}

FileRequest TVelReportTemplatesChooseReportForm::ItemFile(TReportTemplateItem& Item, const QString& Title)
{
    const std::unique_ptr<TBaseReportTemplateItem> Kind = Item.NewKind();
    if (!Kind)
        throw Abort();
    return {.title = Title, .filter = Kind->TemplateFilter(), .extension = Kind->TemplateDefaultExt().mid(1)};
}

void TVelReportTemplatesChooseReportForm::SendEmail()
{
    grList.post();
    FTemplate.SendEmail(FTemplate.TemplateType(), Current());
}

/// Who may not edit can still choose the defaults for as long as the set lives.
ActionOptions TVelReportTemplatesChooseReportForm::DefaultCommand(bool ForSave)
{
    return {.run =
                [this, ForSave] {
                    const QString Key = Posted().Key();
                    ForSave ? FTemplate.SetDefaultForSave(Key) : FTemplate.SetDefaultForPrint(Key);
                    grList.refilter();
                },
            .enabled = [this] { return HasRow() && (FEditMode || !FMayEdit); },
            .checked =
                [this, ForSave] {
                    return Current() &&
                           Current()->Key() == (ForSave ? FTemplate.DefaultForSave() : FTemplate.DefaultForPrint());
                }};
}

} // namespace quenley
