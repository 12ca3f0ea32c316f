/*
 * Opens the trial-balance windows of one engagement, runs the modal dialogs that those windows
 * share, and registers the trial balance with the rest of the program. A window is created on the
 * first request, held in a QPointer and shown again on later requests, until Unload deletes it.
 * Where a dialog function returns a bool, it tells the caller whether to read its tables again.
 * RegisterTrialBalance ties the class, its copy option, raw files, captions and error texts to the
 * shared registries.
 */
#include "financials/trial_balance/trial_balance.h"

#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/data_import.h"
#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "financials/trial_balance/adjustment_edit_form.h"
#include "financials/trial_balance/mapped_form.h"
#include "financials/trial_balance/one_col_form.h"
#include "financials/trial_balance/subsets_form.h"
#include "financials/trial_balance/tb_edit_form.h"
#include "financials/trial_balance/tb_import_form.h"
#include "financials/trial_balance/tb_raw_files.h"
#include "financials/trial_balance/trial_balance_dialogs.h"
#include "financials/trial_balance/trial_balance_form.h"
#include "financials/trial_balance/trial_balance_reports.h"
#include "financials/trial_balance/trial_balance_xml.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

// A group of -1 or none is the main trial balance.
const Sql kSetNotes{"execute procedure UPDATE_AD_TB_NOTES(:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, :NOTES)"};

} // namespace

// A QPointer does not own its widget, so the windows need this explicit call. Inside a destructor
// it binds to this class's Unload, whatever a derived class overrides.
TAuditReportDataTrialBalance::~TAuditReportDataTrialBalance()
{
    // The windows refer to the engagement, which goes next.
    Unload();
}

void TAuditReportDataTrialBalance::Unload()
{
    // Deleting a widget clears the QPointers to it, so a second Unload, such as the destructor's
    // after an earlier call, meets null pointers, and delete on null does nothing.
    for (QPointer<QWidget>* held : {&FTrialBalance, &FNoteLines, &FFSLines})
        delete held->data();
}

void TAuditReportDataTrialBalance::EditTrialBalance()
{
    // A kept window comes back before the settings are read, so it stays in the column form it was
    // created with; the accounting type is looked at again only when a new window is needed.
    if (TFormUtils::Kept(FTrialBalance)) {
        static_cast<TTemplateWindow*>(FTrialBalance.data())->ShowIt();
        return;
    }
    const TTrialBalanceSettings settings = ReadTrialBalanceSettings(FEngagement);
    TTemplateWindow* form = nullptr;
    if (settings.OneColumn)
        form = &TFormUtils::CreateForm<TTrialBalanceOneColForm>(FEngagement);
    else
        form = &TFormUtils::CreateForm<TTrialBalanceSixColsForm>(FEngagement);
    // Stored before the window is shown, so that Unload can find it even if ShowIt throws.
    FTrialBalance = form;
    form->ShowIt();
}

void TAuditReportDataTrialBalance::EditSubTB()
{
    EditSubBalances(FEngagement, ReadTrialBalanceSettings(FEngagement));
}

void TAuditReportDataTrialBalance::EditNoteLines()
{
    if (TFormUtils::Kept(FNoteLines))
        return static_cast<TTemplateWindow*>(FNoteLines.data())->ShowIt();
    // Note lines and FS lines share one form class, told apart by the second argument. Each kind
    // has its own pointer, so a request for one does not bring up the other.
    auto& form = TFormUtils::CreateForm<TTrialBalanceMappedForm>(FEngagement, TTrialBalanceMappedForm::NoteLines);
    FNoteLines = &form;
    form.ShowIt();
}

void TAuditReportDataTrialBalance::EditFSLines()
{
    if (TFormUtils::Kept(FFSLines))
        return static_cast<TTemplateWindow*>(FFSLines.data())->ShowIt();
    auto& form = TFormUtils::CreateForm<TTrialBalanceMappedForm>(FEngagement, TTrialBalanceMappedForm::FSLines);
    FFSLines = &form;
    form.ShowIt();
}

void TAuditReportDataTrialBalance::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    SaveTrialBalanceToAuditArchive(FEngagement, settings);
}

bool EditTrialBalanceVersion(const TTrialBalanceSettings& settings, qint64 reportID, TTrialBalanceReport version,
                             const QString& groupName)
{
    // The form is a temporary that lives until the end of this statement. Any modal result other
    // than mrOk answers false.
    return TInstance<TTrialBalanceEditForm>(settings, reportID, version, groupName).ShowModal() == mrOk;
}

bool ImportTrialBalance(const TTrialBalanceSettings& settings, qint64 reportID, TTrialBalanceReport version,
                        const QString& groupName)
{
    return TInstance<TTrialBalanceImportForm>(settings, reportID, version, groupName).ShowModal() == mrOk;
}

void EditSubBalances(IAuditDataMethod& engagement, const TTrialBalanceSettings& settings)
{
    TInstance<TTrialBalanceSubsetsForm>(engagement, settings).ShowModal();
}

void ShowAdjustingEntries(IAuditDataMethod& engagement, const TTrialBalanceSettings& settings)
{
    TInstance<TAdjustingEntriesForm>(engagement, settings).ShowModal();
}

bool CanEditEngagementLists(IAuditDataMethod& engagement)
{
    // The conditions stop at the first that fails, so the root step is asked for its permissions
    // last. A planned engagement is refused whatever the user's rights. Completion is not tested
    // here; the six-column window adds that test itself.
    return HasModule<IMethodLibrary>() && engagement.CanEditMethod() && !engagement.IsPlanned() &&
           engagement.RootStep().AccessPermissions() >= aalFull;
}

