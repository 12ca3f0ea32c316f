/*
 * Registers the two timesheet modules, the plain one and the one with engagements, and opens their
 * windows. Both modules hand a day, a client or all records to ShowEditor, which reuses a matching
 * open editor before it makes a new one. Report windows are reached through two function slots
 * that may still be empty, so the modules test a slot before they call it. The engagement module
 * passes activities and invoicing on to ITimesheet and so needs that one registered too;
 * RegisterTimesheet sees to both, and adds the texts for server errors and the entry in the
 * clients' menu.
 */
#include "practice/timesheet/timesheet.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/contractor_actions.h"
#include "core/modules/timesheet.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "practice/timesheet/activities_form.h"
#include "practice/timesheet/invoicing.h"
#include "practice/timesheet/records_editor.h"
#include "practice/timesheet/timesheet_edit_form.h"
#include "practice/timesheet/timesheet_properties.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

const Sql kContractorName{"select CONTRACTOR_NAME from VIEW_TIMESHEET_CONTRACTORS where CONTRACTOR_ID = :ID"};

// Gives the first open form that is an Editor and satisfies `matches`, or null. The cast drops
// windows of other types before `matches` sees them.
template <class Editor, class Matches>
Editor* FindEditor(Matches matches)
{
    for (TVelTemplateBaseForm* form : TFormUtils::Forms())
        if (auto* editor = dynamic_cast<Editor*>(form); editor && matches(*editor))
            return editor;
    return nullptr;
}

/// The editor of that day, client or of all records, brought to the front or made; none for a client that is no
/// longer there.
template <class Editor>
void ShowEditor(TTSEditType type, const QDate& date, qint64 contractorID)
{
    // Date and client count only for the type that uses them, so callers may pass an empty date or
    // 0 for the rest. With the 3rd of a month open, a call for the 4th finds no match and gets a
    // window of its own.
    if (auto* open = FindEditor<Editor>([&](const Editor& e) {
            return e.EditType() == type && (type != teDate || e.Date() == date) &&
                   (type != teContractor || e.ContractorID() == contractorID);
        }))
        return open->ShowIt();
    switch (type) {
    case teDate:
        return TFormUtils::CreateForm<Editor>(date).ShowIt();
    case teContractor: {
        // The editor's constructor takes the client's name beside the ID, so the name is read
        // first; the same lookup tells whether there is a client to show.
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        const Value name = read.scalar(kContractorName, {{"ID", contractorID}});
        // A client that is no longer there has no timesheet to show.
        if (!name.isNull())
            TFormUtils::CreateForm<Editor>(contractorID, name.toString()).ShowIt();
        return;
    }
    case teAll:
        return TFormUtils::CreateForm<Editor>().ShowIt();
    }
}

class TTimesheet : public ITimesheet
{
public:
    void TimesheetForDate(const QDate& date) override { ShowEditor<TTimesheetFormEdit>(teDate, date, 0); }
    void TimesheetForContractor(qint64 contractorID) override
    {
        ShowEditor<TTimesheetFormEdit>(teContractor, {}, contractorID);
    }
    void AllRecords() override { ShowEditor<TTimesheetFormEdit>(teAll, {}, 0); }

    void ReportAllRecords() override
    {
        if (TimesheetPlainReportWindow())
            TimesheetPlainReportWindow()();
    }

    bool HasReport() const override { return bool(TimesheetPlainReportWindow()); }

    void Activities() override { TFormUtils::ShowForm<TTimesheetFormActivities>(); }

    void EditActivities() override
    {
        TInstance<TTimesheetFormActivities> form;
        form.ShowModal();
    }

    bool InvoiceRecords(const std::vector<qint64>& records) override
    {
        // With no records no dialog opens and the answer is false; otherwise only OK in the dialog
        // gives true.
        if (records.empty())
            return false;
        return TInstance<TTimesheetFormInvoiceRecords>(records).ShowModal() == mrOk;
    }
};

/// The windows that users reach: the records with their engagements; the activities and the invoicing are the
/// plain timesheet's.
class TAuditTimesheet : public IAuditTimesheet
{
    Q_DECLARE_TR_FUNCTIONS(TAuditTimesheet)

public:
    void TimesheetForDate(const QDate& date) override { ShowEditor<TAuditTimesheetFormEdit>(teDate, date, 0); }
    void TimesheetForContractor(qint64 contractorID) override
    {
        ShowEditor<TAuditTimesheetFormEdit>(teContractor, {}, contractorID);
    }
    void AllRecords() override { ShowEditor<TAuditTimesheetFormEdit>(teAll, {}, 0); }

    void ReportAllRecords() override
    {
        if (TimesheetReportWindow())
            TimesheetReportWindow()();
    }

    bool HasReport() const override { return bool(TimesheetReportWindow()); }
    void Activities() override { AuditApp->Get<ITimesheet>().Activities(); }
    void EditActivities() override { AuditApp->Get<ITimesheet>().EditActivities(); }
    bool InvoiceRecords(const std::vector<qint64>& records) override
    {
        return AuditApp->Get<ITimesheet>().InvoiceRecords(records);
    }
};

} // namespace

// Returned by reference so that a report can assign its opener. Being a function-local static, the
// slot is built on first use and does not depend on the order in which files are initialised.
std::function<void()>& TimesheetReportWindow()
{
    static std::function<void()> open;
    return open;
}

std::function<void()>& TimesheetPlainReportWindow()
{
    static std::function<void()> open;
    return open;
}

void RegisterTimesheet()
{
    RegisterModule<ITimesheet, TTimesheet>();
    RegisterModule<IAuditTimesheet, TAuditTimesheet>();
    RegisterTimesheetProperties();
    FIBExceptionsList().RegisterException("TimesheetEndBeforeStart",
                                          TAuditTimesheet::tr("Start time cannot be after end time."));
    FIBExceptionsList().RegisterException(
        "TimesheetDayOver24Hours", TAuditTimesheet::tr("The records of one day cannot hold more than 24 hours."));
    FIBExceptionsList().RegisterException(
        "TimesheetRecordInvoiced",
        TAuditTimesheet::tr("The record is invoiced: its date, times, activity, client and time to bill stay as they "
                            "were invoiced."));
    // Held by reference, so the icon and the visibility set below reach the action that was added
    // and not a copy.
    auto& action = CRMContractorActions().Add(TAuditTimesheet::tr("Timesheets"), [](qint64 contractorID) {
        AuditApp->Timesheet().TimesheetForContractor(contractorID);
    });
    action.Icon = "timesheet";
    // A function and not a fixed value: the user's right is read when the visibility is asked for,
    // not at registration.
    action.Visible = [] { return VelServices->GetUser().GetACL("Timesheet") != aclNone; };
}

} // namespace quenley
