/*
 * Shows and edits the time spent on one engagement in a window of its own.
 * TAuditDataMethodTimesheet keeps one window at a time: Edit creates or shows it, and Unload,
 * which the destructor also runs, closes it. Inside the window, handlers on ibdsMain prepare each
 * row: beforeInsert notes the date and end of the current row, newRow fills the new row from them,
 * and the change handlers and beforePost derive the duration. They share InUpdate, which is true
 * while code sets fields, so that such a change does not start another calculation.
 */
#include "practice/timesheet/engagement/engagement_timesheet.h"

#include "core/modules/common_datasets.h"
#include "core/modules/engagement.h"
#include "engagement/reports/audit_report_template.h"
#include "engagement/views/popup_menus.h"
#include "methodology/model/item_kinds.h"
#include "platform/widgets/messages.h"
#include "practice/timesheet/timesheet_fields.h"
#include "practice/timesheet/timesheet_properties.h"
#include "practice/timesheet/timesheet_rules.h"
#include "ui/templates/base/form_utils.h"

#include <QCursor>
#include <QMenu>

namespace quenley {
namespace {

// The placeholder &order ends the where clause, so it can take either form. Variant 0 puts the
// sorting there and reads the whole list; variant 1 puts one more condition there and reads the
// single record that is refreshed after a write.
const Sql kRecords{"select RECORD_ID, AUDIT_ID, ITEM_ID, CONTRACTOR_ID, ACTIVITY_ID, ITEM_CAPTION, ITEM_TYPE, "
                   "RECORD_DATE, START_TIME, END_TIME, DURATION_TIME, WORK_DESCRIPTION, WORK_NOTES, TO_BE_INVOICED, "
                   "IS_INVOICED from VIEW_AD_AUDIT_TIMESHEET_USER where AUDIT_ID = :AUDIT_ID &order",
                   {{{"order", "order by RECORD_DATE desc, START_TIME desc, END_TIME desc, ACTIVITY_NAME"}},
                    {{"order", "and RECORD_ID = :OLD_RECORD_ID"}}}};
// The server draws the key of a new record and returns it; an update passes no time to bill, and so keeps it.
const Sql kAdd{"select NEW_RECORD_ID as RECORD_ID from TIMESHEET_ADD_AD_AUDIT_REC(null, :AUDIT_ID, :RECORD_DATE, "
               ":START_TIME, :END_TIME, :DURATION_TIME, :CONTRACTOR_ID, :ACTIVITY_ID, :WORK_DESCRIPTION, "
               ":WORK_NOTES, :TO_BE_INVOICED)"};
const Sql kUpdate{"execute procedure TIMESHEET_UPDATE_AD_AUDIT_REC(:OLD_RECORD_ID, :AUDIT_ID, :RECORD_DATE, "
                  ":START_TIME, :END_TIME, :DURATION_TIME, :CONTRACTOR_ID, :ACTIVITY_ID, :WORK_DESCRIPTION, "
                  ":WORK_NOTES, :TO_BE_INVOICED)"};
const Sql kDelete{"execute procedure TIMESHEET_DELETE_RECORD(:OLD_RECORD_ID)"};
const Sql kActivities{"select ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME from VIEW_DEF_TIMESHEET_ACTIVITIES "
                      "order by ACTIVITY_NAME"};

} // namespace

// The window holds a reference to this object and reaches the engagement through it, so it must be
// told to close before this object is gone.
TAuditDataMethodTimesheet::~TAuditDataMethodTimesheet()
{
    Unload();
}

void TAuditDataMethodTimesheet::Edit()
{
    // FEditForm is a QPointer and turns null by itself when the window is destroyed, so a closed
    // window is never reached through it; the next call then creates a new one.
    if (!TFormUtils::Kept(FEditForm))
        FEditForm = &TFormUtils::CreateForm<TAuditDataMethodsTimesheet>(*this);
    FEditForm->ShowIt();
}

void TAuditDataMethodTimesheet::Unload()
{
    // The member is emptied before the window is closed. A second call, such as the one from the
    // destructor after an explicit Unload, finds null and does nothing.
    if (QPointer<TAuditDataMethodsTimesheet> form = std::exchange(FEditForm, nullptr)) {
        // The papers go with their engagement, which may be freed before the window is.
        form->FDataItems.Clear();
        form->CancelAndClose();
    }
}

TAuditDataMethodsTimesheet::TAuditDataMethodsTimesheet(TAuditDataMethodTimesheet& timesheet)
    : TTemplateDBGridForm({.Caption = tr("Engagement timesheet - %1").arg(timesheet.GetMethod().Caption()),
                           .Icon = "timesheet",
                           .HelpContext = 702020,
                           .Size = {120, 34},
                           .Context = tr("Timesheet"),
                           .Permission = "Timesheet"}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P",
               .run =
                   [this] {
                       // Posting first puts the row that is still being typed into the data set,
                       // so that the report includes it. The data set is cached, so this does not
                       // yet save the row to the server.
                       ibdsMain.post();
                       TAuditDataReportTemplate report("Audit", "Audit-Timesheet");
                       report.DatasetList.AddDataSet(ibdsMain, tr("Timesheets"), "Timesheets");
                       IAuditDataMethod& engagement = FTimesheet.GetMethod();
                       // The common data sets are an optional part of an engagement; without them
                       // the report has only the timesheet records.
                       if (HasEngagementPart<IAuditDataCommonDatasets>())
                           engagement.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report.DatasetList);
                       report.ShowReports();
                   }}),
      FTimesheet(timesheet),
      FDataItems(timesheet.GetMethod()),
      FLastDate(QDate::currentDate())
{
    IAuditDataMethod& engagement = timesheet.GetMethod();
    // The server links no more time to a locked engagement, nor changes or removes what is linked: the window is
    // for reading there, as for one who may not write timesheets.
    if (engagement.Completed())
        ReadOnly = true;
    // ACTIVITY_TEXT is not selected but built for each row from the timesheet properties. The
    // lookup of ACTIVITY_ID below shows it in place of the key.
    qryActivities.define(
        {.select = kActivities},
        {Field{"ACTIVITY_ID"}.hidden(), Field{"ACTIVITY_TEXT", tr("Activity"), FieldType::String, 150}.calculated(
                                            [](const Row& row) { return TimesheetProperties().ActivityText(row); })});
    qryActivities.setReadOnly(true);
    ibdsMain.define(
        {.select = kRecords.variant(0),
         .key = {"RECORD_ID"},
         .insert = kAdd,
         .update = kUpdate,
         .remove = kDelete,
         .refresh = kRecords.variant(1),
         .cached = true,
         .refreshAfterWrite = true},
        {Field{"RECORD_ID"}.hidden(), Field{"AUDIT_ID"}.hidden(), Field{"ITEM_ID"}.hidden(),
         Field{"CONTRACTOR_ID"}.hidden(), Field{"ITEM_CAPTION", tr("Document")}.readOnly(),
         Field{"ITEM_TYPE", tr("Document type")}.choices(StepItemKindChoices()).hidden().readOnly(),
         Field{"RECORD_DATE", tr("Date")}.required(), TimesheetTimeField("START_TIME", tr("Start")),
         TimesheetTimeField("END_TIME", tr("End")),
         TimesheetMinutesField("DURATION_TIME", tr("Duration")).onValidate([this](const Value& minutes) {
             // InUpdate tells the check whether the duration comes from the handlers below or was
             // typed by the user.
             CheckTypedDuration(ibdsMain, minutes, InUpdate);
         }),
         Field{"ACTIVITY_ID", tr("Activity")}.required().lookup(qryActivities, "ACTIVITY_ID", "ACTIVITY_TEXT"),
         Field{"WORK_DESCRIPTION", tr("Description")}, Field{"WORK_NOTES", tr("Notes")},
         Field{"TO_BE_INVOICED", tr("To Be Invoiced")}.boolean(),
         Field{"IS_INVOICED", tr("Invoiced")}.boolean().hidden().readOnly()});
    // One window serves one engagement, so the parameter is set once and holds for every opening
    // of the data set.
    ibdsMain.setParam("AUDIT_ID", engagement.AuditID());
    // This has to happen before the insert, while the current row is still the one the user was
    // on. With no rows the earlier values stay: at first these are today and no time. If the
    // current row ends at 10:30, the new one gets its date and starts at 10:30.
    ibdsMain.beforeInsert.add([this] {
        if (ibdsMain.isEmpty())
            return;
        FLastTime = ibdsMain["END_TIME"];
        FLastDate = ibdsMain["RECORD_DATE"].isNull() ? Value(QDate::currentDate()) : ibdsMain["RECORD_DATE"];
    });
    // The hidden keys set here are parameters of the insert statement and the user has no column
    // to fill them in. The flag keeps the change of START_TIME from running timeChanged on a
    // half-filled row.
    ibdsMain.newRow.add([this] {
        const QScopedValueRollback<bool> updating(InUpdate, true);
        IAuditDataMethod& engagement = FTimesheet.GetMethod();
        ibdsMain.set("RECORD_DATE", FLastDate);
        ibdsMain.set("START_TIME", FLastTime);
        ibdsMain.set("CONTRACTOR_ID", engagement.ContractorID());
        ibdsMain.set("AUDIT_ID", engagement.AuditID());
        ibdsMain.set("TO_BE_INVOICED", TimesheetProperties().DefaultToBeInvoiced);
    });
    // Recalculates the duration as soon as both times are known: 09:00 to 10:30 gives 90. While
    // one of them is empty, the duration stays as it was.
    const auto timeChanged = [this] {
        if (InUpdate || ibdsMain["START_TIME"].isNull() || ibdsMain["END_TIME"].isNull())
            return;
        const QScopedValueRollback<bool> updating(InUpdate, true);
        ibdsMain.set("DURATION_TIME", MinutesBetween(ibdsMain["START_TIME"].toTime(), ibdsMain["END_TIME"].toTime()));
    };
    ibdsMain.onChange("START_TIME", timeChanged);
    ibdsMain.onChange("END_TIME", timeChanged);
    ibdsMain.beforePost.add([this] {
        const Value start = ibdsMain["START_TIME"], end = ibdsMain["END_TIME"];
        const QScopedValueRollback<bool> updating(InUpdate, true);
        // A time left empty is midnight here: a start with no end is a day that has not ended yet.
        const QTime midnight(0, 0);
        if ((start.isNull() ? midnight : start.toTime()) > (end.isNull() ? midnight : end.toTime()))
            throw ValidationError(tr("Start must be before end!"), {"END_TIME"});
        // Two times always decide the duration, even over a typed one, so the three stored values
        // agree. Both lie on one date, so work from 23:00 to 01:00 is refused above and needs two
        // records.
        if (!start.isNull() && !end.isNull()) {
            ibdsMain.set("DURATION_TIME", MinutesBetween(start.toTime(), end.toTime()));
        } else if (ibdsMain["DURATION_TIME"].isNull()) {
            // Without both times a typed duration is kept, and only an empty one becomes 0.
            ibdsMain.set("DURATION_TIME", 0);
        }
    });
}

