/*
 * Gives an engagement its control activities: a list window, a modal editor for one activity,
 * deletion, reports, a PDF for the archive and a raw export and import. The window and the
 * report's data module are made on request and kept in FEditForm and FDM until Unload or
 * destruction; editing, printing and archiving use objects that live for one call. The methods
 * that change data first ask the engagement's risk part whether changes are allowed.
 * RegisterControlActions makes the part, its assessment and their script objects known to the
 * program.
 */
#include "risk/controls/control_actions.h"

#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/audit_copy_options.h"
#include "engagement/model/section_script_objects.h"
#include "engagement/reports/audit_report_template.h"
#include "risk/controls/control_action_edit.h"
#include "risk/controls/control_actions_dm.h"
#include "risk/controls/control_actions_form.h"
#include "risk/controls/control_assessment.h"
#include "risk/controls/item_control_actions.h"
#include "ui/templates/base/form_utils.h"

#include "platform/data/query.h"
#include "platform/widgets/busy.h"

#include <QDir>

namespace quenley {
namespace {

const Sql kDelete{"execute procedure DELETE_AUDIT_CONTROL_ACTION(:ACTION_ID)"};

// Used in both the select and the insert, so the two name the same columns. The values in
// kApplyAction are written out by hand and match by position: a new column needs its parameter at
// the same place there.
#define CA_COLUMNS                                                                                                     \
    "ACTION_ID, AUDIT_ID, ACTION_CODE, ACTION_NAME, ACTION_DESCRIPTION, ACTION_CONTROL_COMPONENT, ACTION_TYPE, "       \
    "AFFECT_STATEMENTS, AFFECTS_IMPACT, AFFECTS_LIKELIHOOD, ACTION_COMPONENT, ACTION_PRINCIPLE, ACTION_FOCUS"
const Sql kRawActions{"select " CA_COLUMNS " from VIEW_USER_AUDIT_CA_S where AUDIT_ID = :AUDIT_ID order by ACTION_ID"};
const Sql kApplyAction{"insert into VIEW_USER_AUDIT_CA_S (" CA_COLUMNS
                       ") values (:ACTION_ID, :AUDIT_ID, :ACTION_CODE, :ACTION_NAME, :ACTION_DESCRIPTION, "
                       ":ACTION_CONTROL_COMPONENT, :ACTION_TYPE, :AFFECT_STATEMENTS, :AFFECTS_IMPACT, "
                       ":AFFECTS_LIKELIHOOD, :ACTION_COMPONENT, :ACTION_PRINCIPLE, :ACTION_FOCUS)"};
// As with CA_COLUMNS, a column added here also needs its parameter at the same position in
// kApplyAssessment.
#define ASSESS_COLUMNS                                                                                                 \
    "ACTION_ID, AUDIT_ID, IS_APPROPRIATELY_PLANNED, IS_PERSON_SUITABLE, IS_EMBEDDED, IS_PERFORMED_IN_SERIES, "         \
    "IS_EFFECTIVE, IS_APPROPRIATELY_PLANNED_BD, IS_PERSON_SUITABLE_BD, IS_EMBEDDED_BD, IS_PERFORMED_IN_SERIES_BD, "    \
    "IS_EFFECTIVE_BD, TEST_CONTROL"
const Sql kRawAssessments{"select " ASSESS_COLUMNS
                          " from VIEW_USER_AUDIT_CA_ASSESS_S where AUDIT_ID = :AUDIT_ID order by ACTION_ID"};
const Sql kApplyAssessment{"insert into VIEW_USER_AUDIT_CA_ASSESS_S (" ASSESS_COLUMNS
                           ") values (:ACTION_ID, :AUDIT_ID, :IS_APPROPRIATELY_PLANNED, :IS_PERSON_SUITABLE, "
                           ":IS_EMBEDDED, :IS_PERFORMED_IN_SERIES, :IS_EFFECTIVE, :IS_APPROPRIATELY_PLANNED_BD, "
                           ":IS_PERSON_SUITABLE_BD, :IS_EMBEDDED_BD, :IS_PERFORMED_IN_SERIES_BD, :IS_EFFECTIVE_BD, "
                           ":TEST_CONTROL)"};
// Macros, because the pieces are joined as adjacent string literals. With VIEW_USER_AD_RISK_CA_S
// and RISK_ID this one ends in "order by ACTION_ID, RISK_ID", which gives the exported rows a
// fixed order.
#define RAW_LINK(VIEW, KEY)                                                                                            \
    "select ACTION_ID, AUDIT_ID, " KEY " from " VIEW " where AUDIT_ID = :AUDIT_ID order by ACTION_ID, " KEY
// KEY is both the column and the name of its parameter: RISK_ID yields the parameter :RISK_ID, the
// name under which kRawRisks reads the column.
#define APPLY_LINK(VIEW, KEY)                                                                                          \
    "insert into " VIEW " (ACTION_ID, AUDIT_ID, " KEY ") values (:ACTION_ID, :AUDIT_ID, :" KEY ")"
const Sql kRawAsserts{RAW_LINK("VIEW_USER_AD_CA_ASSERTS_S", "ASSERTION_ID")};
const Sql kApplyAssert{APPLY_LINK("VIEW_USER_AD_CA_ASSERTS_S", "ASSERTION_ID")};
const Sql kRawISItems{RAW_LINK("VIEW_USER_AD_CA_ISITEMS_S", "ACCOUNTISITEM_ID")};
const Sql kApplyISItem{APPLY_LINK("VIEW_USER_AD_CA_ISITEMS_S", "ACCOUNTISITEM_ID")};
const Sql kRawSFPItems{RAW_LINK("VIEW_USER_AD_CA_SFPITEMS_S", "ACCOUNTITEM_ID")};
const Sql kApplySFPItem{APPLY_LINK("VIEW_USER_AD_CA_SFPITEMS_S", "ACCOUNTITEM_ID")};
const Sql kRawTests{RAW_LINK("VIEW_USER_AD_CA_SP_S", "ITEM_ID")};
const Sql kApplyTest{APPLY_LINK("VIEW_USER_AD_CA_SP_S", "ITEM_ID")};
// Keyed by ITEM_ID like the tests above, but from another view; the two kinds of link travel in
// sections of their own.
const Sql kRawIdentified{RAW_LINK("VIEW_USER_AD_DOCUMENT_CA_IDEN_S", "ITEM_ID")};
const Sql kApplyIdentified{APPLY_LINK("VIEW_USER_AD_DOCUMENT_CA_IDEN_S", "ITEM_ID")};
const Sql kRawRisks{RAW_LINK("VIEW_USER_AD_RISK_CA_S", "RISK_ID")};
const Sql kApplyRisk{APPLY_LINK("VIEW_USER_AD_RISK_CA_S", "RISK_ID")};

// The activities before what hangs on them.
const TRawSection kRawSections[] = {{"", kRawActions, kApplyAction},
                                    {"-asserts", kRawAsserts, kApplyAssert},
                                    {"-isitems", kRawISItems, kApplyISItem},
                                    {"-sfpitems", kRawSFPItems, kApplySFPItem},
                                    {"-ctests", kRawTests, kApplyTest},
                                    {"-wp", kRawIdentified, kApplyIdentified},
                                    {"-assess", kRawAssessments, kApplyAssessment},
                                    {"-risks", kRawRisks, kApplyRisk}};

} // namespace

// Stores its arguments and loads nothing. The step is passed on to the list window and to each
// data module made here.
TAuditDataControlActions::TAuditDataControlActions(IAuditDataMethod& engagement, qint64 stepID)
    : FMethod(engagement), FStepID(stepID)
{
}

// Deleting a null pointer does nothing, so this also holds when no window was opened.
TAuditDataControlActions::~TAuditDataControlActions()
{
    // The window refers to the engagement, which goes next.
    delete FEditForm.data();
    FDM.reset();
}

void TAuditDataControlActions::Edit()
{
    // A window kept from an earlier call is shown again; only without one is a new window created.
    if (!TFormUtils::Kept(FEditForm))
        FEditForm = &TFormUtils::CreateForm<TAuditDataControlActionsForm>(
            FMethod, static_cast<IAuditDataControlActions&>(*this), FStepID);
    static_cast<TTemplateWindow*>(FEditForm.data())->ShowIt();
}

// Releases the same two objects as the destructor, but the part lives on: the next Edit or
// GetReportTemplate makes them anew.
void TAuditDataControlActions::Unload()
{
    delete FEditForm.data();
    FDM.reset();
}

std::unique_ptr<TReportTemplate> TAuditDataControlActions::GetReportTemplate()
{
    // The module stays in FDM after the return, so that it outlives this call together with the
    // template it gave. A further call replaces it and destroys the earlier module, so a template
    // from before should not be kept.
    FDM = std::make_unique<TAuditDataControlActionsDM>(FMethod, FStepID, false);
    return FDM->GetReportTemplate();
}

Value TAuditDataControlActions::NewCA()
{
    // Asked before the form exists, so that the user does not fill in an activity that may not be
    // stored.
    FMethod.Part<IAuditDataRisks>().CheckMayChange();
    TInstance<TAuditDataRiskControlActionsEditForm> form(FMethod, -1, false);
    // The key is read after the save, when it is the one the server returned. A cancelled form
    // gives a null Value, which callers must tell from a key.
    return form.ShowModal() == mrOk ? Value(form.ActionID()) : Value();
}

Value TAuditDataControlActions::NewCAInItem(qint64 itemID)
{
    FMethod.Part<IAuditDataRisks>().CheckMayChange();
    // An itemID above 0 makes the editor store the activity through the statement that takes the
    // item; 0 or less gives the same result as NewCA.
    TInstance<TAuditDataRiskControlActionsEditForm> form(FMethod, -1, false, itemID);
    return form.ShowModal() == mrOk ? Value(form.ActionID()) : Value();
}

bool TAuditDataControlActions::EditCA(qint64 actionID)
{
    FMethod.Part<IAuditDataRisks>().CheckMayChange();
    TInstance<TAuditDataRiskControlActionsEditForm> form(FMethod, actionID, false);
    return form.ShowModal() == mrOk;
}

void TAuditDataControlActions::CADetails(qint64 actionID)
{
    // Opened read-only, so there is no check for permission to change and no result to report.
    TInstance<TAuditDataRiskControlActionsEditForm> form(FMethod, actionID, true);
    form.ShowModal();
}

void TAuditDataControlActions::DeleteCAs(const std::vector<qint64>& actionIDs)
{
    FMethod.Part<IAuditDataRisks>().CheckMayChange();
    const WaitCursor wait;
    // In the given order, each for itself: one that the server refuses stops the rest, and those before it stay
    // deleted.
    for (const qint64 id : actionIDs) {
        // A transaction for each activity: of 5, 8 and 9 with 8 refused, 5 is gone and 8 and 9
        // remain. The save scope is declared after its transaction and so ends before it.
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        transaction.execute(kDelete, {{"ACTION_ID", id}});
    }
}

void TAuditDataControlActions::Print()
{
    // A module of its own leaves FDM alone, and with it a template that GetReportTemplate handed
    // out.
    TAuditDataControlActionsDM dm(FMethod, FStepID, false);
    dm.GetReportTemplate()->ShowReports();
}

// The engagement file's viewer lists it as "Control activities".
void TAuditDataControlActions::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    TAuditDataControlActionsDM dm(FMethod, FStepID, false);
    const QString folder = settings.DestFolder() + "items/audit/";
    QDir().mkpath(folder);
    // The archive lists the PDF only if it was written. The entry's path starts below "items/", so
    // the file name and the "audit/" folder must agree with the path used for saving.
    if (dm.GetReportTemplate()->SaveDefaultReport(folder + "ControlActivities.pdf"))
        settings.AddFile("Audit", "Audit", tr("Control activities"), tr("Control activities"),
                         "audit/ControlActivities.pdf", "pdf", {});
    dm.CloseDatasets();
}