bool EditEngagementList(const TTrialBalanceSettings& settings, TEngagementReferenceList list)
{
    return AuditApp->Get<IMethodLibrary>().EditAuditReferenceList(settings.AuditID, list);
}

bool EditAccountNotes(const TTrialBalanceSettings& settings, const Value& account, qint64 reportID, QString notes)
{
    // A note confirmed as it was shown is not written back: a colleague may have written one since it was read.
    const QString shown = notes;
    // Cancelling and confirming the same text both answer false, before any transaction exists.
    // The dialog works on the by-value parameter, so the caller's own text stays as it was.
    if (!VelServices->GetDialogs().EditText(notes, {.Caption = TTrialBalanceSubsetsForm::tr("Notes")}) ||
        notes == shown)
        return false;
    // Created after the dialog has closed, so that no transaction is held while the user types.
    // Locals are destroyed in reverse order: the save scope ends before the transaction it was
    // given.
    Transaction write(VelDM->cnVel);
    SaveScope save(write);
    write.execute(kSetNotes, {{"ACCOUNT_ID", account},
                              {"AUDIT_ID", settings.AuditID},
                              {"REPORT_ID", reportID},
                              {"NOTES", Value::textOrNull(notes)}});
    return true;
}

void RegisterTrialBalance()
{
    RegisterTrialBalanceSettingsReading();
    TAuditCopyOptions::RegisterOption("RDTB", "TAuditReportDataTrialBalance",
                                      QT_TRANSLATE_NOOP("TAuditReportDataTrialBalance", "Statements: Trial balance"));
    RegisterEngagementPart<IAuditReportDataTrialBalance, TAuditReportDataTrialBalance>();
    // The three versions travel to an offline copy, the chart and the groups with the methodology's copy; the return
    // brings back what changed in all five, applied whole among the new rows.
    using enum TTrialBalanceSection;
    RegisterRawFileFamily(
        {.Name = "Statements_TB",
         .Step = TOfflineDataStep::odsStatements,
         .Order = rfoStatements,
         .ReturnOrder = rroTrialBalance,
         .InFolder = true,
         .Export =
             [](IAuditDataMethod& engagement, Transaction& read, const QString& folder) {
                 // The first pair is spelled out so that the loop can deduce its element type; the
                 // braced ones convert to it. The tbr value selects the version, the other one
                 // names the file.
                 for (const auto& [version, section] :
                      {std::pair{tbrInitial, Initial}, {tbrPrevious, Previous}, {tbrControl, Control}})
                     TTrialBalanceRawFiles::ExportVersion(read, version, engagement.AuditID(),
                                                          folder + TTrialBalanceRawFiles::BaseName(section));
             },
         .Import =
             [](IAuditDataMethod&, Transaction& write, const QString& folder) {
                 // The pairs have to match those of the export: the section gives the file name
                 // and the version gives the target, so a different pairing would load one
                 // version's file into another.
                 for (const auto& [version, section] :
                      {std::pair{tbrInitial, Initial}, {tbrPrevious, Previous}, {tbrControl, Control}})
                     TTrialBalanceRawFiles::ImportVersion(write, version,
                                                          folder + TTrialBalanceRawFiles::BaseName(section));
             },
         .ExportOffline =
             [](IAuditDataMethod& engagement, Transaction& read, const QString& folder) {
                 // The offline export is keyed by section alone, because the chart and the groups
                 // have no version value to pass.
                 for (const TTrialBalanceSection section : {ChartOfAccounts, Groups, Initial, Previous, Control})
                     TTrialBalanceRawFiles::ExportChanges(read, section, engagement.AuditID(),
                                                          folder + TTrialBalanceRawFiles::BaseName(section));
             },
         .ImportNew = [](IAuditDataMethod& engagement, Transaction& write,
                         const QString& folder) { TTrialBalanceReturn(write, engagement.AuditID(), folder).Apply(); }});
    RegisterTrialBalanceScriptObjects();
    RegisterTrialBalanceLinesScriptObjects();
    TImportTypeCaptions::Register("Data", "TrialBalanceImport", "TAuditReportDataTrialBalance",
                                  QT_TRANSLATE_NOOP("TAuditReportDataTrialBalance", "Trial balance import"));
    TImportTypeCaptions::Register("Data", "TrialBalance", "TAuditReportDataTrialBalance",
                                  QT_TRANSLATE_NOOP("TAuditReportDataTrialBalance", "Trial balance"));
    // The error texts are translated here, once, whereas the captions above are only marked for
    // translation. A translator installed after this function has run does not change them.
    FIBExceptionsList().RegisterException(
        "TBReportHasAdjustments",
        QCoreApplication::translate(
            "TAuditReportDataTrialBalance",
            "Adjusting entries are booked against the trial balance group. It cannot be deleted."));
    FIBExceptionsList().RegisterException(
        "AdjustmentTypeUnknown",
        QCoreApplication::translate("TAuditReportDataTrialBalance",
                                    "An adjusting entry is a misstatement, a reclassification or an elimination."));
    FIBExceptionsList().RegisterException(
        "DuplicateAccountCode",
        QCoreApplication::translate("TAuditReportDataTrialBalance",
                                    "The trial balance names an account twice. Keep one row for each account."));
}

} // namespace quenley
