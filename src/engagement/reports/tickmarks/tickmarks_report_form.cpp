/*
 * Shows the tickmarks in a grid, with the text of the current one and tabs for its references and
 * attachments beside it. The window borrows the report's data module and keeps no rows itself; the
 * module moves the details when the grid moves. The report therefore has to outlive the window,
 * and its data are unloaded from a signal sent after the window's own members are destroyed.
 */
#include "engagement/reports/tickmarks/tickmarks_report_form.h"

#include "engagement/reports/tickmarks/tickmarks_report.h"
#include "engagement/views/popup_menus.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/ribbon/ribbon.h"

#include <QCursor>

namespace quenley {

// Members are initialised in the order of their declaration, and the two frames are built on FDM,
// so FReport and FDM must stay declared before them.
TAuditReportTickmarksForm::TAuditReportTickmarksForm(TAuditReportTickmarks& report)
    : TVelTemplateFormRibbon({.Caption = tr("Tickmarks"), .Icon = "tickmark", .HelpContext = 203010}),
      acPrint(this, "acPrint", tr("Print"), "print", {.shortcut = "Ctrl+P", .run = [this] { FReport.ShowReport(); }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh",
                {.shortcut = "F5", .hint = tr("Refresh data"), .run = [this] { Refresh(); }}),
      acClose(this, "acClose", tr("Close"), "close", {.run = [this] { close(); }, .visible = [] { return false; }}),
      FReport(report),
      FDM(report.DM()),
      FDataItems(report.Method()),
      fraRefItems(FDM.RefItemsDM()),
      fraAttachments(FDM.AttachmentsDM())
{
    // The data go once every control on them is gone, the frames and grids that are members among them.
    IAuditReportBase* held = &report;
    // QObject sends this signal from its own destructor, when the form is no longer a whole
    // object. The handler therefore captures the report's pointer and nothing of the form.
    connect(this, &QObject::destroyed, [held] { guard([held] { held->Unload(); }); });
}

TAuditReportTickmarksForm::~TAuditReportTickmarksForm()
{
    // The papers are let go while the report's data are still loaded, since Unload comes later,
    // with the destroyed signal.
    FDataItems.Clear();
    FReport.ReleaseReportForm();
}

Layout TAuditReportTickmarksForm::BuildLayout()
{
    // The memo is bound to the grid's own data set, so it shows the text of the current row with
    // no code to keep them in step.
    return Splitter{
        Grid{dgTickmarks, FDM.ibqData}
            .columns({GridColumn{"TICKMARK_ID"}.internal(), GridColumn{"TICKMARK_SYMBOLS"}.width(86),
                      GridColumn{"TICKMARK_CODE"}.width(93).hidden(), GridColumn{"TICKMARK_TEXT"}.width(200).hidden(),
                      GridColumn{"ITEM_SHIF"}.width(97), GridColumn{"ITEM_NAME"}.width(287), GridColumn{"ITEM_TYPE"},
                      GridColumn{"SIGN_INITIALS"}.width(46), GridColumn{"EMPLOYEE_NAME"}.width(200).hidden(),
                      GridColumn{"FOLDER_ID"}.internal(), GridColumn{"ITEM_ID"}.internal()})
            .readOnly()
            .navigator({}, NavigatorButton::Moves)
            .onContextMenu([this] { return PaperMenu(); })
            .stretch(1),
        // As wide as the linked papers' columns with their names, at their least; the list's columns, some 700
        // pixels, take the rest of the screen.
        Column{Input("TICKMARK_TEXT", {})
                   .memo()
                   .readOnly()
                   .lines(5)
                   .caption(tr("Tickmark text"))
                   .captionAbove()
                   .of(FDM.ibqData),
               Tabs{Page{tr("References"), Layout(fraRefItems)}.flush(),
                    Page{tr("Attachments"), Layout(fraAttachments)}.flush()}
                   .named("lgDetails")}
            .width(84)
            .named("lgDetailsGroup")}
        .revised(1)
        .flush();
}

void TAuditReportTickmarksForm::BuildRibbon(Ribbon& ribbon)
{
    // The tab below names this context by "rcTickmarks"; the two strings must agree.
    ribbon.addContext({"rcTickmarks", tr("Tickmarks"), QColor(0, 128, 128)});
    ribbon.addTab({"rtTickmarks",
                   tr("Tickmarks"),
                   {{"dxbData", tr("Data"), {ribbon::large(acPrint), ribbon::large(acRefresh), acClose}}},
                   "rcTickmarks"});
}

void TAuditReportTickmarksForm::Refresh()
{
    const WaitCursor wait;
    // The key is copied before Reopen replaces the rows. Null means that there was no current
    // tickmark, and then no row is looked for.
    const Value current = FDM.ibqData.isOpen() && !FDM.ibqData.isEmpty() ? FDM.ibqData["TICKMARK_ID"] : Value();
    FDM.Reopen();
    if (!current.isNull())
        FDM.ibqData.locate("TICKMARK_ID", current);
}

MenuItems TAuditReportTickmarksForm::PaperMenu()
{
    const GridColumn* clicked = dgTickmarks.currentColumn();
    DataSet& tickmarks = FDM.ibqData;
    // The menu belongs to the three columns that describe the paper, and to rows that have one:
    // the query joins the papers with a left join, so a tickmark without a paper is listed too.
    if (!clicked || !QStringList{"ITEM_NAME", "ITEM_SHIF", "ITEM_TYPE"}.contains(clicked->name()) ||
        !tickmarks.isOpen() || tickmarks.isEmpty() || tickmarks["TICKMARK_ID"].isNull() ||
        tickmarks["ITEM_ID"].isNull())
        return {};
    // ShowItemMenu puts up the paper's menu itself, at the cursor; the empty list returned below
    // leaves the grid nothing to add.
    if (IAuditDataItem* paper = FDataItems.GetItem(tickmarks["ITEM_ID"].toInt64()))
        ShowItemMenu(*paper, QCursor::pos(), &dgTickmarks, {});
    return {};
}

} // namespace quenley
