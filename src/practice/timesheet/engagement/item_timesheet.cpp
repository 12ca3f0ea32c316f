/*
 * Shows, edits and exports the time spent on one working paper. The frame TAuditDataFrameTimesheet
 * does the editing and is hosted either by a page of the paper's window or by a modal dialog. Its
 * host binds a paper with SetTimesheet, which loads the records; Save writes the cached changes,
 * and binding null unloads the frame and drops what was not saved. WriteXML goes round the frame
 * and reads the stored records itself. KeepsTimesheet decides for the page, the part and the
 * export alike whether there is a timesheet at all.
 */
#include "practice/timesheet/engagement/item_timesheet.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/item_pages.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "engagement/model/access_rules.h"
#include "platform/data/prefetched_rows.h"
#include "platform/data/value_format.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "practice/timesheet/timesheet_fields.h"
#include "practice/timesheet/timesheet_properties.h"
#include "practice/timesheet/timesheet_rules.h"
#include "ui/templates/base/template_form.h"

#include <QTime>

namespace quenley {
namespace {

// Variant 0 fills &order with the sorting and lists the records of the paper; variant 1 fills it
// with a condition on the key, to read one record again after it was written. ACTIVITY_NAME is
// read for the sorting and the XML, while the grid shows the text from the activity lookup.
const Sql kItemRecords{"select RECORD_ID, ITEM_ID, AUDIT_ID, RECORD_DATE, START_TIME, END_TIME, DURATION_TIME, "
                       "CONTRACTOR_ID, ACTIVITY_ID, ACTIVITY_NAME, WORK_DESCRIPTION, WORK_NOTES, TO_BE_INVOICED, "
                       "IS_INVOICED from VIEW_AD_ITEM_TIMESHEET_USER where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID "
                       "&order",
                       {{{"order", "order by RECORD_DATE desc, START_TIME desc, END_TIME desc, ACTIVITY_NAME"}},
                        {{"order", "and RECORD_ID = :OLD_RECORD_ID"}}}};
// The server draws the key of a new record and returns it; an update keeps a time to bill set elsewhere.
// Those of every paper of the engagement, for a run that writes them all.
const Sql kEngagementItemRecords{
    "select RECORD_ID, ITEM_ID, AUDIT_ID, RECORD_DATE, START_TIME, END_TIME, DURATION_TIME, CONTRACTOR_ID, "
    "ACTIVITY_ID, ACTIVITY_NAME, WORK_DESCRIPTION, WORK_NOTES, TO_BE_INVOICED, IS_INVOICED "
    "from VIEW_AD_ITEM_TIMESHEET_USER "
    "where AUDIT_ID = :AUDIT_ID order by RECORD_DATE desc, START_TIME desc, END_TIME desc, ACTIVITY_NAME"};
const Sql kAddItemRecord{"select NEW_RECORD_ID as RECORD_ID from TIMESHEET_ADD_AD_ITEM_REC(null, :ITEM_ID, "
                         ":AUDIT_ID, :RECORD_DATE, :START_TIME, :END_TIME, :DURATION_TIME, :CONTRACTOR_ID, "
                         ":ACTIVITY_ID, :WORK_DESCRIPTION, :WORK_NOTES, :TO_BE_INVOICED)"};
const Sql kUpdateItemRecord{"execute procedure TIMESHEET_UPDATE_AD_ITEM_REC(:OLD_RECORD_ID, :ITEM_ID, :AUDIT_ID, "
                            ":RECORD_DATE, :START_TIME, :END_TIME, :DURATION_TIME, :CONTRACTOR_ID, :ACTIVITY_ID, "
                            ":WORK_DESCRIPTION, :WORK_NOTES, :TO_BE_INVOICED)"};
const Sql kDeleteRecord{"execute procedure TIMESHEET_DELETE_RECORD(:OLD_RECORD_ID)"};
const Sql kActivityList{"select ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME from VIEW_DEF_TIMESHEET_ACTIVITIES "
                        "order by ACTIVITY_NAME"};

/// Whether the user may read his timesheet, which the page and the dialog show. On an offline copy no return carries
/// a timesheet back to the server, so the time recorded there would stay on the copy unseen.
bool KeepsTimesheet()
{
    // The order matters: VelServices may be null and the rights service may be absent, so both are
    // tested before the service is used. Where rights are not enabled, everyone keeps a timesheet.
    if (!VelServices || !HasService<IVelACL>() || !VelServices->GetACL().GetEnabled())
        return true;
    return VelServices->GetUser().GetACL("Timesheet") != aclNone && !VelServices->GetDBConnection().IsOffline();
}

/// The page "Timesheet" of a working paper's window.
class TTimesheetPage : public IAuditDataItemPage
{
public:
    // The read-only flag is set before the paper is bound, because binding loads the records and
    // Load already applies the flag. The cast relies on RegisterItemTimesheet, which registers
    // TAuditDataItemTimesheet as the implementation of this part.
    TTimesheetPage(IAuditDataItem& item, bool readOnly)
    {
        fraTimesheet.setObjectName("fraTimesheet");
        fraTimesheet.SetReadOnly(readOnly);
        fraTimesheet.SetTimesheet(&static_cast<TAuditDataItemTimesheet&>(item.Part<IAuditDataItemTimesheet>()));
    }

