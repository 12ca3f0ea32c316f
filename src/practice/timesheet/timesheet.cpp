#include "practice/timesheet/timesheet.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/contractor_actions.h"
#include "core/modules/timesheet.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "practice/timesheet/activities_form.h"
#include "practice/timesheet/invoicing.h"
#include "practice/timesheet/timesheet_edit_form.h"
#include "practice/timesheet/timesheet_properties.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

const Sql kContractorName{"select CONTRACTOR_NAME from VIEW_TIMESHEET_CONTRACTORS where CONTRACTOR_ID = :ID"};

template <class Matches>
TAuditTimesheetFormEdit* FindEditor(Matches matches)
{
    for (TVelTemplateBaseForm* form : TFormUtils::Forms())
        if (auto* editor = dynamic_cast<TAuditTimesheetFormEdit*>(form); editor && matches(*editor))
            return editor;
    return nullptr;
}

class TAuditTimesheet : public IAuditTimesheet
{
    Q_DECLARE_TR_FUNCTIONS(TAuditTimesheet)

public:
    void TimesheetForDate(const QDate& date) override
    {
        if (auto* open = FindEditor([&](const auto& e) { return e.EditType() == ateDate && e.Date() == date; }))
            return open->ShowIt();
        TFormUtils::CreateForm<TAuditTimesheetFormEdit>(date).ShowIt();
    }

    void TimesheetForContractor(qint64 contractorID) override
    {
        if (auto* open = FindEditor(
                [&](const auto& e) { return e.EditType() == ateContractor && e.ContractorID() == contractorID; }))
            return open->ShowIt();
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        const Value name = read.scalar(kContractorName, {{"ID", contractorID}});
        // A client that is no longer there has no timesheet to show.
        if (name.isNull())
            return;
        TFormUtils::CreateForm<TAuditTimesheetFormEdit>(contractorID, name.toString()).ShowIt();
    }

    void AllRecords() override
    {
        if (auto* open = FindEditor([](const auto& e) { return e.EditType() == ateAll; }))
            return open->ShowIt();
        TFormUtils::CreateForm<TAuditTimesheetFormEdit>().ShowIt();
    }

    void ReportAllRecords() override
    {
        if (TimesheetReportWindow())
            TimesheetReportWindow()();
    }

    bool HasReport() const override { return bool(TimesheetReportWindow()); }

    void Activities() override { TFormUtils::ShowForm<TTimesheetFormActivities>(); }

    void EditActivities() override
    {
        TInstance<TTimesheetFormActivities> form;
        form.ShowModal();
    }

    bool InvoiceRecords(const std::vector<qint64>& records) override
    {
        if (records.empty())
            return false;
        return TInstance<TTimesheetFormInvoiceRecords>(records).ShowModal() == mrOk;
    }
};

} // namespace

std::function<void()>& TimesheetReportWindow()
{
    static std::function<void()> open;
    return open;
}

void RegisterTimesheet()
{
    RegisterModule<IAuditTimesheet, TAuditTimesheet>();
    RegisterTimesheetProperties();
    FIBExceptionsList().RegisterException("TimesheetEndBeforeStart",
                                          TAuditTimesheet::tr("Start time cannot be after end time."));
    FIBExceptionsList().RegisterException(
        "TimesheetDayOver24Hours", TAuditTimesheet::tr("The records of one day cannot hold more than 24 hours."));
    auto& action = CRMContractorActions().Add(TAuditTimesheet::tr("Timesheets"), [](qint64 contractorID) {
        AuditApp->Timesheet().TimesheetForContractor(contractorID);
    });
    action.Icon = "timesheet";
    action.Visible = [] { return VelServices->GetUser().GetACL("Timesheet") != aclNone; };
}

} // namespace quenley