Grid TAuditDataMethodsTimesheet::MainGrid()
{
    return TTemplateDBGridForm::MainGrid()
        .newItemRow()
        .searchPanel()
        // The server keeps what an invoice billed: an invoiced record's description and notes are all that change.
        .canEdit([](const GridCell& cell) { return TimesheetCellMayChange(cell); })
        .canRemove([](const Row& row) { return !IsInvoicedRecord(row); })
        .columns({GridColumn{"ITEM_CAPTION"}.width(200), GridColumn{"ITEM_TYPE"}.hidden(), "RECORD_DATE", "START_TIME",
                  "END_TIME", TimesheetMinutesColumn("DURATION_TIME"), GridColumn{"ACTIVITY_ID"}.width(160),
                  GridColumn{"WORK_DESCRIPTION"}.stretch(), GridColumn{"WORK_NOTES"}.hidden(), ToBeInvoicedColumn()})
        .onContextMenu([this] { return PaperMenu(); });
}

// The notes are hidden in the grid and edited here, for the record that is current in it.
Layout TAuditDataMethodsTimesheet::BuildLayout()
{
    return Column{MainGrid().stretch(1), Group{tr("Notes"), Input{ibdsMain, "WORK_NOTES"}.memo().noCaption().lines(4)}}
        .flush();
}