    QWidget& Widget() override { return fraTimesheet; }
    void Save() override { fraTimesheet.Save(); }
    // Binding null closes the data sets and ends the transactions, so changes that should survive
    // have to go through Save first.
    void Unload() override { fraTimesheet.SetTimesheet(nullptr); }

private:
    TInstance<TAuditDataFrameTimesheet> fraTimesheet;
};

/// The paper's records in a dialog of their own.
class TAuditDataTimesheetForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTimesheetForm)

protected:
    // Nothing is passed about reading only: the frame works that out from the paper, and the
    // buttons ask the frame. Either Save and Cancel are visible or Close alone.
    explicit TAuditDataTimesheetForm(TAuditDataItemTimesheet& timesheet)
        : TTemplateSDIForm({.Caption = timesheet.GetDataItem().ShifName(),
                            .Icon = "timesheet",
                            .HelpContext = 201111,
                            .Size = {110, 26}}),
          acSave(this, "acSave", tr("Save"), "save",
                 {.run =
                      [this] {
                          // Saving comes before closing, so an error thrown by Save skips Close
                          // and the dialog stays open with the changes in it.
                          fraTimesheet.Save();
                          Close(mrOk);
                      },
                  .enabled = [this] { return !fraTimesheet.GetReadOnly(); },
                  .visible = [this] { return !fraTimesheet.GetReadOnly(); },
                  .primary = true}),
          acCancel(this, "acCancel", tr("Cancel"), "cancel",
                   {.run = [this] { Close(mrCancel); }, .visible = [this] { return !fraTimesheet.GetReadOnly(); }}),
          // Time that the user may only read has nothing for Save to store nor for Cancel to take back.
          acClose(this, "acClose", tr("Close"), "close",
                  {.run = [this] { Close(mrCancel); }, .visible = [this] { return fraTimesheet.GetReadOnly(); }})
    {
        fraTimesheet.setObjectName("fraTimesheet");
        fraTimesheet.SetTimesheet(&timesheet);
    }

    // Unbinds the paper while the frame is still whole. After Cancel this is also what discards
    // the changes, since acCancel itself only closes the dialog.
    ~TAuditDataTimesheetForm() override { fraTimesheet.SetTimesheet(nullptr); }

    Layout BuildLayout() override
    {
        return Column{Item{fraTimesheet}.noCaption().stretch(1), Buttons{Button{acSave}, acCancel, acClose}};
    }

private:
    TInstance<TAuditDataFrameTimesheet> fraTimesheet;
    Action acSave, acCancel, acClose;
};

} // namespace

// The form is a temporary that lives until ShowModal returns, so each call starts with freshly
// read records.
void TAuditDataItemTimesheet::Edit()
{
    TInstance<TAuditDataTimesheetForm>(*this).ShowModal();
}

