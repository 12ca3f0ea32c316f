/*
 * Shows the templates of one report type in a grid, to be previewed, printed, mailed, edited and
 * marked as defaults. The constructor tells the base form which TReportTemplateItem members to
 * read and set, and FillRows adds a row for each item that FTemplate loads. The items stay
 * FTemplate's own, and rows are led back to them through ItemAt. The two default commands write a
 * key into FTemplate, and the grid's style callback compares the same keys to pick each row's
 * icon.
 */
#include "services/reports/choose_report_form.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/grid/grid.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/theme/icons.h"
#include "services/reports/template_kinds.h"
#include "util/templates/mustache_objects.h"

#include <QPainter>

namespace quenley {

namespace {

// The mark of a template that is the default for both print and save: the printer, with the disk in its lower
// right corner. Each is drawn at the size the mark is shown, from its own drawing for that size and in the palette
// in force, so that the printer reads as sharp as the Print command's and the disk stands apart from it.
QIcon printAndSaveMark()
{
    // The extent is in logical units: 16 at a scale of 1.5 gives a canvas of 24 by 24 pixels that
    // is still painted in coordinates from 0 to 16. The disk is then (16 + 2) / 2 = 9 wide and
    // starts at 16 - 9 = 7.
    return drawnIcon([](int extent, qreal scale, QIcon::Mode mode) {
        const int disk = (extent + 2) / 2;
        QPixmap canvas(qRound(extent * scale), qRound(extent * scale));
        canvas.setDevicePixelRatio(scale);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.drawPixmap(0, 0, icon("print").pixmap(QSize(extent, extent), scale, mode));
        const int at = extent - disk;
        // Takes the printer's pixels away from one unit left of and above the disk, which leaves a
        // transparent rim between the two drawings. Without the return to SourceOver the disk
        // would erase instead of paint.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(at - 1, at - 1, disk + 1, disk + 1, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawPixmap(at, at, icon("save").pixmap(QSize(disk, disk), scale, mode));
        // The painter must let go of the pixmap before it is handed out.
        painter.end();
        return canvas;
    });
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
    // With no template types registered, value(0) gives an empty name, where an indexed access
    // would be out of range.
    DefineList(Kinds, KindNames.value(0));
}

Layout TVelReportTemplatesChooseReportForm::BuildLayout()
{
    const auto MarkDefault = [this](const Row& Template, CellStyle& Style) {
        const TReportTemplateItem* Item = ItemAt(Template.id());
        // A row without an item gets "?" because an empty key would equal a default that is not
        // set, and the row would wrongly carry its mark.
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
    // Messaging is an optional module, so its presence is tested before Get. The objects are built
    // when the callback is called, from the data sets the template has by then.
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
        // Only the first match counts; without one the result stays kNoRow.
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
    // The file filter and extension depend on the item's kind, so without a kind there is nothing
    // to ask for and the command ends here. mid(1) drops the leading dot: ".xml" becomes "xml".
    const std::unique_ptr<TBaseReportTemplateItem> Kind = Item.NewKind();
    if (!Kind)
        throw Abort();
    return {.title = Title, .filter = Kind->TemplateFilter(), .extension = Kind->TemplateDefaultExt().mid(1)};
}

void TVelReportTemplatesChooseReportForm::SendEmail()
{
    // Posts the row being edited first, so that the mail works with what was typed. Without a
    // current item the mail goes out with no attachment.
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
                    // The row icons are derived from the defaults just changed, so the grid has to
                    // go over its rows again. A user with write access needs edit mode for this
                    // command; one without has no such mode to enter and may use it at once.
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
