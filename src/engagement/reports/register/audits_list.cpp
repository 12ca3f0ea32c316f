/*
 * Ties the data of the audit register to the life of its window. Showing the window makes the data
 * module but reads nothing; the window's refresh stores the chosen period in the module and has it
 * reopen its sets in a new read-only transaction, and the printed report draws on the same sets.
 * Once the window is destroyed, Unload frees the module, so the next window gets a new one.
 */
#include "engagement/reports/register/audits_list.h"

#include "core/database/vel_dm.h"
#include "engagement/reports/register/audits_list_form.h"
#include "platform/widgets/busy.h"
#include "ui/templates/base/form_utils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace quenley {

// Sets is built on ReadTransaction, so the transaction must stay declared before it; in reverse,
// the sets are then destroyed first.
TAuditReportAuditsListDM::TAuditReportAuditsListDM()
    : FromDate(QDate::currentDate().year(), 1, 1),
      ToDate(QDate::currentDate().year(), 12, 31),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      Sets(ReadTransaction)
{
}

TAuditReportAuditsListDM::~TAuditReportAuditsListDM()
{
    CloseDataSets();
}

void TAuditReportAuditsListDM::OpenDataSets()
{
    CloseDataSets();
    // The three choices are all bool and go by position, in another order than the filter window
    // shows them: a swap would compile and list the wrong engagements.
    Sets.SetScope(
        TAuditDataScope::Period(FromDate, ToDate, IncludeNotCompleted, IncludeAuditsBefore, IncludeAuditsAfter));
    ReadTransaction.start();
    Sets.fbdsAudits.open();
}

void TAuditReportAuditsListDM::CloseDataSets()
{
    // The sets read through the transaction, so they close before it ends. A rollback loses
    // nothing, since the transaction is read-only.
    Sets.Close();
    ReadTransaction.rollback();
}

std::unique_ptr<TReportTemplate> TAuditReportAuditsListDM::GetReportTemplate()
{
    auto report = std::make_unique<TReportTemplate>("Reports", "AuditsList");
    AddAuditDataSets(report->DatasetList, Sets, AuditsListSetNames());
    const QLocale locale;
    report->Params.AddParam("From date", locale.toString(FromDate, QLocale::ShortFormat));
    report->Params.AddParam("To date", locale.toString(ToDate, QLocale::ShortFormat));
    return report;
}

TAuditsReportAuditsList::~TAuditsReportAuditsList()
{
    Unload();
}

TAuditReportAuditsListDM& TAuditsReportAuditsList::DM()
{
    if (!FDM)
        FDM = std::make_unique<TAuditReportAuditsListDM>();
    return *FDM;
}

void TAuditsReportAuditsList::Show()
{
    // A window on its way out goes first, and unloads the report as it goes.
    TFormUtils::Kept(FReportForm);
    DM();
    if (FReportForm)
        FReportForm->ShowIt();
    else
        FReportForm = &TFormUtils::CreateForm<TAuditReportAuditsListForm>(*this);
}

void TAuditsReportAuditsList::Unload()
{
    // The window lets go of the report as it is destroyed, and so comes back here while it closes.
    if (IReportForm* form = std::exchange(FReportForm, nullptr)) {
        // FReportForm is already null here, so the nested Unload skips this block and only frees
        // FDM. Close may leave the deletion to the event loop; sending the deferred deletes now
        // destroys the window while its data still exist.
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FDM.reset();
}

void TAuditsReportAuditsList::RefreshData()
{
    const WaitCursor wait;
    DM().OpenDataSets();
}

void TAuditsReportAuditsList::ShowReport()
{
    // The temporary template lives until ShowReports returns.
    DM().GetReportTemplate()->ShowReports();
}

void RegisterAuditsListReport()
{
    RegisterAuditsReport(TAuditsReport::AuditsList, [] { return std::make_unique<TAuditsReportAuditsList>(); });
}

} // namespace quenley