void TAuditDataItemTimesheet::WriteXML(const xml::Element& parent)
{
    // The element is added before the check, so a paper without a timesheet to write still gets an
    // empty Timesheet element.
    const xml::Element timesheet = parent.appendChild("Timesheet");
    // Only the writer's own records are his to write, and only when he keeps a timesheet.
    if (!KeepsTimesheet())
        return;
    // The export reads in a transaction of its own and sees the records in the database, not
    // changes that are still cached in an open frame.
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    for (const Record& row : readRecords(read, kItemRecords.variant(0),
                                         {{"ITEM_ID", FItem.ID()}, {"AUDIT_ID", FItem.Method().AuditID()}})) {
        const xml::Element record = timesheet.appendChild("Record");
        record.setAttribute("ID", row["RECORD_ID"].toString());
        record.setAttribute("Date", formatValue(row["RECORD_DATE"]));
        // As the timesheet shows them: seconds are never recorded.
        record.setAttribute("Start", formatValue(row["START_TIME"], TimesheetTimePattern()));
        record.setAttribute("End", formatValue(row["END_TIME"], TimesheetTimePattern()));
        // Written as a plain number of minutes, so an hour and a half is "90", whatever way the
        // grid displays it.
        record.setAttribute("Duration", QString::number(row["DURATION_TIME"].toInt64()));
        record.setAttribute("Activity", row["ACTIVITY_NAME"].toString());
        // An empty description or note leaves its element out altogether. Both are free text and
        // go in as CDATA, so that line breaks and markup characters need no escaping.
        if (!row["WORK_DESCRIPTION"].isNull())
            record.appendChild("Desc").appendCData(row["WORK_DESCRIPTION"].toString());
        if (!row["WORK_NOTES"].isNull())
            record.appendChild("Notes").appendCData(row["WORK_NOTES"].toString());
    }
}

// Reading and writing have separate transactions, so a failed save can be rolled back without
// ending the one that the lists are read in. The data sets receive the transactions here, so the
// class has to declare the transactions first: members are built in the order of declaration and
// destroyed in reverse.
TAuditDataFrameTimesheet::TAuditDataFrameTimesheet()
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      UpdateTransaction(VelDM->cnVel),
      qryActivities(ReadTransaction),
      fbdsTimesheet(ReadTransaction, UpdateTransaction)
{
    setHelpContext(*this, 201111);
    qryActivities.define(
        {.select = kActivityList},
        {Field{"ACTIVITY_ID"}.hidden(), Field{"ACTIVITY_TEXT", tr("Activity"), FieldType::String, 150}.calculated(
                                            [](const Row& row) { return TimesheetProperties().ActivityText(row); })});
    qryActivities.setReadOnly(true);
    fbdsTimesheet.define(
        {.select = kItemRecords.variant(0),
         .key = {"RECORD_ID"},
         .insert = kAddItemRecord,
         .update = kUpdateItemRecord,
         .remove = kDeleteRecord,
         .refresh = kItemRecords.variant(1),
         .cached = true,
         .refreshAfterWrite = true},
        {Field{"RECORD_ID"}.hidden(), Field{"ITEM_ID"}.hidden(), Field{"AUDIT_ID"}.hidden(),
         Field{"RECORD_DATE", tr("Date")}.required(), TimesheetTimeField("START_TIME", tr("Start")),
         TimesheetTimeField("END_TIME", tr("End")),
         TimesheetMinutesField("DURATION_TIME", tr("Duration")).onValidate([this](const Value& minutes) {
             // The check receives InUpdate so that it can tell a duration set by the handlers
             // below from one that was typed.
             CheckTypedDuration(fbdsTimesheet, minutes, InUpdate);
         }),
         Field{"CONTRACTOR_ID"}.hidden(),
         Field{"ACTIVITY_ID", tr("Activity")}.required().lookup(qryActivities, "ACTIVITY_ID", "ACTIVITY_TEXT"),
         Field{"ACTIVITY_NAME"}.hidden(), Field{"WORK_DESCRIPTION", tr("Description")},
         Field{"WORK_NOTES", tr("Notes")}, Field{"TO_BE_INVOICED", tr("To be invoiced")}.boolean(),
         Field{"IS_INVOICED", tr("Invoiced")}.boolean().hidden().readOnly()});
    // The keys are taken from the bound paper at each opening, because one frame can be bound to
    // different papers in turn. With no paper bound, both are -1.
    fbdsTimesheet.beforeOpen.add([this] {
        fbdsTimesheet.setParams({{"ITEM_ID", FTimesheet ? FTimesheet->GetDataItem().ID() : -1},
                                 {"AUDIT_ID", FTimesheet ? FTimesheet->GetDataItem().Method().AuditID() : -1}});
    });
    // Runs while the row that the user was on is still current; its end becomes the start of the
    // new row. An empty list clears the remembered time, so nothing carries over from a paper that
    // was shown before.
    fbdsTimesheet.beforeInsert.add(
        [this] { FLastTime = fbdsTimesheet.isEmpty() ? Value() : fbdsTimesheet["END_TIME"]; });
    // FTimesheet is used without a test, so rows may be added only while a paper is bound; Load
    // opens the data set under that same condition. The date is today's, whatever the date of the
    // row before.
    fbdsTimesheet.newRow.add([this] {
        const QScopedValueRollback<bool> updating(InUpdate, true);
        IAuditDataItem& item = FTimesheet->GetDataItem();
        fbdsTimesheet.set("START_TIME", FLastTime);
        fbdsTimesheet.set("TO_BE_INVOICED", TimesheetProperties().DefaultToBeInvoiced);
        fbdsTimesheet.set("CONTRACTOR_ID", item.Method().ContractorID());
        fbdsTimesheet.set("ITEM_ID", item.ID());
        fbdsTimesheet.set("AUDIT_ID", item.Method().AuditID());
        fbdsTimesheet.set("RECORD_DATE", QDate::currentDate());
    });
    // With both times known the duration follows them, so moving the end from 10:00 to 10:30 after
    // a start at 09:00 turns 60 into 90. InUpdate keeps this from running while newRow or
    // beforePost sets fields.
    const auto timeChanged = [this] {
        if (InUpdate || fbdsTimesheet["START_TIME"].isNull() || fbdsTimesheet["END_TIME"].isNull())
            return;
        const QScopedValueRollback<bool> updating(InUpdate, true);
        fbdsTimesheet.set("DURATION_TIME",
                          MinutesBetween(fbdsTimesheet["START_TIME"].toTime(), fbdsTimesheet["END_TIME"].toTime()));
    };
    fbdsTimesheet.onChange("START_TIME", timeChanged);
    fbdsTimesheet.onChange("END_TIME", timeChanged);
    // Asks again at each edit instead of relying on what was found at loading, since the paper or
    // its engagement may have been locked in the meantime. Abort gives up the edit.
    fbdsTimesheet.beforeEdit.add([this] {
        if (GetReadOnly())
            throw Abort();
    });
    // The order of the times is checked only when both are there: 14:00 to 13:00 is refused, while
    // equal times pass and give 0. With one or both missing, a typed duration stays and an empty
    // one becomes 0, so a record is never posted without a duration.
    fbdsTimesheet.beforePost.add([this] {
        const Value start = fbdsTimesheet["START_TIME"], end = fbdsTimesheet["END_TIME"];
        const QScopedValueRollback<bool> updating(InUpdate, true);
        if (!start.isNull() && !end.isNull()) {
            if (start.toTime() > end.toTime())
                throw ValidationError(tr("Start must be before end!"), {"END_TIME"});
            fbdsTimesheet.set("DURATION_TIME", MinutesBetween(start.toTime(), end.toTime()));
        } else if (fbdsTimesheet["DURATION_TIME"].isNull()) {
            fbdsTimesheet.set("DURATION_TIME", 0);
        }
    });
}

