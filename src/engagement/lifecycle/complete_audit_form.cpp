/*
 * Collects the choices for completing an engagement and hands them over as the parameters of the
 * database procedure; it changes nothing itself. The constructor first reads what the user may do,
 * which decides the boxes that can be ticked, and sets the starting values. The layout then
 * follows the tick boxes, and the planned engagements are read only on demand. The caller shows
 * the dialog and asks for the parameters once it is accepted, possibly several times, as a lock
 * conflict brings the same dialog back.
 */
#include "engagement/lifecycle/complete_audit_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/item_parts.h"
#include "engagement/lifecycle/planned_audits.h"
#include "platform/grid/grid.h"

namespace quenley {

namespace {

const Sql kAuditContractor{"select CONTRACTOR_ID from VIEW_AUDITS where AUDIT_ID = :AUDIT_ID"};
const Sql kMayLock{"select CAN_LOCK from VIEW_AUDITS where AUDIT_ID = :AUDIT_ID"};
// What the server would refuse of the completion's choices; no row where it refuses the completion itself.
const Sql kMayComplete{"select PAPERS, INTO_PLANNED from GET_MAY_COMPLETE_AUDIT(:AUDIT_ID)"};

} // namespace

TAuditDataMethodsCompleteAudit::TAuditDataMethodsCompleteAudit(qint64 auditID)
    : TTemplateSDIForm({.Caption = tr("Engagement completion"), .Icon = "complete", .HelpContext = 100105}),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      FAuditID(auditID),
      FMayLock(VelDM->fdtVel.scalar(kMayLock, {{"AUDIT_ID", auditID}}).toInt() == 1),
      fraOptions(new TAuditDataMethodsCopyOptionsFrame)
{
    // When the server returns no row, both flags keep their initial false, and the two boxes that
    // depend on them stay disabled.
    for (const Query& row : VelDM->fdtVel.query(kMayComplete, {{"AUDIT_ID", auditID}})) {
        FMayCompletePapers = row["PAPERS"].toInt() == 1;
        FMayUsePlannedAudit = row["INTO_PLANNED"].toInt() == 1;
    }
    TPlannedAudits::Define(fbdsPlannedAudits);
    fraOptions->setObjectName("fraOptions");
    // Starts ticked only for those who may lock. For others the box is disabled as well, so
    // LOCK_AUDIT goes out as false.
    chLockAudit.setValue(FMayLock);
    chCompleteDocuments.setValue(false);
    chRestoreActive.setValue(true);
    chCreateNewAudit.setValue(true);
    rgPreviousAuditor.setValue(0);
    // The value is the position in the editor's list, counted from 0, so 1 preselects
    // "Subsequent".
    rgAuditType.setValue(1);
    chCopyTeam.setValue(false);
    chFindingNotification.setValue(false);
    chOpenFindings.setValue(false);
    chUsePlannedAudit.setValue(false);
    // Connected after the starting values are set, so that setting them does not run the handler.
    chUsePlannedAudit.changed.add(this, [this] { chUsePlannedAuditClick(); });
}

Layout TAuditDataMethodsCompleteAudit::BuildLayout()
{
    // Unticking this only disables or hides the dependent choices. Their values are not cleared,
    // and Parameters still passes them, next to CREATE_NEW as false.
    const auto creating = [this] { return chCreateNewAudit.isChecked(); };
    // Where the findings part is absent, both boxes stay hidden at their starting false, and the
    // procedure receives 0 for each.
    const auto findings = [] { return HasItemPart<IAuditDataAscertainments>(); };
    return Column{
        Tabs{Page{tr("General"), Item{chLockAudit}.enabledWhen([this] { return FMayLock; }),
                  Item{chCompleteDocuments}.enabledWhen([this] { return FMayCompletePapers; }),
                  Label{tr("All uncompleted documents will be set as Complete. The active user will be set as their "
                           "creator. Creation date will be set to current date."),
                        Label::Muted},
                  chRestoreActive, chCreateNewAudit,
                  Label{tr("The new engagement receives this method, the issues transferred to it, and the pinned "
                           "files and working papers."),
                        Label::Muted},
                  Label{tr("The current name becomes its previous auditor, and the final statements and trial balance "
                           "its previous ones."),
                        Label::Muted},
                  Item{rgPreviousAuditor}.enabledWhen(creating), Item{rgAuditType}.enabledWhen(creating),
                  Item{chCopyTeam}.enabledWhen(creating),
                  // Offered once the findings are there to be followed up.
                  Item{chFindingNotification}.visibleWhen(findings), Item{chOpenFindings}.visibleWhen(findings),
                  edFinalReportNumber, Stretch{}}
                 .named("lgGeneral"),
             Page{tr("Planned engagements"),
                  Item{chUsePlannedAudit}.enabledWhen([this] { return FMayUsePlannedAudit; }),
                  TPlannedAudits::List(grPlannedAudits, fbdsPlannedAudits)
                      .enabledWhen([this] { return chUsePlannedAudit.isChecked(); })
                      .stretch(1)}
                 .named("lgPlanned")
                 .visibleWhen(creating),
             Page{tr("Advanced"), Group{tr("Options"), Item{fraOptions}.noCaption().stretch(1)}.stretch(1)}
                 .named("lgAdvanced")
                 .visibleWhen(creating)}
            .stretch(1),
        Buttons{Stretch{}, Button{acComplete}.primary(), acCancel}};
}

void TAuditDataMethodsCompleteAudit::chUsePlannedAuditClick()
{
    // Closing empties the list, so a later tick reads it afresh.
    if (!chUsePlannedAudit.isChecked()) {
        fbdsPlannedAudits.close();
        return;
    }
    // Held until the method returns, so that it spans the whole of the open below.
    const DataGrid::Loading loading(grPlannedAudits);
    fbdsPlannedAudits.open(
        {{"CONTRACTOR_ID", VelDM->fdtVel.scalar(kAuditContractor, {{"AUDIT_ID", FAuditID}})}, {"AUDIT_ID", FAuditID}});
}

QString TAuditDataMethodsCompleteAudit::CopyOptionsString() const
{
    // The restore option brings only its own closing semicolon and no separator before it, so the
    // frame's string has to be empty or already end with one.
    return fraOptions->GetOptionsString() + (chRestoreActive.isChecked() ? QString(kRestoreActiveOption) + ';' : "");
}

Params TAuditDataMethodsCompleteAudit::Parameters() const
{
    // Surrounding blanks are dropped: " 12/A " is sent as "12/A", and a field holding only blanks
    // is sent as null, not as an empty text.
    const QString reportNumber = edFinalReportNumber.text().trimmed();
    // The names must match the placeholders of the completion statement. USE_AUDIT_ID is the row
    // selected in the planned list, or null when the box is unticked or the client has no planned
    // engagement to offer.
    return {{"AUDIT_ID", FAuditID},
            {"LOCK_AUDIT", chLockAudit.isChecked()},
            {"COMPLETE_DOCUMENTS", chCompleteDocuments.isChecked()},
            {"CREATE_NEW", chCreateNewAudit.isChecked()},
            {"NAME_FROM_ORG", rgPreviousAuditor.value().toInt64() == 0},
            {"COPY_TEAM", chCopyTeam.isChecked()},
            {"AUDIT_TYPE", rgAuditType.value()},
            {"USE_AUDIT_ID",
             chUsePlannedAudit.isChecked() && !fbdsPlannedAudits.isEmpty() ? fbdsPlannedAudits["AUDIT_ID"] : Value()},
            {"OPTIONS", CopyOptionsString()},
            {"FINDING_NOTIFICATION", chFindingNotification.isChecked() ? 1 : 0},
            {"OPEN_FINDINGS", chOpenFindings.isChecked() ? 1 : 0},
            {"FINAL_REPORT_NUMBER", reportNumber.isEmpty() ? Value() : Value(reportNumber)}};
}

} // namespace quenley
