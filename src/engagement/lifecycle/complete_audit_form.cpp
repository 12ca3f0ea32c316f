#include "engagement/lifecycle/complete_audit_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/audit_copy_options.h"

namespace quenley {

namespace {

// The client's other planned engagements that have no methodology yet.
const Sql kPlannedAudits{"select P.AUDIT_ID, trim(coalesce(P.AUDIT_SHIF || ' ', '') || coalesce(P.AUDIT_NAME, '') "
                         "|| coalesce(' ' || P.AUDIT_PERIOD, '')) "
                         "from VIEW_AUDITS A join VIEW_AUDITS P on P.CONTRACTOR_ID = A.CONTRACTOR_ID "
                         "where A.AUDIT_ID = :AUDIT_ID and P.AUDIT_ID <> A.AUDIT_ID and P.AUDIT_IS_PLANNED = 1 "
                         "and P.AUDIT_HAS_METHOD = 0 order by P.AUDIT_NAME"};

} // namespace

TAuditDataMethodsCompleteAudit::TAuditDataMethodsCompleteAudit(qint64 auditID)
    : TTemplateSDIForm({.Caption = tr("Engagement completion"), .Icon = "complete", .HelpContext = 100105}),
      FAuditID(auditID),
      fraOptions(new TAuditDataMethodsCopyOptionsFrame)
{
    fraOptions->setObjectName("fraOptions");
    chLockAudit.setValue(true);
    chCompleteDocuments.setValue(false);
    chRestoreActive.setValue(true);
    chCreateNewAudit.setValue(true);
    rgPreviousAuditor.setValue(0);
    rgAuditType.setValue(1);
    chCopyTeam.setValue(false);
    chFindingNotification.setValue(false);
    chOpenFindings.setValue(false);
    chUsePlannedAudit.setValue(false);
    chUsePlannedAudit.changed.add(this, [this] { chUsePlannedAuditClick(); });
}

Layout TAuditDataMethodsCompleteAudit::BuildLayout()
{
    const auto creating = [this] { return chCreateNewAudit.isChecked(); };
    return Column{
        Tabs{Page{tr("General"), chLockAudit, chCompleteDocuments,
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
                  Item{chCopyTeam}.enabledWhen(creating), chFindingNotification, chOpenFindings, edFinalReportNumber,
                  Stretch{}}
                 .named("lgGeneral"),
             Page{tr("Planned engagements"), chUsePlannedAudit,
                  Item{cbPlannedAudit}.enabledWhen([this] { return chUsePlannedAudit.isChecked(); }), Stretch{}}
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
    if (!chUsePlannedAudit.isChecked() || cbPlannedAudit.count() > 0)
        return;
    std::vector<Choice> choices;
    for (Query query = VelDM->fdtVel.query(kPlannedAudits, {{"AUDIT_ID", FAuditID}}); query.next();)
        choices.push_back({query[0], query[1].toString()});
    cbPlannedAudit.setChoices(std::move(choices));
}

QString TAuditDataMethodsCompleteAudit::CopyOptionsString() const
{
    return fraOptions->GetOptionsString() + (chRestoreActive.isChecked() ? QString(kRestoreActiveOption) + ';' : "");
}

Params TAuditDataMethodsCompleteAudit::Parameters() const
{
    const QString reportNumber = edFinalReportNumber.text().trimmed();
    return {{"AUDIT_ID", FAuditID},
            {"LOCK_AUDIT", chLockAudit.isChecked()},
            {"COMPLETE_DOCUMENTS", chCompleteDocuments.isChecked()},
            {"CREATE_NEW", chCreateNewAudit.isChecked()},
            {"NAME_FROM_ORG", rgPreviousAuditor.value().toInt64() == 0},
            {"COPY_TEAM", chCopyTeam.isChecked()},
            {"AUDIT_TYPE", rgAuditType.value()},
            {"USE_AUDIT_ID", chUsePlannedAudit.isChecked() ? cbPlannedAudit.value() : Value()},
            {"OPTIONS", CopyOptionsString()},
            {"FINDING_NOTIFICATION", chFindingNotification.isChecked() ? 1 : 0},
            {"OPEN_FINDINGS", chOpenFindings.isChecked() ? 1 : 0},
            {"FINAL_REPORT_NUMBER", reportNumber.isEmpty() ? Value() : Value(reportNumber)}};
}

} // namespace quenley