TAuditDataFrameTimesheet::~TAuditDataFrameTimesheet() = default;

// Binding the paper that is already bound does nothing, so its unsaved changes stay. Any other
// value, null included, first unloads the old paper and its unsaved changes with it; a host that
// wants them kept calls Save before.
void TAuditDataFrameTimesheet::SetTimesheet(TAuditDataItemTimesheet* timesheet)
{
    if (timesheet == FTimesheet)
        return;
    Unload();
    FTimesheet = timesheet;
    if (FTimesheet)
        Load();
}

bool TAuditDataFrameTimesheet::GetReadOnly() const
{
    // With no paper bound there is nothing to write to, and this test also keeps the lines below
    // from using a null pointer.
    if (FReadOnly || !FTimesheet)
        return true;
    // The server links no more time to a locked engagement, nor changes what is linked.
    IAuditDataItem& item = FTimesheet->GetDataItem();
    // One reason is enough: the paper is read-only, the user has less than full access to it, or
    // its engagement is completed.
    return item.ReadOnly() || item.AccessPermissions() < aalFull || item.Method().Completed();
}

// The flag can only restrict. Passing false does not open up a paper that GetReadOnly finds locked
// for another reason. Before loading, the flag is just kept, and Load applies it.
void TAuditDataFrameTimesheet::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    if (fbdsTimesheet.isOpen())
        fbdsTimesheet.setReadOnly(GetReadOnly());
}