// A record of a paper offers that paper's own menu on its Document; the list's own menu is not shown there, even when
// the paper is gone, and everywhere else it is.
MenuItems TAuditDataMethodsTimesheet::PaperMenu()
{
    // Each path shows its menu itself and returns an empty list, which leaves the caller no items.
    // The list's own menu is also used when there is no current record or the record belongs to no
    // paper.
    const GridColumn* clicked = dgMainGrid.currentColumn();
    if (!clicked || clicked->name() != "ITEM_CAPTION" || !ibdsMain.isOpen() || ibdsMain.isEmpty() ||
        ibdsMain["ITEM_ID"].isNull()) {
        if (QMenu* own = dgMainGrid.makeCornerMenu()) {
            // popup returns at once while the menu is still open, so the menu has to delete itself
            // when it closes.
            own->setAttribute(Qt::WA_DeleteOnClose);
            own->popup(QCursor::pos());
        }
        return {};
    }
    // GetItem gives null when the paper cannot be found, and then no menu appears.
    if (IAuditDataItem* paper = FDataItems.GetItem(ibdsMain["ITEM_ID"].toInt64()))
        ShowItemMenu(*paper, QCursor::pos(), &dgMainGrid, {});
    return {};
}

std::vector<RibbonGroup> TAuditDataMethodsTimesheet::RibbonGroups()
{
    // The inherited groups are kept, and the group with Print goes in front of them.
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    groups.insert(groups.begin(), {"dxbTimesheet", tr("Timesheet"), {ribbon::large(acPrint)}});
    return groups;
}

// Has to run before an engagement is asked for its timesheet part, since this ties the interface
// to the class that implements it.
void RegisterEngagementTimesheet()
{
    RegisterEngagementPart<IAuditDataMethodTimesheet, TAuditDataMethodTimesheet>();
}

} // namespace quenley