void TAuditDataControlActions::ExportToRawFile(Transaction& read, const QString& base)
{
    // Reads in the caller's transaction and begins none itself, so the sections are exported from
    // the same one.
    WriteRawSections(kRawSections, read, base, FMethod.AuditID());
}

void TAuditDataControlActions::ImportFromRawFile(Transaction& write, const QString& base)
{
    // The engagement is not passed here; the insert statements take AUDIT_ID as a parameter of
    // each row.
    ApplyRawSections(kRawSections, write, base);
}

void RegisterControlActions()
{
    TAuditCopyOptions::RegisterOption("RACA", "TAuditDataControlActions",
                                      QT_TRANSLATE_NOOP("TAuditDataControlActions", "Risks: Control activities"));
    RegisterEngagementPart<IAuditDataControlActions, TAuditDataControlActions>();
    // Placed one above rfoRisks; the last section of this family consists of links that name a
    // RISK_ID.
    RegisterRawFileFamily(RawFileFamilyOfPart<IAuditDataControlActions>("ControlActivities", TOfflineDataStep::odsRisks,
                                                                        rfoRisks + 1, rroControlActivities));
    RegisterEngagementPart<IAuditDataControlActionsAssessment, TAuditDataControlActionsAssessment>();
    RegisterItemControlActions();
    // For the engagement, the asking paper's section (".Local") and a section named by its identifier (".Section").
    RegisterSectionScriptObjects<TAuditDataControlActions, IAuditDataControlActions>(
        "Audit.Risks.ControlActions", "Audit.ControlActions", "TAuditDataControlActions",
        QT_TRANSLATE_NOOP("TAuditDataControlActions", "Control activities"));
    RegisterSectionScriptObjects<TAuditDataControlActionsAssessment, IAuditDataControlActionsAssessment>(
        "Audit.Risks.ControlActionsAssessment", "Audit.ControlActionsAssessment", "TAuditDataControlActions",
        QT_TRANSLATE_NOOP("TAuditDataControlActions", "Assessment of CA"));
    // This text is translated at once, in the language installed when registration runs, whereas
    // QT_TRANSLATE_NOOP above only marks its texts for translation.
    FIBExceptionsList().RegisterException(
        "ControlActionNotFound",
        QCoreApplication::translate("TAuditDataControlActions", "The control activity no longer exists."));
}

} // namespace quenley