void TAuditDataFrameTimesheet::Load()
{
    if (!FTimesheet)
        return;
    // The activities are opened first because the records look up their activity text in them.
    qryActivities.open();
    fbdsTimesheet.open();
    fbdsTimesheet.setReadOnly(GetReadOnly());
}

void TAuditDataFrameTimesheet::Save()
{
    // Returns quietly when nothing is loaded or nothing may be written, so a host can call this
    // without checking first.
    if (!fbdsTimesheet.isOpen() || GetReadOnly())
        return;
    // All of them or, when the server refuses one, none: the refusal reaches the user and the changes stay.
    SaveScope save(UpdateTransaction);
    applyUpdates({&fbdsTimesheet});
}

// Takes back the cached changes but leaves the paper bound and its records open, unlike Unload.
void TAuditDataFrameTimesheet::Cancel()
{
    if (fbdsTimesheet.isOpen())
        fbdsTimesheet.cancelUpdates();
}

// The data sets are closed before the transactions they work in are ended. What is still open for
// writing is rolled back, so nothing half-written remains, while the read transaction has no
// changes and is simply committed. The activity tests make it harmless to call this when nothing
// was loaded.
void TAuditDataFrameTimesheet::Unload()
{
    fbdsTimesheet.close();
    qryActivities.close();
    if (UpdateTransaction.isActive())
        UpdateTransaction.rollback();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

// The notes have no column in the grid; they are edited in the group under it, for the current
// record.
Layout TAuditDataFrameTimesheet::BuildLayout()
{
    // Whether the records may be changed follows the paper bound later: the data set refuses what the grid offers.
    return Column{Grid{dgTimesheet, fbdsTimesheet}
                      .columns({"RECORD_DATE", "START_TIME", "END_TIME", TimesheetMinutesColumn("DURATION_TIME"),
                                GridColumn{"ACTIVITY_ID"}.width(160), GridColumn{"WORK_DESCRIPTION"}.stretch(),
                                ToBeInvoicedColumn()})
                      // A record says what the work was; it reads whole, on as many lines as it needs, also in the
                      // paper's own dialog, where the description has a third of the width.
                      .wrapText()
                      .newItemRow()
                      // The server keeps what an invoice billed: an invoiced record's description and notes are all
                      // that change.
                      .canEdit([](const GridCell& cell) { return TimesheetCellMayChange(cell); })
                      .canRemove([](const Row& row) { return !IsInvoicedRecord(row); })
                      .navigator()
                      .stretch(1),
                  Group{tr("Notes"), Input{fbdsTimesheet, "WORK_NOTES"}.memo().noCaption().lines(3)}.collapsible()}
        .flush();
}

void RegisterItemTimesheet()
{
    // KeepsTimesheet is passed as a function, here and for the page, so it can be asked when
    // rights and connection are known and not at registration.
    RegisterItemPart<IAuditDataItemTimesheet, TAuditDataItemTimesheet>(KeepsTimesheet);
    // An archive run can read the records of one paper or, with the second query, those of the
    // whole engagement at once. That query also selects ITEM_ID, by which its rows can be told
    // apart by paper.
    RegisterArchiveReading({.Paper = kItemRecords.variant(0), .Engagement = kEngagementItemRecords});
    RegisterItemOutputWriter(
        TItemOutputPart::Timesheet, {.WriteXML = [](IAuditDataItem& item, const xml::Element& node) {
            // The cast holds because the part was registered above with this very class.
            static_cast<TAuditDataItemTimesheet&>(item.Part<IAuditDataItemTimesheet>()).WriteXML(node);
        }});
    // The caption is only marked for translation here, in the context TTemplateItemEditForm, so
    // the text stored is still the untranslated one.
    TAuditDataItemPages::Register({.Order = 80,
                                   .Caption = QT_TRANSLATE_NOOP("TTemplateItemEditForm", "Timesheet"),
                                   .Name = "fraTimesheet",
                                   .HideBit = 128,
                                   .AuditEngagementsOnly = true,
                                   .Available = KeepsTimesheet,
                                   .Create = [](IAuditDataItem& item, bool readOnly) {
                                       return std::make_unique<TTimesheetPage>(item, readOnly);
                                   }});
}

} // namespace quenley
