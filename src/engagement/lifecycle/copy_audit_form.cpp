/*
 * Lets the user choose what a copied engagement takes along: another client, a planned engagement
 * to fill, and the copy options. Two tick boxes drive two lists read in one read-only transaction.
 * A change of either box goes through RefreshDataSets, and a move in the client list through
 * RefreshPlannedAudits, as the planned engagements depend on the client in force. The form writes
 * nothing itself: the caller reads the choices from ContractorID, NewAuditID and
 * CopyOptionsString.
 */
#include "engagement/lifecycle/copy_audit_form.h"

#include "core/database/vel_dm.h"
#include "engagement/lifecycle/audit_command_rights.h"
#include "engagement/lifecycle/planned_audits.h"
#include "platform/grid/grid.h"

namespace quenley {
namespace {

const Sql kAuditContractor{"select CONTRACTOR_ID from VIEW_AUDITS where AUDIT_ID = :AUDIT_ID"};
// "is distinct from" compares null like a value: for an engagement without a client the parameter
// is null and the clients are still listed, where "<>" would match no row.
const Sql kOtherContractors{"select CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_VATID, CONTRACTOR_UIC "
                            "from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID is distinct from :CONTRACTOR_ID "
                            "order by CONTRACTOR_NAME"};

} // namespace

TAuditDataMethodsCopyAudit::TAuditDataMethodsCopyAudit(qint64 auditID)
    : TTemplateSDIForm({.Caption = tr("Copy engagement"), .Icon = "copy", .HelpContext = 100103, .Size = {112, 38}}),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      FAuditID(auditID),
      fraOptions(new TAuditDataMethodsCopyOptionsFrame)
{
    fraOptions->setObjectName("fraOptions");
    fbdsContractors.define({.select = kOtherContractors},
                           {Field{"CONTRACTOR_ID", FieldType::BigInt}.hidden(), Field{"CONTRACTOR_NAME", tr("Name")},
                            Field{"CONTRACTOR_VATID", tr("Vat ID")}, Field{"CONTRACTOR_UIC", tr("UIC")}});
    fbdsContractors.setReadOnly(true);
    TPlannedAudits::Define(fbdsPlannedAudits);
    chChangeContractor.changed.add(this, [this] { RefreshDataSets(); });
    chUsePlannedAudit.changed.add(this, [this] { RefreshDataSets(); });
    // The planned engagements are bound to the current client's key, so a move to another row must
    // reopen them.
    fbdsContractors.afterScroll.add([this] { RefreshPlannedAudits(); });
    RefreshDataSets();
}

Layout TAuditDataMethodsCopyAudit::BuildLayout()
{
    return Column{Item{chChangeContractor}.enabledWhen(AuditCommandRights::MaySeeClients),
                  Grid{grContractors, fbdsContractors}
                      .columns({GridColumn{"CONTRACTOR_NAME"}.stretch(), GridColumn{"CONTRACTOR_VATID"}.width(110),
                                GridColumn{"CONTRACTOR_UIC"}.width(110)})
                      .readOnly()
                      .rowSelect()
                      .searchPanel()
                      .remember({})
                      .caption(tr("Client:"))
                      .enabledWhen([this] { return chChangeContractor.isChecked(); })
                      .stretch(1),
                  chUsePlannedAudit,
                  TPlannedAudits::List(grPlannedAudits, fbdsPlannedAudits)
                      .caption(tr("Engagement:"))
                      .enabledWhen([this] { return chUsePlannedAudit.isChecked(); })
                      .stretch(1),
                  Group{tr("Options"), Item{fraOptions}.noCaption().stretch(1)}.named("lgOptions").stretch(1),
                  Buttons{Stretch{}, Button{acCopy}.primary(), acCancel}};
}

Value TAuditDataMethodsCopyAudit::ContractorID() const
{
    // A ticked box over an empty list gives null too, which reads the same as keeping the client.
    return chChangeContractor.isChecked() && !fbdsContractors.isEmpty() ? fbdsContractors["CONTRACTOR_ID"] : Value();
}

Value TAuditDataMethodsCopyAudit::NewAuditID() const
{
    return chUsePlannedAudit.isChecked() && !fbdsPlannedAudits.isEmpty() ? fbdsPlannedAudits["AUDIT_ID"] : Value();
}

// The lists open only while their boxes are ticked. The planned engagements follow the chosen client, or the
// engagement's own while the client stays.
void TAuditDataMethodsCopyAudit::RefreshDataSets()
{
    // Read once and kept; while it is null, each refresh asks again.
    if (FContractorID.isNull())
        FContractorID = VelDM->fdtVel.scalar(kAuditContractor, {{"AUDIT_ID", FAuditID}});
    // A client list that is already open is left alone, so a tick of the other box does not lose
    // the chosen row.
    if (!chChangeContractor.isChecked())
        fbdsContractors.close();
    else if (!fbdsContractors.isOpen())
        fbdsContractors.open({{"CONTRACTOR_ID", FContractorID}});
    RefreshPlannedAudits();
}

void TAuditDataMethodsCopyAudit::RefreshPlannedAudits()
{
    fbdsPlannedAudits.close();
    if (!chUsePlannedAudit.isChecked())
        return;
    // With the box ticked and no client row to choose, the key is null; it does not fall back to
    // the engagement's own client.
    const Value client = chChangeContractor.isChecked() ? ContractorID() : FContractorID;
    fbdsPlannedAudits.open({{"CONTRACTOR_ID", client}, {"AUDIT_ID", FAuditID}});
}

} // namespace quenley
